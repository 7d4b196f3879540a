"""The SVG value types through the binding: the value base, angles and
lengths with their units, numbers, points and rectangles, matrices and
their arithmetic, transforms and the aspect ratio, the five value lists
with their item slots, iteration and constructors, the twelve animated
values, and the initialisation of their module."""

import math
import unittest

import _korvex_runtime_probe as probe
import korvex.html as html
import korvex.html.dom as dom
import korvex.html.dom.svg.datatypes as d
from korvex_testing import (CHAINED, MISSING, HandleCase, check_init_failure, error, f32,
                            run_example, run_refused)

NET = "Korvex.Html.Dom.Svg.DataTypes."
CLASS = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Svg.BndNs_DataTypes.BndCs_"
MATRIX = CLASS + "SVGMatri_3B7FDAFF"
TRANSFORM = CLASS + "SVGTrans_84D8D628"
LENGTH = CLASS + "SVGLengt_54D99629"
ANGLE = CLASS + "SVGAngle_711CDAD9"
STRING_LIST = CLASS + "SVGStrin_474CB279"
TRANSFORM_LIST = CLASS + "SVGTrans_6EF01909"
ASPECT = CLASS + "SVGPrese_815EA182"

_interop = html._quibex._interop
_generic = html._quibex._generic


def product(l, r):
    """The affine product of two matrices given as (a, b, c, d, e, f)."""
    a, b, c, d_, e, f = l
    ra, rb, rc, rd, re, rf = r
    return (a * ra + c * rb, b * ra + d_ * rb, a * rc + c * rd, b * rc + d_ * rd,
            a * re + c * rf + e, b * re + d_ * rf + f)


def rotation(degrees):
    r = math.radians(degrees)
    return (math.cos(r), math.sin(r), -math.sin(r), math.cos(r), 0.0, 0.0)


def components(m):
    return (m.a, m.b, m.c, m.d, m.e, m.f)


class Case(HandleCase):

    def mint(self, name):
        return self.minted(NET + name, getattr(d, name))

    def matrix(self, values):
        m = self.mint("SVGMatrix")
        for name, value in zip("abcdef", values):
            setattr(m, name, value)
        return m

    def assertComponents(self, expected, m):
        for name, want, got in zip("abcdef", expected, components(m)):
            self.assertAlmostEqual(want, got, places=4, msg=name)


class Module(Case):

    def test_package_base_and_interface_sets(self):
        self.assertEqual("korvex.html.dom.svg", d.__package__)
        self.assertFalse(hasattr(d, "__path__"))
        self.assertEqual([], [n for n, v in vars(d).items()
                              if callable(v) and not isinstance(v, type)])
        self.assertIs(dom.DOMObject, d.SVGValueType.__base__)
        disposable, iterable = _interop._IDisposableWrapper, _interop._IterableWrapper
        lists = {"SVGLengthList", "SVGNumberList", "SVGPointList", "SVGTransformList"}
        types = [v for v in vars(d).values() if isinstance(v, type)]
        self.assertEqual(26, len(types))
        for t in types:
            with self.subTest(t.__name__):
                if t is not d.SVGValueType:
                    self.assertIs(d.SVGValueType, t.__base__)
                if t.__name__ == "SVGStringList":
                    want = {disposable, _generic._IterableWrapper_CBE911FC, iterable}
                elif t.__name__ in lists:
                    want = {disposable, iterable}
                else:
                    want = {disposable}
                self.assertEqual(want, t.__dict__["_additional_interfaces"])
                self.assertEqual(want, t.__dict__["_implicit_interfaces"])
                self.assertIsNone(t.__dict__["_korvex_clr_host"])
                self.assertIsNone(t.__dict__["_korvex_clr_castable_obj"])

    def test_registered_under_their_dotnet_names(self):
        for t in (v for v in vars(d).values() if isinstance(v, type)):
            with self.subTest(t.__name__):
                name = NET + t.__name__
                found = probe.collection_result("abs", 0, self.kx.new_object(name), self.kx.type_id(name),
                                                dom.DOMObject)
                self.assertIs(t, type(found))

    def test_only_the_two_lists_have_constructors(self):
        for t in (v for v in vars(d).values() if isinstance(v, type)):
            if t in (d.SVGStringList, d.SVGTransformList):
                continue
            with self.subTest(t.__name__):
                self.assertEqual((TypeError, ("type has no available constructor",)), error(t))

    def test_cast_from_is_the_stub(self):
        empty = self.mint("SVGRect")._cast_from(1)
        self.assertEqual((0, None), (empty.status, empty.value))

    def test_a_refused_value_base_refuses_the_derived_types(self):
        value_type = CLASS + "SVGValue_337DE39D"
        found = run_refused(value_type + ".btp_IsAssignable", """
            import korvex.html.dom.svg.datatypes as d
            print(repr([error(d.SVGValueType._type_of), error(d.SVGMatrix._type_of),
                        error(d.SVGStringList)]))
            """)
        message = MISSING % (value_type, "btp_IsAssignable")
        self.assertEqual([["TypeError", message, None]] + [["TypeError", CHAINED, message]] * 2, found)


