"""The Markdown syntax extensions: the GFM and Hugo extensions and their
setup, the Hugo front matter read through its YAML nodes (paths, item slots,
iteration), short codes and their parameters, and the initialisations of the
extension modules."""

import sys
import unittest

import korvex.html
import korvex.html.toolkit.markdown.syntax as syntax
import korvex.html.toolkit.markdown.syntax.extensions as extensions
import korvex.html.toolkit.markdown.syntax.parser as parser
import korvex.html.toolkit.markdown.syntax.parser.extensions as parser_extensions
import korvex.html.toolkit.markdown.syntax.parser.extensions.gfm as gfm
from korvex_testing import CHAINED, MISSING, MarkdownTreeCase, check_init_failure, run_refused

SYNTAX = "BndNs_Korvex.BndNs_Html.BndNs_Toolkit.BndNs_Markdown.BndNs_Syntax."
EXT = SYNTAX + "BndNs_Extensions."
HUGO = EXT + "BndCs_HugoSynt_8CD743D5"
FRONT_MATTER = EXT + "BndCs_HugoFron_074F20BB"
YAML_FRONT_MATTER = EXT + "BndCs_HugoYaml_17BBDD68"
SHORT_CODE = EXT + "BndCs_HugoShor_024B46B4"
PARAMETER = EXT + "BndCs_ShortCod_4E5FDE1C"
SEQUENCE = EXT + "BndCs_YamlSequ_AE114425"
MAPPING = EXT + "BndCs_YamlMapp_9D285749"
SCALAR = EXT + "BndCs_YamlScal_9FB36C9C"
GFM = SYNTAX + "BndNs_Parser.BndNs_Extensions.BndNs_GFM.BndCs_GfmSynta_C6C28882"
BASE_EXTENSION = SYNTAX + "BndNs_Parser.BndCs_Markdown_ABC4E9B7"
PARSER_NET = "Korvex.Html.Toolkit.Markdown.Syntax.Parser."

FRONT_MATTER_TEXT = "title: Hello\nab: flat\na:\n  b: deep\ntags:\n  - x\n  - y\n"


class Case(MarkdownTreeCase):

    def front_matter(self, yaml=FRONT_MATTER_TEXT):
        f = self.factory
        return f.hugo_yaml_based_front_matter(self.token("---\n"), f.text(yaml), self.token("---\n"))

    def value(self, node):
        """The text of a front-matter node that is a scalar."""
        cast = extensions.YamlScalarSyntaxNode._cast_as(node)
        self.assertEqual(1, cast.status)
        return cast.value.get_value()


