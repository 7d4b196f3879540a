"""Helpers shared by the Python suites: the stand-in's control interface and
subprocesses that import the module under a chosen environment."""

import contextlib
import ctypes
import gc
import io
import json
import os
import struct
import subprocess
import sys
import textwrap
import unittest
import uuid

STANDIN_DIR = os.environ.get("KORVEX_STANDIN_DIR", "")
# The tables the generator wrote for this build.
GEN_DIR = os.environ.get("KORVEX_GEN_DIR", "")
RUNTIME_ROOT = os.path.join(STANDIN_DIR, "runtime")
RUNTIME_DIR = os.path.join(RUNTIME_ROOT, "netcore8.0")
ASSEMBLY_ROOT = os.path.join(STANDIN_DIR, "assemblies")
VELHOST = os.path.join(RUNTIME_DIR, "libkorvex.embed.velhost.so")
CORECLR = os.path.join(RUNTIME_DIR, "libcoreclr.so")
FAULTS_DIR = os.path.join(STANDIN_DIR, "faults")

# The build the suites run against (the launcher names its package folder),
# and this interpreter's launcher in it.
BUILD_DIR = os.path.dirname(os.environ.get("KORVEX_BUILD_PKG", ""))
LAUNCHER = os.path.join(BUILD_DIR, "bin", "python%d.%d" % sys.version_info[:2])

# The folder of these helpers, and the source tree: the generator, the API
# description and the element table.
HELPERS_DIR = os.path.dirname(os.path.abspath(__file__))
SOURCE_ROOT = os.path.join(HELPERS_DIR, "..", "..")
BINDGEN = os.path.join(SOURCE_ROOT, "tools", "bindgen", "bindgen.py")
API_DIR = os.path.join(SOURCE_ROOT, "api")
ELEMENTS = os.path.join(SOURCE_ROOT, "generic", "elements.py")

# Variables through which the stand-in's faults are switched on.
STANDIN_VARIABLES = (
    "KORVEX_STANDIN_LOAD_FAIL",
    "KORVEX_STANDIN_INIT_RC",
    "KORVEX_STANDIN_REFUSE",
    "KORVEX_STANDIN_REPORT_SHUTDOWN",
    "KORVEX_STANDIN_SIBLING_velheap",
    "KORVEX_STANDIN_SIBLING_velpaint",
    "KORVEX_STANDIN_SIBLING_velmeta",
    "KORVEX_STANDIN_SIBLING_velbase",
    "COREHOST_TRACE",
)


def _declare(lib, name, restype, *argtypes):
    fn = getattr(lib, name)
    fn.restype = restype
    fn.argtypes = list(argtypes)


