"""SVG documents and elements through the binding: the package's
initialisation (children, registration, interface sets, markers, failures),
its enumerations and mix-in interfaces, the document's constructor and save
overloads, the kinds of every element property, the special members, the
validity web of the element bases and the main road of building, measuring
and saving a drawing."""

import io
import os
import pathlib
import sys
import tempfile
import unittest

import _korvex_runtime_probe as probe
import korvex.html as html
import korvex.html.dom as dom
import korvex.html.dom.css as css
import korvex.html.dom.events as events
import korvex.html.dom.svg as svg
import korvex.html.dom.svg.datatypes as datatypes
import korvex.html.dom.svg.paths as paths
import korvex.html.dom.svg.saving as saving
import korvex.html.dom.traversal as traversal
import korvex.html.dom.xpath as xpath
import korvex.html.net as net
import korvex.html.saving.resourcehandlers as resourcehandlers
from korvex_testing import (CHAINED, HandleCase, MISSING, PropertyWrites, api_description, error, f32,
                            check_init_failure, manifest, run_example, run_refused, standin)

NS = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Svg."
DOCUMENT = NS + "BndCs_SVGDocum_329396B5"
SVG_ELEMENT = NS + "BndCs_SVGEleme_EBE93101"
GRAPHICS = NS + "BndCs_SVGGraph_F6314707"
GEOMETRY = NS + "BndCs_SVGGeome_497CCD3A"
ROOT = NS + "BndCs_SVGSVGEl_31F3E0B7"
PATH = NS + "BndCs_SVGPathE_D64D2678"
VIEW = NS + "BndCs_SVGViewE_DEF7ABCF"
GRADIENT = NS + "BndCs_SVGGradi_F5FCD49A"
ANIMATION = NS + "BndCs_SVGAnima_854311EE"
TEXT_CONTENT = NS + "BndCs_SVGTextC_F7234227"
EXCEPTION = NS + "BndCs_SVGExcep_F218BD88"
URI_REFERENCE = NS + "BndCs_ISVGURIR_293772A3"
DOM_ELEMENT = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndCs_Element_7D4074C3"

DISPOSABLE = html._quibex._interop._IDisposableWrapper
ELEMENT_SET = [events.IEventTarget, xpath.IXPathNSResolver, dom.IParentNode,
               traversal.IElementTraversal, dom.IChildNode, css.IElementCSSInlineStyle]
MIXINS = ["ISVGAnimatedPoints", "ISVGFitToViewBox", "ISVGRenderingIntent", "ISVGTests",
          "ISVGURIReference", "ISVGUnitTypes", "ISVGZoomAndPan"]

# The element classes and the further interfaces each lists after the
# element set, as the package's registration table gives them.
ELEMENT_ROWS = {
    "SVGAElement": ["ISVGTests", "ISVGURIReference"],
    "SVGAnimateElement": ["ISVGTests"], "SVGAnimateMotionElement": ["ISVGTests"],
    "SVGAnimateTransformElement": ["ISVGTests"], "SVGAnimationElement": ["ISVGTests"],
    "SVGCircleElement": ["ISVGTests"], "SVGClipPathElement": ["ISVGUnitTypes"],
    "SVGComponentTransferFunctionElement": [], "SVGCursorElement": ["ISVGURIReference", "ISVGTests"],
    "SVGDefsElement": ["ISVGTests"], "SVGDescElement": [], "SVGElement": [],
    "SVGEllipseElement": ["ISVGTests"], "SVGFilterElement": ["ISVGURIReference", "ISVGUnitTypes"],
    "SVGForeignObjectElement": ["ISVGTests"], "SVGGElement": ["ISVGTests"],
    "SVGGeometryElement": ["ISVGTests"], "SVGGradientElement": ["ISVGURIReference", "ISVGUnitTypes"],
    "SVGGraphicsElement": ["ISVGTests"], "SVGImageElement": ["ISVGTests", "ISVGURIReference"],
    "SVGLineElement": ["ISVGTests"], "SVGLinearGradientElement": ["ISVGURIReference", "ISVGUnitTypes"],
    "SVGMPathElement": ["ISVGURIReference"], "SVGMarkerElement": ["ISVGFitToViewBox"],
    "SVGMaskElement": ["ISVGTests", "ISVGUnitTypes"], "SVGMetadataElement": [],
    "SVGPathElement": ["ISVGTests", paths.ISVGAnimatedPathData],
    "SVGPatternElement": ["ISVGURIReference", "ISVGTests", "ISVGFitToViewBox", "ISVGUnitTypes"],
    "SVGPolygonElement": ["ISVGTests", "ISVGAnimatedPoints"],
    "SVGPolylineElement": ["ISVGTests", "ISVGAnimatedPoints"],
    "SVGRadialGradientElement": ["ISVGURIReference", "ISVGUnitTypes"], "SVGRectElement": ["ISVGTests"],
    "SVGSVGElement": ["ISVGTests", "ISVGFitToViewBox", "ISVGZoomAndPan", events.IDocumentEvent],
    "SVGScriptElement": ["ISVGURIReference"], "SVGSetElement": ["ISVGTests"], "SVGStopElement": [],
    "SVGStyleElement": [css.ILinkStyle], "SVGSwitchElement": ["ISVGTests"],
    "SVGSymbolElement": ["ISVGTests", "ISVGFitToViewBox"], "SVGTSpanElement": ["ISVGTests"],
    "SVGTextContentElement": ["ISVGTests"], "SVGTextElement": ["ISVGTests"],
    "SVGTextPathElement": ["ISVGTests", "ISVGURIReference"], "SVGTextPositioningElement": ["ISVGTests"],
    "SVGTitleElement": [], "SVGUseElement": ["ISVGTests", "ISVGURIReference"],
    "SVGViewElement": ["ISVGFitToViewBox", "ISVGZoomAndPan"],
}
DOCUMENT_SET = [events.IEventTarget, xpath.IXPathNSResolver, traversal.IDocumentTraversal,
                xpath.IXPathEvaluator, events.IDocumentEvent, dom.IParentNode,
                traversal.IElementTraversal, dom.INonElementParentNode, css.IDocumentStyle,
                dom.IGlobalEventHandlers, css.IDocumentCSS, DISPOSABLE]
INSTANCE_SET = [events.IEventTarget, xpath.IXPathNSResolver, dom.IParentNode,
                traversal.IElementTraversal, DISPOSABLE]
