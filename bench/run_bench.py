"""Benchmarks of the generated call path and of the import, run by hand
against the stand-in, one command each (build the comparison modules first:
cmake --build build --target bench):

    build/bin/python3.11 bench/run_bench.py calls       # time per call, ratio to the floor
    build/bin/python3.11 bench/run_bench.py callgrind   # instructions per call, ratio to the floor
    build/bin/python3.11 bench/run_bench.py assignable  # btp_IsAssignable calls per call
    build/bin/python3.11 bench/run_bench.py queue       # a call before/after a consumed queued result
    build/bin/python3.11 bench/run_bench.py import      # import and exit per 1000 types vs the floor module
    build/bin/python3.11 bench/run_bench.py compile     # compile time per type, both sides
    build/bin/python3.11 bench/run_bench.py compile all # ... and every generated unit

`calls`, `callgrind` and `assignable` take case names or parts of them
(`callgrind refused`: the refused-wrapper cases only). `callgrind --against
OTHER/bin/python3.11 ...` counts every case in another build as well, in the
same run, and shows both builds' figures side by side (a change against the
build of its base). A counted run that fails in either build (an older
build's floor may lack a function) stops the bench: it names the case and
the build, and shows that run's error output.

The floor of a call is a minimal hand-written C-API function making the same
stand-in call (bench/floor_module.cpp). Every figure is the call's own: the
empty loop is measured alongside and subtracted. `calls` gives medians of
paired ratios (each round times the generated member, its floor and the
empty loop back to back, so machine noise affects both sides alike);
`callgrind` counts instructions (PYTHONHASHSEED=0) over two loop lengths
after a warm-up, so first-call costs (binding, specialisation) drop out.
`import` compares `import korvex.html` with a module generated from it that
readies the same static types with the same members and does nothing else,
and breaks the binding's per-type cost down by function (callgrind,
inclusive costs).
"""

import collections
import gc
import os
import re
import statistics
import subprocess
import sys
import sysconfig
import tempfile
import textwrap
import time
import timeit
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
# The test suites' helpers (korvex_testing), which the launcher leaves off the path.
sys.path.append(os.path.join(ROOT, "tests", "python"))
JOBS = int(os.environ.get("KORVEX_BENCH_JOBS", "4"))
WIDGET = b"BndNs_Kxs.BndNs_GenTest.BndCs_Widget_7E572001"

# (name, generated member, floor or None, pybind11 or None): statements run
# in the namespace of namespace(). The floor of a failing case fails once.
CASES = [
    ("(a) str property read", "w.name", "floor.get_name(w)", "pb.get_name(w)"),
    ("(b) method, two arguments", "w.resize(1, 2)", "floor.resize(w, 1, 2)", "pb.resize(w, 1, 2)"),
    ("(b') keywords, two", "w.resize(width=1, height=2)",
     "floor.resize_keywords(w, width=1, height=2)", None),
    ("(b'') keywords, one", "w.resize(1, height=2)", "floor.resize_keywords(w, 1, height=2)", None),
    ("(c) 15th of 15, values refused", "pick(5)", "floor.pick(5)", "pb.pick15(5)"),
    ("(c') 1st of 15 overloads", "pick(True)", "floor.pick_flag(True)", None),
    ("(d) all 15 fail, value", "try:\n    pick(bad)\nexcept TypeError:\n    pass",
     "try:\n    floor.pick(bad)\nexcept TypeError:\n    pass", None),
    ("(r1) refused wrappers, k=1", "R.pick1(w)", "floor.pick1(w)", None),
    ("(r2) refused wrappers, k=2", "R.pick2(w)", "floor.pick2(w)", None),
    ("(r4) refused wrappers, k=4", "R.pick4(w)", "floor.pick4(w)", None),
    ("(r8) refused wrappers, k=8", "R.pick8(w)", "floor.pick8(w)", None),
    ("(r15) refused wrappers, k=15", "R.pick15(w)", "floor.pick15(w)", None),
    ("(f) all 15 fail, wrappers", "try:\n    R.pick15(other)\nexcept TypeError:\n    pass",
     "try:\n    floor.pick15(other)\nexcept TypeError:\n    pass", None),
    ("(h) 80th of 80, convert_html", "C.convert_html(*html79)", "floor.convert_html_79(*html79)", None),
    ("(h') all 80 fail, convert_html", "try:\n    C.convert_html(*html_none)\nexcept TypeError:\n    pass",
     "try:\n    floor.convert_html_refused(*html_none)\nexcept TypeError:\n    pass", None),
    ("(o) Object parameter, str", "attr.value = text", "floor.set_value(attr, text)", None),
    ("(o') Object parameter, element", "attr.value = element",
     "floor.set_value(attr, element)", None),
    ("(o'') Object parameter, int", "attr.value = 5", "floor.set_value(attr, 5)", None),
    # Arguments through their converters alone, without a floor (None):
    # figures to compare between builds.
    ("(s) str property write", "w.name = text", None, None),
    ("(w) float property write", "w.weight = 1.5", None, None),
    ("(e) element argument", "element.is_same_node(element)", None, None),
    ("(g) generic item write", "strings[0] = text", None, None),
]
# The Object parameter's values that should cost about what an int costs:
# (case, the int case it is compared with).
OBJECT_CASES = [("(o) Object parameter, str", "(o'') Object parameter, int"),
                ("(o') Object parameter, element", "(o'') Object parameter, int")]
EMPTY = "pass"


