"""Accessibility validation and the diagnostics builder through the stand-in:
the accessibility package and its two leaves, the rule tree (most specific
interface results, the collection kinds of its results), the validator's
overloads, the builder presets and chains, the validation results with
their technique results, errors and targets, and the diagnostics builder
reached by a cast."""

import unittest

import korvex.html as html
import korvex.html.accessibility as acc
import korvex.html.diagnostics as diagnostics
from korvex.html.accessibility import results, saving
from korvex_testing import (CHAINED, MISSING, HandleCase, api_description, check_init_failure, error,
                            run_refused)

NS = "BndNs_Korvex.BndNs_Html.BndNs_Accessibility."
WEB = NS + "BndCs_WebAcces_2519E6F2"
RULES = NS + "BndCs_Accessib_08C205CA"
BUILDER = NS + "BndCs_Validati_E9EE36CD"
VALIDATOR = NS + "BndCs_Accessib_634A7E79"
RULE = NS + "BndCs_Rule_15DD2407"
DIAGNOSTICS = "BndNs_Korvex.BndNs_Html.BndNs_Diagnostics.BndCs_IDiagnos_5DE851EA"


class AccessCase(HandleCase):
    """A document with a title-less page, an image without alt text, an
    image with one and an empty link."""

    def setUp(self):
        super().setUp()
        doc = self.doc = html.HTMLDocument()
        for attributes in ({}, {"alt": "logo"}):
            img = doc.create_element("img")
            for k, v in attributes.items():
                img.set_attribute(k, v)
            doc.body.append_child(img)
        doc.body.append_child(doc.create_element("a"))
        del img
        self.web = acc.WebAccessibility()
        self.rules = self.web.rules
        self.live = self.kx.live_handles()
        self.kx.clear_calls()