# The classes with class constants, and the constants each puts into its dictionary.
CONSTANTS = {
    "SVGException": ["SVG_WRONG_TYPE_ERR", "SVG_INVALID_VALUE_ERR", "SVG_MATRIX_NOT_INVERTABLE"],
    "SVGGradientElement": ["SVG_SPREADMETHOD_UNKNOWN", "SVG_SPREADMETHOD_PAD",
                           "SVG_SPREADMETHOD_REFLECT", "SVG_SPREADMETHOD_REPEAT"],
    "SVGMarkerElement": ["SVG_MARKERUNITS_UNKNOWN", "SVG_MARKERUNITS_USERSPACEONUSE",
                         "SVG_MARKERUNITS_STROKEWIDTH", "SVG_MARKER_ORIENT_UNKNOWN",
                         "SVG_MARKER_ORIENT_AUTO", "SVG_MARKER_ORIENT_ANGLE"],
    "SVGTextContentElement": ["LENGTHADJUST_UNKNOWN", "LENGTHADJUST_SPACING",
                              "LENGTHADJUST_SPACINGANDGLYPHS"],
    "SVGTextPathElement": ["TEXTPATH_METHODTYPE_UNKNOWN", "TEXTPATH_METHODTYPE_ALIGN",
                           "TEXTPATH_METHODTYPE_STRETCH", "TEXTPATH_SPACINGTYPE_UNKNOWN",
                           "TEXTPATH_SPACINGTYPE_AUTO", "TEXTPATH_SPACINGTYPE_EXACT"],
    "SVGComponentTransferFunctionElement": [
        "SVG_FECOMPONENTTRANSFER_TYPE_UNKNOWN", "SVG_FECOMPONENTTRANSFER_TYPE_IDENTITY",
        "SVG_FECOMPONENTTRANSFER_TYPE_TABLE", "SVG_FECOMPONENTTRANSFER_TYPE_DISCRETE",
        "SVG_FECOMPONENTTRANSFER_TYPE_LINEAR", "SVG_FECOMPONENTTRANSFER_TYPE_GAMMA"],
}

def interfaces(row):
    return set(ELEMENT_SET) | {getattr(svg, i) if isinstance(i, str) else i for i in row} | {DISPOSABLE}


def cast(cls, obj):
    return cls._cast_to(obj).value


class Case(HandleCase):

    def element(self, doc, cls, tag):
        return cast(cls, doc.create_element(tag))


class Package(unittest.TestCase):

    def test_package_attributes_and_children(self):
        self.assertEqual("korvex.html.dom.svg", svg.__package__)
        self.assertEqual([], svg.__path__)
        self.assertIs(svg, sys.modules["korvex.html.dom.svg"])
        self.assertEqual([], [n for n, v in vars(svg).items() if callable(v) and not isinstance(v, type)])
        children = manifest()["korvex.html.dom.svg"]["children"]
        self.assertEqual(["datatypes", "events", "filters", "paths", "saving"],
                         [c.rpartition(".")[2] for c in children])
        for child in children:
            self.assertIs(sys.modules[child], getattr(svg, child.rpartition(".")[2]))

    def test_registration_order_is_the_ascii_order_of_the_names(self):
        registration = manifest()["korvex.html.dom.svg"]["registration"]
        names = [n.rpartition(".")[2] for n in registration]
        expected = sorted(MIXINS + list(ELEMENT_ROWS) + ["SVGDocument", "SVGElementInstance", "SVGException"])
        self.assertEqual(expected, names)
        self.assertEqual(57, len(names))

    def test_interface_sets_and_markers(self):
        rows = [(name, interfaces(row)) for name, row in ELEMENT_ROWS.items()]
        rows += [("SVGDocument", set(DOCUMENT_SET)), ("SVGElementInstance", set(INSTANCE_SET))]
        for name, expected in rows:
            with self.subTest(name):
                t = getattr(svg, name)
                self.assertEqual(expected, t.__dict__["_additional_interfaces"])
                self.assertEqual(expected, t.__dict__["_implicit_interfaces"])
                self.assertIsNot(t.__dict__["_additional_interfaces"], t.__dict__["_implicit_interfaces"])
                self.assertIsNone(t.__dict__["_korvex_clr_host"])
                self.assertIsNone(t.__dict__["_korvex_clr_castable_obj"])
                # No element class carries the document's event handlers.
                self.assertEqual(name == "SVGDocument", dom.IGlobalEventHandlers in expected)
        for name in MIXINS + ["SVGException"]:
            with self.subTest(name):
                t = getattr(svg, name)
                self.assertNotIn("_additional_interfaces", t.__dict__)
                self.assertNotIn("_implicit_interfaces", t.__dict__)
                self.assertIsNone(t.__dict__["_korvex_clr_host"])
                self.assertIsNone(t.__dict__["_korvex_clr_castable_obj"])

    def test_the_registry_resolves_every_element_class(self):
        kx = standin()
        for name in list(ELEMENT_ROWS) + ["SVGDocument", "SVGElementInstance"]:
            with self.subTest(name):
                net_name = "Korvex.Html.Dom.Svg." + name
                got = probe.ifc_result(kx.new_generic_object(net_name), kx.type_id(net_name),
                                       events.IEventTarget)
                self.assertIs(getattr(svg, name), type(got))
                del got

    def test_bases(self):
        rows = [("SVGDocument", dom.Document), ("SVGElement", dom.Element),
                ("SVGElementInstance", dom.ShadowRoot), ("SVGException", html.PlatformException),
                ("SVGGraphicsElement", svg.SVGElement), ("SVGGeometryElement", svg.SVGGraphicsElement),
                ("SVGPathElement", svg.SVGGeometryElement), ("SVGRectElement", svg.SVGGeometryElement),
                ("SVGSVGElement", svg.SVGGraphicsElement), ("SVGDescElement", svg.SVGElement),
                ("SVGSetElement", svg.SVGAnimationElement),
                ("SVGRadialGradientElement", svg.SVGGradientElement),
                ("SVGTextElement", svg.SVGTextPositioningElement),
                ("SVGTextPathElement", svg.SVGTextContentElement),
                ("SVGTextContentElement", svg.SVGGraphicsElement)]
        for name, base in rows:
            with self.subTest(name):
                self.assertIs(base, getattr(svg, name).__base__)
        for name in MIXINS:
            self.assertIs(object, getattr(svg, name).__base__)

    def test_class_constants_are_in_place_at_import(self):
        for name, constants in CONSTANTS.items():
            with self.subTest(name):
                t = getattr(svg, name)
                self.assertEqual(constants, [n for n in t.__dict__ if n.isupper()])


