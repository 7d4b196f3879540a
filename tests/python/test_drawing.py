"""korvex.html.drawing through the binding: colours and their overload
choice by value kind, the unit hierarchy and its factories, the UnitType
constants, page values, brushes down their chain of borrowed members,
matrices, fonts, the drawing factory and the six enumerations; and the
stand-in's arithmetic behind them (colour models, unit conversion, 2x3
matrices)."""

import json
import math
import os
import unittest

import _korvex_runtime_probe as probe
import korvex.html as html
import korvex.html.drawing as d
import korvex.velpaint as velpaint
from korvex_testing import CHAINED, HandleCase, MISSING, f32, run_python, clean_environment, run_refused

NS = "BndNs_Korvex.BndNs_Html.BndNs_Drawing."
COLOR = NS + "BndCs_Color_08650A42"
UNIT = NS + "BndCs_Unit_3371AA58"
NUMERIC = NS + "BndCs_Numeric_D6C89E66"
DIMENSION = NS + "BndCs_Dimensio_CDA636FA"
UNIT_TYPE = NS + "BndCs_UnitType_0B6E7A48"
MARGIN = NS + "BndCs_Margin_BB2B7CAC"
PAGE = NS + "BndCs_Page_B603FA57"
SIZE = NS + "BndCs_Size_706B49DA"
LENGTH_OR_AUTO = NS + "BndCs_LengthOr_2B037D03"
IBRUSH = NS + "BndCs_IBrush_0AAD19A2"
TRANSFORMABLE = NS + "BndCs_ITransfo_C4064DD2"
GRADIENT = NS + "BndCs_IGradien_6475D309"
LINEAR = NS + "BndCs_ILinearG_412E9A5F"
MATRIX = NS + "BndCs_IMatrix_1F0AB649"
FACTORY = NS + "BndCs_IDrawing_480BBA52"
DISPOSABLE = "Korvex.Quibex.Interop.SiApiDisposable"

CONSTANTS = ["EM", "EX", "CH", "REM", "VW", "VH", "VMIN", "VMAX", "CM", "MM", "Q", "IN", "PC",
             "PT", "PX", "DEG", "GRAD", "RAD", "TURN", "S", "MS", "HZ", "K_HZ", "DPI", "DPCM",
             "DPPX", "AUTO", "PERCENTAGE", "INTEGER", "REAL"]


class Case(HandleCase):

    def made(self, net_name, py_type):
        return self.minted("Korvex.Html.Drawing." + net_name, py_type)


