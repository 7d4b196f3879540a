# korvex.html.toolkit.optimizers
{
    "module": "korvex.html.toolkit.optimizers",
    "namespace": "Korvex.Html.Toolkit.Optimizers",
    "tag": "0B7F8295",
    "types": [
        # What the optimizer does to a document, and to its paths.
        {"name": "SVGOptimizationOptions", "kind": "class", "tags": "2E90A559 2EB96D99",
         "converters": "argument"},
        {"name": "SVGPathOptimizationOptions", "kind": "class", "tags": "B3D5703F B31E7548",
         "converters": "both"},
        # The SVG optimizer.
        {"name": "SVGOptimizer", "kind": "static", "tags": "94113637 946AD58B"},
    ],
}
