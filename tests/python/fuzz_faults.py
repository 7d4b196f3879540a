"""The fault sweep: calls that reached an entry point in the typed sweep,
made again while the entry point fails.

Per entry point the calls reached (the generated ones, and the runtime's
and the support classes' that they called on the way), on a sample that
the seed rotates (every entry point over ROTATION seeds): a scripted .NET
exception, a native std::bad_alloc and a native std::runtime_error thrown
inside the entry point's body, and, where the entry point answers with a
status, a scripted failure status. Each must give a Python exception (a
cast's status is its result instead, an overload group takes a failed
assignability question as that overload's refusal of its argument, and a
failed release is unraisable, no failure of the call that released); the
call made again without the fault must reach the entry point again: the
object and its type stay usable."""

import zlib

ROTATION = 4

FAULTS = (("System.InvalidOperationException", "fuzz: scripted failure"),
          ("native bad_alloc", ""),
          ("native runtime_error", "fuzz: native failure"))

# Entry points that answer with a status: the statuses scripted for them,
# and whether the status gives an exception (items) or is the result (casts).
STATUSES = {"btp_SqGetItem": ((2, True), (7, True)), "btp_SqSetItem": ((2, True), (-1, True)),
            "btp_CastTo": ((-1, False),), "btp_CastAs": ((-1, False),),
            "btp_CastFrom": ((-1, False),)}


# A release that fails is no failure of the call that released: the call
# goes on (the failure is unraisable), and the handle stays live until the
# reset that ends the fault. Both of ExchangeHost's release slots bind .NET
# "FreeInstance". The stand-in's control interface logs calls of its own.
RELEASES = (".ExchangeHost.FreeInstance",)
CONTROL_INTERFACE = "Kxs.Control."


def sampled(key, seed, rotation):
    """Whether the seed's share of the entry points holds this one."""
    return zlib.crc32(("%s.%s" % key).encode()) % rotation == seed % rotation


class FaultSweep:

    def __init__(self, kx, guard, log, seed, rotation=ROTATION):
        self.kx = kx
        self.guard = guard
        self.log = log
        self.seed = seed
        self.rotation = rotation
        self.faulted = 0

    def run(self, replays):
        for key in sorted(replays):
            name = "%s.%s" % key
            if name.startswith(CONTROL_INTERFACE):
                continue
            if sampled(key, self.seed, self.rotation):
                self.faulted += 1
                self.entry(replays[key])

    @staticmethod
    def parsed_later(key, got):
        """Whether the failure was one overload's refusal of an argument: a
        converter's assignability question failed and a later overload of
        the group parsed and ran."""
        return key[1] == "btp_IsAssignable" and any(
            entry.startswith(("call_", "ctor_")) for _, entry in got)

    def entry(self, replay):
        cls, entry = replay.key
        release = ("%s.%s" % replay.key).endswith(RELEASES)
        for exc_type, message in FAULTS:
            self.kx.raise_on(cls, entry, exc_type, message)
            self.check(replay, exc_type, not release)
        for status, raises in STATUSES.get(entry, ()):
            for null_out in (False, True):
                self.kx.script_status(cls, entry, status, null_out)
                self.check(replay, "status %d%s" % (status, " (null out)" if null_out else ""),
                           raises)

    def check(self, replay, fault, raises):
        what = "fault [%s] of %s.%s in %s" % ((fault,) + replay.key + (replay.what,))
        result, error = self.guard.call(what, replay.fn)
        got = self.log.take()
        self.kx.lib.kxs_reset()    # the fault ends here
        self.kx.lib.kxs_clear_queued()
        del result
        if replay.key not in got:
            return
        if raises and error is None and not self.parsed_later(replay.key, got):
            self.guard.problem(what, "the call returned normally")
        _, error = self.guard.call(what + " again", replay.fn)
        if replay.key not in self.log.take():
            self.guard.problem(what, "the call made again did not reach %s.%s (%s)"
                               % (replay.key + (error,)))