class Modules(unittest.TestCase):

    def test_package_and_leaves(self):
        self.assertIs(acc, html.accessibility)
        self.assertEqual(("korvex.html.accessibility", []), (acc.__package__, acc.__path__))
        for leaf in (results, saving):
            self.assertEqual("korvex.html.accessibility", leaf.__package__)
            self.assertFalse(hasattr(leaf, "__path__"))
        self.assertIs(results, acc.results)
        self.assertIs(saving, acc.saving)
        self.assertEqual("korvex.html", diagnostics.__package__)
        self.assertFalse(hasattr(diagnostics, "__path__"))
        self.assertEqual(["IDiagnosticsBuilder"], [n for n in vars(diagnostics) if not n.startswith("__")])

    def test_markers_live_in_each_rule_class(self):
        for cls in (acc.Rule, acc.Principle, acc.Guideline, acc.Criterion):
            with self.subTest(cls.__name__):
                self.assertEqual({acc.IRule}, vars(cls)["_additional_interfaces"])
                self.assertEqual({acc.IRule}, vars(cls)["_implicit_interfaces"])
        for cls in (acc.IRule, acc.IError, acc.ITechniqueResult, acc.Target, acc.AccessibilityRules,
                    acc.WebAccessibility, results.ValidationResult, diagnostics.IDiagnosticsBuilder):
            self.assertNotIn("_additional_interfaces", vars(cls))
            self.assertIsNone(vars(cls)["_korvex_clr_host"])
        for cls in (acc.Principle, acc.Guideline, acc.Criterion):
            self.assertIs(acc.Rule, cls.__base__)

    def test_enumerations(self):
        self.assertEqual(["HTML_ELEMENT", "CSS_STYLE_RULE", "CSS_STYLE_SHEET"],
                         [acc.TargetTypes(v).name for v in range(3)])
        fmt = saving.ValidationResultSaveFormat
        self.assertEqual(0, fmt.TEXT)
        self.assertIs(fmt.XML, fmt(2))
        self.assertEqual(3, int(fmt.JSON | fmt.XML))
        self.assertIsInstance(fmt.JSON | fmt.XML, fmt)

    def test_nothing_takes_or_returns_the_diagnostics_builder(self):
        # Apart from its own chain, a diagnostics builder is reached only by a cast.
        api = api_description()
        users = [(t.name, m.name) for mod in api.modules for t in mod.types if t.name != "IDiagnosticsBuilder"
                 for m in t.methods for o in m.overloads
                 if "IDiagnosticsBuilder" in [p.kind.text for p in o.params] + [o.result.text]]
        self.assertEqual([], users)

    def test_tables(self):
        casts = ["get_type", "_type_of", "_cast_to", "_cast_from", "_reinterpret_obj", "_cast_as",
                 "_is_assignable"]
        rows = [
            (acc.ValidationBuilder, ["all_levels", "use_lowest_level", "use_middle_level", "use_highest_level",
                                     "all_technologies", "use_html", "use_css", "use_script", "use_failures",
                                     "use_general", "set_html_tags"] + casts + ["none", "default", "all"]),
            (acc.WebAccessibility, ["create_validator"] + casts + ["rules"]),
            (results.ValidationResult, ["save_to_string"] + casts + ["success", "details"]),
            (results.RuleValidationResult, casts + ["success", "rule", "results", "errors", "warnings"]),
            (acc.IError, casts + ["error_message", "target", "error_type_name", "error_type", "success"]),
            (diagnostics.IDiagnosticsBuilder, ["add_metrics", "add_tracing"] + casts),
        ]
        for cls, table in rows:
            with self.subTest(cls=cls.__name__):
                self.assertEqual(table, [n for n in vars(cls) if n in table or not n.startswith("_")])

    def test_initialisation_failures(self):
        rows = [
            ("-1002:korvex.html.accessibility.results", "Module initialization internal error (-1002) "
             "<korvex.html.accessibility,korvex.html.accessibility.results>", "korvex.html.accessibility"),
            ("-1017:korvex.html.accessibility.Guideline",
             "Type initialization internal error (-1017) <korvex.html.accessibility.Guideline>",
             "korvex.html.accessibility"),
            ("-1020:korvex.html.accessibility.ValidationBuilder,default", "Type initialization internal error "
             "(-1020) <korvex.html.accessibility.ValidationBuilder,default>", "korvex.html.accessibility"),
            ("-1013:korvex.html.accessibility.saving.ValidationResultSaveFormat",
             "Type initialization internal error (-1013) "
             "<korvex.html.accessibility.saving.ValidationResultSaveFormat>", "korvex.html.accessibility"),
            ("-1015:korvex.html.diagnostics.IDiagnosticsBuilder", "Type initialization internal error "
             "(-1015) <korvex.html.diagnostics.IDiagnosticsBuilder>", "korvex.html.diagnostics"),
        ]
        for fault, text, gone in rows:
            with self.subTest(fault):
                check_init_failure(self, fault, text, gone)


