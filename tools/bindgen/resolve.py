"""The third stage: the model resolved against the whole description.

Each step fills what one object cannot know alone: the index of names, the
kinds that members use, the base, the validity chain, the interface set, the
reused members of interfaces, the foreign lists, the binding order; and the
engine's limits are checked. Nothing here writes C++."""

import generics
import hooks
import kinds
import protocols
from objects import Constant, Enum, Method, Overload, Param, Property, Ref, parse_kind
from where import DescriptionError, Where

RUNTIME_REFERENCES = {
    "@disposable": ("bndPye_bltp_idisposable_is_not_valid", "bndPye_tyds_IDisposableWrapper"),
    "@iterable": ("bndPye_bltp_iterable_is_not_valid", "bndPye_tyds_IterableWrapper"),
    # The runtime's non-generic collection, behind the "@collection" protocol.
    "@collection": ("bndPye_bltp_icollection_is_not_valid", "bndPye_tyds_IColWrapper"),
}
# The runtime's own (non-generic) enumerable: "__iter__ -> @iterable".
RUNTIME_ITERATION = "@iterable"
ELEMENT_TABLE = "generic/elements.py"


class Index:
    """The described types and enumerations by full and short name."""

    def __init__(self, modules, types, enums):
        self.by_full = {}
        self.by_short = {}
        names = {}
        for m in modules:
            if m.name in names:
                raise DescriptionError("%s: module %s is described twice (also in %s)"
                                       % (m.path, m.name, names[m.name]))
            names[m.name] = m.path
        for t in types + enums:
            key = t.full_name if isinstance(t, Enum) else t.tp_name
            if key in self.by_full:
                raise t.where.error("the name is described twice")
            self.by_full[key] = t
            self.by_full[t.net_full_name] = t
            self.by_short.setdefault(t.name.rsplit("+", 1)[-1], []).append(t)

    def find(self, name, where):
        if name in self.by_full:
            return self.by_full[name]
        found = self.by_short.get(name, [])
        if len(found) == 1:
            return found[0]
        if found:
            raise where.error("the type name %s is ambiguous (%s); qualify it"
                              % (name, ", ".join(t.tp_name for t in found)))
        return None


def outer_types(api):
    for t in api.types:
        if "+" in t.name:
            outer_name = "%s.%s" % (t.module.namespace, t.name.rsplit("+", 1)[0])
            t.outer = api.index.by_full.get(outer_name)
            if t.outer is None or isinstance(t.outer, Enum):
                raise t.where.error("the outer type %s does not exist" % outer_name)


def _generic_kind(api, kind, where, as_result):
    """Resolves a generic kind; False when the kind is not generic."""
    found = api.generics.kind_of(api, kind) if api.generics is not None else None
    if found is None:
        return False
    element, generic = found
    if element is None:
        raise where.error("the kind %s names no element type of the generic table; add its row "
                          "to %s" % (kind.text, ELEMENT_TABLE))
    if as_result and not element.full(generic):
        raise where.error("the kind %s has no Python type in the generic table; give its row the "
                          "F variant in %s" % (kind.text, ELEMENT_TABLE))
    if not as_result and not element.has(generic, "C"):
        raise where.error("the kind %s has no argument converter in the generic table; give its "
                          "row the C variant in %s" % (kind.text, ELEMENT_TABLE))
    kind.generic = (element, generic)
    return True