class Standin:
    """The control interface of the stand-in runtime (already loaded by the
    module's import). Calls keep the GIL, so callbacks into Python work and
    a Python error left pending by the stand-in is raised on return."""

    def __init__(self):
        lib = ctypes.PyDLL(CORECLR)
        p, s, i32, i64 = ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int32, ctypes.c_int64
        _declare(lib, "kxs_reset", None)
        _declare(lib, "kxs_call_log", s)
        _declare(lib, "kxs_clear_call_log", None)
        _declare(lib, "kxs_raise_on", None, s, s, s, s)
        _declare(lib, "kxs_refuse_binding", None, s, s)
        _declare(lib, "kxs_live_handles", i64)
        _declare(lib, "kxs_domain_initialized", ctypes.c_int)
        _declare(lib, "kxs_services_initialized", ctypes.c_int)
        _declare(lib, "kxs_callbacks_received", s)
        _declare(lib, "kxs_domain_property", s, s)
        _declare(lib, "kxs_raise_now", None, s, s)
        _declare(lib, "kxs_build_string", ctypes.py_object, ctypes.POINTER(ctypes.c_uint16), i32)
        _declare(lib, "kxs_build_unraisable_string", p, ctypes.POINTER(ctypes.c_uint16), i32)
        _declare(lib, "kxs_build_bytes", ctypes.py_object, ctypes.c_char_p, i32)
        _declare(lib, "kxs_u16_roundtrip", s, s)
        _declare(lib, "kxs_py_none", ctypes.py_object)
        _declare(lib, "kxs_binding_log", s)
        _declare(lib, "kxs_script_status", None, s, s, i64, ctypes.c_int)
        _declare(lib, "kxs_define_type", i64, s, s, s, ctypes.c_int)
        _declare(lib, "kxs_type_id", i64, s)
        _declare(lib, "kxs_new_object", p, s, i32, s, i64)
        _declare(lib, "kxs_new_struct", p, s, i32, s, i64)
        _declare(lib, "kxs_share_handle", p, p)
        _declare(lib, "kxs_release_handle", None, p)
        _declare(lib, "kxs_handle_type_name", s, p)
        _declare(lib, "kxs_disposed_count", ctypes.c_int, p)
        _declare(lib, "kxs_handle_is_struct", ctypes.c_int, p)
        _declare(lib, "kxs_last_echo", s)
        _declare(lib, "kxs_queue_int", None, s, s, i64)
        _declare(lib, "kxs_queue_float", None, s, s, ctypes.c_double)
        _declare(lib, "kxs_queue_string", None, s, s, s)
        _declare(lib, "kxs_queue_null", None, s, s)
        _declare(lib, "kxs_queue_handle", None, s, s, p)
        _declare(lib, "kxs_queue_datetime", None, s, s, i64, i64)
        _declare(lib, "kxs_set_static_int", None, s, s, i64)
        _declare(lib, "kxs_clear_queued", None)
        _declare(lib, "kxs_new_generic_object", p, s)
        _declare(lib, "kxs_new_list", p, s, ctypes.py_object)
        _declare(lib, "kxs_collection_options", None, p, ctypes.c_int, ctypes.c_int)
        _declare(lib, "kxs_new_stream", p, s, i32, i32, i32)
        _declare(lib, "kxs_py_refs_held", i64)
        _declare(lib, "kxs_to_python", ctypes.py_object, p)
        _declare(lib, "kxs_gn_new", p, s, s)
        _declare(lib, "kxs_gn_add_text", None, p, s)
        _declare(lib, "kxs_gn_add_handle", None, p, p)
        _declare(lib, "kxs_gn_add_number", None, p, ctypes.c_double)
        _declare(lib, "kxs_gn_add_color", None, p, ctypes.c_uint32)
        _declare(lib, "kxs_gn_add_python", None, p, ctypes.py_object)
        _declare(lib, "kxs_gn_items", s, p)
        _declare(lib, "kxs_gn_set_length_skew", None, p, i32)
        _declare(lib, "kxs_gn_reserved", i32, p)
        _declare(lib, "kxs_gn_read", s, s, s, ctypes.py_object, i32)
        _declare(lib, "kxs_gn_store", s, s, s, ctypes.py_object, i32, s, p, p)
        self.lib = lib

    def reset(self):
        self.lib.kxs_reset()
        self.lib.kxs_clear_queued()

    def queue(self, cls, method, value):
        """The next call of the entry point returns `value` (int, float, str,
        None, or a Handle of new_object, which the queue takes over)."""
        c, m = cls.encode(), method.encode()
        if value is None:
            self.lib.kxs_queue_null(c, m)
        elif isinstance(value, Handle):
            self.lib.kxs_queue_handle(c, m, value.value)
        elif isinstance(value, float):
            self.lib.kxs_queue_float(c, m, value)
        elif isinstance(value, str):
            self.lib.kxs_queue_string(c, m, value.encode())
        else:
            self.lib.kxs_queue_int(c, m, value)

    def gn_new(self, tag, what, items=()):
        """A new generic collection of the element tag holding `items`: str
        or None (text), Handle (an object handle, taken over), float or int
        (numbers), ("color", argb), or ("python", object)."""
        h = self.lib.kxs_gn_new(tag.encode(), what.encode())
        for item in items:
            if item is None or isinstance(item, str):
                self.lib.kxs_gn_add_text(h, None if item is None else item.encode())
            elif isinstance(item, Handle):
                self.lib.kxs_gn_add_handle(h, item.value)
            elif isinstance(item, tuple) and item[0] == "color":
                self.lib.kxs_gn_add_color(h, item[1])
            elif isinstance(item, tuple) and item[0] == "python":
                self.lib.kxs_gn_add_python(h, item[1])
            else:
                self.lib.kxs_gn_add_number(h, float(item))
        return h

    def gn_items(self, handle):
        return self.lib.kxs_gn_items(handle).decode()

    def gn_read(self, tag, shape, container, index=0):
        return self.lib.kxs_gn_read(tag.encode(), shape.encode(), container, index).decode()

    def gn_store(self, tag, op, container, index=0, text=None, handle=None, python=None):
        return self.lib.kxs_gn_store(tag.encode(), op.encode(), container, index,
                                     None if text is None else text.encode(), handle,
                                     None if python is None else id(python)).decode()

    def last_echo(self):
        """What the last echo entry point received, as .NET decoded it."""
        return self.lib.kxs_last_echo().decode()

    def live_handles(self):
        return self.lib.kxs_live_handles()

    def calls(self, fragment=None):
        """The call log since the last clear, optionally only the entries
        that contain `fragment`."""
        return [c for c in self.call_log() if fragment is None or fragment in c]

    def clear_calls(self):
        self.lib.kxs_clear_call_log()

    def new_object(self, type_name, hash_code=0, text=None, key=0):
        return self.lib.kxs_new_object(type_name.encode(), hash_code,
                                       None if text is None else text.encode(), key)

    def new_struct(self, type_name, hash_code=0, text=None, key=0):
        return self.lib.kxs_new_struct(type_name.encode(), hash_code,
                                       None if text is None else text.encode(), key)

    def new_list(self, kind, items):
        """A handle of a .NET collection of `kind` ("List", "ArrayList", "Array",
        "Collection", "CollectionBase", "ReadOnlyCollectionBase") holding `items`."""
        return self.lib.kxs_new_list(kind.encode(), list(items))

    def collection_options(self, handle, detect_modification=True, enumeration_skew=0):
        self.lib.kxs_collection_options(handle, int(detect_modification), enumeration_skew)

    NOT_SEEKABLE, NOT_READABLE, NOT_WRITABLE = 1, 2, 4

    def new_stream(self, data=b"", flags=0, max_read=0):
        """A handle of a .NET memory stream over a copy of `data`; `max_read`
        caps what one Read stores."""
        return self.lib.kxs_new_stream(bytes(data), len(data), flags, max_read)

    def py_refs_held(self):
        """References to Python objects that .NET-side collections hold."""
        return self.lib.kxs_py_refs_held()

    def to_python(self, handle):
        """What .NET hands Python for the object (the handle is taken over)."""
        return self.lib.kxs_to_python(handle)

    def handle_type_name(self, handle):
        """The .NET type name of the object behind a handle."""
        return self.lib.kxs_handle_type_name(handle).decode()

    def new_generic_object(self, type_name):
        """A handle of a new object of a generated type, made as its
        constructors make it."""
        return self.lib.kxs_new_generic_object(type_name.encode())

    def define_type(self, name, base="System.Object", interfaces=(), value_type=False):
        return self.lib.kxs_define_type(name.encode(), base.encode(),
                                        ",".join(interfaces).encode(), int(value_type))

    def type_id(self, name):
        return self.lib.kxs_type_id(name.encode())

    def raise_on(self, cls, method, kind, message):
        self.lib.kxs_raise_on(cls.encode(), method.encode(), kind.encode(), message.encode())

    def script_status(self, cls, method, status, null_out=False):
        self.lib.kxs_script_status(cls.encode(), method.encode(), status, int(null_out))

    def call_log(self, errors="strict"):
        """The logged calls, one a line. The lines are split at "\n" only:
        the log escapes an argument's control characters, not the other
        characters that str.splitlines() takes for line ends (U+2028,
        U+2029)."""
        return log_lines(self.lib.kxs_call_log().decode("utf-8", errors))

    @staticmethod
    def utf16_units(text_or_units):
        if isinstance(text_or_units, str):
            data = text_or_units.encode("utf-16-le", "surrogatepass")
            units = [int.from_bytes(data[k:k + 2], "little") for k in range(0, len(data), 2)]
        else:
            units = list(text_or_units)
        return (ctypes.c_uint16 * max(len(units), 1))(*units), len(units)

    def build_string(self, text_or_units):
        array, n = self.utf16_units(text_or_units)
        return self.lib.kxs_build_string(array, n)

    def build_unraisable_string(self, text_or_units):
        array, n = self.utf16_units(text_or_units)
        return self.lib.kxs_build_unraisable_string(array, n)


