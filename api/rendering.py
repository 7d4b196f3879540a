# korvex.html.rendering
{
    "module": "korvex.html.rendering",
    "namespace": "Korvex.Html.Rendering",
    "tag": "D9AEF243",
    "types": [
    ],
}
