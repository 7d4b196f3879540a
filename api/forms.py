# korvex.html.forms
{
    "module": "korvex.html.forms",
    "namespace": "Korvex.Html.Forms",
    "tag": "76E5F6AC",
    "types": [
    ],
}
