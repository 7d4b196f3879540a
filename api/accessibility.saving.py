# korvex.html.accessibility.saving
{
    "module": "korvex.html.accessibility.saving",
    "namespace": "Korvex.Html.Accessibility.Saving",
    "tag": "C7E5833C",
    "types": [
    ],
}
