"""The API description: loading, validation and everything derived from it.

A description file (api/<module>.py) holds one Python literal, a dict:

    {
        "module": "korvex.html.dom",        # the Python module
        "namespace": "Korvex.Html.Dom",     # its .NET namespace
        "tag": "25F1B24D",                  # the module's tag
        "types": [ {type entry}, ... ],
    }

A type entry:

    {"name": "DOMException", "kind": "exception", "tags": "F2C550FC D2836B23",
     "base": "PlatformException",
     "ctors": ["(message: String)", "(name: String, message: String)"],
     "props": ["Code: UInt16", "Name: String"],
     "consts": ["INDEX_SIZE_ERR: UInt16", ...]}

kind: class, exception, value, interface or static. tags: the symbol tag and
the interop tag. Optional keys: base, chain (the validity chain; default: the
base), ifcs (the interface set; absent means no markers), disposable, ctors,
methods ("[static ]Name(params) -> Result"; overloads of one name follow each
other in declaration order), props ("[static ]Name: Kind [rw]"), consts
("Name: Kind"), indexer ("Int32 -> Element [rw]"), cast_from, bind (an
explicit binding order where it differs from the derived one).

The file is read as data (ast.literal_eval of each type entry), never run.
"""

import ast
import os
import re

import kinds
import naming

TYPE_KINDS = ("class", "exception", "value", "interface", "static")
TYPE_KEYS = {"name", "kind", "tags", "base", "chain", "ifcs", "disposable", "ctors",
             "methods", "props", "consts", "indexer", "cast_from", "bind", "reuse"}
MODULE_KEYS = {"module", "namespace", "tag", "types", "enums", "foreign"}
ENUM_KEYS = {"name", "tags", "width", "members"}
ENUM_WIDTHS = {"Int32": "std::int32_t", "Byte": "std::uint8_t", "UInt16": "std::uint16_t"}
RUNTIME_REFERENCES = {
    "@disposable": ("bndPye_bltp_idisposable_is_not_valid", "bndPye_tyds_IDisposableWrapper"),
}
INDEX_WIDTHS = ("Int32", "UInt32", "UInt64")


class DescriptionError(Exception):
    pass


class Ref:
    """A reference outside the described types: the symbol of a runtime or
    generic check or type object, under the name the description used."""

    def __init__(self, name, symbol):
        self.name, self.symbol = name, symbol

    def __repr__(self):
        return self.name


class Where:
    def __init__(self, path, line, type_name=None, member=None):
        self.path, self.line, self.type_name, self.member = path, line, type_name, member

    def __str__(self):
        text = "%s:%d" % (self.path, self.line)
        if self.type_name:
            text += ": type %s" % self.type_name
        if self.member:
            text += ", member %s" % self.member
        return text

    def error(self, message):
        return DescriptionError("%s: %s" % (self, message))

    def at(self, member):
        return Where(self.path, self.line, self.type_name, member)


class KindRef:
    """A parameter or result kind as written: String, Node, IList<String>, ..."""

    def __init__(self, text, name, args=(), array=False, nullable=False, byref=False):
        self.text, self.name, self.args = text, name, list(args)
        self.array, self.nullable, self.byref = array, nullable, byref
        self.type = None  # the resolved wrapped type, if the kind names one
        self.enum = None  # the resolved enumeration, if the kind names one
        self.generic = None  # (element, kind) of a generic kind

    def is_builtin(self):
        return self.name in kinds.BUILTIN and not self.args and not self.array and self.enum is None \
            and self.generic is None

    def __repr__(self):
        return self.text


_KIND = re.compile(r"\s*(ref\s+)?([A-Za-z_][\w.]*)\s*(<(.*)>)?\s*(\[\])?\s*(\?)?\s*$")


def parse_kind(text, where):
    m = _KIND.match(text)
    if not m:
        raise where.error("cannot read the kind %r" % text)
    args = []
    if m.group(4):
        depth, start = 0, 0
        inner = m.group(4)
        for i, c in enumerate(inner + ","):
            if c == "<":
                depth += 1
            elif c == ">":
                depth -= 1
            elif c == "," and depth == 0:
                args.append(parse_kind(inner[start:i], where))
                start = i + 1
    return KindRef(text.strip(), m.group(2), args, bool(m.group(5)), bool(m.group(6)),
                   bool(m.group(1)))


