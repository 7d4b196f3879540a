"""The second stage: the objects of the model, each complete when it is made.

A description entry becomes its object in one step: a Type reads its tags
and every member it declares; what only the whole description can answer
(the base, the chain, the interface set, the types a kind names, the binding
order) starts empty and is filled by the resolve stage (resolve.py)."""

import re

import hooks
import kinds
import naming
import rules
from where import Where

TYPE_KINDS = ("class", "exception", "value", "interface", "static")
TYPE_KEYS = {"name", "kind", "tags", "base", "chain", "ifcs", "disposable", "ctors",
             "methods", "props", "consts", "indexer", "hooks", "bind", "reuse", "copy", "copy_after",
             "family", "converters", "pynames", "lending", "order", "family_args", "ifcs_extra",
             "prop_list", "protocol", "rule_axes", "method_rules", "assignable_errors"}
# Keys that became other keys, with what to write instead.
REPLACED_KEYS = {"cast_from": '"hooks": {"_cast_from": "conversion"}'}
MODULE_KEYS = {"module", "namespace", "tag", "types", "enums", "foreign", "families", "hooks"}
# What a family gives its members; an entry's own key wins over its family's.
# Member texts may name family arguments ("$Element"), which each entry
# gives in "family_args".
FAMILY_KEYS = {"base", "chain", "ifcs", "disposable", "converters", "ctors", "methods", "props",
               "consts", "indexer", "hooks", "reuse", "copy", "copy_after", "protocol"}
FAMILY_ARG = re.compile(r"\$([A-Za-z_]\w*)")
# The chain or interface set of a family names its member's base as "@base".
BASE_LINK = "@base"
# How an interface's members that others reuse run: "checked" first checks
# the lender's own proxy, "unchecked" calls it as it is (the borrower's chain
# holds the lender's check).
LENDING = ("checked", "unchecked")
# What a .NET exception of "btp_IsAssignable" makes of an argument that the
# type's argument converter asked about: the conversion's error ("raise"), or
# a refusal like a "no", worded by the converter ("refuse").
ASSIGNABLE_ERRORS = ("raise", "refuse")
# The tables whose order an entry may state, by Python name.
ORDERED_TABLES = ("methods", "props")
# The converters a type exports under their own names.
CONVERTERS = {"argument": (True, False), "result": (False, True), "both": (True, True),
              "none": (False, False)}
ENUM_KEYS = {"name", "tags", "width", "members", "converters"}
ENUM_WIDTHS = {width: kinds.BUILTIN[width][2] for width in ("Int32", "Byte", "UInt16")}
ENUM_BIND_ORDER = ("btp_TypeOf", "btp_CastTo", "btp_ReInterpretObj", "btp_AsUniEnum",
                   "btp_CastAs", "btp_IsAssignable", "btp_GetType")


def _tags(text, where):
    tags = text.split() if isinstance(text, str) else []
    if len(tags) != 2 or not all(re.match(r"^[0-9A-F]{8}$", t) for t in tags):
        raise where.error("tags must be two 8-digit upper-case hexadecimal tags")
    return tags


class Ref:
    """A reference outside the described types: the symbol of a runtime or
    generic check or type object, under the name the description used."""

    def __init__(self, name, symbol):
        self.name, self.symbol = name, symbol

    def __repr__(self):
        return self.name


class KindRef:
    """A parameter or result kind as written: String, Node, IList<String>, ..."""

    def __init__(self, text, name, args=(), array=False, nullable=False, byref=False,
                 filled=False):
        self.text, self.name, self.args = text, name, list(args)
        self.array, self.nullable, self.byref = array, nullable, byref
        # An array parameter that .NET writes its result into ("filled T[]").
        self.filled = filled
        self.type = None  # the resolved wrapped type, if the kind names one
        self.enum = None  # the resolved enumeration, if the kind names one
        self.generic = None  # (element, kind) of a generic kind

    def is_builtin(self):
        return self.name in kinds.BUILTIN and not self.args and not self.array and self.enum is None \
            and self.generic is None

    def __repr__(self):
        return self.text


VOID = "Void"

# A kind, with its modifier: "ref Object" (by reference), "filled T[]" (an
# array that .NET writes into).
_KIND = re.compile(r"\s*(?:(ref|filled)\s+)?([A-Za-z_][\w.]*)\s*(<(.*)>)?\s*(\[\])?\s*(\?)?\s*$")