class InitialisationFailures(unittest.TestCase):
    """A failing step of the package's initialisation fails the import with
    the step's error, chained onto the failure."""

    def test_injected_failures(self):
        rows = [
            ("-1015:korvex.html.dom.svg.SVGAElement",
             "Type initialization internal error (-1015) <korvex.html.dom.svg.SVGAElement>"),
            ("-1013:korvex.html.dom.svg.SVGZoomAndPan",
             "Type initialization internal error (-1013) <korvex.html.dom.svg.SVGZoomAndPan>"),
            ("-1014:korvex.html.dom.svg.SVGUnitTypes",
             "Type initialization internal error (-1014) <korvex.html.dom.svg,"
             "korvex.html.dom.svg.SVGUnitTypes>"),
            ("-1014:korvex.html.dom.svg.SVGViewElement",
             "Type initialization internal error (-1014) <korvex.html.dom.svg,"
             "korvex.html.dom.svg.SVGViewElement>"),
            ("-1020:korvex.html.dom.svg.SVGException,SVG_INVALID_VALUE_ERR",
             "Type initialization internal error (-1020) "
             "<korvex.html.dom.svg.SVGException,SVG_INVALID_VALUE_ERR>"),
            ("-1002:korvex.html.dom.svg.paths",
             "Module initialization internal error (-1002) <korvex.html.dom.svg,korvex.html.dom.svg.paths>"),
            ("-1003:korvex.html.dom.svg",
             "Module initialization internal error (-1003) <korvex.html.dom.svg>"),
        ]
        for fault, text in rows:
            with self.subTest(fault):
                check_init_failure(self, fault, text, "korvex.html.dom.svg")

    def test_a_failing_child_leaves_its_own_error(self):
        # The paths module's own creation fails: the package adds nothing of its own.
        check_init_failure(self, "-1003:korvex.html.dom.svg.paths",
                           "Module initialization internal error (-1003) <korvex.html.dom.svg.paths>",
                           "korvex.html.dom.svg")


class Enumerations(unittest.TestCase):

    def test_members_and_values(self):
        rows = [(svg.SVGRenderingIntent, ["RENDERING_INTENT_UNKNOWN", "RENDERING_INTENT_AUTO",
                                          "RENDERING_INTENT_PERCEPTUAL",
                                          "RENDERING_INTENT_RELATIVE_COLORIMETRIC",
                                          "RENDERING_INTENT_SATURATION",
                                          "RENDERING_INTENT_ABSOLUTE_COLORIMETRIC"]),
                (svg.SVGUnitTypes, ["SVG_UNIT_TYPE_UNKNOWN", "SVG_UNIT_TYPE_USERSPACEONUSE",
                                    "SVG_UNIT_TYPE_OBJECTBOUNDINGBOX"]),
                (svg.SVGZoomAndPan, ["SVG_ZOOMANDPAN_UNKNOWN", "SVG_ZOOMANDPAN_DISABLE",
                                     "SVG_ZOOMANDPAN_MAGNIFY"])]
        import enum
        for cls, names in rows:
            with self.subTest(cls.__name__):
                self.assertTrue(issubclass(cls, enum.IntFlag))
                self.assertEqual(list(range(len(names))), [int(getattr(cls, n)) for n in names])
                self.assertIs(Ellipsis, cls.__dict__["_korvex_clr_castable_obj"])
                self.assertNotIn("_korvex_clr_host", cls.__dict__)
        self.assertIs(svg.SVGUnitTypes.SVG_UNIT_TYPE_OBJECTBOUNDINGBOX, svg.SVGUnitTypes(2))
        self.assertIs(svg.SVGZoomAndPan.SVG_ZOOMANDPAN_DISABLE, svg.SVGZoomAndPan(1))
        self.assertIs(svg.SVGRenderingIntent.RENDERING_INTENT_RELATIVE_COLORIMETRIC,
                      svg.SVGRenderingIntent.RENDERING_INTENT_AUTO | svg.SVGRenderingIntent.RENDERING_INTENT_PERCEPTUAL)
        both = svg.SVGZoomAndPan.SVG_ZOOMANDPAN_DISABLE | svg.SVGZoomAndPan.SVG_ZOOMANDPAN_MAGNIFY
        self.assertEqual(3, int(both))

    def test_no_converters_are_exported(self):
        m = manifest()
        for name in ("SVGRenderingIntent", "SVGUnitTypes", "SVGZoomAndPan"):
            with self.subTest(name):
                self.assertEqual({"argument": False, "result": False},
                                 m["korvex.html.dom.svg." + name]["converters"])
        self.assertEqual("UInt16", m["korvex.html.dom.svg.SVGZoomAndPan"]["width"])


class MixIns(Case):

    def test_no_constructor_and_only_the_built_ins(self):
        for name in MIXINS:
            with self.subTest(name):
                t = getattr(svg, name)
                with self.assertRaises(TypeError) as caught:
                    t()
                self.assertEqual(("type has no available constructor",), caught.exception.args)
                self.assertNotIn("__enter__", t.__dict__)
        own = {n for n in svg.ISVGRenderingIntent.__dict__ if not n.startswith("__")}
        self.assertEqual({"get_type", "_type_of", "_cast_to", "_cast_from", "_reinterpret_obj",
                          "_cast_as", "_is_assignable", "_korvex_clr_host", "_korvex_clr_castable_obj"}, own)

    def test_casts_to_an_interface_use_its_own_accessors(self):
        doc = svg.SVGDocument()
        a = doc.create_element("a")
        self.kx.clear_calls()
        empty = svg.ISVGURIReference._cast_as(None)
        self.assertEqual((0, None), (empty.status, empty.value))
        self.assertEqual([], self.kx.calls("btp_CastAs"))
        reference = svg.ISVGURIReference._cast_as(a).value
        self.assertIs(svg.ISVGURIReference, type(reference))
        self.assertIs(datatypes.SVGAnimatedString, type(reference.href))
        self.assertEqual(["btp_CastAs", "get_Href"], self.entries(URI_REFERENCE))
        self.kx.clear_calls()
        self.assertIs(False, svg.ISVGTests._is_assignable(3))
        self.assertEqual([], self.kx.calls("btp_IsAssignable"))
        for value in (3, a):
            with self.assertRaises(TypeError) as caught:
                svg.ISVGFitToViewBox._reinterpret_obj(value)
            name = "int" if isinstance(value, int) else "korvex.html.dom.Element"
            self.assertEqual(("cannot convert from  '%s' to 'korvex.html.dom.svg.ISVGFitToViewBox'"
                              % name,), caught.exception.args)
        del reference, a, doc

    def test_zoom_and_pan_of_the_interface(self):
        doc = svg.SVGDocument()
        zoom = svg.ISVGZoomAndPan._cast_as(doc.root_element).value
        zoom.zoom_and_pan = svg.SVGZoomAndPan.SVG_ZOOMANDPAN_MAGNIFY
        self.assertIs(int, type(zoom.zoom_and_pan))
        self.assertEqual(2, zoom.zoom_and_pan)
        del zoom, doc


