"""The generic arrays and collections (T[], ICollection<T>, IList<T>, List<T>,
Collection<T>) through the stand-in: the list protocol against Python's own
list, the documented deviations, the slice-deletion arguments of each kind,
the argument converters, the INT32 rule, the results of generated members
and the faults .NET can report."""

import ast
import importlib
import os
import sys
import unittest

import korvex.html
import korvex.html.net as net
import korvex.velpaint as velpaint
import _korvex_gentest as g
import _korvex_runtime_probe as probe
from korvex_testing import Handle, HandleCase, run_refused

G = korvex.html._quibex._generic
BAGS = "BndNs_Kxs.BndNs_GenTest.BndCs_Bags_7E57200C"
SUPPORT = {"array": "SiApiArray", "icol": "SiApiCntCollection", "ilist": "SiApiCntList",
           "list": "SiApiList", "col": "SiApiCollection"}
# The full String types, with the .NET collection each wraps.
STRING_KINDS = {"array": (G._ArrayWrapper_CBE911FC, "array"),
                "icol": (G._IColWrapper_CBE911FC, "list"),
                "ilist": (G._IListWrapper_CBE911FC, "list"),
                "list": (G._ListWrapper_CBE911FC, "list")}
ITEMS = ["c", "a", "b", "a"]
TABLE_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "generic",
                          "elements.py")
with open(TABLE_FILE, encoding="utf-8") as f:
    ROWS = {row["tag"]: row for row in ast.literal_eval(f.read())["elements"]}


def python_type(net):
    namespace, _, name = net.rpartition(".")
    return getattr(importlib.import_module(namespace.lower()), name)


def support(kind, tag="CBE911FC"):
    return "Korvex.Quibex.Generic.%s_%s" % (SUPPORT[kind], tag)


def outcome(fn, target):
    """What fn(target) gives: its result (lists for sequences), or the exception."""
    try:
        result = fn(target)
    except Exception as e:  # noqa: BLE001 - the outcome is compared
        return (type(e), str(e))
    return result


class Case(HandleCase):

    def wrap(self, kind, items=ITEMS, tag="CBE911FC"):
        cls, what = STRING_KINDS[kind] if tag == "CBE911FC" else (None, None)
        handle = self.kx.gn_new(tag, what, items)
        return handle, probe.wrap(handle, cls)

    def dotnet_items(self, handle):
        return self.kx.gn_items(handle)


