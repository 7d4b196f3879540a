"""The element table of the generic wrappers as the generator reads it: the
placeholder of an element type that api/ does not describe, its replacement
by a description, and the refusal of inconsistent tables."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from korvex_testing import API_DIR, BINDGEN, ELEMENTS

# An element type that api/ does not describe, added to the table by the
# tests (every row of the real table is described), and the file it goes in.
HOLDER_FILE = "toolkit.markdown.syntax.extensions.py"
PLACEHOLDER = "korvex.html.toolkit.markdown.syntax.extensions.FrontMatterProbe"
HOLDER_ROW = ('{"tag": "687E8BD0", "symbol": "68AAAEA0", "form": "class", "iterable": "T",\n'
              ' "net": "Korvex.Html.Toolkit.Markdown.Syntax.Extensions.FrontMatterProbe"},\n')


def with_holder(text):
    """The element table with the undescribed row."""
    return text.replace('"elements": [', '"elements": [' + HOLDER_ROW, 1)


class Table(unittest.TestCase):

    def bindgen(self, table=lambda text: text, api=lambda name, text: text):
        """The manifest, or the error, of the generator over copies of api/ and
        of the table, each changed by its function."""
        with tempfile.TemporaryDirectory() as tmp:
            api_dir = os.path.join(tmp, "api")
            shutil.copytree(API_DIR, api_dir)
            for name in os.listdir(api_dir):
                path = os.path.join(api_dir, name)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                with open(path, "w", encoding="utf-8") as f:
                    f.write(api(name, text))
            table_path = os.path.join(tmp, "elements.py")
            with open(ELEMENTS, encoding="utf-8") as f:
                text = f.read()
            with open(table_path, "w", encoding="utf-8") as f:
                f.write(table(text))
            proc = subprocess.run([sys.executable, BINDGEN, "--api", api_dir, "--elements", table_path,
                                   "--manifest"], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  universal_newlines=True)
        if proc.returncode != 0:
            return proc.stderr.strip()
        return {entry["python"]: entry for entry in json.loads(proc.stdout)}

    def test_a_placeholder_until_the_type_is_described(self):
        held = self.bindgen(table=with_holder)
        placeholder = held[PLACEHOLDER]
        self.assertEqual(["btp_TypeOf", "btp_CastTo", "btp_ReInterpretObj", "btp_CastAs",
                          "btp_IsAssignable"], placeholder["bind_order"])
        self.assertEqual("BndNs_Korvex.BndNs_Html.BndNs_Toolkit.BndNs_Markdown.BndNs_Syntax."
                         "BndNs_Extensions.BndCs_FrontMat_687E8BD0", placeholder["interop_class"])
        self.assertEqual(["68AAAEA0", "687E8BD0"], placeholder["tags"])
        self.assertEqual(len(self.bindgen()) + 1, len(held))

        def describe(tags):
            entry = ('{"name": "FrontMatterProbe", "kind": "class", "tags": "%s", '
                     '"methods": ["Reset() -> Void"]},\n' % tags)
            return lambda name, text: text.replace('"types": [', '"types": [' + entry, 1) \
                if name == HOLDER_FILE else text

        described = self.bindgen(table=with_holder, api=describe("68AAAEA0 687E8BD0"))
        self.assertEqual(["reset"], described[PLACEHOLDER]["methods"])
        self.assertEqual(len(held), len(described))
        self.assertIn("Korvex.Html.Toolkit.Markdown.Syntax.Extensions.FrontMatterProbe is "
                      "described as a class with the tags 68AAAEA0 687E8BDF",
                      self.bindgen(table=with_holder, api=describe("68AAAEA0 687E8BDF")))

    def test_inconsistent_tables(self):
        cases = [
            (lambda t: t.replace('"tag": "54D99629"', '"tag": "038FCE96"'),
             "the tag 038FCE96 is given twice"),
            (lambda t: t.replace('"callbacks": {"iter": 4}', '"callbacks": {}'),
             "no callback table at positions 4"),
            (lambda t: t.replace('"_IterWrapper_F372CE9B",', ''),
             "missing: _IterWrapper_F372CE9B"),
            (lambda t: t.replace('"iter": "F", "list": "F"}', '"iter": "F", "list": "F S"}', 1),
             "list has no variant 'S'"),
            (lambda t: t.replace('"iterable": "T C", "iter": "F", "callbacks": {"iter": 4}',
                                 '"iterable": "T X", "iter": "F", "callbacks": {"iter": 4}'),
             "iterable has no variant 'X'"),
            (lambda t: t.replace('"net": "Korvex.Html.Dom.Node", "form": "class"',
                                 '"net": "Korvex.Html.Dom.Node", "form": "interface"'),
             "Korvex.Html.Dom.Node is described as a class with the tags 7398B5F4 93B40409"),
        ]
        with open(ELEMENTS, encoding="utf-8") as f:
            production = f.read()
        for change, message in cases:
            with self.subTest(message=message):
                self.assertNotEqual(production, change(production), "the case changes nothing")
                error = self.bindgen(table=change)
                self.assertTrue(isinstance(error, str), "the table was taken")
                self.assertIn(message, error)
                self.assertIn("elements.py", error)
        with open(ELEMENTS, encoding="utf-8") as f:
            self.assertEqual(production, f.read())   # only the copies were changed

    def test_member_kinds_need_the_instantiation(self):
        def member(text):
            entry = '{"name": "Probe", "kind": "static", "tags": "0BADF00D 0BADF00E", "methods": [%s]},\n'
            return lambda name, src: src.replace('"types": [', '"types": [' + entry % text, 1) \
                if name == "html.py" else src
        self.assertTrue(isinstance(self.bindgen(api=member('"static A(x: Int32[]) -> Void"')), dict))
        for text, message in [
            ('"static A() -> Int32[]"', "Int32[]"),
            ('"static A(x: IList<Node>) -> Void"', "IList<Node>"),
            ('"static A(x: Dictionary<String, String>) -> Void"', "Dictionary<String, String>"),
            ('"static A(x: IList<Missing>) -> Void"', "IList<Missing>"),
        ]:
            with self.subTest(text=text):
                error = self.bindgen(api=member(text))
                self.assertTrue(isinstance(error, str), "the member was taken")
                self.assertIn(message, error)

    def test_an_element_type_exports_the_converters_its_instantiations_need(self):
        # Every instantiation hands items back through the result converter;
        # HTMLDocument's array converter and callback tables also take items.
        node = '"family": "dom node", "base": "EventTarget", "converters": "both"'
        document = '"family": "dom node", "base": "Document", "converters": "both"'
        for file, entry, direction, message in [
            ("dom.py", node, "result", None),
            ("dom.py", node, "argument", "type Node, member converters: the type is an element of "
             "generic/elements.py, which needs the result converter"),
            ("html.py", document, "result", "type HTMLDocument, member converters: the type is an "
             "element of generic/elements.py, which needs both converters"),
        ]:
            with self.subTest(file=file, direction=direction):
                changed = entry.replace('"both"', '"%s"' % direction)
                found = self.bindgen(api=lambda name, src: src.replace(entry, changed)
                                     if name == file else src)
                if message is None:
                    self.assertTrue(isinstance(found, dict), found)
                else:
                    self.assertTrue(isinstance(found, str), "the description was taken")
                    self.assertIn(message, found)

    def test_a_class_may_derive_from_a_generic_collection_class(self):
        def described(entry):
            return lambda name, src: src.replace('"types": [', '"types": [' + entry + ",\n", 1) \
                if name == "html.py" else src
        words = '{"name": "Words", "kind": "%s", "tags": "0BADF00D 0BADF00E", "base": "%s"}'
        for base, python in [("List<String>", "_ListWrapper_CBE911FC"),
                             ("Collection<MessageFilter>", "_ColWrapper_9945CB20")]:
            with self.subTest(base=base):
                entry = self.bindgen(api=described(words % ("class", base)))["korvex.html.Words"]
                self.assertEqual("korvex.html._quibex._generic." + python, entry["base"])
                self.assertEqual([base], entry["chain"])
        for kind, base, message in [
            ("class", "IList<String>", "a class derives from List<T> or Collection<T> only, not from "
             "IList<String>"),
            ("class", "String[]", "the base String[] does not exist"),
            ("class", "List<Missing>", "the base List<Missing> names no element type of the generic "
             "table; add its row to generic/elements.py"),
            ("class", "List<Node>", "the base List<Node> has no Python type in the generic table; "
             "give its row the F variant in generic/elements.py"),
            ("interface", "List<String>", "only classes derive from wrapped classes"),
        ]:
            with self.subTest(kind=kind, base=base):
                error = self.bindgen(api=described(words % (kind, base)))
                self.assertTrue(isinstance(error, str), "the base was taken")
                self.assertIn("type Words", error)
                self.assertIn(message, error)

    def test_a_miss_in_the_table_says_where_to_add_it(self):
        entry = ('{"name": "Probe", "kind": "static", "tags": "0BADF00D 0BADF00E",\n'
                 '         "methods": [\n             %s]},\n')
        for text, message in [
            ('"static A(x: IList<Missing>) -> Void"', "the kind IList<Missing> names no element type "
             "of the generic table; add its row to generic/elements.py"),
            ('"static A() -> Int32[]"', "the kind Int32[] has no Python type in the generic table; "
             "give its row the F variant in generic/elements.py"),
        ]:
            with self.subTest(text=text):
                error = self.bindgen(api=lambda name, src: src.replace(
                    '"types": [', '"types": [' + entry % text, 1) if name == "html.py" else src)
                self.assertIn(message, error)
                # The member's own line: two below the line of "types".
                with open(os.path.join(API_DIR, "html.py"), encoding="utf-8") as f:
                    line = [n for n, l in enumerate(f, 1) if '"types": [' in l][0] + 2
                self.assertIn("api/html.py:%d: type Probe, member %s" % (line, text.strip('"')), error)


if __name__ == "__main__":
    unittest.main()