def resolve_kind(api, kind, where, as_result):
    """Checks a kind and resolves the wrapped type it names."""
    if kind.filled:
        if as_result:
            raise where.error("%s: filled is a parameter modifier" % kind.text)
        if not (kind.array and not kind.args and not kind.nullable and
                _generic_kind(api, kind, where, as_result) and kind.generic[1] == "array"):
            raise where.error("%s: only an array (T[]) parameter can be filled" % kind.text)
        return
    if kind.byref and not (kind.nullable or kind.args or kind.array) and kind.name in kinds.BYREF:
        if as_result:
            raise where.error("ref %s is a parameter kind" % kind.name)
        return
    if kind.nullable and not (kind.byref or kind.args or kind.array) and kind.name in kinds.NULLABLE:
        return
    if not (kind.byref or kind.nullable) and _generic_kind(api, kind, where, as_result):
        return
    if kind.byref or kind.nullable or kind.args or kind.array:
        raise where.error("the kind %s is not supported yet" % kind.text)
    if kind.name in kinds.BUILTIN:
        if as_result and kinds.BUILTIN[kind.name][4] is None:
            raise where.error("%s is not a result kind" % kind.name)
        return
    if kind.name in kinds.RESULT_ONLY:
        if not as_result:
            raise where.error("%s is not a parameter kind" % kind.name)
        return
    t = api.index.find(kind.name, where)
    if t is None:
        raise where.error("unknown kind %s" % kind.name)
    if isinstance(t, Enum):
        if t.width != "Int32":
            raise where.error("only Int32 enumerations cross as parameters and results")
        kind.enum = t
    elif t.static_class:
        raise where.error("the static class %s cannot be a parameter or result" % t.name)
    else:
        kind.type = t
    if as_result:
        (kind.enum or kind.type).used_as_result = True
    else:
        (kind.enum or kind.type).used_as_argument = True


def _generic_base(api, t, where):
    """A base written as a generic kind, List<T> or Collection<T>: its
    GenericBase; None for a base that names no generic kind."""
    found = api.generics.kind_of(api, parse_kind(t.base_name, where)) if api.generics else None
    if found is None:
        return None
    element, generic = found
    if generic not in generics.BASE_CLASSES:
        raise where.error("a class derives from List<T> or Collection<T> only, not from %s"
                          % t.base_name)
    if element is None:
        raise where.error("the base %s names no element type of the generic table; add its row "
                          "to %s" % (t.base_name, ELEMENT_TABLE))
    if not element.full(generic):
        raise where.error("the base %s has no Python type in the generic table; give its row the "
                          "F variant in %s" % (t.base_name, ELEMENT_TABLE))
    if t.kind != "class":
        raise t.where.error("only classes derive from wrapped classes")
    return generics.GenericBase(t.base_name, generic, element)


def _base(api, t):
    if t.base_name:
        where = t.where.at("base", t.where.line)
        t.base = _generic_base(api, t, where) if "<" in t.base_name else None
        if t.base is not None:
            return
        t.base = api.index.find(t.base_name, where)
        if t.base is None:
            raise t.where.error("the base %s does not exist" % t.base_name)
        if t.base.kind not in ("class", "exception") or t.kind not in ("class", "exception"):
            raise t.where.error("only classes derive from wrapped classes")


def _chain(api, t):
    where = t.where
    chain = t.chain_names if t.chain_names is not None else ([t.base_name] if t.base else [])
    for name in chain:
        if isinstance(t.base, generics.GenericBase) and name == t.base_name:
            t.chain.append(t.base.link)
            continue
        if name in RUNTIME_REFERENCES:
            t.chain.append(name)
            continue
        link = api.generics.chain_link(api, name) if api.generics is not None else None
        if link is False:
            raise where.error("the chain names %s, which the generic table does not have; add it "
                              "to %s" % (name, ELEMENT_TABLE))
        if link is not None:
            t.chain.append(Ref(name, link))
            continue
        ref = api.index.find(name, where.at("chain"))
        if ref is None:
            raise where.error("the chain names %s, which does not exist" % name)
        t.chain.append(ref)


def interface_ref(api, name, where):
    """An interface-set or foreign entry: a runtime name, a generic wrapper
    (Ref) or a described type; None when nothing has the name."""
    if name in RUNTIME_REFERENCES:
        return name
    symbol = api.generics.interface_type(name) if api.generics is not None else None
    if symbol is not None:
        return Ref(name, symbol)
    return api.index.find(name, where)


def _interfaces(api, t):
    if t.ifc_names is None:
        return
    t.ifcs = []
    for name in t.ifc_names:
        ref = interface_ref(api, name, t.where.at("ifcs"))
        if ref is None:
            raise t.where.error("the interface %s does not exist" % name)
        if not isinstance(ref, (str, Ref)) and not ref.interface:
            raise t.where.error("%s in the interface set is not an interface" % name)
        t.ifcs.append(ref)


