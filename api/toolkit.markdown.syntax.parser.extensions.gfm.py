# korvex.html.toolkit.markdown.syntax.parser.extensions.gfm
{
    "module": "korvex.html.toolkit.markdown.syntax.parser.extensions.gfm",
    "namespace": "Korvex.Html.Toolkit.Markdown.Syntax.Parser.Extensions.GFM",
    "tag": "D4677D11",
    "types": [
    ],
}
