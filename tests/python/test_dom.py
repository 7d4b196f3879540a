"""The DOM core through the binding: a document built, edited and walked
through the stand-in's DOM, the overload groups of the node types, the kinds
of every property of the DOM modules, constants, registration and validity
chains."""

import io
import os
import sys
import unittest

import _korvex_runtime_probe as probe
import korvex.html
import korvex.html.collections as collections
import korvex.html.dom as dom
import korvex.html.dom.events as events
import korvex.html.dom.svg as svg
import korvex.html.net as net
import korvex.html.dom.traversal as traversal
import korvex.html.dom.xpath as xpath
from korvex_testing import api_description, Handle, HandleCase, MISSING, run_refused


NS = "BndNs_Korvex.BndNs_Html.BndNs_Dom."
NODE = NS + "BndCs_Node_93B40409"
ELEMENT = NS + "BndCs_Element_7D4074C3"
DOCUMENT = NS + "BndCs_Document_54DAD3F8"
EVENT_TARGET = NS + "BndCs_EventTar_F61045E3"
DOM_MODULES = ("korvex.html", "korvex.html.dom", "korvex.html.dom.attributes",
               "korvex.html.collections")


description = api_description


class Case(HandleCase):

    def new(self, py_type, net_name=None):
        """A wrapper of type `py_type` over a new .NET object of `net_name`."""
        handle = self.kx.new_generic_object(net_name or registered_name(py_type))
        return probe.wrap(handle, py_type)


def registered_name(py_type):
    """The .NET name the description gives the Python type."""
    tp_name = py_type.__module__ + "." + py_type.__name__
    return next(t.net_full_name for t in description().types if t.tp_name == tp_name)


def as_element(node):
    return dom.Element._cast_to(node).value


class MainRoad(Case):
    """A document built and walked through the API."""

    def test_build_edit_and_walk(self):
        doc = korvex.html.HTMLDocument()
        self.assertEqual((dom.Node.DOCUMENT_NODE, "#document"), (doc.node_type, doc.node_name))
        html = doc.document_element
        self.assertIs(dom.Element, type(html))
        self.assertEqual(["HEAD", "BODY"], [e.tag_name for e in html.children])
        body = doc.get_elements_by_tag_name("body")[0]

        article = doc.create_element("article")
        article.id = "main"
        title = doc.create_element("h1")
        title.text_content = "Korvex"
        para = doc.create_element("p")
        para.set_attribute("class", "intro lead")
        para.append_child(doc.create_text_node("Hello, "))
        strong = doc.create_element("strong")
        strong.append_child(doc.create_text_node("world"))
        para.append_child(strong)
        para.append_child(doc.create_comment("not text"))
        article.append_child(para)
        article.insert_before(title, para)
        body.append_child(article)

        self.assertEqual(article, doc.get_element_by_id("main"))
        self.assertEqual("KorvexHello, world", article.text_content)
        self.assertEqual(["H1", "P"], [e.tag_name for e in article.children])
        kinds = [(type(n), n.node_type, n.node_name) for n in para.child_nodes]
        self.assertEqual([(dom.Node, 3, "#text"), (dom.Node, 1, "STRONG"), (dom.Node, 8, "#comment")],
                         kinds)
        self.assertEqual(3, para.child_nodes.length)
        self.assertEqual("STRONG", as_element(para.first_child.next_sibling).tag_name)
        self.assertEqual(para, strong.parent_node)
        self.assertEqual(doc, strong.owner_document)
        self.assertIsNone(doc.owner_document)
        self.assertEqual(["intro lead"], [para.get_attribute("class")])
        self.assertIsNone(para.get_attribute("missing"))

        # Live collections: reads after edits see the edits.
        leads = doc.get_elements_by_class_name("lead")
        children = para.child_nodes
        self.assertEqual(1, leads.length)
        para.remove_child(strong)
        second = doc.create_element("p")
        second.set_attribute("class", "lead")
        article.append_child(second)
        self.assertEqual((2, 2), (leads.length, children.length))
        self.assertEqual("Hello, ", para.text_content)
        with self.assertRaises(IndexError):
            children[2]

        # Attributes by name and as nodes.
        attrs = para.attributes
        self.assertIs(collections.NamedNodeMap, type(attrs))
        self.assertEqual([("class", "intro lead", True)],
                         [(a.name, a.value, a.owner_element == para) for a in attrs])
        self.assertEqual((True, True, True),
                         (para.toggle_attribute("hidden"), para.has_attribute("hidden"),
                          para.toggle_attribute("hidden", True)))
        self.assertFalse(para.toggle_attribute("hidden"))
        para.remove_attribute("class")
        self.assertFalse(para.has_attributes())

        # Copies.
        copy = article.clone_node(True)
        self.assertTrue(copy.is_equal_node(article))
        self.assertFalse(copy.is_same_node(article))
        self.assertIsNone(copy.parent_node)
        self.assertEqual(0, article.clone_node().child_nodes.length)

        # Character data.
        text = doc.create_text_node("abcdef")
        text.append_data("gh")
        text.delete_data(0, 2)
        self.assertEqual(("cdefgh", 6, "def"), (text.data, text.length, text.substring_data(1, 3)))

        # Removal and the DOM's errors, as .NET reports them.
        title.remove()
        self.assertIsNone(title.parent_node)
        for call, name in [(lambda: para.remove_child(strong), "NotFoundError"),
                           (lambda: strong.append_child(doc), "HierarchyRequestError"),
                           (lambda: para.append_child(article), "HierarchyRequestError"),
                           (lambda: text.substring_data(9, 1), "IndexSizeError")]:
            with self.subTest(error=name):
                with self.assertRaises(RuntimeError) as caught:
                    call()
                self.assertIn("Korvex.Html.Dom.DOMException", str(caught.exception))
                self.assertIn(name, str(caught.exception))

    def test_moving_nodes_and_fragments(self):
        doc = korvex.html.HTMLDocument()
        body = doc.get_elements_by_tag_name("body")[0]
        items = [doc.create_element(n) for n in ("a", "b", "c")]
        fragment = doc.create_document_fragment()
        for item in items:
            fragment.append_child(item)
        body.append_child(fragment)
        self.assertEqual(0, fragment.child_nodes.length)
        self.assertEqual(["A", "B", "C"], [e.tag_name for e in body.children])
        body.insert_before(items[2], items[0])          # moves, does not copy
        self.assertEqual(["C", "A", "B"], [e.tag_name for e in body.children])
        body.replace_child(items[1], items[0])          # the next sibling replaces its neighbour
        self.assertEqual(["C", "B"], [e.tag_name for e in body.children])
        self.assertEqual(items[2], body.first_element_child)
        self.assertEqual(items[1], body.last_element_child)
        self.assertEqual(items[1], items[2].next_element_sibling)