class ColorOverloads(Case):

    def test_constructor_choice_by_value_kind(self):
        rows = [
            ((), "ctor_000_Color"),
            ((1.0, 0.5, 0.0), "ctor_001_Color"),
            ((0.1, 0.2, 0.3, 1.0), "ctor_002_Color"),
            ((255, 128, 0), "ctor_003_Color"),
            ((255, 128, 0, 64), "ctor_004_Color"),
            ((256, 0, 0), "ctor_005_Color"),
            ((-1, 0, 0), "ctor_005_Color"),
            ((-1, 0, 0, 300), "ctor_006_Color"),
        ]
        for args, entry in rows:
            with self.subTest(args=args):
                self.kx.clear_calls()
                d.Color(*args)
                self.assertEqual([entry], self.entries(COLOR))
        self.kx.clear_calls()
        d.Color(red=0.1, green=0.2, blue=0.3, alpha=1.0)
        self.assertEqual(["ctor_002_Color"], self.entries(COLOR))

    def test_constructor_refusals_list_seven_texts(self):
        for args in [(1, 0.5, 0), (True, False, True), (2 ** 31, 0, 0), ("a", 0, 0)]:
            with self.subTest(args=args):
                self.kx.clear_calls()
                with self.assertRaises(TypeError) as caught:
                    d.Color(*args)
                texts = caught.exception.args[0]
                self.assertEqual(7, len(texts))
                self.assertEqual("function takes at most 0 arguments (3 given)", texts[0])
                self.assertEqual([], self.calls(COLOR))
        with self.assertRaises(TypeError) as caught:
            d.Color(True, False, True)
        self.assertEqual(["numeric argument expected, got 'bool'"] * 2 +
                         ["integer argument expected, got 'bool'"] * 4, caught.exception.args[0][1:])
        with self.assertRaises(TypeError):
            d.Color(red=0.1, green=0.2, bleu=0.3)

    def test_from_rgb_groups(self):
        rows = [
            ("from_rgb", (255, 255, 255), "call_000_FromRgb"),
            ("from_rgb", (300, 0, 0), "call_001_FromRgb"),
            ("from_rgb", (1.0, 1.0, 1.0), "call_002_FromRgb"),
            ("from_rgba", (1, 2, 3, 4), "call_000_FromRgba"),
            ("from_rgba", (1, 2, 3, -4), "call_001_FromRgba"),
            ("from_rgba", (1.0, 2.0, 3.0, 4.0), "call_002_FromRgba"),
        ]
        for name, args, entry in rows:
            with self.subTest(name=name, args=args):
                self.kx.clear_calls()
                self.assertIs(d.Color, type(getattr(d.Color, name)(*args)))
                self.assertEqual([entry], self.entries(COLOR))
        for args in [(1, 0.5, 0), (True, 0, 0), (2 ** 31, 0, 0)]:
            with self.subTest(refused=args):
                with self.assertRaises(TypeError) as caught:
                    d.Color.from_rgb(*args)
                self.assertEqual(3, len(caught.exception.args[0]))

    def test_single_factories_and_their_converters(self):
        self.kx.clear_calls()
        d.Color.from_uint(4294967295)
        d.Color.from_int(-1)
        d.Color.from_string(None)
        d.Color.from_gray(1.0)
        self.assertEqual(["call_000_FromUint(4294967295)", "call_000_FromInt(-1)",
                          "call_000_FromString(null)", "call_000_FromGray(1)"], self.calls(COLOR))
        self.assertRefusedBeforeCall([
            (lambda: d.Color.from_uint(2 ** 32), OverflowError,
             "value '4294967296' is out of the UINT32 range"),
            (lambda: d.Color.from_int(2 ** 31), OverflowError,
             "value '2147483648' is out of the INT32 range"),
            (lambda: d.Color.from_gray(1), TypeError, "numeric argument expected, got 'int'"),
            (lambda: d.Color.from_hsl(1, 2, 3), TypeError, "numeric argument expected, got 'int'"),
        ])

    def test_instance_members(self):
        c = d.Color(1.0, 0.5, 0.0)
        self.assertIsNot(c, c.with_alpha(0.5))
        self.assertIs(d.Color, type(c.get_complementary()))
        components = c.convert(d.ColorModel.HSL)
        self.assertIs(d.IColorComponents, type(components))
        self.assertIs(d.Color, type(components.to_color()))
        self.assertRefusedBeforeCall([
            (lambda: c.with_alpha(1), TypeError, "numeric argument expected, got 'int'"),
            (lambda: c.convert(1), TypeError, "can't build ColorModel value from 'int'"),
            (lambda: components.to_string(1, 0, 2), TypeError, "can't build bool from 'int'"),
            (d.IColorComponents, TypeError, "type has no available constructor"),
        ])
        with self.assertRaises(AttributeError):
            c.red = 1.0
        empty = c._cast_from(None)
        self.assertEqual((0, None), (empty.status, empty.value))


