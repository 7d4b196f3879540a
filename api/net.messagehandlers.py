# korvex.html.net.messagehandlers
{
    "module": "korvex.html.net.messagehandlers",
    "namespace": "Korvex.Html.Net.MessageHandlers",
    "tag": "22510C20",
    "families": {
        # The handler of one protocol: made without arguments, its own invoke
        # replaces MessageHandler's; the filters are MessageHandler's.
        "protocol handler": {"base": "MessageHandler", "converters": "none", "ctors": ["()"],
                             "methods": ["Invoke(context: INetworkOperationContext)"]},
    },
    "types": [
        {"name": "FileProtocolMessageHandler", "kind": "class", "tags": "FF04C63B DFB7194D",
         "family": "protocol handler"},
        {"name": "FtpProtocolMessageHandler", "kind": "class", "tags": "CBB8D41A 6B54C123",
         "family": "protocol handler"},
        {"name": "HttpProtocolMessageHandler", "kind": "class", "tags": "4181F6E6 A1968FBE",
         "family": "protocol handler"},
    ],
}
