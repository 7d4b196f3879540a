"""Rendering through the binding: the rendering module tree with its nested
graphic contexts, the thirteen enumerations, the device interface and the
four output devices on paths, streams and providers, the renderers' overload
groups, the rendering and save options with their values, PDF encryption,
MHTML attachments, text and glyph information and font matching."""

import datetime
import gc
import io
import operator
import os
import re
import tempfile
import unittest
import weakref

import _korvex_runtime_probe as probe
import korvex.html as html
import korvex.html.io as kio
import korvex.html.rendering as rendering
import korvex.html.rendering.doc as doc
import korvex.html.rendering.fonts as fonts
import korvex.html.rendering.image as image
import korvex.html.rendering.pdf as pdf
import korvex.html.rendering.pdf.encryption as encryption
import korvex.html.rendering.xps as xps
import korvex.html.saving as saving
import korvex.velpaint as velpaint
from korvex_testing import CHAINED, MISSING, Handle, HandleCase, error, run_example, run_refused

_IDisposableWrapper = html._quibex._interop._IDisposableWrapper
_StreamWrapper = html._quibex._interop._StreamWrapper
generic = html._quibex._generic

NS = "BndNs_Korvex.BndNs_Html.BndNs_Rendering."
IDEVICE = NS + "BndCs_IDevice_66B7C8FB"
PDF_DEVICE = NS + "BndNs_Pdf.BndCs_PdfDevic_69AEAEB9"
GRAPHIC = NS + "BndCs_GraphicC_4ED5F47B"
DOC_GRAPHIC = NS + "BndNs_Doc.BndCs_DocGraph_E3A5B015"
PAGE_SETUP = NS + "BndCs_PageSetu_33C421D3"
IMAGE_OPTIONS = NS + "BndNs_Image.BndCs_ImageRen_8319E050"
DOCUMENT_INFO = NS + "BndNs_Pdf.BndCs_PdfDocum_68DC6530"
ENCRYPTION = NS + "BndNs_Pdf.BndNs_Encryption.BndCs_PdfEncry_F9FC77C3"
MHTML_OPTIONS = NS + "BndCs_MhtmlRen_65443305"
FONT_MATCHER = NS + "BndNs_Fonts.BndCs_FontMatc_9E2E69E0"
RENDERERS = {"HtmlRenderer": NS + "BndCs_HtmlRend_F786003A",
             "SvgRenderer": NS + "BndCs_SvgRende_605B2B20",
             "EpubRenderer": NS + "BndCs_EpubRend_98809114",
             "MhtmlRenderer": NS + "BndCs_MhtmlRen_FA70DC5A"}

# Each device: its module, options class, nested context and the keyword of
# its fill rule.
DEVICES = [(pdf.PdfDevice, pdf.PdfRenderingOptions, "PdfGraphicContext", "rule", "pdf"),
           (xps.XpsDevice, xps.XpsRenderingOptions, "XpsGraphicContext", "rule", "xps"),
           (image.ImageDevice, image.ImageRenderingOptions, "ImageGraphicContext", "rule", "png"),
           (doc.DocDevice, doc.DocRenderingOptions, "DocGraphicContext", "mode", "docx")]

SIZE = velpaint.SizeF(595.0, 842.0)
POINT = velpaint.PointF(1.0, 2.0)
RECT = velpaint.RectangleF(0.0, 0.0, 10.0, 10.0)


ENTRY = re.compile(r"\.((?:ctor|call|get|set|btp)_\w+)(?:\(|$)")


def marker(*calls, format="pdf", pages=1):
    """The marker document a stand-in device writes for `calls`."""
    return "KXS-RENDER %s\npages %d\n%s" % (format, pages, "".join(c + "\n" for c in calls))


class Case(HandleCase):

    def document(self, *texts):
        """An HTML document with one paragraph per text."""
        d = html.HTMLDocument()
        body = d.get_elements_by_tag_name("body")[0]
        for text in texts:
            p = d.create_element("p")
            p.append_child(d.create_text_node(text))
            body.append_child(p)
        return d

    def entries(self, fragment):
        """The entry points of the logged calls that contain `fragment`, in order."""
        return [m.group(1) for m in (ENTRY.search(c) for c in self.kx.calls(fragment)) if m]


class Tree(Case):

    def test_nested_contexts_live_in_their_devices(self):
        for device, _, context, _, _ in DEVICES:
            with self.subTest(context):
                nested = device.__dict__[context]
                module = device.__module__
                self.assertEqual("%s.%s.%s" % (module, device.__name__, context),
                                 "%s.%s" % (nested.__module__, nested.__qualname__))
                self.assertFalse(hasattr(__import__(module, fromlist=["x"]), context))
                self.assertIs(rendering.GraphicContext, nested.__base__)
                self.assertIsNone(nested.__dict__["_korvex_clr_host"])
                # Its constructor's entry point is named after it alone.
                nested()
                self.assertIn("BndCs_%s_" % context[:8], "\n".join(
                    line for line in self.kx.lib.kxs_binding_log().decode().splitlines()
                    if line.endswith(".ctor_000_" + context)))
        # The registry knows the nested type by its .NET name with "+": an
        # object-typed result of that class comes back as the nested type.
        made = self.kx.new_generic_object("Korvex.Html.Rendering.Pdf.PdfDevice+PdfGraphicContext")
        self.kx.queue(FONT_MATCHER, "call_000_MatchFontFallback", Handle(made))
        matcher = self.minted("Korvex.Html.Rendering.Fonts.FontMatcher", fonts.FontMatcher)
        self.assertIs(pdf.PdfDevice.PdfGraphicContext, type(matcher.match_font_fallback(None, 65)))

    def test_markers_and_interface_sets(self):
        for cls, ifcs in [(doc.DocDevice, [rendering.IDevice, _IDisposableWrapper]),
                          (pdf.PdfDevice, [rendering.IDevice, _IDisposableWrapper]),
                          (rendering.EpubRenderer, [_IDisposableWrapper]),
                          (rendering.Renderer, [_IDisposableWrapper]),
                          (rendering.IDevice, [_IDisposableWrapper]),
                          (rendering.Device, None), (rendering.GraphicContext, None),
                          (rendering.RenderingOptions, None), (saving.PdfSaveOptions, None)]:
            with self.subTest(cls.__name__):
                for marker_set in ("_additional_interfaces", "_implicit_interfaces"):
                    found = cls.__dict__.get(marker_set)
                    self.assertEqual(ifcs, None if found is None else sorted(found, key=ifcs.index))
                    self.assertEqual(len(ifcs or ()), len(found or ()))
                self.assertIsNone(cls.__dict__["_korvex_clr_castable_obj"])
        self.assertIs(Ellipsis, rendering.GlyphInfo.__dict__["_korvex_clr_host"])
        self.assertIsNone(rendering.Device.__dict__["_korvex_clr_host"])
        with self.assertRaises(AttributeError):
            rendering.Device._additional_interfaces
        # The module holds its types and nothing of its own beside them.
        self.assertEqual(["FontMatcher", "FontMatchingProperties"],
                         sorted(n for n in vars(fonts) if not n.startswith("__")))

    def test_no_public_constructor(self):
        for cls in (rendering.Device, rendering.PageSetup, rendering.CssOptions, rendering.TextInfo,
                    image.TextOptions, pdf.PdfDocumentInfo, rendering.MhtmlAttachments,
                    fonts.FontMatcher, fonts.FontMatchingProperties, rendering.IDevice):
            with self.subTest(cls.__name__):
                self.assertEqual((TypeError, ("type has no available constructor",)), error(cls))


