"""The Markdown node classes: each class's own members, what they give back
for the nodes the parser makes, casts from the plain node wrappers,
arguments, validity chains, iteration of inline containers and table
collections, and a visitor's dispatch."""

import unittest

import _korvex_runtime_probe as probe
import korvex.html
import korvex.html.toolkit.markdown.syntax as syntax
import korvex.html.toolkit.markdown.syntax.parser as parser
import korvex.html.toolkit.markdown.syntax.text as text
from korvex_testing import CHAINED, MISSING, HandleCase, markdown_written as written, run_example, run_refused

NET = "Korvex.Html.Toolkit.Markdown.Syntax."
INTEROP = "BndNs_Korvex.BndNs_Html.BndNs_Toolkit.BndNs_Markdown.BndNs_Syntax.BndCs_"
CASTS = ["get_type", "_type_of", "_cast_to", "_cast_from", "_reinterpret_obj", "_cast_as", "_is_assignable"]

# Every node class: (name, base, own methods
# in table order, own properties in table order).
CLASSES = [
    ("BlockSyntaxNode", "MarkdownSyntaxNode", ["accept"], []),
    ("ContainerBlockSyntaxNode", "BlockSyntaxNode", [], []),
    ("LeafBlockSyntaxNode", "BlockSyntaxNode", [], []),
    ("BlockProxy", "BlockSyntaxNode", ["get_target", "accept", "write_to"], []),
    ("AtxHeadingSyntaxNode", "LeafBlockSyntaxNode", ["accept", "get_opening_tag", "get_closing_tag"], []),
    ("BlockQuoteSyntaxNode", "MultiLineContainerBlockSyntaxNode", ["accept"], []),
    ("EmptyLineSyntaxNode", "LeafBlockSyntaxNode", ["accept"], []),
    ("FencedCodeBlockSyntaxNode", "ContainerBlockSyntaxNode",
     ["accept", "get_opening_tag", "get_closing_tag", "get_info", "get_content"], []),
    ("IndentedCodeBlockSyntaxNode", "ContainerBlockSyntaxNode", ["accept", "get_content"], []),
    ("LinkReferenceDefinitionSyntaxNode", "LeafBlockSyntaxNode",
     ["accept", "get_label", "set_label", "get_destination", "set_destination", "get_title", "set_title"], []),
    ("ListSyntaxNode", "ContainerBlockSyntaxNode", ["is_tight"], []),
    ("ListItemSyntaxNode", "MultiLineContainerBlockSyntaxNode", ["accept", "is_tight", "get_marker"], []),
    ("ListItemMarker", "MarkdownSyntaxNode", [], []),
    ("MultiLineContainerBlockSyntaxNode", "ContainerBlockSyntaxNode", [], []),
    ("OrderedListSyntaxNode", "ListSyntaxNode", ["accept", "get_start", "get_delimiter"], []),
    ("UnorderedListSyntaxNode", "ListSyntaxNode", ["accept", "get_marker"], []),
    ("TaskListItemSyntaxNode", "ListItemSyntaxNode", ["is_checked"], []),
    ("ParagraphSyntaxNode", "LeafBlockSyntaxNode", ["accept", "get_content"], []),
    ("SetextHeadingSyntaxNode", "LeafBlockSyntaxNode", ["accept"], ["level"]),
    ("ThematicBreakSyntaxNode", "LeafBlockSyntaxNode", ["accept"], []),
    ("OrderedListItemMarker", "ListItemMarker", ["get_index", "get_delimiter"], []),
    ("TaskListItemMarker", "MarkdownSyntaxNode", ["is_checked"], []),
    ("UnorderedListItemMarker", "ListItemMarker", [], []),
    ("TableSyntaxNode", "LeafBlockSyntaxNode",
     ["append_row", "get_header", "get_body_rows", "get_alignment", "accept"], []),
    ("TableRowSyntaxNode", "LeafBlockSyntaxNode", ["get_cells", "append_cell", "append_delimiter"], []),
    ("TableCellSyntaxNode", "LeafBlockSyntaxNode", ["get_value"], []),
    ("TableDelimiterSyntaxNode", "LeafBlockSyntaxNode", [], []),
    ("InlineSyntaxNode", "MarkdownSyntaxNode", ["accept"], []),
    ("InlineContainerSyntaxNode", "InlineSyntaxNode", ["accept"], []),
    ("InlineProxy", "InlineSyntaxNode", ["get_target", "accept", "write_to"], []),
    ("AutoLinkSyntaxNode", "InlineSyntaxNode", ["accept", "get_uri", "is_mail"], []),
    ("CharacterReferenceSyntaxNode", "InlineSyntaxNode", ["accept"], ["source", "span", "reference", "value"]),
    ("CodeSpanSyntaxNode", "InlineContainerSyntaxNode", ["accept", "get_content"], []),
    ("EmphasisSyntaxNode", "InlineContainerSyntaxNode", ["get_emphasis_type", "accept"], []),
    ("EscapedCharacterSyntaxNode", "TextSyntaxNode", ["accept"], []),
    ("HTMLFragmentSyntax", "MarkdownSyntaxNode", ["accept", "get_content", "set_content"], []),
    ("HardBreakSyntaxNode", "LineBreakSyntaxNode", ["get_breaking_tag", "accept"], []),
    ("LineBreakSyntaxNode", "InlineSyntaxNode", [], ["source", "span", "value"]),
    ("InlineImageSyntaxNode", "InlineSyntaxNode", ["accept", "get_destination", "get_title", "get_alt_text"], []),
    ("InlineLinkSyntaxNode", "InlineSyntaxNode", ["accept", "get_destination", "get_title"], []),
    ("LinkDestinationSyntaxNode", "InlineContainerSyntaxNode", ["accept", "get_value"], []),
    ("LinkTitleSyntaxNode", "InlineContainerSyntaxNode", ["accept", "get_value"], []),
    ("ReferenceImageSyntaxNode", "InlineSyntaxNode", ["accept", "get_label", "get_alt_text"], []),
    ("ReferenceLinkSyntaxNode", "InlineSyntaxNode", ["accept", "get_label", "get_content"], []),
    ("SoftBreakSyntaxNode", "LineBreakSyntaxNode", ["accept"], []),
    ("TextSyntaxNode", "InlineSyntaxNode", ["accept"], ["source", "span", "value"]),
    ("WhitespaceSyntaxNode", "TextSyntaxNode", ["accept"], []),
]
INLINE_CONTAINERS = {"InlineContainerSyntaxNode", "CodeSpanSyntaxNode", "EmphasisSyntaxNode",
                     "LinkDestinationSyntaxNode", "LinkTitleSyntaxNode"}

