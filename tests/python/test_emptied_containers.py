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
import enum
import gc
import sys
import textwrap
import unittest

import _korvex_runtime_probe as probe
import korvex.html as html
import korvex.html.dom.mutations as mutations
from korvex.html import drawing
from korvex_testing import HandleCase, Source, error_left_pending, run_python, standin

D = decimal.Decimal
T = decimal.DecimalTuple
ENUM_TYPE = type(enum.IntEnum)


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


class Seq(list):
    """A list subclass: a sized sequence that the list protocol reads by
    index into a list of its own."""


def every_list_holding(item_of):
    """empty() for emptying(): clears every list that refers to the item,
    also the lists the module makes of the items it reads (no one else's,
    but Python code reaches them through the collector)."""
    def empty():
        for holder in gc.get_referrers(item_of()):
            if isinstance(holder, list):
                holder.clear()
    return empty


def made(text):
    """A new str equal to `text`, of which no one else holds a reference
    (a literal is held by the code that names it)."""
    return "".join(list(text))


def wrapper_of(items):
    """An IList-of-objects wrapper over a new .NET list of the items."""
    kx = standin()
    return kx.to_python(kx.new_list("List", items))


def fill(container, first, *rest):
    """Puts a new item of the class `first(container)` makes, then `rest`,
    in the container: the container holds the only reference to it."""
    container.extend((first(container)("a"),) + rest)
    return container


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


def slice_from(source):
    """The list protocol's slice assignment (convert_all) from `source`,
    whose first item's conversion empties it."""
    target = wrapper_of([1, 2, 3])

    def assign():
        target[0:3] = source
        return list(target)
    return outcome(assign), list(source)


def extend_from(source):
    """The list protocol's extend (append_all for a list or tuple, item by
    item for another sequence) from `source`, whose first item's conversion
    empties it."""
    target = wrapper_of([1])
    return outcome(lambda: target.extend(source)), list(target), list(source)


def clearing_str(container):
    return emptying(str, container.clear, claims=str)


def clearing_every_list(container):
    return emptying(str, every_list_holding(lambda: container[0]), claims=str)


def echo_decimal_digits(first):
    """The decimal converter's digit list (read_digits) with `first(digits)`
    in front of a 2; and the type names of what the list holds after."""
    digits = []
    digits.extend([first(digits), 2])
    result = outcome(lambda: probe.echo("decimal", T(0, digits, 0)))
    return result, [type(digit).__name__ for digit in digits]


def digit_subclass(digits):
    """A 4 of an int subclass whose own hooks would empty the list."""
    class Digit(int):
        def __index__(self):
            digits.clear()
            return 4
        __int__ = __index__
    return Digit(4)


def index_hook(digits):
    """Not an int: an object whose __index__ would empty the list."""
    class Hook:
        def __index__(self):
            digits.clear()
            return 4
    return Hook()


def document_keywords(content):
    """HTMLDocument(**d), where the check of `content(d)` empties d, which
    held the only references to the values (the interpreter hands over the
    caller's own dictionary before 3.9). The values go on as they were
    given."""
    d = {}
    d["content"] = content(d)
    d["base_uri"] = made("http://example.com/base/")
    result = outcome(lambda: html.HTMLDocument(**d).document_uri)
    return result[:2] if isinstance(result, tuple) else result, d


def size_keywords():
    """drawing.Size(**d), where the width, an int subclass, is asked whether
    its class is an enumeration, which empties d (and says yes)."""
    d = {}

    class Meta(type):
        @property
        def __class__(cls):
            d.clear()
            return ENUM_TYPE

    class Width(int, metaclass=Meta):
        pass
    d["width"] = Width(3)
    d["height"] = int(made("1000"))
    result = outcome(lambda: drawing.Size(**d))
    if isinstance(result, tuple):
        return result, d
    return (str(result.width), str(result.height)), d


def timer_keywords():
    """set_timeout(**d), where .NET's read of the arguments list empties d,
    which held the only references to the handler text and the list (the
    interpreter hands over the caller's own dictionary of a method call
    before 3.7)."""
    d = {}
    d["args"] = [emptying(object, d.clear, claims=T)()]
    d["handler"] = made("tick()")
    d["timeout"] = 0
    view = html.HTMLDocument().default_view
    result = outcome(lambda: view.set_timeout(**d))
    if isinstance(result, tuple):
        return result, d
    return type(result), standin().last_echo(), d


