"""The callback tables through which .NET drives Python iterators, lists and
sequences: each entry called as .NET calls it (probe.clbk returns the status
and the exception .NET would take), the order of the table of tables, and
.NET reading and changing Python objects passed for its collections."""

import ctypes
import gc
import sys
import unittest
import uuid
import weakref

import _korvex_runtime_probe as probe
import korvex.html
from korvex_testing import Squares, standin

I = korvex.html._quibex._interop
VAR_NONE, VAR_STR, VAR_BYTES, VAR_INT, VAR_FLOAT, VAR_LIST, VAR_TUPLE = 0, 3, 4, 6, 7, 15, 16


def error_of(exception):
    return None if exception is None else (type(exception), str(exception))


class Failing:
    """Equality that raises."""

    def __eq__(self, other):
        raise ZeroDivisionError("no equality")

    __hash__ = None


class Sequence:
    """A sequence that is no list; `broken` makes the length query raise,
    `hole` makes item access give nothing without an exception (through the
    probe's raw sequence)."""

    def __init__(self, items, broken=False):
        self.items = list(items)
        self.broken = broken

    def __len__(self):
        if self.broken:
            raise LookupError("no length")
        return len(self.items)

    def __getitem__(self, index):
        return self.items[index]


class Shrinking(Sequence):
    """A sequence whose items shrink it while they are compared."""

    def __getitem__(self, index):
        item = self.items[index]
        outer = self

        class Item:
            def __eq__(self, other):
                outer.items.pop()
                return item == other
        return Item()


class Tables(unittest.TestCase):

    def test_positions(self):
        # Every entry is exported under its plain (unmangled) name.
        lib = ctypes.CDLL(korvex.html.__file__)
        tables = [
            (0, ["fn_read_py_string", "fn_read_py_bool", "fn_read_py_vers_long", "fn_read_py_double",
                 "fn_read_py_decimal", "fn_read_py_decimal_tuple", "fn_read_py_vers_datetime",
                 "fn_read_py_vers_date", "fn_read_py_vers_time", "fn_read_py_datetimedelta",
                 "fn_read_py_guid"]),
            (1, ["fn_write_py_tpo", "fn_write_py_bool", "fn_write_py_long", "fn_write_py_ulong",
                 "fn_write_py_longlong", "fn_write_py_ulonglong", "fn_write_py_double",
                 "fn_write_py_decimal", "fn_write_py_date_time", "fn_write_py_date_time_offset",
                 "fn_write_py_datetimedelta", "fn_write_py_timezone", "fn_write_py_guid",
                 "fn_write_py_char"]),
            (2, ["fn_get_sizeof_py_byffer", "fn_create_py_byffer", "fn_read_py_buffer_view",
                 "fn_release_py_buffer"]),
            (3, ["fn_try_write_py_tpo"]),
            (4, ["fn_clbk_iter_next"]),
            (5, ["fn_clbk_ucol_list_length", "fn_clbk_ucol_list_longlength", "fn_clbk_ucol_remove_at",
                 "fn_clbk_ucol_clear", "fn_clbk_ucol_sequence_length",
                 "fn_clbk_ucol_sequence_longlength", "fn_clbk_ucol_get_enumerator",
                 "fn_clbk_ucol_object_length", "fn_clbk_ucol_create_fast_list",
                 "fn_clbk_ucol_create_fast_longlist", "fn_clbk_ucol_get_unicode_bytes"]),
            (6, ["fn_clbk_olist_get_item", "fn_clbk_olist_set_item", "fn_clbk_olist_add",
                 "fn_clbk_olist_insert", "fn_clbk_olist_remove", "fn_clbk_olist_contains",
                 "fn_clbk_olist_index_of", "fn_clbk_olist_set_fast_item",
                 "fn_clbk_olist_write_clr_ilist", "fn_clbk_olist_write_clr_arrlist",
                 "fn_clbk_olist_write_clr_array"]),
            (7, ["fn_clbk_oseq_get_item", "fn_clbk_oseq_contains", "fn_clbk_oseq_index_of"]),
            (8, ["fn_clbk_rawio_write", "fn_clbk_rawio_write_byte", "fn_clbk_rawio_read",
                 "fn_clbk_rawio_readbyte", "fn_clbk_rawio_seek", "fn_clbk_rawio_truncate",
                 "fn_clbk_rawio_flush", "fn_clbk_rawio_close", "fn_clbk_rawio_readable",
                 "fn_clbk_rawio_writable", "fn_clbk_rawio_seekable", "fn_clbk_rawio_tell",
                 "fn_clbk_rawio_length"]),
        ]
        for table, names in tables:
            for position, name in enumerate(names):
                with self.subTest(table=table, name=name):
                    address = ctypes.cast(getattr(lib, name), ctypes.c_void_p).value
                    self.assertEqual(address, probe.table_entry(table, position))