SOURCE = ("# Title\n\nSee [docs](http://d \"T\") and *this* or **that**, `code`,\n"
          "<mailto:a@b>, <a@b>, &amp; \\* ![pic](p.png) [r][lbl] ![ri][rl]  \nend\n\n"
          "Setext\n---\n***\n> quoted\n1) one\n2) two\n- [x] done\n- [ ] open\n\n"
          "| a | b |\n|:--|--:|\n| 1 | 2 |\n| 3 | 4 |\n\n"
          "[ref]: /url \"tt\"\n<div>html</div>\n    code\n```py\nx\n```\n")


def cast(cls, node):
    got = cls._cast_to(node)
    assert type(got.value) is cls, (cls, got)
    return got.value


class Case(HandleCase):

    def setUp(self):
        super().setUp()
        self.tree = parser.MarkdownParser().parse(SOURCE)
        self.blocks = list(self.tree.child_nodes())

    def tearDown(self):
        del self.tree, self.blocks
        super().tearDown()

    def block(self, cls, index):
        return cast(cls, self.blocks[index])

    def inline(self, cls, index):
        paragraph = self.block(syntax.ParagraphSyntaxNode, 2)
        return cast(cls, paragraph.get_content().get(index))


class Sweep(HandleCase):

    def test_every_node_class(self):
        writable = syntax.IWritable
        iterable = korvex.html._quibex._interop._IterableWrapper
        for name, base, methods, props in CLASSES:
            cls = getattr(syntax, name)
            with self.subTest(name):
                self.assertIs(getattr(syntax, base), cls.__base__)
                table = methods + CASTS + props
                self.assertEqual(table, [n for n in vars(cls) if n in table or not n.startswith("_")])
                with self.assertRaises(TypeError) as caught:
                    cls()
                self.assertEqual(("type has no available constructor",), caught.exception.args)
                expected = {writable, iterable} if name in INLINE_CONTAINERS else {writable}
                self.assertEqual(expected, cls.__dict__["_additional_interfaces"])
                # The registry finds the class by its .NET name; a plain node
                # wrapper of such an object casts to it.
                handle = self.kx.new_generic_object(NET + name)
                self.assertIs(cls, type(self.kx.to_python(handle)))
                node = probe.wrap(self.kx.new_generic_object(NET + name), syntax.MarkdownSyntaxNode)
                self.assertIs(cls, type(cls._cast_to(node).value))
                self.assertEqual((1, cls), (cls._cast_as(node).status, type(cls._cast_as(node).value)))
                del node
        self.assertEqual(47, len({name for name, _, _, _ in CLASSES}))
        self.assertFalse(issubclass(syntax.TaskListItemMarker, syntax.ListItemMarker))
        self.assertFalse(issubclass(syntax.HTMLFragmentSyntax, syntax.InlineSyntaxNode))