class RuleTree(AccessCase):

    def test_interface_results_are_the_most_specific_rule(self):
        got = self.rules.get_rules(["1", "1.1", "1.1.1", "H37", "nothing"])
        self.assertEqual("_IListWrapper_EC3DD4EF", type(got).__name__)
        self.assertEqual([(acc.Principle, "1"), (acc.Guideline, "1.1"), (acc.Criterion, "1.1.1"),
                          (acc.Rule, "H37")], [(type(r), r.code) for r in got])
        self.assertTrue(all(isinstance(r, acc.Rule) for r in got))
        # A class result keeps its declared type.
        principle = self.rules.get_principle("2")
        self.assertIs(acc.Principle, type(principle))
        self.assertEqual("Operable", principle.description)
        self.assertIsNone(self.rules.get_principle("9"))
        guideline = principle.get_guideline(code="2.4")
        self.assertIs(acc.Guideline, type(guideline))
        self.assertIsNone(guideline.get_criterion("9.9.9"))
        del got, principle, guideline

    def test_collection_kinds_of_the_results(self):
        principles = self.rules.get_principles()
        self.assertEqual("_IterableWrapper_0D6CEE82", type(principles).__name__)
        self.assertEqual(["1", "2", "3", "4"], [p.code for p in principles])
        guidelines = self.rules.get_principle("2").get_guidelines()
        self.assertEqual("_ArrayWrapper_5FE8E095", type(guidelines).__name__)
        criteria = guidelines[0].get_criterions()
        self.assertEqual("_ArrayWrapper_504CA92B", type(criteria).__name__)
        self.assertEqual([("2.4.2", "A"), ("2.4.4", "A"), ("2.4.6", "AA")], [(c.code, c.level) for c in criteria])
        c = criteria[0]
        self.assertEqual([["H25"], ["G88"], ["F25"]], [[r.code for r in getattr(c, n)] for n in
                                                      ("sufficient_techniques", "advisory_techniques",
                                                       "failures")])
        self.assertIsNot(c.failures, c.failures)
        self.assertIs(acc.Rule, type(c.failures[0]))
        for name in ("level", "code", "failures"):
            with self.assertRaises(AttributeError):
                setattr(c, name, None)
        del principles, guidelines, criteria, c

    def test_get_rules_codes(self):
        # No codes: the whole tree, from the first principle to the last failure.
        rows = [(None, ["1", "1.1", "1.1.1", "H37"], "F68"), ([], [], None),
                (("2.4.2", "H25"), ["2.4.2", "H25"], "H25"), (["4.1.2", "x"], ["4.1.2"], "4.1.2")]
        for codes, first, last in rows:
            with self.subTest(codes=codes):
                self.kx.clear_calls()
                got = self.rules.get_rules(codes)
                self.assertEqual(["call_000_GetRules"], self.entries(RULES))
                self.assertEqual(first, [r.code for r in got][:4])
                if last is not None:
                    self.assertEqual(last, got[-1].code)
        self.assertRefusedBeforeCall([(lambda: self.rules.get_rules(5), TypeError,
                                       "can't build Array value from 'int'"),
                                      (lambda: self.rules.get_principle(5), TypeError,
                                       "can't build String from 'int'")])
        del got

    def test_no_constructors(self):
        for cls in (acc.AccessibilityRules, acc.IRule, acc.Rule, acc.Principle, acc.Guideline, acc.Criterion,
                    acc.ITechniqueResult, acc.IError, acc.Target, acc.ValidationBuilder,
                    acc.AccessibilityValidator, results.ValidationResult, results.RuleValidationResult,
                    diagnostics.IDiagnosticsBuilder):
            with self.subTest(cls.__name__):
                self.assertEqual((TypeError, ("type has no available constructor",)), error(cls))
        self.assertIs(TypeError, error(acc.WebAccessibility, 1)[0])

    def test_refused_bindings(self):
        body = """
import korvex.html.accessibility as acc
rules = acc.WebAccessibility().rules
print([error(rules.get_principle, "1"), error(lambda: rules.get_rules(["1"])[0])])
"""
        self.assertEqual([["TypeError", CHAINED, MISSING % (RULE, "get_Description")]] * 2,
                         run_refused(RULE + ".get_Description", body))


