"""The parser module's working types: the parsing contexts and post-processing
interfaces (the interface converter's steps, derived interfaces calling their
base's proxy), the enumerations, block descriptors, delimiter runs and the
parsing instructions with their class constants."""

import unittest

import korvex.html.toolkit.markdown.syntax as syntax
import korvex.html.toolkit.markdown.syntax.parser as parser
import korvex.html.toolkit.markdown.syntax.text as text
from korvex_testing import CHAINED, MISSING, Handle, HandleCase, check_init_failure, run_refused

NS = "BndNs_Korvex.BndNs_Html.BndNs_Toolkit.BndNs_Markdown.BndNs_Syntax.BndNs_Parser."
BLOCK_CONTEXT = NS + "BndCs_IBlockPa_F36FC2EA"
INLINE_CONTEXT = NS + "BndCs_IInlineP_AB8BA641"
POST_PROCESSING = NS + "BndCs_IInlineP_8FF21FF3"
POST_CONTEXT = NS + "BndCs_IInlineP_78089D4B"
DESCRIPTOR = NS + "BndCs_BlockSyn_CF68B0B9"
RUN = NS + "BndCs_Delimite_368AC16A"
LINE = NS + "BndCs_LinePars_9AE63926"
INLINE_PARSER = NS + "BndCs_Markdown_FC5B4008"
NET = "Korvex.Html.Toolkit.Markdown.Syntax.Parser."
SYNTAX_NET = "Korvex.Html.Toolkit.Markdown.Syntax."
INLINE_NODE = "BndNs_Korvex.BndNs_Html.BndNs_Toolkit.BndNs_Markdown.BndNs_Syntax.BndCs_InlineSy_AD6B31ED"


class Case(HandleCase):

    def setUp(self):
        super().setUp()
        self.block = self.minted(NET + "IBlockParsingContext", parser.IBlockParsingContext)
        self.inline = self.minted(NET + "IInlineParsingContext", parser.IInlineParsingContext)
        self.post = self.minted(NET + "IInlinePostProcessingContext", parser.IInlinePostProcessingContext)
        self.descriptor = self.minted(NET + "BlockSyntaxDescriptor", parser.BlockSyntaxDescriptor)
        self.span = text.TextSpan(1, 2)
        self.source = text.SourceText.from_address("a**b")
        self.run = parser.DelimiterRun(self.source, self.span, parser.DelimiterState.OPENER)
        self.live = self.kx.live_handles()

    def landed(self, cls, call):
        self.kx.clear_calls()
        call()
        return self.calls(cls)


