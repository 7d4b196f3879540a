"""KeyboardInterrupt, SystemExit, MemoryError and RecursionError met on the
module's own error paths reach the caller as themselves: no error of the
module's own is raised over them, none is cleared and none is written as
unraisable. An ordinary exception at the same place keeps its own error
(the chained ImportError, TypeError or BufferError, or .NET's RuntimeError).

Each table gives the place, a way to make Python code raise there, and what
an ordinary exception gives; every row runs with each of the four."""

import builtins
import gc
import importlib
import inspect
import io
import json
import os
import pickle
import re
import struct
import sys
import tempfile
import textwrap
import unittest

import _korvex_gentest as g
import _korvex_runtime_probe as probe
import korvex.html as html
import korvex.html.dom.css as css
import korvex.html.net as net
import korvex.html.rendering as rendering
from korvex.html.converters import Converter
from korvex.html.toolkit.markdown.syntax.parser import MarkdownParser
from korvex_testing import (FATAL, Handle, clean_environment, context_2d, error_left_pending,
                            next_bytecode, raising, run_python, standin, unraisable_reports)

IMPORT_FAILED = "One or more errors occurred while loading the module 'korvex.html' (%d)"
G = html._quibex._generic
GENTEST = "BndNs_Kxs.BndNs_GenTest.BndCs_"
DEPENDENCY = ("Unable to import module dependencies. Cannot import the %s module. The module not "
              "found or errors occurred while initializing it.")


def outcome(call, exc):
    """What call(exc) raised (None when it returned), and the unraisable
    reports made meanwhile."""
    with unraisable_reports() as reports:
        try:
            call(exc)
            caught = None
        except BaseException as e:
            caught = e
    return caught, reports


class Table(unittest.TestCase):
    """Runs each row of ROWS, (name, call, ordinary check), with the four
    exceptions and with an ordinary one."""

    ROWS = []

    def setUp(self):
        self.kx = standin()
        self.kx.reset()

    def test_each_row_hands_back_the_very_exception(self):
        for name, call, _ in self.ROWS:
            for make in FATAL:
                exc = make()
                with self.subTest(name, exc=type(exc).__name__):
                    caught, reports = outcome(call, exc)
                    self.assertIs(exc, caught)
                    self.assertEqual([], reports)
                    self.assertFalse(error_left_pending())

    def test_an_ordinary_exception_keeps_todays_error(self):
        for name, call, check in self.ROWS:
            with self.subTest(name):
                exc = ValueError("plain")
                caught, reports = outcome(call, exc)
                check(self, caught, exc, reports)
                self.assertFalse(error_left_pending())


def chained_onto(kind, text):
    """The check of a `kind` error with `text` whose cause is the exception."""
    def check(case, caught, exc, reports):
        case.assertIs(kind, type(caught))
        case.assertEqual(text, str(caught))
        case.assertIs(exc, caught.__cause__)
        case.assertEqual([], reports)
    return check


def dotnet_error(*fragments, reported=()):
    """The check of .NET's RuntimeError over a failed callback: its text holds
    each fragment; `reported` lists the unraisable reports' beginnings."""
    def check(case, caught, exc, reports):
        case.assertIs(RuntimeError, type(caught))
        text = caught.args[0]
        case.assertTrue(text.startswith("Proxy error(System.Exception): "), text)
        for fragment in fragments:
            case.assertIn(fragment, text)
        case.assertEqual(len(reported), len(reports), reports)
        for beginning, report in zip(reported, reports):
            case.assertIn(beginning, report)
    return check


# ---- start-up ----------------------------------------------------------------

