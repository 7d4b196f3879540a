# korvex.html.accessibility.results
{
    "module": "korvex.html.accessibility.results",
    "namespace": "Korvex.Html.Accessibility.Results",
    "tag": "F9992CA6",
    "types": [
        # The outcome of one rule: its rule (most specific through the
        # registry) and its technique results, a new list wrapper per read.
        {"name": "RuleValidationResult", "kind": "class", "tags": "4396F65B 83C00AA0",
         "converters": "both",
         "props": ["Success: Boolean", "Rule: IRule", "Results: IList<ITechniqueResult>",
                   "Errors: IList<ITechniqueResult>", "Warnings: IList<ITechniqueResult>"]},
        # What a validator returns.
        {"name": "ValidationResult", "kind": "class", "tags": "6DE5D69A AD15DD9E",
         "converters": "result",
         "methods": ["SaveToString() -> String"],
         "props": ["Success: Boolean", "Details: IList<RuleValidationResult>"]},
    ],
}
