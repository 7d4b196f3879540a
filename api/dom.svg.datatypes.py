# korvex.html.dom.svg.datatypes
{
    "module": "korvex.html.dom.svg.datatypes",
    "namespace": "Korvex.Html.Dom.Svg.DataTypes",
    "tag": "043BA276",
    "types": [
    ],
}