def namespace():
    """What the statements use; the stand-in's call log off."""
    import _korvex_bench_floor as floor
    import _korvex_gentest as g
    import korvex_testing
    standin = korvex_testing.standin()
    standin.lib.kxs_set_call_log(0)
    try:
        import _korvex_bench_pybind as pb
    except ImportError:
        pb = None
    w = g.Widget()
    w.name = "a widget"
    import korvex.html as html
    import korvex.html.converters as converters
    import korvex.html.io as kio
    import korvex.html.saving as saving
    provider = kio.FileCreateStreamProvider()
    from korvex.html.dom import attributes
    attribute = attributes.DOMTreatNullAsAttribute
    document = html.HTMLDocument()
    # A List<String> of one item, as .NET hands one back.
    standin.queue("BndNs_Kxs.BndNs_GenTest.BndCs_Bags_7E57200C", "call_000_StringListResult",
                  korvex_testing.Handle(standin.gn_new("CBE911FC", "list", ["an item"])))
    strings = g.Bags.string_list_result()
    return {"strings": strings,"floor": floor, "g": g, "pb": pb, "w": w, "pick": g.Statics.pick, "R": g.Refusals,
            "bad": object(), "other": g.WidgetList(), "standin": standin,
            "C": converters.Converter,
            "html79": ("<p>text</p>", "http://example.com/", html.Configuration(), saving.DocSaveOptions(),
                       provider),
            "html_none": (html.HTMLDocument(), saving.MHTMLSaveOptions(), provider),
            "attr": attribute(attribute._type_of(), None), "text": "a", "document": document,
            "element": document.create_element("p")}


def selected(args):
    if not args:
        return CASES
    return [c for c in CASES if any(a in c[0] for a in args)]


# ---- time -------------------------------------------------------------------

def per_call(timer, number):
    return min(timer.repeat(number=number, repeat=3)) / number


def calls(args):
    ns = namespace()
    print("CPython %d.%d; wrapper object: %d bytes" % (sys.version_info[:2] + (sys.getsizeof(ns["w"]),)))
    print("time per call net of the empty loop; ratio: median of paired ratios")
    print("%-32s %9s %9s %7s %7s %9s %7s" % ("case", "ns/call", "floor ns", "ratio", "gross",
                                             "pybind ns", "vs pyb"))
    med = statistics.median
    gc.disable()
    for name, ours, floor, pb in selected(args):
        if pb is not None and ns["pb"] is None:
            pb = None
        timers = [timeit.Timer(s, globals=ns) for s in (ours, floor or EMPTY, EMPTY)]
        pb_timer = timeit.Timer(pb, globals=ns) if pb else None
        number = 2000 if "fail" in name else 20000
        ratios, gross, ns_ours, ns_floor, pb_ns, pb_ratios = [], [], [], [], [], []
        for _ in range(9):
            a, b, e = (per_call(t, number) for t in timers)
            ns_ours.append(a - e)
            if floor:
                ratios.append((a - e) / (b - e))
                gross.append(a / b)
                ns_floor.append(b - e)
            if pb_timer:
                c = per_call(pb_timer, number) - e
                pb_ns.append(c)
                pb_ratios.append((a - e) / c)
        shown = lambda values, fmt: fmt % med(values) if values else "-"
        print("%-32s %9.0f %9s %7s %7s %9s %7s" % (
            name, med(ns_ours) * 1e9, shown([v * 1e9 for v in ns_floor], "%.0f"),
            shown(ratios, "%.2f"), shown(gross, "%.2f"),
            "%.0f" % (med(pb_ns) * 1e9) if pb_ns else "-", "%.2f" % med(pb_ratios) if pb_ns else "-"))
    gc.enable()


# ---- instructions -----------------------------------------------------------

LOOP_SCRIPT = r"""
import gc, sys
sys.path.insert(0, %(here)r)
import run_bench
ns = run_bench.namespace()
exec(%(setup)r, ns)
gc.disable()
exec(compile(%(loop)r, "<loop>", "exec"), ns)
"""

WARM_UP, SHORT, LONG = 200, 1200, 3200


def loop_of(stmt, n):
    return "for _ in range(%d):\n%s\n" % (n, textwrap.indent(stmt, "    "))


class RunFailed(Exception):
    """A counted run that ended with an error: what it counted, the
    interpreter or launcher it ran under, and that run's own error output."""

    def __init__(self, what, python, status, stderr):
        super().__init__(what, python, status, stderr)
        self.what, self.python, self.status, self.stderr = what, python, status, stderr

    def __str__(self):
        ended = "signal %d" % -self.status if self.status < 0 else "exit status %d" % self.status
        return "%s cannot run under %s (%s); its error output:\n%s" % (
            self.what, self.python, ended, self.stderr.rstrip("\n") or "(none)")


class Runs(ThreadPoolExecutor):
    """The pool of the counted runs. A block that ends by an error drops
    the runs not started yet, so that a failed run stops the bench after
    the few already running, not after every run."""

    def __init__(self, jobs):
        super().__init__(jobs)
        self.futures = []

    def submit(self, *args, **kwargs):
        future = super().submit(*args, **kwargs)
        self.futures.append(future)
        return future

    def __exit__(self, kind, value, traceback):
        if kind is not None:
            for future in self.futures:
                future.cancel()
        return super().__exit__(kind, value, traceback)


# What this build's launcher exported, which another build's launcher must
# set afresh for its own build (it keeps a runtime directory it is given).
LAUNCHER_VARIABLES = ("PYTHONPATH", "KORVEX_BUILD_PKG", "KORVEX_STANDIN_DIR", "KORVEX_GEN_DIR",
                      "NETCORE_WRAPPER_NETCORE_DIR_korvex", "NETCORE_WRAPPER_ASSEMBLY_DIR_korvex")


