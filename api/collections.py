# korvex.html.collections
{
    "module": "korvex.html.collections",
    "namespace": "Korvex.Html.Collections",
    "tag": "0E9D285A",
    "types": [
        # needs the iterable wrapper types readied before the own types: "_IterableWrapper_CBE911FC", "_IterableWrapper",

        # String tokens: the type of Element.class_list and of the rel_list properties.
        {"name": "DOMTokenList", "kind": "class", "tags": "07E3B646 A7ED8EC1",
         "base": "DOMObject",
         # needs iteration (tp_iter over Iterable<String>, element tag CBE911FC): "__iter__ -> String",
         # needs the iterable wrappers as interface markers: "ifcs": ["_IterableWrapper_CBE911FC", "_IterableWrapper"],
         # needs the Iterable<String> check as the chain's last link: "chain": ["DOMObject", "Iterable<String>"],
         "methods": [
             "Toggle(token: String) -> Boolean",
             "Toggle(token: String, force: Boolean) -> Boolean",
             "Contains(token: String) -> Boolean",
             # needs String[]: "Add(tokens: String[])",
             # needs String[]: "Remove(tokens: String[])",
             "Replace(token: String, newToken: String) -> Boolean",
             "Supports(token: String) -> Boolean",
         ],
         "props": ["Length: UInt32", "Value: String rw"],
         "indexer": "UInt32 -> String"},

        # Elements.
        {"name": "HTMLCollection", "kind": "class", "tags": "63795327 0320B3EA",
         "base": "DOMObject",
         # needs iteration (tp_iter over Iterable<Element>, element tag 7D4074C3): "__iter__ -> Element",
         # needs the iterable wrapper as interface marker: "ifcs": ["_IterableWrapper"],
         # needs the Iterable<Element> check as the chain's last link: "chain": ["DOMObject", "Iterable<Element>"],
         "methods": ["NamedItem(name: String) -> Element", "GetPlatformType() -> Type"],
         "props": ["Length: Int32"],
         "indexer": "Int32 -> Element"},

        # Attribute nodes: the type of Element.attributes; iterated through its item slot.
        {"name": "NamedNodeMap", "kind": "class", "tags": "D7C3EF7A F7BCACC9",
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
        {"name": "NodeList", "kind": "class", "tags": "CAFD7A02 2AC7BA18",
         "base": "DOMObject",
         # needs iteration (tp_iter over Iterable<Node>, element tag 93B40409): "__iter__ -> Node",
         # needs the iterable wrapper as interface marker: "ifcs": ["_IterableWrapper"],
         # needs the Iterable<Node> check as the chain's last link: "chain": ["DOMObject", "Iterable<Node>"],
         "methods": ["GetPlatformType() -> Type"],
         "props": ["Length: Int32"],
         "indexer": "Int32 -> Node"},
    ],
}
