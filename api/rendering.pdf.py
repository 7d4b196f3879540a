# korvex.html.rendering.pdf
{
    "module": "korvex.html.rendering.pdf",
    "namespace": "Korvex.Html.Rendering.Pdf",
    "tag": "55E64BD7",
    "types": [
    ],
}
