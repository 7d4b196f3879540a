# korvex.html.rendering.fonts
{
    "module": "korvex.html.rendering.fonts",
    "namespace": "Korvex.Html.Rendering.Fonts",
    "tag": "3FEC9C99",
    "types": [
        # The font matcher of a user agent's fonts settings; its own members
        # come with the rendering types.
        {"name": "FontMatcher", "kind": "class", "tags": "DEA8A03A 9E2E69E0", "converters": "both"},
    ],
}
