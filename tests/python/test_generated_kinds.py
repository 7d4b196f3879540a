"""The parameter and result kinds of the template beyond the scalars, on the
test-only Widget (tests/api/gentest.py): what .NET receives and what comes
back, both directions through a generated setter and getter and a method;
and a failed .NET call of each result kind that the generated API returns."""

import collections
import datetime as dt
import gc
import io
import os
import re
import struct
import tempfile
import unittest

import _korvex_gentest as g
import fuzz_manifest
import fuzz_reach
import fuzz_typed
import fuzz_world
import korvex.velpaint as velpaint
from korvex_testing import GEN_DIR, Handle, HandleCase, error

WIDGET = "BndNs_Kxs.BndNs_GenTest.BndCs_Widget_7E572001"
UTC = dt.timezone.utc
TICKS_PER_SECOND = 10 ** 7
KIND_UTC = 1 << 62


def ticks(span):
    """.NET ticks (100 ns) of a timedelta, by Python's own arithmetic."""
    return span // dt.timedelta(microseconds=1) * 10


TICKS_2024_05_01 = ticks(dt.datetime(2024, 5, 1) - dt.datetime(1, 1, 1))


def assert_settings_refused(case, w, rows):
    """Each (property, value, message or None): setting it raises TypeError
    (with that message) and nothing reaches .NET."""
    for name, value, message in rows:
        with case.subTest(name=name, value=value):
            case.kx.clear_calls()
            with case.assertRaises(TypeError) as caught:
                setattr(w, name, value)
            if message is not None:
                case.assertEqual((message,), caught.exception.args)
            case.assertEqual([], case.calls(WIDGET))


class WidgetCase(HandleCase):

    def logged(self, entry):
        """The widget's logged calls of `entry`."""
        return [c for c in self.calls(WIDGET) if c.startswith(entry + "(")]


class TimeKinds(WidgetCase):

    def test_timespan_round_trip(self):
        w = g.Widget()
        self.assertEqual(dt.timedelta(0), w.span)
        for value, word in [(dt.timedelta(seconds=1), TICKS_PER_SECOND),
                            (dt.timedelta(microseconds=-1), -10),
                            (dt.timedelta(days=-3, hours=5), ticks(dt.timedelta(days=-3, hours=5)))]:
            with self.subTest(value=value):
                self.kx.clear_calls()
                w.span = value
                self.assertEqual(["set_Span(%d)" % word], self.logged("set_Span"))
                self.assertEqual(value, w.span)

    def test_datetime_round_trip(self):
        w = g.Widget()
        self.assertEqual(dt.datetime(1, 1, 1), w.stamp)
        for value, word, back in [
                (dt.datetime(2024, 5, 1), TICKS_2024_05_01, dt.datetime(2024, 5, 1)),
                (dt.date(2024, 5, 1), TICKS_2024_05_01, dt.datetime(2024, 5, 1)),
                (dt.datetime(2024, 5, 1, 2, tzinfo=dt.timezone(dt.timedelta(hours=2))),
                 TICKS_2024_05_01 | KIND_UTC, dt.datetime(2024, 5, 1, tzinfo=UTC))]:
            with self.subTest(value=value):
                self.kx.clear_calls()
                w.stamp = value
                self.assertEqual(["set_Stamp(%d)" % word], self.logged("set_Stamp"))
                self.assertEqual(back, w.stamp)

    def test_refused_values_never_reach_net(self):
        w = g.Widget()
        for name, value in [("span", 5), ("span", None), ("span", dt.datetime(2024, 1, 1)),
                            ("stamp", "2024-05-01"), ("stamp", None), ("stamp", 0),
                            ("stamp", dt.timedelta(1))]:
            with self.subTest(name=name, value=value):
                self.kx.clear_calls()
                with self.assertRaises(TypeError):
                    setattr(w, name, value)
                self.assertEqual([], self.calls(WIDGET))

    def test_a_method_with_both_kinds(self):
        w = g.Widget()
        self.assertEqual(dt.datetime(1, 1, 1), w.wait(dt.timedelta(seconds=2), dt.date(2024, 5, 1)))
        self.assertEqual(["call_000_Wait(%d, %d)" % (2 * TICKS_PER_SECOND, TICKS_2024_05_01)],
                         self.logged("call_000_Wait"))
        with self.assertRaises(TypeError):
            w.wait(2, dt.date(2024, 5, 1))


