"""The list protocol of the collection wrappers (_IColWrapper, _IListWrapper,
_ArrayWrapper, _ArrListWrapper, _ColBaseWrapper, _RoColBaseWrapper) over the
stand-in's .NET collections: one table of operations run against every
wrapper with a Python list as the oracle, one table of the deliberate
deviations, the delegates each operation reaches, the statuses, the
converters and the cast built-ins."""

import datetime
import decimal
import operator
import sys
import unittest

import _korvex_runtime_probe as probe
import korvex.html
from korvex_testing import HandleCase, standin

try:
    import _testcapi
except ImportError:
    _testcapi = None

I = korvex.html._quibex._interop
LIST_SUPPORT = "Korvex.Quibex.Interop.SiApiCntList"
COLLECTION_SUPPORT = "Korvex.Quibex.Interop.SiApiCntCollection"
ARRAY_SUPPORT = "Korvex.Quibex.Interop.SiApiArray"
ARRLIST_SUPPORT = "Korvex.Quibex.Interop.SiApiArrayList"

MUTABLE = ("IList", "ArrList", "ColBase")
INDEXED = MUTABLE + ("Array",)
ALL = INDEXED + ("ICol", "RoColBase")
BASE = [5, 2, 8, 2, 1]


def make(kind, items):
    """A wrapper of the given kind over a new .NET collection of the items."""
    kx = standin()
    if kind == "IList":
        return kx.to_python(kx.new_list("List", items))          # through the olist callbacks
    if kind == "ArrList":
        return kx.to_python(kx.new_list("ArrayList", items))
    if kind == "Array":
        return kx.to_python(kx.new_list("Array", items))
    types = {"ColBase": ("CollectionBase", I._ColBaseWrapper),
             "ICol": ("Collection", I._IColWrapper),
             "RoColBase": ("ReadOnlyCollectionBase", I._RoColBaseWrapper)}
    net_kind, type_ = types[kind]
    return probe.wrap(kx.new_list(net_kind, items), type_)


def outcome(fn, target):
    try:
        return ("ok", fn(target))
    except Exception as e:
        return ("error", type(e), str(e))


def setitem(key, value):
    def fn(x):
        x[key] = value
    return fn


def delitem(key):
    def fn(x):
        del x[key]
    return fn


def calls(fragment):
    return [c.rsplit(".", 1)[1] for c in standin().calls(fragment)]


