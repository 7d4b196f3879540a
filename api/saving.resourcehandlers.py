# korvex.html.saving.resourcehandlers
{
    "module": "korvex.html.saving.resourcehandlers",
    "namespace": "Korvex.Html.Saving.ResourceHandlers",
    "tag": "E8570659",
    "types": [
        # A handler of the resources a save writes; no constructor. The save
        # methods of documents take it.
        {"name": "ResourceHandler", "kind": "class", "tags": "1C897973 BC51A009",
         "converters": "argument",
         "methods": ["HandleResource(resource: Resource, context: ResourceHandlingContext)",
                     "HandleResourceReference(resource: Resource, context: ResourceHandlingContext)"
                     " -> String"]},
        # Writes the resources below an output URL or path; its own
        # handle_resource, the base's handle_resource_reference.
        {"name": "FileSystemResourceHandler", "kind": "class", "tags": "C7179F62 E7725904",
         "base": "ResourceHandler", "converters": "none",
         "ctors": ["(outputUrl: Url)", "(outputPath: String)"],
         "methods": ["HandleResource(resource: Resource, context: ResourceHandlingContext)"]},
    ],
}
