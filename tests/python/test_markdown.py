"""The Markdown parse road through the binding: the parser's overload
groups, navigation and editing of the syntax tree, trivia, the tree's and
the writer's groups, writing back to files and Python streams, and the
initialisations of the toolkit modules."""

import enum
import io
import operator
import os
import pathlib
import sys
import tempfile
import unittest

import _korvex_runtime_probe as probe
import korvex.html
import korvex.html.toolkit as toolkit
import korvex.html.toolkit.markdown as markdown
import korvex.html.toolkit.markdown.syntax as syntax
import korvex.html.toolkit.markdown.syntax.parser as parser
import korvex.html.toolkit.markdown.syntax.text as text
from korvex_testing import (CHAINED, MISSING, HandleCase, clean_environment, manifest,
                            markdown_written, probe_import, run_example, run_refused)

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

    written = staticmethod(markdown_written)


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

    def test_a_path_holding_nul_opens_no_file(self):
        victim = self.path("victim.txt")
        with open(victim, "w") as f:
            f.write("# kept")
        refused = (RuntimeError, "Proxy error(System.ArgumentException): Null character in path. "
                                 "(Parameter 'path')")
        rows = [("tree save", lambda: syntax.MarkdownSyntaxTree().save(victim + "\0.md")),
                ("writer", lambda: syntax.MarkdownTextWriter(victim + "\0.md")),
                ("appending writer", lambda: syntax.MarkdownTextWriter(victim + "\0.md", True)),
                ("parse file", lambda: self.parser.parse_file(victim + "\0.md"))]
        for name, call in rows:
            with self.subTest(name):
                with self.assertRaises(RuntimeError) as caught:
                    call()
                self.assertEqual(refused, (type(caught.exception), str(caught.exception)))
                with open(victim) as f:
                    self.assertEqual("# kept", f.read())
                self.assertEqual(["victim.txt"], os.listdir(self.tmp.name))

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


def outcome(fn, *args):
    try:
        return ("ok", fn(*args))
    except Exception as e:
        return ("error", type(e), str(e))


def trivia(parser):
    """A new TriviaCollection of five whitespace nodes, and the pool of
    values: those five, then two that it does not hold."""
    tree = parser.parse("# a\n#  b\n#\tc\n#   d\n")
    pool = [w for heading in tree.child_nodes()
            for w in list(heading.last_child.get_leading_trivia()) + list(heading.get_trailing_trivia())][:7]
    collection = syntax.TriviaCollection()
    for w in pool[:5]:
        collection.append(w)
    return collection, pool


def lines(parser):
    """The lines of a text of five lines, and the pool of values: those
    five, then two lines of another text."""
    collection = text.SourceText.from_address("a\nb\r\nc\n\ne").lines
    return collection, list(collection) + list(text.SourceText.from_address("f\ng").lines)


# The two list protocols: (name, fixture, the element's name, the interop
# class of its generic list).
GENERIC = "Korvex.Quibex.Generic.SiApiCnt%s_%s"
LISTS = [("TriviaCollection", trivia, "WhitespaceSyntaxNode", "AFC7B5C9"),
         ("TextLineCollection", lines, "TextLine", "D5FA3EA5")]


def assign(key, value):
    def fn(x, v):
        x[key] = value(v)
    return fn


def delete(key):
    def fn(x, v):
        del x[key]
    return fn


