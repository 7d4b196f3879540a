"""The fuzz worker: drives every member of every public type of korvex.html
with hostile values, one chunk of calls per process (see test_fuzz.py).

The targets come from the module tree at import: every type reachable from
korvex.html (its public modules, and the built-in and generic wrappers of
_quibex), and of each type its constructor, the methods, properties and
static members in its dictionary and those of its bases, and the slots it
fills (items, length, iteration, membership, arithmetic, comparison, hash,
text). A type added later is fuzzed without a change here.

Run as `python -m korvex_fuzz SEED FIRST COUNT`: performs calls FIRST ..
FIRST+COUNT-1 of the seeded plan, writes each call's description to stdout
before making it (so a crash names its call) and, on the last line, a JSON
report: "KORVEX-FUZZ {...}" with the calls made and the problems found.
"""

import ast
import ctypes
import enum
import gc
import glob
import json
import os
import random
import signal
import sys
import types

import korvex.html
import korvex_testing
import _korvex_runtime_probe as probe

HERE = os.path.dirname(os.path.abspath(__file__))
API_DIR = os.path.join(HERE, "..", "..", "api")

# Members that are not the wrapped API's: Python's own, and the descriptors
# whose behaviour belongs to the interpreter.
_SKIPPED_MEMBERS = {
    "__new__", "__init_subclass__", "__subclasshook__", "__class__", "__dict__", "__doc__",
    "__module__", "__weakref__", "__reduce__", "__reduce_ex__", "__getstate__", "__dir__",
    "__format__", "__sizeof__", "__getattribute__", "__setattr__", "__delattr__", "__init__",
    "__repr__", "__str__", "__hash__", "__eq__", "__ne__", "__lt__", "__le__", "__gt__",
    "__ge__", "__len__", "__iter__", "__next__", "__getitem__", "__setitem__", "__delitem__",
    "__contains__", "__add__", "__mul__", "__rmul__", "__iadd__", "__imul__", "__bool__",
    "__class_getitem__",
}

# The slots, each as an operation on (receiver, value).
SLOTS = {
    "len": ("__len__", lambda r, v: len(r)),
    "iter": ("__iter__", lambda r, v: [x for _, x in zip(range(4), iter(r))]),
    "next": ("__next__", lambda r, v: next(r)),
    "getitem": ("__getitem__", lambda r, v: r[v]),
    "setitem": ("__setitem__", lambda r, v: r.__setitem__(v, v)),
    "delitem": ("__delitem__", lambda r, v: r.__delitem__(v)),
    "contains": ("__contains__", lambda r, v: v in r),
    "add": ("__add__", lambda r, v: r + v),
    "mul": ("__mul__", lambda r, v: r * v),
    "iadd": ("__iadd__", lambda r, v: r.__iadd__(v)),
    "imul": ("__imul__", lambda r, v: r.__imul__(v)),
    "hash": ("__hash__", lambda r, v: hash(r)),
    "eq": ("__eq__", lambda r, v: r == v),
    "lt": ("__lt__", lambda r, v: r < v),
    "repr": ("__repr__", lambda r, v: repr(r)),
    "str": ("__str__", lambda r, v: str(r)),
    "bool": ("__bool__", lambda r, v: bool(r)),
}


# ---------------------------------------------------------------- the tree

def _public_modules():
    """korvex.html and every module below it, _quibex's children included."""
    seen, order, stack = set(), [], [korvex.html]
    while stack:
        module = stack.pop()
        if id(module) in seen:
            continue
        seen.add(id(module))
        order.append(module)
        for value in vars(module).values():
            if isinstance(value, types.ModuleType) and value.__name__.startswith("korvex.html"):
                stack.append(value)
    return sorted(order, key=lambda m: m.__name__)


def public_types():
    """(qualified name, type) of every type the module tree holds, each once."""
    found = {}
    for module in _public_modules():
        for name, value in sorted(vars(module).items()):
            if (isinstance(value, type) and not name.startswith("__")
                    and value.__module__.startswith("korvex")):
                qualified = "%s.%s" % (module.__name__, name)
                found.setdefault(id(value), (qualified, value))
                # Types nested in the type's own dictionary (a device's
                # graphic context).
                for inner_name, inner in sorted(vars(value).items()):
                    if isinstance(inner, type) and inner.__name__ == inner_name and \
                            inner.__module__.startswith("korvex") and not issubclass(inner, enum.Enum):
                        found.setdefault(id(inner), ("%s.%s" % (qualified, inner_name), inner))
    return sorted(found.values())