class ColorArithmetic(Case):
    """The stand-in's colours: components, packed integers, texts, models."""

    def test_components_of_each_constructor_kind(self):
        rows = [
            (d.Color(1.0, 0.5, 0.0), (1.0, 0.5, 0.0, 1.0)),
            (d.Color(255, 51, 0, 0), (1.0, 0.2, 0.0, 0.0)),
            (d.Color(300, -5, 51), (1.0, 0.0, 0.2, 1.0)),
            (d.Color.from_uint(0x80FF0033), (1.0, 0.0, 0.2, 128 / 255)),
            (d.Color.from_gray(0.25), (0.25, 0.25, 0.25, 1.0)),
            (d.Color.from_string("#ff8000"), (1.0, 128 / 255, 0.0, 1.0)),
        ]
        for c, expected in rows:
            with self.subTest(expected=expected):
                for got, want in zip((c.red, c.green, c.blue, c.alpha), expected):
                    self.assertAlmostEqual(want, got, places=6)

    def test_packed_integers_and_texts(self):
        c = d.Color.from_uint(0x80FF0033)
        self.assertEqual(0x80FF0033, c.to_uint())
        self.assertEqual(0x80FF0033 - 2 ** 32, c.to_int())
        self.assertEqual("#FF0033", c.to_rgb_hex_string())
        self.assertEqual("#FF003380", c.to_rgba_hex_string())
        self.assertEqual("rgb(255, 0, 51)", c.to_rgb_string())
        self.assertEqual("red", d.Color(255, 0, 0).to_name())
        self.assertEqual(0xFFFF0000, d.Color.from_string("red").to_uint())

    def test_hsl_round_trip(self):
        c = d.Color.from_hsl(120.0, 1.0, 0.25)
        self.assertEqual("#008000", c.to_rgb_hex_string())
        self.assertAlmostEqual(120.0, c.get_hue(), places=3)
        self.assertAlmostEqual(1.0, c.get_saturation(), places=5)
        self.assertAlmostEqual(0.25, c.get_luminosity(), places=5)
        self.assertEqual("#800080", c.get_complementary().to_rgb_hex_string())
        self.assertEqual("#00FF00", c.with_luminosity(0.5).to_rgb_hex_string())
        hsl = c.convert(d.ColorModel.HSL)
        self.assertEqual(d.ColorModel.HSL, hsl.model)
        self.assertEqual([120.0, 1.0, 0.25], [round(x, 4) for x in hsl.components])
        self.assertEqual("#008000", hsl.to_color().to_rgb_hex_string())


class Units(Case):

    def test_factories_return_exactly_their_types(self):
        rows = [("from_centimeters", d.Length), ("from_pixels", d.Length),
                ("from_degrees", d.Angle), ("from_turns", d.Angle), ("from_seconds", d.Time),
                ("from_kilo_hertz", d.Frequency), ("from_dots_per_pixel", d.Resolution)]
        for name, cls in rows:
            with self.subTest(name):
                self.assertIs(cls, type(getattr(d.Unit, name)(1.5)))
        # Static: through a subclass and by keyword.
        self.assertIs(d.Length, type(d.Length.from_inches(1.0)))
        self.assertIs(d.Length, type(d.Unit.from_inches(value=1.0)))
        self.assertRefusedBeforeCall([
            (lambda: d.Unit.from_pixels(10), TypeError, "numeric argument expected, got 'int'"),
            (d.Length, TypeError, "type has no available constructor"),
        ])

    def test_conversions(self):
        inch = d.Unit.from_inches(1.0)
        rows = [(d.UnitType.PX, 96.0), (d.UnitType.PT, 72.0), (d.UnitType.CM, 2.54),
                (d.UnitType.MM, 25.4), (d.UnitType.IN, 1.0)]
        for unit, value in rows:
            self.assertAlmostEqual(value, inch.get_value(unit_type=unit), places=9)
        self.assertEqual(1.0, inch.get_value())
        self.assertEqual(d.UnitType.IN, inch.unit_type)
        self.assertEqual(-1, d.Unit.from_points(71.0).compare_to(inch))
        self.assertTrue(d.Unit.from_pixels(96.0).equals(inch))

    def test_get_value_group(self):
        length = d.Unit.from_pixels(1.0)
        self.kx.clear_calls()
        length.get_value()
        length.get_value(d.UnitType.PX)
        self.assertEqual(["call_000_GetValue", "call_001_GetValue"], self.entries(NUMERIC))
        with self.assertRaises(TypeError) as caught:
            length.get_value(1.0)
        self.assertEqual(["function takes at most 0 arguments (1 given)",
                          "can't build UnitType value from 'float'"], caught.exception.args[0])
        self.assertRefusedBeforeCall([
            (lambda: length.equals(3.0), TypeError, "can't build Unit value from 'float'"),
            (lambda: length.compare_to(1), TypeError, "can't build Numeric value from 'int'"),
        ])

    def test_hierarchy(self):
        self.assertEqual([d.Angle, d.Dimension, d.Numeric, d.Unit, object], list(d.Angle.__mro__))
        self.assertFalse(issubclass(d.Angle, d.Frequency))
        with self.assertRaises(TypeError):
            type("Mine", (d.Angle,), {})


