# korvex.html.dom.svg.datatypes
{
    "module": "korvex.html.dom.svg.datatypes",
    "namespace": "Korvex.Html.Dom.Svg.DataTypes",
    "tag": "043BA276",
    # The interface sets of this module name these; the module readies them
    # itself, before its own types.
    "foreign": ["@disposable", "_IterableWrapper", "_IterableWrapper_CBE911FC"],
    "families": {
        # Every SVG value: chained to the value base, disposable.
        "value": {"base": "SVGValueType", "chain": ["SVGValueType", "@disposable"],
                  "disposable": True, "ifcs": ["@disposable"]},
        # One attribute of one element: a base value and an animated value.
        "animated": {"base": "SVGValueType", "chain": ["SVGValueType", "@disposable"],
                     "disposable": True, "ifcs": ["@disposable"], "converters": "result"},
        # The SVG DOM lists, iterable over their items.
        "list": {"base": "SVGValueType", "chain": ["SVGValueType", "Iterable<$Item>", "@disposable"],
                 "disposable": True, "ifcs": ["@disposable", "_IterableWrapper"]},
    },
    "types": [
        # The base of the SVG value types.
        {"name": "SVGValueType", "kind": "class", "tags": "F38123D6 337DE39D", "base": "DOMObject",
         "converters": "none", "disposable": True,
         "chain": ["DOMObject", "@disposable"], "ifcs": ["@disposable"]},

        # Angles and lengths: a number with a unit type.
        {"name": "SVGAngle", "kind": "class", "tags": "31F78CDA 711CDAD9", "family": "value",
         "converters": "both"},
        {"name": "SVGLength", "kind": "class", "tags": "949CD1FC 54D99629", "family": "value",
         "converters": "both"},
        # Numbers, points and rectangles.
        {"name": "SVGNumber", "kind": "class", "tags": "43634896 038FCE96", "family": "value",
         "converters": "both"},
        {"name": "SVGPoint", "kind": "class", "tags": "FC1B39C6 3C4186C5", "family": "value",
         "converters": "both"},
        {"name": "SVGRect", "kind": "class", "tags": "A0A79715 60840990", "family": "value",
         "converters": "both"},
        # A 2D transformation matrix; its argument converter serves every
        # matrix parameter (a pattern's transform, a path's transformation,
        # a point's matrix_transform, ...).
        {"name": "SVGMatrix", "kind": "class", "tags": "7B5C6C8A 3B7FDAFF", "family": "value",
         "converters": "both"},
        # One entry of a transform list, and the preserve-aspect-ratio pair.
        {"name": "SVGTransform", "kind": "class", "tags": "44ED96F0 84D8D628", "family": "value",
         "converters": "both"},
        {"name": "SVGPreserveAspectRatio", "kind": "class", "tags": "41B0AA39 815EA182",
         "family": "value", "converters": "both"},

        # The value lists.
        {"name": "SVGLengthList", "kind": "class", "tags": "7E910640 3E6DF534", "family": "list",
         "family_args": {"Item": "SVGLength"}, "converters": "both"},
        {"name": "SVGNumberList", "kind": "class", "tags": "0969D68C C99D2E59", "family": "list",
         "family_args": {"Item": "SVGNumber"}, "converters": "both"},
        {"name": "SVGPointList", "kind": "class", "tags": "26B28131 667F5789", "family": "list",
         "family_args": {"Item": "SVGPoint"}, "converters": "result"},
        {"name": "SVGStringList", "kind": "class", "tags": "87D99DE1 474CB279", "family": "list",
         "family_args": {"Item": "String"}, "converters": "result",
         "ifcs": ["@disposable", "_IterableWrapper_CBE911FC", "_IterableWrapper"]},
        {"name": "SVGTransformList", "kind": "class", "tags": "2E0D01E9 6EF01909", "family": "list",
         "family_args": {"Item": "SVGTransform"}, "converters": "both"},

        # The animated values.
        {"name": "SVGAnimatedAngle", "kind": "class", "tags": "0E6B3DF8 4EF6F9B6", "family": "animated"},
        {"name": "SVGAnimatedBoolean", "kind": "class", "tags": "53F4FF29 930E0607", "family": "animated"},
        {"name": "SVGAnimatedEnumeration", "kind": "class", "tags": "169F0201 56EB884E",
         "family": "animated"},
        {"name": "SVGAnimatedInteger", "kind": "class", "tags": "D123455B 1111DCFE", "family": "animated"},
        {"name": "SVGAnimatedLength", "kind": "class", "tags": "E319C7C8 A3729B3E", "family": "animated"},
        {"name": "SVGAnimatedLengthList", "kind": "class", "tags": "697F84DC 297A9B2D",
         "family": "animated"},
        {"name": "SVGAnimatedNumber", "kind": "class", "tags": "54C80316 1402D2E9", "family": "animated"},
        {"name": "SVGAnimatedNumberList", "kind": "class", "tags": "3E3CB1AA FE263EE8",
         "family": "animated"},
        {"name": "SVGAnimatedPreserveAspectRatio", "kind": "class", "tags": "FE558A33 3E0A9599",
         "family": "animated"},
        {"name": "SVGAnimatedRect", "kind": "class", "tags": "277FF9E2 E7B07889", "family": "animated"},
        {"name": "SVGAnimatedString", "kind": "class", "tags": "8A9E033E 4AA8FD46", "family": "animated"},
        {"name": "SVGAnimatedTransformList", "kind": "class", "tags": "41F3D74C 81B8AA1F",
         "family": "animated"},
    ],
}
