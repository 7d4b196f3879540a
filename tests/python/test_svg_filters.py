"""The SVG filters module: the filter-primitive elements, light sources,
merge nodes and transfer functions with their animated attributes, interface
sets and class constants, the standard-attributes interface and the
module's initialisation."""

import sys
import unittest

import korvex.html
import korvex.html.dom as dom
import korvex.html.dom.css as css
import korvex.html.dom.events as events
import korvex.html.dom.svg as svg
import korvex.html.dom.svg.datatypes as datatypes
import korvex.html.dom.svg.filters as filters
import korvex.html.dom.traversal as traversal
import korvex.html.dom.xpath as xpath
from korvex_testing import CHAINED, MISSING, HandleCase, check_init_failure, interop_class, run_refused

FILTERS = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Svg.BndNs_Filters."
NET = "Korvex.Html.Dom.Svg.Filters."
DISPOSABLE = korvex.html._quibex._interop._IDisposableWrapper
STANDARD = filters.ISVGFilterPrimitiveStandardAttributes
ELEMENT_LIST = {events.IEventTarget, xpath.IXPathNSResolver, dom.IParentNode, traversal.IElementTraversal,
                dom.IChildNode, css.IElementCSSInlineStyle, DISPOSABLE}

L, S, N, I = (datatypes.SVGAnimatedLength, datatypes.SVGAnimatedString, datatypes.SVGAnimatedNumber,
              datatypes.SVGAnimatedInteger)
E, NL, B, P = (datatypes.SVGAnimatedEnumeration, datatypes.SVGAnimatedNumberList,
               datatypes.SVGAnimatedBoolean, datatypes.SVGAnimatedPreserveAspectRatio)
