# korvex.html.toolkit.markdown.syntax.parser
{
    "module": "korvex.html.toolkit.markdown.syntax.parser",
    "namespace": "Korvex.Html.Toolkit.Markdown.Syntax.Parser",
    "tag": "023CE832",
    "types": [
        # Parses Markdown from a stream, a text or a file into a syntax tree;
        # the stream overload comes first, so None and streams go to it.
        {"name": "MarkdownParser", "kind": "class", "tags": "1407A1C3 14DB830E",
         "converters": "none", "ctors": ["()"],
         "methods": ["Parse(stream: Stream) -> MarkdownSyntaxTree",
                     "Parse(content: String) -> MarkdownSyntaxTree",
                     "ParseFile(path: String) -> MarkdownSyntaxTree"]},
        # What an extension registers its parsers with.
        {"name": "IMarkdownParserBuilder", "kind": "interface", "tags": "54F33265 54C772F4",
         "converters": "argument"},
        # The library's block and inline parsers, handed out by the parsing machinery.
        {"name": "MarkdownBlockParser", "kind": "class", "tags": "6530002A 65A4BB62",
         "converters": "both"},
        {"name": "MarkdownInlineSyntaxParser", "kind": "class", "tags": "FC075A8D FC5B4008",
         "converters": "both"},
        # The base of the syntax extensions.
        {"name": "MarkdownSyntaxExtension", "kind": "class", "tags": "ABD0B3E3 ABC4E9B7",
         "converters": "none",
         "methods": ["Setup(builder: IMarkdownParserBuilder)"]},
    ],
}
