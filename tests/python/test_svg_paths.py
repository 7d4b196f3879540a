"""The SVG paths module: the segment base with its segment-type constants,
the nineteen segment classes and their coordinates, the segment list with
its unsigned 64-bit item slots, methods and iteration, the path-data
interface, and the module's initialisation."""

import math
import sys
import unittest

import korvex.html
import korvex.html.dom.svg as svg
import korvex.html.dom.svg.datatypes as datatypes
import korvex.html.dom.svg.paths as paths
from korvex_testing import CHAINED, MISSING, HandleCase, check_init_failure, error, run_example, run_refused

PATHS = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Svg.BndNs_Paths."
SEG = PATHS + "BndCs_SVGPathS_39803C76"
LIST = PATHS + "BndCs_SVGPathS_634A8F9B"
NET = "Korvex.Html.Dom.Svg.Paths."
DISPOSABLE = korvex.html._quibex._interop._IDisposableWrapper
ITERABLE = korvex.html._quibex._interop._IterableWrapper

FLAGS = ("large_arc_flag", "sweep_flag")
ARC = ("x", "y", "r1", "r2", "angle") + FLAGS
CUBIC = ("x", "y", "x1", "y1", "x2", "y2")
# Every segment class with its coordinates and the constant of its type.
SEGMENTS = [
    ("SVGPathSegArcAbs", ARC, "PATHSEG_ARC_ABS"),
    ("SVGPathSegArcRel", ARC, "PATHSEG_ARC_REL"),
    ("SVGPathSegClosePath", (), "PATHSEG_CLOSEPATH"),
    ("SVGPathSegCurvetoCubicAbs", CUBIC, "PATHSEG_CURVETO_CUBIC_ABS"),
    ("SVGPathSegCurvetoCubicRel", CUBIC, "PATHSEG_CURVETO_CUBIC_REL"),
    ("SVGPathSegCurvetoCubicSmoothAbs", ("x", "y", "x2", "y2"), "PATHSEG_CURVETO_CUBIC_SMOOTH_ABS"),
    ("SVGPathSegCurvetoCubicSmoothRel", ("x", "y", "x2", "y2"), "PATHSEG_CURVETO_CUBIC_SMOOTH_REL"),
    ("SVGPathSegCurvetoQuadraticAbs", ("x", "y", "x1", "y1"), "PATHSEG_CURVETO_QUADRATIC_ABS"),
    ("SVGPathSegCurvetoQuadraticRel", ("x", "y", "x1", "y1"), "PATHSEG_CURVETO_QUADRATIC_REL"),
    ("SVGPathSegCurvetoQuadraticSmoothAbs", ("x", "y"), "PATHSEG_CURVETO_QUADRATIC_SMOOTH_ABS"),
    ("SVGPathSegCurvetoQuadraticSmoothRel", ("x", "y"), "PATHSEG_CURVETO_QUADRATIC_SMOOTH_REL"),
    ("SVGPathSegLinetoAbs", ("x", "y"), "PATHSEG_LINETO_ABS"),
    ("SVGPathSegLinetoHorizontalAbs", ("x",), "PATHSEG_LINETO_HORIZONTAL_ABS"),
    ("SVGPathSegLinetoHorizontalRel", ("x",), "PATHSEG_LINETO_HORIZONTAL_REL"),
    ("SVGPathSegLinetoRel", ("x", "y"), "PATHSEG_LINETO_REL"),
    ("SVGPathSegLinetoVerticalAbs", ("y",), "PATHSEG_LINETO_VERTICAL_ABS"),
    ("SVGPathSegLinetoVerticalRel", ("y",), "PATHSEG_LINETO_VERTICAL_REL"),
    ("SVGPathSegMovetoAbs", ("x", "y"), "PATHSEG_MOVETO_ABS"),
    ("SVGPathSegMovetoRel", ("x", "y"), "PATHSEG_MOVETO_REL"),
]
COORDINATES = set(ARC + CUBIC)
CONSTANTS = ["PATHSEG_UNKNOWN", "PATHSEG_CLOSEPATH", "PATHSEG_MOVETO_ABS", "PATHSEG_MOVETO_REL",
             "PATHSEG_LINETO_ABS", "PATHSEG_LINETO_REL", "PATHSEG_CURVETO_CUBIC_ABS",
             "PATHSEG_CURVETO_CUBIC_REL", "PATHSEG_CURVETO_QUADRATIC_ABS",
             "PATHSEG_CURVETO_QUADRATIC_REL", "PATHSEG_ARC_ABS", "PATHSEG_ARC_REL",
             "PATHSEG_LINETO_HORIZONTAL_ABS", "PATHSEG_LINETO_HORIZONTAL_REL",
             "PATHSEG_LINETO_VERTICAL_ABS", "PATHSEG_LINETO_VERTICAL_REL",
             "PATHSEG_CURVETO_CUBIC_SMOOTH_ABS", "PATHSEG_CURVETO_CUBIC_SMOOTH_REL",
             "PATHSEG_CURVETO_QUADRATIC_SMOOTH_ABS", "PATHSEG_CURVETO_QUADRATIC_SMOOTH_REL"]


