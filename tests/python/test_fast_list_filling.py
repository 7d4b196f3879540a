"""The fast lists .NET makes and fills slot by slot, driven through the
exported entries in .NET's order, on one thread or on two (.NET calls back
on the thread that called into it, which need not be the one that made the
list): the list is made, then each element is built (a GUID through the
write table, which runs uuid.UUID.__init__) and stored into its slot. Python code run while a list still has an empty slot
(here a profile hook on the UUID's constructor, which either reads or grows
every such list it finds among the collector's objects) must not reach it;
once its last slot is filled, it is an ordinary list that the collector
tracks. The sanitizer build runs this file too."""

import ctypes
import gc
import inspect
import queue
import sys
import threading
import tracemalloc
import unittest
import uuid
import weakref

import korvex.html

LIB = ctypes.PyDLL(korvex.html.__file__)
Slots = ctypes.POINTER(ctypes.c_void_p)


def entry(name, restype, *argtypes):
    """An exported entry with the signature of its table."""
    function = getattr(LIB, name)
    function.restype = restype
    function.argtypes = list(argtypes)
    return function


# ucol 8 and 9, write 12, olist 7, the object table's decrement.
create_fast_list = entry("fn_clbk_ucol_create_fast_list", Slots, ctypes.c_int32,
                         ctypes.POINTER(ctypes.c_void_p))
create_fast_longlist = entry("fn_clbk_ucol_create_fast_longlist", Slots, ctypes.c_ssize_t,
                             ctypes.POINTER(ctypes.c_void_p))
write_py_guid = entry("fn_write_py_guid", ctypes.c_void_p, ctypes.c_char_p)
set_fast_item = entry("fn_clbk_olist_set_fast_item", None, Slots, ctypes.c_int32, ctypes.c_void_p)
xdec_ref = entry("fn_xdec_ref", None, ctypes.c_void_p)
# A release that is not the module's decrement callback.
Py_DecRef = ctypes.pythonapi.Py_DecRef
Py_DecRef.restype = None
Py_DecRef.argtypes = [ctypes.c_void_p]

UUID_INIT = uuid.UUID.__init__.__code__


def borrowed(address):
    """The object at `address`, as a new reference of Python's."""
    return ctypes.cast(address, ctypes.py_object).value


def guid(k):
    return uuid.UUID(bytes_le=bytes([k]) * 16)


class Filling:
    """One fast list as .NET holds it: the reference it owns (an address),
    the item slots, and what the test stored where."""

    def __init__(self, count, long_form):
        out = ctypes.c_void_p()
        made = create_fast_longlist if long_form else create_fast_list
        self.slots = made(count, ctypes.byref(out))
        assert self.slots and out.value
        self.address = out.value
        self.expected = [None] * count
        self.items = []   # weak references to what the slots took over

    def empty(self):
        return None in self.expected

    def store(self, slot, k):
        expected = guid(k)
        # .NET builds the element first, then stores it.
        item = write_py_guid(bytes([k]) * 16)
        self.items.append(weakref.ref(borrowed(item)))
        set_fast_item(self.slots, slot, item)
        self.expected[slot] = expected

    def take(self):
        """.NET hands its reference over to Python."""
        made = borrowed(self.address)
        xdec_ref(self.address)
        return made


class Hook:
    """The profile hook: on each call of the UUID's constructor, finds among
    the collector's objects the lists at the addresses `wanted()` gives, and
    reads each (`grow` False) or appends to it."""

    def __init__(self, grow, wanted):
        self.grow = grow
        self.wanted = wanted
        self.found = []

    def __call__(self, frame, event, arg):
        if event != "call" or frame.f_code is not UUID_INIT:
            return
        wanted = self.wanted()
        for o in gc.get_objects():
            if id(o) in wanted:
                if self.grow:
                    o.append("grown")
                    self.found.append("grown")
                else:
                    self.found.append(repr(list(o)))


class Worker:
    """A second thread of the process, on which steps run one at a time
    while the main thread waits (each holds the interpreter lock as a
    callback from .NET does), with the same profile hook."""

    def __init__(self, hook):
        self.requests, self.replies = queue.Queue(), queue.Queue()
        self.thread = threading.Thread(target=self.serve, args=(hook,))
        self.thread.start()

    def serve(self, hook):
        sys.setprofile(hook)
        try:
            for step in iter(self.requests.get, None):
                try:
                    self.replies.put((step(), None))
                except BaseException as e:  # handed to the main thread
                    self.replies.put((None, e))
        finally:
            sys.setprofile(None)

    def __call__(self, step):
        self.requests.put(step)
        result, error = self.replies.get()
        if error is not None:
            raise error
        return result

    def close(self):
        self.requests.put(None)
        self.thread.join()