# name, operation, the wrappers it applies to, whether the message matches list's
ORACLE = [
    ("len", len, ALL, True),
    ("iter", list, ALL, True),
    ("membership", lambda x: (2 in x, 99 in x, None in x), ALL, True),
    ("count", lambda x: (x.count(2), x.count(99)), ALL, True),
    ("copy", lambda x: x.copy(), ALL, True),
    ("concat", lambda x: x + [7, 9], ALL, True),
    ("concat empty", lambda x: x + [], ALL, True),
    ("repeat", lambda x: x * 2, ALL, True),
    ("repeat right", lambda x: 2 * x, ALL, True),
    ("repeat zero", lambda x: x * 0, ALL, True),
    ("repeat negative", lambda x: x * -3, ALL, True),
    ("items", lambda x: (x[0], x[4], x[-1], x[-5]), INDEXED, True),
    ("item past the end", lambda x: x[5], INDEXED, True),
    ("item before the start", lambda x: x[-6], INDEXED, True),
    ("slices", lambda x: (x[1:3], x[::-1], x[::2], x[5:2], x[10:20], x[-2:], x[:-4:-1],
                          x[1::3], x[-100:100]), INDEXED, True),
    ("index", lambda x: (x.index(2), x.index(2, 2), x.index(2, 1, 3), x.index(1, -1),
                         x.index(8, -100, 100)), INDEXED, True),
    ("index missing", lambda x: x.index(99), INDEXED, False),
    ("set item", setitem(1, "z"), INDEXED, True),
    ("set negative", setitem(-1, 0.5), INDEXED, True),
    ("set past the end", setitem(5, 0), INDEXED, False),
    ("slice assignment", setitem(slice(1, 3), ["a", "b"]), INDEXED, True),
    ("extended slice assignment", setitem(slice(None, None, 2), (7, 8, 9)), INDEXED, True),
    ("reversed slice assignment", setitem(slice(None, None, -1), [1, 2, 3, 4, 5]), INDEXED, True),
    ("reverse", lambda x: x.reverse(), INDEXED, True),
    ("sort", lambda x: x.sort(), INDEXED, True),
    ("sort reversed", lambda x: x.sort(reverse=True), INDEXED, True),
    ("append", lambda x: x.append(6), MUTABLE, True),
    ("insert", lambda x: [x.insert(i, v) for i, v in [(1, "i"), (-1, "j"), (100, "k"),
                                                      (-100, "l")]], MUTABLE, True),
    ("extend", lambda x: [x.extend(v) for v in ([6], (7,), (i for i in [8]), "ab", range(2))],
     MUTABLE, True),
    ("in-place concat", lambda x: operator.iadd(x, [1]) is x, MUTABLE, True),
    ("in-place repeat", lambda x: operator.imul(x, 2) is x, MUTABLE, True),
    ("in-place repeat zero", lambda x: operator.imul(x, 0) is x, MUTABLE, True),
    ("remove", lambda x: x.remove(2), MUTABLE, True),
    ("remove missing", lambda x: x.remove(99), MUTABLE, True),
    ("pop", lambda x: (x.pop(), x.pop(0), x.pop(-1)), MUTABLE, True),
    ("pop past the end", lambda x: x.pop(10), MUTABLE, True),
    ("clear", lambda x: x.clear(), MUTABLE, True),
    ("delete items", lambda x: (delitem(0)(x), delitem(-1)(x)), MUTABLE, True),
    ("delete past the end", delitem(9), MUTABLE, False),
    ("delete slice", delitem(slice(1, 3)), MUTABLE, True),
    ("delete extended slice", delitem(slice(None, None, 2)), MUTABLE, True),
    ("delete reversed slice", delitem(slice(None, None, -2)), MUTABLE, True),
    ("delete reversed range", delitem(slice(3, 0, -1)), MUTABLE, True),
    ("delete empty slice", delitem(slice(10, 20)), MUTABLE, True),
]

EMPTY_ORACLE = [
    ("len", len, ALL),
    ("repeat", lambda x: x * 3, ALL),
    ("repeat as often as any list could be long", lambda x: x * sys.maxsize, ALL),
    ("slice", lambda x: x[::-1], INDEXED),
    ("item", lambda x: x[0], INDEXED),
    ("pop", lambda x: x.pop(), MUTABLE),
    ("pop index", lambda x: x.pop(0), MUTABLE),
]

SIZE_MISMATCH = "attempt to assign sequence of size %d to extended slice of size %d"
NO_REMOVAL = "elements removing not supported"

