"""Object-typed (variant) arguments and the read, write and buffer tables as
.NET uses them by position; by-reference, nullable and System.Version
arguments, checked on the .NET side of the stand-in's echo entry points."""

import array
import collections
import contextlib
import datetime as dt
import decimal
import enum
import sys
import unittest
import uuid

import _korvex_runtime_probe as probe
from korvex_testing import EchoCase, standin

ECHOED = "Kxs.Test.Echoed"          # registered as RefWidget
ECHOED_VALUE = "Kxs.Test.EchoedValue"  # registered as ValWidget
UNKNOWN = "unknown variant type"
UNABLE_TO_IMPORT = ("Unable to import the specified module %s. The module not found or errors "
                    "occurred while initializing it.")


@contextlib.contextmanager
def unimportable(name):
    """The module `name` cannot be imported (None in sys.modules) inside."""
    saved = sys.modules.get(name)
    sys.modules[name] = None
    try:
        yield
    finally:
        if saved is None:
            del sys.modules[name]
        else:
            sys.modules[name] = saved


def setUpModule():
    kx = standin()
    kx.define_type(ECHOED_VALUE, base="System.ValueType", value_type=True)
    probe.register(ECHOED, probe.RefWidget)
    probe.register(ECHOED_VALUE, probe.ValWidget)


class Flags(enum.IntFlag):
    A = 1
    B = 2


class Colour(enum.IntEnum):
    RED = 7


class Plain(enum.Enum):
    X = 1


class PlainInt(int):
    pass


class Real(float):
    pass


class Text(str):
    pass


class Blob(bytes):
    pass


class Buffer(bytearray):
    pass


class Items(list):
    pass


class Pair(tuple):
    pass


class Moment(dt.datetime):
    pass


Point = collections.namedtuple("Point", "x y")


class Case(EchoCase):
    pass


class VariantKinds(Case):

    def test_kinds_in_order(self):
        now = dt.datetime(2024, 5, 1, 12)
        for value, kind in [
                (None, 0), (True, 5), (False, 5), (5, 6), (-2**70, 6), (Flags.A | Flags.B, 6),
                (Colour.RED, 6), (5.0, 7), (Real(1), 7), ("s", 3), (Text("s"), 3),
                (b"b", 4), (Blob(b"b"), 4), (bytearray(b"b"), 4), (Buffer(b"b"), 4),
                (memoryview(b"m"), 4), (decimal.Decimal("1.5"), 8),
                (decimal.Decimal("1.5").as_tuple(), 9), (now, 10), (Moment(2024, 1, 1), 10),
                (now.date(), 11), (now.time(), 12), (dt.timedelta(1), 13), (uuid.UUID(int=1), 14),
                ([], 15), ([1, "a"], 15), ((), 16), ((1, 2), 16)]:
            with self.subTest(value=value):
                self.assertEqual(kind, probe.variant_kind(value))

    def test_unknown_values(self):
        for value in (array.array("B", b"ab"), Items(), Pair(), Point(1, 2), PlainInt(3), Plain.X,
                      object(), 1j, {1: 2}, {1}, probe.wrap(None, probe.RefWidget)):
            with self.subTest(value=value):
                with self.assertRaises(TypeError) as caught:
                    probe.variant_kind(value)
                self.assertEqual((UNKNOWN,), caught.exception.args)

    def test_wrapped_dotnet_objects(self):
        kx = self.kx
        ref = probe.wrap(kx.new_object(ECHOED), probe.RefWidget)
        val = probe.wrap(kx.new_struct(ECHOED_VALUE), probe.ValWidget)
        self.assertEqual(1, probe.variant_kind(ref))
        self.assertEqual(2, probe.variant_kind(val))
        # The handle crosses; .NET hands back a new wrapper of the same object.
        for wrapper, kind, name, wrapper_type in [(ref, 1, ECHOED, probe.RefWidget),
                                                  (val, 2, ECHOED_VALUE, probe.ValWidget)]:
            with self.subTest(name):
                back = probe.echo("variant", wrapper)
                self.assertEqual("Variant kind=%d handle %s" % (kind, name), kx.last_echo())
                self.assertIs(wrapper_type, type(back))
                self.assertNotEqual(probe.handle_of(wrapper), probe.handle_of(back))
                del back
        stranger = probe.wrap(kx.new_object("Kxs.Test.NotRegistered"), probe.RefWidget)
        with self.assertRaises(TypeError) as caught:
            probe.echo("variant", stranger)
        self.assertEqual(("unknown wrapper type",), caught.exception.args)