class Extensions(Case):

    def test_construction_and_setup(self):
        builder = self.minted(PARSER_NET + "IMarkdownParserBuilder", parser.IMarkdownParserBuilder)
        for cls, proxy in ((gfm.GfmSyntaxExtension, GFM), (extensions.HugoSyntaxExtension, HUGO)):
            with self.subTest(cls.__name__):
                self.kx.clear_calls()
                extension = cls()
                self.assertEqual(["ctor_000_%s()" % cls.__name__], self.calls(proxy))
                self.assertIsInstance(extension, parser.MarkdownSyntaxExtension)
                self.assertEqual(["call_000_Setup(null)"], self.landed(proxy, lambda: extension.setup(None)))
                self.assertEqual(["call_000_Setup(<%sIMarkdownParserBuilder>)" % PARSER_NET],
                                 self.landed(proxy, lambda: extension.setup(builder=builder)))
                # The base's setup, called explicitly, reaches the base's entry point.
                self.assertEqual(["call_000_Setup(null)"],
                                 self.landed(BASE_EXTENSION, lambda: parser.MarkdownSyntaxExtension.setup(extension, None)))
                self.assertRefusedBeforeCall([
                    (lambda: extension.setup(5), TypeError, "can't build IMarkdownParserBuilder value from 'int'"),
                ])
                for call in (lambda: cls(None), lambda: cls(builder=builder)):
                    self.kx.clear_calls()
                    with self.assertRaises(TypeError):
                        call()
                    self.assertEqual([], self.kx.calls("ctor_"))
                self.assertNotIn("_additional_interfaces", cls.__dict__)
                self.assertNotIn("_implicit_interfaces", cls.__dict__)

    def test_modules_and_markers(self):
        self.assertIs(gfm, parser_extensions.gfm)
        self.assertIs(parser_extensions, parser.extensions)
        self.assertEqual(parser_extensions.__name__, parser_extensions.__package__)
        self.assertEqual([], parser_extensions.__path__)
        self.assertEqual(parser_extensions.__name__, gfm.__package__)
        self.assertEqual("korvex.html.toolkit.markdown.syntax", extensions.__package__)
        for module in (gfm, extensions):
            self.assertFalse(hasattr(module, "__path__"))
        self.assertEqual([], [n for n, v in vars(parser_extensions).items() if isinstance(v, type)])
        # The .NET namespace is GFM in capitals, the Python module gfm.
        self.assertEqual("Korvex.Html.Toolkit.Markdown.Syntax.Parser.Extensions.GFM.GfmSyntaxExtension",
                         str(gfm.GfmSyntaxExtension()))
        writable = syntax.IWritable
        iterable = korvex.html._quibex._interop._IterableWrapper
        children = korvex.html._quibex._generic._IterableWrapper_687E8BD3
        rows = [
            (extensions.HugoFrontMatterSyntaxNode, {writable}),
            (extensions.HugoYamlBasedFrontMatterSyntaxNode, {writable, iterable}),
            (extensions.HugoShortCodeSyntaxNode, {writable, iterable}),
            (extensions.ShortCodeParameterSyntaxNode, {writable}),
            (extensions.ChildFrontMatterSyntaxNode, {children, iterable}),
            (extensions.YamlMappingSyntaxNode, {children, iterable}),
            (extensions.YamlScalarSyntaxNode, {children, iterable}),
            (extensions.YamlSequenceSyntaxNode, {children, iterable}),
        ]
        for cls, expected in rows:
            with self.subTest(cls.__name__):
                self.assertEqual(expected, cls.__dict__["_additional_interfaces"])
                self.assertEqual(expected, cls.__dict__["_implicit_interfaces"])
                self.assertIsNone(cls.__dict__["_korvex_clr_host"])
                with self.assertRaises(TypeError) as caught:
                    cls()
                self.assertEqual(("type has no available constructor",), caught.exception.args)
        self.assertFalse(issubclass(extensions.ChildFrontMatterSyntaxNode, syntax.MarkdownSyntaxNode))
        self.assertTrue(issubclass(extensions.YamlMappingSyntaxNode, extensions.ChildFrontMatterSyntaxNode))
        self.assertTrue(issubclass(extensions.HugoShortCodeSyntaxNode, syntax.InlineContainerSyntaxNode))
        self.assertTrue(issubclass(extensions.HugoYamlBasedFrontMatterSyntaxNode, syntax.BlockSyntaxNode))