# name, operation, wrappers, expected outcome, the contents afterwards (None: unchanged)
DEVIATIONS = [
    ("slice assignment keeps the length", setitem(slice(1, 3), [9]), INDEXED,
     ("error", ValueError, SIZE_MISMATCH % (1, 2)), None),
    ("slice assignment from a str", setitem(slice(0, 2), "ab"), INDEXED,
     ("ok", None), ["a", "b", 8, 2, 1]),
    ("slice assignment from no sequence", setitem(slice(0, 1), 5), INDEXED,
     ("error", TypeError, "must assign iterable to extended slice"), None),
    ("sort refuses a key", lambda x: x.sort(key=abs), INDEXED,
     ("error", ValueError, "custom sorting key is not supported"), None),
    ("sort by position", lambda x: x.sort(None, True), INDEXED, ("ok", None), [8, 5, 2, 2, 1]),
    ("pop(None) pops the last", lambda x: x.pop(None), MUTABLE, ("ok", 1), [5, 2, 8, 2]),
    ("pop with two arguments", lambda x: x.pop(1, 2), MUTABLE,
     ("error", TypeError, "pop() takes at most 1 argument (2 given)"), None),
    ("index of a missing value", lambda x: x.index(99), INDEXED,
     ("error", ValueError, "value is not in list"), None),
    ("concat tuple", lambda x: x + (7,), ALL, ("ok", BASE + [7]), None),
    ("concat str", lambda x: x + "ab", ALL, ("ok", BASE + ["a", "b"]), None),
    ("concat generator", lambda x: x + (i for i in [7]), ALL, ("ok", BASE + [7]), None),
    ("concat int", lambda x: x + 5, ALL,
     ("error", ValueError, "argument must be iterable or sequence"), None),
    ("index beyond int32", lambda x: x[2 ** 40], INDEXED,
     ("error", OverflowError, "the index (1099511627776) is out of the INT32 range"), None),
    ("str subscript", lambda x: x["a"], INDEXED,
     ("error", TypeError, "list indices must be integers or slices, not str"), None),
    ("slice step zero", lambda x: x[::0], INDEXED,
     ("error", ValueError, "slice step cannot be zero"), None),
    ("value of no variant kind", lambda x: object() in x, ALL,
     ("error", TypeError, "unknown variant type"), None),
    ("insert beyond int32", lambda x: x.insert(2 ** 40, 1), MUTABLE,
     ("error", OverflowError, "the index (1099511627776) is out of the INT32 range"), None),
    ("in-place repeat beyond int32", lambda x: operator.imul(x, 2 ** 40), MUTABLE,
     ("error", OverflowError, "the value of 'count' (1099511627776) is out of the INT32 range"),
     None),
    ("repeat beyond any list", lambda x: x * 2 ** 62, ALL, ("error", MemoryError, ""), None),
    ("concat beyond any list", lambda x: x + range(sys.maxsize), ALL,
     ("error", MemoryError, ""), None),
    ("delete an array item", delitem(0), ("Array",), ("error", ValueError, NO_REMOVAL), None),
    ("delete an array item beyond int32", delitem(2 ** 40), ("Array",),
     ("error", ValueError, NO_REMOVAL), None),
    ("delete an array slice", delitem(slice(0, 2)), ("Array",),
     ("error", ValueError, NO_REMOVAL), None),
    ("delete an array slice of step zero", delitem(slice(None, None, 0)), ("Array",),
     ("error", ValueError, "slice step cannot be zero"), None),
    ("in-place concat of an array", lambda x: operator.iadd(x, [1]), ("Array",),
     ("ok", BASE + [1]), None),
    ("in-place repeat of an array", lambda x: operator.imul(x, 2), ("Array",),
     ("ok", BASE * 2), None),
]


class ListProtocol(HandleCase):

    def test_against_a_python_list(self):
        for name, op, kinds, same_message in ORACLE:
            expected = outcome(op, list(BASE))
            oracle = list(BASE)
            outcome(op, oracle)
            for kind in kinds:
                with self.subTest(name, kind=kind):
                    w = make(kind, BASE)
                    got = outcome(op, w)
                    if same_message:
                        self.assertEqual(expected, got)
                    else:
                        self.assertEqual(expected[:2], got[:2])
                    if got[0] == "ok" and isinstance(got[1], list):
                        self.assertIs(list, type(got[1]))   # a new Python list, not a wrapper
                    self.assertEqual(oracle, list(w))
                    del w, got

    def test_empty_collections(self):
        for name, op, kinds in EMPTY_ORACLE:
            expected = outcome(op, [])
            for kind in kinds:
                with self.subTest(name, kind=kind):
                    self.assertEqual(expected, outcome(op, make(kind, [])))

    def test_deviations(self):
        for name, op, kinds, expected, after in DEVIATIONS:
            for kind in kinds:
                with self.subTest(name, kind=kind):
                    w = make(kind, BASE)
                    self.assertEqual(expected, outcome(op, w))
                    self.assertEqual(BASE if after is None else after, list(w))
                    del w

    def test_surfaces(self):
        list_methods = {"append", "insert", "extend", "remove", "pop", "clear", "index", "count",
                        "contains", "sort", "reverse", "copy"}
        surfaces = {"IList": list_methods, "ArrList": list_methods, "ColBase": list_methods,
                    "Array": {"index", "count", "sort", "reverse", "copy", "contains"},
                    "ICol": {"count", "copy", "contains"},
                    "RoColBase": {"count", "copy", "contains"}}
        for kind, methods in surfaces.items():
            with self.subTest(kind):
                w = make(kind, [1])
                self.assertEqual(methods, {m for m in list_methods if hasattr(w, m)})
                self.assertEqual((1, True, False), (w.length, w.contains(1), w.contains(2)))
                if kind in ("ICol", "RoColBase"):
                    self.assertEqual(TypeError, outcome(lambda x: x[0], w)[1])
                del w

    def test_values_of_every_kind(self):
        kept = (decimal.Decimal("1.5"), datetime.date(2024, 1, 2), (1, 2), [3], b"raw")
        values = [0, -1, 2 ** 40, 2.5, "text", "\U0001F600", None, True, False] + list(kept)
        w = make("ArrList", [])
        for value in values:
            w.append(value)
        self.assertEqual(values, list(w))
        for got, value in zip(list(w)[-len(kept):], kept):
            self.assertIs(value, got)   # kept by .NET, handed back as itself
        self.assertEqual(self.held + len(kept), self.kx.py_refs_held())
        del w


