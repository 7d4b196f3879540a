"""HTML documents and elements through the binding: the document's
constructor and save overloads, the element classes' family (registration,
interface sets, validity chains), the kinds of every element property,
result typing, the options collection and the main road of building,
editing and saving a document."""

import io
import os
import sys
import tempfile
import unittest

import korvex.html as html
import korvex.html.collections as collections
import korvex.html.dom as dom
import korvex.html.dom.css as css
import korvex.html.dom.events as events
import korvex.html.dom.traversal as traversal
import korvex.html.dom.xpath as xpath
import korvex.html.net as net
import korvex.html.saving as saving
import korvex.html.saving.resourcehandlers as resourcehandlers
from korvex_testing import api_description, CHAINED, HandleCase, MISSING, PropertyWrites, run_refused

NS = "BndNs_Korvex.BndNs_Html."
DOCUMENT = NS + "BndCs_HTMLDocu_8993BE45"
ELEMENT = NS + "BndCs_HTMLElem_5855EDA3"

ELEMENT_CLASSES = [
    "Address", "Anchor", "Applet", "Area", "BR", "Base", "BaseFont", "Body", "Button", "Canvas",
    "DList", "DataList", "Directory", "Div", "FieldSet", "Font", "Form", "Frame", "FrameSet", "HR",
    "Head", "Heading", "Html", "IFrame", "Image", "Input", "IsIndex", "LI", "Label", "Legend",
    "Link", "Map", "Menu", "Meta", "Mod", "NoScript", "OList", "Object", "OptGroup", "Option",
    "Paragraph", "Param", "Pre", "Quote", "Script", "Select", "Style", "TableCaption",
    "TableCell", "TableCol", "Table", "TableRow", "TableSection", "Template", "TextArea",
    "Title", "UList", "Unknown"]
CLASSES = ["HTML%sElement" % n for n in ELEMENT_CLASSES]
ELEMENT_SET = [events.IEventTarget, xpath.IXPathNSResolver, dom.IParentNode,
               traversal.IElementTraversal, dom.IChildNode, css.IElementCSSInlineStyle,
               dom.IGlobalEventHandlers, html._quibex._interop._IDisposableWrapper]
NINTH = {"HTMLFormElement": html.IHTMLFormElement, "HTMLLinkElement": css.ILinkStyle,
         "HTMLStyleElement": css.ILinkStyle, "HTMLTemplateElement": html.IDocumentFragmentElement}

description = api_description


def cast(cls, obj):
    return cls._cast_to(obj).value


class Case(HandleCase):

    def element(self, doc, cls, tag):
        return cast(cls, doc.create_element(tag))