def _split(text):
    """The comma-separated parts of text, commas inside <> excepted."""
    depth, start, parts = 0, 0, []
    for i, c in enumerate(text + ","):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == "," and depth == 0:
            parts.append(text[start:i])
            start = i + 1
    return parts


def parse_kind(text, where):
    m = _KIND.match(text)
    if not m:
        raise where.error("cannot read the kind %r" % text)
    args = [parse_kind(part, where) for part in _split(m.group(4))] if m.group(4) else []
    return KindRef(text.strip(), m.group(2), args, bool(m.group(5)), bool(m.group(6)),
                   m.group(1) == "ref", m.group(1) == "filled")


def parse_params(text, where):
    text = text.strip()
    if not (text.startswith("(") and text.endswith(")")):
        raise where.error("a parameter list must be written in parentheses: %r" % text)
    body = text[1:-1].strip()
    params = []
    if not body:
        return params
    names = set()
    for part in _split(body):
        if ":" not in part:
            raise where.error("parameter %r has no kind" % part.strip())
        name, kind = part.split(":", 1)
        name = name.strip()
        if not re.match(r"^[A-Za-z_]\w*$", name):
            raise where.error("bad parameter name %r" % name)
        if name in names:
            raise where.error("parameter %r given twice" % name)
        names.add(name)
        params.append(Param(name, parse_kind(kind, where)))
    return params


class Param:
    def __init__(self, name, kind):
        self.name, self.kind = name, kind
        self.pyname = naming.snake(name)


class Overload:
    def __init__(self, member, index, params, result, entry, where):
        self.member, self.index, self.params, self.result = member, index, params, result
        self.entry, self.where = entry, where
        self.slot = None  # position in the binding order (resolve)


class Method:
    """All overloads of one .NET method name (or the constructors)."""

    def __init__(self, name, pyname, static, where):
        self.name, self.pyname, self.static, self.where = name, pyname, static, where
        self.overloads = []
        self.exported = False  # reused by a derived interface (resolve)
        self.owner = None
        self.rule = None  # the method rule that made the overloads (rules.py)


class Property:
    def __init__(self, name, kind, writable, static, where, pyname=None):
        self.name, self.kind, self.writable, self.static = name, kind, writable, static
        self.pyname = pyname or naming.snake(name)
        self.where = where
        self.get_slot = self.set_slot = None
        self.exported = False  # reused by a derived interface (resolve)
        self.owner = None


class Constant:
    def __init__(self, name, kind, where, pyname=None):
        self.name, self.kind, self.where = name, kind, where
        self.pyname = pyname or naming.constant_name(name)
        self.slot = None


class Indexer:
    def __init__(self, width, kind, writable, where):
        self.width, self.kind, self.writable, self.where = width, kind, writable, where
        self.get_slot = self.set_slot = None


class Family:
    """What a family of types has in common (base, validity chain, interface
    set, disposable, converters), declared once in a description file and
    named by its members' entries."""

    def __init__(self, name, data, where):
        self.name, self.where = name, where
        if not isinstance(data, dict):
            raise where.error("a family is a dict of the keys %s" % ", ".join(sorted(FAMILY_KEYS)))
        unknown = set(data) - FAMILY_KEYS
        if unknown:
            raise where.error("a family gives only %s, not %s" % (
                ", ".join(sorted(FAMILY_KEYS)), ", ".join(sorted(unknown))))
        self.data = data

    def for_member(self, args, where):
        """The family's keys with the member's arguments filled in."""
        if not isinstance(args, dict) or not all(isinstance(v, str) for v in args.values()):
            raise where.error("family_args maps argument names to texts")
        used = set()

        def fill(value):
            if isinstance(value, list):
                return [fill(v) for v in value]
            if not isinstance(value, str):
                return value

            def one(m):
                name = m.group(1)
                if name not in args:
                    raise where.error("the family %s needs the argument $%s in family_args"
                                      % (self.name, name))
                used.add(name)
                return args[name]
            return FAMILY_ARG.sub(one, value)

        filled = {key: fill(value) for key, value in self.data.items()}
        unused = sorted(set(args) - used)
        if unused:
            raise where.error("family_args gives %s, which the family %s does not use"
                              % (", ".join(unused), self.name))
        return filled


