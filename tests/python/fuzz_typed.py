"""The typed sweep: every member of every described type called with
arguments of the kinds the manifest gives, so that the call gets past the
argument converters to .NET.

Per type: each constructor overload, each method overload by position (and
one overload of each method by keyword), each property read and written,
each class constant read, the item slots read, written and deleted,
iteration started, the cast built-ins, and the built-ins every wrapper
takes from the runtime's object host (text, hash, equality, type, disposal).
The support classes (the built-in and generic collection wrappers and the
stream wrapper) are driven through their slots and a stream's reads. A
member runs on a receiver of
its own type (a constructor's result, a stand-in object of that .NET type or
a result of an earlier call); an overload that does not reach its entry
point with plain values is tried again with values that set its kinds apart
from its neighbours', then on another receiver. Every call that reached an
entry point is kept, as a replay, for the fault sweep."""

import _korvex_runtime_probe as probe
import fuzz_manifest
import fuzz_values
from fuzz_values import NO_VALUE

RECEIVERS = 2   # receivers tried per member
# The sequence interfaces that every .NET array of an element type lists.
ARRAY_INTERFACES = ("IEnumerable", "ICollection", "IList")
OBJECT_HOST = "Korvex.Quibex.Interop.ObjectHost"

# What the support classes are driven with: the collections' slots and a
# stream's reads, each on (receiver, first item or None).
SUPPORT_CALLS = (
    ("len", lambda r, item: len(r)), ("iter", lambda r, item: [x for _, x in zip(range(3), r)]),
    ("[0]", lambda r, item: r[0]), ("[0] = [0]", lambda r, item: r.__setitem__(0, item)),
    ("in", lambda r, item: item in r), ("bool", lambda r, item: bool(r)),
)
STREAM_CALLS = (
    ("read", lambda r, item: r.read(4)), ("seek", lambda r, item: r.seek(0)),
    ("tell", lambda r, item: r.tell()), ("readinto", lambda r, item: r.readinto(bytearray(3))),
)


class Replay:
    """A call that reached an entry point, to make again with fresh values."""

    def __init__(self, key, what, fn, receiver=None):
        self.key = key          # (interop class, entry point)
        self.what = what
        self.fn = fn
        self.receiver = receiver