class Initialisation(unittest.TestCase):

    CASES = [
        ("-1015:korvex.html.dom.svg.datatypes.SVGAngle",
         "Type initialization internal error (-1015) <korvex.html.dom.svg.datatypes.SVGAngle>"),
        ("-1017:korvex.html.dom.svg.datatypes.SVGStringList",
         "Type initialization internal error (-1017) <korvex.html.dom.svg.datatypes.SVGStringList>"),
        ("-1020:korvex.html.dom.svg.datatypes.SVGLength", "Type initialization internal error "
         "(-1020) <korvex.html.dom.svg.datatypes.SVGLength,(injected)>"),
        ("-1022:korvex.html.dom.svg.datatypes",
         "Module initialization internal error (-1022) <korvex.html.dom.svg.datatypes>"),
    ]

    def test_codes_subjects_and_chain(self):
        for fault, text in self.CASES:
            with self.subTest(fault):
                check_init_failure(self, fault, text, "korvex.html.dom.svg.datatypes")


class AnimatedValues(Case):

    # Each animated type: a maker of an accepted value (given the case), the
    # accepted plain values with what .NET logs for them, and the refused
    # values with their errors.
    KINDS = [
        ("SVGAnimatedBoolean", [(True, "true"), (False, "false")],
         [(1, TypeError, "can't build bool from 'int'"), (None, TypeError, "can't build bool from 'NoneType'")]),
        ("SVGAnimatedEnumeration", [(0, "0"), (65535, "65535")],
         [(65536, OverflowError, "value '65536' is out of the UINT16 range"), (-1, OverflowError, None),
          (True, TypeError, "integer argument expected, got 'bool'"),
          (1.0, TypeError, "integer argument expected, got 'float'")]),
        ("SVGAnimatedInteger", [(2 ** 63 - 1, str(2 ** 63 - 1)), (-2 ** 63, str(-2 ** 63))],
         [(2 ** 63, OverflowError, None), (-2 ** 63 - 1, OverflowError, None),
          (False, TypeError, "integer argument expected, got 'bool'")]),
        ("SVGAnimatedNumber", [(0.1, "0.10000000149011612"), (-2.5, "-2.5")],
         [(1, TypeError, "numeric argument expected, got 'int'")]),
        ("SVGAnimatedString", [("x", '"x"'), (None, "null")],
         [(5, TypeError, "can't build String from 'int'")]),
    ]
    WRAPPED = [("SVGAnimatedAngle", "SVGAngle"), ("SVGAnimatedLength", "SVGLength"),
               ("SVGAnimatedLengthList", "SVGLengthList"), ("SVGAnimatedNumberList", "SVGNumberList"),
               ("SVGAnimatedPreserveAspectRatio", "SVGPreserveAspectRatio"),
               ("SVGAnimatedRect", "SVGRect"), ("SVGAnimatedTransformList", "SVGTransformList")]

    def set_calls(self):
        return [c[c.index("set_BaseVal"):] for c in self.kx.calls("set_BaseVal")]

    def test_scalar_kinds_accept_refuse_and_read_back(self):
        for name, accepted, refused in self.KINDS:
            with self.subTest(name):
                animated = self.mint(name)
                for value, logged in accepted:
                    self.kx.clear_calls()
                    animated.base_val = value
                    self.assertEqual(["set_BaseVal(%s)" % logged], self.set_calls())
                    want = f32(value) if isinstance(value, float) else value
                    self.assertEqual(want, animated.base_val)
                    self.assertEqual(want, animated.anim_val)
                    if value is not None:
                        self.assertIs(type(value), type(animated.base_val))
                for value, kind, message in refused:
                    self.kx.clear_calls()
                    found = error(setattr, animated, "base_val", value)
                    self.assertIs(kind, found[0], value)
                    if message is not None:
                        self.assertEqual((message,), found[1])
                    self.assertEqual([], self.kx.calls("set_BaseVal"))

    def test_wrapped_kinds_take_their_class_none_and_nothing_else(self):
        for name, value_name in self.WRAPPED:
            with self.subTest(name):
                animated = self.mint(name)
                first, second = animated.base_val, animated.base_val
                self.assertIs(getattr(d, value_name), type(first))
                self.assertIsNot(first, second)
                self.assertEqual(first, second)
                fresh = self.mint(value_name)
                animated.base_val = fresh
                self.assertEqual(fresh, animated.anim_val)
                animated.base_val = None
                self.assertIsNone(animated.base_val)
                self.assertIsNone(animated.anim_val)
                other = self.mint("SVGNumber" if value_name != "SVGNumber" else "SVGPoint")
                self.kx.clear_calls()
                self.assertEqual((TypeError, ("can't build %s value from '%s'" % (
                    value_name, type(other).__module__ + "." + type(other).__name__),)),
                    error(setattr, animated, "base_val", other))
                self.assertEqual((TypeError, ("can't build %s value from 'int'" % value_name,)),
                                 error(setattr, animated, "base_val", 1))
                self.assertEqual([], self.kx.calls("set_BaseVal"))

    def test_a_value_dotnet_finds_assignable_passes(self):
        # A .NET object that is a length, wrapped as a number.
        self.kx.define_type("Kxs.Test.LengthNumber", base=NET + "SVGLength")
        animated = self.mint("SVGAnimatedLength")
        number = probe.wrap(self.kx.new_generic_object("Kxs.Test.LengthNumber"), d.SVGNumber)
        animated.base_val = number
        self.assertEqual(["set_BaseVal(<Kxs.Test.LengthNumber>)"], self.set_calls())

    def test_deleting_and_assigning_what_cannot_be(self):
        for name in [k[0] for k in self.KINDS] + [w[0] for w in self.WRAPPED]:
            with self.subTest(name):
                animated = self.mint(name)
                self.assertEqual((TypeError, ("the property cannot be deleted",)),
                                 error(delattr, animated, "base_val"))
                self.assertIs(AttributeError, error(setattr, animated, "anim_val", None)[0])
                self.assertIs(AttributeError, error(delattr, animated, "anim_val")[0])


