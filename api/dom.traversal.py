# korvex.html.dom.traversal
{
    "module": "korvex.html.dom.traversal",
    "namespace": "Korvex.Html.Dom.Traversal",
    "tag": "5BB73542",
    "types": [
        # Traversal factory interface of documents.
        {"name": "IDocumentTraversal", "kind": "interface", "tags": "FBDDD9BC BB6606B7"},
        # Element-only navigation; IParentNode reuses its two sibling getters.
        {"name": "IElementTraversal", "kind": "interface", "tags": "C2BC2045 022A8415",
         "props": ["PreviousElementSibling: Element", "NextElementSibling: Element"]},
        # A node filter: taken by Document.create_node_iterator and create_tree_walker.
        {"name": "INodeFilter", "kind": "interface", "tags": "ECDB4BFC 2C4AF9E1"},
        # A node iterator: Document.create_node_iterator.
        {"name": "INodeIterator", "kind": "interface", "tags": "F6EBF710 3664EAF1"},
        # A tree walker: Document.create_tree_walker.
        {"name": "ITreeWalker", "kind": "interface", "tags": "DCAFCC92 1C9EE6A0"},
    ],
}
