"""SVG events, SVG save options and the SVG optimizer through the binding:
the zoom and time events, the save format and the two save options with
their converters, the optimizer's overload group and static built-ins, the
optimization options, and the initialisation of their modules."""

import unittest

import _korvex_gentest as gentest
import _korvex_runtime_probe as probe
import korvex.html as html
import korvex.html.dom as dom
import korvex.html.dom.events as events
import korvex.html.dom.svg as svg
import korvex.html.dom.svg.datatypes as d
import korvex.html.dom.svg.events as svg_events
import korvex.html.dom.svg.saving as svg_saving
import korvex.html.dom.views as views
import korvex.html.saving as saving
import korvex.html.toolkit.optimizers as optimizers
from korvex_testing import (CHAINED, MISSING, HandleCase, check_init_failure, error,
                            run_refused)

EVENTS = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Svg.BndNs_Events."
ZOOM = EVENTS + "BndCs_SVGZoomE_E72B3892"
TIME = EVENTS + "BndCs_TimeEven_07BAF1A5"
EVENT = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Events.BndCs_Event_46CEBB70"
SAVE_OPTIONS = "BndNs_Korvex.BndNs_Html.BndNs_Saving.BndCs_SaveOpti_4060E750"
SVG_SAVING = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Svg.BndNs_Saving."
SVG_OPTIONS = SVG_SAVING + "BndCs_SVGSaveO_56D46F96"
SVGZ_OPTIONS = SVG_SAVING + "BndCs_SVGZSave_D4357241"
OPTIMIZERS = "BndNs_Korvex.BndNs_Html.BndNs_Toolkit.BndNs_Optimizers."
OPTIMIZER = OPTIMIZERS + "BndCs_SVGOptim_946AD58B"
OPTIMIZATION = OPTIMIZERS + "BndCs_SVGOptim_2EB96D99"
PATH_OPTIONS = OPTIMIZERS + "BndCs_SVGPathO_B31E7548"
TARGETS = "BndNs_Kxs.BndNs_GenTest.BndCs_SvgSaveT_7E57D5A2"

SWITCHES = ["collapse_groups", "remove_descriptions", "remove_empty_attributes",
            "remove_empty_containers", "remove_empty_text", "remove_hidden_elements",
            "remove_metadata", "remove_unused_namespaces", "remove_unused_defs",
            "remove_useless_stroke_and_fill", "clean_list_of_values",
            "remove_indents_and_line_breaks"]


class Case(HandleCase):

    def logged(self, cls):
        return [c[len(cls) + 1:] for c in self.kx.calls(cls + ".")]


class Events(Case):

    def event(self, name):
        return self.minted("Korvex.Html.Dom.Svg.Events." + name, getattr(svg_events, name))

    def test_modules_types_and_no_constructors(self):
        self.assertEqual("korvex.html.dom.svg", svg_events.__package__)
        for cls in (svg_events.SVGZoomEvent, svg_events.TimeEvent):
            with self.subTest(cls.__name__):
                self.assertIs(events.Event, cls.__base__)
                self.assertNotIn("_additional_interfaces", cls.__dict__)
                self.assertNotIn("__enter__", cls.__dict__)
                self.assertEqual((TypeError, ("type has no available constructor",)), error(cls))

    def test_init_time_event_and_what_it_sets(self):
        event = self.event("TimeEvent")
        event.init_time_event("begin", None, 2 ** 40)
        self.assertEqual(["call_000_InitTimeEvent(\"begin\", null, %d)" % 2 ** 40], self.logged(TIME)[-1:])
        self.assertEqual((2 ** 40, None, "begin"), (event.detail, event.view, event.type))
        event.init_time_event(detail_arg=-2 ** 63, view_arg=None, type_arg=None)
        self.assertEqual("call_000_InitTimeEvent(null, null, %d)" % -2 ** 63, self.logged(TIME)[-1])
        self.assertEqual(-2 ** 63, event.detail)

    def test_the_view_comes_back_as_a_view(self):
        event = self.event("TimeEvent")
        window = probe.collection_result("abs", 0, self.kx.new_object("Kxs.Test.Window"),
                                         self.kx.type_id("Kxs.Test.Window"), dom.DOMObject)
        event.init_time_event("end", window, 0)
        self.assertEqual("call_000_InitTimeEvent(\"end\", <Kxs.Test.Window>, 0)", self.logged(TIME)[-1])
        self.assertIs(views.IAbstractView, type(event.view))

    def test_init_time_event_refuses_each_argument_before_dotnet(self):
        event = self.event("TimeEvent")
        self.assertRefusedBeforeCall([
            (lambda: event.init_time_event(5, None, 1), TypeError, "can't build String from 'int'"),
            (lambda: event.init_time_event("a", 5, 1), TypeError, "can't build IAbstractView value from 'int'"),
            (lambda: event.init_time_event("a", None, True), TypeError, "integer argument expected, got 'bool'"),
            (lambda: event.init_time_event("a", None, 1.0), TypeError, "integer argument expected, got 'float'"),
        ])
        self.assertIs(OverflowError, error(event.init_time_event, "a", None, 2 ** 63)[0])
        self.assertIs(TypeError, error(event.init_time_event, "a", None)[0])
        self.assertEqual([], self.kx.calls("InitTimeEvent"))

    def test_zoom_event_values(self):
        event = self.event("SVGZoomEvent")
        self.kx.queue(ZOOM, "get_PreviousScale", 0.1)
        self.assertEqual(0.10000000149011612, event.previous_scale)
        self.assertEqual(0.0, event.new_scale)
        for prop, cls in (("zoom_rect_screen", d.SVGRect), ("previous_translate", d.SVGPoint),
                          ("new_translate", d.SVGPoint)):
            with self.subTest(prop):
                first, second = getattr(event, prop), getattr(event, prop)
                self.assertIs(cls, type(first))
                self.assertIsNot(first, second)
                self.kx.queue(ZOOM, "get_" + "".join(w.title() for w in prop.split("_")), None)
                self.assertIsNone(getattr(event, prop))

    def test_a_refused_event_refuses_both_with_its_chained_message(self):
        found = run_refused(EVENT + ".btp_IsAssignable", """
            import korvex.html.dom.svg.events as e
            print(repr([error(e.SVGZoomEvent._type_of), error(e.TimeEvent._type_of),
                        error(e.TimeEvent._cast_to, 1)]))
            """)
        self.assertEqual([["TypeError", CHAINED, MISSING % (EVENT, "btp_IsAssignable")]] * 3, found)


