# korvex.html.dom.canvas
{
    "module": "korvex.html.dom.canvas",
    "namespace": "Korvex.Html.Dom.Canvas",
    "tag": "7BDCA35D",
    "types": [
    ],
}
