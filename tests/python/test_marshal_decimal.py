"""Decimal and UUID parameters as .NET Decimal words and Guid bytes, checked
on the .NET side of the stand-in's echo entry points, and the values .NET
builds through the write table."""

import decimal
import unittest
import uuid

import _korvex_runtime_probe as probe
from korvex_testing import EchoCase

D = decimal.Decimal
T = decimal.DecimalTuple
MAX = 2**96 - 1
OVERFLOW = "value too large for .Net decimal"


def received(mantissa, scale=0, negative=0):
    flags = scale << 16 | negative << 31
    return "Decimal mantissa=%d scale=%d negative=%d flags=0x%08X" % (mantissa, scale, negative,
                                                                       flags)


def words(mantissa, scale=0, negative=0):
    return (mantissa & 0xFFFFFFFF, mantissa >> 32 & 0xFFFFFFFF, mantissa >> 64,
            scale << 16 | negative << 31)


def exact(mantissa, scale=0, negative=0):
    """The Decimal of a .NET value, without the context's rounding."""
    return D((negative, tuple(int(c) for c in str(mantissa)), -scale))


class Dec(D):
    pass


class Case(EchoCase):
    pass


class DecimalArguments(Case):

    def test_encoding(self):
        # (value, mantissa, scale, negative); the value .NET holds comes back.
        for text, mantissa, scale, negative in [
                ("1.23", 123, 2, 0),
                ("-1.50", 150, 2, 1),
                ("0", 0, 0, 0),
                ("-0.00", 0, 0, 0),
                ("0E+10", 0, 0, 0),
                ("0E-40", 0, 0, 0),
                ("79228162514264337593543950335", MAX, 0, 0),
                ("-79228162514264337593543950335", MAX, 0, 1),
                ("7.9228162514264337593543950335", MAX, 28, 0),
                ("1E+28", 10**28, 0, 0),
                ("123E+20", 123 * 10**20, 0, 0),
                ("1E-28", 1, 28, 0),
                # 29 digits that do not fit give up one fractional digit.
                ("8.0000000000000000000000000000", 8 * 10**27, 27, 0),
                ("7.92281625142643375935439503355", 7922816251426433759354395034, 27, 0),
                # Digits below 10^-28 are rounded off, half to even over all of them.
                ("4E-29", 0, 0, 0),
                ("5E-29", 0, 0, 0),
                ("5.000001E-29", 1, 28, 0),
                ("-6E-29", 1, 28, 1),
                ("1.5E-28", 2, 28, 0),
                ("2.5E-28", 2, 28, 0),
                ("2.50000001E-28", 3, 28, 0),
                ("2.4999999E-28", 2, 28, 0),
                ("1234567895E-29", 123456790, 28, 0),     # the rounding digit in a group of its own
                ("1234567885E-29", 123456788, 28, 0),
                ("1234567885000000000000000001E-47", 123456789, 28, 0),
                # More than 29 significant digits: the 30th rounds, the rest break ties.
                ("1.2345678901234567890123456789012345", 12345678901234567890123456789, 28, 0),
                ("1.23456789012345678901234567885", 12345678901234567890123456788, 28, 0),
                ("1.234567890123456789012345678850001", 12345678901234567890123456789, 28, 0),
                ("123456789012345678901234567.885", 12345678901234567890123456788, 2, 0),
                ("1000000000." + "1" * 9990, 10000000001111111111111111111, 19, 0),
                ("9" * 30 + "E-30", 10**28, 28, 0),
                # Huge exponents end without arithmetic overflow.
                ("0E+999999999999999999", 0, 0, 0),
                ("1E-999999999999999999", 0, 0, 0),
                ("12E-999999999999999999", 0, 0, 0)]:
            with self.subTest(text[:40]):
                back = probe.echo("decimal", D(text))
                self.assertEqual(received(mantissa, scale, negative), self.kx.last_echo())
                self.assertEqual(exact(mantissa, scale, negative), back)

    def test_scale_comes_back_as_trailing_digits(self):
        # Zero crosses without sign or scale.
        for text, back in [("1.50", "1.50"), ("100", "100"), ("0.00", "0"), ("-0", "0"),
                           ("-7.9228162514264337593543950335", "-7.9228162514264337593543950335")]:
            with self.subTest(text):
                self.assertEqual(back, str(probe.echo("decimal", D(text))))

    def test_overflow(self):
        for text in ("79228162514264337593543950336", "1E+29", "10E+28",
                     "1E+999999999999999999", "-1" + "0" * 29):
            with self.subTest(text):
                self.assertRefused("decimal", D(text), OverflowError, OVERFLOW)

    def test_special_values(self):
        for text, message in [("Infinity", "value too large for .Net 'Decimal'"),
                              ("-Infinity", "value too large for .Net 'Decimal'"),
                              ("NaN", "value is not a number"), ("sNaN", "value is not a number"),
                              ("-NaN123", "value is not a number")]:
            with self.subTest(text):
                self.assertRefused("decimal", D(text), OverflowError, message)

    def test_accepted_types(self):
        self.assertEqual(D("1.23"), probe.echo("decimal", T(0, (1, 2, 3), -2)))
        self.assertEqual(received(123, 2), self.kx.last_echo())
        self.assertEqual(D("-4"), probe.echo("decimal", T(1, [4], 0)))
        self.assertEqual(D("2.5"), probe.echo("decimal", Dec("2.5")))
        for value, name in [(5, "int"), (1.5, "float"), ("1.5", "str"), ((0, (1,), 0), "tuple"),
                            (None, "NoneType")]:
            with self.subTest(value=value):
                self.assertRefused("decimal", value, TypeError,
                                   "can't build Decimal from '%s'" % name)

    def test_malformed_tuples(self):
        sign = "the sign of a DecimalTuple must be 0 or 1"
        digits = "the digits of a DecimalTuple must be a tuple of integers from 0 to 9"
        exponent = "the exponent of a DecimalTuple is out of the INT64 range"
        for value, error, message in [
                (T(2, (1,), 0), ValueError, sign),
                (T(-1, (1,), 0), ValueError, sign),
                (T("0", (1,), 0), ValueError, sign),
                (T(0, (10,), 0), ValueError, digits),
                (T(0, (1, -1), 0), ValueError, digits),
                (T(0, ("1",), 0), ValueError, digits),
                (T(0, (2**64,), 0), ValueError, digits),
                (T(0, 5, 0), ValueError, digits),
                (T(0, (1,), 2**63), ValueError, exponent),
                (T(0, (1,), -2**63 - 1), ValueError, exponent),
                (T(0, (1,), "x"), TypeError, "can't build 'Decimal' from exponent value 'x'"),
                (T(0, (1,), 1.5), TypeError, "unknown exponent type 'float'"),
                (T(0, (), "F"), OverflowError, "value too large for .Net 'Decimal'")]:
            with self.subTest(value=value):
                self.assertRefused("decimal", value, error, message)

    def test_int64_exponents_at_the_edges(self):
        for value, mantissa in [(T(0, (1,), -2**63), 0), (T(0, (0,), 2**63 - 1), 0)]:
            with self.subTest(value=value):
                self.assertEqual(D(mantissa), probe.echo("decimal", value))
        self.assertRefused("decimal", T(0, (1,), 2**63 - 1), OverflowError, OVERFLOW)
        self.assertRefused("decimal", T(0, (1, 2), 2**63 - 1), OverflowError, OVERFLOW)