# The standard attributes of a primitive, first in its table.
STD = [("x", L), ("y", L), ("width", L), ("height", L), ("result", S)]
IN1 = [("in1", S)]
KERNEL_UNIT = [("kernel_unit_length_x", N), ("kernel_unit_length_y", N)]
# Every element class: its interop tag, its interface list ("element",
# "primitive" or "image"), its properties in table order, its class
# constants in installation order.
CLASSES = [
    ("SVGFEBlendElement", "6416049E", "primitive", STD + IN1 + [("in2", S), ("mode", E)],
     ["SVG_FEBLEND_MODE_" + n for n in (
         "UNKNOWN", "NORMAL", "MULTIPLY", "SCREEN", "DARKEN", "LIGHTEN", "OVERLAY", "COLOR_DODGE",
         "COLOR_BURN", "HARD_LIGHT", "SOFT_LIGHT", "DIFFERENCE", "EXCLUSION", "HUE", "SATURATION",
         "COLOR", "LUMINOSITY")]),
    ("SVGFEColorMatrixElement", "63CC2D64", "primitive", STD + IN1 + [("type", E), ("values", NL)],
     ["SVG_FECOLORMATRIX_TYPE_" + n for n in ("UNKNOWN", "MATRIX", "SATURATE", "HUEROTATE",
                                              "LUMINANCETOALPHA")]),
    ("SVGFEComponentTransferElement", "C13CE357", "primitive", STD + IN1, []),
    ("SVGFECompositeElement", "80F500ED", "primitive",
     STD + IN1 + [("in2", S), ("operator", E), ("k1", N), ("k2", N), ("k3", N), ("k4", N)],
     ["SVG_FECOMPOSITE_OPERATOR_" + n for n in ("UNKNOWN", "OVER", "IN", "OUT", "ATOP", "XOR",
                                                "ARITHMETIC")]),
    ("SVGFEConvolveMatrixElement", "02B29295", "primitive",
     STD + IN1 + [("order_x", I), ("order_y", I), ("kernel_matrix", NL), ("divisor", N), ("bias", N),
                  ("target_x", I), ("target_y", I), ("edge_mode", E)] + KERNEL_UNIT +
     [("preserve_alpha", B)],
     ["SVG_EDGEMODE_UNKNOWN", "SVG_EDGEMODE_DUPLICATE", "SVG_EDGEMODE_WRAP", "SVG_EDGEMODE_NONE"]),
    ("SVGFEDiffuseLightingElement", "2DEF75A2", "primitive",
     STD + IN1 + [("surface_scale", N), ("diffuse_constant", N)] + KERNEL_UNIT, []),
    ("SVGFEDisplacementMapElement", "066E8CC8", "primitive",
     STD + IN1 + [("in2", S), ("scale", N), ("x_channel_selector", E), ("y_channel_selector", E)],
     ["SVG_CHANNEL_UNKNOWN", "SVG_CHANNEL_R", "SVG_CHANNEL_G", "SVG_CHANNEL_B", "SVG_CHANNEL_A"]),
    ("SVGFEDistantLightElement", "2A345C83", "element", [("azimuth", N), ("elevation", N)], []),
    ("SVGFEDropShadowElement", "D232CE2F", "primitive",
     STD + IN1 + [("dx", N), ("dy", N), ("std_deviation_x", N), ("std_deviation_y", N)], []),
    ("SVGFEFloodElement", "63186DD8", "primitive", STD, []),
    ("SVGFEFuncAElement", "0A669ABD", "element", [], []),
    ("SVGFEFuncBElement", "D935477F", "element", [], []),
    ("SVGFEFuncGElement", "EC8652DA", "element", [], []),
    ("SVGFEFuncRElement", "09529597", "element", [], []),
    ("SVGFEGaussianBlurElement", "C9B061B2", "primitive",
     STD + IN1 + [("std_deviation_x", N), ("std_deviation_y", N)], []),
    ("SVGFEImageElement", "126D202A", "image", [("href", S)] + STD + [("preserve_aspect_ratio", P)], []),
    ("SVGFEMergeElement", "8DF34231", "primitive", STD, []),
    ("SVGFEMergeNodeElement", "5DC7685C", "element", IN1, []),
    ("SVGFEMorphologyElement", "5754946A", "primitive",
     STD + IN1 + [("operator", E), ("radius_x", N), ("radius_y", N)],
     ["SVG_MORPHOLOGY_OPERATOR_UNKNOWN", "SVG_MORPHOLOGY_OPERATOR_ERODE", "SVG_MORPHOLOGY_OPERATOR_DILATE"]),
    ("SVGFEOffsetElement", "B0102A01", "primitive", STD + IN1 + [("dx", N), ("dy", N)], []),
    ("SVGFEPointLightElement", "BF62DEBA", "element", [("x", N), ("y", N), ("z", N)], []),
    ("SVGFESpecularLightingElement", "C4120022", "primitive",
     STD + IN1 + [("surface_scale", N), ("specular_constant", N), ("specular_exponent", N)] + KERNEL_UNIT,
     []),
    ("SVGFESpotLightElement", "0BD7E7FC", "element",
     [("x", N), ("y", N), ("z", N), ("points_at_x", N), ("points_at_y", N), ("points_at_z", N),
      ("specular_exponent", N), ("limiting_cone_angle", N)], []),
    ("SVGFETileElement", "B9C76DF1", "primitive", STD + IN1, []),
    ("SVGFETurbulenceElement", "D0955BB5", "primitive",
     STD + [("base_frequency_x", N), ("base_frequency_y", N), ("num_octaves", I), ("seed", N),
            ("stitch_tiles", E), ("type", E)],
     ["SVG_TURBULENCE_TYPE_UNKNOWN", "SVG_TURBULENCE_TYPE_FRACTALNOISE", "SVG_TURBULENCE_TYPE_TURBULENCE",
      "SVG_STITCHTYPE_UNKNOWN", "SVG_STITCHTYPE_STITCH", "SVG_STITCHTYPE_NOSTITCH"]),
]
LISTS = {"element": ELEMENT_LIST, "primitive": ELEMENT_LIST | {STANDARD},
         "image": ELEMENT_LIST | {STANDARD, svg.ISVGURIReference}}
TRANSFER = ["SVGFEFuncAElement", "SVGFEFuncBElement", "SVGFEFuncGElement", "SVGFEFuncRElement"]


def own_properties(cls):
    return [n for n, v in vars(cls).items() if type(v).__name__ == "getset_descriptor"]


class Case(HandleCase):

    def element(self, name):
        """A new filter element of the class `name`, as .NET makes it."""
        return self.minted(NET + name, getattr(filters, name))


