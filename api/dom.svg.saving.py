# korvex.html.dom.svg.saving
{
    "module": "korvex.html.dom.svg.saving",
    "namespace": "Korvex.Html.Dom.Svg.Saving",
    "tag": "53F38FE0",
    "enums": [
        # Plain or compressed SVG output.
        {"name": "SVGSaveFormat", "tags": "6D3A3BCC CDF575C7", "converters": "argument",
         "members": ["SVG = 0", "SVGZ = 1"]},
    ],
    "types": [
        # Options of saving an SVG document as SVG, and as SVGZ.
        {"name": "SVGSaveOptions", "kind": "class", "tags": "B6A6B600 56D46F96", "base": "SaveOptions",
         "converters": "argument", "ctors": ["()"], "props": ["VectorizeText: Boolean rw"]},
        {"name": "SVGZSaveOptions", "kind": "class", "tags": "B481D2CD D4357241", "base": "SaveOptions",
         "converters": "argument", "ctors": ["()"], "props": ["VectorizeText: Boolean rw"]},
    ],
}
