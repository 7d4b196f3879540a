# korvex.html.net.messagefilters
{
    "module": "korvex.html.net.messagefilters",
    "namespace": "Korvex.Html.Net.MessageFilters",
    "tag": "9A3C60B4",
    "types": [
    ],
}
