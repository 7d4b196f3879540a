"""Stateful sequences over the objects of the typed sweep.

On objects of the chunk's share of types: create, mutate (each writable
property written twice), iterate while mutating, dispose, use after
dispose, and use of what an object handed out after the object itself was
released; results fed back as arguments; overload groups given the values
of their other overloads; subclasses of str, int, float and list whose
dunder methods raise or change things; bytes-likes resized from a callback;
Python streams that call back into the module and keep the buffers they
are lent; garbage collection between steps; threads on shared wrappers.
Each step runs as a guarded call: nothing may crash, raise SystemError or
leave an exception pending, and the chunk's counts of handles and
references must come back."""

import gc
import sys
import threading

import fuzz_manifest
from fuzz_values import NO_VALUE, ReentrantStream, hostile_for, reenter
from fuzz_world import closer

THREADS = 8


# ------------------------------------------------------------- sequences

class Sequences:

    def __init__(self, sweep, rng):
        self.sweep = sweep
        self.world = sweep.world
        self.kx = sweep.kx
        self.guard = sweep.guard
        self.log = sweep.log
        self.values = sweep.values
        self.rng = rng

    def step(self, what, fn):
        result, error = self.guard.call("sequence " + what, fn)
        self.log.take()
        return result

    def run(self, share):
        replays = sorted(self.sweep.replays.items())
        for e in share:
            if e["kind"] in ("enum", "static"):
                continue
            self.lifecycle(e)
            self.mixed_overloads(e)
            self.hostile_arguments(e)
        self.streams(share)
        self.threads([r for _, r in replays if r.receiver is not None])

    # -- one object's life

    def _calls(self, e, inherited=False):
        """(name, overload) of the type's own instance methods, and with
        `inherited` those of its described bases."""
        out = [(t["name"], o) for t in e.get("method_tables") or [] if not t["static"]
               for o in t["overloads"]]
        base = self.world.manifest.types.get(e.get("base") or "")
        return out + self._calls(base, True) if inherited and base else out

    def lifecycle(self, e):
        cls = self.world.python_class(e)
        name = e["python"]
        obj = None
        for o in e.get("constructors") or []:
            args = self.values.arguments(o["params"])
            if args is not None:
                obj = self.step("%s new" % name, lambda: cls(*args))
                if obj is not None:
                    break
        if obj is None:
            obj = self.world.minted(name, cls)
        if obj is None:
            return
        props = [p for p in e.get("property_tables") or [] if not p["static"]]
        calls = self._calls(e)
        handed = []
        for prop in props:
            if prop["writable"]:
                for level in (0, 1):   # written twice: the second write replaces the first
                    value = self.values.value(prop["kind"], level)
                    if value is not NO_VALUE:
                        self.step("%s.%s = (level %d)" % (name, prop["name"], level),
                                  lambda n=prop["name"], v=value: setattr(obj, n, v))
            handed.append(self.step("%s.%s" % (name, prop["name"]),
                                    lambda n=prop["name"]: getattr(obj, n)))
            if self.rng.random() < 0.1:
                gc.collect(0)
        for method, o in calls:
            args = self.values.arguments(o["params"])
            if args is not None:
                handed.append(self.step("%s.%s [%s]" % (name, method, o["entry"]),
                                        lambda m=method, a=args: getattr(obj, m)(*a)))
        self.feed_itself(name, obj, calls, self._calls(e, inherited=True))
        if e.get("iteration") or e.get("indexer"):
            self.iterate_while_mutating(name, obj, props, calls)
        handed = [h for h in handed if type(h).__module__.startswith("korvex")]
        # Dispose, then use: every member again.
        close = closer(obj)
        if close is not None:
            self.step("%s dispose" % name, close)
            for prop in props:
                self.step("%s.%s after dispose" % (name, prop["name"]),
                          lambda n=prop["name"]: getattr(obj, n))
            for method, o in calls[:8]:
                args = self.values.arguments(o["params"])
                if args is not None:
                    self.step("%s.%s after dispose" % (name, method),
                              lambda m=method, a=args: getattr(obj, m)(*a))
        # What the object handed out outlives it: the object's handle is
        # released, then its results are used and fed to other members.
        del obj, close
        gc.collect(0)
        for h in handed[:6]:
            self.use(h)

    def feed_itself(self, name, obj, calls, every):
        """The object as an argument of its own members, then every member
        without arguments again (a container holding itself)."""
        fed = False
        for method, o in calls:
            for i, p in enumerate(o["params"]):
                described = self.world.manifest.find(fuzz_manifest.parse_kind(p).base)
                if described is None or described["kind"] == "enum" or \
                        not isinstance(obj, self.world.python_class(described)):
                    continue
                args = self.values.arguments(o["params"])
                if args is None:
                    continue
                args[i] = [obj] if fuzz_manifest.parse_kind(p).wrapper == "sequence" else obj
                self.step("%s.%s [%s] given itself" % (name, method, o["entry"]),
                          lambda m=method, a=args: getattr(obj, m)(*a))
                fed = True
        if fed:
            for method, o in every:
                if not o["params"]:
                    self.step("%s.%s after holding itself" % (name, method),
                              lambda m=method: getattr(obj, m)())

    def use(self, obj):
        """Every property of an object and a member fed with it."""
        described = self.world.described(type(obj))
        if described is None:
            return
        for prop in (described.get("property_tables") or [])[:10]:
            self.step("handed-out %s.%s" % (described["python"], prop["name"]),
                      lambda n=prop["name"]: getattr(obj, n))
        for e in self.rng.sample(list(self.world.manifest.types.values()), 20):
            for method, o in self._calls(e):
                kinds = [i for i, p in enumerate(o["params"])
                         if self.world.manifest.find(fuzz_manifest.parse_kind(p).base) is described]
                if not kinds:
                    continue
                receiver, args = self.world.instance(e), self.values.arguments(o["params"])
                if receiver is not None and args is not None:
                    args[kinds[0]] = obj
                    self.step("feed %s to %s.%s" % (described["python"], e["python"], method),
                              lambda r=receiver, m=method, a=args: getattr(r, m)(*a))
                    return

    def iterate_while_mutating(self, name, obj, props, calls):
        mutators = [m for m, o in calls if self.values.arguments(o["params"]) is not None]

        def walk():
            seen = 0
            for _ in iter(obj):
                seen += 1
                if mutators:
                    method = mutators[seen % len(mutators)]
                    o = next(o for m, o in calls if m == method)
                    try:
                        getattr(obj, method)(*self.values.arguments(o["params"]))
                    except Exception:
                        pass
                if seen % 2:
                    gc.collect(0)
                if seen > 16:
                    break
        self.step("%s iterate while mutating" % name, walk)
        for index in (0, -1, 2 ** 31, -2 ** 31 - 1):
            self.step("%s[%d]" % (name, index), lambda i=index: obj[i])

    # -- overload groups and argument conversion

    def mixed_overloads(self, e):
        """Each overload given the values of its neighbours (same count,
        other kinds), position by position."""
        cls = self.world.python_class(e)
        receiver = self.world.instance(e)
        groups = [(t["name"], t["static"], t["overloads"]) for t in e.get("method_tables") or []
                  if len(t["overloads"]) > 1]
        groups.append(("__init__", True, e.get("constructors") or []))
        for name, static, overloads in groups:
            for a, b in zip(overloads, overloads[1:]):
                if len(a["params"]) != len(b["params"]) or not a["params"]:
                    continue
                first, second = self.values.arguments(a["params"]), self.values.arguments(b["params"])
                if first is None or second is None:
                    continue
                mixed = [x if i % 2 else y for i, (x, y) in enumerate(zip(first, second))]
                target = cls if static or name == "__init__" else receiver
                if target is None:
                    continue
                fn = cls if name == "__init__" else getattr(target, name)
                self.step("%s.%s mixed %s/%s" % (e["python"], name, a["entry"], b["entry"]),
                          lambda f=fn, m=mixed: f(*m))

    def hostile_arguments(self, e):
        """Each overload (constructors and static methods included) with one
        argument replaced by a subclass whose dunder methods raise, or by an
        int or a sequence whose conversion resizes a bytes-like argument of
        the call or calls into the module."""
        cls, receiver = self.world.python_class(e), self.world.instance(e)
        members = [("__init__", cls, o) for o in e.get("constructors") or []]
        for t in e.get("method_tables") or []:
            target = cls if t["static"] else receiver
            if target is not None:
                members += [(t["name"], getattr(target, t["name"]), o) for o in t["overloads"]]
        for name, fn, o in members:
            args = self.values.arguments(o["params"])
            if not args:
                continue
            buffers = [i for i, p in enumerate(o["params"]) if p == "Bytes"]
            others = [i for i in range(len(args)) if i not in buffers[:1]]
            if not others:
                continue
            position = self.rng.choice(others)
            action = None
            if buffers:
                shared = bytearray(b"resized from a callback")
                args[buffers[0]] = shared
                action = lambda b=shared: b.extend(b"x" * 4096)
            elif self.rng.random() < 0.5:
                action = reenter
            value = hostile_for(o["params"][position], args[position], action)
            if value is NO_VALUE:
                continue
            args[position] = value
            self.step("%s.%s [%s] hostile argument %d" % (e["python"], name, o["entry"], position),
                      lambda f=fn, a=args: f(*a))

    # -- streams

    def streams(self, share):
        """Members that take a Stream, given a Python stream that calls back
        into the module and keeps what it is lent."""
        for e in share:
            receiver = self.world.instance(e) if e["kind"] != "static" else None
            cls = self.world.python_class(e)
            for t in e.get("method_tables") or []:
                for o in t["overloads"]:
                    if "Stream" not in o["params"]:
                        continue
                    target = cls if t["static"] else receiver
                    args = self.values.arguments(o["params"])
                    if target is None or args is None:
                        continue
                    stream = ReentrantStream(b"# heading\n\ntext <b>bold</b>\n")
                    args[o["params"].index("Stream")] = stream
                    self.step("%s.%s [%s] with a re-entrant stream" % (e["python"], t["name"], o["entry"]),
                              lambda f=getattr(target, t["name"]), a=args: f(*a))
                    what = "sequence kept views of %s" % o["entry"]
                    wrong, error = self.guard.call(what, stream.use_kept)
                    if error is not None:
                        self.guard.problem(what, "the check of the views raised %r" % error)
                    for text in wrong or ():
                        self.guard.problem(what, text)

    # -- threads

    def threads(self, replays):
        """THREADS threads make the typed calls on shared wrappers at once."""
        if not replays:
            return
        chosen = [replays[self.rng.randrange(len(replays))] for _ in range(48)]
        interval = sys.getswitchinterval()

        def worker(k):
            for i in range(len(chosen)):
                replay = chosen[(i * (k + 1)) % len(chosen)]
                self.guard.checked("thread %d: %s" % (k, replay.what), replay.fn)
        print("#sequence %d threads on %d calls" % (THREADS, len(chosen)), flush=True)
        sys.setswitchinterval(1e-5)
        try:
            workers = [threading.Thread(target=worker, args=(k,)) for k in range(THREADS)]
            for w in workers:
                w.start()
            for w in workers:
                w.join()
        finally:
            sys.setswitchinterval(interval)
        self.log.take()
