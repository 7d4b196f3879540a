"""Saving and I/O through the binding: the six saving enumerations, the save
options, resources and their handling options, the resource handlers, the
stream providers with their stream results, blobs, files and file lists,
the template load options, and the initialisation of their modules."""

import gc
import io
import operator
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest
import weakref

import _korvex_runtime_probe as probe
import korvex.html as html
import korvex.html.io as kio
import korvex.html.loading as loading
import korvex.html.saving as saving
import korvex.html.saving.resourcehandlers as handlers
import korvex.html.dom.svg as svg
from korvex_testing import (API_DIR, BINDGEN, CHAINED, ELEMENTS, MISSING, HandleCase,
                            check_init_failure, error, run_example, run_refused)

_StreamWrapper = html._quibex._interop._StreamWrapper

SAVING = "BndNs_Korvex.BndNs_Html.BndNs_Saving."
HANDLERS = SAVING + "BndNs_ResourceHandlers."
IO = "BndNs_Korvex.BndNs_Html.BndNs_IO."
HTML_OPTIONS = SAVING + "BndCs_HTMLSave_25325276"
MARKDOWN_OPTIONS = SAVING + "BndCs_Markdown_D74DBCC8"
SAVE_OPTIONS = SAVING + "BndCs_SaveOpti_4060E750"
RESOURCE = SAVING + "BndCs_Resource_6BADF33A"
CONTEXT = SAVING + "BndCs_Resource_C376CDFB"
HANDLING = SAVING + "BndCs_Resource_E4B51A3F"
FILE_SYSTEM = HANDLERS + "BndCs_FileSyst_E7725904"
HANDLER = HANDLERS + "BndCs_Resource_BC51A009"
PROVIDER = IO + "BndCs_FileCrea_54ED95F0"
ICREATE = IO + "BndCs_ICreateS_EB2BCB40"
BLOB = IO + "BndCs_IBlob_7152E8E7"
FILE = IO + "BndCs_IFile_F4330A02"
FILE_LIST = IO + "BndCs_IFileLis_9EFF43AC"
TEMPLATE = "BndNs_Korvex.BndNs_Html.BndNs_Loading.BndCs_Template_D5419DB9"

# Each enumeration: its members in creation order, its interop class and
# whether it takes arguments and gives results.
ENUMERATIONS = {
    "HTMLSaveFormat": ([("ORIGINAL", 0), ("MARKDOWN", 1), ("MHTML", 2)],
                       "BndCs_HTMLSave_F6795390", (True, False)),
    "MarkdownFeatures": ([("INLINE_HTML", 1), ("AUTOMATIC_PARAGRAPH", 2), ("HEADER", 4),
                          ("BLOCKQUOTE", 8), ("LIST", 16), ("CODE_BLOCK", 32),
                          ("HORIZONTAL_RULE", 64), ("LINK", 128), ("EMPHASIS", 256),
                          ("INLINE_CODE", 512), ("IMAGE", 1024), ("LINE_BREAK", 2048),
                          ("VIDEO", 4096), ("TABLE", 8192), ("TASK_LIST", 16384),
                          ("STRIKETHROUGH", 32768), ("STRONG", 65536)],
                         "BndCs_Markdown_81114FDF", (True, True)),
    "MarkdownFormatter": ([("DEFAULT", 1), ("GIT", 2)], "BndCs_Markdown_2EBD4D98", (True, True)),
    "ResourceHandling": ([("SAVE", 0), ("EMBED", 1), ("DISCARD", 2), ("IGNORE", 3)],
                         "BndCs_Resource_9C8DFF8B", (True, True)),
    "ResourceStatus": ([("INITIAL", 0), ("IGNORED", 1), ("NOT_FOUND", 2), ("SAVED", 3),
                        ("EMBEDDED", 4)], "BndCs_Resource_476AA0DA", (False, True)),
    "UrlRestriction": ([("ROOT_AND_SUB_FOLDERS", 0), ("SAME_HOST", 1), ("NONE", 2)],
                       "BndCs_UrlRestr_9E8C0C30", (True, True)),
}


def assign(obj, name):
    return lambda value: setattr(obj, name, value)


class Case(HandleCase):

    def resource(self):
        return self.minted("Korvex.Html.Saving.Resource", saving.Resource)

    def context(self):
        return self.minted("Korvex.Html.Saving.ResourceHandlingContext",
                           saving.ResourceHandlingContext)

    def file_list(self):
        return self.minted("Korvex.Html.IO.IFileList", kio.IFileList)