class Case(HandleCase):

    def segment(self, name):
        """A new segment of the class `name`, as .NET makes it."""
        return self.minted(NET + name, getattr(paths, name))

    def segments(self, *names):
        return [self.segment(n) for n in names]


class Segments(Case):

    def test_coordinates_are_single_precision_floats(self):
        class Real(float):
            pass
        for name, coordinates, _ in SEGMENTS:
            segment = self.segment(name)
            for attr in (c for c in coordinates if c not in FLAGS):
                with self.subTest(name, attr=attr):
                    setattr(segment, attr, 0.1)
                    self.assertEqual(0.10000000149011612, getattr(segment, attr))
                    setattr(segment, attr, 1e300)
                    self.assertEqual(math.inf, getattr(segment, attr))
                    setattr(segment, attr, float("nan"))
                    self.assertTrue(math.isnan(getattr(segment, attr)))
                    setattr(segment, attr, Real(2.5))
                    self.assertEqual(2.5, getattr(segment, attr))
                    for refused in (1, True, "1", None):
                        with self.assertRaises(TypeError) as caught:
                            setattr(segment, attr, refused)
                        self.assertEqual(("numeric argument expected, got '%s'" % type(refused).__name__,),
                                         caught.exception.args)
                    self.assertEqual(2.5, getattr(segment, attr))
                    with self.assertRaises(TypeError):
                        delattr(segment, attr)

    def test_arc_flags_take_exactly_a_bool(self):
        for name in ("SVGPathSegArcAbs", "SVGPathSegArcRel"):
            segment = self.segment(name)
            for attr in FLAGS:
                with self.subTest(name, attr=attr):
                    self.assertIs(False, getattr(segment, attr))
                    setattr(segment, attr, True)
                    self.assertIs(True, getattr(segment, attr))
                    for refused in (1, 0.0, None):
                        with self.assertRaises(TypeError) as caught:
                            setattr(segment, attr, refused)
                        self.assertEqual(("can't build bool from '%s'" % type(refused).__name__,),
                                         caught.exception.args)
                    self.assertIs(True, getattr(segment, attr))
                    with self.assertRaises(TypeError):
                        delattr(segment, attr)

    def test_a_class_has_its_own_coordinates_only(self):
        for name, coordinates, _ in SEGMENTS:
            cls = getattr(paths, name)
            segment = self.segment(name)
            with self.subTest(name):
                for attr in sorted(COORDINATES - set(coordinates)):
                    with self.assertRaises(AttributeError):
                        getattr(segment, attr)
                self.assertEqual(sorted(coordinates),
                                 sorted(n for n, v in vars(cls).items() if type(v).__name__ == "getset_descriptor"))

    def test_classes_are_made_by_dotnet_only_and_chain_through_the_base(self):
        for name, _, _ in SEGMENTS:
            cls = getattr(paths, name)
            with self.subTest(name):
                self.assertIs(paths.SVGPathSeg, cls.__base__)
                self.assertTrue(issubclass(cls, datatypes.SVGValueType))
                for args in ((), (1.0, 2.0)):
                    with self.assertRaises(TypeError) as caught:
                        cls(*args)
                    self.assertEqual(("type has no available constructor",), caught.exception.args)
                with self.assertRaises(TypeError):
                    type("Sub", (cls,), {})
                self.assertEqual({DISPOSABLE}, cls._additional_interfaces)
                self.assertEqual({DISPOSABLE}, cls._implicit_interfaces)
                self.assertIn("__enter__", vars(cls))

    def test_type_and_letter_agree_with_the_class_constants(self):
        letters = set()
        for name, _, constant in SEGMENTS:
            segment = self.segment(name)
            with self.subTest(name):
                self.assertEqual(getattr(paths.SVGPathSeg, constant), segment.path_seg_type)
                letters.add(segment.path_seg_type_as_letter)
                for attr in ("path_seg_type", "path_seg_type_as_letter"):
                    with self.assertRaises(AttributeError):
                        setattr(segment, attr, 1)
                    with self.assertRaises(AttributeError):
                        delattr(segment, attr)
        self.assertEqual(len(SEGMENTS), len(letters))

    def test_constants_are_read_from_dotnet_on_every_access(self):
        self.assertEqual(CONSTANTS, [n for n in vars(paths.SVGPathSeg) if n.startswith("PATHSEG_")])
        for n, name in enumerate(CONSTANTS):
            self.kx.lib.kxs_set_static_int(SEG.encode(), ("getsa_" + name).encode(), 500 + n)
            # Back to the stand-in library's own value afterwards.
            self.addCleanup(self.kx.lib.kxs_set_static_int, SEG.encode(), ("getsa_" + name).encode(), n)
        segment = self.segment("SVGPathSegLinetoAbs")
        for n, name in enumerate(CONSTANTS):
            with self.subTest(name):
                self.kx.clear_calls()
                self.assertEqual(500 + n, getattr(paths.SVGPathSeg, name))
                self.assertEqual(500 + n, getattr(segment, name))
                self.assertEqual(500 + n, getattr(paths.SVGPathSegClosePath, name))
                self.assertEqual(["getsa_" + name] * 3, self.entries(SEG))
                with self.assertRaises(AttributeError):
                    setattr(segment, name, 1)
                with self.assertRaises(TypeError):
                    setattr(paths.SVGPathSeg, name, 1)

    def test_a_segment_from_a_list_is_a_base_segment_until_cast(self):
        move = self.segment("SVGPathSegMovetoAbs")
        move.x = 3.0
        item = paths.SVGPathSegList([move])[0]
        self.assertIs(paths.SVGPathSeg, type(item))
        self.assertEqual(paths.SVGPathSeg.PATHSEG_MOVETO_ABS, item.path_seg_type)
        with self.assertRaises(AttributeError):
            item.x
        cast = paths.SVGPathSegMovetoAbs._cast_to(item)
        self.assertEqual(1, cast.status)
        self.assertIs(paths.SVGPathSegMovetoAbs, type(cast.value))
        self.assertEqual(3.0, cast.value.x)
        self.assertEqual(3.0, paths.SVGPathSegMovetoAbs._cast_as(item).value.x)
        self.assertEqual(0, paths.SVGPathSegLinetoAbs._cast_as(item).status)

    def test_the_segment_converter(self):
        segments = paths.SVGPathSegList()
        for given in (self.segment("SVGPathSegClosePath"), self.minted(NET + "SVGPathSeg", paths.SVGPathSeg)):
            with self.subTest(type(given).__name__):
                self.assertEqual(given, segments.append_item(given))
        for refused, name in [(1, "int"), ("M 0 0", "str"), (datatypes.SVGValueType, "type"),
                              (segments, "korvex.html.dom.svg.paths.SVGPathSegList")]:
            with self.subTest(name):
                with self.assertRaises(TypeError) as caught:
                    segments.append_item(refused)
                self.assertEqual(("can't build SVGPathSeg value from '%s'" % name,), caught.exception.args)
        self.assertEqual(2, segments.number_of_items)

    def test_the_base_is_made_by_dotnet_only(self):
        for cls in (paths.SVGPathSeg, paths.ISVGAnimatedPathData):
            with self.subTest(cls.__name__):
                with self.assertRaises(TypeError) as caught:
                    cls()
                self.assertEqual(("type has no available constructor",), caught.exception.args)
        self.assertEqual(({DISPOSABLE}, {DISPOSABLE}),
                         (paths.SVGPathSeg._additional_interfaces, paths.SVGPathSeg._implicit_interfaces))
        line = self.segment("SVGPathSegLinetoAbs")
        self.assertEqual(0, line._cast_from(line).status)


