# korvex.html.saving
{
    "module": "korvex.html.saving",
    "namespace": "Korvex.Html.Saving",
    "tag": "2F243CF5",
    "enums": [
        # The formats HTMLDocument.save writes.
        {"name": "HTMLSaveFormat", "tags": "566C6753 F6795390",
         "members": ["ORIGINAL = 0", "MARKDOWN = 1", "MHTML = 2"]},
    ],
    "types": [
        # The common base of the save options; no constructor.
        {"name": "SaveOptions", "kind": "class", "tags": "E003BBF9 4060E750",
         "converters": "none"},
        # The options of the three save families of HTMLDocument.save.
        {"name": "HTMLSaveOptions", "kind": "class", "tags": "C5E42174 25325276",
         "base": "SaveOptions", "converters": "argument", "ctors": ["()"]},
        {"name": "MarkdownSaveOptions", "kind": "class", "tags": "37235B3E D74DBCC8",
         "base": "SaveOptions", "converters": "argument", "ctors": ["()"]},
        {"name": "MHTMLSaveOptions", "kind": "class", "tags": "709CA28A 501E35E7",
         "base": "SaveOptions", "converters": "argument", "ctors": ["()"]},
    ],
}