class Enumerations(Case):

    def test_members_and_values(self):
        for name, (members, _, _) in sorted(ENUMERATIONS.items()):
            with self.subTest(name):
                cls = getattr(saving, name)
                self.assertEqual(members, [(n, int(m)) for n, m in cls.__members__.items()])
                self.assertEqual("korvex.html.saving", cls.__module__)
                self.assertIs(Ellipsis, cls.__dict__["_korvex_clr_castable_obj"])
                self.assertNotIn("_korvex_clr_host", cls.__dict__)
        r, s, f = saving.ResourceHandling, saving.ResourceStatus, saving.MarkdownFeatures
        self.assertIs(r.IGNORE, r.EMBED | r.DISCARD)
        self.assertIs(s.SAVED, s.IGNORED | s.NOT_FOUND)
        self.assertEqual(2, saving.UrlRestriction.NONE)
        self.assertNotIn(0, [int(m) for m in f.__members__.values()])
        self.assertNotIn(0, [int(m) for m in saving.MarkdownFormatter.__members__.values()])

    def test_arguments_take_members_and_combinations(self):
        options = saving.MarkdownSaveOptions()
        handling = options.resource_handling_options
        self.kx.clear_calls()
        options.features = saving.MarkdownFeatures.LINK | saving.MarkdownFeatures.IMAGE
        options.formatter = saving.MarkdownFormatter.GIT
        handling.java_script = saving.ResourceHandling.EMBED | saving.ResourceHandling.DISCARD
        handling.page_url_restriction = saving.UrlRestriction.NONE
        self.assertEqual(["set_Features(1152)", "set_Formatter(2)"], self.calls(MARKDOWN_OPTIONS))
        self.assertEqual(["set_JavaScript(3)", "set_PageUrlRestriction(2)"], self.calls(HANDLING))
        # What was stored comes back as the members.
        self.assertEqual(1152, options.features)
        self.assertIsInstance(options.features, saving.MarkdownFeatures)
        self.assertIs(saving.MarkdownFormatter.GIT, options.formatter)
        self.assertIs(saving.ResourceHandling.IGNORE, handling.java_script)
        self.assertIs(saving.UrlRestriction.NONE, handling.page_url_restriction)

    def test_plain_ints_and_none_are_refused(self):
        options = saving.MarkdownSaveOptions()
        handling = options.resource_handling_options
        rows = []
        for setter, name in [(assign(options, "features"), "MarkdownFeatures"),
                             (assign(options, "formatter"), "MarkdownFormatter"),
                             (assign(handling, "default"), "ResourceHandling"),
                             (assign(handling, "resource_url_restriction"), "UrlRestriction")]:
            for value in (1, None, saving.ResourceStatus.IGNORED if name != "ResourceHandling"
                          else saving.UrlRestriction.SAME_HOST):
                rows.append((lambda s=setter, v=value: s(v), TypeError,
                             "can't build %s value from '%s'" % (name, type(value).__name__)))
        self.assertRefusedBeforeCall(rows, reached="set_")

    def test_the_save_format_is_an_argument_only(self):
        doc = html.HTMLDocument()
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "out.md")
            self.kx.clear_calls()
            doc.save(path, saving.HTMLSaveFormat.MARKDOWN)
            self.assertEqual(['call_003_Save("%s", 1)' % path],
                             self.calls("BndNs_Korvex.BndNs_Html.BndCs_HTMLDocu_8993BE45"))
            with self.assertRaises(TypeError) as caught:
                doc.save(path, 1)
            self.assertIn("can't build HTMLSaveFormat value from 'int'", caught.exception.args[0])

    def test_results_are_members(self):
        resource = self.resource()
        self.kx.queue(RESOURCE, "get_Status", 3)
        self.assertIs(saving.ResourceStatus.SAVED, resource.status)
        self.kx.queue(RESOURCE, "get_Status", 4)
        self.assertIs(saving.ResourceStatus.EMBEDDED, resource.status)

    def test_builtins(self):
        for name in sorted(ENUMERATIONS):
            with self.subTest(name):
                cls = getattr(saving, name)
                member = list(cls.__members__.values())[-1]
                builtins = ["_type_of", "_cast_to", "_cast_from", "_reinterpret_obj",
                            "_as_uni_enum", "_cast_as", "_is_assignable", "get_type"]
                self.assertEqual(builtins, [n for n in cls.__dict__ if n in builtins])
                self.assertEqual("Type", type(cls._type_of()).__name__)
                self.assertEqual("Enum", type(member._as_uni_enum()).__name__)
                empty = member._cast_from(object())
                self.assertEqual((0, None), (empty.status, empty.value))
                self.assertEqual((TypeError, ("_reinterpret_obj() expects a .Net Object argument, "
                                              "got a int object",)),
                                 error(cls._reinterpret_obj, 1))

    def test_a_refused_proxy_breaks_the_builtins_only(self):
        # Every enumeration binds its proxy at the first built-in; a refused
        # entry point leaves the members and converters working.
        refused = ",".join(SAVING + cls + ".btp_GetType" for _, cls, _ in ENUMERATIONS.values())
        found = run_refused(refused, """
            import korvex.html.saving as saving
            out = {}
            for name in sorted(%r):
                cls = getattr(saving, name)
                member = list(cls.__members__.values())[-1]
                empty = member._cast_from(member)
                out[name] = [error(cls._type_of), error(cls._cast_to, 1), error(member.get_type),
                             (empty.status, empty.value), int(member)]
            options = saving.MarkdownSaveOptions()
            options.formatter = saving.MarkdownFormatter.GIT
            out["converted"] = repr(options.formatter)
            print(repr(out))
            """ % sorted(ENUMERATIONS))
        for name, (members, cls, _) in sorted(ENUMERATIONS.items()):
            with self.subTest(name):
                message = MISSING % (SAVING + cls, "btp_GetType")
                self.assertEqual([["TypeError", message, None]] * 3 + [(0, None), members[-1][1]],
                                 found[name])
        self.assertEqual("<MarkdownFormatter.GIT: 2>", found["converted"])


