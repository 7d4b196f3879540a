"""The Markdown parse road through the binding: the parser's overload
groups, navigation and editing of the syntax tree, trivia, the tree's and
the writer's groups, writing back to files and Python streams, and the
initialisations of the toolkit modules."""

import enum
import io
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

import korvex.html
import korvex.html.toolkit as toolkit
import korvex.html.toolkit.markdown as markdown
import korvex.html.toolkit.markdown.syntax as syntax
import korvex.html.toolkit.markdown.syntax.parser as parser
import korvex.html.toolkit.markdown.syntax.text as text
from korvex_testing import (API_DIR, BINDGEN, CHAINED, ELEMENTS, MISSING, HandleCase,
                            clean_environment, probe_import, run_example, run_refused)

SYNTAX = "BndNs_Korvex.BndNs_Html.BndNs_Toolkit.BndNs_Markdown.BndNs_Syntax."
PARSER = SYNTAX + "BndNs_Parser.BndCs_Markdown_14DB830E"
NODE = SYNTAX + "BndCs_Markdown_ABCAC11D"
NODE_LIST = SYNTAX + "BndCs_NodeList_8FF997F4"
SOURCE_TEXT = SYNTAX + "BndNs_Text.BndCs_SourceTe_263FCDEE"
TREE = SYNTAX + "BndCs_Markdown_E5950A59"
TRIVIA = SYNTAX + "BndCs_TriviaCo_C2A2105C"
WRITER = SYNTAX + "BndCs_Markdown_E0E42198"

# The node classes of the toy dialect, most specific first.
KINDS = [syntax.AtxHeadingSyntaxNode, syntax.EmptyLineSyntaxNode, syntax.ParagraphSyntaxNode,
         syntax.UnorderedListSyntaxNode, syntax.ListItemSyntaxNode, syntax.FencedCodeBlockSyntaxNode,
         syntax.WhitespaceSyntaxNode, syntax.TextSyntaxNode, syntax.UnorderedListItemMarker,
         syntax.MarkdownSyntaxToken]


def kind_of(node):
    """The first class of KINDS the node casts to."""
    for cls in KINDS:
        if cls._cast_as(node).status == 1:
            return cls
    return None


SOURCE = "# a\n\ntext\nmore\n- one\n-  two\n```py\ncode\n```\nend"


class Case(HandleCase):

    def setUp(self):
        super().setUp()
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        self.parser = parser.MarkdownParser()
        self.live = self.kx.live_handles()

    def path(self, name):
        return os.path.join(self.tmp.name, name)

    def written(self, node):
        """What a writer over a Python stream gets from node.write_to."""
        out = io.BytesIO()
        with syntax.MarkdownTextWriter(out) as writer:
            node.write_to(writer)
        return out.getvalue().decode("utf-8")

    def group_failures(self, call):
        with self.assertRaises(TypeError) as caught:
            call()
        self.assertEqual(1, len(caught.exception.args))
        return caught.exception.args[0]


