# korvex.html.rendering.pdf.encryption
{
    "module": "korvex.html.rendering.pdf.encryption",
    "namespace": "Korvex.Html.Rendering.Pdf.Encryption",
    "tag": "248F51A4",
    "types": [
    ],
}