def valgrind(args, out=None, env=None, python=None):
    """Runs this interpreter under callgrind, or with `python` another
    build's launcher, which runs its interpreter under callgrind with that
    build's settings; the total instruction count, with the profile left in
    `out` when given. A run that fails raises RunFailed with its error
    output (valgrind's own notes left out)."""
    with tempfile.TemporaryDirectory() as tmp:
        path = out or os.path.join(tmp, "callgrind.out")
        env = dict(os.environ if env is None else env, PYTHONHASHSEED="0")
        command = ["valgrind", "--tool=callgrind", "--quiet", "--callgrind-out-file=" + path]
        if python is None:
            command.append(sys.executable)
        else:
            env = {k: v for k, v in env.items() if k not in LAUNCHER_VARIABLES}
            env["KORVEX_LAUNCHER_WRAPPER"] = " ".join(command)
            command = [python]
        run = subprocess.run(command + args, env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, universal_newlines=True, errors="replace")
        if run.returncode != 0:
            raise RunFailed("the script " + " ".join(args), python or sys.executable, run.returncode,
                            run.stderr)
        with open(path) as f:
            for line in f:
                if line.startswith("summary:") or line.startswith("totals:"):
                    return int(line.split()[1])
    raise RuntimeError("no callgrind summary")


def instructions(stmt, n, setup="", python=None):
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "case.py")
        with open(script, "w") as f:
            f.write(LOOP_SCRIPT % {"here": HERE, "setup": setup + "\n" + loop_of(stmt, WARM_UP),
                                   "loop": loop_of(stmt, n)})
        return valgrind([script], python=python)


class PerIteration:
    """The instructions of one loop iteration running `stmt`, counted in
    the pool; `what` names it when its run fails."""

    def __init__(self, pool, stmt, setup="", python=None, what=None):
        self.short = pool.submit(instructions, stmt, SHORT, setup, python)
        self.long = pool.submit(instructions, stmt, LONG, setup, python)
        self.what = what or "the statement %r" % stmt

    def result(self):
        try:
            return (self.long.result() - self.short.result()) / (LONG - SHORT)
        except RunFailed as e:
            e.what = self.what
            raise


class BuildCosts:
    """Every case's instructions per call, ours and the floor's, net of the
    empty loop, under the launcher `python` of one build."""

    def __init__(self, pool, cases, python=None):
        self.empty = PerIteration(pool, EMPTY, python=python, what="the empty loop")
        self.cases = {name: (PerIteration(pool, ours, python=python,
                                          what="the case %s (the generated member)" % name),
                             PerIteration(pool, floor, python=python, what="the case %s (its floor)" % name)
                             if floor else None)
                      for name, ours, floor, _ in cases}

    def loop(self):
        return self.empty.result()

    def of(self, name):
        """(ours, the floor's or None)."""
        ours, floor = self.cases[name]
        return ours.result() - self.loop(), floor.result() - self.loop() if floor else None


def callgrind(args):
    """With `--against PYTHON` (another build's launcher, build/bin/python3.x),
    every case is also counted in that build, in the same run, and shown
    beside this build's figures."""
    against = None
    if "--against" in args:
        at = args.index("--against")
        if at + 1 == len(args):
            sys.exit("run_bench: --against names another build's launcher (bin/python3.x)")
        against, args = args[at + 1], args[:at] + args[at + 2:]
    if against and not (os.path.isfile(against) and os.access(against, os.X_OK)):
        sys.exit("run_bench: --against %s: no launcher there (another build's bin/python3.x)" % against)
    cases = selected(args)
    print("instructions per call net of the empty loop (callgrind, PYTHONHASHSEED=0), CPython %d.%d"
          % sys.version_info[:2])
    if against:
        print("left: this build (%s); right: %s" % (os.environ.get("KORVEX_BUILD_PKG", sys.executable),
                                                     against))
    columns = "%9s %9s %7s" % ("ours", "floor", "ratio")
    print("%-32s %s%s" % ("case", columns, " | " + columns if against else ""))
    with Runs(JOBS) as pool:
        builds = [BuildCosts(pool, cases)] + ([BuildCosts(pool, cases, against)] if against else [])
        ks = sorted({int(m.group(1)) for m in (re.search(r"k=(\d+)", c[0]) for c in cases) if m})
        trips = {k: PerIteration(pool, "floor.peg_assignable(%d, w)" % k) for k in ks + [1]}
        for name, _, _, _ in cases:
            figures = []
            for build in builds:
                a, b = build.of(name)
                figures.append("%9.0f %9.0f %7.2f" % (a, b, a / b) if b is not None
                               else "%9.0f %9s %7s" % (a, "-", "-"))
            line = "%-32s %s" % (name, " | ".join(figures))
            k = re.search(r"k=(\d+)", name)
            if k is not None:
                # The target allows one round trip per refused wrapper (each
                # refusal is one distinct argument and target type).
                k = int(k.group(1))
                trip = trips[k].result() - trips[1].result()
                a, b = builds[0].of(name)
                line += "   net of %d round trips (%.0f): %.2f (target %.2f)" % (
                    k - 1, trip, (a - trip) / b, 1 + 0.15 * (k - 1))
            print(line)
        compared = [(name, base) for name, base in OBJECT_CASES
                    if name in builds[0].cases and base in builds[0].cases]
        if compared:
            print("the Object parameter's values per the int case (goal: ours within 1.30):")
        for name, base in compared:
            quotients = []
            for build in builds:
                (a, b), (c, d) = build.of(name), build.of(base)
                quotients.append("%9.2f %9.2f %7.2f" % (a / c, b / d, (a / b) / (c / d)))
            print("%-32s %s" % ("  " + name[:name.index(")") + 1] + " / (o'')", " | ".join(quotients)))
        print("empty loop: %s instructions per iteration" % " | ".join(
            "%.0f" % b.loop() for b in builds))


# ---- the stand-in's call log ------------------------------------------------

def assignable(args):
    ns = namespace()
    lib = ns["standin"].lib
    print("stand-in entry points per call (call log), CPython %d.%d" % sys.version_info[:2])
    print("%-32s %11s %11s %11s" % ("case", "IsAssignable", "distinct", "floor"))
    for name, ours, floor, _ in selected(args):
        counts = []
        for stmt in (ours, floor or EMPTY):
            code = compile(stmt, "<case>", "exec")
            exec(code, ns)  # bindings and first-call work out of the log
            lib.kxs_set_call_log(1)
            lib.kxs_clear_call_log()
            exec(code, ns)
            log = lib.kxs_call_log().decode().split("\n")  # (an argument may hold U+2028)
            lib.kxs_set_call_log(0)
            asked = [e for e in log if e.endswith(".btp_IsAssignable")]
            counts.append((len(asked), len(set(asked))))
        print("%-32s %11d %11d %11d" % (name, counts[0][0], counts[0][1], counts[1][0]))