class MainRoad(Case):

    def test_parse_walk_and_write_back(self):
        tree = self.parser.parse("# a\n\ntext")
        self.assertIs(syntax.MarkdownSyntaxTree, type(tree))
        walked, node = [], tree.first_child
        while node is not None:
            self.assertIs(syntax.MarkdownSyntaxNode, type(node))
            walked.append(node)
            node = node.next_sibling
        expected = [syntax.AtxHeadingSyntaxNode, syntax.EmptyLineSyntaxNode, syntax.ParagraphSyntaxNode]
        self.assertEqual(expected, [kind_of(n) for n in walked])
        cast = syntax.ParagraphSyntaxNode._cast_as(walked[2])
        self.assertEqual(1, cast.status)
        self.assertIs(syntax.ParagraphSyntaxNode, type(cast.value))
        self.assertEqual((0, None), (syntax.ParagraphSyntaxNode._cast_as(walked[0]).status,
                                     syntax.ParagraphSyntaxNode._cast_as(walked[0]).value))
        self.assertEqual("# a\n\ntext", self.written(tree))
        self.assertEqual("text", self.written(walked[2]))

    def test_every_block_of_the_toy_dialect_writes_back_unchanged(self):
        tree = self.parser.parse(SOURCE)
        self.assertEqual(SOURCE, self.written(tree))
        blocks = list(tree.child_nodes())
        expected = [syntax.AtxHeadingSyntaxNode, syntax.EmptyLineSyntaxNode,
                    syntax.ParagraphSyntaxNode, syntax.UnorderedListSyntaxNode,
                    syntax.FencedCodeBlockSyntaxNode, syntax.ParagraphSyntaxNode]
        self.assertEqual(len(expected), len(blocks))
        self.assertEqual(expected, [kind_of(b) for b in blocks])
        items = blocks[3].child_nodes()
        self.assertEqual(2, items.count)
        self.assertEqual("-  two\n", self.written(items.get(1)))

    def test_save_to_a_path_and_a_stream_and_parse_them_again(self):
        tree = self.parser.parse(SOURCE)
        path = self.path("doc.md")
        tree.save(path)
        with open(path, encoding="utf-8") as f:
            self.assertEqual(SOURCE, f.read())
        self.assertEqual(SOURCE, self.written(self.parser.parse_file(path)))
        out = io.BytesIO()
        tree.save(out)
        self.assertEqual(SOURCE.encode(), out.getvalue())
        with open(path, "rb") as f:
            self.assertEqual(SOURCE, self.written(self.parser.parse(f)))

    def test_edits_show_in_what_is_written(self):
        tree = self.parser.parse("# a\n\ntext\n")
        heading, blank, paragraph = tree.child_nodes()
        moved = tree.append_child(heading)
        self.assertIs(syntax.MarkdownSyntaxNode, type(moved))
        self.assertEqual("\ntext\n# a\n", self.written(tree))
        self.assertEqual(3, tree.child_nodes().count)
        tree.remove_child(blank)
        self.assertIsNone(blank.parent)
        self.assertEqual("text\n# a\n", self.written(tree))
        tree.insert_before(blank, None)
        self.assertEqual("text\n# a\n\n", self.written(tree))
        old = tree.replace_child(blank, paragraph)
        self.assertIsNone(old.parent)
        self.assertEqual("\n# a\n", self.written(tree))
        # The library's own refusals arrive as the proxy error.
        with self.assertRaises(RuntimeError) as caught:
            tree.remove_child(paragraph)
        self.assertIn("System.ArgumentException", str(caught.exception))
        with self.assertRaises(RuntimeError) as caught:
            heading.append_child(tree)
        self.assertIn("System.InvalidOperationException", str(caught.exception))


