# korvex.html.saving
{
    "module": "korvex.html.saving",
    "namespace": "Korvex.Html.Saving",
    "tag": "2F243CF5",
    "types": [
    ],
}
