# korvex.html.toolkit.markdown.syntax.parser
{
    "module": "korvex.html.toolkit.markdown.syntax.parser",
    "namespace": "Korvex.Html.Toolkit.Markdown.Syntax.Parser",
    "tag": "023CE832",
    "types": [
    ],
}
