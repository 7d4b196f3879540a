# korvex.html.dom.events
{
    "module": "korvex.html.dom.events",
    "namespace": "Korvex.Html.Dom.Events",
    "tag": "54EAC77C",
    "types": [
        # Event-target interface: the interface marker of every DOM node class.
        {"name": "IEventTarget", "kind": "interface", "tags": "3E18ABB3 7E922D48"},
        # Event-factory interface of documents.
        {"name": "IDocumentEvent", "kind": "interface", "tags": "60908F8B A0DB9D75"},
        # An event listener: taken by EventTarget.add_event_listener and remove_event_listener.
        {"name": "IEventListener", "kind": "interface", "tags": "19E48E30 59AF3196"},
        # The base event class: dispatched by EventTarget, made by Document.create_event.
        {"name": "Event", "kind": "class", "tags": "861D2879 46CEBB70", "base": "DOMObject"},
    ],
}