class Parser(Case):

    def test_parse_overloads(self):
        with open(self.path("t.md"), "w") as f:
            f.write("x")
        binary = open(self.path("t.md"), "rb")
        self.addCleanup(binary.close)
        rows = [
            ("a str", lambda: self.parser.parse("# a"), 'call_001_Parse("# a")'),
            ("content keyword", lambda: self.parser.parse(content=""), 'call_001_Parse("")'),
            ("bytes stream", lambda: self.parser.parse(io.BytesIO(b"- x")), "call_000_Parse(<python object>)"),
            ("binary file", lambda: self.parser.parse(binary), "call_000_Parse(<python object>)"),
        ]
        for label, call, logged in rows:
            with self.subTest(label):
                self.kx.clear_calls()
                tree = call()
                self.assertIs(syntax.MarkdownSyntaxTree, type(tree))
                self.assertEqual([logged], self.calls(PARSER))
        # None goes to the stream overload, never to the content one.
        self.kx.clear_calls()
        with self.assertRaises(RuntimeError):
            self.parser.parse(None)
        self.assertEqual(["call_000_Parse(null)"], self.calls(PARSER))

    def test_what_neither_overload_takes(self):
        text_file = open(self.path("t.md"), "w")
        self.addCleanup(text_file.close)
        rows = [
            ("text file", text_file, "_io.TextIOWrapper"),
            ("text stream", io.StringIO("x"), "_io.StringIO"),
            ("bytes", b"# a", "bytes"),
            ("int", 5, "int"),
        ]
        for label, value, name in rows:
            with self.subTest(label):
                self.kx.clear_calls()
                self.assertEqual(["can't build Stream from '%s'" % name, "can't build String from '%s'" % name],
                                 self.group_failures(lambda: self.parser.parse(value)))
                self.assertEqual([], self.calls(PARSER))
        failures = self.group_failures(lambda: self.parser.parse(stream="# a"))
        self.assertEqual("can't build Stream from 'str'", failures[0])
        self.assertEqual(2, len(failures))

    def test_parse_file_takes_a_str_only(self):
        self.kx.clear_calls()
        with self.assertRaises(TypeError) as caught:
            self.parser.parse_file(pathlib.Path(self.path("t.md")))
        self.assertEqual(("can't build String from '%s'" % type(pathlib.Path("x")).__name__,),
                         caught.exception.args)
        self.assertEqual([], self.calls(PARSER))
        with self.assertRaises(RuntimeError) as caught:
            self.parser.parse_file(self.path("missing.md"))
        self.assertIn("System.IO.FileNotFoundException", str(caught.exception))

    def test_constructors_of_the_parser_module(self):
        with self.assertRaises(TypeError):
            parser.MarkdownParser(1)
        for cls in (parser.MarkdownBlockParser, parser.MarkdownInlineSyntaxParser,
                    parser.MarkdownSyntaxExtension, parser.IMarkdownParserBuilder):
            with self.subTest(cls.__name__):
                with self.assertRaises(TypeError) as caught:
                    cls()
                self.assertEqual(("type has no available constructor",), caught.exception.args)

    def test_velbase_unimportable_fails_the_stream_overload_with_its_error(self):
        got = run_refused("", """
            sys.modules["korvex.velbase"] = None
            p = parser.MarkdownParser()
            try:
                p.parse(object())
            except TypeError as e:
                failures = e.args[0]
            tree = p.parse("# a")
            print(repr([failures[0], failures[1], type(tree).__name__]))
        """, prelude="import sys, korvex.html.toolkit.markdown.syntax.parser as parser\n")
        self.assertIn("korvex.velbase", got[0])
        self.assertEqual(["can't build String from 'object'", "MarkdownSyntaxTree"], got[1:])