class Type:
    """A wrapped type with every member it declares."""

    def __init__(self, module, entry, where, placeholder=False, families=None):
        """entry: a load.Entry, or a plain dict (placeholders); families: the
        description's families by name."""
        self.module, self.where = module, where
        data = entry.data if hasattr(entry, "data") else entry
        line_of = entry.line_of if hasattr(entry, "line_of") else (lambda key, index=None: where.line)
        self.line_of = line_of  # the line of a key of the entry
        unknown = set(data) - TYPE_KEYS
        for key in sorted(unknown & set(REPLACED_KEYS)):
            raise where.at(key, line_of(key)).error("%s is written %s" % (key, REPLACED_KEYS[key]))
        if unknown:
            raise where.error("unknown keys: %s" % ", ".join(sorted(unknown)))
        for key in ("name", "kind", "tags"):
            if key not in data:
                raise where.error("the type needs %r" % key)
        if data["kind"] not in TYPE_KINDS:
            raise where.error("unknown kind %r" % data["kind"])
        self.name = data["name"]
        self.kind = data["kind"]
        self.tag, self.interop_tag = _tags(data["tags"], where)
        self.family = None
        own_ifcs = "ifcs" in data
        if "family" in data:
            self.family = (families or {}).get(data["family"])
            if self.family is None:
                raise where.at("family", line_of("family")).error(
                    "the family %r is not declared" % data["family"])
            data = dict(self.family.for_member(data.get("family_args", {}), where), **data)
        elif "family_args" in data:
            raise where.at("family_args", line_of("family_args")).error(
                "family_args without a family")
        self.base_name = data.get("base")
        self.chain_names = self._with_base(data.get("chain"), where)
        self.ifc_names = self._with_extra(data.get("ifcs"), data.get("ifcs_extra"), own_ifcs,
                                          where.at("ifcs_extra", line_of("ifcs_extra")))
        self.reuse_names = [(text, line_of("reuse", i)) for i, text in enumerate(data.get("reuse", []))]
        # Members of listed interfaces that a class declares again on its own
        # interop class, before its own ones ("copy") or after them
        # ("copy_after"); resolve puts them in place.
        self.copy_names = [(text, line_of("copy", i)) for i, text in enumerate(data.get("copy", []))]
        self.copy_after_names = [(text, line_of("copy_after", i))
                                 for i, text in enumerate(data.get("copy_after", []))]
        self.converters = data.get("converters")
        if self.converters is not None and self.converters not in CONVERTERS:
            raise where.at("converters", line_of("converters")).error(
                "the converter direction is one of %s" % ", ".join(sorted(CONVERTERS)))
        self.lending = data.get("lending", "checked")
        if self.lending not in LENDING:
            raise where.at("lending", line_of("lending")).error(
                "lending is one of %s" % ", ".join(LENDING))
        self.assignable_errors = data.get("assignable_errors", "raise")
        if self.assignable_errors not in ASSIGNABLE_ERRORS:
            raise where.at("assignable_errors", line_of("assignable_errors")).error(
                "assignable_errors is one of %s" % ", ".join(ASSIGNABLE_ERRORS))
        self.order = data.get("order", {})
        if not isinstance(self.order, dict) or set(self.order) - set(ORDERED_TABLES) or not all(
                isinstance(v, list) and all(isinstance(n, str) for n in v)
                for v in self.order.values()):
            raise where.at("order", line_of("order")).error(
                "order maps %s to lists of Python names" % " and ".join(ORDERED_TABLES))
        self.disposable = bool(data.get("disposable", False))
        # The collection protocol the type takes from slot providers
        # (tools/bindgen/protocols.py), resolved against the element table.
        self.protocol_name = data.get("protocol")
        if self.protocol_name is not None and not isinstance(self.protocol_name, str):
            raise where.at("protocol", line_of("protocol")).error("the protocol is a name")
        self.protocol = None
        self.bind_override = data.get("bind")
        self.placeholder = placeholder  # made for the element table, not described
        # Filled by the resolve stage.
        self.base = None
        self.chain = []
        self.ifcs = None
        self.outer = None
        self.reused = []  # (member, declaring interface) that this interface reuses
        self.iter_element = None
        self.used_as_argument = False
        self.used_as_result = False
        self.bind_order = []
        self.builtin_slots = {}
        # The members, as declared.
        self.ctors = None
        self.methods = []
        self.props = []
        self.consts = []
        self.indexer = None
        self.iter_name = None  # "__iter__ -> T": the element it iterates over
        self.iter_where = where
        self.pynames = data.get("pynames", {})
        if not isinstance(self.pynames, dict) or not all(
                isinstance(v, str) and re.match(r"^[A-Za-z_]\w*$", v) for v in self.pynames.values()):
            raise where.at("pynames", line_of("pynames")).error(
                "pynames maps .NET member names to Python identifiers")
        self._read_members(data, line_of)
        # The named hooks of the type's points and its members' points
        # (tools/bindgen/hooks.py), {"point" or "Member.point": Hook}.
        members = {m.name: "method" for m in self.methods}
        members.update((m.name, "property") for m in self.props)
        members.update((m.name, "constant") for m in self.consts)
        self.hooks = hooks.read(data.get("hooks"), where, line_of, "type", self.kind, members)
        named = {m.name for m in self.methods + self.props + self.consts}
        for name in self.pynames:
            if name not in named:
                raise where.at("pynames", line_of("pynames")).error(
                    "pynames renames %s, which the type does not declare" % name)

    def _with_base(self, chain, where):
        """A family's chain with "@base" standing for the member's own base."""
        if chain is None or BASE_LINK not in chain:
            return chain
        if not self.base_name:
            raise where.error("the family %s chains to %s, and the type has no base"
                              % (self.family.name, BASE_LINK))
        return [self.base_name if link == BASE_LINK else link for link in chain]

    def _with_extra(self, ifcs, extra, own_ifcs, where):
        """A family member's interface set: the family's, with the member's
        own additions ("ifcs_extra") inserted before its last entry (the
        disposable marker, which stands last)."""
        if extra is None:
            return ifcs
        if self.family is None or "ifcs" not in self.family.data:
            raise where.error("ifcs_extra adds to a family's interface set; the type has none")
        if own_ifcs:
            raise where.error("ifcs_extra adds to the family's interface set, which the type replaces")
        if not isinstance(extra, list) or not extra or not all(isinstance(e, str) for e in extra):
            raise where.error("ifcs_extra is a list of interface names")
        return ifcs[:-1] + extra + ifcs[-1:]

    @property
    def exported_converters(self):
        """(argument, result): the converters exported under their names; by
        default those that members use."""
        if self.converters is None:
            used = not self.static_class and (self.used_as_argument or self.used_as_result)
            return used, used
        return CONVERTERS[self.converters]

    @property
    def has_converters(self):
        """The type has converters: members use them or the type exports them."""
        return not self.static_class and (self.used_as_argument or self.used_as_result or
                                          any(self.exported_converters))

    def _read_members(self, e, line_of):
        where = self.where
        ctors = e.get("ctors")
        if ctors is not None:
            if self.interface or self.static_class:
                raise where.error("interfaces and static classes have no constructors")
            group = Method(self.name, "__init__", False, where.at("constructors", line_of("ctors", 0)))
            for i, text in enumerate(ctors):
                w = where.at("constructor %d" % i, line_of("ctors", i))
                group.overloads.append(Overload(group, i, parse_params(text, w), KindRef(VOID, VOID),
                                                naming.ctor_entry(i, self.py_name), w))
            self.ctors = group
        groups = {}
        last = None
        # The written methods, then the overloads of the method rules
        # (rules.py), each with its own Where.
        written = [(text, where.at(text, line_of("methods", n)), None)
                   for n, text in enumerate(e.get("methods", []))]
        rule_where = lambda i: where.at("method_rules", line_of("method_rules", i))  # noqa: E731
        made = rules.expand(e.get("method_rules"),
                            rules.named_axes(e.get("rule_axes"),
                                             where.at("rule_axes", line_of("rule_axes"))),
                            rule_where, _split)
        for text, w, rule in written + made:
            if text.strip().startswith("__iter__"):
                m = re.match(r"^\s*__iter__\s*->\s*(\S.*)$", text)
                if not m:
                    raise w.error("iteration is written '__iter__ -> T'")
                self.iter_name = m.group(1).strip()
                self.iter_where = w
                continue
            m = re.match(r"^\s*(static\s+)?([A-Za-z_]\w*)\s*(\(.*\))\s*(->\s*(.+))?$", text)
            if not m:
                raise w.error("cannot read the method")
            static, name = bool(m.group(1)), m.group(2)
            result = parse_kind(m.group(5) or VOID, w)
            group = groups.get(name)
            if group is None:
                group = Method(name, self.pynames.get(name) or naming.snake(name), static, w)
                group.rule = rule
                groups[name] = group
                self.methods.append(group)
            elif last is not group or group.rule != rule:
                raise w.error("the overloads of %s must follow each other" % name)
            elif group.static != static:
                raise w.error("the overloads of %s are static and not static" % name)
            if self.static_class and not static:
                raise w.error("a static class has static methods only")
            index = len(group.overloads)
            group.overloads.append(Overload(group, index, parse_params(m.group(3), w), result,
                                            naming.call_entry(index, name), w))
            last = group
        rules.check(e.get("method_rules"), self.methods, rule_where, parse_params)
        for n, text in enumerate(e.get("props", [])):
            w = where.at(text, line_of("props", n))
            m = re.match(r"^\s*(static\s+)?([A-Za-z_]\w*)\s*:\s*(.+?)(\s+rw)?\s*$", text)
            if not m:
                raise w.error("cannot read the property")
            self.props.append(Property(m.group(2), parse_kind(m.group(3), w), bool(m.group(4)),
                                       bool(m.group(1)), w, self.pynames.get(m.group(2))))
        for n, text in enumerate(e.get("consts", [])):
            w = where.at(text, line_of("consts", n))
            m = re.match(r"^\s*([A-Za-z_]\w*)\s*:\s*(.+?)\s*$", text)
            if not m:
                raise w.error("cannot read the class constant")
            self.consts.append(Constant(m.group(1), parse_kind(m.group(2), w), w,
                                        self.pynames.get(m.group(1))))
        if "prop_list" in e:
            self._read_prop_list(e["prop_list"], where.at("prop_list", line_of("prop_list")))
        if "indexer" in e:
            w = where.at("indexer", line_of("indexer"))
            m = re.match(r"^\s*(\w+)\s*->\s*(.+?)(\s+rw)?\s*$", e["indexer"])
            if not m or m.group(1) not in kinds.INDEX_WIDTHS:
                raise w.error("an indexer is written 'Int32|UInt32|UInt64 -> Kind [rw]'")
            self.indexer = Indexer(m.group(1), parse_kind(m.group(2), w), bool(m.group(3)), w)
        pynames = {}
        for member in self.methods + self.props + self.consts:
            if member.pyname in pynames:
                raise member.where.at(member.name).error("the Python name %s is used twice"
                                                         % member.pyname)
            pynames[member.pyname] = member

    def _read_prop_list(self, spec, where):
        """Properties of one kind declared as one list of Python names, after
        the type's own "props": {"kind": "String rw", "names": ["float",
        "z_index"]} declares Float and ZIndex. A name whose .NET name does not
        give it back by the naming rule is refused."""
        if not isinstance(spec, dict) or set(spec) != {"kind", "names"} or \
                not isinstance(spec["kind"], str) or not isinstance(spec["names"], list) or \
                not spec["names"] or not all(isinstance(n, str) for n in spec["names"]):
            raise where.error('prop_list is {"kind": "Kind [rw]", "names": [Python names]}')
        m = re.match(r"^\s*(.+?)(\s+rw)?\s*$", spec["kind"])
        for pyname in spec["names"]:
            net = naming.pascal(pyname)
            if not re.match(r"^[a-z][a-z0-9_]*$", pyname) or naming.snake(net) != pyname:
                raise where.error("the name %r of prop_list does not come back from its .NET name %s"
                                  % (pyname, net))
            w = where.at(pyname)
            self.props.append(Property(net, parse_kind(m.group(1), w), bool(m.group(2)), False, w,
                                       pyname))

    # Names

    @property
    def ident(self):
        return "%s_%s" % (self.tag, naming.c_ident(self.py_name))

    @property
    def py_name(self):
        return self.name.rsplit("+", 1)[-1]

    @property
    def tp_name(self):
        return "%s.%s" % (self.module.name, self.name.replace("+", "."))

    @property
    def net_full_name(self):
        return "%s.%s" % (self.module.namespace, self.name)

    @property
    def interop_class(self):
        return naming.interop_class(self.module.namespace, self.py_name, self.interop_tag)

    @property
    def value_type(self):
        return self.kind == "value"

    @property
    def interface(self):
        return self.kind == "interface"

    @property
    def static_class(self):
        return self.kind == "static"

    def symbol(self, family, suffix=""):
        return "bndPy_%s_%s%s" % (family, self.ident, suffix)