# (name, operation on the collection x and the pool v): the outcome and the
# contents afterwards are those of a Python list of the same items.
LIST_ORACLE = [
    ("len", lambda x, v: len(x)),
    ("iter", lambda x, v: list(x)),
    ("membership", lambda x, v: (v[1] in x, v[6] in x, v[6] not in x)),
    ("count", lambda x, v: (x.count(v[2]), x.count(v[6]))),
    ("copy", lambda x, v: x.copy()),
    ("concat", lambda x, v: (x + [v[5]], x + [])),
    ("repeat", lambda x, v: (x * 2, 2 * x, x * 0, x * -3)),
    ("items", lambda x, v: (x[0], x[4], x[-1], x[-5])),
    ("item past the end", lambda x, v: x[5]),
    ("item before the start", lambda x, v: x[-6]),
    ("slices", lambda x, v: (x[1:3], x[::-1], x[::2], x[5:2], x[10:20], x[-2:], x[:-4:-1], x[-100:100])),
    ("index", lambda x, v: (x.index(v[2]), x.index(v[2], 1, 3), x.index(v[4], -1), x.index(v[3], -100, 100))),
    ("set item", assign(1, lambda v: v[5])),
    ("set negative", assign(-1, lambda v: v[6])),
    ("slice assignment", assign(slice(1, 3), lambda v: [v[5], v[6]])),
    ("extended slice assignment", assign(slice(None, None, 2), lambda v: (v[6], v[5], v[6]))),
    ("reversed slice assignment", assign(slice(None, None, -1), lambda v: v[:5])),
    ("reverse", lambda x, v: x.reverse()),
    ("append", lambda x, v: x.append(v[5])),
    ("insert", lambda x, v: [x.insert(i, v[5]) for i in (0, 3, 7)]),
    ("extend", lambda x, v: [x.extend(e) for e in ([v[5]], (v[6],), (i for i in [v[5]]), [])]),
    ("in-place concat", lambda x, v: operator.iadd(x, [v[5]]) is x),
    ("in-place repeat", lambda x, v: operator.imul(x, 2) is x),
    ("in-place repeat zero", lambda x, v: operator.imul(x, 0) is x),
    ("remove", lambda x, v: x.remove(v[2])),
    ("remove missing", lambda x, v: x.remove(v[6])),
    ("pop", lambda x, v: (x.pop(), x.pop(0), x.pop(-1), x.pop(-2))),
    ("pop past the end", lambda x, v: x.pop(10)),
    ("clear", lambda x, v: x.clear()),
    ("delete items", lambda x, v: (delete(0)(x, v), delete(-1)(x, v))),
    ("delete slice", delete(slice(1, 3))),
    ("delete extended slice", delete(slice(None, None, 2))),
    ("delete reversed slice", delete(slice(None, None, -2))),
    ("delete reversed range", delete(slice(3, 0, -1))),
    ("delete empty slice", delete(slice(10, 20))),
]

SIZE_MISMATCH = "attempt to assign sequence of size %d to extended slice of size %d"
CANT_BUILD = "can't build %s value from '%s'"

