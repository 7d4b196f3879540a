"""Conversions through the binding: the converters module, the six overload
groups of Converter and the overload each call reaches (read back from the
stand-in's call log and from the marker files it writes), the failure lists
of calls that fit nothing, the binding of its 255 entry points, and the
template content options and data."""

import io
import os
import pathlib
import tempfile
import unittest

import _korvex_runtime_probe as probe
import korvex.html as html
import korvex.html.converters as converters
import korvex.html.dom.svg as svg
import korvex.html.io as kio
import korvex.html.loading as loading
import korvex.html.saving as saving
from korvex.html.converters import Converter, TemplateContent, TemplateContentOptions, TemplateData
from korvex_testing import (MISSING, HandleCase, api_description, check_init_failure, error,
                             run_example, run_refused)

NS = "BndNs_Korvex.BndNs_Html.BndNs_Converters."
CONVERTER = NS + "BndCs_Converte_3695E927"
CONTENT_OPTIONS = NS + "BndCs_Template_679688BD"
DATA = NS + "BndCs_Template_DEE5E977"

# The groups in the order of the method table, with their overload counts.
GROUPS = [("convert_template", "ConvertTemplate", 14), ("convert_html", "ConvertHTML", 80),
          ("convert_svg", "ConvertSVG", 56), ("convert_epub", "ConvertEPUB", 48),
          ("convert_markdown", "ConvertMarkdown", 8), ("convert_mhtml", "ConvertMHTML", 48)]

# The seven source forms of the HTML, SVG and template groups, in order;
# "doc" and "base" stand for each group's own keywords.
FORMS = [("doc",), ("url",), ("url", "configuration"), ("source_path",),
         ("source_path", "configuration"), ("content", "base"), ("content", "base", "configuration")]
RENDERED = ["XpsSaveOptions", "DocSaveOptions", "PdfSaveOptions", "ImageSaveOptions"]
HTML_BLOCKS = [("PdfSaveOptions", True), ("MHTMLSaveOptions", False), ("MarkdownSaveOptions", False),
               ("XpsSaveOptions", True), ("ImageSaveOptions", True), ("TextSaveOptions", False),
               ("DocSaveOptions", True)]
FORMATS = {"PdfSaveOptions": "pdf", "XpsSaveOptions": "xps", "DocSaveOptions": "docx",
           "ImageSaveOptions": "png", "MHTMLSaveOptions": "mht", "MarkdownSaveOptions": "md",
           "TextSaveOptions": "txt"}


def html_rows():
    """(number, keywords, options class) of convert_html, by its rule: options
    block, then output half (a provider half for four blocks), then source
    form; the Markdown block's three stream rows close its path half."""
    rows = []
    for options, provider in HTML_BLOCKS:
        for output in ["output_path"] + (["provider"] if provider else []):
            for form in FORMS:
                rows.append((form, options, output))
        if options == "MarkdownSaveOptions":
            for form in [("stream", "configuration"), ("stream", "base"),
                         ("stream", "base", "configuration")]:
                rows.append((form, options, "output_path"))
    return [(n, [{"doc": "document", "base": "base_uri"}.get(k, k) for k in form] + ["options", output],
             options) for n, (form, options, output) in enumerate(rows)]


def svg_rows():
    """convert_svg: NNN = 14 o + 7 k + s, the document's keyword `source` on
    the path half and `document` on the provider half."""
    return [(14 * o + 7 * k + s,
             [{"doc": ("source", "document")[k], "base": "base_uri"}.get(x, x) for x in FORMS[s]] +
             ["options", ("output_path", "provider")[k]], RENDERED[o])
            for o in range(4) for k in range(2) for s in range(7)]


def epub_rows():
    """convert_epub and convert_mhtml: NNN = 12 k + 6 o + 3 c + s."""
    return [(12 * k + 6 * o + 3 * c + s,
             [("stream", "source_path", "source_url")[s]] + ["configuration"] * c +
             ["options", ("output_path", "provider")[o]], RENDERED[k])
            for k in range(4) for o in range(2) for c in range(2) for s in range(3)]