class Markup(Case):
    """An element's outer_html is its serialisation, spelt as its document's
    save spells it (HTML: void elements without an end tag; SVG: XML, an
    empty element closed in its start tag). Neither markup property parses:
    inner_html keeps the text written to it, and a write of outer_html
    leaves the tree as it was."""

    def test_outer_html_serialises_the_element(self):
        doc = korvex.html.HTMLDocument()
        para = doc.create_element("p")
        para.set_attribute("title", 'a "quoted" & <odd> one')
        para.append_child(doc.create_text_node("1 < 2 & 3 > 2"))
        br = doc.create_element("br")
        para.append_child(br)
        em = doc.create_element("em")
        em.append_child(doc.create_comment(" note "))
        para.append_child(em)
        doc.body.append_child(para)
        picture = svg.SVGDocument()
        group = picture.create_element("g")
        rect = picture.create_element("rect")
        rect.set_attribute("width", "4")
        group.append_child(rect)
        picture.document_element.append_child(group)
        p_text = ('<p title="a &quot;quoted&quot; &amp; &lt;odd&gt; one">1 &lt; 2 &amp; 3 &gt; 2'
                  '<br><em><!-- note --></em></p>')
        rows = [("an element", para, p_text),
                ("a void element", br, "<br>"),
                ("an element outside the tree", doc.create_element("div"), "<div></div>"),
                ("the document element", doc.document_element,
                 "<html><head></head><body>" + p_text + "</body></html>"),
                ("an SVG element", group, '<g><rect width="4"/></g>'),
                ("an empty SVG element", picture.create_element("circle"), "<circle/>"),
                ("the SVG document element", picture.document_element,
                 '<svg xmlns="http://www.w3.org/2000/svg"><g><rect width="4"/></g></svg>')]
        for name, element, expected in rows:
            with self.subTest(name):
                self.assertEqual(expected, element.outer_html)

    def test_markup_writes_parse_nothing(self):
        doc = korvex.html.HTMLDocument()
        para = doc.create_element("p")
        para.append_child(doc.create_text_node("kept"))
        doc.body.append_child(para)
        para.inner_html = "<i>stored</i>"
        para.outer_html = "<b>dropped</b>"
        self.assertEqual("<i>stored</i>", para.inner_html)
        self.assertEqual("<p>kept</p>", para.outer_html)
        self.assertEqual(["#text"], [n.node_name for n in para.child_nodes])
        self.assertEqual(para, doc.body.first_element_child)