class Enum:
    """An enumeration: an enum.IntFlag subclass made at import."""

    def __init__(self, module, entry, where):
        self.module, self.where = module, where
        data = entry.data
        unknown = set(data) - ENUM_KEYS
        if unknown:
            raise where.error("unknown keys: %s" % ", ".join(sorted(unknown)))
        for key in ("name", "tags", "members"):
            if key not in data:
                raise where.error("the enumeration needs %r" % key)
        self.name = data["name"]
        self.tag, self.interop_tag = _tags(data["tags"], where)
        self.width = data.get("width", "Int32")
        if self.width not in ENUM_WIDTHS:
            raise where.error("the width must be one of %s" % ", ".join(sorted(ENUM_WIDTHS)))
        # The converters exported under their names; the direction the key
        # leaves out stays inside the module (the built-ins make members
        # through the class itself). Only Int32 enumerations have converters.
        self.converters = data.get("converters", "both")
        if self.converters not in CONVERTERS:
            raise where.error("the converter direction is one of %s" % ", ".join(sorted(CONVERTERS)))
        if self.width != "Int32" and self.converters != "both" and "converters" in data:
            raise where.error("only Int32 enumerations have converters")
        self.members = []
        names = set()
        for text in data["members"]:
            m = re.match(r"^\s*([A-Z][A-Z0-9_]*)\s*=\s*(-?\d+)\s*$", text)
            if not m:
                raise where.at(text).error("a member is written 'NAME = value'")
            if m.group(1) in names:
                raise where.at(text).error("the member is given twice")
            names.add(m.group(1))
            self.members.append((m.group(1), int(m.group(2))))
        self.bind_order = list(ENUM_BIND_ORDER)
        self.used_as_argument = False
        self.used_as_result = False

    @property
    def ident(self):
        return "%s_%s" % (self.tag, naming.c_ident(self.name))

    @property
    def full_name(self):
        return "%s.%s" % (self.module.name, self.name)

    @property
    def net_full_name(self):
        return "%s.%s" % (self.module.namespace, self.name)

    @property
    def interop_class(self):
        return naming.interop_class(self.module.namespace, self.name, self.interop_tag)

    @property
    def c_type(self):
        return ENUM_WIDTHS[self.width]

    @property
    def exported_converters(self):
        """(argument, result): the converters exported under their names."""
        if self.width != "Int32":
            return False, False
        return CONVERTERS[self.converters]


