"""Every generated entry point called with well-typed arguments, then made
to fail, then driven through stateful sequences and with hostile values
(the worker is korvex_fuzz.py). Chunks run in child processes, each on its
share of the types; one more chunk runs under a stand-in that refuses a
binding of a sample of types. A chunk fails on a crash, a sanitizer report,
a SystemError, an exception left pending, an unraisable report outside a
fault's own window, a fault that did not come back as itself or left its
object unusable, or a .NET handle, a Python object held by .NET or a
value's reference count that does not return to where it started.

The run prints its reach: the generated entry points that the stand-in's
call log shows called, against the generator's manifest, overall and by
kind, with the entry points not reached and why; every entry point must be
reached but those listed in UNREACHED with their reasons. It prints the
entry points faulted too, and those whose replay did not reach them under
a fault.

The run is seeded (KORVEX_FUZZ_SEED, default fixed per interpreter) and
bounded: a few thousand random calls in the normal run, more under the
sanitizers; KORVEX_FUZZ_CALLS sets the count by hand."""

import json
import os
import random
import subprocess
import sys
import tempfile
import time
import unittest

import korvex_fuzz
import korvex_testing
import fuzz_guard
import fuzz_manifest
import fuzz_reach
import fuzz_world

HERE = os.path.dirname(os.path.abspath(__file__))
CHUNK = 2000
PARALLEL = 3
REFUSED_TYPES = 8      # types whose binding the refusal chunk refuses
# Entry points that a run does not reach, "class.entry": the reason. Every
# other entry point of the manifest must be reached.
UNREACHED = {}
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: UndefinedBehaviorSanitizer")


def planned_calls():
    if os.environ.get("KORVEX_FUZZ_CALLS"):
        return int(os.environ["KORVEX_FUZZ_CALLS"])
    return 100000 if fuzz_guard.sanitizer_run() else 8000


def seed():
    default = 20260000 + sys.version_info[0] * 100 + sys.version_info[1]
    return int(os.environ.get("KORVEX_FUZZ_SEED", default))


def validity_chain(manifest, name):
    """The type and the types its validity chain consults, transitively."""
    out, todo = set(), [name]
    while todo:
        e = manifest.types.get(todo.pop())
        if e is not None and e["python"] not in out:
            out.add(e["python"])
            todo.extend(filter(None, [e.get("base")] + list(e.get("chain") or [])))
    return out


def refused_bindings(manifest, base):
    """The bindings to refuse, "class.entry": one entry point of each of a
    sample of types, none of them the control type or a link of its
    validity chain."""
    rng = random.Random(base)
    spared = validity_chain(manifest, korvex_fuzz.CONTROL_TYPE)
    names = sorted(n for n, e in manifest.types.items() if e.get("bind_order") and n not in spared)
    chosen = rng.sample(names, REFUSED_TYPES)
    refused = ["%s.%s" % (manifest.types[n]["interop_class"],
                          rng.choice(manifest.types[n]["bind_order"])) for n in chosen]
    return refused


def last_call(out):
    """The description of the last call a chunk started, from its stdout."""
    calls = [l for l in out.splitlines() if l.startswith("#")]
    return calls[-1] if calls else "(before the first call)"


def chunk_failures(name, proc, out, err):
    """What went wrong in one chunk, as lines of text (none when it passed),
    and its report."""
    reports = [l for l in out.splitlines() if l.startswith("KORVEX-FUZZ ")]
    last = last_call(out)
    problems = []
    if proc.returncode != 0:
        how = ("killed by signal %d" % -proc.returncode if proc.returncode < 0
               else "exit status %d" % proc.returncode)
        problems.append("the chunk %s died (%s) during %s" % (name, how, last))
    marks = [l for l in err.splitlines() if any(m in l for m in SANITIZER_MARKS)]
    if marks:
        problems.append("sanitizer report during %s: %s" % (last, marks[0]))
    # Unraisable reports that no hook took: all of them before 3.8, and at
    # shutdown, after the chunk's report.
    ignored = err.split(korvex_testing.UNRAISABLE_MARK)[1:]
    if ignored:
        problems.append("%d unraisable report(s) on stderr, the first: %s%s"
                        % (len(ignored), korvex_testing.UNRAISABLE_MARK, ignored[0][:600]))
    if not problems and not reports:
        problems.append("the chunk %s gave no report" % name)
    report = json.loads(reports[-1][len("KORVEX-FUZZ "):]) if reports else None
    if report:
        problems.extend(report["problems"])
    if problems and (proc.returncode != 0 or marks):
        problems.append("stderr (end):\n" + "\n".join(err.splitlines()[-25:]))
    return problems, report