# The thirteen enumerations: module, members by name.
ENUMERATIONS = [
    (rendering, "AtPagePriority", {"OPTIONS_PRIORITY": 0, "CSS_PRIORITY": 1}),
    (rendering, "FillRule", {"EVEN_ODD": 0, "NONZERO": 1}),
    (rendering, "MediaType", {"PRINT": 0, "SCREEN": 1}),
    (rendering, "PageLayoutOptions", {"NONE": 0, "FIT_TO_CONTENT_WIDTH": 1, "USE_WIDEST_PAGE": 2,
                                      "FIT_TO_WIDEST_CONTENT_WIDTH": 3, "FIT_TO_CONTENT_HEIGHT": 16,
                                      "SCALE_TO_PAGE_WIDTH": 256, "SCALE_TO_PAGE_HEIGHT": 4096}),
    (rendering, "StrokeLineCap", {"BUTT": 0, "SQUARE": 1, "ROUND": 2}),
    (rendering, "StrokeLineJoin", {"MITER": 0, "ROUND": 1, "BEVEL": 2}),
    (doc, "DocumentFormat", {"DOCX": 1}),
    (doc, "FontEmbeddingRule", {"FULL": 1, "NONE": 2}),
    (image, "Compression", {"LZW": 2, "CCITT3": 3, "CCITT4": 4, "RLE": 5, "NONE": 6}),
    (image, "ImageFormat", {"JPEG": 1, "PNG": 2, "BMP": 3, "GIF": 4, "TIFF": 5, "WEBP": 6}),
    (pdf, "FormFieldBehaviour", {"INTERACTIVE": 0, "FLATTENED": 1}),
    (encryption, "PdfEncryptionAlgorithm", {"RC4_40": 0, "RC4_128": 1}),
    (encryption, "PdfPermissions", {"PRINT_DOCUMENT": 4, "MODIFY_CONTENT": 8, "EXTRACT_CONTENT": 16,
                                    "MODIFY_TEXT_ANNOTATIONS": 32, "FILL_FORM": 256,
                                    "EXTRACT_CONTENT_WITH_DISABILITIES": 512,
                                    "ASSEMBLE_DOCUMENT": 1024, "PRINTING_QUALITY": 2048}),
]


class Enumerations(Case):

    def test_members(self):
        for module, name, members in ENUMERATIONS:
            with self.subTest(name):
                cls = getattr(module, name)
                self.assertEqual(members, {n: int(m) for n, m in cls.__members__.items()})
                self.assertIs(Ellipsis, cls.__dict__["_korvex_clr_castable_obj"])
                self.assertNotIn("_korvex_clr_host", cls.__dict__)

    def test_arguments_are_members_of_their_own_class(self):
        context = rendering.GraphicContext()
        options = rendering.RenderingOptions()
        pdf_options, image_options = pdf.PdfRenderingOptions(), image.ImageRenderingOptions()
        doc_options = doc.DocRenderingOptions()
        info = encryption.PdfEncryptionInfo(None, None, encryption.PdfPermissions.FILL_FORM,
                                            encryption.PdfEncryptionAlgorithm.RC4_40)
        device = pdf.PdfDevice(io.BytesIO())
        # Each enumeration where a member takes it: (owner, property); FillRule
        # only goes in, through a device's fill.
        places = {"AtPagePriority": (options.page_setup, "at_page_priority"),
                  "MediaType": (options.css, "media_type"),
                  "PageLayoutOptions": (options.page_setup, "page_layout_options"),
                  "StrokeLineCap": (context, "line_cap"), "StrokeLineJoin": (context, "line_join"),
                  "DocumentFormat": (doc_options, "document_format"),
                  "FontEmbeddingRule": (doc_options, "font_embedding_rule"),
                  "Compression": (image_options, "compression"), "ImageFormat": (image_options, "format"),
                  "FormFieldBehaviour": (pdf_options, "form_field_behaviour"),
                  "PdfEncryptionAlgorithm": (info, "encryption_algorithm"),
                  "PdfPermissions": (info, "permissions")}
        self.assertEqual(12, len(places))
        for module, name, members in ENUMERATIONS:
            cls = getattr(module, name)
            last = getattr(cls, list(members)[-1])
            # A plain int, a bool, and a member of another class with the same name.
            strangers = [int(last), True, rendering.StrokeLineJoin.ROUND if name == "StrokeLineCap"
                         else rendering.StrokeLineCap.ROUND]
            with self.subTest(name):
                if name == "FillRule":
                    setter = device.fill
                else:
                    owner, attribute = places[name]
                    setter = lambda value, o=owner, a=attribute: setattr(o, a, value)
                self.assertRefusedBeforeCall(
                    [(lambda v=v: setter(v), TypeError,
                      "can't build %s value from '%s'" % (name, type(v).__name__)) for v in strangers],
                    reached="Fill(")
                setter(last)
                if name != "FillRule":
                    self.assertIs(last, getattr(owner, attribute))
        P = encryption.PdfPermissions
        self.kx.clear_calls()
        info = encryption.PdfEncryptionInfo("u", "o", P.PRINT_DOCUMENT | P.FILL_FORM,
                                            encryption.PdfEncryptionAlgorithm.RC4_128)
        self.assertEqual(['ctor_000_PdfEncryptionInfo("u", "o", 260, 1)'], self.calls(ENCRYPTION))
        self.assertIs(P.PRINT_DOCUMENT | P.FILL_FORM, info.permissions)
        context.line_cap = rendering.StrokeLineCap.ROUND
        context.line_join = rendering.StrokeLineJoin.ROUND
        self.assertEqual(["set_LineCap(2)", "set_LineJoin(1)"],
                         [c for c in self.calls(GRAPHIC) if c.startswith("set_")])
        self.assertIs(rendering.StrokeLineCap.ROUND, context.line_cap)
        self.assertIs(rendering.StrokeLineJoin.ROUND, context.line_join)
        del device, info