def _iteration(api, t):
    if t.iter_name is None:
        return
    if t.iter_name == RUNTIME_ITERATION:
        if RUNTIME_ITERATION not in t.chain:
            raise t.iter_where.at("__iter__").error(
                "a type iterated over the runtime's enumerable has %s in its chain" % RUNTIME_ITERATION)
        t.iter_element = RUNTIME_ITERATION
        return
    element = api.generics.element_named(api, t.iter_name) if api.generics is not None else None
    if element is None or not element.exists("iterable"):
        raise t.iter_where.at("__iter__").error(
            "%s has no enumerable in the generic table; add it to %s" % (t.iter_name, ELEMENT_TABLE))
    t.iter_element = element


def _interface_members(api, text, w, check_owner=None):
    """The interface and the members a "reuse" or "copy" text names:
    "IBase.Member", or "IBase.*" for every member the interface declares,
    its methods first. `check_owner` sees the interface before its members
    are looked up."""
    owner_name, _, member_name = text.rpartition(".")
    owner = api.index.find(owner_name, w)
    if owner is None or not getattr(owner, "interface", False):
        raise w.error("%s is not a described interface" % owner_name)
    if check_owner is not None:
        check_owner(owner, owner_name)
    found = [m for m in owner.methods + owner.props if member_name in ("*", m.name)]
    if not found:
        raise w.error("%s declares no member %s" % (owner_name, member_name))
    return owner, found


def _reuse(api, t):
    for text, line in t.reuse_names:
        w = t.where.at("reuse " + text, line)
        if not t.interface:
            raise w.error("only interfaces reuse the members of base interfaces")
        owner, found = _interface_members(api, text, w)
        for member in found:
            if member in t.reused:
                raise w.error("%s.%s is reused twice" % (text.rpartition(".")[0], member.name))
            member.exported, member.owner = True, owner
            t.reused.append(member)
    names = {}
    for member in t.methods + t.props + t.reused:
        if member.pyname in names and names[member.pyname] is not member:
            raise t.where.error("the Python name %s is used twice (a reused member)" % member.pyname)
        names[member.pyname] = member


def _copy_of(member, where):
    """A member of an interface, declared again by the type that copies it."""
    if not hasattr(member, "overloads"):
        return Property(member.name, parse_kind(member.kind.text, where), member.writable, member.static,
                        where, member.pyname)
    group = Method(member.name, member.pyname, member.static, where)
    for o in member.overloads:
        params = [Param(p.name, parse_kind(p.kind.text, where)) for p in o.params]
        group.overloads.append(Overload(group, o.index, params, parse_kind(o.result.text, where),
                                        o.entry, where))
    return group


def _copies(api, t):
    """Members of interfaces in the type's interface set that a class binds
    on its own proxy: those of "copy" before the class's own members, those
    of "copy_after" after them, each in the order its list names them."""
    if not t.copy_names and not t.copy_after_names:
        return
    before_methods, before_props = _copied(api, t, "copy", t.copy_names)
    after_methods, after_props = _copied(api, t, "copy_after", t.copy_after_names)
    t.methods[:] = before_methods + t.methods + after_methods
    t.props[:] = before_props + t.props + after_props
    names = set()
    for member in t.methods + t.props:
        if member.pyname in names:
            raise t.where.error("the Python name %s is used twice (a copied member)" % member.pyname)
        names.add(member.pyname)


def _copied(api, t, key, listed):
    """The copies one list names: its methods and its properties."""
    methods, props = [], []
    for text, line in listed:
        w = t.where.at(key + " " + text, line)
        if t.interface or t.static_class:
            raise w.error("only classes and value types copy the members of interfaces")
        def in_interface_set(owner, owner_name, w=w):
            if owner not in (t.ifcs or []):
                raise w.error("the type copies members of %s, which its interface set does not list"
                              % owner_name)
        for member in _interface_members(api, text, w, in_interface_set)[1]:
            (props if isinstance(member, Property) else methods).append(_copy_of(member, w))
    return methods, props


