# korvex.html.toolkit.markdown.syntax
{
    "module": "korvex.html.toolkit.markdown.syntax",
    "namespace": "Korvex.Html.Toolkit.Markdown.Syntax",
    "tag": "C3CBC878",
    "types": [
    ],
}
