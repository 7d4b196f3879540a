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
        # Inline-style interface of the HTML elements.
        {"name": "IElementCSSInlineStyle", "kind": "interface", "tags": "3CB41037 FCF91443",
         "converters": "none"},
        # Linked-style interface of the link and style elements.
        {"name": "ILinkStyle", "kind": "interface", "tags": "A035CDD5 60E7A1B2",
         "converters": "none", "props": ["Sheet: IStyleSheet"]},
        # A style sheet: the sheet of a link or style element.
        {"name": "IStyleSheet", "kind": "interface", "tags": "9FC07BA2 DF6633E2",
         "converters": "result"},
        # A style declaration: HTMLElement.style, HTMLDocument.get_override_style.
        {"name": "ICSSStyleDeclaration", "kind": "interface", "tags": "3B2A30D1 FB5B734F",
         "converters": "result"},
        # A list of style sheets: Document.style_sheets.
        {"name": "IStyleSheetList", "kind": "interface", "tags": "25FDC4C1 65E15A6A"},
    ],
}