class Blocks(Case):
    """The block nodes of SOURCE, in order: heading, empty line, paragraph,
    empty line, setext heading, thematic break, quote, ordered list, task list, empty
    line, table, empty line, definition, HTML, indented code, fenced code."""

    def test_the_toy_dialect_writes_back_unchanged(self):
        self.assertEqual(SOURCE, written(self.tree))
        kinds = [syntax.AtxHeadingSyntaxNode, syntax.EmptyLineSyntaxNode, syntax.ParagraphSyntaxNode,
                 syntax.EmptyLineSyntaxNode, syntax.SetextHeadingSyntaxNode, syntax.ThematicBreakSyntaxNode, syntax.BlockQuoteSyntaxNode,
                 syntax.OrderedListSyntaxNode, syntax.UnorderedListSyntaxNode, syntax.EmptyLineSyntaxNode,
                 syntax.TableSyntaxNode, syntax.EmptyLineSyntaxNode, syntax.LinkReferenceDefinitionSyntaxNode,
                 syntax.HTMLFragmentSyntax, syntax.IndentedCodeBlockSyntaxNode, syntax.FencedCodeBlockSyntaxNode]
        self.assertEqual(len(kinds), len(self.blocks))
        for node, cls in zip(self.blocks, kinds):
            with self.subTest(cls.__name__):
                self.assertIs(syntax.MarkdownSyntaxNode, type(node))
                self.assertEqual(1, cls._cast_as(node).status)

    def test_diverging_results(self):
        heading = self.block(syntax.AtxHeadingSyntaxNode, 0)
        setext = self.block(syntax.SetextHeadingSyntaxNode, 4)
        ordered = self.block(syntax.OrderedListSyntaxNode, 7)
        tasks = self.block(syntax.UnorderedListSyntaxNode, 8)
        item = cast(syntax.ListItemSyntaxNode, ordered.first_child)
        task = cast(syntax.TaskListItemSyntaxNode, tasks.first_child)
        fence = self.block(syntax.FencedCodeBlockSyntaxNode, 15)
        paragraph = self.block(syntax.ParagraphSyntaxNode, 2)
        rows = [
            ("heading's opening tag", heading.get_opening_tag(), syntax.MarkdownSyntaxToken, None),
            ("heading without a closing tag", heading.get_closing_tag(), type(None), None),
            ("setext level, an int property", setext.level, int, 2),
            ("ordered start, signed", ordered.get_start(), int, 1),
            ("ordered delimiter", ordered.get_delimiter(), str, ")"),
            ("unordered marker, a str", tasks.get_marker(), str, "-"),
            ("item marker, a node of the declared class", item.get_marker(), syntax.ListItemMarker, None),
            ("list tight", ordered.is_tight(), bool, True),
            ("item tight", item.is_tight(), bool, True),
            ("task checked", task.is_checked(), bool, True),
            ("second task", cast(syntax.TaskListItemSyntaxNode, tasks.last_child).is_checked(), bool, False),
            ("paragraph content", paragraph.get_content(), syntax.NodeList, None),
            ("fence info", fence.get_info(), str, "py"),
            ("fence content", fence.get_content(), str, "x\n"),
            ("fence closing tag", fence.get_closing_tag(), syntax.MarkdownSyntaxToken, None),
            ("indented code", self.block(syntax.IndentedCodeBlockSyntaxNode, 14).get_content(), str, "code\n"),
            ("HTML", self.block(syntax.HTMLFragmentSyntax, 13).get_content(), str, "<div>html</div>\n"),
        ]
        for label, got, kind, value in rows:
            with self.subTest(label):
                self.assertIs(kind, type(got))
                if value is not None:
                    self.assertEqual(value, got)
        marker = cast(syntax.OrderedListItemMarker, item.get_marker())
        self.assertEqual((1, ")"), (marker.get_index(), marker.get_delimiter()))
        self.assertIs(syntax.ListItemMarker, type(task.get_marker()))
        self.assertEqual(0, syntax.TaskListItemMarker._cast_as(task.get_marker()).status)
        box = cast(syntax.TaskListItemMarker, task.get_marker().next_sibling)
        self.assertIs(True, box.is_checked())
        with self.assertRaises(AttributeError):
            setext.level = 3

    def test_link_reference_definition(self):
        definition = self.block(syntax.LinkReferenceDefinitionSyntaxNode, 12)
        label, destination, title = definition.get_label(), definition.get_destination(), definition.get_title()
        self.assertEqual([syntax.TextSyntaxNode, syntax.LinkDestinationSyntaxNode, syntax.LinkTitleSyntaxNode],
                         [type(label), type(destination), type(title)])
        self.assertEqual(("ref", "/url", "tt"), (label.value, destination.get_value(), title.get_value()))
        whitespace = cast(syntax.WhitespaceSyntaxNode, list(destination.get_leading_trivia())[0])
        self.assertIsNone(definition.set_label(whitespace))   # a subclass of the declared class
        self.assertIs(syntax.TextSyntaxNode, type(definition.get_label()))
        self.assertEqual(whitespace, definition.get_label())
        definition.set_title(None)
        self.assertIsNone(definition.get_title())
        rows = [
            (lambda: definition.set_label(destination), "can't build TextSyntaxNode value from "
                                                         "'korvex.html.toolkit.markdown.syntax.LinkDestinationSyntaxNode'"),
            (lambda: definition.set_destination("x"), "can't build LinkDestinationSyntaxNode value from 'str'"),
            (lambda: definition.set_title(5), "can't build LinkTitleSyntaxNode value from 'int'"),
        ]
        self.assertRefusedBeforeCall([(call, TypeError, message) for call, message in rows])

    def test_tables(self):
        table = self.block(syntax.TableSyntaxNode, 10)
        header = table.get_header()
        self.assertIs(syntax.TableRowSyntaxNode, type(header))
        self.assertEqual(["a", "b"], [c.get_value() for c in header.get_cells()])
        self.assertEqual(["left", "right"], list(table.get_alignment()))
        rows = table.get_body_rows()
        self.assertEqual("_IterableWrapper_60139EF8", type(rows).__name__)
        first, second = iter(rows), iter(rows)
        self.assertIsNot(first, second)
        self.assertIs(syntax.TableRowSyntaxNode, type(next(first)))
        self.assertEqual([["1", "2"], ["3", "4"]], [[c.get_value() for c in r.get_cells()] for r in second])
        self.assertEqual(1, len(list(first)))          # the first pass goes on from its second row
        for call in (lambda: len(rows), lambda: rows[0], lambda: len(header.get_cells())):
            with self.assertRaises(TypeError):
                call()
        # Appending: the argument comes back, a new wrapper each time.
        cell = next(iter(header.get_cells()))
        row = next(iter(rows))
        appended = row.append_cell(cell)
        self.assertIs(syntax.TableCellSyntaxNode, type(appended))
        self.assertIsNot(appended, row.append_cell(cell))
        self.assertEqual(["1", "2", "a"], [c.get_value() for c in row.get_cells()])
        self.assertIs(syntax.TableRowSyntaxNode, type(table.append_row(row)))
        self.assertEqual(["1", "2", "a"], [c.get_value() for c in list(table.get_body_rows())[-1].get_cells()])
        self.assertRefusedBeforeCall([
            (lambda: table.append_row(cell), TypeError,
             "can't build TableRowSyntaxNode value from 'korvex.html.toolkit.markdown.syntax.TableCellSyntaxNode'"),
            (lambda: row.append_delimiter(cell), TypeError,
             "can't build TableDelimiterSyntaxNode value from "
             "'korvex.html.toolkit.markdown.syntax.TableCellSyntaxNode'"),
        ])
        for call in (lambda: table.append_row(None), lambda: row.append_cell(None)):
            with self.assertRaises(RuntimeError) as caught:       # null reaches .NET
                call()
            self.assertIn("System.ArgumentNullException", str(caught.exception))
        del rows, first, second, cell, row, appended, header