class Devices(Case):

    def test_constructor_overloads(self):
        provider = kio.FileCreateStreamProvider()
        stream = io.BytesIO()
        for device, options_class, _, _, _ in DEVICES:
            name = device.__name__
            options = options_class()
            directory = tempfile.TemporaryDirectory()
            path = os.path.join(directory.name, "out")
            rows = [((provider,), {}, 0), ((options, provider), {}, 1), ((path,), {}, 2),
                    ((options, path), {}, 3), ((stream,), {}, 4), ((options, stream), {}, 5),
                    ((), {"file": path}, 2), ((), {"options": None, "file": path}, 3),
                    ((), {"stream_provider": provider, "options": options}, 1)]
            # A subtest keeps its parameters: rows are named by index.
            for row, (args, kwargs, overload) in enumerate(rows):
                with self.subTest(name, row=row):
                    self.kx.clear_calls()
                    device(*args, **kwargs)
                    self.assertEqual(["ctor_%03d_%s" % (overload, name)], self.entries("ctor_"))
            with self.subTest(name, args="None"):
                # None is a null provider: the first overload takes it and .NET refuses it.
                self.kx.clear_calls()
                failure = error(device, None)
                self.assertIs(RuntimeError, failure[0])
                self.assertEqual(["ctor_000_%s(null)" % name],
                                 [c[c.index("ctor_"):] for c in self.kx.calls("ctor_")])
            with self.subTest(name, args="()"):
                failure = error(device)
                self.assertIs(TypeError, failure[0])
                self.assertEqual(6, len(failure[1][0]))
            with self.subTest(name, args="other options"):
                other = [o for _, o, _, _, _ in DEVICES if o is not options_class][0]
                failure = error(device, other(), path)
                entries = failure[1][0]
                wanted = "can't build %s value from '%s.%s'" % (options_class.__name__,
                                                                other.__module__, other.__name__)
                self.assertEqual([wanted] * 3, [entries[1], entries[3], entries[5]])
            del options
            directory.cleanup()
        gc.collect()

    def test_a_path_holding_nul_is_refused_by_every_device(self):
        refused = (RuntimeError, ("Proxy error(System.ArgumentException): Null character in path. "
                                  "(Parameter 'path')",))
        with tempfile.TemporaryDirectory() as directory:
            victim = os.path.join(directory, "victim.txt")
            with open(victim, "w") as f:
                f.write("kept")
            for device, options_class, _, _, _ in DEVICES:
                for args in ((victim + "\0.out",), (options_class(), victim + "\0.out")):
                    with self.subTest(device.__name__, arguments=len(args)):
                        self.assertEqual(refused, error(device, *args))
                        with open(victim) as f:
                            self.assertEqual("kept", f.read())
                        self.assertEqual(["victim.txt"], os.listdir(directory))
            del args
        gc.collect()

    def test_targets_receive_the_marker_document(self):
        d = self.document("Hello", "World")
        text = marker("BeginDocument", "BeginPage", "FillText Hello", "FillText World", "EndPage",
                      "EndDocument")
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "out.pdf")
            device = pdf.PdfDevice(path)
            d.render_to(device)
            device.flush()
            with open(path) as f:
                self.assertEqual(text, f.read())
            # A second document is appended; disposal writes what is left.
            with device:
                device.begin_page(SIZE)
            with open(path) as f:
                self.assertEqual(text + marker("BeginPage"), f.read())
            del device
        # A Python stream, a .NET stream and a provider's stream.
        stream = io.BytesIO()
        with xps.XpsDevice(stream) as device:
            d.render_to(device)
        self.assertEqual(text.replace("pdf", "xps"), stream.getvalue().decode())
        memory = probe.wrap(self.kx.new_stream(b""), _StreamWrapper)
        with doc.DocDevice(doc.DocRenderingOptions(), memory) as device:
            d.render_to(device)
        memory.seek(0)
        self.assertEqual(text.replace("pdf", "docx"), memory.read().decode())
        provider = kio.FileCreateStreamProvider()
        kept = io.BytesIO()
        provider.release_stream(kept)
        with image.ImageDevice(provider) as device:
            d.render_to(device)
        self.assertEqual(text.replace("pdf", "png"), kept.getvalue().decode())
        del provider, device, memory
        gc.collect()

    def test_a_stream_lives_as_long_as_its_device(self):
        stream = io.BytesIO()
        probe_ref = weakref.ref(stream)
        device = pdf.PdfDevice(stream)
        del stream
        gc.collect()
        self.assertIsNotNone(probe_ref())
        rendering.HtmlRenderer().render(device, self.document("kept"))
        device.flush()
        self.assertIn(b"FillText kept\n", probe_ref().getvalue())
        del device
        gc.collect()
        self.assertIsNone(probe_ref())

    def test_device_members_on_each_proxy(self):
        for device_class, _, context, keyword, _ in DEVICES:
            with self.subTest(device_class.__name__):
                device = device_class(io.BytesIO())
                cls = "BndCs_%s_" % device_class.__name__[:8]
                self.kx.clear_calls()
                device.begin_page(size=SIZE)
                self.assertIs(True, device.begin_element(None, RECT))
                device.move_to(POINT)
                device.cubic_bezier_to(POINT, pt2=POINT, pt3=POINT)
                device.fill(rendering.FillRule.NONZERO)
                device.clip(**{keyword: rendering.FillRule.EVEN_ODD})
                device.stroke_and_fill(rendering.FillRule.NONZERO)
                device.fill_text(None, POINT)
                for data in (b"\x89PNG", bytearray(b"ab"), memoryview(b"abcd"), None):
                    device.draw_image(data, html.drawing.WebImageFormat.PNG, RECT)
                device.end_element(element=None)
                device.end_page()
                device.save_graphic_context()
                device.restore_graphic_context()
                self.assertEqual(["call_000_BeginPage", "call_000_BeginElement", "call_000_MoveTo",
                                  "call_000_CubicBezierTo", "call_000_Fill", "call_000_Clip",
                                  "call_000_StrokeAndFill", "call_000_FillText"] +
                                 ["call_000_DrawImage"] * 4 +
                                 ["call_000_EndElement", "call_000_EndPage",
                                  "call_000_SaveGraphicContext", "call_000_RestoreGraphicContext"],
                                 self.entries(cls))
                other = "mode" if keyword == "rule" else "rule"
                self.assertIs(TypeError, error(device.fill, **{other: rendering.FillRule.NONZERO})[0])
                self.assertEqual((TypeError, ("can't build FillRule value from 'int'",)),
                                 error(device.fill, 1))
                self.assertIs(device_class.__dict__[context], type(device.graphic_context))
                self.assertIs(DEVICES[[d for d, *_ in DEVICES].index(device_class)][1],
                              type(device.options))
                del device

    def test_orders_of_binding_and_method_tables(self):
        shared = ["save_graphic_context", "restore_graphic_context", "begin_document", "end_document",
                  "begin_page", "end_page", "flush", "begin_element", "end_element", "close_path",
                  "move_to", "line_to", "add_rect", "cubic_bezier_to", "stroke", "fill", "clip",
                  "stroke_and_fill", "fill_text", "stroke_text", "draw_image"]
        docx = ["begin_document", "end_document", "begin_page", "end_page", "flush", "begin_element",
                "end_element", "add_rect", "clip", "line_to", "move_to", "close_path",
                "cubic_bezier_to", "stroke", "stroke_and_fill", "fill", "fill_text", "stroke_text",
                "draw_image", "save_graphic_context", "restore_graphic_context"]
        builtins = ["get_type", "_type_of", "_cast_to", "_cast_from", "_reinterpret_obj", "_cast_as",
                    "_is_assignable"]
        pascal = lambda n: "".join(w.capitalize() for w in n.split("_"))
        for device_class, order in [(pdf.PdfDevice, shared), (xps.XpsDevice, shared),
                                    (image.ImageDevice, shared), (doc.DocDevice, docx)]:
            with self.subTest(device_class.__name__):
                with self.assertRaises(TypeError):
                    device_class()   # binds the proxy
                # The type's dictionary holds its methods in table order.
                table = [k for k, v in device_class.__dict__.items()
                         if not k.startswith("_k") and not isinstance(v, (type, list, set)) and
                         (not k.startswith("__") or k in ("__enter__", "__exit__")) and
                         k not in ("options", "graphic_context")]
                self.assertEqual(["__enter__", "__exit__"] + order + builtins, table)
                name = device_class.__name__
                bound = [line.rpartition(".")[2]
                         for line in self.kx.lib.kxs_binding_log().decode().splitlines()
                         if "BndCs_%s_" % name[:8] in line]
                self.assertEqual(["ctor_%03d_%s" % (i, name) for i in range(6)] +
                                 ["call_000_" + pascal(n) for n in order] +
                                 ["get_Options", "get_GraphicContext", "btp_TypeOf", "btp_CastTo",
                                  "btp_ReInterpretObj", "btp_CastAs", "btp_IsAssignable"], bound)

    def test_a_nested_context_rebinds_its_own_members(self):
        context = doc.DocDevice.DocGraphicContext()
        self.kx.clear_calls()
        self.assertIs(rendering.GraphicContext, type(context.clone()))
        context.transformation_matrix = None
        context.line_width = 2.0
        self.assertEqual(["call_000_Clone", "set_TransformationMatrix"], self.entries(DOC_GRAPHIC))
        self.assertEqual(["set_LineWidth"], self.entries(GRAPHIC))
        self.assertIs(rendering.GraphicContext, type(pdf.PdfDevice.PdfGraphicContext().clone()))
        plain = rendering.GraphicContext()
        self.assertEqual((TypeError, ("numeric argument expected, got 'int'",)),
                         error(setattr, plain, "line_width", 2))
        with self.assertRaises(TypeError):
            del plain.line_width
        with self.assertRaises(AttributeError):
            plain.text_info = None
        plain.line_dash_pattern = [1.0, 2.5]
        pattern = plain.line_dash_pattern
        self.assertIs(generic._ArrayWrapper_FCB07591, type(pattern))
        self.assertEqual([1.0, 2.5], list(pattern))
        self.assertEqual((TypeError, ("can't build Array value from 'int'",)),
                         error(setattr, plain, "line_dash_pattern", 3))
        plain.fill_brush = None
        self.assertIs(html.dom.Element, type(plain.current_element))
        del context, plain, pattern

    def test_device_seen_as_the_interface(self):
        device = pdf.PdfDevice(io.BytesIO())
        d = self.document("x")
        self.kx.clear_calls()
        d.render_to(device)
        # The device converts through its interface set, without asking .NET.
        self.assertEqual([], self.kx.calls("btp_IsAssignable"))
        seen = rendering.IDevice._cast_to(device).value
        self.assertIs(rendering.IDevice, type(seen))
        self.kx.clear_calls()
        seen.begin_page(SIZE)
        seen.flush()
        self.assertEqual(["call_000_BeginPage", "call_000_Flush"], self.entries(IDEVICE))
        self.assertEqual([], self.calls(PDF_DEVICE))
        self.assertIs(rendering.GraphicContext, type(seen.graphic_context))
        self.assertIs(rendering.RenderingOptions, type(seen.options))
        # A device seen as its base class has no interface set: .NET decides.
        base = rendering.Device._cast_to(device).value
        self.assertIs(rendering.Device, type(base))
        self.kx.clear_calls()
        d.render_to(base)
        self.assertEqual(["btp_IsAssignable"], self.entries("btp_IsAssignable"))
        self.assertEqual((TypeError, ("can't build IDevice value from 'str'",)), error(d.render_to, "x"))
        self.assertEqual((TypeError, ("cannot convert from  'int' to 'korvex.html.rendering.IDevice'",)),
                         error(rendering.IDevice._reinterpret_obj, 1))
        del seen, base, device

    def test_a_failed_assignability_question_refuses_the_device(self):
        # .NET fails the question for a device seen as its base class: the
        # converter's own refusal stands in for the .NET error, alone and as
        # an entry of a renderer's failure list.
        device = pdf.PdfDevice(io.BytesIO())
        base = rendering.Device._cast_to(device).value
        d = self.document("x")
        self.kx.raise_on(IDEVICE, "btp_IsAssignable", "System.Exception", "boom")
        refusal = "can't build IDevice value from 'korvex.html.rendering.Device'"
        self.assertEqual((TypeError, (refusal,)), error(d.render_to, base))
        self.assertEqual((TypeError, (refusal,)), error(d.render_to, device=base))
        kind, (failures,) = error(rendering.HtmlRenderer().render, base, d)
        self.assertIs(TypeError, kind)
        # The two overloads of two parameters are refused at the device; .NET
        # was asked once for the call.
        self.assertEqual([refusal, refusal], [failures[1], failures[4]])
        self.assertFalse([f for f in failures if "Proxy error" in f])
        self.kx.clear_calls()
        error(rendering.HtmlRenderer().render, base, d)
        self.assertEqual(["btp_IsAssignable"], self.entries("btp_IsAssignable"))
        self.assertEqual([], self.kx.calls("_Render("))
        # Other wrapped parameters keep the .NET error: a device is no document.
        self.kx.raise_on("BndNs_Korvex.BndNs_Html.BndNs_Dom.BndCs_Document_54DAD3F8",
                         "btp_IsAssignable", "System.Exception", "boom")
        self.assertEqual((RuntimeError, ("Proxy error(System.Exception): boom",)),
                         error(device.begin_document, base))
        self.kx.reset()
        del base, device


