"""Lists and tuples the module makes of items it reads while Python code
runs: a sequence's __getitem__, an iterator's __next__, a converter that
reads __class__, a Python function the module calls. That code can reach
every container the collector tracks (gc.get_referrers, gc.get_objects);
here it reads whatever list or tuple holds an item it was given and
empties the lists. The module's own container is made only after its last
item, so the code finds nothing of the module's, and the call gives what it
gives undisturbed. No row may read freed memory or an empty slot (the
sanitizer build runs this file too) or leave an exception pending."""

import gc
import os
import unittest

import _korvex_runtime_probe as probe
import korvex.html as html
from korvex_testing import HandleCase, error_left_pending, standin

I = html._quibex._interop
G = html._quibex._generic


class Reach:
    """Python code that looks for the containers holding `item` (through
    the collector's referrers), reads each and empties the lists; what it
    found, by type name. `own` are the containers of the test itself."""

    def __init__(self, item, *own):
        self.item = item
        self.own = [id(c) for c in own]
        self.found = []

    def __call__(self):
        for holder in gc.get_referrers(self.item):
            if id(holder) in self.own or id(holder) == id(self.found):
                continue
            if isinstance(holder, (list, tuple)):
                self.found.append(type(holder).__name__)
                list(holder)        # every slot, as Python code would read it
                if isinstance(holder, list):
                    holder.clear()


def fresh(text):
    """A new str equal to `text`, which no one else refers to."""
    return "".join(list(text))


def wrapper_of(items):
    """An IList-of-objects wrapper over a new .NET list of the items."""
    kx = standin()
    return kx.to_python(kx.new_list("List", items))


def interop(net_kind, type_=None):
    def make(items):
        kx = standin()
        handle = kx.new_list(net_kind, items)
        return kx.to_python(handle) if type_ is None else probe.wrap(handle, type_)
    return make


def generic(what, type_):
    def make(items):
        return probe.wrap(standin().gn_new("CBE911FC", what, [str(i) for i in items]), type_)
    return make


# Every list kind, read by index or by enumeration: a wrapper over a new
# .NET collection of the items (the generic ones hold them as strs).
KINDS = [
    ("IList", wrapper_of),
    ("ArrList", interop("ArrayList")),
    ("Array", interop("Array")),
    ("ColBase", interop("CollectionBase", I._ColBaseWrapper)),
    ("ICol", interop("Collection", I._IColWrapper)),
    ("RoColBase", interop("ReadOnlyCollectionBase", I._RoColBaseWrapper)),
    ("String[]", generic("array", G._ArrayWrapper_CBE911FC)),
    ("ICollection<String>", generic("list", G._IColWrapper_CBE911FC)),
    ("IList<String>", generic("list", G._IListWrapper_CBE911FC)),
    ("List<String>", generic("list", G._ListWrapper_CBE911FC)),
]


class Sized:
    """A sized sequence, not a list: read by index. Its first item is
    `first`; the read of the second one runs `reach` first."""

    def __init__(self, first, reach):
        self.first, self.reach = first, reach

    def __len__(self):
        return 2

    def __getitem__(self, j):
        if j >= 2:
            raise IndexError(j)
        if j == 1:
            self.reach()
        return self.first if j == 0 else "b"


def yielding(first, reach):
    """An iterator without a length: `first`, then (after `reach`) "b"."""
    yield first
    reach()
    yield "b"


def concatenated(operand, make):
    """`w + operand(first, reach)`: with a sized operand the result's list is
    made first and filled while the operand's __getitem__ runs; an iterated
    one is gathered first."""
    def row():
        first = fresh("first")
        reach = Reach(first)
        w = make([1])
        return w + operand(first, reach) == list(w) + [first, "b"], reach.found
    return row


def slice_assigned():
    """The slice assignment reads a sized value whole (into a tuple) before
    it converts the items."""
    first = fresh("first")
    reach = Reach(first)
    target = wrapper_of([1, 2])
    target[0:2] = Sized(first, reach)
    return list(target) == [first, "b"], reach.found


class Reading:
    """An object whose __class__, read by the converters of an overload
    group, runs `hook`."""
    hook = None

    @property
    def __class__(self):
        if Reading.hook is not None:
            Reading.hook()
        return Reading


def failure_messages():
    """HTMLDocument(Reading(), 5) fails in every overload: the TypeError's
    list of messages is made while the overloads are tried again, which
    reads __class__. The Python code run there empties any list that looks
    like that list (as long, the same first message)."""
    try:
        html.HTMLDocument(Reading(), 5)
    except TypeError as e:
        ordinary = e.args[0]
    found = []

    def hook():
        for holder in gc.get_objects():
            if type(holder) is list and holder is not ordinary and holder is not found and \
                    len(holder) == len(ordinary):
                try:
                    looks_alike = holder[0] == ordinary[0]
                except SystemError:          # an empty slot
                    looks_alike = True
                if looks_alike:
                    found.append("list")
                    holder.clear()

    Reading.hook = hook
    try:
        html.HTMLDocument(Reading(), 5)
    except TypeError as e:
        again = e.args[0]
    finally:
        Reading.hook = None
    return again == ordinary, found


def hook_dirs():
    """get_pyinstaller_hook_dirs joins its paths with os.path.join, here a
    Python function that reaches the lists holding the first path."""
    expected = html.get_pyinstaller_hook_dirs()
    real = os.path.join
    paths = []
    reach = Reach(None, paths)

    def join(*parts):
        path = real(*parts)
        if paths:
            reach.item = paths[0]
            reach()
        paths.append(path)
        return path

    os.path.join = join
    try:
        dirs = html.get_pyinstaller_hook_dirs()
    finally:
        os.path.join = real
    return dirs == expected and len(paths) == len(expected), reach.found


# name, the row: (whether the call gave what it gives undisturbed, the
# containers of the module's that the Python code found)
ROWS = [("concatenation, %s operand, %s" % (what, kind), concatenated(operand, make))
        for what, operand in (("a sized", Sized), ("an iterated", yielding))
        for kind, make in KINDS] + [
    ("slice assignment, a sized value", slice_assigned),
    ("the messages of a failed overload group", failure_messages),
    ("the hook folders", hook_dirs),
]


class MadeAfterTheLastItem(HandleCase):

    def test_rows(self):
        for name, row in ROWS:
            with self.subTest(name):
                self.assertEqual((True, []), row())
                self.assertFalse(error_left_pending())


if __name__ == "__main__":
    unittest.main()