class UnitTypeConstants(Case):

    def test_thirty_constants_in_order_each_read_anew(self):
        self.assertEqual(CONSTANTS, [n for n in d.UnitType.__dict__ if n.isupper()][-30:])
        self.assertEqual(CONSTANTS, list(d.UnitType.__dict__)[-30:])
        self.kx.clear_calls()
        a, b = d.UnitType.PX, d.UnitType.PX
        self.assertIsNot(a, b)
        self.assertIs(d.UnitType, type(a))
        self.assertEqual(a, b)                 # .NET equality
        self.assertNotEqual(d.UnitType.PX, d.UnitType.PT)
        self.assertEqual(["getsa_Px", "getsa_Px", "getsa_Px", "getsa_Pt"], self.entries(UNIT_TYPE))
        self.assertEqual(a, d.UnitType.EM.PX)  # through an instance
        self.assertFalse(hasattr(d.UnitType, "KHZ"))

    def test_constants_are_read_only(self):
        with self.assertRaises(TypeError):
            d.UnitType.PX = None
        with self.assertRaises(AttributeError):
            d.UnitType.EM.PX = None
        with self.assertRaises(TypeError):
            d.UnitType()

    def test_cast_from_and_equals(self):
        px = d.UnitType.PX
        self.assertRefusedBeforeCall([
            (lambda: px._cast_from(3), TypeError,
             "_cast_from() expects a .Net Type argument, got a int object"),
            (lambda: px.equals(1), TypeError, "can't build UnitType value from 'int'"),
        ], reached=UNIT_TYPE)
        self.assertFalse(px.equals(None))
        # Status 0 gives no object; another status the object .NET handed
        # out, if any; -1 without an exception is such a status.
        rows = [(0, False, False), (-1, True, False), (7, False, True), (7, True, False)]
        for status, null_out, has_value in rows:
            with self.subTest(status=status, null_out=null_out):
                self.kx.script_status(UNIT_TYPE, "btp_CastFrom", status, null_out)
                got = px._cast_from(px.get_type())
                self.assertEqual((status, has_value), (got.status, got.value is not None))
        self.kx.raise_on(UNIT_TYPE, "btp_CastFrom", "System.InvalidCastException", "no")
        with self.assertRaises(RuntimeError):
            px._cast_from(px.get_type())

    def test_a_failed_constant_fails_the_import_and_keeps_the_earlier_ones(self):
        code = r'''
import ctypes, importlib.util, json
try:
    import korvex.html
    print("imported")
except ImportError as e:
    cause = e.__cause__
    found = importlib.util.find_spec("korvex.html")
    lib = ctypes.PyDLL(found.origin)
    t = ctypes.cast(ctypes.addressof(ctypes.c_char.in_dll(lib, "bndPy_tyds_2B9AD560_UnitType")),
                    ctypes.py_object).value
    print(json.dumps([str(e), str(cause), [n for n in t.__dict__ if n.isupper()]]))
'''
        proc = run_python(code, clean_environment(
            KORVEX_INIT_FAULT="-1020:korvex.html.drawing.UnitType,PX"))
        top, cause, names = json.loads(proc.stdout.strip().splitlines()[-1])
        self.assertIn("(-1006)", top)
        self.assertEqual("Type initialization internal error (-1020) "
                         "<korvex.html.drawing.UnitType,PX>", cause)
        self.assertEqual(CONSTANTS[:CONSTANTS.index("PX")], names)