class Inlines(Case):
    """The inline nodes of SOURCE's paragraph."""

    def content(self):
        return list(self.block(syntax.ParagraphSyntaxNode, 2).get_content())

    def find(self, cls, nth=0):
        found = [n for n in self.content() if cls._cast_as(n).status == 1]
        return cast(cls, found[nth])

    def test_links_and_images(self):
        link = self.find(syntax.InlineLinkSyntaxNode)
        destination, title = link.get_destination(), link.get_title()
        self.assertEqual(("http://d", "T"), (destination.get_value(), title.get_value()))
        self.assertEqual([syntax.InlineSyntaxNode], [type(x) for x in destination])
        image = self.find(syntax.InlineImageSyntaxNode)
        self.assertEqual(("p.png", None, "pic"),
                         (image.get_destination().get_value(), image.get_title(), image.get_alt_text()))
        reference = self.find(syntax.ReferenceLinkSyntaxNode)
        label, content = reference.get_label(), reference.get_content()
        self.assertEqual([syntax.InlineContainerSyntaxNode] * 2, [type(label), type(content)])
        self.assertEqual("lbl", cast(syntax.TextSyntaxNode, next(iter(label))).value)
        self.assertEqual("r", written(content))
        picture = self.find(syntax.ReferenceImageSyntaxNode)
        self.assertEqual(("rl", "ri"), (picture.get_label(), picture.get_alt_text()))
        links = [self.find(syntax.AutoLinkSyntaxNode, n) for n in (0, 1)]
        self.assertEqual([("mailto:a@b", False), ("a@b", True)], [(a.get_uri(), a.is_mail()) for a in links])

    def test_text_level_results(self):
        emphasis = [self.find(syntax.EmphasisSyntaxNode, n) for n in (0, 1)]
        self.assertEqual([syntax.Emphasis.REGULAR, syntax.Emphasis.STRONG],
                         [e.get_emphasis_type() for e in emphasis])
        self.assertIs(syntax.Emphasis, type(emphasis[0].get_emphasis_type()))
        self.assertEqual(["this", "that"], [cast(syntax.TextSyntaxNode, next(iter(e))).value for e in emphasis])
        self.assertEqual("code", self.find(syntax.CodeSpanSyntaxNode).get_content())
        reference = self.find(syntax.CharacterReferenceSyntaxNode)
        self.assertEqual(("amp", "&"), (reference.reference, reference.value))
        self.assertIs(text.TextSpan, type(reference.span))
        self.assertEqual(SOURCE.index("&amp;"), reference.span.start)
        self.assertEqual(SOURCE, reference.source.to_string(0))
        escaped = self.find(syntax.EscapedCharacterSyntaxNode)
        self.assertEqual("*", escaped.value)
        hard = self.find(syntax.HardBreakSyntaxNode)
        self.assertEqual("  ", hard.get_breaking_tag().text)
        self.assertEqual("\n", hard.value)
        soft = self.find(syntax.SoftBreakSyntaxNode)
        self.assertEqual(("\n", SOURCE.index(",\n") + 1), (soft.value, soft.span.start))
        first = self.find(syntax.TextSyntaxNode)
        self.assertEqual("See ", first.value)
        self.assertEqual((SOURCE.index("See "), 4), (first.span.start, first.span.length))
        self.assertIsNot(first.span, first.span)          # a new value per read
        self.assertEqual(first.span, first.span)

    def test_inline_containers_iterate_only(self):
        emphasis = self.find(syntax.EmphasisSyntaxNode)
        items = iter(emphasis)
        self.assertEqual("_IterWrapper_AD6B31ED", type(items).__name__)
        self.assertEqual([syntax.InlineSyntaxNode], [type(x) for x in items])
        for call in (lambda: len(emphasis), lambda: emphasis[0]):
            with self.assertRaises(TypeError):
                call()

    def test_html_fragment_content(self):
        fragment = cast(syntax.HTMLFragmentSyntax, self.blocks[13])
        self.assertIsNone(fragment.set_content("<p>x</p>\n"))
        self.assertEqual("<p>x</p>\n", written(fragment))
        with self.assertRaises(TypeError) as caught:
            fragment.set_content(b"x")
        self.assertEqual(("can't build String from 'bytes'",), caught.exception.args)
        with self.assertRaises(RuntimeError):
            fragment.set_content(None)