def dotnet_value(value):
    """(mantissa, scale, negative) of the .NET Decimal a Python Decimal
    becomes, or None for an overflow, computed with Python's own
    round-half-even on the exact value (one rounding over all dropped
    digits). Which digits are significant is the decimal module's word:
    adjusted() is the exponent of the first of them."""
    context = decimal.Context(prec=100000, rounding=decimal.ROUND_HALF_EVEN,
                              Emax=decimal.MAX_EMAX, Emin=decimal.MIN_EMIN)
    sign, _, exponent = value.as_tuple()
    target = max(exponent, -28)                     # at most 28 decimal places
    target = max(target, value.adjusted() - 28)     # at most 29 significant digits
    for attempt in (target, target + 1):            # 29 digits too large give up one place
        if attempt > target and target >= 0:
            return None
        rounded = value.quantize(D((0, (1,), attempt)), context=context)
        _, kept, kept_exponent = rounded.as_tuple()
        mantissa = int("".join(map(str, kept)))
        if kept_exponent > 0:
            mantissa *= 10 ** kept_exponent
            kept_exponent = 0
        if mantissa <= MAX:
            return (0, 0, 0) if mantissa == 0 else (mantissa, -kept_exponent, sign)
    return None


class DecimalOracle(Case):

    def assertConverts(self, path, value):
        """`value` (a Decimal or a tuple form) through the Decimal converter
        or an Object argument, against the oracle on decimal.Decimal(value)."""
        expected = dotnet_value(D(value))
        if path == "decimal":
            if expected is None:
                with self.assertRaises(OverflowError) as caught:
                    probe.echo(path, value)
                self.assertEqual((OVERFLOW,), caught.exception.args)
                return
            back = probe.echo(path, value)
            self.assertEqual(received(*expected), self.kx.last_echo())
        else:
            kind = 9 if isinstance(value, T) else 8
            if expected is None:
                with self.assertRaises(RuntimeError) as caught:
                    probe.echo(path, value)
                self.assertIn("OverflowError: " + OVERFLOW, caught.exception.args[0])
                return
            back = probe.echo(path, value)
            self.assertEqual("Variant kind=%d %s" % (kind, received(*expected)),
                             self.kx.last_echo())
        self.assertEqual(exact(*expected), back)

    def test_leading_zeros_are_not_significant(self):
        # A tuple built by hand means what decimal.Decimal makes of it; `same`
        # marks the ones .NET holds exactly.
        for value, same in [
                (T(0, (0,) * 28 + (1, 2), -1), True),             # 1.2
                (T(0, (0, 0, 1), 27), True),                      # 1E+27
                (T(0, (0,) * 29 + (1,), 0), True),                # 1
                (T(0, (0,) * 40, 5), True),                       # 0E+5
                (T(1, (0,) * 40, -50), True),                     # -0E-50
                (T(0, (), 3), True),                              # 0E+3
                (T(1, (0,) * 31 + (1, 2, 3), -2), True),          # -1.23
                (T(0, (0,) * 5 + tuple(map(int, str(MAX))), 0), True),
                (T(0, (0,) * 5 + tuple(map(int, str(MAX + 1))), 0), False),
                (T(0, (0, 0, 1), 29), False),                     # 1E+29
                (T(1, (0, 0) + (1,) * 30, 0), False),             # -1.1...1E+29
                (T(0, (0,) * 5 + (1,) * 30, -29), False),         # 30 ones, the 30th rounds
                (T(0, (0,) * 3 + (2, 5), -29), False),            # 2.5E-28, half to even
                (T(0, (0,) * 30 + (5,), -29), False)]:            # 5E-29
            for path in ("decimal", "variant"):
                with self.subTest(value=str(D(value)), path=path):
                    self.assertConverts(path, value)
                    if same:
                        self.assertEqual(D(value), probe.echo(path, value))

    def test_agrees_with_half_even_rounding_of_the_exact_value(self):
        import random
        rng = random.Random(20240501)
        tails = ["", "5", "50", "500001", "49", "51", "9", "99", "0"]
        checked = 0
        for _ in range(3000):
            n = rng.choice([1, 2, 9, 10, 18, 27, 28, 29, 30, 31, 35, rng.randint(1, 40)])
            text = str(rng.randint(1, 9)) + "".join(rng.choice("0123456789") for _ in range(n - 1))
            if rng.random() < 0.3:
                text = text[:max(1, n - 4)] + rng.choice(tails)
            if rng.random() < 0.2:
                text = "9" * len(text)
            if rng.random() < 0.1:
                text = "7922816251426433759354395033" + rng.choice(["5", "6", "49", "50", "51"])
            exponent = rng.randint(-45, 3)
            value = D("%s%sE%d" % (rng.choice(["", "-"]), text, exponent))
            # The same value as a tuple with leading zeros, as one may build it.
            sign, digits, _ = value.as_tuple()
            padded = T(sign, (0,) * rng.randint(1, 40) + digits, exponent)
            with self.subTest(value=str(value)):
                self.assertConverts("decimal", value)
                self.assertConverts(rng.choice(["decimal", "variant"]), padded)
                checked += 1
        self.assertEqual(3000, checked)


