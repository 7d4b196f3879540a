"""The values of the fuzz worker: the hostile pool (values that every
converter must refuse or take whole, subclasses of str, int, float and
list whose dunder methods raise or change things, Python streams that call
back into the module) and well-typed values of each kind a member names,
built from the manifest's kinds."""

import datetime
import gc
import io
import sys

import korvex.html
import fuzz_manifest

NO_VALUE = object()   # the kind has no value at this level


# ------------------------------------------------------------ hostile pool

class Raises(Exception):
    """What the hostile objects raise."""


class BadIndex:
    def __index__(self):
        raise Raises("__index__")


class BadLen:
    def __len__(self):
        raise Raises("__len__")

    def __getitem__(self, i):
        raise Raises("__getitem__")


class BadIter:
    def __iter__(self):
        raise Raises("__iter__")


class BadNext:
    def __iter__(self):
        return self

    def __next__(self):
        raise Raises("__next__")


class BadEq:
    def __eq__(self, other):
        raise Raises("__eq__")

    __hash__ = object.__hash__


class BadHash:
    def __hash__(self):
        raise Raises("__hash__")


class Endless:
    """An iterator that never ends (interrupted by the call's alarm)."""

    def __iter__(self):
        return self

    def __next__(self):
        return 7

    def __length_hint__(self):
        return sys.maxsize


class EndlessSequence:
    """A sequence as long as an index can be."""

    def __len__(self):
        return sys.maxsize

    def __getitem__(self, i):
        if isinstance(i, slice):
            return []
        return i


class Shrinking:
    """A sized sequence whose length shrinks on every look."""

    def __init__(self):
        self.n = 6

    def __len__(self):
        self.n = max(0, self.n - 3)
        return self.n

    def __getitem__(self, i):
        if i >= self.n:
            raise IndexError(i)
        return i


class IntSub(int):
    pass


class StrSub(str):
    pass


class RaisingStr(str):
    def __str__(self):
        raise Raises("str.__str__")

    def __eq__(self, other):
        raise Raises("str.__eq__")

    def __hash__(self):
        raise Raises("str.__hash__")

    def __len__(self):
        raise Raises("str.__len__")


class RaisingInt(int):
    def __index__(self):
        raise Raises("int.__index__")

    def __int__(self):
        raise Raises("int.__int__")

    def __bool__(self):
        raise Raises("int.__bool__")


class RaisingFloat(float):
    def __float__(self):
        raise Raises("float.__float__")

    def __index__(self):
        raise Raises("float.__index__")


class LyingList(list):
    """A list whose length, items and iteration disagree, and change it."""

    def __len__(self):
        return list.__len__(self) + 5

    def __getitem__(self, i):
        if isinstance(i, int) and i >= list.__len__(self):
            raise Raises("list.__getitem__")
        return list.__getitem__(self, i)

    def __iter__(self):
        self.clear()
        return list.__iter__(self)


class ShrinkingSequence:
    """A sequence (not a list: .NET reads its items through the sequence
    callbacks) that runs `action` and loses an item on every item read."""

    def __init__(self, items, action):
        self.items = list(items) * 3
        self.action = action

    def __len__(self):
        return len(self.items)

    def __getitem__(self, i):
        if self.action is not None:
            self.action()
        item = self.items[i]
        if self.items:
            self.items.pop()
        return item


class Mutator(int):
    """An int whose conversion runs `action` first (resizes a buffer, calls
    into the module, collects garbage)."""

    def __new__(cls, value, action):
        self = int.__new__(cls, value)
        self.action = action
        return self

    def __index__(self):
        self.action()
        return int(self)

    __int__ = __index__