class DocumentOverloads(Case):

    def setUp(self):
        super().setUp()
        self.dir = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.dir.name, "out.svg")
        self.kx.clear_calls()

    def tearDown(self):
        self.dir.cleanup()
        super().tearDown()

    def entries(self):
        return [c for c in self.calls(DOCUMENT) if c.startswith(("ctor_", "call_"))]

    def test_constructors(self):
        url = html.Url("http://example.com/")
        conf = html.Configuration()
        request = self.minted("Korvex.Html.Net.RequestMessage", net.RequestMessage)
        u, c, r = "<Korvex.Html.Url>", "<Korvex.Html.Configuration>", "<Korvex.Html.Net.RequestMessage>"
        rows = [
            ((), {}, "ctor_000_SVGDocument()"),
            ((conf,), {}, "ctor_001_SVGDocument(%s)" % c),
            ((None,), {}, "ctor_001_SVGDocument(null)"),
            # A lone str is an address.
            (("d.svg",), {}, 'ctor_002_SVGDocument("d.svg")'),
            ((url,), {}, "ctor_003_SVGDocument(%s)" % u),
            ((), {"url": url}, "ctor_003_SVGDocument(%s)" % u),
            (("d.svg", conf), {}, 'ctor_004_SVGDocument("d.svg", %s)' % c),
            ((url, conf), {}, "ctor_005_SVGDocument(%s, %s)" % (u, c)),
            ((io.BytesIO(b"<svg/>"), "b"), {}, 'ctor_006_SVGDocument(<python object>, "b")'),
            ((), {"content": None, "base_uri": "x"}, 'ctor_006_SVGDocument(null, "x")'),
            ((io.BytesIO(b"<svg/>"), "b", conf), {}, 'ctor_007_SVGDocument(<python object>, "b", %s)' % c),
            ((io.BytesIO(b"<svg/>"), url), {}, "ctor_008_SVGDocument(<python object>, %s)" % u),
            ((None, url, conf), {}, "ctor_009_SVGDocument(null, %s, %s)" % (u, c)),
            (("<svg/>", "b"), {}, 'ctor_010_SVGDocument("<svg/>", "b")'),
            (("<svg/>", "b", conf), {}, 'ctor_011_SVGDocument("<svg/>", "b", %s)' % c),
            (("<svg/>", url), {}, 'ctor_012_SVGDocument("<svg/>", %s)' % u),
            (("<svg/>", url, conf), {}, 'ctor_013_SVGDocument("<svg/>", %s, %s)' % (u, c)),
            ((request,), {}, "ctor_014_SVGDocument(%s)" % r),
            ((request, conf), {}, "ctor_015_SVGDocument(%s, %s)" % (r, c)),
        ]
        for args, kwargs, expected in rows:
            with self.subTest(expected=expected):
                self.kx.clear_calls()
                doc = svg.SVGDocument(*args, **kwargs)
                self.assertEqual([expected], self.entries())
                self.assertIs(svg.SVGSVGElement, type(doc.root_element))  # the root every document has
                del doc

    def test_constructor_failures_list_all_sixteen(self):
        with open(os.path.join(self.dir.name, "t.svg"), "w") as text_file:
            rows = [((3,), {1: "can't build Configuration value from 'int'",
                            2: "can't build String from 'int'",
                            3: "can't build Url value from 'int'",
                            14: "can't build RequestMessage value from 'int'"}),
                    # A text file is neither a stream nor a string.
                    ((text_file, "b"), {6: "can't build Stream from '_io.TextIOWrapper'",
                                        10: "can't build String from '_io.TextIOWrapper'"})]
            for args, texts in rows:
                with self.subTest(args=args):
                    with self.assertRaises(TypeError) as caught:
                        svg.SVGDocument(*args)
                    messages = caught.exception.args[0]
                    self.assertIs(list, type(messages))
                    self.assertEqual(16, len(messages))
                    for index, text in texts.items():
                        self.assertEqual(text, messages[index])
                    self.assertEqual([], self.entries())

    def test_resolution_goes_on_without_velbase(self):
        saved = sys.modules.get("korvex.velbase")
        sys.modules["korvex.velbase"] = None
        try:
            doc = svg.SVGDocument("<svg/>", "b")
        finally:
            sys.modules["korvex.velbase"] = saved
        self.assertEqual(['ctor_010_SVGDocument("<svg/>", "b")'], self.entries())
        del doc

    def test_save_overloads(self):
        doc = svg.SVGDocument()
        url = html.Url("file://" + self.path)
        handler = self.minted("Korvex.Html.Saving.ResourceHandlers.ResourceHandler",
                              resourcehandlers.ResourceHandler)
        options = self.minted("Korvex.Html.Dom.Svg.Saving.SVGSaveOptions", saving.SVGSaveOptions)
        zoptions = self.minted("Korvex.Html.Dom.Svg.Saving.SVGZSaveOptions", saving.SVGZSaveOptions)
        fmt = list(saving.SVGSaveFormat)[-1]
        p, u, h = '"%s"' % self.path, "<Korvex.Html.Url>", \
            "<Korvex.Html.Saving.ResourceHandlers.ResourceHandler>"
        o, z = "<Korvex.Html.Dom.Svg.Saving.SVGSaveOptions>", "<Korvex.Html.Dom.Svg.Saving.SVGZSaveOptions>"
        f = str(int(fmt))
        rows = [
            ((url,), {}, "call_000_Save(%s)" % u),
            ((None,), {}, "call_000_Save(null)"),
            ((self.path,), {}, "call_001_Save(%s)" % p),
            ((), {"path": self.path}, "call_001_Save(%s)" % p),
            ((handler,), {}, "call_002_Save(%s)" % h),
            ((self.path, fmt), {}, "call_003_Save(%s, %s)" % (p, f)),
            ((handler, fmt), {}, "call_004_Save(%s, %s)" % (h, f)),
            ((self.path, options), {}, "call_005_Save(%s, %s)" % (p, o)),
            ((handler, options), {}, "call_006_Save(%s, %s)" % (h, o)),
            ((url, fmt), {}, "call_007_Save(%s, %s)" % (u, f)),
            ((url, options), {}, "call_008_Save(%s, %s)" % (u, o)),
            # SVG options come before SVGZ ones; SVGZ options are not SVG options.
            ((url, zoptions), {}, "call_009_Save(%s, %s)" % (u, z)),
            ((handler, zoptions), {}, "call_010_Save(%s, %s)" % (h, z)),
            ((), {"path": self.path, "save_options": zoptions}, "call_011_Save(%s, %s)" % (p, z)),
        ]
        for args, kwargs, expected in rows:
            with self.subTest(expected=expected):
                self.kx.clear_calls()
                try:
                    doc.save(*args, **kwargs)
                except RuntimeError:
                    pass  # a null URL is .NET's to refuse
                self.assertEqual([expected], self.entries())

    def test_save_failures_list_all_twelve(self):
        doc = svg.SVGDocument()
        self.kx.clear_calls()
        rows = [((self.path, 0), {3: "can't build SVGSaveFormat value from 'int'",
                                  5: "can't build SVGSaveOptions value from 'int'",
                                  11: "can't build SVGZSaveOptions value from 'int'"}),
                ((pathlib.Path(self.path),), {0: "can't build Url value from 'PosixPath'",
                                              1: "can't build String from 'PosixPath'",
                                              2: "can't build ResourceHandler value from 'PosixPath'"})]
        for args, texts in rows:
            with self.subTest(args=args):
                with self.assertRaises(TypeError) as caught:
                    doc.save(*args)
                messages = caught.exception.args[0]
                self.assertEqual(12, len(messages))
                for index, text in texts.items():
                    self.assertEqual(text, messages[index])
        self.assertEqual([], self.entries())

    def test_the_other_members(self):
        doc = svg.SVGDocument("http://example.com/d.svg")
        self.assertEqual("http://example.com/d.svg", doc.url)
        for name in ("title", "referrer", "domain", "url", "root_element"):
            with self.subTest(name):
                with self.assertRaises(AttributeError):
                    setattr(doc, name, getattr(doc, name))
        self.kx.queue(DOCUMENT, "get_RootElement", None)
        self.assertIsNone(doc.root_element)
        e = doc.create_element("rect")
        style = doc.get_override_style(e, None)
        self.assertIsInstance(style, css.ICSSStyleDeclaration)
        self.kx.clear_calls()
        self.assertRefusedBeforeCall([
            (lambda: doc.get_override_style("x", None), TypeError, "can't build Element value from 'str'"),
            (lambda: doc.get_override_style(e, 3), TypeError, "can't build String from 'int'"),
            (lambda: doc.render_to(3), TypeError, "can't build IDevice value from 'int'"),
        ])
        doc.render_to(device=None)
        self.assertEqual(["call_000_RenderTo(null)"], self.entries())
        del style, e, doc


