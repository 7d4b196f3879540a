# korvex.html.toolkit.optimizers
{
    "module": "korvex.html.toolkit.optimizers",
    "namespace": "Korvex.Html.Toolkit.Optimizers",
    "tag": "0B7F8295",
    "types": [
        # What the optimizer does to a document: twelve switches, then the
        # options of its paths.
        {"name": "SVGOptimizationOptions", "kind": "class", "tags": "2E90A559 2EB96D99",
         "converters": "argument", "ctors": ["()"],
         "props": ["CollapseGroups: Boolean rw", "RemoveDescriptions: Boolean rw",
                   "RemoveEmptyAttributes: Boolean rw", "RemoveEmptyContainers: Boolean rw",
                   "RemoveEmptyText: Boolean rw", "RemoveHiddenElements: Boolean rw",
                   "RemoveMetadata: Boolean rw", "RemoveUnusedNamespaces: Boolean rw",
                   "RemoveUnusedDefs: Boolean rw", "RemoveUselessStrokeAndFill: Boolean rw",
                   "CleanListOfValues: Boolean rw", "RemoveIndentsAndLineBreaks: Boolean rw",
                   "PathOptimizationOptions: SVGPathOptimizationOptions rw"]},
        # What it does to the paths of a document.
        {"name": "SVGPathOptimizationOptions", "kind": "class", "tags": "B3D5703F B31E7548",
         "converters": "both", "ctors": ["()"],
         "props": ["RemoveSpaceAfterFlags: Boolean rw", "ApplyTransforms: Boolean rw",
                   "FloatPrecision: Int32 rw", "ArcBuildingThreshold: Single rw",
                   "ArcBuildingTolerance: Single rw"]},
        # The SVG optimizer: a document, with or without options.
        {"name": "SVGOptimizer", "kind": "static", "tags": "94113637 946AD58B",
         "methods": ["static Optimize(document: SVGDocument)",
                     "static Optimize(document: SVGDocument, options: SVGOptimizationOptions)"]},
    ],
}