def by_reference(first):
    """try_get_value's by-reference list holding only `first(box)`, which
    the variant converter's type tests take out of the list: .NET reads the
    item after its conversion, and the out value is appended to the emptied
    list."""
    options = mutations.MutationObserverInit()
    options.add("known", "v")
    box = []
    box.append(first(box))
    return outcome(lambda: options.try_get_value("known", box)), box


def decimal_claim(box):
    """An object that passes for a Decimal, .NET reading its digits."""
    cls = emptying(object, box.clear, claims=D)
    cls.as_tuple = lambda self: D("1.5").as_tuple()
    return cls()


# An import in a fresh interpreter whose module table holds, for `enum`, an
# object that takes itself out of the table when enum's quick constructor
# is read from it, and refuses that read: the table held the only reference.
QUICK_ENUM = textwrap.dedent("""
    import sys
    import enum as real

    class Module:
        def __getattr__(self, name):
            return getattr(real, name)

        @property
        def _simple_enum(self):
            del sys.modules["enum"]
            raise AttributeError("_simple_enum")

    sys.modules["enum"] = Module()
    from korvex.html.drawing import BrushType
    print([(m.name, int(m)) for m in BrushType])
""")


# What .NET's read of set_timeout's arguments logs: one item, a Python object.
TIMER_ECHO = "array F372CE9B kind=2 [<python object>]"
# .NET's refusal when its read of the second item fails.
INDEX_REFUSAL = "Proxy error(System.Exception): IndexError: list index out of range\n"
DIGITS = "the digits of a DecimalTuple must be a tuple of integers from 0 to 9"


# name, the row, what it gives
ROWS = [
    # One item: .NET read it before the list was emptied.
    ("generic list read, one item", lambda: timer_arguments(),
     (int, TIMER_ECHO, [])),
    # The second item is past the end of the emptied list.
    ("generic list read, two items", lambda: timer_arguments("b"),
     (("error", RuntimeError, INDEX_REFUSAL), [])),
    # Read whole first, then converted from what was read.
    ("slice assignment, list subclass",
     lambda: slice_from(fill(Seq(), clearing_every_list, "b", "c")),
     (["a", "b", "c"], [])),
    ("slice assignment, list",
     lambda: slice_from(fill([], clearing_every_list, "b", "c")),
     (["a", "b", "c"], [])),
    ("extend, list", lambda: extend_from(fill([], clearing_every_list, "b")),
     (None, [1, "a", "b"], [])),
    # Read item by item: the first one is in, the second is gone.
    ("extend, list subclass", lambda: extend_from(fill(Seq(), clearing_str, "b")),
     (("error", IndexError, "list index out of range"), [1, "a"], [])),
    # A digit's read runs no Python code: the list stays whole.
    ("decimal digits, int subclass", lambda: echo_decimal_digits(digit_subclass),
     (D("42"), ["Digit", "int"])),
    ("decimal digits, not an int", lambda: echo_decimal_digits(index_hook),
     (("error", ValueError, DIGITS), ["Hook", "int"])),
    ("constructor keywords",
     lambda: document_keywords(lambda d: emptying(Source, d.clear)(b"<p>hi</p>")),
     ("http://example.com/base/", {})),
    # No overload takes the content; none is called with no arguments.
    ("constructor keywords, refused",
     lambda: document_keywords(lambda d: emptying(object, d.clear)()),
     (("error", TypeError), {})),
    ("constructor keywords, integer", size_keywords, (("3Px", "1000Px"), {})),
    ("method keywords", timer_keywords, (int, TIMER_ECHO, {})),
    # What the by-reference list lent .NET is held until the call is over.
    ("by-reference list, Decimal", lambda: by_reference(decimal_claim), (True, ["v"])),
    ("by-reference list, str subclass", lambda: by_reference(lambda box: clearing_str(box)("a")),
     (True, ["v"])),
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

    @unittest.skipIf(sys.version_info < (3, 11), "enum has no quick constructor before 3.11")
    def test_module_table_emptied_by_an_attribute_read(self):
        # The enumeration is made as in a plain import.
        expected = [(m.name, int(m)) for m in drawing.BrushType]
        proc = run_python(QUICK_ENUM)
        self.assertEqual((0, repr(expected)), (proc.returncode, proc.stdout.strip()),
                         proc.stderr)


if __name__ == "__main__":
    unittest.main()