def run(script, grow):
    """Runs the steps of `script` (a step named "B ..." on a second thread,
    the others on this one); what Python code found while lists were being
    filled, and each list handed over: (its items as expected, whether the
    collector tracks it), as it was handed over. Items of dropped lists must
    be released."""
    open_lists = {}   # address -> Filling, until handed over or dropped
    hook = Hook(grow, lambda: {a for a, f in open_lists.items() if f.empty()})
    fillings, outcome, released, ordinary = {}, {}, [], {}
    kept = {}   # lists handed over that the script keeps alive
    k = 0

    def take(name):
        made = fillings[name].take()
        del open_lists[fillings[name].address]
        outcome[name] = (made == fillings[name].expected, gc.is_tracked(made))
        return made

    def do(step, name, *arg):
        nonlocal k
        if step in ("new", "new long"):
            fillings[name] = Filling(arg[0], step == "new long")
            open_lists[fillings[name].address] = fillings[name]
        elif step == "set":
            k += 1
            fillings[name].store(arg[0], k)
        elif step == "take":
            kept[name] = take(name)
        elif step == "take and drop":
            take(name)
        elif step == "ordinary":   # a list of Python's own, in memory set free just before
            ordinary[name] = []
        else:   # a drop before the list is filled: .NET's decrement, or another
            filling = open_lists.pop(fillings.pop(name).address)
            address = filling.address
            released.extend(filling.items)
            del filling   # so that the dropped list's memory is the next to be taken
            (xdec_ref if step == "drop" else Py_DecRef)(address)

    worker = Worker(hook)
    sys.setprofile(hook)
    try:
        # Without a list of its own between steps (as a starred target would
        # make): a list dropped by one step leaves its memory to the next.
        for entry in script:
            step, rest = entry[0], entry[1:]
            if step.startswith("B "):
                worker(lambda: do(step[2:], *rest))
            else:
                do(step, *rest)
    finally:
        sys.setprofile(None)
        worker.close()
    for name in list(fillings):
        if name not in outcome:
            take(name)
    del kept
    outcome.update((name, (o == [], gc.is_tracked(o))) for name, o in ordinary.items())
    gc.collect()
    return hook.found, outcome, [r for r in released if r() is not None]


def drop_unfilled(drop, older_first):
    """Two lists of two slots, made one after the other and each given one
    item, then dropped: the older first, or the newer first."""
    outs = ctypes.c_void_p(), ctypes.c_void_p()
    for out in outs:
        slots = create_fast_list(2, ctypes.byref(out))
        set_fast_item(slots, 1, write_py_guid(bytes([7]) * 16))
    for out in outs if older_first else outs[::-1]:
        drop(out.value)


def line_of(function, text):
    """The line of a function's source that holds `text` (once)."""
    lines, first = inspect.getsourcelines(function)
    found = [first + i for i, line in enumerate(lines) if text in line]
    assert len(found) == 1, "%r is not on one line of %s" % (text, function.__name__)
    return found[0]


# The line where drop_unfilled has .NET make its lists: what is traced there
# is what the module keeps for each.
DROP_UNFILLED_MAKES = line_of(drop_unfilled, "create_fast_list(")


def filled(name, *slots):
    return [("set", name, slot) for slot in slots]


# name, steps, each list handed over (all as expected and tracked)
ROWS = [
    ("in order", [("new", "a", 3)] + filled("a", 0, 1, 2), "a"),
    ("out of order", [("new", "a", 3)] + filled("a", 2, 0, 1), "a"),
    ("long form", [("new long", "a", 3)] + filled("a", 1, 2, 0), "a"),
    ("one slot", [("new", "a", 1)] + filled("a", 0), "a"),
    ("no slots", [("new", "a", 0)], "a"),
    ("interleaved",
     [("new", "a", 2), ("new", "b", 3)] + filled("a", 1) + filled("b", 0, 2) + filled("a", 0)
     + filled("b", 1), "ab"),
    ("nested, handed over inside",
     [("new", "a", 2)] + filled("a", 0) + [("new", "b", 2)] + filled("b", 1, 0)
     + [("take", "b")] + filled("a", 1), "ab"),
    # The slot takes the second item over; the list is filled only by slot 1.
    ("a slot stored twice", [("new", "a", 2)] + filled("a", 0, 0, 1), "a"),
    ("filled, stored again", [("new", "a", 2)] + filled("a", 0, 1, 1), "a"),
    # Dropped with empty slots; the next list fills as any other.
    ("dropped by .NET",
     [("new", "a", 3)] + filled("a", 0) + [("drop", "a"), ("new", "b", 3)] + filled("b", 0, 1, 2),
     "b"),
    ("dropped by .NET, nested",
     [("new", "a", 2)] + filled("a", 1) + [("new", "b", 2)] + filled("b", 0) + [("drop", "b")]
     + filled("a", 0), "a"),
    # The older list goes, the newer one is still filled and handed over.
    ("dropped by .NET, older than the one filled",
     [("new", "a", 3), ("new", "b", 3)] + filled("a", 0, 1) + [("drop", "a")]
     + filled("b", 0, 1, 2), "b"),
    ("dropped another way",
     [("new", "a", 3)] + filled("a", 2) + [("drop other", "a"), ("new", "b", 3)]
     + filled("b", 2, 1, 0), "b"),
    ("dropped another way, twice over",
     [("new", "a", 2), ("drop other", "a"), ("new", "b", 2)] + filled("b", 0)
     + [("drop other", "b"), ("new", "c", 2)] + filled("c", 1, 0), "c"),
]