class NodeCore(Case):

    def setUp(self):
        super().setUp()
        self.tree = self.parser.parse("# a\n\ntext\n")
        self.live = self.kx.live_handles()
        self.kx.clear_calls()

    def test_navigation_gives_the_declared_type_or_none(self):
        tree = self.tree
        heading = tree.first_child
        rows = [
            ("root parent", tree.parent, None),
            ("first child", heading, syntax.MarkdownSyntaxNode),
            ("last child", tree.last_child, syntax.MarkdownSyntaxNode),
            ("first previous", heading.previous_sibling, None),
            ("last next", tree.last_child.next_sibling, None),
            ("next", heading.next_sibling, syntax.MarkdownSyntaxNode),
            ("parent", heading.parent, syntax.MarkdownSyntaxNode),
            ("tree", heading.get_syntax_tree(), syntax.MarkdownSyntaxTree),
            ("list item", tree.child_nodes().get(0), syntax.MarkdownSyntaxNode),
            ("iteration", next(iter(tree.child_nodes())), syntax.MarkdownSyntaxNode),
        ]
        for label, got, cls in rows:
            with self.subTest(label):
                if cls is None:
                    self.assertIsNone(got)
                else:
                    self.assertIs(cls, type(got))
        self.assertIs(syntax.MarkdownSyntaxTree, type(syntax.MarkdownSyntaxTree().get_syntax_tree()))
        self.tree.remove_child(heading)
        self.assertIsNone(heading.get_syntax_tree())

    def test_node_list(self):
        children = self.tree.child_nodes()
        self.assertEqual(3, children.count)
        self.assertEqual(3, len(list(children)))
        with self.assertRaises(TypeError):
            len(children)
        with self.assertRaises(TypeError):
            children[0]
        self.assertRefusedBeforeCall([
            (lambda: children.get(2 ** 31), OverflowError, "value '2147483648' is out of the INT32 range"),
            (lambda: children.get("0"), TypeError, "integer argument expected, got 'str'"),
        ])
        with self.assertRaises(RuntimeError):
            children.get(3)
        for cls in (syntax.MarkdownSyntaxNode, syntax.MarkdownSyntaxToken, syntax.NodeList):
            with self.subTest(cls.__name__):
                with self.assertRaises(TypeError) as caught:
                    cls()
                self.assertEqual(("type has no available constructor",), caught.exception.args)

    def test_node_arguments(self):
        node = self.tree.first_child
        rows = [
            (lambda: node.append_child(5), TypeError, "can't build MarkdownSyntaxNode value from 'int'"),
            (lambda: node.insert_before(node, "x"), TypeError, "can't build MarkdownSyntaxNode value from 'str'"),
            (lambda: node.accept(5), TypeError, "can't build MarkdownSyntaxVisitor value from 'int'"),
            (lambda: node.write_to(io.BytesIO()), TypeError, "can't build MarkdownTextWriter value from '_io.BytesIO'"),
            (lambda: self.tree.accept(node), TypeError, "can't build MarkdownSyntaxVisitor value from "
                                                          "'korvex.html.toolkit.markdown.syntax.MarkdownSyntaxNode'"),
        ]
        self.assertRefusedBeforeCall(rows)

    def test_tokens(self):
        heading = self.tree.first_child
        token = syntax.MarkdownSyntaxToken._cast_to(heading.first_child).value
        self.assertIs(syntax.MarkdownSyntaxToken, type(token))
        self.assertEqual("#", token.text)
        self.assertEqual("#", token.get_full_text())

    def test_token_spans_cover_their_text(self):
        tree = self.parser.parse("# ab\n\n```\nx\n```\n")
        rows = [
            (tree.first_child.first_child, "#", 0, 1),
            (tree.last_child.first_child, "```\n", 6, 4),
            (tree.last_child.last_child, "```\n", 12, 4),
        ]
        for node, expected, start, length in rows:
            with self.subTest(expected=expected, start=start):
                token = syntax.MarkdownSyntaxToken._cast_to(node).value
                self.assertEqual(expected, token.text)
                span = token.span
                self.assertIs(text.TextSpan, type(span))
                self.assertEqual((start, start + length, length), (span.start, span.end, span.length))

    def test_trivia(self):
        text = self.tree.first_child.last_child
        leading = text.get_leading_trivia()
        self.assertIs(syntax.TriviaCollection, type(leading))
        items = list(leading)
        self.assertEqual(1, len(items))
        self.assertIs(syntax.WhitespaceSyntaxNode, type(items[0]))
        self.assertIs(syntax.WhitespaceSyntaxNode, type(leading.get(0)))
        self.assertIsNone(leading.get(1))
        self.assertEqual(" ", self.written(items[0]))
        empty = syntax.TriviaCollection()
        self.assertEqual([], list(empty))
        with self.assertRaises(TypeError):
            syntax.TriviaCollection(1)
        self.assertRefusedBeforeCall([
            (lambda: empty.get(2 ** 31), OverflowError, "value '2147483648' is out of the INT32 range"),
        ])


