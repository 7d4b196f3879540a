# korvex.html.dom.svg.events
{
    "module": "korvex.html.dom.svg.events",
    "namespace": "Korvex.Html.Dom.Svg.Events",
    "tag": "2861B8F9",
    "types": [
        # A zoom of an SVG view.
        {"name": "SVGZoomEvent", "kind": "class", "tags": "C7C17C9D E72B3892", "base": "Event",
         "converters": "none",
         "props": ["ZoomRectScreen: SVGRect", "PreviousScale: Single", "PreviousTranslate: SVGPoint",
                   "NewScale: Single", "NewTranslate: SVGPoint"]},
        # A timing event with a view and a numeric detail.
        {"name": "TimeEvent", "kind": "class", "tags": "E7AF9FFF 07BAF1A5", "base": "Event",
         "converters": "none",
         "methods": ["InitTimeEvent(typeArg: String, viewArg: IAbstractView, detailArg: Int64)"],
         "props": ["View: IAbstractView", "Detail: Int64"]},
    ],
}
