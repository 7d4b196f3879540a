# korvex.html.window
{
    "module": "korvex.html.window",
    "namespace": "Korvex.Html.Window",
    "tag": "BFF962E4",
    "types": [
        # The window of a browsing context: Document.default_view, IBrowsingContext.window.
        {"name": "IWindow", "kind": "interface", "tags": "2C63961C 0CECD57D"},
        # The location of a document: Document.location.
        {"name": "Location", "kind": "class", "tags": "ACE3DC18 0C628D8C", "base": "DOMObject"},
    ],
}