class AnglesAndLengths(Case):

    def test_units_convert_to_user_units(self):
        rows = [("SVGLength", "IN", 1.0, 96.0), ("SVGLength", "CM", 2.54, 96.0),
                ("SVGLength", "MM", 25.4, 96.0), ("SVGLength", "PT", 72.0, 96.0),
                ("SVGLength", "PC", 6.0, 96.0), ("SVGLength", "PX", 5.0, 5.0),
                ("SVGLength", "NUMBER", 7.5, 7.5), ("SVGAngle", "RAD", math.pi, 180.0),
                ("SVGAngle", "GRAD", 200.0, 180.0), ("SVGAngle", "DEG", 90.0, 90.0)]
        for name, unit, number, user in rows:
            with self.subTest(name=name, unit=unit):
                value = self.mint(name)
                cls = getattr(d, name)
                prefix = "SVG_LENGTHTYPE_" if name == "SVGLength" else "SVG_ANGLETYPE_"
                code = getattr(cls, prefix + unit)
                value.new_value_specified_units(code, number)
                self.assertEqual(code, value.unit_type)
                self.assertAlmostEqual(user, value.value, places=3)
                self.assertEqual(f32(number), value.value_in_specified_units)
                value.value = 2.0 * user
                self.assertAlmostEqual(2.0 * number, value.value_in_specified_units, places=4)

    def test_conversion_text_and_refusals_of_the_library(self):
        length = self.mint("SVGLength")
        length.new_value_specified_units(d.SVGLength.SVG_LENGTHTYPE_IN, 1.0)
        length.convert_to_specified_units(unit_type=d.SVGLength.SVG_LENGTHTYPE_CM)
        self.assertEqual(d.SVGLength.SVG_LENGTHTYPE_CM, length.unit_type)
        self.assertAlmostEqual(2.54, length.value_in_specified_units, places=5)
        self.assertEqual("2.54cm", length.value_as_string)
        length.value_as_string = "12pt"
        self.assertEqual((d.SVGLength.SVG_LENGTHTYPE_PT, 16.0), (length.unit_type, length.value))
        self.kx.clear_calls()
        found = error(setattr, length, "value_as_string", None)
        self.assertEqual(["set_ValueAsString(null)"], [c.rsplit(".", 1)[1] for c in self.kx.calls(LENGTH)])
        self.assertIs(RuntimeError, found[0])
        for text in ("12qq", "px"):
            found = error(setattr, length, "value_as_string", text)
            self.assertTrue(found[1][0].startswith("Proxy error(System.FormatException)"), found)
        percent = d.SVGLength.SVG_LENGTHTYPE_PERCENTAGE
        length.new_value_specified_units(percent, 50.0)
        self.assertIs(RuntimeError, error(lambda: length.value)[0])
        self.assertEqual("50%", length.value_as_string)
        self.assertIs(RuntimeError, error(length.convert_to_specified_units, 0)[0])

    def test_keywords_differ_between_the_two(self):
        angle, length = self.mint("SVGAngle"), self.mint("SVGLength")
        angle.new_value_specified_units(new_unit_type=2, value_in_specified_units=45.0)
        self.assertEqual("45deg", angle.value_as_string)
        length.new_value_specified_units(value_in_specified_units=3.0, unit_type=5)
        self.assertEqual("3px", length.value_as_string)
        self.assertIs(TypeError, error(length.new_value_specified_units, new_unit_type=5,
                                       value_in_specified_units=3.0)[0])
        self.assertIs(TypeError, error(angle.new_value_specified_units, unit_type=2,
                                       value_in_specified_units=3.0)[0])

    def test_converters_refuse_before_dotnet(self):
        length = self.mint("SVGLength")
        self.assertRefusedBeforeCall([
            (lambda: length.convert_to_specified_units(65536), OverflowError,
             "value '65536' is out of the UINT16 range"),
            (lambda: length.convert_to_specified_units(True), TypeError, "integer argument expected, got 'bool'"),
            (lambda: setattr(length, "value", 90), TypeError, "numeric argument expected, got 'int'"),
            (lambda: setattr(length, "value_as_string", 5), TypeError, "can't build String from 'int'"),
            (lambda: delattr(length, "value"), TypeError, "the property cannot be deleted"),
        ], reached=LENGTH)
        self.assertIs(AttributeError, error(setattr, length, "unit_type", 1)[0])
        length.value = 90.0
        self.assertEqual(90.0, length.value)

    def test_constants_are_read_on_every_access_and_cannot_be_set(self):
        rows = [(d.SVGAngle, ANGLE, ["UNKNOWN", "UNSPECIFIED", "DEG", "RAD", "GRAD"], "SVG_ANGLETYPE_"),
                (d.SVGLength, LENGTH, ["UNKNOWN", "NUMBER", "PERCENTAGE", "EMS", "EXS", "PX", "CM",
                                       "MM", "IN", "PT", "PC"], "SVG_LENGTHTYPE_"),
                (d.SVGTransform, TRANSFORM, ["UNKNOWN", "MATRIX", "TRANSLATE", "SCALE", "ROTATE",
                                             "SKEWX", "SKEWY"], "SVG_TRANSFORM_"),
                (d.SVGPreserveAspectRatio, ASPECT,
                 ["UNKNOWN", "NONE", "XMINYMIN", "XMIDYMIN", "XMAXYMIN", "XMINYMID", "XMIDYMID",
                  "XMAXYMID", "XMINYMAX", "XMIDYMAX", "XMAXYMAX"], "SVG_PRESERVEASPECTRATIO_")]
        for cls, interop, names, prefix in rows:
            with self.subTest(cls.__name__):
                self.assertEqual(list(range(len(names))), [getattr(cls, prefix + n) for n in names])
                last = prefix + names[-1]
                self.kx.clear_calls()
                getattr(cls, last)
                getattr(self.mint(cls.__name__), last)
                self.assertEqual(["getsa_%s()" % last] * 2,
                                 [c.rsplit(".", 1)[1] for c in self.kx.calls("getsa_")])
                self.kx.lib.kxs_set_static_int(interop.encode(), ("getsa_" + last).encode(), 4242)
                try:
                    self.assertEqual(4242, getattr(cls, last))
                finally:
                    # What the library reports again (the stand-in keeps set values).
                    self.kx.lib.kxs_set_static_int(interop.encode(), ("getsa_" + last).encode(),
                                                   len(names) - 1)
                self.assertIs(TypeError, error(setattr, cls, last, 1)[0])
                self.assertIs(AttributeError, error(setattr, self.mint(cls.__name__), last, 1)[0])
        self.assertEqual([0, 1, 2], [d.SVGPreserveAspectRatio.SVG_MEETORSLICE_UNKNOWN,
                                     d.SVGPreserveAspectRatio.SVG_MEETORSLICE_MEET,
                                     d.SVGPreserveAspectRatio.SVG_MEETORSLICE_SLICE])

    def test_a_refused_binding_refuses_every_constant_read(self):
        found = run_refused(TRANSFORM + ".btp_IsAssignable", """
            import korvex.html.dom.svg.datatypes as d
            print(repr([error(lambda: d.SVGTransform.SVG_TRANSFORM_SKEWY), d.SVGAngle.SVG_ANGLETYPE_RAD]))
            """)
        self.assertEqual([["TypeError", MISSING % (TRANSFORM, "btp_IsAssignable"), None], 3], found)