class UnimportableModules(Case):
    """The decimal, uuid and datetime types are imported for the values that
    may be of them, and only for those: an exact built-in or a wrapper of
    this module converts when a module cannot be imported, any other value
    fails with that ImportError, unless an earlier test of the order took it."""

    def test_kinds_with_a_module_missing(self):
        kx = self.kx
        ref = probe.wrap(kx.new_object(ECHOED), probe.RefWidget)
        val = probe.wrap(kx.new_struct(ECHOED_VALUE), probe.ValWidget)
        exact = [("s", 3), ("", 3), (b"b", 4), (bytearray(b"b"), 4), (memoryview(b"m"), 4),
                 ([], 15), ([1, "a"], 15), ((), 16), ((1, 2), 16), (ref, 1), (val, 2),
                 (None, 0), (True, 5), (5, 6), (5.0, 7)]
        number = decimal.Decimal("1.5")
        digits, guid, day = number.as_tuple(), uuid.UUID(int=1), dt.date(2024, 5, 1)
        # The types' modules are named by the error; the datetime capsule's
        # import fails with the interpreter's own error.
        needing = {
            "decimal": (UNABLE_TO_IMPORT % "decimal",
                        [(Text("s"), None), (Blob(b"b"), None), (Buffer(b"b"), None),
                         (number, None), (digits, None), (guid, None), (day, None),
                         (Items(), None), (object(), None)]),
            "uuid": (UNABLE_TO_IMPORT % "uuid",
                     [(number, 8), (digits, 9), (Text("s"), None), (guid, None), (day, None)]),
            "datetime": ("import of datetime halted; None in sys.modules",
                         [(number, 8), (digits, 9), (guid, 14), (Text("s"), None),
                          (day, None), (dt.timedelta(1), None)]),
        }
        for module, (message, rows) in needing.items():
            for value, kind in exact + rows:
                # Named by its text: up to 3.10, a subtest that passed keeps
                # its parameters until the test is over, past tearDown.
                with self.subTest(module=module, value=repr(value)):
                    with unimportable(module):
                        if kind is not None:
                            self.assertEqual(kind, probe.variant_kind(value))
                            continue
                        with self.assertRaises(ImportError) as caught:
                            probe.variant_kind(value)
                    self.assertEqual((message,), caught.exception.args)
            # The module imports again once it is back: no failure was kept.
            self.assertEqual(3, probe.variant_kind(Text("s")))

    def test_unconstructed_wrapper_with_a_module_missing(self):
        with unimportable("decimal"):
            with self.assertRaises(TypeError) as caught:
                probe.variant_kind(probe.wrap(None, probe.RefWidget))
        self.assertEqual((UNKNOWN,), caught.exception.args)


class VariantRoundTrips(Case):
    """Each value read by .NET through the entry its kind names and rebuilt
    through the write table."""

    def test_values(self):
        for value, received, result in [
                (None, "0 null", None),
                (True, "5 Boolean true", True),
                (False, "5 Boolean false", False),
                (5, "6 Int32 5", 5),
                (-1, "6 Int32 -1", -1),
                (Colour.RED, "6 Int32 7", 7),
                (2**40, "6 Int64 1099511627776", 2**40),
                (-2**63, "6 Int64 -9223372036854775808", -2**63),
                (2**63, "6 UInt64 9223372036854775808", 2**63),
                (2**64 - 1, "6 UInt64 18446744073709551615", 2**64 - 1),
                (2.5, "7 Double 2.5 bits=0x4004000000000000", 2.5),
                ("h\u20ac", "3 String size=2 length=2 'h\u20ac'", "h\u20ac"),
                ("", "3 String size=1 length=0 ''", ""),
                (b"ab", "4 Byte[] owns=1 length=2 6162 record=80", bytearray(b"ab")),
                (memoryview(b"xyz")[1:], "4 Byte[] owns=1 length=2 797a record=80",
                 bytearray(b"yz")),
                (dt.timedelta(seconds=1), "13 TimeSpan ticks=10000000", dt.timedelta(seconds=1))]:
            with self.subTest(value=value):
                back = probe.echo("variant", value)
                self.assertEqual("Variant kind=" + received, self.kx.last_echo())
                self.assertIs(type(result), type(back))
                self.assertEqual(result, back)

    def test_sequences_are_handed_over_as_themselves(self):
        for value, name in [([1, 2], "list"), ((1, 2), "tuple")]:
            with self.subTest(name):
                self.assertIs(value, probe.echo("variant", value))
                self.assertIn(name, self.kx.last_echo())

    def test_buffer_is_released_after_the_read(self):
        data = bytearray(b"abc")
        self.assertEqual(bytearray(b"abc"), probe.echo("variant", data))
        self.assertEqual("Variant kind=4 Byte[] owns=1 length=3 616263 record=80",
                         self.kx.last_echo())
        try:
            data.extend(b"d")
        except BufferError:
            self.fail("the view taken for the read is still held")
        self.assertEqual(bytearray(b"abcd"), data)

    def test_read_failures_reach_dotnet(self):
        for value, text in [(2**64, "TypeError: can't build integer value from 'int'"),
                            (-2**63 - 1, "TypeError: can't build integer value from 'int'")]:
            with self.subTest(value=value):
                with self.assertRaises(RuntimeError) as caught:
                    probe.echo("variant", value)
                message = caught.exception.args[0]
                self.assertTrue(message.startswith("Proxy error(System.Exception): "), message)
                self.assertIn(text, message)
        self.assertRefused("variant", object(), TypeError, UNKNOWN)