class Overloads(Case):
    """Overload groups of the node types: which entry point each call takes,
    and the list of failures when none parses."""

    def setUp(self):
        super().setUp()
        self.doc = korvex.html.HTMLDocument()
        self.element = self.doc.create_element("p")
        self.live = self.kx.live_handles()
        self.kx.clear_calls()

    def test_entries_taken(self):
        node, element, doc = self.element, self.element, self.doc
        rows = [
            (lambda: node.clone_node(), NODE, "call_000_CloneNode()"),
            (lambda: node.clone_node(True), NODE, "call_001_CloneNode(true)"),
            (lambda: node.clone_node(deep=False), NODE, "call_001_CloneNode(false)"),
            (lambda: element.toggle_attribute("x"), ELEMENT, 'call_000_ToggleAttribute("x")'),
            (lambda: element.toggle_attribute("x", False), ELEMENT,
             'call_001_ToggleAttribute("x", false)'),
            (lambda: element.toggle_attribute(qualified_name="x", force=True), ELEMENT,
             'call_001_ToggleAttribute("x", true)'),
            (lambda: doc.navigate("some text"), DOCUMENT, 'call_000_Navigate("some text")'),
            (lambda: doc.navigate(self.new(korvex.html.Url)), DOCUMENT,
             "call_001_Navigate(<Korvex.Html.Url>)"),
            (lambda: doc.navigate(url=self.new(korvex.html.Url)), DOCUMENT,
             "call_001_Navigate(<Korvex.Html.Url>)"),
            (lambda: doc.navigate("<p/>", "http://x/"), DOCUMENT,
             'call_002_Navigate("<p/>", "http://x/")'),
            (lambda: doc.navigate("<p/>", None), DOCUMENT, 'call_002_Navigate("<p/>", null)'),
            (lambda: doc.navigate("<p/>", self.new(korvex.html.Url)), DOCUMENT,
             'call_003_Navigate("<p/>", <Korvex.Html.Url>)'),
            (lambda: doc.navigate(io.BytesIO(b"<p/>"), "http://x/"), DOCUMENT,
             'call_004_Navigate(<python object>, "http://x/")'),
            (lambda: doc.navigate(content=io.BytesIO(), base_uri=self.new(korvex.html.Url)),
             DOCUMENT, "call_005_Navigate(<python object>, <Korvex.Html.Url>)"),
            (lambda: doc.navigate(request=self.new(net.RequestMessage)), DOCUMENT,
             "call_006_Navigate(<Korvex.Html.Net.RequestMessage>)"),
            (lambda: doc.create_node_iterator(node), DOCUMENT,
             "call_000_CreateNodeIterator(<Korvex.Html.HTMLParagraphElement>)"),
            (lambda: doc.create_node_iterator(node, 4294967295), DOCUMENT,
             "call_001_CreateNodeIterator(<Korvex.Html.HTMLParagraphElement>, 4294967295)"),
            (lambda: doc.create_node_iterator(node, 1, None), DOCUMENT,
             "call_002_CreateNodeIterator(<Korvex.Html.HTMLParagraphElement>, 1, null)"),
            (lambda: node.add_event_listener("click", None), EVENT_TARGET,
             'call_000_AddEventListener("click", null)'),
            (lambda: node.add_event_listener("click", None, True), EVENT_TARGET,
             'call_001_AddEventListener("click", null, true)'),
            (lambda: node.add_event_listener("click", None, use_capture=False), EVENT_TARGET,
             'call_001_AddEventListener("click", null, false)'),
        ]
        for call, cls, expected in rows:
            with self.subTest(expected=expected):
                self.kx.clear_calls()
                call()
                self.assertEqual([expected], self.calls(cls))

    def test_failures_list_every_overload(self):
        element, doc = self.element, self.doc
        rows = [
            (lambda: element.clone_node(1), 2, {1: "can't build bool from 'int'"}),
            (lambda: element.toggle_attribute("x", 1), 2, {1: "can't build bool from 'int'"}),
            (lambda: element.toggle_attribute(force=True), 2, {}),
            (lambda: doc.navigate(1), 7, {0: "can't build String from 'int'",
                                          6: "can't build RequestMessage value from 'int'"}),
            (lambda: doc.navigate(b"<p/>", "http://x/"), 7,
             {4: "can't build Stream from 'bytes'"}),
            (lambda: doc.create_node_iterator(element, 1, lambda n: 1), 3,
             {2: "can't build INodeFilter value from 'function'"}),
            (lambda: element.add_event_listener("click", lambda e: None), 2,
             {0: "can't build IEventListener value from 'function'",
              1: "can't build IEventListener value from 'function'"}),
            (lambda: element.add_event_listener("click", element), 2,
             {0: "can't build IEventListener value from 'korvex.html.dom.Element'"}),
        ]
        for call, count, texts in rows:
            with self.subTest(count=count, texts=texts):
                self.kx.clear_calls()
                with self.assertRaises(TypeError) as caught:
                    call()
                self.assertEqual(1, len(caught.exception.args))
                messages = caught.exception.args[0]
                self.assertEqual(count, len(messages))
                self.assertTrue(all(isinstance(m, str) for m in messages))
                for index, text in texts.items():
                    self.assertEqual(text, messages[index])
                # Nothing reached .NET but the assignability checks of
                # foreign wrappers.
                self.assertEqual([], [c for c in self.kx.calls()
                                      if "btp_IsAssignable" not in c])

    def test_listener_objects_pass_by_their_interface(self):
        listener = self.new(events.IEventListener, "Korvex.Html.Dom.Events.IEventListener")
        self.element.add_event_listener("click", listener)
        self.assertEqual(['call_000_AddEventListener("click", <Korvex.Html.Dom.Events.IEventListener>)'],
                         self.calls(EVENT_TARGET))


