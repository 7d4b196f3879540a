"""Building, visiting and walking Markdown syntax trees: the factory's overload
groups and the trees it builds, the visitor's groups and raw keywords, the
cursors with their filters, and what a refused binding does to them."""

import unittest

import korvex.html.toolkit.markdown.syntax as syntax
import korvex.html.toolkit.markdown.syntax.extensions as extensions
import korvex.html.toolkit.markdown.syntax.text as text
from korvex_testing import CHAINED, MISSING, MarkdownTreeCase, check_init_failure, run_example, run_refused

SYNTAX = "BndNs_Korvex.BndNs_Html.BndNs_Toolkit.BndNs_Markdown.BndNs_Syntax."
FACTORY = SYNTAX + "BndCs_Markdown_8F6198E5"
VISITOR = SYNTAX + "BndCs_Markdown_073E625E"
FILTER = SYNTAX + "BndCs_Markdown_73410C2C"
TRAVERSAL = SYNTAX + "BndCs_Traversa_7DC151EA"
WALKER = SYNTAX + "BndCs_TreeWalk_4DC710F1"
TREE = SYNTAX + "BndCs_Markdown_E5950A59"
NET = "Korvex.Html.Toolkit.Markdown.Syntax."
TEST_FILTER = "Kxs.Test.MarkdownNodeFilter"
ACCEPT, REJECT, SKIP = 1, 2, 3


class Case(MarkdownTreeCase):

    def setUp(self):
        super().setUp()
        self.source = text.SourceText.from_address("# title")
        self.span = text.TextSpan(2, 5)
        self.live = self.kx.live_handles()

    def assertRefusedByTheParser(self, call):
        """The argument parser's TypeError (its wording is the interpreter's), no call."""
        self.kx.clear_calls()
        with self.assertRaises(TypeError):
            call()
        self.assertEqual([], self.kx.calls("call_"))


