# korvex.html.dom.traversal.filters
{
    "module": "korvex.html.dom.traversal.filters",
    "namespace": "Korvex.Html.Dom.Traversal.Filters",
    "tag": "06243D10",
    "types": [
        # The library's node filter with the traversal constants; made only by .NET.
        {"name": "NodeFilter", "kind": "class", "tags": "4058D7E3 E0DFCC69", "base": "DOMObject",
         "converters": "none", "ifcs": ["INodeFilter"],
         "methods": ["AcceptNode(n: Node) -> Int16", "GetPlatformType() -> Type"],
         "consts": [
             "FILTER_ACCEPT: Int16", "FILTER_REJECT: Int16", "FILTER_SKIP: Int16",
             "SHOW_ALL: Int64", "SHOW_ELEMENT: Int64", "SHOW_ATTRIBUTE: Int64",
             "SHOW_TEXT: Int64", "SHOW_CDATA_SECTION: Int64", "SHOW_ENTITY_REFERENCE: Int64",
             "SHOW_ENTITY: Int64", "SHOW_PROCESSING_INSTRUCTION: Int64", "SHOW_COMMENT: Int64",
             "SHOW_DOCUMENT: Int64", "SHOW_DOCUMENT_TYPE: Int64",
             "SHOW_DOCUMENT_FRAGMENT: Int64", "SHOW_NOTATION: Int64",
         ]},
    ],
}
