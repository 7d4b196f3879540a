# korvex.html.dom.traversal.filters
{
    "module": "korvex.html.dom.traversal.filters",
    "namespace": "Korvex.Html.Dom.Traversal.Filters",
    "tag": "06243D10",
    "types": [
    ],
}