class ElementProperties(PropertyWrites, Case):
    """Every property of the element classes, by its declared kind: what
    comes back (a new wrapper of exactly the declared class per read), and
    what a writable one accepts and refuses."""

    def types(self):
        by_name = {t.name: t for t in api_description().types if t.module.name == "korvex.html.dom.svg"}
        return [(getattr(svg, n), by_name[n]) for n in ELEMENT_ROWS]

    def test_every_property(self):
        seen = set()
        for py_type, t in self.types():
            with self.subTest(type=t.name):
                with self.assertRaises(TypeError) as caught:
                    py_type()
                self.assertEqual(("type has no available constructor",), caught.exception.args)
            owner = self.minted(t.net_full_name, py_type)
            for p in t.props:
                kind, name = p.kind.text, p.pyname
                with self.subTest(type=t.name, property=name, kind=kind):
                    value = getattr(owner, name)
                    seen.add(kind)
                    if kind == "String":
                        self.assertIs(str, type(value))
                    elif kind == "UInt16":
                        self.assertIs(int, type(value))
                    elif kind == "Single":
                        self.assertIs(float, type(value))
                    elif p.kind.type.kind == "interface":
                        self.assertIsInstance(value, getattr(sys.modules[p.kind.type.module.name],
                                                             p.kind.type.name))
                    else:
                        declared = getattr(sys.modules[p.kind.type.module.name], p.kind.type.name)
                        self.assertIs(declared, type(value))
                        self.assertIsNot(value, getattr(owner, name))
                        self.kx.queue(t.interop_class, "get_" + p.name, None)
                        self.assertIsNone(getattr(owner, name))
                    if not p.writable:
                        with self.assertRaises(AttributeError):
                            setattr(owner, name, value)
                        continue
                    with self.assertRaises(TypeError):
                        delattr(owner, name)
                    self.check_writes(owner, name, kind)
                    if kind == "UInt16":
                        self.check_zoom_and_pan(owner, name)
            del owner
        self.assertTrue({"String", "UInt16", "Single", "SVGAnimatedString", "SVGAnimatedLength",
                         "SVGSVGElement", "SVGElement", "ICSSStyleDeclaration", "IStyleSheet",
                         "SVGPathSegList"} <= seen, seen)

    def check_zoom_and_pan(self, owner, name):
        """Beyond the kind's table: plain ints and int-based members in range,
        read back as plain ints."""
        self.refused(owner, name, 70000, OverflowError, "value '70000' is out of the UINT16 range")
        for value, expected in ((0, 0), (65535, 65535), (svg.SVGZoomAndPan.SVG_ZOOMANDPAN_MAGNIFY, 2)):
            setattr(owner, name, value)
            got = getattr(owner, name)
            self.assertIs(int, type(got))
            self.assertEqual(expected, got)

    def test_class_name_is_animated_and_read_only(self):
        doc = svg.SVGDocument()
        rect = doc.create_element("rect")       # declared as Element: its class name is a str
        rect.class_name = "box"
        self.assertEqual("box", rect.class_name)
        as_svg = cast(svg.SVGElement, rect)
        self.assertIs(datatypes.SVGAnimatedString, type(as_svg.class_name))
        with self.assertRaises(AttributeError):
            as_svg.class_name = "x"
        self.kx.clear_calls()
        as_svg.id = None
        self.assertEqual(["set_Id(null)"], [c for c in self.calls(SVG_ELEMENT) if c.startswith("set_")])
        del as_svg, rect, doc


