"""The generic enumerables and enumerators of korvex.html._quibex._generic:
registration and markers, iteration of every element type through the
stand-in, the enumerable converters, the built-ins, and the callbacks
through which .NET reads Python lists, sequences and iterators."""

import ast
import gc
import importlib
import os
import sys
import unittest

import korvex.html
import korvex.html.accessibility as accessibility
import korvex.html.dom as dom
import korvex.velpaint as velpaint
import _korvex_gentest as g
import _korvex_runtime_probe as probe
from korvex_testing import Handle, HandleCase, clean_environment, probe_import, run_refused

G = korvex.html._quibex._generic
INTEROP = korvex.html._quibex._interop
ENUMERATOR = "Korvex.Quibex.Generic.SiApiEnumerator_%s"
ENUMERABLE = "Korvex.Quibex.Generic.SiApiEnumerable_%s"
TABLE_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "generic",
                          "elements.py")

with open(TABLE_FILE, encoding="utf-8") as f:
    TABLE = ast.literal_eval(f.read())
ROWS = {row["tag"]: row for row in TABLE["elements"]}


def python_type(net):
    """The Python type of a wrapped library type: its module follows its namespace."""
    namespace, _, name = net.rpartition(".")
    return getattr(importlib.import_module(namespace.lower()), name)


class Case(HandleCase):

    def collection(self, tag, items, what="list"):
        """A .NET collection of the element tag, wrapped in a plain wrapper type."""
        return probe.wrap(self.kx.gn_new(tag, what, items), probe.RefWidget)

    def enumerate(self, tag, items):
        return probe.generic_iter(tag, self.collection(tag, items))


class Registration(unittest.TestCase):

    def test_the_73_types_in_their_order(self):
        names = [n for n in vars(G) if "Wrapper_" in n]
        self.assertEqual(73, len(names))
        self.assertEqual(TABLE["registration"], names)
        self.assertEqual(["_IterableWrapper_CBE911FC", "_ArrayWrapper_CBE911FC"], names[:2])
        self.assertEqual("_IterWrapper_F372CE9B", names[-1])
        self.assertEqual([], [n for n in vars(G) if callable(vars(G)[n]) and not isinstance(
            vars(G)[n], type)])
        for name in names:
            t = getattr(G, name)
            self.assertEqual("korvex.html._quibex._generic." + name, t.__module__ + "." + t.__name__)

    def test_marker_sets(self):
        builtin = {"Iterable": {INTEROP._IterableWrapper},
                   "Iter": {INTEROP._IterWrapper, INTEROP._IDisposableWrapper},
                   "ICol": {INTEROP._IterableWrapper}, "IList": {INTEROP._IterableWrapper}}
        listing = {INTEROP._IListWrapper, INTEROP._IColWrapper, INTEROP._IterableWrapper}
        string = {  # the String types also list the generic interfaces below them
            "_ArrayWrapper_CBE911FC": {G._IListWrapper_CBE911FC, G._IColWrapper_CBE911FC,
                                       G._IterableWrapper_CBE911FC},
            "_ListWrapper_CBE911FC": {G._IListWrapper_CBE911FC, G._IColWrapper_CBE911FC,
                                      G._IterableWrapper_CBE911FC},
            "_IListWrapper_CBE911FC": {G._IColWrapper_CBE911FC, G._IterableWrapper_CBE911FC},
            "_IColWrapper_CBE911FC": {G._IterableWrapper_CBE911FC},
        }
        for name in TABLE["registration"]:
            with self.subTest(name=name):
                t = getattr(G, name)
                kind = name[1:name.index("Wrapper")]
                expected = builtin.get(kind, listing) | string.get(name, set())
                self.assertEqual(expected, t.__dict__["_additional_interfaces"])
                self.assertEqual(expected, t.__dict__["_implicit_interfaces"])
                self.assertIsNone(t.__dict__["_korvex_clr_host"])
                self.assertIsNone(t.__dict__["_korvex_clr_castable_obj"])
        self.assertEqual({INTEROP._IterableWrapper}, G._IListWrapper_EC3DD4EF._additional_interfaces)

    def test_a_failing_step_names_the_type(self):
        result, _ = probe_import(clean_environment(
            KORVEX_INIT_FAULT="-1018:korvex.html._quibex._generic._IterWrapper_54D99629"))
        messages = [m for _, m, _ in result["attempts"][0]["chain"]]
        self.assertIn("Type initialization internal error (-1018) "
                      "<korvex.html._quibex._generic._IterWrapper_54D99629>", messages)


