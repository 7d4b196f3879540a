"""Benchmarks of the generated call path, run by hand against the stand-in:

    build/bin/python3.11 bench/run_bench.py calls       # time per call, ratios
    build/bin/python3.11 bench/run_bench.py callgrind   # instructions per call
    build/bin/python3.11 bench/run_bench.py compile     # compile time, binary size

Build the comparison modules first: cmake --build build --target bench.
Ratios are medians of paired runs (each round times the generated member and
its floor back to back), so machine noise affects both sides alike.
"""

import gc
import os
import statistics
import subprocess
import sys
import tempfile
import time
import timeit

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def cases():
    import _korvex_bench_floor as floor
    import _korvex_gentest as g
    import korvex_testing
    korvex_testing.standin().lib.kxs_set_call_log(0)
    try:
        import _korvex_bench_pybind as pb
    except ImportError:
        pb = None
    w = g.Widget()
    w.name = "a widget"
    pick = g.Statics.pick
    bad = object()

    def failing():
        try:
            pick(bad)
        except TypeError:
            pass

    def floor_failing():
        try:
            floor.pick(bad)
        except TypeError:
            pass

    rows = [
        ("(a) str property read", lambda: w.name, lambda: floor.get_name(w),
         pb and (lambda: pb.get_name(w))),
        ("(b) method, two arguments", lambda: w.resize(1, 2), lambda: floor.resize(w, 1, 2),
         pb and (lambda: pb.resize(w, 1, 2))),
        ("(c) 15th of 15 overloads", lambda: pick(5), lambda: floor.pick(5),
         pb and (lambda: pb.pick15(5))),
        ("(c') 1st of 15 overloads", lambda: pick(True), lambda: floor.pick(5), None),
        ("(d) all 15 overloads fail", failing, floor_failing, None),
    ]
    return rows, w


def per_call(fn, number):
    return min(timeit.repeat(fn, number=number, repeat=3)) / number


def calls():
    rows, w = cases()
    print("CPython %d.%d; wrapper object: %d bytes" % (sys.version_info[:2] + (sys.getsizeof(w),)))
    print("%-28s %10s %10s %8s %10s %8s" % ("case", "ns/call", "floor ns", "ratio",
                                            "pybind ns", "vs pyb"))
    gc.disable()
    for name, ours, floor, pb in rows:
        number = 20000 if "fail" not in name else 2000
        ratios, pb_ratios, ns, floor_ns, pb_ns = [], [], [], [], []
        for _ in range(9):
            a, b = per_call(ours, number), per_call(floor, number)
            ratios.append(a / b)
            ns.append(a)
            floor_ns.append(b)
            if pb:
                c = per_call(pb, number)
                pb_ratios.append(a / c)
                pb_ns.append(c)
        med = statistics.median
        print("%-28s %10.0f %10.0f %8.2f %10s %8s" % (
            name, med(ns) * 1e9, med(floor_ns) * 1e9, med(ratios),
            "%.0f" % (med(pb_ns) * 1e9) if pb else "-", "%.2f" % med(pb_ratios) if pb else "-"))
    gc.enable()


CALLGRIND_SCRIPT = r"""
import sys
sys.path.insert(0, %(here)r)
import run_bench
rows, w = run_bench.cases()
fn = dict((r[0], r[%(which)d]) for r in rows)[%(case)r]
for _ in range(%(n)d):
    fn()
"""


def instructions(case, which, n):
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "case.py")
        with open(script, "w") as f:
            f.write(CALLGRIND_SCRIPT % {"here": HERE, "which": which, "case": case, "n": n})
        out = os.path.join(tmp, "callgrind.out")
        env = dict(os.environ, PYTHONHASHSEED="0")
        subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                        sys.executable, script], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        with open(out) as f:
            for line in f:
                if line.startswith("summary:") or line.startswith("totals:"):
                    return int(line.split()[1])
    raise RuntimeError("no callgrind summary")


def callgrind():
    rows, _ = cases()
    n = 2000
    print("instructions per call (callgrind, PYTHONHASHSEED=0), CPython %d.%d" % sys.version_info[:2])
    print("%-28s %10s %10s %8s" % ("case", "ours", "floor", "ratio"))
    for name, _, _, _ in rows:
        costs = []
        for which in (1, 2):
            base = instructions(name, which, 0)
            costs.append((instructions(name, which, n) - base) / n)
        print("%-28s %10.0f %10.0f %8.2f" % (name, costs[0], costs[1], costs[0] / costs[1]))


SYNTHETIC_TYPE = """
        {"name": "T%(n)d", "kind": "class", "tags": "%(tag)s %(itag)s", "base": "DOMObject",
         "ctors": ["()", "(name: String)"],
         "methods": ["Go() -> Void", "Go(count: Int32) -> Int32", "Find(name: String) -> T%(n)d",
                     "Mix(a: Double, b: Boolean, c: String) -> String", "static Make() -> T%(n)d",
                     "Peer() -> DOMObject"],
         "props": ["Name: String rw", "Size: Int32 rw", "Ready: Boolean", "Ratio: Double rw",
                   "Owner: T%(n)d"],
         "consts": ["FIRST: UInt16", "SECOND: UInt16"]},"""


def compile_cost():
    n = 100
    types = "".join(SYNTHETIC_TYPE % {"n": i, "tag": "%08X" % (0x5E000000 + i),
                                      "itag": "%08X" % (0x5F000000 + i)} for i in range(n))
    with tempfile.TemporaryDirectory() as tmp:
        api = os.path.join(tmp, "api")
        os.mkdir(api)
        with open(os.path.join(api, "synthetic.py"), "w") as f:
            f.write('{"module": "_synthetic", "namespace": "Kxs.Synthetic", "tag": "5E5E5E5E",'
                    ' "types": [%s\n]}\n' % types)
        out = os.path.join(tmp, "gen")
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "bindgen", "bindgen.py"),
                        "--api", os.path.join(ROOT, "api"), "--test-api", api,
                        "--module-out", out + "/module", "--test-out", out + "/test",
                        "--standin-out", out + "/standin",
                        "--elements", os.path.join(ROOT, "generic", "elements.py"),
                        "--generic-out", out + "/generic"], check=True)
        import sysconfig
        unit = os.path.join(out, "test", "PyM__synthet_5E5E5E5E.cpp")
        obj = os.path.join(tmp, "unit.o")
        # The include directories of the module build.
        includes = [sysconfig.get_paths()["include"], os.path.join(ROOT, "runtime"),
                    os.path.join(ROOT, "host"), os.path.join(ROOT, "generic"),
                    out + "/module", out + "/generic"]
        cmd = ["g++", "-std=c++17", "-O2", "-fPIC", "-c", unit, "-o", obj]
        cmd += ["-I" + folder for folder in includes]
        start = time.time()
        subprocess.run(cmd, check=True)
        seconds = time.time() - start
        size = subprocess.run(["size", obj], stdout=subprocess.PIPE, universal_newlines=True,
                              check=True).stdout.splitlines()[1].split()
        text, data = int(size[0]), int(size[1])
        print("%d synthetic types (2 constructors, 6 methods, 5 properties, 2 constants each)" % n)
        print("compile time of their unit (-O2): %.1f s per 100 types" % (seconds * 100 / n))
        print("object code: %.1f KiB per type (text %d, data %d bytes per type)" % (
            (text + data) / 1024 / n, text / n, data / n))


if __name__ == "__main__":
    {"calls": calls, "callgrind": callgrind, "compile": compile_cost}[sys.argv[1]]()
