"""The CSS object model through the binding: the module's initialisation,
primitive values and their unit types, value lists, the style declaration
with its 125 CSS 2 properties, rules and rule lists, style sheets and media
lists, and the style access of documents, elements and views."""

import ctypes
import sys
import unittest

import korvex.html as html
import korvex.html.dom as dom
import korvex.html.dom.css as css
import korvex.html.dom.views as views
from korvex_testing import CHAINED, HandleCase, MISSING, f32, run_example, run_python, run_refused, clean_environment

NS = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Css."
CSS2 = NS + "BndCs_ICSS2Pro_CF700827"
DECLARATION = NS + "BndCs_ICSSStyl_FB5B734F"
RULE = NS + "BndCs_ICSSRule_32CE5C30"
RULE_LIST = NS + "BndCs_ICSSRule_78FFD779"
STYLE_SHEET = NS + "BndCs_IStyleSh_DF6633E2"
CSS_STYLE_SHEET = NS + "BndCs_ICSSStyl_C449AE2E"
MEDIA_LIST = NS + "BndCs_IMediaLi_5192735D"
VALUE = NS + "BndCs_CSSValue_DE8290E0"
PRIMITIVE = NS + "BndCs_CSSPrimi_5F133222"
VALUE_LIST = NS + "BndCs_CSSValue_24F3FA6E"
VIEW = NS + "BndCs_IViewCSS_3934943C"
DOCUMENT_STYLE = NS + "BndCs_IDocumen_6F3AEBA4"
DOCUMENT_CSS = NS + "BndCs_IDocumen_039E8991"
ABSTRACT_VIEW = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Views.BndCs_IAbstrac_1F56034C"

# The CSS 2 properties in the order of the declaration's and the interface's tables.
CSS2_NAMES = """
    azimuth background background_attachment background_color background_image
    background_position background_repeat border border_collapse border_color border_spacing
    border_style border_top border_right border_bottom border_left border_top_color
    border_right_color border_bottom_color border_left_color border_top_style border_right_style
    border_bottom_style border_left_style border_top_width border_right_width border_bottom_width
    border_left_width border_width bottom caption_side clear clip color content counter_increment
    counter_reset cue cue_after cue_before cursor direction display elevation empty_cells float
    font font_family font_size font_size_adjust font_stretch font_style font_variant font_weight
    grid_template_columns grid_template_rows grid_template_areas height left letter_spacing
    line_height list_style list_style_image list_style_position list_style_type margin margin_top
    margin_right margin_bottom margin_left marker_offset marks max_height max_width min_height
    min_width orphans outline outline_color outline_style outline_width overflow padding
    padding_top padding_right padding_bottom padding_left page page_break_after page_break_before
    page_break_inside pause pause_after pause_before pitch pitch_range play_during position quotes
    richness right size speak speak_header speak_numeral speak_punctuation speech_rate stress
    table_layout text_align text_decoration text_indent text_shadow text_transform top
    unicode_bidi vertical_align visibility voice_family volume white_space widows width
    word_spacing z_index""".split()

# The module's attributes in the order the initialisation adds them: the
# enumeration, then the types in character-code order.
MODULE_TYPES = [
    "CSSEngineMode", "CSSPrimitiveValue", "CSSValue", "CSSValueList", "Counter", "ICSS2Properties",
    "ICSSCharsetRule", "ICSSCounterStyleRule", "ICSSFontFaceRule", "ICSSImportRule",
    "ICSSKeyframeRule", "ICSSKeyframesRule", "ICSSMarginRule", "ICSSMediaRule", "ICSSPageRule",
    "ICSSRule", "ICSSRuleList", "ICSSStyleDeclaration", "ICSSStyleRule", "ICSSStyleSheet",
    "ICSSUnknownRule", "ICSSValueList", "IDocumentCSS", "IDocumentStyle", "IElementCSSInlineStyle",
    "ILinkStyle", "IMediaList", "IStyleSheet", "IStyleSheetList", "IViewCSS", "RGBColor", "Rect"]

RULE_SHARED = ["type", "css_text", "parent_style_sheet", "parent_rule"]

# One rule of every kind, the kind it comes back as, and its own properties.
SHEET_TEXT = [
    ("@charset \"utf-8\";", css.ICSSCharsetRule, ["encoding"]),
    ("@import url(\"a.css\") print;", css.ICSSImportRule, ["href", "media", "style_sheet"]),
    ("p { color: red; }", css.ICSSStyleRule, ["selector_text", "style"]),
    ("@media screen, print { em { color: blue; } }", css.ICSSMediaRule, ["media", "css_rules"]),
    ("@font-face { font-family: x; }", css.ICSSFontFaceRule, ["style"]),
    ("@page :first { margin: 1in; }", css.ICSSPageRule, ["selector_text", "style"]),
    ("@keyframes spin { from { left: 0; } to { left: 9px; } }", css.ICSSKeyframesRule,
     ["name", "css_rules"]),
    ("@top-left { content: none; }", css.ICSSMarginRule, ["name", "style"]),
    ("@counter-style thumbs { system: cyclic; symbols: x; suffix: y; }", css.ICSSCounterStyleRule,
     ["name", "counter_type", "glyphs", "prefix", "suffix", "fallback"]),
    ("@namespace svg url(x);", css.ICSSUnknownRule, []),
]


def cast(cls, obj):
    return cls._cast_to(obj).value


def properties(t):
    return [n for n, v in vars(t).items() if type(v).__name__ == "getset_descriptor"
            and n not in ("__dict__", "__weakref__")]


def net_name(pyname):
    return "".join(word[:1].upper() + word[1:] for word in pyname.split("_"))