class Factory(Case):

    def test_where_arguments_land(self):
        f, src, span, token = self.factory, self.source, self.span, self.token()
        source, tok = "<%sText.SourceText>" % NET, "<%sMarkdownSyntaxToken>" % NET
        rows = [
            (lambda: f.whitespace(), "call_000_Whitespace()"),
            (lambda: f.whitespace(3), "call_001_Whitespace(3)"),
            (lambda: f.whitespace(src), "call_002_Whitespace(%s)" % source),
            (lambda: f.whitespace(src, span), "call_003_Whitespace(%s, <%sText.TextSpan>)" % (source, NET)),
            (lambda: f.whitespace(None), "call_002_Whitespace(null)"),
            (lambda: f.text(None), "call_000_Text(null)"),
            (lambda: f.text(src), "call_001_Text(%s)" % source),
            (lambda: f.text(source=src, span=span), "call_002_Text(%s, <%sText.TextSpan>)" % (source, NET)),
            (lambda: f.emphasis(syntax.Emphasis.STRONG), "call_000_Emphasis(1)"),
            (lambda: f.escaped_character("*"), "call_000_EscapedCharacter('*')"),
            (lambda: f.auto_link(None, None, None, True), "call_001_AutoLink(null, null, null, true)"),
            (lambda: f.inline_image("alt", "href", "title"), 'call_000_InlineImage("alt", "href", "title")'),
            (lambda: f.inline_link("text", "url", "title"), 'call_001_InlineLink("text", "url", "title")'),
            (lambda: f.list_item_marker(None), "call_001_ListItemMarker(null)"),
            (lambda: f.list_item_marker(token), "call_001_ListItemMarker(%s)" % tok),
            (lambda: f.list_item_marker(None, None), "call_000_ListItemMarker(null, null)"),
            (lambda: f.link_title("t"), 'call_002_LinkTitle("t")'),
            (lambda: f.link_title(), "call_000_LinkTitle()"),
            (lambda: f.code_span(2), "call_000_CodeSpan(2)"),
            (lambda: f.code_span(), "call_001_CodeSpan()"),
            (lambda: f.html_fragment(), "call_001_HTMLFragment()"),
            (lambda: f.indented_code(), "call_000_IndentedCode()"),
            (lambda: f.link_destination(), "call_000_LinkDestination()"),
        ]
        for call, logged in rows:
            with self.subTest(logged):
                self.assertEqual([logged], self.landed(FACTORY, call))

    def test_what_no_overload_takes(self):
        f = self.factory
        failures = self.group_failures(lambda: f.whitespace("  "))
        self.assertEqual(4, len(failures))
        self.assertEqual("integer argument expected, got 'str'", failures[1])
        self.assertEqual("value '2147483648' is out of the INT32 range",
                         self.group_failures(lambda: f.whitespace(2 ** 31))[1])
        self.assertEqual(["can't build Emphasis value from 'int'", "can't build MarkdownSyntaxToken value from "
                          "'int'"], self.group_failures(lambda: f.emphasis(1)))
        for value in ("**", "\U0001F600"):
            with self.subTest(value=value):
                failures = self.group_failures(lambda: f.escaped_character(value))
                self.assertEqual(["string must contain one UTF-16 code unit",
                                  "can't build SourceText value from 'str'"], failures)
        self.assertEqual(3, len(self.group_failures(lambda: f.code_span(None))))
        failures = self.group_failures(lambda: f.auto_link(None, None, None, 1))
        self.assertEqual("can't build bool from 'int'", failures[1])
        self.assertEqual(2, len(failures))
        self.assertRefusedBeforeCall([
            (lambda: f.ordered_list_item(2 ** 31), OverflowError, "value '2147483648' is out of the INT32 range"),
            (lambda: f.link_label(5), TypeError, "can't build String from 'int'"),
            (lambda: f.block_proxy(5), TypeError, "can't build MarkdownSyntaxNode value from 'int'"),
        ])
        self.assertRefusedByTheParser(lambda: f.empty_line(1))

    def test_a_count_beyond_memory_fails_as_an_allocation(self):
        f, most = self.factory, 2 ** 31 - 1
        for name, call in [("whitespace", lambda: f.whitespace(most)),
                           ("code_span", lambda: f.code_span(most)),
                           ("indented_code", lambda: f.indented_code(most))]:
            with self.subTest(name):
                with self.assertRaises(RuntimeError) as caught:
                    call()
                self.assertEqual(("Proxy error(System.OutOfMemoryException): "
                                  "Exception of type 'System.OutOfMemoryException' was thrown.",),
                                 caught.exception.args)

    def test_results_are_of_the_declared_type_only(self):
        f = self.factory
        rows = [
            (f.list_item_marker(self.token("-")), syntax.ListItemMarker, syntax.UnorderedListItemMarker),
            (f.list_item_marker(self.token("1"), self.token(".")), syntax.ListItemMarker,
             syntax.OrderedListItemMarker),
            (f.escaped_character("*"), syntax.TextSyntaxNode, syntax.EscapedCharacterSyntaxNode),
            (f.unordered_list_item("-"), syntax.ListItemSyntaxNode, syntax.ListItemSyntaxNode),
            (f.new_line_trivia(), syntax.WhitespaceSyntaxNode, syntax.WhitespaceSyntaxNode),
            (f.empty_line(), syntax.EmptyLineSyntaxNode, syntax.EmptyLineSyntaxNode),
            (f.hugo_short_code(None, None, None), extensions.HugoShortCodeSyntaxNode,
             extensions.HugoShortCodeSyntaxNode),
        ]
        for node, declared, dotnet in rows:
            with self.subTest(declared=declared.__name__):
                self.assertIs(declared, type(node))
                cast = dotnet._cast_as(node)
                self.assertEqual(1, cast.status)
                self.assertIs(dotnet, type(cast.value))
        self.kx.queue(FACTORY, "call_000_Paragraph", None)
        self.assertIsNone(f.paragraph())

    def test_a_built_document_writes_back(self):
        f, tree = self.factory, self.tree
        tree.append_child(f.atx_heading("Shopping", 2))
        tree.append_child(f.new_line_trivia())
        paragraph = tree.append_child(f.paragraph())
        paragraph.append_child(f.text("See "))
        paragraph.append_child(f.inline_link("the list", "list.md", ""))
        paragraph.append_child(f.escaped_character("*"))
        tree.append_child(f.new_line_trivia())
        items = tree.append_child(f.unordered_list())
        for what in ("bread", "milk"):
            item = items.append_child(f.unordered_list_item("-"))
            item.append_child(f.text(what))
            item.append_child(f.new_line_trivia())
        tree.append_child(f.whitespace(3))
        tree.append_child(f.text(self.source, self.span))
        self.assertEqual("## Shopping\nSee [the list](list.md)\\*\n- bread\n- milk\n   title", self.written(tree))
        # Nodes handed to the factory become the new node's children.
        heading = f.atx_heading(self.token("###"), self.token(" moved"))
        self.assertEqual("### moved", self.written(heading))

    def test_dotnet_refusals_come_back_as_the_error_bridge_sets_them(self):
        rows = [
            (lambda: self.factory.atx_heading("x", 7), "System.ArgumentOutOfRangeException"),
            (lambda: self.factory.whitespace(-1), "System.ArgumentOutOfRangeException"),
            (lambda: self.factory.text(None), "System.ArgumentNullException"),
        ]
        for call, name in rows:
            with self.subTest(name):
                with self.assertRaises(RuntimeError) as caught:
                    call()
                self.assertIn(name, str(caught.exception))

    def test_every_read_of_the_factory_is_a_new_object(self):
        first, second = self.tree.syntax_factory, self.tree.syntax_factory
        self.assertIsNot(first, second)
        self.assertIs(syntax.MarkdownSyntaxFactory, type(second))
        with self.assertRaises(TypeError) as caught:
            syntax.MarkdownSyntaxFactory()
        self.assertEqual(("type has no available constructor",), caught.exception.args)


