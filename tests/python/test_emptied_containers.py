"""Containers emptied by the conversion of their own first item: the item
converts while Python code it runs (an isinstance check reading __class__,
a stream check, a class asked whether it is an enumeration, an attribute
read) empties the list, the keyword dictionary or the module table it came
from, which may have held the only reference to it or to the items after
it. Each row names the place that reads the container and states what the
call then does: it goes on with the items as they were read, reads the
container as it stands (an index now past its end is an IndexError or
.NET's refusal), or refuses the item. No row may read freed memory (the
sanitizer build runs this file too), leave an exception pending or leave a
handle behind."""

import decimal
import gc
import unittest

import korvex.html as html
from korvex_testing import HandleCase, error_left_pending, standin

T = decimal.DecimalTuple


def outcome(fn):
    """What fn() returns, or ("error", exception type, text)."""
    try:
        return fn()
    except Exception as e:
        return ("error", type(e), str(e))


def emptying(base, empty, claims=None):
    """A new subclass of `base` whose __class__, read by a converter's
    isinstance check, runs empty() the first time, then answers `claims`
    (by default the class itself)."""
    done = []

    def read_class(self):
        if not done:
            done.append(True)
            empty()
        return claims if claims is not None else type(self)

    return type("Emptying", (base,), {"__class__": property(read_class)})


# ---- the rows ----------------------------------------------------------------

def timer_arguments(*more):
    """The generic callbacks' list read: .NET reads set_timeout's arguments
    item by item, the first one's conversion empties the list."""
    args = []
    args.append(emptying(object, args.clear, claims=T)())
    args.extend(more)
    view = html.HTMLDocument().default_view
    result = outcome(lambda: view.set_timeout("tick()", 0, args))
    if isinstance(result, tuple):
        return result, args
    return type(result), standin().last_echo(), args


# What .NET's read of set_timeout's arguments logs: one item, a Python object.
TIMER_ECHO = "array F372CE9B kind=2 [<python object>]"
# .NET's refusal when its read of the second item fails.
INDEX_REFUSAL = "Proxy error(System.Exception): IndexError: list index out of range\n"


# name, the row, what it gives
ROWS = [
    # One item: .NET read it before the list was emptied.
    ("generic list read, one item", lambda: timer_arguments(),
     (int, TIMER_ECHO, [])),
    # The second item is past the end of the emptied list.
    ("generic list read, two items", lambda: timer_arguments("b"),
     (("error", RuntimeError, INDEX_REFUSAL), [])),
]


class EmptiedByItsFirstItem(HandleCase):

    def test_rows(self):
        for name, run, expected in ROWS:
            with self.subTest(name):
                live = self.kx.live_handles()
                self.assertEqual(expected, run())
                self.assertFalse(error_left_pending())
                gc.collect()
                self.assertEqual(live, self.kx.live_handles())


if __name__ == "__main__":
    unittest.main()
