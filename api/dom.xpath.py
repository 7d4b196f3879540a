# korvex.html.dom.xpath
{
    "module": "korvex.html.dom.xpath",
    "namespace": "Korvex.Html.Dom.XPath",
    "tag": "96D2A381",
    "enums": [
        # The kind of result an XPath evaluation asks for (consecutive codes).
        {"name": "XPathResultType", "tags": "F43177E3 94580728",
         "members": ["ANY = 0", "NUMBER = 1", "STRING = 2", "BOOLEAN = 3",
                     "UNORDERED_NODE_ITERATOR = 4", "ORDERED_NODE_ITERATOR = 5",
                     "UNORDERED_NODE_SNAPSHOT = 6", "ORDERED_NODE_SNAPSHOT = 7",
                     "ANY_UNORDERED_NODE = 8", "FIRST_ORDERED_NODE = 9"]},
    ],
    "types": [
        # XPath evaluation interface of documents.
        {"name": "IXPathEvaluator", "kind": "interface", "tags": "478E0058 672880A8",
         "converters": "none",
         "methods": [
             "CreateExpression(expression: String, resolver: IXPathNSResolver) -> IXPathExpression",
             "CreateNSResolver(nodeResolver: Node) -> IXPathNSResolver",
             "Evaluate(expression: String, contextNode: Node, resolver: IXPathNSResolver, type: XPathResultType, result: Object) -> IXPathResult",
         ]},
        # A compiled XPath expression: Document.create_expression.
        {"name": "IXPathExpression", "kind": "interface", "tags": "2EFE66A7 0E0C427B",
         "converters": "result",
         "methods": ["Evaluate(contextNode: Node, type: XPathResultType, result: Object) -> IXPathResult"]},
        # Namespace resolver: the interface marker of every DOM node class.
        {"name": "IXPathNSResolver", "kind": "interface", "tags": "0FA5132D 6F461655",
         "converters": "both",
         "methods": ["LookupNamespaceURI(prefix: String) -> String"]},
        # A namespace node.
        {"name": "IXPathNamespace", "kind": "interface", "tags": "4FF86BB5 6F3079AD",
         "converters": "none",
         "props": ["OwnerElement: Element"]},
        # The result of an XPath evaluation: Document.evaluate.
        {"name": "IXPathResult", "kind": "interface", "tags": "F5F40CF7 D58297E8",
         "converters": "result",
         "methods": ["IterateNext() -> Node", "SnapshotItem(index: Int32) -> Node"],
         "props": ["ResultType: XPathResultType", "NumberValue: Double", "StringValue: String",
                   "BooleanValue: Boolean", "SingleNodeValue: Node",
                   "InvalidIteratorState: Boolean", "SnapshotLength: Int32"]},
    ],
}