class Elements(Case):

    def test_every_property_returns_its_animated_type(self):
        for name, tag, _, props, _ in CLASSES:
            element = self.element(name)
            with self.subTest(name):
                self.assertEqual([p for p, _ in props], own_properties(getattr(filters, name)))
                for prop, animated in props:
                    first, second = getattr(element, prop), getattr(element, prop)
                    self.assertIs(animated, type(first), prop)
                    self.assertIsNot(first, second)
                    self.assertEqual(first, second)
                    for change in (lambda: setattr(element, prop, first), lambda: delattr(element, prop)):
                        with self.assertRaises(AttributeError):
                            change()
                    net = "".join(w.capitalize() for w in prop.split("_"))
                    self.kx.queue(interop_class(FILTERS, name, tag), "get_" + net, None)
                    self.assertIsNone(getattr(element, prop), prop)

    def test_interface_sets_and_markers(self):
        for name, _, ifcs, _, _ in CLASSES:
            cls = getattr(filters, name)
            with self.subTest(name):
                self.assertEqual(LISTS[ifcs], vars(cls)["_additional_interfaces"])
                self.assertEqual(LISTS[ifcs], vars(cls)["_implicit_interfaces"])
                self.assertIsNone(vars(cls)["_korvex_clr_host"])
                self.assertIsNone(vars(cls)["_korvex_clr_castable_obj"])
        self.assertEqual((7, 8, 9), tuple(len(LISTS[k]) for k in ("element", "primitive", "image")))

    def test_made_by_dotnet_only_and_reached_by_cast(self):
        for name, _, _, _, _ in CLASSES:
            cls = getattr(filters, name)
            with self.subTest(name):
                self.assertTrue(issubclass(cls, svg.SVGElement))
                self.assertEqual(svg.SVGComponentTransferFunctionElement if name in TRANSFER else svg.SVGElement,
                                 cls.__base__)
                for args in ((), (1,)):
                    with self.assertRaises(TypeError) as caught:
                        cls(*args)
                    self.assertEqual(("type has no available constructor",), caught.exception.args)
                with self.assertRaises(TypeError):
                    type("Sub", (cls,), {})
                as_element = self.minted(NET + name, dom.Element)
                cast = cls._cast_to(as_element)
                self.assertEqual(1, cast.status)
                self.assertIs(cls, type(cast.value))
                self.assertEqual(as_element, cast.value)
                self.assertEqual(0, cls._cast_as(self.minted(NET + "SVGFEFloodElement" if name != "SVGFEFloodElement"
                                                            else NET + "SVGFEBlendElement", dom.Element)).status)
                with cast.value as held:
                    self.assertIs(cast.value, held)

    def test_class_constants_are_read_from_dotnet_on_every_access(self):
        for name, tag, _, _, constants in CLASSES:
            cls = getattr(filters, name)
            with self.subTest(name):
                self.assertEqual(constants, [n for n in vars(cls) if n.isupper()])
                if not constants:
                    continue
                instance = self.element(name)
                for n, constant in enumerate(constants):
                    entry = ("getsa_" + constant).encode()
                    self.kx.lib.kxs_set_static_int(interop_class(FILTERS, name, tag).encode(), entry, 900 + n)
                    # The stand-in's own values are zero: back to them afterwards.
                    self.addCleanup(self.kx.lib.kxs_set_static_int, interop_class(FILTERS, name, tag).encode(), entry, 0)
                self.kx.clear_calls()
                self.assertEqual([900 + n for n in range(len(constants))], [getattr(cls, c) for c in constants])
                self.assertEqual([900 + n for n in range(len(constants))],
                                 [getattr(instance, c) for c in constants])
                self.assertEqual(["getsa_" + c for c in constants] * 2, self.entries(interop_class(FILTERS, name, tag)))
                self.kx.lib.kxs_set_static_int(interop_class(FILTERS, name, tag).encode(),
                                               ("getsa_" + constants[0]).encode(), 65535)
                self.assertEqual(65535, getattr(cls, constants[0]))
                with self.assertRaises(AttributeError):
                    setattr(instance, constants[0], 1)

    def test_set_std_deviation_takes_two_floats(self):
        for name, tag in (("SVGFEGaussianBlurElement", "C9B061B2"), ("SVGFEDropShadowElement", "D232CE2F")):
            element = self.element(name)
            cls = interop_class(FILTERS, name, tag)
            with self.subTest(name):
                self.kx.clear_calls()
                self.assertIsNone(element.set_std_deviation(0.1, 3.0))
                self.assertIsNone(element.set_std_deviation(std_deviation_y=3.0, std_deviation_x=2.0))
                self.assertEqual(["call_000_SetStdDeviation(0.10000000149011612, 3)",
                                  "call_000_SetStdDeviation(2, 3)"], self.calls(cls))
                self.assertRefusedBeforeCall([
                    (lambda: element.set_std_deviation(2, 3.0), TypeError, "numeric argument expected, got 'int'"),
                    (lambda: element.set_std_deviation(2.0, True), TypeError,
                     "numeric argument expected, got 'bool'"),
                    (lambda: element.set_std_deviation(2.0, None), TypeError,
                     "numeric argument expected, got 'NoneType'"),
                ])
                for call in (lambda: element.set_std_deviation(1.0), lambda: element.set_std_deviation(1.0, 2.0, 3.0),
                             lambda: element.set_std_deviation(1.0, std_deviation=2.0)):
                    with self.assertRaises(TypeError):
                        call()
                self.assertEqual([], self.kx.calls(cls + ".call_"))

    def test_the_transfer_functions_add_nothing_to_their_base(self):
        base = svg.SVGComponentTransferFunctionElement
        for name in TRANSFER:
            cls = getattr(filters, name)
            with self.subTest(name):
                self.assertEqual([], own_properties(cls))
                self.assertEqual([], [n for n in vars(cls) if n.isupper()])
                self.assertEqual(sorted(n for n in dir(base) if not n.startswith("_")),
                                 sorted(n for n in dir(cls) if not n.startswith("_")))
                self.assertNotIn(STANDARD, cls._additional_interfaces)
                self.assertEqual(base.SVG_FECOMPONENTTRANSFER_TYPE_TABLE, cls.SVG_FECOMPONENTTRANSFER_TYPE_TABLE)
                self.assertIs(datatypes.SVGAnimatedNumber, type(self.element(name).slope))
        self.kx.lib.kxs_set_static_int(b"BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Svg.BndCs_SVGCompo_BDEDE4A1",
                                       b"getsa_SVG_FECOMPONENTTRANSFER_TYPE_GAMMA", 77)
        self.addCleanup(self.kx.lib.kxs_set_static_int,
                        b"BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Svg.BndCs_SVGCompo_BDEDE4A1",
                        b"getsa_SVG_FECOMPONENTTRANSFER_TYPE_GAMMA", 5)
        self.assertEqual([77] * 4, [getattr(filters, n).SVG_FECOMPONENTTRANSFER_TYPE_GAMMA for n in TRANSFER])


