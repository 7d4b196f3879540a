"""Errors across the boundary: .NET exceptions become RuntimeError, and a
Python error inside a callback reaches .NET as text and comes back."""

import datetime
import gc
import io
import sys
import threading
import traceback
import unittest

import _korvex_runtime_probe as probe
import korvex.html.dom.css as css
import korvex.html.toolkit.markdown.syntax.parser as markdown_parser
from korvex_testing import FATAL, next_bytecode, raising, run_python, standin


class DotNetExceptions(unittest.TestCase):

    def test_exception_texts(self):
        lib = standin().lib
        for kind, message, expected in [
                (b"System.ArgumentException", b"bad value", "Proxy error(System.ArgumentException): bad value"),
                (None, b"no type", "Proxy error(<unknown>): no type"),
                (b"System.Exception", None, "Proxy error(System.Exception): <unknown>"),
                (b"System.Exception", "caf\u00e9 \u20ac".encode(), "Proxy error(System.Exception): caf\u00e9 \u20ac")]:
            with self.subTest(expected):
                with self.assertRaises(RuntimeError) as caught:
                    lib.kxs_raise_now(kind, message)
                self.assertEqual((expected,), caught.exception.args)

    def test_python_error_in_a_callback_crosses_as_text_and_comes_back(self):
        # An int beyond 64 bits makes the integer read entry fail with
        # TypeError; .NET takes it as text and raises its own exception with it.
        standin()
        with self.assertRaises(RuntimeError) as caught:
            probe.echo("variant", 2 ** 64)
        text = caught.exception.args[0]
        self.assertTrue(text.startswith("Proxy error(System.Exception): TypeError: "), text)
        self.assertTrue(text.endswith("\n"), text)
        self.assertIsNone(caught.exception.__context__)

    def test_builders_take_unpaired_surrogates(self):
        # .NET strings may hold them: both builders decode them as surrogate
        # code points, and nothing is reported.
        self.assertEqual("A\ud800", standin().build_string([0x41, 0xD800]))
        proc = run_python(
            "import ctypes, korvex_testing as t\n"
            "r = t.standin().build_unraisable_string([0xDC00, 0xD800, 0xD83D, 0xDE00])\n"
            "print('result', ascii(ctypes.cast(r, ctypes.py_object).value))\n")
        self.assertEqual(0, proc.returncode, proc.stderr)
        self.assertIn("result '\\udc00\\ud800\\U0001f600'", proc.stdout)
        self.assertNotIn("Exception ignored", proc.stderr)


class RaisingStream(io.RawIOBase):

    def __init__(self, exc):
        self.readinto = raising(exc)

    def readable(self):
        return True


class RaisingIterable:

    def __init__(self, exc):
        self.exc = exc

    def __iter__(self):
        raising(self.exc)()


class RaisingSequence:
    """A sequence that is no list: .NET reads it through the sequence callbacks."""

    def __init__(self, exc):
        self.exc = exc

    def __len__(self):
        return 2

    def __getitem__(self, index):
        raising(self.exc)()


class RaisingEquality:

    def __init__(self, exc):
        self.exc = exc

    def __eq__(self, other):
        raising(self.exc)()

    __hash__ = object.__hash__


class RaisingSize:

    def __init__(self, exc):
        self.exc = exc

    def __len__(self):
        raising(self.exc)()

    def __iter__(self):
        return iter(())


class RaisingZone(datetime.tzinfo):

    def __init__(self, exc):
        self.utcoffset = raising(exc)

    def dst(self, moment):
        return None


def raising_generator(exc):
    raising(exc)()
    yield