def markdown_rows():
    """convert_markdown: NNN = 4 s + 2 o + c; the rows without an output path
    return the document."""
    return [(4 * s + 2 * o + c, [["stream", "base_uri"], ["source_path"]][s] + ["configuration"] * c +
             ["output_path"] * o, None) for s in range(2) for o in range(2) for c in range(2)]


def template_rows():
    """convert_template: the seven forms with data, options and an output
    path (000-006), then without the output path (007-013)."""
    return [(7 * h + f, [{"doc": "template", "base": "base_url"}.get(k, k) for k in FORMS[f]] +
             ["data", "options"] + ["output_path"] * (1 - h), None) for h in range(2) for f in range(7)]


class Case(HandleCase):

    def setUp(self):
        super().setUp()
        self.dir = tempfile.TemporaryDirectory()
        self.source = self.path("source.html")
        with open(self.source, "w") as f:
            f.write("<p>source</p>")
        self.out = self.path("out")
        self.kx.clear_calls()

    def tearDown(self):
        self.dir.cleanup()
        super().tearDown()

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def svg_document(self):
        return probe.wrap(self.kx.new_generic_object("Korvex.Html.Dom.Svg.SVGDocument"), svg.SVGDocument)

    def value(self, keyword, options=None, group="convert_html"):
        """An argument of the kind each keyword takes."""
        if keyword == "options":
            if group == "convert_template":
                return loading.TemplateLoadOptions()
            return getattr(saving, options)()
        if keyword in ("source", "document") and group == "convert_svg":
            return self.svg_document()
        return {
            "document": html.HTMLDocument, "template": html.HTMLDocument,
            "url": lambda: html.Url("http://example.com/page"),
            "source_url": lambda: html.Url("http://example.com/book"),
            "configuration": html.Configuration,
            "source_path": lambda: self.source, "content": lambda: "<p>markup</p>",
            "base_uri": lambda: "http://example.com/", "base_url": lambda: "http://example.com/",
            "stream": lambda: io.BytesIO(b"stream bytes"), "output_path": lambda: self.out,
            "provider": kio.FileCreateStreamProvider,
            "data": lambda: TemplateData(self.source),
        }[keyword]()

    def reached(self, group, *args, **kwargs):
        """The overload number a call reaches, with what it raised (None when
        it returned): exactly one entry point of the group is called."""
        self.kx.clear_calls()
        outcome = error(getattr(Converter, group), *args, **kwargs)
        entries = [e for e in self.entries(CONVERTER) if e.startswith("call_")]
        net = dict((g, n) for g, n, _ in GROUPS)[group]
        self.assertEqual(1, len(entries), (args, kwargs, outcome))
        number, _, name = entries[0][len("call_"):].partition("_")
        self.assertEqual(net, name)
        return int(number), outcome

    def failures(self, group, *args, **kwargs):
        """The list of a call that fits no overload; no entry point is called."""
        self.kx.clear_calls()
        with self.assertRaises(TypeError) as caught:
            getattr(Converter, group)(*args, **kwargs)
        self.assertEqual([], self.kx.calls("call_"))
        self.assertEqual(1, len(caught.exception.args))
        failures = caught.exception.args[0]
        self.assertIs(list, type(failures))
        self.assertTrue(all(type(f) is str for f in failures))
        return failures

    def marker(self, path=None):
        with open(path or self.out) as f:
            return f.read().splitlines()


