# korvex.html.dom.css
{
    "module": "korvex.html.dom.css",
    "namespace": "Korvex.Html.Dom.Css",
    "tag": "F82E6C7B",
    "types": [
        # Style-sheet access interface of documents.
        {"name": "IDocumentStyle", "kind": "interface", "tags": "AFF89E0A 6F3AEBA4"},
        # Override-style access interface of HTML documents.
        {"name": "IDocumentCSS", "kind": "interface", "tags": "431C668D 039E8991",
         "ifcs": ["IDocumentStyle"]},
        # A list of style sheets: Document.style_sheets.
        {"name": "IStyleSheetList", "kind": "interface", "tags": "25FDC4C1 65E15A6A"},
    ],
}