def _member_kind(value):
    if isinstance(value, (staticmethod, classmethod)):
        return "static"
    if isinstance(value, (types.GetSetDescriptorType, types.MemberDescriptorType, property)):
        return "property"
    if hasattr(value, "__get__") and hasattr(value, "__set__"):
        return "property"   # the module's own data descriptors
    if callable(value):
        return "method"
    return None


def targets():
    """Every (qualified type name, member, operation) to drive, in a fixed order."""
    out = []
    for qualified, cls in public_types():
        # An enumeration's constructor and members are Python's own
        # (enum.Enum's machinery, which keeps the values it was called with).
        python_enum = issubclass(cls, enum.Enum)
        if not python_enum:
            out.append((qualified, "__init__", "new"))
        members = {}
        for klass in () if python_enum else reversed(cls.__mro__):
            if not klass.__module__.startswith("korvex"):
                continue    # Python's own members (object, enum.Enum, ...)
            for name, value in vars(klass).items():
                if name not in _SKIPPED_MEMBERS:
                    members[name] = value
        for name in sorted(members):
            kind = _member_kind(members[name])
            if kind == "property":
                out.append((qualified, name, "property"))   # get, set or delete
            elif kind is not None:
                out.append((qualified, name, kind))
        for op, (dunder, _) in sorted(SLOTS.items()):
            if getattr(cls, dunder, None) is not getattr(object, dunder, None):
                out.append((qualified, op, "slot"))
    return out


# ------------------------------------------------------------- the values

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


class BadStr(str):
    def __str__(self):
        raise Raises("__str__")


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


def _make_values():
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
        ("str-subclass", StrSub("p")), ("bad-str", BadStr("q")), ("object", object()),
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


# ------------------------------------------------------------ the receivers

def _namespaces():
    """Module name -> .NET namespace, from the API description."""
    out = {}
    for path in glob.glob(os.path.join(API_DIR, "*.py")):
        with open(path, encoding="utf-8") as f:
            description = ast.literal_eval(f.read().split("\n", 1)[1])
        out[description["module"]] = description["namespace"]
    return out


_BUILTIN_LISTS = {"_IListWrapper": "List", "_ArrListWrapper": "ArrayList", "_ArrayWrapper": "Array",
                  "_IColWrapper": "List", "_ColBaseWrapper": "List", "_RoColBaseWrapper": "List"}
_GENERIC_KINDS = {"Array": "array", "List": "list", "Col": "collection", "IList": "list",
                  "ICol": "list"}


def _backing_handle(kx, qualified, cls, namespaces, size):
    """A .NET object of the kind the type wraps, or None; a collection holds
    `size` items where the stand-in can fill it (else it is empty)."""
    module, _, name = qualified.rpartition(".")
    if name in _BUILTIN_LISTS:
        return kx.new_list(_BUILTIN_LISTS[name], [1, "a", None, 2.5][:size])
    if name == "_StreamWrapper":
        return kx.new_stream(b"stream bytes")
    if name.startswith("_") and "Wrapper_" in name:
        kind, _, tag = name[1:].partition("Wrapper_")
        if kind in _GENERIC_KINDS:
            return kx.gn_new(tag, _GENERIC_KINDS[kind], [])
        return None
    if module in namespaces:
        return kx.lib.kxs_new_generic_object(("%s.%s" % (namespaces[module], name)).encode())
    outer_module, _, outer = module.rpartition(".")
    if outer_module in namespaces:   # a nested type: Outer+Inner
        return kx.lib.kxs_new_generic_object(
            ("%s.%s+%s" % (namespaces[outer_module], outer, name)).encode())
    return None