def log_lines(text):
    """The lines of one of the stand-in's logs: each ends with "\n"."""
    return [line for line in text.split("\n") if line]


class Handle:
    """A .NET handle held by a test, to queue as a result."""

    def __init__(self, value):
        self.value = value


_standin = None


class HandleCase(unittest.TestCase):
    """A test that starts from a reset stand-in and ends with as many live
    .NET handles, and as many Python objects held by .NET, as it started
    with."""

    def setUp(self):
        self.kx = standin()
        self.kx.reset()
        gc.collect()
        self.live = self.kx.live_handles()
        self.held = self.kx.py_refs_held()

    def tearDown(self):
        gc.collect()
        self.assertEqual(self.live, self.kx.live_handles())
        self.assertEqual(self.held, self.kx.py_refs_held())

    def minted(self, net_name, py_type):
        """A fresh object of the .NET type `net_name`, wrapped as `py_type`."""
        import _korvex_runtime_probe as probe
        return probe.wrap(self.kx.new_generic_object(net_name), py_type)

    def calls(self, cls):
        """The logged calls of the interop class `cls`, without its name."""
        return [c[len(cls) + 1:] for c in self.kx.calls(cls + ".")]

    def entries(self, cls):
        """The entry points of `cls` reached since the last clear."""
        return [c.split("(")[0] for c in self.calls(cls)]

    def assertRefusedBeforeCall(self, rows, reached="call_"):
        """Each (call, exception type, message): the call raises it with that
        one argument, and no logged call containing `reached` happens."""
        for call, error, message in rows:
            with self.subTest(message=message):
                self.kx.clear_calls()
                with self.assertRaises(error) as caught:
                    call()
                self.assertEqual((message,), caught.exception.args)
                self.assertEqual([], self.kx.calls(reached))

    def group_failures(self, call):
        """The one message of the TypeError an overload group raises for the
        call, which reaches no entry point."""
        self.kx.clear_calls()
        with self.assertRaises(TypeError) as caught:
            call()
        self.assertEqual(1, len(caught.exception.args))
        self.assertEqual([], self.kx.calls("call_"))
        return caught.exception.args[0]