class Iterator(unittest.TestCase):

    def test_steps(self):
        it = iter([1, "a"])
        self.assertEqual((0, None, 1, VAR_INT), probe.clbk("iter_next", it))
        self.assertEqual((0, None, "a", VAR_STR), probe.clbk("iter_next", it))
        for _ in range(2):
            self.assertEqual((1, None, None, -1), probe.clbk("iter_next", it))

    def test_failures_release_the_item(self):
        refused = {1}
        before = sys.getrefcount(refused)
        status, exc, item, _ = probe.clbk("iter_next", iter([refused]))
        self.assertEqual((2, (TypeError, "unknown variant type"), None),
                         (status, error_of(exc), item))
        self.assertEqual(before, sys.getrefcount(refused))

        def raising():
            yield 1
            raise ValueError("broken")
        it = raising()
        probe.clbk("iter_next", it)
        status, exc, item, _ = probe.clbk("iter_next", it)
        self.assertEqual((2, (ValueError, "broken"), None), (status, error_of(exc), item))

    def test_handed_out_item_is_owned(self):
        token = uuid.uuid4()
        before = sys.getrefcount(token)
        result = probe.clbk("iter_next", iter([token]))
        self.assertIs(token, result[2])
        self.assertEqual(before + 1, sys.getrefcount(token))   # the reference .NET releases
        del result
        self.assertEqual(before, sys.getrefcount(token))


class Collection(unittest.TestCase):

    def test_lengths(self):
        seq = Sequence([1, 2, 3])
        rows = [
            ("list_length", [1, 2], (2, None)),
            ("list_longlength", [1, 2], (2, None)),
            ("sequence_length", seq, (3, None)),
            ("sequence_longlength", (1,), (1, None)),
            ("object_length", {1: 2}, (1, None)),
            ("object_length", Sequence([], broken=True), (-1, (LookupError, "no length"))),
            ("sequence_length", Sequence([], broken=True), (-1, (LookupError, "no length"))),
        ]
        for name, obj, expected in rows:
            with self.subTest(name):
                status, exc = probe.clbk(name, obj)
                self.assertEqual(expected, (status, error_of(exc)))
        status, exc = probe.clbk("list_length", (1, 2))   # the list C API on a tuple
        self.assertEqual((-1, SystemError), (status, type(exc)))

    def test_remove_at_and_clear(self):
        items = [1, 2, 3]
        self.assertEqual((0, None), probe.clbk("remove_at", items, 1))
        self.assertEqual([1, 3], items)
        status, exc = probe.clbk("remove_at", items, 5)
        self.assertEqual((-2, IndexError), (status, type(exc)))
        status, exc = probe.clbk("remove_at", (1, 2), 0)
        self.assertEqual((-1, AttributeError), (status, type(exc)))
        self.assertEqual((0, None), probe.clbk("clear", items))
        self.assertEqual([], items)
        self.assertEqual(-1, probe.clbk("clear", 5)[0])

    def test_get_enumerator(self):
        it, exc = probe.clbk("get_enumerator", (1, 2))
        self.assertEqual(([1, 2], None), (list(it), exc))
        it, exc = probe.clbk("get_enumerator", 5)
        self.assertEqual((None, TypeError), (it, type(exc)))

        class NotAnIterator:
            def __iter__(self):
                return [1]
        it, exc = probe.clbk("get_enumerator", NotAnIterator())
        self.assertIsNone(it)
        self.assertIsInstance(exc, TypeError)

    def test_fast_lists(self):
        token = object()
        before = sys.getrefcount(token)
        for name in ("create_fast_list", "create_fast_longlist"):
            with self.subTest(name):
                made, exc = probe.clbk(name, 3, (token, "x"))
                self.assertEqual(([token, "x", token], None), (made, exc))
                self.assertEqual(before + 2, sys.getrefcount(token))   # each slot owns its item
                del made
                self.assertEqual(before, sys.getrefcount(token))
                self.assertEqual(([], None), probe.clbk(name, 0, ()))
                made, exc = probe.clbk(name, -1, ())
                self.assertEqual((None, ValueError), (made, type(exc)))

    def test_unicode_bytes(self):
        rows = [
            ("", (1, None, [], "bytes")),
            ("abc", (1, None, [0x61, 0x62, 0x63], "bytes")),
            ("\U0001F600", (1, None, [0xD83D, 0xDE00], "bytes")),
        ]
        for text, expected in rows:
            with self.subTest(text=text):
                self.assertEqual(expected, probe.clbk("get_unicode_bytes", text))
        status, exc, units, holder = probe.clbk("get_unicode_bytes", 5)
        self.assertEqual((0, (TypeError, "can't build Char from 'int'"), [], ""),
                         (status, error_of(exc), units, holder))


