# korvex.html.converters
{
    "module": "korvex.html.converters",
    "namespace": "Korvex.Html.Converters",
    "tag": "A81B1CC6",
    "types": [
    ],
}