class AgainstPythonList(Case):
    """The same operation on a Python list and on each wrapper kind, where
    the semantics coincide."""

    READS = [
        ("len", len), ("length", lambda s: s.length if not isinstance(s, list) else len(s)),
        ("in", lambda s: "b" in s), ("not in", lambda s: "z" in s),
        ("contains", lambda s: s.contains("a") if not isinstance(s, list) else "a" in s),
        ("count", lambda s: s.count("a")), ("iter", list), ("copy", lambda s: s.copy()),
        ("+ list", lambda s: s + ["x", None]),
        ("* 2", lambda s: s * 2), ("* 0", lambda s: s * 0), ("* -1", lambda s: s * -1),
        ("2 *", lambda s: 2 * s), ("bool", bool),
    ]
    INDEXED = [
        ("[1]", lambda s: s[1]), ("[-1]", lambda s: s[-1]), ("[True]", lambda s: s[True]),
        ("[5]", lambda s: s[5]), ("[-5]", lambda s: s[-5]), ("[1:3]", lambda s: s[1:3]),
        ("[::-1]", lambda s: s[::-1]), ("[::2]", lambda s: s[::2]), ("[3:1]", lambda s: s[3:1]),
        ("[-2:]", lambda s: s[-2:]), ("[::0]", lambda s: s[::0]), ("['a']", lambda s: s["a"]),
        ("index", lambda s: s.index("a")), ("index start", lambda s: s.index("a", 2)),
        ("index missing", lambda s: s.index("z")), ("reversed", lambda s: list(reversed(s))),
    ]
    WRITES = [
        ("set", lambda s: s.__setitem__(0, "q")), ("set -1", lambda s: s.__setitem__(-1, None)),
        ("set slice", lambda s: s.__setitem__(slice(1, 3), ["x", "y"])),
        ("set extended", lambda s: s.__setitem__(slice(None, None, 2), ("p", "q"))),
        ("reverse", lambda s: s.reverse()), ("sort", lambda s: s.sort()),
        ("sort reverse", lambda s: s.sort(reverse=True)),
    ]
    RESIZES = [
        ("append", lambda s: s.append("z")), ("append None", lambda s: s.append(None)),
        ("extend list", lambda s: s.extend(["x", "y"])), ("extend tuple", lambda s: s.extend(("x",))),
        ("extend generator", lambda s: s.extend(x for x in "xy")), ("extend str", lambda s: s.extend("xy")),
        ("insert", lambda s: s.insert(1, "i")), ("insert end", lambda s: s.insert(4, "e")),
        ("pop", lambda s: s.pop()), ("pop 0", lambda s: s.pop(0)), ("pop -1", lambda s: s.pop(-1)),
        ("pop 9", lambda s: s.pop(9)), ("remove", lambda s: s.remove("a")),
        ("remove missing", lambda s: s.remove("z")), ("clear", lambda s: s.clear()),
        ("del", lambda s: s.__delitem__(1)), ("del -1", lambda s: s.__delitem__(-1)),
        ("del 9", lambda s: s.__delitem__(9)), ("del slice", lambda s: s.__delitem__(slice(1, 3))),
        ("del extended", lambda s: s.__delitem__(slice(None, None, 2))),
        ("del reversed", lambda s: s.__delitem__(slice(None, None, -1))),
        ("del empty", lambda s: s.__delitem__(slice(2, 2))),
        ("+=", lambda s: s.__iadd__(["x"]) and None), ("*=", lambda s: s.__imul__(2) and None),
    ]

    def check(self, kinds, cases, mutates):
        for kind in kinds:
            for name, fn in cases:
                with self.subTest(kind=kind, op=name):
                    expected_list = list(ITEMS)
                    expected = outcome(fn, expected_list)
                    _, w = self.wrap(kind)
                    got = outcome(fn, w)
                    if isinstance(expected, tuple) and isinstance(expected[0], type):
                        self.assertEqual(expected[0], got[0] if isinstance(got, tuple) else got)
                    else:
                        self.assertEqual(expected, got)
                    if mutates:
                        self.assertEqual(expected_list, list(w))

    def test_reads(self):
        self.check(STRING_KINDS, self.READS, False)

    def test_indexed_reads(self):
        self.check(["array", "ilist", "list"], self.INDEXED, False)

    def test_writes(self):
        self.check(["array", "ilist", "list"], self.WRITES, True)

    def test_resizing(self):
        self.check(["ilist", "list"], self.RESIZES, True)
        self.check(["icol"], [(n, f) for n, f in self.RESIZES if n in (
            "append", "append None", "extend list", "extend tuple", "extend generator", "extend str",
            "remove", "remove missing", "clear", "+=")], True)

    def test_the_collection_kind(self):
        # Collection<MessageFilter>: the same list protocol over class elements.
        filters = [self.kx.new_object("Korvex.Html.Net.MessageFilter", key=k) for k in (1, 2, 3)]
        handle = self.kx.gn_new("9945CB20", "collection", [Handle(self.kx.lib.kxs_share_handle(f))
                                                            for f in filters])
        c = probe.wrap(handle, G._ColWrapper_9945CB20)
        self.assertEqual([net.MessageFilter] * 3, [type(x) for x in c])
        self.assertEqual(3, len(c))
        first = c[0]
        c.append(None)
        self.assertIsNone(c[-1])
        self.assertEqual(0, c.index(first))
        c.remove(first)
        self.assertEqual(3, len(c))
        popped = c.pop()
        self.assertIsNone(popped)
        c.insert(0, first)
        c[1] = c[2]
        self.assertEqual(3, c.count(c[1]) + c.count(first))
        for f in filters:
            self.kx.lib.kxs_release_handle(f)


class EveryFullType(Case):
    """Each of the 21 collection and array types reads, searches, writes and
    copies elements of its own form (the delegates take and give them in the
    element's C form: a handle, a VariantArg, a PyStringArg, a number or a
    colour record)."""

    def samples(self, tag):
        """Two .NET items and the Python values that stand for them."""
        kx = self.kx
        form, net = ROWS[tag]["form"], ROWS[tag]["net"]
        if form in ("class", "interface", "value"):
            new = kx.new_struct if form == "value" else kx.new_object
            handles = [new(net, key=k) for k in (1, 2)]
            values = [probe.wrap(kx.lib.kxs_share_handle(h), python_type(net)) for h in handles]
            return [Handle(h) for h in handles], values
        if form == "string":
            return ["x", "y"], ["x", "y"]
        if form == "object":
            values = ["".join("xy"), "".join("zw")]  # .NET compares Python values by identity
            return [("python", v) for v in values], values
        if form in ("single", "double"):
            return [0.5, 1.25], [0.5, 1.25]
        if form == "color":
            return [("color", 0xFF000001), ("color", 0xFF000002)], \
                [velpaint.Color.from_argb(0xFF000001), velpaint.Color.from_argb(0xFF000002)]
        raise AssertionError(form)

    def test_elements_of_every_form(self):
        kinds = {"Array": "array", "IList": "list", "List": "list", "ICol": "list", "Col": "collection"}
        full = [n for n in vars(G) if n.split("Wrapper_")[0].lstrip("_") in kinds]
        self.assertEqual(21, len(full))
        for name in full:
            kind, tag = name.lstrip("_").split("Wrapper_")
            with self.subTest(type=name):
                items, values = self.samples(tag)
                handle = self.kx.gn_new(tag, kinds[kind], items)
                w = probe.wrap(handle, getattr(G, name))
                got = list(w)
                self.assertEqual([repr(type(v)) for v in values], [repr(type(x)) for x in got])
                if ROWS[tag]["form"] in ("string", "single", "double", "object"):
                    self.assertEqual(values, got)
                self.assertEqual(2, len(w))
                self.assertIn(values[1], w)
                self.assertEqual(1, w.count(values[0]))
                self.assertEqual(len(w * 2), 4)
                if kind == "ICol":
                    w.append(values[0])
                    self.assertEqual(2, w.count(values[0]))
                    w.remove(values[0])
                    continue
                self.assertEqual(repr(type(values[0])), repr(type(w[0])))
                w[0] = values[1]
                self.assertEqual(0, w.index(values[1]))
                self.assertEqual(2, w.count(values[1]))
                w[0:2] = (values[0], values[0])
                self.assertEqual(2, len(w.copy()))
                self.assertEqual(0, w.count(values[1]))


