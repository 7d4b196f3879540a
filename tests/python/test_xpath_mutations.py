"""XPath, document views and mutation observers through the binding:
evaluation through the stand-in, result and resolver conversions, the
by-reference parameter of the mutation options and their collections."""

import unittest

import korvex.html
import korvex.html.dom as dom
import korvex.html.dom.mutations as mutations
import korvex.html.dom.views as views
import korvex.html.dom.xpath as xpath
from korvex_testing import Handle, TreeCase

DOCUMENT = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndCs_Document_54DAD3F8"
RESULT = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_XPath.BndCs_IXPathRe_D58297E8"
OPTIONS = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Mutations.BndCs_Mutation_B4E80199"
OBSERVER = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Mutations.BndCs_Mutation_BEB7B403"
ANY = xpath.XPathResultType.ANY


class Case(TreeCase):

    @staticmethod
    def tree():
        doc = korvex.html.HTMLDocument()
        body = doc.get_elements_by_tag_name("body")[0]
        p = doc.create_element("p")
        body.append_child(p)
        body.append_child(doc.create_element("p"))
        return doc, p


class XPath(Case):

    def test_evaluate(self):
        result = self.doc.evaluate("//p", self.p, None, ANY, None)
        self.assertIs(xpath.IXPathResult, type(result))
        self.assertIs(xpath.XPathResultType, type(result.result_type))
        self.assertEqual(xpath.XPathResultType.UNORDERED_NODE_ITERATOR, result.result_type)
        self.assertEqual(2, result.snapshot_length)
        first = result.iterate_next()
        self.assertIs(dom.Node, type(first))
        self.assertEqual(self.p, first)
        self.assertEqual("P", result.iterate_next().node_name)
        self.assertIsNone(result.iterate_next())
        self.assertIsNone(result.snapshot_item(-1))
        count = self.doc.evaluate("count(//p)", self.doc, None, xpath.XPathResultType.NUMBER, result)
        self.assertEqual((xpath.XPathResultType.NUMBER, 2.0), (count.result_type, count.number_value))
        self.assertIs(float, type(count.number_value))
        expression = self.doc.create_expression("//body", None)
        self.assertIs(xpath.IXPathExpression, type(expression))
        self.assertEqual(1, expression.evaluate(self.doc, ANY, None).snapshot_length)
        with self.assertRaises(TypeError):
            iter(result)
        with self.assertRaises(TypeError):
            len(result)
        with self.assertRaises(TypeError):
            result.iterate_next(1)

    def test_other_expressions_answer_what_is_queued(self):
        handle = self.kx.new_generic_object("Kxs.Test.XPathResult")
        self.kx.queue(DOCUMENT, "call_000_Evaluate", Handle(handle))
        result = self.doc.evaluate("/html/body", self.doc, None, ANY, None)
        self.assertEqual(0, result.snapshot_length)
        self.assertEqual(['call_000_Evaluate("/html/body", <Korvex.Html.HTMLDocument>, null, 0, null)'],
                         self.calls(DOCUMENT))

    def test_refusals(self):
        result = self.doc.evaluate("//p", self.doc, None, ANY, None)
        rows = [
            (lambda: self.doc.evaluate("//p", self.doc, None, 0, None), TypeError,
             "can't build XPathResultType value from 'int'"),
            (lambda: self.doc.evaluate("//p", self.doc, object(), ANY, None), TypeError,
             "can't build IXPathNSResolver value from 'object'"),
            (lambda: self.doc.evaluate("//p", self.doc, None, ANY, {}), TypeError,
             "unknown variant type"),
            (lambda: result.snapshot_item(2 ** 31), OverflowError,
             "value '2147483648' is out of the INT32 range"),
            (lambda: result.snapshot_item(1.0), TypeError, "integer argument expected, got 'float'"),
            (lambda: xpath.IXPathResult(), TypeError, "type has no available constructor"),
        ]
        self.assertRefusedBeforeCall(rows)

    def test_resolvers(self):
        # A node is a resolver through its interface set: no assignability check.
        self.doc.evaluate("//p", self.doc, self.p, ANY, None)
        self.assertEqual([], self.kx.calls("btp_IsAssignable"))
        self.assertIn("<Korvex.Html.HTMLParagraphElement>", self.calls(DOCUMENT)[0])
        resolver = self.minted("Kxs.Test.NSResolver", xpath.IXPathNSResolver)
        self.kx.clear_calls()
        self.assertEqual(2, self.doc.evaluate("//h:p", self.doc, resolver, ANY, None).snapshot_length)
        self.assertEqual(['Kxs.Test.NSResolver.LookupNamespaceURI("h")'], self.kx.calls("LookupNamespaceURI"))
        self.assertEqual("urn:x", resolver.lookup_namespace_uri("x"))
        # create_ns_resolver gives the node back, as its own registered type.
        self.assertIs(korvex.html.HTMLParagraphElement, type(self.doc.create_ns_resolver(self.p)))
        self.assertNotIn("_additional_interfaces", xpath.IXPathResult.__dict__)