class SaveOptions(Case):

    CONSTRUCTIBLE = ("HTMLSaveOptions", "MHTMLSaveOptions", "MarkdownSaveOptions", "TextSaveOptions")

    def test_constructors_take_no_argument(self):
        for name in self.CONSTRUCTIBLE:
            cls = getattr(saving, name)
            for args, kwargs in [((1,), {}), ((), {"x": 1}), ((None,), {})]:
                with self.subTest(name, args=args, kwargs=kwargs):
                    with self.assertRaises(TypeError) as caught:
                        cls(*args, **kwargs)
                    # The parser's own text, not a list of overload failures.
                    self.assertIsInstance(caught.exception.args[0], str)
            self.assertIsInstance(cls(), cls)
        self.assertEqual((TypeError, ("type has no available constructor",)), error(saving.SaveOptions))

    def test_bases_and_inherited_options(self):
        for name in self.CONSTRUCTIBLE[:3]:
            with self.subTest(name):
                options = getattr(saving, name)()
                self.assertIsInstance(options, saving.SaveOptions)
                self.assertIsInstance(options.resource_handling_options, saving.ResourceHandlingOptions)
        text = saving.TextSaveOptions()
        self.assertNotIsInstance(text, saving.SaveOptions)
        self.assertFalse(hasattr(text, "resource_handling_options"))
        # An inherited property runs on the base's proxy with the derived handle.
        self.kx.clear_calls()
        saving.HTMLSaveOptions().resource_handling_options
        self.assertEqual(["get_ResourceHandlingOptions()"], self.calls(SAVE_OPTIONS))

    def test_document_type_is_an_unsigned_byte(self):
        options = saving.HTMLSaveOptions()
        for value in (0, 255):
            options.document_type = value
            self.assertEqual(value, options.document_type)
        self.assertRefusedBeforeCall([
            (lambda: assign(options, "document_type")(256), OverflowError,
             "value '256' is out of the UINT8 range"),
            (lambda: assign(options, "document_type")(2 ** 64 - 1), OverflowError,
             "value '18446744073709551615' is out of the UINT8 range"),
            (lambda: assign(options, "document_type")(True), TypeError,
             "integer argument expected, got 'bool'"),
            (lambda: assign(options, "document_type")(1.5), TypeError,
             "integer argument expected, got 'float'"),
        ], reached="set_")
        for value in (-1, 2 ** 64):
            with self.subTest(value=value):
                self.kx.clear_calls()
                self.assertIs(OverflowError, error(assign(options, "document_type"), value)[0])
                self.assertEqual([], self.kx.calls("set_"))

    def test_bool_properties_take_exact_bools(self):
        targets = [(saving.HTMLSaveOptions(), "serialize_input_value"),
                   (saving.TextSaveOptions(), "enable_list_item_markers"),
                   (loading.TemplateLoadOptions(), "names_are_case_sensitive")]
        for obj, name in targets:
            with self.subTest(name):
                for value in (True, False):
                    setattr(obj, name, value)
                    self.assertIs(value, getattr(obj, name))
        self.assertRefusedBeforeCall(
            [(lambda o=obj, n=name, v=value: setattr(o, n, v), TypeError,
              "can't build bool from '%s'" % type(value).__name__)
             for obj, name in targets for value in (1, None)], reached="set_")

    def test_byte_constants_are_read_on_every_access(self):
        options = saving.HTMLSaveOptions()
        for name, value in (("AUTO", 7), ("HTML", 200), ("XHTML", 255)):
            with self.subTest(name):
                self.kx.clear_calls()
                self.kx.lib.kxs_set_static_int(HTML_OPTIONS.encode(), ("getsa_" + name).encode(), value)
                self.assertEqual(value, getattr(saving.HTMLSaveOptions, name))
                self.kx.lib.kxs_set_static_int(HTML_OPTIONS.encode(), ("getsa_" + name).encode(), 1)
                self.assertEqual(1, getattr(options, name))
                self.assertEqual(["getsa_%s()" % name] * 2, self.calls(HTML_OPTIONS))
                self.assertIs(AttributeError, error(setattr, options, name, 3)[0])

    def test_default_and_git_are_new_objects_on_every_read(self):
        for name in ("default", "git"):
            with self.subTest(name):
                self.kx.clear_calls()
                first, second = (getattr(saving.MarkdownSaveOptions, name) for _ in range(2))
                self.assertIs(saving.MarkdownSaveOptions, type(first))
                self.assertIs(saving.MarkdownSaveOptions, type(second))
                self.assertIsNot(first, second)
                self.assertEqual(["getsa_%s()" % name.capitalize()] * 2, self.calls(MARKDOWN_OPTIONS))
                self.kx.queue(MARKDOWN_OPTIONS, "getsa_" + name.capitalize(), None)
                self.assertIsNone(getattr(saving.MarkdownSaveOptions(), name))
                del first, second
        # Lower-case statics beside no upper-case ones.
        self.assertFalse(hasattr(saving.MarkdownSaveOptions, "DEFAULT"))

    def test_a_refused_base_breaks_the_three_derived_classes(self):
        found = run_refused(SAVE_OPTIONS + ".btp_IsAssignable", """
            import korvex.html.saving as saving
            out = [error(getattr(saving, n)) for n in ("HTMLSaveOptions", "MHTMLSaveOptions",
                                                      "MarkdownSaveOptions")]
            out.append(error(lambda: saving.MarkdownSaveOptions.git))
            text = saving.TextSaveOptions()
            text.enable_list_item_markers = True
            out.append(text.enable_list_item_markers)
            print(repr(out))
            """)
        message = MISSING % (SAVE_OPTIONS, "btp_IsAssignable")
        self.assertEqual([["TypeError", CHAINED, message]] * 4 + [True], found)

    def test_the_document_saves_with_each_options_class(self):
        doc = html.HTMLDocument()
        doc.body.append_child(doc.create_text_node("saved & done"))
        rows = [(saving.HTMLSaveOptions(), "call_006_Save", "<html><head></head><body>saved &amp; done"),
                (saving.MarkdownSaveOptions(), "call_009_Save", "saved & done"),
                (saving.MHTMLSaveOptions(), "call_012_Save", "MIME-Version: 1.0")]
        with tempfile.TemporaryDirectory() as tmp:
            for options, entry, text in rows:
                with self.subTest(type(options).__name__):
                    path = os.path.join(tmp, "out")
                    self.kx.clear_calls()
                    doc.save(path, options)
                    self.assertEqual(['%s("%s", <%s>)' % (entry, path, "Korvex.Html.Saving." +
                                                          type(options).__name__)],
                                     self.calls("BndNs_Korvex.BndNs_Html.BndCs_HTMLDocu_8993BE45"))
                    with open(path, encoding="utf-8") as f:
                        self.assertIn(text, f.read())
        # None is a null reference, which the path-and-URL group takes first.
        with self.assertRaises(TypeError) as caught:
            doc.save("/nowhere", object())
        self.assertIn("can't build HTMLSaveOptions value from 'object'", caught.exception.args[0])


