# korvex.html.toolkit.markdown.syntax.text
{
    "module": "korvex.html.toolkit.markdown.syntax.text",
    "namespace": "Korvex.Html.Toolkit.Markdown.Syntax.Text",
    "tag": "80C7E5DA",
    "types": [
    ],
}