class Visitor(Case):

    def setUp(self):
        super().setUp()
        f = self.factory
        self.paragraph = self.tree.append_child(f.paragraph())
        self.paragraph.append_child(f.text("a"))
        self.tree.append_child(f.thematic_break(self.token("---")))
        self.visitor = self.minted(NET + "MarkdownSyntaxVisitor", syntax.MarkdownSyntaxVisitor)
        self.live = self.kx.live_handles()

    def cast(self, cls, node):
        return cls._cast_to(node).value

    def test_groups_choose_by_the_class_of_the_argument(self):
        v, f = self.visitor, self.factory
        para = "<%sParagraphSyntaxNode>" % NET
        tree = "<%sMarkdownSyntaxTree>" % NET
        rows = [
            (lambda: v.visit(self.tree), "call_000_Visit(%s)" % tree),
            (lambda: v.visit(self.paragraph), "call_001_Visit(%s)" % para),
            (lambda: v.visit(None), "call_000_Visit(null)"),
            (lambda: v.visit(node=self.tree), "call_001_Visit(%s)" % tree),
            (lambda: v.visit_list(f.ordered_list()), "call_001_VisitList(<%sOrderedListSyntaxNode>)" % NET),
            (lambda: v.visit_list(f.unordered_list()), "call_000_VisitList(<%sUnorderedListSyntaxNode>)" % NET),
            (lambda: v.visit_line_break(f.soft_break(self.source, self.span)),
             "call_000_VisitLineBreak(<%sSoftBreakSyntaxNode>)" % NET),
            (lambda: v.visit_line_break(f.hard_break(None, self.source, self.span)),
             "call_001_VisitLineBreak(<%sHardBreakSyntaxNode>)" % NET),
            (lambda: v.visit_link(f.auto_link(None, None, None)), "call_001_VisitLink(<%sAutoLinkSyntaxNode>)" % NET),
            (lambda: v.visit_syntax_node(self.tree), "call_000_VisitSyntaxNode(%s)" % tree),
        ]
        for call, logged in rows:
            with self.subTest(logged):
                self.assertEqual([logged], self.landed(VISITOR, call))
        # The paragraph reached the node overload after the tree converter asked .NET.
        self.kx.clear_calls()
        v.visit(self.paragraph)
        self.assertEqual(["btp_IsAssignable"], self.calls(TREE))
        self.assertEqual(["can't build %s value from '%s'" % (cls, syntax.ParagraphSyntaxNode.__module__ +
                                                              ".ParagraphSyntaxNode")
                          for cls in ("UnorderedListSyntaxNode", "OrderedListSyntaxNode")],
                         self.group_failures(lambda: v.visit_list(self.cast(syntax.ParagraphSyntaxNode,
                                                                                self.paragraph))))

    def test_keywords_are_the_dotnet_parameter_names(self):
        v, f = self.visitor, self.factory
        rule = f.thematic_break(None)
        self.assertIsNone(v.visit_thematic_break(heading=rule))
        self.assertIsNone(v.visit_empty_line(text_line=f.empty_line()))
        self.assertIsNone(v.visit_code_span(code_span=f.code_span()))
        self.assertRefusedByTheParser(lambda: v.visit_thematic_break(node=rule))
        self.assertRefusedBeforeCall([
            (lambda: v.visit_text(5), TypeError, "can't build TextSyntaxNode value from 'int'"),
        ])

    def test_the_visitor_records_what_it_visits(self):
        self.visitor.visit(self.tree)
        self.assertEqual("MarkdownSyntaxTree ParagraphSyntaxNode TextSyntaxNode ThematicBreakSyntaxNode "
                         "MarkdownSyntaxToken", str(self.visitor))
        self.visitor.visit_paragraph(self.cast(syntax.ParagraphSyntaxNode, self.paragraph))
        self.assertTrue(str(self.visitor).endswith(" ParagraphSyntaxNode"))

    def test_accept_and_the_visitor_class(self):
        self.assertEqual(["call_000_Accept(null)"],
                         self.landed(SYNTAX + "BndCs_Markdown_ABCAC11D", lambda: self.paragraph.accept(None)))
        self.assertIsNone(self.paragraph.accept(self.visitor))
        self.assertRefusedBeforeCall([
            (lambda: self.paragraph.accept(42), TypeError, "can't build MarkdownSyntaxVisitor value from 'int'"),
            (syntax.MarkdownSyntaxVisitor, TypeError, "type has no available constructor"),
        ])
        self.assertFalse(syntax.MarkdownSyntaxVisitor._is_assignable(object()))
        with self.assertRaises(TypeError):
            type("Mine", (syntax.MarkdownSyntaxVisitor,), {})