class SaveTargets(Case):
    """Where a document's save writes: a path, a relative one counting from
    the working directory, or the file of a file URL, given as text or as a
    Url; HTML documents in each of their formats and SVG documents alike.
    Text that starts with a scheme is a URL; a URL of anything but a file of
    this machine is refused, and a refused save writes nothing."""

    HTML = "<html><head></head><body><p>saved</p></body></html>"
    MIME = 'MIME-Version: 1.0\r\nContent-Type: multipart/related; type="text/html"\r\n\r\n'
    SVG = '<?xml version="1.0" encoding="UTF-8"?><svg xmlns="http://www.w3.org/2000/svg"><rect/></svg>'

    def setUp(self):
        super().setUp()
        self.tmp = tempfile.TemporaryDirectory()
        self.top = os.path.realpath(self.tmp.name)
        os.mkdir(os.path.join(self.top, "sub"))
        self.here = os.getcwd()
        os.chdir(self.top)

    def tearDown(self):
        os.chdir(self.here)
        self.tmp.cleanup()
        super().tearDown()

    def documents(self):
        """(name, document, the save's arguments after the target, what it writes)."""
        page = html.HTMLDocument()
        para = page.create_element("p")
        para.text_content = "saved"
        page.body.append_child(para)
        picture = svg.SVGDocument()
        picture.document_element.append_child(picture.create_element("rect"))
        return [("HTML", page, (), self.HTML),
                ("HTML as Markdown", page, (saving.MarkdownSaveOptions(),), "saved"),
                ("HTML as MHTML", page, (saving.HTMLSaveFormat.MHTML,), self.MIME + self.HTML),
                ("SVG", picture, (), self.SVG)]

    def files(self):
        """{path below the folder, as its bytes decoded as UTF-8: its path as
        bytes} of every file in it. .NET writes a file's name as UTF-8; the
        interpreter's file-system encoding (ASCII under the C locale on 3.6)
        does not read it back."""
        top = os.fsencode(self.top)
        return {os.path.relpath(os.path.join(folder, name), top).decode("utf-8", "surrogateescape"):
                os.path.join(folder, name)
                for folder, _, names in os.walk(top) for name in names}

    def written(self):
        """{path below the folder: text} of every file in it."""
        found = {}
        for name, path in self.files().items():
            with open(path, "rb") as f:
                found[name] = f.read().decode("utf-8")
        return found

    def clear(self):
        """Takes away every file a row wrote, so that a row that fails fails
        alone."""
        for path in self.files().values():
            os.remove(path)

    def test_paths_and_file_urls(self):
        rows = [("a relative path", "out", "out"),
                ("a relative path into a folder", "sub/out", "sub/out"),
                ("a ./ path", "./sub/../out", "out"),
                ("an absolute path", os.path.join(self.top, "sub", "out"), "sub/out"),
                ("a file URL as text", "file://" + self.top + "/out", "out"),
                ("a file URL of localhost, escaped, with query and fragment",
                 "file://localhost" + self.top + "/sub/a%20b%C3%A9?x=1#y", "sub/a b\u00e9"),
                ("a file URL in capitals", "FILE://" + self.top + "/out", "out"),
                ("a file URL with one slash", "file:" + self.top + "/sub/out", "sub/out"),
                ("a file URL with one slash, escaped, with a fragment",
                 "file:" + self.top + "/a%20b#y", "a b"),
                ("a name with a colon through ./", "./name:with-colon.html", "name:with-colon.html"),
                ("an absolute path to a name with a colon", os.path.join(self.top, "sub", "mailto:a"),
                 "sub/mailto:a"),
                ("a name with a colon after a digit, which starts no scheme", "2x:out", "2x:out"),
                ("a Url", html.Url("file://" + self.top + "/sub/out"), "sub/out"),
                ("a Url of a file URL with one slash", html.Url("file:" + self.top + "/out"), "out")]
        for kind, doc, how, text in self.documents():
            for name, target, path in rows:
                with self.subTest(document=kind, target=name):
                    try:
                        doc.save(target, *how)
                        self.assertEqual({path: text}, self.written())
                    finally:
                        self.clear()

    def test_other_targets_are_refused_and_write_nothing(self):
        not_a_file = "Proxy error(System.NotSupportedException): The stand-in saves to files only."
        elsewhere = ("Proxy error(System.NotSupportedException): The stand-in saves to files of this "
                     "machine only.")
        not_absolute = ("Proxy error(System.UriFormatException): Invalid URL: '%s' (a file URL names an "
                        "absolute path)")
        rows = [("an http URL as text", "http://example.com/out", not_a_file),
                ("an http Url", html.Url("http://example.com/out"), not_a_file),
                ("a mailto URL as text", "mailto:a@b.c", not_a_file),
                ("a mailto Url", html.Url("mailto:a@b.c"), not_a_file),
                ("a URL of an unknown scheme as text", "foo:bar.html", not_a_file),
                ("a Url of an unknown scheme", html.Url("foo:bar.html"), not_a_file),
                ("a URL whose scheme holds digits, +, - and . as text", "x1+y-z.w:out", not_a_file),
                ("a data URL as text", "data:text/html,hi", not_a_file),
                ("a file URL of a relative path", "file:out", not_absolute % "file:out"),
                ("a file URL of no path", "file:?x=1", not_absolute % "file:?x=1"),
                ("a file URL of another host", "file://elsewhere" + self.top + "/out", elsewhere),
                ("an escaped NUL", "file://" + self.top + "/out%00.txt",
                 "Proxy error(System.ArgumentException): Null character in path. (Parameter 'path')"),
                ("an empty path", "", "Proxy error(System.ArgumentException): The path is empty. "
                                      "(Parameter 'path')")]
        for kind, doc, how, _ in self.documents():
            for name, target, message in rows:
                with self.subTest(document=kind, target=name):
                    try:
                        with self.assertRaises(RuntimeError) as caught:
                            doc.save(target, *how)
                        self.assertEqual((message,), caught.exception.args)
                    finally:
                        written = self.written()
                        self.clear()
                    self.assertEqual({}, written)


class Resources(Case):

    def test_the_stream_argument_in_its_order(self):
        resource, context = self.resource(), self.context()
        stream = self.kx.new_stream(b"")
        as_stream = probe.wrap(stream, _StreamWrapper)
        as_other = probe.wrap(self.kx.new_stream(b""), kio.IBlob)   # a stream, wrapped otherwise
        raw = RawSink()
        buffered = io.BytesIO()
        velbase = __import__("korvex.velbase").velbase.BytesAsStream()
        self.kx.clear_calls()
        for argument in (None, as_stream, as_other, raw, buffered, velbase):
            resource.save(argument, context)
        self.assertEqual(["call_000_Save(null, <%s>)" % "Korvex.Html.Saving.ResourceHandlingContext"] +
                         ["call_000_Save(<System.IO.MemoryStream>, <Korvex.Html.Saving."
                          "ResourceHandlingContext>)"] * 2 +
                         ["call_000_Save(<python object>, <Korvex.Html.Saving."
                          "ResourceHandlingContext>)"] * 3,
                         [c for c in self.calls(RESOURCE) if c.startswith("call_000_Save")])
        # The resource writes its bytes through the raw I/O callbacks.
        self.assertEqual(b"resource bytes", bytes(raw.written))
        self.assertEqual(b"resource bytes", buffered.getvalue())
        as_stream.seek(0)
        self.assertEqual(b"resource bytes", as_stream.read())
        with tempfile.TemporaryFile("w+") as text:
            self.assertRefusedBeforeCall([
                (lambda: resource.save(text, context), TypeError,
                 "can't build Stream from '_io.TextIOWrapper'"),
                (lambda: resource.save(self.resource(), context), TypeError,
                 "can't build Stream from 'korvex.html.saving.Resource'"),
                (lambda: resource.save(b"bytes", context), TypeError,
                 "can't build Stream from 'bytes'"),
                (lambda: resource.save(buffered, resource), TypeError,
                 "can't build ResourceHandlingContext value from 'korvex.html.saving.Resource'"),
            ], reached="call_000_Save")
        del as_stream, as_other

    def test_without_its_sibling_module_the_last_test_raises_the_import_error(self):
        saved = sys.modules.get("korvex.velbase")
        sys.modules["korvex.velbase"] = None
        try:
            with self.assertRaises(ImportError) as caught:
                self.resource().save(object(), None)
        finally:
            sys.modules["korvex.velbase"] = saved
        self.assertEqual("Unable to import the specified module korvex.velbase. The module not found "
                         "or errors occurred while initializing it.", str(caught.exception))
        self.assertIsInstance(caught.exception.__cause__, ImportError)

    def test_methods_results_and_urls(self):
        resource, context = self.resource(), self.context()
        self.kx.clear_calls()
        embedded = resource.embed(context)
        moved = resource.with_output_url(html.Url("file:///out/a.png"))
        nothing = resource.with_output_url(None)
        for r in (embedded, moved, nothing):
            self.assertIs(saving.Resource, type(r))
        self.assertEqual(["call_000_Embed(<Korvex.Html.Saving.ResourceHandlingContext>)",
                          "call_000_WithOutputUrl(<Korvex.Html.Url>)", "call_000_WithOutputUrl(null)"],
                         self.calls(RESOURCE))
        self.assertRefusedBeforeCall([
            (lambda: resource.with_output_url("file:///out/a.png"), TypeError,
             "can't build Url value from 'str'"),
            (lambda: assign(resource, "output_url")("file:///b"), TypeError,
             "can't build Url value from 'str'"),
            (lambda: resource.embed(object()), TypeError,
             "can't build ResourceHandlingContext value from 'object'"),
        ])
        resource.output_url = None
        self.assertIsNone(resource.output_url)

    def test_properties(self):
        resource, context = self.resource(), self.context()
        self.kx.queue(RESOURCE, "get_OriginalReference", "img/a.png")
        self.assertEqual("img/a.png", resource.original_reference)
        for entry, name in (("get_MimeType", "mime_type"), ("get_OriginalUrl", "original_url"),
                            ("get_OutputUrl", "output_url")):
            self.kx.queue(RESOURCE, entry, None)
            self.assertIsNone(getattr(resource, name), name)
        self.kx.queue(CONTEXT, "get_ParentResource", None)
        self.assertIsNone(context.parent_resource)
        first, second = context.parent_resource, context.parent_resource
        self.assertIsNot(first, second)
        self.assertEqual(first, second)
        self.assertIs(saving.Resource, type(first))
        self.assertIs(saving.ResourceStatus, type(resource.status))
        self.assertEqual((TypeError, ("type has no available constructor",)), error(saving.Resource))

    def test_handling_options(self):
        handling = saving.HTMLSaveOptions().resource_handling_options
        for name, cls in (("java_script", saving.ResourceHandling), ("default", saving.ResourceHandling),
                          ("resource_url_restriction", saving.UrlRestriction),
                          ("page_url_restriction", saving.UrlRestriction)):
            self.assertIsInstance(getattr(handling, name), cls, name)
        self.kx.clear_calls()
        for value in (2 ** 31 - 1, -1, -2 ** 31):
            handling.max_handling_depth = value
            self.assertEqual(value, handling.max_handling_depth)
        self.assertEqual(["set_MaxHandlingDepth(2147483647)", "get_MaxHandlingDepth()",
                          "set_MaxHandlingDepth(-1)", "get_MaxHandlingDepth()",
                          "set_MaxHandlingDepth(-2147483648)", "get_MaxHandlingDepth()"],
                         self.calls(HANDLING))
        self.assertRefusedBeforeCall([
            (lambda: assign(handling, "max_handling_depth")(2 ** 31), OverflowError,
             "value '2147483648' is out of the INT32 range"),
            (lambda: assign(handling, "max_handling_depth")(-2 ** 31 - 1), OverflowError,
             "value '-2147483649' is out of the INT32 range"),
            (lambda: assign(handling, "max_handling_depth")(1.5), TypeError,
             "integer argument expected, got 'float'"),
            (lambda: assign(handling, "max_handling_depth")(True), TypeError,
             "integer argument expected, got 'bool'"),
        ], reached="set_")