class SegmentList(Case):

    def test_constructors(self):
        move, line = self.segments("SVGPathSegMovetoAbs", "SVGPathSegLinetoAbs")

        def generated():
            yield move
            yield line

        for given in (lambda: [move, line], lambda: (move, line), lambda: iter([move, line]), generated):
            with self.subTest(type(given()).__name__):
                self.assertEqual([move, line], list(paths.SVGPathSegList(given())))
                self.assertEqual([move, line], list(paths.SVGPathSegList(enumerable=given())))
        self.kx.clear_calls()
        self.assertEqual(0, paths.SVGPathSegList().number_of_items)
        paths.SVGPathSegList(None)
        self.assertEqual(["ctor_000_SVGPathSegList()", "get_NumberOfItems()", "ctor_001_SVGPathSegList(null)"],
                         [c for c in self.calls(LIST) if not c.startswith("Free")])
        for refused in (3, "ab", b"ab", [move, 3]):
            with self.subTest(type(refused).__name__):  # older unittests keep the labels past tearDown
                with self.assertRaises((TypeError, RuntimeError)) as caught:
                    paths.SVGPathSegList(refused)
                if isinstance(refused, list):
                    self.assertIn("can't build SVGPathSeg value from 'int'", str(caught.exception))
                else:
                    self.assertEqual((["function takes at most 0 arguments (1 given)",
                                       "can't build IEnumerable value from '%s'" % type(refused).__name__],),
                                     caught.exception.args)

    def test_methods_edit_the_segments_in_order(self):
        move, line, close, arc = self.segments("SVGPathSegMovetoAbs", "SVGPathSegLinetoAbs",
                                               "SVGPathSegClosePath", "SVGPathSegArcAbs")
        segments = paths.SVGPathSegList()
        types = lambda: [s.path_seg_type for s in segments]  # noqa: E731
        self.assertEqual(move, segments.append_item(move))
        self.assertEqual(close, segments.append_item(new_item=close))
        self.assertEqual(line, segments.insert_item_before(line, 1))
        self.assertEqual(arc, segments.insert_item_before(new_item=arc, index=2 ** 64 - 1))
        self.assertEqual([move.path_seg_type, line.path_seg_type, close.path_seg_type, arc.path_seg_type], types())
        self.assertEqual(move, segments.replace_item(move, 2))
        self.assertEqual(line, segments.remove_item(index=1))
        self.assertEqual(arc, segments.get_item(2))
        self.assertEqual((3, 3), (segments.number_of_items, segments.length))
        self.assertEqual(line, segments.initialize(line))
        self.assertEqual([line], list(segments))
        self.assertIsNone(segments.clear())
        self.assertEqual(0, segments.number_of_items)
        self.assertIs(paths.SVGPathSeg, type(segments.append_item(arc)))

    def test_method_arguments(self):
        segments = paths.SVGPathSegList(self.segments("SVGPathSegMovetoAbs"))
        move = segments[0]
        cases = [
            (lambda: segments.get_item(-1), OverflowError),
            (lambda: segments.get_item(2 ** 64), OverflowError),
            (lambda: segments.get_item(1.0), TypeError),
            (lambda: segments.remove_item("0"), TypeError),
            (lambda: segments.get_item(), TypeError),
            (lambda: segments.replace_item(move), TypeError),
            (lambda: segments.clear(1), TypeError),
            (lambda: segments.append_item(item=move), TypeError),
        ]
        for call, refusal in cases:
            with self.subTest(error=refusal):
                self.kx.clear_calls()
                with self.assertRaises(refusal):
                    call()
                self.assertEqual([], self.kx.calls(LIST + ".call_"))
        self.assertEqual((TypeError, ("integer argument expected, got 'float'",)),
                         error(segments.get_item, 1.0))
        # Past the end and null segments reach .NET, which refuses them.
        for call in (lambda: segments.get_item(2 ** 64 - 1), lambda: segments.remove_item(1),
                     lambda: segments.append_item(None), lambda: segments.replace_item(None, 0)):
            with self.assertRaises(RuntimeError):
                call()
        self.assertIn("call_000_AppendItem(null)", self.calls(LIST))
        self.assertEqual([move], list(segments))

    def test_item_slots(self):
        move, line = self.segments("SVGPathSegMovetoAbs", "SVGPathSegLinetoAbs")
        segments = paths.SVGPathSegList([move])
        self.assertIs(paths.SVGPathSeg, type(segments[0]))
        self.assertEqual(move, segments[0])
        segments[0] = line
        self.assertEqual([line], list(segments))
        rows = [
            (lambda: segments[-1], OverflowError, "the index (-1) is out of the UINT64 range"),
            (lambda: segments.__setitem__(-1, move), OverflowError, "the index (-1) is out of the UINT64 range"),
            (lambda: segments[1], IndexError, "list index out of range"),
            (lambda: segments.__setitem__(1, move), IndexError, "list index out of range"),
            (lambda: segments.__delitem__(0), ValueError, "elements removing not supported"),
            (lambda: segments.__delitem__(-1), ValueError, "elements removing not supported"),
            (lambda: segments.__setitem__(0, 1), TypeError, "can't build SVGPathSeg value from 'int'"),
        ]
        for call, refusal, message in rows:
            with self.subTest(message):
                with self.assertRaises(refusal) as caught:
                    call()
                self.assertEqual((message,), caught.exception.args)
        for index in (slice(0, 1), "0", 2 ** 63):
            with self.subTest(index=index):
                with self.assertRaises((TypeError, IndexError)):
                    segments[index]
        # Another failure status with no exception pending names the entry
        # point and the status.
        for entry, call in (("btp_SqGetItem", lambda: segments[0]),
                            ("btp_SqSetItem", lambda: segments.__setitem__(0, move))):
            with self.subTest(entry):
                self.kx.script_status(LIST, entry, 3)
                with self.assertRaises(RuntimeError) as caught:
                    call()
                self.assertEqual(("%s failed with status 3" % entry,), caught.exception.args)
        # A null segment reaches .NET through the slot.
        with self.assertRaises(RuntimeError):
            segments[0] = None
        self.assertIn("btp_SqSetItem(0, null)", self.calls(LIST))
        self.assertEqual([line], list(segments))

    def test_iteration_membership_length_and_truth(self):
        move, line, arc = self.segments("SVGPathSegMovetoAbs", "SVGPathSegLinetoAbs", "SVGPathSegArcAbs")
        segments = paths.SVGPathSegList([move, line])
        items = list(iter(segments))
        self.assertEqual([paths.SVGPathSeg, paths.SVGPathSeg], [type(s) for s in items])
        self.assertEqual([move, line], items)
        self.assertIn(line, segments)
        self.assertNotIn(arc, segments)
        self.assertNotIn(None, segments)
        with self.assertRaises(TypeError):
            len(segments)
        self.assertTrue(paths.SVGPathSegList())
        self.assertEqual({DISPOSABLE, ITERABLE}, paths.SVGPathSegList._additional_interfaces)
        self.assertEqual(paths.SVGPathSegList._additional_interfaces, paths.SVGPathSegList._implicit_interfaces)
        self.assertIs(datatypes.SVGValueType, paths.SVGPathSegList.__base__)
        with paths.SVGPathSegList([move]) as held:
            self.assertEqual(1, held.number_of_items)

    def test_the_list_converter(self):
        data = self.minted(NET + "ISVGAnimatedPathData", paths.ISVGAnimatedPathData)
        self.assertIs(paths.SVGPathSegList, type(data.path_seg_list))
        self.kx.queue(PATHS + "BndCs_ISVGAnim_8EF2213B", "get_AnimatedPathSegList", None)
        self.assertIsNone(data.animated_path_seg_list)


