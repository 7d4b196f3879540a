# korvex.html.collections
{
    "module": "korvex.html.collections",
    "namespace": "Korvex.Html.Collections",
    "tag": "0E9D285A",
    "types": [
    ],
}