class Case(HandleCase):

    def setUp(self):
        super().setUp()
        self.doc = html.HTMLDocument()

    def tearDown(self):
        del self.doc
        super().tearDown()

    def element(self, tag="div"):
        return cast(html.HTMLElement, self.doc.create_element(tag))

    def declaration(self, text=""):
        style = self.element().style
        style.css_text = text
        return style

    def sheet(self, text):
        """The sheet of a new style element holding `text`."""
        style = self.doc.create_element("style")
        style.text_content = text
        self.doc.body.append_child(style)
        return cast(css.ICSSStyleSheet, cast(html.HTMLStyleElement, style).sheet)

    def refused_args(self, call):
        """The list of overload messages of a refused call."""
        with self.assertRaises(TypeError) as caught:
            call()
        self.assertEqual(1, len(caught.exception.args))
        return caught.exception.args[0]


class Initialisation(unittest.TestCase):

    def test_the_module_and_its_attributes(self):
        self.assertIs(css, dom.css)
        self.assertIs(css, sys.modules["korvex.html.dom.css"])
        self.assertEqual("korvex.html.dom", css.__package__)
        self.assertFalse(hasattr(css, "__path__"))
        self.assertEqual(MODULE_TYPES, [n for n in vars(css) if not n.startswith("__")])
        for name in MODULE_TYPES[1:]:
            with self.subTest(name):
                t = getattr(css, name)
                self.assertEqual("korvex.html.dom.css." + name, t.__module__ + "." + t.__name__)
                self.assertIsNone(t.__dict__["_korvex_clr_host"])
                self.assertIsNone(t.__dict__["_korvex_clr_castable_obj"])

    def test_the_engine_mode(self):
        mode = css.CSSEngineMode
        self.assertEqual("CSSEngineMode", mode.__name__)
        self.assertEqual([("DEFAULT", 0), ("NOT_STRICT", 1)], [(n, m.value) for n, m in mode.__members__.items()])
        self.assertIs(mode.NOT_STRICT, mode(1))
        self.assertIs(Ellipsis, mode.__dict__["_korvex_clr_castable_obj"])
        self.assertNotIn("_korvex_clr_host", mode.__dict__)

    def test_the_engine_mode_converters(self):
        # Exported for the user-agent service; called here by their symbols.
        lib = ctypes.PyDLL(html.__file__)
        to_clr = lib["bndPy_conv_py_to_clr_48536DC0_CSSEngineMode"]
        to_clr.argtypes, to_clr.restype = [ctypes.py_object, ctypes.POINTER(ctypes.c_int32)], ctypes.c_int
        out = ctypes.c_int32(-5)
        self.assertEqual(1, to_clr(css.CSSEngineMode.NOT_STRICT, ctypes.byref(out)))
        self.assertEqual(1, out.value)
        for refused, name in ((1, "int"), (None, "NoneType"), (True, "bool")):
            with self.subTest(name):
                with self.assertRaises(TypeError) as caught:
                    to_clr(refused, ctypes.byref(out))
                self.assertEqual(("can't build CSSEngineMode value from '%s'" % name,), caught.exception.args)
        to_py = lib["bndPy_conv_clr_to_py_48536DC0_CSSEngineMode"]
        to_py.argtypes, to_py.restype = [ctypes.c_int32], ctypes.py_object
        self.assertIs(css.CSSEngineMode.DEFAULT, to_py(0))

    def test_interface_sets(self):
        generic = html._quibex._generic
        iterable = html._quibex._interop._IterableWrapper
        rows = [(css.ICSSStyleDeclaration, {css.ICSS2Properties, generic._IterableWrapper_CBE911FC, iterable}),
                (css.CSSValueList, {css.ICSSValueList, iterable}),
                (css.ICSSRuleList, {iterable}), (css.IStyleSheetList, {iterable}),
                (css.IMediaList, {generic._IterableWrapper_CBE911FC, iterable}),
                (css.ICSSStyleSheet, {css.IStyleSheet}), (css.IDocumentCSS, {css.IDocumentStyle}),
                (css.IViewCSS, {views.IAbstractView})]
        rows += [(t, {css.ICSSRule}) for _, t, _ in SHEET_TEXT] + [(css.ICSSKeyframeRule, {css.ICSSRule})]
        for t, expected in rows:
            with self.subTest(t.__name__):
                self.assertEqual(expected, t.__dict__["_additional_interfaces"])
                self.assertEqual(expected, t.__dict__["_implicit_interfaces"])
                self.assertIsNot(t.__dict__["_additional_interfaces"], t.__dict__["_implicit_interfaces"])
        for t in (css.CSSPrimitiveValue, css.CSSValue, css.ICSSRule, css.ICSS2Properties, css.IStyleSheet):
            self.assertNotIn("_additional_interfaces", t.__dict__)
            self.assertNotIn("_implicit_interfaces", t.__dict__)

    def test_bases(self):
        for t in (css.CSSValue, css.Counter, css.RGBColor, css.Rect):
            self.assertIs(dom.DOMObject, t.__base__)
        self.assertIs(css.CSSValue, css.CSSPrimitiveValue.__base__)
        self.assertIs(css.CSSValue, css.CSSValueList.__base__)
        for _, t, _ in SHEET_TEXT:
            self.assertIs(object, t.__base__)

    def test_no_call_into_dotnet_during_the_import(self):
        proc = run_python("""if True:
            import korvex.html
            import korvex_testing as t
            kx = t.standin()
            touched = lambda log: [l for l in t.log_lines(log) if "BndNs_Css." in l]
            before = touched(kx.lib.kxs_binding_log().decode()), touched(kx.lib.kxs_call_log().decode())
            from korvex.html.dom import css
            css.CSSPrimitiveValue.CSS_PX
            after = touched(kx.lib.kxs_binding_log().decode()), touched(kx.lib.kxs_call_log().decode())
            print(repr((before, after)))
        """, clean_environment())
        self.assertEqual(0, proc.returncode, proc.stderr)
        before, after = eval(proc.stdout.strip().splitlines()[-1])
        self.assertEqual(([], []), before)
        # The first read of a constant binds the type's proxy and calls its getter.
        self.assertIn(PRIMITIVE + ".getsa_CSS_PX", after[0])
        self.assertEqual([PRIMITIVE + ".getsa_CSS_PX()"], after[1])


