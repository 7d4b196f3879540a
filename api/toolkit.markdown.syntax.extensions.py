# korvex.html.toolkit.markdown.syntax.extensions
{
    "module": "korvex.html.toolkit.markdown.syntax.extensions",
    "namespace": "Korvex.Html.Toolkit.Markdown.Syntax.Extensions",
    "tag": "9F3C2B70",
    "types": [
    ],
}