class FamilyAndRegistration(unittest.TestCase):

    def test_the_58_classes_and_their_bases(self):
        found = sorted(n for n in vars(html) if n.startswith("HTML") and n.endswith("Element")
                       and n != "HTMLElement")
        self.assertEqual(sorted(CLASSES), found)
        self.assertIs(dom.Element, html.HTMLElement.__base__)
        for name in CLASSES:
            with self.subTest(name):
                self.assertIs(html.HTMLElement, getattr(html, name).__base__)

    def test_interface_sets(self):
        for name in CLASSES + ["HTMLElement"]:
            with self.subTest(name):
                t = getattr(html, name)
                expected = set(ELEMENT_SET) | ({NINTH[name]} if name in NINTH else set())
                self.assertEqual(expected, t.__dict__["_additional_interfaces"])
                self.assertEqual(expected, t.__dict__["_implicit_interfaces"])
                self.assertIsNone(t.__dict__["_korvex_clr_host"])
                self.assertIsNone(t.__dict__["_korvex_clr_castable_obj"])
        for t in (html.IHTMLFormElement, html.IDocumentFragmentElement):
            self.assertNotIn("_additional_interfaces", t.__dict__)

    def test_the_manifest_orders_the_family(self):
        api = description()
        manifest = api.manifest()
        root = next(m for m in manifest if m.get("python") == "korvex.html")
        order = root["registration"]
        for first, second in [("HTMLBRElement", "HTMLBaseElement"),
                              ("HTMLDListElement", "HTMLDataListElement"),
                              ("HTMLIFrameElement", "HTMLImageElement"),
                              ("HTMLLIElement", "HTMLLabelElement"),
                              ("HTMLOListElement", "HTMLObjectElement")]:
            self.assertLess(order.index("korvex.html." + first), order.index("korvex.html." + second))
        # The ninth interface stands before the disposable marker, which is last.
        by_name = {e["python"]: e for e in manifest if "python" in e}
        for name in CLASSES:
            with self.subTest(name):
                entry = by_name["korvex.html." + name]
                self.assertEqual(["korvex.html.HTMLElement", "@disposable"], entry["chain"])
                self.assertEqual("@disposable", entry["interfaces"][-1])
                self.assertEqual(9 if name in NINTH else 8, len(entry["interfaces"]))
                self.assertIsNone(entry["constructors"])
        self.assertEqual("korvex.html.IHTMLFormElement", by_name["korvex.html.HTMLFormElement"]
                         ["interfaces"][7])
        # The tables' stems collide: only the interop tag tells the classes apart.
        stems = {by_name["korvex.html." + n]["interop_class"] for n in
                 ("HTMLTableElement", "HTMLTableRowElement", "HTMLTableSectionElement",
                  "HTMLTableCellElement")}
        self.assertEqual({NS + "BndCs_HTMLTabl_" + tag for tag in
                          ("CE2F2A14", "3C6FC700", "B76AC3BC", "B01B659B")}, stems)

    def test_converters_exported_by_the_departing_classes(self):
        rows = {"HTMLButtonElement": "result", "HTMLCanvasElement": "both",
                "HTMLDataListElement": "both", "HTMLFormElement": "both",
                "HTMLImageElement": "argument", "HTMLInputElement": "result",
                "HTMLOptionElement": "result", "HTMLSelectElement": "result",
                "HTMLTableCaptionElement": "result", "HTMLTableSectionElement": "result",
                "HTMLTextAreaElement": "result", "HTMLElement": "both",
                "HTMLDocument": "both"}
        named = {"both": {"argument": True, "result": True},
                 "result": {"argument": False, "result": True},
                 "argument": {"argument": True, "result": False},
                 "none": {"argument": False, "result": False}}
        by_name = {e["python"]: e for e in description().manifest() if "python" in e}
        for name in CLASSES + ["HTMLElement", "HTMLDocument"]:
            with self.subTest(name):
                self.assertEqual(named[rows.get(name, "none")],
                                 by_name["korvex.html." + name]["converters"])

    def test_python_names_of_the_capital_runs(self):
        rows = [(html.HTMLBodyElement, ("a_link", "bg_color", "v_link")),
                (html.HTMLCanvasElement, ("to_data_url", "get_context")),
                (html.HTMLTableElement, ("create_t_head", "delete_t_foot", "t_bodies", "t_head",
                                         "cell_padding")),
                (html.HTMLTableCellElement, ("v_align", "ch_off", "col_span", "no_wrap")),
                (html.HTMLTableRowElement, ("section_row_index", "insert_cell")),
                (html.HTMLMetaElement, ("http_equiv",)),
                (html.HTMLObjectElement, ("class_id", "code_base", "code_type")),
                (html.HTMLAppletElement, ("hspace", "vspace")),
                (html.HTMLImageElement, ("is_map", "use_map", "long_desc")),
                (html.HTMLFormElement, ("accept_charset",)),
                (html.HTMLElement, ("offset_width", "class_name"))]
        for cls, names in rows:
            for name in names:
                with self.subTest(cls=cls.__name__, name=name):
                    self.assertIn(name, vars(cls))

    def test_the_html_interfaces(self):
        by_name = {e["python"]: e for e in description().manifest() if "python" in e}
        for name, chain, members in [
                ("IHTMLFormElement", [], ["elements"]),
                ("IDocumentFragmentElement", [], ["content"]),
                ("IHTMLOptionsCollection", ["Iterable<Element>"], ["named_item", "length"])]:
            with self.subTest(name):
                entry = by_name["korvex.html." + name]
                self.assertEqual(chain, entry["chain"])
                self.assertEqual(members, entry["methods"] + entry["properties"])
                self.assertNotIn("btp_ReInterpretObj", entry["bind_order"])
        self.assertIs(html._quibex._interop._IterableWrapper,
                      next(iter(html.IHTMLOptionsCollection.__dict__["_additional_interfaces"])))

    def test_no_class_is_constructible(self):
        for name in CLASSES + ["HTMLElement"]:
            with self.subTest(name):
                with self.assertRaises(TypeError) as caught:
                    getattr(html, name)()
                self.assertEqual(("type has no available constructor",), caught.exception.args)


