# korvex.html.toolkit.markdown
{
    "module": "korvex.html.toolkit.markdown",
    "namespace": "Korvex.Html.Toolkit.Markdown",
    "tag": "5CD2876C",
    "types": [
    ],
}