class Module(unittest.TestCase):

    def test_module_and_its_types(self):
        names = [n for n in vars(converters) if not n.startswith("__")]
        self.assertEqual(["TemplateContent", "Converter", "TemplateContentOptions", "TemplateData"], names)
        self.assertEqual("korvex.html", converters.__package__)
        self.assertFalse(hasattr(converters, "__path__"))
        self.assertIs(converters, html.converters)
        for cls in (Converter, TemplateContentOptions, TemplateData):
            with self.subTest(cls.__name__):
                self.assertEqual("korvex.html.converters." + cls.__name__, cls.__module__ + "." + cls.__name__)
                self.assertIsNone(vars(cls)["_korvex_clr_host"])
                self.assertIsNone(vars(cls)["_korvex_clr_castable_obj"])
                self.assertNotIn("_additional_interfaces", vars(cls))
                with self.assertRaises(TypeError):
                    type("Sub", (cls,), {})

    def test_template_content(self):
        self.assertEqual([("UNDEFINED", 0), ("XML", 1), ("JSON", 2)],
                         [(n, m.value) for n, m in TemplateContent.__members__.items()])
        self.assertIs(TemplateContent.JSON, TemplateContent(2))
        self.assertEqual(1, TemplateContent.XML)
        self.assertIs(Ellipsis, vars(TemplateContent)["_korvex_clr_castable_obj"])
        self.assertEqual("korvex.html.converters", TemplateContent.__module__)

    def test_binding_orders(self):
        types = {t.tp_name: t for t in api_description().types}
        converter = ["call_%03d_%s" % (n, net) for _, net, count in GROUPS for n in range(count)]
        self.assertEqual(converter + ["btp_TypeOf"], types["korvex.html.converters.Converter"].bind_order)
        builtins = ["btp_TypeOf", "btp_CastTo", "btp_ReInterpretObj", "btp_CastAs", "btp_IsAssignable"]
        self.assertEqual(["ctor_000_TemplateContentOptions", "get_DataContent", "get_ContentType",
                          "get_Format"] + builtins,
                         types["korvex.html.converters.TemplateContentOptions"].bind_order)
        self.assertEqual(["ctor_000_TemplateData", "ctor_001_TemplateData", "get_DataPath",
                          "get_ContentOptions"] + builtins,
                         types["korvex.html.converters.TemplateData"].bind_order)

    def test_initialisation_failures(self):
        # Each fails the import of the tree with the step's code and subjects.
        m = "korvex.html.converters"
        rows = [
            ("-1015:%s.TemplateData" % m, "Type initialization internal error (-1015) <%s.TemplateData>" % m),
            ("-1013:%s.TemplateContent" % m,
             "Type initialization internal error (-1013) <%s.TemplateContent>" % m),
            ("-1014:%s.TemplateContent" % m,
             "Type initialization internal error (-1014) <%s,%s.TemplateContent>" % (m, m)),
            ("-1016:%s.Converter" % m, "Type initialization internal error (-1016) <%s.Converter>" % m),
            ("-1022:%s" % m, "Module initialization internal error (-1022) <%s>" % m),
        ]
        for fault, text in rows:
            with self.subTest(fault):
                check_init_failure(self, fault, text, m)

    def test_the_method_table(self):
        methods = [n for n, v in vars(Converter).items() if not n.startswith("__") and not n.startswith("_korvex")]
        self.assertEqual([g for g, _, _ in GROUPS] + ["get_type", "_type_of", "_cast_to", "_cast_from",
                                                      "_reinterpret_obj", "_cast_as", "_is_assignable"],
                         methods)


class Builtins(Case):

    def test_the_static_class(self):
        with self.assertRaises(TypeError) as caught:
            Converter()
        self.assertEqual(("type has no available constructor",), caught.exception.args)
        document = html.HTMLDocument()
        instance = probe.wrap(self.kx.new_generic_object("Korvex.Html.Converters.Converter"), Converter)
        self.kx.clear_calls()
        for x, name in ((document, "korvex.html.HTMLDocument"), (None, "NoneType"), (1, "int"),
                        ("text", "str")):
            with self.subTest(x=name):
                self.assertIs(False, Converter._is_assignable(x))
                for cast in (Converter._cast_to, Converter._cast_as, instance._cast_from):
                    result = cast(x)
                    self.assertEqual((0, None), (result.status, result.value))
                self.assertEqual((TypeError, ("cannot convert from  '%s' to 'korvex.html.converters.Converter'"
                                              % name,),),
                                 error(Converter._reinterpret_obj, x))
        self.assertEqual([], self.calls(CONVERTER))
        self.assertIsNotNone(Converter._type_of())
        self.assertEqual(["btp_TypeOf"], self.entries(CONVERTER))
        del instance, document, x