class PropertyKinds(PropertyWrites, Case):
    """Every property of the HTML document, HTMLElement and the element
    classes, by its declared kind: what it accepts and refuses, and what
    comes back."""

    def types(self):
        names = ["HTMLDocument", "HTMLElement"] + CLASSES
        by_name = {t.name: t for t in description().types if t.module.name == "korvex.html"}
        return [(getattr(html, n), by_name[n]) for n in names]

    def test_every_property(self):
        seen = set()
        for py_type, t in self.types():
            owner = self.minted(t.net_full_name, py_type)
            for p in t.props:
                kind = p.kind.text
                name = p.pyname
                with self.subTest(type=t.name, property=name, kind=kind):
                    value = getattr(owner, name)
                    seen.add(kind)
                    if kind == "String":
                        self.assertIs(str, type(value))
                    elif kind == "Boolean":
                        self.assertIs(bool, type(value))
                    elif kind in ("Int32", "UInt64"):
                        self.assertIs(int, type(value))
                    elif kind == "Single":
                        self.assertIs(float, type(value))
                    elif p.kind.type is not None and p.kind.type.kind == "interface":
                        self.assertIsInstance(value, getattr(sys.modules[p.kind.type.module.name],
                                                             p.kind.type.name))
                    else:
                        # A class result is wrapped as exactly its declared class.
                        declared = getattr(sys.modules[p.kind.type.module.name], p.kind.type.name)
                        self.assertIs(declared, type(value))
                    if not p.writable:
                        with self.assertRaises(AttributeError):
                            setattr(owner, name, value)
                        continue
                    with self.assertRaises(TypeError):
                        delattr(owner, name)
                    self.check_writes(owner, name, kind, value)
            del owner
        self.assertEqual({"String", "Boolean", "Int32", "UInt64", "Single", "HTMLFormElement",
                          "HTMLElement", "HTMLCollection", "DOMTokenList", "ICSSStyleDeclaration",
                          "IFileList", "IStyleSheet", "IHTMLOptionsCollection", "HTMLDocument",
                          "HTMLTableCaptionElement", "HTMLTableSectionElement",
                          "DocumentFragment"}, seen)


