# korvex.html.net.headers
{
    "module": "korvex.html.net.headers",
    "namespace": "Korvex.Html.Net.Headers",
    "tag": "EE9C04CD",
    "types": [
    ],
}