class PageValues(Case):

    def test_margin_overloads(self):
        length = d.Unit.from_pixels(1.0)
        rows = [((), {}, "ctor_000_Margin()"),
                ((5,), {}, "ctor_001_Margin(5)"),
                ((), {"any_margin": 5}, "ctor_001_Margin(5)"),
                ((None,), {}, "ctor_002_Margin(null)"),
                ((1, 2, 3, 4), {}, "ctor_003_Margin(1, 2, 3, 4)"),
                ((), {"top": 1, "left": 2, "right": 3, "bottom": 4}, "ctor_003_Margin(2, 1, 3, 4)"),
                ((None, None, None, None), {}, "ctor_004_Margin(null, null, null, null)")]
        for args, kwargs, entry in rows:
            with self.subTest(args=args, kwargs=kwargs):
                self.kx.clear_calls()
                d.Margin(*args, **kwargs)
                self.assertEqual([entry], self.calls(MARGIN))
        self.kx.clear_calls()
        d.Margin(length)
        self.assertEqual(["ctor_002_Margin"], self.entries(MARGIN))

    def test_refused_mixtures_list_every_overload(self):
        length = d.Unit.from_pixels(1.0)
        rows = [(d.Margin, (1, 2), 5), (d.Margin, (1, length, 3, 4), 5),
                (d.Margin, (2 ** 31,), 5), (d.Size, (2.5, 3), 3), (d.Size, (True, 1), 3),
                (d.Size, (1, length), 3), (d.Page, (1,), 4), (d.LengthOrAuto, (1,), 2)]
        # The subtests name their rows by index: a subtest keeps its parameters.
        for row, (cls, args, count) in enumerate(rows):
            with self.subTest(row=row):
                with self.assertRaises(TypeError) as caught:
                    cls(*args)
                self.assertEqual(count, len(caught.exception.args[0]))
        with self.assertRaises(TypeError) as caught:
            d.Margin(2 ** 31)
        self.assertIn("value '2147483648' is out of the INT32 range", caught.exception.args[0])
        with self.assertRaises(TypeError) as caught:
            d.Size(2.5, 3)
        self.assertEqual(["function takes at most 0 arguments (2 given)",
                          "integer argument expected, got 'float'",
                          "can't build Length value from 'float'"], caught.exception.args[0])

    def test_page_and_size_overloads(self):
        size, margin = d.Size(100, 50), d.Margin()
        rows = [((size, margin), {}, "ctor_000_Page"), ((size,), {}, "ctor_001_Page"),
                ((), {"margin": margin}, "ctor_002_Page"), ((margin,), {}, "ctor_002_Page"),
                ((None,), {}, "ctor_001_Page"), ((), {}, "ctor_003_Page")]
        for row, (args, kwargs, entry) in enumerate(rows):
            with self.subTest(row=row):
                self.kx.clear_calls()
                d.Page(*args, **kwargs)
                self.assertEqual([entry], self.entries(PAGE))
        length = d.Unit.from_pixels(1.0)
        self.kx.clear_calls()
        d.Size(length, length)
        d.LengthOrAuto(None)
        self.assertEqual(["ctor_002_Size"], self.entries(SIZE))
        self.assertEqual(["ctor_001_LengthOrAuto(null)"], self.calls(LENGTH_OR_AUTO))

    def test_properties(self):
        margin = d.Margin(1, 2, 3, 4)
        top = margin.top
        self.assertIs(d.LengthOrAuto, type(top))
        self.assertIsNot(top, margin.top)
        size = d.Size(100, 50)
        self.kx.clear_calls()
        size.width = None
        self.assertEqual(["set_Width(null)"], self.calls(SIZE))
        self.assertRefusedBeforeCall([
            (lambda: setattr(size, "width", 1), TypeError, "can't build Length value from 'int'"),
            (lambda: top.equals(1), TypeError, "can't build Unit value from 'int'"),
            (lambda: delattr(size, "width"), TypeError, "the property cannot be deleted"),
        ])
        # Margin(1, 2, 3, 4): the top is 2 pixels, until it is set to auto.
        self.assertEqual((False, d.UnitType.PX), (top.is_auto, top.unit_type))
        self.assertEqual([True, False, True], [top.equals(d.Unit.from_pixels(2.0)),
                                               top.equals(d.Unit.from_pixels(1.0)),
                                               top.equals(d.Unit.from_points(1.5))])
        self.assertIsNone(top.set_auto())
        with self.assertRaises(TypeError):
            top.set_auto(1)
        self.assertEqual((True, d.UnitType.AUTO), (top.is_auto, top.unit_type))
        self.assertTrue(top.equals(d.LengthOrAuto()))
        self.assertFalse(top.equals(d.Unit.from_pixels(2.0)))