def hostile_for(kind_text, plain, action):
    """A hostile stand-in of the value `plain` of the kind, or NO_VALUE."""
    kind = fuzz_manifest.parse_kind(kind_text)
    if kind.wrapper == "sequence" and isinstance(plain, list):
        return LyingList(plain) if action is None else ShrinkingSequence(plain, action)
    if kind.wrapper:
        return NO_VALUE
    if kind.base == "String":
        return RaisingStr(plain)
    if kind.base in ("Single", "Double"):
        return RaisingFloat(plain)
    if kind.base in _WIDTHS:    # the integer kinds
        return RaisingInt(plain) if action is None else Mutator(plain, action)
    return NO_VALUE


def reenter():
    """A call into the module from inside a callback. (A plain function: what
    .NET keeps of a callback's owner must not keep the chunk's objects.)"""
    gc.collect(0)
    url = korvex.html.Url("http://example.com/re/entered")
    url.href = "http://example.com/again"
    return url.href


class ReentrantStream(io.RawIOBase):
    """A Python stream that .NET reads and writes through the callbacks: it
    calls into the module, collects garbage, keeps the views it is lent and
    resizes what it handed out."""

    def __init__(self, data):
        super().__init__()
        self.data = bytearray(data)
        self.pos = 0
        self.kept = []
        self.handed = bytearray(b"handed out")

    def readable(self):
        return True

    def writable(self):
        return True

    def seekable(self):
        return True

    def readinto(self, view):
        reenter()
        self.kept.append(view)
        chunk = self.data[self.pos:self.pos + len(view)]
        view[:len(chunk)] = chunk
        self.pos += len(chunk)
        if len(self.kept) % 3 == 0:
            self.kept.append(memoryview(view)[1:])   # a view that outlives the loan
        return len(chunk)

    def write(self, view):
        reenter()
        self.kept.append(view)
        self.data[self.pos:self.pos + len(view)] = bytes(view)
        self.pos += len(view)
        self.handed.extend(b"more")
        return len(view)

    def read(self, size=-1):
        reenter()
        del self.handed[:]
        return bytes(self.handed)

    def seek(self, offset, whence=0):
        reenter()
        self.pos = max(0, {0: 0, 1: self.pos, 2: len(self.data)}.get(whence, 0) + offset)
        return self.pos

    def tell(self):
        return self.pos

    def use_kept(self):
        """What the loans left: each view (lent, or taken from one lent) must
        refuse use now with ValueError, as a released buffer does: a view of
        its memory and a read. The uses that did not, as texts."""
        wrong = []
        for i, view in enumerate(self.kept):
            for use, fn in (("a view", lambda: memoryview(view)), ("a read", lambda: bytes(view))):
                try:
                    fn()
                except ValueError:
                    continue
                except Exception as e:
                    wrong.append("%s of kept view %d raised %s: %s" % (use, i, type(e).__name__, e))
                else:
                    wrong.append("%s of kept view %d worked" % (use, i))
        self.kept.clear()
        return wrong


