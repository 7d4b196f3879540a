# korvex.html.rendering.xps
{
    "module": "korvex.html.rendering.xps",
    "namespace": "Korvex.Html.Rendering.Xps",
    "tag": "8460D8B1",
    "types": [
    ],
}
