# korvex.html.drawing
{
    "module": "korvex.html.drawing",
    "namespace": "Korvex.Html.Drawing",
    "tag": "831C4649",
    "types": [
    ],
}