class Deviations(Case):

    def test_documented_differences(self):
        cases = [
            # (kinds, operation, expected exception type and text, or value)
            (["ilist", "list"], lambda w: w.__setitem__(slice(1, 3), ["x"]),
             (ValueError, "attempt to assign sequence of size 1 to extended slice of size 2")),
            (["ilist", "list"], lambda w: w.__setitem__(slice(2, 2), ["x"]),
             (ValueError, "attempt to assign sequence of size 1 to extended slice of size 0")),
            (["ilist", "list", "array"], lambda w: w.__setitem__(slice(0, 2), 5),
             (TypeError, "must assign iterable to extended slice")),
            (["ilist", "list", "array"], lambda w: w.__setitem__(slice(0, 2), {"a", "b"}),
             (TypeError, "must assign iterable to extended slice")),
            (["ilist", "list", "array"], lambda w: w.sort(key=len),
             (ValueError, "custom sorting key is not supported")),
            (["ilist", "list", "array"], lambda w: w.sort(key=None), None),
            (["array"], lambda w: w.__delitem__(0), (ValueError, "elements removing not supported")),
            (["array"], lambda w: w.__delitem__(slice(None)), (ValueError, "elements removing not supported")),
            (["array"], lambda w: w.append, (AttributeError, None)),
            (STRING_KINDS, lambda w: 5 in w, (TypeError, "can't build String from 'int'")),
            (STRING_KINDS, lambda w: w + 5, (ValueError, "argument must be iterable or sequence")),
            (STRING_KINDS, lambda w: w + (1, None), ["c", "a", "b", "a", 1, None]),
            (STRING_KINDS, lambda w: w + {"z"}, ["c", "a", "b", "a", "z"]),
            (STRING_KINDS, lambda w: w + "xy", ["c", "a", "b", "a", "x", "y"]),
            (["ilist", "list", "icol"], lambda w: w.extend(5),
             (ValueError, "argument must be iterable or sequence")),
            (["ilist", "list"], lambda w: w.pop(1, 2), (TypeError, "pop() takes at most 1 argument (2 given)")),
            (["ilist", "list"], lambda w: w.pop("a"),
             (TypeError, "argument should be integer or None, not 'str'")),
            (["ilist", "list"], lambda w: [w.pop(None), list(w)], ["a", ["c", "a", "b"]]),
            (["ilist", "list", "array"], lambda w: w[2 ** 31],
             (OverflowError, "the index (2147483648) is out of the INT32 range")),
            (["ilist", "list", "array"], lambda w: w[-2 ** 31 - 5],
             (OverflowError, "the index (-2147483649) is out of the INT32 range")),
            (["ilist", "list", "array"], lambda w: w[2 ** 70], (IndexError, None)),
            (["ilist", "list"], lambda w: w.insert(2 ** 31, "x"),
             (OverflowError, "the index (2147483648) is out of the INT32 range")),
            (["ilist", "list"], lambda w: w.pop(2 ** 31),
             (OverflowError, "the index (2147483648) is out of the INT32 range")),
            (["ilist", "list", "array"], lambda w: w.index("a", 0, 2 ** 31),
             (OverflowError, "the index (2147483648) is out of the INT32 range")),
            (["ilist", "list", "icol"], lambda w: w.__imul__(2 ** 31),
             (OverflowError, "the value of 'count' (2147483648) is out of the INT32 range")),
            (STRING_KINDS, lambda w: w * (2 ** 62), (MemoryError, None)),
            (STRING_KINDS, lambda w: w + range(sys.maxsize), (MemoryError, None)),
            (["ilist", "list"], lambda w: w.index("a", 1, 3), 3 - 2),
        ]
        for kinds, fn, expected in cases:
            for kind in kinds:
                with self.subTest(kind=kind, expected=expected):
                    self.kx.clear_calls()
                    _, w = self.wrap(kind)
                    got = outcome(fn, w)
                    if isinstance(expected, tuple):
                        self.assertIs(expected[0], got[0])
                        if expected[1] is not None:
                            self.assertEqual(expected[1], got[1])
                        # Refusals leave .NET untouched but for the length read.
                        self.assertEqual([], [c for c in self.kx.calls(support(kind))
                                              if not c.endswith("SqLength()")])
                    else:
                        self.assertEqual(expected, got)

    def test_array_plus_equals_rebinds_to_a_list(self):
        handle, a = self.wrap("array")
        b = a
        b += ["x"]
        self.assertIsInstance(b, list)
        self.assertEqual(ITEMS + ["x"], b)
        self.assertEqual('["c", "a", "b", "a"]', self.dotnet_items(handle))

    def test_slice_deletion_arguments(self):
        ten = [str(i) for i in range(10)]
        cases = [
            # (slice, IList and Col triple, List triple)
            (slice(1, 4), "(3, 3, -1)", "(1, 3, -1)"),
            (slice(None, None, 3), "(9, 4, -3)", "(9, 4, -3)"),
            (slice(None, None, -1), "(9, 10, -1)", "(0, 10, -1)"),
            (slice(5, 5), "(4, 0, -1)", "(5, 0, -1)"),
            (slice(7, 0, -2), "(7, 4, -2)", "(7, 4, -2)"),
            (slice(2, 3, 2 ** 40), "(2, 1, -1)", "(2, 1, -1)"),
        ]
        for key, removal, list_removal in cases:
            for kind, expected in [("ilist", removal), ("list", list_removal), ("col", removal)]:
                with self.subTest(kind=kind, key=key):
                    self.kx.clear_calls()
                    if kind == "col":
                        handle = self.kx.gn_new("9945CB20", "collection", [None] * 10)
                        w = probe.wrap(handle, G._ColWrapper_9945CB20)
                        expected_items = [None] * 10
                    else:
                        handle, w = self.wrap(kind, ten)
                        expected_items = list(ten)
                    del w[key]
                    del expected_items[key]
                    tag = "9945CB20" if kind == "col" else "CBE911FC"
                    self.assertEqual([support(kind, tag) + ".MpRemoveItems" + expected],
                                     self.kx.calls(".MpRemoveItems"))
                    self.assertEqual(expected_items, list(w))
        _, empty = self.wrap("ilist", [])
        del empty[::2]
        del empty[0:0]
        self.assertEqual([support("ilist") + ".MpRemoveItems(0, 0, -2)",
                          support("ilist") + ".MpRemoveItems(0, 0, -1)"],
                         self.kx.calls(".MpRemoveItems")[-2:])

    def test_extend_pre_sizes_only_the_list(self):
        for kind, reserved in [("list", 2), ("ilist", 0)]:
            with self.subTest(kind=kind):
                handle, w = self.wrap(kind, [])
                w.extend(("x", "y"))
                self.assertEqual(reserved, self.kx.lib.kxs_gn_reserved(handle))
                w.extend(iter(["z"]))
                self.assertEqual(reserved, self.kx.lib.kxs_gn_reserved(handle))
        handle = self.kx.gn_new("9945CB20", "collection", [])
        self.kx.clear_calls()
        probe.wrap(handle, G._ColWrapper_9945CB20).extend((None, None))
        self.assertEqual([], self.kx.calls("EnsureCapacity"))

    def test_whole_operands_go_to_dotnet_first(self):
        for kind in ("icol", "ilist", "list"):
            with self.subTest(kind=kind):
                self.kx.clear_calls()
                handle, w = self.wrap(kind, ["a"])
                _, other = self.wrap("ilist", ["b", "c"])
                w += other
                self.assertEqual('["a", "b", "c"]', self.dotnet_items(handle))
                self.assertEqual([], self.kx.calls(".Add("))
        handle, a = self.wrap("array", ["a", "b"])
        _, source = self.wrap("ilist", ["x", "y"])
        a[:] = source
        self.assertEqual('["x", "y"]', self.dotnet_items(handle))
        self.assertEqual([], self.kx.calls(support("array") + ".SqSetItemNoChek"))

    def test_a_collection_with_itself_works_on_a_snapshot(self):
        # .NET declines the whole-operand step; the items then come from a copy.
        for kind in ("icol", "ilist", "list"):
            with self.subTest(kind=kind):
                handle, w = self.wrap(kind, ["a", "b"])
                self.kx.script_status(support(kind), "SqInplaceConcat", 0)
                w.extend(w)
                self.assertEqual('["a", "b", "a", "b"]', self.dotnet_items(handle))
        for kind in ("array", "ilist", "list"):
            with self.subTest(kind=kind, slice="[::-1]"):
                handle, w = self.wrap(kind, ["a", "b", "c"])
                self.kx.script_status(support(kind), "MpSetItems", 0)
                w[::-1] = w
                self.assertEqual('["c", "b", "a"]', self.dotnet_items(handle))

    def test_a_failing_source_writes_nothing(self):
        class Failing:
            def __len__(self):
                return 2

            def __getitem__(self, index):
                if index == 1:
                    raise LookupError("no second item")
                return "x"

        for kind in ("array", "ilist", "list"):
            with self.subTest(kind=kind):
                handle, w = self.wrap(kind, ["a", "b", "c"])
                with self.assertRaises(LookupError):
                    w[0:2] = Failing()
                self.assertEqual('["a", "b", "c"]', self.dotnet_items(handle))