# A fresh interpreter arms one fault, tries the import with each exception,
# then disarms it and imports for real: prints what each attempt raised and
# whether the last import succeeded.
_STARTUP = r'''
import importlib, json, sys
%(arm)s
def chain(e):
    out = []
    while e is not None:
        out.append([type(e).__name__, str(e)])
        e = e.__cause__
    return out
made = [KeyboardInterrupt("pressed"), SystemExit(3), MemoryError("exhausted"),
        RecursionError("too deep"), ValueError("plain")]
attempts = []
for exc in made:
    disarm = arm(exc)
    try:
        import korvex.html
        attempts.append({"ok": True})
    except BaseException as e:
        attempts.append({"type": type(e).__name__, "same": e is exc, "chain": chain(e),
                         "left": sorted(m for m in sys.modules if m.startswith("korvex.html"))})
    finally:
        disarm()
import korvex.html
print("KORVEX-STARTUP " + json.dumps({"attempts": attempts, "version": str(korvex.html.VERSION)}))
'''


# The fault makers below serve in this interpreter and, by their source, in
# the fresh ones.

class Finder:
    """Raises the exception when the import system looks for `name`."""

    def __init__(self, name, exc):
        self.name, self.exc = name, exc

    def find_spec(self, name, path=None, target=None):
        if name == self.name:
            raise self.exc
        return None


class RaisingModule:
    """Stands in for a module whose attribute `name` raises when read."""

    def __init__(self, module, name, exc):
        self.module, self.name, self.exc = module, name, exc

    def __getattr__(self, attribute):
        if attribute == self.name:
            raise self.exc
        return getattr(self.module, attribute)


def attribute_raising(module_name, attribute):
    """The fault: a RaisingModule stands in for the module, in sys.modules and
    as its package's attribute."""
    def arm(exc):
        real = importlib.import_module(module_name)
        package, _, short = module_name.rpartition(".")

        def put(module):
            sys.modules[module_name] = module
            if package:
                setattr(sys.modules[package], short, module)
        put(RaisingModule(real, attribute, exc))
        return lambda: put(real)
    return arm


_FINDER = inspect.getsource(Finder)
_MODULES = inspect.getsource(RaisingModule) + inspect.getsource(attribute_raising)

STARTUP_ROWS = [
    # name, the arming code, the ordinary chain below the start-up error
    ("a sibling's import", _FINDER + '''
def arm(exc):
    finder = Finder("korvex.velpaint", exc)
    sys.meta_path.insert(0, finder)
    return lambda: sys.meta_path.remove(finder)
''', -1009, [["ImportError", DEPENDENCY % "korvex.velpaint"], ["ValueError", "plain"]]),
    ("a sibling's VERSION read", _MODULES + '''
arm = attribute_raising("korvex.velmeta", "VERSION")
''', -1009, [["ImportError", "Unable to import module dependencies. Cannot import the "
              "korvex.velmeta module. The korvex.velmeta module found does not have 'VERSION' "
              "attribute to check version compatibility."]]),
    ("a sibling's capsule read", _MODULES + '''
arm = attribute_raising("korvex.velheap", "_C_APIF")
''', -1008, [["ImportError", "can't import capsule 'korvex.velheap._C_APIF'"],
             ["ValueError", "plain"]]),
    ("a capsule's package import", '''
import builtins
def arm(exc):
    real = builtins.__import__
    def hook(name, *args, **kwargs):
        if name == "korvex":
            raise exc
        return real(name, *args, **kwargs)
    builtins.__import__ = hook
    return lambda: setattr(builtins, "__import__", real)
''', -1009, [["ImportError", "can't import capsule 'korvex.velpaint._C_APITV1_PointF'"],
             ["ValueError", "plain"]]),
    ("an enumeration's creation", '''
import enum
def arm(exc):
    saved = {name: enum.__dict__[name] for name in ("IntFlag", "_simple_enum")
             if name in enum.__dict__}
    def raising(*args, **kwargs):
        raise exc
    enum.IntFlag = raising
    enum.__dict__.pop("_simple_enum", None)
    return lambda: [setattr(enum, name, value) for name, value in saved.items()]
''', -1006, None),
]


