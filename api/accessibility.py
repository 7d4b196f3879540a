# korvex.html.accessibility
{
    "module": "korvex.html.accessibility",
    "namespace": "Korvex.Html.Accessibility",
    "tag": "0DE9930A",
    "enums": [
        # What an error's target is.
        {"name": "TargetTypes", "tags": "D9B9E32B 79E30B2B", "converters": "result",
         "members": ["HTML_ELEMENT = 0", "CSS_STYLE_RULE = 1", "CSS_STYLE_SHEET = 2"]},
    ],
    "families": {
        # The levels of the rule tree: rules, each marked with IRule in its
        # own interface set.
        "rule": {"base": "Rule", "ifcs": ["IRule"]},
    },
    "types": [
        # ---- the rule tree ----
        {"name": "AccessibilityRules", "kind": "class", "tags": "28EFBFDE 08C205CA",
         "converters": "result",
         "methods": ["GetPrinciple(code: String) -> Principle",
                     "GetPrinciples() -> IEnumerable<Principle>",
                     "GetRules(codes: String[]) -> IList<IRule>"]},
        # A rule seen through its interface: results typed IRule arrive as
        # the most specific rule class that lists it.
        {"name": "IRule", "kind": "interface", "tags": "4CDD2037 EC3DD4EF", "converters": "both",
         "props": ["Code: String", "Description: String"]},
        {"name": "Rule", "kind": "class", "tags": "7519AC68 15DD2407", "converters": "none",
         "ifcs": ["IRule"],
         "props": ["Code: String", "Description: String"]},
        {"name": "Principle", "kind": "class", "tags": "AD03420D 0D6CEE82", "family": "rule",
         "converters": "result",
         "methods": ["GetGuideline(code: String) -> Guideline",
                     "GetGuidelines() -> Guideline[]"]},
        {"name": "Guideline", "kind": "class", "tags": "FF80617D 5FE8E095", "family": "rule",
         "converters": "both",
         "methods": ["GetCriterion(code: String) -> Criterion",
                     "GetCriterions() -> Criterion[]"]},
        {"name": "Criterion", "kind": "class", "tags": "F0E42913 504CA92B", "family": "rule",
         "converters": "both",
         "props": ["Level: String", "SufficientTechniques: IList<IRule>",
                   "AdvisoryTechniques: IList<IRule>", "Failures: IList<IRule>"]},

        # ---- what a validation found ----
        {"name": "ITechniqueResult", "kind": "interface", "tags": "FFDFBA0A 1FA91E65",
         "converters": "both",
         "props": ["Rule: IRule", "Error: IError", "Success: Boolean"]},
        {"name": "IError", "kind": "interface", "tags": "B2A83D5D 1201BDC7", "converters": "result",
         "props": ["ErrorMessage: String", "Target: Target", "ErrorTypeName: String",
                   "ErrorType: UInt16", "Success: Boolean"]},
        {"name": "Target", "kind": "class", "tags": "8AE45C03 2A8EBBF2", "converters": "result",
         "props": ["Item: Object", "TargetType: TargetTypes"]},

        # ---- validating ----
        # The rule tree and the validators: from a rule or a list of rules,
        # with or without a builder, from a builder alone or from nothing.
        {"name": "WebAccessibility", "kind": "class", "tags": "45649A59 2519E6F2",
         "converters": "none",
         "ctors": ["()"],
         "methods": ["CreateValidator(rule: IRule) -> AccessibilityValidator",
                     "CreateValidator(rule: IRule, builder: ValidationBuilder) -> AccessibilityValidator",
                     "CreateValidator(builder: ValidationBuilder) -> AccessibilityValidator",
                     "CreateValidator() -> AccessibilityValidator",
                     "CreateValidator(rules: IList<IRule>) -> AccessibilityValidator",
                     "CreateValidator(rules: IList<IRule>, builder: ValidationBuilder) -> AccessibilityValidator"],
         "props": ["Rules: AccessibilityRules"]},
        # A validator's configuration: three presets read from .NET (lower
        # case, a new wrapper per read), each step of a chain a new builder.
        {"name": "ValidationBuilder", "kind": "class", "tags": "498FE49F E9EE36CD",
         "converters": "both",
         "methods": ["AllLevels() -> ValidationBuilder", "UseLowestLevel() -> ValidationBuilder",
                     "UseMiddleLevel() -> ValidationBuilder",
                     "UseHighestLevel() -> ValidationBuilder",
                     "AllTechnologies() -> ValidationBuilder", "UseHTML() -> ValidationBuilder",
                     "UseCSS() -> ValidationBuilder", "UseScript() -> ValidationBuilder",
                     "UseFailures() -> ValidationBuilder", "UseGeneral() -> ValidationBuilder",
                     "SetHTMLTags(tags: String[]) -> ValidationBuilder"],
         "consts": ["None: ValidationBuilder", "Default: ValidationBuilder",
                    "All: ValidationBuilder"],
         "pynames": {"None": "none", "Default": "default", "All": "all"}},
        {"name": "AccessibilityValidator", "kind": "class", "tags": "83BC4429 634A7E79",
         "converters": "result",
         "methods": ["Validate(document: HTMLDocument) -> ValidationResult"]},
    ],
}