class PropertyKinds(Case):
    """Every property of the DOM modules' types gives the Python kind its
    declaration names, and every writable one keeps what was written."""

    # Per type (module path below korvex.html), its properties: Python name,
    # kind, and "rw" when writable. Kinds: str, int, bool, Type, object;
    # "=path" exactly that type (classes); "~path" an instance of it
    # (interfaces and enumerations).
    ELEMENT_NAV = ("first_element_child =dom.Element, last_element_child =dom.Element, "
                   "previous_element_sibling =dom.Element, next_element_sibling =dom.Element, "
                   "child_element_count int, children =collections.HTMLCollection")
    TABLE = {
        "dom.DOMException": "code int, name str",
        "dom.Node": "node_type int, local_name str, namespace_uri str, prefix str rw, "
                    "node_name str, base_uri str, owner_document =dom.Document, "
                    "parent_node =dom.Node, parent_element =dom.Element, "
                    "child_nodes =collections.NodeList, first_child =dom.Node, "
                    "last_child =dom.Node, previous_sibling =dom.Node, next_sibling =dom.Node, "
                    "node_value str rw, text_content str rw",
        "dom.Attr": "name str, specified bool, value str rw, owner_element =dom.Element, "
                    "node_name str, node_value str rw, text_content str rw, local_name str, "
                    "namespace_uri str, prefix str rw, node_type int",
        "dom.CharacterData": "data str rw, length int",
        "dom.Comment": "node_name str, node_type int, node_value str rw, text_content str rw",
        "dom.Text": "is_element_content_whitespace bool, whole_text str, node_name str, "
                    "node_type int, node_value str rw, text_content str rw",
        "dom.CDATASection": "node_name str, node_type int",
        "dom.ProcessingInstruction": "target str, node_name str, node_type int, "
                                     "node_value str rw, text_content str rw",
        "dom.Element": "class_list =collections.DOMTokenList, local_name str, namespace_uri str, "
                       "prefix str rw, node_name str, node_type int, tag_name str, id str rw, "
                       "class_name str rw, text_content str rw, "
                       "attributes =collections.NamedNodeMap, " + ELEMENT_NAV + ", "
                       "inner_html str rw, outer_html str rw, shadow_root =dom.ShadowRoot",
        "dom.INonDocumentTypeChildNode": "previous_element_sibling =dom.Element, "
                                         "next_element_sibling =dom.Element",
        "dom.IParentNode": ELEMENT_NAV,
        "dom.Document": "owner_document =dom.Document, context ~dom.IBrowsingContext, "
                        "implementation ~dom.IDOMImplementation, location =window.Location, "
                        "document_uri str, origin str, base_uri str, node_name str, "
                        "node_type int, character_set str, charset str, input_encoding str, "
                        "content_type str, ready_state str, doctype =dom.DocumentType, "
                        "document_element =dom.Element, " + ELEMENT_NAV + ", "
                        "xml_standalone bool rw, xml_version str rw, "
                        "strict_error_checking bool rw, default_view ~window.IWindow, "
                        "style_sheets ~dom.css.IStyleSheetList",
        "dom.DocumentFragment": "node_name str, node_type int, inner_html str rw, "
                                "outer_html str rw, text_content str rw, " + ELEMENT_NAV,
        "dom.ShadowRoot": "mode ~dom.ShadowRootMode, host =dom.Element",
        "dom.DocumentType": "name str, public_id str, system_id str, internal_subset str, "
                            "node_name str, node_type int",
        "dom.IBrowsingContext": "security ~Sandbox, parent ~dom.IBrowsingContext, "
                                "active_document =dom.Document, window ~window.IWindow, "
                                "network ~net.INetwork, dom_implementation ~dom.IDOMImplementation",
        "dom.IStorage": "length int",
        "dom.QualifiedName": "local_name str, prefix str, namespace_uri str, name str",
        "dom.TypeInfo": "type_name str, type_namespace str",
        "dom.Entity": "public_id str, system_id str, notation_name str, input_encoding str, "
                      "xml_encoding str, xml_version str, node_name str, node_type int",
        "dom.EntityReference": "node_name str, node_type int",
        "dom.Notation": "public_id str, system_id str, node_name str, node_type int",
        "dom.attributes.DOMNameAttribute": "name str",
        "dom.attributes.DOMTreatNullAsAttribute": "type Type rw, value object rw",
        "collections.DOMTokenList": "length int, value str rw",
        "collections.HTMLCollection": "length int",
        "collections.NamedNodeMap": "length int",
        "collections.NodeList": "length int",
        "Url": "origin str, username str rw, password str rw, protocol str rw, host str rw, "
               "hostname str rw, port str rw, pathname str rw, search str rw, hash str rw, "
               "search_params ~IUrlSearchParams, href str rw",
        "Configuration": "security ~Sandbox rw",
        "FontsSettings": "font_matcher =rendering.fonts.FontMatcher rw",
        "MimeType": "type str, sub_type str",
        "ArrayBuffer": "byte_length int",
        "TypedArray": "buffer =ArrayBuffer, byte_length int, byte_offset int, length int",
    }
    SAMPLES = {"str": "t\u00e9xt", "bool": True}
    # Types whose properties the stand-in's library interprets (a URL parses
    # what it is given): their round trips are the web suite's.
    INTERPRETED = {"Url"}

    @staticmethod
    def py_type(path):
        module, _, name = ("korvex.html." + path).rpartition(".")
        __import__(module)
        return getattr(sys.modules[module], name)

    @staticmethod
    def rows(text):
        """(name, kind, writable) of a TABLE entry."""
        for row in text.split(", "):
            name, kind, *rw = row.split(" ")
            yield name, kind, rw == ["rw"]

    def check_kind(self, value, kind):
        plain = {"str": str, "int": int, "bool": bool}
        if kind in plain:
            self.assertIs(plain[kind], type(value))
        elif kind == "Type":
            self.assertEqual("Type", type(value).__name__)
        elif kind == "object":
            pass                             # whatever .NET hands over
        elif kind[0] == "=":
            self.assertIs(self.py_type(kind[1:]), type(value))
        else:
            self.assertEqual("~", kind[0])
            self.assertIsInstance(value, self.py_type(kind[1:]))

    @staticmethod
    def html_suites(module, name):
        """The HTML document, elements and interfaces: their properties are
        the HTML suite's."""
        return module == "korvex.html" and (
            name.startswith(("HTML", "IHTML")) or name == "IDocumentFragmentElement")

    def test_the_table_lists_every_property(self):
        own = {}
        for module in DOM_MODULES:
            for name, cls in vars(sys.modules[module]).items():
                if isinstance(cls, type) and not name.startswith("_") and \
                        not self.html_suites(module, name):
                    props = [k for k, v in vars(cls).items()
                             if type(v).__name__ == "getset_descriptor"]
                    if props:
                        path = (module + "." + name)[len("korvex.html."):]
                        own[path] = sorted(props)
        self.assertEqual(own, {path: sorted(n for n, _, _ in self.rows(text))
                               for path, text in self.TABLE.items()})

    def test_every_property(self):
        for path, text in self.TABLE.items():
            cls = self.py_type(path)
            net_name = ".".join(p.capitalize() for p in cls.__module__.split(".")) + "." + \
                cls.__name__
            owner = self.new(cls, net_name)
            for name, kind, writable in self.rows(text):
                with self.subTest(type=path, property=name):
                    self.check_kind(getattr(owner, name), kind)
                    if writable and kind in self.SAMPLES and path not in self.INTERPRETED:
                        sample = self.SAMPLES[kind]
                        setattr(owner, name, sample)
                        self.assertEqual(sample, getattr(owner, name))
                    elif not writable:
                        with self.assertRaises(AttributeError):
                            setattr(owner, name, getattr(owner, name))
            del owner

    def test_out_of_range_writes_reach_no_dotnet_call(self):
        element = self.new(dom.Element)
        doc = self.new(dom.Document)
        self.kx.clear_calls()
        for owner, name, value, error in [(element, "id", 5, TypeError),
                                          (element, "prefix", b"x", TypeError),
                                          (doc, "xml_standalone", 1, TypeError)]:
            with self.subTest(name=name, value=value):
                with self.assertRaises(error):
                    setattr(owner, name, value)
        self.assertEqual([], self.kx.calls())


