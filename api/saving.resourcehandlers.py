# korvex.html.saving.resourcehandlers
{
    "module": "korvex.html.saving.resourcehandlers",
    "namespace": "Korvex.Html.Saving.ResourceHandlers",
    "tag": "E8570659",
    "types": [
    ],
}