class ListTable(unittest.TestCase):

    def test_get_item(self):
        items = [10, "b", b"c", [1], (2,)]
        self.assertEqual((0, None, 10, VAR_INT), probe.clbk("olist_get_item", items, 0))
        self.assertEqual((0, None, b"c", VAR_BYTES), probe.clbk("olist_get_item", items, 2))
        self.assertEqual(VAR_LIST, probe.clbk("olist_get_item", items, 3)[3])
        self.assertEqual(VAR_TUPLE, probe.clbk("olist_get_item", items, 4)[3])
        for index in (-1, 5):   # the list C API counts nothing from the end
            status, exc, item, _ = probe.clbk("olist_get_item", items, index)
            self.assertEqual((-2, IndexError, None), (status, type(exc), item))
        status, exc, _, _ = probe.clbk("olist_get_item", [object()], 0)
        self.assertEqual((-1, (TypeError, "unknown variant type")), (status, error_of(exc)))

    def test_item_read_gains_no_reference(self):
        token = uuid.uuid4()
        items = [token]
        before = sys.getrefcount(token)
        status, exc, item, kind = probe.clbk("olist_get_item", items, 0)
        self.assertIs(token, item)   # the probe's own reference to what the value names
        del item
        self.assertEqual(before, sys.getrefcount(token))

    def test_item_arguments_are_taken_over_once(self):
        def fresh():
            return uuid.uuid4()
        rows = [
            # name, arguments before the item, status, error, item stored in the list
            ("olist_set_item", ([1, 2], 0), 0, None, True),
            ("olist_set_item", ([1, 2, 3], 3), -2, IndexError, False),
            ("olist_set_item", ((1,), 0), -1, SystemError, False),
            ("olist_add", ([1, 2, 3, 4],), 5, None, True),
            ("olist_insert", ([1, 2], 1), 0, None, True),
            ("olist_remove", ([1, 2],), -1, ValueError, False),
            ("olist_contains", ([1, 2],), 0, None, False),
            ("olist_index_of", ([1, 2],), -1, None, False),
            ("oseq_contains", ((1, 2),), 0, None, False),
            ("oseq_index_of", ((1, 2),), -1, None, False),
        ]
        for name, head, status, error, stored in rows:
            with self.subTest(name=name, status=status):
                item = fresh()
                before = sys.getrefcount(item)
                got, exc = probe.clbk(name, *head, item)
                self.assertEqual((status, error), (got, None if exc is None else type(exc)))
                self.assertEqual(before + (1 if stored else 0), sys.getrefcount(item))

    def test_insert_positions(self):
        for index, expected in [(1, [1, "x", 2, 3]), (-1, [1, 2, "x", 3]), (99, [1, 2, 3, "x"]),
                                (-99, ["x", 1, 2, 3])]:
            with self.subTest(index=index):
                items = [1, 2, 3]
                self.assertEqual((0, None), probe.clbk("olist_insert", items, index, "x"))
                self.assertEqual(expected, items)

    def test_searches(self):
        items = [1, "b", 1]
        self.assertEqual((1, None), probe.clbk("olist_contains", items, "b"))
        self.assertEqual((2, None), probe.clbk("olist_index_of", [0, 5, 2], 2))
        self.assertEqual((0, None), probe.clbk("olist_remove", items, 1))
        self.assertEqual(["b", 1], items)
        status, exc = probe.clbk("olist_remove", items, 7)
        self.assertEqual((-1, ValueError), (status, type(exc)))
        # An equality that raises is another error than absence.
        for name, expected in [("olist_contains", -1), ("olist_index_of", -2)]:
            status, exc = probe.clbk(name, [Failing()], 1)
            self.assertEqual((expected, ZeroDivisionError), (status, type(exc)))

    def test_wrapping_net_collections(self):
        kx = standin()
        gc.collect()
        live = kx.live_handles()
        for name, kind, type_ in [("write_ilist", "List", I._IListWrapper),
                                  ("write_arrlist", "ArrayList", I._ArrListWrapper),
                                  ("write_array", "Array", I._ArrayWrapper)]:
            with self.subTest(name):
                made, exc = probe.clbk(name, kx.new_list(kind, [1, 2]))
                self.assertEqual((type_, [1, 2], None), (type(made), list(made), exc))
                del made
        gc.collect()
        self.assertEqual(live, kx.live_handles())