class DocumentOverloads(Case):

    def setUp(self):
        super().setUp()
        self.dir = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.dir.name, "out.html")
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
        rows = [
            ((), {}, "ctor_000_HTMLDocument()"),
            ((conf,), {}, "ctor_001_HTMLDocument(<Korvex.Html.Configuration>)"),
            ((None,), {}, "ctor_001_HTMLDocument(null)"),
            ((url,), {}, "ctor_002_HTMLDocument(<Korvex.Html.Url>)"),
            ((url, conf), {}, "ctor_003_HTMLDocument(<Korvex.Html.Url>, <Korvex.Html.Configuration>)"),
            ((None, None), {}, "ctor_003_HTMLDocument(null, null)"),
            # A lone str is an address, never markup.
            (("page.html",), {}, 'ctor_004_HTMLDocument("page.html")'),
            (("<p>x</p>",), {}, 'ctor_004_HTMLDocument("<p>x</p>")'),
            (("<p>x</p>", "about:blank"), {}, 'ctor_006_HTMLDocument("<p>x</p>", "about:blank")'),
            ((), {"content": "<p/>", "base_uri": "b", "configuration": conf},
             'ctor_007_HTMLDocument("<p/>", "b", <Korvex.Html.Configuration>)'),
            (("<p>x</p>", url), {}, 'ctor_008_HTMLDocument("<p>x</p>", <Korvex.Html.Url>)'),
            ((io.BytesIO(b"<p/>"), "about:blank"), {},
             'ctor_010_HTMLDocument(<python object>, "about:blank")'),
            ((io.BytesIO(b"<p/>"), url), {},
             "ctor_012_HTMLDocument(<python object>, <Korvex.Html.Url>)"),
            ((request,), {}, "ctor_014_HTMLDocument(<Korvex.Html.Net.RequestMessage>)"),
            ((request, conf), {},
             "ctor_015_HTMLDocument(<Korvex.Html.Net.RequestMessage>, <Korvex.Html.Configuration>)"),
        ]
        for args, kwargs, expected in rows:
            with self.subTest(expected=expected):
                self.kx.clear_calls()
                doc = html.HTMLDocument(*args, **kwargs)
                self.assertEqual([expected], self.entries())
                self.assertEqual("BODY", doc.body.node_name)   # the skeleton every document has
                del doc

    def test_documents_record_where_they_were_loaded_from(self):
        rows = [(("page.html",), "page.html"),
                (("<p>x</p>", "http://example.com/base/"), "http://example.com/base/"),
                ((html.Url("http://example.com/u"),), "http://example.com/u"),
                ((io.BytesIO(b"<p/>"), html.Url("http://example.com/s")), "http://example.com/s"),
                (("page.html", html.Configuration()), "page.html")]
        for args, uri in rows:
            with self.subTest(uri=uri):
                self.assertEqual(uri, html.HTMLDocument(*args).document_uri)

    def test_constructor_failures_list_all_sixteen(self):
        rows = [((1,), {1: "can't build Configuration value from 'int'",
                        4: "can't build String from 'int'",
                        14: "can't build RequestMessage value from 'int'"}),
                ((b"<p/>", "about:blank"), {10: "can't build Stream from 'bytes'"})]
        for args, texts in rows:
            with self.subTest(args=args):
                with self.assertRaises(TypeError) as caught:
                    html.HTMLDocument(*args)
                messages = caught.exception.args[0]
                self.assertEqual(16, len(messages))
                for index, text in texts.items():
                    self.assertEqual(text, messages[index])
                self.assertEqual([], self.entries())

    def test_save_overloads(self):
        doc = html.HTMLDocument()
        url = html.Url("file://" + self.path)
        handler = self.minted("Korvex.Html.Saving.ResourceHandlers.ResourceHandler",
                              resourcehandlers.ResourceHandler)
        options = {"html": saving.HTMLSaveOptions(), "md": saving.MarkdownSaveOptions(),
                   "mhtml": saving.MHTMLSaveOptions()}
        p, u, h = '"%s"' % self.path, "<Korvex.Html.Url>", \
            "<Korvex.Html.Saving.ResourceHandlers.ResourceHandler>"
        names = {"html": "<Korvex.Html.Saving.HTMLSaveOptions>",
                 "md": "<Korvex.Html.Saving.MarkdownSaveOptions>",
                 "mhtml": "<Korvex.Html.Saving.MHTMLSaveOptions>"}
        rows = [
            ((url,), "call_000_Save(%s)" % u),
            ((handler,), "call_001_Save(%s)" % h),
            ((self.path,), "call_002_Save(%s)" % p),
            ((self.path, saving.HTMLSaveFormat.MARKDOWN), "call_003_Save(%s, 1)" % p),
            ((url, saving.HTMLSaveFormat.MHTML), "call_004_Save(%s, 2)" % u),
            ((handler, saving.HTMLSaveFormat.ORIGINAL), "call_005_Save(%s, 0)" % h),
        ]
        for index, key in enumerate(("html", "md", "mhtml")):
            for offset, target, text in ((0, self.path, p), (1, url, u), (2, handler, h)):
                rows.append(((target, options[key]), "call_%03d_Save(%s, %s)" % (
                    6 + 3 * index + offset, text, names[key])))
        for args, expected in rows:
            with self.subTest(expected=expected):
                self.kx.clear_calls()
                doc.save(*args)
                self.assertEqual([expected], self.entries())
        self.kx.clear_calls()
        doc.save(path=self.path)
        self.assertEqual(["call_002_Save(%s)" % p], self.entries())
        # None is a null Url, which .NET refuses.
        self.kx.clear_calls()
        with self.assertRaises(RuntimeError):
            doc.save(None)
        self.assertEqual(["call_000_Save(null)"], self.entries())

    def test_a_target_holding_nul_or_empty_writes_no_file(self):
        doc = html.HTMLDocument()
        here = os.getcwd()
        os.chdir(self.dir.name)
        empty = "Proxy error(System.ArgumentException): The path is empty. (Parameter 'path')"
        nul = "Proxy error(System.ArgumentException): Null character in path. (Parameter 'path')"
        try:
            rows = [("", empty), ("a\0b", nul), (self.path + "\0.tmp", nul),
                    (html.Url("file://" + self.path + "\0.tmp"), nul)]
            for target, message in rows:
                with self.subTest(target=repr(target)):  # a subtest keeps its parameters
                    with self.assertRaises(RuntimeError) as caught:
                        doc.save(target)
                    self.assertEqual((message,), caught.exception.args)
            self.assertEqual([], os.listdir(self.dir.name))
        finally:
            os.chdir(here)
        doc.save(self.path)
        self.assertEqual(["out.html"], os.listdir(self.dir.name))

    def test_save_failures_list_all_fifteen(self):
        doc = html.HTMLDocument()
        self.kx.clear_calls()
        with self.assertRaises(TypeError) as caught:
            doc.save("out.md", 1)
        messages = caught.exception.args[0]
        self.assertEqual(15, len(messages))
        self.assertEqual("can't build HTMLSaveFormat value from 'int'", messages[3])
        self.assertEqual("can't build MarkdownSaveOptions value from 'int'", messages[9])
        with self.assertRaises(TypeError) as caught:
            doc.save(saving.MarkdownSaveOptions())
        self.assertEqual(15, len(caught.exception.args[0]))
        self.assertEqual([], self.entries())

    def test_the_other_members(self):
        doc = html.HTMLDocument()
        self.kx.clear_calls()
        with self.assertRaises(TypeError) as caught:
            doc.body = "x"
        self.assertEqual(("can't build HTMLElement value from 'str'",), caught.exception.args)
        with self.assertRaises(AttributeError):
            doc.referrer = ""
        style = doc.get_override_style(doc.document_element, None)
        self.assertIsInstance(style, css.ICSSStyleDeclaration)
        self.assertEqual(["call_000_GetOverrideStyle(<Korvex.Html.HTMLHtmlElement>, null)"],
                         self.entries())
        with self.assertRaises(TypeError) as caught:
            doc.render_to(1)
        self.assertEqual(("can't build IDevice value from 'int'",), caught.exception.args)
        with self.assertRaises(TypeError):
            doc.render_to()
        self.kx.clear_calls()
        doc.render_to(device=None)
        self.assertEqual(["call_000_RenderTo(null)"], self.entries())
        for name in ("images", "applets", "links", "forms", "anchors"):
            self.assertIs(collections.HTMLCollection, type(getattr(doc, name)))
        with doc as entered:
            self.assertIs(doc, entered)
        element = self.element(doc, html.HTMLDivElement, "div")
        with element as entered:
            self.assertIs(element, entered)