class ByReference(Case):

    def test_int32(self):
        for items, received, after in [
                ([], "ref Int32 0", [1]),
                ([None], "ref Int32 0", [1]),
                ([5], "ref Int32 5", [6]),
                ([5, "rest"], "ref Int32 5", [6, "rest"]),
                ([Flags.B], "ref Int32 2", [3])]:
            with self.subTest(items=items):
                self.assertIsNone(probe.echo("ref_int32", items))
                self.assertEqual(received, self.kx.last_echo())
                self.assertEqual(after, items)

    def test_string(self):
        for items, received, after in [([], "ref String null", [None]),
                                       ([None], "ref String null", [None]),
                                       (["ab"], "ref String size=1 length=2 'ab'", ["<ab>"])]:
            with self.subTest(items=items):
                probe.echo("ref_string", items)
                self.assertEqual(received, self.kx.last_echo())
                self.assertEqual(after, items)

    def test_refused(self):
        for value, name in [((5,), "tuple"), (Items([5]), "Items"), (None, "NoneType"),
                            (5, "int")]:
            with self.subTest(value=value):
                self.assertRefused("ref_int32", value, TypeError,
                                   "argument should be empty list or list contains default "
                                   "value, not '%s'" % name)
        items = ["5"]
        self.assertRefused("ref_int32", items, TypeError, "integer argument expected, got 'str'")
        self.assertEqual(["5"], items)
        self.assertRefused("ref_int32", [2**31], OverflowError,
                           "value '2147483648' is out of the INT32 range")

    def test_old_value_is_released(self):
        old = "".join(["old", "value"])
        before = sys.getrefcount(old)
        items = [old]
        probe.echo("ref_string", items)
        self.assertEqual(["<oldvalue>"], items)
        self.assertEqual(before, sys.getrefcount(old))


class Nullable(Case):

    def test_values(self):
        for value, received in [(None, "Nullable<Double> null"),
                                (2.5, "Nullable<Double> Double 2.5 bits=0x4004000000000000")]:
            with self.subTest(value=value):
                self.assertIsNone(probe.echo("nullable_double", value))
                self.assertEqual(received, self.kx.last_echo())
        self.assertRefused("nullable_double", 1, TypeError, "numeric argument expected, got 'int'")


class Versions(Case):

    def test_values(self):
        for value, received in [((1, 2), "Version count=2 1.2"),
                                ((1, 2, 3), "Version count=3 1.2.3"),
                                ((0, 0, 0, 2**31 - 1), "Version count=4 0.0.0.2147483647"),
                                ((True, 2), "Version count=2 1.2"),
                                (Pair((4, 5)), "Version count=2 4.5"),
                                (None, "Version null")]:
            with self.subTest(value=value):
                back = probe.echo("version", value)
                self.assertEqual(received, self.kx.last_echo())
                self.assertEqual(None if value is None else tuple(int(v) for v in value), back)
                self.assertIs(type(None) if value is None else tuple, type(back))

    def test_refused(self):
        element = "an element of a version number tuple must be "
        for value, error, message in [
                ([1, 2], TypeError, "a tuple or None is required, not 'list'"),
                ("1.2", TypeError, "a tuple or None is required, not 'str'"),
                ((1,), ValueError, "a version number tuple must contains at least 2 and at most 4 "
                                   "elements (1 given)"),
                ((1, 2, 3, 4, 5), ValueError, "a version number tuple must contains at least 2 and "
                                              "at most 4 elements (5 given)"),
                ((1, "2"), ValueError, element + "integer, not str"),
                ((1, 2.0), ValueError, element + "integer, not float"),
                ((1, -2), ValueError, element + "greater or equal zero, not -2"),
                ((-1, 0), ValueError, element + "greater or equal zero, not -1"),
                ((1, 2**31), OverflowError, "value '2147483648' is out of the INT32 range"),
                ((1, 2**64), OverflowError, None)]:
            with self.subTest(value=value):
                self.assertRefused("version", value, error, message)