class DecimalResults(Case):

    def test_write_entry(self):
        for value, text in [(words(150, 2), "1.50"), (words(0, 2), "0.00"), (words(0, 0, 1), "-0"),
                            (words(MAX, 28, 1), "-7.9228162514264337593543950335"),
                            (words(MAX), "79228162514264337593543950335"),
                            (words(1, 28), "1E-28")]:
            with self.subTest(text):
                back = probe.write_object(7, value)
                self.assertIs(D, type(back))
                self.assertEqual(text, str(back))

    def test_variants(self):
        for value, kind in [(D("-1.5"), 8), (T(1, (1, 5), -1), 9)]:
            with self.subTest(kind=kind):
                self.assertEqual(D("-1.5"), probe.echo("variant", value))
                self.assertEqual("Variant kind=%d %s" % (kind, received(15, 1, 1)),
                                 self.kx.last_echo())
        with self.assertRaises(RuntimeError) as caught:
            probe.echo("variant", D("NaN"))
        self.assertIn("OverflowError: value is not a number", caught.exception.args[0])


class Uuid(uuid.UUID):
    pass


class BrokenUuid(uuid.UUID):
    @property
    def bytes_le(self):
        raise KeyError("bytes_le")


class Guids(Case):

    VALUE = uuid.UUID("12345678-9abc-def0-1122-334455667788")

    def test_bytes_in_dotnet_order(self):
        for value in (self.VALUE, Uuid(str(self.VALUE)), uuid.UUID(int=0)):
            with self.subTest(value=value):
                back = probe.echo("guid", value)
                self.assertIs(uuid.UUID, type(back))
                self.assertEqual(value, back)
                self.assertEqual("Guid " + value.bytes_le.hex(), self.kx.last_echo())
        probe.echo("guid", self.VALUE)
        self.assertEqual("Guid 78563412bc9af0de1122334455667788", self.kx.last_echo())

    def test_refused(self):
        for value, name in [(str(VALUE_TEXT), "str"), (VALUE_BYTES, "bytes"), (None, "NoneType")]:
            with self.subTest(value=value):
                self.assertRefused("guid", value, TypeError, "can't build Guid from '%s'" % name)
        self.assertRefused("guid", BrokenUuid(int=1), KeyError)

    def test_results_and_variants(self):
        raw = self.VALUE.bytes_le
        words_le = (int.from_bytes(raw[:8], "little", signed=True),
                    int.from_bytes(raw[8:], "little", signed=True))
        self.assertEqual(self.VALUE, probe.write_object(12, words_le))
        self.assertEqual(self.VALUE, probe.echo("variant", self.VALUE))
        self.assertEqual("Variant kind=14 Guid " + raw.hex(), self.kx.last_echo())
        # The status-less reader leaves its error for .NET to find.
        with self.assertRaises(RuntimeError) as caught:
            probe.echo("variant", BrokenUuid(int=1))
        self.assertIn("KeyError: 'bytes_le'", caught.exception.args[0])
        with self.assertRaises(RuntimeError) as caught:
            probe.read_as(14, object())
        self.assertIn("AttributeError", caught.exception.args[0])


VALUE_TEXT = "12345678-9abc-def0-1122-334455667788"
VALUE_BYTES = uuid.UUID(VALUE_TEXT).bytes


if __name__ == "__main__":
    unittest.main()
