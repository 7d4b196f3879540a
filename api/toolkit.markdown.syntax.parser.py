# korvex.html.toolkit.markdown.syntax.parser
{
    "module": "korvex.html.toolkit.markdown.syntax.parser",
    "namespace": "Korvex.Html.Toolkit.Markdown.Syntax.Parser",
    "tag": "023CE832",
    "enums": [
        # Why an open block is closed.
        {"name": "BlockClosingReason", "tags": "CA414417 CA952D3F", "converters": "argument",
         "members": ["BLANK_LINE = 0", "FORCE = 1"]},
        # The state of a delimiter run: single bits, combinations allowed.
        {"name": "DelimiterState", "tags": "2048F96F 201CDCBA",
         "members": ["UNDEFINED = 0", "ACTIVE = 1", "CLOSER = 2", "OPENER = 4"]},
        # What a parser step tells the parsing machinery to do next.
        {"name": "ParsingInstruction", "tags": "F44518C7 F49901EF", "converters": "result",
         "members": ["NONE = 0", "HANDLED = 1", "CONTINUE = 2", "NEXT_LINE = 4"]},
    ],
    "types": [
        # One entry of a block context's stack of open blocks.
        {"name": "BlockSyntaxDescriptor", "kind": "class", "tags": "CFB4B1E3 CF68B0B9",
         "converters": "both",
         "methods": ["HasAttribute(name: String) -> Boolean",
                     "AppendInline(text: SourceText) -> BlockSyntaxDescriptor",
                     "GetContent() -> ICollection<SourceText>", "Delete()", "Close()"],
         "props": ["Block: BlockSyntaxNode", "Parser: MarkdownBlockParser"]},
        # One run of inline delimiter characters; the one constructible type
        # of the parsing machinery.
        {"name": "DelimiterRun", "kind": "class", "tags": "36F623F1 368AC16A",
         "converters": "both",
         "ctors": ["(source: SourceText, span: TextSpan, state: DelimiterState)"],
         "props": ["State: DelimiterState rw", "Length: Int32", "Source: SourceText",
                   "Span: TextSpan rw", "Text: SourceText"]},
        # The working state of block parsing, handed out by .NET only.
        {"name": "IBlockParsingContext", "kind": "interface", "tags": "F3DB9768 F36FC2EA",
         "converters": "argument",
         "methods": ["Close(head: BlockSyntaxDescriptor, reason: BlockClosingReason)",
                     "Close(reason: BlockClosingReason)",
                     "Push(block: BlockSyntaxNode) -> BlockSyntaxDescriptor",
                     "GetOpenBlocks() -> IEnumerable<BlockSyntaxDescriptor>",
                     "Peak() -> BlockSyntaxDescriptor",
                     "Delete(head: BlockSyntaxDescriptor)",
                     "GetBlockSyntaxParsers() -> IEnumerable<MarkdownBlockParser>",
                     "GetInlineSyntaxParsers() -> IEnumerable<MarkdownInlineSyntaxParser>"],
         "props": ["Source: SourceText", "Reader: SourceTextReader",
                   "Instruction: LineParsingInstruction", "SyntaxFactory: MarkdownSyntaxFactory"]},
        # The working state of inline parsing; its members serve the
        # post-processing context too, through this interface's proxy.
        {"name": "IInlineParsingContext", "kind": "interface", "tags": "ABD7A76B AB8BA641",
         "converters": "argument", "lending": "unchecked",
         "methods": ["Push(syntax: InlineSyntaxNode)", "Push(delimiter: DelimiterRun)"],
         "props": ["Source: SourceText", "Reader: SourceTextReader",
                   "SyntaxFactory: MarkdownSyntaxFactory", "Owner: MarkdownSyntaxNode"]},
        {"name": "IInlinePostProcessingContext", "kind": "interface", "tags": "7874A503 78089D4B",
         "converters": "argument", "chain": ["IInlineParsingContext"],
         "ifcs": ["IInlineParsingContext"], "reuse": ["IInlineParsingContext.*"],
         "methods": ["ContainsLinkReferenceDefinition(label: String) -> Boolean"],
         "props": ["OpenedDelimiter: DelimiterRun rw", "ClosedDelimiter: DelimiterRun rw",
                   "Content: List<InlineSyntaxNode>"],
         "order": {"methods": ["push", "contains_link_reference_definition"],
                   "props": ["opened_delimiter", "closed_delimiter", "content", "source", "reader",
                             "syntax_factory", "owner"]}},
        # One post-processing step, and the two kinds that add nothing to it.
        {"name": "IInlinePostProcessing", "kind": "interface", "tags": "8F3E211D 8FF21FF3",
         "converters": "none", "lending": "unchecked",
         "methods": ["Process(context: IInlinePostProcessingContext) -> InlineParsingInstruction"]},
        {"name": "IInlineEmphasisPostProcessing", "kind": "interface", "tags": "9FB23BCC 9F664F75",
         "converters": "none", "chain": ["IInlinePostProcessing"],
         "ifcs": ["IInlinePostProcessing"], "reuse": ["IInlinePostProcessing.*"]},
        {"name": "IInlineLinkPostProcessing", "kind": "interface", "tags": "5F7821CA 5FACC218",
         "converters": "none", "chain": ["IInlinePostProcessing"],
         "ifcs": ["IInlinePostProcessing"], "reuse": ["IInlinePostProcessing.*"]},
        # What the parser steps return; the predefined values are class
        # constants read from .NET on each access.
        {"name": "InlineParsingInstruction", "kind": "value", "tags": "4DD9D3B2 4DED3C5B",
         "converters": "both", "ctors": ["()"],
         "methods": ["Equals(other: InlineParsingInstruction) -> Boolean"],
         "props": ["Instruction: ParsingInstruction"],
         "consts": ["None: InlineParsingInstruction", "Handled: InlineParsingInstruction"]},
        {"name": "LineParsingInstruction", "kind": "value", "tags": "9A12FA96 9AE63926",
         "converters": "both", "ctors": ["()"],
         "methods": ["WithTabsReservation(value: Int32) -> LineParsingInstruction",
                     "WithContentIndentation(value: Int32) -> LineParsingInstruction",
                     "GetTabsReservation() -> Int32", "GetContentIndentation() -> Int32",
                     "Equals(other: LineParsingInstruction) -> Boolean"],
         "props": ["Instruction: ParsingInstruction"],
         "consts": ["None: LineParsingInstruction", "Continue: LineParsingInstruction",
                    "NextLine: LineParsingInstruction"]},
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
