# korvex.html.toolkit.markdown.syntax.parser.extensions
{
    "module": "korvex.html.toolkit.markdown.syntax.parser.extensions",
    "namespace": "Korvex.Html.Toolkit.Markdown.Syntax.Parser.Extensions",
    "tag": "F66403C9",
    "types": [
    ],
}