class Iteration(Case):

    def samples(self, row):
        """(items, check of the Python values) for an element row, by form."""
        kx, form, net = self.kx, row["form"], row["net"]
        if form == "class":
            t = python_type(net)
            return [Handle(kx.new_object(net)), None], \
                lambda got: self.assertEqual([t, type(None)], [type(x) for x in got])
        if form == "value":
            t = python_type(net)

            def check(got):
                self.assertIs(t, type(got[0]))
                self.assertEqual(1, kx.lib.kxs_handle_is_struct(probe.handle_of(got[0])))
            return [Handle(kx.new_struct(net))], check
        if form == "interface":
            t = python_type(net)
            return [Handle(kx.new_object(net)), None], \
                lambda got: self.assertEqual([t, type(None)], [type(x) for x in got])
        if form == "string":
            return ["a", None, "\u20ac\U0001F600"], \
                lambda got: self.assertEqual(["a", None, "\u20ac\U0001F600"], got)
        if form == "object":
            marker = object()

            def check(got):
                self.assertIs(marker, got[0])
                self.assertEqual(["s", None, 1.5], got[1:4])
                self.assertIs(dom.Node, type(got[4]))
            return [("python", marker), "s", None, 1.5,
                    Handle(kx.new_object("Korvex.Html.Dom.Node"))], check
        if form == "string_array":
            inner = kx.gn_new("CBE911FC", "array", ["x", None])

            def check(got):
                self.assertIs(G._ArrayWrapper_CBE911FC, type(got[0]))
                self.assertEqual(["x", None], list(got[0]))
                self.assertIsNone(got[1])
            return [Handle(inner), None], check
        if form == "single":
            return [0.1, -2.5], lambda got: self.assertEqual([0.10000000149011612, -2.5], got)
        if form == "double":
            return [0.1, 1e300], lambda got: self.assertEqual([0.1, 1e300], got)
        if form == "color":
            return [("color", 0x80102030)], lambda got: self.assertEqual(
                ["Color(a=128, r=16, g=32, b=48)"], [repr(x) for x in got])
        raise AssertionError(form)

    def test_every_enumerator_tag(self):
        tags = [tag for tag, row in ROWS.items() if "iter" in row]
        self.assertEqual(44, len(tags))
        for tag in tags:
            with self.subTest(tag=tag, net=ROWS[tag]["net"]):
                items, check = self.samples(ROWS[tag])
                it = self.enumerate(tag, items)
                self.assertIs(getattr(G, "_IterWrapper_" + tag), type(it))
                self.assertIs(it, iter(it))
                check(list(it))
                with self.assertRaises(StopIteration):
                    next(it)

    def test_each_next_asks_dotnet_and_no_downcast(self):
        # A sequence of Node holding an Element yields a Node; _cast_to reaches the Element.
        it = self.enumerate("93B40409", [Handle(self.kx.new_object("Korvex.Html.Dom.Element"))])
        node = next(it)
        self.assertIs(dom.Node, type(node))
        self.assertIs(dom.Element, type(dom.Element._cast_to(node).value))
        self.assertEqual([], list(it))
        self.assertEqual([], list(it))
        self.assertEqual(3, len(self.kx.calls(ENUMERATOR % "93B40409" + ".MoveNext")))

    def test_an_interface_element_comes_back_as_its_registered_type(self):
        impl = "Kxs.Test.RuleImpl"
        self.kx.define_type(impl, interfaces=["Korvex.Html.Accessibility.IRule"])
        probe.register(impl, probe.IWidget)
        probe.set_interfaces(probe.IWidget, (accessibility.IRule,), (accessibility.IRule,))
        got = list(self.enumerate("EC3DD4EF", [Handle(self.kx.new_object(impl)),
                                               Handle(self.kx.new_object("Kxs.Test.Other"))]))
        self.assertEqual([probe.IWidget, accessibility.IRule], [type(x) for x in got])

    def test_two_iterations_are_independent(self):
        w = self.collection("CBE911FC", ["a", "b"])
        first, second = probe.generic_iter("CBE911FC", w), probe.generic_iter("CBE911FC", w)
        self.assertIsNot(first, second)
        self.assertEqual("a", next(first))
        self.assertEqual(["a", "b"], list(second))
        self.assertEqual(["b"], list(first))

    def test_failures_of_dotnet(self):
        tag = "CBE911FC"
        cls = ENUMERATOR % tag
        cases = [
            # (scripted status or fault, expected exception and text)
            (("status", 7), RuntimeError, "MoveNext failed with status 7"),
            (("status", -1), RuntimeError, "MoveNext failed with status -1"),
            (("raise",), RuntimeError, "Proxy error(System.InvalidOperationException): gone"),
        ]
        for fault, kind, text in cases:
            with self.subTest(fault=fault):
                self.kx.reset()
                it = self.enumerate(tag, ["a"])
                if fault[0] == "status":
                    self.kx.script_status(cls, "MoveNext", fault[1])
                else:
                    self.kx.raise_on(cls, "MoveNext", "System.InvalidOperationException", "gone")
                with self.assertRaises(kind) as caught:
                    next(it)
                self.assertEqual(text, str(caught.exception))
        self.kx.reset()
        self.kx.script_status(ENUMERABLE % tag, "GetEnumerator", -3)
        with self.assertRaises(RuntimeError) as caught:
            self.enumerate(tag, [])
        self.assertEqual("GetEnumerator failed with status -3", str(caught.exception))
        self.kx.script_status(ENUMERABLE % tag, "GetEnumerator", 0, True)
        self.assertIsNone(self.enumerate(tag, ["a"]))

    def test_a_change_during_iteration_is_dotnet_s_error(self):
        w = self.collection("CBE911FC", ["a", "b"])
        it = probe.generic_iter("CBE911FC", w)
        next(it)
        G._IListWrapper_CBE911FC._cast_to(w).value.append("c")
        with self.assertRaises(RuntimeError) as caught:
            next(it)
        self.assertIn("Collection was modified", str(caught.exception))

    def test_an_element_that_does_not_convert(self):
        # The registered type of the first element cannot be made: its error,
        # the handle released, and the enumerator has moved past it.
        failing = "Kxs.Test.FailingRule"
        self.kx.define_type(failing, interfaces=["Korvex.Html.Accessibility.IRule"])
        probe.register(failing, probe.FailingNew)
        probe.set_interfaces(probe.FailingNew, (accessibility.IRule,), (accessibility.IRule,))
        it = self.enumerate("EC3DD4EF", [Handle(self.kx.new_object(failing)), None])
        with self.assertRaises(MemoryError):
            next(it)
        self.assertEqual([None], list(it))