class Fuzz(unittest.TestCase):

    def test_the_walk_reaches_every_kind_of_type(self):
        # The targets come from the module tree: generated classes and
        # interfaces, the built-in and generic wrappers, their members and slots.
        names = {name for name, _ in fuzz_world.public_types()}
        for expected in ("korvex.html.HTMLDocument", "korvex.html.dom.Element",
                         "korvex.html.dom.xpath.IXPathResult",
                         "korvex.html._quibex._interop._IListWrapper",
                         "korvex.html._quibex._interop._StreamWrapper",
                         "korvex.html._quibex._generic._ListWrapper_CBE911FC",
                         "korvex.html.rendering.pdf.PdfDevice.PdfGraphicContext"):
            self.assertTrue(expected in names, expected)
        targets = set(fuzz_world.targets())
        for expected in (("korvex.html.dom.Element", "set_attribute", "method"),
                         ("korvex.html.dom.Element", "id", "property"),
                         ("korvex.html.dom.Element", "__init__", "new"),
                         ("korvex.html._quibex._interop._IListWrapper", "imul", "slot"),
                         ("korvex.html._quibex._interop._IListWrapper", "_cast_to", "static"),
                         ("korvex.html.net.MessageHandlerCollection", "imul", "slot"),
                         ("korvex.html.net.ContentHeaders", "contains", "method")):
            self.assertTrue(expected in targets, expected)

    def test_the_reach_takes_a_logged_argument_whole(self):
        # An element id that holds a line or paragraph separator and the text
        # of another entry point's call: the reach reads one call, the id's.
        import korvex.html
        kx = korvex_testing.standin()
        manifest = fuzz_manifest.load()
        element = manifest.types["korvex.html.dom.Element"]["interop_class"]
        url = manifest.types["korvex.html.Url"]["interop_class"]
        self.assertIn((url, "get_Href"), manifest.entry_points())
        p = korvex.html.HTMLDocument().create_element("p")
        for separator in ("\u2028", "\u2029", "\x85", "\x1e"):
            with self.subTest(separator=hex(ord(separator))):
                kx.clear_calls()
                log = fuzz_reach.CallLog(kx, manifest)
                p.id = "a%s%s.get_Href(" % (separator, url)
                self.assertEqual({(element, "set_Id")}, log.take())
                self.assertNotIn((url, "get_Href"), log.reached)

    def test_every_entry_point_typed_failing_and_hostile(self):
        total, base = planned_calls(), seed()
        workdir = tempfile.TemporaryDirectory()
        self.addCleanup(workdir.cleanup)
        manifest_path = os.path.join(workdir.name, "manifest.json")
        with open(manifest_path, "w", encoding="utf-8") as f:
            f.write(korvex_testing.manifest_text())
        manifest = fuzz_manifest.load(manifest_path)
        worker = [sys.executable, os.path.join(HERE, "korvex_fuzz.py")]
        starts = list(range(0, total, CHUNK)) or [0]
        chunks = [("from call #%d" % first,
                   worker + [str(base), str(first), str(min(CHUNK, total - first)), str(share),
                             str(len(starts)), manifest_path], None)
                  for share, first in enumerate(starts)]
        refused = refused_bindings(manifest, base)
        chunks.append(("refusing %s" % ", ".join(refused),
                       worker + ["--refused", str(base), manifest_path], ",".join(refused)))
        failures, running, reached, why = [], [], set(), {}
        faulted, fault_missed = set(), {}
        started = time.time()
        while chunks or running:
            while chunks and len(running) < PARALLEL:
                name, command, refuse = chunks.pop(0)
                env = dict(os.environ)
                if refuse:
                    env["KORVEX_STANDIN_REFUSE"] = refuse
                # The worker runs in a directory of its own: what the members
                # write to relative paths (a device's output file) stays there.
                proc = subprocess.Popen(command, cwd=workdir.name, env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        universal_newlines=True, errors="replace")
                running.append((name, proc))
            name, proc = running.pop(0)
            try:
                out, err = proc.communicate(timeout=180)
            except subprocess.TimeoutExpired:
                proc.kill()
                out, err = proc.communicate()
                failures.append("the chunk %s hung; last: %s" % (name, last_call(out)))
                continue
            problems, report = chunk_failures(name, proc, out, err)
            failures.extend("[%s] %s" % (name, p) for p in problems)
            if report:
                reached.update(tuple(k.rsplit(".", 1)) for k in report["reached"])
                why.update(report["why"])
                faulted.update(report["faulted"])
                for entry, faults in report["fault_missed"].items():
                    fault_missed.setdefault(entry, set()).update(faults)
        known = manifest.entry_points()
        sys.stderr.write("\nfuzzing with seed %d (%d random calls, %.0f s)\n%s\n%s\n"
                         % (base, total, time.time() - started,
                            fuzz_reach.report(known, reached, why, limit=50),
                            fuzz_reach.fault_report(known, faulted, fault_missed, limit=50)))
        if failures:
            self.fail("fuzzing with seed %d (%d calls, %.0f s) found:\n%s"
                      % (base, total, time.time() - started, "\n".join(failures)))
        missed = {"%s.%s" % k for k in known - reached}
        self.assertEqual(set(), missed - set(UNREACHED), fuzz_reach.report(known, reached, why))
        self.assertEqual(set(), set(UNREACHED) - missed, "reached, although listed as not reached")


if __name__ == "__main__":
    unittest.main()