# ---- the stand-in's queue ---------------------------------------------------

QUEUE_AND_CONSUME = ("standin.lib.kxs_queue_int(%r, b'call_000_Resize', 7)\n"
                     "assert w.resize(1, 2) == 7\n" % WIDGET)


def queue(args):
    print("w.resize(1, 2) before and after a queued result was consumed, CPython %d.%d"
          % sys.version_info[:2])
    with Runs(JOBS) as pool:
        empty = PerIteration(pool, EMPTY)
        fresh = PerIteration(pool, "w.resize(1, 2)")
        after = PerIteration(pool, "w.resize(1, 2)", QUEUE_AND_CONSUME)
        loop = empty.result()
        a, b = fresh.result() - loop, after.result() - loop
    print("instructions per call: %.0f fresh, %.0f after (+%.0f)" % (a, b, b - a))
    ns = namespace()
    lib = ns["standin"].lib
    timers = [timeit.Timer(s, globals=ns) for s in ("w.resize(1, 2)", EMPTY)]
    fresh_ns, after_ns = [], []
    gc.disable()
    for _ in range(9):
        lib.kxs_clear_queued()
        a, e = (per_call(t, 20000) for t in timers)
        exec(QUEUE_AND_CONSUME, ns)
        b, e2 = (per_call(t, 20000) for t in timers)
        fresh_ns.append(a - e)
        after_ns.append(b - e2)
    gc.enable()
    lib.kxs_clear_queued()
    med = statistics.median
    print("time per call: %.0f ns fresh, %.0f ns after (+%.0f ns, median of paired differences)"
          % (med(fresh_ns) * 1e9, med(after_ns) * 1e9,
             med([b - a for a, b in zip(fresh_ns, after_ns)]) * 1e9))


# ---- import -----------------------------------------------------------------

HEAP_TYPE = 1 << 9
BASE_TYPE = 1 << 10

# Slot wrappers the floor types get from a slot of the same kind.
SLOTS = {
    "__repr__": "tp_repr", "__str__": "tp_str", "__hash__": "tp_hash", "__call__": "tp_call",
    "__iter__": "tp_iter", "__next__": "tp_iternext", "__init__": "tp_init", "__new__": "tp_new",
    "__eq__": "tp_richcompare", "__ne__": "tp_richcompare", "__lt__": "tp_richcompare",
    "__le__": "tp_richcompare", "__gt__": "tp_richcompare", "__ge__": "tp_richcompare",
    "__len__": "sq_length", "__getitem__": "sq_item", "__setitem__": "sq_ass_item",
    "__delitem__": "sq_ass_item", "__contains__": "sq_contains", "__add__": "sq_concat",
    "__mul__": "sq_repeat", "__rmul__": "sq_repeat", "__iadd__": "sq_inplace_concat",
    "__imul__": "sq_inplace_repeat", "__getattribute__": "tp_getattro",
    "__setattr__": "tp_setattro", "__delattr__": "tp_setattro", "__get__": "tp_descr_get",
    "__set__": "tp_descr_set", "__delete__": "tp_descr_set", "__bool__": "nb_bool",
    "__int__": "nb_int", "__index__": "nb_index", "__float__": "nb_float",
}
SLOT_FUNCTIONS = {
    "tp_repr": "reprfunc", "tp_str": "reprfunc", "tp_hash": "hashfunc", "tp_call": "ternaryfunc",
    "tp_iter": "getiterfunc", "tp_iternext": "iternextfunc", "tp_init": "initproc",
    "tp_new": "newfunc", "tp_richcompare": "richcmpfunc", "sq_length": "lenfunc",
    "sq_item": "ssizeargfunc", "sq_ass_item": "ssizeobjargproc", "sq_contains": "objobjproc",
    "sq_concat": "binaryfunc", "sq_repeat": "ssizeargfunc", "sq_inplace_concat": "binaryfunc",
    "sq_inplace_repeat": "ssizeargfunc", "tp_getattro": "getattrofunc",
    "tp_setattro": "setattrofunc", "tp_descr_get": "descrgetfunc", "tp_descr_set": "descrsetfunc",
    "nb_bool": "inquiry", "nb_int": "unaryfunc", "nb_index": "unaryfunc", "nb_float": "unaryfunc",
}
NUMBER_SLOTS = {"nb_bool", "nb_int", "nb_index", "nb_float"}
SEQUENCE_SLOTS = {s for s in SLOT_FUNCTIONS if s.startswith("sq_")}
IMPLICIT = {"__doc__", "__module__", "__dict__", "__weakref__", "__qualname__", "__slotnames__"}