class Results(Case):
    """Class results are wrapped as their declared class; casts reach the
    element's own class."""

    def test_declared_result_types(self):
        doc = html.HTMLDocument()
        body = doc.body
        self.assertIs(html.HTMLElement, type(body))
        self.assertIs(html.HTMLBodyElement, type(cast(html.HTMLBodyElement, body)))
        table = self.element(doc, html.HTMLTableElement, "table")
        body.append_child(table)
        rows = [
            (table.create_caption(), dom.Element),
            (table.create_t_head(), dom.Element),
            (table.create_t_foot(), dom.Element),
            (table.insert_row(-1), dom.Node),
            (table.caption, html.HTMLTableCaptionElement),
            (table.t_head, html.HTMLTableSectionElement),
            (cast(html.HTMLTableSectionElement, table.t_head).insert_row(0), html.HTMLElement),
            (cast(html.HTMLTableRowElement, table.rows[0]).insert_cell(0), html.HTMLElement),
            (self.element(doc, html.HTMLTemplateElement, "template").content, dom.DocumentFragment),
        ]
        for value, declared in rows:
            with self.subTest(declared=declared.__name__):
                self.assertIs(declared, type(value))
        self.assertIs(html.HTMLTableRowElement, type(cast(html.HTMLTableRowElement, table.rows[0])))

    def test_form_of_a_control(self):
        doc = html.HTMLDocument()
        form = self.element(doc, html.HTMLFormElement, "form")
        button = self.element(doc, html.HTMLButtonElement, "button")
        self.assertIsNone(button.form)
        doc.body.append_child(form)
        form.append_child(button)
        self.assertIs(html.HTMLFormElement, type(button.form))
        self.assertEqual(form, button.form)
        self.assertEqual(1, form.length)

    def test_element_classes_by_tag(self):
        doc = html.HTMLDocument()
        rows = [("a", html.HTMLAnchorElement), ("h3", html.HTMLHeadingElement),
                ("tbody", html.HTMLTableSectionElement), ("th", html.HTMLTableCellElement),
                ("blink", html.HTMLUnknownElement), ("span", html.HTMLElement)]
        for tag, cls in rows:
            with self.subTest(tag):
                self.assertIs(cls, type(cast(cls, doc.create_element(tag))))
        with self.assertRaises(RuntimeError):
            cast(html.HTMLTableElement, doc.create_element("tr"))

    def test_attribute_backed_properties(self):
        doc = html.HTMLDocument()
        rows = [(html.HTMLInputElement, "input", "max_length", 7, "maxlength", "7"),
                (html.HTMLInputElement, "input", "read_only", True, "readonly", ""),
                (html.HTMLMetaElement, "meta", "http_equiv", "refresh", "http-equiv", "refresh"),
                (html.HTMLBodyElement, "body", "bg_color", "red", "bgcolor", "red"),
                (html.HTMLTableCellElement, "td", "v_align", "top", "valign", "top"),
                (html.HTMLObjectElement, "object", "class_id", "c", "classid", "c"),
                (html.HTMLAppletElement, "applet", "hspace", 3, "hspace", "3"),
                (html.HTMLElement, "span", "lang", "fr", "lang", "fr")]
        for cls, tag, name, value, attribute, text in rows:
            with self.subTest(name):
                e = self.element(doc, cls, tag)
                setattr(e, name, value)
                self.assertEqual(text, e.get_attribute(attribute))
                self.assertEqual(value, getattr(e, name))
        e = self.element(doc, html.HTMLDivElement, "div")
        self.kx.clear_calls()
        e.id = "x"      # HTMLElement's own entry, not Element's
        self.assertEqual(["set_Id(\"x\")"], [c for c in self.calls(ELEMENT) if c.startswith("set_")])
        self.assertEqual("x", e.get_attribute("id"))


