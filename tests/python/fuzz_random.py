"""The random calls: every member and slot of every type of the module tree
(the built-in and generic wrappers included), driven with the hostile pool
in a seeded plan. Where the manifest knows the member's overloads, most
calls are otherwise valid calls of one overload with one argument replaced
by a hostile value, so that each refusal is tested on the path that would
reach .NET; the others have any count and mix of hostile values."""

import enum
import random

from fuzz_world import SLOTS

SUBSTITUTED = 0.7   # the share of calls that substitute into a valid call


class RandomCalls:

    def __init__(self, seed, world, plan, values, guard, log, pool):
        """`pool`: (shared, factories) of fuzz_values.hostile_values(), the
        values whose reference counts the chunk watches."""
        self.seed = seed
        self.world = world
        self.plan = plan
        self.values = values
        self.guard = guard
        self.log = log
        self.shared, self.factories = pool
        # The limits of the widths that cross (int32, uint32, int64, ...).
        self.extremes = [(n, v) for n, v in self.shared
                         if isinstance(v, int) and not isinstance(v, bool) and abs(v) > 2 ** 30]
        self.overloads = {}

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

    def typed_overloads(self, cls, member, op):
        """The parameter kinds of each overload of the member, as the
        manifest gives them for the type or the base that declares it."""
        key = (id(cls), member, op)
        if key not in self.overloads:
            found = []
            for klass in cls.__mro__:
                described = self.world.described(klass)
                if described is None:
                    continue
                if op == "new":
                    found = [o["params"] for o in described.get("constructors") or []]
                elif op == "property":
                    found = [[p["kind"]] for p in described.get("property_tables") or []
                             if p["name"] == member]
                else:
                    found = [o["params"] for t in described.get("method_tables") or []
                             if t["name"] == member for o in t["overloads"]]
                if found:
                    break
            self.overloads[key] = found
        return self.overloads[key]

    def substituted(self, rng, cls, member, op):
        """An otherwise valid call of one overload with one argument hostile,
        or None when the member has no overload to substitute into."""
        overloads = [p for p in self.typed_overloads(cls, member, op) if p]
        if not overloads or rng.random() >= SUBSTITUTED:
            return None
        params = rng.choice(overloads)
        args = self.values.arguments(params)
        if args is None:
            return None
        named = [("typed %s" % p, a) for p, a in zip(params, args)]
        position = rng.randrange(len(named))
        named[position] = self.value(rng)
        return named, {}

    def describe(self, index, target, receiver, named, kwargs):
        what = "%s.%s [%s]" % target
        return "%d %s on %s with (%s)%s" % (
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
        named, kwargs = self.substituted(rng, cls, member, op) or self.arguments(rng)
        args = [v for _, v in named]
        if op == "property":
            op = rng.choice(("get", "get", "set", "set", "set", "del"))
        if op in ("set", "del") and isinstance(receiver, enum.Enum):
            return   # an attribute of an enumeration member would live for the process
        first = args[0] if args else None
        if op == "slot" and member == "mul" and isinstance(first, int) and 64 < first < 2 ** 62:
            return   # a Python list of that size is allocated as Python's own list would be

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
                return setattr(receiver, member, first)
            if op == "del":
                return delattr(receiver, member)
            if op == "slot":
                return SLOTS[member][1](receiver, first)
            raise AssertionError(op)

        result, _ = self.guard.call(
            self.describe(index, target, receiver_name + ":" + type(receiver).__name__, named, kwargs),
            call)
        self.world.harvest(result)
        if index % 50 == 0:
            self.log.take()   # the log holds the long values that crossed