class PrimitiveValues(Case):

    def setUp(self):
        super().setUp()
        self.v = cast(css.CSSPrimitiveValue, self.declaration("width: 12px").get_property_css_value("width"))

    def tearDown(self):
        del self.v
        super().tearDown()

    def test_unit_types_are_uint16(self):
        v, px, string = self.v, css.CSSPrimitiveValue.CSS_PX, css.CSSPrimitiveValue.CSS_STRING
        self.assertRefusedBeforeCall([
            (lambda: v.get_float_value(True), TypeError, "integer argument expected, got 'bool'"),
            (lambda: v.get_float_value(unit_type=70000), OverflowError, "value '70000' is out of the UINT16 range"),
            (lambda: v.set_int_value(65536, 1), OverflowError, "value '65536' is out of the UINT16 range"),
            (lambda: v.set_string_value("21", "x"), TypeError, "integer argument expected, got 'str'"),
            (lambda: v.set_float_value(px, 12), TypeError, "numeric argument expected, got 'int'"),
            (lambda: v.set_int_value(px, 2 ** 31), OverflowError, "value '2147483648' is out of the INT32 range"),
            (lambda: v.set_string_value(string, 3), TypeError,
             "can't build String from 'int'"),
        ])
        with self.assertRaises(OverflowError):
            v.get_float_value(-1)
        self.assertEqual([], self.kx.calls(PRIMITIVE + ".call_"))
        self.assertEqual(12.0, v.get_float_value(px))
        self.assertEqual(["call_000_GetFloatValue(%d)" % px], self.calls(PRIMITIVE))

    def test_float_values_cross_as_32_bit_floats(self):
        v, px = self.v, css.CSSPrimitiveValue.CSS_PX
        v.set_float_value(px, 0.1)
        widened = f32(0.1)
        self.assertNotEqual(0.1, widened)
        self.assertEqual(widened, v.get_float_value(px))
        v.set_float_value(unit_type=px, float_value=1e39)  # beyond the 32-bit range
        self.assertEqual(float("inf"), v.get_float_value(px))
        self.kx.queue(PRIMITIVE, "call_000_GetIntValue", -7)
        self.assertEqual(-7, v.get_int_value(css.CSSPrimitiveValue.CSS_NUMBER))

    def test_constants_are_read_on_every_access_and_inherited(self):
        self.kx.clear_calls()
        first = css.CSSPrimitiveValue.CSS_STYLE_VALUE
        self.kx.lib.kxs_set_static_int(PRIMITIVE.encode(), b"getsa_CSS_STYLE_VALUE", 4242)
        self.assertEqual(4242, css.CSSPrimitiveValue.CSS_STYLE_VALUE)
        self.assertEqual(4242, self.v.CSS_STYLE_VALUE)  # through an instance too
        self.assertNotEqual(first, 4242)
        self.assertEqual(["getsa_CSS_STYLE_VALUE()"] * 3, self.calls(PRIMITIVE))
        # CSS_INHERIT is CSSValue's: read through its proxy from the subclass.
        self.assertNotIn("CSS_INHERIT", css.CSSPrimitiveValue.__dict__)
        self.assertIn("CSS_INHERIT", css.CSSValue.__dict__)
        self.kx.clear_calls()
        self.assertEqual(css.CSSValue.CSS_INHERIT, css.CSSPrimitiveValue.CSS_INHERIT)
        self.assertEqual(["getsa_CSS_INHERIT()"] * 2, self.calls(VALUE))
        self.assertEqual([], self.calls(PRIMITIVE))
        self.assertEqual(38, len([n for n in css.CSSPrimitiveValue.__dict__ if n.startswith("CSS_")]))
        with self.assertRaises(AttributeError):
            css.CSSValue.CSS_PX

    def test_members_and_composite_values(self):
        p = css.CSSPrimitiveValue
        style = self.declaration("color: rgb(1, 2, 3); clip: rect(1px, 2px, 3px, 4px); "
                                 "content: counter(item, upper-roman); quotes: 'q'")
        color = cast(p, style.get_property_css_value("color")).get_rgb_color_value()
        self.assertIsInstance(color, css.RGBColor)
        self.assertIs(p, type(color.red))  # the declared type, never more specific
        self.assertEqual(["1", "2", "3"], [c.css_text for c in (color.red, color.green, color.blue)])
        native = color.to_native()
        self.assertEqual((255, 1, 2, 3), (native.a, native.r, native.g, native.b))
        self.assertEqual(type(native).__module__, "korvex.velpaint")
        rect = cast(p, style.get_property_css_value("clip")).get_rect_value()
        self.assertEqual(["1px", "2px", "3px", "4px"], [e.css_text for e in (rect.top, rect.right, rect.bottom, rect.left)])
        counter = cast(p, style.get_property_css_value("content")).get_counter_value()
        self.assertEqual(("item", "upper-roman"), (counter.identifier, counter.list_style))
        quoted = cast(p, style.get_property_css_value("quotes"))
        self.assertEqual(p.CSS_STRING, quoted.primitive_type)
        self.assertEqual("q", quoted.get_string_value())
        quoted.set_string_value(p.CSS_STRING, None)
        self.assertIn('call_000_SetStringValue(%d, null)' % p.CSS_STRING, self.calls(PRIMITIVE))
        for call in (lambda: color.to_native(1), lambda: quoted.get_string_value(1),
                     lambda: quoted.get_platform_type(1)):
            with self.assertRaises(TypeError):
                call()
        # An accessor that does not fit the value fails in .NET.
        with self.assertRaises(RuntimeError) as caught:
            quoted.get_counter_value()
        self.assertIn("InvalidAccessError", str(caught.exception))
        self.assertEqual(p.CSS_PRIMITIVE_VALUE, quoted.css_value_type)

    def test_a_value_comes_back_as_declared_and_casts(self):
        style = self.declaration("width: 12px")
        value = style.get_property_css_value("width")
        self.assertIs(css.CSSValue, type(value))
        self.assertTrue(css.CSSPrimitiveValue._is_assignable(value))
        primitive = cast(css.CSSPrimitiveValue, value)
        self.assertEqual(css.CSSPrimitiveValue.CSS_PX, primitive.primitive_type)
        self.assertIsNone(style.get_property_css_value("height"))
        for t in (css.CSSValue, css.CSSPrimitiveValue, css.Counter, css.RGBColor, css.Rect):
            with self.assertRaises(TypeError) as caught:
                t()
            self.assertEqual(("type has no available constructor",), caught.exception.args)


