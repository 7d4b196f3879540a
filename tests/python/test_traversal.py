"""Node iterators, tree walkers and node filters through the binding: the
overload groups of the document's factories, the what-to-show mask and the
filter's answer over the stand-in's DOM, the filter constants, the borrowed
traversal getters and the module initialisations."""

import sys
import unittest

import korvex.html
import korvex.html.dom as dom
import korvex.html.dom.traversal as traversal
import korvex.html.dom.traversal.filters as filters
from korvex_testing import CHAINED, MISSING, manifest, run_refused, TreeCase

TRAVERSAL = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Traversal."
ITRAVERSAL = TRAVERSAL + "BndCs_ITravers_4408E087"
ITERATOR = TRAVERSAL + "BndCs_INodeIte_3664EAF1"
WALKER = TRAVERSAL + "BndCs_ITreeWal_1C9EE6A0"
NODE_FILTER = TRAVERSAL + "BndNs_Filters.BndCs_NodeFilt_E0DFCC69"
DOCUMENT = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndCs_Document_54DAD3F8"
FILTER_ANSWER = ("Kxs.Test.NodeFilter", "AcceptNode")


class Case(TreeCase):

    @staticmethod
    def tree():
        """<html><head/><body><p>one<i>two</i></p><!--c--><div/></body></html>"""
        doc = korvex.html.HTMLDocument()
        body = doc.get_elements_by_tag_name("body")[0]
        p = doc.create_element("p")
        p.append_child(doc.create_text_node("one"))
        i = doc.create_element("i")
        i.append_child(doc.create_text_node("two"))
        p.append_child(i)
        body.append_child(p)
        body.append_child(doc.create_comment("c"))
        body.append_child(doc.create_element("div"))
        return doc, p

    def minted(self, name="Kxs.Test.NodeFilter", py_type=traversal.INodeFilter):
        return super().minted(name, py_type)

    def answers(self, *values):
        """The minted filters' next answers, in order."""
        for v in values:
            self.kx.queue(FILTER_ANSWER[0], FILTER_ANSWER[1], v)

    @staticmethod
    def names(step):
        out = []
        while True:
            node = step()
            if node is None:
                return out
            out.append(node.node_name)


class Groups(Case):

    def test_masks_and_filters(self):
        root = self.p
        rows = [
            (lambda: self.doc.create_node_iterator(root, 4294967295),
             "call_001_CreateNodeIterator(<Korvex.Html.HTMLParagraphElement>, 4294967295)"),
            (lambda: self.doc.create_tree_walker(root, -1, None),
             "call_002_CreateTreeWalker(<Korvex.Html.HTMLParagraphElement>, -1, null)"),
            (lambda: self.doc.create_tree_walker(root=None), "call_000_CreateTreeWalker(null)"),
            (lambda: self.doc.create_node_iterator(root, filters.NodeFilter.SHOW_ELEMENT, filter=None),
             "call_002_CreateNodeIterator(<Korvex.Html.HTMLParagraphElement>, 1, null)"),
        ]
        for call, expected in rows:
            with self.subTest(expected=expected):
                self.kx.clear_calls()
                call()
                self.assertIn(expected, self.kx.calls(DOCUMENT + ".")[0])

    def test_refusals_list_every_overload(self):
        for group in (self.doc.create_node_iterator, self.doc.create_tree_walker):
            rows = [
                (lambda: group(self.p, True), {1: "integer argument expected, got 'bool'"}),
                (lambda: group(self.p, 2 ** 63), {}),
                (lambda: group(root=self.p, filter=None), {}),
                (lambda: group(self.p, 1, lambda n: 1), {2: "can't build INodeFilter value from 'function'"}),
                (lambda: group("p"), {0: "can't build Node value from 'str'"}),
            ]
            for call, texts in rows:
                with self.subTest(group=group.__name__, texts=texts):
                    self.kx.clear_calls()
                    with self.assertRaises(TypeError) as caught:
                        call()
                    self.assertEqual(1, len(caught.exception.args))
                    self.assertEqual(3, len(caught.exception.args[0]))
                    for index, text in texts.items():
                        self.assertEqual(text, caught.exception.args[0][index])
                    self.assertEqual([], self.kx.calls("Create"))


