"""Reach: which generated entry points a run called, read from the
stand-in's call log (not from the run's own plan) and held against the
manifest, overall and by kind of entry point."""

import collections
import re

import fuzz_manifest


# A logged call: "Class.Method", then its arguments in parentheses.
_CALL = re.compile(r"([A-Za-z_][\w.+`\[\]]*)\.([A-Za-z_]\w*)(\(|$)")
# The class of the stand-in's control interface, which the worker itself
# calls (to make .NET objects and strings): its calls are none of the module's.
CONTROL_INTERFACE = "Kxs.Control"


class CallLog:
    """The entry points the stand-in logged, taken in portions (each take
    clears the log); `reached` keeps the generated ones."""

    def __init__(self, kx, manifest):
        self.kx = kx
        self.known = manifest.entry_points()
        self.reached = set()

    def take(self):
        """The entry points the module called since the last take, as
        (class, entry)."""
        got = set()
        # The log holds the arguments as .NET decoded them, lone surrogates
        # included.
        for line in self.kx.call_log(errors="replace"):
            call = _CALL.match(line)
            if call and call.group(1) != CONTROL_INTERFACE:
                got.add(call.group(1, 2))
        self.kx.clear_calls()
        self.reached |= got & self.known
        return got


def figures(known, reached):
    """[(kind, reached, total)] overall first, then by kind of entry point."""
    totals, hits = collections.Counter(), collections.Counter()
    for cls, entry in known:
        kind = fuzz_manifest.entry_kind(entry)
        totals[kind] += 1
        hits[kind] += (cls, entry) in reached
    rows = [("all", sum(hits.values()), len(known))]
    rows += [(kind, hits[kind], totals[kind]) for kind, _ in fuzz_manifest.ENTRY_KINDS]
    return rows


def fault_report(known, faulted, missed, limit=None):
    """The entry points the fault sweep checked, generated and others, and
    those of its share that it could not check in any chunk: no replay
    reached them under a fault (the faults are listed), or none was made."""
    names = {"%s.%s" % k for k in known}
    missed = {n: f for n, f in missed.items() if n not in faulted}
    generated = len([n for n in faulted if n in names])
    lines = ["faulted: %d of the %d generated entry points (a share that the seed rotates; all under "
             "the sanitizers), %d of the runtime and the support classes"
             % (generated, len(names), len(faulted) - generated)]
    lines += _listed("not faulted: sampled, but not reached under a fault",
                     ["%s: %s" % (name, ", ".join(sorted(missed[name]))) for name in sorted(missed)],
                     limit)
    return "\n".join(lines)


def report(known, reached, why, limit=None):
    """The figures and the entry points not reached, each with the reason
    the run gave (a member the run never tried has none)."""
    lines = ["reach: %s" % ", ".join("%s %d/%d (%.1f%%)" % (k, n, t, 100.0 * n / t if t else 100.0)
                                     for k, n, t in figures(known, reached))]
    names = ["%s.%s" % k for k in sorted(known - reached)]
    lines += _listed("not reached", ["%s: %s" % (n, why.get(n, "not tried")) for n in names], limit)
    return "\n".join(lines)


def _listed(title, rows, limit):
    """The title with the count of the rows, then the rows (the first
    `limit` of them, where given), indented; nothing for no rows."""
    if not rows:
        return []
    lines = ["%s (%d):" % (title, len(rows))] + ["  " + row for row in rows[:limit]]
    if limit is not None and len(rows) > limit:
        lines.append("  ... and %d more" % (len(rows) - limit))
    return lines
