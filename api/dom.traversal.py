# korvex.html.dom.traversal
{
    "module": "korvex.html.dom.traversal",
    "namespace": "Korvex.Html.Dom.Traversal",
    "tag": "5BB73542",
    "types": [
    ],
}
