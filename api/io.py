# korvex.html.io
{
    "module": "korvex.html.io",
    "namespace": "Korvex.Html.IO",
    "tag": "FD4ABA74",
    "types": [
        # The files of a file input: HTMLInputElement.files.
        {"name": "IFileList", "kind": "interface", "tags": "9ED0A4CF 9EFF43AC",
         "converters": "result"},
    ],
}