class Delegates(HandleCase):
    """What each operation asks of .NET."""

    def test_pop_and_index_arguments(self):
        w = make("IList", BASE)
        w.pop()
        w.pop(None)
        w.pop(2)
        self.assertEqual(["Pop(0, 0)", "Pop(0, 0)", "Pop(1, 2)"], calls(LIST_SUPPORT + ".Pop"))
        w.index(5)
        w.index(5, 0)
        w.index(2, -1, 3)
        self.assertEqual(["IndexBy(0, 0, 0, 0)", "IndexBy(1, 0, 0, 0)", "IndexBy(1, -1, 1, 3)"],
                         calls(LIST_SUPPORT + ".IndexBy"))
        with self.assertRaises(TypeError):   # None is no start
            w.index(5, None)
        w.sort(None, True)
        self.assertEqual(["Sort(1)"], calls(LIST_SUPPORT + ".Sort"))

    def test_slice_deletion_forms(self):
        rows = [
            ("IList", LIST_SUPPORT, slice(None, None, 2), "(4, 3, -2)"),
            ("IList", LIST_SUPPORT, slice(1, 3), "(2, 2, -1)"),
            ("IList", LIST_SUPPORT, slice(10, 20), "(4, 0, -1)"),
            ("ColBase", LIST_SUPPORT, slice(1, 3), "(2, 2, -1)"),
            ("ArrList", ARRLIST_SUPPORT, slice(1, 3), "(1, 2, -1)"),
            ("ArrList", ARRLIST_SUPPORT, slice(3, 1, -1), "(2, 2, -1)"),
            ("ArrList", ARRLIST_SUPPORT, slice(None, None, 2), "(4, 3, -2)"),
            ("ArrList", ARRLIST_SUPPORT, slice(None, None, 2 ** 40), "(0, 1, -1)"),
        ]
        for kind, support, key, arguments in rows:
            with self.subTest(kind=kind, key=key):
                self.kx.clear_calls()
                w = make(kind, BASE)
                del w[key]
                self.assertEqual(["MpRemoveItems" + arguments], calls(support + ".MpRemoveItems"))
                del w

    def test_extend_of_an_array_list(self):
        w = make("ArrList", [])
        for argument, expected in [((1, 2, 3), ["EnsureCapacity(3)", "Add", "Add", "Add"]),
                                   ((), ["EnsureCapacity(0)"]),
                                   ((i for i in [4, 5]), ["Add", "Add"])]:
            with self.subTest(argument=argument):
                self.kx.clear_calls()
                w.extend(argument)
                self.assertEqual(expected, [c for c in calls(ARRLIST_SUPPORT)
                                            if c.startswith(("EnsureCapacity", "Add"))])
        self.assertEqual([1, 2, 3, 4, 5], list(w))
        del w

    def test_extend_with_itself(self):
        for kind, support in [("IList", LIST_SUPPORT), ("ArrList", ARRLIST_SUPPORT)]:
            with self.subTest(kind):
                w = make(kind, [1, 2])
                self.kx.clear_calls()
                w += w   # handed to .NET whole
                self.assertEqual(["SqInplaceConcat(0)"], calls(support + ".SqInplaceConcat"))
                self.assertEqual([], calls(support + ".Add"))
                self.assertEqual([1, 2, 1, 2], list(w))
                # .NET declines: item by item, from a snapshot.
                self.kx.script_status(support, "SqInplaceConcat", 0)
                w.extend(w)
                self.assertEqual([1, 2] * 4, list(w))
                del w

    def test_extend_with_an_iterator_over_itself(self):
        handle = self.kx.new_list("ArrayList", [1, 2])
        self.kx.collection_options(handle, detect_modification=False)
        w = self.kx.to_python(handle)
        w.extend(iter(w))   # would never end if appends reached the iteration
        self.assertEqual([1, 2, 1, 2], list(w))
        del w

    def test_slice_assignment_from_a_net_list(self):
        for kind, support, nocheck in [("IList", LIST_SUPPORT, "SqSetItemNoCheck"),
                                       ("Array", ARRAY_SUPPORT, "SqSetItemNoChek")]:
            with self.subTest(kind):
                w = make(kind, BASE)
                source = make("IList", ["a", "b"])
                self.kx.clear_calls()
                w[1:3] = source
                self.assertEqual(["MpSetItems(1, 2, 1)"], calls(support + ".MpSetItems"))
                self.assertEqual([], calls(support + "." + nocheck))
                self.assertEqual([5, "a", "b", 2, 1], list(w))
                self.kx.script_status(support, "MpSetItems", 0)
                w[::-2] = make("IList", ["x", "y", "z"])
                self.assertEqual(3, len(calls(support + "." + nocheck)))
                self.assertEqual(["z", "a", "y", 2, "x"], list(w))
                # The source is the target itself: read whole before writing.
                self.kx.script_status(support, "MpSetItems", 0)
                w[::-1] = w
                self.assertEqual(["x", 2, "y", "a", "z"], list(w))
                del w, source