class Resolution(Case):
    """Every overload of every group, reached by its own keywords with
    arguments of its kinds; the call writes (or returns) what the overload's
    options class and source stand for."""

    TABLES = [("convert_html", html_rows), ("convert_svg", svg_rows), ("convert_epub", epub_rows),
              ("convert_mhtml", epub_rows), ("convert_markdown", markdown_rows),
              ("convert_template", template_rows)]

    def test_every_overload_by_its_keywords(self):
        for group, rows in self.TABLES:
            count = dict((g, n) for g, _, n in GROUPS)[group]
            self.assertEqual(list(range(count)), sorted(n for n, _, _ in rows()))
            for number, keywords, options in rows():
                with self.subTest(group=group, number=number):
                    kwargs = {k: self.value(k, options, group) for k in keywords}
                    reached, outcome = self.reached(group, **kwargs)
                    self.assertEqual((number, None), (reached, outcome))
                    if "output_path" in keywords:
                        lines = self.marker()
                        self.assertEqual("entry call_%03d_%s" % (number, dict((g, n) for g, n, _ in GROUPS)[group]),
                                         lines[1])
                        if options is not None:
                            self.assertEqual(["KXS-CONVERT " + FORMATS[options], "options " + options],
                                             [lines[0], lines[2]])
                        os.remove(self.out)
                    del kwargs

    def test_document_rows_return_a_document(self):
        stream = io.BytesIO(b"# title")
        cases = [
            ("convert_markdown", (self.source,), 4),
            ("convert_markdown", (self.source, None), 5),
            ("convert_markdown", (stream, "http://example.com/", None), 1),
            ("convert_markdown", (stream, None), 0),
            ("convert_template", (self.source, TemplateData(self.source), None), 10),
        ]
        for group, args, number in cases:
            with self.subTest(group=group, number=number):
                self.kx.clear_calls()
                result = getattr(Converter, group)(*args)
                self.assertIs(html.HTMLDocument, type(result))
                self.assertEqual(["call_%03d_%s" % (number, dict((g, n) for g, n, _ in GROUPS)[group])],
                                 self.entries(CONVERTER))
                del result
        self.assertIsNone(Converter.convert_markdown(self.source, self.out))
        self.assertEqual("entry call_006_ConvertMarkdown", self.marker()[1])

    def test_positional_calls_of_convert_html(self):
        doc, pdf, xps = html.HTMLDocument(), saving.PdfSaveOptions(), saving.XpsSaveOptions()
        cfg, url, provider = html.Configuration(), html.Url("http://example.com/"), kio.FileCreateStreamProvider()
        markdown = saving.MarkdownSaveOptions()
        with open(self.source, "rb") as binary:
            cases = [
                ((doc, pdf, self.out), {}, 0),
                ((doc, xps, self.out), {}, 31),
                ((self.source, pdf, self.out), {}, 3),       # a lone str is a path
                (("<p>", "http://base/", pdf, self.out), {}, 5),
                ((self.source, None, pdf, self.out), {}, 4),  # a str and None: a path, no configuration
                ((None, pdf, self.out), {}, 0),
                ((None, None, pdf, self.out), {}, 2),
                ((None,) * 5, {}, 6),
                ((doc, None, self.out), {}, 0),               # None as options: the PDF block
                ((io.BytesIO(b"x"), cfg, None, self.out), {}, 28),
                ((binary, cfg, markdown, self.out), {}, 28),
                ((io.BytesIO(b"x"), "http://base/", markdown, self.out), {}, 29),
                ((io.BytesIO(b"x"), "http://base/", cfg, markdown, self.out), {}, 30),
                ((doc, pdf, provider), {}, 7),
                ((doc, pdf), {"output_path": None}, 0),
                ((doc, pdf), {"provider": None}, 7),
                ((url, pdf, self.out), {}, 1),
                ((url, cfg, saving.ImageSaveOptions(), provider), {}, 54),
                ((), {"content": "<p>", "base_uri": None, "options": pdf, "output_path": self.out}, 5),
            ]
            for args, kwargs, number in cases:
                with self.subTest(args=repr(args), kwargs=repr(kwargs)):
                    self.assertEqual(number, self.reached("convert_html", *args, **kwargs)[0])
        del doc, pdf, xps, cfg, url, provider, markdown

    def test_a_str_source_is_opened_as_a_path(self):
        number, outcome = self.reached("convert_html", "<p>", None, saving.PdfSaveOptions(), self.out)
        self.assertEqual((4, RuntimeError), (number, outcome[0]))
        self.assertIn("Could not find file '<p>'", outcome[1][0])
        data = TemplateData(self.source)
        number, outcome = self.reached("convert_template", "<p>markup</p>", None, data,
                                       loading.TemplateLoadOptions())
        self.assertEqual((11, RuntimeError), (number, outcome[0]))
        self.assertIn("Could not find file '<p>markup</p>'", outcome[1][0])
        # Markup reaches the content rows by keyword.
        self.assertIsNone(Converter.convert_html(content="<p>", base_uri=None, options=None,
                                                 output_path=self.out))
        self.assertEqual(["entry call_005_ConvertHTML", "options PdfSaveOptions", "source content <p>"],
                         self.marker()[1:4])
        del data

    def test_a_path_holding_nul_opens_no_file(self):
        report = self.path("report.pdf")
        with open(report, "w") as f:
            f.write("kept")
        pdf = saving.PdfSaveOptions()
        refused = (RuntimeError, ("Proxy error(System.ArgumentException): Null character in path. "
                                  "(Parameter 'path')",))
        rows = [("output", lambda: Converter.convert_html(html.HTMLDocument(), pdf,
                                                          output_path=report + "\0.tmp")),
                ("source", lambda: Converter.convert_html(self.source + "\0.gone", pdf, report))]
        for name, call in rows:
            with self.subTest(name):
                self.assertEqual(refused, error(call))
                with open(report) as f:
                    self.assertEqual("kept", f.read())
                self.assertEqual(["report.pdf", "source.html"], sorted(os.listdir(self.dir.name)))
        del pdf

    def test_positional_calls_of_convert_epub_and_convert_mhtml(self):
        options = {name: getattr(saving, name)() for name in RENDERED}
        url, cfg, provider = html.Url("http://example.com/book"), html.Configuration(), kio.FileCreateStreamProvider()
        cases = [
            ((self.source, options["PdfSaveOptions"], self.out), {}, 25),
            ((self.source, options["XpsSaveOptions"], self.out), {}, 1),
            ((self.source, options["DocSaveOptions"], self.out), {}, 13),
            ((self.source, options["ImageSaveOptions"], self.out), {}, 37),
            ((None, None, None), {}, 0),
            ((None, None, None, None), {}, 3),
            ((self.source, None, self.out), {}, 1),          # None as options: the XPS block
            ((url, options["PdfSaveOptions"], provider), {}, 32),
            ((io.BytesIO(b"book"), options["ImageSaveOptions"], provider), {}, 42),
            ((url, cfg, options["DocSaveOptions"], self.out), {}, 17),
            ((), {"source_path": self.source, "options": options["ImageSaveOptions"],
                  "output_path": self.out}, 37),
            ((), {"source_path": self.source, "configuration": None,
                  "options": options["ImageSaveOptions"], "output_path": self.out}, 40),
            ((), {"source_url": url, "options": options["DocSaveOptions"], "provider": provider}, 20),
        ]
        for group in ("convert_epub", "convert_mhtml"):
            for args, kwargs, number in cases:
                with self.subTest(group=group, args=repr(args), kwargs=repr(kwargs)):
                    self.assertEqual(number, self.reached(group, *args, **kwargs)[0])
        # A Python stream crosses as itself.
        self.kx.clear_calls()
        Converter.convert_epub(io.BytesIO(b"book"), options["PdfSaveOptions"], self.out)
        self.assertEqual(["call_024_ConvertEPUB(<python object>, <Korvex.Html.Saving.PdfSaveOptions>, \"%s\")"
                          % self.out], self.calls(CONVERTER))
        self.assertEqual("source stream 4 bytes", self.marker()[3])
        del options, url, cfg, provider

    def test_positional_calls_of_convert_svg(self):
        document = self.svg_document()
        options = [getattr(saving, name)() for name in RENDERED]
        provider = kio.FileCreateStreamProvider()
        cases = [((document, options[0], self.out), 0), ((document, options[2], self.out), 28),
                 ((document, options[2], provider), 35), ((None, options[0], self.out), 0),
                 ((document, None, self.out), 0), ((None, None, provider), 7)]
        cases += [((self.source, o, self.out), 3 + 14 * n) for n, o in enumerate(options)]
        cases += [(("<svg/>", "http://base/", o, self.out), 5 + 14 * n) for n, o in enumerate(options)]
        for args, number in cases:
            with self.subTest(args=repr(args)):
                self.assertEqual(number, self.reached("convert_svg", *args)[0])
        del document, options, provider

    def test_positional_calls_of_convert_markdown_and_convert_template(self):
        stream, data = io.BytesIO(b"# title"), TemplateData(self.source)
        load, doc = loading.TemplateLoadOptions(), html.HTMLDocument()
        cases = [
            ("convert_markdown", (self.source,), {}, 4),
            ("convert_markdown", (self.source, self.out), {}, 6),
            ("convert_markdown", (self.source, None), {}, 5),
            ("convert_markdown", (stream, "http://base/", self.out), {}, 2),
            ("convert_markdown", (stream, "http://base/", None), {}, 1),
            ("convert_markdown", (stream, "http://base/", html.Configuration(), self.out), {}, 3),
            ("convert_markdown", (), {"source_path": self.source, "output_path": self.out}, 6),
            ("convert_template", (None, data, load), {}, 7),
            ("convert_template", (doc, data, load, None), {}, 0),
            ("convert_template", (self.source, data, load), {}, 10),
            ("convert_template", (self.source, data, load, self.out), {}, 3),
            ("convert_template", (), {"content": "<p>", "base_url": None, "data": data, "options": load}, 12),
            ("convert_template", ("<p>", "http://base/", data, load, self.out), {}, 5),
            ("convert_template", ("<p>", "http://base/", None, data, load, self.out), {}, 6),
        ]
        for group, args, kwargs, number in cases:
            with self.subTest(group=group, args=repr(args), kwargs=repr(kwargs)):
                self.assertEqual(number, self.reached(group, *args, **kwargs)[0])
        del stream, data, load, doc

    def test_a_call_that_reaches_an_overload_is_final(self):
        # The null source is .NET's failure; the next overload, which the
        # same arguments fit, is not tried.
        cases = [("convert_epub", (None, None, self.out), 0), ("convert_html", (None, None, self.out), 0),
                 ("convert_svg", (None, None, self.out), 0), ("convert_markdown", (None, None), 0),
                 ("convert_template", (None, None, None), 7)]
        for group, args, number in cases:
            with self.subTest(group=group):
                reached, outcome = self.reached(group, *args)
                self.assertEqual(number, reached)
                self.assertIs(RuntimeError, outcome[0])
                self.assertIn("ArgumentNullException", outcome[1][0])
        # A queued .NET failure of a row that would write.
        self.kx.raise_on(CONVERTER, "call_025_ConvertEPUB", "System.IO.IOException", "disk full")
        reached, outcome = self.reached("convert_epub", self.source, saving.PdfSaveOptions(), self.out)
        self.assertEqual((25, RuntimeError), (reached, outcome[0]))
        self.assertIn("disk full", outcome[1][0])
        self.assertFalse(os.path.exists(self.out))