class SpecialMembers(Case):

    def setUp(self):
        super().setUp()
        self.doc = svg.SVGDocument()
        self.root = self.doc.root_element
        self.kx.clear_calls()

    def tearDown(self):
        del self.root, self.doc
        super().tearDown()

    def test_single_precision_results_widen_exactly(self):
        rect = self.element(self.doc, svg.SVGRectElement, "rect")
        text = self.element(self.doc, svg.SVGTextElement, "text")
        rows = [(GEOMETRY, "call_000_GetTotalLength", rect.get_total_length),
                (TEXT_CONTENT, "call_000_GetComputedTextLength", text.get_computed_text_length),
                (ROOT, "call_000_GetCurrentTime", self.root.get_current_time)]
        for cls, entry, call in rows:
            with self.subTest(entry):
                self.kx.queue(cls, entry, 0.1)
                self.assertEqual(0.10000000149011612, call())
        self.root.current_scale = 0.1
        self.assertEqual(0.10000000149011612, self.root.current_scale)
        del rect, text

    def test_number_of_chars_is_64_bit(self):
        text = self.element(self.doc, svg.SVGTextElement, "text")
        self.kx.queue(TEXT_CONTENT, "call_000_GetNumberOfChars", 2147483648)
        self.assertEqual(2147483648, text.get_number_of_chars())
        with self.assertRaises(TypeError):
            text.get_number_of_chars(1)
        del text

    def test_refused_arguments_make_no_call(self):
        path = self.element(self.doc, svg.SVGPathElement, "path")
        rect = self.element(self.doc, svg.SVGRectElement, "rect")
        self.kx.clear_calls()
        self.assertRefusedBeforeCall([
            (lambda: self.root.set_current_time(2), TypeError, "numeric argument expected, got 'int'"),
            (lambda: self.root.create_svg_transform_from_matrix("m"), TypeError,
             "can't build SVGMatrix value from 'str'"),
            (lambda: self.root.get_element_by_id(1), TypeError, "can't build String from 'int'"),
            (lambda: self.root.create_event(b"x"), TypeError, "can't build String from 'bytes'"),
            (lambda: rect.get_point_at_length(10), TypeError, "numeric argument expected, got 'int'"),
            (lambda: path.create_svg_path_seg_moveto_abs(1, 2), TypeError,
             "numeric argument expected, got 'int'"),
            (lambda: path.create_svg_path_seg_arc_abs(1.0, 2.0, 3.0, 4.0, 5.0, 1, False), TypeError,
             "can't build bool from 'int'"),
            (lambda: svg.SVGException(70000), OverflowError, "value '70000' is out of the UINT16 range"),
            (lambda: svg.SVGException(True), TypeError, "integer argument expected, got 'bool'"),
        ], reached="")
        # The interpreter's own argument errors (their texts vary between versions).
        self.kx.clear_calls()
        for call in (lambda: path.create_svg_path_seg_lineto_vertical_abs(x=1.0),
                     lambda: path.create_svg_path_seg_lineto_vertical_abs(y=1.0, x=1.0),
                     lambda: path.create_svg_path_seg_close_path(1), lambda: self.root.create_svg_number(1),
                     lambda: svg.SVGException(), lambda: svg.SVGException(message="m")):
            with self.assertRaises(TypeError):
                call()
        self.assertEqual([], self.kx.calls("call_"))
        with self.assertRaises(TypeError) as caught:
            path.path_seg_list = "M 0 0"
        self.assertEqual(("can't build SVGPathSegList value from 'str'",), caught.exception.args)
        self.assertEqual([], self.kx.calls(".set_"))
        del path, rect

    def test_path_factories(self):
        path = self.element(self.doc, svg.SVGPathElement, "path")
        rows = [
            (path.create_svg_path_seg_close_path, (), {}, paths.SVGPathSegClosePath, "()"),
            (path.create_svg_path_seg_moveto_abs, (1.0, 2.0), {}, paths.SVGPathSegMovetoAbs, "(1, 2)"),
            (path.create_svg_path_seg_curveto_cubic_abs, (), dict(y2=6.0, x2=5.0, y1=4.0, x1=3.0, y=2.0, x=1.0),
             paths.SVGPathSegCurvetoCubicAbs, "(1, 2, 3, 4, 5, 6)"),
            (path.create_svg_path_seg_arc_rel, (1.0, 2.0, 3.0, 4.0, 0.5, True, False), {},
             paths.SVGPathSegArcRel, "(1, 2, 3, 4, 0.5, true, false)"),
            (path.create_svg_path_seg_lineto_vertical_rel, (), {"y": 1e39},
             paths.SVGPathSegLinetoVerticalRel, "(inf)"),
        ]
        for call, args, kwargs, cls, logged in rows:
            with self.subTest(cls.__name__):
                self.kx.clear_calls()
                self.assertIs(cls, type(call(*args, **kwargs)))
                self.assertEqual(["call_000_CreateSVGPathSeg%s%s" % (cls.__name__[10:], logged)],
                                 self.calls(PATH))
        path.path_seg_list = None
        self.assertEqual("set_PathSegList(null)", self.calls(PATH)[-1])
        del path

    def test_root_element_members(self):
        rect = self.element(self.doc, svg.SVGRectElement, "rect")
        rect.id = "r"
        self.root.append_child(rect)
        found = self.root.get_element_by_id("r")
        self.assertIs(dom.Element, type(found))
        self.assertTrue(found.is_same_node(rect))
        self.assertIsNone(self.root.get_element_by_id("absent"))
        self.assertIsNone(self.root.get_element_by_id(None))
        self.assertIn('call_000_GetElementById(null)', self.calls(ROOT))
        self.assertIs(False, self.root.animations_paused())
        self.root.pause_animations()
        self.assertIs(True, self.root.animations_paused())
        self.root.set_current_time(seconds=2.0)
        self.assertEqual(2.0, self.root.get_current_time())
        rows = [(self.root.create_svg_number, datatypes.SVGNumber), (self.root.create_svg_length, datatypes.SVGLength),
                (self.root.create_svg_angle, datatypes.SVGAngle), (self.root.create_svg_point, datatypes.SVGPoint),
                (self.root.create_svg_matrix, datatypes.SVGMatrix), (self.root.create_svg_rect, datatypes.SVGRect),
                (self.root.create_svg_transform, datatypes.SVGTransform)]
        for create, cls in rows:
            with self.subTest(cls.__name__):
                first, second = create(), create()
                self.assertIs(cls, type(first))
                self.assertNotEqual(first, second)   # a fresh value each time
                del first, second
        self.assertIs(datatypes.SVGTransform, type(self.root.create_svg_transform_from_matrix(None)))
        self.assertIn("call_000_CreateSVGTransformFromMatrix(null)", self.calls(ROOT))
        self.assertIs(events.Event, type(self.root.create_event("click")))
        self.assertIs(svg.SVGSVGElement, type(rect.owner_svg_element))
        self.assertIs(svg.SVGElement, type(rect.viewport_element))     # the declared type
        self.assertIsNone(self.root.owner_svg_element)
        del rect, found

    def test_exception_and_constants(self):
        e = svg.SVGException(code=2)
        self.assertEqual(2, e.code)
        self.assertNotIn("__enter__", type(e).__dict__)
        with self.assertRaises(AttributeError):
            e.code = 3
        self.kx.clear_calls()
        self.assertEqual(2, svg.SVGException.SVG_MATRIX_NOT_INVERTABLE)
        self.assertEqual(2, e.SVG_MATRIX_NOT_INVERTABLE)
        self.assertEqual(["getsa_SVG_MATRIX_NOT_INVERTABLE()"] * 2, self.calls(EXCEPTION))
        # Read through subclasses and instances, each read from .NET.
        radial = self.element(self.doc, svg.SVGRadialGradientElement, "radialGradient")
        self.kx.clear_calls()
        values = [svg.SVGGradientElement.SVG_SPREADMETHOD_REFLECT,
                  svg.SVGLinearGradientElement.SVG_SPREADMETHOD_REFLECT, radial.SVG_SPREADMETHOD_REFLECT]
        self.assertEqual([2, 2, 2], values)
        self.assertEqual(["getsa_SVG_SPREADMETHOD_REFLECT()"] * 3, self.calls(GRADIENT))
        self.kx.queue(GRADIENT, "getsa_SVG_SPREADMETHOD_PAD", 65535)
        self.assertEqual(65535, svg.SVGGradientElement.SVG_SPREADMETHOD_PAD)
        self.assertFalse(hasattr(svg.SVGStopElement, "SVG_SPREADMETHOD_PAD"))
        with self.assertRaises(AttributeError):
            radial.SVG_SPREADMETHOD_PAD = 1
        with self.assertRaises(TypeError):
            svg.SVGGradientElement.SVG_SPREADMETHOD_PAD = 1
        del e, radial