class PathData(Case):

    def test_the_interface_reads_both_lists(self):
        data = self.minted(NET + "ISVGAnimatedPathData", paths.ISVGAnimatedPathData)
        segments = data.path_seg_list
        segments.append_item(self.segment("SVGPathSegMovetoRel"))
        self.assertEqual(1, data.path_seg_list.number_of_items)
        self.assertIs(paths.SVGPathSegList, type(data.animated_path_seg_list))
        for attr in ("path_seg_list", "animated_path_seg_list"):
            with self.assertRaises(AttributeError):
                setattr(data, attr, segments)
        with self.assertRaises(TypeError) as caught:
            paths.ISVGAnimatedPathData._reinterpret_obj(data)
        self.assertEqual(("cannot convert from  'korvex.html.dom.svg.paths.ISVGAnimatedPathData' to "
                          "'korvex.html.dom.svg.paths.ISVGAnimatedPathData'",), caught.exception.args)
        self.assertNotIn("_additional_interfaces", vars(paths.ISVGAnimatedPathData))
        self.assertNotIn("_implicit_interfaces", vars(paths.ISVGAnimatedPathData))


class PathElement(Case):

    def test_the_factories_make_segments_the_list_of_the_path_keeps(self):
        document = svg.SVGDocument()
        path = svg.SVGPathElement._cast_to(document.create_element("path")).value
        made = [
            (path.create_svg_path_seg_moveto_abs(1.0, 2.0), paths.SVGPathSegMovetoAbs, {"x": 1.0, "y": 2.0}),
            (path.create_svg_path_seg_curveto_cubic_smooth_rel(x=1.0, y=2.0, x2=3.0, y2=0.1),
             paths.SVGPathSegCurvetoCubicSmoothRel, {"x": 1.0, "y": 2.0, "x2": 3.0, "y2": 0.10000000149011612}),
            (path.create_svg_path_seg_arc_abs(1.0, 2.0, 3.0, 4.0, 5.0, True, False), paths.SVGPathSegArcAbs,
             {"r2": 4.0, "angle": 5.0, "large_arc_flag": True, "sweep_flag": False}),
            (path.create_svg_path_seg_lineto_vertical_abs(7.0), paths.SVGPathSegLinetoVerticalAbs, {"y": 7.0}),
            (path.create_svg_path_seg_close_path(), paths.SVGPathSegClosePath, {}),
        ]
        segments = path.path_seg_list
        for segment, cls, values in made:
            with self.subTest(cls.__name__):
                self.assertIs(cls, type(segment))
                self.assertEqual(values, {n: getattr(segment, n) for n in values})
                segments.append_item(segment)
        # The element keeps its list: another read sees the same segments.
        kept = path.path_seg_list
        self.assertEqual([s for s, _, _ in made], list(kept))
        self.assertEqual([c for _, c, _ in made],
                         [c for s in kept for _, c, _ in made if c._cast_as(s).status == 1])
        data = paths.ISVGAnimatedPathData._cast_to(path).value
        self.assertIs(paths.ISVGAnimatedPathData, type(data))
        self.assertEqual(len(made), data.path_seg_list.number_of_items)
        # A segment changed through the list is the path's.
        paths.SVGPathSegMovetoAbs._cast_to(kept[0]).value.x = 9.0
        self.assertEqual(9.0, made[0][0].x)