class Views(Case):

    def test_views_chain_through_each_other(self):
        view = self.doc.default_view.default_view
        self.assertIs(views.IAbstractView, type(view))
        self.assertIs(views.IDocumentView, type(view.document))
        self.assertEqual({views.IAbstractView}, views.IDocumentView.__dict__["_additional_interfaces"])
        self.assertNotIn("_additional_interfaces", views.IAbstractView.__dict__)
        with self.assertRaises(AttributeError):
            view.document = None
        for t in (views.IAbstractView, views.IDocumentView):
            with self.assertRaises(TypeError):
                t()


class MutationOptions(Case):

    def test_by_reference_value(self):
        options = mutations.MutationObserverInit()
        options.add("known", "v")
        rows = [
            ([], "known", True, "null"),
            ([None], "known", True, "null"),
            (["old", "more"], "known", True, "<python object>"),
            ([], "missing", False, "null"),
            ([5], "missing", False, "5"),
        ]
        for value, key, found, passed in rows:
            with self.subTest(value=value, key=key):
                before = len(value)
                self.kx.clear_calls()
                self.assertIs(found, options.try_get_value(key, value))
                self.assertEqual(['call_000_TryGetValue("%s", %s)' % (key, passed)], self.calls(OPTIONS))
                self.assertEqual(max(before, 1), len(value))
                # A found value comes out as .NET built it; a missing one as None.
                self.assertEqual(str if found else type(None), type(value[0]))
        with self.assertRaises(TypeError) as caught:
            options.try_get_value("known", ("x",))
        self.assertEqual(("argument should be empty list or list contains default value, not 'tuple'",),
                         caught.exception.args)
        self.kx.raise_on(OPTIONS, "call_000_TryGetValue", "System.Exception", "boom")
        kept = ["kept"]
        with self.assertRaises(RuntimeError):
            options.try_get_value("known", kept)
        self.assertEqual(["kept"], kept)

    def test_a_value_added_is_the_value_found(self):
        options = mutations.MutationObserverInit()
        rows = [("text", "v"), ("empty", ""), ("nul", "a\0b"), ("none", None), ("node", self.p),
                ("int", 7), ("big", 2 ** 40), ("true", True), ("float", 2.5)]
        for key, value in rows:
            options.add(key, value)
        for key, value in rows:
            with self.subTest(key):
                box = []
                self.assertIs(True, options.try_get_value(key, box))
                if isinstance(value, dom.Node):
                    # The node itself, as its most specific wrapper.
                    self.assertIs(korvex.html.HTMLParagraphElement, type(box[0]))
                    self.assertTrue(value.is_same_node(box[0]))
                else:
                    self.assertEqual((type(value), value), (type(box[0]), box[0]))
        del value, box

    def test_dictionary_and_collections(self):
        options = mutations.MutationObserverInit()
        with self.assertRaises(TypeError):
            mutations.MutationObserverInit(1)
        options.add("a", 1)
        options.add("b", None)
        self.assertEqual(["a", "b"], list(options))
        self.assertEqual((2, True, False), (options.count, options.contains_key("a"), options.remove("x")))
        self.assertIs(int, type(options.count))
        self.assertEqual(["a", "b"], list(options.keys))
        generic = "korvex.html._quibex._generic."
        rows = [(options.keys, "_IColWrapper_CBE911FC"), (options.values, "_IColWrapper_F372CE9B"),
                (options.attribute_filter, "_IListWrapper_CBE911FC")]
        for value, name in rows:
            self.assertEqual(generic + name, type(value).__module__ + "." + type(value).__name__)
        for value, echo in ((["id", "class"], 'kind=2 ["id", "class"]'), (("id",), 'kind=3 ["id"]'),
                            ("id", 'kind=3 ["id"]'), (None, "kind=0 null")):
            options.attribute_filter = value
            self.assertEqual("ilist CBE911FC " + echo, self.kx.last_echo())
        with self.assertRaises(TypeError) as caught:
            options.child_list = 1
        self.assertEqual(("can't build bool from 'int'",), caught.exception.args)
        with self.assertRaises(TypeError):
            del options.subtree
        self.assertEqual({"_IterableWrapper"},
                         {t.__name__ for t in mutations.MutationObserverInit.__dict__["_additional_interfaces"]})
        self.assertIs(object, mutations.MutationObserverInit.__base__)  # no base class

    def test_observer(self):
        observer = self.minted("Korvex.Html.Dom.Mutations.MutationObserver", mutations.MutationObserver)
        options = mutations.MutationObserverInit()
        self.kx.clear_calls()
        observer.observe(self.p)
        observer.observe(self.p, None)
        observer.observe(target=self.p, options=options)
        self.assertEqual(["call_000_Observe", "call_001_Observe", "call_001_Observe"],
                         [c.split("(")[0] for c in self.calls(OBSERVER)])
        with self.assertRaises(TypeError) as caught:
            observer.observe(self.p, {})
        self.assertEqual(2, len(caught.exception.args[0]))
        self.assertEqual("can't build MutationObserverInit value from 'dict'", caught.exception.args[0][1])
        records = observer.take_records()
        self.assertEqual("_IListWrapper_A3300E19", type(records).__name__)
        for t in (mutations.MutationObserver, mutations.MutationRecord):
            with self.assertRaises(TypeError):
                t()
        self.assertEqual("korvex.html.dom", mutations.__package__)


if __name__ == "__main__":
    unittest.main()
