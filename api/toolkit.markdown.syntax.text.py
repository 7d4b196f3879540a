# korvex.html.toolkit.markdown.syntax.text
{
    "module": "korvex.html.toolkit.markdown.syntax.text",
    "namespace": "Korvex.Html.Toolkit.Markdown.Syntax.Text",
    "tag": "80C7E5DA",
    "types": [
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