def binding_types():
    """The static types that `import korvex.html` readies, in readying
    order (bases first), each with what its own dictionary holds."""
    import korvex.html
    seen, order = set(), []

    def visit_type(t):
        if id(t) in seen or t.__flags__ & HEAP_TYPE or t.__module__ == "builtins":
            return
        seen.add(id(t))
        for base in t.__bases__:
            visit_type(base)
        order.append(t)
        for value in list(vars(t).values()):
            if isinstance(value, type):
                visit_type(value)

    modules, stack = set(), [korvex.html]
    stack += [m for n, m in sorted(sys.modules.items()) if n.startswith("korvex.html")]
    while stack:
        module = stack.pop(0)
        if id(module) in modules:
            continue
        modules.add(id(module))
        for value in list(vars(module).values()):
            if isinstance(value, type):
                visit_type(value)
            elif type(value).__name__ == "module" and value.__name__.split(".")[0] in (
                    "korvex", "_quibex") or type(value).__name__ == "module" and "quibex" in value.__name__:
                stack.append(value)
    index = {id(t): i for i, t in enumerate(order)}
    described = []
    for t in order:
        methods, getsets, slots, nested = [], [], set(), []
        for key, value in vars(t).items():
            kind = type(value).__name__
            if key in IMPLICIT:
                continue
            if kind == "method_descriptor":
                methods.append((key, "METH_VARARGS"))
            elif kind == "classmethod_descriptor":
                methods.append((key, "METH_VARARGS | METH_CLASS"))
            elif kind == "staticmethod" or kind == "builtin_function_or_method" and key != "__new__":
                methods.append((key, "METH_VARARGS | METH_STATIC"))
            elif kind in ("getset_descriptor", "member_descriptor"):
                getsets.append(key)
            elif kind in ("wrapper_descriptor", "builtin_function_or_method") and key in SLOTS:
                slots.add(SLOTS[key])
            elif isinstance(value, type) and id(value) in index:
                nested.append((key, index[id(value)]))
            elif hasattr(type(value), "__get__"):
                # Constants and other descriptors: a getset of the type.
                getsets.append(key)
            # Plain class data (the markers) is the binding's own.
        base = t.__base__
        described.append({"name": t.__name__, "tp_name": "floor." + t.__name__,
                          "base": index.get(id(base)), "basicsize": t.__basicsize__,
                          "flags": t.__flags__ & BASE_TYPE, "methods": methods,
                          "getsets": getsets, "slots": sorted(slots), "nested": nested})
    return described


def floor_source(types):
    """C source of the floor module: the types, readied in order, each put
    into its module or its outer type."""
    out = ['#include <Python.h>', '', 'namespace {',
           'PyObject* nothing(PyObject*, PyObject*) { Py_RETURN_NONE; }',
           'PyObject* get(PyObject*, void*) { Py_RETURN_NONE; }',
           'PyObject* repr(PyObject*) { Py_RETURN_NONE; }',
           'Py_hash_t hash(PyObject*) { return 1; }',
           'PyObject* call(PyObject*, PyObject*, PyObject*) { Py_RETURN_NONE; }',
           'PyObject* iter(PyObject* o) { Py_INCREF(o); return o; }',
           'PyObject* next(PyObject*) { return nullptr; }',
           'int init(PyObject*, PyObject*, PyObject*) { return 0; }',
           'PyObject* make(PyTypeObject* t, PyObject*, PyObject*) { return t->tp_alloc(t, 0); }',
           'PyObject* compare(PyObject*, PyObject*, int) { Py_RETURN_NOTIMPLEMENTED; }',
           'Py_ssize_t length(PyObject*) { return 0; }',
           'PyObject* item(PyObject*, Py_ssize_t) { return nullptr; }',
           'int assign(PyObject*, Py_ssize_t, PyObject*) { return -1; }',
           'int contains(PyObject*, PyObject*) { return 0; }',
           'PyObject* binary(PyObject*, PyObject*) { Py_RETURN_NONE; }',
           'PyObject* getattro(PyObject* o, PyObject* n) { return PyObject_GenericGetAttr(o, n); }',
           'int setattro(PyObject* o, PyObject* n, PyObject* v) { return PyObject_GenericSetAttr(o, n, v); }',
           'PyObject* descr_get(PyObject*, PyObject*, PyObject*) { Py_RETURN_NONE; }',
           'int descr_set(PyObject*, PyObject*, PyObject*) { return -1; }',
           'int truth(PyObject*) { return 1; }',
           'PyObject* unary(PyObject*) { Py_RETURN_NONE; }']
    impl = {"tp_repr": "repr", "tp_str": "repr", "tp_hash": "hash", "tp_call": "call",
            "tp_iter": "iter", "tp_iternext": "next", "tp_init": "init", "tp_new": "make",
            "tp_richcompare": "compare", "sq_length": "length", "sq_item": "item",
            "sq_ass_item": "assign", "sq_contains": "contains", "sq_concat": "binary",
            "sq_repeat": "item", "sq_inplace_concat": "binary", "sq_inplace_repeat": "item",
            "tp_getattro": "getattro", "tp_setattro": "setattro", "tp_descr_get": "descr_get",
            "tp_descr_set": "descr_set", "nb_bool": "truth", "nb_int": "unary", "nb_index": "unary",
            "nb_float": "unary"}
    for i, t in enumerate(types):
        out.append('PyMethodDef m%d[] = {' % i)
        out += ['    {"%s", nothing, %s, nullptr},' % (name, flags) for name, flags in t["methods"]]
        out.append('    {nullptr, nullptr, 0, nullptr}};')
        out.append('PyGetSetDef g%d[] = {' % i)
        out += ['    {"%s", get, nullptr, nullptr, nullptr},' % name for name in t["getsets"]]
        out.append('    {nullptr, nullptr, nullptr, nullptr, nullptr}};')
        if any(s in SEQUENCE_SLOTS for s in t["slots"]):
            out.append('PySequenceMethods s%d = {};' % i)
        if any(s in NUMBER_SLOTS for s in t["slots"]):
            out.append('PyNumberMethods n%d = {};' % i)
        out.append('PyTypeObject t%d = {PyVarObject_HEAD_INIT(nullptr, 0) "%s", %d};'
                   % (i, t["tp_name"], t["basicsize"]))
    out.append('PyModuleDef definition = {PyModuleDef_HEAD_INIT, "_korvex_bench_import_floor",'
               ' nullptr, -1, nullptr, nullptr, nullptr, nullptr, nullptr};')
    out.append('}  // namespace')
    out.append('extern "C" __attribute__((visibility("default"))) PyObject* '
               'PyInit__korvex_bench_import_floor() {')
    out.append('    PyObject* module = PyModule_Create(&definition);')
    out.append('    if (module == nullptr) return nullptr;')
    for i, t in enumerate(types):
        out.append('    t%d.tp_flags = Py_TPFLAGS_DEFAULT | %d;' % (i, t["flags"]))
        out.append('    t%d.tp_methods = m%d; t%d.tp_getset = g%d;' % (i, i, i, i))
        if t["base"] is not None:
            out.append('    t%d.tp_base = &t%d;' % (i, t["base"]))
        for slot in t["slots"]:
            cast = "(%s)%s" % (SLOT_FUNCTIONS[slot], impl[slot])
            if slot in SEQUENCE_SLOTS:
                out.append('    s%d.%s = %s; t%d.tp_as_sequence = &s%d;' % (i, slot, cast, i, i))
            elif slot in NUMBER_SLOTS:
                out.append('    n%d.%s = %s; t%d.tp_as_number = &n%d;' % (i, slot, cast, i, i))
            else:
                out.append('    t%d.%s = %s;' % (i, slot, cast))
        out.append('    if (PyType_Ready(&t%d) < 0) return nullptr;' % i)
    outer = {}
    for i, t in enumerate(types):
        for key, j in t["nested"]:
            outer[j] = (i, key)
    for i, t in enumerate(types):
        if i in outer:
            o, key = outer[i]
            out.append('    if (PyDict_SetItemString(t%d.tp_dict, "%s", (PyObject*)&t%d) < 0) return nullptr;'
                       % (o, key, i))
            out.append('    PyType_Modified(&t%d);' % o)
        else:
            out.append('    Py_INCREF(&t%d);' % i)
            out.append('    if (PyModule_AddObject(module, "%s_%d", (PyObject*)&t%d) < 0) return nullptr;'
                       % (t["name"], i, i))
    out.append('    return module;')
    out.append('}')
    return "\n".join(out) + "\n"