class Saving(Case):

    def test_format_members_and_converter(self):
        fmt = svg_saving.SVGSaveFormat
        self.assertEqual([("SVG", 0), ("SVGZ", 1)], [(m.name, int(m)) for m in fmt.__members__.values()])
        self.assertIs(fmt.SVGZ, fmt(1))
        options, compressed = svg_saving.SVGSaveOptions(), svg_saving.SVGZSaveOptions()
        self.kx.clear_calls()
        gentest.SvgSaveTargets.use(fmt.SVGZ, options, compressed)
        gentest.SvgSaveTargets.use(fmt.SVG, None, None)
        self.assertEqual(["call_000_Use(1, <Korvex.Html.Dom.Svg.Saving.SVGSaveOptions>, "
                          "<Korvex.Html.Dom.Svg.Saving.SVGZSaveOptions>)",
                          "call_000_Use(0, null, null)"], self.logged(TARGETS))
        self.assertRefusedBeforeCall([
            (lambda: gentest.SvgSaveTargets.use(1, None, None), TypeError,
             "can't build SVGSaveFormat value from 'int'"),
            (lambda: gentest.SvgSaveTargets.use(None, None, None), TypeError,
             "can't build SVGSaveFormat value from 'NoneType'"),
            (lambda: gentest.SvgSaveTargets.use(fmt.SVG, compressed, None), TypeError,
             "can't build SVGSaveOptions value from 'korvex.html.dom.svg.saving.SVGZSaveOptions'"),
            (lambda: gentest.SvgSaveTargets.use(fmt.SVG, None, options), TypeError,
             "can't build SVGZSaveOptions value from 'korvex.html.dom.svg.saving.SVGSaveOptions'"),
        ], reached="call_000_Use")

    def test_options_construct_without_arguments_and_keep_an_exact_bool(self):
        for cls, interop in ((svg_saving.SVGSaveOptions, SVG_OPTIONS), (svg_saving.SVGZSaveOptions, SVGZ_OPTIONS)):
            with self.subTest(cls.__name__):
                self.kx.clear_calls()
                options = cls()
                self.assertEqual(["ctor_000_%s()" % cls.__name__], self.logged(interop))
                self.assertIsInstance(options, saving.SaveOptions)
                self.assertIsNotNone(options.resource_handling_options)
                self.assertNotIn("_additional_interfaces", cls.__dict__)
                self.assertIs(TypeError, error(cls, 1)[0])
                self.assertIs(TypeError, error(cls, x=1)[0])
                self.assertIs(False, options.vectorize_text)
                options.vectorize_text = True
                self.assertIs(True, options.vectorize_text)
                self.assertEqual((TypeError, ("can't build bool from 'int'",)),
                                 error(setattr, options, "vectorize_text", 1))

    def test_a_refused_base_refuses_both_option_classes(self):
        found = run_refused(SAVE_OPTIONS + ".btp_IsAssignable", """
            import korvex.html.dom.svg.saving as s
            print(repr([error(s.SVGSaveOptions), error(s.SVGZSaveOptions), int(s.SVGSaveFormat.SVGZ)]))
            """)
        self.assertEqual([["TypeError", CHAINED, MISSING % (SAVE_OPTIONS, "btp_IsAssignable")]] * 2 + [1], found)