def parse_params(text, where):
    text = text.strip()
    if not (text.startswith("(") and text.endswith(")")):
        raise where.error("a parameter list must be written in parentheses: %r" % text)
    body = text[1:-1].strip()
    params = []
    if not body:
        return params
    depth, start, parts = 0, 0, []
    for i, c in enumerate(body + ","):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == "," and depth == 0:
            parts.append(body[start:i])
            start = i + 1
    names = set()
    for part in parts:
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
    def __init__(self, member, index, params, result, entry):
        self.member, self.index, self.params, self.result = member, index, params, result
        self.entry = entry
        self.slot = None  # position in the binding order


class Method:
    """All overloads of one .NET method name (or the constructors)."""

    def __init__(self, name, pyname, static):
        self.name, self.pyname, self.static = name, pyname, static
        self.overloads = []
        self.exported = False  # reused by a derived interface
        self.owner = None


class Property:
    def __init__(self, name, kind, writable, static, where):
        self.name, self.kind, self.writable, self.static = name, kind, writable, static
        self.pyname = naming.snake(name)
        self.where = where
        self.get_slot = self.set_slot = None
        self.exported = False  # reused by a derived interface
        self.owner = None


class Constant:
    def __init__(self, type_name, name, kind, where):
        self.name, self.kind, self.where = name, kind, where
        self.pyname = naming.constant_name(type_name, name)
        self.slot = None


class Indexer:
    def __init__(self, width, kind, writable):
        self.width, self.kind, self.writable = width, kind, writable
        self.get_slot = self.set_slot = None


class Type:
    def __init__(self, module, entry, where):
        self.module, self.where = module, where
        self.name = entry["name"]
        self.kind = entry["kind"]
        tags = entry["tags"].split()
        if len(tags) != 2 or not all(re.match(r"^[0-9A-F]{8}$", t) for t in tags):
            raise where.error("tags must be two 8-digit upper-case hexadecimal tags")
        self.tag, self.interop_tag = tags
        self.base_name = entry.get("base")
        self.chain_names = entry.get("chain")
        self.ifc_names = entry.get("ifcs")
        self.disposable = bool(entry.get("disposable", False))
        self.cast_from = bool(entry.get("cast_from", False))
        self.bind_override = entry.get("bind")
        self.entry = entry
        self.base = None
        self.chain = []
        self.ifcs = None
        self.ctors = None
        self.methods = []
        self.props = []
        self.consts = []
        self.indexer = None
        self.bind_order = []
        self.used_as_argument = False
        self.used_as_result = False
        self.outer = None
        self.reused = []  # (member, declaring interface) that this interface reuses
        self.iter_name = None  # "__iter__ -> T": the element it iterates over
        self.iter_element = None
        self.placeholder = False  # made for the element table, not described

    # Names

    @property
    def ident(self):
        return "%s_%s" % (self.tag, naming.c_ident(self.name))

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
        unknown = set(entry) - ENUM_KEYS
        if unknown:
            raise where.error("unknown keys: %s" % ", ".join(sorted(unknown)))
        for key in ("name", "tags", "members"):
            if key not in entry:
                raise where.error("the enumeration needs %r" % key)
        self.name = entry["name"]
        tags = entry["tags"].split()
        if len(tags) != 2 or not all(re.match(r"^[0-9A-F]{8}$", t) for t in tags):
            raise where.error("tags must be two 8-digit upper-case hexadecimal tags")
        self.tag, self.interop_tag = tags
        self.width = entry.get("width", "Int32")
        if self.width not in ENUM_WIDTHS:
            raise where.error("the width must be one of %s" % ", ".join(sorted(ENUM_WIDTHS)))
        self.members = []
        names = set()
        for text in entry["members"]:
            m = re.match(r"^\s*([A-Z][A-Z0-9_]*)\s*=\s*(-?\d+)\s*$", text)
            if not m:
                raise where.at(text).error("a member is written 'NAME = value'")
            if m.group(1) in names:
                raise where.at(text).error("the member is given twice")
            names.add(m.group(1))
            self.members.append((m.group(1), int(m.group(2))))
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