def _lenders(t):
    """An interface that lends its members unchecked is in the validity chain
    of every type that reuses them: nothing else checks its proxy."""
    for member in t.reused:
        if member.owner.lending == "unchecked" and member.owner not in t.chain:
            raise t.where.at("reuse " + member.name).error(
                "the type reuses %s.%s, and its chain does not consult %s"
                % (member.owner.name, member.name, member.owner.name))


def _orders(t):
    """An explicit table order names every entry of the table exactly once."""
    tables = {"methods": [g.pyname for g in t.methods] +
                         [g.pyname for g in t.reused if hasattr(g, "overloads")],
              "props": [p.pyname for p in t.props] +
                       [p.pyname for p in t.reused if not hasattr(p, "overloads")]}
    for table, names in sorted(t.order.items()):
        if sorted(names) != sorted(tables[table]):
            raise t.where.at("order", t.line_of("order")).error(
                "the %s order names %s; the table holds %s"
                % (table, ", ".join(names), ", ".join(sorted(tables[table]))))


def _member_kinds(api, t):
    groups = ([t.ctors] if t.ctors else []) + t.methods
    for group in groups:
        for o in group.overloads:
            for p in o.params:
                resolve_kind(api, p.kind, o.where, False)
            resolve_kind(api, o.result, o.where, True)
    for p in t.props:
        resolve_kind(api, p.kind, p.where, True)
        if p.writable:
            resolve_kind(api, p.kind, p.where, False)
    for c in t.consts:
        resolve_kind(api, c.kind, c.where, True)
    if t.indexer:
        if t.indexer.kind.nullable:
            raise t.indexer.where.error("the item of an indexer cannot be nullable (%s)"
                                        % t.indexer.kind.text)
        resolve_kind(api, t.indexer.kind, t.indexer.where, True)
        if t.indexer.writable:
            resolve_kind(api, t.indexer.kind, t.indexer.where, False)


def resolve_type(api, t):
    _base(api, t)
    _chain(api, t)
    _interfaces(api, t)
    _iteration(api, t)
    _copies(api, t)
    _reuse(api, t)
    _lenders(t)
    _orders(t)
    _member_kinds(api, t)
    t.protocol = protocols.resolve(api, t, t.where.at("protocol", t.line_of("protocol")))


def foreign_lists(api):
    """The foreign types each module readies before its own: the explicit
    list, or those its interface sets name from elsewhere, in first use."""
    for m in api.modules:
        if m.foreign_names is not None:
            m.foreign = []
            for name in m.foreign_names:
                ref = interface_ref(api, name, Where(m.path, 1))
                if ref is None:
                    raise DescriptionError("%s: the foreign type %s does not exist" % (m.path, name))
                m.foreign.append(ref)
            m.readied_foreign = list(m.foreign)
            continue
        m.readied_foreign = []
        for t in registration_order(m):
            for ifc in t.ifcs or []:
                owner = ifc if isinstance(ifc, (str, Ref)) else ifc.module
                if owner is not m and not any(_same(ifc, x) for x in m.readied_foreign):
                    m.readied_foreign.append(ifc)


def _same(a, b):
    if isinstance(a, Ref) and isinstance(b, Ref):
        return a.symbol == b.symbol
    return a is b or (isinstance(a, str) and a == b)


def registration_order(m):
    """A module readies its types in the ordinal order of their .NET names."""
    return sorted(m.types, key=lambda t: t.net_full_name)


def builtins(t):
    if t.static_class:
        return ["btp_TypeOf"]
    if t.interface:
        return ["btp_TypeOf", "btp_CastTo", "btp_CastAs", "btp_IsAssignable"]
    return (["btp_TypeOf", "btp_CastTo"] + hooks.binds(t.hooks, "_cast_from") +
            ["btp_ReInterpretObj", "btp_CastAs", "btp_IsAssignable"])