class Optimizer(Case):

    def document(self, cls=svg.SVGDocument, net="Korvex.Html.Dom.Svg.SVGDocument"):
        return self.minted(net, cls)

    def test_overloads_by_arguments(self):
        doc, options = self.document(), optimizers.SVGOptimizationOptions()
        rows = [((doc,), {}, "call_000_Optimize(<Korvex.Html.Dom.Svg.SVGDocument>)"),
                ((), {"document": doc}, "call_000_Optimize(<Korvex.Html.Dom.Svg.SVGDocument>)"),
                ((doc, None), {}, "call_001_Optimize(<Korvex.Html.Dom.Svg.SVGDocument>, null)"),
                ((doc,), {"options": options}, "call_001_Optimize(<Korvex.Html.Dom.Svg.SVGDocument>, "
                 "<Korvex.Html.Toolkit.Optimizers.SVGOptimizationOptions>)")]
        for args, kwargs, logged in rows:
            with self.subTest(logged):
                self.kx.clear_calls()
                self.assertIsNone(optimizers.SVGOptimizer.optimize(*args, **kwargs))
                self.assertEqual([logged], self.logged(OPTIMIZER))

    def test_both_overloads_failing_give_two_entries(self):
        doc = self.document(html.HTMLDocument, "Korvex.Html.HTMLDocument")
        rows = [("nothing", ()), ("an HTML document", (doc,)), ("three", (doc, None, None)),
                ("an int for options", (self.document(), 5))]
        for given, args in rows:
            # (subTest keeps its parameters past tearDown on older interpreters:
            # no wrapper among them, so that the handle count holds.)
            with self.subTest(given):
                self.kx.clear_calls()
                found = error(optimizers.SVGOptimizer.optimize, *args)
                self.assertIs(TypeError, found[0])
                self.assertEqual(2, len(found[1][0]))
                self.assertEqual([], self.kx.calls("_Optimize"))
        found = error(optimizers.SVGOptimizer.optimize, doc)
        self.assertEqual(["can't build SVGDocument value from 'korvex.html.HTMLDocument'"] * 2, found[1][0])

    def test_a_null_document_reaches_dotnet(self):
        self.kx.clear_calls()
        found = error(optimizers.SVGOptimizer.optimize, None)
        self.assertEqual(["call_000_Optimize(null)"], self.logged(OPTIMIZER))
        self.assertIs(RuntimeError, found[0])

    def test_the_static_class_and_its_built_ins_make_no_call(self):
        cls = optimizers.SVGOptimizer
        self.kx.clear_calls()
        self.assertEqual((TypeError, ("type has no available constructor",)), error(cls))
        self.assertIs(False, cls._is_assignable(self.document()))
        for cast in (cls._cast_to, cls._cast_as):
            empty = cast(self.document())
            self.assertEqual((0, None), (empty.status, empty.value))
        self.assertEqual((TypeError, ("cannot convert from  'int' to "
                                      "'korvex.html.toolkit.optimizers.SVGOptimizer'",)),
                         error(cls._reinterpret_obj, 1))
        self.assertEqual([], self.kx.calls(OPTIMIZER))
        cls._type_of()
        self.assertEqual(["btp_TypeOf"], self.logged(OPTIMIZER))

    def test_optimize_runs_the_guard_before_the_arguments(self):
        found = run_refused(OPTIMIZER + ".call_001_Optimize", """
            import korvex.html.toolkit.optimizers as o
            print(repr([error(o.SVGOptimizer.optimize), error(o.SVGOptimizer.optimize, 1),
                        error(o.SVGOptimizer._type_of), error(o.SVGOptimizationOptions)]))
            """)
        message = MISSING % (OPTIMIZER, "call_001_Optimize")
        self.assertEqual([["TypeError", message, None]] * 3 + [None], found)

    def test_option_switches_numbers_and_path_options(self):
        options, path = optimizers.SVGOptimizationOptions(), optimizers.SVGPathOptimizationOptions()
        for name in SWITCHES + ["remove_space_after_flags", "apply_transforms"]:
            with self.subTest(name):
                owner = path if hasattr(path, name) else options
                setattr(owner, name, True)
                self.assertIs(True, getattr(owner, name))
                setattr(owner, name, False)
                self.assertIs(False, getattr(owner, name))
                self.assertEqual((TypeError, ("can't build bool from 'int'",)), error(setattr, owner, name, 1))
        path.float_precision = -2 ** 31
        self.assertEqual(-2 ** 31, path.float_precision)
        self.assertEqual((OverflowError, ("value '2147483648' is out of the INT32 range",)),
                         error(setattr, path, "float_precision", 2 ** 31))
        for name in ("arc_building_threshold", "arc_building_tolerance"):
            setattr(path, name, 0.1)
            self.assertEqual(0.10000000149011612, getattr(path, name))
            self.assertEqual((TypeError, ("numeric argument expected, got 'int'",)), error(setattr, path, name, 1))
        first, second = options.path_optimization_options, options.path_optimization_options
        self.assertIs(optimizers.SVGPathOptimizationOptions, type(first))
        self.assertIsNot(first, second)
        options.path_optimization_options = path
        self.assertEqual(path, options.path_optimization_options)
        self.kx.clear_calls()
        options.path_optimization_options = None
        self.assertEqual(["set_PathOptimizationOptions(null)"], self.logged(OPTIMIZATION))
        self.assertIsNone(options.path_optimization_options)
        self.assertEqual((TypeError, ("can't build SVGPathOptimizationOptions value from 'int'",)),
                         error(setattr, options, "path_optimization_options", 1))

    def test_a_refused_path_options_type_leaves_the_other_valid(self):
        found = run_refused(PATH_OPTIONS + ".btp_IsAssignable", """
            import korvex.html.toolkit.optimizers as o
            options = o.SVGOptimizationOptions()
            before = kx.live_handles()
            out = [error(lambda: options.path_optimization_options), kx.live_handles() - before]
            options.path_optimization_options = None
            out.append(error(setattr, options, "path_optimization_options", options))
            print(repr(out))
            """)
        message = MISSING % (PATH_OPTIONS, "btp_IsAssignable")
        self.assertEqual([["TypeError", message, None], 0, ["TypeError", message, None]], found)