class HandleFormAndHolders(Case):

    def test_handle_form_back(self):
        self.assertIsNone(probe.vlarr(0, None, probe.RefWidget, probe.ValWidget))
        for kind, make, wrapper_type in [(0, self.kx.new_object, probe.RefWidget),
                                         (1, self.kx.new_struct, probe.ValWidget)]:
            with self.subTest(kind=kind):
                handle = make(ECHOED)
                wrapper = probe.vlarr(kind, handle, probe.RefWidget, probe.ValWidget)
                self.assertIs(wrapper_type, type(wrapper))
                self.assertEqual(handle, probe.handle_of(wrapper))
                del wrapper

    def test_interim_holder_releases_its_object(self):
        before, held, after = probe.interim(object())
        self.assertEqual((before + 1, before), (held, after))


class GeneratedObjectParameters(Case):
    """System.Object parameters of generated members reach .NET in the variant
    form, read with its own numbering (0 is None there, not a handle)."""

    def setUp(self):
        super().setUp()
        import korvex.html
        self.doc = korvex.html.HTMLDocument()

    def tearDown(self):
        del self.doc
        super().tearDown()

    def values(self):
        kx = self.kx
        return [
            (None, "null"),
            (self.doc, "<Korvex.Html.HTMLDocument>"),
            (probe.wrap(kx.new_object(ECHOED), probe.RefWidget), "<%s>" % ECHOED),
            (probe.wrap(kx.new_struct(ECHOED_VALUE), probe.ValWidget), "<%s>" % ECHOED_VALUE),
            (5, "5"),                           # .NET reads a number into its own
            ("text", "<python object>"),
        ]

    def test_method_argument(self):
        import korvex.html.dom.xpath as xpath
        for value, received in self.values():
            # A label, not the value: older unittest keeps a subtest's parameters.
            with self.subTest(received=received, type=type(value).__name__):
                self.kx.clear_calls()
                result = self.doc.evaluate("/", self.doc, None, xpath.XPathResultType(0), value)
                self.assertIsInstance(result, xpath.IXPathResult)
                calls = self.kx.calls(".call_000_Evaluate(")
                self.assertEqual(1, len(calls), calls)
                self.assertTrue(calls[0].endswith(", null, 0, %s)" % received), calls[0])
                del result

    def test_method_argument_with_decimal_missing(self):
        import korvex.html.dom.xpath as xpath
        element = self.doc.create_element("p")
        # The wrappers and the str: the values that need no import.
        values = [(v, r) for v, r in self.values() if v is not None and not isinstance(v, int)]
        for value, received in values + [(element, "<Korvex.Html.HTMLParagraphElement>"),
                                         (Text("text"), None), (decimal.Decimal(1), None)]:
            with self.subTest(received=received, type=type(value).__name__):
                self.kx.clear_calls()
                with unimportable("decimal"):
                    if received is None:
                        with self.assertRaises(ImportError) as caught:
                            self.doc.evaluate("/", self.doc, None, xpath.XPathResultType(0), value)
                    else:
                        result = self.doc.evaluate("/", self.doc, None,
                                                   xpath.XPathResultType(0), value)
                calls = self.kx.calls(".call_000_Evaluate(")
                if received is None:
                    self.assertEqual((UNABLE_TO_IMPORT % "decimal",), caught.exception.args)
                    self.assertEqual([], calls)
                    continue
                self.assertEqual(1, len(calls), calls)
                self.assertTrue(calls[0].endswith(", null, 0, %s)" % received), calls[0])
                del result

    def test_property_value(self):
        from korvex.html.dom import attributes
        cls = attributes.DOMTreatNullAsAttribute
        attr = cls(cls._type_of(), None)
        for value, received in self.values():
            with self.subTest(received=received, type=type(value).__name__):
                self.kx.clear_calls()
                attr.value = value
                calls = self.kx.calls(".set_Value(")
                self.assertEqual(1, len(calls), calls)
                self.assertTrue(calls[0].endswith(".set_Value(%s)" % received), calls[0])
        del attr


if __name__ == "__main__":
    unittest.main()