class InADocument(Case):

    def test_animated_attributes_read_back_what_was_set(self):
        document = svg.SVGDocument()
        blur = filters.SVGFEGaussianBlurElement._cast_to(document.create_element("feGaussianBlur")).value
        shadow = filters.SVGFEDropShadowElement._cast_to(document.create_element("feDropShadow")).value
        for element in (blur, shadow):
            with self.subTest(type(element).__name__):
                self.assertIsNone(element.set_std_deviation(2.5, std_deviation_y=0.1))
                self.assertEqual((2.5, 0.10000000149011612),
                                 (element.std_deviation_x.base_val, element.std_deviation_y.base_val))
                self.assertEqual(2.5, element.std_deviation_x.anim_val)
                element.in1.base_val = "SourceGraphic"
                self.assertEqual("SourceGraphic", element.in1.base_val)
                element.result.base_val = "blurred"
                self.assertEqual("blurred", element.result.anim_val)
                element.std_deviation_x.base_val = 4.0
                self.assertEqual(4.0, element.std_deviation_x.base_val)

    def test_elements_of_a_document_are_of_their_class(self):
        document = svg.SVGDocument()
        for tag, cls in (("feFlood", filters.SVGFEFloodElement), ("feFuncA", filters.SVGFEFuncAElement),
                         ("feSpotLight", filters.SVGFESpotLightElement)):
            with self.subTest(tag):
                element = document.create_element(tag)
                self.assertEqual(1, cls._cast_as(element).status)
                self.assertEqual(0, filters.SVGFEImageElement._cast_as(element).status)


