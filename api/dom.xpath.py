# korvex.html.dom.xpath
{
    "module": "korvex.html.dom.xpath",
    "namespace": "Korvex.Html.Dom.XPath",
    "tag": "96D2A381",
    "types": [
    ],
}