class TreeAndWriter(Case):

    def test_tree_constructor_and_save_groups(self):
        self.assertEqual(0, syntax.MarkdownSyntaxTree().child_nodes().count)
        self.assertEqual(["can't build Configuration value from 'int'",
                          "function takes at most 0 arguments (1 given)"],
                         self.group_failures(lambda: syntax.MarkdownSyntaxTree(5)))
        tree = self.parser.parse("x")
        self.assertEqual(["can't build String from 'int'", "can't build Stream from 'int'"],
                         self.group_failures(lambda: tree.save(5)))

    def test_iterator_and_walker_groups(self):
        tree = self.parser.parse("# a")
        node = tree.first_child
        rows = [
            ("filter None", lambda f: f(None), "call_000_%s(null)"),
            ("a node", lambda f: f(node), "call_001_%s(<Korvex.Html.Toolkit.Markdown.Syntax.AtxHeadingSyntaxNode>)"),
            ("root keyword", lambda f: f(root=tree), "call_001_%s(<Korvex.Html.Toolkit.Markdown.Syntax.MarkdownSyntaxTree>)"),
            ("both", lambda f: f(tree, None), "call_002_%s(<Korvex.Html.Toolkit.Markdown.Syntax.MarkdownSyntaxTree>, null)"),
        ]
        for method, name, cls in (("create_node_iterator", "CreateNodeIterator", syntax.NodeIterator),
                                  ("create_tree_walker", "CreateTreeWalker", syntax.TreeWalker)):
            for label, call, logged in rows:
                with self.subTest(method=method, case=label):
                    self.kx.clear_calls()
                    got = call(getattr(tree, method))
                    self.assertIs(cls, type(got))
                    self.assertEqual([logged % name], self.calls(TREE))
            failures = self.group_failures(lambda: getattr(tree, method)(5))
            self.assertEqual(["can't build MarkdownSyntaxNodeFilter value from 'int'",
                              "can't build MarkdownSyntaxNode value from 'int'"], failures[:2])
            self.assertEqual(3, len(failures))
        self.assertIs(syntax.MarkdownSyntaxFactory, type(tree.syntax_factory))

    def test_writer_constructors(self):
        path = self.path("w.md")
        self.assertEqual(3, len(self.group_failures(lambda: syntax.MarkdownTextWriter(path, 1))))
        self.assertEqual("can't build bool from 'int'",
                         self.group_failures(lambda: syntax.MarkdownTextWriter(path, 1))[2])
        tree = self.parser.parse("ab")
        rows = [(False, "ab"), (True, "abab")]
        for append, expected in rows:
            with self.subTest(append=append):
                with open(path, "w") as f:
                    f.write("ab")
                with syntax.MarkdownTextWriter(path, append) as w:
                    tree.write_to(w)
                with open(path) as f:
                    self.assertEqual(expected, f.read())
        with syntax.MarkdownTextWriter(path) as w:
            tree.write_to(w)
            tree.write_to(w)
        with open(path) as f:
            self.assertEqual("abab", f.read())

    def test_with_disposes_keeps_the_handle_and_never_suppresses(self):
        tree = self.parser.parse("ab")
        out = io.BytesIO()
        writer = syntax.MarkdownTextWriter(out)
        with self.assertRaises(KeyError):
            with writer as w:
                self.assertIs(writer, w)
                tree.write_to(w)
                raise KeyError("inside")
        self.assertEqual(b"ab", out.getvalue())
        with self.assertRaises(RuntimeError) as caught:
            tree.write_to(writer)   # the handle is kept: .NET answers, disposed
        self.assertIn("System.ObjectDisposedException", str(caught.exception))


class Spans(Case):

    def test_a_new_wrapper_per_read_equal_by_dotnet(self):
        tree = self.parser.parse("# ab")
        token = syntax.MarkdownSyntaxToken._cast_to(tree.first_child.first_child).value
        first, second = token.span, token.span
        self.assertIsNot(first, second)
        self.assertEqual(first, second)
        self.assertEqual(text.TextSpan(0, 1), first)
        self.assertNotEqual(text.TextSpan(0, 2), first)
        self.assertTrue(first.equals(text.TextSpan(0, 1)))
        self.assertIs(Ellipsis, text.TextSpan.__dict__["_korvex_clr_host"])

    def test_members(self):
        span = text.TextSpan
        rows = [
            ("empty", span().is_empty(), True),
            ("empty at", span.create_empty(3).start, 3),
            ("create", span.create(2, 3).end, 5),
            ("start end", span.create_from_start_end(2, 5).length, 3),
            ("combine", (span.combine(span(1, 2), span(5, 1)).start,
                         span.combine(span(1, 2), span(5, 1)).end), (1, 6)),
            ("before", span(1, 2).compare_to(span(1, 3)), -1),
            ("same", span(1, 2).compare_to(span(1, 2)), 0),
            ("after", span(4, 0).compare_to(span(1, 9)), 1),
        ]
        for label, got, expected in rows:
            with self.subTest(label):
                self.assertEqual(expected, got)
        with self.assertRaises(RuntimeError) as caught:
            span(-1, 2)
        self.assertIn("System.ArgumentOutOfRangeException", str(caught.exception))

    def test_the_converter_refuses_none_and_other_values(self):
        s = text.TextSpan(0, 1)
        self.assertRefusedBeforeCall([
            (lambda: s.equals(None), TypeError, "can't build TextSpan value from 'NoneType'"),
            (lambda: s.compare_to(5), TypeError, "can't build TextSpan value from 'int'"),
            (lambda: text.TextSpan.combine(s, (0, 1)), TypeError, "can't build TextSpan value from 'tuple'"),
        ])


