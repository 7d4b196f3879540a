# korvex.html.dom.events
{
    "module": "korvex.html.dom.events",
    "namespace": "Korvex.Html.Dom.Events",
    "tag": "54EAC77C",
    "types": [
    ],
}