class Statuses(HandleCase):

    def test_failure_statuses_raise(self):
        rows = [
            (LIST_SUPPORT, "SqGetItem", 7, lambda w: w[0], "SqGetItem failed with status 7"),
            (LIST_SUPPORT, "SqSetItem", 9, setitem(0, 1), "SqSetItem failed with status 9"),
            (LIST_SUPPORT, "RemoveAt", 4, delitem(0), "RemoveAt failed with status 4"),
            (LIST_SUPPORT, "Pop", 3, lambda w: w.pop(), "Pop failed with status 3"),
            (COLLECTION_SUPPORT, "SqLength", -5, len, "SqLength failed with status -5"),
            (LIST_SUPPORT, "SqGetItemNoCheck", 0, lambda w: w.copy(),
             "SqGetItemNoCheck returned no object and no exception"),
        ]
        for support, method, status, op, message in rows:
            with self.subTest(method):
                w = make("IList", BASE)
                self.kx.script_status(support, method, status)
                self.assertEqual(("error", RuntimeError, message), outcome(op, w))
                self.kx.reset()
                del w

    def test_pending_exceptions_come_first(self):
        for method, op in [("SqContains", lambda w: 1 in w), ("IndexBy", lambda w: w.index(1)),
                           ("Remove", lambda w: w.remove(1)), ("SqContains", lambda w: w.contains(1))]:
            with self.subTest(method):
                w = make("IList", BASE)
                self.kx.raise_on(LIST_SUPPORT, method, "System.Exception", "failed")
                self.assertEqual(("error", RuntimeError, "Proxy error(System.Exception): failed"),
                                 outcome(op, w))
                self.kx.reset()
                del w

    def test_collection_that_changes_while_read(self):
        for skew in (1, -1):
            for op in (lambda w: w.copy(), lambda w: w * 2, lambda w: w + []):
                with self.subTest(skew=skew):
                    handle = self.kx.new_list("Collection", [1, 2, 3])
                    self.kx.collection_options(handle, enumeration_skew=skew)
                    w = probe.wrap(handle, I._IColWrapper)
                    self.assertEqual(("error", ValueError,
                                      "the collection was modified during the operation"),
                                     outcome(op, w))
                    del w

    def test_repetition_size_is_checked_before_net_works(self):
        w = make("IList", BASE)
        self.kx.script_status(COLLECTION_SUPPORT, "SqLength", 2 ** 31 - 1)
        self.kx.clear_calls()
        self.assertEqual(MemoryError, outcome(lambda x: operator.imul(x, 2 ** 31 - 1), w)[1])
        self.assertEqual([], calls(LIST_SUPPORT + ".SqInplaceRepeat"))
        self.kx.script_status(COLLECTION_SUPPORT, "SqLength", 2 ** 31 - 1)
        self.assertEqual(MemoryError, outcome(lambda x: x * (2 ** 31 - 1), w)[1])
        self.assertEqual([], calls("SqGetItemNoCheck"))
        del w