class Validity(unittest.TestCase):
    """A refused entry point makes its type and every type whose chain
    reaches it unusable; the others stay usable."""

    def run_case(self, refused, body):
        return run_refused(refused, body, prelude="import korvex.html.dom.svg as svg\n")

    def chained(self, cls, entry):
        return ["TypeError", CHAINED, MISSING % (cls, entry)]

    def own(self, cls, entry):
        return ["TypeError", MISSING % (cls, entry), None]

    def test_chains_through_the_bases(self):
        probe = """
            names = %r
            print(repr([error(getattr(svg, n)._type_of) for n in names]))
        """
        rows = [
            (DOM_ELEMENT, "get_TagName", ["SVGElement", "SVGRectElement", "SVGSVGElement", "SVGStopElement",
                                          "SVGSetElement", "SVGTSpanElement"], []),
            (SVG_ELEMENT, "get_Style", ["SVGGraphicsElement", "SVGDescElement", "SVGGradientElement",
                                        "SVGComponentTransferFunctionElement", "SVGTextElement"],
             ["SVGDocument", "SVGException", "SVGElementInstance", "ISVGTests"]),
            (GRAPHICS, "get_Transform", ["SVGGeometryElement", "SVGPathElement", "SVGSVGElement", "SVGAElement",
                                         "SVGImageElement", "SVGTSpanElement"],
             ["SVGDescElement", "SVGMetadataElement", "SVGTitleElement", "SVGViewElement", "SVGElement",
              "SVGAnimateElement", "SVGStopElement"]),
            (GRADIENT, "get_SpreadMethod", ["SVGLinearGradientElement", "SVGRadialGradientElement"],
             ["SVGStopElement", "SVGPatternElement"]),
            (ANIMATION, "get_TargetElement", ["SVGAnimateElement", "SVGAnimateMotionElement",
                                              "SVGAnimateTransformElement", "SVGSetElement"],
             ["SVGMPathElement"]),
        ]
        for cls, entry, failing, usable in rows:
            with self.subTest(entry):
                got = self.run_case(cls + "." + entry, probe % (failing + usable))
                self.assertEqual([self.chained(cls, entry)] * len(failing) + [None] * len(usable), got)

    def test_constants_raise_their_owners_error_unchained(self):
        got = self.run_case(GRADIENT + ".get_Href", """
            print(repr([error(lambda: svg.SVGRadialGradientElement.SVG_SPREADMETHOD_PAD),
                        error(lambda: svg.SVGGradientElement.SVG_SPREADMETHOD_PAD),
                        error(svg.SVGRadialGradientElement), error(svg.SVGGradientElement._type_of)]))
        """)
        own = self.own(GRADIENT, "get_Href")
        self.assertEqual([own, own, self.chained(GRADIENT, "get_Href"), own], got)

    def test_a_refused_root_element_fails_where_it_is_wrapped(self):
        got = self.run_case(ROOT + ".set_ZoomAndPan", """
            doc = svg.SVGDocument()
            print(repr([error(lambda: doc.root_element), error(svg.SVGRectElement._type_of)]))
        """)
        self.assertEqual([self.own(ROOT, "set_ZoomAndPan"), None], got)