class ValueLists(Case):

    def values(self, *texts):
        style = self.declaration("; ".join("p%d: %s" % (i, t) for i, t in enumerate(texts)))
        return [style.get_property_css_value("p%d" % i) for i in range(len(texts))]

    def test_constructors(self):
        a, b = self.values("1px", "2em")
        self.kx.clear_calls()
        self.assertEqual(0, css.CSSValueList().length)
        made = css.CSSValueList([a, b])
        self.assertEqual(2, made.length)
        self.assertIn("iterable DE8290E0 kind=2", self.kx.last_echo())  # the list itself went to .NET
        self.assertEqual(["1px", "2em"], [v.css_text for v in made])
        self.assertEqual(2, css.CSSValueList(values=(a, b)).length)
        self.assertEqual(0, css.CSSValueList(None).length)
        self.assertEqual(["ctor_000_CSSValueList()", "ctor_001_CSSValueList(<%s>)" % (
            "System.Collections.Generic.List`1[Korvex.Html.Dom.Css.CSSValue]")],
            [c for c in self.calls(VALUE_LIST) if c.startswith("ctor")][:2])
        for bad, name in ((1, "int"), ("ab", "str"), (b"ab", "bytes")):
            with self.subTest(name):
                messages = self.refused_args(lambda: css.CSSValueList(bad))
                self.assertEqual(3, len(messages))
                self.assertEqual(["can't build IEnumerable value from '%s'" % name,
                                  "can't build Array value from '%s'" % name], messages[1:])
        self.assertEqual(3, len(self.refused_args(lambda: css.CSSValueList([a], [b]))))

    def test_the_item_slot_has_no_length(self):
        a, = self.values("1px")
        made = css.CSSValueList([a])
        self.kx.clear_calls()
        self.assertIs(css.CSSValue, type(made[0]))
        with self.assertRaises(IndexError):
            made[-1]
        self.assertEqual(["btp_SqGetItem(0)", "btp_SqGetItem(-1)"], self.calls(VALUE_LIST))
        with self.assertRaises(TypeError):
            len(made)
        self.assertRefusedBeforeCall([
            (lambda: made[2 ** 31], OverflowError, "the index (2147483648) is out of the INT32 range"),
            (lambda: made[-2 ** 31 - 1], OverflowError, "the index (-2147483649) is out of the INT32 range"),
        ], reached="SqGetItem")
        # The interface's list follows the sequence protocol up to the first IndexError.
        as_interface = cast(css.ICSSValueList, made)
        self.assertEqual(["1px"], [v.css_text for v in as_interface])
        self.assertEqual(1, as_interface.length)
        with self.assertRaises(TypeError):
            len(as_interface)


