"""Dates, times and time spans as .NET DateTime, DateTimeOffset and TimeSpan
words, checked on the .NET side of the stand-in's echo entry points, and the
results .NET builds through the write table."""

import datetime as dt
import unittest

import _korvex_runtime_probe as probe
from korvex_testing import EchoCase

UTC = dt.timezone.utc
PLUS1 = dt.timezone(dt.timedelta(hours=1))
PLUS2 = dt.timezone(dt.timedelta(hours=2))
MINUS1 = dt.timezone(dt.timedelta(hours=-1))
HOUR = 36000000000
DAY = 24 * HOUR
MAX_TICKS = 3155378975999999999
UTC_KIND, LOCAL_KIND, OTHER_LOCAL_KIND = 1 << 62, 2 << 62, 3 << 62
EPOCH = dt.datetime(1, 1, 1)


def ticks(value):
    """Ticks of a naive datetime, by Python's own arithmetic."""
    return (value - EPOCH) // dt.timedelta(microseconds=1) * 10


class NoOffset(dt.tzinfo):
    def utcoffset(self, value):
        return None


class FailingOffset(dt.tzinfo):
    def utcoffset(self, value):
        raise KeyError("offset")


class OddDateTime(dt.datetime):
    """A datetime whose utcoffset() does not keep the interpreter's rules."""
    offset = None

    def utcoffset(self):
        return type(self).offset


class Case(EchoCase):

    def assertEcho(self, kind, value, received, result):
        back = super().assertEcho(kind, value, received, result)
        self.assertEqual(getattr(result, "tzinfo", None), getattr(back, "tzinfo", None))


