# korvex.html.dom.svg
{
    "module": "korvex.html.dom.svg",
    "namespace": "Korvex.Html.Dom.Svg",
    "tag": "F953FDFE",
    "types": [
    ],
}