class Declarations(Case):

    def test_set_property_overloads(self):
        s = self.declaration()
        self.kx.clear_calls()
        s.set_property("color", "red")
        s.set_property("margin", "0", "important")
        s.set_property(property_name="top", value="1px", priority="important")
        s.set_property("width", None)
        self.assertEqual(['call_000_SetProperty("color", "red")',
                          'call_001_SetProperty("margin", "0", "important")',
                          'call_001_SetProperty("top", "1px", "important")',
                          'call_000_SetProperty("width", null)'], self.calls(DECLARATION))
        self.assertEqual("color: red; margin: 0 !important; top: 1px !important;", s.css_text)
        self.assertEqual("important", s.get_property_priority("margin"))
        self.kx.clear_calls()
        self.assertEqual(["can't build String from 'int'"] * 2,
                         self.refused_args(lambda: s.set_property("color", 5)))
        self.assertEqual(2, len(self.refused_args(lambda: s.set_property("color"))))
        self.assertEqual(2, len(self.refused_args(lambda: s.set_property("a", "b", "c", "d"))))
        self.assertEqual([], self.calls(DECLARATION))

    def test_methods_items_and_iteration(self):
        s = self.declaration("color: red; width: 3px")
        self.assertEqual(2, s.length)
        self.assertEqual(["color", "width"], list(s))
        self.assertEqual(["color", "width"], [s[0], s[1]])
        self.assertEqual("red", s.get_property_value(property_name="color"))
        self.assertEqual("3px", s.remove_property("width"))
        self.assertEqual(["color"], list(s))
        self.assertIsNone(s.parent_rule)
        self.kx.clear_calls()
        with self.assertRaises(IndexError):
            s[-1]
        with self.assertRaises(IndexError):
            s[1]
        self.assertEqual(["btp_SqGetItem(-1)", "btp_SqGetItem(1)"], self.calls(DECLARATION))
        self.assertRefusedBeforeCall([
            (lambda: s[2 ** 31], OverflowError, "the index (2147483648) is out of the INT32 range"),
            (lambda: s[-2 ** 31 - 1], OverflowError, "the index (-2147483649) is out of the INT32 range"),
            (lambda: s.get_property_value(2), TypeError, "can't build String from 'int'"),
        ], reached="Get")
        with self.assertRaises(TypeError):
            len(s)
        for name in ("length", "parent_rule"):
            with self.assertRaises(AttributeError):
                setattr(s, name, None)
        with self.assertRaises(TypeError):
            del s.css_text
        with self.assertRaises(TypeError) as caught:
            css.ICSSStyleDeclaration()
        self.assertEqual(("type has no available constructor",), caught.exception.args)

    def test_the_tables_of_the_declaration_and_the_css_2_interface(self):
        self.assertEqual(125, len(CSS2_NAMES))
        self.assertEqual(CSS2_NAMES, properties(css.ICSS2Properties))
        self.assertEqual(["css_text", "length", "parent_rule"] + CSS2_NAMES,
                         properties(css.ICSSStyleDeclaration))
        self.assertEqual(["set_property", "get_property_value", "get_property_css_value", "remove_property",
                          "get_property_priority", "get_type", "_type_of", "_cast_to", "_cast_from",
                          "_reinterpret_obj", "_cast_as", "_is_assignable"],
                         [n for n in vars(css.ICSSStyleDeclaration)
                          if callable(getattr(css.ICSSStyleDeclaration, n)) and not n.startswith("__")])

    def test_every_css_2_property(self):
        s = self.declaration()

        class Text(str):
            pass

        for name in CSS2_NAMES:
            with self.subTest(name):
                net = net_name(name)
                self.kx.clear_calls()
                setattr(s, name, Text("v-" + name))
                self.assertEqual("v-" + name, getattr(s, name))
                setattr(s, name, None)
                self.assertEqual("", getattr(s, name))
                with self.assertRaises(TypeError) as caught:
                    setattr(s, name, 3)
                self.assertEqual(("can't build String from 'int'",), caught.exception.args)
                with self.assertRaises(TypeError):
                    delattr(s, name)
                # Through the CSS 2 interface's proxy with the declaration's handle.
                self.assertEqual(['set_%s("v-%s")' % (net, name), "get_%s()" % net,
                                  "set_%s(null)" % net, "get_%s()" % net], self.calls(CSS2))
                self.assertEqual([], self.calls(DECLARATION))

    def test_telling_names(self):
        s = self.declaration()
        rows = [("float", "Float", "float"), ("z_index", "ZIndex", "z-index"),
                ("grid_template_areas", "GridTemplateAreas", "grid-template-areas"),
                ("font_size_adjust", "FontSizeAdjust", "font-size-adjust"),
                ("border_left_width", "BorderLeftWidth", "border-left-width")]
        for attribute, net, property_name in rows:
            with self.subTest(attribute):
                self.kx.clear_calls()
                setattr(s, attribute, "7")
                self.assertEqual(['set_%s("7")' % net], self.calls(CSS2))
                self.assertEqual("7", s.get_property_value(property_name))

    def test_the_css_2_interface_of_a_declaration(self):
        s = self.declaration("color: red")
        props = cast(css.ICSS2Properties, s)
        self.assertIs(css.ICSS2Properties, type(props))
        self.assertEqual("red", props.color)
        props.margin = "1px"
        self.assertEqual("1px", s.margin)
        with self.assertRaises(TypeError) as caught:
            css.ICSS2Properties()
        self.assertEqual(("type has no available constructor",), caught.exception.args)

    def test_inline_override_and_computed_styles(self):
        e = self.element("p")
        e.style.color = "red"
        inline = cast(css.IElementCSSInlineStyle, e).style
        self.assertEqual("color: red;", inline.css_text)  # the element's one inline declaration
        override = self.doc.get_override_style(e, None)
        self.assertIsInstance(override, css.ICSSStyleDeclaration)
        view = cast(css.IViewCSS, self.doc.default_view)
        computed = view.get_computed_style(e)
        self.assertEqual("red", computed.color)
        computed.color = "blue"
        self.assertEqual("red", e.style.color)


