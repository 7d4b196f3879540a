# korvex.html.net
{
    "module": "korvex.html.net",
    "namespace": "Korvex.Html.Net",
    "tag": "644333A3",
    "types": [
        # The network service of a browsing context: IBrowsingContext.network.
        {"name": "INetwork", "kind": "interface", "tags": "CD0283AD 2D72B0F9"},
        # A request message: the last overload of Document.navigate.
        {"name": "RequestMessage", "kind": "class", "tags": "783DC07B D808E41A"},
    ],
}