class TreeCase(HandleCase):
    """A test on a small document: `tree()` builds it and returns the
    document and one element of it; the handles it holds are the test's
    starting count and its calls are not logged."""

    def setUp(self):
        super().setUp()
        self.doc, self.p = self.tree()
        self.live = self.kx.live_handles()
        self.kx.clear_calls()


def context_2d():
    """The 2D context of a canvas element of a new document."""
    import korvex.html as html
    canvas = html.HTMLCanvasElement._cast_to(html.HTMLDocument().create_element("canvas")).value
    return canvas.get_context("2d")


def standin():
    global _standin
    if _standin is None:
        import korvex.html  # noqa: F401  (starts the stand-in runtime)
        _standin = Standin()
    return _standin


class EchoCase(HandleCase):
    """Round trips through the stand-in's echo entry points (probe.echo):
    what .NET received and what came back, or the converter's refusal."""

    ECHO = "Kxs.Test.Echo"

    def assertEcho(self, kind, value, received, result):
        import _korvex_runtime_probe as probe
        back = probe.echo(kind, value)
        self.assertEqual(received, self.kx.last_echo())
        self.assertEqual(result, back)
        return back

    def assertRefused(self, kind, value, error, message=None):
        """Refused by the converter: .NET is not called."""
        import _korvex_runtime_probe as probe
        self.kx.clear_calls()
        with self.assertRaises(error) as caught:
            probe.echo(kind, value)
        if message is not None:
            self.assertEqual((message,), caught.exception.args)
        self.assertEqual([], self.kx.calls(self.ECHO))
        return caught.exception


