# korvex.html.diagnostics
{
    "module": "korvex.html.diagnostics",
    "namespace": "Korvex.Html.Diagnostics",
    "tag": "DF51A61A",
    "types": [
    ],
}