class DrawingKinds(WidgetCase):
    """velpaint's drawing values cross as their records, converted by the
    sibling's own converters (called through the pointers start-up took)."""

    def test_round_trips(self):
        w = g.Widget()
        rows = [
            ("tint", velpaint.Color.from_argb(0x80102030), struct.pack("=Q", 0x80102030)),
            ("spot", velpaint.PointF(1.5, -2.0), struct.pack("=2f", 1.5, -2.0)),
            ("area", velpaint.RectangleF(1, 2, 3.25, 4), struct.pack("=4f", 1, 2, 3.25, 4)),
        ]
        for name, value, record in rows:
            with self.subTest(name=name):
                self.kx.clear_calls()
                setattr(w, name, value)
                setter = "set_" + name.capitalize()
                self.assertEqual(["%s(record(%s))" % (setter, record.hex())], self.logged(setter))
                back = getattr(w, name)
                self.assertIs(type(value), type(back))
                self.assertEqual(repr(value), repr(back))

    def test_defaults_are_zero_records(self):
        w = g.Widget()
        self.assertEqual("Color(a=0, r=0, g=0, b=0)", repr(w.tint))
        self.assertEqual("PointF(x=0.0, y=0.0)", repr(w.spot))
        self.assertEqual("RectangleF(x=0.0, y=0.0, width=0.0, height=0.0)", repr(w.area))

    def test_a_method_with_size_point_and_rectangle(self):
        w = g.Widget()
        rect = w.place(velpaint.SizeF(3, 4), velpaint.PointF(0.5, 1))
        self.assertIs(velpaint.RectangleF, type(rect))
        self.assertEqual(["call_000_Place(record(%s), record(%s))" % (
            struct.pack("=2f", 3, 4).hex(), struct.pack("=2f", 0.5, 1).hex())],
            self.logged("call_000_Place"))

    def test_refused_values_never_reach_net(self):
        w = g.Widget()
        assert_settings_refused(self, w, [
            ("spot", velpaint.SizeF(1, 2), "can't build PointF from 'korvex.velpaint.SizeF'"),
            ("spot", None, "can't build PointF from 'NoneType'"),
            ("area", (1, 2, 3, 4), "can't build RectangleF from 'tuple'"),
            ("tint", 0x80102030, None)])
        with self.assertRaises(TypeError):
            w.place(velpaint.PointF(1, 2), velpaint.PointF(1, 2))


class BytesKind(WidgetCase):
    """byte[] parameters: None, or any C-contiguous buffer, read in place."""

    def test_what_net_receives(self):
        w = g.Widget()
        for value, received in [(b"abc", "record(616263)"), (bytearray(b"\x00\xff"), "record(00ff)"),
                                (memoryview(b"xyz")[1:], "record(797a)"), (b"", "record()"),
                                (None, "null")]:
            with self.subTest(value=value):
                self.kx.clear_calls()
                self.assertEqual(0, w.load(value))
                self.assertEqual(["call_000_Load(%s)" % received], self.logged("call_000_Load"))

    def test_refused_values_never_reach_net(self):
        w = g.Widget()
        for value, message in [("abc", "can't build byte[] from 'str'"),
                               (5, "can't build byte[] from 'int'"),
                               (memoryview(b"abcd")[::2], None)]:
            with self.subTest(value=value):
                self.kx.clear_calls()
                with self.assertRaises((TypeError, BufferError, ValueError)) as caught:
                    w.load(value)
                if message is not None:
                    self.assertEqual((message,), caught.exception.args)
                self.assertEqual([], self.calls(WIDGET))

    def test_the_view_is_released_after_the_call(self):
        w = g.Widget()
        data = bytearray(b"abc")
        w.load(data)
        data.extend(b"d")   # a buffer still exported could not be resized
        self.kx.raise_on(WIDGET, "call_000_Load", "System.Exception", "boom")
        with self.assertRaises(RuntimeError):
            w.load(data)
        data.extend(b"e")
        with self.assertRaises(TypeError):
            w.load(data, 1)
        data.extend(b"f")
        self.assertEqual(b"abcdef", bytes(data))