# A script run in a subprocess: imports the module and reports, as JSON on
# the last line of its output, the outcome, the exception chain and what of
# the platform was touched.
_IMPORT_PROBE = r'''
import ctypes, json, os, sys
result = {}
def platform_state():
    state = {}
    try:
        velhost = ctypes.CDLL(os.environ["KORVEX_PROBE_VELHOST"], mode=os.RTLD_NOLOAD | os.RTLD_NOW)
        velhost.kxs_velhost_calls.restype = ctypes.c_char_p
        state["velhost_calls"] = velhost.kxs_velhost_calls().decode()
    except OSError:
        state["velhost_calls"] = None
    try:
        clr = ctypes.CDLL(os.environ["KORVEX_PROBE_CORECLR"], mode=os.RTLD_NOLOAD | os.RTLD_NOW)
        clr.kxs_callbacks_received.restype = ctypes.c_char_p
        state["callbacks"] = clr.kxs_callbacks_received().decode()
        state["services_initialized"] = bool(clr.kxs_services_initialized())
    except OSError:
        state["callbacks"] = None
        state["services_initialized"] = False
    state["modules"] = sorted(m for m in sys.modules if m.startswith("korvex") and sys.modules[m] is not None)
    return state
def chain(e):
    out = []
    while e is not None:
        out.append([type(e).__name__, str(e), e.__context__ is e.__cause__])
        e = e.__cause__
    return out
%(prelude)s
attempts = []
for _ in range(%(attempts)d):
    try:
        import korvex.html
        attempts.append({"ok": True, "version": str(korvex.html.VERSION)})
    except ImportError as e:
        attempts.append({"ok": False, "chain": chain(e)})
result["attempts"] = attempts
result.update(platform_state())
print("KORVEX-PROBE " + json.dumps(result))
'''


def clean_environment(**changes):
    env = dict(os.environ)
    for name in STANDIN_VARIABLES:
        env.pop(name, None)
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = str(value)
    env["KORVEX_PROBE_VELHOST"] = VELHOST
    env["KORVEX_PROBE_CORECLR"] = CORECLR
    # The interpreter it is for imports these helpers too, wherever the suite
    # was started from (the launcher puts only the build's package on the path).
    path = [p for p in env.get("PYTHONPATH", "").split(os.pathsep) if p]
    if HELPERS_DIR not in path:
        env["PYTHONPATH"] = os.pathsep.join(path + [HELPERS_DIR])
    return env


def markdown_written(node):
    """What a Markdown writer over a Python stream gets from node.write_to."""
    import io
    import korvex.html.toolkit.markdown.syntax as syntax
    out = io.BytesIO()
    with syntax.MarkdownTextWriter(out) as writer:
        node.write_to(writer)
    return out.getvalue().decode("utf-8")