class Failures(Case):
    """Calls that fit no overload: TypeError with one list, one text per
    overload in the order tried."""

    def test_without_arguments_every_group_lists_every_overload(self):
        for group, _, count in GROUPS:
            with self.subTest(group):
                failures = self.failures(group)
                self.assertEqual(count, len(failures))
        first = {"convert_html": "'document'", "convert_svg": "'source'", "convert_epub": "'stream'",
                 "convert_markdown": "'stream'", "convert_template": "'template'"}
        for group, keyword in first.items():
            with self.subTest(group=group):
                self.assertIn(keyword, self.failures(group)[0])
        # Overload 007 of convert_svg names its own document keyword.
        self.assertIn("'document'", self.failures("convert_svg")[7])

    def test_refusals_in_the_order_tried(self):
        pdf = saving.PdfSaveOptions()
        texts = self.failures("convert_epub", b"book", pdf, self.out)
        self.assertEqual(["can't build Stream from 'bytes'", "can't build String from 'bytes'",
                          "can't build Url value from 'bytes'"] * 16, texts)
        texts = self.failures("convert_html", html.HTMLDocument(), saving.MHTMLSaveOptions(),
                              kio.FileCreateStreamProvider())
        self.assertEqual(80, len(texts))
        self.assertEqual("can't build PdfSaveOptions value from 'korvex.html.saving.MHTMLSaveOptions'", texts[0])
        self.assertEqual("can't build String from 'korvex.html.io.FileCreateStreamProvider'", texts[14])
        texts = self.failures("convert_template", "<p>", "http://base/", TemplateData(self.source), "opts")
        self.assertIn("can't build TemplateLoadOptions value from 'str'", texts)
        del pdf

    def test_calls_that_fit_nothing(self):
        doc, pdf, cfg = html.HTMLDocument(), saving.PdfSaveOptions(), html.Configuration()
        stream, url = io.BytesIO(b"x"), html.Url("http://example.com/")
        with open(self.source) as text_mode:
            cases = [
                ("convert_html", (stream, saving.MarkdownSaveOptions(), self.out), {}),
                ("convert_html", (stream, pdf, self.out), {}),
                ("convert_html", (doc, cfg, pdf, self.out), {}),
                ("convert_html", (url, "http://base/", pdf, self.out), {}),
                ("convert_html", (text_mode, cfg, saving.MarkdownSaveOptions(), self.out), {}),
                ("convert_epub", (pathlib.Path(self.source), pdf, self.out), {}),
                ("convert_epub", (self.source, pdf, pathlib.Path(self.out)), {}),
                ("convert_epub", (self.source, pdf), {}),
                ("convert_epub", (self.source, None, pdf, self.out, None), {}),
                ("convert_mhtml", (), {"url": url, "options": pdf, "output_path": self.out}),
                ("convert_svg", (), {"document": None, "options": pdf, "output_path": self.out}),
                ("convert_svg", (), {"source": None, "options": pdf, "provider": None}),
                ("convert_svg", (self.source, saving.HTMLSaveOptions(), self.out), {}),
                ("convert_markdown", (stream,), {}),
                ("convert_template", (), {"content": "<p>", "base_uri": None, "data": None, "options": None}),
            ]
            for group, args, kwargs in cases:
                with self.subTest(group=group, args=repr(args), kwargs=repr(kwargs)):
                    count = dict((g, n) for g, _, n in GROUPS)[group]
                    self.assertEqual(count, len(self.failures(group, *args, **kwargs)))
        del doc, pdf, cfg, stream, url

    def test_without_velbase_the_stream_rows_list_its_import_error(self):
        got = run_refused("", """
            saved = sys.modules.get("korvex.velbase")
            sys.modules["korvex.velbase"] = None
            pdf = saving.PdfSaveOptions()
            try:
                Converter.convert_epub(object(), pdf, "out")
            except TypeError as e:
                failures = e.args[0]
            try:
                Converter.convert_epub(%r, pdf, "%s")
            except RuntimeError:
                pass
            sys.modules["korvex.velbase"] = saved
            print(repr([failures[0], failures[1], failures[3], kx.calls("ConvertEPUB")]))
        """ % (__file__, os.devnull), prelude="import sys\nimport korvex.html.saving as saving\n"
                                             "from korvex.html.converters import Converter\n")
        for text in (got[0], got[2]):
            self.assertIn("korvex.velbase", text)
        self.assertEqual("can't build String from 'object'", got[1])
        self.assertEqual(1, len(got[3]))
        self.assertIn("call_025_ConvertEPUB", got[3][0])


