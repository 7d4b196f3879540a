"""The fuzz worker: one chunk of a seeded run per process (see test_fuzz.py).

A chunk takes its share of the described types and runs, in order: the
typed sweep over them (fuzz_typed), the fault sweep over the calls that
reached .NET (fuzz_faults), the stateful sequences (fuzz_sequences), then
its part of the random calls over every member of the module tree
(fuzz_random). Each call's description goes to stdout before the call is
made, so that a crash names its call.

    python korvex_fuzz.py SEED FIRST COUNT SHARE SHARES [MANIFEST]

performs random calls FIRST .. FIRST+COUNT-1 of the seeded plan on the
types of share SHARE of SHARES, with the manifest the test wrote (else the
generator's); the last line is a JSON report, "KORVEX-FUZZ {...}": the
calls made, the problems found, the entry points reached (from the
stand-in's call log) and why the others were not, the entry points
faulted and those whose replay did not reach them under a fault.

    python korvex_fuzz.py --refused SEED [MANIFEST]

runs under a stand-in that refuses one binding of each of a few types
(KORVEX_STANDIN_REFUSE, "class.entry,..."): every member of those types
must raise the host's report of it, and the control type still reaches
each of its entry points."""

import gc
import json
import os
import random
import sys
import time

import korvex_testing
import fuzz_faults
import fuzz_guard
import fuzz_manifest
import fuzz_random
import fuzz_reach
import fuzz_sequences
import fuzz_typed
import fuzz_values
import fuzz_world


# The type that a chunk under refused bindings checks the module with: the
# refusals spare it and its validity chain.
CONTROL_TYPE = "korvex.html.Url"


def share_of(manifest, share, shares):
    return [e for i, e in enumerate(manifest.types.values()) if i % shares == share]


class Chunk:
    """What every chunk starts from and checks around its calls: the
    handles, the Python objects .NET holds and the reference counts of the
    hostile values come back to where they started. The chunk's calls take
    their hostile values from `pool`, the values watched here."""

    def __init__(self, manifest_path=None):
        self.phases = Phases()
        self.kx = korvex_testing.standin()
        self.pool = fuzz_values.hostile_values()
        gc.collect()
        self.live, self.held = self.kx.live_handles(), self.kx.py_refs_held()
        self.watched = [(n, v) for n, v in self.pool[0] if fuzz_values.own_object(v)]
        self.refs = [sys.getrefcount(v) for _, v in self.watched]
        self.guard = fuzz_guard.Guard()
        self.manifest = fuzz_manifest.load(manifest_path)
        self.log = fuzz_reach.CallLog(self.kx, self.manifest)
        self.world = fuzz_world.World(self.kx, self.manifest)
        self.log.take()
        self.phases.done("start")

    def finish(self, targets, **figures):
        """The chunk's report: its figures, and the problems its calls showed
        and its counts show once the world is gone (the caller holds none of
        the chunk's objects any more)."""
        guard = self.guard
        report = {"calls": guard.calls, "targets": targets, "interrupted": guard.interrupted,
                  "faulted": [], "fault_missed": {}, "reached": [], "why": {},
                  "seconds": self.phases.seconds}
        report.update(figures)
        self.world.close()
        self.world = None
        report["problems"] = self.problems()
        return report

    def problems(self):
        kx = self.kx
        for _ in range(3):
            gc.collect()
        self.guard.close()
        problems = list(self.guard.problems)
        if kx.live_handles() != self.live:
            problems.append("live .NET handles: %d before the chunk, %d after"
                            % (self.live, kx.live_handles()))
        if kx.py_refs_held() != self.held:
            problems.append("Python objects held by .NET: %d before the chunk, %d after"
                            % (self.held, kx.py_refs_held()))
        for (name, value), before in zip(self.watched, self.refs):
            after = sys.getrefcount(value)
            if after != before:
                problems.append("reference count of the value %s: %d before the chunk, %d after"
                                % (name, before, after))
        return problems


class Phases:
    """The seconds each phase of a chunk took."""

    def __init__(self):
        self.seconds = {}
        self.last = time.time()

    def done(self, name):
        now = time.time()
        self.seconds[name] = round(now - self.last, 2)
        self.last = now