class StartUp(unittest.TestCase):
    """Python code that raises during `import korvex.html`: the import fails
    with that exception, leaves no module of its own behind, and a later
    import in the same interpreter succeeds."""

    def run_rows(self):
        for name, arm, code, ordinary in STARTUP_ROWS:
            proc = run_python(_STARTUP % {"arm": textwrap.dedent(arm)}, env=clean_environment())
            lines = [l for l in proc.stdout.splitlines() if l.startswith("KORVEX-STARTUP ")]
            self.assertTrue(lines, "%s: rc=%d\n%s" % (name, proc.returncode, proc.stderr))
            yield name, code, ordinary, json.loads(lines[-1][len("KORVEX-STARTUP "):])

    def test_each_exception_fails_the_import_as_itself(self):
        for name, code, ordinary, result in self.run_rows():
            *fatal, plain = result["attempts"]
            for attempt, expected in zip(fatal, ["KeyboardInterrupt", "SystemExit", "MemoryError",
                                                 "RecursionError"]):
                with self.subTest(name, exc=expected):
                    self.assertEqual(expected, attempt.get("type"), attempt)
                    self.assertTrue(attempt["same"], attempt)
                    self.assertEqual([[expected, attempt["chain"][0][1]]], attempt["chain"])
                    self.assertEqual([], attempt["left"])
            with self.subTest(name, exc="ValueError"):
                chain = plain["chain"]
                self.assertEqual(["ImportError", IMPORT_FAILED % code], chain[0])
                if ordinary is not None:
                    self.assertEqual(ordinary, chain[1:])
                else:
                    self.assertRegex(chain[1][1], r"^Type initialization internal error \(-1013\) <")
                    self.assertEqual(["ValueError", "plain"], chain[-1])
                self.assertEqual([], plain["left"])
            with self.subTest(name, then="imported"):
                self.assertEqual("26.8.0.0", result["version"])


# ---- lazy imports at call time ---------------------------------------------------

def armed(arm, call):
    """A row's call: arm(exc) makes the fault and returns its undoing, and
    call() runs in between."""
    def run(exc):
        disarm = arm(exc)
        try:
            call()
        finally:
            disarm()
    return run


def unimported(module_name):
    """The fault: `module_name` out of sys.modules and its import raising."""
    def arm(exc):
        saved = importlib.import_module(module_name)
        del sys.modules[module_name]
        finder = Finder(module_name, exc)
        sys.meta_path.insert(0, finder)

        def disarm():
            sys.meta_path.remove(finder)
            sys.modules[module_name] = saved
        return disarm
    return arm


def import_hook(module_name):
    """The fault: every import of `module_name` raising, also where no finder
    is asked (os.path, a module already imported)."""
    def arm(exc):
        real = builtins.__import__

        def hook(name, *args, **kwargs):
            if name == module_name:
                raise exc
            return real(name, *args, **kwargs)
        builtins.__import__ = hook
        return lambda: setattr(builtins, "__import__", real)
    return arm


def fill_style(value):
    """An Object property of the 2D context: its converter looks for the
    Decimal, UUID and date types by importing their modules."""
    def call():
        context_2d().fill_style = value
    return call


def unable_to_import(module_name):
    return chained_onto(ImportError, "Unable to import the specified module %s. The module not "
                        "found or errors occurred while initializing it." % module_name)


class LazyImports(Table):
    """Modules a conversion imports at call time, whose import or whose type
    read raises."""

    ROWS = [
        ("uuid's import", armed(unimported("uuid"), fill_style(object())),
         unable_to_import("uuid")),
        ("decimal's import", armed(unimported("decimal"), fill_style(object())),
         unable_to_import("decimal")),
        ("the UUID type's read", armed(attribute_raising("uuid", "UUID"), fill_style(object())),
         chained_onto(ImportError, "Unable to import the specified type UUID from the module "
                      "uuid. The type not found or errors occurred while initializing it.")),
        # The C API's import raised its own ImportError in place of the
        # module's failure; now that failure is raised, an ordinary one too.
        ("datetime's import for its C API", armed(unimported("datetime"), fill_style(object())),
         lambda case, caught, exc, reports: case.assertIs(exc, caught)),
        ("datetime's import for its C API, imported before",
         armed(import_hook("datetime"), fill_style(object())),
         lambda case, caught, exc, reports: case.assertIs(exc, caught)),
        ("os.path's import for the PyInstaller hooks",
         armed(import_hook("os.path"), html.get_pyinstaller_hook_dirs),
         unable_to_import("os.path")),
    ]