# (name, operation, the start of its outcome, the contents afterwards as
# pool indexes (None: unchanged)): where the binding differs from a list.
# "%s" in a message is the element's name.
LIST_DEVIATIONS = [
    ("insert at a negative index reaches .NET", lambda x, v: x.insert(-1, v[5]),
     ("error", RuntimeError), None),
    ("insert past the end reaches .NET", lambda x, v: x.insert(7, v[5]), ("error", RuntimeError), None),
    ("pop(None) pops the last", lambda x, v: x.pop(None) == v[4], ("ok", True), [0, 1, 2, 3]),
    ("pop with two arguments", lambda x, v: x.pop(1, 2),
     ("error", TypeError, "pop() takes at most 1 argument (2 given)"), None),
    ("concat keeps the other items unconverted", lambda x, v: (x + [1, 2])[5:], ("ok", [1, 2]), None),
    ("concat with a tuple, a str and an iterator",
     lambda x, v: [x + (v[6],), x + "ab", x + iter([v[5]])] == [v[:5] + [v[6]], v[:5] + ["a", "b"], v[:5] + [v[5]]],
     ("ok", True), None),
    ("concat with no iterable", lambda x, v: x + 5,
     ("error", ValueError, "argument must be iterable or sequence"), None),
    ("extend with no iterable", lambda x, v: x.extend(5),
     ("error", ValueError, "argument must be iterable or sequence"), None),
    ("membership of an int", lambda x, v: 5 in x, ("error", TypeError, CANT_BUILD % ("%s", "int")), None),
    ("append of a str", lambda x, v: x.append("a"), ("error", TypeError, CANT_BUILD % ("%s", "str")), None),
    ("set past the end", assign(5, lambda v: v[5]), ("error", IndexError, "list index out of range"), None),
    ("delete past the end", delete(9), ("error", IndexError, "list index out of range"), None),
    ("index beyond int32", lambda x, v: x[2 ** 40],
     ("error", OverflowError, "the index (1099511627776) is out of the INT32 range"), None),
    ("index start beyond int32", lambda x, v: x.index(v[0], 2 ** 31),
     ("error", OverflowError, "the index (2147483648) is out of the INT32 range"), None),
    ("insert beyond int32", lambda x, v: x.insert(-2 ** 31 - 1, v[5]),
     ("error", OverflowError, "the index (-2147483649) is out of the INT32 range"), None),
    ("str subscript", lambda x, v: x["a"],
     ("error", TypeError, "list indices must be integers or slices, not str"), None),
    ("index of a missing value", lambda x, v: x.index(v[6]), ("error", ValueError, "value is not in list"), None),
    ("slice assignment keeps the length", assign(slice(0, 2), lambda v: [v[5]]),
     ("error", ValueError, SIZE_MISMATCH % (1, 2)), None),
    ("slice assignment from no sequence", assign(slice(0, 1), lambda v: 5),
     ("error", TypeError, "must assign iterable to extended slice"), None),
    ("sort refuses a key", lambda x, v: x.sort(key=id),
     ("error", ValueError, "custom sorting key is not supported"), None),
    ("in-place repeat beyond int32", lambda x, v: operator.imul(x, 2 ** 31),
     ("error", OverflowError, "the value of 'count' (2147483648) is out of the INT32 range"), None),
    ("repeat beyond any list", lambda x, v: x * sys.maxsize, ("error", MemoryError), None),
    ("contains", lambda x, v: (x.contains(v[0]), x.contains(v[6])), ("ok", (True, False)), None),
    ("length", lambda x, v: x.length, ("ok", 5), None),
]

# (name, operation): on an empty collection, as on an empty list.
EMPTY_ORACLE = [
    ("len", len),
    ("repeat", lambda x: x * 3),
    ("slice", lambda x: x[::-1]),
    ("item", lambda x: x[0]),
    ("last item", lambda x: x[-1]),
    ("pop", lambda x: x.pop()),
    ("pop index", lambda x: x.pop(0)),
]


