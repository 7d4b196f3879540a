# korvex.html.loading
{
    "module": "korvex.html.loading",
    "namespace": "Korvex.Html.Loading",
    "tag": "D5DC1429",
    "types": [
    ],
}