class TextBackedProperties(Case):

    def test_every_write_replaces_the_children_with_its_text(self):
        doc = html.HTMLDocument()
        script = self.element(doc, html.HTMLScriptElement, "script")
        rows = [("HTMLDocument.title", doc, "title", lambda: doc.get_elements_by_tag_name("title")[0]),
                ("HTMLScriptElement.text", script, "text", lambda: script)]
        for name, owner, prop, holder in rows:
            with self.subTest(name):
                setattr(owner, prop, "a")
                # Children the write replaces: the text it made, one held here, a comment.
                held = doc.create_text_node("held")
                holder().append_child(held)
                holder().append_child(doc.create_comment("c"))
                first = holder().first_child
                for value in ("b", "b", "", "c"):
                    setattr(owner, prop, value)
                    self.assertEqual(value, getattr(owner, prop))
                    self.assertEqual(1 if value else 0, holder().child_nodes.length)
                self.assertEqual((None, None, "held"), (first.parent_node, held.parent_node, held.data))
                self.assertEqual("c", holder().first_child.text_content)
                del first, held
        self.assertEqual("c", doc.get_elements_by_tag_name("title")[0].text_content)


class OptionsCollection(Case):

    def test_item_slot_and_iteration(self):
        doc = html.HTMLDocument()
        select = self.element(doc, html.HTMLSelectElement, "select")
        for value in ("a", "b"):
            option = doc.create_element("option")
            option.set_attribute("value", value)
            option.id = "o" + value
            select.append_child(option)
        options = select.options
        self.assertIs(html.IHTMLOptionsCollection, type(options))
        self.assertEqual(2, options.length)
        self.assertEqual(["a", "b"], [o.get_attribute("value") for o in options])
        self.assertIs(dom.Element, type(options[1]))
        self.assertEqual("b", options.named_item("ob").get_attribute("value"))
        self.assertIsNone(options.named_item("missing"))
        cls = NS + "BndCs_IHTMLOpt_E933D4BD"
        self.kx.clear_calls()
        for index in (2, -1):
            with self.assertRaises(IndexError) as caught:
                options[index]
            self.assertEqual(("list index out of range",), caught.exception.args)
        self.assertEqual(["btp_SqGetItem(2)", "btp_SqGetItem(-1)"], self.calls(cls))
        self.kx.clear_calls()
        for index in (2 ** 31, -2 ** 31 - 1):
            with self.assertRaises(OverflowError) as caught:
                options[index]
            self.assertEqual(("the index (%d) is out of the INT32 range" % index,),
                             caught.exception.args)
        self.assertEqual([], self.calls(cls))
        with self.assertRaises(TypeError):
            len(options)
        with self.assertRaises(TypeError):
            options[0] = None
        self.kx.script_status(cls, "btp_SqGetItem", 2)
        with self.assertRaises(IndexError):
            options[0]