class DateTimeArguments(Case):

    def test_accepted_values(self):
        noon = dt.datetime(2024, 5, 1, 12, 0)
        for value, kind, word, result in [
                (noon, 0, ticks(noon), noon),
                (noon.replace(tzinfo=PLUS2), 1, ticks(dt.datetime(2024, 5, 1, 10)),
                 dt.datetime(2024, 5, 1, 10, tzinfo=UTC)),
                (noon.replace(tzinfo=NoOffset()), 0, ticks(noon), noon),
                (noon.replace(fold=1), 0, ticks(noon), noon),
                (dt.datetime(2000, 2, 29, 23, 59, 59, 999999), 0,
                 ticks(dt.datetime(2000, 2, 29, 23, 59, 59, 999999)),
                 dt.datetime(2000, 2, 29, 23, 59, 59, 999999)),
                (EPOCH, 0, 0, EPOCH),
                (dt.datetime.max, 0, MAX_TICKS - 9, dt.datetime.max),
                (dt.date(2024, 5, 1), 0, ticks(dt.datetime(2024, 5, 1)), dt.datetime(2024, 5, 1)),
                (dt.time(1, 30), 0, 15 * HOUR // 10, dt.datetime(1, 1, 1, 1, 30)),
                (dt.time(0, 30, tzinfo=PLUS1), 1, 23 * HOUR + HOUR // 2,
                 dt.datetime(1, 1, 1, 23, 30, tzinfo=UTC)),
                (dt.time(23, 30, tzinfo=MINUS1), 1, HOUR // 2,
                 dt.datetime(1, 1, 1, 0, 30, tzinfo=UTC))]:
            with self.subTest(value=value):
                self.assertEcho("datetime", value, "DateTime kind=%d ticks=%d" % (kind, word),
                                result)

    def test_refused_values(self):
        too_early = dt.datetime(1, 1, 1, 0, 30, tzinfo=PLUS1)
        too_late = dt.datetime(9999, 12, 31, 23, 30, tzinfo=MINUS1)
        for value in (too_early, too_late):
            with self.subTest(value=value):
                self.assertRefused("datetime", value, OverflowError,
                                   "value too large or too small for .Net DateTime")
        for value, name in [("2024-05-01", "str"), (dt.timedelta(1), "datetime.timedelta"),
                            (None, "NoneType"), (0, "int")]:
            with self.subTest(value=value):
                self.assertRefused("datetime", value, TypeError,
                                   "can't build DateTime from '%s'" % name)
        self.assertRefused("datetime", dt.datetime(2024, 1, 1, tzinfo=FailingOffset()), KeyError)
        self.assertRefused("datetime", dt.time(1, tzinfo=FailingOffset()), KeyError)

    def test_offsets_outside_the_rules(self):
        value = OddDateTime(2024, 5, 1, tzinfo=UTC)
        for offset, error, message in [
                (5, TypeError, "instance utcoffset() return wrong value"),
                (dt.timedelta(days=10675200), OverflowError,
                 "value too large or too small utc offset")]:
            with self.subTest(offset=offset):
                OddDateTime.offset = offset
                try:
                    for kind in ("datetime", "datetimeoffset"):
                        self.assertRefused(kind, value, error, message)
                finally:
                    OddDateTime.offset = None
        # An offset the interpreter itself refuses.
        class Day(dt.tzinfo):
            def utcoffset(self, value):
                return dt.timedelta(hours=24)
        self.assertRefused("datetime", dt.datetime(2024, 1, 1, tzinfo=Day()), ValueError)


class DateTimeOffsetArguments(Case):

    def test_clock_and_offset(self):
        noon = dt.datetime(2024, 5, 1, 12, tzinfo=PLUS2)
        for value, clock, offset, result in [
                (noon, ticks(noon.replace(tzinfo=None)), 2 * HOUR, noon),
                (dt.datetime(1, 1, 1, 0, 30, tzinfo=PLUS1), HOUR // 2, HOUR,
                 dt.datetime(1, 1, 1, 0, 30, tzinfo=PLUS1)),
                (dt.time(0, 30, tzinfo=PLUS1), HOUR // 2, HOUR,
                 dt.datetime(1, 1, 1, 0, 30, tzinfo=PLUS1)),
                (dt.time(12, tzinfo=MINUS1), 12 * HOUR, -HOUR,
                 dt.datetime(1, 1, 1, 12, tzinfo=MINUS1))]:
            with self.subTest(value=value):
                self.assertEcho("datetimeoffset", value,
                                "DateTimeOffset ticks=%d offset=%d" % (clock, offset), result)

    def test_refused_values(self):
        for value, error, message in [
                (dt.datetime(2024, 5, 1), ValueError,
                 "The tzinfo property of a given datetime should not be None"),
                (dt.datetime(2024, 5, 1, tzinfo=NoOffset()), ValueError,
                 "The tzinfo property of a given datetime should not be None"),
                (dt.time(1), ValueError, "The tzinfo property of a given time should not be None"),
                (dt.date(2024, 5, 1), TypeError, "can't build DateTime from 'datetime.date'"),
                ("12:00", TypeError, "can't build DateTime from 'str'")]:
            with self.subTest(value=value):
                self.assertRefused("datetimeoffset", value, error, message)


class TimeSpanArguments(Case):

    LIMIT = dt.timedelta(seconds=922337203685, microseconds=477580)

    def test_accepted_values(self):
        for value, word in [
                (dt.timedelta(0), 0), (dt.timedelta(microseconds=-1), -10),
                (dt.timedelta(days=1), DAY), (dt.timedelta(days=-1, seconds=1), -DAY + 10000000),
                (self.LIMIT, 9223372036854775800), (-self.LIMIT, -9223372036854775800)]:
            with self.subTest(value=value):
                self.assertEcho("timespan", value, "TimeSpan ticks=%d" % word, value)

    def test_beyond_the_range(self):
        one = dt.timedelta(microseconds=1)
        for value in (self.LIMIT + one, -self.LIMIT - one, dt.timedelta(days=10675200),
                      dt.timedelta.max, dt.timedelta.min):
            with self.subTest(value=value):
                self.assertRefused("timespan", value, OverflowError,
                                   "value too large or too small for .Net TimeSpan")
        for value, name in [(5, "int"), (dt.datetime(2024, 1, 1), "datetime.datetime")]:
            with self.subTest(value=value):
                self.assertRefused("timespan", value, TypeError,
                                   "can't build TimeSpan from '%s'" % name)


class Results(Case):
    """What .NET hands back: write entries 8 to 11."""

    def test_datetime_kinds(self):
        noon = dt.datetime(2024, 5, 1, 12)
        word = ticks(noon)
        for words, result in [
                ((word, 0), noon),
                ((word + 7, 0), noon),   # the sub-microsecond digit is dropped
                ((word | UTC_KIND, 0), noon.replace(tzinfo=UTC)),
                ((word | LOCAL_KIND, 2 * HOUR), noon.replace(tzinfo=PLUS2)),
                ((word | OTHER_LOCAL_KIND, -HOUR), noon.replace(tzinfo=MINUS1)),
                ((MAX_TICKS, 0), dt.datetime.max)]:
            with self.subTest(words=words):
                back = probe.write_object(8, words)
                self.assertEqual(result, back)
                if result.tzinfo is UTC:
                    self.assertIs(UTC, back.tzinfo)
                else:
                    self.assertEqual(result.utcoffset(), back.utcoffset())
        with self.assertRaises(ValueError):
            probe.write_object(8, (MAX_TICKS + 1, 0))   # year 10000

    def test_datetimeoffset(self):
        noon = dt.datetime(2024, 5, 1, 12)
        for word in (ticks(noon), ticks(noon) | UTC_KIND):   # its kind bits do not count
            back = probe.write_object(9, (word, 2 * HOUR))
            self.assertEqual(noon.replace(tzinfo=PLUS2), back)
            self.assertEqual(dt.timedelta(hours=2), back.utcoffset())

    def test_timespan(self):
        for word, result in [(-15, dt.timedelta(microseconds=-1)), (0, dt.timedelta(0)),
                             (DAY + 19, dt.timedelta(days=1, microseconds=1)),
                             (2**63 - 1, dt.timedelta(microseconds=922337203685477580)),
                             (-2**63, dt.timedelta(microseconds=-922337203685477580))]:
            with self.subTest(word=word):
                self.assertEqual(result, probe.write_object(10, (word,)))

    def test_timezone(self):
        zone = probe.write_object(11, (HOUR,))
        self.assertEqual(dt.timezone(dt.timedelta(hours=1)), zone)
        self.assertEqual("UTC+01:00", zone.tzname(None))
        named = probe.write_object(11, (-HOUR * 5 // 2,), "Zone \u20ac")
        self.assertEqual(dt.timedelta(hours=-2.5), named.utcoffset(None))
        self.assertEqual("Zone \u20ac", named.tzname(None))
        with self.assertRaises(ValueError):
            probe.write_object(11, (DAY,))


class Variants(Case):
    """Object-typed arguments: read entries 6 to 9, rebuilt by .NET."""

    def test_read_forms(self):
        noon = dt.datetime(2024, 5, 1, 12)
        aware = noon.replace(tzinfo=PLUS2)
        for value, kind, received, result in [
                (noon, 10, "DateTime kind=0 ticks=%d" % ticks(noon), noon),
                (aware, 10, "DateTimeOffset ticks=%d offset=%d" % (ticks(noon), 2 * HOUR), aware),
                (dt.date(2024, 5, 1), 11,
                 "DateTime kind=0 ticks=%d" % ticks(dt.datetime(2024, 5, 1)),
                 dt.datetime(2024, 5, 1)),
                (dt.time(1, 30), 12, "DateTime kind=0 ticks=%d" % (15 * HOUR // 10),
                 dt.datetime(1, 1, 1, 1, 30)),
                (dt.time(1, 30, tzinfo=MINUS1), 12,
                 "DateTimeOffset ticks=%d offset=%d" % (15 * HOUR // 10, -HOUR),
                 dt.datetime(1, 1, 1, 1, 30, tzinfo=MINUS1)),
                (dt.timedelta(microseconds=-1), 13, "TimeSpan ticks=-10",
                 dt.timedelta(microseconds=-1))]:
            with self.subTest(value=value):
                self.assertEcho("variant", value, "Variant kind=%d %s" % (kind, received), result)

    def test_read_failures_reach_dotnet(self):
        for value, text in [
                (dt.timedelta.max, "OverflowError: value too large or too small for .Net TimeSpan"),
                (dt.datetime(2024, 1, 1, tzinfo=FailingOffset()), "KeyError: 'offset'")]:
            with self.subTest(value=value):
                with self.assertRaises(RuntimeError) as caught:
                    probe.echo("variant", value)
                self.assertIn(text, caught.exception.args[0])
        # A reader given another type refuses it instead of reading its memory.
        for kind, value, text in [
                (3, bytearray(100), "can't build String from 'bytearray'"),
                (3, b"abcdefgh", "can't build String from 'bytes'"),
                (3, [1, 2, 3], "can't build String from 'list'"),
                (3, None, "can't build String from 'NoneType'"),
                (10, dt.date(2024, 1, 1), "can't build DateTime from 'datetime.date'"),
                (12, 5, "can't build DateTime from 'int'"),
                (13, dt.datetime(2024, 1, 1), "can't build TimeSpan from 'datetime.datetime'")]:
            with self.subTest(kind=kind, value=value):
                with self.assertRaises(RuntimeError) as caught:
                    probe.read_as(kind, value)
                self.assertIn("TypeError: " + text, caught.exception.args[0])


if __name__ == "__main__":
    unittest.main()