class Renderers(Case):

    def setUp(self):
        super().setUp()
        self.device = pdf.PdfDevice(io.BytesIO())
        self.config = html.Configuration()
        self.svg = self.minted("Korvex.Html.Dom.Svg.SVGDocument", html.dom.svg.SVGDocument)

    def tearDown(self):
        del self.device, self.config, self.svg
        super().tearDown()

    def reached(self, renderer, *args, **kwargs):
        """The render entry point that the call reaches."""
        self.kx.clear_calls()
        getattr(rendering, renderer)().render(*args, **kwargs)
        return [e for e in self.entries(RENDERERS[renderer]) if e.endswith("_Render")]

    def test_document_renderers(self):
        five, td = datetime.timedelta(seconds=5), 5000
        for renderer, d1, d2 in (("HtmlRenderer", self.document("a"), self.document("b")),
                                 ("SvgRenderer", self.svg, self.svg)):
            dev = self.device
            rows = [((dev, d1), {}, 1), ((dev, [d1, d2]), {}, 4),
                    ((), {"device": dev, "sources": [d1]}, 4), ((dev, d1, five), {}, 2),
                    ((dev, d1, td), {}, 3), ((dev, five, [d1]), {}, 0), ((dev, td, (d1, d2)), {}, 5),
                    ((None, d1), {}, 1)]
            # A subtest keeps its parameters: rows are named by index.
            for row, (args, kwargs, entry) in enumerate(rows):
                with self.subTest(renderer, row=row):
                    self.assertEqual(["call_%03d_Render" % entry], self.reached(renderer, *args, **kwargs))
            with self.subTest(renderer, failures="render()"):
                self.assertEqual(6, len(error(getattr(rendering, renderer)().render)[1][0]))
            with self.subTest(renderer, failures="2**31"):
                entries = error(getattr(rendering, renderer)().render, dev, d1, 2 ** 31)[1][0]
                self.assertEqual(6, len(entries))
                self.assertEqual("value '2147483648' is out of the INT32 range", entries[3])
            with self.subTest(renderer, failures="a path"):
                # A str is no sequence of documents.
                self.kx.clear_calls()
                failure = error(getattr(rendering, renderer)().render, dev, "page.html")
                self.assertIs(TypeError, failure[0])
                self.assertEqual(6, len(failure[1][0]))
                self.assertEqual([], self.kx.calls("_Render("))
        self.assertFalse(hasattr(rendering.Renderer, "render"))
        stream = io.BytesIO()
        with pdf.PdfDevice(stream) as device:
            rendering.HtmlRenderer().render(device, [self.document("one"), self.document("two")])
        self.assertEqual(marker("BeginDocument", "BeginPage", "FillText one", "EndPage", "BeginPage",
                                "FillText two", "EndPage", "EndDocument", pages=2),
                         stream.getvalue().decode())
        # An SVG document renders itself through its own entry point.
        stream = io.BytesIO()
        self.kx.clear_calls()
        with pdf.PdfDevice(stream) as device:
            self.svg.render_to(device=device)
        self.assertEqual(["call_000_RenderTo"], self.entries("BndCs_SVGDocum_329396B5"))
        self.assertEqual(marker("BeginDocument", "BeginPage", "EndPage", "EndDocument"),
                         stream.getvalue().decode())

    def test_stream_renderers(self):
        dev, cfg, td, five = self.device, self.config, datetime.timedelta(minutes=1), 5000
        s1, s2 = io.BytesIO(b"abc"), io.BytesIO(b"de")
        options = rendering.MhtmlRenderingOptions()
        common = [((dev, five, [s1]), "int array"), ((dev, s1), "stream"), ((dev, s1, td), "td"),
                  ((dev, s1, five), "int"), ((dev, [s1, s2]), "array"), ((dev, td, [s1]), "td array"),
                  ((dev, s1, cfg), "cfg"), ((dev, s1, cfg, td), "cfg td"),
                  ((dev, [s1, s2], cfg), "cfg list"), ((dev, [s1], cfg, td), "cfg list td")]
        epub = {"td array": 0, "cfg": 1, "cfg td": 2, "cfg list": 3, "cfg list td": 4, "stream": 5,
                "td": 6, "int": 7, "array": 8, "int array": 9}
        mhtml = {"td array": 0, "cfg": 1, "cfg td": 2, "cfg list": 3, "cfg list td": 4, "stream": 9,
                 "td": 10, "int": 11, "array": 12, "int array": 13}
        for renderer, numbers, count in (("EpubRenderer", epub, 10), ("MhtmlRenderer", mhtml, 14)):
            for args, name in common:
                with self.subTest(renderer, name=name):
                    self.assertEqual(["call_%03d_Render" % numbers[name]], self.reached(renderer, *args))
            with self.subTest(renderer, failures="render()"):
                self.assertEqual(count, len(error(getattr(rendering, renderer)().render)[1][0]))
        for args, kwargs, entry in [((dev, s1, cfg, options), {}, 5),
                                    ((dev, s1, cfg, options), {"timeout": td}, 6),
                                    ((dev, [s1, s2], cfg, options), {}, 7),
                                    ((dev, [s1, s2], cfg, options, td), {}, 8)]:
            with self.subTest("MhtmlRenderer", entry=entry):
                self.assertEqual(["call_%03d_Render" % entry],
                                 self.reached("MhtmlRenderer", *args, **kwargs))
        # A text-mode file is no stream.
        failure = error(rendering.EpubRenderer().render, dev, io.StringIO("x"))
        self.assertIn("can't build Stream from '_io.StringIO'", failure[1][0])
        stream = io.BytesIO()
        with pdf.PdfDevice(stream) as device:
            rendering.EpubRenderer().render(device, [io.BytesIO(b"abc"), io.BytesIO(b"de")], cfg)
        self.assertEqual(marker("BeginDocument", "BeginPage", "FillText stream of 3 bytes", "EndPage",
                                "BeginPage", "FillText stream of 2 bytes", "EndPage", "EndDocument",
                                pages=2), stream.getvalue().decode())

    def test_a_failed_render_and_disposal(self):
        document = self.document()
        self.kx.raise_on(RENDERERS["HtmlRenderer"], "call_001_Render", "System.InvalidOperationException",
                         "no layout")
        self.assertEqual((RuntimeError, ("Proxy error(System.InvalidOperationException): no layout",)),
                         error(rendering.HtmlRenderer().render, None, document))
        self.kx.clear_calls()
        with self.assertRaises(ValueError):
            with rendering.HtmlRenderer() as renderer:
                self.assertIsInstance(renderer, rendering.Renderer)
                raise ValueError("inside")
        self.assertEqual([], self.kx.calls("call_0"))
        self.assertIn("Korvex.Quibex.Interop.ObjectHost.Dispose", self.kx.call_log())
        del renderer