class Module:
    def __init__(self, path, data, line):
        self.path = path
        where = Where(path, line)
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
        self.types = []
        self.enums = []
        self.test = False

    @property
    def is_root(self):
        return self.name == "korvex.html"

    @property
    def last_name(self):
        return self.name.rsplit(".", 1)[-1]

    @property
    def unit_name(self):
        return "PyM_%s_%s" % (self.last_name[:8], self.tag)


# Paths in messages and banners are relative to the source tree, so that the
# generated text does not depend on where the tree lies.
SOURCE_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def _load_file(full_path):
    path = os.path.relpath(full_path, SOURCE_ROOT)
    with open(full_path, encoding="utf-8") as f:
        source = f.read()
    try:
        tree = ast.parse(source, path)
    except SyntaxError as e:
        raise DescriptionError("%s:%s: %s" % (path, e.lineno, e.msg))
    if len(tree.body) != 1 or not isinstance(tree.body[0], ast.Expr) or \
            not isinstance(tree.body[0].value, ast.Dict):
        raise DescriptionError("%s: the file must hold one dict literal" % path)
    node = tree.body[0].value
    data, type_nodes, enum_nodes = {}, [], []
    for key, value in zip(node.keys, node.values):
        try:
            name = ast.literal_eval(key)
        except ValueError:
            raise DescriptionError("%s:%d: keys must be literals" % (path, key.lineno))
        if name in ("types", "enums"):
            if not isinstance(value, ast.List):
                raise DescriptionError("%s:%d: %r must be a list" % (path, value.lineno, name))
            if name == "types":
                type_nodes = value.elts
            else:
                enum_nodes = value.elts
            data[name] = []
        else:
            try:
                data[name] = ast.literal_eval(value)
            except ValueError:
                raise DescriptionError("%s:%d: %r must be a literal" % (path, value.lineno, name))
    module = Module(path, data, node.lineno)
    for enum_node in enum_nodes:
        try:
            entry = ast.literal_eval(enum_node)
        except ValueError:
            raise DescriptionError("%s:%d: an enumeration must be a literal" % (path, enum_node.lineno))
        if not isinstance(entry, dict):
            raise DescriptionError("%s:%d: an enumeration must be a dict" % (path, enum_node.lineno))
        module.enums.append(Enum(module, entry, Where(path, enum_node.lineno, entry.get("name"))))
    for type_node in type_nodes:
        try:
            entry = ast.literal_eval(type_node)
        except ValueError:
            raise DescriptionError("%s:%d: a type entry must be a literal" % (path, type_node.lineno))
        where = Where(path, type_node.lineno, entry.get("name") if isinstance(entry, dict) else None)
        if not isinstance(entry, dict):
            raise where.error("a type entry must be a dict")
        unknown = set(entry) - TYPE_KEYS
        if unknown:
            raise where.error("unknown keys: %s" % ", ".join(sorted(unknown)))
        for key in ("name", "kind", "tags"):
            if key not in entry:
                raise where.error("the type needs %r" % key)
        if entry["kind"] not in TYPE_KINDS:
            raise where.error("unknown kind %r" % entry["kind"])
        module.types.append(Type(module, entry, where))
    return module