class Collections(Case):
    """The DOM collections iterate through .NET's enumerators (NamedNodeMap
    through its item slot), and String[] members take and give sequences."""

    def setUp(self):
        super().setUp()
        self.doc = korvex.html.HTMLDocument()
        self.element = self.doc.create_element("p")
        for name in ("b", "i"):
            self.element.append_child(self.doc.create_element(name))
        self.element.append_child(self.doc.create_text_node("t"))
        self.element.set_attribute("class", "x y")
        self.element.set_attribute("id", "e")
        self.live = self.kx.live_handles()

    def test_iteration(self):
        e = self.element
        rows = [(e.child_nodes, dom.Node, ["B", "I", "#text"], lambda n: n.node_name),
                (e.children, dom.Element, ["B", "I"], lambda n: n.tag_name),
                (e.class_list, str, ["x", "y"], lambda t: t),
                (e.attributes, dom.Attr, ["class", "id"], lambda a: a.name)]
        for collection, kind, expected, key in rows:
            with self.subTest(type=type(collection).__name__):
                items = list(collection)
                self.assertEqual([kind] * len(expected), [type(x) for x in items])
                self.assertEqual(expected, [key(x) for x in items])
        self.assertIsNotNone(type(e.child_nodes).__iter__)
        self.assertNotIn("__iter__", vars(collections.NamedNodeMap))   # the item slot iterates
        for t in (collections.NodeList, collections.HTMLCollection, collections.DOMTokenList):
            self.assertIn("__iter__", vars(t))

    def test_string_array_parameters(self):
        tokens = self.element.class_list
        rows = [(lambda: tokens.add("z"), 'array CBE911FC kind=3 ["z"]'),
                (lambda: tokens.add(["p", "q"]), 'array CBE911FC kind=2 ["p", "q"]'),
                (lambda: tokens.remove(("p", "x")), 'array CBE911FC kind=3 ["p", "x"]'),
                (lambda: self.doc.write("<p>x</p>"), 'array CBE911FC kind=3 ["<p>x</p>"]'),
                (lambda: self.doc.write_ln(["a", "b"]), 'array CBE911FC kind=2 ["a", "b"]')]
        for call, read in rows:
            with self.subTest(read=read):
                call()
                self.assertEqual(read, self.kx.last_echo())
        self.assertEqual("y z q", self.element.class_name)
        for value in (b"x", bytearray(b"x"), 5, {"a"}):
            with self.subTest(value=value):
                self.kx.clear_calls()
                with self.assertRaises(TypeError) as caught:
                    tokens.add(value)
                self.assertEqual("can't build Array value from '%s'" % type(value).__name__,
                                 str(caught.exception))
                self.assertEqual([], self.kx.calls("call_000_Add"))

    def test_string_array_results(self):
        names = self.element.get_attribute_names()
        self.assertEqual("_ArrayWrapper_CBE911FC", type(names).__name__)
        self.assertEqual(["class", "id"], list(names))
        self.assertEqual("id", names[1])

    def test_token_lists_are_live(self):
        tokens = self.element.class_list
        self.assertEqual((2, "x y", "y"), (tokens.length, tokens.value, tokens[1]))
        self.assertTrue(tokens.toggle("w"))
        self.assertFalse(tokens.toggle("w", False))
        self.assertTrue(tokens.replace("x", "v"))
        self.assertEqual("v y", self.element.get_attribute("class"))
        self.element.class_name = "m n o"
        self.assertEqual(["m", "n", "o"], list(tokens))
        self.assertTrue(tokens.contains("n"))
        with self.assertRaises(IndexError):
            tokens[3]


