# korvex.html.window
{
    "module": "korvex.html.window",
    "namespace": "Korvex.Html.Window",
    "tag": "BFF962E4",
    "foreign": ["@disposable", "IEventTarget", "IGlobalEventHandlers", "IDocumentView",
                "IAbstractView"],
    "types": [
        # The window of a browsing context: Document.default_view, IBrowsingContext.window.
        # Its tables take the members of the event target, the timers and the
        # document view, whose checks its chain consults; it has a document of
        # its own.
        {"name": "IWindow", "kind": "interface", "tags": "2C63961C 0CECD57D",
         "converters": "result", "disposable": True,
         "chain": ["@disposable", "IEventTarget", "IWindowTimers", "IDocumentView"],
         "ifcs": ["IEventTarget", "IGlobalEventHandlers", "IWindowEventHandlers", "IWindowTimers",
                  "IDocumentView", "IAbstractView", "@disposable"],
         "reuse": ["IEventTarget.AddEventListener", "IEventTarget.RemoveEventListener",
                   "IEventTarget.DispatchEvent", "IWindowTimers.SetTimeout",
                   "IWindowTimers.ClearTimeout", "IWindowTimers.SetInterval",
                   "IWindowTimers.ClearInterval", "IDocumentView.DefaultView"],
         "methods": [
             "Alert(message: String)",
             "Confirm(message: String) -> Boolean",
             "Prompt(message: String, default: String) -> String",
             "Btoa(data: String) -> String",
             "Atob(data: String) -> String",
             "MatchMedia(query: String) -> MediaQueryList",
         ],
         "props": [
             "Window: IWindow", "Self: IWindow", "Document: Document", "Name: String rw",
             "Location: Location", "Top: IWindow", "Opener: IWindow", "Parent: IWindow",
             "FrameElement: Element", "LocalStorage: IStorage",
         ],
         "order": {
             "methods": ["add_event_listener", "remove_event_listener", "alert", "confirm",
                         "prompt", "btoa", "atob", "match_media", "dispatch_event",
                         "set_timeout", "clear_timeout", "set_interval", "clear_interval"],
         }},
        # The window's event handlers: no members.
        {"name": "IWindowEventHandlers", "kind": "interface", "tags": "D31A0A92 7380E794",
         "converters": "none"},
        # Timers; the window takes the four methods.
        {"name": "IWindowTimers", "kind": "interface", "tags": "F04D4037 10D73499",
         "converters": "none", "lending": "unchecked",
         "methods": [
             "SetTimeout(handler: Object, timeout: Int32, args: Object[]) -> Int32",
             "ClearTimeout(handle: Int32)",
             "SetInterval(handler: Object, timeout: Int32, args: Object[]) -> Int32",
             "ClearInterval(handle: Int32)",
         ]},
        # The location of a document: Document.location.
        {"name": "Location", "kind": "class", "tags": "ACE3DC18 0C628D8C", "base": "DOMObject",
         "converters": "result",
         "methods": ["Assign(url: String)", "Replace(url: String)", "Reload()"],
         "props": ["Href: String rw", "Origin: String", "Protocol: String rw", "Host: String rw",
                   "Hostname: String rw", "Port: String rw", "Pathname: String rw",
                   "Search: String rw", "Hash: String rw"]},
        # The result of a media-query match.
        {"name": "MediaQueryList", "kind": "class", "tags": "85F161CD E599B8F6",
         "family": "dom node", "base": "EventTarget", "converters": "result",
         "ifcs": ["IEventTarget", "@disposable"],
         "methods": ["AddListener(listener: IEventListener)",
                     "RemoveListener(listener: IEventListener)"],
         "props": ["Document: Document", "Media: String", "Matches: Boolean"]},
    ],
}