class MarkdownTreeCase(HandleCase):
    """A test on an empty Markdown syntax tree (`tree`) and its factory
    (`factory`); the handles they hold are the test's starting count."""

    def setUp(self):
        super().setUp()
        import korvex.html.toolkit.markdown.syntax as syntax
        self.tree = syntax.MarkdownSyntaxTree()
        self.factory = self.tree.syntax_factory
        self.live = self.kx.live_handles()

    written = staticmethod(markdown_written)

    def token(self, what="*"):
        """A token of the text `what`, made by the factory."""
        import korvex.html.toolkit.markdown.syntax.text as text
        return self.factory.token(text.SourceText.from_address(what))

    def landed(self, cls, call):
        """The entry points of `cls` that the call reached (a .NET refusal
        of what the stand-in was handed is fine here)."""
        self.kx.clear_calls()
        try:
            call()
        except RuntimeError:
            pass
        return self.calls(cls)


def run_python(code, env=None, timeout=120, text=True):
    return subprocess.run([sys.executable, "-c", code], env=env or clean_environment(),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          universal_newlines=text, timeout=timeout)


def run_example(name, directory=None):
    """Runs the example script examples/<name> in a fresh interpreter (in
    `directory`, where given) and returns what it printed; an example that
    fails fails the test."""
    with open(os.path.join(SOURCE_ROOT, "examples", name)) as f:
        prelude = "import os; os.chdir(%r)\n" % directory if directory else ""
        proc = run_python(prelude + f.read())
    if proc.returncode != 0:
        raise AssertionError("examples/%s failed (rc=%d)\n%s" % (name, proc.returncode, proc.stderr))
    return proc.stdout


def probe_import(env=None, prelude="", attempts=1):
    """Imports korvex.html in a fresh interpreter; returns (result, process)."""
    code = _IMPORT_PROBE % {"prelude": textwrap.dedent(prelude), "attempts": attempts}
    proc = run_python(code, env=env)
    lines = [l for l in proc.stdout.splitlines() if l.startswith("KORVEX-PROBE ")]
    if proc.returncode != 0 or not lines:
        raise AssertionError("probe failed (rc=%d)\nstdout:\n%s\nstderr:\n%s"
                             % (proc.returncode, proc.stdout, proc.stderr))
    return json.loads(lines[-1][len("KORVEX-PROBE "):]), proc


def check_init_failure(case, fault, text, gone):
    """Imports korvex.html in a fresh interpreter with the initialisation
    step `fault` ("<code>:<subject>") failing: the import fails with the
    root's ImportError, chained onto the step's `text`, chained onto the
    injected failure, and the module `gone` is not left importable."""
    result, _ = probe_import(clean_environment(KORVEX_INIT_FAULT=fault))
    chain = result["attempts"][0]["chain"]
    case.assertEqual(["ImportError", "One or more errors occurred while loading the "
                      "module 'korvex.html' (-1006)"], chain[0][:2])
    case.assertEqual(["ImportError", text], chain[1][:2])
    case.assertEqual(["RuntimeError", "injected failure"], chain[-1][:2])
    case.assertNotIn(gone, result["modules"])


_pending = ctypes.pythonapi.PyErr_Occurred
_pending.restype = ctypes.c_void_p
_pending.argtypes = []


def error_left_pending():
    """False, or the exception a call left set although it returned."""
    # ctypes.pythonapi keeps the GIL and raises what is pending on return.
    try:
        return bool(_pending())
    except BaseException as e:
        return "%s: %s" % (type(e).__name__, e)


# The exceptions that reach the caller as themselves wherever Python code
# raises them, as factories (each row of a test raises a new one).
FATAL = [lambda: KeyboardInterrupt("pressed"), lambda: SystemExit(3),
         lambda: MemoryError("exhausted"), lambda: RecursionError("too deep")]


def raising(exc):
    """A callable that raises exc: the Python code .NET calls back."""
    def callback(*args):
        raise exc
    return callback


def next_bytecode():
    """Python code after a call: where an interrupt raised as after a signal
    arrives at the latest."""
    return None


