# korvex.html.dom.svg.filters
{
    "module": "korvex.html.dom.svg.filters",
    "namespace": "Korvex.Html.Dom.Svg.Filters",
    "tag": "44E8DB64",
    "types": [
    ],
}
