# korvex.html.services
{
    "module": "korvex.html.services",
    "namespace": "Korvex.Html.Services",
    "tag": "158A7B98",
    "types": [
    ],
}