class Arguments(Case):

    def test_accept_dispatches_on_the_node_and_reaches_the_declared_entry(self):
        paragraph = self.blocks[2]
        rows = [
            (paragraph, "MarkdownSyntaxNode", "ParagraphSyntaxNode"),
            (cast(syntax.ParagraphSyntaxNode, paragraph), "ParagraphSyntaxNode", "ParagraphSyntaxNode"),
            (cast(syntax.BlockSyntaxNode, paragraph), "BlockSyntaxNode", "ParagraphSyntaxNode"),
            (cast(syntax.ListSyntaxNode, self.blocks[7]), "BlockSyntaxNode", "OrderedListSyntaxNode"),
            (cast(syntax.TaskListItemSyntaxNode, self.blocks[8].first_child), "ListItemSyntaxNode",
             "TaskListItemSyntaxNode"),
            (cast(syntax.TableRowSyntaxNode, self.blocks[10].first_child), "BlockSyntaxNode",
             "TableRowSyntaxNode"),
        ]
        for node, entry_class, visited in rows:
            with self.subTest(entry_class=entry_class, visited=visited):
                visitor = self.kx.to_python(self.kx.new_generic_object(NET + "MarkdownSyntaxVisitor"))
                self.kx.clear_calls()
                self.assertIsNone(node.accept(visitor))
                self.assertEqual(visited, str(visitor))
                reached = [c.split(".BndCs_")[1][:8] for c in self.kx.calls(".call_000_Accept")]
                self.assertEqual([entry_class[:8]], reached)
        del visitor

    def test_refused_and_null_arguments(self):
        paragraph = cast(syntax.ParagraphSyntaxNode, self.blocks[2])
        self.assertRefusedBeforeCall([
            (lambda: paragraph.accept(42), TypeError, "can't build MarkdownSyntaxVisitor value from 'int'"),
            (lambda: paragraph.write_to(42), TypeError, "can't build MarkdownTextWriter value from 'int'"),
        ])
        for call, parameter in ((lambda: paragraph.accept(None), "visitor"),
                                (lambda: paragraph.write_to(None), "writer")):
            with self.subTest(parameter):
                self.kx.clear_calls()
                with self.assertRaises(RuntimeError) as caught:   # null reaches .NET, which refuses it
                    call()
                self.assertIn("(Parameter '%s')" % parameter, str(caught.exception))
                self.assertEqual(1, len(self.kx.calls("(null)")))

    def test_two_wrappers_of_one_node_are_equal(self):
        first = self.blocks[2]
        second = cast(syntax.ParagraphSyntaxNode, self.tree.child_nodes().get(2))
        self.assertIsNot(first, second)
        self.assertEqual(first, second)
        self.assertEqual(hash(first), hash(second))
        self.assertNotEqual(first, self.blocks[0])


