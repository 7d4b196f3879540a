# korvex.html.toolkit.markdown.syntax.text
{
    "module": "korvex.html.toolkit.markdown.syntax.text",
    "namespace": "Korvex.Html.Toolkit.Markdown.Syntax.Text",
    "tag": "80C7E5DA",
    "types": [
        # A text to parse: its characters (an item slot of UTF-16 units), its
        # lines and sub-texts; made only by from_address.
        {"name": "SourceText", "kind": "class", "tags": "262B7ECB 263FCDEE",
         "converters": "both", "disposable": True, "chain": ["@disposable"],
         "ifcs": ["@disposable"],
         "methods": ["static From(text: String) -> SourceText",
                     "static From(text: String, encoding: String) -> SourceText",
                     "static From(source: SourceText[]) -> SourceText",
                     "GetText() -> SourceText", "GetText(span: TextSpan) -> SourceText",
                     "GetText(start: Int32) -> SourceText",
                     "ToString(start: Int32) -> String", "ToString(start: Int32, length: Int32) -> String",
                     "ToString(span: TextSpan) -> String",
                     "CopyTo(sourceIndex: Int32, destination: filled Char[], destinationIndex: Int32, count: Int32)"],
         "pynames": {"From": "from_address"},
         "props": ["Encoding: String", "Length: Int32", "Span: TextSpan", "Lines: TextLineCollection"],
         "indexer": "Int32 -> Char"},
        # Reads a source text one character at a time.
        {"name": "SourceTextReader", "kind": "class", "tags": "EBD237E1 EBA61A2C",
         "converters": "both", "disposable": True, "chain": ["@disposable"],
         "ifcs": ["@disposable"],
         "ctors": ["(source: SourceText)"],
         "methods": ["Advance()", "Advance(n: Int32)", "Peek() -> Char", "Peek(delta: Int32) -> Char",
                     "GetLineReader() -> SourceTextReader",
                     "GetLineReader(autoSync: Boolean) -> SourceTextReader",
                     "Back()", "Next() -> Char", "Reset(index: Int32)"],
         "props": ["Source: SourceText", "Position: Int32"]},
        # One line of a source text.
        {"name": "TextLine", "kind": "value", "tags": "D526791D D5FA3EA5",
         "converters": "both", "ctors": ["()"],
         "props": ["Text: SourceText", "LineNumber: Int32", "Start: Int32", "End: Int32",
                   "LineBreakLength: Int32"]},
        # The lines of a source text: a live mutable sequence whose every
        # operation goes through the generic list of TextLine.
        {"name": "TextLineCollection", "kind": "class", "tags": "5B72D7EA 5B861326",
         "converters": "result", "protocol": "IList<TextLine>",
         "chain": ["IList<TextLine>", "ICol<TextLine>", "Iterable<TextLine>"],
         "ifcs": ["_IterableWrapper", "_IListWrapper", "_IColWrapper"],
         "methods": ["IndexOf(position: Int32) -> Int32", "__iter__ -> TextLine"]},
        # A stretch of a source text: start and length, a value that compares
        # by .NET.
        {"name": "TextSpan", "kind": "value", "tags": "17167C08 17EA4190",
         "converters": "both",
         "ctors": ["(start: Int32, length: Int32)", "()"],
         "methods": ["static CreateEmpty() -> TextSpan", "static CreateEmpty(start: Int32) -> TextSpan",
                     "IsEmpty() -> Boolean",
                     "static Combine(left: TextSpan, right: TextSpan) -> TextSpan",
                     "static Create(start: Int32, length: Int32) -> TextSpan",
                     "static CreateFromStartEnd(start: Int32, end: Int32) -> TextSpan",
                     "CompareTo(other: TextSpan) -> Int32", "Equals(other: TextSpan) -> Boolean"],
         "props": ["Start: Int32", "End: Int32", "Length: Int32"]},
    ],
}