class Traversal(Case):

    def setUp(self):
        super().setUp()
        f = self.factory
        self.heading = self.tree.append_child(f.atx_heading("a"))   # a token and a text below
        self.paragraph = self.tree.append_child(f.paragraph())
        self.paragraph.append_child(f.text("b"))
        self.filter = self.minted(NET + "MarkdownSyntaxNodeFilter", syntax.MarkdownSyntaxNodeFilter)
        self.live = self.kx.live_handles()

    def answers(self, *answers):
        for a in answers:
            self.kx.queue(TEST_FILTER, "AcceptNode", a)

    def asked(self):
        return [c.partition("(")[2][:-1] for c in self.kx.calls(TEST_FILTER)]

    def kinds(self, nodes):
        """The .NET class names (short) of the nodes; None for no node."""
        return [None if n is None else str(n).rpartition(".")[2] for n in nodes]

    def test_filter_constants_and_answers(self):
        f = syntax.MarkdownSyntaxNodeFilter
        self.assertEqual((ACCEPT, REJECT, SKIP), (f.FILTER_ACCEPT, f.FILTER_REJECT, f.FILTER_SKIP))
        self.kx.clear_calls()
        first, second = f.ANY, f.ANY
        self.assertIsNot(first, second)
        self.assertEqual(["getsa_Any()", "getsa_Any()"], self.calls(FILTER))
        self.kx.queue(FILTER, "getsa_FILTER_SKIP", 0xFFFF)
        self.assertEqual(-1, f.FILTER_SKIP)
        self.kx.queue(FILTER, "call_000_AcceptNode", 0xFFFF)
        self.assertEqual(-1, self.filter.accept_node(self.paragraph))
        self.kx.queue(FILTER, "call_000_AcceptNode", 1)
        self.kx.clear_calls()
        self.assertEqual(1, self.filter.accept_node(n=None))
        self.assertEqual(["call_000_AcceptNode(null)"], self.calls(FILTER))
        self.answers(SKIP)
        self.assertEqual(SKIP, self.filter.accept_node(self.heading))
        self.assertRefusedBeforeCall([
            (lambda: self.filter.accept_node(5), TypeError, "can't build MarkdownSyntaxNode value from 'int'"),
        ])
        self.assertRefusedByTheParser(lambda: self.filter.accept_node(self.heading, None))
        for cls in (syntax.MarkdownSyntaxNodeFilter, syntax.Traversal, syntax.NodeIterator, syntax.TreeWalker):
            with self.subTest(cls.__name__):
                with self.assertRaises(TypeError) as caught:
                    cls()
                self.assertEqual(("type has no available constructor",), caught.exception.args)

    def test_an_iterator_shows_the_accepted_nodes(self):
        it = self.tree.create_node_iterator(syntax.MarkdownSyntaxNodeFilter.ANY)
        self.assertTrue(it.pointer_before_reference_node)
        seen = []
        node = it.next_node()
        while node is not None:
            self.assertIs(syntax.MarkdownSyntaxNode, type(node))
            seen.append(node)
            node = it.next_node()
        self.assertEqual(["MarkdownSyntaxTree", "AtxHeadingSyntaxNode", "MarkdownSyntaxToken", "TextSyntaxNode",
                          "ParagraphSyntaxNode", "TextSyntaxNode"], self.kinds(seen))
        self.assertIs(False, it.pointer_before_reference_node)
        self.assertEqual("TextSyntaxNode", self.kinds([it.previous_node()])[0])
        self.assertIs(True, it.pointer_before_reference_node)
        with self.assertRaises(TypeError):
            iter(it)
        # A filtered iterator over the heading: the token is refused, the text shown.
        it = self.tree.create_node_iterator(self.heading, self.filter)
        self.kx.clear_calls()
        self.answers(SKIP, REJECT, ACCEPT)
        self.assertEqual(["TextSyntaxNode"], self.kinds([it.next_node()]))
        self.assertEqual(["AtxHeadingSyntaxNode", "MarkdownSyntaxToken", "TextSyntaxNode"], self.asked())
        self.assertEqual("AtxHeadingSyntaxNode", self.kinds([it.root])[0])
        self.assertIs(syntax.MarkdownSyntaxNodeFilter, type(it.filter))
        self.assertIsNone(self.tree.create_node_iterator(self.tree).filter)

    def test_a_walker_skips_and_rejects_as_its_filter_answers(self):
        w = self.tree.create_tree_walker(self.filter)
        # The heading is skipped (its children take its place) and its token rejected.
        self.answers(SKIP, REJECT, ACCEPT, ACCEPT)
        self.assertEqual("TextSyntaxNode", self.kinds([w.first_child()])[0])
        self.assertEqual(["AtxHeadingSyntaxNode", "MarkdownSyntaxToken", "TextSyntaxNode", "ParagraphSyntaxNode"],
                         self.asked())
        self.assertEqual("TextSyntaxNode", self.kinds([w.current_node])[0])
        # From the text, the shown parent is the tree (the heading is skipped again).
        self.answers(SKIP, SKIP, REJECT, ACCEPT, ACCEPT)
        self.assertEqual("ParagraphSyntaxNode", self.kinds([w.next_sibling()])[0])
        any_walker = self.tree.create_tree_walker(syntax.MarkdownSyntaxNodeFilter.ANY)
        moves = [any_walker.last_child(), any_walker.first_child(), any_walker.parent_node(),
                 any_walker.previous_sibling(), any_walker.next_node(), any_walker.previous_node()]
        self.assertEqual(["ParagraphSyntaxNode", "TextSyntaxNode", "ParagraphSyntaxNode", "AtxHeadingSyntaxNode",
                          "MarkdownSyntaxToken", "AtxHeadingSyntaxNode"], self.kinds(moves))
        self.assertIsNone(self.tree.create_tree_walker(self.paragraph).previous_sibling())

    def test_current_node_is_the_one_setter(self):
        w = self.tree.create_tree_walker(self.tree)
        self.kx.clear_calls()
        w.current_node = self.paragraph
        self.assertEqual(["set_CurrentNode(<%sParagraphSyntaxNode>)" % NET], self.calls(WALKER))
        self.assertEqual(["set_CurrentNode(null)"],
                         self.landed(WALKER, lambda: setattr(w, "current_node", None)))
        self.assertRefusedBeforeCall([
            (lambda: setattr(w, "current_node", 5), TypeError, "can't build MarkdownSyntaxNode value from 'int'"),
        ], reached="CurrentNode")
        self.kx.clear_calls()
        with self.assertRaises(TypeError):
            del w.current_node
        self.assertEqual([], self.calls(WALKER))
        for name in ("root", "filter"):
            with self.subTest(name):
                with self.assertRaises(AttributeError):
                    setattr(w, name, None)
        it = self.tree.create_node_iterator(self.tree)
        for name in ("reference_node", "pointer_before_reference_node"):
            with self.subTest(name):
                with self.assertRaises(AttributeError):
                    setattr(it, name, None)

    def test_with_disposes_once_and_never_suppresses(self):
        walker = self.tree.create_tree_walker(None)
        self.kx.clear_calls()
        with self.assertRaises(KeyError):
            with walker as w:
                self.assertIs(walker, w)
                raise KeyError("inside")
        self.assertEqual(1, len(self.kx.calls("Dispose")))
        self.assertIsNone(walker.__exit__(None, None, None, 4))
        with self.assertRaises(TypeError):
            walker.__exit__(kind=None)
        # The handle is kept: the disposed walker still answers.
        self.assertEqual(["ParagraphSyntaxNode"], self.kinds([walker.last_child()]))