class Registration(Case):

    def test_registered_under_their_dotnet_names(self):
        rows = [(svg_events, "Korvex.Html.Dom.Svg.Events.", ["SVGZoomEvent", "TimeEvent"]),
                (svg_saving, "Korvex.Html.Dom.Svg.Saving.", ["SVGSaveOptions", "SVGZSaveOptions"]),
                (optimizers, "Korvex.Html.Toolkit.Optimizers.",
                 ["SVGOptimizationOptions", "SVGOptimizer", "SVGPathOptimizationOptions"])]
        for module, namespace, names in rows:
            for name in names:
                with self.subTest(name):
                    net = namespace + name
                    found = probe.collection_result("abs", 0, self.kx.new_object(net), self.kx.type_id(net),
                                                    dom.DOMObject)
                    self.assertIs(getattr(module, name), type(found))
                    cls = getattr(module, name)
                    self.assertIsNone(cls.__dict__["_korvex_clr_host"])
                    self.assertIsNone(cls.__dict__["_korvex_clr_castable_obj"])
                    self.assertNotIn("_additional_interfaces", cls.__dict__)
                    self.assertNotIn("_implicit_interfaces", cls.__dict__)
        self.assertIs(Ellipsis, svg_saving.SVGSaveFormat.__dict__["_korvex_clr_castable_obj"])


class Initialisation(unittest.TestCase):

    CASES = [
        ("-1015:korvex.html.dom.svg.events.TimeEvent", "korvex.html.dom.svg.events",
         "Type initialization internal error (-1015) <korvex.html.dom.svg.events.TimeEvent>"),
        ("-1013:korvex.html.dom.svg.saving.SVGSaveFormat", "korvex.html.dom.svg.saving",
         "Type initialization internal error (-1013) <korvex.html.dom.svg.saving.SVGSaveFormat>"),
        ("-1014:korvex.html.dom.svg.saving.SVGZSaveOptions", "korvex.html.dom.svg.saving",
         "Type initialization internal error (-1014) "
         "<korvex.html.dom.svg.saving,korvex.html.dom.svg.saving.SVGZSaveOptions>"),
        ("-1021:korvex.html.toolkit.optimizers.SVGOptimizer", "korvex.html.toolkit.optimizers",
         "Type initialization internal error (-1021) <korvex.html.toolkit.optimizers.SVGOptimizer>"),
        ("-1022:korvex.html.toolkit.optimizers", "korvex.html.toolkit.optimizers",
         "Module initialization internal error (-1022) <korvex.html.toolkit.optimizers>"),
    ]

    def test_codes_subjects_and_chain(self):
        for fault, module, text in self.CASES:
            with self.subTest(fault):
                check_init_failure(self, fault, text, module)


if __name__ == "__main__":
    unittest.main()