class FrontMatter(Case):

    def test_find_takes_a_path_of_keys(self):
        fm = self.front_matter()
        rows = [
            ("a list", ["a", "b"], "deep"),
            ("a tuple", ("a", "b"), "deep"),
            ("a lone str is one key", "ab", "flat"),
            ("a str key", "title", "Hello"),
        ]
        for label, path, found in rows:
            with self.subTest(label):
                node = fm.find(path)
                self.assertIs(extensions.ChildFrontMatterSyntaxNode, type(node))
                self.assertEqual(found, self.value(node))
        self.assertIsNone(fm.find(["missing"]))
        self.assertIsNone(fm.find(["title", "deeper"]))
        self.assertEqual(["call_000_Find(null)"], self.landed(FRONT_MATTER, lambda: fm.find(None)))
        self.assertRefusedBeforeCall([
            (lambda: fm.find(5), TypeError, "can't build Array value from 'int'"),
            (lambda: fm.find({"a": 1}), TypeError, "can't build Array value from 'dict'"),
        ])

    def test_the_root_and_the_iteration_of_the_block(self):
        fm = self.front_matter()
        self.assertEqual(["get_FrontMatterRootNode()"],
                         self.landed(YAML_FRONT_MATTER, lambda: fm.front_matter_root_node))
        self.assertEqual(["get_FrontMatterRootNode()"],
                         self.landed(FRONT_MATTER, lambda: extensions.HugoFrontMatterSyntaxNode.front_matter_root_node
                                     .__get__(fm)))
        root = fm.front_matter_root_node
        self.assertIs(extensions.ChildFrontMatterSyntaxNode, type(root))
        mapping = extensions.YamlMappingSyntaxNode._cast_as(root)
        self.assertEqual(1, mapping.status)
        self.assertIs(extensions.YamlMappingSyntaxNode, type(mapping.value))
        # The runtime's enumerable: what .NET builds, each node as its own class.
        self.assertEqual([extensions.YamlScalarSyntaxNode, extensions.YamlScalarSyntaxNode,
                          extensions.YamlMappingSyntaxNode, extensions.YamlSequenceSyntaxNode],
                         [type(n) for n in fm])
        self.assertEqual("---\n" + FRONT_MATTER_TEXT + "---\n", self.written(fm))
        with self.assertRaises(AttributeError):
            fm.front_matter_root_node = None

    def test_mapping_keys_values_and_iteration(self):
        mapping = extensions.YamlMappingSyntaxNode._cast_as(self.front_matter().front_matter_root_node).value
        self.assertEqual([extensions.ChildFrontMatterSyntaxNode] * 4, [type(n) for n in mapping])
        keys = mapping.keys
        self.assertIs(extensions.YamlSequenceSyntaxNode, type(keys))   # a node handed back as the collection
        self.assertEqual(["title", "ab", "a", "tags"], [self.value(k) for k in keys])
        self.assertEqual(["Hello", "flat"], [self.value(v) for v in list(mapping.values)[:2]])
        self.assertEqual("Hello", self.value(mapping[0]))
        self.kx.queue(MAPPING, "get_Keys", None)
        self.assertIsNone(mapping.keys)
        for name in ("keys", "values"):
            with self.assertRaises(AttributeError):
                setattr(mapping, name, None)

    def test_item_slots(self):
        mapping = extensions.YamlMappingSyntaxNode._cast_as(self.front_matter().front_matter_root_node).value
        tags = extensions.YamlSequenceSyntaxNode._cast_as(mapping[3]).value
        self.assertEqual(2, tags.count())
        self.assertIs(extensions.ChildFrontMatterSyntaxNode, type(tags[0]))
        self.assertEqual(["x", "y"], [self.value(n) for n in tags])
        for node, proxy in ((tags, SEQUENCE), (mapping, MAPPING)):
            with self.subTest(proxy[-8:]):
                rows = [(2 if node is tags else 4, IndexError, "list index out of range"),
                        (-1, IndexError, "list index out of range"),
                        (-2 ** 31, IndexError, "list index out of range")]
                for index, error, message in rows:
                    self.kx.clear_calls()
                    with self.assertRaises(error) as caught:
                        node[index]
                    self.assertEqual((message,), caught.exception.args)
                    self.assertEqual(["btp_SqGetItem(%d)" % index], self.calls(proxy))
                self.assertRefusedBeforeCall([
                    (lambda: node[2 ** 31], OverflowError, "the index (2147483648) is out of the INT32 range"),
                ], reached="SqGetItem")
                for index, error in ((2 ** 63, IndexError), (slice(0, 1), TypeError), ("0", TypeError)):
                    with self.assertRaises(error):
                        node[index]
                with self.assertRaises(TypeError):
                    len(node)
                with self.assertRaises(TypeError):
                    node[0] = None
                with self.assertRaises(TypeError):
                    del node[0]
        # Another failure status with nothing pending names the entry point.
        self.kx.script_status(SEQUENCE, "btp_SqGetItem", 5)
        with self.assertRaises(RuntimeError) as caught:
            tags[0]
        self.assertEqual(("btp_SqGetItem failed with status 5",), caught.exception.args)

    def test_scalars(self):
        mapping = extensions.YamlMappingSyntaxNode._cast_as(self.front_matter().front_matter_root_node).value
        title = extensions.YamlScalarSyntaxNode._cast_as(mapping[0]).value
        self.assertEqual([], list(title))
        title.set_value("Bye")
        self.assertEqual("Bye", self.value(mapping[0]))
        self.assertEqual(["call_000_SetValue(null)"], self.landed(SCALAR, lambda: title.set_value(None)))
        self.assertRefusedBeforeCall([
            (lambda: title.set_value(1), TypeError, "can't build String from 'int'"),
        ])


