# korvex.html.dom.views
{
    "module": "korvex.html.dom.views",
    "namespace": "Korvex.Html.Dom.Views",
    "tag": "D502828D",
    "types": [
    ],
}