class Contexts(Case):

    def test_the_interface_converter_steps(self):
        parse = self.minted(NET + "MarkdownInlineSyntaxParser", parser.MarkdownInlineSyntaxParser).parse
        self.kx.define_type("Kxs.Test.InlineContext", interfaces=[NET + "IInlineParsingContext"])
        other = self.minted("Kxs.Test.InlineContext", parser.IInlinePostProcessing)
        rows = [
            ("None", None, "null", False),
            ("the exact type", self.inline, "<%sIInlineParsingContext>" % NET, False),
            ("a listed interface", self.post, "<%sIInlinePostProcessingContext>" % NET, False),
            ("an assignable object", other, "<Kxs.Test.InlineContext>", True),
        ]
        for label, value, logged, asked in rows:
            with self.subTest(label):
                self.kx.clear_calls()
                self.assertIs(parser.InlineParsingInstruction, type(parse(value)))
                self.assertEqual(["call_000_Parse(%s)" % logged], self.calls(INLINE_PARSER))
                self.assertEqual(["btp_IsAssignable"] if asked else [], self.entries(INLINE_CONTEXT))
        for value, name in ((self.run, "korvex.html.toolkit.markdown.syntax.parser.DelimiterRun"),
                            (object(), "object")):
            with self.subTest(name):
                self.assertRefusedBeforeCall([
                    (lambda: parse(value), TypeError, "can't build IInlineParsingContext value from '%s'" % name)])
        # The post-processing context is not listed by the inline one: .NET decides.
        process = self.minted(NET + "IInlinePostProcessing", parser.IInlinePostProcessing).process
        self.assertRefusedBeforeCall([
            (lambda: process(self.inline), TypeError, "can't build IInlinePostProcessingContext value from "
             "'korvex.html.toolkit.markdown.syntax.parser.IInlineParsingContext'")])
        self.assertEqual(["call_000_Process(null)"], self.landed(POST_PROCESSING, lambda: process(None)))

    def test_close_and_push_groups(self):
        reason = parser.BlockClosingReason
        descriptor = "<%sBlockSyntaxDescriptor>" % NET
        rows = [
            (lambda: self.block.close(self.descriptor, reason.FORCE), "call_000_Close(%s, 1)" % descriptor),
            (lambda: self.block.close(reason.FORCE), "call_001_Close(1)"),
            (lambda: self.block.close(reason=reason.BLANK_LINE), "call_001_Close(0)"),
            (lambda: self.block.close(None, reason.FORCE), "call_000_Close(null, 1)"),
        ]
        for call, logged in rows:
            with self.subTest(logged):
                self.assertEqual([logged], self.landed(BLOCK_CONTEXT, call))
        self.assertEqual(["can't build BlockSyntaxDescriptor value from 'int'",
                          "can't build BlockClosingReason value from 'int'"],
                         self.group_failures(lambda: self.block.close(1)))
        run = "<%sDelimiterRun>" % NET
        rows = [
            (lambda: self.inline.push(None), ["call_000_Push(null)"]),
            (lambda: self.inline.push(delimiter=self.run), ["call_001_Push(%s)" % run]),
            (lambda: self.inline.push(syntax=None), ["call_000_Push(null)"]),
        ]
        for call, logged in rows:
            with self.subTest(logged[0]):
                self.assertEqual(logged, self.landed(INLINE_CONTEXT, call))
        # A run is first offered to the inline node converter, which asks .NET.
        self.kx.clear_calls()
        self.inline.push(self.run)
        self.assertEqual(["btp_IsAssignable"], self.entries(INLINE_NODE))
        self.assertEqual(["call_001_Push(%s)" % run], self.calls(INLINE_CONTEXT))

    def test_a_derived_interface_calls_its_base_proxy(self):
        self.kx.clear_calls()
        self.post.push(None)
        self.assertIs(syntax.MarkdownSyntaxFactory, type(self.post.syntax_factory))
        self.assertEqual(["call_000_Push(null)", "get_SyntaxFactory()"], self.calls(INLINE_CONTEXT))
        self.assertEqual([], self.calls(POST_CONTEXT))
        emphasis = self.minted(NET + "IInlineEmphasisPostProcessing", parser.IInlineEmphasisPostProcessing)
        link = self.minted(NET + "IInlineLinkPostProcessing", parser.IInlineLinkPostProcessing)
        for step in (emphasis, link):
            with self.subTest(type(step).__name__):
                self.assertEqual(["call_000_Process(<%sIInlinePostProcessingContext>)" % NET],
                                 self.landed(POST_PROCESSING, lambda: step.process(self.post)))
        self.assertEqual({parser.IInlineParsingContext}, parser.IInlinePostProcessingContext._additional_interfaces)
        self.assertEqual(["push", "contains_link_reference_definition"],
                         [n for n in vars(parser.IInlinePostProcessingContext) if not n.startswith("_")
                          and callable(getattr(self.post, n)) and n != "get_type"])

    def test_members_of_the_contexts(self):
        block = self.block
        self.assertIs(parser.LineParsingInstruction, type(block.instruction))
        self.assertIs(text.SourceTextReader, type(block.reader))
        self.assertIs(syntax.MarkdownSyntaxNode, type(self.inline.owner))
        self.kx.queue(BLOCK_CONTEXT, "call_000_Peak", None)
        self.assertIsNone(block.peak())
        self.kx.queue(BLOCK_CONTEXT, "call_000_GetOpenBlocks", None)
        self.assertIsNone(block.get_open_blocks())
        self.assertIs(parser.BlockSyntaxDescriptor, type(block.push(None)))
        self.assertEqual(['call_000_ContainsLinkReferenceDefinition(null)'],
                         self.landed(POST_CONTEXT, lambda: self.post.contains_link_reference_definition(None)))
        self.assertIs(False, self.post.contains_link_reference_definition("x"))
        self.assertEqual(["set_OpenedDelimiter(null)"],
                         self.landed(POST_CONTEXT, lambda: setattr(self.post, "opened_delimiter", None)))
        self.post.closed_delimiter = self.run
        self.assertIs(parser.DelimiterRun, type(self.post.closed_delimiter))
        self.kx.clear_calls()
        for name in ("opened_delimiter", "closed_delimiter"):
            with self.subTest(name):
                with self.assertRaises(TypeError):
                    delattr(self.post, name)
                with self.assertRaises(TypeError):
                    setattr(self.post, name, 5)
        self.assertEqual([], self.kx.calls("Delimiter"))
        self.kx.queue(POST_CONTEXT, "get_Content", None)
        self.assertIsNone(self.post.content)
        node = self.kx.new_generic_object(SYNTAX_NET + "TextSyntaxNode")
        self.kx.queue(POST_CONTEXT, "get_Content", Handle(self.kx.gn_new("AD6B31ED", "list", [Handle(node)])))
        content = self.post.content
        self.assertEqual("_ListWrapper_AD6B31ED", type(content).__name__)
        self.assertEqual([syntax.InlineSyntaxNode], [type(n) for n in content])

    def test_interface_built_ins(self):
        for cls in (parser.IBlockParsingContext, parser.IInlinePostProcessingContext,
                    parser.IInlineEmphasisPostProcessing):
            with self.subTest(cls.__name__):
                with self.assertRaises(TypeError) as caught:
                    cls()
                self.assertEqual(("type has no available constructor",), caught.exception.args)
                with self.assertRaises(TypeError) as caught:
                    cls._reinterpret_obj(5)
                self.assertEqual(("cannot convert from  'int' to '%s.%s'" % (cls.__module__, cls.__name__),),
                                 caught.exception.args)
        for obj in (self.block, self.post):
            cast = obj._cast_from(5)
            self.assertEqual((0, None), (cast.status, cast.value))
        cast = parser.IBlockParsingContext._cast_as(self.block)
        self.assertIs(parser.IBlockParsingContext, type(cast.value))


