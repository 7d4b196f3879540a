# korvex.html.dom.svg.events
{
    "module": "korvex.html.dom.svg.events",
    "namespace": "Korvex.Html.Dom.Svg.Events",
    "tag": "2861B8F9",
    "types": [
    ],
}
