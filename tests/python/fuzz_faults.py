"""The fault sweep: calls that reached an entry point in the typed sweep,
made again while the entry point fails.

Every entry point of the runtime and the support classes that the calls
reached (the releases, the object host, the support collections and
enumerators: everything that is not a generated entry point) in every run,
and the generated entry points on a sample that the seed rotates (every
one over ROTATION seeds): a scripted .NET exception, a native
std::bad_alloc and a native std::runtime_error thrown inside the entry
point's body, and, where the entry point answers with a status, a scripted
status.

Each fault must come back as itself: the call raises the fault's own
exception (a status its own error; a cast's status is its result instead).
A failed assignability question is a converter's refusal of its argument:
a later overload of the group runs, or the call is refused with a
TypeError (that lists the fault, or the converter's own refusal that
stands in for it). A
failed release is no failure of the call that released: the call ends as
it ends without the fault, and the failure is reported as unraisable with
the fault's text. Unraisable reports inside a fault's window carry the
fault's text. The call made again without the fault must reach the entry
point again: the object and its type stay usable.

An entry point whose replay did not reach it under one of its faults is
not counted as faulted: it is listed with those faults."""

import zlib

from korvex_testing import unraisable_reports

ROTATION = 4


class Fault:
    """One way of making an entry point fail, and what the call must show."""

    def __init__(self, name, script, error=None, text=None, status=None):
        self.name = name
        self.script = script    # (kx, class, entry) -> None: sets the fault up
        self.error = error      # the exception type the call raises, or None
        self.text = text        # a text that exception (or report) holds
        self.status = status    # or: the status the call returns as its result


def _raised(kind, message, text):
    return Fault(kind, lambda kx, c, e: kx.raise_on(c, e, kind, message), RuntimeError, text)


FAULTS = (_raised("System.InvalidOperationException", "fuzz: scripted failure",
                  "fuzz: scripted failure"),
          # .NET reports a native allocation failure as its own out-of-memory.
          _raised("native bad_alloc", "", "System.OutOfMemoryException"),
          _raised("native runtime_error", "fuzz: native failure", "fuzz: native failure"))


def _status(status, null_out, error=None, text=None, result=False):
    name = "status %d%s" % (status, " (null out)" if null_out else "")
    return Fault(name, lambda kx, c, e: kx.script_status(c, e, status, null_out),
                 error, text, status if result else None)


def _item_statuses(entry, failure):
    """An item's 2 is an index out of range; any other failure names the
    entry point and the status."""
    return [_status(s, n, e, t) for s, e, t in
            ((2, IndexError, "list index out of range"),
             (failure, RuntimeError, "%s failed with status %d" % (entry, failure)))
            for n in (False, True)]


# Entry points that answer with a status, and the statuses scripted for
# them: an item's give an exception, a cast's is its result.
STATUSES = {"btp_SqGetItem": _item_statuses("btp_SqGetItem", 7),
            "btp_SqSetItem": _item_statuses("btp_SqSetItem", -1)}
for _cast in ("btp_CastTo", "btp_CastAs", "btp_CastFrom"):
    STATUSES[_cast] = [_status(-1, n, result=True) for n in (False, True)]


# A release that fails is no failure of the call that released: the call
# goes on (the failure is unraisable), and the handle stays live until the
# reset that ends the fault. Both of ExchangeHost's release slots bind .NET
# "FreeInstance".
RELEASES = (".ExchangeHost.FreeInstance",)


def sampled(key, seed, rotation):
    """Whether the seed's share of the entry points, one in `rotation`,
    holds this one (a rotation of 1: every one)."""
    return zlib.crc32(("%s.%s" % key).encode()) % rotation == seed % rotation


def outcome(error):
    return None if error is None else "%s: %s" % (type(error).__name__, error)


class FaultSweep:

    def __init__(self, kx, guard, log, seed):
        self.kx = kx
        self.guard = guard
        self.log = log
        self.seed = seed
        self.faulted = set()    # "class.entry" checked under each of its faults
        self.unreached = {}     # "class.entry" -> the faults its replay did not reach it under

    def run(self, replays, rotation=1, expected=()):
        """Faults the seed's share of the replays' entry points, one in
        `rotation` (by default every one). An entry point of `expected` in
        the share that no replay reaches is listed too."""
        for key in sorted(replays):
            if sampled(key, self.seed, rotation):
                self.entry(replays[key])
        for key in sorted(set(expected) - set(replays)):
            if sampled(key, self.seed, rotation):
                self.unreached["%s.%s" % key] = ["no call of the typed sweep reached it"]

    @staticmethod
    def argument_refused(key, fault, got, error):
        """Whether a failed assignability question came back as a converter's
        refusal of its argument: a later overload of the group parsed and
        ran, or the call was refused with a TypeError that lists the fault
        or the converter's own refusal that stands in for it."""
        if key[1] != "btp_IsAssignable":
            return False
        return any(entry.startswith(("call_", "ctor_")) for _, entry in got) or (
            isinstance(error, TypeError) and (fault.text in str(error) or "can't build" in str(error)))

    def entry(self, replay):
        name = "%s.%s" % replay.key
        release = name.endswith(RELEASES)
        missed = [fault.name for fault in FAULTS + tuple(STATUSES.get(replay.key[1], ()))
                  if not self.check(replay, fault, release)]
        if missed:
            self.unreached[name] = missed
        else:
            self.faulted.add(name)

    def check(self, replay, fault, release):
        """Makes the call under the fault; False when it did not reach the
        entry point (nothing checked)."""
        what = "fault [%s] of %s.%s in %s" % ((fault.name,) + replay.key + (replay.what,))
        # The window opens before the fault is scripted: a collection that
        # its own allocation runs may release handles, and under a fault of
        # the release their reports belong to this window.
        with unraisable_reports() as reports:
            fault.script(self.kx, *replay.key)
            result, error = self.guard.call(what, replay.fn)
            got = self.log.take()
            status = getattr(result, "status", None)
            self.kx.reset()    # the fault ends here
            del result
        if replay.key not in got:
            return False
        if not release and not self.argument_refused(replay.key, fault, got, error):
            self.own_failure(what, fault, error, status)
        for text in reports:
            if fault.text is None or fault.text not in text:
                self.guard.problem(what, "an unraisable report that is not the fault's: " + text)
        if release and not any(fault.text in text for text in reports):
            self.guard.problem(what, "the failed release was not reported as unraisable (%s)"
                               % outcome(error))
        _, again = self.guard.call(what + " again", replay.fn)
        if replay.key not in self.log.take():
            self.guard.problem(what, "the call made again did not reach %s.%s (%s)"
                               % (replay.key + (outcome(again),)))
        elif release and outcome(error) != outcome(again):
            self.guard.problem(what, "the failed release changed how the call ended: %s, "
                               "without the fault %s" % (outcome(error), outcome(again)))
        return True

    def own_failure(self, what, fault, error, status):
        if fault.status is not None:
            if error is not None:
                self.guard.problem(what, "the status should be the result: %s" % outcome(error))
            elif status != fault.status:
                self.guard.problem(what, "the result's status is %r" % (status,))
        elif error is None:
            self.guard.problem(what, "the call returned normally")
        elif not isinstance(error, fault.error) or fault.text not in str(error):
            self.guard.problem(what, "not the fault's own exception (%s %r): %s"
                               % (fault.error.__name__, fault.text, outcome(error)))
