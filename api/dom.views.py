# korvex.html.dom.views
{
    "module": "korvex.html.dom.views",
    "namespace": "Korvex.Html.Dom.Views",
    "tag": "D502828D",
    "types": [
        # A view with its document.
        {"name": "IAbstractView", "kind": "interface", "tags": "DF16A255 1F56034C",
         "converters": "both", "lending": "unchecked",
         "props": ["Document: IDocumentView"]},
        # A document-side view: its default view, and the document of IAbstractView.
        {"name": "IDocumentView", "kind": "interface", "tags": "B0B0B27D F015545F",
         "converters": "result", "lending": "unchecked",
         "chain": ["IAbstractView"], "ifcs": ["IAbstractView"],
         "reuse": ["IAbstractView.Document"],
         "props": ["DefaultView: IAbstractView"]},
    ],
}
