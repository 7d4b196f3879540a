"""The one table of named hooks: the special cases of the template.

A special case is never C++ in a description and never a branch of the
generator on a type's or member's name. It is a hook: a name that the
description gives for one point of a type or module, and a function (or
record) in runtime/hooks/, one file per hook family. The generator puts the
hook's symbol where the point's default would stand; the generated header
checks at compile time that every hook of this table exists in the runtime
with the form of its point.

    "hooks": {"_cast_from": "conversion"}      (a type's keys)
    "hooks": {"Name.point": "..."}             (a point of the type's member Name)
    "hooks": {"init": "tree_root"}             (a module's keys)

A point is a place of the template: where it stands (a type, a member of a
type or a module), which type or member kinds have it, the C++ form its hooks take and what stands there
without a hook. A hook is a row: its name, its point, the runtime header that
declares it, its symbol, and the entry points it binds beyond the default
ones (placed where the point's entries go in the binding order).
"""

import collections

TABLE = "tools/bindgen/hooks.py"

# scope: "type", "member" or "module"; kinds: the type kinds (member points:
# "method", "property", "constant") that have the point (None: all); form: the C++ type of a hook's symbol (functions: of its address);
# default: what stands at the point without a hook.
Point = collections.namedtuple("Point", "name scope kinds form function default")

POINTS = {p.name: p for p in (
    Point("_cast_from", "type", ("class", "exception", "value"), "korvex::CastBuiltinFn", True,
          "the stub: (0, None) for every argument, no .NET call"),
    Point("init", "module", None, "const korvex::gen::ModuleHook", False,
          "the generated tables only"),
)}

# binds: entry points of the type's proxy that the hook adds; package: (init
# hooks) the module is a package whatever its children.
Hook = collections.namedtuple("Hook", "name point header symbol binds package")


def _hook(name, point, header, symbol, binds=(), package=False):
    return Hook(name, point, header, symbol, tuple(binds), package)


HOOKS = [
    # runtime/hooks/cast_hooks.h: the cast built-ins.
    _hook("conversion", "_cast_from", "hooks/cast_hooks.h", "korvex::hooks::cast_from_conversion",
          binds=["btp_CastFrom"]),
    # runtime/hooks/module_hooks.h: module initialisation.
    _hook("tree_root", "init", "hooks/module_hooks.h", "korvex::hooks::tree_root", package=True),
]

BY_POINT = {}
for _h in HOOKS:
    BY_POINT.setdefault(_h.point, {})[_h.name] = _h


def read(data, where, line_of, scope, kind=None, members=None):
    """The hooks an entry names, {key: Hook}; refuses an unknown point, member
    or hook name, or a point the entry does not have, at the hook's own line,
    naming the point (or the member and its point) as the member.

    members: a type's members, {.NET name: "method", "property" or "constant"},
    for the keys "Name.point"."""
    if data is None:
        return {}
    if not isinstance(data, dict) or not all(isinstance(k, str) and isinstance(v, str)
                                             for k, v in data.items()):
        raise where.at("hooks", line_of("hooks")).error(
            "hooks maps points to hook names: {\"_cast_from\": \"conversion\"}")
    found = {}
    for key, name in data.items():
        w = where.at(key, line_of("hooks", key))
        point_name, point_scope, point_kind = key, scope, kind
        if scope == "type" and "." in key:
            member, _, point_name = key.partition(".")
            if member not in (members or {}):
                raise w.error("the type declares no member %s" % member)
            point_scope, point_kind = "member", members[member]
        point = POINTS.get(point_name)
        if point is None or point.scope != point_scope:
            raise w.error("no hook point %s on a %s; the points are %s (%s)" % (
                point_name, point_kind if point_scope == "member" else point_scope,
                ", ".join(sorted(p.name for p in POINTS.values() if p.scope == point_scope))
                or "none yet", TABLE))
        if point.kinds is not None and point_kind not in point.kinds:
            raise w.error("a %s has no hook point %s (it is on %s)"
                          % (point_kind, point_name, ", ".join(point.kinds)))
        hook = BY_POINT.get(point_name, {}).get(name)
        if hook is None:
            raise w.error("unknown hook %r for %s; the hooks are %s (add a hook to %s)" % (
                name, point_name, ", ".join(sorted(BY_POINT.get(point_name, {}))), TABLE))
        found[key] = hook
    return found


def binds(hooks, point):
    """The entry points the hook at `point` adds, in its order."""
    hook = hooks.get(point)
    return list(hook.binds) if hook is not None else []


def headers():
    return sorted({h.header for h in HOOKS})


def checks():
    """The compile-time checks of the generated header: every hook exists in
    the runtime with the form of its point."""
    out = []
    for h in HOOKS:
        point = POINTS[h.point]
        subject = "&" + h.symbol if point.function else h.symbol
        out.append("static_assert(std::is_same<decltype(%s), %s>::value, \"the hook %s of %s "
                   "has the form of its point %s\");\n" % (subject, point.form, h.name, TABLE,
                                                           h.point))
    return "".join(out)


def manifest(hooks):
    return {point: hook.name for point, hook in sorted(hooks.items())}