class SourceTexts(Case):

    def test_from_address_group(self):
        S = text.SourceText
        rows = [
            ("text", lambda: S.from_address("abc"), "abc", "utf-8"),
            ("text and encoding", lambda: S.from_address("x", "latin-1"), "x", "latin-1"),
            ("sequence of texts", lambda: S.from_address([S.from_address("ab"), S.from_address("cd")]),
             "abcd", "utf-8"),
        ]
        for label, call, expected, encoding in rows:
            with self.subTest(label):
                st = call()
                self.assertIs(S, type(st))
                self.assertEqual((expected, encoding, len(expected)), (st.to_string(0), st.encoding, st.length))
        self.assertEqual(["can't build String from 'int'", "can't build String from 'int'",
                          "can't build Array value from 'int'"],
                         self.group_failures(lambda: S.from_address(5)))

    def test_item_slot_of_utf16_units(self):
        st = text.SourceText.from_address("abc")
        self.assertEqual(["a", "c"], [st[0], st[2]])
        self.assertEqual(["a", "b", "c"], list(st))   # the old sequence protocol
        self.assertIn("b", st)
        self.assertNotIn("x", st)
        with self.assertRaises(TypeError):
            len(st)
        self.kx.clear_calls()
        with self.assertRaises(IndexError):
            st[-1]                                     # reaches .NET unchanged
        self.assertEqual(["btp_SqGetItem(-1)"], self.calls(SOURCE_TEXT))
        self.kx.clear_calls()
        with self.assertRaises(OverflowError) as caught:
            st[2 ** 31]
        self.assertEqual(("the index (2147483648) is out of the INT32 range",), caught.exception.args)
        self.assertEqual([], self.calls(SOURCE_TEXT))
        self.kx.script_status(SOURCE_TEXT, "btp_SqGetItem", 2)
        with self.assertRaises(IndexError):
            st[0]

    def test_sub_texts_and_strings(self):
        st = text.SourceText.from_address("abc")
        self.assertEqual("bc", st.get_text(text.TextSpan(1, 2)).to_string(0))
        self.assertEqual("bc", st.get_text(1).to_string(0))
        self.assertEqual("abc", st.get_text().to_string(0))
        self.assertEqual("b", st.to_string(1, 1))
        self.assertEqual("ab", st.to_string(text.TextSpan(0, 2)))
        self.assertEqual(text.TextSpan(0, 3), st.span)
        self.assertEqual(3, len(self.group_failures(lambda: st.to_string())))
        self.assertEqual(["function takes at most 0 arguments (1 given)",
                          "can't build TextSpan value from 'NoneType'",
                          "integer argument expected, got 'NoneType'"],
                         self.group_failures(lambda: st.get_text(None)))
        with st as same:
            self.assertIs(st, same)

    def test_reader_gives_one_character_strs(self):
        st = text.SourceText.from_address("abc")
        reader = text.SourceTextReader(st)
        self.assertEqual(("a", "b", 1), (reader.next(), reader.peek(), reader.position))
        self.assertEqual("c", reader.peek(1))
        reader.advance(2)
        self.assertEqual(3, reader.position)
        reader.back()
        self.assertEqual("c", reader.next())
        reader.reset(0)
        self.assertEqual(0, reader.get_line_reader().position)
        self.assertEqual(3, reader.source.length)
        with self.assertRaises(TypeError):
            reader.next(1)

    def test_a_tree_knows_its_source(self):
        tree = self.parser.parse("# ab")
        token = syntax.MarkdownSyntaxToken._cast_to(tree.first_child.first_child).value
        self.assertIs(text.SourceText, type(token.source))
        self.assertEqual("# ab", token.source.to_string(0))
        self.assertEqual(0, text.TextLine().line_number)
        self.assertIs(Ellipsis, text.TextLine.__dict__["_korvex_clr_host"])