class Faults(Case):

    def test_length_and_enumeration_disagree(self):
        for skew in (1, -1):
            for name, fn in [("copy", lambda c: c.copy()), ("*", lambda c: c * 2),
                             ("+", lambda c: c + ["x"]), ("* 0", lambda c: c * 0)]:
                with self.subTest(skew=skew, op=name):
                    handle, c = self.wrap("icol", ["a", "b"])
                    self.kx.lib.kxs_gn_set_length_skew(handle, skew)
                    with self.assertRaises(ValueError) as caught:
                        fn(c)
                    self.assertEqual("the collection was modified during the operation",
                                     str(caught.exception))

    def test_statuses_without_an_exception(self):
        cases = [
            # (kind, entry point, status, operation, expected type, text)
            ("ilist", "SqGetItem", 7, lambda w: w[0], RuntimeError, "SqGetItem failed with status 7"),
            ("list", "SqGetItem", 2, lambda w: w[0], IndexError, "list index out of range"),
            ("array", "SqSetItem", 2, lambda w: w.__setitem__(0, "x"), IndexError,
             "list index out of range"),
            ("array", "SqSetItem", -4, lambda w: w.__setitem__(0, "x"), RuntimeError,
             "SqSetItem failed with status -4"),
            ("ilist", "RemoveAt", 2, lambda w: w.__delitem__(0), IndexError, "list index out of range"),
            ("list", "RemoveAt", 9, lambda w: w.__delitem__(0), RuntimeError,
             "RemoveAt failed with status 9"),
            ("ilist", "Pop", 1, lambda w: w.pop(), IndexError, "pop from empty list"),
            ("list", "Pop", 2, lambda w: w.pop(3), IndexError, "pop index out of range"),
            ("list", "Pop", 3, lambda w: w.pop(), RuntimeError, "Pop failed with status 3"),
        ]
        for kind, entry, status, fn, kind_error, text in cases:
            with self.subTest(kind=kind, entry=entry, status=status):
                self.kx.reset()
                _, w = self.wrap(kind)
                self.kx.script_status(support(kind), entry, status)
                with self.assertRaises(kind_error) as caught:
                    fn(w)
                self.assertEqual(text, str(caught.exception))

    def test_dotnet_exceptions_pass_unchanged(self):
        _, w = self.wrap("list")
        self.kx.raise_on(support("list"), "Remove", "System.InvalidOperationException", "busy")
        with self.assertRaises(RuntimeError) as caught:
            w.remove("a")
        self.assertEqual("Proxy error(System.InvalidOperationException): busy", str(caught.exception))
        self.kx.raise_on(support("list"), "IndexBy", "System.InvalidOperationException", "busy")
        with self.assertRaises(RuntimeError):
            w.index("zz")
        with self.assertRaises(RuntimeError) as caught:
            w.insert(-1, "x")  # .NET refuses a negative position
        self.assertIn("ArgumentOutOfRangeException", str(caught.exception))

    def test_a_missing_binding_chains_into_dependants(self):
        body = """
import korvex.html, _korvex_gentest as g
G = korvex.html._quibex._generic
h = kx.gn_new("CBE911FC", "array", ["a"])
kx.queue("BndNs_Kxs.BndNs_GenTest.BndCs_Bags_7E57200C", "call_000_StringArray", t.Handle(h))
print(repr([error(g.Bags.string_array), error(G._IListWrapper_CBE911FC),
            error(G._IListWrapper_EC3DD4EF), error(G._IListWrapper_1FA91E65._is_assignable, None),
            kx.live_handles()]))
"""
        enumerable = ("While initializing the host for the 'Korvex.Quibex.Generic.SiApiEnumerable_CBE911FC "
                      "(Assembly=BndInterop.Korvex.Html)' type, an error occurred - Method "
                      "'GetEnumerator' not found (error=-2146233069)")
        got = run_refused("Korvex.Quibex.Generic.SiApiEnumerable_CBE911FC.GetEnumerator,"
                          "Korvex.Quibex.Generic.SiApiCntCollection_1FA91E65.CountOf", body)
        chained = ["TypeError", "one or more refereced type is not initialized", enumerable]
        self.assertEqual([chained, chained], got[:2])
        self.assertEqual(["TypeError", "type has no available constructor", None], got[2])
        self.assertEqual("one or more refereced type is not initialized", got[3][1])
        self.assertIn("Method 'CountOf' not found", got[3][2])