class Brushes(Case):

    def test_borrowed_properties_call_the_lender(self):
        brush = self.made("ILinearGradientBrush", d.ILinearGradientBrush)
        self.kx.clear_calls()
        brush.spread_mode
        brush.type
        brush.blend_factors
        brush.angle
        self.assertEqual(["get_SpreadMode"], self.entries(TRANSFORMABLE))
        self.assertEqual(["get_Type"], self.entries(IBRUSH))
        self.assertEqual(["get_BlendFactors"], self.entries(GRADIENT))
        self.assertEqual(["get_Angle"], self.entries(LINEAR))
        self.assertEqual(["rect", "angle", "interpolation_colors", "blend_positions",
                          "blend_factors", "transformation_matrix", "spread_mode", "type"],
                         [n for n, v in vars(d.ILinearGradientBrush).items()
                          if type(v).__name__ == "getset_descriptor"])

    def test_float32_and_converters(self):
        brush = self.made("ITextureBrush", d.ITextureBrush)
        brush.opacity = 0.1
        self.assertEqual(0.10000000149011612, brush.opacity)
        self.kx.clear_calls()
        brush.transformation_matrix = None
        brush.spread_mode = d.SpreadMode.TILE_FLIP_X | d.SpreadMode.TILE_FLIP_Y
        self.assertEqual(["set_TransformationMatrix(null)", "set_SpreadMode(3)"],
                         self.calls(TRANSFORMABLE))
        self.assertRefusedBeforeCall([
            (lambda: setattr(brush, "opacity", 1), TypeError, "numeric argument expected, got 'int'"),
            (lambda: setattr(brush, "spread_mode", 1), TypeError,
             "can't build SpreadMode value from 'int'"),
            (lambda: setattr(brush, "transformation_matrix", 1), TypeError,
             "can't build IMatrix value from 'int'"),
        ])

    def test_interface_sets_and_disposal(self):
        I = html._quibex._interop._IDisposableWrapper
        self.assertEqual({d.IGradientBrush, d.ITransformableBrush, d.IBrush, I},
                         d.ILinearGradientBrush.__dict__["_implicit_interfaces"])
        self.assertEqual({I}, d.IBrush.__dict__["_additional_interfaces"])
        for t in (d.IMatrix, d.Color, d.Length, d.IInterpolationColor):
            self.assertNotIn("_additional_interfaces", t.__dict__)
        self.assertFalse(hasattr(d.IInterpolationColor, "__enter__"))
        self.assertFalse(hasattr(d.IMatrix, "__enter__"))
        brush = self.made("ISolidBrush", d.ISolidBrush)
        with brush as b:
            self.assertIs(brush, b)
        self.assertIsNotNone(brush.type)

    def test_a_refused_lender_fails_every_borrower(self):
        got = run_refused(GRADIENT + ".get_BlendFactors", """
            import korvex.html.drawing as d
            print(repr([error(d.ILinearGradientBrush._type_of), error(d.IGradientBrush._type_of),
                        error(d.ISolidBrush._type_of)]))
        """)
        message = MISSING % (GRADIENT, "get_BlendFactors")
        self.assertEqual([["TypeError", CHAINED, message], ["TypeError", message, None], None], got)