class Rules(Case):

    def setUp(self):
        super().setUp()
        self.s = self.sheet(" ".join(text for text, _, _ in SHEET_TEXT))

    def tearDown(self):
        del self.s
        super().tearDown()

    def test_each_kind_comes_back_specific(self):
        rules = self.s.css_rules
        expected = [t for _, t, _ in SHEET_TEXT]
        self.assertEqual(len(expected), rules.length)
        self.assertEqual(expected, [type(rules[i]) for i in range(rules.length)])
        self.assertEqual(expected, [type(r) for r in rules])
        self.assertIs(html._quibex._generic._IterWrapper_32CE5C30, type(iter(rules)))
        media, keyframes = rules[3], rules[6]
        self.assertIs(css.ICSSStyleRule, type(media.css_rules[0]))
        self.assertIs(css.ICSSMediaRule, type(media.css_rules[0].parent_rule))
        self.assertIs(css.ICSSKeyframeRule, type(keyframes.css_rules[0]))
        self.assertIs(css.ICSSKeyframesRule, type(keyframes.find_rule("to").parent_rule))
        self.assertIs(css.ICSSStyleRule, type(rules[2].style.parent_rule))
        self.assertIs(css.ICSSStyleSheet, type(rules[2].parent_style_sheet))
        self.assertIsNone(rules[2].parent_rule)
        self.assertIsNone(self.s.owner_rule)
        for rule in rules:
            self.assertNotIsInstance(rule, css.ICSSRule)
            self.assertIsInstance(cast(css.ICSSRule, rule), css.ICSSRule)

    def test_the_tables_of_the_kinds(self):
        for text, t, own in SHEET_TEXT + [("", css.ICSSKeyframeRule, ["key_text", "style"])]:
            with self.subTest(t.__name__):
                self.assertEqual(own + RULE_SHARED, properties(t))
        self.assertEqual(RULE_SHARED, properties(css.ICSSRule))
        self.assertEqual(["length"], properties(css.ICSSRuleList))

    def test_the_shared_accessors_reach_the_rule_interface(self):
        style_rule = self.s.css_rules[2]
        self.kx.clear_calls()
        self.assertEqual("p { color: red; }", style_rule.css_text)
        self.assertEqual(1, style_rule.type)
        self.assertEqual(["get_CSSText()", "get_Type()"], self.calls(RULE))
        self.assertEqual([], self.kx.calls(NS + "BndCs_ICSSStyl_DD2F26B0"))
        style_rule.css_text = "p { color: green; }"
        self.assertEqual("green", style_rule.style.color)
        self.kx.queue(RULE, "get_Type", -32768)
        self.assertEqual(-32768, style_rule.type)
        self.assertEqual("p", style_rule.selector_text)
        with self.assertRaises(AttributeError):
            style_rule.selector_text = "em"
        page = self.s.css_rules[5]
        page.selector_text = ":left"
        self.assertEqual("@page :left { margin: 1in; }", page.css_text)
        charset = self.s.css_rules[0]
        charset.encoding = "latin1"
        self.assertEqual('@charset "latin1";', charset.css_text)
        self.assertEqual(RULE_SHARED, [n for n in properties(css.ICSSUnknownRule)])

    def test_the_rule_list_item_slot(self):
        rules = self.s.css_rules
        self.kx.clear_calls()
        with self.assertRaises(IndexError):
            rules[-1]
        with self.assertRaises(IndexError):
            rules[rules.length]
        self.assertEqual(["btp_SqGetItem(-1)", "get_Length()", "btp_SqGetItem(10)"], self.calls(RULE_LIST))
        self.assertRefusedBeforeCall([
            (lambda: rules[2 ** 31], OverflowError, "the index (2147483648) is out of the INT32 range"),
            (lambda: rules[-2 ** 31 - 1], OverflowError, "the index (-2147483649) is out of the INT32 range"),
        ], reached="SqGetItem")
        with self.assertRaises(TypeError):
            len(rules)
        with self.assertRaises(TypeError):
            rules[0:1]

    def test_media_and_keyframes_rules(self):
        media, keyframes = self.s.css_rules[3], self.s.css_rules[6]
        self.assertEqual(1, media.insert_rule("b { color: red }", 1))
        self.assertEqual(2, media.css_rules.length)
        media.delete_rule(index=0)
        self.assertEqual("b", media.css_rules[0].selector_text)
        self.assertEqual("screen, print", media.media.media_text)
        keyframes.append_rule("50% { left: 4px; }")
        self.assertEqual("4px", keyframes.find_rule("50%").style.left)
        keyframes.delete_rule(key="from")
        self.assertEqual(["to", "50%"], [r.key_text for r in keyframes.css_rules])
        self.assertIsNone(keyframes.find_rule("from"))
        self.assertEqual("spin", keyframes.name)
        self.kx.clear_calls()
        # A position on media rules (int64), the selector text on keyframes.
        self.assertRefusedBeforeCall([
            (lambda: keyframes.delete_rule(0), TypeError, "can't build String from 'int'"),
            (lambda: media.delete_rule("0"), TypeError, "integer argument expected, got 'str'"),
            (lambda: media.delete_rule(1.5), TypeError, "integer argument expected, got 'float'"),
            (lambda: media.insert_rule(3, 0), TypeError, "can't build String from 'int'"),
        ])
        with self.assertRaises(OverflowError):
            media.insert_rule("a {}", 2 ** 63)
        self.kx.clear_calls()
        with self.assertRaises(RuntimeError) as caught:
            media.insert_rule("a {}", 2 ** 31)  # an int64 reaches .NET, which refuses the position
        self.assertIn("IndexSizeError", str(caught.exception))
        self.assertEqual(['call_000_InsertRule("a {}", 2147483648)'], self.calls(NS + "BndCs_ICSSMedi_D62AD30A"))
        with self.assertRaises(RuntimeError):
            keyframes.append_rule(None)  # a null string reaches .NET, which finds no rule in it
        self.assertIn("call_000_AppendRule(null)", self.calls(NS + "BndCs_ICSSKeyf_1B1F8D13"))

    def test_the_other_kinds(self):
        rules = self.s.css_rules
        imported = rules[1]
        self.assertEqual(("a.css", ["print"]), (imported.href, list(imported.media)))
        self.assertIsNone(imported.style_sheet)
        self.assertEqual("font-family: x;", rules[4].style.css_text)
        self.assertEqual(("top-left", "content: none;"), (rules[7].name, rules[7].style.css_text))
        counter = rules[8]
        self.assertEqual(("thumbs", "cyclic", "x", "y"),
                         (counter.name, counter.counter_type, counter.glyphs, counter.suffix))
        self.assertEqual("@namespace svg url(x);", rules[9].css_text)
        for t in [css.ICSSRule, css.ICSSRuleList] + [t for _, t, _ in SHEET_TEXT]:
            with self.assertRaises(TypeError) as caught:
                t()
            self.assertEqual(("type has no available constructor",), caught.exception.args)