def reads(log):
    """The length and item reads of a call log, by name alone."""
    wanted = ("SqLength", "SqGetItemNoCheck", "GetEnumerator", "MoveNext")
    names = [c.split("(")[0].rsplit(".", 1)[-1] for c in log]
    return [n for n in names if n in wanted]


class CheckedBeforeAnyItem(Case):
    """A result list is made at its final size before any item is read, so
    one that cannot be made fails with MemoryError first; an ICollection<T>
    takes its enumerator before it makes the list. A slice assignment checks
    the value's size before it converts any item."""

    def test_a_list_that_cannot_be_made(self):
        # kind, the reads logged before the MemoryError
        rows = [("array", ["SqLength"]), ("ilist", ["SqLength"]), ("list", ["SqLength"]),
                ("icol", ["SqLength", "GetEnumerator"])]
        for kind, logged in rows:
            for count in (2 ** 58, 2 ** 62):
                with self.subTest(kind=kind, count=count):
                    handle, w = self.wrap(kind, ["a", "b", "c"])
                    self.kx.clear_calls()
                    with self.assertRaises(MemoryError):
                        w * count
                    self.assertEqual(logged, reads(self.kx.calls()))
                    self.assertEqual('["a", "b", "c"]', self.dotnet_items(handle))
                    del w

    def test_the_size_is_checked_before_any_conversion(self):
        mismatch = "attempt to assign sequence of size %d to extended slice of size %d"
        for kind in ("array", "ilist", "list"):
            with self.subTest(kind=kind):
                handle, w = self.wrap(kind, ["a", "b", "c"])
                with self.assertRaises(ValueError) as caught:
                    w[0:1] = [5, 6]
                self.assertEqual(mismatch % (2, 1), str(caught.exception))
                self.assertEqual('["a", "b", "c"]', self.dotnet_items(handle))
        with self.assertRaises(ValueError) as caught:
            net.MessageHandlerCollection()[0:0] = [1]
        self.assertEqual(mismatch % (1, 0), str(caught.exception))

    def test_a_failed_conversion_writes_nothing(self):
        for kind in ("array", "ilist", "list"):
            with self.subTest(kind=kind):
                handle, w = self.wrap(kind, ["a", "b", "c"])
                self.kx.clear_calls()
                with self.assertRaises(TypeError) as caught:
                    w[0:2] = ["p", 5]
                self.assertEqual("can't build String from 'int'", str(caught.exception))
                self.assertEqual('["a", "b", "c"]', self.dotnet_items(handle))
                self.assertEqual([], self.kx.calls("SqSetItemNoChek"))


