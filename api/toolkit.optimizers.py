# korvex.html.toolkit.optimizers
{
    "module": "korvex.html.toolkit.optimizers",
    "namespace": "Korvex.Html.Toolkit.Optimizers",
    "tag": "0B7F8295",
    "types": [
    ],
}