class Enumerators(Case):

    def test_builtins(self):
        Iter = G._IterWrapper_CBE911FC
        with self.assertRaises(TypeError) as caught:
            Iter()
        self.assertEqual("type has no available constructor", str(caught.exception))
        with self.assertRaises(TypeError) as caught:
            Iter._reinterpret_obj(1)
        self.assertEqual("cannot convert from  'int' to "
                         "'korvex.html._quibex._generic._IterWrapper_CBE911FC'", str(caught.exception))
        it = self.enumerate("CBE911FC", ["a"])
        for arg in (None, 5, it):
            result = it._cast_from(arg)
            self.assertEqual((0, None), (result.status, result.value))
        self.kx.clear_calls()
        self.assertEqual((False, False), (Iter._is_assignable(None), Iter._is_assignable(5)))
        self.assertTrue(Iter._is_assignable(it))
        self.assertEqual([ENUMERATOR % "CBE911FC" + ".btp_IsAssignable"], self.kx.calls("SiApi"))
        cast = Iter._cast_to(it)
        self.assertEqual((1, Iter), (cast.status, type(cast.value)))
        self.assertEqual((0, None), (Iter._cast_as(None).status, Iter._cast_as(None).value))
        self.assertEqual("Type", type(Iter._type_of()).__name__)
        self.assertEqual(ENUMERATOR % "CBE911FC" + ".btp_TypeOf", self.kx.calls("SiApi")[-1])

    def test_with_statement_disposes_the_enumerator(self):
        it = self.enumerate("CBE911FC", ["a", "b"])
        with it as bound:
            self.assertIs(it, bound)
            self.assertEqual("a", next(it))
        with self.assertRaises(RuntimeError) as caught:
            next(it)
        self.assertEqual("Proxy error(System.ObjectDisposedException): The enumerator was disposed.",
                         str(caught.exception))

    def test_unusable_when_a_binding_is_missing(self):
        body = """
import korvex.html, _korvex_runtime_probe as probe
G = korvex.html._quibex._generic
w = probe.wrap(kx.gn_new("CBE911FC", "list", ["a"]), probe.RefWidget)
print(repr([error(G._IterWrapper_CBE911FC), error(probe.generic_iter, "CBE911FC", w),
            error(G._IterWrapper_CBE911FC._is_assignable, None),
            error(G._IterWrapper_93B40409._type_of)]))
"""
        missing = ("While initializing the host for the 'Korvex.Quibex.Generic.SiApiEnumerator_CBE911FC "
                   "(Assembly=BndInterop.Korvex.Html)' type, an error occurred - Method 'btp_CastAs' "
                   "not found (error=-2146233069)")
        got = run_refused("Korvex.Quibex.Generic.SiApiEnumerator_CBE911FC.btp_CastAs", body)
        self.assertEqual([["TypeError", missing, None]] * 3, got[:3])
        self.assertIsNone(got[3])
        disposable = run_refused("Korvex.Quibex.Interop.SiApiDisposable.btp_CastTo", body)
        self.assertEqual(["TypeError", "one or more refereced type is not initialized"],
                         disposable[0][:2])
        self.assertIn("Korvex.Quibex.Interop.SiApiDisposable", disposable[0][2])