class Validity(unittest.TestCase):

    def run_case(self, refused, body):
        return run_refused(refused, body, prelude="import korvex.html as html\n")

    def test_a_refused_html_element_entry_invalidates_the_family(self):
        names = ["HTMLElement"] + CLASSES
        got = self.run_case(ELEMENT + ".get_Style", """
            names = %r
            print(repr([error(getattr(html, n)._type_of) for n in names]))
        """ % names)
        own = ["TypeError", MISSING % (ELEMENT, "get_Style"), None]
        chained = ["TypeError", CHAINED, MISSING % (ELEMENT, "get_Style")]
        self.assertEqual([own] + [chained] * len(CLASSES), got)

    def test_a_refused_class_entry_invalidates_that_class_only(self):
        table = NS + "BndCs_HTMLTabl_CE2F2A14"
        got = self.run_case(table + ".get_Caption", """
            print(repr([error(html.HTMLTableElement._type_of), error(html.HTMLTableElement),
                        error(html.HTMLTableRowElement._type_of),
                        error(html.HTMLTableSectionElement._type_of), error(html.HTMLElement._type_of),
                        error(html.HTMLTableRowElement)]))
        """)
        own = ["TypeError", MISSING % (table, "get_Caption"), None]
        no_constructor = ["TypeError", "type has no available constructor", None]
        self.assertEqual([own, own, None, None, None, no_constructor], got)

    def test_an_invalid_form_class_makes_form_raise(self):
        form = NS + "BndCs_HTMLForm_1E1B7C1A"
        got = self.run_case(form + ".call_000_Submit", """
            doc = html.HTMLDocument()
            f = doc.create_element("form")
            doc.body.append_child(f)
            b = html.HTMLButtonElement._cast_to(doc.create_element("button")).value
            alone = b.form
            f.append_child(b)
            print(repr([alone, error(lambda: b.form)]))
        """)
        self.assertEqual([None, ["TypeError", MISSING % (form, "call_000_Submit"), None]], got)


class MainRoad(Case):

    def test_build_edit_and_save(self):
        doc = html.HTMLDocument()
        doc.title = "Report"
        table = self.element(doc, html.HTMLTableElement, "table")
        table.border = "1"
        doc.body.append_child(table)
        table.create_caption().text_content = "Scores"
        for name, score in (("ann", "3"), ("bob", "5")):
            row = cast(html.HTMLTableRowElement, table.insert_row(-1))
            row.insert_cell(-1).text_content = name
            row.insert_cell(-1).text_content = score
        table.delete_row(0)
        form = self.element(doc, html.HTMLFormElement, "form")
        form.action = "/send"
        form.method = "post"
        field = self.element(doc, html.HTMLInputElement, "input")
        field.name = "who"
        field.value = "a&b"
        form.append_child(field)
        doc.body.append_child(form)
        self.assertEqual(1, table.rows.length)
        self.assertEqual(1, table.t_bodies.length)
        self.assertEqual(0, cast(html.HTMLTableRowElement, table.rows[0]).row_index)
        with self.assertRaises(RuntimeError):
            table.insert_row(5)
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "report.html")
            doc.save(path)
            with open(path, encoding="utf-8") as f:
                text = f.read()
        self.assertEqual(
            '<html><head><title>Report</title></head><body><table border="1">'
            '<caption>Scores</caption><tbody><tr><td>bob</td><td>5</td></tr></tbody></table>'
            '<form action="/send" method="post"><input name="who" value="a&amp;b"></form>'
            '</body></html>', text)


