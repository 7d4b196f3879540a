"""Calls made by Python code that runs in the middle of another call: a
tzinfo's utcoffset read by a date conversion, a `__class__` property read by
an overload's isinstance while the failure messages are made, an import hook
met while the module itself is imported. Whatever the nested call does (it
may fail), the outer call ends with its own right result or its ordinary
error, with nothing left pending and no handle left over."""

import contextlib
import datetime as dt
import functools
import os
import struct
import subprocess
import sys
import unittest

import _korvex_runtime_probe as probe
import korvex.html as html
from korvex.html.dom.svg.datatypes import SVGStringList, SVGTransformList
from korvex.html.forms import FormEditor, InputElementType
from korvex_testing import EchoCase, HandleCase, error_left_pending, probe_import

UTC = dt.timezone.utc
PLUS1 = dt.timezone(dt.timedelta(hours=1))
HOUR = 36000000000
UTC_KIND = 1 << 62
EPOCH = dt.datetime(1, 1, 1)
NOT_VALID = ('PyCapsule_Import "datetime.datetime_CAPI" is not valid',)


def ticks(value):
    """Ticks of a naive datetime, by Python's own arithmetic."""
    return (value - EPOCH) // dt.timedelta(microseconds=1) * 10


@contextlib.contextmanager
def datetime_capsule_gone():
    """The datetime C API cannot be imported inside: its capsule is None."""
    saved, dt.datetime_CAPI = dt.datetime_CAPI, None
    try:
        yield
    finally:
        dt.datetime_CAPI = saved


def depth():
    """The number of Python frames of the caller's stack, its own included."""
    frame, count = sys._getframe(1), 0
    while frame is not None:
        frame, count = frame.f_back, count + 1
    return count


def at_recursion_limit(call):
    """Runs call() as close below the recursion limit as lets it start, so
    that it fails at the deepest point of its way (a conversion's import of
    the datetime C API); what that run raised, or None where nothing on its
    way counts against the limit."""
    def dive(levels):
        if levels > 0:
            return dive(levels - 1)
        try:
            call()
        except RecursionError as e:
            return e
        return None

    def run(headroom):
        try:
            return dive(room - headroom)
        except RecursionError:
            return "no room"  # the dive itself met the limit

    room = sys.getrecursionlimit() - depth()
    failing = None
    for headroom in range(1, room):
        outcome = run(headroom)
        if outcome is None:
            break
        if isinstance(outcome, RecursionError):
            failing = headroom
    if failing is None:
        return None
    # The run just below the first that got through, which fails last.
    return run(failing)


class NestingZone(dt.tzinfo):
    """A fixed offset whose utcoffset first runs `nested`, a call of its own
    made in the middle of the conversion that asked; what each nested call
    raised is kept in `raised` (None: it returned)."""

    def __init__(self, offset, nested):
        self.offset, self.nested, self.raised = offset, nested, []

    def utcoffset(self, when):
        try:
            self.nested()
        except Exception as e:
            self.raised.append((type(e), e.args))
        else:
            self.raised.append(None)
        return self.offset

    def dst(self, when):
        return None


def failed_import():
    """A nested conversion whose import of the datetime C API fails."""
    with datetime_capsule_gone():
        probe.echo("datetime", dt.datetime(2001, 2, 3))