class Module:
    """A Python module with its types and enumerations."""

    def __init__(self, loaded, test=False, families=None):
        self.path = loaded.path
        data = loaded.data
        where = Where(loaded.path, loaded.line)
        unknown = set(data) - MODULE_KEYS
        if unknown:
            raise where.error("unknown module keys: %s" % ", ".join(sorted(unknown)))
        for key in ("module", "namespace", "tag"):
            if key not in data:
                raise where.error("the module needs %r" % key)
        self.name = data["module"]
        self.namespace = data["namespace"]
        self.tag = data["tag"]
        self.foreign_names = data.get("foreign")
        self.foreign = None  # resolved from foreign_names (resolve)
        self.readied_foreign = []  # what the module readies before its types (resolve)
        self.families = data.get("families", {})
        self.hooks = hooks.read(data.get("hooks"), Where(self.path, loaded.line, module_name=self.name),
                                loaded.line_of, "module")
        self.test = test
        self.enums = []
        for entry in loaded.enums:
            if not isinstance(entry.data, dict):
                raise Where(self.path, entry.line).error("an enumeration must be a dict")
            self.enums.append(Enum(self, entry, Where(self.path, entry.line, entry.data.get("name"))))
        self.types = []
        for entry in loaded.types:
            name = entry.data.get("name") if isinstance(entry.data, dict) else None
            where = Where(self.path, entry.line, name)
            if not isinstance(entry.data, dict):
                raise where.error("a type entry must be a dict")
            self.types.append(Type(self, entry, where, families=families))

    @property
    def last_name(self):
        return self.name.rsplit(".", 1)[-1]

    @property
    def unit_name(self):
        return "PyM_%s_%s" % (self.last_name[:8], self.tag)