class Methods(Case):

    CANVAS = NS + "BndCs_HTMLCanv_20C404EF"

    def test_canvas_overloads(self):
        doc = html.HTMLDocument()
        canvas = self.element(doc, html.HTMLCanvasElement, "canvas")
        rows = [((), {}, "call_000_ToDataURL()"),
                (("image/png",), {}, 'call_001_ToDataURL("image/png")'),
                ((None,), {}, "call_001_ToDataURL(null)"),
                (("image/jpeg", 0.5), {}, 'call_002_ToDataURL("image/jpeg", 0.5)'),
                ((), {"type": "image/jpeg", "encoder_options": 0.5},
                 'call_002_ToDataURL("image/jpeg", 0.5)')]
        for args, kwargs, expected in rows:
            with self.subTest(expected=expected):
                self.kx.clear_calls()
                self.assertIs(str, type(canvas.to_data_url(*args, **kwargs)))
                self.assertEqual([expected], self.calls(self.CANVAS))
        for args, kwargs, texts in [(("image/jpeg", 1), {}, {2: "numeric argument expected, got 'int'"}),
                                    ((), {"encoder_options": 0.5}, {})]:
            with self.subTest(args=args, kwargs=kwargs):
                self.kx.clear_calls()
                with self.assertRaises(TypeError) as caught:
                    canvas.to_data_url(*args, **kwargs)
                self.assertEqual(3, len(caught.exception.args[0]))
                for index, text in texts.items():
                    self.assertEqual(text, caught.exception.args[0][index])
                self.assertEqual([], self.calls(self.CANVAS))
        self.kx.clear_calls()
        canvas.get_context(None)
        self.assertEqual(["call_000_GetContext(null)"], self.calls(self.CANVAS))
        with self.assertRaises(TypeError) as caught:
            canvas.get_context(2)
        self.assertEqual(("can't build String from 'int'",), caught.exception.args)

    def test_methods_without_arguments(self):
        doc = html.HTMLDocument()
        anchor = self.element(doc, html.HTMLAnchorElement, "a")
        form = self.element(doc, html.HTMLFormElement, "form")
        for method in (anchor.blur, anchor.focus, form.submit, form.reset):
            with self.subTest(method.__name__):
                self.assertIsNone(method())
                with self.assertRaises(TypeError):
                    method(1)

    def test_the_html_interfaces_cast_through_their_argument_form(self):
        doc = html.HTMLDocument()
        template = doc.create_element("template")
        fragment_element = html.IDocumentFragmentElement._cast_to(template).value
        self.assertIs(html.IDocumentFragmentElement, type(fragment_element))
        self.assertIs(dom.DocumentFragment, type(fragment_element.content))
        form = doc.create_element("form")
        form.append_child(doc.create_element("input"))
        controls = html.IHTMLFormElement._cast_to(form).value
        self.assertIs(html.IHTMLFormElement, type(controls))
        self.assertEqual(1, controls.elements.length)
        for ifc in (html.IHTMLFormElement, html.IDocumentFragmentElement,
                    html.IHTMLOptionsCollection):
            with self.subTest(ifc.__name__):
                with self.assertRaises(TypeError) as caught:
                    ifc._reinterpret_obj(form)
                self.assertEqual(("cannot convert from  'korvex.html.dom.Element' to '%s.%s'"
                                  % (ifc.__module__, ifc.__name__),), caught.exception.args)


if __name__ == "__main__":
    unittest.main()
