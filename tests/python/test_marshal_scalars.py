"""Scalar parameters: the strict "O&" converters checked on the .NET side of
the stand-in's echo entry points, the scalar read and write entries as .NET
calls them, the index converters and the argument-count check."""

import enum
import math
import struct
import unittest

import _korvex_runtime_probe as probe
from korvex_testing import EchoCase



class Flags(enum.IntFlag):
    A = 1
    B = 4


class Level(enum.IntEnum):
    LOW = -3


class PlainInt(int):
    pass


class Real(float):
    pass


class Falsy:
    def __bool__(self):
        raise KeyError("no truth")


def single_bits(value):
    return "0x%08X" % struct.unpack("<I", struct.pack("<f", value))[0]


def double_bits(value):
    return "0x%016X" % struct.unpack("<Q", struct.pack("<d", value))[0]


def single(bits):
    return struct.unpack("<f", struct.pack("<I", bits))[0]


class Case(EchoCase):
    pass


class Integers(Case):

    TYPES = {"int8": "SByte", "uint8": "Byte", "int16": "Int16", "uint16": "UInt16",
             "int32": "Int32", "uint32": "UInt32", "int64": "Int64", "uint64": "UInt64"}

    def test_accepted_values(self):
        for kind, value in [
                ("int8", 127), ("int8", -128), ("uint8", 0), ("uint8", 255),
                ("int16", 32767), ("int16", -32768), ("uint16", 65535),
                ("int32", 2**31 - 1), ("int32", -2**31), ("uint32", 2**32 - 1),
                ("int64", 2**63 - 1), ("int64", -2**63), ("uint64", 2**64 - 1),
                ("int32", Flags.A | Flags.B), ("int16", Level.LOW), ("uint8", Flags.B)]:
            with self.subTest(kind=kind, value=value):
                result = probe.echo(kind, value)
                self.assertIs(int, type(result))
                self.assertEqual(int(value), result)
                self.assertEqual("%s %d" % (self.TYPES[kind], value), self.kx.last_echo())

    def test_range_errors(self):
        for kind, value, message in [
                ("int8", 128, "value '128' is out of the INT8 range"),
                ("int8", -129, "value '-129' is out of the INT8 range"),
                ("uint8", 256, "value '256' is out of the UINT8 range"),
                ("int16", -32769, "value '-32769' is out of the INT16 range"),
                ("uint16", 65536, "value '65536' is out of the UINT16 range"),
                ("int32", 2**31, "value '2147483648' is out of the INT32 range"),
                ("int32", -2**31 - 1, "value '-2147483649' is out of the INT32 range"),
                ("uint32", 2**32, "value '4294967296' is out of the UINT32 range"),
                ("uint32", 2**64 - 1, "value '18446744073709551615' is out of the UINT32 range"),
                ("int8", Flags.A | 256, "value '257' is out of the INT8 range"),
                # The interpreter's own errors: beyond the 64-bit readers, and
                # negative values for the unsigned ones.
                ("uint8", -1, None), ("uint32", -1, None), ("int64", 2**63, None),
                ("int64", -2**63 - 1, None), ("uint64", 2**64, None), ("uint64", -1, None),
                ("int32", 2**70, None)]:
            with self.subTest(kind=kind, value=value):
                self.assertRefused(kind, value, OverflowError, message)

    def test_only_integers(self):
        for kind in ("int8", "uint16", "int32", "uint64"):
            for value, name in [(True, "bool"), (1.0, "float"), ("1", "str"), (None, "NoneType"),
                                (PlainInt(1), "PlainInt")]:
                with self.subTest(kind=kind, value=value):
                    self.assertRefused(kind, value, TypeError,
                                       "integer argument expected, got '%s'" % name)

    def test_integer_test(self):
        for value, expected in [(5, 1), (Flags.A, 1), (Level.LOW, 1), (True, 0), (PlainInt(3), 0),
                                (2.0, 0), ("5", 0)]:
            with self.subTest(value=value):
                self.assertEqual(expected, probe.long_check(value))