def reads():
    """The length and item reads in the call log, without their arguments."""
    wanted = ("SqLength", "SqGetItem", "SqGetItemNoCheck", "GetEnumerator", "MoveNext")
    return [c.split("(")[0] for c in calls(None) if c.split("(")[0] in wanted]


class Sized:
    """A sequence (not a list or tuple) whose __len__ says `size`; the
    indices __getitem__ was asked for."""

    def __init__(self, size, items=()):
        self.size, self.items, self.asked = size, list(items), []

    def __len__(self):
        return self.size

    def __getitem__(self, j):
        self.asked.append(j)
        return self.items[j]


class ResultsThatCannotBeMade(HandleCase):
    """A result list that cannot be made (too long for memory, or beyond
    what a list can hold) fails with MemoryError before any item is read:
    the call log has the length and nothing after it."""

    def test_no_item_is_read(self):
        huge = Sized(2 ** 58)
        rows = [
            ("repetition that cannot be allocated", lambda x: x * 2 ** 58),
            ("repetition beyond any list", lambda x: x * 2 ** 62),
            ("concatenation with a sized operand that cannot be allocated", lambda x: x + huge),
        ]
        for name, op in rows:
            for kind in ALL:
                with self.subTest(name, kind=kind):
                    w = make(kind, [1, 2, 3])
                    self.kx.clear_calls()
                    self.assertEqual(("error", MemoryError, ""), outcome(op, w))
                    self.assertEqual(["SqLength"], reads())
                    self.assertEqual([1, 2, 3], list(w))
                    del w
        self.assertEqual([], huge.asked)

    @unittest.skipUnless(hasattr(_testcapi, "set_nomemory"), "no failing allocators in _testcapi")
    def test_a_slice_whose_list_cannot_be_made(self):
        # Each allocation of the read is failed in turn until it succeeds.
        # Its items are small ints, which take no allocation: every failure
        # is one of the list's or before it, so no item is read before any
        # MemoryError.
        for kind in INDEXED:
            with self.subTest(kind=kind):
                w = make(kind, [1, 2, 3, 4])
                failed = []
                for k in range(64):
                    self.kx.clear_calls()
                    _testcapi.set_nomemory(k, k + 1)
                    try:
                        got = w[::2]
                    except MemoryError:
                        got = MemoryError
                    finally:
                        _testcapi.remove_mem_hooks()
                    if got is not MemoryError:
                        break
                    failed.append(reads())
                self.assertEqual([1, 3], got)
                self.assertNotEqual([], failed)
                self.assertEqual([["SqLength"]] * len(failed), failed)
                del w

    def test_the_same_calls_succeed_when_the_list_can_be_made(self):
        for kind in ALL:
            with self.subTest(kind=kind):
                w = make(kind, [1, 2, 3])
                self.assertEqual([1, 2, 3] * 3, w * 3)
                self.assertEqual([1, 2, 3, "a", "b"], w + Sized(2, ["a", "b"]))
                del w