def hostile_values():
    """(name, value or factory) of the hostile pool. Factories give a fresh
    object per call (mutable and stateful values)."""
    big = int("9" * 40)
    shared = [
        ("None", None), ("True", True), ("False", False),
        ("0", 0), ("-1", -1), ("1", 1), ("int32max", 2 ** 31 - 1), ("int32max+1", 2 ** 31),
        ("int32min-1", -2 ** 31 - 1), ("uint32max+1", 2 ** 32), ("int64max", 2 ** 63 - 1),
        ("int64max+1", 2 ** 63), ("int64min-1", -2 ** 63 - 1), ("uint64max+1", 2 ** 64),
        ("huge", big), ("-huge", -big), ("maxsize", sys.maxsize), ("-maxsize-1", -sys.maxsize - 1),
        ("0.0", float("0")), ("-0.0", float("-0")), ("1e308", float("1e308")),
        ("inf", float("inf")), ("-inf", float("-inf")), ("nan", float("nan")),
        ("denormal", float("5e-324")), ("complex", complex(1, 2)),
        ("''", str()), ("'div'", "div"), ("'a'", "".join(["a"])),
        ("lone-high", "\ud800"), ("lone-low", "\udfff"), ("reversed-pair", "\udc00\ud800"),
        ("astral", "\U0001F600"), ("bom", "\ufeffx"), ("nul", "a\0b"),
        ("long", "x" * 100000), ("long-wide", "\u20ac" * 70000),
        ("b''", bytes()), ("bytes", b"\0\xff\x80"), ("int-subclass", IntSub(5)),
        ("str-subclass", StrSub("p")), ("bad-str", RaisingStr("q")), ("object", object()),
        ("dict", {"a": 1}), ("set", {1}), ("frozenset", frozenset([1])),
        ("ellipsis", Ellipsis), ("type", int), ("function", len), ("module", sys),
        ("bad-index", BadIndex()), ("bad-len", BadLen()), ("bad-iter", BadIter()),
        ("bad-next", BadNext()), ("bad-eq", BadEq()), ("bad-hash", BadHash()),
        ("slice-step0", slice(None, None, 0)), ("slice-huge", slice(-big, big, big)),
        ("slice-bad", slice(BadIndex(), None)), ("slice-float", slice(0, 1, 1.5)),
        ("slice-rev", slice(None, None, -1)), ("slice-1:3", slice(1, 3)),
        ("range-huge", range(sys.maxsize)), ("exception", ValueError("v")),
    ]
    factories = [
        ("bytearray", lambda: bytearray(b"abc")),
        ("memoryview", lambda: memoryview(b"abcd")),
        ("memoryview-strided", lambda: memoryview(b"abcdef")[::2]),
        ("list", lambda: [1, "a", None]),
        ("list-hostile", lambda: [BadEq(), BadIndex(), "\ud800", 2 ** 64]),
        ("tuple", lambda: (1, "a", 2.5)),
        ("self-list", _self_list), ("self-tuple", _self_tuple), ("self-dict", _self_dict),
        ("nested", lambda: [[[[]]]]),
        ("endless-iter", Endless), ("endless-seq", EndlessSequence), ("shrinking", Shrinking),
        ("generator", lambda: (i for i in range(3))),
    ]
    return shared, factories


def _self_list():
    x = [1]
    x.append(x)
    return x


def _self_tuple():
    x = []
    t = (x, 1)
    x.append(t)
    return t


def _self_dict():
    d = {}
    d["d"] = d
    return d


def own_object(value):
    """Whether the value is an object of the pool's own, whose reference count
    nothing else changes: not a singleton, a cached small int, an empty or
    one-character string or an interned name."""
    if type(value) in (bool, type(None), type, type(sys), type(len), type(Ellipsis)):
        return False
    if type(value) is int and -5 <= value <= 256:
        return False
    if type(value) in (str, bytes) and (len(value) <= 1 or
                                        (type(value) is str and value.isidentifier())):
        return False
    return True


# ------------------------------------------------------------ typed values

# Integers by width: (lowest, highest). Level 0 is a small value; levels 1
# and 2 the width's ends, which the overloads of narrower widths refuse.
_WIDTHS = {"SByte": (-2 ** 7, 2 ** 7 - 1), "Byte": (0, 2 ** 8 - 1),
           "Int16": (-2 ** 15, 2 ** 15 - 1), "UInt16": (0, 2 ** 16 - 1),
           "Int32": (-2 ** 31, 2 ** 31 - 1), "UInt32": (0, 2 ** 32 - 1),
           "Int64": (-2 ** 63, 2 ** 63 - 1), "UInt64": (0, 2 ** 64 - 1)}
LEVELS = 4