class Types(unittest.TestCase):

    def test_emphasis(self):
        e = syntax.Emphasis
        self.assertTrue(issubclass(e, enum.IntFlag))
        self.assertEqual([("UNDEFINED", 0), ("STRONG", 1), ("REGULAR", 2), ("STRIKE_THROUGH", 3)],
                         [(m.name, m.value) for m in (e.UNDEFINED, e.STRONG, e.REGULAR, e.STRIKE_THROUGH)])
        self.assertEqual(e.STRIKE_THROUGH, e.STRONG | e.REGULAR)
        for name in ("_type_of", "_cast_to", "_cast_from", "_reinterpret_obj", "_as_uni_enum",
                     "_cast_as", "_is_assignable", "get_type"):
            self.assertIn(name, e.__dict__)
        self.assertIs(Ellipsis, e.__dict__["_korvex_clr_castable_obj"])

    def test_markdown_exception_and_writable(self):
        syntax.MarkdownException("bad input")
        syntax.MarkdownException(message="bad input")
        syntax.MarkdownException(None)
        for args in ((), ("a", "b")):
            with self.assertRaises(TypeError):
                syntax.MarkdownException(*args)
        with self.assertRaises(TypeError) as caught:
            syntax.MarkdownException(5)
        self.assertEqual(("can't build String from 'int'",), caught.exception.args)
        self.assertEqual((object,), syntax.MarkdownException.__bases__)
        self.assertFalse(issubclass(syntax.MarkdownException, BaseException))
        with self.assertRaises(TypeError) as caught:
            syntax.IWritable()
        self.assertEqual(("type has no available constructor",), caught.exception.args)
        with self.assertRaises(TypeError) as caught:
            syntax.IWritable._reinterpret_obj(5)
        self.assertEqual(("cannot convert from  'int' to 'korvex.html.toolkit.markdown.syntax.IWritable'",),
                         caught.exception.args)

    def test_filter_constants(self):
        f = syntax.MarkdownSyntaxNodeFilter
        for name in ("FILTER_ACCEPT", "FILTER_REJECT", "FILTER_SKIP"):
            self.assertIsInstance(getattr(f, name), int)
        first, second = f.ANY, f.ANY
        self.assertIs(f, type(first))
        self.assertIsNot(first, second)


# The marker sets of the syntax module, by hand from the type documentation.
ITERABLE_NODES = {"CodeSpanSyntaxNode", "EmphasisSyntaxNode", "InlineContainerSyntaxNode",
                  "LinkDestinationSyntaxNode", "LinkTitleSyntaxNode", "NodeList", "TriviaCollection"}
DISPOSABLE = {"MarkdownTextWriter", "NodeIterator", "Traversal", "TreeWalker"}
UNMARKED = {"IWritable", "MarkdownException", "MarkdownSyntaxFactory", "MarkdownSyntaxNodeFilter",
            "MarkdownSyntaxVisitor"}


