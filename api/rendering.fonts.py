# korvex.html.rendering.fonts
{
    "module": "korvex.html.rendering.fonts",
    "namespace": "Korvex.Html.Rendering.Fonts",
    "tag": "3FEC9C99",
    "types": [
    ],
}