class BoolAndFloats(Case):

    def test_bool(self):
        for value in (True, False):
            self.assertIs(value, probe.echo("bool", value))
            self.assertEqual("Boolean %s" % str(value).lower(), self.kx.last_echo())
        for value, name in [(1, "int"), (0, "int"), (None, "NoneType"), (Flags.A, "Flags")]:
            with self.subTest(value=value):
                self.assertRefused("bool", value, TypeError, "can't build bool from '%s'" % name)

    def test_double(self):
        for value in (1.0, -0.0, 1e308, float("inf"), Real(2.5)):
            with self.subTest(value=value):
                result = probe.echo("double", value)
                self.assertEqual(double_bits(value), double_bits(result))
                self.assertEqual("Double %.17g bits=%s" % (value, double_bits(value)),
                                 self.kx.last_echo())
        self.assertTrue(math.isnan(probe.echo("double", float("nan"))))
        for value, name in [(1, "int"), (True, "bool"), ("1.0", "str"), (None, "NoneType")]:
            with self.subTest(value=value):
                self.assertRefused("double", value, TypeError,
                                   "numeric argument expected, got '%s'" % name)

    def test_single_narrowing(self):
        max_single = single(0x7F7FFFFF)
        halfway = 2.0**128 - 2.0**103   # halfway between FLT_MAX and 2^128
        for value, bits in [
                (0.1, single_bits(0.1)),
                (max_single, "0x7F7FFFFF"),
                (math.nextafter(halfway, 0) if hasattr(math, "nextafter") else halfway - 2.0**75,
                 "0x7F7FFFFF"),
                (halfway, "0x7F800000"),          # ties to even: infinity
                (1e300, "0x7F800000"),
                (-1e300, "0xFF800000"),
                (float("inf"), "0x7F800000"),
                (float("-inf"), "0xFF800000"),
                (1e-50, "0x00000000"),
                (-1e-50, "0x80000000"),
                (float("nan"), "0x7FC00000"),
                (-float("nan"), "0xFFC00000")]:
            with self.subTest(value=value):
                result = probe.echo("single", value)
                self.assertTrue(self.kx.last_echo().endswith("bits=" + bits), self.kx.last_echo())
                if not math.isnan(value):
                    self.assertEqual(single(int(bits, 16)), result)
        self.assertRefused("single", 1, TypeError, "numeric argument expected, got 'int'")


class Chars(Case):

    def test_one_code_unit(self):
        for value in ("A", "\u00e9", "\u20ac", "\ufeff", "\uffff"):
            with self.subTest(value=value):
                self.assertEqual(value, probe.echo("char", value))
                self.assertEqual("Char U+%04X" % ord(value), self.kx.last_echo())

    def test_refused(self):
        for value in ("", "ab", "\U0001F600"):
            with self.subTest(value=value):
                self.assertRefused("char", value, TypeError,
                                   "string must contain one UTF-16 code unit")
        for value, name in [(65, "int"), (None, "NoneType"), (b"A", "bytes")]:
            with self.subTest(value=value):
                self.assertRefused("char", value, TypeError, "can't build Char from '%s'" % name)
        self.assertRefused("char", "\ud800", UnicodeEncodeError)

    def test_char_results(self):
        # One UTF-16 unit each, a lone half of a surrogate pair too (as string
        # results pass lone surrogates through).
        for unit, text in [(0x41, "A"), (0xFEFF, "\ufeff"), (0x20AC, "\u20ac"), (0xD800, "\ud800"),
                           (0xDBFF, "\udbff"), (0xDC00, "\udc00"), (0xDFFF, "\udfff")]:
            with self.subTest(unit=unit):
                self.assertEqual(text, probe.write_object(13, (unit,)))