class ShortCodes(Case):

    def short_code(self, end=False):
        f = self.factory
        code = f.hugo_short_code(self.token("{{< "), self.token("/") if end else None, self.token(" >}}"))
        code.append_child(f.hugo_short_code_parameter(f.text("name"), self.token("="), self.token('"'),
                                                      f.text("v"), self.token('"')))
        return code

    def test_parameters(self):
        code = self.short_code()
        self.assertEqual(1, code.get_parameters_count())
        self.assertIs(False, code.is_end_tag())
        self.assertIs(True, self.short_code(end=True).is_end_tag())
        parameter = code.get_parameter(0)
        self.assertIs(extensions.ShortCodeParameterSyntaxNode, type(parameter))
        self.assertEqual(("name", "v"), (parameter.get_name(), parameter.get_value()))
        parameter.set_value("w")
        self.assertEqual("w", code.get_parameter(index=0).get_value())
        self.assertEqual(["call_000_SetValue(null)"], self.landed(PARAMETER, lambda: parameter.set_value(None)))
        self.assertEqual(["call_000_GetParameter(-2147483648)"],
                         self.landed(SHORT_CODE, lambda: code.get_parameter(-2 ** 31)))
        self.assertRefusedBeforeCall([
            (lambda: code.get_parameter(2 ** 31), OverflowError, "value '2147483648' is out of the INT32 range"),
            (lambda: code.get_parameter(True), TypeError, "integer argument expected, got 'bool'"),
            (lambda: code.get_parameter("0"), TypeError, "integer argument expected, got 'str'"),
            (lambda: parameter.set_value(3), TypeError, "can't build String from 'int'"),
            (lambda: parameter.accept(5), TypeError, "can't build MarkdownSyntaxVisitor value from 'int'"),
        ])

    def test_iteration_and_classes(self):
        code = self.short_code()
        self.assertIsInstance(code, syntax.InlineContainerSyntaxNode)
        self.assertIsInstance(code, syntax.MarkdownSyntaxNode)
        items = list(code)
        self.assertEqual([syntax.InlineSyntaxNode] * 3, [type(n) for n in items])   # two tokens, a parameter
        visitor = self.minted("Korvex.Html.Toolkit.Markdown.Syntax.MarkdownSyntaxVisitor",
                              syntax.MarkdownSyntaxVisitor)
        parameter = code.get_parameter(0)
        self.assertEqual(["call_000_Accept(<Korvex.Html.Toolkit.Markdown.Syntax.MarkdownSyntaxVisitor>)"],
                         self.landed(PARAMETER, lambda: parameter.accept(visitor)))


class Initialisation(unittest.TestCase):

    def test_injected_failures(self):
        m = "korvex.html.toolkit.markdown.syntax.extensions"
        p = "korvex.html.toolkit.markdown.syntax.parser.extensions"
        rows = [
            ("-1003:" + m, "Module initialization internal error (-1003) <%s>" % m),
            ("-1015:%s.YamlScalarSyntaxNode" % m, "Type initialization internal error (-1015) <%s.YamlScalarSyntaxNode>" % m),
            ("-1017:%s.HugoFrontMatterSyntaxNode" % m,
             "Type initialization internal error (-1017) <%s.HugoFrontMatterSyntaxNode>" % m),
            ("-1022:" + m, "Module initialization internal error (-1022) <%s>" % m),
            ("-1003:" + p, "Module initialization internal error (-1003) <%s>" % p),
            ("-1002:%s.gfm" % p, "Module initialization internal error (-1002) <%s,%s.gfm>" % (p, p)),
            ("-1014:%s.gfm.GfmSyntaxExtension" % p,
             "Type initialization internal error (-1014) <%s.gfm,%s.gfm.GfmSyntaxExtension>" % (p, p)),
        ]
        for fault, message in rows:
            with self.subTest(fault):
                check_init_failure(self, fault, message, "korvex.html.toolkit.markdown.syntax")

    def test_a_refused_base_extension_disables_both_extensions(self):
        got = run_refused(BASE_EXTENSION + ".call_000_Setup", """
            print(repr([error(gfm.GfmSyntaxExtension), error(ext.HugoSyntaxExtension),
                        error(ext.HugoFrontMatterSyntaxNode._type_of)]))
        """, prelude="import korvex.html.toolkit.markdown.syntax.parser.extensions.gfm as gfm\n"
                     "import korvex.html.toolkit.markdown.syntax.extensions as ext\n")
        chained = ["TypeError", CHAINED, MISSING % (BASE_EXTENSION, "call_000_Setup")]
        self.assertEqual([chained, chained, None], got)

    def test_the_modules_are_registered(self):
        for name in ("korvex.html.toolkit.markdown.syntax.extensions",
                     "korvex.html.toolkit.markdown.syntax.parser.extensions",
                     "korvex.html.toolkit.markdown.syntax.parser.extensions.gfm"):
            self.assertIn(name, sys.modules)


if __name__ == "__main__":
    unittest.main()