def build_floor_module(directory):
    """Generates and compiles the import floor for this interpreter; the
    number of types and of their members."""
    types = binding_types()
    source = os.path.join(directory, "import_floor.cpp")
    with open(source, "w") as f:
        f.write(floor_source(types))
    target = os.path.join(directory, "_korvex_bench_import_floor" +
                          sysconfig.get_config_var("EXT_SUFFIX"))
    subprocess.run(["g++", "-std=c++17", "-O1", "-fPIC", "-shared", "-fvisibility=hidden",
                    "-Wno-cast-function-type", "-I" + sysconfig.get_paths()["include"],
                    source, "-o", target], check=True)
    members = sum(len(t["methods"]) + len(t["getsets"]) + len(t["slots"]) for t in types)
    return len(types), members


IMPORT_SCRIPT = r"""
import sys, time
sys.path.insert(0, %(path)r)
start = time.perf_counter()
%(stmt)s
print(time.perf_counter() - start, time.time())
"""

# The binding's import is measured net of the stand-in's sibling modules it
# loads (products of their own), the floor's net of an empty interpreter.
SUBJECTS = [("empty", "pass"),
            ("siblings", "import korvex.velpaint, korvex.velmeta, korvex.velheap"),
            ("binding", "import korvex.html"),
            ("floor", "import _korvex_bench_import_floor")]
BASELINE = {"binding": "siblings", "floor": "empty"}

# Functions whose inclusive cost the breakdown shows, by name (a name with
# "(" or "::" is matched as a part of the demangled name).
BREAKDOWN = [
    ("module init (PyInit_html)", ["PyInit_html"]),
    ("  CLR host start", ["initialize_clr_host"]),
    ("    the stand-in's own runtime start", ["velhost_load", "velhost_create_delegate"]),
    ("  PyType_Ready", ["PyType_Ready"]),
    ("    method descriptors", ["PyDescr_NewMethod", "PyDescr_NewClassMethod"]),
    ("    getset/member descriptors", ["PyDescr_NewGetSet", "PyDescr_NewMember"]),
    ("    slot wrappers", ["PyDescr_NewWrapper"]),
    ("  generic module types", ["init_generic_module("]),
    ("  constants (static fields)", ["install_constants("]),
    ("  enumerations", ["create_enum("]),
    ("    standard modules imported (enum)", ["PyShImport_ImportType("]),
    ("  generated modules (init_module)", ["korvex::gen::init_module("]),
    ("    registry entries", ["PyBndTypesMap::add("]),
    ("    interface sets", ["fn_set_ifcs_markattr_from"]),
    ("    host markers", ["fn_set_obj_type_host_markattr", "fn_set_stc_type_host_markattr"]),
    ("    castable markers", ["fn_set_castable_type_markattr"]),
    ("  PyType_Modified", ["PyType_Modified"]),
    ("  PyDict_SetItem", ["PyDict_SetItem"]),
    ("  PyDict_SetItemString", ["PyDict_SetItemString"]),
    ("  PyDict_New", ["PyDict_New"]),
    ("  PyModule_AddObject", ["PyModule_AddObject"]),
    ("exit (Py_FinalizeEx)", ["Py_FinalizeEx"]),
]


def annotate(profile, *options):
    return subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100"] +
                          list(options) + [profile], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, universal_newlines=True, check=True).stdout


LINE = re.compile(r"^\s*([\d,]+) \([^)]*\)\s+(<|\*|>)?\s*(?:\S*?:)?(.*?)(?: \((\d[\d,]*)x\))?"
                  r"(?: \[([^\]]*)\])?$")


def inclusive_costs(profile):
    """Inclusive instructions per function name (outermost recursion level)."""
    costs = {}
    for line in annotate(profile).splitlines():
        m = LINE.match(line)
        if not m or re.search(r"'\d+$", m.group(3)):
            continue
        name, cost = m.group(3), int(m.group(1).replace(",", ""))
        costs[name] = max(costs.get(name, 0), cost)
    return costs


def readied_by(profile, library):
    """Calls of PyType_Ready made from the shared object `library`."""
    block, count = [], 0
    for line in annotate(profile, "--tree=caller").splitlines():
        m = LINE.match(line)
        if not m:
            block = []
            continue
        if m.group(2) == "<":
            block.append(m)
        elif m.group(2) == "*":
            if m.group(3) == "PyType_Ready":
                count += sum(int((c.group(4) or "0").replace(",", "")) for c in block
                             if library in (c.group(5) or ""))
            block = []
    return count