class ReadAndWriteEntries(Case):
    """Scalars in object-typed values, as .NET reads and builds them."""

    def test_integer_reader_reports_the_width(self):
        for value, received in [(0, "Int32 0"), (-1, "Int32 -1"), (2**31 - 1, "Int32 2147483647"),
                                (-2**31, "Int32 -2147483648"), (2**31, "Int64 2147483648"),
                                (2**40, "Int64 1099511627776"),
                                (-2**63, "Int64 -9223372036854775808"),
                                (2**63, "UInt64 9223372036854775808"),
                                (2**64 - 1, "UInt64 18446744073709551615"), (Flags.B, "Int32 4")]:
            with self.subTest(value=value):
                self.assertEqual(value, probe.read_as(6, value))
                self.assertEqual("Read kind=6 " + received, self.kx.last_echo())

    def test_reader_failures_reach_dotnet(self):
        for kind, value, text in [
                (6, -2**63 - 1, "TypeError: can't build integer value from 'int'"),
                (6, 2**64, "TypeError: can't build integer value from 'int'"),
                (6, "5", "TypeError: can't build integer value from 'str'"),
                (6, 1.5, "TypeError: can't build integer value from 'float'"),
                (5, Falsy(), "KeyError: 'no truth'"),
                (7, "x", "TypeError")]:
            with self.subTest(kind=kind, value=value):
                with self.assertRaises(RuntimeError) as caught:
                    probe.read_as(kind, value)
                message = caught.exception.args[0]
                self.assertTrue(message.startswith("Proxy error(System.Exception): "), message)
                self.assertIn(text, message)

    def test_other_readers(self):
        for kind, value, received, result in [
                (5, 0, "Boolean false", False), (5, [1], "Boolean true", True),
                (7, 2.5, "Double 2.5 bits=0x4004000000000000", 2.5),
                (7, 3, "Double 3 bits=0x4008000000000000", 3.0)]:
            with self.subTest(kind=kind, value=value):
                self.assertEqual(result, probe.read_as(kind, value))
                self.assertEqual("Read kind=%d %s" % (kind, received), self.kx.last_echo())

    def test_write_entries(self):
        for entry, word, expected in [
                (1, 0, False), (1, 1, True), (2, -5, -5), (2, 2**31 - 1, 2**31 - 1),
                (3, 2**32 - 1, 2**32 - 1), (4, -2**63, -2**63), (5, 2**64 - 1, 2**64 - 1),
                (6, struct.unpack("<q", struct.pack("<d", -2.5))[0], -2.5)]:
            with self.subTest(entry=entry, word=word):
                result = probe.write_object(entry, (word,))
                self.assertIs(type(expected), type(result))
                self.assertEqual(expected, result)


class IndexesAndCounts(unittest.TestCase):

    def test_index_converter(self):
        self.assertEqual(5, probe.to_ssize_t(5))
        self.assertEqual(-1, probe.to_ssize_t(-1))
        self.assertEqual(4, probe.to_ssize_t(Flags.B))
        with self.assertRaises(OverflowError):
            probe.to_ssize_t(2**63)
        for value, name in [(1.5, "float"), (None, "NoneType"), ("3", "str")]:
            with self.subTest(value=value):
                with self.assertRaises(TypeError) as caught:
                    probe.to_ssize_t(value)
                self.assertEqual(("argument should be integer or None, not '%s'" % name,),
                                 caught.exception.args)

    def test_optional_index(self):
        self.assertEqual(7, probe.optional_ssize_t((None,), 7))
        self.assertEqual(3, probe.optional_ssize_t((3, "ignored"), 7))
        with self.assertRaises(TypeError):
            probe.optional_ssize_t(("x",), 7)

    def test_argument_count(self):
        for n, name, low, high, message in [
                (2, "pop", 0, 1, "pop() takes at most 1 argument (2 given)"),
                (0, "pop", 1, 1, "pop() takes exactly 1 argument (0 given)"),
                (3, "insert", 2, 2, "insert() takes exactly 2 arguments (3 given)"),
                (0, None, 2, 3, "function takes at least 2 arguments (0 given)"),
                (5, None, 0, 4, "function takes at most 4 arguments (5 given)")]:
            with self.subTest(message):
                with self.assertRaises(TypeError) as caught:
                    probe.args_count(n, name, low, high)
                self.assertEqual((message,), caught.exception.args)
        self.assertFalse(probe.args_count(1, "pop", 0, 1))


if __name__ == "__main__":
    unittest.main()
