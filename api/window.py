# korvex.html.window
{
    "module": "korvex.html.window",
    "namespace": "Korvex.Html.Window",
    "tag": "BFF962E4",
    "types": [
    ],
}
