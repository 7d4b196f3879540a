# korvex.html.dom.svg.saving
{
    "module": "korvex.html.dom.svg.saving",
    "namespace": "Korvex.Html.Dom.Svg.Saving",
    "tag": "53F38FE0",
    "types": [
    ],
}
