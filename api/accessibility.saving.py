# korvex.html.accessibility.saving
{
    "module": "korvex.html.accessibility.saving",
    "namespace": "Korvex.Html.Accessibility.Saving",
    "tag": "C7E5833C",
    "enums": [
        # The text forms of a saved result; no member takes or returns it.
        {"name": "ValidationResultSaveFormat", "tags": "F17035DF B1DA3DB3", "converters": "none",
         "members": ["TEXT = 0", "JSON = 1", "XML = 2"]},
    ],
    "types": [
    ],
}
