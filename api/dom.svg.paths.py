# korvex.html.dom.svg.paths
{
    "module": "korvex.html.dom.svg.paths",
    "namespace": "Korvex.Html.Dom.Svg.Paths",
    "tag": "F1A99113",
    "types": [
    ],
}