class Initialisation(unittest.TestCase):

    def manifest(self):
        proc = subprocess.run([sys.executable, BINDGEN, "--api", API_DIR, "--elements", ELEMENTS,
                               "--manifest"], stdout=subprocess.PIPE, universal_newlines=True, check=True)
        return {e["python"]: e for e in json.loads(proc.stdout)}

    def test_module_tree(self):
        self.assertIs(toolkit, korvex.html.toolkit)
        self.assertIs(markdown, toolkit.markdown)
        self.assertIs(korvex.html.toolkit.optimizers, sys.modules["korvex.html.toolkit.optimizers"])
        for child in ("extensions", "parser", "text"):
            self.assertIs(sys.modules["korvex.html.toolkit.markdown.syntax." + child], getattr(syntax, child))
        for module in (toolkit, markdown, syntax, parser):
            with self.subTest(module.__name__):
                self.assertEqual(module.__name__, module.__package__)
                self.assertEqual([], module.__path__)
        for module in (toolkit, markdown):
            self.assertEqual([], [n for n, v in vars(module).items() if isinstance(v, type)])

    def test_registration_and_markers(self):
        manifest = self.manifest()
        registration = manifest["korvex.html.toolkit.markdown.syntax"]["registration"]
        names = [n.rpartition(".")[2] for n in registration]
        self.assertEqual(61, len(names))
        self.assertEqual(sorted(names), names)
        self.assertEqual(["extensions", "parser", "text"],
                         [c.rpartition(".")[2] for c in manifest["korvex.html.toolkit.markdown.syntax"]["children"]])
        writable = syntax.IWritable
        iterable = korvex.html._quibex._interop._IterableWrapper
        disposable = korvex.html._quibex._interop._IDisposableWrapper
        for name in names:
            cls = getattr(syntax, name)
            with self.subTest(name):
                self.assertIsNone(cls.__dict__["_korvex_clr_host"])
                self.assertIsNone(cls.__dict__["_korvex_clr_castable_obj"])
                if name in UNMARKED:
                    self.assertNotIn("_additional_interfaces", cls.__dict__)
                    self.assertNotIn("_implicit_interfaces", cls.__dict__)
                    continue
                expected = ({iterable, writable} if name in ITERABLE_NODES else
                            {disposable} if name in DISPOSABLE else {writable})
                self.assertEqual(expected, cls.__dict__["_additional_interfaces"])
                self.assertEqual(expected, cls.__dict__["_implicit_interfaces"])
                self.assertIsNot(cls.__dict__["_additional_interfaces"], cls.__dict__["_implicit_interfaces"])
        self.assertTrue(issubclass(syntax.WhitespaceSyntaxNode, syntax.TextSyntaxNode))
        self.assertTrue(issubclass(syntax.TaskListItemMarker, syntax.MarkdownSyntaxNode))
        self.assertFalse(issubclass(syntax.TaskListItemMarker, syntax.ListItemMarker))
        self.assertTrue(issubclass(syntax.BlockQuoteSyntaxNode, syntax.MultiLineContainerBlockSyntaxNode))

    def test_injected_failures(self):
        m = "korvex.html.toolkit.markdown.syntax"
        cases = [
            ("-1003:" + m, "Module initialization internal error (-1003) <%s>" % m),
            ("-1002:%s.parser" % m, "Module initialization internal error (-1002) <%s,%s.parser>" % (m, m)),
            ("-1015:%s.NodeList" % m, "Type initialization internal error (-1015) <%s.NodeList>" % m),
            ("-1013:%s.Emphasis" % m, "Type initialization internal error (-1013) <%s.Emphasis>" % m),
            ("-1014:%s.MarkdownSyntaxTree" % m,
             "Type initialization internal error (-1014) <%s,%s.MarkdownSyntaxTree>" % (m, m)),
            ("-1022:" + m, "Module initialization internal error (-1022) <%s>" % m),
            ("-1015:%s.parser.MarkdownParser" % m,
             "Type initialization internal error (-1015) <%s.parser.MarkdownParser>" % m),
        ]
        for fault, text in cases:
            with self.subTest(fault):
                result, _ = probe_import(clean_environment(KORVEX_INIT_FAULT=fault))
                chain = result["attempts"][0]["chain"]
                self.assertEqual(["ImportError", text], chain[1][:2])
                self.assertEqual(["RuntimeError", "injected failure"], chain[-1][:2])
                self.assertNotIn(m, result["modules"])

    def test_a_refused_base_or_generic_proxy_gives_the_chained_message(self):
        got = run_refused(NODE + ".get_Parent", """
            print(repr([error(syntax.MarkdownSyntaxNode._type_of), error(syntax.ParagraphSyntaxNode._type_of),
                        error(syntax.MarkdownSyntaxTree), error(syntax.NodeList._type_of),
                        error(syntax.IWritable._type_of)]))
        """, prelude="import korvex.html.toolkit.markdown.syntax as syntax\n")
        message = MISSING % (NODE, "get_Parent")
        chained = ["TypeError", CHAINED, message]
        self.assertEqual([["TypeError", message, None], chained, chained, None, None], got)
        got = run_refused(NODE_LIST + ".get_Count", """
            print(repr([error(syntax.NodeList._type_of), error(syntax.MarkdownSyntaxNode._type_of)]))
        """, prelude="import korvex.html.toolkit.markdown.syntax as syntax\n")
        self.assertEqual([["TypeError", MISSING % (NODE_LIST, "get_Count"), None], None], got)


class Example(unittest.TestCase):

    def test_markdown_round_trip_runs(self):
        proc = run_example("markdown_round_trip.py")
        self.assertEqual(0, proc.returncode, proc.stderr)
        self.assertIn("block:   UnorderedListSyntaxNode  2 child node(s)", proc.stdout)
        self.assertIn("same:    True", proc.stdout)
        self.assertIn("edited:  '\\nWhat we need:\\n- bread\\n- milk\\n# Shopping\\n'", proc.stdout)


if __name__ == "__main__":
    unittest.main()
