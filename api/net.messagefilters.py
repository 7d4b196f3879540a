# korvex.html.net.messagefilters
{
    "module": "korvex.html.net.messagefilters",
    "namespace": "Korvex.Html.Net.MessageFilters",
    "tag": "9A3C60B4",
    "types": [
        # A filter that matches the requests of the protocols it was made with;
        # its own match replaces MessageFilter's.
        {"name": "ProtocolMessageFilter", "kind": "class", "tags": "796F71CE 9957F41A",
         "base": "MessageFilter", "converters": "none",
         "ctors": ["(protocols: String[])"],
         "methods": ["Match(context: INetworkOperationContext) -> Boolean"]},
    ],
}