class World:
    """The receivers of one chunk: per type, instances made by its
    constructors, by wrapping a stand-in object of its kind, null-handle
    instances and disposed ones; plus every wrapper that a call returned."""

    def __init__(self, kx):
        self.kx = kx
        self.types = dict(public_types())
        self.by_type = {name: [] for name in self.types}
        self.extra = []       # harvested results, bounded
        self.live = {}
        namespaces = _namespaces()
        for qualified, cls in sorted(self.types.items()):
            pool = self.by_type[qualified]
            for args in ((), ("div",)):
                try:
                    pool.append(cls(*args))
                except Exception:
                    pass
            self.live[qualified] = list(pool)   # made by .NET: not null, not disposed
            for size in (1, 4):   # a collection of one item and one of a few
                try:
                    handle = _backing_handle(kx, qualified, cls, namespaces, size)
                except Exception:
                    handle = None
                if handle and not hasattr(cls, "_korvex_clr_host"):
                    kx.lib.kxs_release_handle(handle)
                elif handle:
                    try:
                        pool.append(probe.wrap(handle, cls))
                    except Exception:
                        kx.lib.kxs_release_handle(handle)
                        continue
                    self.live[qualified].append(pool[-1])
                    self._fill(pool[-1], size)
            try:
                pool.append(cls.__new__(cls))           # a null handle
            except Exception:
                pass
        # Disposed instances: a second object of each disposable type.
        for qualified, pool in self.by_type.items():
            for obj in list(pool[:2]):
                closer = getattr(obj, "dispose", None) or getattr(obj, "__exit__", None)
                if closer is None:
                    continue
                try:
                    handle = probe.handle_of(obj)
                    if not handle:
                        continue
                    again = probe.wrap(self.kx.lib.kxs_share_handle(handle), type(obj))
                    (again.dispose() if hasattr(again, "dispose")
                     else again.__exit__(None, None, None))
                    pool.append(again)
                except Exception:
                    pass
                break

    @staticmethod
    def _fill(collection, size):
        """Brings an empty growable collection to `size` items, of the first
        candidates its element type takes."""
        append = getattr(collection, "append", None)
        try:
            if append is None or len(collection) >= size:
                return
        except Exception:
            return
        for candidate in ("item", 1.5, None, True, 7):
            try:
                for _ in range(size):
                    append(candidate)
                return
            except Exception:
                pass

    def receivers(self, qualified):
        return self.by_type.get(qualified) or []

    def any_wrapper(self, rng):
        pools = [p for p in self.by_type.values() if p]
        if self.extra and rng.random() < 0.3:
            return rng.choice(self.extra)
        return rng.choice(rng.choice(pools))

    def harvest(self, value):
        if value is None or len(self.extra) >= 200:
            return
        if type(value).__module__.startswith("korvex"):
            self.extra.append(value)

    def close(self):
        self.by_type.clear()
        self.live.clear()
        self.extra.clear()


# ---------------------------------------------------------------- running

# A call runs for a bounded time: the alarm interrupts it as Ctrl-C would
# (endless iterators and sequences are among the values).
_armed = False


def _alarm(signum, frame):
    if _armed:
        raise KeyboardInterrupt("fuzz alarm")


def sanitizer_run():
    return "libasan" in os.environ.get("LD_PRELOAD", "")


_pending = ctypes.pythonapi.PyErr_Occurred
_pending.restype = ctypes.c_void_p
_pending.argtypes = []


def _error_left_pending():
    # ctypes.pythonapi keeps the GIL and raises what is pending on return.
    try:
        return bool(_pending())
    except BaseException as e:
        return "%s: %s" % (type(e).__name__, e)