class SequenceTable(unittest.TestCase):

    def test_get_item(self):
        self.assertEqual((0, None, 3, VAR_INT), probe.clbk("oseq_get_item", (1, 2, 3), -1))
        status, exc, item, _ = probe.clbk("oseq_get_item", (1, 2, 3), 3)
        self.assertEqual((-2, IndexError, None), (status, type(exc), item))
        status, exc, _, _ = probe.clbk("oseq_get_item", Sequence([1], broken=True), -1)
        self.assertEqual((-1, LookupError), (status, type(exc)))
        status, exc, _, _ = probe.clbk("oseq_get_item", (object(),), 0)
        self.assertEqual((-1, TypeError), (status, type(exc)))

    def test_item_made_on_the_fly_is_held_for_the_call(self):
        def read():
            status, exc, item, kind = probe.clbk("oseq_get_item", Squares(), 2)
            self.assertEqual((0, None, uuid.UUID(int=4)), (status, exc, item))
            probe_ref = weakref.ref(item)
            del item
            self.assertIsNotNone(probe_ref())   # the call holds it
            return probe_ref
        self.assertIsNone(probe.in_call(read)())   # released with the call, not leaked

    def test_searches(self):
        seq = Sequence([3, 4, 5])
        self.assertEqual((1, None), probe.clbk("oseq_contains", seq, 4))
        self.assertEqual((2, None), probe.clbk("oseq_index_of", seq, 5))
        self.assertEqual((0, None), probe.clbk("oseq_contains", (), 1))
        self.assertEqual((-1, None), probe.clbk("oseq_index_of", (), 1))
        for name, status in [("oseq_contains", -1), ("oseq_index_of", -2)]:
            with self.subTest(name):
                got, exc = probe.clbk(name, (Failing(),), 1)
                self.assertEqual((status, ZeroDivisionError), (got, type(exc)))
                got, exc = probe.clbk(name, Sequence([1], broken=True), 1)
                self.assertEqual((status, LookupError), (got, type(exc)))
        # The length is asked again before every step.
        self.assertEqual((0, None), probe.clbk("oseq_contains", Shrinking([1, 2, 3]), 3))