class Matrices(Case):

    def matrix(self):
        return self.made("IMatrix", d.IMatrix)

    def test_groups_longer_form_first(self):
        m = self.matrix()
        self.kx.clear_calls()
        m.scale(2.0, 3.0)
        m.scale(2.0, 3.0, d.WebMatrixOrder.PREPEND)
        m.scale(scale_x=2.0, scale_y=3.0, order=d.WebMatrixOrder.APPEND)
        with self.assertRaises(RuntimeError):   # .NET refuses a null matrix
            m.multiply(None)
        m.rotate_at(1.0, velpaint.PointF(1.0, 2.0))
        self.assertEqual(["call_001_Scale(2, 3)", "call_000_Scale(2, 3, 1)", "call_000_Scale(2, 3, 0)",
                          "call_001_Multiply(null)"], self.calls(MATRIX)[:4])
        self.assertEqual(["call_001_RotateAt"], self.entries(MATRIX)[4:])
        with self.assertRaises(TypeError) as caught:
            m.scale(2, 3)
        self.assertEqual(2, len(caught.exception.args[0]))
        with self.assertRaises(TypeError) as caught:
            m.multiply(m, 1)
        self.assertEqual(["can't build WebMatrixOrder value from 'int'",
                          "function takes at most 1 argument (2 given)"], caught.exception.args[0])

    def test_arithmetic(self):
        m = self.matrix()
        m.reset()
        m.scale(2.0, 3.0)
        m.translate(10.0, 20.0)
        self.assertEqual([2.0, 0.0, 0.0, 3.0, 20.0, 60.0], list(m.get_elements()))
        p = m.transform_point(velpaint.PointF(1.0, 1.0))
        self.assertEqual((22.0, 63.0), (p.x, p.y))
        r = m.transform_rectangle(velpaint.RectangleF(0.0, 0.0, 1.0, 1.0))
        self.assertEqual((20.0, 60.0, 2.0, 3.0), (r.x, r.y, r.width, r.height))
        copy = m.clone()
        m.invert()
        self.assertEqual([0.5, 0.0, 0.0, round(1 / 3, 7), -10.0, -20.0],
                         [round(x, 7) for x in m.get_elements()])
        m.multiply(copy)
        self.assertTrue(m.is_identity)
        m.m11 = 0.1
        self.assertEqual(0.10000000149011612, m.m11)
        self.assertFalse(m.is_identity)

    def test_elements_beyond_the_single_range(self):
        # Sums beyond the largest Single narrow as .NET narrows them: to the
        # nearest float below halfway to 2**128, to an infinity from there.
        largest = f32(3.4028234663852886e38)
        for first, second, expected in ((largest, f32(1e31), largest),
                                        (largest, largest / 2, math.inf),
                                        (-largest, -largest / 2, -math.inf)):
            with self.subTest(second=second):
                m = self.matrix()
                m.reset()
                m.translate(first, 0.0)
                m.translate(second, 0.0)
                self.assertEqual(expected, m.m31)
                self.assertEqual(expected, m.get_elements()[4])

    def test_transform_points_writes_into_what_it_is_given(self):
        m = self.matrix()
        m.reset()
        m.translate(1.0, 2.0)
        m.scale(2.0, 3.0, d.WebMatrixOrder.APPEND)
        points = [velpaint.PointF(1.0, 1.0), velpaint.PointF(0.0, 0.0)]
        self.assertIsNone(m.transform_points(points))
        self.assertEqual([(4.0, 9.0), (2.0, 6.0)], [(p.x, p.y) for p in points])
        # A .NET array is transformed where it is.
        array = self.kx.gn_new("2A1D6ECF", "array", ["(1, 1)"])
        wrapper = probe.wrap(array, html._quibex._interop._ArrayWrapper)   # owns the handle
        # (The stand-in keeps points as their text: a string array's
        # enumerator walks them.)
        texts = probe.wrap(self.kx.lib.kxs_share_handle(array),
                           html._quibex._generic._ArrayWrapper_CBE911FC)
        walking = iter(texts)
        m.transform_points(wrapper)
        self.assertEqual('["(4, 9)"]', self.kx.gn_items(array))
        # It has changed under an enumerator opened before.
        with self.assertRaises(RuntimeError) as caught:
            next(walking)
        self.assertIn("Collection was modified", str(caught.exception))
        del wrapper, texts, walking
        # A tuple (or any sequence .NET cannot write into) would lose the
        # points: it is refused before the call.
        kept = (velpaint.PointF(1.0, 1.0),)
        self.assertRefusedBeforeCall(
            [(lambda v=v: m.transform_points(v), TypeError, "can't build Array value from '%s'" % name)
             for v, name in [(kept, "tuple"), (iter(points), "list_iterator"), ("ab", "str")]],
            reached="TransformPoints")
        self.assertEqual((1.0, 1.0), (kept[0].x, kept[0].y))


class FontAndFactory(Case):

    def test_font(self):
        font = self.made("ITrueTypeFont", d.ITrueTypeFont)
        self.assertIsInstance(font.get_ascent(12.0), float)
        with self.assertRaises(TypeError) as caught:
            font.get_ascent(12)
        self.assertEqual(("numeric argument expected, got 'int'",), caught.exception.args)
        self.assertIsInstance(font.style, d.WebFontStyle)

    def test_create_matrix_group(self):
        factory = self.made("IDrawingFactory", d.IDrawingFactory)
        m = factory.create_matrix()
        self.kx.clear_calls()
        self.assertIs(d.IMatrix, type(factory.create_matrix(m)))
        factory.create_matrix(None)
        factory.create_matrix(1.0, 0.0, 0.0, 1.0, 0.0, 0.0)
        factory.create_matrix()
        self.assertEqual(["call_000_CreateMatrix", "call_000_CreateMatrix", "call_001_CreateMatrix",
                          "call_002_CreateMatrix"], self.entries(FACTORY))
        with self.assertRaises(TypeError) as caught:
            factory.create_matrix(1, 0, 0, 1, 0, 0)
        self.assertEqual(3, len(caught.exception.args[0]))

    def test_texture_brush_keeps_its_bytes_and_stops_keep_their_colour(self):
        factory = self.made("IDrawingFactory", d.IDrawingFactory)
        for data in (b"\x89PNG", bytearray(b"\x89PNG"), memoryview(b"\x89PNG")):
            with self.subTest(type(data).__name__):
                with factory.create_texture_brush(data) as brush:
                    self.assertIs(d.ITextureBrush, type(brush))
                    self.assertEqual(b"\x89PNG", brush.image)
                    self.assertEqual(d.BrushType.TEXTURE, brush.type)
        with self.assertRaises(TypeError) as caught:
            factory.create_texture_brush("png")
        self.assertEqual(("can't build byte[] from 'str'",), caught.exception.args)
        red = velpaint.Color.from_argb(0xFFFF0000)
        stop = factory.create_interpolation_color(red, 0.5)
        self.assertEqual((red, 0.5), (stop.color, stop.position))
        solid = factory.create_solid_brush(red)
        self.assertEqual((red, d.BrushType.SOLID), (solid.color, solid.type))
        gradient = factory.create_linear_gradient_brush(
            velpaint.RectangleF(0.0, 0.0, 10.0, 10.0), [stop, stop])
        self.assertEqual(2, len(gradient.interpolation_colors))
        self.assertEqual(10.0, gradient.rect.width)