# Before sys.unraisablehook (3.8) the interpreter writes each unraisable
# report to sys.stderr, beginning with this line.
UNRAISABLE_MARK = "Exception ignored in"


@contextlib.contextmanager
def unraisable_reports():
    """The unraisable reports made inside, as a list filled when the block
    ends: "<type name>: <text>" of each exception, or, before 3.8, each whole
    report as the interpreter wrote it to stderr (what stderr got besides
    goes on to it)."""
    reports = []
    if hasattr(sys, "unraisablehook"):
        def hook(record):
            reports.append("%s: %s" % (getattr(record.exc_type, "__name__", record.exc_type),
                                       record.exc_value))
        saved, sys.unraisablehook = sys.unraisablehook, hook
        try:
            yield reports
        finally:
            sys.unraisablehook = saved
        return
    saved, sys.stderr = sys.stderr, io.StringIO()
    try:
        yield reports
    finally:
        text, sys.stderr = sys.stderr.getvalue(), saved
        head, _, rest = text.partition(UNRAISABLE_MARK)
        saved.write(head)
        if rest:
            reports.extend(UNRAISABLE_MARK + r for r in rest.split(UNRAISABLE_MARK))


def error(fn, *args, **kwargs):
    """(exception type, args) of what fn raises; None when it returns."""
    try:
        fn(*args, **kwargs)
    except Exception as e:
        return type(e), e.args
    return None


def raised(fn, *args):
    """(exception type, text) of what fn(*args) raises; None when it returns."""
    try:
        fn(*args)
    except Exception as e:
        return type(e), str(e)
    return None


_REFUSED_PRELUDE = """
import korvex_testing as t
kx = t.standin()
def error(fn, *args):
    try:
        fn(*args)
    except Exception as e:
        return [type(e).__name__, str(e), None if e.__cause__ is None else str(e.__cause__)]
    return None
"""



# What the stand-in's host reports when an interop method is missing, and what a
# type whose dependency failed to initialize reports in turn.
MISSING = ("While initializing the host for the '%s (Assembly=BndInterop.Korvex.Html)' type, "
           "an error occurred - Method '%s' not found (error=-2146233069)")
CHAINED = "one or more refereced type is not initialized"


def run_refused(refused, body, prelude=""):
    """Runs `prelude` and `body` in a fresh interpreter whose stand-in refuses
    the bindings `refused` ("Class.Method[,...]"), and returns the value of
    the expression the body prints last (with repr). The body may use kx (the
    stand-in's control interface) and error(fn, *args): None when the call
    succeeds, else [exception type name, text, text of its cause or None]."""
    code = _REFUSED_PRELUDE + textwrap.dedent(prelude) + textwrap.dedent(body)
    proc = run_python(code, clean_environment(KORVEX_STANDIN_REFUSE=refused))
    if proc.returncode != 0:
        raise AssertionError("the case failed (rc=%d)\n%s" % (proc.returncode, proc.stderr))
    return eval(proc.stdout.strip().splitlines()[-1])


class Outer:
    """A nested type fixture for the type-import helpers."""

    class Inner:
        class Deep:
            pass

    not_a_type = 1


_description = []
_manifest = []


def manifest_text():
    """What the generator's --manifest prints for api/ and the element table."""
    if not _manifest:
        proc = subprocess.run([sys.executable, BINDGEN, "--api", API_DIR, "--elements", ELEMENTS,
                               "--manifest"], stdout=subprocess.PIPE, universal_newlines=True,
                              check=True)
        _manifest.append(proc.stdout)
    return _manifest[0]


def manifest():
    """The generator's manifest, its entries by Python name."""
    return {e["python"]: e for e in json.loads(manifest_text())}


def api_description():
    """The API description (api/) with the element table, read as data by
    the generator's own model, once."""
    if not _description:
        sys.path.insert(0, os.path.dirname(BINDGEN))
        import generics
        import model
        table = generics.load(ELEMENTS)
        _description.append(model.Api([API_DIR], generics=table))
    return _description[0]


