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

        # A URL: overloads of Document.navigate.
        {"name": "Url", "kind": "class", "tags": "D8DE3A6A D8D8F927", "base": "DOMObject"},
    ],
}