class ResultTypes(Case):
    """Class results come back as the declared type; interface results as
    the most specific registered type only when that type lists the
    interface."""

    def test_interface_results(self):
        doc = korvex.html.HTMLDocument()
        element = doc.create_element("p")
        # An interface result comes back as the most specific registered
        # class: the element class of the tag.
        rows = [(element, korvex.html.HTMLParagraphElement),
                (self.new(collections.DOMTokenList), xpath.IXPathNSResolver)]
        for source, expected in rows:
            with self.subTest(expected=expected.__name__):
                handle = probe.handle_of(source)
                self.kx.queue(DOCUMENT, "call_000_CreateNSResolver",
                              Handle(self.kx.lib.kxs_share_handle(handle)))
                result = doc.create_ns_resolver(element)
                self.assertIs(expected, type(result))
                self.assertEqual(source, result) if expected is not xpath.IXPathNSResolver else None

    def test_class_results_are_not_downcast(self):
        doc = korvex.html.HTMLDocument()
        text = doc.create_text_node("x")
        doc.document_element.append_child(text)
        self.assertIs(dom.Node, type(doc.document_element.last_child))
        self.assertIs(dom.Text, type(dom.Text._cast_to(doc.document_element.last_child).value))
        self.assertIs(dom.Document, type(self.new(dom.IBrowsingContext,
                                                  "Korvex.Html.Dom.IBrowsingContext").active_document))


