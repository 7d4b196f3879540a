# korvex.html.dom.mutations
{
    "module": "korvex.html.dom.mutations",
    "namespace": "Korvex.Html.Dom.Mutations",
    "tag": "5199ABB8",
    "types": [
    ],
}