def bind_order(t):
    """Constructors; overloaded methods, then single ones; properties with
    their setters; class constants; the item entries; the built-ins."""
    order = []
    if t.ctors:
        for o in t.ctors.overloads:
            order.append((o.entry, o))
    overloaded = [m for m in t.methods if len(m.overloads) > 1]
    single = [m for m in t.methods if len(m.overloads) == 1]
    t.methods = overloaded + single
    for m in t.methods:
        for o in m.overloads:
            order.append((o.entry, o))
    for p in t.props:
        order.append(("get_" + p.name, (p, "get")))
        if p.writable:
            order.append(("set_" + p.name, (p, "set")))
    for c in t.consts:
        order.append(("getsa_" + c.name, c))
    if t.indexer:
        order.append(("btp_SqGetItem", (t.indexer, "get")))
        if t.indexer.writable:
            order.append(("btp_SqSetItem", (t.indexer, "set")))
    for name in builtins(t):
        order.append((name, None))
    if t.bind_override is not None:
        by_name = dict(order)
        if sorted(t.bind_override) != sorted(by_name):
            raise t.where.error("the explicit binding order does not name exactly the "
                                "type's entry points")
        order = [(name, by_name[name]) for name in t.bind_override]
    seen = set()
    for slot, (name, owner) in enumerate(order):
        if name in seen:
            raise t.where.at(name).error("duplicate entry-point name")
        seen.add(name)
        if isinstance(owner, (Overload, Constant)):
            owner.slot = slot
        elif isinstance(owner, tuple):
            member, which = owner
            setattr(member, which + "_slot", slot)
    t.bind_order = [name for name, _ in order]
    t.builtin_slots = {name: i for i, (name, owner) in enumerate(order) if owner is None}


def check_limits(t):
    """The engine's fixed sizes: a member beyond them is refused here rather
    than overflowing at run time."""
    _, params = kinds.LIMITS["params"]
    _, overloads = kinds.LIMITS["overloads"]
    _, entries = kinds.LIMITS["entries"]
    for group in ([t.ctors] if t.ctors else []) + t.methods:
        if len(group.overloads) > overloads:
            raise group.where.error("%d overloads: the engine takes at most %d per name"
                                    % (len(group.overloads), overloads))
        for o in group.overloads:
            if len(o.params) > params:
                raise o.where.error("%d parameters: the engine takes at most %d per overload"
                                    % (len(o.params), params))
    if len(t.bind_order) > entries:
        raise t.where.error("%d entry points: a proxy binds at most %d"
                            % (len(t.bind_order), entries))


def check_consistency(api, t):
    """What a type says more than once agrees: the disposable flag with the
    disposable wrapper in its chain and interface set; the chain's order
    (the base first); the converters that the
    element table needs with the type's converter key."""
    where = t.where
    in_chain = "@disposable" in t.chain
    in_ifcs = t.ifcs is not None and "@disposable" in t.ifcs
    if t.disposable and not (in_chain and in_ifcs):
        raise where.at("disposable", t.line_of("disposable")).error(
            "a disposable type has @disposable in its chain and in its interface set (missing "
            "from the %s)" % " and the ".join(name for name, present in
                                               (("chain", in_chain), ("interface set", in_ifcs))
                                               if not present))
    if not t.disposable and (in_chain or in_ifcs):
        raise where.at("disposable", t.line_of("disposable")).error(
            "the %s names @disposable, and the type is not disposable"
            % ("chain" if in_chain else "interface set"))
    base = getattr(t.base, "link", t.base)  # a generic base is consulted through its link
    if base is not None and base in t.chain and t.chain[0] is not base:
        raise where.at("chain", t.line_of("chain", 0)).error("the chain consults the base %s first" % t.base.name)
    if t.converters is not None and api.generics is not None:
        rows = [e for e in api.generics.elements if e.type is t]
        # Every instantiation hands its items to Python through the result
        # converter; those that take Python items (argument converters,
        # callback tables) also need the argument converter.
        needs_argument = any(e.callbacks or any("C" in v for v in e.variants.values()) for e in rows)
        argument, result = t.exported_converters
        if rows and (not result or (needs_argument and not argument)):
            raise where.at("converters", t.line_of("converters")).error(
                "the type is an element of %s, which needs %s" % (
                    ELEMENT_TABLE, "both converters" if needs_argument else "the result converter"))