class Options(Case):

    def test_value_kinds(self):
        options = pdf.PdfRenderingOptions()
        setup = options.page_setup
        # float32 in, widened out; an int is refused.
        setup.scale_limit = 0.1
        self.assertEqual(0.10000000149011612, setup.scale_limit)
        self.assertEqual((TypeError, ("numeric argument expected, got 'int'",)),
                         error(setattr, setup, "scale_limit", 1))
        # velpaint's colour, by record.
        options.background_color = velpaint.Color.from_argb(0x01020304)
        self.assertEqual(velpaint.Color.from_argb(0x01020304), options.background_color)
        # A new wrapper per read, each holding its own handle.
        self.assertIsNot(options.page_setup, options.page_setup)
        self.assertIs(pdf.PdfRenderingOptions, type(options))
        options.jpeg_quality = -1
        self.assertEqual(-1, options.jpeg_quality)
        self.assertEqual((OverflowError, ("value '2147483648' is out of the INT32 range",)),
                         error(setattr, options, "jpeg_quality", 2 ** 31))
        self.assertEqual((TypeError, ("can't build bool from 'int'",)),
                         error(setattr, setup, "adjust_to_widest_page", 1))
        self.assertEqual((TypeError, ("can't build Page value from 'int'",)),
                         error(setattr, setup, "first_page", 5))
        with self.assertRaises(AttributeError):
            setup.left_page = None
        setup.set_left_right_page(right_page=None, left_page=None)
        self.assertIsNone(options.encryption)
        info = encryption.PdfEncryptionInfo(encryption_algorithm=encryption.PdfEncryptionAlgorithm.RC4_40,
                                            permissions=encryption.PdfPermissions.MODIFY_CONTENT,
                                            owner_password="o", user_password=None)
        options.encryption = info
        self.assertIs(encryption.PdfEncryptionInfo, type(options.encryption))
        self.assertIsNone(options.encryption.user_password)
        options.encryption = None
        self.assertIsNone(options.encryption)
        # The image options read their own resolutions.
        image_options = image.ImageRenderingOptions()
        self.kx.clear_calls()
        image_options.horizontal_resolution = None
        self.assertIsNone(image_options.horizontal_resolution)
        self.assertEqual(["set_HorizontalResolution(null)", "get_HorizontalResolution()"],
                         self.calls(IMAGE_OPTIONS))
        self.assertIs(image.TextOptions, type(image_options.text))
        del setup, info, options, image_options

    def test_dates_in_and_out(self):
        info = pdf.PdfRenderingOptions().document_info
        naive = datetime.datetime(2024, 5, 17, 10, 30)
        utc = datetime.datetime(2024, 5, 17, 10, 30, tzinfo=datetime.timezone.utc)
        info.creation_date = naive
        self.assertEqual(naive, info.creation_date)
        self.assertIsNone(info.creation_date.tzinfo)
        info.modification_date = utc.astimezone(datetime.timezone(datetime.timedelta(hours=2)))
        self.assertEqual(utc, info.modification_date)
        self.assertIs(datetime.timezone.utc, info.modification_date.tzinfo)
        info.creation_date = datetime.date(2024, 5, 17)
        self.assertEqual(datetime.datetime(2024, 5, 17), info.creation_date)
        # A local time from .NET keeps its offset: kind 2 in the top bits.
        ticks = (utc.replace(tzinfo=None) - datetime.datetime(1, 1, 1)) // datetime.timedelta(microseconds=1) * 10
        offset = datetime.timedelta(hours=-3) // datetime.timedelta(microseconds=1) * 10
        self.kx.lib.kxs_queue_datetime(DOCUMENT_INFO.encode(), b"get_CreationDate", ticks | (2 << 62), offset)
        local = info.creation_date
        self.assertEqual(datetime.timedelta(hours=-3), local.utcoffset())
        self.assertEqual((10, 30), (local.hour, local.minute))
        self.assertEqual((TypeError, ("can't build DateTime from 'str'",)),
                         error(setattr, info, "creation_date", "2024"))
        info.title = None
        self.assertEqual((TypeError, ("can't build String from 'bytes'",)), error(setattr, info, "title", b"t"))
        del info

    def test_constructor_overloads_and_save_options(self):
        self.kx.clear_calls()
        doc.DocRenderingOptions(font_embedding_rule=doc.FontEmbeddingRule.NONE)
        image.ImageRenderingOptions(image.ImageFormat.TIFF)
        saving.ImageSaveOptions(format=image.ImageFormat.PNG)
        self.assertEqual(["ctor_001_DocRenderingOptions(2)", "ctor_001_ImageRenderingOptions(5)",
                          "ctor_001_ImageSaveOptions(2)"],
                         [c[c.index("ctor_"):] for c in self.kx.calls("ctor_")])
        for cls, given, name in [(saving.ImageSaveOptions, 2, "int"), (saving.ImageSaveOptions, None, "NoneType"),
                                 (doc.DocRenderingOptions, 5, "int"),
                                 (image.ImageRenderingOptions, None, "NoneType")]:
            with self.subTest(cls.__name__, given=given):
                failure = error(cls, given)
                self.assertIs(TypeError, failure[0])
                first, second = failure[1][0]
                self.assertIn("argument", first)
                enum = "FontEmbeddingRule" if cls is doc.DocRenderingOptions else "ImageFormat"
                self.assertEqual("can't build %s value from '%s'" % (enum, name), second)
        for cls in (saving.DocSaveOptions, saving.PdfSaveOptions, saving.XpsSaveOptions):
            with self.subTest(cls.__name__):
                failure = error(cls, 1)
                self.assertIs(TypeError, failure[0])
                self.assertIsInstance(failure[1][0], str)   # the parser's own, no list
        for save, base in [(saving.DocSaveOptions, doc.DocRenderingOptions),
                           (saving.ImageSaveOptions, image.ImageRenderingOptions),
                           (saving.PdfSaveOptions, pdf.PdfRenderingOptions),
                           (saving.XpsSaveOptions, xps.XpsRenderingOptions)]:
            with self.subTest(save.__name__):
                options = save()
                self.assertIsInstance(options, base)
                self.assertIsInstance(options, rendering.RenderingOptions)
                options.page_setup.scale_limit = 2.0
                self.assertEqual(2.0, options.page_setup.scale_limit)
        # A save option is its base's options where a device takes them.
        self.kx.clear_calls()
        pdf.PdfDevice(saving.PdfSaveOptions(), io.BytesIO())
        self.assertEqual(["ctor_005_PdfDevice"], self.entries("ctor_005"))
        gc.collect()

    def test_mhtml_attachment_selection(self):
        options = rendering.MhtmlRenderingOptions()
        options.select_attachments(["a", "b"])
        options.select_attachments(u for u in ("c",))
        options.exclude_attachments(("b",))
        options.exclude_attachment(attachment_url="d")
        self.assertEqual([True, False, True, False, False],
                         [options.should_render_attachment(u) for u in ("a", "b", "c", "d", "e")])
        options.render_all_attachments = True
        self.assertEqual([True, False], [options.should_render_attachment(u) for u in ("e", "d")])
        options.reset()
        self.assertFalse(options.should_render_attachment("a"))
        # .NET steps one iterator, obtained once as iter() obtains it (an
        # object of the sequence protocol included).
        class Counted:
            obtained = 0

            def __iter__(self):
                Counted.obtained += 1
                return iter(["f", "g"])

        class Indexed:
            def __getitem__(self, index):
                return "hi"[index]

        options.select_attachments(Counted())
        options.select_attachments(Indexed())
        self.assertEqual(1, Counted.obtained)
        self.assertEqual([True, True, True], [options.should_render_attachment(u) for u in "fgi"])
        options.reset()
        self.assertEqual((TypeError, ("can't build IEnumerable value from 'int'",)),
                         error(options.select_attachments, 5))
        self.assertIs(TypeError, error(options.reset, 1)[0])
        self.kx.clear_calls()
        self.assertIs(RuntimeError, error(options.select_attachments, None)[0])   # .NET's refusal
        self.assertEqual(["call_000_SelectAttachments(null)"], self.calls(MHTML_OPTIONS))


