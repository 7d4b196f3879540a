# korvex.html.toolkit.markdown.syntax.parser.extensions.gfm
{
    "module": "korvex.html.toolkit.markdown.syntax.parser.extensions.gfm",
    "namespace": "Korvex.Html.Toolkit.Markdown.Syntax.Parser.Extensions.GFM",
    "tag": "D4677D11",
    "types": [
        # The GFM dialect; its own setup hides the base's.
        {"name": "GfmSyntaxExtension", "kind": "class", "tags": "C62EBB9C C6C28882",
         "base": "MarkdownSyntaxExtension", "converters": "none", "ctors": ["()"],
         "methods": ["Setup(builder: IMarkdownParserBuilder)"]},
    ],
}