class SliceAssignment(HandleCase):
    """The value's size is checked against the slice before any item is
    read or converted; every item is converted before the first write, and
    the slice is measured again after the last conversion."""

    def emptying_item(self, target):
        """A str whose __class__, read while it converts, empties `target`."""
        def read_class(item):
            del target[:]
            return str
        return type("Emptying", (str,), {"__class__": property(read_class)})("p")

    def test_checked_before_any_item(self):
        big, five = Sized(2 ** 40), Sized(5, "abcde")
        # name, value, the ValueError's sizes, the value's items read
        rows = [
            ("a list whose first item has no variant kind", lambda: [object(), "x", "x"], (3, 2)),
            ("a tuple of three", lambda: (object(), "x", "x"), (3, 2)),
            ("a length of 2 ** 40", lambda: big, (2 ** 40, 2)),
            ("a length of 5", lambda: five, (5, 2)),
        ]
        for name, value, sizes in rows:
            for kind in INDEXED:
                with self.subTest(name, kind=kind):
                    w = make(kind, BASE)
                    self.kx.clear_calls()
                    self.assertEqual(("error", ValueError, SIZE_MISMATCH % sizes),
                                     outcome(setitem(slice(0, 2), value()), w))
                    self.assertEqual(BASE, list(w))
                    self.assertEqual([], calls("NoCheck"))
                    del w
        self.assertEqual([], big.asked)
        self.assertEqual([], five.asked)

    def test_nothing_is_written_when_a_conversion_fails(self):
        for value in ([1, object()], (1, object()), Sized(2, [1, object()])):
            for kind in INDEXED:
                with self.subTest(type(value).__name__, kind=kind):
                    w = make(kind, BASE)
                    self.kx.clear_calls()
                    self.assertEqual(("error", TypeError, "unknown variant type"),
                                     outcome(setitem(slice(0, 2), value), w))
                    self.assertEqual(BASE, list(w))
                    self.assertEqual([], calls("NoCheck"))
                    del w

    def test_a_slice_that_no_longer_fits_after_the_conversions(self):
        for kind in MUTABLE:
            with self.subTest(kind=kind):
                w = make(kind, BASE)
                self.kx.clear_calls()
                self.assertEqual(("error", ValueError, SIZE_MISMATCH % (2, 0)),
                                 outcome(setitem(slice(0, 2), [self.emptying_item(w), "q"]), w))
                self.assertEqual([], list(w))
                self.assertEqual([], calls("NoCheck"))
                del w


class Converters(HandleCase):

    def test_interface_converters(self):
        icol = make("ICol", [1])
        ilist = make("IList", [1])
        marked = probe.wrap(self.kx.new_list("List", [1]), probe.RefWidget)
        plain = probe.wrap(self.kx.new_object("Kxs.Test.Plain"), probe.RefWidget)
        self.kx.clear_calls()
        for name, obj, expected in [("icollection", None, (0, 0)),
                                    ("icollection", icol, (0, probe.handle_of(icol))),
                                    ("icollection", ilist, (0, probe.handle_of(ilist))),
                                    ("ilist", ilist, (0, probe.handle_of(ilist)))]:
            self.assertEqual(expected, probe.convert(name, obj))
        self.assertEqual([], self.kx.calls("btp_IsAssignable"))
        self.assertEqual((0, probe.handle_of(marked)), probe.convert("ilist", marked))
        self.assertEqual([LIST_SUPPORT + ".btp_IsAssignable"], self.kx.calls("btp_IsAssignable"))

        class Sub(list):
            pass
        rows = [("icollection", [1], 2), ("icollection", {1}, 2), ("icollection", {1: 1}, 2),
                ("ilist", [1], 2), ("ilist", Sub(), 2), ("ilist", (1,), 3), ("ilist", range(2), 3)]
        for name, obj, kind in rows:
            with self.subTest(name, obj=obj):
                self.assertEqual((kind, obj), probe.convert(name, obj))
        for name, obj, type_name in [("icollection", (i for i in ()), "generator"),
                                     ("icollection", "ab", "str"), ("ilist", "ab", "str"),
                                     ("ilist", b"ab", "bytes"), ("ilist", bytearray(), "bytearray"),
                                     ("ilist", {1: 1}, "dict"), ("ilist", 5, "int"),
                                     ("ilist", plain, "_korvex_runtime_probe.RefWidget")]:
            with self.subTest(name, type_name=type_name):
                self.assertEqual(("error", TypeError, "can't build List value from '%s'" % type_name),
                                 outcome(lambda o: probe.convert(name, o), obj))
        del icol, ilist, marked, plain

    def test_class_converters(self):
        for name, kind, what in [("array", "Array", "Array"), ("arrlist", "ArrList", "ArrayList"),
                                 ("colbase", "ColBase", "CollectionBase"),
                                 ("rocolbase", "RoColBase", "ReadOnlyCollectionBase")]:
            with self.subTest(name):
                own = make(kind, [1])
                other = make("IList", [1])   # an IList wrapper over a List, not assignable
                self.kx.clear_calls()
                self.assertEqual((0, 0), probe.convert(name, None))
                self.assertEqual((0, probe.handle_of(own)), probe.convert(name, own))
                self.assertEqual([], self.kx.calls("btp_IsAssignable"))
                self.assertEqual((2, [1]), probe.convert(name, [1]))
                self.assertEqual((3, (1,)), probe.convert(name, (1,)))
                value = probe.wrap(self.kx.new_struct("Kxs.Test.Plain"), probe.ValWidget)
                for obj, type_name in [(other, "korvex.html._quibex._interop._IListWrapper"),
                                       (value, "_korvex_runtime_probe.ValWidget"),
                                       ("ab", "str"), (5, "int")]:
                    self.assertEqual(("error", TypeError, "can't build %s value from '%s'"
                                      % (what, type_name)),
                                     outcome(lambda o: probe.convert(name, o), obj))
                del own, other, value
        # Another wrapper of a .NET array is asked about with its handle.
        array_as_list = probe.wrap(self.kx.new_list("Array", [1]), I._IListWrapper)
        self.kx.clear_calls()
        self.assertEqual((0, probe.handle_of(array_as_list)), probe.convert("array", array_as_list))
        self.assertEqual([ARRAY_SUPPORT + ".btp_IsAssignable"], self.kx.calls("btp_IsAssignable"))
        del array_as_list