# What .NET calls back, by callback table: the public members that cross
# with a Python object, and the test entry point through which .NET uses
# what a converter made of one.
CALLS = [
    ("raw I/O: a Markdown parse reads the stream",
     lambda exc: markdown_parser.MarkdownParser().parse(RaisingStream(exc))),
    ("enumerable: a value list walks the iterable",
     lambda exc: css.CSSValueList(RaisingIterable(exc))),
    ("iterator step", lambda exc: css.CSSValueList(raising_generator(exc))),
    ("sequence read: a value list reads the sequence",
     lambda exc: css.CSSValueList(RaisingSequence(exc))),
    ("raw I/O table", lambda exc: probe.drive("stream", RaisingStream(exc), "stream.read", 4)),
    ("iterator table", lambda exc: probe.drive("iterable", RaisingIterable(exc), "iter.items")),
    ("sequence table", lambda exc: probe.drive("ilist", RaisingSequence(exc), "list.get", 0)),
    ("object list table", lambda exc: probe.drive("ilist", [RaisingEquality(exc)], "list.contains",
                                                  0, 0, "x")),
    ("collection table", lambda exc: probe.drive("icollection", RaisingSize(exc), "object.len")),
    ("value read table: an Object argument .NET reads",
     lambda exc: probe.echo("variant", datetime.datetime(2020, 1, 1, tzinfo=RaisingZone(exc)))),
]


def functions_of(tb):
    return [frame.name for frame in traceback.extract_tb(tb)]


class Retried:
    """An iterable whose __iter__ runs the next of `steps` at each call: .NET
    that retries a failed read calls it again."""

    def __init__(self, *steps):
        self.steps = list(steps)

    def __iter__(self):
        return self.steps.pop(0)()


def swallowed(kx):
    """The failures the test entry point swallowed, as .NET received them."""
    return [c for c in kx.calls() if c.startswith("Kxs.Test.PyDrive.Swallowed(")]