def on_b(steps):
    return [("B " + step, *rest) for step, *rest in steps]


def two_thread_rows(n):
    """Lists of `n` slots made on one thread and filled on the other, in
    memory that another list of either thread had just before."""
    every = range(n)
    return [
        ("made here, filled there, then another filled here (%d)" % n,
         [("new", "a", n)] + on_b(filled("a", *every)) + [("take and drop", "a")]
         + on_b([("ordinary", "o"), ("new", "b", n)]) + filled("b", *every), "abo"),
        ("made there, dropped another way with one empty slot, then made here (%d)" % n,
         on_b([("new", "a", n)] + filled("a", *every[1:]) + [("drop other", "a")])
         + [("new", "b", n)] + on_b(filled("b", 0)) + filled("b", *every[1:]), "b"),
        ("... with an ordinary list made between (%d)" % n,
         on_b([("new", "a", n)] + filled("a", *every[1:]) + [("drop other", "a"), ("ordinary", "o")])
         + [("new", "b", n)] + on_b(filled("b", 0)) + filled("b", *every[1:]), "bo"),
        ("made there, dropped by .NET here, then made here (%d)" % n,
         on_b([("new", "a", n)] + filled("a", 0)) + [("drop", "a"), ("new", "b", n)]
         + on_b(filled("b", *every)), "b"),
        ("filled by turns on both (%d)" % n,
         [("new", "a", n)] + on_b([("new", "b", n)])
         + [step for i in every for step in filled("a", i) + on_b(filled("b", n - 1 - i))], "ab"),
    ]


ROWS += [row for n in (3, 5, 13, 40) for row in two_thread_rows(n)]

class FastListFilling(unittest.TestCase):

    def test_rows(self):
        for grow in (False, True):
            for name, script, lists in ROWS:
                with self.subTest(name, hook="growing" if grow else "reading"):
                    found, outcome, alive = run(script, grow)
                    self.assertEqual([], found)
                    self.assertEqual({n: (True, True) for n in lists}, outcome)
                    self.assertEqual([], alive)

    def test_lists_dropped_unfilled_leave_nothing_behind(self):
        # Two lists, each with an empty slot, are dropped while a list older
        # than both is still being filled: what the module kept for each
        # while it was filled (allocated as it was made) goes with it.
        # Dropped by .NET, it goes at once, the newer of the two first or the
        # older first (the newer one still being filled), although both
        # lists and their item arrays go to other lists; dropped another way,
        # it goes when its memory is a later fast list's (one order only: the
        # two dropped last stay behind until then).
        # drop, the older dropped first, other lists take the memory of both
        for drop, older_first, other_lists in ((xdec_ref, False, True), (xdec_ref, True, True),
                                               (Py_DecRef, True, False)):
            with self.subTest(drop.__name__, first="older" if older_first else "newer"):
                outer = Filling(1, False)
                kept = []
                tracemalloc.start()
                try:
                    for _ in range(256):
                        drop_unfilled(drop, older_first)
                        if other_lists:
                            kept += [None, None], [None, None]
                    made_here = tracemalloc.Filter(True, __file__, DROP_UNFILLED_MAKES)
                    left = tracemalloc.take_snapshot().filter_traces([made_here]).traces
                finally:
                    tracemalloc.stop()
                outer.store(0, 1)
                self.assertEqual([guid(1)], outer.take())
                self.assertEqual(0, sum(trace.size for trace in left))

    def test_a_filled_list_is_found_as_any_other(self):
        # The hook reads or grows a list whose slots are all filled.
        for grow in (False, True):
            with self.subTest(hook="growing" if grow else "reading"):
                filling = Filling(1, False)
                filling.store(0, 1)
                hook = Hook(grow, lambda: {filling.address})
                sys.setprofile(hook)
                try:
                    guid(2)
                finally:
                    sys.setprofile(None)
                made = filling.take()
                self.assertEqual(["grown"] if grow else [repr([guid(1)])], hook.found)
                self.assertEqual([guid(1)] + (["grown"] if grow else []), made)
                self.assertTrue(gc.is_tracked(made))


if __name__ == "__main__":
    unittest.main()