class StyleSheets(Case):

    def test_sheets_of_a_document(self):
        first = self.sheet("p { color: red }")
        self.sheet("em { color: blue } b { margin: 0 }")
        sheets = self.doc.style_sheets
        self.assertIs(css.IStyleSheetList, type(sheets))
        self.assertEqual(2, sheets.length)
        self.assertEqual([css.ICSSStyleSheet] * 2, [type(s) for s in sheets])
        self.assertEqual([1, 2], [s.css_rules.length for s in sheets])
        self.assertEqual(first.css_rules[0].css_text, sheets[0].css_rules[0].css_text)
        with self.assertRaises(IndexError):
            sheets[2]
        with self.assertRaises(TypeError):
            len(sheets)
        self.assertEqual(2, cast(css.IDocumentStyle, self.doc).style_sheets.length)

    def test_insert_and_delete_rules(self):
        s = self.sheet("p { color: red }")
        self.assertEqual(0, s.insert_rule("h1 { margin: 0 }", 0))
        self.assertEqual(2, s.insert_rule(rule="em { top: 0 }", index=2))
        self.assertEqual(["h1", "p", "em"], [r.selector_text for r in s.css_rules])
        s.delete_rule(1)
        self.assertEqual(["h1", "em"], [r.selector_text for r in s.css_rules])
        self.kx.clear_calls()
        self.assertRefusedBeforeCall([
            (lambda: s.insert_rule("a {}", 2 ** 31), OverflowError, "value '2147483648' is out of the INT32 range"),
            (lambda: s.insert_rule("a {}", -2 ** 31 - 1), OverflowError,
             "value '-2147483649' is out of the INT32 range"),
            (lambda: s.insert_rule("a {}", True), TypeError, "integer argument expected, got 'bool'"),
            (lambda: s.insert_rule("a {}", 1.5), TypeError, "integer argument expected, got 'float'"),
            (lambda: s.delete_rule(2 ** 31), OverflowError, "value '2147483648' is out of the INT32 range"),
            (lambda: s.delete_rule(True), TypeError, "integer argument expected, got 'bool'"),
        ])
        for index in (2 ** 31 - 1, -2 ** 31):
            with self.assertRaises(RuntimeError):  # it reaches .NET, which refuses the position
                s.insert_rule("a {}", index)
        self.assertEqual(['call_000_InsertRule("a {}", 2147483647)', 'call_000_InsertRule("a {}", -2147483648)'],
                         self.calls(CSS_STYLE_SHEET))
        self.kx.queue(CSS_STYLE_SHEET, "call_000_InsertRule", 2 ** 40)
        self.assertEqual(2 ** 40, s.insert_rule(None, 0))  # the int64 that .NET returned
        self.assertIn("call_000_InsertRule(null, 0)", self.calls(CSS_STYLE_SHEET))

    def test_the_style_sheet_members(self):
        s = self.sheet("p {}")
        self.kx.clear_calls()
        self.assertEqual("text/css", s.type)
        self.assertIs(False, s.disabled)
        s.disabled = True
        self.assertIs(True, s.disabled)
        self.assertIs(dom.Node, type(s.owner_node))  # the declared type, not the element's
        self.assertIsNone(s.parent_style_sheet)
        self.assertEqual(["get_Type()", "get_Disabled()", "set_Disabled(true)", "get_Disabled()",
                          "get_OwnerNode()", "get_ParentStyleSheet()"], self.calls(STYLE_SHEET))
        self.assertEqual([], self.calls(CSS_STYLE_SHEET))
        self.assertRefusedBeforeCall([
            (lambda: setattr(s, "disabled", 1), TypeError, "can't build bool from 'int'"),
            (lambda: setattr(s, "disabled", None), TypeError, "can't build bool from 'NoneType'"),
        ], reached="Disabled")
        with self.assertRaises(TypeError):
            del s.disabled
        self.assertEqual(["owner_rule", "css_rules", "type", "disabled", "owner_node", "parent_style_sheet",
                          "href", "title", "media"], properties(css.ICSSStyleSheet))
        # The element's own view of the sheet is the declared IStyleSheet.
        plain = cast(html.HTMLStyleElement, s.owner_node).sheet
        self.assertIs(css.IStyleSheet, type(plain))
        self.assertEqual(1, cast(css.ICSSStyleSheet, plain).css_rules.length)

    def test_media_lists(self):
        s = self.sheet("p {}")
        media = s.media
        self.assertIs(css.IMediaList, type(media))
        media.append_medium(new_medium="screen")
        media.append_medium("print")
        self.assertEqual(["screen", "print"], list(media))
        self.assertEqual(["screen", "print"], [media[0], media[1]])
        self.assertEqual("screen, print", media.media_text)
        media.delete_medium(old_medium="screen")
        self.assertEqual(1, media.length)
        with self.assertRaises(RuntimeError):
            media.delete_medium("tv")
        self.kx.queue(MEDIA_LIST, "get_Length", 2 ** 40)
        self.assertEqual(2 ** 40, media.length)  # an int64
        self.assertRefusedBeforeCall([
            (lambda: media[2 ** 31], OverflowError, "the index (2147483648) is out of the INT32 range"),
            (lambda: media.append_medium(1), TypeError, "can't build String from 'int'"),
        ], reached="MediaLi")
        with self.assertRaises(IndexError):
            media[-1]
        with self.assertRaises(TypeError):
            len(media)