class Chains(unittest.TestCase):

    def test_a_refused_base_breaks_its_derived_classes_only(self):
        leaf = INTEROP + "LeafBloc_B320B739"
        got = run_refused(leaf + ".btp_TypeOf", """
            print(repr([error(syntax.LeafBlockSyntaxNode._type_of), error(syntax.AtxHeadingSyntaxNode._type_of),
                        error(syntax.TableCellSyntaxNode._type_of), error(syntax.ContainerBlockSyntaxNode._type_of),
                        error(syntax.ListItemMarker._type_of)]))
        """, prelude="import korvex.html.toolkit.markdown.syntax as syntax\n")
        message = MISSING % (leaf, "btp_TypeOf")
        self.assertEqual([["TypeError", message, None]] + [["TypeError", CHAINED, message]] * 2 + [None, None], got)

    def test_a_refused_result_class_fails_the_call_and_frees_the_handle(self):
        destination = INTEROP + "LinkDest_90100766"
        got = run_refused(destination + ".call_000_GetValue", """
            import korvex.html.toolkit.markdown.syntax.parser as parser
            tree = parser.MarkdownParser().parse("[a](b)")
            link = syntax.InlineLinkSyntaxNode._cast_to(tree.first_child.first_child).value
            live = kx.live_handles()
            outcome = error(link.get_destination)
            print(repr([outcome, kx.live_handles() - live, error(lambda: link.get_title())]))
        """, prelude="import korvex.html.toolkit.markdown.syntax as syntax\n")
        self.assertEqual([["TypeError", MISSING % (destination, "call_000_GetValue"), None], 0, None], got)

    def test_a_refused_text_node_breaks_trivia_items(self):
        text_node = INTEROP + "TextSynt_F16F3F52"
        got = run_refused(text_node + ".get_Value", """
            import korvex.html.toolkit.markdown.syntax.parser as parser
            heading = parser.MarkdownParser().parse("# a\\n").first_child
            trivia = heading.get_trailing_trivia()
            print(repr([len(trivia), error(lambda: trivia[0]), error(lambda: list(trivia)),
                        error(syntax.WhitespaceSyntaxNode._type_of), error(syntax.InlineSyntaxNode._type_of)]))
        """, prelude="import korvex.html.toolkit.markdown.syntax as syntax\n")
        chained = ["TypeError", CHAINED, MISSING % (text_node, "get_Value")]
        self.assertEqual([1, chained, chained, chained, None], got)


class Example(unittest.TestCase):

    def test_markdown_nodes_runs(self):
        out = run_example("markdown_nodes.py")
        for line in ["heading: '#'", "link:    https://shop.example (Shop)", "stress:  REGULAR",
                     "list:    from 1, delimiter '.', tight True", "  item:  2",
                     "table:   ['item', 'price'] aligned ['left', 'right']", "  row:   ['jam', '4']"]:
            self.assertIn(line + "\n", out)


if __name__ == "__main__":
    unittest.main()
