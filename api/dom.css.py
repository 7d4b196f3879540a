# korvex.html.dom.css
{
    "module": "korvex.html.dom.css",
    "namespace": "Korvex.Html.Dom.Css",
    "tag": "F82E6C7B",
    "types": [
    ],
}