def f32(x):
    """x as a 32-bit float, widened again: what a Single keeps of it."""
    return struct.unpack("f", struct.pack("f", x))[0]


def interop_class(namespace, wrapped, tag):
    """The stand-in's interop class for a wrapped type (or its name) in the
    interop namespace: the first eight letters of the name and the type's tag."""
    name = wrapped if isinstance(wrapped, str) else wrapped.__name__
    return namespace + "BndCs_%s_%s" % (name[:8], tag)


class PropertyWrites:
    """What a writable property of each declared kind accepts and refuses
    (with no .NET call), and what it reads back; a mix-in of HandleCase."""

    SINGLE = f32(0.1)

    def refused(self, owner, name, value, error, message):
        self.kx.clear_calls()
        with self.assertRaises(error) as caught:
            setattr(owner, name, value)
        self.assertEqual((message,), caught.exception.args)
        self.assertEqual([], [c for c in self.kx.calls() if ".set_" in c])

    def check_writes(self, owner, name, kind, value=None):
        """`value`, for a wrapped kind: a value it takes back at the end."""
        if kind == "String":
            self.refused(owner, name, 5, TypeError, "can't build String from 'int'")
            setattr(owner, name, None)
            self.assertTrue(self.kx.calls()[-1].endswith("(null)"), self.kx.calls()[-1])
            setattr(owner, name, "t\u00e9xt")
            self.assertEqual("t\u00e9xt", getattr(owner, name))
        elif kind == "Boolean":
            self.refused(owner, name, 1, TypeError, "can't build bool from 'int'")
            setattr(owner, name, True)
            self.assertIs(True, getattr(owner, name))
        elif kind == "Int32":
            self.refused(owner, name, True, TypeError, "integer argument expected, got 'bool'")
            self.refused(owner, name, "1", TypeError, "integer argument expected, got 'str'")
            self.refused(owner, name, 2 ** 31, OverflowError,
                         "value '2147483648' is out of the INT32 range")
            setattr(owner, name, -2 ** 31)
            self.assertEqual(-2 ** 31, getattr(owner, name))
        elif kind in ("UInt16", "UInt64"):
            with self.assertRaises(OverflowError):
                setattr(owner, name, -1)
            self.refused(owner, name, 2.5, TypeError, "integer argument expected, got 'float'")
            top = 2 ** 16 - 1 if kind == "UInt16" else 2 ** 40
            if kind == "UInt16":
                self.refused(owner, name, True, TypeError, "integer argument expected, got 'bool'")
                self.refused(owner, name, 65536, OverflowError, "value '65536' is out of the UINT16 range")
            setattr(owner, name, top)
            self.assertEqual(top, getattr(owner, name))
        elif kind == "Single":
            self.refused(owner, name, 1, TypeError, "numeric argument expected, got 'int'")
            setattr(owner, name, 0.1)
            self.assertEqual(self.SINGLE, getattr(owner, name))
        else:
            self.refused(owner, name, "x", TypeError, "can't build %s value from 'str'" % kind)
            setattr(owner, name, None)
            self.assertTrue(self.kx.calls()[-1].endswith("(null)"), self.kx.calls()[-1])
            if value is not None:
                setattr(owner, name, value)


class Source(io.RawIOBase):
    """A readable Python stream over `data`: a Stream parameter takes it."""

    def __init__(self, data=b"<p>hi</p>"):
        super().__init__()
        self.data = io.BytesIO(data)

    def readable(self):
        return True

    def readinto(self, b):
        return self.data.readinto(b)


class Squares:
    """A sequence whose items are made on the fly: only the read holds one."""

    def __len__(self):
        return 3

    def __getitem__(self, index):
        if index >= 3:
            raise IndexError(index)
        return uuid.UUID(int=index * index)