class InterruptsFromCallbacks(unittest.TestCase):
    """KeyboardInterrupt, SystemExit, MemoryError and RecursionError raised in
    Python code that .NET calls back reach the caller as themselves."""

    def setUp(self):
        self.kx = standin()
        self.kx.reset()
        self.kx.clear_calls()

    def test_each_callback_table_hands_back_the_very_exception(self):
        for what, call in CALLS:
            for make in FATAL:
                exc = make()
                with self.subTest(what, exc=type(exc).__name__):
                    try:
                        call(exc)
                        self.fail("returned")
                    except type(exc) as e:
                        caught = e
                    self.assertIs(exc, caught)
                    # Its own traceback: the callback that raised it is on it.
                    self.assertIn("callback", functions_of(caught.__traceback__))

    def test_ordinary_exceptions_still_come_back_as_runtime_errors_with_their_text(self):
        for what, call in CALLS:
            for exc in (TypeError("plain"), OSError("plain")):
                with self.subTest(what, exc=type(exc).__name__):
                    with self.assertRaises(RuntimeError) as caught:
                        call(exc)
                    text = caught.exception.args[0]
                    self.assertTrue(text.startswith("Proxy error(System.Exception): "), text)
                    self.assertIn("%s: plain" % type(exc).__name__, text)

    def test_dotnet_still_receives_the_text(self):
        retried = Retried(raising(KeyboardInterrupt("pressed")), raising(ValueError("again")))
        with self.assertRaises(KeyboardInterrupt):
            probe.drive("iterable", retried, "retry.iter.items")
        (entry,) = swallowed(self.kx)
        self.assertTrue(entry.startswith("Kxs.Test.PyDrive.Swallowed(System.Exception: "
                                         "Traceback (most recent call last):"), entry)
        self.assertTrue(entry.endswith("KeyboardInterrupt: pressed\\n)"), entry)

    def test_the_first_interrupt_of_a_call_is_the_one_handed_back(self):
        for steps, expected in [
                ((KeyboardInterrupt("first"), ValueError("then")), "first"),
                ((KeyboardInterrupt("first"), SystemExit("then")), "first"),
                ((ValueError("first"), KeyboardInterrupt("then")), "then")]:
            with self.subTest(steps=steps):
                retried = Retried(*map(raising, steps))
                with self.assertRaises(BaseException) as caught:
                    probe.drive("iterable", retried, "retry.iter.items")
                self.assertEqual(expected, str(caught.exception))
                self.assertNotIsInstance(caught.exception, RuntimeError)

    def test_an_interrupt_dotnet_swallows_arrives_when_the_call_returns(self):
        retried = Retried(raising(KeyboardInterrupt("pressed")), lambda: iter([1, 2]))
        before = sys.getrefcount(retried)
        with self.assertRaises(KeyboardInterrupt):
            probe.drive("iterable", retried, "retry.iter.items")
            next_bytecode()
        self.assertEqual(1, len(swallowed(self.kx)))
        gc.collect()  # the kept exception's traceback and its callback's frame form a cycle
        self.assertEqual(before, sys.getrefcount(retried))
        self.assertEqual(0, self.kx.py_refs_held())

    def test_other_exceptions_dotnet_swallows_stay_swallowed(self):
        for exc in (SystemExit(3), MemoryError("m"), RecursionError("r"), ValueError("v")):
            with self.subTest(exc=type(exc).__name__):
                retried = Retried(raising(exc), lambda: iter([1, 2]))
                self.assertEqual([1, 2], probe.drive("iterable", retried, "retry.iter.items"))
                next_bytecode()
                # Nothing was kept past the call: the next failure is .NET's own.
                with self.assertRaises(RuntimeError):
                    probe.drive("iterable", RaisingIterable(ValueError("plain")), "iter.items")

    def test_a_call_made_by_a_callback_keeps_its_own(self):
        inner_outcomes = []

        def inner(exc, answer):
            def step():
                try:
                    probe.drive("iterable", RaisingIterable(exc), "iter.items")
                except BaseException as e:
                    inner_outcomes.append(type(e))
                return iter(answer)
            return step

        # The outer call keeps an interrupt; an inner call that then fails
        # ordinarily gets .NET's RuntimeError, not the outer interrupt.
        outer = Retried(raising(KeyboardInterrupt("outer")), inner(ValueError("inner"), []))
        with self.assertRaises(KeyboardInterrupt) as caught:
            probe.drive("iterable", outer, "retry.iter.items")
            next_bytecode()
        self.assertEqual([RuntimeError], inner_outcomes)
        # An inner call's interrupt reaches the inner caller and ends there:
        # the outer call that goes on keeps nothing of it.
        del inner_outcomes[:]
        outer = Retried(inner(SystemExit(5), [7]))
        self.assertEqual([7], probe.drive("iterable", outer, "iter.items"))
        next_bytecode()
        self.assertEqual([SystemExit], inner_outcomes)

    def test_interrupts_are_kept_per_thread(self):
        # Two calls on two threads, the first to start ending first: each
        # thread's interrupt reaches its own caller.
        first_inside, second_inside, first_done = (threading.Event() for _ in range(3))
        outcomes = {}

        def first_second_attempt():
            first_inside.set()
            second_inside.wait(30)
            return iter([])

        def second_iter():
            second_inside.set()
            first_done.wait(30)
            raise SystemExit("second")

        def first():
            try:
                probe.drive("iterable", Retried(raising(KeyboardInterrupt("first")),
                                                first_second_attempt), "retry.iter.items")
                next_bytecode()
            except BaseException as e:
                outcomes["first"] = (type(e), str(e))
            finally:
                first_done.set()

        def second():
            first_inside.wait(30)
            try:
                probe.drive("iterable", Retried(second_iter), "iter.items")
            except BaseException as e:
                outcomes["second"] = (type(e), str(e))

        threads = [threading.Thread(target=first), threading.Thread(target=second)]
        for t in threads:
            t.start()
        for t in threads:
            t.join(60)
        # As after a signal: the swallowed interrupt is a new KeyboardInterrupt.
        self.assertEqual({"first": (KeyboardInterrupt, ""), "second": (SystemExit, "second")},
                         outcomes)

class Builders(unittest.TestCase):

    def test_string_builder(self):
        for text in ["", "plain", "\ufeffbom kept", "caf\u00e9 \u20ac \U0001F600"]:
            with self.subTest(text=text):
                self.assertEqual(text, standin().build_string(text))

    def test_bytes_builder_makes_a_bytearray(self):
        for data in [b"", b"\x00\x01\xff"]:
            result = standin().lib.kxs_build_bytes(data, len(data))
            self.assertIs(bytearray, type(result))
            self.assertEqual(data, result)

    def test_native_utf16_buffer(self):
        for text in ["", "h\u00e9llo \u20ac \U0001F600"]:
            self.assertEqual(text, standin().lib.kxs_u16_roundtrip(text.encode()).decode())

    def test_object_callbacks(self):
        self.assertIsNone(standin().lib.kxs_py_none())


if __name__ == "__main__":
    unittest.main()