class Handlers(Case):

    def test_constructor_overloads(self):
        url = html.Url("file:///out/")
        rows = [((url,), {}, "ctor_000_FileSystemResourceHandler(<Korvex.Html.Url>)"),
                ((None,), {}, "ctor_000_FileSystemResourceHandler(null)"),
                (("d",), {}, 'ctor_001_FileSystemResourceHandler("d")'),
                ((), {"output_path": "d"}, 'ctor_001_FileSystemResourceHandler("d")'),
                ((), {"output_url": url}, "ctor_000_FileSystemResourceHandler(<Korvex.Html.Url>)")]
        for args, kwargs, call in rows:
            # Labelled by text: older interpreters keep a subtest's values alive.
            with self.subTest(call, keywords=sorted(kwargs)):
                self.kx.clear_calls()
                handler = handlers.FileSystemResourceHandler(*args, **kwargs)
                self.assertIsInstance(handler, handlers.ResourceHandler)
                self.assertEqual([call], self.calls(FILE_SYSTEM))
        path = pathlib.Path("d")
        self.assertRefusedBeforeCall([
            (lambda: handlers.FileSystemResourceHandler(path), TypeError,
             ["can't build Url value from '%s'" % type(path).__name__,
              "can't build String from '%s'" % type(path).__name__]),
        ], reached="ctor_")
        for args in ((), ("a", "b")):
            with self.subTest(args=args):
                with self.assertRaises(TypeError) as caught:
                    handlers.FileSystemResourceHandler(*args)
                failures = caught.exception.args[0]
                self.assertEqual(2, len(failures))
                self.assertTrue(all(isinstance(f, str) for f in failures))
        self.assertEqual((TypeError, ("type has no available constructor",)),
                         error(handlers.ResourceHandler))

    def test_a_refused_base_handler_breaks_the_derived_one(self):
        found = run_refused(HANDLER + ".btp_IsAssignable", """
            import korvex.html.saving.resourcehandlers as handlers
            print(repr([error(handlers.FileSystemResourceHandler, "d"),
                        error(handlers.FileSystemResourceHandler._type_of),
                        error(handlers.ResourceHandler._type_of)]))
            """)
        message = MISSING % (HANDLER, "btp_IsAssignable")
        self.assertEqual([["TypeError", CHAINED, message]] * 2 + [["TypeError", message, None]], found)

    def test_overridden_and_inherited_methods_reach_their_own_classes(self):
        handler = handlers.FileSystemResourceHandler("/out")
        resource, context = self.resource(), self.context()
        self.kx.queue(HANDLER, "call_000_HandleResourceReference", "img/a.png")
        self.kx.clear_calls()
        self.assertIsNone(handler.handle_resource(resource, context))
        self.assertEqual("img/a.png", handler.handle_resource_reference(resource=resource, context=None))
        self.assertEqual(["call_000_HandleResource(<Korvex.Html.Saving.Resource>, "
                          "<Korvex.Html.Saving.ResourceHandlingContext>)"], self.calls(FILE_SYSTEM))
        self.assertEqual(["call_000_HandleResourceReference(<Korvex.Html.Saving.Resource>, null)"],
                         self.calls(HANDLER))
        self.assertNotIn("handle_resource_reference", vars(handlers.FileSystemResourceHandler))
        self.assertRefusedBeforeCall([
            (lambda: handler.handle_resource(context, context), TypeError,
             "can't build Resource value from 'korvex.html.saving.ResourceHandlingContext'"),
        ])

    def test_documents_save_through_a_handler(self):
        handler = handlers.FileSystemResourceHandler("/out")
        doc = html.HTMLDocument()
        self.kx.clear_calls()
        doc.save(handler, saving.HTMLSaveOptions())
        self.assertEqual(["call_008_Save(<Korvex.Html.Saving.ResourceHandlers.FileSystemResourceHandler>, "
                          "<Korvex.Html.Saving.HTMLSaveOptions>)"],
                         self.calls("BndNs_Korvex.BndNs_Html.BndCs_HTMLDocu_8993BE45"))
        for base in (handlers.ResourceHandler, handlers.FileSystemResourceHandler):
            with self.assertRaises(TypeError):
                type("Mine", (base,), {})


