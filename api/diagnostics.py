# korvex.html.diagnostics
{
    "module": "korvex.html.diagnostics",
    "namespace": "Korvex.Html.Diagnostics",
    "tag": "DF51A61A",
    "types": [
        # Nothing takes or returns one: it is reached by a cast, and each
        # step of its chain gives a new builder.
        {"name": "IDiagnosticsBuilder", "kind": "interface", "tags": "7D39A370 5DE851EA",
         "converters": "result",
         "methods": ["AddMetrics() -> IDiagnosticsBuilder", "AddTracing() -> IDiagnosticsBuilder"]},
    ],
}
