# korvex.html.rendering.xps
{
    "module": "korvex.html.rendering.xps",
    "namespace": "Korvex.Html.Rendering.Xps",
    "tag": "8460D8B1",
    # The parent's device interface, readied here: the parent readies its own
    # types only after its children.
    "foreign": ["@disposable", "IDevice"],
    "types": [
        {"name": "XpsDevice", "kind": "class", "tags": "B9E89575 794B7C57",
         "family": "output device",
         "family_args": {"Options": "XpsRenderingOptions", "Context": "XpsGraphicContext",
                         "Rule": "rule"}},
        {"name": "XpsDevice+XpsGraphicContext", "kind": "class", "tags": "B55F1C4E F0AD5B2F",
         "family": "device context"},
        # Exactly the shared options.
        {"name": "XpsRenderingOptions", "kind": "class", "tags": "23439880 E3CF324F",
         "base": "RenderingOptions", "converters": "both", "ctors": ["()"]},
    ],
}