class Binding(unittest.TestCase):

    def test_one_refused_name_disables_every_group(self):
        for refused in ("call_013_ConvertTemplate", "call_040_ConvertSVG", "call_047_ConvertMHTML",
                        "btp_TypeOf"):
            with self.subTest(refused):
                got = run_refused(CONVERTER + "." + refused, """
                    out = [error(getattr(Converter, g)) for g in %r]
                    out.append(error(Converter._type_of))
                    out.append(error(Converter))
                    out.append([Converter._is_assignable(1), Converter._cast_to(1).status,
                                Converter._cast_as(None).status])
                    out.append(error(Converter._reinterpret_obj, 1))
                    print(repr(out))
                """ % [g for g, _, _ in GROUPS], prelude="from korvex.html.converters import Converter\n")
                message = MISSING % (CONVERTER, refused)
                self.assertEqual([["TypeError", message, None]] * 8, got[:8])
                self.assertEqual([False, 0, 0], got[8])
                self.assertEqual("TypeError", got[9][0])


class TemplateDataTypes(Case):

    def test_content_options(self):
        options = TemplateContentOptions("{\"a\": 1}", TemplateContent.JSON)
        self.assertEqual("{\"a\": 1}", options.data_content)
        self.assertIs(TemplateContent.JSON, options.content_type)
        self.assertEqual("JSON", options.format)
        self.assertEqual(["ctor_000_TemplateContentOptions", "get_DataContent", "get_ContentType", "get_Format"],
                         self.entries(CONTENT_OPTIONS))
        by_keyword = TemplateContentOptions(content_type=TemplateContent.XML, data_content=None)
        self.assertIsNone(by_keyword.data_content)
        self.assertIs(TemplateContent.XML, by_keyword.content_type)
        self.kx.clear_calls()
        self.assertRefusedBeforeCall([
            (lambda: TemplateContentOptions("x", 1), TypeError, "can't build TemplateContent value from 'int'"),
            (lambda: TemplateContentOptions("x", None), TypeError,
             "can't build TemplateContent value from 'NoneType'"),
            (lambda: TemplateContentOptions(1, TemplateContent.XML), TypeError, "can't build String from 'int'"),
        ], reached="ctor_")
        for name in ("data_content", "content_type", "format"):
            with self.subTest(name):
                with self.assertRaises(AttributeError):
                    setattr(options, name, None)
        del options, by_keyword

    def test_data(self):
        options = TemplateContentOptions("<a/>", TemplateContent.XML)
        cases = [((None,), {}, "ctor_000_TemplateData"),
                 ((options,), {}, "ctor_000_TemplateData"),
                 (("data.json",), {}, "ctor_001_TemplateData"),
                 ((), {"data_path": "data.json"}, "ctor_001_TemplateData"),
                 ((), {"content_options": None}, "ctor_000_TemplateData")]
        for args, kwargs, entry in cases:
            with self.subTest(args=repr(args), kwargs=repr(kwargs)):
                self.kx.clear_calls()
                data = TemplateData(*args, **kwargs)
                self.assertEqual([entry], [e for e in self.entries(DATA) if e.startswith("ctor_")])
                del data
        self.assertEqual("data.json", TemplateData("data.json").data_path)
        self.assertIsNone(TemplateData("data.json").content_options)
        self.assertIsNone(TemplateData(None).content_options)
        inline = TemplateData(options).content_options
        self.assertIs(TemplateContentOptions, type(inline))
        self.assertEqual("<a/>", inline.data_content)
        with self.assertRaises(TypeError) as caught:
            TemplateData(content_options=None, data_path="x")
        self.assertEqual(2, len(caught.exception.args[0]))
        with self.assertRaises(TypeError) as caught:
            TemplateData(1)
        self.assertEqual(["can't build TemplateContentOptions value from 'int'", "can't build String from 'int'"],
                         caught.exception.args[0])
        for name in ("data_path", "content_options"):
            with self.subTest(name):
                with self.assertRaises(AttributeError):
                    setattr(TemplateData(None), name, None)
        del options, inline

    def test_template_data_reaches_the_conversion(self):
        inline = TemplateData(TemplateContentOptions("{}", TemplateContent.JSON))
        Converter.convert_template(self.source, inline, None, self.out)
        self.assertEqual(["KXS-CONVERT html", "entry call_003_ConvertTemplate", "options TemplateLoadOptions",
                          "source path %s (13 bytes)" % self.source, "data content {}"], self.marker())
        del inline


class Example(unittest.TestCase):

    def test_the_conversion_example_runs(self):
        out = run_example("converting_documents.py")
        self.assertIn("KXS-CONVERT pdf", out)
        self.assertIn("KXS-CONVERT md", out)


if __name__ == "__main__":
    unittest.main()