class Validation(AccessCase):

    def test_create_validator_overloads(self):
        b = acc.ValidationBuilder.default
        a, c = self.rules.get_rules(["1.1.1", "2.4.2"])
        rows = [
            ((), {}, "call_003_CreateValidator"),
            ((a,), {}, "call_000_CreateValidator"),
            ((None,), {}, "call_000_CreateValidator"),
            ((), {"builder": b}, "call_002_CreateValidator"),
            (([a, c],), {}, "call_004_CreateValidator"),
            ((), {"rules": None}, "call_004_CreateValidator"),
            (([a, c], b), {}, "call_005_CreateValidator"),
            ((), {"rules": (a,), "builder": b}, "call_005_CreateValidator"),
            ((a, b), {}, "call_001_CreateValidator"),
            ((None, b), {}, "call_001_CreateValidator"),
        ]
        for index, (args, kwargs, entry) in enumerate(rows):
            # (Wrappers as subtest parameters would outlive the test on older interpreters.)
            with self.subTest(row=index, entry=entry):
                self.kx.clear_calls()
                got = error(self.web.create_validator, *args, **kwargs)
                self.assertEqual([entry], self.entries(WEB))
                # A null rule or list is .NET's to refuse.
                nulls = None in args or None in kwargs.values()
                self.assertEqual(nulls, got is not None and got[0] is RuntimeError)
        self.kx.clear_calls()
        with self.assertRaises(TypeError) as caught:
            self.web.create_validator(1)
        messages = caught.exception.args[0]
        self.assertEqual(6, len(messages))
        self.assertEqual(["can't build IRule value from 'int'", "can't build ValidationBuilder value from 'int'"],
                         [messages[0], messages[2]])
        self.assertEqual("can't build IList value from 'int'", messages[4])
        self.assertEqual([], self.calls(WEB))
        del b, a, c

    def test_builder_presets_and_chains(self):
        first, second = acc.ValidationBuilder.default, acc.ValidationBuilder.default
        self.assertIsNot(first, second)
        self.assertIs(acc.ValidationBuilder, type(first))
        rows = [
            (acc.ValidationBuilder.none, "levels=- technologies=- failures=no general=no tags=-"),
            (acc.ValidationBuilder.all, "levels=A,AA,AAA technologies=HTML,CSS,Script failures=yes "
             "general=yes tags=-"),
            (acc.ValidationBuilder.none.use_lowest_level().use_css().use_html(),
             "levels=A technologies=CSS,HTML failures=no general=no tags=-"),
            (acc.ValidationBuilder.none.use_middle_level().all_technologies().use_failures().use_general(),
             "levels=A,AA technologies=HTML,CSS,Script failures=yes general=yes tags=-"),
            (acc.ValidationBuilder.none.use_highest_level().use_script().set_html_tags(("h1", "img")),
             "levels=A,AA,AAA technologies=Script failures=no general=no tags=h1,img"),
            (acc.ValidationBuilder.none.all_levels().set_html_tags(["p"]).set_html_tags(tags=None),
             "levels=A,AA,AAA technologies=- failures=no general=no tags=-"),
        ]
        for builder, text in rows:
            with self.subTest(text):
                self.assertEqual(text, repr(builder))
        # A step gives a new builder; the one it was called on is unchanged.
        self.assertEqual("levels=A,AA technologies=HTML,CSS failures=yes general=no tags=-", repr(first))
        self.kx.clear_calls()
        self.assertIs(TypeError, error(first.use_html, True)[0])
        self.assertRefusedBeforeCall([(lambda: first.set_html_tags(5), TypeError,
                                       "can't build Array value from 'int'")])
        self.assertEqual([], self.calls(BUILDER))
        with self.assertRaises((AttributeError, TypeError)):
            acc.ValidationBuilder.none = None
        del first, second, builder

    def test_validate_and_walk_the_result(self):
        validator = self.web.create_validator(self.rules.get_rules(["1.1.1", "2.4", "3"]))
        self.assertIs(acc.AccessibilityValidator, type(validator))
        outcome = validator.validate(document=self.doc)
        self.assertIs(results.ValidationResult, type(outcome))
        self.assertIs(False, outcome.success)
        details = outcome.details
        self.assertEqual("_IListWrapper_83C00AA0", type(details).__name__)
        self.assertIsNot(details, outcome.details)
        self.assertEqual([("1.1.1", False), ("2.4.2", False), ("2.4.4", True), ("2.4.6", True), ("3.3.2", True)],
                         [(d.rule.code, d.success) for d in details])
        self.assertEqual({acc.Criterion}, {type(d.rule) for d in details})
        self.assertEqual({results.RuleValidationResult}, {type(d) for d in details})
        image = details[0]
        self.assertEqual("_IListWrapper_1FA91E65", type(image.errors).__name__)
        found = image.errors[0]
        self.assertIs(acc.ITechniqueResult, type(found))
        self.assertIs(acc.Rule, type(found.rule))
        self.assertEqual(("H37", False), (found.rule.code, found.success))
        err = found.error
        self.assertIs(acc.IError, type(err))
        self.assertEqual(("The image has no alt attribute.", "Error", 1, False),
                         (err.error_message, err.error_type_name, err.error_type, err.success))
        self.assertIs(acc.Target, type(err.target))
        self.assertIs(acc.TargetTypes.HTML_ELEMENT, err.target.target_type)
        self.assertIs(html.HTMLImageElement, type(err.target.item))
        self.assertIsNone(err.target.item.get_attribute("alt"))
        self.assertIsNone(details[1].errors[0].error.target.item)
        link = details[2]
        self.assertEqual((0, 1, 1), (len(link.errors), len(link.warnings), len(link.results)))
        self.assertEqual(("Warning", 2), (link.warnings[0].error.error_type_name, link.warnings[0].error.error_type))
        passed = details[4].results[0]
        self.assertIs(True, passed.success)
        self.assertIsNone(passed.error)
        for obj, name in ((outcome, "details"), (found, "rule"), (err, "target"), (err.target, "item")):
            with self.assertRaises(AttributeError):
                setattr(obj, name, None)
        self.assertEqual(["Validation failed", "1.1.1 Non-text Content: failed",
                          "  error H37: The image has no alt attribute.", "2.4.2 Page Titled: failed",
                          "  error H25: The document has no title.", "2.4.4 Link Purpose (In Context): passed",
                          "  warning H30: The link has no text.", "2.4.6 Headings and Labels: passed",
                          "3.3.2 Labels or Instructions: passed"], outcome.save_to_string().splitlines())
        self.assertIs(TypeError, error(outcome.save_to_string, 1)[0])
        del validator, outcome, details, image, found, err, link, passed

    def test_the_builder_picks_the_levels(self):
        rows = [(acc.ValidationBuilder.none, []),
                (acc.ValidationBuilder.none.use_lowest_level(), ["1.1.1", "2.4.2", "2.4.4", "3.3.2", "4.1.2"]),
                (acc.ValidationBuilder.default, ["1.1.1", "2.4.2", "2.4.4", "2.4.6", "3.3.2", "4.1.2"])]
        for builder, codes in rows:
            with self.subTest(repr(builder)):
                outcome = self.web.create_validator(builder).validate(self.doc)
                self.assertEqual(codes, [d.rule.code for d in outcome.details])
                self.assertEqual(not codes, outcome.success)
        del builder, outcome

    def test_validate_takes_an_html_document(self):
        validator = self.web.create_validator()
        self.kx.clear_calls()
        self.assertRefusedBeforeCall([(lambda: validator.validate("x"), TypeError,
                                       "can't build HTMLDocument value from 'str'")])
        self.assertIs(RuntimeError, error(validator.validate, None)[0])
        self.assertEqual(["call_000_Validate(null)"], self.calls(VALIDATOR))
        del validator