class Constants(Case):

    def test_node_constants_are_read_from_dotnet_on_every_access(self):
        names = ["ELEMENT_NODE", "ATTRIBUTE_NODE", "TEXT_NODE", "CDATA_SECTION_NODE",
                 "ENTITY_REFERENCE_NODE", "ENTITY_NODE", "PROCESSING_INSTRUCTION_NODE",
                 "COMMENT_NODE", "DOCUMENT_NODE", "DOCUMENT_TYPE_NODE", "DOCUMENT_FRAGMENT_NODE",
                 "NOTATION_NODE"]
        self.assertEqual(names, [n for n in dom.Node.__dict__ if n.isupper()])
        for n, name in enumerate(names):
            self.kx.lib.kxs_set_static_int(NODE.encode(), ("getsa_" + name).encode(), n + 1)
        self.assertEqual(list(range(1, 13)), [getattr(dom.Node, n) for n in names])
        self.kx.lib.kxs_set_static_int(NODE.encode(), b"getsa_TEXT_NODE", 33)
        self.assertEqual(33, dom.Node.TEXT_NODE)
        self.assertEqual(33, dom.Element.TEXT_NODE)       # inherited, still read from .NET
        self.assertEqual(3, self.calls(NODE).count("getsa_TEXT_NODE()"))
        with self.assertRaises(TypeError):
            dom.Node.TEXT_NODE = 3
        for t, names in [(dom.TypeInfo, ["DERIVATION_RESTRICTION", "DERIVATION_EXTENSION",
                                         "DERIVATION_UNION", "DERIVATION_LIST"])]:
            self.assertEqual(names, [n for n in t.__dict__ if n.isupper()])