class DotNetDrivesPython(unittest.TestCase):
    """The stand-in reads and changes Python objects through the tables."""

    def setUp(self):
        self.kx = standin()
        self.kx.reset()

    def test_list_operations(self):
        items = [1, "two", 3.5, None]
        rows = [
            ("list.len", 0, None, 4, [1, "two", 3.5, None]),
            ("list.longlen", 0, None, 4, [1, "two", 3.5, None]),
            ("list.get", 1, None, ["two"], [1, "two", 3.5, None]),
            ("list.set", 0, "x", None, ["x", "two", 3.5, None]),
            ("list.add", 0, 7, 5, ["x", "two", 3.5, None, 7]),
            ("list.insert", -1, "i", None, ["x", "two", 3.5, None, "i", 7]),
            ("list.contains", 0, "two", True, ["x", "two", 3.5, None, "i", 7]),
            ("list.index", 0, 7, 5, ["x", "two", 3.5, None, "i", 7]),
            ("list.index", 0, 99, -1, ["x", "two", 3.5, None, "i", 7]),
            ("list.remove", 0, "two", None, ["x", 3.5, None, "i", 7]),
            ("list.remove_at", 1, None, None, ["x", None, "i", 7]),
            ("list.items", 0, None, ["x", None, "i", 7], ["x", None, "i", 7]),
            ("list.clear", 0, None, None, []),
        ]
        for op, a, value, result, after in rows:
            with self.subTest(op):
                self.assertEqual(result, probe.drive("ilist", items, op, a, 0, value))
                self.assertEqual(after, items)

    def test_sequence_and_iterable_reads(self):
        seq = Sequence(["a", 2])
        self.assertEqual(["a", 2], probe.drive("ilist", seq, "list.items"))
        self.assertEqual(True, probe.drive("ilist", seq, "list.contains", 0, 0, 2))
        self.assertEqual(1, probe.drive("ilist", (5, 6), "list.index", 0, 0, 6))
        self.assertEqual([0, 1, 4], probe.drive("iterable", (i * i for i in range(3)), "iter.items"))
        self.assertEqual([1, 2], probe.drive("icollection", {1, 2}, "iter.items"))
        self.assertEqual(2, probe.drive("icollection", {1: 1, 2: 2}, "object.len"))
        with self.assertRaises(RuntimeError) as caught:   # a sequence cannot grow
            probe.drive("ilist", (1,), "list.add", 0, 0, 2)
        self.assertIn("NotSupportedException", str(caught.exception))

    def test_failures_reach_net_as_exceptions(self):
        with self.assertRaises(RuntimeError) as caught:
            probe.drive("ilist", [1], "list.get", 4)
        self.assertIn("IndexError", str(caught.exception))
        with self.assertRaises(RuntimeError) as caught:
            probe.drive("iterable", iter([1, {2}]), "iter.items")
        self.assertIn("unknown variant type", str(caught.exception))

    def test_references_handed_over_by_net_are_balanced(self):
        token = uuid.uuid4()
        items = []
        before = sys.getrefcount(token)
        probe.drive("ilist", items, "list.add", 0, 0, token)
        probe.drive("ilist", items, "list.insert", 0, 0, token)
        probe.drive("ilist", items, "list.items")
        probe.drive("ilist", items, "list.contains", 0, 0, token)
        probe.drive("ilist", items, "list.remove", 0, 0, token)
        self.assertEqual(before + 1, sys.getrefcount(token))   # one left in the list
        items.clear()
        self.assertEqual(before, sys.getrefcount(token))

    def test_objects_kept_by_net_hold_their_own_reference(self):
        token = uuid.uuid4()
        held = self.kx.py_refs_held()
        handle = self.kx.new_list("ArrayList", [token, "text", 3])
        self.assertEqual(held + 1, self.kx.py_refs_held())   # str and int became .NET values
        alive = weakref.ref(token)
        del token
        gc.collect()
        self.assertIsNotNone(alive())
        self.kx.lib.kxs_release_handle(handle)
        self.assertEqual(held, self.kx.py_refs_held())
        self.assertIsNone(alive())


if __name__ == "__main__":
    unittest.main()
