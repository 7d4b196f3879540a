# korvex.html.rendering.pdf
{
    "module": "korvex.html.rendering.pdf",
    "namespace": "Korvex.Html.Rendering.Pdf",
    "tag": "55E64BD7",
    # The parent's device interface, readied here: the parent readies its own
    # types only after its children.
    "foreign": ["@disposable", "IDevice"],
    "enums": [
        {"name": "FormFieldBehaviour", "tags": "5E7AE0CC 9E24F884",
         "members": ["INTERACTIVE = 0", "FLATTENED = 1"]},
    ],
    "types": [
        {"name": "PdfDevice", "kind": "class", "tags": "A947FF97 69AEAEB9",
         "family": "output device",
         "family_args": {"Options": "PdfRenderingOptions", "Context": "PdfGraphicContext",
                         "Rule": "rule"}},
        {"name": "PdfDevice+PdfGraphicContext", "kind": "class", "tags": "B43E9D89 B1AFFECF",
         "family": "device context"},
        # The document's information dictionary, reached through the options.
        {"name": "PdfDocumentInfo", "kind": "class", "tags": "A8EE63ED 68DC6530",
         "converters": "result",
         "props": ["Title: String rw", "Author: String rw", "Subject: String rw",
                   "Keywords: String rw", "Creator: String rw", "Producer: String rw",
                   "CreationDate: DateTime rw", "ModificationDate: DateTime rw"]},
        {"name": "PdfRenderingOptions", "kind": "class", "tags": "9395131C 537A71DD",
         "base": "RenderingOptions", "converters": "both", "ctors": ["()"],
         "props": ["DocumentInfo: PdfDocumentInfo", "FormFieldBehaviour: FormFieldBehaviour rw",
                   "JpegQuality: Int32 rw", "Encryption: PdfEncryptionInfo rw",
                   "IsTaggedPdf: Boolean rw"]},
    ],
}