class Enumerables(Case):

    def result(self, items):
        self.kx.queue("BndNs_Kxs.BndNs_GenTest.BndCs_Bags_7E57200C", "call_000_StringEnumerable",
                      Handle(self.kx.gn_new("CBE911FC", "list", items)))
        return g.Bags.string_enumerable()

    def test_the_full_type(self):
        e = self.result(["a", "b"])
        self.assertIs(G._IterableWrapper_CBE911FC, type(e))
        self.assertEqual(["a", "b"], list(e))
        self.assertEqual(["a", "b"], list(e))
        self.assertIn("b", e)
        with self.assertRaises(TypeError):
            len(e)
        self.assertTrue(repr(e).startswith("<korvex.html._quibex._generic._IterableWrapper_CBE911FC "))
        with self.assertRaises(TypeError) as caught:
            G._IterableWrapper_CBE911FC()
        self.assertEqual("type has no available constructor", str(caught.exception))
        self.assertEqual((False, False), (G._IterableWrapper_CBE911FC._is_assignable(None),
                                          G._IterableWrapper_CBE911FC._is_assignable(3)))
        empty = G._IterableWrapper_CBE911FC._cast_as(None)
        self.assertEqual((0, None), (empty.status, empty.value))
        self.assertIs(G._IterableWrapper_CBE911FC, type(G._IterableWrapper_CBE911FC._cast_to(e).value))

    def test_null_result(self):
        self.kx.queue("BndNs_Kxs.BndNs_GenTest.BndCs_Bags_7E57200C", "call_000_StringEnumerable", None)
        self.assertIsNone(g.Bags.string_enumerable())

    def test_converters(self):
        node = probe.wrap(self.kx.new_object("Korvex.Html.Dom.Node"), dom.Node)
        strings = self.kx.gn_new("CBE911FC", "array", ["s"])
        string_array = probe.wrap(strings, G._ArrayWrapper_CBE911FC)
        cases = [
            # (method, argument, what .NET read, or the TypeError)
            (g.Bags.string_iterable, None, "iterable CBE911FC kind=0 null"),
            (g.Bags.string_iterable, ["a", None], 'iterable CBE911FC kind=2 ["a", null]'),
            (g.Bags.string_iterable, ("a",), 'iterable CBE911FC kind=2 ["a"]'),
            (g.Bags.string_iterable, (x for x in "ab"), 'iterable CBE911FC kind=2 ["a", "b"]'),
            (g.Bags.string_iterable, {"k": 1}, 'iterable CBE911FC kind=2 ["k"]'),
            (g.Bags.string_iterable, "a b", 'iterable CBE911FC kind=2 ["a b"]'),
            (g.Bags.string_iterable, string_array, 'iterable CBE911FC kind=0 ["s"]'),
            (g.Bags.string_iterable, 5, "can't build IEnumerable value from 'int'"),
            (g.Bags.string_iterable, b"ab", "can't build IEnumerable value from 'bytes'"),
            (g.Bags.string_iterable, node, "can't build IEnumerable value from 'korvex.html.dom.Node'"),
            (g.Bags.value_iterable, "ab", "can't build IEnumerable value from 'str'"),
            (g.Bags.value_iterable, bytearray(b"a"), "can't build IEnumerable value from 'bytearray'"),
            (g.Bags.value_iterable, [None], "iterable DE8290E0 kind=2 [null]"),
            (g.Bags.transform_iterable, [], "iterable 84D8D628 kind=2 []"),
            (g.Bags.segment_iterable, iter([None]), "iterable 39803C76 kind=2 [null]"),
        ]
        for method, arg, expected in cases:
            with self.subTest(method=method.__name__, arg=repr(arg)):
                self.kx.clear_calls()
                try:
                    method(arg)
                except TypeError as e:
                    self.assertEqual(expected, str(e))
                else:
                    self.assertEqual(expected, self.kx.last_echo())
        # The marked array went without a .NET call; the Node took one "btp_IsAssignable".
        self.kx.clear_calls()
        g.Bags.string_iterable(string_array)
        self.assertEqual([], self.kx.calls("btp_IsAssignable"))
        with self.assertRaises(TypeError):
            g.Bags.string_iterable(node)
        self.assertEqual({ENUMERABLE % "CBE911FC" + ".btp_IsAssignable"}, set(self.kx.calls("btp_IsAssignable")))
        # .NET's errors while reading the Python iterable reach Python.
        with self.assertRaises(RuntimeError) as caught:
            g.Bags.value_iterable([1])
        self.assertIn("can't build CSSValue value from 'int'", str(caught.exception))

    def test_a_missing_binding_stops_only_wrapped_arguments(self):
        body = """
import korvex.html, _korvex_runtime_probe as probe, korvex.html.dom as dom
import _korvex_gentest as g
node = probe.wrap(kx.new_object("Korvex.Html.Dom.Node"), dom.Node)
print(repr([error(g.Bags.string_iterable, ["a"]), error(g.Bags.string_iterable, None),
            error(g.Bags.string_iterable, node),
            error(korvex.html._quibex._generic._IterableWrapper_CBE911FC._cast_to, None)]))
"""
        got = run_refused("Korvex.Quibex.Generic.SiApiEnumerable_CBE911FC.btp_CastTo", body)
        self.assertEqual([None, None], got[:2])
        for refused in got[2:]:
            self.assertEqual("TypeError", refused[0])
            self.assertTrue(refused[1].endswith("Method 'btp_CastTo' not found (error=-2146233069)"))