class Walking(Case):

    def test_iterator_with_mask_and_filter(self):
        it = self.doc.create_node_iterator(self.doc)
        self.assertIs(traversal.INodeIterator, type(it))
        self.assertEqual(["#document", "HTML", "HEAD", "BODY", "P", "#text", "I", "#text",
                          "#comment", "DIV"], self.names(it.next_node))
        self.assertEqual(["DIV", "#comment", "#text", "I", "#text", "P", "BODY", "HEAD", "HTML",
                          "#document"], self.names(it.previous_node))
        mask = filters.NodeFilter.SHOW_ELEMENT | filters.NodeFilter.SHOW_TEXT
        self.assertIs(int, type(mask))
        it = self.doc.create_node_iterator(self.p, mask)
        self.assertEqual(["P", "#text", "I", "#text"], self.names(it.next_node))
        self.assertIs(dom.Node, type(it.reference_node))
        # The same through the document's traversal interface.
        factory = traversal.IDocumentTraversal._cast_to(self.doc).value
        self.assertEqual(["P", "#text", "I", "#text"], self.names(factory.create_node_iterator(self.p, mask).next_node))
        # The filter decides for every node the mask shows.
        it = self.doc.create_node_iterator(self.p, mask, self.minted())
        self.answers(1, 3, 2)  # P accepted, the first text skipped, I rejected
        self.assertEqual(["P", "#text"], self.names(it.next_node))
        self.assertEqual(4, len(self.kx.calls("Kxs.Test.NodeFilter.AcceptNode")))

    def test_walker_skips_and_rejects(self):
        walker = self.doc.create_tree_walker(self.p, filters.NodeFilter.SHOW_ELEMENT | 4, self.minted())
        self.answers(1, 2)  # the first text accepted, I rejected with its text
        self.assertEqual(["#text"], self.names(walker.next_node))
        walker.current_node = self.p
        self.assertEqual("P", walker.current_node.node_name)
        self.answers(3, 1)  # I skipped: its text is next
        self.assertEqual("#text", walker.last_child().node_name)
        self.assertEqual("I", walker.parent_node().node_name)
        self.assertEqual("#text", walker.previous_sibling().node_name)
        self.assertIsNone(walker.previous_sibling())
        self.assertEqual("P", walker.parent_node().node_name)
        self.assertIsNone(walker.parent_node())  # the root is the top
        with self.assertRaises(TypeError) as caught:
            walker.current_node = 1
        self.assertEqual(("can't build Node value from 'int'",), caught.exception.args)
        with self.assertRaises(TypeError):
            del walker.current_node

    def test_traversal_getters_are_borrowed(self):
        plain = self.doc.create_tree_walker(self.p)
        self.kx.clear_calls()
        self.assertEqual((self.p, 4294967295, None), (plain.root, plain.what_to_show, plain.filter))
        self.assertEqual(["get_Root()", "get_WhatToShow()", "get_Filter()"], self.calls(ITRAVERSAL))
        self.assertEqual([], self.calls(WALKER))
        library = self.minted("Korvex.Html.Dom.Traversal.Filters.NodeFilter", filters.NodeFilter)
        self.assertIs(filters.NodeFilter, type(self.doc.create_node_iterator(self.p, 1, library).filter))
        self.assertIs(traversal.INodeFilter, type(self.doc.create_node_iterator(self.p, 1, self.minted()).filter))
        self.assertEqual(["root", "what_to_show", "filter"],
                         [n for n in traversal.INodeIterator.__dict__ if not n.startswith("_")][-3:])

    def test_with_disposes_and_keeps_the_walker(self):
        walker = self.doc.create_tree_walker(self.p)
        self.kx.clear_calls()
        with walker as inside:
            self.assertIs(walker, inside)
        self.assertEqual(["Korvex.Quibex.Interop.ObjectHost.Dispose"], self.kx.calls("Dispose"))
        self.assertEqual("P", walker.current_node.node_name)


class Filters(Case):

    def test_constants(self):
        rows = [("FILTER_ACCEPT", 1), ("FILTER_SKIP", 3), ("SHOW_ALL", 0xFFFFFFFF),
                ("SHOW_ELEMENT", 1), ("SHOW_NOTATION", 0x800)]
        for name, value in rows:
            self.assertEqual(value, getattr(filters.NodeFilter, name))
        self.kx.clear_calls()
        filters.NodeFilter.SHOW_ELEMENT
        filters.NodeFilter.SHOW_ELEMENT
        self.assertEqual(2, len(self.calls(NODE_FILTER)))
        set_static = self.kx.lib.kxs_set_static_int
        try:
            set_static(NODE_FILTER.encode(), b"getsa_FILTER_REJECT", 0x8001)
            set_static(NODE_FILTER.encode(), b"getsa_SHOW_TEXT", -2 ** 63)
            self.assertEqual(-32767, filters.NodeFilter.FILTER_REJECT)
            self.assertEqual(-2 ** 63, filters.NodeFilter.SHOW_TEXT)
        finally:
            set_static(NODE_FILTER.encode(), b"getsa_FILTER_REJECT", 2)
            set_static(NODE_FILTER.encode(), b"getsa_SHOW_TEXT", 4)

    def test_a_node_filter_goes_by_its_handle(self):
        library = self.minted("Korvex.Html.Dom.Traversal.Filters.NodeFilter", filters.NodeFilter)
        self.kx.clear_calls()
        walker = self.doc.create_tree_walker(self.p, filters.NodeFilter.SHOW_ALL, library)
        self.assertEqual([], self.kx.calls("btp_IsAssignable"))
        self.assertEqual("#text", walker.first_child().node_name)
        self.assertEqual(1, len(self.kx.calls("AcceptNode")))
        self.kx.clear_calls()
        self.answers(-1)
        self.assertEqual(-1, library.accept_node(None))
        self.assertEqual(["call_000_AcceptNode(null)"], self.calls(NODE_FILTER))
        self.assertIs(int, type(self.minted().accept_node(self.p)))
        self.assertEqual("korvex.velmeta", type(library.get_platform_type()).__module__)
        with self.assertRaises(TypeError) as caught:
            filters.NodeFilter()
        self.assertEqual(("type has no available constructor",), caught.exception.args)


