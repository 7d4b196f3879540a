# korvex.html.toolkit
{
    "module": "korvex.html.toolkit",
    "namespace": "Korvex.Html.Toolkit",
    "tag": "C5A4877C",
    "types": [
    ],
}