class NumbersPointsAndRects(Case):

    def test_components_are_single_precision_floats(self):
        class Real(float):
            pass
        rows = [("SVGNumber", "value"), ("SVGPoint", "x"), ("SVGPoint", "y"), ("SVGRect", "x"),
                ("SVGRect", "y"), ("SVGRect", "width"), ("SVGRect", "height"), ("SVGMatrix", "e")]
        for name, prop in rows:
            with self.subTest(name=name, prop=prop):
                obj = self.mint(name)
                setattr(obj, prop, 0.1)
                self.assertEqual(0.10000000149011612, getattr(obj, prop))
                setattr(obj, prop, Real(3.0))
                self.assertEqual(3.0, getattr(obj, prop))
                self.assertEqual((TypeError, ("numeric argument expected, got 'int'",)),
                                 error(setattr, obj, prop, 3))
                self.assertEqual((TypeError, ("the property cannot be deleted",)),
                                 error(delattr, obj, prop))

    def test_a_point_transformed_by_a_matrix(self):
        point = self.mint("SVGPoint")
        point.x, point.y = 3.0, -2.0
        values = (2.0, 0.5, -1.0, 3.0, 4.0, -2.0)
        m = self.matrix(values)
        moved = point.matrix_transform(m)
        again = point.matrix_transform(matrix=m)
        self.assertIs(d.SVGPoint, type(moved))
        self.assertIsNot(moved, again)
        a, b, c, d_, e, f = values
        self.assertEqual((a * 3 + c * -2 + e, b * 3 + d_ * -2 + f), (moved.x, moved.y))
        self.assertEqual((3.0, -2.0), (point.x, point.y))
        self.kx.clear_calls()
        self.assertEqual((TypeError, ("can't build SVGMatrix value from "
                                      "'korvex.html.dom.svg.datatypes.SVGRect'",)),
                         error(point.matrix_transform, self.mint("SVGRect")))
        self.assertEqual([], self.kx.calls("MatrixTransform"))
        self.assertIs(RuntimeError, error(point.matrix_transform, None)[0])
        self.assertEqual(1, len(self.kx.calls("call_000_MatrixTransform(null)")))