class RawSink(io.RawIOBase):
    """A raw stream that keeps what is written to it."""

    def __init__(self):
        super().__init__()
        self.written = bytearray()

    def writable(self):
        return True

    def write(self, data):
        view = memoryview(data)
        self.written += view.tobytes()
        return view.nbytes


class Kept(io.BytesIO):
    """A Python stream a weak reference can follow."""


class StreamProviders(Case):

    def test_constructor_overloads_and_properties(self):
        rows = [((), {}, "ctor_000_FileCreateStreamProvider()", ("", "")),
                (("x",), {}, 'ctor_001_FileCreateStreamProvider("x")', ("", "x")),
                ((), {"name": "x"}, 'ctor_001_FileCreateStreamProvider("x")', ("", "x")),
                (("d", "x"), {}, 'ctor_002_FileCreateStreamProvider("d", "x")', ("d", "x"))]
        for args, kwargs, call, (directory, name) in rows:
            with self.subTest(call, kwargs=kwargs):
                self.kx.clear_calls()
                provider = kio.FileCreateStreamProvider(*args, **kwargs)
                self.assertEqual([call], self.calls(PROVIDER))
                self.assertEqual((directory, name), (provider.directory, provider.name))
        with self.assertRaises(TypeError) as caught:
            kio.FileCreateStreamProvider(directory="d")
        self.assertEqual(3, len(caught.exception.args[0]))
        provider.directory = None
        self.assertEqual(["set_Directory(null)"], self.calls(PROVIDER)[-1:])
        self.assertRefusedBeforeCall([(lambda: assign(provider, "name")(b"x"), TypeError,
                                       "can't build String from 'bytes'")], reached="set_")

    def test_get_stream_overloads(self):
        provider = kio.FileCreateStreamProvider("/out")
        self.kx.clear_calls()
        for args in (("a", "b"), ("a", "b", 3), (None, None)):
            provider.get_stream(*args)
        provider.get_stream(name="a", extension="b", page=-1)
        self.assertEqual(['call_000_GetStream("a", "b")', 'call_001_GetStream("a", "b", 3)',
                          "call_000_GetStream(null, null)", 'call_001_GetStream("a", "b", -1)'],
                         self.calls(PROVIDER))
        with self.assertRaises(TypeError) as caught:
            provider.get_stream("a", "b", page=2 ** 31)
        failures = caught.exception.args[0]
        self.assertEqual(2, len(failures))
        self.assertEqual("value '2147483648' is out of the INT32 range", failures[1])
        self.assertRefusedBeforeCall([
            (lambda: provider.get_stream("a", 1), TypeError,
             ["can't build String from 'int'", "can't build String from 'int'"]),
        ])

    def test_the_three_outcomes_of_a_stream_result(self):
        probe.register("Kxs.Test.Stream.registered", kio.IBlob)
        provider = kio.FileCreateStreamProvider("/out")
        plain = provider.get_stream("page", "bin")
        self.assertIs(_StreamWrapper, type(plain))
        plain.write(b"abc")
        self.assertIs(kio.IBlob, type(provider.get_stream("page", "registered")))
        self.kx.queue(PROVIDER, "call_000_GetStream", None)
        self.assertIsNone(provider.get_stream("page", "bin"))
        mine = Kept()
        provider.release_stream(mine)
        self.assertIs(mine, provider.get_stream("page", "bin"))
        self.assertIs(mine, provider.get_stream("page", "bin", 2))
        self.assertEqual(["call_000_ReleaseStream(<python object>)"],
                         [c for c in self.calls(PROVIDER) if "Release" in c])
        del plain, mine, provider

    def test_the_provider_keeps_a_python_stream_alive_until_it_goes(self):
        provider = kio.FileCreateStreamProvider("/out")
        stream = Kept(b"kept")
        probe_ref = weakref.ref(stream)
        provider.release_stream(stream)
        del stream
        gc.collect()
        self.assertIsNotNone(probe_ref())
        self.assertEqual(b"kept", provider.get_stream("a", "b").getvalue())
        del provider
        gc.collect()
        self.assertIsNone(probe_ref())

    def test_release_takes_streams_only(self):
        provider = kio.FileCreateStreamProvider()
        self.assertRefusedBeforeCall([
            (lambda: provider.release_stream("text"), TypeError, "can't build Stream from 'str'"),
        ])
        provider.release_stream(None)
        with provider as same:
            self.assertIs(provider, same)

    def test_the_provider_interface_converter(self):
        import _korvex_gentest as gentest
        outputs = "BndNs_Kxs.BndNs_GenTest.BndCs_Outputs_7E57200F"
        provider = kio.FileCreateStreamProvider()
        as_interface = self.minted("Korvex.Html.IO.FileCreateStreamProvider", kio.ICreateStreamProvider)
        as_file = self.minted("Korvex.Html.IO.FileCreateStreamProvider", kio.IFile)
        not_one = self.minted("Korvex.Html.IO.IFile", kio.IFile)

        class Duck:
            def get_stream(self, name, extension):
                return io.BytesIO()

            def release_stream(self, stream):
                pass

        self.kx.clear_calls()
        for argument in (None, as_interface, provider):
            gentest.Outputs.use(argument)
        # Neither the exact type nor a listed interface asks .NET.
        self.assertEqual([], self.calls(ICREATE))
        gentest.Outputs.use(as_file)
        self.assertEqual(["btp_IsAssignable"], self.calls(ICREATE))
        self.assertEqual(["call_000_Use(null)"] + ["call_000_Use(<Korvex.Html.IO.FileCreateStreamProvider>)"] * 3,
                         self.calls(outputs))
        self.assertRefusedBeforeCall([
            (lambda: gentest.Outputs.use(not_one), TypeError,
             "can't build ICreateStreamProvider value from 'korvex.html.io.IFile'"),
            (lambda: gentest.Outputs.use(Duck()), TypeError,
             "can't build ICreateStreamProvider value from 'Duck'"),
            (lambda: gentest.Outputs.use(io.BytesIO()), TypeError,
             "can't build ICreateStreamProvider value from '_io.BytesIO'"),
        ])
        del as_interface, as_file, not_one

    def test_a_refused_interface_fails_the_converter_at_its_fourth_step(self):
        found = run_refused(ICREATE + ".btp_IsAssignable", """
            import korvex.html.io as kio, _korvex_gentest as gentest
            import _korvex_runtime_probe as probe
            file = probe.wrap(kx.new_generic_object("Korvex.Html.IO.IFile"), kio.IFile)
            print(repr([error(gentest.Outputs.use, kio.FileCreateStreamProvider()),
                        error(gentest.Outputs.use, file), error(kio.ICreateStreamProvider._type_of)]))
            """)
        message = MISSING % (ICREATE, "btp_IsAssignable")
        self.assertEqual([None, ["TypeError", message, None], ["TypeError", message, None]], found)

    def test_interfaces_have_no_constructor_and_no_reinterpretation(self):
        for cls in (kio.IBlob, kio.ICreateStreamProvider, kio.IFile, kio.IFileList):
            with self.subTest(cls.__name__):
                self.assertEqual((TypeError, ("type has no available constructor",)), error(cls))
                self.assertEqual((TypeError, ("cannot convert from  'int' to '%s.%s'"
                                              % (cls.__module__, cls.__name__),)),
                                 error(cls._reinterpret_obj, 1))


