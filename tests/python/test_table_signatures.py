"""The list and sequence item reads called exactly as their tables give them,
as a runtime calls them: (container, index, out value), with no out item
reference. The value refers to the item as the list holds it; what nothing
else holds is held for the call in progress. And the answers of a list's
index() that no list gives."""

import ctypes
import sys
import unittest
import uuid
import weakref

import _korvex_runtime_probe as probe
import korvex.html
from korvex_testing import standin

VAR_UUID = 14
GUARD = 0x5A5A5A5A5A5A5A5A

LIB = ctypes.PyDLL(korvex.html.__file__)
GENERIC = (ctypes.c_void_p * 42).in_dll(LIB, "m_all_py_generic_callbacks")


class VariantArg(ctypes.Structure):
    _fields_ = [("kind", ctypes.c_int32), ("value", ctypes.c_void_p)]


class PyStringArg(ctypes.Structure):
    _fields_ = [("length", ctypes.c_int32), ("char_size", ctypes.c_int32),
                ("data", ctypes.c_void_p)]


def guarded(out_type):
    """A record with the out value between two guard words."""
    class Guarded(ctypes.Structure):
        _fields_ = [("before", ctypes.c_uint64), ("out", out_type), ("after", ctypes.c_uint64)]
    record = Guarded()
    record.before = record.after = GUARD
    return record


def read_entry(address):
    """An item read as its table gives it: int32 (object, int32, out value*)."""
    proto = ctypes.PYFUNCTYPE(ctypes.c_int32, ctypes.py_object, ctypes.c_int32, ctypes.c_void_p)
    return proto(address)


def generic_get_item(position):
    table = ctypes.cast(GENERIC[position], ctypes.POINTER(ctypes.c_void_p))
    return read_entry(table[0])


def exported(name):
    return read_entry(ctypes.cast(getattr(LIB, name), ctypes.c_void_p).value)


class ReadsAsTheTablesGiveThem(unittest.TestCase):

    def read(self, entry, container, out_type):
        record = guarded(out_type)
        address = ctypes.addressof(record) + type(record).out.offset
        status = entry(container, 0, address)
        self.assertEqual((0, GUARD, GUARD), (status, record.before, record.after))
        return record.out

    def test_a_uuid_is_kind_14_and_the_object_itself(self):
        token = uuid.uuid4()
        reads = [
            ("olist", exported("fn_clbk_olist_get_item"), [token]),
            ("oseq", exported("fn_clbk_oseq_get_item"), (token,)),
            ("generic Object list", generic_get_item(17), [token]),
        ]
        for name, entry, container in reads:
            with self.subTest(name):
                before = sys.getrefcount(token)
                value = self.read(entry, container, VariantArg)
                self.assertEqual((VAR_UUID, id(token)), (value.kind, value.value))
                self.assertEqual(before, sys.getrefcount(token))   # no reference gained

    def test_the_generic_lists_of_values(self):
        text = "".join(["lent", "-", "text"])
        rows = [
            # (element, list table, item, out type, what the value must be)
            ("Double", 11, 2.5, ctypes.c_double, lambda v: v == 2.5),
            ("Single", 19, -0.75, ctypes.c_float, lambda v: v == -0.75),
            ("Int32", 16, -2 ** 31, ctypes.c_int32, lambda v: v == -2 ** 31),
            ("SByte", 18, -100, ctypes.c_int8, lambda v: v == -100),
            ("Char", 10, "\u20ac", ctypes.c_uint16, lambda v: v == 0x20AC),
            ("String", 21, text, PyStringArg,
             lambda v: (v.length, v.char_size, ctypes.string_at(v.data, v.length))
             == (9, 1, b"lent-text")),
        ]
        for element, position, item, out_type, check in rows:
            with self.subTest(element):
                items = [item]
                before = sys.getrefcount(item)
                value = self.read(generic_get_item(position), items, out_type)
                self.assertTrue(check(value))
                self.assertEqual(before, sys.getrefcount(item))

    def test_failures_keep_their_statuses(self):
        for name, entry in [("olist", exported("fn_clbk_olist_get_item")),
                            ("Object list", generic_get_item(17))]:
            with self.subTest(name):
                value = VariantArg()
                with self.assertRaises(IndexError):
                    entry([1], 1, ctypes.addressof(value))
                with self.assertRaisesRegex(TypeError, "unknown variant type"):
                    entry([object()], 0, ctypes.addressof(value))