class Matrices(Case):

    VALUES = (2.0, 0.5, -1.0, 3.0, 4.0, -2.0)

    def test_each_operation_returns_a_new_matrix_and_leaves_the_receiver(self):
        other = (0.5, 1.0, 2.0, -1.0, 3.0, 5.0)
        rows = [("multiply", lambda: (self.matrix(other),), other),
                ("translate", lambda: (3.0, -4.0), (1, 0, 0, 1, 3.0, -4.0)),
                ("scale", lambda: (2.5,), (2.5, 0, 0, 2.5, 0, 0)),
                ("scale_non_uniform", lambda: (2.0, -3.0), (2.0, 0, 0, -3.0, 0, 0)),
                ("rotate", lambda: (30.0,), rotation(30.0)),
                ("skew_x", lambda: (20.0,), (1, 0, math.tan(math.radians(20.0)), 1, 0, 0)),
                ("skew_y", lambda: (20.0,), (1, math.tan(math.radians(20.0)), 0, 1, 0, 0))]
        for name, args, right in rows:
            with self.subTest(name):
                m = self.matrix(self.VALUES)
                result = getattr(m, name)(*args())
                self.assertIs(d.SVGMatrix, type(result))
                self.assertIsNot(m, result)
                self.assertNotEqual(m, result)
                self.assertComponents(product(self.VALUES, right), result)
                self.assertEqual(self.VALUES, components(m))

    def test_arguments_by_keyword_and_their_refusals(self):
        m = self.matrix(self.VALUES)
        self.assertComponents(product(self.VALUES, (1, 0, 0, 1, 1.0, 2.0)), m.translate(y=2.0, x=1.0))
        self.assertComponents(product(self.VALUES, (1.5, 0, 0, 0.5, 0, 0)),
                              m.scale_non_uniform(scale_factor_y=0.5, scale_factor_x=1.5))
        self.assertComponents(product(self.VALUES, self.VALUES), m.multiply(second_matrix=m))
        self.assertRefusedBeforeCall([
            (lambda: m.translate(1, 2), TypeError, "numeric argument expected, got 'int'"),
            (lambda: m.multiply(self.mint("SVGPoint")), TypeError,
             "can't build SVGMatrix value from 'korvex.html.dom.svg.datatypes.SVGPoint'"),
            (lambda: setattr(m, "a", 1), TypeError, "numeric argument expected, got 'int'"),
            (lambda: delattr(m, "a"), TypeError, "the property cannot be deleted"),
        ], reached=MATRIX + ".call_")
        self.assertIs(TypeError, error(m.translate, 1.0)[0])

    def test_multiply_by_none_hands_dotnet_the_null_handle(self):
        m = self.matrix(self.VALUES)
        self.kx.clear_calls()
        found = error(m.multiply, None)
        self.assertEqual(["call_000_Multiply(null)"], [c.rsplit(".", 1)[1] for c in self.kx.calls(MATRIX)])
        self.assertEqual(RuntimeError, found[0])
        self.assertIn("System.ArgumentNullException", found[1][0])

    def test_a_refused_matrix_breaks_every_matrix_result(self):
        found = run_refused(MATRIX + ".btp_IsAssignable", """
            import korvex.html.dom.svg.datatypes as d, _korvex_runtime_probe as probe
            transform = probe.wrap(kx.new_generic_object("Korvex.Html.Dom.Svg.DataTypes.SVGTransform"),
                                   d.SVGTransform)
            before = kx.live_handles()
            out = [error(lambda: transform.matrix), error(lambda: transform.matrix)]
            out.append(kx.live_handles() - before)
            out.append(error(transform.set_matrix, transform))
            print(repr(out))
            """)
        message = MISSING % (MATRIX, "btp_IsAssignable")
        self.assertEqual([["TypeError", message, None]] * 2 + [0] + [["TypeError", message, None]], found)