class NullableKinds(WidgetCase):
    """Nullable scalars: None passes no value (the flag 0), anything else goes
    through the scalar's own converter; a result without a value is None."""

    def test_round_trips(self):
        w = g.Widget()
        rows = [("limit", -7, "-7"), ("limit", 2 ** 31 - 1, "2147483647"),
                ("scale", 2.5, "2.5"), ("flag", True, "true"), ("flag", False, "false"),
                ("mask", 2 ** 64 - 1, "18446744073709551615"), ("level", 0.5, "0.5"),
                ("short", -32768, "-32768")]
        for name, value, received in rows:
            with self.subTest(name=name, value=value):
                self.kx.clear_calls()
                setattr(w, name, value)
                setter = "set_" + name.capitalize()
                self.assertEqual(["%s(%s)" % (setter, received)], self.logged(setter))
                self.assertEqual(value, getattr(w, name))
                self.assertIs(type(value), type(getattr(w, name)))
                setattr(w, name, None)
                self.assertEqual(["%s(%s)" % (setter, received), "%s(null)" % setter],
                                 self.logged(setter))
                self.assertIsNone(getattr(w, name))

    def test_no_value_is_none(self):
        w = g.Widget()
        for name in ("limit", "scale", "flag", "mask", "level", "short"):
            with self.subTest(name=name):
                self.assertIsNone(getattr(w, name))
        self.kx.queue(WIDGET, "get_Limit", 0)
        self.assertEqual(0, w.limit)   # a zero value is a value

    def test_refused_values_never_reach_net(self):
        w = g.Widget()
        assert_settings_refused(self, w, [
            ("scale", 3, "numeric argument expected, got 'int'"),
            ("scale", "2.5", "numeric argument expected, got 'str'"),
            ("limit", 1.5, "integer argument expected, got 'float'"),
            ("limit", "1", "integer argument expected, got 'str'"),
            ("flag", 1, None)])
        for value in (2 ** 31, -2 ** 31 - 1):
            with self.subTest(value=value), self.assertRaises(OverflowError):
                w.limit = value
        self.assertEqual([], self.calls(WIDGET))

    def test_a_method_with_a_nullable_between_parameters(self):
        w = g.Widget()
        self.assertIsNone(w.stroke("a", None, 1))
        self.assertIsNone(w.stroke("b", 2.25, -3))
        self.assertIsNone(w.stroke(depth=4, width=None, text="c"))
        self.assertEqual(['call_000_Stroke("a", null, 1)', 'call_000_Stroke("b", 2.25, -3)',
                          'call_000_Stroke("c", null, 4)'], self.logged("call_000_Stroke"))
        self.kx.clear_calls()
        with self.assertRaises(TypeError):
            w.stroke("a", 1, 1)
        self.assertEqual([], self.calls(WIDGET))


class StreamKind(HandleCase):
    """A stream result: the stream .NET returns, wrapped; a null one is None."""

    def test_stream_results(self):
        w = g.Widget()
        self.assertIsNone(w.open(None))
        self.kx.queue(WIDGET, "call_000_Open", Handle(self.kx.new_stream(b"hi")))
        stream = w.open(io.BytesIO(b"x"))
        self.assertEqual("_StreamWrapper", type(stream).__name__)
        self.assertEqual(b"hi", stream.read())
        del stream
        self.assertEqual(["call_000_Open(null)", "call_000_Open(<python object>)"],
                         [c for c in self.calls(WIDGET) if c.startswith("call_000_Open(")])


# A ResultSpec of the generated tables, by its initialiser (a nullable's
# value spec, kResultOf<...>, is none).
RESULT_SPEC = re.compile(r"\{korvex::gen::Result::(k\w+),")