class Api:
    """Every module of a description directory, resolved and checked."""

    def __init__(self, directories, test_directories=(), generics=None):
        self.generics = generics
        self.modules = []
        for directory, test in [(d, False) for d in directories] + \
                [(d, True) for d in test_directories]:
            if not os.path.isdir(directory):
                continue
            for file_name in sorted(os.listdir(directory)):
                if file_name.endswith(".py"):
                    module = _load_file(os.path.join(directory, file_name))
                    module.test = test
                    self.modules.append(module)
        self.types = [t for m in self.modules for t in m.types]
        if generics is not None:
            generics.attach(self)
        self.enums = [e for m in self.modules for e in m.enums]
        self._index()
        for t in self.types:
            self._read_members(t)
        for t in self.types:
            self._resolve(t)
        for m in self.modules:
            m.foreign = None
            if m.foreign_names is not None:
                m.foreign = []
                for name in m.foreign_names:
                    if name in RUNTIME_REFERENCES:
                        m.foreign.append(name)
                        continue
                    symbol = generics.interface_type(name) if generics is not None else None
                    if symbol is not None:
                        m.foreign.append(Ref(name, symbol))
                        continue
                    ref = self.find(name, Where(m.path, 1))
                    if ref is None:
                        raise DescriptionError("%s: the foreign type %s does not exist" % (m.path, name))
                    m.foreign.append(ref)
        for t in self.types:
            self._bind_order(t)
        for e in self.enums:
            e.bind_order = ["btp_TypeOf", "btp_CastTo", "btp_ReInterpretObj", "btp_AsUniEnum",
                            "btp_CastAs", "btp_IsAssignable", "btp_GetType"]
        if generics is not None:
            for el in generics.elements:
                if el.type is not None:
                    el.type.used_as_argument = el.type.used_as_result = True

    def add_placeholder(self, module, name, kind, tags):
        """A type of the element table that no description has yet: no
        members, so that its converters and its Python type exist."""
        where = Where(os.path.relpath(self.generics.path, SOURCE_ROOT), 1, name)
        t = Type(module, {"name": name, "kind": kind, "tags": tags}, where)
        t.placeholder = True
        module.types.append(t)
        self.types.append(t)
        return t

    def _index(self):
        self.by_full = {}
        self.by_short = {}
        names = {}
        for m in self.modules:
            if m.name in names:
                raise DescriptionError("%s: module %s is described twice (also in %s)"
                                       % (m.path, m.name, names[m.name]))
            names[m.name] = m.path
        for t in self.types + self.enums:
            key = t.full_name if isinstance(t, Enum) else t.tp_name
            if key in self.by_full:
                raise t.where.error("the name is described twice")
            self.by_full[key] = t
            self.by_full[t.net_full_name] = t
            self.by_short.setdefault(t.name.rsplit("+", 1)[-1], []).append(t)
        for t in self.types:
            if "+" in t.name:
                outer_name = "%s.%s" % (t.module.namespace, t.name.rsplit("+", 1)[0])
                t.outer = self.by_full.get(outer_name)
                if t.outer is None or isinstance(t.outer, Enum):
                    raise t.where.error("the outer type %s does not exist" % outer_name)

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

    def _generic_kind(self, kind, where, as_result):
        """Resolves a generic kind; False when the kind is not generic."""
        found = self.generics.kind_of(self, kind) if self.generics is not None else None
        if found is None:
            return False
        element, generic = found
        if element is None:
            raise where.error("the kind %s names no element type of the generic table" % kind.text)
        if as_result and not element.full(generic):
            raise where.error("the kind %s has no Python type in the generic table" % kind.text)
        if not as_result and not element.has(generic, "C"):
            raise where.error("the kind %s has no argument converter in the generic table"
                              % kind.text)
        kind.generic = (element, generic)
        return True

    def _kind(self, kind, where, as_result):
        """Checks a kind and resolves the wrapped type it names."""
        if not (kind.byref or kind.nullable) and self._generic_kind(kind, where, as_result):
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
        t = self.find(kind.name, where)
        if t is None:
            raise where.error("unknown kind %s" % kind.name)
        if isinstance(t, Enum):
            if t.width != "Int32":
                raise where.error("only Int32 enumerations cross as parameters and results")
            kind.enum = t
            if as_result:
                t.used_as_result = True
            else:
                t.used_as_argument = True
            return
        if t.static_class:
            raise where.error("the static class %s cannot be a parameter or result" % t.name)
        kind.type = t
        if as_result:
            t.used_as_result = True
        else:
            t.used_as_argument = True

    def _read_members(self, t):
        e, where = t.entry, t.where
        ctors = e.get("ctors")
        if ctors is not None:
            if t.interface or t.static_class:
                raise where.error("interfaces and static classes have no constructors")
            group = Method(t.name, "__init__", False)
            for i, text in enumerate(ctors):
                params = parse_params(text, where.at("constructor %d" % i))
                group.overloads.append(Overload(group, i, params, KindRef("Void", "Void"),
                                                naming.ctor_entry(i, t.name)))
            t.ctors = group
        groups = {}
        last = None
        for text in e.get("methods", []):
            w = where.at(text)
            if text.strip().startswith("__iter__"):
                m = re.match(r"^\s*__iter__\s*->\s*(\S.*)$", text)
                if not m:
                    raise w.error("iteration is written '__iter__ -> T'")
                t.iter_name = m.group(1).strip()
                continue
            m = re.match(r"^\s*(static\s+)?([A-Za-z_]\w*)\s*(\(.*\))\s*(->\s*(.+))?$", text)
            if not m:
                raise w.error("cannot read the method")
            static, name = bool(m.group(1)), m.group(2)
            result = parse_kind(m.group(5) or "Void", w)
            group = groups.get(name)
            if group is None:
                pyname = naming.constant_name(t.name, name) if static and \
                    name in naming.LOWER_CASE_STATICS.get(t.name, ()) else naming.snake(name)
                group = Method(name, pyname, static)
                groups[name] = group
                t.methods.append(group)
            elif last is not group:
                raise w.error("the overloads of %s must follow each other" % name)
            elif group.static != static:
                raise w.error("the overloads of %s are static and not static" % name)
            if t.static_class and not static:
                raise w.error("a static class has static methods only")
            index = len(group.overloads)
            group.overloads.append(Overload(group, index, parse_params(m.group(3), w), result,
                                            naming.call_entry(index, name)))
            last = group
        for text in e.get("props", []):
            w = where.at(text)
            m = re.match(r"^\s*(static\s+)?([A-Za-z_]\w*)\s*:\s*(.+?)(\s+rw)?\s*$", text)
            if not m:
                raise w.error("cannot read the property")
            t.props.append(Property(m.group(2), parse_kind(m.group(3), w), bool(m.group(4)),
                                    bool(m.group(1)), w))
        for text in e.get("consts", []):
            w = where.at(text)
            m = re.match(r"^\s*([A-Za-z_]\w*)\s*:\s*(.+?)\s*$", text)
            if not m:
                raise w.error("cannot read the class constant")
            t.consts.append(Constant(t.name, m.group(1), parse_kind(m.group(2), w), w))
        if "indexer" in e:
            w = where.at("indexer")
            m = re.match(r"^\s*(\w+)\s*->\s*(.+?)(\s+rw)?\s*$", e["indexer"])
            if not m or m.group(1) not in INDEX_WIDTHS:
                raise w.error("an indexer is written 'Int32|UInt32|UInt64 -> Kind [rw]'")
            t.indexer = Indexer(m.group(1), parse_kind(m.group(2), w), bool(m.group(3)))
        pynames = {}
        for member in t.methods + t.props:
            if member.pyname in pynames:
                raise where.at(member.name).error("the Python name %s is used twice"
                                                  % member.pyname)
            pynames[member.pyname] = member

    def _resolve(self, t):
        where = t.where
        if t.base_name:
            t.base = self.find(t.base_name, where.at("base"))
            if t.base is None:
                raise where.error("the base %s does not exist" % t.base_name)
            if t.base.kind not in ("class", "exception") or t.kind not in ("class", "exception"):
                raise where.error("only classes derive from wrapped classes")
        chain = t.chain_names if t.chain_names is not None else ([t.base_name] if t.base else [])
        for name in chain:
            if name in RUNTIME_REFERENCES:
                t.chain.append(name)
                continue
            link = self.generics.chain_link(self, name) if self.generics is not None else None
            if link is False:
                raise where.error("the chain names %s, which the generic table does not have"
                                  % name)
            if link is not None:
                t.chain.append(Ref(name, link))
                continue
            ref = self.find(name, where.at("chain"))
            if ref is None:
                raise where.error("the chain names %s, which does not exist" % name)
            if getattr(ref, "interface", False):
                raise where.error("the chain names the interface %s: generated interfaces are "
                                  "never consulted" % name)
            t.chain.append(ref)
        if t.ifc_names is not None:
            t.ifcs = []
            for name in t.ifc_names:
                if name in RUNTIME_REFERENCES:
                    t.ifcs.append(name)
                    continue
                symbol = self.generics.interface_type(name) if self.generics is not None else None
                if symbol is not None:
                    t.ifcs.append(Ref(name, symbol))
                    continue
                ref = self.find(name, where.at("ifcs"))
                if ref is None:
                    raise where.error("the interface %s does not exist" % name)
                if not ref.interface:
                    raise where.error("%s in the interface set is not an interface" % name)
                t.ifcs.append(ref)
        if t.iter_name is not None:
            element = self.generics.element_named(self, t.iter_name) \
                if self.generics is not None else None
            if element is None or not element.exists("iterable"):
                raise where.at("__iter__").error("%s has no enumerable in the generic table"
                                                 % t.iter_name)
            t.iter_element = element
        for text in t.entry.get("reuse", []):
            w = where.at("reuse " + text)
            if not t.interface:
                raise w.error("only interfaces reuse the members of base interfaces")
            owner_name, _, member_name = text.rpartition(".")
            owner = self.find(owner_name, w)
            if owner is None or not getattr(owner, "interface", False):
                raise w.error("%s is not a described interface" % owner_name)
            found = [m for m in owner.methods + owner.props if m.name == member_name]
            if not found:
                raise w.error("%s declares no member %s" % (owner_name, member_name))
            member = found[0]
            member.exported, member.owner = True, owner
            t.reused.append(member)
        groups = ([t.ctors] if t.ctors else []) + t.methods
        for group in groups:
            for o in group.overloads:
                w = where.at(group.name)
                for p in o.params:
                    self._kind(p.kind, w, False)
                self._kind(o.result, w, True)
        for p in t.props:
            self._kind(p.kind, p.where, True)
            if p.writable:
                self._kind(p.kind, p.where, False)
        for c in t.consts:
            self._kind(c.kind, c.where, True)
        if t.indexer:
            self._kind(t.indexer.kind, where.at("indexer"), True)
            if t.indexer.writable:
                self._kind(t.indexer.kind, where.at("indexer"), False)

    def _bind_order(self, t):
        """Constructors; overloaded methods, then single ones; properties with
        their setters; class constants; the item entries; the built-ins."""
        order = []

        def add(name, owner):
            order.append((name, owner))

        if t.ctors:
            for o in t.ctors.overloads:
                add(o.entry, o)
        overloaded = [m for m in t.methods if len(m.overloads) > 1]
        single = [m for m in t.methods if len(m.overloads) == 1]
        t.methods = overloaded + single
        for m in t.methods:
            for o in m.overloads:
                add(o.entry, o)
        for p in t.props:
            add("get_" + p.name, (p, "get"))
            if p.writable:
                add("set_" + p.name, (p, "set"))
        for c in t.consts:
            add("getsa_" + c.name, c)
        if t.indexer:
            add("btp_SqGetItem", (t.indexer, "get"))
            if t.indexer.writable:
                add("btp_SqSetItem", (t.indexer, "set"))
        for name in self.builtins(t):
            add(name, None)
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
            if isinstance(owner, Overload):
                owner.slot = slot
            elif isinstance(owner, Constant):
                owner.slot = slot
            elif isinstance(owner, tuple):
                member, which = owner
                setattr(member, which + "_slot", slot)
        t.bind_order = [name for name, _ in order]
        t.builtin_slots = {name: i for i, (name, owner) in enumerate(order) if owner is None}

    @staticmethod
    def builtins(t):
        if t.static_class:
            return ["btp_TypeOf"]
        if t.interface:
            return ["btp_TypeOf", "btp_CastTo", "btp_CastAs", "btp_IsAssignable"]
        names = ["btp_TypeOf", "btp_CastTo"]
        if t.cast_from:
            names.append("btp_CastFrom")
        return names + ["btp_ReInterpretObj", "btp_CastAs", "btp_IsAssignable"]

    def children(self, module):
        prefix = module.name + "."
        found = [m for m in self.modules
                 if m.name.startswith(prefix) and "." not in m.name[len(prefix):]]
        return sorted(found, key=lambda m: m.last_name)

    def manifest(self):
        out = []
        for e in self.enums:
            out.append({
                "python": e.full_name, "net": e.net_full_name, "kind": "enum",
                "tags": [e.tag, e.interop_tag], "interop_class": e.interop_class,
                "bind_order": e.bind_order, "width": e.width,
                "members": [[n, v] for n, v in e.members],
            })
        for t in self.types:
            out.append({
                "python": t.tp_name,
                "net": t.net_full_name,
                "kind": t.kind,
                "tags": [t.tag, t.interop_tag],
                "interop_class": t.interop_class,
                "bind_order": t.bind_order,
                "methods": [m.pyname for m in t.methods],
                "properties": [p.pyname for p in t.props],
                "constants": [c.pyname for c in t.consts],
                "interfaces": None if t.ifcs is None else
                [i if isinstance(i, str) else i.name if isinstance(i, Ref) else i.tp_name
                 for i in t.ifcs],
                "chain": [c if isinstance(c, str) else c.name if isinstance(c, Ref) else c.tp_name
                          for c in t.chain],
            })
        return out
