# korvex.html.accessibility.results
{
    "module": "korvex.html.accessibility.results",
    "namespace": "Korvex.Html.Accessibility.Results",
    "tag": "F9992CA6",
    "types": [
    ],
}