class Runner:

    def __init__(self, seed, world, plan, shared, factories):
        self.seed = seed
        self.world = world
        self.plan = plan
        self.shared = shared
        self.factories = factories
        self.problems = []
        self.interrupted = 0
        # The limits of the widths that cross (int32, uint32, int64, ...).
        self.extremes = [(n, v) for n, v in shared if isinstance(v, int) and not isinstance(v, bool)
                         and abs(v) > 2 ** 30]

    def value(self, rng):
        roll = rng.random()
        if roll < 0.2:
            return "wrapper", self.world.any_wrapper(rng)
        if roll < 0.4:
            name, factory = rng.choice(self.factories)
            return name, factory()
        if roll < 0.65:
            return rng.choice(self.extremes)
        return rng.choice(self.shared)

    def arguments(self, rng):
        count = rng.choice((0, 1, 1, 1, 1, 2, 2, 3, 4, 5))
        named = [self.value(rng) for _ in range(count)]
        kwargs = {}
        if rng.random() < 0.1:
            kwargs["no_such_keyword"] = 1
        return named, kwargs

    def describe(self, index, target, receiver, named, kwargs):
        what = "%s.%s [%s]" % target
        return "#%d %s on %s with (%s)%s" % (
            index, what, receiver, ", ".join(n for n, _ in named),
            " + keyword" if kwargs else "")

    def one(self, index):
        target = self.plan[index % len(self.plan)]
        qualified, member, op = target
        rng = random.Random(self.seed * 1000003 + index)
        cls = self.world.types[qualified]
        receivers = self.world.receivers(qualified)
        live = self.world.live.get(qualified)
        roll = rng.random()
        if live and roll < 0.6:
            receiver_name, receiver = "own", rng.choice(live)
        elif receivers and roll < 0.8:
            receiver_name, receiver = "own", rng.choice(receivers)
        else:
            receiver_name, receiver = "other", self.world.any_wrapper(rng)
        named, kwargs = self.arguments(rng)
        args = [v for _, v in named]
        if op == "property":
            op = rng.choice(("get", "get", "set", "set", "set", "del"))
        if op in ("set", "del") and isinstance(receiver, enum.Enum):
            return   # an attribute of an enumeration member would live for the process
        print(self.describe(index, target, receiver_name + ":" + type(receiver).__name__,
                            named, kwargs), flush=True)

        def call():
            if op == "new":
                return cls(*args, **kwargs)
            if op == "static":
                return getattr(cls, member)(*args, **kwargs)
            if op == "method":
                if receiver_name == "own":
                    return getattr(receiver, member)(*args, **kwargs)
                return cls.__dict__.get(member, getattr(cls, member))(receiver, *args, **kwargs)
            if op == "get":
                return getattr(receiver, member)
            if op == "set":
                return setattr(receiver, member, args[0] if args else None)
            if op == "del":
                return delattr(receiver, member)
            if op == "slot":
                return SLOTS[member][1](receiver, args[0] if args else None)
            raise AssertionError(op)

        first = args[0] if args else None
        if op == "slot" and member == "mul" and isinstance(first, int) and 64 < first < 2 ** 62:
            return   # a Python list of that size is allocated as Python's own list would be
        result = None
        global _armed
        try:
            try:
                _armed = True
                signal.setitimer(signal.ITIMER_REAL, 1.5 if sanitizer_run() else 0.5)
                result = call()
            finally:
                _armed = False
                signal.setitimer(signal.ITIMER_REAL, 0)
        except KeyboardInterrupt:
            self.interrupted += 1
        except SystemError as e:
            self.problem(index, target, named, "SystemError: %s" % e)
        except Exception:
            pass
        pending = _error_left_pending()
        if pending:
            self.problem(index, target, named, "an exception was left pending: %s" % pending)
        self.world.harvest(result)
        if isinstance(result, list):
            for item in result[:3]:
                self.world.harvest(item)

    def problem(self, index, target, named, text):
        self.problems.append("call #%d %s.%s [%s] with (%s): %s" % (
            (index,) + target + (", ".join(n for n, _ in named), text)))


def _unraisable(record):
    if record.exc_type is not None and issubclass(record.exc_type, SystemError):
        _UNRAISABLE.append("%s: %s" % (record.exc_type.__name__, record.exc_value))


_UNRAISABLE = []


def _own_object(value):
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


def run_chunk(seed, first, count):
    kx = korvex_testing.standin()
    shared, factories = _make_values()
    gc.collect()
    live, held = kx.live_handles(), kx.py_refs_held()
    watched = [(n, v) for n, v in shared if _own_object(v)]
    refs = [sys.getrefcount(v) for _, v in watched]
    if hasattr(sys, "unraisablehook"):
        sys.unraisablehook = _unraisable
    signal.signal(signal.SIGALRM, _alarm)

    plan = targets()
    random.Random(seed).shuffle(plan)
    world = World(kx)
    runner = Runner(seed, world, plan, shared, factories)
    for index in range(first, first + count):
        runner.one(index)
    world.close()
    problems = runner.problems + ["unraisable " + u for u in _UNRAISABLE]
    interrupted = runner.interrupted
    del world, runner
    for _ in range(3):
        gc.collect()
    if kx.live_handles() != live:
        problems.append("live .NET handles: %d before the chunk, %d after"
                        % (live, kx.live_handles()))
    if kx.py_refs_held() != held:
        problems.append("Python objects held by .NET: %d before the chunk, %d after"
                        % (held, kx.py_refs_held()))
    for (name, value), before in zip(watched, refs):
        after = sys.getrefcount(value)
        if after != before:
            problems.append("reference count of the value %s: %d before the chunk, %d after"
                            % (name, before, after))
    return {"calls": count, "targets": len(plan), "interrupted": interrupted,
            "problems": problems}


if __name__ == "__main__":
    import faulthandler
    faulthandler.enable()
    seed, first, count = (int(a) for a in sys.argv[1:4])
    report = run_chunk(seed, first, count)
    print("KORVEX-FUZZ " + json.dumps(report), flush=True)