# ---- raw I/O callbacks -----------------------------------------------------------

class RawStream(io.RawIOBase):
    """A readable Markdown source; the member `raising` raises the exception,
    once (the finaliser closes the stream again)."""

    def __init__(self, raising, exc):
        self.raising, self.exc = raising, exc
        self.data = io.BytesIO(b"# Title\n")

    def check(self, member):
        if member == self.raising:
            self.raising = None
            raise self.exc

    @property
    def closed(self):
        self.check("closed")
        return False

    def readable(self):
        return True

    def readinto(self, b):
        return self.data.readinto(b)

    def seekable(self):
        self.check("seekable")
        return True

    def seek(self, *args):
        self.check("seek")
        return self.data.seek(*args)

    def tell(self):
        return self.data.tell()

    def close(self):
        self.check("close")


def convert_markdown(raising):
    def call(exc):
        with tempfile.TemporaryDirectory() as folder:
            Converter.convert_markdown(RawStream(raising, exc), "http://base/",
                                       os.path.join(folder, "out.html"))
    return call


class RawIoCallbacks(Table):
    """.NET asks a Python stream whether it is closed and for its length."""

    ROWS = [
        ("closed", convert_markdown("closed"),
         dotnet_error("TypeError: An error occurred while checking if the stream is closed")),
        ("seekable", convert_markdown("seekable"),
         dotnet_error("TypeError: While calculating the length of the stream, an error occurred.")),
        ("seek", convert_markdown("seek"),
         dotnet_error("TypeError: While calculating the length of the stream, an error occurred.")),
    ]


class RawIoClose(unittest.TestCase):
    """.NET learns nothing of a failed close(): an interrupt in it is kept as
    one .NET swallowed, not reported as unraisable."""

    def setUp(self):
        standin().reset()

    def close(self, stream):
        with unraisable_reports() as reports:
            try:
                probe.drive("stream", stream, "stream.close")
                next_bytecode()
                caught = None
            except BaseException as e:
                caught = e
        return caught, reports

    def test_an_interrupt_arrives_after_the_call(self):
        stream = RawStream("close", KeyboardInterrupt("pressed"))
        caught, reports = self.close(stream)
        self.assertIsInstance(caught, KeyboardInterrupt)
        self.assertEqual([], reports)

    def test_the_others_are_not_reported_as_unraisable(self):
        for make in FATAL[1:]:
            exc = make()
            with self.subTest(exc=type(exc).__name__):
                stream = RawStream("close", exc)
                self.assertEqual((None, []), self.close(stream))

    def test_an_ordinary_failure_is_still_reported(self):
        stream = RawStream("close", ValueError("plain"))
        caught, reports = self.close(stream)
        self.assertIsNone(caught)
        self.assertEqual(1, len(reports), reports)
        self.assertIn("ValueError", reports[0])


# ---- lent buffers -------------------------------------------------------------------

def keep_export(b):
    """An export of the lent buffer that outlives the call and that no
    memoryview release can end."""
    if hasattr(pickle, "PickleBuffer"):
        return pickle.PickleBuffer(b)
    return struct.iter_unpack("B", b)


class KeepingStream(io.RawIOBase):
    """readinto() keeps an export of the lent buffer, then returns what
    then() does."""

    def __init__(self, then):
        self.then = then
        self.kept = []

    def readable(self):
        return True

    def readinto(self, b):
        self.kept.append(keep_export(b))
        return self.then()