class Initialisation(unittest.TestCase):

    def test_package_and_child(self):
        self.assertEqual([], traversal.__path__)
        self.assertEqual("korvex.html.dom.traversal", traversal.__package__)
        self.assertIs(filters, traversal.filters)
        self.assertIs(filters, sys.modules["korvex.html.dom.traversal.filters"])
        self.assertEqual("korvex.html.dom.traversal", filters.__package__)
        self.assertFalse(hasattr(filters, "__path__"))
        self.assertEqual({traversal.INodeFilter}, filters.NodeFilter.__dict__["_additional_interfaces"])
        walker_ifcs = traversal.ITreeWalker.__dict__["_additional_interfaces"]
        self.assertEqual(2, len(walker_ifcs))
        self.assertIn(traversal.ITraversal, walker_ifcs)
        self.assertEqual(walker_ifcs, traversal.ITreeWalker.__dict__["_implicit_interfaces"])
        for t in (traversal.IDocumentTraversal, traversal.IElementTraversal, traversal.INodeFilter):
            self.assertNotIn("_additional_interfaces", t.__dict__)
        for t in (traversal.INodeIterator, traversal.ITreeWalker, traversal.INodeFilter):
            with self.assertRaises(TypeError) as caught:
                t()
            self.assertEqual(("type has no available constructor",), caught.exception.args)

    def test_module_steps(self):
        """Children, foreign types and registration of the modules, as their
        initialisations run them."""
        modules = {name: e for name, e in manifest().items() if e.get("kind") == "module"}
        t = "korvex.html.dom.traversal."
        rows = [
            ("korvex.html.dom.traversal", ["filters"], ["@disposable"],
             [t + n for n in ("IDocumentTraversal", "IElementTraversal", "INodeFilter",
                              "INodeIterator", "ITraversal", "ITreeWalker")]),
            ("korvex.html.dom.traversal.filters", [], [t + "INodeFilter"], [t + "filters.NodeFilter"]),
            ("korvex.html.window", [], ["@disposable", "korvex.html.dom.events.IEventTarget",
                                        "korvex.html.dom.IGlobalEventHandlers",
                                        "korvex.html.dom.views.IDocumentView",
                                        "korvex.html.dom.views.IAbstractView"],
             ["korvex.html.window." + n for n in ("IWindow", "IWindowEventHandlers", "IWindowTimers",
                                                  "Location", "MediaQueryList")]),
            ("korvex.html.dom.mutations", [], ["@iterable"],
             ["korvex.html.dom.mutations." + n for n in ("MutationObserver", "MutationObserverInit",
                                                        "MutationRecord")]),
            ("korvex.html.dom.views", [], [], ["korvex.html.dom.views.IAbstractView",
                                               "korvex.html.dom.views.IDocumentView"]),
            ("korvex.html.dom.xpath", [], [], ["korvex.html.dom.xpath." + n for n in (
                "IXPathEvaluator", "IXPathExpression", "IXPathNSResolver", "IXPathNamespace",
                "IXPathResult")]),
            ("korvex.html.dom.events", [], [], ["korvex.html.dom.events." + n for n in (
                "CustomEvent", "DocumentLoadErrorEvent", "ErrorEvent", "Event", "FocusEvent",
                "IDocumentEvent", "IEventListener", "IEventTarget", "InputEvent", "KeyboardEvent",
                "MouseEvent", "UIEvent", "WheelEvent")]),
        ]
        for name, children, foreign, registration in rows:
            with self.subTest(module=name):
                m = modules[name]
                self.assertEqual(children, [c.rpartition(".")[2] for c in m["children"]])
                self.assertEqual(foreign, m["foreign"])
                self.assertEqual(registration, m["registration"])

    def test_iterators_chain_to_the_traversal_they_borrow_from(self):
        got = run_refused(ITRAVERSAL + ".get_Filter", """
            print(repr([error(traversal.INodeIterator._type_of), error(traversal.ITreeWalker._type_of),
                        error(traversal.ITraversal._type_of), error(traversal.INodeFilter._type_of)]))
        """, prelude="import korvex.html, korvex.html.dom.traversal as traversal\n")
        message = MISSING % (ITRAVERSAL, "get_Filter")
        chained = ["TypeError", CHAINED, message]
        self.assertEqual([chained, chained, ["TypeError", message, None], None], got)
        # The borrowed getters check nothing themselves; no walker can reach
        # them, since the factory's result is refused.
        got = run_refused(ITRAVERSAL + ".get_Filter", """
            doc = korvex.html.HTMLDocument()
            print(repr([error(lambda: doc.create_tree_walker(doc)),
                        error(lambda: doc.create_node_iterator(doc, 1))]))
        """, prelude="import korvex.html\n")
        self.assertEqual([chained, chained], got)


if __name__ == "__main__":
    unittest.main()