class ListProtocols(Case):
    """TriviaCollection and TextLineCollection: the whole list protocol from
    the generic list, collection and iterable over their elements."""

    def each(self):
        for name, fixture, element, tag in LISTS:
            with self.subTest(name):
                yield (fixture, element, tag)

    def test_against_a_python_list(self):
        for fixture, _, _ in self.each():
            for name, op in LIST_ORACLE:
                with self.subTest(name):
                    x, v = fixture(self.parser)
                    oracle = v[:5]
                    expected = outcome(op, oracle, v)
                    got = outcome(op, x, v)
                    self.assertEqual(expected, got)
                    if got[0] == "ok" and isinstance(got[1], list):
                        self.assertIs(list, type(got[1]))   # a new Python list, not a wrapper
                    self.assertEqual(oracle, list(x))
                    del x, v, oracle, expected, got

    def test_deviations(self):
        for fixture, element, _ in self.each():
            for name, op, expected, after in LIST_DEVIATIONS:
                with self.subTest(name):
                    x, v = fixture(self.parser)
                    got = outcome(op, x, v)
                    if len(expected) > 2 and "%s" in expected[2]:
                        expected = expected[:2] + (expected[2] % element,)
                    self.assertEqual(expected, got[:len(expected)])
                    self.assertEqual([v[i] for i in (range(5) if after is None else after)], list(x))
                    del x, v, got

    def test_none_is_an_item_of_a_class_only(self):
        x, v = trivia(self.parser)
        self.assertNotIn(None, x)
        x.append(None)
        self.assertEqual(v[:5] + [None], list(x))
        self.assertIsNone(x.get(5))
        self.assertEqual(" \n", self.written(x[0]) + self.written(x[1]))
        x, v = lines(self.parser)
        for op in (lambda: None in x, lambda: x.append(None), lambda: x.count(None)):
            with self.assertRaises(TypeError) as caught:
                op()
            self.assertEqual((CANT_BUILD % ("TextLine", "NoneType"),), caught.exception.args)
        self.assertEqual(v[:5], list(x))

    def test_empty_collections(self):
        for fixture, _, _ in self.each():
            for name, op in EMPTY_ORACLE:
                with self.subTest(name):
                    x, _ = fixture(self.parser)
                    x.clear()
                    self.assertEqual(outcome(op, []), outcome(op, x))
        empty = syntax.TriviaCollection()
        self.assertEqual((0, []), (len(empty), list(empty)))

    def test_what_reaches_dotnet(self):
        for fixture, _, tag in self.each():
            ilist, icol = GENERIC % ("List", tag), GENERIC % ("Collection", tag)
            rows = [
                ("a negative index is adjusted once", lambda x, v: x[-6], ["SqLength()", "SqGetItem(-1)"]),
                ("insert passes a negative index unchanged", lambda x, v: x.insert(-1, v[5]),
                 ["Insert(-1, %s)" % v_name(tag)]),
                ("pop passes its index unchanged", lambda x, v: x.pop(-2), ["Pop(1, -2)"]),
                ("pop without an index", lambda x, v: x.pop(), ["Pop(0, 0)"]),
                ("an index beyond int32 asks the length only", lambda x, v: x[2 ** 40], ["SqLength()"]),
                ("a slice is removed in one call from its last index down",
                 delete(slice(0, 3, 2)), ["SqLength()", "MpRemoveItems(2, 2, -2)"]),
                ("sort by keyword and by position", lambda x, v: (x.sort(reverse=True), x.sort(None, False)),
                 ["Sort(1)", "Sort(0)"]),
                ("a refused key reaches nothing", lambda x, v: x.sort(key=len), []),
            ]
            for name, op, expected in rows:
                with self.subTest(name):
                    x, v = fixture(self.parser)
                    self.kx.clear_calls()
                    outcome(op, x, v)
                    got = self.calls(ilist) + self.calls(icol)
                    self.assertEqual(sorted(expected), sorted(got))
                    del x, v

    def test_list_methods_take_their_arguments_by_position(self):
        for fixture, _, _ in self.each():
            x, v = fixture(self.parser)
            for call in (lambda: x.append(value=v[0]), lambda: x.contains(value=v[0]),
                         lambda: x.count(value=v[0]), lambda: x.remove(value=v[0]),
                         lambda: x.insert(index=0, value=v[0]), lambda: x.pop(index=0),
                         lambda: x.index(value=v[0]), lambda: x.extend(other=[]),
                         lambda: x.copy(1), lambda: x.clear(1), lambda: x.reverse(1)):
                with self.assertRaises(TypeError):
                    call()
            self.assertEqual(v[:5], list(x))
            del x, v

    def test_tables_and_constructors(self):
        casts = ["get_type", "_type_of", "_cast_to", "_cast_from", "_reinterpret_obj", "_cast_as",
                 "_is_assignable"]
        protocol = ["extend", "insert", "pop", "index", "count", "sort", "reverse", "copy", "append",
                    "remove", "clear", "contains"]
        rows = [(syntax.TriviaCollection, protocol + ["get"] + casts + ["length"]),
                (text.TextLineCollection, protocol + ["index_of"] + casts + ["length"])]
        for cls, table in rows:
            with self.subTest(cls.__name__):
                self.assertEqual(table, [n for n in vars(cls) if n in table or not n.startswith("_")])
        with self.assertRaises(TypeError) as caught:
            text.TextLineCollection()
        self.assertEqual(("type has no available constructor",), caught.exception.args)
        with self.assertRaises(TypeError):
            syntax.TriviaCollection(1)
        interop = korvex.html._quibex._interop
        self.assertEqual({interop._IterableWrapper, interop._IListWrapper, interop._IColWrapper},
                         text.TextLineCollection.__dict__["_additional_interfaces"])
        self.assertEqual(text.TextLineCollection.__dict__["_additional_interfaces"],
                         text.TextLineCollection.__dict__["_implicit_interfaces"])
        self.assertEqual("_IterWrapper_D5FA3EA5", type(iter(lines(self.parser)[0])).__name__)
        self.assertEqual("_IterWrapper_AFC7B5C9", type(iter(trivia(self.parser)[0])).__name__)

    def test_edited_trivia_is_what_a_node_writes(self):
        tree = self.parser.parse("  a\n")
        node = tree.first_child.first_child
        leading, trailing = node.get_leading_trivia(), node.get_trailing_trivia()
        self.assertEqual((1, 1), (len(leading), len(trailing)))
        leading.append(trailing[0])
        self.assertEqual("  \na\n", self.written(tree))
        leading.reverse()
        self.assertEqual("\n  a\n", self.written(tree))
        del leading[:]
        self.assertEqual("a\n", self.written(tree))
        # A whitespace node in its own trivia writes its text once more,
        # without recursing.
        ws = trailing[0]
        ws.get_leading_trivia().append(ws)
        self.assertEqual("\n\n", self.written(ws))
        self.assertEqual("a\n", self.written(tree))

    def test_a_refused_generic_proxy_refuses_the_collection(self):
        refused = ",".join([GENERIC % ("List", "AFC7B5C9") + ".MpRemoveItems",
                            GENERIC % ("Collection", "D5FA3EA5") + ".SqContains"])
        got = run_refused(refused, """
            st = text.SourceText.from_address("a")
            print(repr([error(syntax.TriviaCollection), error(syntax.TriviaCollection._type_of),
                        error(lambda: st.lines), error(text.TextLineCollection._type_of),
                        error(syntax.NodeList._type_of)]))
        """, prelude="import korvex.html.toolkit.markdown.syntax as syntax\n"
                     "import korvex.html.toolkit.markdown.syntax.text as text\n")
        trivia_message = MISSING % (GENERIC % ("List", "AFC7B5C9"), "MpRemoveItems")
        lines_message = MISSING % (GENERIC % ("Collection", "D5FA3EA5"), "SqContains")
        self.assertEqual([["TypeError", CHAINED, trivia_message]] * 2 +
                         [["TypeError", CHAINED, lines_message]] * 2 + [None], got)