def parse_with_gc_raising(exc):
    """readinto() keeps an export and returns; the memoryviews' look-up
    then raises the exception."""
    undo = []

    def then():
        undo.append(attribute_raising("gc", "get_referrers")(exc))
        return 0
    try:
        MarkdownParser().parse(KeepingStream(then))
    finally:
        for disarm in undo:
            disarm()


def parse_with_a_second_interrupt(exc):
    """readinto() keeps an export and raises the exception; the memoryviews'
    look-up on the way out then raises a second one of the four."""
    second = KeyboardInterrupt("second")
    undo = []

    def then():
        undo.append(attribute_raising("gc", "get_referrers")(second))
        raise exc
    try:
        MarkdownParser().parse(KeepingStream(then))
    except KeyboardInterrupt as e:
        if e is second:
            raise SecondStood(e)
        raise
    finally:
        for disarm in undo:
            disarm()


class SecondStood(Exception):
    """The call ended with the second interrupt (as its `args[0]`)."""


class RaisingBuffer:
    """A buffer exporter (3.12: __buffer__) whose export raises."""

    def __init__(self, exc):
        self.exc = exc

    def __buffer__(self, flags):
        raise self.exc


def stream_write(exc):
    stream = probe.wrap(standin().new_stream(b""), html._quibex._interop._StreamWrapper)
    stream.write(RaisingBuffer(exc))


class LentBuffers(Table):
    """.NET memory lent to Python for the length of a callback."""

    ROWS = [
        ("an export kept past a failed readinto",
         lambda exc: MarkdownParser().parse(KeepingStream(raising(exc))),
         dotnet_error("BufferError: a buffer over .NET memory is still held after the call")),
        ("the memoryviews' look-up", parse_with_gc_raising,
         dotnet_error("BufferError: a buffer over .NET memory is still held after the call")),
        # The call was ending with one of the four: it stands over the second.
        # An ordinary failure gives way to the second.
        ("a second interrupt in the memoryviews' look-up", parse_with_a_second_interrupt,
         lambda case, caught, exc, reports: case.assertEqual(
             (SecondStood, [], "second"), (type(caught), reports, str(caught.args[0])))),
    ]
    if sys.version_info >= (3, 12):
        ROWS += [
            ("a byte[] argument's export", lambda exc: net.ByteArrayContent(RaisingBuffer(exc)),
             lambda case, caught, exc, reports: case.assertEqual(
                 (BufferError, "can't get internal buffer"), (type(caught), str(caught)))),
            ("a stream write's export", stream_write,
             lambda case, caught, exc, reports: case.assertEqual(
                 (TypeError, "write argument must be bytes-like object, not 'RaisingBuffer'"),
                 (type(caught), str(caught)))),
        ]


# ---- the error bridge ----------------------------------------------------------------

class Walked:
    """An iterable a CSS value list walks, whose __iter__ raises ValueError:
    an ordinary callback failure, which .NET receives as text."""

    error = ValueError

    def __iter__(self):
        raise self.error("walked")


class NameMeta(type):
    """A class whose name read raises `raising` while it is set."""

    raising = None

    def __getattribute__(cls, name):
        if name == "__qualname__" and NameMeta.raising is not None:
            raise NameMeta.raising
        return super().__getattribute__(name)


class Odd(ValueError, metaclass=NameMeta):
    pass


class WalkedOdd(Walked):
    error = Odd


def format_exception_raising(exc):
    def profile(frame, event, arg):
        if event == "call" and frame.f_code.co_name == "format_exception":
            sys.setprofile(None)
            raise exc
    sys.setprofile(profile)
    return lambda: sys.setprofile(None)


def name_read_raising(exc):
    # The traceback module fails plainly: the short text reads the type's name.
    undo = import_hook("traceback")(ImportError("no traceback"))
    NameMeta.raising = exc

    def disarm():
        NameMeta.raising = None
        undo()
    return disarm