class Enumerations(Case):

    def test_members_only(self):
        self.assertEqual([("BLANK_LINE", 0), ("FORCE", 1)],
                         [(m.name, m.value) for m in parser.BlockClosingReason.__members__.values()])
        self.assertEqual(["UNDEFINED", "ACTIVE", "CLOSER", "OPENER"], list(parser.DelimiterState.__members__))
        self.assertEqual([0, 1, 2, 4], [m.value for m in parser.ParsingInstruction.__members__.values()])
        self.assertEqual(["ctor_000_DelimiterRun(null, <%sText.TextSpan>, 3)" % SYNTAX_NET],
                         self.landed(RUN, lambda: parser.DelimiterRun(
                             None, self.span, parser.DelimiterState.ACTIVE | parser.DelimiterState.CLOSER)))
        run = self.run
        self.assertRefusedBeforeCall([
            (lambda: setattr(run, "state", 1), TypeError, "can't build DelimiterState value from 'int'"),
            (lambda: setattr(run, "state", parser.BlockClosingReason.FORCE), TypeError,
             "can't build DelimiterState value from 'BlockClosingReason'"),
        ], reached="State")
        self.assertEqual("can't build BlockClosingReason value from 'int'",
                         self.group_failures(lambda: self.block.close(None, 0))[0])
        run.state = parser.DelimiterState.CLOSER
        self.assertIs(parser.DelimiterState.CLOSER, run.state)
        self.assertIs(parser.ParsingInstruction.CONTINUE, parser.LineParsingInstruction.CONTINUE.instruction)

    def test_built_ins(self):
        for cls in (parser.BlockClosingReason, parser.DelimiterState, parser.ParsingInstruction):
            with self.subTest(cls.__name__):
                member = list(cls.__members__.values())[1]
                self.assertIs(Ellipsis, cls.__dict__["_korvex_clr_castable_obj"])
                cast = member._cast_from(5)
                self.assertEqual((0, None), (cast.status, cast.value))
                self.assertIs(False, cls._is_assignable(5))
                self.assertNotIn("_korvex_clr_host", cls.__dict__)
                self.assertEqual(parser.__name__, cls.__module__)


class Descriptors(Case):

    def test_descriptor_members(self):
        d = self.descriptor
        rows = [
            (lambda: d.has_attribute(None), "call_000_HasAttribute(null)"),
            (lambda: d.append_inline(None), "call_000_AppendInline(null)"),
            (lambda: d.delete(), "call_000_Delete()"),
        ]
        for call, logged in rows:
            with self.subTest(logged):
                self.assertEqual([logged], self.landed(DESCRIPTOR, call))
        self.kx.queue(DESCRIPTOR, "call_000_GetContent", None)
        self.assertIsNone(d.get_content())
        first, second = d.block, d.block
        self.assertIsNot(first, second)
        self.assertIs(syntax.BlockSyntaxNode, type(first))
        self.assertIs(parser.MarkdownBlockParser, type(d.parser))
        with self.assertRaises(TypeError) as caught:
            parser.BlockSyntaxDescriptor()
        self.assertEqual(("type has no available constructor",), caught.exception.args)
        block_parser = d.parser
        self.assertRefusedBeforeCall([
            (lambda: block_parser.can_close(d, 1, self.block), TypeError,
             "can't build BlockClosingReason value from 'int'"),
        ])
        self.assertIs(False, block_parser.can_close(d, parser.BlockClosingReason.FORCE, self.block))

    def test_delimiter_runs(self):
        run = self.run
        self.assertEqual(2, run.length)
        self.assertEqual("**", run.text.to_string(0))
        self.assertIsNot(run.span, run.span)
        self.assertEqual(self.span, run.span)
        run.span = text.TextSpan(0, 1)
        self.assertEqual(1, run.length)
        self.kx.clear_calls()
        with self.assertRaises(TypeError) as caught:
            parser.DelimiterRun(self.source, None, parser.DelimiterState.OPENER)
        self.assertEqual(("can't build TextSpan value from 'NoneType'",), caught.exception.args)
        with self.assertRaises(TypeError):
            parser.DelimiterRun(self.source, self.span)
        for name in ("state", "span"):
            with self.assertRaises(TypeError):
                delattr(run, name)
        self.assertEqual([], self.kx.calls(RUN))


