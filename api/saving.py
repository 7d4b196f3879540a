# korvex.html.saving
{
    "module": "korvex.html.saving",
    "namespace": "Korvex.Html.Saving",
    "tag": "2F243CF5",
    "enums": [
        # The formats HTMLDocument.save writes: taken, never returned.
        {"name": "HTMLSaveFormat", "tags": "566C6753 F6795390", "converters": "argument",
         "members": ["ORIGINAL = 0", "MARKDOWN = 1", "MHTML = 2"]},
        # The Markdown features a save writes: one bit each, none at 0.
        {"name": "MarkdownFeatures", "tags": "6101C83C 81114FDF", "converters": "both",
         "members": ["INLINE_HTML = 1", "AUTOMATIC_PARAGRAPH = 2", "HEADER = 4", "BLOCKQUOTE = 8",
                     "LIST = 16", "CODE_BLOCK = 32", "HORIZONTAL_RULE = 64", "LINK = 128",
                     "EMPHASIS = 256", "INLINE_CODE = 512", "IMAGE = 1024", "LINE_BREAK = 2048",
                     "VIDEO = 4096", "TABLE = 8192", "TASK_LIST = 16384", "STRIKETHROUGH = 32768",
                     "STRONG = 65536"]},
        {"name": "MarkdownFormatter", "tags": "4E31834C 2EBD4D98", "converters": "both",
         "members": ["DEFAULT = 1", "GIT = 2"]},
        # IGNORE is EMBED and DISCARD together.
        {"name": "ResourceHandling", "tags": "7C4E5AFC 9C8DFF8B", "converters": "both",
         "members": ["SAVE = 0", "EMBED = 1", "DISCARD = 2", "IGNORE = 3"]},
        # What became of a resource: returned, never taken. SAVED is
        # IGNORED and NOT_FOUND together.
        {"name": "ResourceStatus", "tags": "27CB7BC1 476AA0DA", "converters": "result",
         "members": ["INITIAL = 0", "IGNORED = 1", "NOT_FOUND = 2", "SAVED = 3", "EMBEDDED = 4"]},
        {"name": "UrlRestriction", "tags": "FEEB14A0 9E8C0C30", "converters": "both",
         "members": ["ROOT_AND_SUB_FOLDERS = 0", "SAME_HOST = 1", "NONE = 2"]},
    ],
    "types": [
        # The common base of the save options; no constructor.
        {"name": "SaveOptions", "kind": "class", "tags": "E003BBF9 4060E750",
         "converters": "none",
         "props": ["ResourceHandlingOptions: ResourceHandlingOptions"]},
        # The options of the three save families of HTMLDocument.save. The
        # document types are unsigned bytes, like the constants that name them.
        {"name": "HTMLSaveOptions", "kind": "class", "tags": "C5E42174 25325276",
         "base": "SaveOptions", "converters": "argument", "ctors": ["()"],
         "props": ["SerializeInputValue: Boolean rw", "DocumentType: Byte rw"],
         "consts": ["AUTO: Byte", "HTML: Byte", "XHTML: Byte"]},
        # Two ready-made options, a new object on every read.
        {"name": "MarkdownSaveOptions", "kind": "class", "tags": "37235B3E D74DBCC8",
         "base": "SaveOptions", "converters": "both", "ctors": ["()"],
         "props": ["Features: MarkdownFeatures rw", "Formatter: MarkdownFormatter rw"],
         "consts": ["Default: MarkdownSaveOptions", "Git: MarkdownSaveOptions"],
         "pynames": {"Default": "default", "Git": "git"}},
        {"name": "MHTMLSaveOptions", "kind": "class", "tags": "709CA28A 501E35E7",
         "base": "SaveOptions", "converters": "argument", "ctors": ["()"]},
        # The converters' text output: not a SaveOptions.
        {"name": "TextSaveOptions", "kind": "class", "tags": "0D626FD6 2D2FB56A",
         "converters": "argument", "ctors": ["()"],
         "props": ["EnableListItemMarkers: Boolean rw"]},

        # One resource met while saving; the handlers take it and its context.
        {"name": "Resource", "kind": "class", "tags": "0B0EE465 6BADF33A",
         "converters": "both",
         "methods": ["Save(stream: Stream, context: ResourceHandlingContext) -> Resource",
                     "Embed(context: ResourceHandlingContext) -> Resource",
                     "WithOutputUrl(outputUrl: Url) -> Resource"],
         "props": ["Status: ResourceStatus", "MimeType: MimeType", "OriginalUrl: Url",
                   "OriginalReference: String", "OutputUrl: Url rw"]},
        {"name": "ResourceHandlingContext", "kind": "class", "tags": "23CDA514 C376CDFB",
         "converters": "argument",
         "props": ["ParentResource: Resource"]},
        # Reached through SaveOptions.resource_handling_options.
        {"name": "ResourceHandlingOptions", "kind": "class", "tags": "4475807F E4B51A3F",
         "converters": "result",
         "props": ["JavaScript: ResourceHandling rw", "Default: ResourceHandling rw",
                   "ResourceUrlRestriction: UrlRestriction rw",
                   "PageUrlRestriction: UrlRestriction rw", "MaxHandlingDepth: Int32 rw"]},

        # The rendering formats' save options: their rendering options and
        # nothing of their own.
        {"name": "DocSaveOptions", "kind": "class", "tags": "68CFF8A1 4805C599",
         "base": "DocRenderingOptions", "converters": "argument", "ctors": ["()"]},
        {"name": "ImageSaveOptions", "kind": "class", "tags": "4F90AA76 AF9FBBC1",
         "base": "ImageRenderingOptions", "converters": "argument",
         "ctors": ["()", "(format: ImageFormat)"]},
        {"name": "PdfSaveOptions", "kind": "class", "tags": "6A022054 CAB22F6F",
         "base": "PdfRenderingOptions", "converters": "argument", "ctors": ["()"]},
        {"name": "XpsSaveOptions", "kind": "class", "tags": "E3535EE3 C3D5409B",
         "base": "XpsRenderingOptions", "converters": "argument", "ctors": ["()"]},
    ],
}
