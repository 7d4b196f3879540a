# korvex.html.io
{
    "module": "korvex.html.io",
    "namespace": "Korvex.Html.IO",
    "tag": "FD4ABA74",
    "types": [
    ],
}