def walking(walked):
    return lambda: css.CSSValueList(walked())


class ErrorBridge(Table):
    """An exception raised while an ordinary callback failure is turned into
    text for .NET."""

    ROWS = [
        ("traceback's import", armed(import_hook("traceback"), walking(Walked)),
         dotnet_error("ValueError: walked", reported=["ValueError"])),
        ("traceback.format_exception", armed(format_exception_raising, walking(Walked)),
         dotnet_error("ValueError: walked", reported=["ValueError"])),
        ("the type's name for the short text", armed(name_read_raising, walking(WalkedOdd)),
         dotnet_error("Odd'>: walked", reported=["ImportError"])),
    ]


# ---- conversions ----------------------------------------------------------------------

class Colliding:
    """A member planted in a class's own interface set: it hashes as
    `interface` does, and comparing it raises the exception (None: it
    differs)."""

    def __init__(self, interface, exc):
        self.interface, self.exc = interface, exc

    def __hash__(self):
        return hash(self.interface)

    def __eq__(self, other):
        if self.exc is None:
            return False
        raise self.exc


def render_to_a_document(exc):
    # The document is no IDevice: the converter asks its class's set whether
    # it lists IDevice, and the set compares the planted member.
    interfaces = vars(html.HTMLDocument)["_additional_interfaces"]
    planted = Colliding(rendering.IDevice, exc)
    interfaces.add(planted)
    try:
        html.HTMLDocument().render_to(html.HTMLDocument())
    finally:
        interfaces.discard(planted)


class OneItem:
    """A sized sequence of one item."""

    def __len__(self):
        return 1

    def __getitem__(self, i):
        if i:
            raise IndexError(i)
        return "x"


def marked(exc):
    """A class whose own dictionary holds a key equal to the host marker's
    name: a str whose comparison raises the exception."""
    class Key(str):
        __hash__ = str.__hash__

        def __eq__(self, other):
            raise exc
    return type("Marked", (OneItem,), {Key("_korvex_clr_host"): None})


def compare_with_marked(exc):
    if html.HTMLDocument() == marked(exc)():
        raise AssertionError("equal")


def answering(expected, call):
    """A row's call: call(marked object) must answer `expected`, given as
    a text."""
    def run(exc):
        answer = call(marked(exc)())
        if str(answer) != expected:
            raise AssertionError(answer)
    return run


NO_CAST = "<CastOpResult status=0 value=None>"


def a_list():
    kx = standin()
    return kx.to_python(kx.new_list("List", ["a"]))


def transform_points(points):
    import korvex.html.drawing as drawing
    kx = standin()
    matrix = probe.wrap(kx.new_generic_object("Korvex.Html.Drawing.IMatrix"), drawing.IMatrix)
    return matrix.transform_points(points)


def assign_slice(points):
    items = a_list()
    items[0:1] = points
    return list(items)


def returned(case, caught, exc, reports):
    case.assertEqual((None, []), (caught, reports))


def result_through_implicit_set(cls, interface, entry, declared, method):
    """A result of the declared type `declared` whose object is of the
    registered class `cls`: the converter asks whether `cls` lists
    `interface` implicitly, and a planted member answers first. method()
    gives the call, which must return a wrapper of `declared` where the set
    fails plainly, and leave no handle behind either way."""
    def run(exc):
        kx = standin()
        interfaces = vars(cls)["_implicit_interfaces"]
        members = list(interfaces)
        planted = Colliding(interface, None)
        # Into a cleared table first: a look-up meets it first.
        interfaces.clear()
        interfaces.add(planted)
        interfaces.update(members)
        planted.exc = exc
        call = method()
        gc.collect()
        live = kx.live_handles()
        try:
            kx.queue(entry[0], entry[1], Handle(kx.new_object("Kxs.GenTest.Widget")))
            got = type(call())
            if got is not declared:
                raise AssertionError(got)
        finally:
            interfaces.clear()
            interfaces.update(members)
            gc.collect()
            if kx.live_handles() != live:
                raise AssertionError("a handle was left")
    return run