class Casts(HandleCase):

    def test_class_wrappers(self):
        for type_, net_kind in [(I._ArrayWrapper, "Array"), (I._ArrListWrapper, "ArrayList"),
                                (I._ColBaseWrapper, "CollectionBase"),
                                (I._RoColBaseWrapper, "ReadOnlyCollectionBase")]:
            with self.subTest(type_.__name__):
                self.assertEqual(("error", TypeError, "type has no available constructor"),
                                 outcome(lambda t: t(), type_))
                source = probe.wrap(self.kx.new_list(net_kind, [4]), probe.RefWidget)
                value = probe.wrap(self.kx.new_struct("Kxs.Test.Plain"), probe.ValWidget)
                self.assertEqual((True, False, False),
                                 (type_._is_assignable(source), type_._is_assignable(value),
                                  type_._is_assignable([4])))
                for cast in (type_._cast_to, type_._cast_as):
                    result = cast(source)
                    self.assertEqual((1, type_, [4]),
                                     (result.status, type(result.value), list(result.value)))
                    del result
                self.assertEqual(("error", TypeError, "_reinterpret_obj() expects a .Net Object "
                                  "argument, got a int object"),
                                 outcome(type_._reinterpret_obj, 5))
                again = type_._reinterpret_obj(probe.velmeta_object(self.kx.new_list(net_kind, [6])))
                self.assertEqual((type_, [6]), (type(again), list(again)))
                empty = again._cast_from(source)
                self.assertEqual((0, None), (empty.status, empty.value))
                del source, value, again

    def test_interface_wrappers(self):
        for type_ in (I._IColWrapper, I._IListWrapper):
            with self.subTest(type_.__name__):
                source = probe.wrap(self.kx.new_list("ArrayList", [4]), probe.RefWidget)
                self.assertTrue(type_._is_assignable(source))
                result = type_._cast_to(source)
                self.assertEqual((1, type_), (result.status, type(result.value)))
                self.assertEqual(("error", TypeError, "cannot convert from  'int' to '%s.%s'"
                                  % (type_.__module__, type_.__name__)),
                                 outcome(type_._reinterpret_obj, 5))
                del source, result


if __name__ == "__main__":
    unittest.main()