class Example(unittest.TestCase):

    def test_svg_path_segments_runs(self):
        out = run_example("svg_path_segments.py")
        self.assertIn("segments: 6", out)
        self.assertIn("2 a SVGPathSegArcRel x=0.0 y=40.0 r1=20.0 r2=20.0 angle=0.0 large_arc_flag=False "
                      "sweep_flag=True", out)
        self.assertIn("3 v SVGPathSegLinetoVerticalRel y=-5.0", out)
        self.assertIn("letters: MhlvL", out)


class Module(unittest.TestCase):

    def test_types_in_ordinal_order(self):
        names = [n for n, v in vars(paths).items() if isinstance(v, type)]
        self.assertEqual(["ISVGAnimatedPathData", "SVGPathSeg"] + [n for n, _, _ in SEGMENTS[:17]] +
                         ["SVGPathSegList", "SVGPathSegMovetoAbs", "SVGPathSegMovetoRel"], names)
        self.assertEqual("korvex.html.dom.svg", paths.__package__)
        self.assertFalse(hasattr(paths, "__path__"))
        self.assertIs(paths, sys.modules["korvex.html.dom.svg.paths"])
        for name in names:
            with self.subTest(name):
                cls = getattr(paths, name)
                self.assertEqual("korvex.html.dom.svg.paths." + name, cls.__module__ + "." + cls.__name__)
                self.assertIsNone(vars(cls)["_korvex_clr_host"])
                self.assertIsNone(vars(cls)["_korvex_clr_castable_obj"])

    def test_injected_failures(self):
        m = "korvex.html.dom.svg.paths"
        cases = [
            ("-1003:" + m, "Module initialization internal error (-1003) <%s>" % m),
            ("-1015:korvex.html._quibex._interop._IterableWrapper",
             "Type initialization internal error (-1015) <korvex.html._quibex._interop._IterableWrapper>"),
            ("-1017:%s.SVGPathSegList" % m, "Type initialization internal error (-1017) <%s.SVGPathSegList>" % m),
            ("-1014:%s.SVGPathSegMovetoAbs" % m,
             "Type initialization internal error (-1014) <%s,%s.SVGPathSegMovetoAbs>" % (m, m)),
            ("-1020:%s.SVGPathSeg,PATHSEG_ARC_ABS" % m,
             "Type initialization internal error (-1020) <%s.SVGPathSeg,PATHSEG_ARC_ABS>" % m),
            ("-1022:" + m, "Module initialization internal error (-1022) <%s>" % m),
        ]
        for fault, text in cases:
            with self.subTest(fault):
                check_init_failure(self, fault, text, m)

    def test_a_refused_base_gives_the_chained_message(self):
        body = """
            print(repr([error(paths.SVGPathSeg._type_of), error(paths.SVGPathSegArcAbs._type_of),
                        error(paths.SVGPathSegClosePath._type_of), error(paths.SVGPathSegList),
                        error(paths.ISVGAnimatedPathData._type_of)]))
        """
        prelude = "import korvex.html.dom.svg.paths as paths\n"
        message = MISSING % (SEG, "get_PathSegType")
        chained = ["TypeError", CHAINED, message]
        self.assertEqual([["TypeError", message, None], chained, chained, None, None],
                         run_refused(SEG + ".get_PathSegType", body, prelude))
        arc = PATHS + "BndCs_SVGPathS_C96937C2"
        self.assertEqual([None, ["TypeError", MISSING % (arc, "set_SweepFlag"), None], None, None, None],
                         run_refused(arc + ".set_SweepFlag", body, prelude))
        value = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Svg.BndNs_DataTypes.BndCs_SVGValue_337DE39D"
        got = run_refused(value + ".btp_TypeOf", body, prelude)
        self.assertEqual([CHAINED] * 4, [g[1] for g in got[:4]])
        self.assertIsNone(got[4])


if __name__ == "__main__":
    unittest.main()