class Files(Case):

    def test_indexing(self):
        files = self.file_list()
        self.assertEqual(2, files.length)
        self.kx.clear_calls()
        first, second = files[0], files[1]
        self.assertEqual(("a.txt", "b.png"), (first.name, second.name))
        self.assertIs(kio.IFile, type(first))
        self.assertEqual(["btp_SqGetItem(0)", "btp_SqGetItem(1)"], self.calls(FILE_LIST))
        for index in (2, -1):
            with self.subTest(index=index):
                self.kx.clear_calls()
                self.assertEqual((IndexError, ("list index out of range",)),
                                 error(lambda: files[index]))
                self.assertEqual(["btp_SqGetItem(%d)" % index], self.calls(FILE_LIST))
        self.assertRefusedBeforeCall([
            (lambda: files[2 ** 31], OverflowError, "the index (2147483648) is out of the INT32 range"),
        ], reached="btp_SqGetItem")
        for attempt in (lambda: len(files), lambda: files[0:1], lambda: operator.setitem(files, 0, first),
                        lambda: operator.delitem(files, 0)):
            self.assertIs(TypeError, error(attempt)[0])
        del first, second

    def test_a_file_input_lists_its_files(self):
        doc = html.HTMLDocument()
        field = html.HTMLInputElement._cast_to(doc.create_element("input")).value
        files = field.files
        self.assertIs(kio.IFileList, type(files))
        self.assertEqual(["a.txt", "b.png"], [f.name for f in files])

    def test_iteration(self):
        files = self.file_list()
        it = iter(files)
        self.assertEqual("_IterWrapper_F4330A02", type(it).__name__)
        self.assertEqual(["a.txt", "b.png"], [f.name for f in it])
        self.assertEqual([kio.IFile, kio.IFile], [type(f) for f in files])
        del it

    def test_a_file_is_a_blob(self):
        file = self.file_list()[1]
        self.assertEqual((2048, "image/png", 1700000000000),
                         (file.size, file.type, file.last_modified))
        self.assertIsInstance(file.last_modified, int)
        self.kx.clear_calls()
        part = file.slice(0, 10, "text/plain")
        whole = file.slice(0, 2 ** 64 - 1, None)
        self.assertIs(kio.IBlob, type(part))
        self.assertEqual((10, "text/plain"), (part.size, part.type))
        self.assertEqual(2048, whole.size)
        # IBlob's members run on IBlob's proxy, with the file's handle.
        self.assertEqual(['call_000_Slice(0, 10, "text/plain")',
                          "call_000_Slice(0, 18446744073709551615, null)",
                          "get_Size()", "get_Type()", "get_Size()"], self.calls(BLOB))
        self.assertEqual([], self.calls(FILE))
        self.assertEqual(["name", "last_modified", "size", "type"],
                         [n for n in ("name", "last_modified", "size", "type")
                          if isinstance(vars(kio.IFile).get(n), type(kio.IBlob.size))])
        self.assertRefusedBeforeCall([
            (lambda: file.slice(-1, 10, "text/plain"), OverflowError, None),
            (lambda: file.slice(0, 2 ** 64, None), OverflowError, None),
            (lambda: file.slice(True, 10, None), TypeError, "integer argument expected, got 'bool'"),
            (lambda: file.slice(0, 10, 5), TypeError, "can't build String from 'int'"),
        ])

    def assertRefusedBeforeCall(self, rows, reached="call_"):
        """As the shared check; a message of None is the interpreter's own."""
        for call, kind, message in rows:
            with self.subTest(message=message):
                self.kx.clear_calls()
                with self.assertRaises(kind) as caught:
                    call()
                if message is not None:
                    self.assertEqual((message,), caught.exception.args)
                self.assertEqual([], self.kx.calls(reached))

    def test_chains_consult_the_blob_and_the_enumerable(self):
        found = run_refused(BLOB + ".btp_IsAssignable,"
                            "Korvex.Quibex.Generic.SiApiEnumerable_F4330A02.GetEnumerator", """
            import korvex.html.io as kio
            print(repr([error(kio.IFile._type_of), error(kio.IFileList._type_of),
                        error(kio.IBlob._type_of)]))
            """)
        self.assertEqual([["TypeError", CHAINED, MISSING % (BLOB, "btp_IsAssignable")],
                          ["TypeError", CHAINED, MISSING % (
                              "Korvex.Quibex.Generic.SiApiEnumerable_F4330A02", "GetEnumerator")],
                          ["TypeError", MISSING % (BLOB, "btp_IsAssignable"), None]], found)


class TemplateLoadOptions(Case):

    def test_the_module_and_the_class(self):
        names = {n for n in vars(loading) if not n.startswith("__")}
        self.assertEqual({"TemplateLoadOptions"}, names)
        self.assertEqual("korvex.html", loading.__package__)
        self.assertFalse(hasattr(loading, "__path__"))
        cls = loading.TemplateLoadOptions
        self.assertIsNone(cls.__dict__["_korvex_clr_host"])
        self.assertIsNone(cls.__dict__["_korvex_clr_castable_obj"])
        self.assertNotIn("_additional_interfaces", cls.__dict__)
        for args, kwargs in (((True,), {}), ((), {"names_are_case_sensitive": True})):
            with self.assertRaises(TypeError) as caught:
                cls(*args, **kwargs)
            self.assertIsInstance(caught.exception.args[0], str)
        self.kx.clear_calls()
        options = cls()
        options.names_are_case_sensitive = False
        self.assertIs(False, options.names_are_case_sensitive)
        self.assertEqual(["ctor_000_TemplateLoadOptions()", "set_NamesAreCaseSensitive(false)",
                          "get_NamesAreCaseSensitive()"], self.calls(TEMPLATE))