class Registration(unittest.TestCase):

    def test_interface_sets_and_markers(self):
        document_set = [events.IEventTarget, xpath.IXPathNSResolver, traversal.IDocumentTraversal,
                        xpath.IXPathEvaluator, events.IDocumentEvent, dom.IParentNode,
                        traversal.IElementTraversal, dom.INonElementParentNode,
                        sys.modules["korvex.html.dom.css"].IDocumentStyle, dom.IGlobalEventHandlers]
        disposable = korvex.html._quibex._interop._IDisposableWrapper
        css = sys.modules["korvex.html.dom.css"]
        rows = [
            (dom.Document, document_set + [disposable]),
            (korvex.html.HTMLDocument, document_set + [css.IDocumentCSS, disposable]),
            (dom.Element, [events.IEventTarget, xpath.IXPathNSResolver, dom.IParentNode,
                           traversal.IElementTraversal, dom.IChildNode, disposable]),
            (dom.Text, [events.IEventTarget, xpath.IXPathNSResolver, disposable]),
        ]
        for t, expected in rows:
            with self.subTest(type=t.__name__):
                self.assertEqual(set(expected), t.__dict__["_additional_interfaces"])
                self.assertEqual(set(expected), t.__dict__["_implicit_interfaces"])
                self.assertIsNone(t.__dict__["_korvex_clr_host"])
        for t in (dom.QualifiedName, dom.TypeInfo, collections.NamedNodeMap):
            self.assertNotIn("_additional_interfaces", t.__dict__)
        iterable = korvex.html._quibex._interop._IterableWrapper
        strings = korvex.html._quibex._generic._IterableWrapper_CBE911FC
        for t, expected in [(collections.DOMTokenList, {strings, iterable}),
                            (collections.HTMLCollection, {iterable}),
                            (collections.NodeList, {iterable})]:
            self.assertEqual(expected, t.__dict__["_additional_interfaces"])

    def test_bases_and_modules(self):
        rows = [(korvex.html.HTMLDocument, dom.Document), (dom.Document, dom.Node),
                (dom.Element, dom.Node), (dom.Node, dom.EventTarget),
                (dom.EventTarget, dom.DOMObject), (dom.CDATASection, dom.Text),
                (dom.Text, dom.CharacterData), (dom.ShadowRoot, dom.DocumentFragment),
                (collections.NodeList, dom.DOMObject)]
        for t, base in rows:
            self.assertIs(base, t.__base__)
        self.assertEqual("korvex.html", korvex.html.HTMLDocument.__module__)
        for name in ("Node", "Element", "Document", "Attr", "Text", "Comment", "ShadowRoot"):
            self.assertEqual("korvex.html.dom." + name, getattr(dom, name).__module__ + "." + name)


class Validity(unittest.TestCase):
    """A refused entry point makes its type and every type whose chain
    reaches it unusable; the others stay usable."""

    def run_case(self, refused, body):
        return run_refused(refused, body, prelude='import korvex.html, korvex.html.dom as dom\n')

    def test_chains_through_bases(self):
        got = self.run_case(NODE + ".get_NodeType", """
            print(repr([error(korvex.html.HTMLDocument), error(dom.Element._type_of),
                        error(dom.EventTarget), error(dom.DOMObject)]))
        """)
        message = MISSING % (NODE, "get_NodeType")
        chained = ["TypeError", "one or more refereced type is not initialized", message]
        self.assertEqual([chained, chained, None, None], got)

    def test_collections_chain_to_their_enumerables(self):
        enumerable = "Korvex.Quibex.Generic.SiApiEnumerable_CBE911FC"
        got = self.run_case(enumerable + ".btp_TypeOf", """
            import korvex.html.collections as c
            print(repr([error(c.DOMTokenList._type_of), error(c.NodeList._type_of)]))
        """)
        chained = ["TypeError", "one or more refereced type is not initialized",
                   MISSING % (enumerable, "btp_TypeOf")]
        self.assertEqual([chained, None], got)

    def test_mixins_fail_alone(self):
        parent = NS + "BndCs_IParentN_162D2EAB"
        got = self.run_case(parent + ".get_Children", """
            doc = korvex.html.HTMLDocument()
            print(repr([error(lambda: doc.create_element("p")), error(dom.IParentNode._type_of)]))
        """)
        self.assertEqual([None, ["TypeError", MISSING % (parent, "get_Children"), None]], got)

    def test_an_interface_consults_the_interfaces_it_extends(self):
        traversal = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Traversal.BndCs_IElement_022A8415"
        got = self.run_case(traversal + ".get_NextElementSibling", """
            import korvex.html.dom.traversal as traversal
            print(repr([error(dom.IParentNode._type_of), error(traversal.IElementTraversal._type_of),
                        error(dom.IChildNode._type_of), error(dom.Element._type_of)]))
        """)
        message = MISSING % (traversal, "get_NextElementSibling")
        self.assertEqual([["TypeError", "one or more refereced type is not initialized", message],
                          ["TypeError", message, None], None, None], got)


if __name__ == "__main__":
    unittest.main()