class StyleAccess(Case):

    def setUp(self):
        super().setUp()
        self.view = cast(css.IViewCSS, self.doc.default_view)
        self.e = self.element()

    def tearDown(self):
        del self.view, self.e
        super().tearDown()

    def test_get_computed_style_overloads(self):
        v, e = self.view, self.e
        self.kx.clear_calls()
        v.get_computed_style(e)
        v.get_computed_style(element=e)
        v.get_computed_style(e, "::before")
        v.get_computed_style(e, None)
        v.get_computed_style(element=None, pseudo_element="::after")
        self.assertEqual(["call_000_GetComputedStyle(<Korvex.Html.HTMLDivElement>)"] * 2 + [
            'call_001_GetComputedStyle(<Korvex.Html.HTMLDivElement>, "::before")',
            "call_001_GetComputedStyle(<Korvex.Html.HTMLDivElement>, null)",
            'call_001_GetComputedStyle(null, "::after")'], self.calls(VIEW))
        self.kx.clear_calls()
        self.assertEqual(2, len(self.refused_args(lambda: v.get_computed_style(e, "x", "y"))))
        self.assertEqual(["can't build Element value from 'int'"] * 2,
                         self.refused_args(lambda: v.get_computed_style(1)))
        self.assertEqual(["can't build String from 'int'"],
                         self.refused_args(lambda: v.get_computed_style(e, 2))[1:])
        both = self.refused_args(lambda: v.get_computed_style(pseudo_element="x"))
        self.assertEqual(2, len(both))
        self.assertIn("element", both[1])
        self.assertEqual([], self.calls(VIEW))

    def test_get_override_style(self):
        document_css = cast(css.IDocumentCSS, self.doc)
        self.kx.clear_calls()
        style = document_css.get_override_style(elt=self.e, pseudo_elt="::first-line")
        self.assertIs(css.ICSSStyleDeclaration, type(style))
        document_css.get_override_style(None, None)
        self.assertEqual(['call_000_GetOverrideStyle(<Korvex.Html.HTMLDivElement>, "::first-line")',
                          "call_000_GetOverrideStyle(null, null)"], self.calls(DOCUMENT_CSS))
        self.kx.clear_calls()
        with self.assertRaises(TypeError):
            document_css.get_override_style(self.e)
        with self.assertRaises(TypeError) as caught:
            document_css.get_override_style(3, None)
        self.assertEqual(("can't build Element value from 'int'",), caught.exception.args)
        self.assertEqual([], self.calls(DOCUMENT_CSS))

    def test_borrowed_properties_run_through_their_lenders(self):
        document_css = cast(css.IDocumentCSS, self.doc)
        self.kx.clear_calls()
        self.assertIs(css.IStyleSheetList, type(document_css.style_sheets))
        self.assertEqual(["get_StyleSheets()"], self.calls(DOCUMENT_STYLE))
        self.assertEqual([], self.calls(DOCUMENT_CSS))
        self.view.document
        self.assertEqual(["get_Document()"], self.calls(ABSTRACT_VIEW))
        self.assertEqual([], self.calls(VIEW))
        self.assertEqual(["style_sheets"], properties(css.IDocumentCSS))
        self.assertEqual(["document"], properties(css.IViewCSS))

    def test_casts_of_the_access_interfaces(self):
        refused = css.IViewCSS._cast_as(self.e)
        self.assertEqual((0, None), (refused.status, refused.value))
        self.assertIs(False, css.IViewCSS._is_assignable(self.e))
        for t in (css.IViewCSS, css.IDocumentCSS, css.IDocumentStyle, css.IElementCSSInlineStyle, css.ILinkStyle):
            with self.assertRaises(TypeError) as caught:
                t()
            self.assertEqual(("type has no available constructor",), caught.exception.args)
        link = cast(css.ILinkStyle, self.doc.create_element("link"))
        self.assertIsNone(link.sheet)  # the stand-in loads no linked sheet


class RefusedBindings(unittest.TestCase):

    def test_a_refused_css_2_setter_invalidates_declarations(self):
        got = run_refused(CSS2 + ".set_Azimuth", """
            import korvex.html as html
            from korvex.html.dom import css
            doc = html.HTMLDocument()
            e = html.HTMLElement._cast_to(doc.create_element("p")).value
            live = kx.live_handles()
            style = error(lambda: e.style)
            freed = kx.live_handles() == live
            bound = [l.rsplit(".", 1)[1] for l in kx.lib.kxs_binding_log().decode().splitlines()
                     if "ICSS2Pro" in l]
            print(repr([error(css.ICSS2Properties._type_of), error(css.ICSSStyleDeclaration._type_of),
                        style, freed, bound, error(css.ICSSStyleRule._type_of)]))
        """)
        own = ["TypeError", MISSING % (CSS2, "set_Azimuth"), None]
        chained = ["TypeError", CHAINED, MISSING % (CSS2, "set_Azimuth")]
        self.assertEqual([own, chained, chained, True, ["get_Azimuth", "set_Azimuth"], None], got)

    def test_a_refused_rule_entry_invalidates_every_kind(self):
        got = run_refused(RULE + ".get_ParentRule", """
            from korvex.html.dom import css
            print(repr([error(css.ICSSRule._cast_as, 1), error(css.ICSSStyleRule._cast_as, 1),
                        error(css.ICSSUnknownRule._type_of), error(css.ICSSRuleList._type_of)]))
        """)
        own = ["TypeError", MISSING % (RULE, "get_ParentRule"), None]
        chained = ["TypeError", CHAINED, MISSING % (RULE, "get_ParentRule")]
        self.assertEqual([own, chained, chained, None], got)

    def test_refused_lenders_of_sheets_documents_and_views(self):
        got = run_refused(",".join([STYLE_SHEET + ".get_Media", DOCUMENT_STYLE + ".get_StyleSheets",
                                    ABSTRACT_VIEW + ".get_Document"]), """
            from korvex.html.dom import css
            print(repr([error(css.ICSSStyleSheet._type_of), error(css.IDocumentCSS._type_of),
                        error(css.IViewCSS._type_of), error(css.IStyleSheetList._type_of)]))
        """)
        self.assertEqual([["TypeError", CHAINED, MISSING % (STYLE_SHEET, "get_Media")],
                          ["TypeError", CHAINED, MISSING % (DOCUMENT_STYLE, "get_StyleSheets")],
                          ["TypeError", CHAINED, MISSING % (ABSTRACT_VIEW, "get_Document")], None], got)


class Example(unittest.TestCase):

    def test_css_styles_runs(self):
        out = run_example("css_styles.py")
        self.assertIn("inline:   color: navy; z-index: 2; margin: 4px !important;", out)
        self.assertIn("rule:     ICSSMediaRule 4 @media print { p { display: none; } }", out)
        self.assertIn("left:     ['ICSSStyleRule', 'ICSSMediaRule', 'ICSSKeyframesRule']", out)


if __name__ == "__main__":
    unittest.main()
