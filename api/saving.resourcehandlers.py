# korvex.html.saving.resourcehandlers
{
    "module": "korvex.html.saving.resourcehandlers",
    "namespace": "Korvex.Html.Saving.ResourceHandlers",
    "tag": "E8570659",
    "types": [
        # A handler of the resources a save writes; no constructor.
        {"name": "ResourceHandler", "kind": "class", "tags": "1C897973 BC51A009",
         "converters": "argument"},
    ],
}