def table_result_kinds():
    """The engine's result kinds that the generated tables of this build
    name, read from the module units the generator wrote for it."""
    folder = os.path.join(GEN_DIR, "module")
    found = set()
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            found.update(RESULT_SPEC.findall(f.read()))
    return found


def by_result_kind(manifest):
    """{result kind: [(described type, entry point)]}, in the manifest's
    order: its types in turn, each type's entry points in binding order."""
    out = collections.OrderedDict()
    for e in manifest.types.values():
        kinds = fuzz_manifest.result_kinds(e)
        for entry in e.get("bind_order") or ():
            if entry in kinds:
                out.setdefault(kinds[entry], []).append((e, entry))
    return out


class Unguarded:
    """The typed sweep's calls, made as they are: (result, exception)."""

    @staticmethod
    def call(what, fn):
        try:
            return fn(), None
        except Exception as e:
            return None, e


class FailedCallOfEachResultKind(HandleCase):
    """A .NET exception out of an entry point of each result kind that the
    generated tables use: the call raises .NET's error, returns nothing, and
    leaves no .NET handle and no Python object held by .NET behind. A kind's
    entry point is its first in the manifest's order, called as the fuzz
    suite's typed sweep calls it (its receivers, its typed values)."""

    FAULT = ("System.InvalidOperationException", "result kinds: a failed call")

    def test_a_failed_call_of_each_kind_raises_and_returns_nothing(self):
        manifest = fuzz_manifest.load()
        candidates = by_result_kind(manifest)
        # No kind of the tables drops out of the rows, and none is made up.
        self.assertEqual(sorted(table_result_kinds()), sorted(candidates),
                         "the result kinds of the generated tables, and of the manifest's entry points")
        cwd = os.getcwd()
        with tempfile.TemporaryDirectory() as workdir:
            os.chdir(workdir)   # what the sweep's calls save lands here
            try:
                self.check_kinds(manifest, candidates)
            finally:
                os.chdir(cwd)

    def check_kinds(self, manifest, candidates):
        world = fuzz_world.World(self.kx, manifest)
        log = fuzz_reach.CallLog(self.kx, manifest)
        log.take()   # the world's own calls reach no replay
        sweep = fuzz_typed.Sweep(world, Unguarded(), log, 0)
        swept = set()
        try:
            for kind, entries in candidates.items():
                with self.subTest(kind=kind):
                    replay = self.first_reached(sweep, swept, entries)
                    self.assertIsNotNone(replay, "the typed sweep reaches no entry point of %s: %s"
                                         % (kind, ", ".join(sorted({e["python"] for e, _ in entries}))))
                    self.check_failure(log, replay)
        finally:
            world.close()

    @staticmethod
    def first_reached(sweep, swept, entries):
        """The typed sweep's replay of the first entry point it reaches: the
        kind's first, unless the sweep has no receiver or no values for it;
        then the first later one that it reaches stands in."""
        for e, entry in entries:
            if e["python"] not in swept:
                swept.add(e["python"])
                sweep.sweep(e)
            replay = sweep.replays.get((e["interop_class"], entry))
            if replay is not None:
                return replay
        return None

    def check_failure(self, log, replay):
        cls, entry = replay.key
        gc.collect()
        live, held = self.kx.live_handles(), self.kx.py_refs_held()
        self.kx.raise_on(cls, entry, *self.FAULT)
        log.take()
        outcome = error(replay.fn)
        reached = replay.key in log.take()
        self.kx.reset()
        gc.collect()
        self.assertTrue(reached, "%s (%s.%s) was not called" % (replay.what, cls, entry))
        self.assertEqual((RuntimeError, ("Proxy error(%s): %s" % self.FAULT,)), outcome, replay.what)
        self.assertEqual((live, held), (self.kx.live_handles(), self.kx.py_refs_held()),
                         "live .NET handles and Python objects held by .NET after " + replay.what)


if __name__ == "__main__":
    unittest.main()