def v_name(tag):
    """How the call log shows an element of the generic list of `tag`."""
    return {"AFC7B5C9": "<Korvex.Html.Toolkit.Markdown.Syntax.WhitespaceSyntaxNode>",
            "D5FA3EA5": "<Korvex.Html.Toolkit.Markdown.Syntax.Text.TextLine>"}[tag]


class SourceTextLines(Case):

    def test_lines_of_a_text(self):
        st = text.SourceText.from_address("ab\ncd\r\n\re")
        got = st.lines
        self.assertIs(text.TextLineCollection, type(got))
        self.assertIsNot(got, st.lines)
        # (text, number, start, end, line-break length), each break kind.
        expected = [("ab", 0, 0, 2, 1), ("cd", 1, 3, 5, 2), ("", 2, 7, 7, 1), ("e", 3, 8, 9, 0)]
        self.assertEqual(expected, [(str(l), l.line_number, l.start, l.end, l.line_break_length) for l in got])
        for line in got:
            self.assertIs(text.TextLine, type(line))
            self.assertEqual("ab\ncd\r\n\re", line.text.to_string(0))
        self.assertEqual(got[3], got[-1])
        self.assertIsNot(got[3], got[-1])
        self.assertEqual([0, 0, 1, 1, 1, 2, 3, 3], [got.index_of(p) for p in (0, 2, 3, 5, 6, 7, 8, 9)])
        with self.assertRaises(RuntimeError):
            got.index_of(10)
        rows = [("", [("", 0, 0, 0, 0)]), ("a\n", [("a", 0, 0, 1, 1), ("", 1, 2, 2, 0)])]
        for source, expected in rows:
            with self.subTest(source=source):
                self.assertEqual(expected, [(str(l), l.line_number, l.start, l.end, l.line_break_length)
                                            for l in text.SourceText.from_address(source).lines])

    def test_copy_to_fills_a_list_given_for_the_array(self):
        st = text.SourceText.from_address("abcd")
        target = ["-"] * 5
        self.assertIsNone(st.copy_to(1, target, 2, 3))
        self.assertEqual(["-", "-", "b", "c", "d"], target)
        # A .NET array is filled where it is.
        array = self.kx.gn_new("A6D8D2A5", "array", ["-"] * 3)
        wrapper = probe.wrap(array, korvex.html._quibex._interop._ArrayWrapper)   # owns the handle
        st.copy_to(2, wrapper, 0, 2)
        self.assertEqual('["c", "d", "-"]', self.kx.gn_items(array))
        del wrapper
        # What .NET cannot write into is refused before the call: the
        # characters would go nowhere.
        refused = [(lambda bad=bad: st.copy_to(0, bad, 1, 3), TypeError,
                    "can't build Array value from '%s'" % name)
                   for bad, name in [(("-",) * 5, "tuple"), ("-----", "str"), (range(5), "range"),
                                     (bytearray(b"-----"), "bytearray")]]
        refused.append((lambda: st.copy_to(source_index=0, destination=("-",) * 5, destination_index=0,
                                           count=1), TypeError, "can't build Array value from 'tuple'"))
        self.assertRefusedBeforeCall(refused, reached="CopyTo")
        rows = [(lambda: st.copy_to(3, target, 0, 2), "System.ArgumentOutOfRangeException"),
                (lambda: st.copy_to(0, target, 4, 2), "System.ArgumentOutOfRangeException"),
                (lambda: st.copy_to(0, None, 0, 1), "System.ArgumentNullException")]
        for call, error in rows:
            with self.subTest(error=error):
                with self.assertRaises(RuntimeError) as caught:
                    call()
                self.assertIn(error, str(caught.exception))
        self.assertEqual(["-", "-", "b", "c", "d"], target)
        with self.assertRaises(TypeError) as caught:
            st.copy_to(0, 5, 0, 1)
        self.assertEqual(("can't build Array value from 'int'",), caught.exception.args)

    def test_char_results_are_one_utf16_unit(self):
        # A character beyond the Basic Multilingual Plane is two units: each
        # comes back alone, a lone surrogate as the str of that code point.
        st = text.SourceText.from_address("a\U0001F600")
        self.assertEqual(["a", "\ud83d", "\ude00"], [st[0], st[1], st[2]])
        self.assertEqual(["a", "\ud83d", "\ude00"], list(st))
        reader = text.SourceTextReader(st)
        self.assertEqual(["a", "\ud83d", "\ude00"], [reader.next(), reader.peek(), reader.peek(1)])

    def test_the_registry_finds_the_specific_type(self):
        rows = [("Korvex.Html.Toolkit.Markdown.Syntax.TriviaCollection", syntax.TriviaCollection),
                ("Korvex.Html.Toolkit.Markdown.Syntax.ParagraphSyntaxNode", syntax.ParagraphSyntaxNode),
                ("Korvex.Html.Toolkit.Markdown.Syntax.MarkdownSyntaxTree", syntax.MarkdownSyntaxTree),
                ("Korvex.Html.Toolkit.Markdown.Syntax.Text.TextLineCollection", text.TextLineCollection),
                ("Korvex.Html.Toolkit.Markdown.Syntax.Text.SourceText", text.SourceText),
                ("Korvex.Html.Toolkit.Markdown.Syntax.Parser.MarkdownParser", parser.MarkdownParser)]
        for name, cls in rows:
            with self.subTest(name):
                self.assertIs(cls, type(self.kx.to_python(self.kx.new_generic_object(name))))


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

    manifest = staticmethod(manifest)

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
        out = run_example("markdown_round_trip.py")
        self.assertIn("block:   UnorderedListSyntaxNode  2 child node(s)", out)
        self.assertIn("same:    True", out)
        self.assertIn("edited:  '\\nWhat we need:\\n- bread\\n- milk\\n# Shopping\\n'", out)


if __name__ == "__main__":
    unittest.main()