class Instructions(Case):

    def test_constants_are_new_values_equal_by_dotnet(self):
        line = parser.LineParsingInstruction
        self.kx.clear_calls()
        first, second = line.NONE, line.NONE
        self.assertIsNot(first, second)
        self.assertEqual(first, second)
        self.assertEqual(["getsa_None()", "getsa_None()"], self.calls(LINE))
        self.assertNotEqual(line.NONE, line.CONTINUE)
        self.assertEqual(parser.InlineParsingInstruction.NONE, parser.InlineParsingInstruction())
        self.assertNotEqual(parser.InlineParsingInstruction.NONE, parser.InlineParsingInstruction.HANDLED)
        self.assertIs(parser.ParsingInstruction.NEXT_LINE, line.NEXT_LINE.instruction)
        with self.assertRaises(TypeError):
            line.NONE = line.CONTINUE
        with self.assertRaises(TypeError):
            line(1)

    def test_members_of_the_line_instruction(self):
        start = parser.LineParsingInstruction.CONTINUE
        moved = start.with_tabs_reservation(2).with_content_indentation(4)
        self.assertEqual((2, 4), (moved.get_tabs_reservation(), moved.get_content_indentation()))
        self.assertEqual((0, 0), (start.get_tabs_reservation(), start.get_content_indentation()))
        self.assertIs(True, moved.equals(start.with_tabs_reservation(2).with_content_indentation(4)))
        inline = parser.InlineParsingInstruction.HANDLED
        self.assertRefusedBeforeCall([
            (lambda: start.with_tabs_reservation(True), TypeError, "integer argument expected, got 'bool'"),
            (lambda: start.with_tabs_reservation(2 ** 31), OverflowError, "value '2147483648' is out of the INT32 range"),
            (lambda: start.equals(None), TypeError, "can't build LineParsingInstruction value from 'NoneType'"),
            (lambda: start.equals(inline), TypeError, "can't build LineParsingInstruction value from "
             "'korvex.html.toolkit.markdown.syntax.parser.InlineParsingInstruction'"),
        ])
        self.kx.clear_calls()
        with self.assertRaises(TypeError):
            start.get_tabs_reservation(1)
        self.assertEqual([], self.kx.calls("call_"))


class RefusedBindings(unittest.TestCase):

    def test_a_base_interface_disables_its_derived_interfaces(self):
        prelude = "import korvex.html.toolkit.markdown.syntax.parser as parser\n"
        got = run_refused(POST_PROCESSING + ".call_000_Process", """
            print(repr([error(parser.IInlinePostProcessing._type_of),
                        error(parser.IInlineEmphasisPostProcessing._type_of),
                        error(parser.IInlineLinkPostProcessing._type_of),
                        error(parser.IInlinePostProcessingContext._type_of),
                        error(parser.IInlinePostProcessing._reinterpret_obj, 5)[:2]]))
        """, prelude=prelude)
        message = MISSING % (POST_PROCESSING, "call_000_Process")
        chained = ["TypeError", CHAINED, message]
        self.assertEqual([["TypeError", message, None], chained, chained, None,
                          ["TypeError", "cannot convert from  'int' to "
                           "'korvex.html.toolkit.markdown.syntax.parser.IInlinePostProcessing'"]], got)
        got = run_refused(INLINE_CONTEXT + ".get_Owner", """
            print(repr([error(parser.IInlinePostProcessingContext._type_of),
                        error(parser.IBlockParsingContext._type_of)]))
        """, prelude=prelude)
        self.assertEqual([["TypeError", CHAINED, MISSING % (INLINE_CONTEXT, "get_Owner")], None], got)

    def test_a_failed_instruction_constant_fails_the_import(self):
        m = "korvex.html.toolkit.markdown.syntax.parser"
        check_init_failure(self, "-1020:%s.LineParsingInstruction,CONTINUE" % m,
                           "Type initialization internal error (-1020) <%s.LineParsingInstruction,CONTINUE>" % m,
                           m)
        check_init_failure(self, "-1013:%s.DelimiterState" % m,
                           "Type initialization internal error (-1013) <%s.DelimiterState>" % m, m)


if __name__ == "__main__":
    unittest.main()