class Transforms(Case):

    def test_setters_set_type_matrix_and_angle(self):
        t = self.mint("SVGTransform")
        self.assertEqual((d.SVGTransform.SVG_TRANSFORM_MATRIX, 0.0), (t.type, t.angle))
        self.assertComponents((1, 0, 0, 1, 0, 0), t.matrix)
        about = product(product((1, 0, 0, 1, 10.0, 20.0), rotation(45.0)), (1, 0, 0, 1, -10.0, -20.0))
        rows = [(lambda: t.set_translate(1.5, -2.0), "TRANSLATE", (1, 0, 0, 1, 1.5, -2.0), 0.0),
                (lambda: t.set_translate(ty=-2.0, tx=1.5), "TRANSLATE", (1, 0, 0, 1, 1.5, -2.0), 0.0),
                (lambda: t.set_scale(2.0, 3.0), "SCALE", (2.0, 0, 0, 3.0, 0, 0), 0.0),
                (lambda: t.set_rotate(cy=20.0, cx=10.0, angle=45.0), "ROTATE", about, 45.0),
                (lambda: t.set_skew_x(30.0), "SKEWX", (1, 0, math.tan(math.radians(30.0)), 1, 0, 0), 30.0),
                (lambda: t.set_skew_y(0.1), "SKEWY", (1, math.tan(math.radians(f32(0.1))), 0, 1, 0, 0),
                 0.10000000149011612),
                (lambda: t.set_matrix(self.matrix((2.0, 0.0, 0.0, 2.0, 1.0, 1.0))), "MATRIX",
                 (2.0, 0, 0, 2.0, 1.0, 1.0), 0.0)]
        for call, kind, matrix, angle in rows:
            with self.subTest(kind):
                call()
                self.assertEqual((getattr(d.SVGTransform, "SVG_TRANSFORM_" + kind), angle), (t.type, t.angle))
                self.assertComponents(matrix, t.matrix)

    def test_arguments_pass_in_keyword_order_and_refusals(self):
        t = self.mint("SVGTransform")
        self.kx.clear_calls()
        t.set_rotate(cy=20.0, cx=10.0, angle=45.0)
        t.set_rotate(45.0, 10.0, 20.0)
        self.assertEqual(["call_000_SetRotate(45, 10, 20)"] * 2,
                         [c.rsplit(".", 1)[1] for c in self.kx.calls(TRANSFORM)])
        self.assertRefusedBeforeCall([
            (lambda: t.set_translate(1, 2), TypeError, "numeric argument expected, got 'int'"),
            (lambda: t.set_matrix(self.mint("SVGPoint")), TypeError,
             "can't build SVGMatrix value from 'korvex.html.dom.svg.datatypes.SVGPoint'"),
        ], reached=TRANSFORM + ".call_")
        self.kx.clear_calls()
        self.assertIs(RuntimeError, error(t.set_matrix, None)[0])
        self.assertEqual(["call_000_SetMatrix(null)"], [c.rsplit(".", 1)[1] for c in self.kx.calls(TRANSFORM)])
        for prop in ("type", "matrix", "angle"):
            self.assertIs(AttributeError, error(setattr, t, prop, None)[0])

    def test_aspect_ratio_codes(self):
        ratio = self.mint("SVGPreserveAspectRatio")
        self.assertEqual((d.SVGPreserveAspectRatio.SVG_PRESERVEASPECTRATIO_XMIDYMID,
                          d.SVGPreserveAspectRatio.SVG_MEETORSLICE_MEET), (ratio.align, ratio.meet_or_slice))
        ratio.align, ratio.meet_or_slice = 1, 2
        self.assertEqual((1, 2), (ratio.align, ratio.meet_or_slice))
        self.assertRefusedBeforeCall([
            (lambda: setattr(ratio, "align", 65536), OverflowError, "value '65536' is out of the UINT16 range"),
            (lambda: setattr(ratio, "meet_or_slice", 1.0), TypeError, "integer argument expected, got 'float'"),
            (lambda: delattr(ratio, "align"), TypeError, "the property cannot be deleted"),
        ], reached=ASPECT)
        self.assertIs(OverflowError, error(setattr, ratio, "align", -1)[0])
        self.kx.clear_calls()
        self.assertIs(RuntimeError, error(setattr, ratio, "align", 65535)[0])
        self.assertEqual(["set_Align(65535)"], [c.rsplit(".", 1)[1] for c in self.kx.calls(ASPECT)])


