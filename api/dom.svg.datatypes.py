# korvex.html.dom.svg.datatypes
{
    "module": "korvex.html.dom.svg.datatypes",
    "namespace": "Korvex.Html.Dom.Svg.DataTypes",
    "tag": "043BA276",
    "types": [
        # The base of the SVG value types.
        {"name": "SVGValueType", "kind": "class", "tags": "F38123D6 337DE39D", "base": "DOMObject",
         "converters": "none", "disposable": True,
         "chain": ["DOMObject", "@disposable"], "ifcs": ["@disposable"]},
        # A 2D transformation matrix: as much as the canvas takes of it (a
        # pattern's transform, a path's transformation); its members come
        # with the rest of the SVG value types.
        {"name": "SVGMatrix", "kind": "class", "tags": "7B5C6C8A 3B7FDAFF", "base": "SVGValueType",
         "converters": "both", "disposable": True,
         "chain": ["SVGValueType", "@disposable"], "ifcs": ["@disposable"]},
    ],
}