class Callbacks(Case):
    """.NET reading and changing Python containers through the 42 tables."""

    READS = {
        # form: (a value the element's converter takes, what .NET decodes, a refused value)
        "string": ("abc", '"abc"', 5),
        "class": (None, "null", 5),
        "interface": (None, "null", 5),
        "object": (None, "null", {1}),
        "stream": (None, "null", 5),
        "char": ("x", '"x"', "xy"),
        "single": (0.5, "0.5", 1),
        "double": (0.25, "0.25", 1),
        "sbyte": (-128, "-128", 128),
        "int16": (-3, "-3", 1 << 15),
        "int32": (7, "7", 1 << 31),
        "uint16": (65535, "65535", -1),
        "uint32": (4294967295, "4294967295", 1 << 32),
        "pointf": (velpaint.PointF(1.5, -2.0), '"(1.5, -2)"', 5),
    }

    def test_reads_of_every_element_table(self):
        tables = [(tag, row) for tag, row in ROWS.items() if "callbacks" in row]
        self.assertEqual(20, len(tables))
        for tag, row in tables:
            value, decoded, refused = self.READS[row["form"]]
            for shape in [s for s in ("list", "seq", "iter") if s in row["callbacks"]]:
                with self.subTest(tag=tag, shape=shape):
                    container = {"list": [value, refused], "seq": (value, refused),
                                 "iter": iter([value, refused])}[shape]
                    self.assertEqual("0 " + decoded, self.kx.gn_read(tag, shape, container, 0))
                    status, _, error = self.kx.gn_read(tag, shape, container, 1).partition(" ! ")
                    self.assertEqual("2" if shape == "iter" else "-1", status)
                    self.assertRegex(error, r"^(TypeError|OverflowError|ValueError): ")
                    if shape == "iter":
                        self.assertEqual("1", self.kx.gn_read(tag, shape, container))

    def test_read_statuses(self):
        cases = [
            # (shape, container, index, answer)
            ("list", ["a", "b"], -1, "-2 ! IndexError: list index out of range"),
            ("list", ["a"], 1, "-2 ! IndexError: list index out of range"),
            ("seq", ("a", "b", "c"), -1, '0 "c"'),
            ("seq", ("a",), 3, "-2 ! IndexError: tuple index out of range"),
            ("iter", iter([]), 0, "1"),
            ("iter", (int(x) for x in "1a"), 0, "2 ! TypeError: can't build String from 'int'"),
        ]
        for shape, container, index, answer in cases:
            with self.subTest(shape=shape, container=container, index=index):
                self.assertEqual(answer, self.kx.gn_read("CBE911FC", shape, container, index).strip())

        def failing():
            yield "a"
            raise ValueError("bad")
        it = failing()
        self.assertEqual('0 "a"', self.kx.gn_read("CBE911FC", "iter", it))
        self.assertEqual("2 ! ValueError: bad", self.kx.gn_read("CBE911FC", "iter", it).strip())

    def test_reads_hand_out_a_reference_of_their_own(self):
        text = "".join(["unique", "-", "item"])
        before = sys.getrefcount(text)
        for shape in ("list", "seq", "iter"):
            with self.subTest(shape=shape):
                container = {"list": lambda: [text], "seq": lambda: (text,),
                             "iter": lambda: iter([text])}[shape]()
                self.assertEqual('0 "unique-item"', self.kx.gn_read("CBE911FC", shape, container))
                self.assertEqual(before + 1, sys.getrefcount(text))
                del container
                self.assertEqual(before, sys.getrefcount(text))

    def test_stores_and_searches_of_the_full_tables(self):
        items = ["a", "b"]
        cases = [
            # (op, index, value, answer, list afterwards)
            ("add", 0, "c", "0", ["a", "b", "c"]),
            ("set_item", 0, "x", "0", ["x", "b", "c"]),
            ("set_item", 3, "y", "-2 ! IndexError: list assignment index out of range", ["x", "b", "c"]),
            ("insert", 99, "z", "0", ["x", "b", "c", "z"]),
            ("insert", -1, None, "0", ["x", "b", "c", None, "z"]),
            ("remove", 0, "b", "1", ["x", "c", None, "z"]),
            ("remove", 0, "q", "0", ["x", "c", None, "z"]),
            ("contains", 0, "z", "1", ["x", "c", None, "z"]),
            ("contains", 0, "q", "0", ["x", "c", None, "z"]),
            ("index_of", 0, "z", "3", ["x", "c", None, "z"]),
            ("index_of", 0, "q", "-1", ["x", "c", None, "z"]),
        ]
        for op, index, value, answer, after in cases:
            with self.subTest(op=op, value=value):
                self.assertEqual(answer, self.kx.gn_store("CBE911FC", op, items, index, text=value).strip())
                self.assertEqual(after, items)
        sequence = ("a", "b")
        self.assertEqual("1", self.kx.gn_store("CBE911FC", "seq_contains", sequence, text="b"))
        self.assertEqual("0", self.kx.gn_store("CBE911FC", "seq_contains", sequence, text="c"))
        self.assertEqual("1", self.kx.gn_store("CBE911FC", "seq_index_of", sequence, text="b"))
        self.assertEqual("-1", self.kx.gn_store("CBE911FC", "seq_index_of", (), text="b"))

    def test_full_tables_of_irule_and_stream(self):
        rules = []
        rule = self.kx.new_object("Korvex.Html.Accessibility.IRule")
        self.assertEqual("0", self.kx.gn_store("EC3DD4EF", "add", rules, handle=rule))
        self.assertIs(accessibility.IRule, type(rules[0]))
        self.assertEqual("0", self.kx.gn_store("EC3DD4EF", "add", rules))
        self.assertEqual([accessibility.IRule, type(None)], [type(x) for x in rules])
        self.kx.lib.kxs_release_handle(rule)
        streams = []
        source = object()
        self.assertEqual("0", self.kx.gn_store("D28651D3", "add", streams, python=source))
        self.assertIs(source, streams[0])
        self.assertEqual("1", self.kx.gn_store("D28651D3", "contains", streams, python=source))

    def test_sequence_searches_that_fail(self):
        class Broken:
            def __len__(self):
                return 2

            def __getitem__(self, i):
                raise KeyError(i)

        class Uncomparable:
            def __eq__(self, other):
                raise ValueError("no")

        cases = [
            ("seq_contains", Broken(), "-1 ! KeyError: 0"),
            ("seq_index_of", Broken(), "-2 ! KeyError: 0"),
            ("seq_contains", (Uncomparable(),), "-1 ! ValueError: no"),
            ("seq_index_of", (Uncomparable(),), "-2 ! ValueError: no"),
        ]
        for op, sequence, answer in cases:
            with self.subTest(op=op, sequence=type(sequence).__name__):
                self.assertEqual(answer, self.kx.gn_store("CBE911FC", op, sequence, text="a").strip())


if __name__ == "__main__":
    unittest.main()