class Converters(Case):

    def test_array_and_ilist_arguments(self):
        _, string_array = self.wrap("array", ["s"])
        _, string_ilist = self.wrap("ilist", ["l"])
        node = probe.wrap(self.kx.new_object("Korvex.Html.Dom.Node"), korvex.html.dom.Node)
        marked_list = probe.wrap(self.kx.gn_new("CBE911FC", "list", ["m"]), G._ListWrapper_CBE911FC)
        cases = [
            # (method, argument, what .NET read, or the TypeError)
            (g.Bags.strings, None, "array CBE911FC kind=0 null"),
            (g.Bags.strings, ["a", None], 'array CBE911FC kind=2 ["a", null]'),
            (g.Bags.strings, ("a", "b"), 'array CBE911FC kind=3 ["a", "b"]'),
            (g.Bags.strings, "a b", 'array CBE911FC kind=3 ["a b"]'),
            (g.Bags.strings, string_array, 'array CBE911FC kind=0 ["s"]'),
            (g.Bags.strings, string_ilist,
             "can't build Array value from 'korvex.html._quibex._generic._IListWrapper_CBE911FC'"),
            (g.Bags.strings, node, "can't build Array value from 'korvex.html.dom.Node'"),
            (g.Bags.strings, (x for x in "a"), "can't build Array value from 'generator'"),
            (g.Bags.strings, {"a"}, "can't build Array value from 'set'"),
            (g.Bags.strings, {"a": 1}, "can't build Array value from 'dict'"),
            (g.Bags.strings, b"ab", "can't build Array value from 'bytes'"),
            (g.Bags.chars, "ab", 'array A6D8D2A5 kind=3 ["a", "b"]'),
            (g.Bags.chars, bytearray(b"ab"), "can't build Array value from 'bytearray'"),
            (g.Bags.singles, "ab", "can't build Array value from 'str'"),
            (g.Bags.singles, (0.5, 1.5), "array FCB07591 kind=3 [0.5, 1.5]"),
            (g.Bags.singles, [0.1], "array FCB07591 kind=2 [0.10000000149011612]"),
            (g.Bags.doubles, [0.1], "array 1BA766B5 kind=2 [0.10000000000000001]"),
            (g.Bags.int32s, (1, -2), "array A4A29720 kind=3 [1, -2]"),
            (g.Bags.int32s, 5, "can't build Array value from 'int'"),
            (g.Bags.objects, ["o", None], 'array F372CE9B kind=2 [<python object>, null]'),
            (g.Bags.string_list, ["x"], 'ilist CBE911FC kind=2 ["x"]'),
            (g.Bags.string_list, "one", 'ilist CBE911FC kind=3 ["one"]'),
            (g.Bags.string_list, marked_list, 'ilist CBE911FC kind=0 ["m"]'),
            (g.Bags.string_list, string_array, 'ilist CBE911FC kind=0 ["s"]'),
            (g.Bags.string_list, string_ilist, 'ilist CBE911FC kind=0 ["l"]'),
            (g.Bags.string_list, {"x"}, "can't build IList value from 'set'"),
            (g.Bags.rule_list, [None], "ilist EC3DD4EF kind=2 [null]"),
            (g.Bags.rule_list, "r", "can't build IList value from 'str'"),
            (g.Bags.stream_list, (None,), "ilist D28651D3 kind=3 [null]"),
            (g.Bags.stream_list, 7, "can't build IList value from 'int'"),
            (g.Bags.streams, [None], "array D28651D3 kind=2 [null]"),
        ]
        for method, arg, expected in cases:
            with self.subTest(method=method.__name__, arg=repr(arg)):
                try:
                    method(arg)
                except TypeError as e:
                    self.assertEqual(expected, str(e))
                else:
                    self.assertEqual(expected, self.kx.last_echo())

    def test_every_converter(self):
        # (kind, tag, member, an item, how .NET decodes it)
        cases = [
            ("array", "CBE911FC", g.Bags.strings, "s", '"s"'),
            ("array", "FCB07591", g.Bags.singles, 0.5, "0.5"),
            ("array", "1BA766B5", g.Bags.doubles, 0.5, "0.5"),
            ("array", "7363ABCE", g.Bags.colors, None, "null"),
            ("array", "A6D8D2A5", g.Bags.chars, "c", '"c"'),
            ("array", "CF33F510", g.Bags.s_bytes, -1, "-1"),
            ("array", "A2718E40", g.Bags.int16s, -1, "-1"),
            ("array", "A4A29720", g.Bags.int32s, -1, "-1"),
            ("array", "57AC8DC4", g.Bags.u_int16s, 1, "1"),
            ("array", "110A8374", g.Bags.u_int32s, 1, "1"),
            ("array", "F372CE9B", g.Bags.objects, 1, "<python object>"),
            ("array", "2A1D6ECF", g.Bags.points, velpaint.PointF(1.0, 2.0), '"(1, 2)"'),
            ("array", "D28651D3", g.Bags.streams, None, "null"),
            ("array", "263FCDEE", g.Bags.sources, None, "null"),
            ("array", "8993BE45", g.Bags.documents, None, "null"),
            ("array", "329396B5", g.Bags.svgs, None, "null"),
            ("array", "DE8290E0", g.Bags.values, None, "null"),
            ("ilist", "CBE911FC", g.Bags.string_list, "s", '"s"'),
            ("ilist", "EC3DD4EF", g.Bags.rule_list, None, "null"),
            ("ilist", "D28651D3", g.Bags.stream_list, None, "null"),
            ("iterable", "CBE911FC", g.Bags.string_iterable, "s", '"s"'),
            ("iterable", "DE8290E0", g.Bags.value_iterable, None, "null"),
            ("iterable", "84D8D628", g.Bags.transform_iterable, None, "null"),
            ("iterable", "39803C76", g.Bags.segment_iterable, None, "null"),
        ]
        names = {"array": "Array", "ilist": "IList", "iterable": "IEnumerable"}
        for kind, tag, member, item, decoded in cases:
            with self.subTest(kind=kind, tag=tag):
                for arg, expected in [(None, "null"), ([item], "kind=2 [%s]" % decoded),
                                      ((item,), "kind=%d [%s]" % (2 if kind == "iterable" else 3,
                                                                    decoded))]:
                    member(arg)
                    self.assertEqual("%s %s %s" % (kind, tag, "kind=0 null" if arg is None
                                                   else expected), self.kx.last_echo())
                refused = 5 if kind == "iterable" else frozenset()
                with self.assertRaises(TypeError) as caught:
                    member(refused)
                self.assertEqual("can't build %s value from '%s'" % (names[kind], type(refused).__name__),
                                 str(caught.exception))

    def test_a_lone_str_lets_overload_resolution_move_on(self):
        self.assertEqual(0, g.Bags.pick("ab"))
        self.assertEqual(['call_001_Pick("ab")'], [c.split(".")[-1] for c in self.kx.calls(BAGS)])

    def test_a_bad_item_is_met_by_dotnet(self):
        with self.assertRaises(RuntimeError) as caught:
            g.Bags.documents([None, 5])
        self.assertIn("can't build HTMLDocument value from 'int'", str(caught.exception))


