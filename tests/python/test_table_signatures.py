"""The callback tables called exactly as they give their entries, as a runtime
calls them. The list and sequence item reads: (container, index, out value),
with no out item reference; the value refers to the item as the list holds
it, and what nothing else holds is held for the call in progress. The
answers of a list's index() that no list gives. And every entry of every
static table, the object callbacks and the start-up callbacks at its place,
with its table's arguments and result."""

import ctypes
import datetime
import decimal
import io
import sys
import unittest
import uuid
import weakref

import _korvex_runtime_probe as probe
import korvex.html
from korvex_testing import Squares, standin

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
        # A negative answer inside INT32 is no index; one beyond INT32 does not fit.
        negative = (ValueError, "index() answered %d, a negative index")
        beyond = (OverflowError, "the index (%d) is out of the INT32 range")
        for answer, (error, text) in [(-1, negative), (-2, negative), (-7, negative),
                                      (-2 ** 31, negative), (-2 ** 31 - 1, beyond),
                                      (-2 ** 32 + 5, beyond), (2 ** 31, beyond)]:
            items = Answering(["a"])
            items.answer = answer
            message = text % answer
            with self.subTest(answer=answer, table="olist"):
                self.assertEqual((-2, (error, message)),
                                 (lambda r: (r[0], (type(r[1]), str(r[1]))))(
                                     probe.clbk("olist_index_of", items, "a")))
            with self.subTest(answer=answer, table="generic String list"):
                self.assertEqual("-2 ! %s: %s" % (error.__name__, message),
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


# ---- every entry as its table gives it --------------------------------------

P = ctypes.py_object
I32, I64, U8, U16, U32, U64 = (ctypes.c_int32, ctypes.c_int64, ctypes.c_uint8, ctypes.c_uint16,
                               ctypes.c_uint32, ctypes.c_uint64)
VP = ctypes.c_void_p
STATIC = (ctypes.c_void_p * 9).in_dll(LIB, "m_all_py_wrapper_callbacks")

# The entries of each static table, position 0 first, and the object callbacks.
PLACES = {
    "read": ["fn_read_py_string", "fn_read_py_bool", "fn_read_py_vers_long", "fn_read_py_double",
             "fn_read_py_decimal", "fn_read_py_decimal_tuple", "fn_read_py_vers_datetime",
             "fn_read_py_vers_date", "fn_read_py_vers_time", "fn_read_py_datetimedelta",
             "fn_read_py_guid"],
    "write": ["fn_write_py_tpo", "fn_write_py_bool", "fn_write_py_long", "fn_write_py_ulong",
              "fn_write_py_longlong", "fn_write_py_ulonglong", "fn_write_py_double",
              "fn_write_py_decimal", "fn_write_py_date_time", "fn_write_py_date_time_offset",
              "fn_write_py_datetimedelta", "fn_write_py_timezone", "fn_write_py_guid",
              "fn_write_py_char"],
    "buffer": ["fn_get_sizeof_py_byffer", "fn_create_py_byffer", "fn_read_py_buffer_view",
               "fn_release_py_buffer"],
    "tpo": ["fn_try_write_py_tpo"],
    "iter": ["fn_clbk_iter_next"],
    "ucol": ["fn_clbk_ucol_list_length", "fn_clbk_ucol_list_longlength", "fn_clbk_ucol_remove_at",
             "fn_clbk_ucol_clear", "fn_clbk_ucol_sequence_length",
             "fn_clbk_ucol_sequence_longlength", "fn_clbk_ucol_get_enumerator",
             "fn_clbk_ucol_object_length", "fn_clbk_ucol_create_fast_list",
             "fn_clbk_ucol_create_fast_longlist", "fn_clbk_ucol_get_unicode_bytes"],
    "olist": ["fn_clbk_olist_get_item", "fn_clbk_olist_set_item", "fn_clbk_olist_add",
              "fn_clbk_olist_insert", "fn_clbk_olist_remove", "fn_clbk_olist_contains",
              "fn_clbk_olist_index_of", "fn_clbk_olist_set_fast_item",
              "fn_clbk_olist_write_clr_ilist", "fn_clbk_olist_write_clr_arrlist",
              "fn_clbk_olist_write_clr_array"],
    "oseq": ["fn_clbk_oseq_get_item", "fn_clbk_oseq_contains", "fn_clbk_oseq_index_of"],
    "rawio": ["fn_clbk_rawio_write", "fn_clbk_rawio_write_byte", "fn_clbk_rawio_read",
              "fn_clbk_rawio_readbyte", "fn_clbk_rawio_seek", "fn_clbk_rawio_truncate",
              "fn_clbk_rawio_flush", "fn_clbk_rawio_close", "fn_clbk_rawio_readable",
              "fn_clbk_rawio_writable", "fn_clbk_rawio_seekable", "fn_clbk_rawio_tell",
              "fn_clbk_rawio_length"],
}
TABLES = list(PLACES)
OBJ_API = ["fn_get_py_none", "fn_xinc_ref", "fn_xdec_ref"]
TICKS_2000_01_02 = (datetime.datetime(2000, 1, 2) - datetime.datetime(1, 1, 1)) // \
    datetime.timedelta(microseconds=1) * 10


def symbol(name):
    return ctypes.cast(getattr(LIB, name), ctypes.c_void_p).value


def place(table, name):
    """The entry at the place the table gives `name`, as .NET finds it."""
    entries = ctypes.cast(STATIC[TABLES.index(table)], ctypes.POINTER(ctypes.c_void_p))
    return entries[PLACES[table].index(name)]


def call(table, name, restype, *argtypes):
    """The entry at its place, called with the arguments and result its table gives."""
    return ctypes.PYFUNCTYPE(restype, *argtypes)(place(table, name))


def owned(obj):
    """A new reference to obj, for an argument that the entry takes over."""
    ctypes.pythonapi.Py_IncRef(ctypes.py_object(obj))
    return obj


def taken(address):
    """The object of a new reference handed out as an address; the reference is released."""
    obj = ctypes.cast(address, ctypes.py_object).value
    ctypes.pythonapi.Py_DecRef(ctypes.c_void_p(address))
    return obj


class PyBytesArg(ctypes.Structure):
    _fields_ = [("owns_buffer", ctypes.c_int32), ("length", ctypes.c_int32),
                ("data", ctypes.c_void_p)]


class EveryEntryAsItsTableGivesIt(unittest.TestCase):
    """Each entry at its place, called with the arguments and result that its
    table gives it, as a runtime calls it."""

    def test_each_place_holds_its_entry(self):
        lengths = {t: len(names) for t, names in PLACES.items()}
        self.assertEqual({"read": 11, "write": 14, "buffer": 4, "tpo": 1, "iter": 1, "ucol": 11,
                          "olist": 11, "oseq": 3, "rawio": 13}, lengths)
        for table, names in PLACES.items():
            for name in names:
                with self.subTest(table=table, entry=name):
                    self.assertEqual(symbol(name), place(table, name))
        objects = (ctypes.c_void_p * 3).in_dll(LIB, "m_py_obj_api_callbacks")
        self.assertEqual([symbol(n) for n in OBJ_API], list(objects))

    def test_read_table(self):
        view = PyStringArg()
        self.assertEqual(1, call("read", "fn_read_py_string", ctypes.c_int, P,
                                 ctypes.POINTER(PyStringArg))("abc", ctypes.byref(view)))
        self.assertEqual((3, 1, b"abc"), (view.length, view.char_size,
                                          ctypes.string_at(view.data, 3)))
        self.assertIs(True, call("read", "fn_read_py_bool", ctypes.c_bool, P)([0]))
        n = I64()
        self.assertEqual(2, call("read", "fn_read_py_vers_long", ctypes.c_int, P,
                                 ctypes.POINTER(I64))(-2 ** 40, ctypes.byref(n)))
        self.assertEqual(-2 ** 40, n.value)
        d = ctypes.c_double()
        self.assertEqual(1, call("read", "fn_read_py_double", ctypes.c_int, P,
                                 ctypes.POINTER(ctypes.c_double))(2.5, ctypes.byref(d)))
        self.assertEqual(2.5, d.value)
        for name, value in [("fn_read_py_decimal", decimal.Decimal("-1.5")),
                            ("fn_read_py_decimal_tuple", decimal.Decimal("-1.5").as_tuple())]:
            bits = (U32 * 4)()
            self.assertEqual(1, call("read", name, ctypes.c_int, P, ctypes.POINTER(U32))(value, bits))
            self.assertEqual([15, 0, 0, 0x80010000], list(bits))
        ticks = TICKS_2000_01_02
        words = (I64 * 2)()
        self.assertEqual(1, call("read", "fn_read_py_vers_date", ctypes.c_int, P,
                                 ctypes.POINTER(I64))(datetime.date(2000, 1, 2), words))
        self.assertEqual(ticks, words[0])
        words = (I64 * 2)()
        aware = datetime.datetime(2000, 1, 2, tzinfo=datetime.timezone(datetime.timedelta(hours=1)))
        self.assertEqual(2, call("read", "fn_read_py_vers_datetime", ctypes.c_int, P,
                                 ctypes.POINTER(I64))(aware, words))
        self.assertEqual(36000000000, words[1])
        words = (I64 * 2)()
        self.assertEqual(1, call("read", "fn_read_py_vers_time", ctypes.c_int, P,
                                 ctypes.POINTER(I64))(datetime.time(0, 0, 1), words))
        self.assertEqual(10000000, (words[0] & ((1 << 62) - 1)) % 864000000000)  # 00:00:01
        t = I64()
        self.assertEqual(1, call("read", "fn_read_py_datetimedelta", ctypes.c_int, P,
                                 ctypes.POINTER(I64))(datetime.timedelta(seconds=-1), ctypes.byref(t)))
        self.assertEqual(-10000000, t.value)
        token = uuid.uuid4()
        raw = (U8 * 16)()
        self.assertIsNone(call("read", "fn_read_py_guid", None, P, ctypes.POINTER(U8))(token, raw))
        self.assertEqual(token.bytes_le, bytes(raw))

    def test_write_table(self):
        token = uuid.uuid4()
        rows = [
            ("fn_write_py_bool", [U8], [1], True),
            ("fn_write_py_long", [I32], [-2 ** 31], -2 ** 31),
            ("fn_write_py_ulong", [U32], [2 ** 32 - 1], 2 ** 32 - 1),
            ("fn_write_py_longlong", [I64], [-2 ** 63], -2 ** 63),
            ("fn_write_py_ulonglong", [U64], [2 ** 64 - 1], 2 ** 64 - 1),
            ("fn_write_py_double", [ctypes.c_double], [0.25], 0.25),
            ("fn_write_py_decimal", [ctypes.POINTER(U32)], [(U32 * 4)(15, 0, 0, 0x80010000)],
             decimal.Decimal("-1.5")),
            ("fn_write_py_datetimedelta", [I64], [-10000000], datetime.timedelta(seconds=-1)),
            ("fn_write_py_date_time_offset", [ctypes.POINTER(I64)],
             [(I64 * 2)(TICKS_2000_01_02, 36000000000)],
             datetime.datetime(2000, 1, 2, tzinfo=datetime.timezone(datetime.timedelta(hours=1)))),
            ("fn_write_py_guid", [ctypes.POINTER(U8)], [(U8 * 16)(*token.bytes_le)], token),
            ("fn_write_py_char", [U16], [0x20AC], "\u20ac"),
        ]
        for name, argtypes, args, expected in rows:
            with self.subTest(name):
                self.assertEqual(expected, call("write", name, P, *argtypes)(*args))
        name = (U16 * 3)(*b"UTC")
        zone = call("write", "fn_write_py_timezone", P, ctypes.POINTER(U16), I32, I64)(
            name, 3, 36000000000)
        self.assertEqual(datetime.timezone(datetime.timedelta(hours=1), "UTC"), zone)
        self.assertEqual("UTC", zone.tzname(None))

    def test_buffer_table(self):
        size = call("buffer", "fn_get_sizeof_py_byffer", ctypes.c_size_t)()
        self.assertEqual(80, size)
        record = (U8 * size)(*([0xCD] * size))
        call("buffer", "fn_create_py_byffer", None, VP)(ctypes.addressof(record))
        self.assertEqual(bytes(size), bytes(record))
        data = bytearray(b"abc")
        info = PyBytesArg()
        self.assertEqual(1, call("buffer", "fn_read_py_buffer_view", ctypes.c_int, P, VP,
                                 ctypes.POINTER(PyBytesArg))(data, ctypes.addressof(record),
                                                             ctypes.byref(info)))
        self.assertEqual((1, 3, b"abc"), (info.owns_buffer, info.length,
                                          ctypes.string_at(info.data, 3)))
        with self.assertRaises(BufferError):
            data.append(1)   # exported while the record holds it
        call("buffer", "fn_release_py_buffer", None, VP)(ctypes.addressof(record))
        data.append(100)
        self.assertEqual(b"abcd", bytes(data))

    def test_iter_table(self):
        token = uuid.uuid4()
        step = call("iter", "fn_clbk_iter_next", I32, P, ctypes.POINTER(VP),
                    ctypes.POINTER(VariantArg))
        it = iter([token])
        item, value = VP(), VariantArg()
        self.assertEqual(0, step(it, ctypes.byref(item), ctypes.byref(value)))
        self.assertEqual((VAR_UUID, id(token), id(token)), (value.kind, value.value, item.value))
        self.assertIs(token, taken(item.value))
        self.assertEqual(1, step(it, ctypes.byref(item), ctypes.byref(value)))

    def test_ucol_table(self):
        items = ["a", "b", "c"]
        self.assertEqual(3, call("ucol", "fn_clbk_ucol_list_length", I32, P)(items))
        self.assertEqual(3, call("ucol", "fn_clbk_ucol_list_longlength", ctypes.c_ssize_t, P)(items))
        self.assertEqual(0, call("ucol", "fn_clbk_ucol_remove_at", I32, P, I32)(items, 1))
        self.assertEqual(["a", "c"], items)
        self.assertEqual(0, call("ucol", "fn_clbk_ucol_clear", I32, P)(items))
        self.assertEqual([], items)
        self.assertEqual(2, call("ucol", "fn_clbk_ucol_sequence_length", I32, P)((1, 2)))
        self.assertEqual(2, call("ucol", "fn_clbk_ucol_sequence_longlength",
                                 ctypes.c_ssize_t, P)((1, 2)))
        self.assertEqual([5], list(call("ucol", "fn_clbk_ucol_get_enumerator", P, P)([5])))
        self.assertEqual(1, call("ucol", "fn_clbk_ucol_object_length", I32, P)({1: 2}))
        for name, count_type in [("fn_clbk_ucol_create_fast_list", I32),
                                 ("fn_clbk_ucol_create_fast_longlist", ctypes.c_ssize_t)]:
            with self.subTest(name):
                made = VP()
                slots = call("ucol", name, ctypes.POINTER(VP), count_type, ctypes.POINTER(VP))(
                    2, ctypes.byref(made))
                store = call("olist", "fn_clbk_olist_set_fast_item", None, ctypes.POINTER(VP),
                             I32, P)
                store(slots, 1, owned("second"))
                store(slots, 0, owned("first"))
                self.assertEqual(["first", "second"], taken(made.value))
        holder, count, units = VP(), I32(), ctypes.POINTER(U16)()
        self.assertEqual(1, call("ucol", "fn_clbk_ucol_get_unicode_bytes", I32, P,
                                 ctypes.POINTER(VP), ctypes.POINTER(I32),
                                 ctypes.POINTER(ctypes.POINTER(U16)))(
            "a\U0001F600", ctypes.byref(holder), ctypes.byref(count), ctypes.byref(units)))
        self.assertEqual([0x61, 0xD83D, 0xDE00], units[:count.value])
        taken(holder.value)

    def test_olist_and_oseq_tables(self):
        items = ["a", "b"]
        self.assertEqual(0, call("olist", "fn_clbk_olist_set_item", I32, P, I32, P)(
            items, 1, owned("B")))
        self.assertEqual(3, call("olist", "fn_clbk_olist_add", I32, P, P)(items, owned("c")))
        self.assertEqual(0, call("olist", "fn_clbk_olist_insert", I32, P, I32, P)(
            items, 0, owned("z")))
        self.assertEqual(["z", "a", "B", "c"], items)
        self.assertEqual(0, call("olist", "fn_clbk_olist_remove", I32, P, P)(items, owned("a")))
        self.assertEqual(1, call("olist", "fn_clbk_olist_contains", I32, P, P)(items, owned("c")))
        self.assertEqual(2, call("olist", "fn_clbk_olist_index_of", I32, P, P)(items, owned("c")))
        self.assertEqual(0, call("oseq", "fn_clbk_oseq_contains", I32, P, P)(
            ("x", "y"), owned("q")))
        self.assertEqual(1, call("oseq", "fn_clbk_oseq_index_of", I32, P, P)(
            ("x", "y"), owned("y")))

    def test_rawio_table(self):
        stream = io.BytesIO()
        data = ctypes.create_string_buffer(b"xyz", 3)
        self.assertEqual(3, call("rawio", "fn_clbk_rawio_write", I32, P, VP, I32)(
            stream, ctypes.addressof(data), 3))
        self.assertEqual(1, call("rawio", "fn_clbk_rawio_write_byte", I32, P, I32)(stream, 0x141))
        self.assertEqual(b"xyzA", stream.getvalue())
        self.assertEqual(1, call("rawio", "fn_clbk_rawio_seek", I64, P, I64, I32)(stream, 1, 0))
        self.assertEqual(1, call("rawio", "fn_clbk_rawio_tell", I64, P)(stream))
        into = ctypes.create_string_buffer(8)
        self.assertEqual(2, call("rawio", "fn_clbk_rawio_read", I32, P, VP, I32)(
            stream, ctypes.addressof(into), 2))
        self.assertEqual(b"yz", into.raw[:2])
        self.assertEqual(ord("A"), call("rawio", "fn_clbk_rawio_readbyte", I32, P)(stream))
        self.assertEqual(-1, call("rawio", "fn_clbk_rawio_readbyte", I32, P)(stream))
        self.assertEqual(0, call("rawio", "fn_clbk_rawio_truncate", I32, P, I64)(stream, 2))
        self.assertEqual((b"xy", 2), (stream.getvalue(), stream.tell()))
        self.assertEqual(2, call("rawio", "fn_clbk_rawio_length", I64, P)(stream))
        self.assertEqual(0, call("rawio", "fn_clbk_rawio_flush", I32, P)(stream))
        for name in ("fn_clbk_rawio_readable", "fn_clbk_rawio_writable", "fn_clbk_rawio_seekable"):
            self.assertEqual(1, call("rawio", name, I32, P)(stream))
        self.assertIsNone(call("rawio", "fn_clbk_rawio_close", None, P)(stream))
        self.assertTrue(stream.closed)
        self.assertEqual(0, call("rawio", "fn_clbk_rawio_readable", I32, P)(stream))

    def test_object_callbacks(self):
        objects = (ctypes.c_void_p * 3).in_dll(LIB, "m_py_obj_api_callbacks")
        self.assertIsNone(taken(ctypes.PYFUNCTYPE(VP)(objects[0])()))
        token = object()
        before = sys.getrefcount(token)
        ctypes.PYFUNCTYPE(None, P)(objects[1])(token)
        self.assertEqual(before + 1, sys.getrefcount(token))
        ctypes.PYFUNCTYPE(None, P)(objects[2])(token)
        self.assertEqual(before, sys.getrefcount(token))
        ctypes.PYFUNCTYPE(None, VP)(objects[1])(None)   # null-tolerant
        ctypes.PYFUNCTYPE(None, VP)(objects[2])(None)

    def test_start_up_callbacks(self):
        def entry(name, restype, *argtypes):
            return ctypes.PYFUNCTYPE(restype, *argtypes)(symbol(name))
        units = (U16 * 3)(*b"h\xe9!")
        self.assertEqual("h\xe9!", entry("fn_conv_clr_string_to_py_string", P,
                                         ctypes.POINTER(U16), I32)(units, 3))
        self.assertEqual("h\xe9!", entry("fn_conv_clr_string_to_py_unraisable", P,
                                         ctypes.POINTER(U16), I32)(units, 3))
        self.assertEqual(bytearray(b"\x00\xff"), entry("fn_conv_clr_bytes_to_py_bytes", P,
                                                       VP, I32)(b"\x00\xff", 2))
        # The exception callback takes both texts over and leaves the error
        # pending, which the call raises here.
        first, second = "".join(["Fir", "st"]), "".join(["sec", "ond"])
        before = sys.getrefcount(first), sys.getrefcount(second)
        with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(First\): second$"):
            entry("on_clr_exception", None, P, P)(owned(first), owned(second))
        self.assertEqual(before, (sys.getrefcount(first), sys.getrefcount(second)))


if __name__ == "__main__":
    unittest.main()
