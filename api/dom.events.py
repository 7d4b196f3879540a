# korvex.html.dom.events
{
    "module": "korvex.html.dom.events",
    "namespace": "Korvex.Html.Dom.Events",
    "tag": "54EAC77C",
    "types": [
        # Event-target interface: the interface marker of every DOM node class;
        # the window takes its three members.
        {"name": "IEventTarget", "kind": "interface", "tags": "3E18ABB3 7E922D48",
         "converters": "none", "lending": "unchecked",
         "methods": [
             "AddEventListener(type: String, listener: IEventListener)",
             "AddEventListener(type: String, listener: IEventListener, useCapture: Boolean)",
             "RemoveEventListener(type: String, listener: IEventListener)",
             "RemoveEventListener(type: String, listener: IEventListener, useCapture: Boolean)",
             "DispatchEvent(event: Event) -> Boolean",
         ]},
        # Event-factory interface of documents.
        {"name": "IDocumentEvent", "kind": "interface", "tags": "60908F8B A0DB9D75",
         "converters": "none",
         "methods": ["CreateEvent(eventType: String) -> Event"]},
        # An event listener: taken by EventTarget.add_event_listener and remove_event_listener.
        {"name": "IEventListener", "kind": "interface", "tags": "19E48E30 59AF3196",
         "converters": "argument",
         "methods": ["HandleEvent(event: Event)"]},

        # The base event class: dispatched by EventTarget, made by Document.create_event.
        {"name": "Event", "kind": "class", "tags": "861D2879 46CEBB70", "base": "DOMObject",
         "converters": "both",
         "ctors": ["(type: String)"],
         "methods": [
             "InitEvent(type: String, bubbles: Boolean, cancelable: Boolean)",
             "PreventDefault()",
             "StopPropagation()",
             "StopImmediatePropagation()",
         ],
         "props": [
             "Bubbles: Boolean", "Cancelable: Boolean", "CurrentTarget: EventTarget",
             "EventPhase: UInt16", "Target: EventTarget", "TimeStamp: UInt64", "Type: String",
             "DefaultPrevented: Boolean", "IsTrusted: Boolean",
         ],
         "consts": ["NonePhase: UInt16", "CapturingPhase: UInt16", "AtTargetPhase: UInt16",
                    "BubblingPhase: UInt16"]},
        # An event carrying a value of any kind.
        {"name": "CustomEvent", "kind": "class", "tags": "5DDBA4B1 1DC9520E", "base": "Event",
         "converters": "none",
         "ctors": ["(type: String)"],
         "methods": ["InitCustomEvent(type: String, bubbles: Boolean, cancelable: Boolean, detail: Object)"],
         "props": ["Detail: Object"]},
        # A script or loading error.
        {"name": "ErrorEvent", "kind": "class", "tags": "66A91E05 A661BBD8", "base": "Event",
         "converters": "none",
         "props": ["Message: String", "FileName: String", "LineNo: UInt32", "ColNo: UInt32",
                   "Error: Object"]},
        # A document that failed to load.
        {"name": "DocumentLoadErrorEvent", "kind": "class", "tags": "8F6599A4 CF2DEC0E",
         "base": "ErrorEvent", "converters": "none"},

        # The user-interface events.
        {"name": "UIEvent", "kind": "class", "tags": "C21F680A 824F39E8", "base": "Event",
         "converters": "none",
         "ctors": ["(type: String)"],
         "props": ["View: IWindow", "Detail: Int64"]},
        {"name": "FocusEvent", "kind": "class", "tags": "FA8B55A0 3A0E95DB", "base": "UIEvent",
         "converters": "none",
         "ctors": ["(type: String)"],
         "props": ["RelatedTarget: EventTarget"]},
        {"name": "InputEvent", "kind": "class", "tags": "684F4853 A8909089", "base": "UIEvent",
         "converters": "none",
         "ctors": ["(type: String)"],
         "props": ["Data: String", "IsComposing: Boolean"]},
        {"name": "KeyboardEvent", "kind": "class", "tags": "23263EAA E316E0CF", "base": "UIEvent",
         "converters": "none",
         "ctors": ["(type: String)"],
         "props": ["Key: String", "Code: String", "Location: UInt64", "CtrlKey: Boolean",
                   "ShiftKey: Boolean", "AltKey: Boolean", "MetaKey: Boolean", "Repeat: Boolean",
                   "IsComposing: Boolean"],
         "consts": ["DOM_KEY_LOCATION_STANDARD: UInt64", "DOM_KEY_LOCATION_LEFT: UInt64",
                    "DOM_KEY_LOCATION_RIGHT: UInt64", "DOM_KEY_LOCATION_NUMPAD: UInt64"]},
        {"name": "MouseEvent", "kind": "class", "tags": "E77AA641 27CB5E53", "base": "UIEvent",
         "converters": "none",
         "ctors": ["(type: String)"],
         "props": ["ScreenX: Int64", "ScreenY: Int64", "ClientX: Int64", "ClientY: Int64",
                   "CtrlKey: Boolean", "ShiftKey: Boolean", "AltKey: Boolean", "MetaKey: Boolean",
                   "Button: Int16", "Buttons: UInt16", "RelatedTarget: EventTarget"]},
        {"name": "WheelEvent", "kind": "class", "tags": "DD26B85E 1D3E0D5C", "base": "MouseEvent",
         "converters": "none",
         "ctors": ["(type: String)"],
         "props": ["DeltaX: Double", "DeltaY: Double", "DeltaZ: Double", "DeltaMode: UInt64"],
         "consts": ["DOM_DELTA_PIXEL: UInt64", "DOM_DELTA_LINE: UInt64", "DOM_DELTA_PAGE: UInt64"]},
    ],
}