class MainRoad(Case):

    def test_build_measure_and_save(self):
        doc = svg.SVGDocument()
        root = doc.root_element
        self.assertEqual("svg", root.local_name)
        rows = [("rect", svg.SVGRectElement, {"width": "10", "height": "5"}, 30.0),
                ("circle", svg.SVGCircleElement, {"r": "1"}, 6.2831854820251465),
                ("line", svg.SVGLineElement, {"x2": "3", "y2": "4"}, 5.0),
                ("linearGradient", svg.SVGLinearGradientElement, {}, None),
                ("textPath", svg.SVGTextPathElement, {}, None),
                ("foreignObject", svg.SVGForeignObjectElement, {}, None),
                ("tspan", svg.SVGTSpanElement, {}, None),
                ("feGaussianBlur", svg.filters.SVGFEGaussianBlurElement, {}, None),
                ("blink", svg.SVGElement, {}, None)]
        for tag, cls, attributes, length in rows:
            with self.subTest(tag):
                e = self.element(doc, cls, tag)
                self.assertIs(cls, type(e))
                self.assertEqual(tag, e.local_name)     # XML names keep their case
                for name, value in attributes.items():
                    e.set_attribute(name, value)
                if length is not None:
                    self.assertEqual(length, e.get_total_length())
                root.append_child(e)
                del e
        # Any document makes SVG elements in the SVG namespace.
        circle = html.HTMLDocument().create_element_ns("http://www.w3.org/2000/svg", "svg:circle")
        self.assertIs(svg.SVGCircleElement, type(cast(svg.SVGCircleElement, circle)))
        with self.assertRaises(RuntimeError):
            cast(svg.SVGRectElement, html.HTMLDocument().create_element("rect"))
        title = doc.create_element("title")
        title.text_content = "Shapes"
        root.insert_before(title, root.first_child)
        self.assertEqual("Shapes", doc.title)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "shapes.svg")
            doc.save(path)
            with open(path) as f:
                saved = f.read()
        self.assertTrue(saved.startswith('<?xml version="1.0" encoding="UTF-8"?>'
                                         '<svg xmlns="http://www.w3.org/2000/svg"><title>Shapes</title>'
                                         '<rect width="10" height="5"/><circle r="1"/>'), saved)
        del circle, title, root, doc

    def test_animated_values_are_the_attributes(self):
        doc = svg.SVGDocument()
        rect = self.element(doc, svg.SVGRectElement, "rect")
        rect.set_attribute("width", "10")
        width = rect.width.base_val
        self.assertIs(datatypes.SVGLength, type(width))
        self.assertEqual((10.0, 1, "10"), (width.value, width.unit_type, width.value_as_string))
        self.assertEqual(rect.width.base_val, rect.width.anim_val)   # the stand-in animates nothing
        rows = [(lambda: setattr(width, "value", 20.5), "20.5", 20.5),
                (lambda: width.new_value_specified_units(8, 1.0), "1in", 96.0),   # inches
                (lambda: setattr(width, "value", 48.0), "0.5in", 48.0),          # the unit stays
                (lambda: setattr(width, "value_as_string", "3px"), "3px", 3.0)]
        for change, text, value in rows:
            with self.subTest(text):
                change()
                self.assertEqual(text, rect.get_attribute("width"))
                self.assertEqual(value, rect.width.anim_val.value)
        self.assertEqual(6.0, rect.get_total_length())   # 2 * (3px + 0)
        rect.class_name.base_val = "big"
        self.assertEqual(("big", "big"), (rect.get_attribute("class"), rect.class_name.anim_val))
        rect.class_name.base_val = None
        self.assertFalse(rect.has_attribute("class"))
        link = self.element(doc, svg.SVGAElement, "a")
        link.href.base_val = "#r"
        self.assertEqual("#r", link.get_attribute("href"))
        stop = self.element(doc, svg.SVGStopElement, "stop")
        stop.offset.base_val = 0.5
        self.assertEqual(("0.5", 0.5), (stop.get_attribute("offset"), stop.offset.anim_val))
        # The value outlives the element it was read from, and then keeps no value of it.
        del rect, doc
        self.assertIs(float, type(width.value))
        del width, link, stop

    def test_an_elements_length_converts_as_a_free_one_does(self):
        # 96 user units in each unit: an em is 16 and an ex 8 user units,
        # an inch 96, a pica 16, a point 96/72.
        L = datatypes.SVGLength
        rows = [(L.SVG_LENGTHTYPE_EMS, 6.0, "6em"), (L.SVG_LENGTHTYPE_EXS, 12.0, "12ex"),
                (L.SVG_LENGTHTYPE_PX, 96.0, "96px"), (L.SVG_LENGTHTYPE_IN, 1.0, "1in"),
                (L.SVG_LENGTHTYPE_CM, 2.54, "2.54cm"), (L.SVG_LENGTHTYPE_MM, 25.4, "25.4mm"),
                (L.SVG_LENGTHTYPE_PT, 72.0, "72pt"), (L.SVG_LENGTHTYPE_PC, 6.0, "6pc"),
                (L.SVG_LENGTHTYPE_NUMBER, 96.0, "96")]
        doc = svg.SVGDocument()
        rect = self.element(doc, svg.SVGRectElement, "rect")
        width = rect.width.base_val
        free = doc.root_element.create_svg_length()

        def check(unit, number, text):
            for length in (free, width):
                self.assertEqual((unit, f32(number), text),
                                 (length.unit_type, length.value_in_specified_units, length.value_as_string))
                self.assertAlmostEqual(96.0, length.value, places=4)
            self.assertEqual(text, rect.get_attribute("width"))

        for unit, number, text in rows:
            with self.subTest(text):
                # 96 user units converted to the unit.
                free.value = 96.0
                rect.set_attribute("width", "96")
                for length in (free, width):
                    length.convert_to_specified_units(unit)
                check(unit, number, text)
                # The unit's text read, then converted to pixels.
                free.value_as_string = "1px"
                rect.set_attribute("width", "1px")
                for length in (free, width):
                    length.value_as_string = text
                check(unit, number, text)
                for length in (free, width):
                    length.convert_to_specified_units(L.SVG_LENGTHTYPE_PX)
                check(L.SVG_LENGTHTYPE_PX, 96.0, "96px")
        # A value in user units set in centimetres keeps what a float holds.
        for length in (free, width):
            length.new_value_specified_units(L.SVG_LENGTHTYPE_CM, 1.0)
            length.value = 100.0
            self.assertEqual(("2.6458333cm", 100.0), (length.value_as_string, length.value))
        self.assertEqual("2.6458333cm", rect.get_attribute("width"))
        # A percentage has no viewport: neither kind gives or takes a value in user units.
        for length in (free, width):
            length.value_as_string = "50%"
            self.assertIs(RuntimeError, error(lambda: length.value)[0])
            self.assertIs(RuntimeError, error(length.convert_to_specified_units, L.SVG_LENGTHTYPE_PX)[0])
            self.assertEqual((L.SVG_LENGTHTYPE_PERCENTAGE, 50.0), (length.unit_type, length.value_in_specified_units))
        self.assertEqual("50%", rect.get_attribute("width"))
        # An attribute's text reads back as written. One that holds no
        # length has no unit; its number is as written.
        rows = [(None, L.SVG_LENGTHTYPE_UNKNOWN, 0.0, ""), ("", L.SVG_LENGTHTYPE_UNKNOWN, 0.0, ""),
                ("12qq", L.SVG_LENGTHTYPE_UNKNOWN, 12.0, "12qq"),
                ("1.50px", L.SVG_LENGTHTYPE_PX, 1.5, "1.50px")]   # not as a value writes it
        for attribute, unit, number, text in rows:
            with self.subTest(attribute=attribute):
                if attribute is None:
                    rect.remove_attribute("width")
                else:
                    rect.set_attribute("width", attribute)
                self.assertEqual((unit, number, number, text),
                                 (width.unit_type, width.value_in_specified_units, width.value,
                                  width.value_as_string))
                self.assertEqual(attribute, rect.get_attribute("width"))
        # A shape measures its lengths by the same units.
        rect.set_attribute("width", "1em")
        rect.set_attribute("height", "1ex")
        self.assertEqual(48.0, rect.get_total_length())   # 2 * (16 + 8)
        del width, free, rect, doc

    def test_render_to_draws_its_text_onto_a_device(self):
        import korvex.html.rendering.pdf as pdf
        doc = svg.SVGDocument()
        text = doc.create_element("text")
        text.text_content = "Hello"
        doc.root_element.append_child(text)
        stream = io.BytesIO()
        with pdf.PdfDevice(stream) as device:
            doc.render_to(device)
        self.assertEqual("KXS-RENDER pdf\npages 1\nBeginDocument\nBeginPage\nFillText Hello\nEndPage\n"
                         "EndDocument\n", stream.getvalue().decode())
        del device, text, doc

    def test_style_element_has_its_sheet(self):
        doc = svg.SVGDocument()
        style = self.element(doc, svg.SVGStyleElement, "style")
        style.type = "text/css"
        self.assertEqual("text/css", style.get_attribute("type"))
        style.text_content = "rect { fill: red }"
        self.assertIsInstance(style.sheet, css.IStyleSheet)
        script = self.element(doc, svg.SVGScriptElement, "script")
        script.cross_origin = "anonymous"
        self.assertEqual("anonymous", script.get_attribute("crossorigin"))
        del style, script, doc

    def test_example(self):
        out = run_example("svg_shapes.py")
        self.assertIn('<rect x="10" y="10" width="80" height="40"/>', out)
        self.assertIn('<circle cx="50" cy="70" r="20"/>', out)


if __name__ == "__main__":
    unittest.main()