def cost_of(costs, patterns):
    total = 0
    for pattern in patterns:
        partial = "(" in pattern or "::" in pattern
        matches = [c for name, c in costs.items()
                   if (pattern in name if partial else name.split("(")[0] == pattern)]
        total += max(matches) if matches else 0
    return total


def import_cost(args):
    med = statistics.median
    with tempfile.TemporaryDirectory() as tmp:
        floor_types, members = build_floor_module(tmp)
        scripts = {}
        for name, stmt in SUBJECTS:
            scripts[name] = os.path.join(tmp, name + ".py")
            with open(scripts[name], "w") as f:
                f.write(IMPORT_SCRIPT % {"path": tmp, "stmt": stmt})
        profiles = {n: os.path.join(tmp, n + ".callgrind") for n, _ in SUBJECTS}
        with Runs(JOBS) as pool:
            totals = dict(zip(profiles, pool.map(
                lambda n: valgrind([scripts[n]], out=profiles[n]), profiles)))
        costs = {n: inclusive_costs(p) for n, p in profiles.items()}
        count = {"binding": readied_by(profiles["binding"], "/korvex/html."),
                 "floor": readied_by(profiles["floor"], "_korvex_bench_import_floor")}
        print("CPython %d.%d: the binding readies %d static types (%d reachable from its "
              "modules); the floor module %d, with %d members (methods, getsets, slots)"
              % (sys.version_info[:2] + (count["binding"], floor_types, count["floor"], members)))
        exit_of = {n: cost_of(costs[n], ["Py_FinalizeEx"]) for n in profiles}
        print("instructions per type (callgrind, PYTHONHASHSEED=0; the binding net of its "
              "siblings, the floor of an empty interpreter):")
        print("  %-30s %10s %10s %7s" % ("", "binding", "floor", "ratio"))
        host = cost_of(costs["binding"], ["initialize_clr_host"])
        for label, of in (("import", lambda n: totals[n] - exit_of[n]),
                          ("  without the CLR host start",
                           lambda n: totals[n] - exit_of[n] - (host if n == "binding" else 0)),
                          ("exit", exit_of.get)):
            per = {n: (of(n) - of(BASELINE[n])) / count[n] for n in BASELINE}
            print("  %-30s %10.0f %10.0f %7.2f" % (label, per["binding"], per["floor"],
                                                  per["binding"] / per["floor"]))
        print("breakdown: inclusive instructions per type, rows overlap:")
        print("  %-36s %10s %10s" % ("", "binding", "floor"))
        for label, patterns in BREAKDOWN:
            per = {n: (cost_of(costs[n], patterns) - cost_of(costs[BASELINE[n]], patterns))
                   / count[n] for n in BASELINE}
            print("  %-36s %10.0f %10.0f" % (label, per["binding"], per["floor"]))
        # Time: paired rounds of fresh interpreters.
        env = dict(os.environ, PYTHONHASHSEED="0")
        rounds = {n: [] for n, _ in SUBJECTS}
        for _ in range(int(os.environ.get("KORVEX_BENCH_ROUNDS", "11"))):
            for name, _ in SUBJECTS:
                out = subprocess.run([sys.executable, scripts[name]], env=env,
                                     stdout=subprocess.PIPE, universal_newlines=True,
                                     check=True).stdout.split()
                ended = time.time()
                rounds[name].append((float(out[0]), ended - float(out[1])))

        def net(n, what):
            return [(r[what] - b[what]) / count[n]
                    for r, b in zip(rounds[n], rounds[BASELINE[n]])]

        print("time per 1000 types (medians of %d paired rounds of fresh interpreters):"
              % len(rounds["empty"]))
        b, f = net("binding", 0), net("floor", 0)
        print("  import   binding %7.2f ms, floor %7.2f ms, ratio %.2f (median of paired ratios)"
              % (med(b) * 1e6, med(f) * 1e6, med(x / y for x, y in zip(b, f))))
        b, f = net("binding", 1), net("floor", 1)
        print("  exit     binding %7.2f ms, floor %7.2f ms, ratio of medians %.2f (the process"
              " end after the script: too noisy for paired ratios)" % (
                  med(b) * 1e6, med(f) * 1e6, med(b) / med(f)))


# ---- compile ----------------------------------------------------------------

SYNTHETIC_TYPE = """
        {"name": "T%(n)d", "kind": "class", "tags": "%(tag)s %(itag)s", "base": "DOMObject",
         "ctors": ["()", "(name: String)"],
         "methods": ["Go() -> Void", "Go(count: Int32) -> Int32", "Find(name: String) -> T%(n)d",
                     "Mix(a: Double, b: Boolean, c: String) -> String", "static Make() -> T%(n)d",
                     "Peer() -> DOMObject"],
         "props": ["Name: String rw", "Size: Int32 rw", "Ready: Boolean", "Ratio: Double rw",
                   "Owner: T%(n)d"],
         "consts": ["FIRST: UInt16", "SECOND: UInt16"]},"""


# The flags of the build's generated units (without -g, alike for both sides).
COMPILE_FLAGS = ["-std=c++17", "-O2", "-fPIC", "-fvisibility=hidden", "-fvisibility-inlines-hidden"]


def _generate(tmp, synthetic_types):
    api = os.path.join(tmp, "api")
    os.mkdir(api)
    with open(os.path.join(api, "synthetic.py"), "w") as f:
        f.write('{"module": "_synthetic", "namespace": "Kxs.Synthetic", "tag": "5E5E5E5E",'
                ' "types": [%s\n]}\n' % synthetic_types)
    out = os.path.join(tmp, "gen")
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "bindgen", "bindgen.py"),
                    "--api", os.path.join(ROOT, "api"), "--test-api", api,
                    "--module-out", out + "/module", "--test-out", out + "/test",
                    "--standin-out", out + "/standin",
                    "--elements", os.path.join(ROOT, "generic", "elements.py"),
                    "--generic-out", out + "/generic"], check=True)
    return out


