# korvex.html.dom.attributes
{
    "module": "korvex.html.dom.attributes",
    "namespace": "Korvex.Html.Dom.Attributes",
    "tag": "F4E9B8F7",
    "types": [
    ],
}