def run_chunk(seed, first, count, share, shares, manifest_path=None):
    chunk = Chunk(manifest_path)
    phases, log, world = chunk.phases, chunk.log, chunk.world
    mine = share_of(chunk.manifest, share, shares)
    sweep = fuzz_typed.Sweep(world, chunk.guard, log, seed)
    for e in mine:
        sweep.sweep(e)
    sweep.support()
    phases.done("typed")
    rotation = 1 if fuzz_guard.sanitizer_run() else fuzz_faults.ROTATION
    faults = fuzz_faults.FaultSweep(chunk.kx, chunk.guard, log, seed)
    faults.run(sweep.replays, rotation, expected=chunk.manifest.entry_points(mine))
    faults.run(sweep.secondary)
    phases.done("faults")
    fuzz_sequences.Sequences(sweep, random.Random(seed * 31 + share)).run(mine)
    phases.done("sequences")
    plan = fuzz_world.targets(world.types.items())
    random.Random(seed).shuffle(plan)
    calls = fuzz_random.RandomCalls(seed, world, plan, sweep.values, chunk.guard, log, chunk.pool)
    for index in range(first, first + count):
        calls.one(index)
    log.take()
    phases.done("random")
    figures = {"faulted": sorted(faults.faulted), "fault_missed": faults.unreached,
               "reached": sorted("%s.%s" % k for k in log.reached), "why": dict(sweep.why)}
    del world, sweep, faults, calls
    return chunk.finish(len(plan), **figures)


def _refused_calls(guard, e, outcomes, entry):
    """Each call on a type whose binding `entry` was refused raised the
    host's report of it (the exceptions go with this frame)."""
    expected = korvex_testing.MISSING % (e["interop_class"], entry)
    for what, error in outcomes:
        if error is None:
            guard.problem(what, "returned although the type's binding was refused")
        elif expected not in str(error):
            guard.problem(what, "raised %s: %s, not the refused binding's %r"
                          % (type(error).__name__, error, expected))
    if not outcomes:
        guard.problem("refused %s" % e["python"], "no member of the type was called")


def run_refused(seed, manifest_path=None):
    """Every member of the types whose binding the stand-in refuses
    (KORVEX_STANDIN_REFUSE: one "class.entry" per type) raises the host's
    report of it and reaches none of its entry points; the control type,
    which the refusals spare, still reaches each of its own."""
    chunk = Chunk(manifest_path)
    manifest, guard, log, world = chunk.manifest, chunk.guard, chunk.log, chunk.world
    refusals = [b.rsplit(".", 1) for b in os.environ["KORVEX_STANDIN_REFUSE"].split(",")]
    by_class = {e["interop_class"]: e for e in manifest.types.values()}
    names = [by_class[c]["python"] for c, _ in refusals]
    sweep = fuzz_typed.Sweep(world, guard, log, seed)
    for c, entry in refusals:
        sweep.outcomes = []
        sweep.sweep(by_class[c])
        _refused_calls(guard, by_class[c], sweep.outcomes, entry)
        sweep.outcomes = None
    classes = {c for c, _ in refusals}
    for key, replay in sorted(sweep.replays.items()):
        if key[0] in classes:
            guard.problem(replay.what, "reached %s.%s although the type's binding was refused" % key)
    # The rest of the module: a type the refusals do not touch.
    control = manifest.types[CONTROL_TYPE]
    check = fuzz_typed.Sweep(world, guard, log, seed)
    check.sweep(control)
    unreached = manifest.entry_points([control]) - set(check.replays)
    if unreached:
        guard.problem("refused %s" % " ".join(names), "%s no longer reaches %s"
                      % (CONTROL_TYPE, ", ".join(sorted(entry for _, entry in unreached))))
    del world, sweep, check
    return chunk.finish(len(refusals))


if __name__ == "__main__":
    import faulthandler
    faulthandler.enable()
    if sys.argv[1] == "--refused":
        report = run_refused(int(sys.argv[2]), sys.argv[3] if len(sys.argv) > 3 else None)
    else:
        seed, first, count, share, shares = (int(a) for a in sys.argv[1:6])
        report = run_chunk(seed, first, count, share, shares,
                           sys.argv[6] if len(sys.argv) > 6 else None)
    print("KORVEX-FUZZ " + json.dumps(report), flush=True)
