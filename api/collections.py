# korvex.html.collections
{
    "module": "korvex.html.collections",
    "namespace": "Korvex.Html.Collections",
    "tag": "0E9D285A",
    # The iterable wrappers that the interface sets name, readied first.
    "foreign": ["_IterableWrapper_CBE911FC", "_IterableWrapper"],
    "types": [

        # String tokens: the type of Element.class_list and of the rel_list properties.
        {"name": "DOMTokenList", "kind": "class", "tags": "07E3B646 A7ED8EC1",
         "converters": "result",
         "base": "DOMObject", "chain": ["DOMObject", "Iterable<String>"],
         "ifcs": ["_IterableWrapper_CBE911FC", "_IterableWrapper"],
         "methods": [
             "Toggle(token: String) -> Boolean",
             "Toggle(token: String, force: Boolean) -> Boolean",
             "Contains(token: String) -> Boolean",
             "Add(tokens: String[])",
             "Remove(tokens: String[])",
             "Replace(token: String, newToken: String) -> Boolean",
             "Supports(token: String) -> Boolean",
             "__iter__ -> String",
         ],
         "props": ["Length: UInt32", "Value: String rw"],
         "indexer": "UInt32 -> String"},

        # Elements.
        {"name": "HTMLCollection", "kind": "class", "tags": "63795327 0320B3EA",
         "converters": "result",
         "base": "DOMObject", "chain": ["DOMObject", "Iterable<Element>"],
         "ifcs": ["_IterableWrapper"],
         "methods": ["NamedItem(name: String) -> Element", "GetPlatformType() -> Type",
                     "__iter__ -> Element"],
         "props": ["Length: Int32"],
         "indexer": "Int32 -> Element"},

        # Attribute nodes: the type of Element.attributes; iterated through its item slot.
        {"name": "NamedNodeMap", "kind": "class", "tags": "D7C3EF7A F7BCACC9",
         "converters": "result",
         "base": "DOMObject",
         "methods": [
             "GetNamedItem(name: String) -> Attr",
             "GetNamedItemNS(namespaceURI: String, localName: String) -> Attr",
             "SetNamedItem(attr: Attr) -> Attr",
             "SetNamedItemNS(attr: Attr) -> Attr",
             "RemoveNamedItem(name: String) -> Attr",
             "RemoveNamedItemNS(namespaceURI: String, localName: String) -> Attr",
         ],
         "props": ["Length: Int32"],
         "indexer": "Int32 -> Attr"},

        # Nodes.
        {"name": "NodeList", "kind": "class", "tags": "CAFD7A02 2AC7BA18", "converters": "none",
         "base": "DOMObject", "chain": ["DOMObject", "Iterable<Node>"],
         "ifcs": ["_IterableWrapper"],
         "methods": ["GetPlatformType() -> Type", "__iter__ -> Node"],
         "props": ["Length: Int32"],
         "indexer": "Int32 -> Node"},
    ],
}
