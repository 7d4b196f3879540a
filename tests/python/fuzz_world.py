"""The types the fuzz worker drives and the objects it drives them on.

The types come from the module tree at import: every type reachable from
korvex.html (its public modules, and the built-in and generic wrappers of
_quibex), and of each type its constructor, the methods, properties and
static members in its dictionary and those of its bases, and the slots it
fills. A type added later is fuzzed without a change here.

The World holds the receivers of one chunk: per type, instances made by its
constructors, by wrapping a stand-in object of its kind, null-handle
instances and disposed ones, and every wrapper that a call returned."""

import enum
import types

import korvex.html
import _korvex_runtime_probe as probe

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


def targets(types=None):
    """Every (qualified type name, member, operation) to drive, in a fixed
    order, of the (qualified name, type) pairs given (by default the tree's)."""
    out = []
    for qualified, cls in public_types() if types is None else types:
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


def closer(obj):
    """What disposes of the object (its dispose, else its __exit__), or None."""
    dispose = getattr(obj, "dispose", None)
    if dispose is not None:
        return dispose
    leave = getattr(obj, "__exit__", None)
    return None if leave is None else lambda: leave(None, None, None)


# ------------------------------------------------------------ the receivers

_BUILTIN_LISTS = {"_IListWrapper": "List", "_ArrListWrapper": "ArrayList", "_ArrayWrapper": "Array",
                  "_IColWrapper": "List", "_ColBaseWrapper": "List", "_RoColBaseWrapper": "List"}
_GENERIC_KINDS = {"Array": "array", "List": "list", "Col": "collection", "IList": "list",
                  "ICol": "list"}


class World:

    HARVEST_LIMIT = 600

    def __init__(self, kx, manifest):
        self.kx = kx
        self.manifest = manifest
        self.types = dict(public_types())
        self.names = {id(cls): name for name, cls in self.types.items()}
        self.by_type = {name: [] for name in self.types}
        self.live = {name: [] for name in self.types}   # made by .NET: not null, not disposed
        self.extra = []       # harvested results, bounded
        self._types = []      # .NET Type objects, for kinds of Type
        self._derived = {}
        self._namespaces = {e["python"]: e["net"] for e in manifest.modules}
        for qualified, cls in sorted(self.types.items()):
            pool = self.by_type[qualified]
            for args in ((), ("div",)):
                try:
                    self.add(cls(*args))
                except Exception:
                    pass
            for size in (1, 4):   # a collection of one item and one of a few
                obj = self.minted(qualified, cls, size)
                if obj is not None:
                    self.add(obj)
                    self._fill(obj, size)
            try:
                pool.append(cls.__new__(cls))           # a null handle
            except Exception:
                pass
        # Disposed instances: a second object of each disposable type.
        for qualified, pool in self.by_type.items():
            for obj in list(self.live[qualified][:2]):
                if closer(obj) is None:
                    continue
                try:
                    handle = probe.handle_of(obj)
                    if not handle:
                        continue
                    again = probe.wrap(self.kx.lib.kxs_share_handle(handle), type(obj))
                    closer(again)()
                    pool.append(again)
                except Exception:
                    pass
                break

    # -- objects of a type

    def _backing_handle(self, qualified, size):
        """A .NET object of the kind the type wraps, or None; a collection holds
        `size` items where the stand-in can fill it (else it is empty)."""
        kx = self.kx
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
        described = self.manifest.types.get(qualified)
        if described is not None and described["kind"] != "enum":
            return kx.new_generic_object(described["net"])
        if module in self._namespaces:
            return kx.new_generic_object("%s.%s" % (self._namespaces[module], name))
        return None

    def minted(self, qualified, cls, size=1):
        """A stand-in object of the type's kind wrapped as the type, or None."""
        try:
            handle = self._backing_handle(qualified, size)
        except Exception:
            return None
        if not handle:
            return None
        if not hasattr(cls, "_korvex_clr_host"):
            self.kx.lib.kxs_release_handle(handle)
            return None
        try:
            return probe.wrap(handle, cls)   # releases the handle when it fails
        except Exception:
            return None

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

    def add(self, obj):
        """Keeps an object made by .NET as a receiver of its type."""
        name = self.names.get(id(type(obj)))
        if name is None:
            return False
        pool = self.live[name]
        if len(pool) < 8:
            pool.append(obj)
            self.by_type[name].append(obj)
        return True

    def python_class(self, described):
        """The Python type of a described type: the tree holds each."""
        return self.types[described["python"]]

    def described(self, cls):
        """The manifest's entry of a type of the tree, or None."""
        return self.manifest.types.get(self.names.get(id(cls)))

    def instances(self, described):
        """Live objects of a described type or of a type derived from it: what
        its constructors, the stand-in and earlier calls made."""
        cls = self.python_class(described)
        derived = self._derived.get(id(cls))
        if derived is None:
            derived = self._derived[id(cls)] = [
                name for name, t in sorted(self.types.items()) if t is not cls and issubclass(t, cls)]
        own = list(self.live.get(described["python"], ()))
        return own + [self.live[name][0] for name in derived if self.live.get(name)]

    def instance(self, described, level=0):
        found = self.instances(described)
        if not found:
            return None
        return found[min(level, len(found) - 1)]

    def type_object(self, level=0):
        if not self._types:
            self._types = [korvex.html.Url._type_of(), korvex.html.dom.Element._type_of(),
                           korvex.html.HTMLDocument._type_of()]
        return None if level == 3 else self._types[level]

    def bare_array(self, element):
        """A .NET array of the element type that .NET made and did not fill:
        the stand-in's type system lists no interfaces for it (an array that
        .NET fills lists IList<X>, ICollection<X> and IEnumerable<X>, as a .NET
        array does)."""
        array = korvex.html._quibex._interop._ArrayWrapper
        return probe.wrap(self.kx.new_object(element + "[]"), array)

    def net_stream(self):
        stream = korvex.html._quibex._interop._StreamWrapper
        return probe.wrap(self.kx.new_stream(b"net stream data"), stream)

    # -- for the random calls

    def receivers(self, qualified):
        return self.by_type.get(qualified) or []

    def any_wrapper(self, rng):
        pools = [p for p in self.by_type.values() if p]
        if self.extra and rng.random() < 0.3:
            return rng.choice(self.extra)
        return rng.choice(rng.choice(pools))

    def harvest(self, result):
        """Keeps what a call returned, a wrapper or the first items of a
        list, as receivers and arguments of later calls."""
        for value in (result if isinstance(result, list) else [result])[:4]:
            if len(self.extra) >= self.HARVEST_LIMIT:
                return
            if value is not None and type(value).__module__.startswith("korvex"):
                self.extra.append(value)
                self.add(value)

    def close(self):
        self.by_type.clear()
        self.live.clear()
        self.extra.clear()
        self._types = []