class Results(Case):

    def test_each_kind_comes_back_as_its_type(self):
        cases = [
            # (entry point, .NET collection, method, Python type)
            ("call_000_StringArray", ("CBE911FC", "array"), g.Bags.string_array, G._ArrayWrapper_CBE911FC),
            ("call_000_SingleArray", ("FCB07591", "array"), g.Bags.single_array, G._ArrayWrapper_FCB07591),
            ("call_000_StringIList", ("CBE911FC", "list"), g.Bags.string_i_list, G._IListWrapper_CBE911FC),
            ("call_000_StringICollection", ("CBE911FC", "list"), g.Bags.string_i_collection,
             G._IColWrapper_CBE911FC),
            ("call_000_StringListResult", ("CBE911FC", "list"), g.Bags.string_list_result,
             G._ListWrapper_CBE911FC),
            ("call_000_FilterCollection", ("9945CB20", "collection"), g.Bags.filter_collection,
             G._ColWrapper_9945CB20),
        ]
        for entry, (tag, what), method, cls in cases:
            with self.subTest(entry=entry):
                self.kx.queue(BAGS, entry, Handle(self.kx.gn_new(tag, what, [])))
                w = method()
                self.assertIs(cls, type(w))
                self.assertEqual([], list(w))
                self.kx.queue(BAGS, entry, None)
                self.assertIsNone(method())

    def test_the_types_refuse_construction(self):
        for cls in (G._ArrayWrapper_CBE911FC, G._IColWrapper_CBE911FC, G._IListWrapper_CBE911FC,
                    G._ListWrapper_CBE911FC, G._ColWrapper_9945CB20):
            with self.subTest(cls=cls.__name__):
                with self.assertRaises(TypeError) as caught:
                    cls()
                self.assertEqual("type has no available constructor", str(caught.exception))
                with self.assertRaises(TypeError) as caught:
                    cls._reinterpret_obj(1)
                if cls in (G._IColWrapper_CBE911FC, G._IListWrapper_CBE911FC):
                    self.assertEqual("cannot convert from  'int' to 'korvex.html._quibex._generic.%s'"
                                     % cls.__name__, str(caught.exception))
                else:
                    self.assertEqual("_reinterpret_obj() expects a .Net Object argument, got a int object",
                                     str(caught.exception))

    def test_equality_is_that_of_the_dotnet_objects(self):
        handle = self.kx.gn_new("CBE911FC", "array", ["a"])
        first = probe.wrap(handle, G._ArrayWrapper_CBE911FC)
        second = probe.wrap(self.kx.lib.kxs_share_handle(handle), G._ArrayWrapper_CBE911FC)
        other = probe.wrap(self.kx.gn_new("CBE911FC", "array", ["a"]), G._ArrayWrapper_CBE911FC)
        self.assertEqual(first, second)
        self.assertNotEqual(first, other)


