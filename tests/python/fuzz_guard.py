"""One guarded call of the fuzz worker: bounded in time, named on stdout
before it runs (so that a crash names its call), and checked for what no
call may do: raise SystemError or leave an exception pending."""

import os
import signal

from korvex_testing import error_left_pending

# A call runs for a bounded time: the alarm interrupts it as Ctrl-C would
# (endless iterators and sequences are among the values).
_armed = False


def _alarm(signum, frame):
    if _armed:
        raise KeyboardInterrupt("fuzz alarm")


def sanitizer_run():
    return "libasan" in os.environ.get("LD_PRELOAD", "")


class Guard:
    """Runs calls and keeps the problems they show."""

    def __init__(self):
        self.problems = []
        self.interrupted = 0
        self.calls = 0
        self.limit = 1.5 if sanitizer_run() else 0.5
        signal.signal(signal.SIGALRM, _alarm)

    def call(self, what, fn):
        """(result, exception or None) of fn(); `what` names the call."""
        global _armed
        self.calls += 1
        print("#" + what, flush=True)
        result, error = None, None
        try:
            try:
                _armed = True
                signal.setitimer(signal.ITIMER_REAL, self.limit)
                result = fn()
            finally:
                _armed = False
                signal.setitimer(signal.ITIMER_REAL, 0)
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
