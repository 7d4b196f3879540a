# korvex.html.rendering.fonts
{
    "module": "korvex.html.rendering.fonts",
    "namespace": "Korvex.Html.Rendering.Fonts",
    "tag": "3FEC9C99",
    "types": [
        # The font fallback of a user agent's fonts settings (font_matcher).
        {"name": "FontMatcher", "kind": "class", "tags": "DEA8A03A 9E2E69E0", "converters": "both",
         "methods": ["MatchFontFallback(fontMatchingProperties: FontMatchingProperties, "
                     "charCode: Int32) -> Object"]},
        # A font request, as the matcher is asked it.
        {"name": "FontMatchingProperties", "kind": "class", "tags": "000FF1BA 409EAF44",
         "converters": "argument",
         "props": ["FontFamilies: IEnumerable<String>", "FontStyle: String", "FontWeight: Int32",
                   "FontStretch: Single"]},
    ],
}