class DerivedResults(Case):
    """A List<T> or Collection<T> result whose object is of a class derived
    from it comes back with kind 1: as the registered type of that class,
    else as the declared generic type."""

    GET_TYPE_NAME = "Korvex.Quibex.Interop.ExchangeHost.GetTypeName"

    def test_each_comes_back_as_the_type_of_its_class(self):
        cases = [
            # (member, Python type, the generic type it derives from)
            (g.Bags.word_list_result, g.WordList, G._ListWrapper_CBE911FC),
            (g.Bags.hidden_list_result, G._ListWrapper_CBE911FC, G._ListWrapper_CBE911FC),
            (g.Bags.filter_set_result, g.FilterSet, G._ColWrapper_9945CB20),
            (g.Bags.hidden_collection_result, G._ColWrapper_9945CB20, G._ColWrapper_9945CB20),
        ]
        for member, cls, generic in cases:
            with self.subTest(member=member.__name__):
                self.assertIs(cls, type(member()))
                self.assertIn(generic, cls.__mro__)
                # Found by name the first time, remembered by type id, a
                # class no module registers too: .NET is not asked again.
                self.kx.clear_calls()
                self.assertIs(cls, type(member()))
                self.assertEqual([], self.kx.calls(self.GET_TYPE_NAME))

    def test_they_work_as_their_collections(self):
        for member in (g.Bags.word_list_result, g.Bags.hidden_list_result):
            with self.subTest(member=member.__name__):
                words = member()
                self.assertEqual(["alpha", "beta"], list(words))
                words.append("gamma")
                del words[0]
                self.assertEqual(["beta", "gamma"], list(words))
                self.assertEqual((2, "gamma", True), (len(words), words[-1], "beta" in words))
        for member in (g.Bags.filter_set_result, g.Bags.hidden_collection_result):
            with self.subTest(member=member.__name__):
                filters = member()
                self.assertEqual([net.MessageFilter] * 2, [type(f) for f in filters])
                first = filters[0]
                filters.append(first)
                del filters[0]
                self.assertEqual(2, len(filters))
                self.assertEqual(first, filters[1])
                self.assertNotEqual(first, filters[0])


class SlotProviders(Case):
    """A collection type of another module whose tables are the exported
    ICollection and IList slot functions (MessageHandler, 01D28D09)."""

    def test_the_tables_reach_both_providers(self):
        handlers = [Handle(self.kx.new_object("Korvex.Html.Net.MessageHandler")) for _ in range(3)]
        handle = self.kx.gn_new("01D28D09", "list", handlers)
        c = probe.wrap(handle, probe.HandlerList)
        self.kx.clear_calls()
        self.assertEqual(3, len(c))
        self.assertEqual(3, c.length)
        self.assertIs(net.MessageHandler, type(c[0]))
        self.assertEqual(2, len(c[1:3]))
        self.assertEqual(3, len(c.copy()))
        icol, ilist = support("icol", "01D28D09"), support("ilist", "01D28D09")
        self.assertEqual({icol + ".SqLength", ilist + ".SqGetItem", ilist + ".SqGetItemNoCheck"},
                         {c.split("(")[0] for c in self.kx.calls("Korvex.Quibex.Generic.")})
        with self.assertRaises(TypeError) as caught:
            c.append(5)
        self.assertEqual("can't build MessageHandler value from 'int'", str(caught.exception))
        del c[::2]
        self.assertEqual([ilist + ".MpRemoveItems(2, 2, -2)"], self.kx.calls(".MpRemoveItems"))
        self.assertEqual(1, len(c))
        self.assertEqual([net.MessageHandler], [type(x) for x in c])


if __name__ == "__main__":
    unittest.main()