class DateConversions(EchoCase):
    """A date conversion reads the datetime C API that its own import gave,
    whatever a conversion started by the value's utcoffset imported."""

    def test_a_nested_conversion_whose_import_fails(self):
        half_past = dt.datetime(2000, 1, 1, 0, 30)
        # (echo, clock of the value, what .NET received, what came back): an
        # offset of one hour, read after the nested conversion failed.
        for kind, clock, received, result in [
                ("datetime", half_past,
                 "DateTime kind=1 ticks=%d" % ticks(dt.datetime(1999, 12, 31, 23, 30)),
                 dt.datetime(1999, 12, 31, 23, 30, tzinfo=UTC)),
                ("datetime", dt.time(0, 30), "DateTime kind=1 ticks=%d" % (23 * HOUR + HOUR // 2),
                 dt.datetime(1, 1, 1, 23, 30, tzinfo=UTC)),
                ("datetimeoffset", half_past,
                 "DateTimeOffset ticks=%d offset=%d" % (ticks(half_past), HOUR),
                 half_past.replace(tzinfo=PLUS1)),
                ("datetimeoffset", dt.time(0, 30),
                 "DateTimeOffset ticks=%d offset=%d" % (HOUR // 2, HOUR),
                 dt.datetime(1, 1, 1, 0, 30, tzinfo=PLUS1)),
                ("variant", half_past,
                 "Variant kind=10 DateTimeOffset ticks=%d offset=%d" % (ticks(half_past), HOUR),
                 half_past.replace(tzinfo=PLUS1)),
                ("variant", dt.time(0, 30),
                 "Variant kind=12 DateTimeOffset ticks=%d offset=%d" % (HOUR // 2, HOUR),
                 dt.datetime(1, 1, 1, 0, 30, tzinfo=PLUS1))]:
            with self.subTest(kind=kind, value=clock):
                tz = NestingZone(dt.timedelta(hours=1), failed_import)
                self.assertEcho(kind, clock.replace(tzinfo=tz), received, result)
                # The nested import's own failure stood, and stayed its own.
                self.assertEqual([(AttributeError, NOT_VALID)], tz.raised)
                self.assertFalse(error_left_pending())

    def test_a_nested_conversion_whose_import_fails_at_the_recursion_limit(self):
        outcomes = []

        def nested():
            # Called from C: no frame of its own counts against the limit.
            convert = functools.partial(probe.echo, "datetime", dt.datetime(2001, 2, 3))
            outcomes.append(at_recursion_limit(convert))

        noon = dt.datetime(2020, 6, 1, 12, 0)
        tz = NestingZone(dt.timedelta(hours=1), nested)
        self.assertEcho("datetime", noon.replace(tzinfo=tz),
                        "DateTime kind=1 ticks=%d" % ticks(dt.datetime(2020, 6, 1, 11, 0)),
                        dt.datetime(2020, 6, 1, 11, 0, tzinfo=UTC))
        self.assertFalse(error_left_pending())
        if outcomes[0] is None:
            self.skipTest("calls made by C code do not count against the recursion limit here")
        # An interrupt of the four reaches the nested caller as itself.
        self.assertIsInstance(outcomes[0], RecursionError)

    def test_the_form_date_of_a_nested_conversion(self):
        doc = html.HTMLDocument()
        form = doc.create_element("form")
        form.set_attribute("id", "f")
        doc.body.append_child(form)
        editor = FormEditor.create(doc, "f")
        outer = editor.add_input("a", InputElementType.DATE)
        inner = editor.add_input("b", InputElementType.DATE)

        def nested():
            with datetime_capsule_gone():
                inner.set_date_value(dt.datetime(2001, 2, 3))

        tz = NestingZone(dt.timedelta(hours=1), nested)
        self.kx.clear_calls()
        outer.set_date_value(dt.datetime(2000, 1, 1, 0, 30, tzinfo=tz))
        self.assertEqual([(AttributeError, NOT_VALID)], tz.raised)
        in_utc = UTC_KIND | ticks(dt.datetime(1999, 12, 31, 23, 30))
        self.assertEqual(["call_000_SetDateValue(%d)" % in_utc],
                         [c.split(".")[-1] for c in self.kx.calls("SetDateValue")])
        self.assertFalse(error_left_pending())
        del doc, form, editor, outer, inner


class Stranger:
    """An argument that no overload of HTMLDocument takes: every overload is
    refused, so the failure messages are made. Each read of its `__class__`
    (the converters' isinstance) runs `nested`, when set."""

    nested = None

    @property
    def __class__(self):
        if type(self).nested is not None:
            type(self).nested()
        return Stranger


def document_at_a_reused_address():
    """Asks SVGStringList about a fresh document (refused), drops the
    document, makes floats until one lands at its address (where the
    allocator hands the address out again, as CPython's own does), and asks
    SVGTransformList about that float (refused too); what each call raised,
    whether the float landed there and whether its refusal names the float."""
    reached = []
    doc = html.HTMLDocument()
    try:
        SVGStringList(doc)
    except TypeError as e:
        reached.append(("strings", type(e)))
    address = id(doc)
    del doc
    floats = []
    for _ in range(100000):
        f = struct.unpack("d", b"\x41" * 8)[0]
        if id(f) == address:
            break
        floats.append(f)
    landed = id(f) == address
    try:
        SVGTransformList(f)
    except TypeError as e:
        refused = "can't build IEnumerable value from 'float'" in e.args[0]
        reached.append(("transforms", type(e), landed, refused))
    return reached


class OverloadAnswers(HandleCase):
    """The answers of .NET that one call's overload resolution keeps are that
    call's own: a call made while its failure messages are made neither
    reads nor writes them, and nothing is answered for an object freed since
    it was asked about."""

    def tearDown(self):
        Stranger.nested = None
        super().tearDown()

    def nested_in_the_messages(self, nested):
        """Runs `nested` inside each read of a Stranger's __class__ while
        html.HTMLDocument(Stranger(), 5) makes its failure messages; the
        outer call fails as it does alone. What .NET was asked in each run,
        and what `nested` returned."""
        with self.assertRaises(TypeError) as caught:
            html.HTMLDocument(Stranger(), 5)
        ordinary = caught.exception.args
        runs = []

        def each_read():
            self.kx.clear_calls()
            outcome = nested()
            runs.append((self.kx.calls("btp_IsAssignable"), outcome))

        Stranger.nested = each_read
        with self.assertRaises(TypeError) as caught:
            html.HTMLDocument(Stranger(), 5)
        Stranger.nested = None
        self.assertEqual(ordinary, caught.exception.args)
        self.assertTrue(runs)
        self.assertFalse(error_left_pending())
        # The nested calls made their one document; neither list was made,
        # nor the outer document.
        self.assertEqual(["ctor_000_HTMLDocument()"],
                         [c.split(".")[-1] for c in self.kx.calls("ctor_")])
        return runs

    def test_the_answers_of_the_outer_call(self):
        def refused_twice():
            doc = html.HTMLDocument()
            for _ in range(2):
                try:
                    SVGStringList(doc)
                except TypeError:
                    pass

        self.kx.clear_calls()
        refused_twice()
        alone = self.kx.calls("btp_IsAssignable")
        self.assertTrue(alone)
        # The nested calls ask .NET as they do when made alone: they find no
        # answer of the outer call's.
        for asked, _ in self.nested_in_the_messages(refused_twice):
            self.assertEqual(alone, asked)

    def test_an_address_reused(self):
        # The row needs an allocator that hands a freed object's address to
        # the next object of its size, as CPython's own does. The sanitizer
        # build runs the suites on the C library's allocator, so that the
        # sanitizer sees each freed object, and holds freed memory back from
        # reuse: there the row runs in an interpreter of its own on
        # CPython's allocator.
        if os.environ.get("PYTHONMALLOC", "pymalloc") not in ("pymalloc", "pymalloc_debug"):
            env = dict(os.environ, PYTHONMALLOC="pymalloc")
            row = "%s.%s.%s" % (__name__, type(self).__name__, self._testMethodName)
            proc = subprocess.run([sys.executable, "-m", "unittest", row], env=env,
                                  cwd=os.path.dirname(os.path.abspath(__file__)),
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            self.assertEqual(0, proc.returncode, proc.stdout.decode(errors="replace"))
            return
        # A float at the address of a document that a nested call asked
        # about is no wrapper: its bytes never reach .NET.
        for _, outcome in self.nested_in_the_messages(document_at_a_reused_address):
            self.assertEqual([("strings", TypeError), ("transforms", TypeError, True, True)],
                             outcome)


PRELUDE = """
import enum
state = {"outer": 0, "inner": 0, "depth": 0}
result["nested"] = "not reached"

def nested_import():
    state["depth"] = 1
    try:
        import korvex.html
        result["nested"] = None
    except ImportError as e:
        result["nested"] = [type(e).__name__, str(e)]
    finally:
        state["depth"] = 0

def on_enumeration():
    # The outer import has made a score of enumeration classes (and the
    # modules that hold them) when it starts the nested one, which fails
    # after some modules of its own.
    if state["depth"]:
        state["inner"] += 1
        if state["inner"] == 15:
            raise RuntimeError("refused inside the nested import")
    else:
        state["outer"] += 1
        if state["outer"] == 20:
            nested_import()

if sys.version_info >= (3, 11):
    made = enum._simple_enum
    def simple_enum(*args, **kwargs):
        on_enumeration()
        return made(*args, **kwargs)
    enum._simple_enum = simple_enum
else:
    made = enum.IntFlag
    class Meta(type(made)):
        def __call__(cls, *args, **kwargs):
            on_enumeration()
            return made(*args, **kwargs)
    class Flag(made, metaclass=Meta):
        pass
    enum.IntFlag = Flag
"""


class ModuleImport(unittest.TestCase):
    """An import of the module from Python code that runs in the middle of
    its own initialisation is refused; the first import goes on undisturbed
    and makes every module, as an import without the hook does."""

    def test_an_import_hook_imports_the_module_again(self):
        plain, _ = probe_import()
        result, _ = probe_import(prelude=PRELUDE)
        self.assertEqual([{"ok": True, "version": "26.8.0.0"}], result["attempts"])
        self.assertEqual(["ImportError", "the module 'korvex.html' is being initialized: it cannot "
                          "be imported from inside its own initialization"], result["nested"])
        self.assertEqual(plain["modules"], result["modules"])
        self.assertIn("korvex.html.forms", result["modules"])


if __name__ == "__main__":
    unittest.main()
