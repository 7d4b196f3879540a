# korvex.html: the root module.
{
    "module": "korvex.html",
    "namespace": "Korvex.Html",
    "tag": "C56BC385",
    "enums": [
        {"name": "Sandbox", "tags": "5E09E7B4 5E434BC3",
         "members": ["NONE = 0", "NAVIGATION = 1", "AUXILIARY_NAVIGATION = 2",
                     "TOP_LEVEL_NAVIGATION = 4", "PLUGINS = 8", "ORIGIN = 16", "FORMS = 32",
                     "POINTER_LOCK = 64", "SCRIPTS = 128", "AUTOMATIC_FEATURES = 256",
                     "FULLSCREEN = 512", "DOCUMENT_DOMAIN = 1024", "IMAGES = 2048"]},
    ],
    # Readied before the module's own types, in this order.
    "foreign": ["@disposable", "IEventTarget", "IXPathNSResolver", "IParentNode", "IElementTraversal",
                "IChildNode", "IGlobalEventHandlers", "IDocumentTraversal", "IXPathEvaluator",
                "IDocumentEvent", "INonElementParentNode", "IDocumentStyle", "IDocumentCSS",
                "_IterableWrapper"],
    # The nine typed arrays: views of one element type over an array buffer,
    # built from a length, from initial data or over a buffer.
    "families": {
        "typed array": {
            "base": "TypedArray", "converters": "none",
            "ctors": ["(length: Int32)", "(data: $Data)", "(buffer: ArrayBuffer)",
                      "(buffer: ArrayBuffer, byteOffset: Int32)",
                      "(buffer: ArrayBuffer, byteOffset: Int32, length: Int32)"],
            "consts": ["BYTES_PER_ELEMENT: Byte"],
            "indexer": "Int32 -> $Element rw"},
    },
    "types": [
        {"name": "PlatformException", "kind": "exception", "tags": "F3A44FD7 F3FE6770",
         "ctors": ["()", "(message: String)"]},

        # An HTML document: the first object of the main road. Its other
        # constructors, saving and the HTML properties come with the HTML
        # document's own members.
        {"name": "HTMLDocument", "kind": "class", "tags": "89890F99 8993BE45",
         "family": "dom node", "base": "Document", "converters": "both",
         "ifcs": ["IEventTarget", "IXPathNSResolver", "IDocumentTraversal", "IXPathEvaluator",
                  "IDocumentEvent", "IParentNode", "IElementTraversal", "INonElementParentNode",
                  "IDocumentStyle", "IGlobalEventHandlers", "IDocumentCSS", "@disposable"],
         "ctors": ["()"]},

        # A URL: its parts as strings, its query as search parameters.
        {"name": "Url", "kind": "class", "tags": "D8DE3A6A D8D8F927", "base": "DOMObject",
         "converters": "both",
         "ctors": ["(url: String)", "(url: String, baseUrl: String)"],
         "methods": ["ToJson() -> String"],
         "props": ["Origin: String", "Username: String rw", "Password: String rw",
                   "Protocol: String rw", "Host: String rw", "Hostname: String rw",
                   "Port: String rw", "Pathname: String rw", "Search: String rw",
                   "Hash: String rw", "SearchParams: IUrlSearchParams", "Href: String rw"]},

        # The name-value pairs of a URL's query, iterable as string pairs.
        {"name": "IUrlSearchParams", "kind": "interface", "tags": "2B0B9B61 2B55E162",
         "converters": "result",
         "chain": ["Iterable<String[]>"], "ifcs": ["_IterableWrapper"],
         "methods": [
             "Append(name: String, value: String)",
             "Delete(name: String)",
             "Get(name: String) -> String",
             "GetAll(name: String) -> IList<String>",
             "Has(name: String) -> Boolean",
             "Set(name: String, value: String)",
             "Sort()",
             "__iter__ -> String[]",
         ]},

        # The environment configuration: services and sandbox flags.
        {"name": "Configuration", "kind": "class", "tags": "23E47821 23FE0774",
         "converters": "both",
         "chain": ["@disposable"], "ifcs": ["@disposable"], "disposable": True,
         "ctors": ["()"],
         "methods": ["static Create() -> Configuration",
                     "GetService(serviceType: Type) -> Object"],
         "props": ["Security: Sandbox rw"]},

        # The font lookup folders and the font matcher of a user agent.
        {"name": "FontsSettings", "kind": "class", "tags": "96F6E67B 961076CE",
         "converters": "result",
         "methods": [
             "SetFontsLookupFolder(fontsFolder: String)",
             "SetFontsLookupFolder(fontsFolder: String, recursive: Boolean)",
             "SetFontsLookupFolders(fontsFolders: String[])",
             "SetFontsLookupFolders(fontsFolders: String[], recursive: Boolean)",
             "GetFontsLookupFolders() -> String[]",
         ],
         "props": ["FontMatcher: FontMatcher rw"]},

        # A builder of configurations; no members of its own.
        {"name": "IConfigurationBuilder", "kind": "interface", "tags": "ABD9EE72 AB737852",
         "converters": "none"},

        # A MIME type, from its text or from a file name.
        {"name": "MimeType", "kind": "class", "tags": "3737DAFA 37019A19", "converters": "both",
         "cast_from": True,
         "ctors": ["(value: String)"],
         "methods": ["Equals(other: MimeType) -> Boolean",
                     "static FromFileExtension(fileName: String) -> MimeType"],
         "props": ["Type: String", "SubType: String"]},

        # A byte buffer, read and written byte by byte.
        {"name": "ArrayBuffer", "kind": "class", "tags": "2A48403C 2AC2B142", "base": "DOMObject",
         "converters": "both", "cast_from": True,
         "ctors": ["(length: Int32)", "(data: Bytes)"],
         "props": ["ByteLength: Int32"],
         "indexer": "Int32 -> Byte rw"},

        # The common base of the typed arrays.
        {"name": "TypedArray", "kind": "class", "tags": "26472616 26B1980B", "base": "DOMObject",
         "converters": "none",
         "props": ["Buffer: ArrayBuffer", "ByteLength: Int32", "ByteOffset: Int32",
                   "Length: Int32"]},

        {"name": "Float32Array", "kind": "class", "tags": "2BE5D535 2BEF84E2", "family": "typed array",
         "family_args": {"Element": "Single", "Data": "Single[]"}},
        {"name": "Float64Array", "kind": "class", "tags": "80AD1EC5 80B7CD71", "family": "typed array",
         "family_args": {"Element": "Double", "Data": "Double[]"}},
        {"name": "Int8Array", "kind": "class", "tags": "A1898D7B A1637B12", "family": "typed array",
         "family_args": {"Element": "SByte", "Data": "SByte[]"}},
        {"name": "Int16Array", "kind": "class", "tags": "76F1AC3A 765B1F30", "family": "typed array",
         "family_args": {"Element": "Int16", "Data": "Int16[]"}},
        {"name": "Int32Array", "kind": "class", "tags": "80EDA0B4 805713AA", "family": "typed array",
         "family_args": {"Element": "Int32", "Data": "Int32[]"}},
        # The byte arrays take their data as bytes-like objects.
        {"name": "Uint8Array", "kind": "class", "tags": "6CBCD02A 6C264320", "family": "typed array",
         "family_args": {"Element": "Byte", "Data": "Bytes"}},
        # The image data of the canvas returns it: the one typed array with a
        # result converter.
        {"name": "Uint8ClampedArray", "kind": "class", "tags": "F60A7038 F66488D1",
         "family": "typed array", "converters": "result",
         "family_args": {"Element": "Byte", "Data": "Bytes"}},
        {"name": "Uint16Array", "kind": "class", "tags": "734C559B 73C6C6A1", "family": "typed array",
         "family_args": {"Element": "UInt16", "Data": "UInt16[]"}},
        {"name": "Uint32Array", "kind": "class", "tags": "C5D50064 C54F726A", "family": "typed array",
         "family_args": {"Element": "UInt32", "Data": "UInt32[]"}},
    ],
}