class Sweep:

    def __init__(self, world, guard, log, seed):
        self.world = world
        self.kx = world.kx
        self.values = fuzz_values.TypedValues(world)
        self.guard = guard
        self.log = log
        self.seed = seed
        self.replays = {}       # key -> Replay, for the generated entry points
        self.secondary = {}     # the same for the others the calls reached
        self.why = {}           # "class.entry" -> why the sweep did not reach it
        self._hosted = set()    # (built-in, of a value type) that reached the object host
        self.outcomes = None    # a list: (what, exception or None) of every call made

    # -- one call

    def call(self, what, fn, receiver=None):
        """Makes the call and keeps it as the replay of each entry point it
        reached first; (the entry points it reached, the exception)."""
        result, error = self.guard.call(what, fn)
        got = self.log.take()
        if self.outcomes is not None:
            self.outcomes.append((what, error))
        self.world.harvest(result)
        for key in got:
            kept = self.replays if key in self.log.known else self.secondary
            if key not in kept:
                kept[key] = Replay(key, what, fn, receiver)
        return got, error

    def attempt(self, key, what, fn, receiver=None):
        """Makes the call; True when it reached the entry point `key`."""
        got, error = self.call(what, fn, receiver)
        if key in got:
            return True
        if key not in self.log.reached:
            self.why["%s.%s" % key] = ("%s: %s" % (type(error).__name__, error) if error is not None
                                      else "returned without calling it")[:300]
        return False

    def overload(self, e, overload, name, invoke, receivers, keywords=False, group=()):
        """Calls one overload, `invoke(receiver, args, kwargs)`, until it
        reaches its entry point; the receivers are None for a static member,
        `group` the overloads of the member."""
        key = (e["interop_class"], overload["entry"])
        params = overload["params"]
        if not receivers:
            self.why.setdefault("%s.%s" % key, "no receiver of %s" % e["python"])
            return
        apart = self.bare_arrays(overload, group)
        for level in range(fuzz_values.LEVELS):
            if key in self.log.reached and level > 0:
                return
            args = self._values(params, level, apart)
            missing = [p for p, a in zip(params, args) if a is NO_VALUE]
            if missing:
                self.why["%s.%s" % key] = "no value of the kind %s" % missing[0]
                continue
            for receiver in receivers[:RECEIVERS]:
                what = "typed %s.%s [%s] level %d on %s" % (
                    e["python"], name, overload["entry"], level, type(receiver).__name__)
                fresh = self._fresh(invoke, receiver, params, level, apart)
                if self.attempt(key, what, fresh, receiver):
                    if keywords and overload["keywords"]:
                        self.attempt(key, what + " by keyword",
                                     self._fresh(invoke, receiver, params, level, apart,
                                                 overload["keywords"]),
                                     receiver)
                    return

    def bare_arrays(self, overload, group):
        """{position: the element's .NET name} where the overload takes an X[]
        and an earlier overload of the group, of as many parameters, takes an
        IEnumerable<X> (ICollection<X>, IList<X>): that overload takes every
        array that .NET filled (each lists those interfaces), so the value
        set apart for the array is one that .NET made and did not fill,
        which lists none (World.bare_array)."""
        out = {}
        earlier = [o for o in group[:group.index(overload)] if len(o["params"]) == len(overload["params"])] \
            if overload in group else []
        for i, text in enumerate(overload["params"]):
            kind = fuzz_manifest.parse_kind(text)
            element = self.world.manifest.find(kind.base)
            if kind.text != kind.base + "[]" or element is None:
                continue
            for other in earlier:
                theirs = fuzz_manifest.parse_kind(other["params"][i])
                if theirs.text.partition("<")[0] in ARRAY_INTERFACES and theirs.base == kind.base:
                    out[i] = element["net"]
        return out

    def _values(self, params, level, apart):
        return [self.world.bare_array(apart[i]) if i in apart else self.values.value(p, level)
                for i, p in enumerate(params)]

    def _fresh(self, invoke, receiver, params, level, apart, keywords=None):
        """A call that builds its values anew each time it runs."""
        def fn():
            args = self._values(params, level, apart)
            if keywords:
                return invoke(receiver, [], dict(zip(keywords, args)))
            return invoke(receiver, args, {})
        return fn

    # -- one type

    def sweep(self, e):
        cls = self.world.python_class(e)
        if e["kind"] == "enum":
            self.enumeration(e, cls)
            return
        ctors = e.get("constructors") or []

        def construct(receiver, args, kwargs):
            self.world.add(cls(*args, **kwargs))   # a receiver of the members below
        for i, o in enumerate(ctors):
            self.overload(e, o, "__init__", construct, [None], keywords=i == self.seed % len(ctors),
                          group=ctors)
        receivers = self._rotated(self.world.instances(e))
        for table in e.get("method_tables") or []:
            name, overloads = table["name"], table["overloads"]
            if table["static"]:
                invoke, targets = (lambda r, a, k, n=name: getattr(cls, n)(*a, **k)), [None]
            else:
                invoke, targets = (lambda r, a, k, n=name: getattr(r, n)(*a, **k)), receivers
            for i, o in enumerate(overloads):
                self.overload(e, o, name, invoke, targets,
                              keywords=table["keywords"] and i == self.seed % len(overloads),
                              group=overloads)
        for prop in e.get("property_tables") or []:
            self.property(e, cls, prop, receivers)
        for const in e.get("constant_tables") or []:
            key = (e["interop_class"], "getsa_" + const["net"])
            self.attempt(key, "typed %s.%s [constant]" % (e["python"], const["name"]),
                         lambda n=const["name"]: getattr(cls, n))
        if e.get("indexer"):
            self.items(e, e["indexer"], receivers)
        if e.get("iteration") and receivers:
            for r in receivers[:RECEIVERS]:
                self.call("typed %s iteration" % e["python"],
                          lambda r=r: [x for _, x in zip(range(3), iter(r))], r)
        own = receivers[0] if receivers else None
        self.casts(e, cls, lambda: own, own)
        self.object_host(e, cls, receivers)

    def _rotated(self, items):
        if not items:
            return items
        k = self.seed % len(items)
        return items[k:] + items[:k]

    def property(self, e, cls, prop, receivers):
        name, net = prop["name"], prop["net"]
        targets = [cls] if prop["static"] else receivers
        get = {"entry": "get_" + net, "params": [], "keywords": []}
        self.overload(e, get, name, lambda r, a, k: getattr(r, name), targets)
        if prop["writable"]:
            put = {"entry": "set_" + net, "params": [prop["kind"]], "keywords": []}
            self.overload(e, put, name, lambda r, a, k: setattr(r, name, a[0]), targets)

    def items(self, e, indexer, receivers):
        if not receivers:
            return
        get = {"entry": "btp_SqGetItem", "params": [indexer["width"]], "keywords": []}
        self.overload(e, get, "[]", lambda r, a, k: r[0], receivers)
        put = {"entry": "btp_SqSetItem", "params": [indexer["item"]], "keywords": []}
        self.overload(e, put, "[]=", lambda r, a, k: r.__setitem__(0, a[0]), receivers)
        self.call("typed %s del []" % e["python"], lambda: receivers[0].__delitem__(0), receivers[0])

    def casts(self, e, cls, obj, receiver=None, more=()):
        """The built-ins that the type binds: its type object, `more` (the
        (entry point, call) of its own others), then the casts, of an object
        of its own, `obj()`, and of a velmeta object of its .NET type."""
        def velmeta():
            return probe.velmeta_object(self.kx.new_generic_object(e["net"]))
        calls = [("btp_TypeOf", lambda: cls._type_of())] + list(more) + [
                 ("btp_CastTo", lambda: cls._cast_to(obj())),
                 ("btp_CastAs", lambda: cls._cast_as(obj())),
                 ("btp_IsAssignable", lambda: cls._is_assignable(obj())),
                 ("btp_ReInterpretObj", lambda: cls._reinterpret_obj(velmeta())),
                 ("btp_CastFrom", lambda: obj()._cast_from(cls._type_of()))]
        entries = set(e["bind_order"])
        for entry, fn in calls:
            if entry in entries:
                self.attempt((e["interop_class"], entry), "typed %s.%s" % (e["python"], entry), fn,
                             receiver)

    def object_host(self, e, cls, receivers):
        """The object host's built-ins on the type's first receiver, until
        each has reached the object host once for a reference type and once
        for a value type (disposal on an object of its own)."""
        if not receivers:
            return
        r, value = receivers[0], e["kind"] == "value"

        def disposed():
            fresh = self.world.minted(e["python"], cls)
            if fresh is not None:
                fresh.__exit__(None, None, None)

        def equal():
            # (to another object of the type: .NET answers; `r == r` is Python's)
            return r == self.world.minted(e["python"], cls)
        calls = [("str", lambda: str(r)), ("hash", lambda: hash(r)), ("==", equal)]
        if hasattr(r, "get_type"):
            calls.append(("get_type", lambda: r.get_type()))
        if hasattr(cls, "__exit__"):
            calls.append(("__exit__", disposed))
        for name, fn in calls:
            if (name, value) not in self._hosted:
                got, _ = self.call("typed %s %s" % (e["python"], name), fn, r)
                if any(c == OBJECT_HOST for c, _ in got):
                    self._hosted.add((name, value))

    def support(self):
        """The support classes: the first live receiver of each built-in and
        generic wrapper type (the types the manifest does not describe)."""
        for name in sorted(self.world.types):
            live = self.world.live.get(name)
            if name in self.world.manifest.types or not live:
                continue
            r = live[0]
            calls = STREAM_CALLS if hasattr(r, "readinto") else SUPPORT_CALLS
            try:
                item = r[0] if calls is SUPPORT_CALLS else None
            except Exception:
                item = None
            self.log.take()
            for what, op in calls:
                self.call("support %s %s" % (name, what), lambda r=r, op=op, i=item: op(r, i), r)

    def enumeration(self, e, cls):
        """The built-ins of an enumeration: of its members, and its casts of
        a boxed value of its own."""
        members = list(cls)
        if not members:
            self.why.update(("%s.%s" % (e["interop_class"], entry), "the enumeration has no members")
                            for entry in e["bind_order"])
            return
        member = members[self.seed % len(members)]

        def boxed():
            # A wrapper of a .NET object of the enumeration's type.
            return probe.wrap(self.kx.new_generic_object(e["net"]), probe.RefWidget)
        self.casts(e, cls, boxed, more=[("btp_AsUniEnum", lambda: member._as_uni_enum()),
                                        ("btp_GetType", lambda: member.get_type())])
