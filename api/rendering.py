# korvex.html.rendering
{
    "module": "korvex.html.rendering",
    "namespace": "Korvex.Html.Rendering",
    "tag": "D9AEF243",
    "types": [
        # A rendering device: Document.render_to.
        {"name": "IDevice", "kind": "interface", "tags": "C67DDDE7 66B7C8FB"},
    ],
}
