# korvex.html.net
{
    "module": "korvex.html.net",
    "namespace": "Korvex.Html.Net",
    "tag": "644333A3",
    # The runtime wrappers that the interface sets name, readied first (the
    # module that owns them is created later in start-up).
    "foreign": ["@disposable", "_IColWrapper", "_IterableWrapper", "_IListWrapper"],
    "families": {
        # The contents derived from Content: disposable, chained to their base
        # and then to the disposable check; only Content has converters.
        "content": {"chain": ["@base", "@disposable"], "disposable": True,
                    "ifcs": ["@disposable"], "converters": "none"},
        # The parts of a multipart content: iterated as Content.
        "multipart": {"chain": ["@base", "Iterable<Content>", "@disposable"], "disposable": True,
                      "ifcs": ["@disposable", "_IterableWrapper"], "converters": "none"},
        # The header collections: read-only sized collections of the runtime's
        # collection and enumerable, made empty by their constructors.
        "header collection": {"chain": ["@collection", "@iterable"],
                              "ifcs": ["_IColWrapper", "_IterableWrapper"],
                              "protocol": "@collection", "converters": "result",
                              "ctors": ["()"], "methods": ["__iter__ -> @iterable"]},
    },
    "types": [
        # ---- contents: the body of a request or a response ----
        {"name": "Content", "kind": "class", "tags": "A3BC4D27 83871B3F", "converters": "both",
         "chain": ["@disposable"], "ifcs": ["@disposable"], "disposable": True,
         "methods": ["ReadAsStream() -> Stream", "ReadAsByteArray() -> Bytes",
                     "ReadAsString() -> String"],
         "props": ["Headers: ContentHeaders"]},
        {"name": "ByteArrayContent", "kind": "class", "tags": "C8B62B79 680F830D",
         "family": "content", "base": "Content", "ctors": ["(content: Bytes)"]},
        {"name": "FormUrlEncodedContent", "kind": "class", "tags": "046A3A07 249DC0E1",
         "family": "content", "base": "ByteArrayContent"},
        {"name": "StringContent", "kind": "class", "tags": "1E4E4B5A BEA5E4A6",
         "family": "content", "base": "ByteArrayContent",
         "ctors": ["(content: String)", "(content: String, encoding: String)",
                   "(content: String, encoding: String, mediaType: String)"]},
        {"name": "StreamContent", "kind": "class", "tags": "9FC9EE7E 3F60FC6F",
         "family": "content", "base": "Content", "ctors": ["(content: Stream)"]},
        {"name": "MultipartContent", "kind": "class", "tags": "A5EF4219 05074CEB",
         "family": "multipart", "base": "Content",
         "ctors": ["()", "(subtype: String)", "(subtype: String, boundary: String)"],
         "methods": ["Add(content: Content)", "__iter__ -> Content"]},
        # Its own add group hides the add of MultipartContent.
        {"name": "MultipartFormDataContent", "kind": "class", "tags": "2349083A 033ED160",
         "family": "multipart", "base": "MultipartContent",
         "ctors": ["()", "(boundary: String)"],
         "methods": ["Add(content: Content)", "Add(content: Content, name: String)",
                     "Add(content: Content, name: String, fileName: String)",
                     "__iter__ -> Content"]},

        # ---- requests and responses ----
        # A request method; the four predefined ones keep their lower-case
        # names and are read from .NET, a new wrapper per read.
        {"name": "HttpMethod", "kind": "class", "tags": "95FF73DA 754FEA2C", "converters": "both",
         "ctors": ["(method: String)"],
         "methods": ["Equals(other: HttpMethod) -> Boolean"],
         "consts": ["Get: HttpMethod", "Put: HttpMethod", "Post: HttpMethod",
                    "Delete: HttpMethod"],
         "pynames": {"Get": "get", "Put": "put", "Post": "post", "Delete": "delete"}},
        # A request: from an address (tried first) or a URL.
        {"name": "RequestMessage", "kind": "class", "tags": "783DC07B D808E41A",
         "converters": "both", "chain": ["@disposable"], "ifcs": ["@disposable"],
         "disposable": True,
         "ctors": ["(address: String)", "(uri: Url)"],
         "props": ["Method: HttpMethod rw", "RequestUri: Url rw", "Headers: RequestHeaders",
                   "Content: Content rw", "Timeout: TimeSpan rw", "PreAuthenticate: Boolean rw"]},
        # The response to a request; success is its only outcome.
        {"name": "ResponseMessage", "kind": "class", "tags": "1A206FCB 3AA768CC",
         "converters": "both", "chain": ["@disposable"], "ifcs": ["@disposable"],
         "disposable": True,
         "props": ["Headers: ResponseHeaders", "Content: Content rw",
                   "Request: RequestMessage rw", "IsSuccess: Boolean", "ResponseUri: Url rw"]},

        # ---- the network, its handlers and filters ----
        # The network service of a browsing context: IBrowsingContext.network.
        {"name": "INetwork", "kind": "interface", "tags": "CD0283AD 2D72B0F9",
         "converters": "result", "chain": ["@disposable"], "ifcs": ["@disposable"],
         "disposable": True,
         "methods": ["Send(message: RequestMessage) -> ResponseMessage"]},
        # One network operation; made by .NET, reached through the casts.
        {"name": "INetworkOperationContext", "kind": "interface", "tags": "6F68CBF9 CFFD4990",
         "converters": "argument",
         "props": ["Request: RequestMessage rw", "Response: ResponseMessage rw"]},
        {"name": "MessageFilter", "kind": "class", "tags": "F9C37741 9945CB20",
         "converters": "both",
         "methods": ["Match(context: INetworkOperationContext) -> Boolean"]},
        {"name": "MessageHandler", "kind": "class", "tags": "A18AA4E9 01D28D09",
         "converters": "both",
         "methods": ["Invoke(context: INetworkOperationContext)"],
         "props": ["Filters: Collection<MessageFilter>"]},
        # The handlers of a network service, a live mutable sequence whose
        # every operation goes through the generic list of MessageHandler.
        {"name": "MessageHandlerCollection", "kind": "class", "tags": "0FE32563 AF49693C",
         "converters": "result", "protocol": "IList<MessageHandler>",
         "chain": ["IList<MessageHandler>", "ICol<MessageHandler>", "Iterable<MessageHandler>"],
         "ifcs": ["_IterableWrapper", "_IListWrapper", "_IColWrapper"],
         "ctors": ["()"], "methods": ["__iter__ -> MessageHandler"]},
        {"name": "UrlResolver", "kind": "class", "tags": "4F4340D9 EF9B81B7", "converters": "both",
         "ctors": ["()"], "methods": ["Resolve(baseUri: String, relativeUri: String) -> Url"]},

        # ---- header collections (their values live in net.headers) ----
        {"name": "ContentHeaders", "kind": "class", "tags": "0F7A9357 EF700074",
         "family": "header collection", "props": ["ContentType: ContentTypeHeaderValue"]},
        {"name": "RequestHeaders", "kind": "class", "tags": "6740A8D0 C7EA6C0E",
         "family": "header collection"},
        {"name": "ResponseHeaders", "kind": "class", "tags": "C5777A0D E54C42A9",
         "family": "header collection", "props": ["ContentType: ContentTypeHeaderValue"]},
    ],
}
