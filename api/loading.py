# korvex.html.loading
{
    "module": "korvex.html.loading",
    "namespace": "Korvex.Html.Loading",
    "tag": "D5DC1429",
    "types": [
        # The options convert_template loads a template with.
        {"name": "TemplateLoadOptions", "kind": "class", "tags": "F55F8E0A D5419DB9",
         "converters": "argument", "ctors": ["()"],
         "props": ["NamesAreCaseSensitive: Boolean rw"]},
    ],
}