class StandardAttributes(Case):

    def test_the_interface(self):
        attributes = self.minted(NET + "ISVGFilterPrimitiveStandardAttributes", STANDARD)
        self.assertEqual([p for p, _ in STD], own_properties(STANDARD))
        for prop, animated in STD:
            with self.subTest(prop):
                self.assertIs(animated, type(getattr(attributes, prop)))
                with self.assertRaises(AttributeError):
                    setattr(attributes, prop, None)
        with self.assertRaises(TypeError) as caught:
            STANDARD()
        self.assertEqual(("type has no available constructor",), caught.exception.args)
        for given in (1, attributes):
            with self.assertRaises(TypeError) as caught:
                STANDARD._reinterpret_obj(given)
            self.assertEqual(("cannot convert from  '%s' to 'korvex.html.dom.svg.filters."
                              "ISVGFilterPrimitiveStandardAttributes'" % type(given).__name__
                              if given == 1 else
                              "cannot convert from  'korvex.html.dom.svg.filters."
                              "ISVGFilterPrimitiveStandardAttributes' to 'korvex.html.dom.svg.filters."
                              "ISVGFilterPrimitiveStandardAttributes'",), caught.exception.args)
        self.assertNotIn("_additional_interfaces", vars(STANDARD))
        self.assertNotIn("_implicit_interfaces", vars(STANDARD))
        self.assertIsNone(vars(STANDARD)["_korvex_clr_host"])

    def test_a_primitive_reads_them_on_its_own_interop_class(self):
        blur = self.element("SVGFEGaussianBlurElement")
        self.kx.clear_calls()
        blur.x, blur.result
        self.assertEqual(["get_X", "get_Result"], self.entries(interop_class(FILTERS, "SVGFEGaussianBlurElement",
                                                                                      "C9B061B2")))
        self.assertEqual([], self.kx.calls(FILTERS + "BndCs_ISVGFilt_D4C76793."))
        cast = STANDARD._cast_to(blur)
        self.assertEqual(1, cast.status)
        self.assertIs(STANDARD, type(cast.value))


class Module(unittest.TestCase):

    def test_types_in_order(self):
        names = [n for n, v in vars(filters).items() if isinstance(v, type)]
        self.assertEqual(["ISVGFilterPrimitiveStandardAttributes"] + [c[0] for c in CLASSES], names)
        self.assertEqual("korvex.html.dom.svg", filters.__package__)
        self.assertFalse(hasattr(filters, "__path__"))
        self.assertIs(filters, sys.modules["korvex.html.dom.svg.filters"])
        self.assertIs(filters, svg.filters)

    def test_injected_failures(self):
        m = "korvex.html.dom.svg.filters"
        cases = [
            ("-1003:" + m, "Module initialization internal error (-1003) <%s>" % m),
            ("-1015:korvex.html.dom.IChildNode", "Type initialization internal error (-1015) <korvex.html.dom.IChildNode>"),
            ("-1015:korvex.html.dom.svg.ISVGURIReference",
             "Type initialization internal error (-1015) <korvex.html.dom.svg.ISVGURIReference>"),
            ("-1018:%s.SVGFEImageElement" % m, "Type initialization internal error (-1018) <%s.SVGFEImageElement>" % m),
            ("-1020:%s.SVGFETurbulenceElement,SVG_STITCHTYPE_STITCH" % m,
             "Type initialization internal error (-1020) <%s.SVGFETurbulenceElement,SVG_STITCHTYPE_STITCH>" % m),
            ("-1022:" + m, "Module initialization internal error (-1022) <%s>" % m),
        ]
        for fault, text in cases:
            with self.subTest(fault):
                check_init_failure(self, fault, text, m)

    def test_a_refused_binding_or_base_gives_its_message(self):
        prelude = "import korvex.html.dom.svg.filters as filters\n"
        body = """
            print(repr([error(filters.SVGFEBlendElement._type_of), error(lambda: filters.SVGFEBlendElement.SVG_FEBLEND_MODE_HUE),
                        error(filters.SVGFEFuncRElement._type_of), error(filters.SVGFEFloodElement._type_of),
                        error(filters.ISVGFilterPrimitiveStandardAttributes._type_of),
                        error(filters.ISVGFilterPrimitiveStandardAttributes._reinterpret_obj, 1)]))
        """
        # The interface's _reinterpret_obj refuses without a look at its proxy.
        reinterpret = ["TypeError", "cannot convert from  'int' to "
                       "'korvex.html.dom.svg.filters.ISVGFilterPrimitiveStandardAttributes'", None]
        blend = interop_class(FILTERS, "SVGFEBlendElement", "6416049E")
        message = MISSING % (blend, "get_Mode")
        self.assertEqual([["TypeError", message, None]] * 2 + [None, None, None, reinterpret],
                         run_refused(blend + ".get_Mode", body, prelude))
        standard = FILTERS + "BndCs_ISVGFilt_D4C76793"
        self.assertEqual([None, None, None, None, ["TypeError", MISSING % (standard, "get_Result"), None],
                          reinterpret], run_refused(standard + ".get_Result", body, prelude))
        element = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Svg.BndCs_SVGEleme_EBE93101"
        got = run_refused(element + ".btp_TypeOf", body, prelude)
        chained = ["TypeError", CHAINED, MISSING % (element, "btp_TypeOf")]
        self.assertEqual([chained, chained, chained, chained, None, reinterpret], got)


if __name__ == "__main__":
    unittest.main()