class TypedValues:
    """Values of the kinds that members name, at a level: 0 the plain value,
    1 and 2 values that set the kind apart from its neighbours in an overload
    group (a width's ends, a double beyond a single's range), 3 None where
    the kind takes it. Wrapped kinds take objects of the world."""

    def __init__(self, world):
        self.world = world
        self.manifest = world.manifest
        import korvex.velpaint as velpaint
        self.velpaint = velpaint

    def value(self, text, level=0):
        kind = fuzz_manifest.parse_kind(text)
        if kind.wrapper == "ref":
            item = self.value(kind.base, level)
            return NO_VALUE if item is NO_VALUE else [item]
        if kind.wrapper == "nullable":
            return None if level == 3 else self.value(kind.base, level % 3)
        if kind.wrapper == "sequence":
            if level == 3:
                return None
            if level == 1 and kind.base == "String":
                return "div"    # a lone str stands for one string
            element = self.manifest.find(kind.base)
            if level == 2 and kind.text.endswith("[]") and element is not None:
                return self.world.bare_array(element["net"])
            item = self.value(kind.base, level)
            if item is NO_VALUE or item is None:
                item = self.value(kind.base, 0)
            return [] if item is NO_VALUE or item is None else [item]
        return self.scalar(kind.base, level)

    def arguments(self, params, level=0):
        """A value of each parameter kind at the level, or None when one of
        the kinds has none."""
        args = [self.value(p, level) for p in params]
        return None if any(a is NO_VALUE for a in args) else args

    def scalar(self, name, level):
        if name in _WIDTHS:
            low, high = _WIDTHS[name]
            return (1, high, low, 0)[level]
        if name == "Single":
            return (1.5, 3.0e38, -3.0e38, 0.25)[level]
        if name == "Double":
            return (2.5, 1e300, -1e300, 0.5)[level]
        if name == "Boolean":
            return (True, False, True, False)[level]
        if name == "String":
            return ("div", "http://example.com/a?b=c#d", "x", None)[level]
        if name == "Char":
            return ("a", "\u20ac", "z", "b")[level]
        if name == "Object":
            return ("text", 7, 2.5, None)[level]
        if name == "Type":
            return self.world.type_object(level)
        if name == "DateTime":
            return (datetime.datetime(2020, 1, 2, 3, 4, 5), datetime.date(2021, 6, 7),
                    datetime.datetime(1999, 12, 31), datetime.datetime(2000, 1, 1))[level]
        if name == "TimeSpan":
            return (datetime.timedelta(seconds=90), datetime.timedelta(days=-1),
                    datetime.timedelta(0), datetime.timedelta(microseconds=10))[level]
        if name == "Bytes":
            return (b"bytes", bytearray(b"array"), memoryview(b"view"), None)[level]
        if name == "Stream":
            return (io.BytesIO(b"stream data"), self.world.net_stream(), io.BytesIO(), None)[level]
        short = name.rpartition(".")[2]
        if name.startswith(("velpaint.", "System.Drawing.")):
            return self.drawing(short, level)
        described = self.manifest.find(name)
        if described is None:
            return NO_VALUE
        if described["kind"] == "enum":
            members = list(self.world.python_class(described))
            return members[(0, -1, len(members) // 2, 0)[level]] if members else NO_VALUE
        if level == 3:
            return None
        return self.world.instance(described, level)

    def drawing(self, name, level):
        v = self.velpaint
        if name == "PointF":
            return (v.PointF(1.0, 2.0), v.PointF(-3.5, 4.0), v.PointF(0.0, 0.0), None)[level]
        if name == "RectangleF":
            return (v.RectangleF(0.0, 0.0, 10.0, 5.0), v.RectangleF(1.0, 2.0, 3.0, 4.0),
                    v.RectangleF(0.0, 0.0, 0.0, 0.0), None)[level]
        if name == "SizeF":
            return (v.SizeF(2.0, 3.0), v.SizeF(0.0, 0.0), v.SizeF(1.0, 1.0), None)[level]
        if name == "Color":
            return (v.Color(255, 10, 20, 30), v.Color(0, 0, 0, 0), v.Color(128, 255, 255, 255),
                    None)[level]
        return NO_VALUE
