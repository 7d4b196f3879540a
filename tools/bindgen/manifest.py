"""The manifest: every table a reviewer checks against the documentation,
as JSON data read from the resolved model (bindgen.py --manifest)."""

import cpp
import hooks
from objects import Ref
import resolve


def _name(x):
    """A chain link, interface or foreign entry by the name a reader knows."""
    if isinstance(x, str):
        return x
    if isinstance(x, Ref):
        return x.name
    return x.tp_name


def _overload(o, result_kind=None):
    """An overload; `result_kind`: the engine's Result of a constructor, which
    returns the new handle instead of its result."""
    return {"entry": o.entry, "keywords": [p.pyname for p in o.params],
            "params": [p.kind.text for p in o.params], "result": o.result.text,
            "result_kind": result_kind or cpp.result_kind(o.result)}


def _group(g):
    group = {"name": g.pyname, "net": g.name, "static": g.static,
             "keywords": len(g.overloads) > 1 or any(o.params for o in g.overloads),
             "overloads": [_overload(o) for o in g.overloads]}
    if g.rule is not None:
        group["rule"] = g.rule  # the method rule (rules.py) that made the overloads
    return group


def _type(t):
    argument, result = t.exported_converters
    reused = [m for m in t.reused]
    entry = {
        "python": t.tp_name,
        "net": t.net_full_name,
        "kind": t.kind,
        "tags": [t.tag, t.interop_tag],
        "interop_class": t.interop_class,
        "bind_order": t.bind_order,
        "methods": [m.pyname for m in t.methods],
        "properties": [p.pyname for p in t.props],
        "constants": [c.pyname for c in t.consts],
        "interfaces": None if t.ifcs is None else [_name(i) for i in t.ifcs],
        "chain": [_name(c) for c in t.chain],
        "family": t.family.name if t.family else None,
        "base": t.base.tp_name if t.base else None,
        "constructors": None if t.ctors is None else [_overload(o, cpp.CTOR_RESULT)
                                                     for o in t.ctors.overloads],
        "method_tables": [_group(g) for g in t.methods],
        "property_tables": [{"name": p.pyname, "net": p.name, "kind": p.kind.text,
                             "result_kind": cpp.result_kind(p.kind),
                             "writable": p.writable, "static": p.static} for p in t.props],
        "constant_tables": [{"name": c.pyname, "net": c.name, "kind": c.kind.text,
                             "result_kind": cpp.result_kind(c.kind)} for c in t.consts],
        "reused": ["%s.%s" % (m.owner.tp_name, m.pyname) for m in reused],
        "indexer": None if t.indexer is None else {
            "width": t.indexer.width, "item": t.indexer.kind.text,
            "result_kind": cpp.result_kind(t.indexer.kind), "writable": t.indexer.writable},
        "iteration": None if t.iter_element is None else getattr(t.iter_element, "net", t.iter_element),
        "cast_from": "real" if "btp_CastFrom" in t.builtin_slots else "stub",
        "hooks": hooks.manifest(t.hooks),
        "disposable": ["__enter__", "__exit__"] if t.disposable else [],
        "converters": {"argument": argument and t.has_converters,
                       "result": result and t.has_converters},
        "assignable_errors": t.assignable_errors,
    }
    if t.protocol is not None:
        entry["protocol"] = {"name": t.protocol.name,
                             "methods": [name for name, _, _ in t.protocol.methods],
                             "slots": [slot for slot, _ in t.protocol.sequence + t.protocol.mapping]}
    return entry


def _enum(e):
    return {"python": e.full_name, "net": e.net_full_name, "kind": "enum",
            "tags": [e.tag, e.interop_tag], "interop_class": e.interop_class,
            "bind_order": e.bind_order, "width": e.width,
            "members": [[n, v] for n, v in e.members],
            "converters": dict(zip(("argument", "result"), e.exported_converters))}


def _module(api, m):
    return {"python": m.name, "net": m.namespace, "kind": "module", "tag": m.tag,
            "children": [c.name for c in api.children(m)],
            "hooks": hooks.manifest(m.hooks),
            "foreign": [_name(x) for x in m.readied_foreign],
            "registration": [t.tp_name for t in resolve.registration_order(m)],
            "enumerations": [e.full_name for e in sorted(m.enums, key=lambda e: e.name)]}


def manifest(api):
    return ([_module(api, m) for m in api.modules] + [_enum(e) for e in api.enums] +
            [_type(t) for t in api.types])
