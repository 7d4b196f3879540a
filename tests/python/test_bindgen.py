"""The generator refuses inconsistent descriptions with a message that names
the file, the type and the member."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from korvex_testing import API_DIR, BINDGEN, ELEMENTS

MODULE = """{
    "module": "korvex.html.broken", "namespace": "Korvex.Html.Broken", "tag": "00000001",
    "families": {"kept": {"chain": ["@base", "@disposable"], "disposable": True,
                          "ifcs": ["@disposable"]},
                 "view": {"ctors": ["(length: Int32)", "(data: $Item, more: $Item)"],
                          "indexer": "Int32 -> $Item rw", "consts": ["WIDTH: Byte"]},
                 "lent": {"chain": ["ILender"], "reuse": ["ILender.*"]}},
    "types": [
        {"name": "Base", "kind": "class", "tags": "00000002 00000003"},
        {"name": "IThing", "kind": "interface", "tags": "00000004 00000005"},
        %s
    ],
}
"""

# A type entry's two tags, and the fault of one tag in their place.
ONE_TAG = (r'"tags": "([0-9A-F]{8}) [0-9A-F]{8}"', r'"tags": "\1"')


def run(entry, module=MODULE):
    with tempfile.TemporaryDirectory() as api:
        with open(os.path.join(api, "broken.py"), "w") as f:
            f.write(module % entry)
        return subprocess.run([sys.executable, BINDGEN, "--api", api, "--no-elements", "--manifest"],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              universal_newlines=True)


class Refusals(unittest.TestCase):

    def assertRefused(self, cases):
        """Each (entry, where, message): the generator fails naming the file,
        the place and the fault."""
        for entry, where, message in cases:
            with self.subTest(message):
                proc = run(entry)
                self.assertEqual(1, proc.returncode, proc.stdout)
                self.assertIn("broken.py:", proc.stderr)
                self.assertIn(where, proc.stderr)
                self.assertIn(message, proc.stderr)

    def test_table(self):
        ok = '{"name": "T", "kind": "class", "tags": "0000000A 0000000B", %s}'
        cases = [
            (ok % '"methods": ["Go(x: Nothing) -> Void"]', "member Go", "unknown kind Nothing"),
            (ok % '"ctors": ["()"], "indexer": "Int32 -> Int32?"', "indexer",
             "the item of an indexer cannot be nullable (Int32?)"),
            (ok % '"props": ["Stamp: DateTime?"]', "member Stamp",
             "the kind DateTime? is not supported yet"),
            (ok % '"methods": ["Go() -> Void", "Stop() -> Void", "Go(x: Int32) -> Void"]',
             "member Go(x: Int32) -> Void", "the overloads of Go must follow each other"),
            (ok % '"base": "Missing"', "type T", "the base Missing does not exist"),
            (ok % '"ifcs": ["Base"]', "type T", "Base in the interface set is not an interface"),
            (ok % '"props": ["Size: Int32", "Size: Int32"]', "member Size",
             "the Python name size is used twice"),
            (ok % '"colour": "red"', "type T", "unknown keys: colour"),
            ('{"name": "T", "kind": "class", "tags": "0000000A"}', "type T",
             "tags must be two 8-digit upper-case hexadecimal tags"),
            (ok % '"ctors": ["(a: Int32, a: Int32)"]', "member constructor 0",
             "parameter 'a' given twice"),
            (ok % '"bind": ["btp_TypeOf"]', "type T",
             "the explicit binding order does not name exactly the type's entry points"),
        ]
        self.assertRefused(cases)

    def test_an_error_names_the_members_own_line(self):
        # The entry starts on the line after "types" and its two types; the
        # members follow on lines of their own.
        entry = ('{"name": "T", "kind": "class", "tags": "0000000A 0000000B",\n'
                 '         "ctors": ["()",\n'
                 '                   "(a: Int32, a: Int32)"],\n'
                 '         "methods": ["Go() -> Void",\n'
                 '                     "Stop(x: Nowhere) -> Void"],\n'
                 '         "props": ["Size: Int32",\n'
                 '                   "Width: Elsewhere"]}')
        first = MODULE.splitlines().index("        %s") + 1
        cases = [
            (entry, first + 2, "member constructor 1", "parameter 'a' given twice"),
            (entry.replace("a: Int32, a: Int32", "a: Int32"), first + 4,
             "member Stop(x: Nowhere) -> Void", "unknown kind Nowhere"),
            (entry.replace("a: Int32, a: Int32", "a: Int32").replace("Nowhere", "Int32"),
             first + 6, "member Width: Elsewhere", "unknown kind Elsewhere"),
        ]
        for text, line, where, message in cases:
            with self.subTest(message):
                proc = run(text)
                self.assertEqual(1, proc.returncode, proc.stdout)
                self.assertIn("broken.py:%d: type T, %s: %s" % (line, where, message), proc.stderr)

    def test_families_and_what_a_type_says_twice(self):
        ok = '{"name": "T", "kind": "class", "tags": "0000000A 0000000B", %s}'
        cases = [
            (ok % '"family": "lost"', "type T, member family", "the family 'lost' is not declared"),
            (ok % '"family": "kept"', "type T",
             "the family kept chains to @base, and the type has no base"),
            (ok % '"family": "kept", "base": "Base", "chain": ["Base"]', "member disposable",
             "a disposable type has @disposable in its chain and in its interface set (missing "
             "from the chain)"),
            (ok % '"family": "kept", "base": "Base", "disposable": False', "member disposable",
             "the chain names @disposable, and the type is not disposable"),
            (ok % '"base": "Base", "ifcs": ["@disposable"]', "member disposable",
             "the interface set names @disposable, and the type is not disposable"),
            (ok % '"family": "kept", "base": "Base", "chain": ["@disposable", "Base"]',
             "member chain", "the chain consults the base Base first"),
            (ok % '"converters": "out"', "member converters",
             "the converter direction is one of argument, both, none, result"),
            (ok % '"props": ["Size: Int32"], "pynames": {"Width": "width"}', "member pynames",
             "pynames renames Width, which the type does not declare"),
            (ok % '"props": ["Size: Int32"], "pynames": {"Size": "no such"}', "member pynames",
             "pynames maps .NET member names to Python identifiers"),
            (ok % '"props": ["Size: Int32", "Width: Int32"], "pynames": {"Width": "size"}',
             "member Width", "the Python name size is used twice"),
        ]
        self.assertRefused(cases)
        proc = run(ok % '"family": "kept", "base": "Base", "converters": "result"')
        self.assertEqual(0, proc.returncode, proc.stderr)
        t = [e for e in json.loads(proc.stdout) if e["python"] == "korvex.html.broken.T"][0]
        self.assertEqual(["korvex.html.broken.Base", "@disposable"], t["chain"])
        self.assertEqual(["@disposable"], t["interfaces"])
        self.assertEqual({"argument": False, "result": True}, t["converters"])

    def test_enumeration_converter_directions(self):
        def module(enum):
            return run('{"name": "T", "kind": "class", "tags": "0000000A 0000000B"}],\n'
                       '    "enums": [%s' % enum)
        refused = [
            ('{"name": "E", "tags": "0000000C 0000000D", "converters": "out", "members": ["A = 0"]}',
             "the converter direction is one of argument, both, none, result"),
            ('{"name": "E", "tags": "0000000C 0000000D", "width": "Byte", "converters": "result", '
             '"members": ["A = 0"]}', "only Int32 enumerations have converters"),
        ]
        for enum, message in refused:
            with self.subTest(message):
                proc = module(enum)
                self.assertEqual(1, proc.returncode, proc.stdout)
                self.assertIn("broken.py:", proc.stderr)
                self.assertIn("type E:", proc.stderr)
                self.assertIn(message, proc.stderr)
        for direction, expected in [("result", (False, True)), ("argument", (True, False)),
                                    ("none", (False, False)), (None, (True, True))]:
            with self.subTest(direction=direction):
                key = '' if direction is None else '"converters": "%s", ' % direction
                proc = module('{"name": "E", "tags": "0000000C 0000000D", %s"members": ["A = 0"]}'
                              % key)
                self.assertEqual(0, proc.returncode, proc.stderr)
                e = [x for x in json.loads(proc.stdout) if x["python"] == "korvex.html.broken.E"][0]
                self.assertEqual(dict(zip(("argument", "result"), expected)), e["converters"])

    def test_family_members_with_arguments(self):
        ok = '{"name": "T", "kind": "class", "tags": "0000000A 0000000B", %s}'
        self.assertRefused([
            (ok % '"family": "view"', "type T",
             "the family view needs the argument $Item in family_args"),
            (ok % '"family": "view", "family_args": {"Item": "Single", "Size": "Int32"}', "type T",
             "family_args gives Size, which the family view does not use"),
            (ok % '"family_args": {"Item": "Single"}', "member family_args",
             "family_args without a family"),
            (ok % '"family": "view", "family_args": {"Item": 4}', "type T",
             "family_args maps argument names to texts"),
        ])
        proc = run(ok % '"family": "view", "family_args": {"Item": "Double"}, '
                        '"consts": ["OWN: Int32"]')
        self.assertEqual(0, proc.returncode, proc.stderr)
        t = [e for e in json.loads(proc.stdout) if e["python"] == "korvex.html.broken.T"][0]
        self.assertEqual([["Int32"], ["Double", "Double"]], [c["params"] for c in t["constructors"]])
        self.assertEqual({"width": "Int32", "item": "Double", "result_kind": "kDouble",
                          "writable": True}, t["indexer"])
        self.assertEqual(["OWN"], t["constants"])  # the entry's own key wins

    def test_a_member_adds_to_its_familys_interface_set(self):
        ok = '{"name": "T", "kind": "class", "tags": "0000000A 0000000B", %s}'
        self.assertRefused([
            (ok % '"base": "Base", "ifcs_extra": ["IThing"]', "member ifcs_extra",
             "ifcs_extra adds to a family's interface set; the type has none"),
            (ok % '"family": "kept", "base": "Base", "ifcs": ["@disposable"], '
                  '"ifcs_extra": ["IThing"]', "member ifcs_extra",
             "ifcs_extra adds to the family's interface set, which the type replaces"),
            (ok % '"family": "kept", "base": "Base", "ifcs_extra": "IThing"', "member ifcs_extra",
             "ifcs_extra is a list of interface names"),
            (ok % '"family": "kept", "base": "Base", "ifcs_extra": ["ILost"]', "type T",
             "ILost"),
        ])
        proc = run(ok % '"family": "kept", "base": "Base", "ifcs_extra": ["IThing"]')
        self.assertEqual(0, proc.returncode, proc.stderr)
        t = [e for e in json.loads(proc.stdout) if e["python"] == "korvex.html.broken.T"][0]
        # Inserted before the disposable marker, which stays last.
        self.assertEqual(["korvex.html.broken.IThing", "@disposable"], t["interfaces"])

    def test_python_names(self):
        proc = run('{"name": "T", "kind": "class", "tags": "0000000A 0000000B", '
                   '"methods": ["static Get() -> Base", "ToDataURL() -> String"], '
                   '"props": ["static Default: Base", "NodeType: Int32"], '
                   '"consts": ["ELEMENT_NODE: Int32", "LabelText: String"], '
                   '"pynames": {"Get": "get", "Default": "default", "LabelText": "label"}}')
        self.assertEqual(0, proc.returncode, proc.stderr)
        t = [e for e in json.loads(proc.stdout) if e["python"] == "korvex.html.broken.T"][0]
        self.assertEqual(["get", "to_data_url"], t["methods"])
        self.assertEqual(["default", "node_type"], t["properties"])
        self.assertEqual(["ELEMENT_NODE", "label"], t["constants"])

    def test_the_engine_limits(self):
        ok = '{"name": "T", "kind": "class", "tags": "0000000A 0000000B", %s}'
        params = ", ".join("p%d: Int32" % i for i in range(13))
        twelve = ", ".join("p%d: Int32" % i for i in range(12))
        cases = [
            (ok % ('"methods": ["Go(%s) -> Void"]' % params), "member Go(",
             "13 parameters: the engine takes at most 12 per overload"),
            (ok % ('"ctors": ["()", "(%s)"]' % params), "member constructor 1",
             "13 parameters: the engine takes at most 12 per overload"),
            (ok % ('"methods": [%s]' % ", ".join(['"Go(a: Int32) -> Void"'] * 256)), "member Go(",
             "256 overloads: the engine takes at most 255 per name"),
        ]
        self.assertRefused(cases)
        proc = run(ok % ('"methods": ["Go(%s) -> Void"], "ctors": ["(%s)"]' % (twelve, twelve)))
        self.assertEqual(0, proc.returncode, proc.stderr)

    def test_lending_orders_and_by_reference_kinds(self):
        lender = ('{"name": "ILender", "kind": "interface", "tags": "0000000C 0000000D", '
                  '"lending": "%s", "methods": ["Go() -> Int32"], "props": ["Size: Int32"]},')
        borrower = ('{"name": "IBorrower", "kind": "interface", "tags": "0000000E 0000000F", '
                    '"reuse": ["ILender.Go", "ILender.Size"], "methods": ["Own() -> Int32"], '
                    '"props": ["Mine: Int32"], %s}')
        cases = [
            (lender % "unchecked" + borrower % '"chain": []', "member reuse Go",
             "the type reuses ILender.Go, and its chain does not consult ILender"),
            (lender % "sometimes" + borrower % '"chain": []', "member lending",
             "lending is one of checked, unchecked"),
            (lender % "checked" + borrower % '"order": {"methods": ["go"]}', "member order",
             "the methods order names go; the table holds go, own"),
            (lender % "checked" + borrower % '"order": {"events": []}', "member order",
             "order maps methods and props to lists of Python names"),
            (lender % "checked" + borrower % '"methods": ["Own() -> ref Object"]', "member Own",
             "ref Object is a parameter kind"),
            (lender % "checked" + borrower % '"methods": ["Own(x: ref Int32)"]', "member Own",
             "the kind ref Int32 is not supported yet"),
            (lender % "checked" + borrower % '"methods": ["Own(x: String?)"]', "member Own",
             "the kind String? is not supported yet"),
            (lender % "checked" + borrower % '"methods": ["Own(x: ref Int32?)"]', "member Own",
             "the kind ref Int32? is not supported yet"),
            ('{"name": "T", "kind": "class", "tags": "0000000A 0000000B", '
             '"methods": ["__iter__ -> @iterable"]}', "member __iter__",
             "a type iterated over the runtime's enumerable has @iterable in its chain"),
        ]
        self.assertRefused(cases)
        proc = run(lender % "unchecked" + borrower % (
            '"chain": ["ILender"], "order": {"methods": ["own", "go"], "props": ["size", "mine"]}'))
        self.assertEqual(0, proc.returncode, proc.stderr)
        t = [e for e in json.loads(proc.stdout) if e["python"] == "korvex.html.broken.IBorrower"][0]
        self.assertEqual(["korvex.html.broken.ILender"], t["chain"])
        proc = run('{"name": "T", "kind": "class", "tags": "0000000A 0000000B", '
                   '"chain": ["@iterable"], "ifcs": ["@iterable"], '
                   '"methods": ["TryGet(key: String, value: ref Object) -> Boolean", '
                   '"__iter__ -> @iterable"]}')
        self.assertEqual(0, proc.returncode, proc.stderr)
        t = [e for e in json.loads(proc.stdout) if e["python"] == "korvex.html.broken.T"][0]
        self.assertEqual("@iterable", t["iteration"])
        self.assertEqual(["@iterable"], t["chain"])

    def test_filled_arrays_and_assignability_errors(self):
        ok = '{"name": "T", "kind": "class", "tags": "0000000A 0000000B", %s}'
        self.assertRefused([
            (ok % '"methods": ["Fill(into: filled Int32)"]', "member Fill",
             "filled Int32: only an array (T[]) parameter can be filled"),
            (ok % '"methods": ["Fill(into: filled IList<Int32>)"]', "member Fill",
             "filled IList<Int32>: only an array (T[]) parameter can be filled"),
            (ok % '"methods": ["Fill() -> filled Int32[]"]', "member Fill",
             "filled Int32[]: filled is a parameter modifier"),
            (ok % '"props": ["Into: filled Int32[] rw"]', "member Into",
             "filled Int32[]: filled is a parameter modifier"),
            (ok % '"assignable_errors": "ignore"', "type T",
             "assignable_errors is one of raise, refuse"),
        ])

    def test_property_lists_and_reusing_every_member(self):
        lender = ('{"name": "ILender", "kind": "interface", "tags": "0000000C 0000000D", '
                  '"lending": "unchecked", "props": ["Own: Int32"], %s},')
        borrower = ('{"name": "IBorrower", "kind": "interface", "tags": "0000000E 0000000F", '
                    '"chain": ["ILender"], "props": ["Mine: Int32"], %s}')
        names = '"prop_list": {"kind": "String rw", "names": ["float", "z_index", "font_size_adjust"]}'
        self.assertRefused([
            (lender % '"prop_list": {"kind": "String rw", "names": ["zIndex"]}' + borrower % '"ifcs": []',
             "member prop_list", "the name 'zIndex' of prop_list does not come back from its .NET name ZIndex"),
            (lender % '"prop_list": {"kind": "String rw", "names": ["font__size"]}' + borrower % '"ifcs": []',
             "member prop_list", "does not come back from its .NET name FontSize"),
            (lender % '"prop_list": ["float"]' + borrower % '"ifcs": []', "member prop_list",
             'prop_list is {"kind": "Kind [rw]", "names": [Python names]}'),
            (lender % '"prop_list": {"kind": "String", "names": ["own"]}' + borrower % '"ifcs": []',
             "member Own", "the Python name own is used twice"),
            (lender % names + borrower % '"reuse": ["ILender.*", "ILender.Float"]', "member reuse",
             "ILender.Float is reused twice"),
            (lender % names + borrower % '"props": ["ZIndex: Int32"], "reuse": ["ILender.*"]',
             "type IBorrower", "the Python name z_index is used twice (a reused member)"),
        ])
        proc = run(lender % names + borrower % '"reuse": ["ILender.*"]')
        self.assertEqual(0, proc.returncode, proc.stderr)
        tables = {e["python"].rsplit(".", 1)[-1]: e for e in json.loads(proc.stdout)}
        lent = tables["ILender"]
        self.assertEqual(["get_Own", "get_Float", "set_Float", "get_ZIndex", "set_ZIndex",
                          "get_FontSizeAdjust", "set_FontSizeAdjust"], lent["bind_order"][:7])
        self.assertEqual([["own", "Own", False], ["float", "Float", True], ["z_index", "ZIndex", True],
                          ["font_size_adjust", "FontSizeAdjust", True]],
                         [[p["name"], p["net"], p["writable"]] for p in lent["property_tables"]])
        # The borrower shows every member of the lender after its own and
        # binds none of them.
        self.assertEqual(["korvex.html.broken.ILender.%s" % n
                          for n in ("own", "float", "z_index", "font_size_adjust")],
                         tables["IBorrower"]["reused"])
        self.assertEqual(["get_Mine", "btp_TypeOf", "btp_CastTo", "btp_CastAs", "btp_IsAssignable"],
                         tables["IBorrower"]["bind_order"])
        # A family reuses for its members.
        proc = run(lender % names + borrower.replace('"chain": ["ILender"], ', '') % '"family": "lent"')
        self.assertEqual(0, proc.returncode, proc.stderr)
        borrowed = [e for e in json.loads(proc.stdout) if e["python"].endswith(".IBorrower")][0]
        self.assertEqual(tables["IBorrower"]["reused"], borrowed["reused"])
        self.assertEqual(["korvex.html.broken.ILender"], borrowed["chain"])

    def test_a_class_copies_interface_members_onto_its_own_proxy(self):
        lender = ('{"name": "IShown", "kind": "interface", "tags": "0000000C 0000000D", '
                  '"methods": ["Run(times: Int32) -> String"], "props": ["Left: Double", "Top: Double rw"]},'
                  '{"name": "IRef", "kind": "interface", "tags": "00000010 00000011", '
                  '"props": ["Href: String"]},')
        copier = ('{"name": "T", "kind": "class", "tags": "0000000A 0000000B", '
                  '"ifcs": ["IRef", "IShown"], %s}')
        self.assertRefused([
            (lender + copier % '"copy": ["IShown.Width"]', "member copy IShown.Width",
             "IShown declares no member Width"),
            (lender + copier % '"copy": ["Base.*"]', "member copy Base.*", "Base is not a described interface"),
            (lender + copier.replace('"IRef", ', "") % '"copy": ["IRef.*"]', "member copy IRef.*",
             "the type copies members of IRef, which its interface set does not list"),
            (lender + copier % '"copy": ["IShown.*"], "props": ["Top: Int32"]', "type T",
             "the Python name top is used twice (a copied member)"),
            (lender + copier % '"copy": ["IShown.*", "IShown.Left"]', "type T",
             "the Python name left is used twice (a copied member)"),
            (lender + '{"name": "IOther", "kind": "interface", "tags": "0000000E 0000000F", '
                      '"ifcs": ["IRef"], "copy": ["IRef.*"]}', "member copy IRef.*",
             "only classes and value types copy the members of interfaces"),
            # Copies placed after the class's own members are checked alike
            # (the message names their key), and a name copied before and
            # after, or after and as the class's own, is refused.
            (lender + copier % '"copy_after": ["IShown.Width"]', "member copy_after IShown.Width",
             "IShown declares no member Width"),
            (lender + copier % '"copy_after": ["IShown.Top"], "props": ["Top: Int32"]', "type T",
             "the Python name top is used twice (a copied member)"),
            (lender + copier % '"copy": ["IShown.Left"], "copy_after": ["IShown.*"]', "type T",
             "the Python name left is used twice (a copied member)"),
        ])
        proc = run(lender + copier % '"copy": ["IRef.Href", "IShown.*"], "methods": ["Stop()"], '
                                     '"props": ["Own: Int32"]')
        self.assertEqual(0, proc.returncode, proc.stderr)
        tables = {e["python"].rsplit(".", 1)[-1]: e for e in json.loads(proc.stdout)}
        t = tables["T"]
        # Bound on the class's own proxy, each copy before the class's own
        # members of its table, in the order the list names them.
        self.assertEqual(["call_000_Run", "call_000_Stop", "get_Href", "get_Left", "get_Top", "set_Top",
                          "get_Own"], t["bind_order"][:7])
        self.assertEqual([["href", False], ["left", False], ["top", True], ["own", False]],
                         [[p["name"], p["writable"]] for p in t["property_tables"]])
        self.assertEqual([["run", ["times"], "String"], ["stop", [], "Void"]],
                         [[m["name"], m["overloads"][0]["keywords"], m["overloads"][0]["result"]]
                          for m in t["method_tables"]])
        self.assertEqual([], t["reused"])
        # Copies placed after the class's own members, its property list
        # included, with copies before them in the same class.
        proc = run(lender + copier % '"copy": ["IShown.Left"], "copy_after": ["IShown.Run", "IRef.Href", '
                                     '"IShown.Top"], "methods": ["Stop()"], "props": ["Own: Int32"], '
                                     '"prop_list": {"kind": "Int32", "names": ["z_index"]}')
        self.assertEqual(0, proc.returncode, proc.stderr)
        after = [e for e in json.loads(proc.stdout) if e["python"] == "korvex.html.broken.T"][0]
        self.assertEqual(["call_000_Stop", "call_000_Run", "get_Left", "get_Own", "get_ZIndex", "get_Href",
                          "get_Top", "set_Top"], after["bind_order"][:8])
        self.assertEqual([["left", False], ["own", False], ["z_index", False], ["href", False], ["top", True]],
                         [[p["name"], p["writable"]] for p in after["property_tables"]])
        self.assertEqual([["stop", [], "Void"], ["run", ["times"], "String"]],
                         [[m["name"], m["overloads"][0]["keywords"], m["overloads"][0]["result"]]
                          for m in after["method_tables"]])
        # The interfaces keep their own members, and a family copies for its
        # members.
        self.assertEqual(["get_Left", "get_Top", "set_Top"], tables["IShown"]["bind_order"][1:4])
        for key, bound in (("copy", ["get_Left", "get_Own", "btp_TypeOf"]),
                           ("copy_after", ["get_Own", "get_Left", "btp_TypeOf"])):
            module = MODULE.replace('"families": {', '"families": {"shown": {"ifcs": ["IShown"], '
                                                     '"%s": ["IShown.Left"]}, ' % key)
            proc = run(lender + '{"name": "F", "kind": "class", "tags": "0000000A 0000000B", '
                                '"family": "shown", "props": ["Own: Int32"]}', module)
            self.assertEqual(0, proc.returncode, proc.stderr)
            f = [e for e in json.loads(proc.stdout) if e["python"] == "korvex.html.broken.F"][0]
            self.assertEqual(bound, f["bind_order"][:3], key)

    def test_protocols(self):
        # A type that takes its collection protocol from slot providers
        # consults their checks, and declares none of what they give.
        ok = '{"name": "T", "kind": "class", "tags": "0000000A 0000000B", %s}'
        kept = '"protocol": "@collection", "chain": ["@collection"], '
        self.assertRefused([
            (ok % '"protocol": "@collection"', "member protocol",
             "the protocol @collection reaches .NET through @collection, which the chain does not "
             "consult"),
            (ok % (kept + '"indexer": "Int32 -> Int32"'), "member protocol",
             "a type with the protocol @collection has no indexer of its own"),
            (ok % (kept + '"methods": ["Count() -> Int32"], "props": ["Length: Int32"]'),
             "member protocol", "the protocol @collection gives count, length; the type declares it too"),
            (ok % '"protocol": "Dict<Base>"', "member protocol", "the protocol is @collection or IList<T>"),
            (ok % '"protocol": "IList<Base>"', "member protocol",
             "Base has no slot providers: give its row the S variant of icol and ilist"),
            (ok % '"protocol": ["@collection"]', "member protocol", "the protocol is a name"),
        ])
        proc = run(ok % (kept + '"ctors": ["()"], "props": ["ContentType: String"]'))
        self.assertEqual(0, proc.returncode, proc.stderr)
        entry = [e for e in json.loads(proc.stdout) if e["python"] == "korvex.html.broken.T"][0]
        self.assertEqual(["contains", "count", "copy"], entry["protocol"]["methods"])
        self.assertEqual(["sq_length", "sq_concat", "sq_repeat", "sq_contains"],
                         entry["protocol"]["slots"])
        self.assertEqual(["ctor_000_T", "get_ContentType"], entry["bind_order"][:2])

    def test_a_good_description_passes(self):
        proc = run('{"name": "T", "kind": "class", "tags": "0000000A 0000000B", "base": "Base",'
                   ' "methods": ["Go(thing: IThing) -> Base"]}')
        self.assertEqual(0, proc.returncode, proc.stderr)
        self.assertIn('"BndNs_Korvex.BndNs_Html.BndNs_Broken.BndCs_T_0000000B"', proc.stdout)


class MethodRules(unittest.TestCase):
    """Overload groups made from a rule: every combination of the axes'
    choices, the first axis outermost, checked against the rows listed."""

    RULE = ('{"name": "T", "kind": "static", "tags": "0000000A 0000000B",\n'
            '         "rule_axes": {"output": [{"Output": "outputPath: String"},\n'
            '                                  {"Output": "sink: IThing", "when": {"Options": ["Base"]}}]},\n'
            '         "method_rules": [\n'
            '             {"method": "Save", "signature": "static ($Source, options: $Options, $Output) -> $Result",\n'
            '              "vars": {"Result": "Void"},\n'
            '              "axes": [{"Options": ["Base", "String"]}, "output",\n'
            '                       [{"Source": ""}, {"Source": "path: String", "Result": "Base"}]],\n'
            '              %s},\n'
            '             {"method": "Copy", "like": "Save"}]}')

    def test_the_rows_a_rule_makes(self):
        proc = run(self.RULE % '"count": 6, "rows": {"003": "(path: String, options: Base, sink: IThing) -> Base"}')
        self.assertEqual(0, proc.returncode, proc.stderr)
        entry = [e for e in json.loads(proc.stdout) if e["python"] == "korvex.html.broken.T"][0]
        save, copy = entry["method_tables"]
        self.assertEqual(("save", "Save", "copy", "Save"), (save["name"], save["rule"], copy["name"], copy["rule"]))
        self.assertEqual([(["options", "output_path"], ["Base", "String"], "Void"),
                          (["path", "options", "output_path"], ["String", "Base", "String"], "Base"),
                          (["options", "sink"], ["Base", "IThing"], "Void"),
                          (["path", "options", "sink"], ["String", "Base", "IThing"], "Base"),
                          (["options", "output_path"], ["String", "String"], "Void"),
                          (["path", "options", "output_path"], ["String", "String", "String"], "Base")],
                         [(o["keywords"], o["params"], o["result"]) for o in save["overloads"]])
        self.assertEqual(save["overloads"], [dict(o, entry=o["entry"].replace("Copy", "Save"))
                                             for o in copy["overloads"]])
        self.assertEqual(["call_000_Save", "call_005_Save", "call_000_Copy"],
                         [entry["bind_order"][i] for i in (0, 5, 6)])

    def test_refusals(self):
        line = MODULE.splitlines().index("        %s") + 5
        cases = [
            ('"count": 5', "the rule makes 6 overloads; 5 are listed"),
            ('"rows": {"002": "(options: Base, outputPath: String)"}',
             "row 002 is listed as (options: Base, outputPath: String); the rule makes "
             "(options: Base, sink: IThing) -> Void"),
            ('"rows": {"000": "(options: Base, outputPath: String) -> Base"}', "row 000 is listed as"),
            ('"rows": {"006": "()"}', "the rule has no row 006"),
            ('"colour": 1', "a rule gives only axes, count, like, method, rows, signature, vars, not colour"),
        ]
        for text, message in cases:
            with self.subTest(message):
                proc = run(self.RULE % text)
                self.assertEqual(1, proc.returncode, proc.stdout)
                self.assertIn("broken.py:%d: type T, member rule Save: %s" % (line, message), proc.stderr)
        for old, new, message in [
                ('"output",', '"outputs",', "the axis 'outputs' is not in rule_axes"),
                ('"vars": {"Result": "Void"},', '', "no choice or var gives $Result"),
                ('"like": "Save"', '"like": "Later"', "the rule Later is not given before it"),
                ('"signature": "static (', '"signature": "static [', "the signature is written")]:
            with self.subTest(message):
                proc = run((self.RULE % '"count": 6').replace(old, new))
                self.assertEqual(1, proc.returncode, proc.stdout)
                self.assertIn(message, proc.stderr)


class NamedHooks(unittest.TestCase):
    """A special case is a hook name of one of the template's points; the
    generator refuses what it does not know at the hook's own line."""

    ENTRY = '{"name": "T", "kind": "%s", "tags": "0000000A 0000000B",\n         "hooks": %s}'

    def type_entry(self, proc):
        self.assertEqual(0, proc.returncode, proc.stderr)
        return [e for e in json.loads(proc.stdout) if e["python"] == "korvex.html.broken.T"][0]

    def test_refusals_name_the_point_and_its_line(self):
        line = MODULE.splitlines().index("        %s") + 2
        cases = [
            ("class", '{"_cast_from": "magic"}', "member _cast_from",
             "unknown hook 'magic' for _cast_from; the hooks are conversion"),
            ("interface", '{"_cast_from": "conversion"}', "member _cast_from",
             "a interface has no hook point _cast_from (it is on class, exception, value)"),
            ("static", '{"_cast_from": "conversion"}', "member _cast_from",
             "a static has no hook point _cast_from"),
            ("class", '{"_cast_to": "conversion"}', "member _cast_to",
             "no hook point _cast_to on a type; the points are _cast_from"),
            ("class", '{"init": "tree_root"}', "member init", "no hook point init on a type"),
            ("class", '["conversion"]', "member hooks", "hooks maps points to hook names"),
            ("class", '{}, "cast_from": True', "member cast_from",
             'cast_from is written "hooks": {"_cast_from": "conversion"}'),
            # A member's point: the member must exist and have the point.
            ("class", '{"Stop.result": "absobj"}', "member Stop.result",
             "the type declares no member Stop"),
            ("class", '{"Go.result": "absobj"}', "member Go.result",
             "no hook point result on a method; the points are none yet"),
            ("class", '{"Go._cast_from": "conversion"}', "member Go._cast_from",
             "no hook point _cast_from on a method"),
        ]
        for kind, hooks, where, message in cases:
            with self.subTest(message):
                proc = run(self.ENTRY % (kind, hooks + ',\n         "methods": ["%sGo() -> Void"]'
                                          % ("static " if kind == "static" else "")))
                self.assertEqual(1, proc.returncode, proc.stdout)
                self.assertIn("broken.py:%d: type T, %s: %s" % (line, where, message), proc.stderr)

    def test_a_module_hook(self):
        head = '    "module": "korvex.html.broken", "namespace": "Korvex.Html.Broken", "tag": "00000001",\n'
        for hooks, ok in (('{"init": "tree_root"}', None),
                          ('{"init": "trunk"}', "unknown hook 'trunk' for init; the hooks are tree_root"),
                          ('{"_cast_from": "conversion"}', "no hook point _cast_from on a module")):
            with self.subTest(hooks):
                module = MODULE.replace(head, head + '    "hooks":\n        %s,\n' % hooks.replace("%", "%%"))
                self.assertNotEqual(MODULE, module)
                proc = run('{"name": "T", "kind": "class", "tags": "0000000A 0000000B"}', module)
                if ok is None:
                    self.assertEqual(0, proc.returncode, proc.stderr)
                    m = [e for e in json.loads(proc.stdout) if e["python"] == "korvex.html.broken"][0]
                    self.assertEqual({"init": "tree_root"}, m["hooks"])
                else:
                    self.assertEqual(1, proc.returncode, proc.stdout)
                    line = module.splitlines().index("        %s," % hooks) + 1
                    self.assertIn("broken.py:%d: module korvex.html.broken, member " % line,
                                  proc.stderr)
                    self.assertIn(ok, proc.stderr)

    def test_the_conversion_hook_binds_its_entry_after_the_cast(self):
        stub = self.type_entry(run(self.ENTRY % ("class", "{}")))
        real = self.type_entry(run(self.ENTRY % ("value", '{"_cast_from": "conversion"}')))
        self.assertEqual(({}, "stub"), (stub["hooks"], stub["cast_from"]))
        self.assertEqual(["btp_TypeOf", "btp_CastTo", "btp_ReInterpretObj", "btp_CastAs",
                          "btp_IsAssignable"], stub["bind_order"])
        self.assertEqual(({"_cast_from": "conversion"}, "real"), (real["hooks"], real["cast_from"]))
        self.assertEqual(["btp_TypeOf", "btp_CastTo", "btp_CastFrom", "btp_ReInterpretObj",
                          "btp_CastAs", "btp_IsAssignable"], real["bind_order"])

    def test_a_family_gives_its_members_hooks(self):
        module = MODULE.replace('"families": {', '"families": {"convertible": {"hooks": {"_cast_from": '
                                '"conversion"}},\n                 ')
        own = '{"name": "T", "kind": "class", "tags": "0000000A 0000000B", "family": "convertible"%s}'
        self.assertEqual("real", self.type_entry(run(own % "", module))["cast_from"])
        self.assertEqual("stub", self.type_entry(run(own % ', "hooks": {}', module))["cast_from"])


