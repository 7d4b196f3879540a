"""One guarded call of the fuzz worker: bounded in time, named on stdout
before it runs (so that a crash names its call), and checked for what no
call may do: raise SystemError, leave an exception pending, or report an
exception as unraisable outside the window of a fault that fails on
purpose (the fault sweep's)."""

import os
import signal
import sys

from korvex_testing import error_left_pending

# A call runs for a bounded time: the alarm interrupts it as Ctrl-C would
# (endless iterators and sequences are among the values).
_armed = False


def _alarm(signum, frame):
    if _armed:
        raise KeyboardInterrupt("fuzz alarm")


def _timed(fn, limit):
    """fn(), interrupted by the alarm after `limit` seconds."""
    global _armed
    try:
        _armed = True
        signal.setitimer(signal.ITIMER_REAL, limit)
        return fn()
    finally:
        _armed = False
        signal.setitimer(signal.ITIMER_REAL, 0)


def _preloaded(*names):
    return any(os.path.basename(path).startswith(names)
               for path in os.environ.get("LD_PRELOAD", "").split(":"))


def sanitizer_run():
    """Whether the launcher preloads a sanitizer runtime (GCC's or Clang's)."""
    return _preloaded("libasan.", "libclang_rt.asan")


def function_types_checked():
    """Whether the sanitizer run is Clang's, whose checks include the type
    of the function that a pointer calls."""
    return _preloaded("libclang_rt.asan")


class Guard:
    """Runs calls and keeps the problems they show."""

    def __init__(self):
        self.problems = []
        self.interrupted = 0
        self.calls = 0
        self.current = "(before the first call)"
        self.limit = 1.5 if sanitizer_run() else 0.5
        signal.signal(signal.SIGALRM, _alarm)
        if hasattr(sys, "unraisablehook"):
            sys.unraisablehook = self._unraisable
        # (A fault's window takes the reports made inside it:
        # korvex_testing.unraisable_reports. Before 3.8 a report outside a
        # window reaches the chunk's stderr, which the test reads.)

    def _unraisable(self, record):
        text = "%s: %s" % (getattr(record.exc_type, "__name__", record.exc_type), record.exc_value)
        self.problem(self.current, "unraisable outside a fault: " + text)

    def close(self):
        """Reports after the chunk's (at shutdown) go to stderr again."""
        if hasattr(sys, "unraisablehook"):
            sys.unraisablehook = sys.__unraisablehook__

    def call(self, what, fn):
        """(result, exception or None) of fn(); `what` names the call."""
        self.calls += 1
        self.current = what
        print("#" + what, flush=True)
        return self.checked(what, lambda: _timed(fn, self.limit))

    def checked(self, what, fn):
        """(result, exception or None) of fn(), checked as every call is. The
        calls of other threads come here directly: they are not named on
        stdout, and the alarm bounds the main thread's only."""
        result, error = None, None
        try:
            result = fn()
        except KeyboardInterrupt as e:
            self.interrupted += 1
            error = e
        except SystemError as e:
            self.problem(what, "SystemError: %s" % e)
            error = e
        except Exception as e:
            error = e
        pending = error_left_pending()
        if pending:
            self.problem(what, "an exception was left pending: %s" % pending)
        return result, error

    def problem(self, what, text):
        self.problems.append("%s: %s" % (what, text))