class TextAndGlyphs(Case):

    def test_glyphs_compare_by_value(self):
        glyphs = list(rendering.GraphicContext().text_info.glyph_infos)
        again = list(rendering.GraphicContext().text_info.glyph_infos)
        self.assertEqual([(46, 7.5, 0.0, "K"), (91, 6.25, 7.5, "x"), (4, 2.5, 13.75, "!")],
                         [(g.index, g.width, g.offset, g.string_representation) for g in glyphs])
        self.assertIs(generic._IListWrapper_9B8C7EC1, type(rendering.GraphicContext().text_info.glyph_infos))
        self.assertEqual(glyphs, again)
        self.assertIsNot(glyphs[0], again[0])
        self.assertNotEqual(glyphs[0], glyphs[1])
        self.assertEqual(hash(glyphs[0]), hash(again[0]))
        self.assertNotEqual(-1, hash(glyphs[0]))
        self.assertFalse(glyphs[0] == "K")
        default = rendering.GlyphInfo()
        self.assertEqual(default, rendering.GlyphInfo())
        self.assertIs(type(default.index), int)
        for op in ("__lt__", "__le__", "__gt__", "__ge__"):
            with self.subTest(op):
                with self.assertRaises(TypeError):
                    getattr(operator, op.strip("_"))(default, default)
        # Each glyph holds a struct handle, released as one: the list's items
        # and the casts' results alike.
        casts = [rendering.GlyphInfo._cast_to(glyphs[0]), rendering.GlyphInfo._cast_as(glyphs[1])]
        self.assertEqual([(1, glyphs[0]), (1, glyphs[1])], [(c.status, c.value) for c in casts])
        self.assertEqual([1, 1, 1, 1, 1], [self.kx.lib.kxs_handle_is_struct(probe.handle_of(g))
                                           for g in glyphs + [c.value for c in casts]])
        # The list stores values through the glyph's converter, which refuses None.
        stored = rendering.GraphicContext().text_info.glyph_infos
        self.assertEqual((TypeError, ("can't build GlyphInfo value from 'NoneType'",)),
                         error(stored.__setitem__, 0, None))
        stored[0] = glyphs[1]
        self.assertEqual(glyphs[1], stored[0])
        with self.assertRaises(AttributeError):
            default.width = 1.0
        del glyphs, again, default, stored, casts

    def test_attachments(self):
        urls = rendering.MhtmlAttachments.get_attachment_urls(io.BytesIO(b"MIME"))
        self.assertIs(generic._ListWrapper_CBE911FC, type(urls))
        self.assertEqual(["http://example.com/logo.png", "http://example.com/site.css"], list(urls))
        infos = rendering.MhtmlAttachments.get_attachment_info(source_stream=io.BytesIO(b"MIME"))
        self.assertIs(generic._ListWrapper_E0C94ECD, type(infos))
        self.assertEqual([("logo.png", "image/png", 2048), ("site.css", "text/css", 1024)],
                         [(i.file_name, i.content_type, i.size) for i in infos])
        self.assertIsNone(rendering.MhtmlAttachmentInfo().size)
        self.assertIs(TypeError, error(rendering.MhtmlAttachments.get_attachment_urls, "page.mht")[0])
        self.assertIs(TypeError, error(rendering.MhtmlAttachments.get_attachment_urls, stream=io.BytesIO())[0])
        self.kx.clear_calls()
        self.assertIs(False, rendering.MhtmlAttachments._is_assignable(infos[0]))
        cast = rendering.MhtmlAttachments._cast_to(infos[0])
        self.assertEqual((0, None), (cast.status, cast.value))
        self.assertEqual((TypeError, ("cannot convert from  'int' to 'korvex.html.rendering.MhtmlAttachments'",)),
                         error(rendering.MhtmlAttachments._reinterpret_obj, 1))
        self.assertEqual([], self.kx.calls("BndCs_MhtmlAtt_1D2DE03D"))
        del urls, infos

    def test_font_matching(self):
        matcher = self.minted("Korvex.Html.Rendering.Fonts.FontMatcher", fonts.FontMatcher)
        props = self.minted("Korvex.Html.Rendering.Fonts.FontMatchingProperties",
                            fonts.FontMatchingProperties)
        self.kx.clear_calls()
        matcher.match_font_fallback(props, 0x1F600)
        matcher.match_font_fallback(char_code=65, font_matching_properties=None)
        self.assertEqual(["call_000_MatchFontFallback(<Korvex.Html.Rendering.Fonts.FontMatchingProperties>, 128512)",
                          "call_000_MatchFontFallback(null, 65)"], self.calls(FONT_MATCHER))
        self.assertIs(OverflowError, error(matcher.match_font_fallback, props, 2 ** 31)[0])
        self.assertEqual((TypeError, ("can't build FontMatchingProperties value from 'str'",)),
                         error(matcher.match_font_fallback, "x", 1))
        self.assertIs(int, type(props.font_weight))
        self.assertIs(float, type(props.font_stretch))
        del matcher, props


