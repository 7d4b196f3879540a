# korvex.html.rendering.doc
{
    "module": "korvex.html.rendering.doc",
    "namespace": "Korvex.Html.Rendering.Doc",
    "tag": "E72D2365",
    "types": [
    ],
}