class RefusedBindings(unittest.TestCase):

    def test_a_refused_filter_getter_disables_the_three_cursors(self):
        got = run_refused(TRAVERSAL + ".get_Filter", """
            tree = syntax.MarkdownSyntaxTree()
            live = kx.live_handles()
            print(repr([error(syntax.Traversal._type_of), error(syntax.NodeIterator._type_of),
                        error(syntax.TreeWalker._type_of), error(tree.create_node_iterator, None),
                        error(tree.create_tree_walker, tree), kx.live_handles() - live,
                        type(syntax.MarkdownSyntaxNodeFilter.ANY).__name__]))
        """, prelude="import korvex.html.toolkit.markdown.syntax as syntax\n")
        message = MISSING % (TRAVERSAL, "get_Filter")
        chained = ["TypeError", CHAINED, message]
        self.assertEqual([["TypeError", message, None], chained, chained, chained, chained, 0,
                          "MarkdownSyntaxNodeFilter"], got)

    def test_a_refused_factory_binding_fails_every_read_of_the_factory(self):
        got = run_refused(FACTORY + ".call_000_TaskListItem", """
            tree = syntax.MarkdownSyntaxTree()
            live = kx.live_handles()
            print(repr([error(lambda: tree.syntax_factory), kx.live_handles() - live,
                        error(syntax.MarkdownSyntaxFactory._type_of)]))
        """, prelude="import korvex.html.toolkit.markdown.syntax as syntax\n")
        message = MISSING % (FACTORY, "call_000_TaskListItem")
        self.assertEqual([["TypeError", message, None], 0, ["TypeError", message, None]], got)

    def test_a_failed_constant_installer_fails_the_import(self):
        check_init_failure(
            self, "-1020:korvex.html.toolkit.markdown.syntax.MarkdownSyntaxNodeFilter,FILTER_SKIP",
            "Type initialization internal error (-1020) <korvex.html.toolkit.markdown.syntax."
            "MarkdownSyntaxNodeFilter,FILTER_SKIP>", "korvex.html.toolkit.markdown.syntax")


class Example(unittest.TestCase):

    def test_markdown_factory_runs(self):
        out = run_example("markdown_factory.py")
        self.assertIn("walked:  17 nodes below the tree", out)
        self.assertIn("title:   Shopping, 1 tag(s)", out)
        self.assertIn("written: '## Shopping\\nSee [the shop](https://example.org)\\n- bread\\n- milk\\n'",
                      out)


if __name__ == "__main__":
    unittest.main()