class IteratorSteps(unittest.TestCase):

    def test_a_non_iterator_is_refused_not_stepped(self):
        import korvex_testing
        kx = korvex_testing.standin()
        for container in ([1], ("a",), {"a": 1}):
            with self.subTest(type(container).__name__):
                status, exc, item, _ = probe.clbk("iter_next", container)
                self.assertEqual(2, status)
                self.assertIsInstance(exc, TypeError)
                self.assertEqual("'%s' object is not an iterator" % type(container).__name__, str(exc))
                status, _, text = kx.gn_read("CBE911FC", "iter", container, 0).partition(" ! ")
                self.assertEqual("2", status.split()[0])
                self.assertIn("is not an iterator", text)


class Refused(unittest.TestCase):

    def test_chains_of_the_rendering_types(self):
        body = """
        import io
        import korvex.html.rendering as r
        import korvex.html.rendering.pdf as pdf
        import korvex.html.saving as saving
        import korvex.html as html
        out = [error(saving.PdfSaveOptions), error(pdf.PdfRenderingOptions),
               error(pdf.PdfDevice.PdfGraphicContext), error(pdf.PdfDevice, io.BytesIO())]
        d = html.HTMLDocument()
        out.append(error(r.HtmlRenderer))
        import korvex.html.rendering.pdf.encryption as e
        out.append(error(e.PdfPermissions.FILL_FORM.get_type))
        info = e.PdfEncryptionInfo(None, None, e.PdfPermissions.FILL_FORM, e.PdfEncryptionAlgorithm.RC4_40)
        out.append(int(info.permissions))
        print(out)
        """
        refused = ",".join([NS + "BndCs_Renderin_85675888.get_Css",
                            NS + "BndCs_GraphicC_4ED5F47B.btp_IsAssignable",
                            NS + "BndCs_Device_FFC0A0C6.btp_TypeOf",
                            NS + "BndCs_Renderer_DA0F8C57.ctor_000_Renderer",
                            NS + "BndNs_Pdf.BndNs_Encryption.BndCs_PdfPermi_D049EE0F.btp_GetType"])
        out = run_refused(refused, body)
        options = MISSING % (NS + "BndCs_Renderin_85675888", "get_Css")
        self.assertEqual(["TypeError", CHAINED, options], out[0])
        self.assertEqual(["TypeError", CHAINED, options], out[1])
        self.assertEqual(["TypeError", CHAINED,
                          MISSING % (NS + "BndCs_GraphicC_4ED5F47B", "btp_IsAssignable")], out[2])
        self.assertEqual(["TypeError", CHAINED, MISSING % (NS + "BndCs_Device_FFC0A0C6", "btp_TypeOf")],
                         out[3])
        self.assertEqual(["TypeError", CHAINED,
                          MISSING % (NS + "BndCs_Renderer_DA0F8C57", "ctor_000_Renderer")], out[4])
        self.assertEqual(["TypeError", MISSING % (NS + "BndNs_Pdf.BndNs_Encryption.BndCs_PdfPermi_D049EE0F",
                                                  "btp_GetType"), None], out[5])
        self.assertEqual(256, out[6])   # the enumeration's converters keep working

    def test_a_glyph_that_cannot_be_wrapped_is_released_as_a_struct(self):
        body = """
        import korvex.html.rendering as r
        context = r.GraphicContext()
        glyphs = context.text_info.glyph_infos
        before = kx.live_handles()
        failure = error(lambda: glyphs[0])
        print([failure[0], kx.live_handles() - before])
        """
        out = run_refused(NS + "BndCs_GlyphInf_9B8C7EC1.get_Width", body)
        self.assertEqual(["TypeError", 0], out)


class Example(unittest.TestCase):

    def test_rendering_example_runs(self):
        # It leaves nothing where it runs; the file it wrote and the stream
        # it kept hold the same one-page document.
        with tempfile.TemporaryDirectory() as directory:
            out = run_example("rendering_to_pdf.py", directory)
            self.assertEqual([], os.listdir(directory))
        document = "\n".join(["KXS-RENDER pdf", "pages 1", "BeginDocument", "BeginPage", "FillText Shopping",
                              "FillText bread", "FillText milk", "EndPage", "EndDocument"]) + "\n"
        expected = "written: shopping.pdf\n%s\nin memory: %d bytes\n%s\n" % (document, len(document), document)
        self.assertEqual(expected, out.split("\n", 1)[1])


if __name__ == "__main__":
    unittest.main()