class Modules(unittest.TestCase):

    def test_packages_and_leaves(self):
        self.assertEqual([], saving.__path__)
        self.assertEqual("korvex.html.saving", saving.__package__)
        self.assertIs(handlers, saving.resourcehandlers)
        for leaf, package in ((handlers, "korvex.html.saving"), (kio, "korvex.html"),
                              (loading, "korvex.html")):
            with self.subTest(leaf.__name__):
                self.assertFalse(hasattr(leaf, "__path__"))
                self.assertEqual(package, leaf.__package__)
        self.assertEqual({"ResourceHandler", "FileSystemResourceHandler"},
                         {n for n in vars(handlers) if not n.startswith("__")})
        self.assertEqual({"FileCreateStreamProvider", "IBlob", "ICreateStreamProvider", "IFile",
                          "IFileList"}, {n for n in vars(kio) if not n.startswith("__")})

    def test_unit_names_cut_the_module_name_and_the_init_keeps_it(self):
        proc = subprocess.run([sys.executable, BINDGEN, "--api", API_DIR, "--elements", ELEMENTS,
                               "--module-out", "out", "--list-outputs"], stdout=subprocess.PIPE,
                              universal_newlines=True, check=True)
        units = {os.path.basename(p) for p in proc.stdout.strip().split(";") if p.startswith("out")}
        for unit in ("PyM_resource_E8570659.cpp", "PyM_saving_2F243CF5.cpp", "PyM_io_FD4ABA74.cpp",
                     "PyM_loading_D5DC1429.cpp"):
            self.assertIn(unit, units)
        if shutil.which("nm") is not None:
            listing = subprocess.run(["nm", "--defined-only", html.__file__], stdout=subprocess.PIPE,
                                     universal_newlines=True, check=True).stdout
            for init in ("bndPy_mlit_E8570659_resourcehandlers", "bndPy_mlit_2F243CF5_saving"):
                self.assertIn(init, listing)

    def test_markers_and_interface_sets(self):
        disposable = html._quibex._interop._IDisposableWrapper
        iterable = html._quibex._interop._IterableWrapper
        rows = [(kio.FileCreateStreamProvider, {kio.ICreateStreamProvider, disposable}),
                (kio.ICreateStreamProvider, {disposable}), (kio.IFile, {kio.IBlob}),
                (kio.IFileList, {iterable}), (kio.IBlob, None)]
        for cls, interfaces in rows:
            with self.subTest(cls.__name__):
                self.assertEqual(interfaces, cls.__dict__.get("_additional_interfaces"))
                self.assertEqual(interfaces, cls.__dict__.get("_implicit_interfaces"))
        for module in (saving, handlers, kio, loading):
            for name, cls in vars(module).items():
                if isinstance(cls, type) and not name.startswith("_") and name not in ENUMERATIONS:
                    with self.subTest(cls.__qualname__):
                        self.assertIsNone(cls.__dict__["_korvex_clr_host"])
                        self.assertIsNone(cls.__dict__["_korvex_clr_castable_obj"])
                        self.assertEqual(0, cls.__flags__ & (1 << 10))   # not subclassable
        self.assertIsNone(saving.SaveOptions.__dict__.get("_additional_interfaces"))
        self.assertIs(saving.SaveOptions, saving.HTMLSaveOptions.__base__)
        self.assertIs(object, saving.TextSaveOptions.__base__)
        self.assertIs(handlers.ResourceHandler, handlers.FileSystemResourceHandler.__base__)


class InitFailures(unittest.TestCase):
    """The saving, handler, I/O and loading initialisations, each step's
    failure injected in a fresh interpreter."""

    CASES = [
        ("-1003:korvex.html.saving", "Module initialization internal error (-1003) <korvex.html.saving>"),
        ("-1003:korvex.html.saving.resourcehandlers",
         "Module initialization internal error (-1003) <korvex.html.saving.resourcehandlers>"),
        ("-1002:korvex.html.saving.resourcehandlers", "Module initialization internal error (-1002) "
         "<korvex.html.saving,korvex.html.saving.resourcehandlers>"),
        ("-1015:korvex.html.saving.HTMLSaveOptions",
         "Type initialization internal error (-1015) <korvex.html.saving.HTMLSaveOptions>"),
        ("-1013:korvex.html.saving.HTMLSaveFormat",
         "Type initialization internal error (-1013) <korvex.html.saving.HTMLSaveFormat>"),
        ("-1014:korvex.html.saving.UrlRestriction", "Type initialization internal error (-1014) "
         "<korvex.html.saving,korvex.html.saving.UrlRestriction>"),
        ("-1016:korvex.html.saving.Resource",
         "Type initialization internal error (-1016) <korvex.html.saving.Resource>"),
        ("-1021:korvex.html.saving.TextSaveOptions",
         "Type initialization internal error (-1021) <korvex.html.saving.TextSaveOptions>"),
        ("-1014:korvex.html.saving.SaveOptions", "Type initialization internal error (-1014) "
         "<korvex.html.saving,korvex.html.saving.SaveOptions>"),
        ("-1020:korvex.html.saving.HTMLSaveOptions", "Type initialization internal error (-1020) "
         "<korvex.html.saving.HTMLSaveOptions,(injected)>"),
        ("-1020:korvex.html.saving.MarkdownSaveOptions", "Type initialization internal error (-1020) "
         "<korvex.html.saving.MarkdownSaveOptions,(injected)>"),
        ("-1022:korvex.html.saving", "Module initialization internal error (-1022) <korvex.html.saving>"),
        ("-1022:korvex.html.saving.resourcehandlers",
         "Module initialization internal error (-1022) <korvex.html.saving.resourcehandlers>"),
        ("-1015:korvex.html.saving.resourcehandlers.FileSystemResourceHandler",
         "Type initialization internal error (-1015) "
         "<korvex.html.saving.resourcehandlers.FileSystemResourceHandler>"),
        ("-1017:korvex.html.io.FileCreateStreamProvider",
         "Type initialization internal error (-1017) <korvex.html.io.FileCreateStreamProvider>"),
        ("-1018:korvex.html.io.IFileList",
         "Type initialization internal error (-1018) <korvex.html.io.IFileList>"),
        ("-1014:korvex.html.loading.TemplateLoadOptions", "Type initialization internal error "
         "(-1014) <korvex.html.loading,korvex.html.loading.TemplateLoadOptions>"),
    ]

    def test_codes_subjects_and_chain(self):
        for fault, text in self.CASES:
            with self.subTest(fault):
                check_init_failure(self, fault, text, "korvex.html.saving")


class Example(unittest.TestCase):

    def test_the_saving_example_saves_and_streams(self):
        out = run_example("saving_and_streams.py")
        lines = out.splitlines()
        self.assertIn("document type: 2 | the types: {'AUTO': 0, 'HTML': 1, 'XHTML': 2}", lines)
        self.assertIn("scripts: EMBED | resources: SAME_HOST | depth: 2", lines)
        saved = [l for l in lines if l.startswith("saved ")]
        self.assertEqual(1, len(saved), out)
        size = int(saved[0].split()[1])
        self.assertIn("<h1>A saved page</h1>", out)
        self.assertIn("the provider's stream holds %d bytes, starting b'<html>'" % size, lines)


if __name__ == "__main__":
    unittest.main()