class Diagnostics(HandleCase):

    def test_reached_by_a_cast_and_chained(self):
        made = self.minted("Korvex.Html.Diagnostics.IDiagnosticsBuilder", diagnostics.IDiagnosticsBuilder)
        cast = diagnostics.IDiagnosticsBuilder._cast_to(made)
        builder = cast.value
        self.assertIs(diagnostics.IDiagnosticsBuilder, type(builder))
        self.kx.clear_calls()
        metrics = builder.add_metrics()
        both = metrics.add_tracing()
        self.assertEqual(["call_000_AddMetrics", "call_000_AddTracing"], self.entries(DIAGNOSTICS))
        self.assertIs(diagnostics.IDiagnosticsBuilder, type(both))
        self.assertEqual(3, len({id(builder), id(metrics), id(both)}))
        self.assertEqual("diagnostics: metrics tracing", repr(both))
        self.kx.clear_calls()
        for call in (lambda: builder.add_tracing(True), lambda: builder.add_metrics(x=1)):
            self.assertIs(TypeError, error(call)[0])
        self.assertEqual([], self.calls(DIAGNOSTICS))
        for value in (builder, 1, None):
            self.assertIs(TypeError, error(diagnostics.IDiagnosticsBuilder._reinterpret_obj, value)[0])
        del made, cast, builder, metrics, both


if __name__ == "__main__":
    unittest.main()