class Lists(Case):

    # Each list: its element type (None: strings) and the interop class.
    LISTS = [("SVGLengthList", "SVGLength"), ("SVGNumberList", "SVGNumber"),
             ("SVGPointList", "SVGPoint"), ("SVGStringList", None), ("SVGTransformList", "SVGTransform")]

    def items(self, element):
        if element is None:
            return ["first", "second"]
        return [self.mint(element), self.mint(element)]

    def test_item_slots_methods_and_iteration(self):
        for name, element in self.LISTS:
            with self.subTest(name):
                lst = self.mint(name)
                first, second = self.items(element)
                self.assertEqual(first, lst.append_item(first))
                lst.insert_item_before(new_item=second, index=0)
                self.assertEqual((2, 2), (lst.length, lst.number_of_items))
                self.assertEqual([second, first], list(lst))
                self.assertEqual(second, lst[0])
                self.assertEqual(first, lst.get_item(index=1))
                self.assertTrue(first in lst)
                if element is None:
                    self.assertIs(str, type(lst[1]))
                    self.assertFalse("third" in lst)
                else:
                    self.assertIs(getattr(d, element), type(lst[1]))
                    self.assertIsNot(lst[1], lst[1])
                    self.assertFalse(self.mint(element) in lst)
                lst[0] = first
                self.assertEqual([first, first], list(lst))
                self.assertEqual(second, lst.replace_item(second, 1))
                self.assertEqual(second, lst.remove_item(1))
                self.assertEqual([first], list(lst))
                self.assertIsNone(lst.clear())
                self.assertEqual(0, lst.length)
                self.assertEqual(second, lst.initialize(new_item=second))
                self.assertEqual([second], list(lst))

    def test_refusals_of_the_slots_and_of_python(self):
        for name, element in self.LISTS:
            with self.subTest(name):
                lst = self.mint(name)
                item = self.items(element)[0]
                lst.append_item(item)
                self.kx.clear_calls()
                rows = [
                    (lambda: lst[-1], OverflowError, ("the index (-1) is out of the UINT64 range",)),
                    (lambda: lst.__setitem__(-1, item), OverflowError,
                     ("the index (-1) is out of the UINT64 range",)),
                    (lambda: lst.__delitem__(0), ValueError, ("elements removing not supported",)),
                    (lambda: lst.__delitem__(-1), ValueError, ("elements removing not supported",)),
                    (lambda: len(lst), TypeError, None),
                    (lambda: lst[0:1], TypeError, None),
                    (lambda: lst.get_item(-1), OverflowError, None),
                    (lambda: lst.remove_item(2 ** 64), OverflowError, None),
                    (lambda: lst.get_item(0.0), TypeError, None),
                    (lambda: lst.clear(1), TypeError, None),
                    (lambda: lst.append_item(5), TypeError, None),
                ]
                for call, kind, args in rows:
                    found = error(call)
                    self.assertIs(kind, found[0])
                    if args is not None:
                        self.assertEqual(args, found[1])
                self.assertEqual([], self.kx.calls(CLASS))
                self.assertEqual((IndexError, ("list index out of range",)), error(lambda: lst[1]))
                self.assertEqual((IndexError, ("list index out of range",)),
                                 error(lst.__setitem__, 1, item))
                self.assertIs(RuntimeError, error(lst.get_item, 1)[0])

    def test_a_refused_enumerable_of_the_element_refuses_its_list(self):
        host = "Korvex.Quibex.Generic.SiApiEnumerable_54D99629"
        found = run_refused(host + ".GetEnumerator", """
            import korvex.html.dom.svg.datatypes as d
            print(repr([error(d.SVGLengthList._type_of), error(d.SVGNumberList._type_of)]))
            """)
        self.assertEqual([["TypeError", CHAINED, MISSING % (host, "GetEnumerator")], None], found)

    def test_string_items_none_and_five(self):
        lst = d.SVGStringList()
        self.kx.clear_calls()
        found = error(lst.append_item, None)
        self.assertEqual(["call_000_AppendItem(null)"], [c.rsplit(".", 1)[1] for c in self.kx.calls(STRING_LIST)])
        self.assertIs(RuntimeError, found[0])
        self.assertEqual((TypeError, ("can't build String from 'int'",)), error(lst.append_item, 5))
        self.assertEqual((TypeError, ("can't build String from 'int'",)), error(lst.__setitem__, 0, 5))

    def test_constructors(self):
        def generator():
            yield "g1"
            yield "g2"
        strings = d.SVGStringList(["a", "b"])
        rows = [(d.SVGStringList, (), []), (d.SVGStringList, (["a", "b"],), ["a", "b"]),
                (d.SVGStringList, (generator(),), ["g1", "g2"]), (d.SVGStringList, ("ab",), ["ab"]),
                (d.SVGStringList, (("x",),), ["x"]), (d.SVGStringList, (strings,), ["a", "b"])]
        for cls, args, items in rows:
            with self.subTest(items=items):
                self.assertEqual(items, list(cls(*args)))
        t1, t2 = self.mint("SVGTransform"), self.mint("SVGTransform")
        self.assertEqual([t1, t2], list(d.SVGTransformList([t1, t2])))
        self.assertEqual([t2], list(d.SVGTransformList(d.SVGTransformList((t2,)))))
        self.assertEqual([], list(d.SVGTransformList()))
        for cls in (d.SVGStringList, d.SVGTransformList):
            with self.subTest(cls.__name__):
                found = error(cls, 5)
                self.assertIs(TypeError, found[0])
                self.assertEqual(2, len(found[1][0]))
                self.assertEqual("can't build IEnumerable value from 'int'", found[1][0][1])
                self.kx.clear_calls()
                self.assertIs(RuntimeError, error(cls, enumerable=None)[0])
                self.assertEqual(1, len(self.kx.calls("ctor_001_%s(null)" % cls.__name__)))
        self.assertEqual("can't build IEnumerable value from 'str'", error(d.SVGTransformList, "ab")[1][0][1])
        found = error(d.SVGTransformList, [t1, 1])
        self.assertIs(RuntimeError, found[0])
        self.assertIn("can't build SVGTransform value from 'int'", found[1][0])


class Example(unittest.TestCase):

    def test_the_values_example_changes_a_width_moves_a_point_and_saves(self):
        out = run_example("svg_values.py")
        self.assertEqual(["width: 50.0 50", "width in user units after setting 1in: 96.0",
                          "animated width: 96.0", "attribute: 1in", "moved point: (100.0, 60.0)",
                          "saved: drawing.svgz True"], out.splitlines())


if __name__ == "__main__":
    unittest.main()
