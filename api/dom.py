# korvex.html.dom: the DOM core.
{
    "module": "korvex.html.dom",
    "namespace": "Korvex.Html.Dom",
    "tag": "25F1B24D",
    "enums": [
        {"name": "ShadowRootMode", "tags": "10FA3A3D 30680B84", "members": ["OPEN = 0", "CLOSED = 1"]},
    ],
    # The nodes of the tree: disposable, chained to their base and then to the
    # disposable check; "parent node" adds the child-bearing interfaces.
    "families": {
        "dom node": {"chain": ["@base", "@disposable"], "disposable": True,
                     "ifcs": ["IEventTarget", "IXPathNSResolver", "@disposable"]},
        "dom parent node": {"chain": ["@base", "@disposable"], "disposable": True,
                            "ifcs": ["IEventTarget", "IXPathNSResolver", "IParentNode",
                                     "IElementTraversal", "@disposable"]},
    },
    "foreign": ["@disposable", "IEventTarget", "IXPathNSResolver", "IDocumentTraversal",
                "IXPathEvaluator", "IDocumentEvent", "IElementTraversal", "IDocumentStyle"],
    "types": [

        # The base of the wrapped DOM objects.
        {"name": "DOMObject", "kind": "class", "tags": "C8B7199B E88BCE9C", "converters": "none",
         "ctors": ["()"],
         "methods": ["GetPlatformType() -> Type"]},

        # The DOM exception with its error codes.
        {"name": "DOMException", "kind": "exception", "tags": "F2C550FC D2836B23",
         "converters": "none",
         "base": "PlatformException",
         "ctors": ["(message: String)", "(name: String, message: String)"],
         "props": ["Code: UInt16", "Name: String"],
         "consts": [
             "INDEX_SIZE_ERR: UInt16", "DOMSTRING_SIZE_ERR: UInt16",
             "HIERARCHY_REQUEST_ERR: UInt16", "WRONG_DOCUMENT_ERR: UInt16",
             "INVALID_CHARACTER_ERR: UInt16", "NO_DATA_ALLOWED_ERR: UInt16",
             "NO_MODIFICATION_ALLOWED_ERR: UInt16", "NOT_FOUND_ERR: UInt16",
             "NOT_SUPPORTED_ERR: UInt16", "INUSE_ATTRIBUTE_ERR: UInt16",
             "INVALID_STATE_ERR: UInt16", "SYNTAX_ERR: UInt16",
             "INVALID_MODIFICATION_ERR: UInt16", "NAMESPACE_ERR: UInt16",
             "INVALID_ACCESS_ERR: UInt16", "VALIDATION_ERR: UInt16",
             "TYPE_MISMATCH_ERR: UInt16", "SECURITY_ERR: UInt16", "NETWORK_ERR: UInt16",
             "ABORT_ERR: UInt16", "URL_MISMATCH_ERR: UInt16", "QUOTA_EXCEEDED_ERR: UInt16",
             "TIMEOUT_ERR: UInt16", "INVALID_NODE_TYPE_ERR: UInt16", "DATA_CLONE_ERR: UInt16",
             "INVALID_EXPRESSION_ERR: UInt16", "TYPE_ERR: UInt16",
         ]},

        # The event target: listeners and event dispatch.
        {"name": "EventTarget", "kind": "class", "tags": "D627FFE6 F61045E3",
         "family": "dom node", "base": "DOMObject", "converters": "result",
         "ifcs": ["IEventTarget", "@disposable"],
         "ctors": ["()"],
         "methods": [
             "AddEventListener(type: String, listener: IEventListener)",
             "AddEventListener(type: String, listener: IEventListener, useCapture: Boolean)",
             "RemoveEventListener(type: String, listener: IEventListener)",
             "RemoveEventListener(type: String, listener: IEventListener, useCapture: Boolean)",
             "DispatchEvent(event: Event) -> Boolean",
         ]},

        # A DOM node: tree navigation and editing, namespace lookups, node types.
        {"name": "Node", "kind": "class", "tags": "7398B5F4 93B40409",
         "family": "dom node", "base": "EventTarget", "converters": "both",
         "methods": [
             "CloneNode() -> Node",
             "CloneNode(deep: Boolean) -> Node",
             "HasChildNodes() -> Boolean",
             "Normalize()",
             "IsEqualNode(otherNode: Node) -> Boolean",
             "IsSameNode(otherNode: Node) -> Boolean",
             "LookupPrefix(namespaceURI: String) -> String",
             "LookupNamespaceURI(prefix: String) -> String",
             "IsDefaultNamespace(namespaceURI: String) -> Boolean",
             "InsertBefore(node: Node, child: Node) -> Node",
             "ReplaceChild(node: Node, child: Node) -> Node",
             "RemoveChild(child: Node) -> Node",
             "AppendChild(node: Node) -> Node",
         ],
         "props": [
             "NodeType: UInt16", "LocalName: String", "NamespaceURI: String", "Prefix: String rw",
             "NodeName: String", "BaseURI: String", "OwnerDocument: Document",
             "ParentNode: Node", "ParentElement: Element",
             "ChildNodes: korvex.html.collections.NodeList", "FirstChild: Node",
             "LastChild: Node", "PreviousSibling: Node", "NextSibling: Node",
             "NodeValue: String rw", "TextContent: String rw",
         ],
         "consts": [
             "ELEMENT_NODE: UInt16", "ATTRIBUTE_NODE: UInt16", "TEXT_NODE: UInt16",
             "CDATA_SECTION_NODE: UInt16", "ENTITY_REFERENCE_NODE: UInt16",
             "ENTITY_NODE: UInt16", "PROCESSING_INSTRUCTION_NODE: UInt16",
             "COMMENT_NODE: UInt16", "DOCUMENT_NODE: UInt16", "DOCUMENT_TYPE_NODE: UInt16",
             "DOCUMENT_FRAGMENT_NODE: UInt16", "NOTATION_NODE: UInt16",
         ]},

        # An attribute node.
        {"name": "Attr", "kind": "class", "tags": "809D8AD9 A02254F0",
         "family": "dom node", "base": "Node", "converters": "both",
         "props": [
             "Name: String", "Specified: Boolean", "Value: String rw", "OwnerElement: Element",
             "NodeName: String", "NodeValue: String rw", "TextContent: String rw",
             "LocalName: String", "NamespaceURI: String", "Prefix: String rw",
             "NodeType: UInt16",
         ]},

        # The common base of the text-bearing nodes.
        {"name": "CharacterData", "kind": "class", "tags": "CAB69188 EA21D43C",
         "family": "dom node", "base": "Node", "converters": "none",
         "methods": [
             "SubstringData(offset: Int32, count: Int32) -> String",
             "AppendData(data: String)",
             "InsertData(offset: Int32, data: String)",
             "DeleteData(offset: Int32, count: Int32)",
             "ReplaceData(offset: Int32, count: Int32, data: String)",
         ],
         "props": ["Data: String rw", "Length: Int32"]},

        # A comment node.
        {"name": "Comment", "kind": "class", "tags": "20E18F95 009A07E4",
         "family": "dom node", "base": "CharacterData", "converters": "result",
         "props": ["NodeName: String", "NodeType: UInt16", "NodeValue: String rw",
                   "TextContent: String rw"]},

        # A text node.
        {"name": "Text", "kind": "class", "tags": "F616C1F6 16958263",
         "family": "dom node", "base": "CharacterData", "converters": "result",
         "methods": ["SplitText(offset: Int32) -> Text", "ReplaceWholeText(content: String) -> Text"],
         "props": [
             "IsElementContentWhitespace: Boolean", "WholeText: String", "NodeName: String",
             "NodeType: UInt16", "NodeValue: String rw", "TextContent: String rw",
         ]},

        # A CDATA section node.
        {"name": "CDATASection", "kind": "class", "tags": "A1D2B3E1 01A019B3",
         "family": "dom node", "base": "Text", "converters": "result",
         "props": ["NodeName: String", "NodeType: UInt16"]},

        # A processing-instruction node.
        {"name": "ProcessingInstruction", "kind": "class", "tags": "505DF421 F09284F4",
         "family": "dom node", "base": "CharacterData", "converters": "result",
         "props": ["Target: String", "NodeName: String", "NodeType: UInt16",
                   "NodeValue: String rw", "TextContent: String rw"]},

        # An element: attributes, element navigation, selectors, markup, shadow roots.
        {"name": "Element", "kind": "class", "tags": "9D95C3EA 7D4074C3",
         "family": "dom node", "base": "Node", "converters": "both",
         "ifcs": ["IEventTarget", "IXPathNSResolver", "IParentNode", "IElementTraversal",
                  "IChildNode", "@disposable"],
         "ctors": ["(qualifiedName: QualifiedName, document: Document)"],
         "methods": [
             "ToggleAttribute(qualifiedName: String) -> Boolean",
             "ToggleAttribute(qualifiedName: String, force: Boolean) -> Boolean",
             "GetAttributeNames() -> String[]",
             "HasAttributes() -> Boolean",
             "GetAttribute(qualifiedName: String) -> String",
             "GetAttributeNS(namespaceURI: String, localName: String) -> String",
             "SetAttribute(qualifiedName: String, value: String)",
             "SetAttributeNS(namespaceURI: String, qualifiedName: String, value: String)",
             "RemoveAttribute(qualifiedName: String)",
             "RemoveAttributeNS(namespaceURI: String, localName: String)",
             "HasAttribute(qualifiedName: String) -> Boolean",
             "HasAttributeNS(namespaceURI: String, localName: String) -> Boolean",
             "GetAttributeNode(qualifiedName: String) -> Attr",
             "SetAttributeNode(newAttr: Attr) -> Attr",
             "RemoveAttributeNode(oldAttr: Attr) -> Attr",
             "GetAttributeNodeNS(namespaceURI: String, localName: String) -> Attr",
             "SetAttributeNodeNS(newAttr: Attr) -> Attr",
             "GetElementsByTagName(name: String) -> HTMLCollection",
             "GetElementsByTagNameNS(namespaceURI: String, localName: String) -> HTMLCollection",
             "Remove()",
             "QuerySelectorAll(selector: String) -> korvex.html.collections.NodeList",
             "QuerySelector(selector: String) -> Element",
             "Matches(selector: String) -> Boolean",
             "Closest(selector: String) -> Element",
             "AttachShadow(mode: ShadowRootMode) -> ShadowRoot",
             "GetElementsByClassName(classNames: String) -> HTMLCollection",
         ],
         "props": [
             "ClassList: DOMTokenList", "LocalName: String", "NamespaceURI: String",
             "Prefix: String rw", "NodeName: String", "NodeType: UInt16", "TagName: String",
             "Id: String rw", "ClassName: String rw", "TextContent: String rw",
             "Attributes: NamedNodeMap", "FirstElementChild: Element",
             "LastElementChild: Element", "PreviousElementSibling: Element",
             "NextElementSibling: Element", "ChildElementCount: Int32",
             "Children: HTMLCollection", "InnerHTML: String rw", "OuterHTML: String rw",
             "ShadowRoot: ShadowRoot",
         ]},

        # Mixin: removal of a node from its parent.
        {"name": "IChildNode", "kind": "interface", "tags": "D0E9456D F09A5137",
         "converters": "none",
         "methods": ["Remove()"]},

        # Mixin: element siblings of a node that is not a document type.
        {"name": "INonDocumentTypeChildNode", "kind": "interface", "tags": "103C8925 30924C46",
         "converters": "none",
         "props": ["PreviousElementSibling: Element", "NextElementSibling: Element"]},

        # Mixin: lookup of an element by id.
        {"name": "INonElementParentNode", "kind": "interface", "tags": "27F8C9E7 07E4162A",
         "converters": "none",
         "methods": ["GetElementById(elementId: String) -> Element"]},

        # Mixin: selectors and element children of a node that has children.
        {"name": "IParentNode", "kind": "interface", "tags": "B6821348 162D2EAB",
         "converters": "none",
         "chain": ["IElementTraversal"], "ifcs": ["IElementTraversal"],
         "reuse": ["IElementTraversal.PreviousElementSibling", "IElementTraversal.NextElementSibling"],
         "methods": [
             "QuerySelector(selectors: String) -> Element",
             "QuerySelectorAll(selectors: String) -> korvex.html.collections.NodeList",
         ],
         "props": [
             "Children: HTMLCollection", "FirstElementChild: Element", "LastElementChild: Element",
             "ChildElementCount: Int32",
         ]},

        # A document: node factory, traversal, XPath, navigation and rendering.
        {"name": "Document", "kind": "class", "tags": "3473CE0E 54DAD3F8",
         "family": "dom node", "base": "Node", "converters": "both",
         "ifcs": ["IEventTarget", "IXPathNSResolver", "IDocumentTraversal", "IXPathEvaluator",
                  "IDocumentEvent", "IParentNode", "IElementTraversal", "INonElementParentNode",
                  "IDocumentStyle", "IGlobalEventHandlers", "@disposable"],
         "methods": [
             "Navigate(address: String)",
             "Navigate(url: Url)",
             "Navigate(content: String, baseUri: String)",
             "Navigate(content: String, baseUri: Url)",
             "Navigate(content: Stream, baseUri: String)",
             "Navigate(content: Stream, baseUri: Url)",
             "Navigate(request: RequestMessage)",
             "CreateNodeIterator(root: Node) -> INodeIterator",
             "CreateNodeIterator(root: Node, whatToShow: Int64) -> INodeIterator",
             "CreateNodeIterator(root: Node, whatToShow: Int64, filter: INodeFilter) -> INodeIterator",
             "CreateTreeWalker(root: Node) -> ITreeWalker",
             "CreateTreeWalker(root: Node, whatToShow: Int64) -> ITreeWalker",
             "CreateTreeWalker(root: Node, whatToShow: Int64, filter: INodeFilter) -> ITreeWalker",
             "CreateElement(localName: String) -> Element",
             "CreateElementNS(namespaceURI: String, qualifiedName: String) -> Element",
             "CreateDocumentFragment() -> DocumentFragment",
             "CreateTextNode(data: String) -> Text",
             "CreateComment(data: String) -> Comment",
             "CreateCDATASection(data: String) -> CDATASection",
             "CreateProcessingInstruction(target: String, data: String) -> ProcessingInstruction",
             "CreateAttribute(localName: String) -> Attr",
             "CreateAttributeNS(namespaceURI: String, qualifiedName: String) -> Attr",
             "CreateEntityReference(name: String) -> EntityReference",
             "CreateDocumentType(name: String, publicId: String, systemId: String, internalSubset: String) -> DocumentType",
             "GetElementsByTagName(tagname: String) -> HTMLCollection",
             "GetElementsByTagNameNS(namespaceURI: String, localName: String) -> HTMLCollection",
             "GetElementById(elementId: String) -> Element",
             "GetElementsByClassName(classNames: String) -> HTMLCollection",
             "QuerySelectorAll(selector: String) -> korvex.html.collections.NodeList",
             "QuerySelector(selector: String) -> Element",
             "ImportNode(importedNode: Node, deep: Boolean) -> Node",
             "CreateEvent(eventType: String) -> Event",
             "Write(texts: String[])",
             "WriteLn(texts: String[])",
             "CreateExpression(expression: String, resolver: IXPathNSResolver) -> IXPathExpression",
             "CreateNSResolver(nodeResolver: Node) -> IXPathNSResolver",
             "Evaluate(expression: String, contextNode: Node, resolver: IXPathNSResolver, type: XPathResultType, result: Object) -> IXPathResult",
             "RenderTo(device: IDevice)",
         ],
         "props": [
             "OwnerDocument: Document", "Context: IBrowsingContext",
             "Implementation: IDOMImplementation", "Location: Location",
             "DocumentURI: String", "Origin: String", "BaseURI: String", "NodeName: String",
             "NodeType: UInt16", "CharacterSet: String", "Charset: String",
             "InputEncoding: String", "ContentType: String", "ReadyState: String",
             "Doctype: DocumentType", "DocumentElement: Element",
             "FirstElementChild: Element", "LastElementChild: Element",
             "PreviousElementSibling: Element", "NextElementSibling: Element",
             "ChildElementCount: Int32", "Children: HTMLCollection",
             "XmlStandalone: Boolean rw", "XmlVersion: String rw",
             "StrictErrorChecking: Boolean rw", "DefaultView: IWindow",
             "StyleSheets: IStyleSheetList",
         ]},

        # A document fragment: selector queries and HTML serialisation.
        {"name": "DocumentFragment", "kind": "class", "tags": "D4C3BF14 34C95C49",
         "family": "dom parent node", "base": "Node", "converters": "result",
         "methods": [
             "QuerySelector(selector: String) -> Element",
             "QuerySelectorAll(selector: String) -> korvex.html.collections.NodeList",
         ],
         "props": [
             "NodeName: String", "NodeType: UInt16", "InnerHTML: String rw",
             "OuterHTML: String rw", "TextContent: String rw", "Children: HTMLCollection",
             "FirstElementChild: Element", "LastElementChild: Element",
             "PreviousElementSibling: Element", "NextElementSibling: Element",
             "ChildElementCount: Int32",
         ]},

        # The root of an element's shadow tree.
        {"name": "ShadowRoot", "kind": "class", "tags": "9367B668 F3FE2175",
         "family": "dom parent node", "base": "DocumentFragment", "converters": "result",
         "props": ["Mode: ShadowRootMode", "Host: Element"]},

        # The document type declaration node.
        {"name": "DocumentType", "kind": "class", "tags": "DC1E27D1 3CDE79CA",
         "family": "dom node", "base": "Node", "converters": "both",
         "ctors": ["(name: String, publicId: String, systemId: String, internalSubset: String, doc: Document)"],
         "props": ["Name: String", "PublicId: String", "SystemId: String",
                   "InternalSubset: String", "NodeName: String", "NodeType: UInt16"]},

        # The browsing context a document lives in.
        {"name": "IBrowsingContext", "kind": "interface", "tags": "0E28CA77 2E4F9C56",
         "converters": "result",
         "chain": ["@disposable"], "disposable": True, "ifcs": ["@disposable"],
         "props": ["Security: Sandbox", "Parent: IBrowsingContext", "ActiveDocument: Document",
                   "Window: IWindow", "Network: INetwork",
                   "DOMImplementation: IDOMImplementation"]},

        # The factory of documents and document types.
        {"name": "IDOMImplementation", "kind": "interface", "tags": "A6AF330A 46A0FD4E",
         "converters": "result",
         "methods": [
             "HasFeature() -> Boolean",
             "CreateDocumentType(qualifiedName: String, publicId: String, systemId: String) -> DocumentType",
             "CreateDocument(namespaceURI: String, qualifiedName: String, doctype: DocumentType) -> Document",
             "CreateHTMLDocument(title: String) -> Document",
         ]},

        # Marker interface of the types that carry global event handlers.
        {"name": "IGlobalEventHandlers", "kind": "interface", "tags": "06F3FAF7 E6D660A2",
         "converters": "none"},

        # A key-value store of strings.
        {"name": "IStorage", "kind": "interface", "tags": "B3D4AB36 134506E0",
         "converters": "result",
         "methods": [
             "Key(n: Int64) -> String",
             "GetItem(key: String) -> String",
             "SetItem(key: String, value: String)",
             "RemoveItem(key: String)",
             "Clear()",
         ],
         "props": ["Length: Int64"]},

        # An element name as namespace, prefix and local name.
        {"name": "QualifiedName", "kind": "class", "tags": "32D98FD9 D2012EC8",
         "converters": "argument",
         "methods": ["Equals(other: QualifiedName) -> Boolean"],
         "props": ["LocalName: String", "Prefix: String", "NamespaceURI: String", "Name: String"]},

        # Schema type information.
        {"name": "TypeInfo", "kind": "class", "tags": "5D3DD552 BD1B57B5", "converters": "none",
         "base": "DOMObject",
         "methods": ["IsDerivedFrom(typeNamespaceArg: String, typeNameArg: String, derivationMethod: UInt64) -> Boolean"],
         "props": ["TypeName: String", "TypeNamespace: String"],
         "consts": ["DERIVATION_RESTRICTION: UInt64", "DERIVATION_EXTENSION: UInt64",
                    "DERIVATION_UNION: UInt64", "DERIVATION_LIST: UInt64"]},

        # An entity declaration node.
        {"name": "Entity", "kind": "class", "tags": "B86C51A0 D819C997",
         "family": "dom node", "base": "Node", "converters": "none",
         "props": ["PublicId: String", "SystemId: String", "NotationName: String",
                   "InputEncoding: String", "XmlEncoding: String", "XmlVersion: String",
                   "NodeName: String", "NodeType: UInt16"]},

        # A reference to an entity.
        {"name": "EntityReference", "kind": "class", "tags": "ABD8121B 4B26EA91",
         "family": "dom node", "base": "Node", "converters": "result",
         "props": ["NodeName: String", "NodeType: UInt16"]},

        # A notation declaration node.
        {"name": "Notation", "kind": "class", "tags": "83C73CE9 A30E1173",
         "family": "dom node", "base": "Node", "converters": "none",
         "props": ["PublicId: String", "SystemId: String", "NodeName: String",
                   "NodeType: UInt16"]},
    ],
}