def plant(path, pattern=ONE_TAG[0], replacement=ONE_TAG[1]):
    """Puts a fault in place of the file's first match (by default, a type
    with one tag); the line it is on."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    found = re.search(pattern, text, re.M)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text[:found.start()] + found.expand(replacement) + text[found.end():])
    return text.count("\n", 0, found.start()) + 1


class FileNames(unittest.TestCase):
    """An error names the file as the generator was given it: the --api
    folder as given joined with the file's name, the --elements file as
    given, from whatever folder the generator runs in."""

    def test_the_first_error_names_the_file_as_given(self):
        with tempfile.TemporaryDirectory() as tmp:
            apicopy, elements = os.path.join(tmp, "apicopy"), os.path.join(tmp, "elements.py")
            shutil.copytree(API_DIR, apicopy)
            shutil.copy(ELEMENTS, elements)
            elsewhere = os.path.join(tmp, "elsewhere")
            os.mkdir(elsewhere)
            api_line = plant(os.path.join(apicopy, "diagnostics.py"))
            tags = "tags must be two 8-digit upper-case hexadecimal tags"
            row_line = plant(elements, r'^(\s+)\{"tag": ', r'\1{"colour": 1, "tag": ')
            rows = [("a relative --api", ["--api", "../apicopy", "--no-elements"],
                     "../apicopy/diagnostics.py:%d: " % api_line, tags),
                    ("a relative --api ending in a slash", ["--api", "../apicopy/", "--no-elements"],
                     "../apicopy/diagnostics.py:%d: " % api_line, tags),
                    ("an absolute --api", ["--api", apicopy, "--no-elements"],
                     "%s/diagnostics.py:%d: " % (apicopy, api_line), tags),
                    ("a relative --elements", ["--api", API_DIR, "--elements", "../elements.py"],
                     "../elements.py:%d: " % row_line, "unknown keys: colour"),
                    ("an absolute --elements", ["--api", API_DIR, "--elements", elements],
                     "%s:%d: " % (elements, row_line), "unknown keys: colour")]
            for name, args, where, message in rows:
                with self.subTest(name):
                    proc = subprocess.run([sys.executable, BINDGEN] + args + ["--manifest"], cwd=elsewhere,
                                          stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                          universal_newlines=True)
                    self.assertEqual((1, ""), (proc.returncode, proc.stdout))
                    first = proc.stderr.splitlines()[0]
                    self.assertEqual("bindgen: error: " + where, first[:len("bindgen: error: " + where)])
                    self.assertIn(message, first)

    def test_an_input_it_cannot_read_is_named_as_given(self):
        # A folder that is missing or holds no description, or an element
        # table that is missing or no text file: one line that names the
        # argument as it was given, and says what is wrong with it.
        with tempfile.TemporaryDirectory() as tmp:
            elsewhere = os.path.join(tmp, "elsewhere")
            for folder in ("elsewhere", "empty", "notes", "nested", os.path.join("nested", "inner.py")):
                os.mkdir(os.path.join(tmp, folder))
            with open(os.path.join(tmp, "notes", "README.md"), "w") as f:
                f.write("descriptions go next to this file\n")
            with open(os.path.join(tmp, "latin.py"), "wb") as f:
                f.write(b'{"elements": []}  # \xe9\n')
            missing = os.path.join(tmp, "missing.py")
            absent = "the description folder does not exist"
            none = "the description folder holds no description files (*.py)"
            rows = [("a missing --api, with the element table",
                     ["--api", "../missing", "--elements", ELEMENTS], "../missing: " + absent),
                    ("a missing --api", ["--api", "/nonexistent/apix", "--no-elements"],
                     "/nonexistent/apix: " + absent),
                    ("a missing --api beside a good one",
                     ["--api", API_DIR, "--api", "../missing/", "--elements", ELEMENTS], "../missing/: " + absent),
                    ("a missing --test-api", ["--api", API_DIR, "--test-api", "../missing", "--elements", ELEMENTS],
                     "../missing: " + absent),
                    ("an empty --api, with the element table", ["--api", "../empty", "--elements", ELEMENTS],
                     "../empty: " + none),
                    ("an --api of other files", ["--api", "../notes", "--no-elements"], "../notes: " + none),
                    ("a file as --api", ["--api", "../latin.py", "--no-elements"],
                     "../latin.py: the description folder is a file, not a folder"),
                    ("a folder among the description files", ["--api", "../nested", "--no-elements"],
                     "../nested/inner.py: the description file is a folder, not a file"),
                    ("a missing --elements", ["--api", API_DIR, "--elements", "../missing.py"],
                     "../missing.py: the element table does not exist"),
                    ("an absolute missing --elements", ["--api", API_DIR, "--elements", missing],
                     missing + ": the element table does not exist"),
                    ("a missing --elements and --api", ["--api", "../missing", "--elements", "../missing.py"],
                     "../missing.py: the element table does not exist"),
                    ("a folder as --elements", ["--api", API_DIR, "--elements", "../empty"],
                     "../empty: the element table is a folder, not a file"),
                    ("an --elements that is not UTF-8", ["--api", API_DIR, "--elements", "../latin.py"],
                     "../latin.py: the element table is not UTF-8 text")]
            for name, args, message in rows:
                with self.subTest(name):
                    proc = subprocess.run([sys.executable, BINDGEN] + args + ["--manifest"], cwd=elsewhere,
                                          stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                          universal_newlines=True)
                    self.assertEqual((1, "", "bindgen: error: %s\n" % message),
                                     (proc.returncode, proc.stdout, proc.stderr))


class ElementTable(unittest.TestCase):
    """Without --elements the generator reads the project's own element
    table, the one beside it, from whatever folder it runs in."""

    def test_the_projects_table_is_read_when_none_is_named(self):
        manifests = []
        with tempfile.TemporaryDirectory() as elsewhere:
            for given in (["--api", API_DIR], ["--api", API_DIR, "--elements", ELEMENTS]):
                proc = subprocess.run([sys.executable, BINDGEN] + given + ["--manifest"], cwd=elsewhere,
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                      universal_newlines=True)
                self.assertEqual((0, ""), (proc.returncode, proc.stderr), given)
                manifests.append(json.loads(proc.stdout))
        self.assertIn("korvex.html.HTMLDocument", [entry["python"] for entry in manifests[0]])
        self.assertEqual(manifests[1], manifests[0])

    def test_a_table_named_and_none_at_once_is_refused(self):
        for given in (["--elements", ELEMENTS, "--no-elements"], ["--no-elements", "--elements", ELEMENTS]):
            with self.subTest(given=given):
                proc = subprocess.run([sys.executable, BINDGEN, "--api", API_DIR] + given + ["--manifest"],
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                      universal_newlines=True)
                self.assertEqual((2, ""), (proc.returncode, proc.stdout))
                self.assertIn("not allowed with argument", proc.stderr.splitlines()[-1])


if __name__ == "__main__":
    unittest.main()