class Enumerations(Case):

    def test_members_and_refusals(self):
        self.assertEqual(14, d.WebImageFormat.UNKNOWN)
        self.assertEqual(8, d.ColorModel.OKLCH)
        self.assertEqual(d.SpreadMode.TILE_FLIP_XY, d.SpreadMode.TILE_FLIP_X | d.SpreadMode.TILE_FLIP_Y)
        m = self.made("IMatrix", d.IMatrix)
        for value, name in [(1, "int"), (True, "bool"), (None, "NoneType")]:
            with self.subTest(name):
                with self.assertRaises(TypeError) as caught:
                    m.rotate(1.0, value)
                self.assertEqual("can't build WebMatrixOrder value from '%s'" % name,
                                 caught.exception.args[0][0])

    def test_an_unknown_value_from_dotnet_comes_back(self):
        brush = self.made("ITextureBrush", d.ITextureBrush)
        self.kx.queue(TRANSFORMABLE, "get_SpreadMode", 9)
        got = brush.spread_mode
        self.assertIsInstance(got, d.SpreadMode)
        self.assertEqual(9, got)

    def test_module(self):
        self.assertEqual("korvex.html", d.__package__)
        self.assertFalse(hasattr(d, "__path__"))


class Guards(unittest.TestCase):

    def test_static_factories_check_before_parsing(self):
        got = run_refused(COLOR + ".call_000_ToRgbHexString", """
            import korvex.html.drawing as d
            print(repr([error(d.Color.from_hsl, 1, 2, 3), error(d.Color.from_rgb, 1.0, 2, 3)]))
        """)
        message = MISSING % (COLOR, "call_000_ToRgbHexString")
        self.assertEqual([["TypeError", message, None]] * 2, got)

    def test_an_enumeration_that_failed_to_bind_still_converts(self):
        spread = NS + "BndCs_SpreadMo_DFA6F966"
        got = run_refused(spread + ".btp_GetType", """
            import korvex.html.drawing as d
            import _korvex_runtime_probe as probe
            brush = probe.wrap(kx.new_generic_object("Korvex.Html.Drawing.ITextureBrush"),
                               d.ITextureBrush)
            print(repr([error(d.SpreadMode._type_of), error(setattr, brush, "spread_mode",
                                                             d.SpreadMode.CLAMP),
                        (lambda r: (r.status, r.value))(d.SpreadMode.CLAMP._cast_from(1))]))
        """)
        self.assertEqual([["TypeError", MISSING % (spread, "btp_GetType"), None], None, (0, None)],
                         got)

    def test_the_unit_chain(self):
        got = run_refused(UNIT + ".get_UnitType", """
            import korvex.html.drawing as d
            print(repr([error(d.Angle._type_of), error(d.Dimension._type_of),
                        error(d.Numeric._type_of), error(d.Unit._type_of),
                        error(d.Unit.from_degrees, 1.0), error(d.UnitType._type_of)]))
        """)
        message = MISSING % (UNIT, "get_UnitType")
        chained = ["TypeError", CHAINED, message]
        self.assertEqual([chained, chained, chained, ["TypeError", message, None],
                          ["TypeError", message, None], None], got)


if __name__ == "__main__":
    unittest.main()