class RaisingIndex:

    def __init__(self, exc):
        self.exc = exc

    def __index__(self):
        raise self.exc


class Conversions(Table):
    """.NET reads an integer through the object's __index__; an argument's
    converter looks for the host marker in its class's own dictionary, or
    asks whether its class lists an interface."""

    ROWS = [
        ("__index__", lambda exc: probe.read_as(6, RaisingIndex(exc)),
         dotnet_error("TypeError: can't build integer value from 'RaisingIndex'")),
        # One overload of many: a refusal goes on to the next.
        ("a class argument's host marker",
         lambda exc: Converter.convert_html(marked(exc)(), "out.pdf"),
         lambda case, caught, exc, reports: case.assertEqual(
             (TypeError, "can't build HTMLDocument value from 'Marked'", []),
             (type(caught), caught.args[0][0], reports))),
        ("a lone overload's class argument",
         lambda exc: html.HTMLDocument().append_child(marked(exc)()),
         lambda case, caught, exc, reports: case.assertEqual(
             (TypeError, "can't build Node value from 'Marked'", []),
             (type(caught), str(caught), reports))),
        ("an object argument's host marker", lambda exc: fill_style(marked(exc)())(),
         lambda case, caught, exc, reports: case.assertEqual(
             (TypeError, "unknown variant type", []), (type(caught), str(caught), reports))),
        ("the host marker of =='s other operand", compare_with_marked, returned),
        ("the host marker of a class's cast", answering(NO_CAST, html.HTMLElement._cast_to),
         returned),
        ("the host marker of an interface's cast",
         answering(NO_CAST, lambda o: rendering.IDevice._cast_as(o)), returned),
        # A class casts with the handle alone; an interface asks with the variant.
        ("the host marker of a class's _cast_as", answering(NO_CAST, html.HTMLElement._cast_as),
         returned),
        ("the host marker of _is_assignable", answering("False", html.HTMLElement._is_assignable),
         returned),
        ("the host marker of an interface's _is_assignable",
         answering("False", rendering.IDevice._is_assignable), returned),
        ("the host marker of an enumeration's cast", answering(NO_CAST, html.Sandbox._cast_to),
         returned),
        ("the host marker of an enumeration's _cast_as",
         answering(NO_CAST, html.Sandbox._cast_as), returned),
        ("the host marker of an enumeration's _is_assignable",
         answering("False", html.Sandbox._is_assignable), returned),
        ("the host marker of an array .NET writes into",
         lambda exc: transform_points(marked(exc)()),
         lambda case, caught, exc, reports: case.assertEqual(
             (TypeError, "can't build Array value from 'Marked'"), (type(caught), str(caught)))),
        ("the host marker of a list's extension", answering("None", lambda o: a_list().extend(o)),
         returned),
        ("the host marker of a slice's new items", answering("['x']", assign_slice), returned),
        ("an interface result's implicit interfaces", result_through_implicit_set(
            g.Widget, g.IGadget, (GENTEST + "Widget_7E572001", "call_000_Peer"), g.IGadget,
            lambda: g.Widget().peer), returned),
        ("a generic result's implicit interfaces", result_through_implicit_set(
            g.Widget, G._IterableWrapper_CBE911FC, (GENTEST + "Bags_7E57200C",
                                                   "call_000_StringEnumerable"),
            G._IterableWrapper_CBE911FC, lambda: g.Bags.string_enumerable), returned),
        ("an interface set's look-up", render_to_a_document,
         lambda case, caught, exc, reports: case.assertEqual(
             (TypeError, "can't build IDevice value from 'korvex.html.HTMLDocument'"),
             (type(caught), str(caught)))),
    ]


del Table

if __name__ == "__main__":
    unittest.main()
