# korvex.html.dom.svg
{
    "module": "korvex.html.dom.svg",
    "namespace": "Korvex.Html.Dom.Svg",
    "tag": "F953FDFE",
    "types": [
        # The SVG document, as far as the renderers and render_to take it;
        # its own members come with the SVG elements.
        {"name": "SVGDocument", "kind": "class", "tags": "F25E924B 329396B5", "base": "Document",
         "converters": "both", "methods": ["RenderTo(device: IDevice)"]},
    ],
}