def _compiler(out, tmp):
    """A function compiling one generated unit, returning its seconds and
    object size; the include directories of the module's or the stand-in's
    build."""
    module = [sysconfig.get_paths()["include"], os.path.join(ROOT, "runtime"),
              os.path.join(ROOT, "host"), os.path.join(ROOT, "generic"),
              out + "/module", out + "/generic"]
    standin = [os.path.join(ROOT, "standin", d) for d in ("assembly", "clr", "include")]
    standin += [os.path.join(ROOT, "host"), out + "/standin"]

    def compile_unit(unit):
        folders = standin if "/standin/" in unit else module
        obj = os.path.join(tmp, os.path.basename(unit) + ".o")
        cmd = ["g++"] + COMPILE_FLAGS + ["-c", unit, "-o", obj] + ["-I" + d for d in folders]
        start = time.time()
        subprocess.run(cmd, check=True)
        seconds = time.time() - start
        size = subprocess.run(["size", obj], stdout=subprocess.PIPE, universal_newlines=True,
                              check=True).stdout.splitlines()[1].split()
        return seconds, int(size[0]), int(size[1])
    return compile_unit


def _units(out, side, unit_name):
    """The units of one module on one side (the stand-in splits a module)."""
    folder = os.path.join(out, side)
    names = sorted(n for n in os.listdir(folder)
                   if n == unit_name + ".cpp" or re.match(re.escape(unit_name) + r"_\d+\.cpp$", n))
    return [os.path.join(folder, n) for n in names]


def _type_counts(tmp):
    """The described types of each module, by its unit's name."""
    sys.path.insert(0, os.path.join(ROOT, "tools", "bindgen"))
    import generics
    from model import Api
    api = Api([os.path.join(ROOT, "api")], [os.path.join(tmp, "api")],
              generics=generics.load(os.path.join(ROOT, "generic", "elements.py")))
    return {m.unit_name: len(m.types) for m in api.modules}


def _all_units(out):
    return sorted(os.path.join(out, side, n) for side in ("module", "test", "standin", "generic")
                  for n in os.listdir(os.path.join(out, side)) if n.endswith(".cpp"))


def _shared_units(out):
    """The units that are no module's own."""
    return [u for u in _all_units(out) if not os.path.basename(u).startswith("PyM_")]


def compile_cost(args):
    """Compile time per type of the module's and the stand-in's generated
    units, measured one unit at a time in the same run: 100 synthetic types
    and the DOM module; then the units shared by every module (the module's
    thunks, the stand-in's signatures and generic support). With `all`,
    every generated unit, in parallel (KORVEX_BENCH_JOBS), for the longest."""
    n = 100
    types = "".join(SYNTHETIC_TYPE % {"n": i, "tag": "%08X" % (0x5E000000 + i),
                                      "itag": "%08X" % (0x5F000000 + i)} for i in range(n))
    with tempfile.TemporaryDirectory() as tmp:
        out = _generate(tmp, types)
        compile_unit = _compiler(out, tmp)
        counts = _type_counts(tmp)
        print("compile time per type, one unit at a time (-O2; each side's units of the module):")
        for label, unit_name, side_module in (
                ("%d synthetic types (2 constructors, 6 methods, 5 properties, 2 constants each)" % n,
                 "PyM__synthet_5E5E5E5E", "test"),
                ("korvex.html.dom (%d types)" % counts["PyM_dom_25F1B24D"], "PyM_dom_25F1B24D",
                 "module")):
            count = n if side_module == "test" else counts[unit_name]
            print("  " + label)
            for side in (side_module, "standin"):
                results = [compile_unit(u) for u in _units(out, side, unit_name)]
                seconds = sum(r[0] for r in results)
                text = sum(r[1] for r in results)
                data = sum(r[2] for r in results)
                print("    %-8s %5.3f s per type (%d unit%s, %.2f s, longest %.2f s), "
                      "object code %.1f KiB per type" % (
                          "stand-in" if side == "standin" else "module", seconds / count,
                          len(results), "" if len(results) == 1 else "s", seconds,
                          max(r[0] for r in results), (text + data) / 1024 / count))
        print("  shared units:")
        for unit in sorted(_shared_units(out)):
            print("    %-40s %5.2f s" % (os.path.relpath(unit, out), compile_unit(unit)[0]))
        if "all" in args:
            units = _all_units(out)
            with Runs(JOBS) as pool:
                times = list(pool.map(compile_unit, units))
            total = collections.Counter()
            for unit, (seconds, _, _) in zip(units, times):
                total["standin" if "/standin/" in unit else "module"] += seconds
            print("every generated unit (%d at a time; %d types): module %.3f s per type, "
                  "stand-in %.3f s per type; the longest of each side:" % (
                      JOBS, sum(counts.values()), total["module"] / sum(counts.values()),
                      total["standin"] / sum(counts.values())))
            for side in ("module", "standin"):
                ranked = sorted((r[0], u) for r, u in zip(times, units)
                                if ("/standin/" in u) == (side == "standin"))
                for seconds, unit in ranked[:-4:-1]:
                    print("    %-40s %5.2f s" % (os.path.relpath(unit, out), seconds))


COMMANDS = {"calls": calls, "callgrind": callgrind, "assignable": assignable, "queue": queue,
            "import": import_cost, "compile": compile_cost}

if __name__ == "__main__":
    if len(sys.argv) < 2 or sys.argv[1] not in COMMANDS:
        sys.exit("usage: run_bench.py {%s} [case ...]" % ",".join(COMMANDS))
    try:
        COMMANDS[sys.argv[1]](sys.argv[2:])
    except RunFailed as e:
        sys.stdout.flush()
        sys.exit("run_bench: %s" % e)
