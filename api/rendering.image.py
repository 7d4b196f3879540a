# korvex.html.rendering.image
{
    "module": "korvex.html.rendering.image",
    "namespace": "Korvex.Html.Rendering.Image",
    "tag": "2836FCE1",
    "types": [
    ],
}