class Dropping:
    """An item whose conversion drops it from the list that holds it."""

    def __init__(self, box):
        self.box = box

    @property
    def __class__(self):
        self.box.clear()
        return uuid.UUID


class Squares:
    """A sequence whose items are made on the fly: only the read holds one."""

    def __len__(self):
        return 3

    def __getitem__(self, index):
        if index >= 3:
            raise IndexError(index)
        return uuid.UUID(int=index * index)


class ItemsLentForTheCall(unittest.TestCase):

    def test_held_until_the_call_ends(self):
        def list_read():
            box = []
            box.append(Dropping(box))
            return ("olist_get_item", box)

        cases = [list_read, lambda: ("oseq_get_item", Squares())]
        for make in cases:
            name, container = make()
            with self.subTest(name):
                def in_the_call():
                    status, exc, item, kind = probe.clbk(name, container, 0)
                    watch = weakref.ref(item)
                    del item
                    return status, exc, watch() is not None, watch
                status, exc, alive, watch = probe.in_call(in_the_call)
                self.assertEqual((0, None, True), (status, exc, alive))
                self.assertIsNone(watch())   # released when the call ended

    def test_outside_every_call_what_only_the_read_holds_is_refused(self):
        box = []
        box.append(Dropping(box))
        for name, container in [("olist_get_item", box), ("oseq_get_item", Squares())]:
            with self.subTest(name):
                status, exc, _, _ = probe.clbk(name, container, 0)
                self.assertEqual((-1, RuntimeError), (status, type(exc)))
                self.assertEqual("the item read has no other holder and no call into .NET is "
                                 "in progress to hold it", str(exc))

    def test_items_with_other_holders_are_not_kept(self):
        token = uuid.uuid4()
        before = sys.getrefcount(token)

        def reads():
            probe.clbk("oseq_get_item", (token,), 0)
            probe.clbk("olist_get_item", [token], 0)
            return sys.getrefcount(token)
        during = probe.in_call(reads)
        self.assertEqual(before + 1, during)   # the sequence's item is held for the call
        self.assertEqual(before, sys.getrefcount(token))


class Answering(list):
    """A list whose index() answers what no list answers."""

    answer = 0

    def index(self, *args):
        return self.answer


class IndexAnswers(unittest.TestCase):

    def test_answers_out_of_range_are_refused(self):
        kx = standin()
        for answer in (-2 ** 32 + 5, -2, -7, 2 ** 31):
            items = Answering(["a"])
            items.answer = answer
            message = "the index (%d) is out of the INT32 range" % answer
            with self.subTest(answer=answer, table="olist"):
                self.assertEqual((-2, (OverflowError, message)),
                                 (lambda r: (r[0], (type(r[1]), str(r[1]))))(
                                     probe.clbk("olist_index_of", items, "a")))
            with self.subTest(answer=answer, table="generic String list"):
                self.assertEqual("-2 ! OverflowError: " + message,
                                 kx.gn_store("CBE911FC", "index_of", items, text="a").strip())

    def test_answers_in_range_pass(self):
        kx = standin()
        for answer in (0, 5, 2 ** 31 - 1):
            items = Answering(["a"])
            items.answer = answer
            with self.subTest(answer=answer):
                self.assertEqual((answer, None), probe.clbk("olist_index_of", items, "a"))
                self.assertEqual(str(answer),
                                 kx.gn_store("CBE911FC", "index_of", items, text="a").strip())

    def test_stores_into_read_only_tables_are_refused(self):
        # Double's tables hold get_item alone: nothing is read past them.
        for op in ("add", "index_of", "seq_contains"):
            with self.subTest(op=op):
                with self.assertRaisesRegex(RuntimeError, "NotSupportedException"):
                    standin().gn_store("1BA766B5", op, [1.0], text="a")


if __name__ == "__main__":
    unittest.main()
