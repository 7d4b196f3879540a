# korvex.html.accessibility
{
    "module": "korvex.html.accessibility",
    "namespace": "Korvex.Html.Accessibility",
    "tag": "0DE9930A",
    "types": [
    ],
}
