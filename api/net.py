# korvex.html.net
{
    "module": "korvex.html.net",
    "namespace": "Korvex.Html.Net",
    "tag": "644333A3",
    "types": [
    ],
}
