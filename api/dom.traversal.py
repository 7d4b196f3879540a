# korvex.html.dom.traversal
{
    "module": "korvex.html.dom.traversal",
    "namespace": "Korvex.Html.Dom.Traversal",
    "tag": "5BB73542",
    "types": [
        # Traversal factory interface of documents.
        {"name": "IDocumentTraversal", "kind": "interface", "tags": "FBDDD9BC BB6606B7",
         "converters": "none",
         "methods": [
             "CreateNodeIterator(root: Node) -> INodeIterator",
             "CreateNodeIterator(root: Node, whatToShow: Int64) -> INodeIterator",
             "CreateNodeIterator(root: Node, whatToShow: Int64, filter: INodeFilter) -> INodeIterator",
             "CreateTreeWalker(root: Node) -> ITreeWalker",
             "CreateTreeWalker(root: Node, whatToShow: Int64) -> ITreeWalker",
             "CreateTreeWalker(root: Node, whatToShow: Int64, filter: INodeFilter) -> ITreeWalker",
         ]},
        # Element-only navigation; IParentNode takes its two sibling getters.
        {"name": "IElementTraversal", "kind": "interface", "tags": "C2BC2045 022A8415",
         "converters": "none", "lending": "unchecked",
         "props": ["FirstElementChild: Element", "LastElementChild: Element",
                   "PreviousElementSibling: Element", "NextElementSibling: Element",
                   "ChildElementCount: Int32"]},
        # A node filter: taken by Document.create_node_iterator and create_tree_walker.
        {"name": "INodeFilter", "kind": "interface", "tags": "ECDB4BFC 2C4AF9E1",
         "converters": "both",
         "methods": ["AcceptNode(n: Node) -> Int16"]},
        # What iterators and walkers share; they take its three getters.
        {"name": "ITraversal", "kind": "interface", "tags": "8475C97B 4408E087",
         "converters": "none", "lending": "unchecked", "disposable": True,
         "chain": ["@disposable"], "ifcs": ["@disposable"],
         "props": ["Root: Node", "WhatToShow: Int64", "Filter: INodeFilter"]},
        # A node iterator: Document.create_node_iterator.
        {"name": "INodeIterator", "kind": "interface", "tags": "F6EBF710 3664EAF1",
         "converters": "result", "disposable": True,
         "chain": ["@disposable", "ITraversal"], "ifcs": ["ITraversal", "@disposable"],
         "reuse": ["ITraversal.Root", "ITraversal.WhatToShow", "ITraversal.Filter"],
         "methods": ["NextNode() -> Node", "PreviousNode() -> Node", "Detach()"],
         "props": ["ReferenceNode: Node", "PointerBeforeReferenceNode: Boolean"]},
        # A tree walker: Document.create_tree_walker.
        {"name": "ITreeWalker", "kind": "interface", "tags": "DCAFCC92 1C9EE6A0",
         "converters": "result", "disposable": True,
         "chain": ["@disposable", "ITraversal"], "ifcs": ["ITraversal", "@disposable"],
         "reuse": ["ITraversal.Root", "ITraversal.WhatToShow", "ITraversal.Filter"],
         "methods": ["ParentNode() -> Node", "FirstChild() -> Node", "LastChild() -> Node",
                     "PreviousSibling() -> Node", "NextSibling() -> Node",
                     "PreviousNode() -> Node", "NextNode() -> Node"],
         "props": ["CurrentNode: Node rw"]},
    ],
}
