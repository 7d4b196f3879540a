"""Every member of every public type, driven with hostile values (the worker
is korvex_fuzz.py). Chunks of calls run in child processes; a chunk fails on
a crash, a sanitizer report, a SystemError, an exception left pending, or a
.NET handle, a Python object held by .NET or a value's reference count that
does not return to where it started.

The run is seeded (KORVEX_FUZZ_SEED, default fixed per interpreter) and
bounded: a few thousand calls in the normal run, more under the sanitizers;
KORVEX_FUZZ_CALLS sets the count by hand."""

import json
import os
import subprocess
import sys
import tempfile
import time
import unittest

import korvex_fuzz

HERE = os.path.dirname(os.path.abspath(__file__))
CHUNK = 2000
PARALLEL = 3
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: UndefinedBehaviorSanitizer")


def planned_calls():
    if os.environ.get("KORVEX_FUZZ_CALLS"):
        return int(os.environ["KORVEX_FUZZ_CALLS"])
    return 100000 if korvex_fuzz.sanitizer_run() else 8000


def seed():
    default = 20260000 + sys.version_info[0] * 100 + sys.version_info[1]
    return int(os.environ.get("KORVEX_FUZZ_SEED", default))


def chunk_failures(first, proc, out, err):
    """What went wrong in one chunk, as lines of text (none when it passed)."""
    lines = out.splitlines()
    calls = [l for l in lines if l.startswith("#")]
    reports = [l for l in lines if l.startswith("KORVEX-FUZZ ")]
    last = calls[-1] if calls else "(before the first call)"
    problems = []
    if proc.returncode != 0:
        how = ("killed by signal %d" % -proc.returncode if proc.returncode < 0
               else "exit status %d" % proc.returncode)
        problems.append("the chunk from call #%d died (%s) during %s" % (first, how, last))
    marks = [l for l in err.splitlines() if any(m in l for m in SANITIZER_MARKS)]
    if marks:
        problems.append("sanitizer report during %s: %s" % (last, marks[0]))
    if not problems and not reports:
        problems.append("the chunk from call #%d gave no report" % first)
    if reports:
        problems.extend(json.loads(reports[-1][len("KORVEX-FUZZ "):])["problems"])
    if problems and (proc.returncode != 0 or marks):
        problems.append("stderr (end):\n" + "\n".join(err.splitlines()[-25:]))
    return problems


class Fuzz(unittest.TestCase):

    def test_the_walk_reaches_every_kind_of_type(self):
        # The targets come from the module tree: generated classes and
        # interfaces, the built-in and generic wrappers, their members and slots.
        names = {name for name, _ in korvex_fuzz.public_types()}
        for expected in ("korvex.html.HTMLDocument", "korvex.html.dom.Element",
                         "korvex.html.dom.xpath.IXPathResult",
                         "korvex.html._quibex._interop._IListWrapper",
                         "korvex.html._quibex._interop._StreamWrapper",
                         "korvex.html._quibex._generic._ListWrapper_CBE911FC",
                         "korvex.html.rendering.pdf.PdfDevice.PdfGraphicContext"):
            self.assertTrue(expected in names, expected)
        targets = set(korvex_fuzz.targets())
        for expected in (("korvex.html.dom.Element", "set_attribute", "method"),
                         ("korvex.html.dom.Element", "id", "property"),
                         ("korvex.html.dom.Element", "__init__", "new"),
                         ("korvex.html._quibex._interop._IListWrapper", "imul", "slot"),
                         ("korvex.html._quibex._interop._IListWrapper", "_cast_to", "static"),
                         ("korvex.html.net.MessageHandlerCollection", "imul", "slot"),
                         ("korvex.html.net.ContentHeaders", "contains", "method")):
            self.assertTrue(expected in targets, expected)

    def test_every_member_with_hostile_values(self):
        total, base = planned_calls(), seed()
        chunks = [(first, min(CHUNK, total - first)) for first in range(0, total, CHUNK)]
        failures, running = [], []
        workdir = tempfile.TemporaryDirectory()
        self.addCleanup(workdir.cleanup)
        started = time.time()
        while chunks or running:
            while chunks and len(running) < PARALLEL:
                first, count = chunks.pop(0)
                # The worker runs in a directory of its own: what the members
                # write to relative paths (a device's output file) stays there.
                proc = subprocess.Popen(
                    [sys.executable, os.path.join(HERE, "korvex_fuzz.py"), str(base), str(first),
                     str(count)],
                    cwd=workdir.name, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                    universal_newlines=True, errors="replace")
                running.append((first, proc))
            first, proc = running.pop(0)
            try:
                out, err = proc.communicate(timeout=120)
            except subprocess.TimeoutExpired:
                proc.kill()
                out, err = proc.communicate()
                failures.append("the chunk from call #%d hung; last: %s"
                                % (first, ([l for l in out.splitlines() if l.startswith("#")]
                                           or ["-"])[-1]))
                continue
            failures.extend(chunk_failures(first, proc, out, err))
        if failures:
            self.fail("fuzzing with seed %d (%d calls, %.0f s) found:\n%s"
                      % (base, total, time.time() - started, "\n".join(failures)))


if __name__ == "__main__":
    unittest.main()
