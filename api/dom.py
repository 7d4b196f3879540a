# korvex.html.dom: the DOM core.
{
    "module": "korvex.html.dom",
    "namespace": "Korvex.Html.Dom",
    "tag": "25F1B24D",
    "enums": [
        {"name": "ShadowRootMode", "tags": "10FA3A3D 30680B84", "members": ["OPEN = 0", "CLOSED = 1"]},
    ],
    "types": [
        {"name": "DOMObject", "kind": "class", "tags": "C8B7199B E88BCE9C",
         "ctors": ["()"],
         "methods": ["GetPlatformType() -> Type"]},

        {"name": "DOMException", "kind": "exception", "tags": "F2C550FC D2836B23",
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
    ],
}
