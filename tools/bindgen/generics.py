"""The generic wrappers: the element table of generic/elements.py read
against the API description.

The table says, per element type, which instantiations exist (kinds and
variants) and where its callback tables stand; this module checks it, makes
sure every wrapped element type exists in the description (a placeholder
type where api/ does not describe it yet), resolves the generic kinds that
members use (IEnumerable<String>, String[], IList<IRule>, ...) and names
everything the emitters write."""

import ast
import os
import re

from objects import Ref
from where import SOURCE_ROOT, DescriptionError, Where, read

KINDS = ("iterable", "iter", "array", "icol", "ilist", "list", "col")
KIND_CLASS = {"iterable": "Iterable", "iter": "Iter", "array": "Array", "icol": "ICol",
              "ilist": "IList", "list": "List", "col": "Col"}
SUPPORT_CLASS = {"iterable": "SiApiEnumerable", "iter": "SiApiEnumerator", "array": "SiApiArray",
                 "icol": "SiApiCntCollection", "ilist": "SiApiCntList", "list": "SiApiList",
                 "col": "SiApiCollection"}
VARIANTS = {"iterable": "FTC", "iter": "F", "array": "FC", "icol": "FS", "ilist": "FSC",
            "list": "F", "col": "F"}
# The kind names of member kinds: IEnumerable<T>, ICollection<T>, ... (T[] is "array").
GENERIC_NAMES = {"IEnumerable": "iterable", "ICollection": "icol", "IList": "ilist",
                 "List": "list", "Collection": "col"}
LIBRARY_FORMS = ("class", "value", "interface")
PLATFORM_FORMS = ("string", "string_array", "object", "single", "double", "char", "sbyte",
                  "int16", "int32", "uint16", "uint32", "stream", "pointf", "color")
ROW_KEYS = {"tag", "net", "form", "symbol", "callbacks"} | set(KINDS)
TABLE_COUNT = 42
GENERIC_PREFIX = "korvex.html._quibex._generic."
# The runtime's built-in wrapper types that interface sets may name.
RUNTIME_TYPES = {
    "_IDisposableWrapper": "bndPye_tyds_IDisposableWrapper",
    "_IterWrapper": "bndPye_tyds_IterWrapper",
    "_IterableWrapper": "bndPye_tyds_IterableWrapper",
    "_IColWrapper": "bndPye_tyds_IColWrapper",
    "_IListWrapper": "bndPye_tyds_IListWrapper",
    "_ArrayWrapper": "bndPye_tyds_ArrayWrapper",
    "_StreamWrapper": "bndPye_tyds_StreamWrapper",
}

# The generic classes a described class may derive from, by kind: their .NET
# names over an element's .NET name.
BASE_CLASSES = {"list": "System.Collections.Generic.List`1[%s]",
                "col": "System.Collections.ObjectModel.Collection`1[%s]"}

DEFAULT_PATH = os.path.join(SOURCE_ROOT, "generic", "elements.py")


class Element:
    def __init__(self, row, where):
        self.where = where
        unknown = set(row) - ROW_KEYS
        if unknown:
            raise where.error("unknown keys: %s" % ", ".join(sorted(unknown)))
        for key in ("tag", "net", "form"):
            if key not in row:
                raise where.error("the element needs %r" % key)
        self.tag, self.net, self.form = row["tag"], row["net"], row["form"]
        if not re.match(r"^[0-9A-F]{8}$", self.tag):
            raise where.error("the tag must be eight upper-case hexadecimal digits")
        if self.form not in LIBRARY_FORMS + PLATFORM_FORMS:
            raise where.error("unknown form %r" % self.form)
        self.symbol = row.get("symbol")
        if self.library and not (self.symbol and re.match(r"^[0-9A-F]{8}$", self.symbol)):
            raise where.error("a library type needs its symbol tag")
        if not self.library and self.symbol:
            raise where.error("only library types have a symbol tag")
        self.variants = {}
        for kind in KINDS:
            letters = row.get(kind, "").split()
            for v in letters:
                if v not in VARIANTS[kind]:
                    raise where.error("%s has no variant %r" % (kind, v))
            if letters:
                self.variants[kind] = set(letters)
        self.callbacks = dict(row.get("callbacks", {}))
        if set(self.callbacks) - {"list", "seq", "iter"}:
            raise where.error("callbacks are 'list', 'seq' and 'iter'")
        if ("list" in self.callbacks) != ("seq" in self.callbacks):
            raise where.error("a list table comes with a sequence table")
        self.full_tables = False
        self.type = None  # the wrapped type (library forms)

    @property
    def library(self):
        return self.form in LIBRARY_FORMS

    @property
    def name(self):
        """The short .NET name: Node, String, String[]."""
        return self.net.rsplit(".", 1)[-1]

    def has(self, kind, variant=None):
        found = self.variants.get(kind, set())
        return bool(found) if variant is None else variant in found

    def exists(self, kind):
        """Some instantiation of the kind exists over the element."""
        return self.has(kind)

    def full(self, kind):
        """The kind has a Python type over the element."""
        return self.has(kind, "F")

    # Converters of the element type, in each direction (library types).
    @property
    def to_clr(self):
        return "bndPy_conv_py_to_clr_" + self.type.ident

    @property
    def to_py(self):
        return "bndPy_conv_clr_to_py_" + self.type.ident


def py_name(kind, tag):
    return "_%sWrapper_%s" % (KIND_CLASS[kind], tag)


def type_symbol(kind, tag):
    return "bndPygn_tyds_%s_%sWrapper" % (tag, KIND_CLASS[kind])


def support_class(kind, tag):
    return "Korvex.Quibex.Generic.%s_%s" % (SUPPORT_CLASS[kind], tag)


def converter_symbol(kind, tag):
    return "bndPygn_conv_py_to_clr_%s_%s" % (kind, tag)


def rule_symbol(kind, tag):
    return "bndPygn_rule_%s_%s" % (kind, tag)


def result_symbol(kind, tag):
    return "bndPygn_conv_clr_to_py_%s_%s" % (kind, tag)


def check_symbol(kind, tag):
    return "bndPygn_bltp_%s_%s_is_not_valid" % (tag, kind)


def iter_symbol(tag):
    return "bndPygn_bltp_%s_iterable_iter" % tag


class GenericBase:
    """The base of a described class that is an instantiation of List<T> or
    Collection<T> ("base": "List<String>"): the generic type is the Python
    base, its exported check the first link of the chain."""

    kind = "class"

    def __init__(self, text, kind, element):
        self.name = text
        self.tp_name = GENERIC_PREFIX + py_name(kind, element.tag)
        self.net_full_name = BASE_CLASSES[kind] % element.net
        self.type_symbol = type_symbol(kind, element.tag)
        self.link = Ref(text, check_symbol(kind, element.tag))  # the chain's link


class Table:
    def __init__(self, path):
        self.path = path  # as it was given, for messages
        source = read(path, "the element table")
        try:
            tree = ast.parse(source, self.path)
        except SyntaxError as e:
            raise DescriptionError("%s:%s: %s" % (self.path, e.lineno, e.msg))
        if len(tree.body) != 1 or not isinstance(tree.body[0], ast.Expr) or \
                not isinstance(tree.body[0].value, ast.Dict):
            raise DescriptionError("%s: the file must hold one dict literal" % self.path)
        node = tree.body[0].value
        data = {}
        for key, value in zip(node.keys, node.values):
            name = ast.literal_eval(key)
            if name == "elements":
                if not isinstance(value, ast.List):
                    raise DescriptionError("%s:%d: 'elements' must be a list" % (self.path, value.lineno))
                data[name] = [(ast.literal_eval(e), e.lineno) for e in value.elts]
            else:
                data[name] = ast.literal_eval(value)
        unknown = set(data) - {"elements", "registration", "full_tables"}
        if unknown:
            raise DescriptionError("%s: unknown keys: %s" % (self.path, ", ".join(sorted(unknown))))
        self.elements = [Element(row, Where(self.path, line)) for row, line in data.get("elements", [])]
        self.by_tag = {}
        for e in self.elements:
            if e.tag in self.by_tag:
                raise e.where.error("the tag %s is given twice" % e.tag)
            self.by_tag[e.tag] = e
        for tag in data.get("full_tables", []):
            if tag not in self.by_tag:
                raise DescriptionError("%s: full_tables names the unknown tag %s" % (self.path, tag))
            self.by_tag[tag].full_tables = True
        for e in self.elements:
            if e.form in ("string", "stream"):
                e.full_tables = True
        self.by_name = {}
        for e in self.elements:
            self.by_name.setdefault(e.name, []).append(e)
            self.by_name.setdefault(e.net, []).append(e)
        self._check_positions()
        self.registration = list(data.get("registration", []))
        self._check_registration()

    def _check_positions(self):
        seen = {}
        for e in self.elements:
            for shape, position in sorted(e.callbacks.items()):
                if not isinstance(position, int) or not 0 <= position < TABLE_COUNT:
                    raise e.where.error("the %s table position must be 0 to %d" % (shape, TABLE_COUNT - 1))
                if position in seen:
                    raise e.where.error("position %d is also that of %s" % (position, seen[position]))
                seen[position] = "%s's %s table" % (e.tag, shape)
        missing = sorted(set(range(TABLE_COUNT)) - set(seen))
        if missing:
            raise DescriptionError("%s: no callback table at positions %s" % (
                self.path, ", ".join(map(str, missing))))

    def full_types(self):
        """(kind, element) of every instantiation with a Python type."""
        return [(k, e) for e in self.elements for k in KINDS if e.has(k, "F")]

    def _check_registration(self):
        names = [py_name(k, e.tag) for k, e in self.full_types()]
        if sorted(names) != sorted(self.registration) or len(set(self.registration)) != len(names):
            extra = sorted(set(self.registration) - set(names))
            absent = sorted(set(names) - set(self.registration))
            raise DescriptionError("%s: the registration order must name every full type once "
                                   "(unknown: %s; missing: %s)" % (
                                       self.path, ", ".join(extra) or "none",
                                       ", ".join(absent) or "none"))
        self.registered = []
        for name in self.registration:
            m = re.match(r"^_(\w+?)Wrapper_([0-9A-F]{8})$", name)
            kind = {v: k for k, v in KIND_CLASS.items()}[m.group(1)]
            self.registered.append((kind, self.by_tag[m.group(2)]))

    # The description (tools/bindgen/model.py calls these).

    def attach(self, api):
        """Every wrapped element type exists in the description, with both
        converters: the described type (found by its .NET name), or a
        placeholder of the row's kind and tags in the module of its
        namespace. Runs before the description is indexed."""
        described = {t.net_full_name: t for t in api.types}
        for e in self.elements:
            if not e.library:
                continue
            t = described.get(e.net)
            if t is None:
                namespace, _, name = e.net.rpartition(".")
                modules = [m for m in api.modules if m.namespace == namespace and not m.test]
                if not modules:
                    raise e.where.error("no module of the description has the namespace %s"
                                        % namespace)
                t = api.add_placeholder(modules[0], name, e.form, "%s %s" % (e.symbol, e.tag))
            elif (t.kind if t.kind != "exception" else "class") != e.form or \
                    (t.tag, t.interop_tag) != (e.symbol, e.tag):
                raise e.where.error("%s is described as a %s with the tags %s %s" % (
                    e.net, t.kind, t.tag, t.interop_tag))
            e.type = t
            t.used_as_argument = True
            t.used_as_result = True

    def find(self, name):
        found = self.by_name.get(name, [])
        return found[0] if len(found) == 1 else None

    def element_named(self, api, name):
        """The element type of that name (short or .NET full name), or None."""
        return self.find(name)

    def kind_of(self, api, kind):
        """A member kind IEnumerable<T>, ICollection<T>, IList<T>, List<T>,
        Collection<T> or T[]: (element or None, kind); None for any other."""
        if kind.args:
            if kind.array or kind.name not in GENERIC_NAMES or len(kind.args) != 1:
                return None
            arg = kind.args[0]
            if arg.args or arg.byref or arg.nullable:
                return None
            return self.find(arg.name + ("[]" if arg.array else "")), GENERIC_NAMES[kind.name]
        if kind.array:
            return self.find(kind.name), "array"
        return None

    def _instance(self, name):
        """"Iterable<String>", "IList<IRule>", ...: (kind, element or None), or None."""
        m = re.match(r"^\s*(\w+)\s*<\s*([\w.]+(?:\[\])?)\s*>\s*$", name)
        if not m:
            return None
        kinds = {v: k for k, v in KIND_CLASS.items()}
        if m.group(1) not in kinds:
            return None
        return kinds[m.group(1)], self.find(m.group(2))

    def chain_link(self, api, name):
        """A validity-chain link written "Iterable<String>" (kind names of
        KIND_CLASS): the symbol of the instantiation's exported check; False
        when the table has no such instantiation; None for any other name."""
        found = self._instance(name)
        if found is None:
            return None
        kind, element = found
        if element is None or not element.exists(kind):
            return False
        return check_symbol(kind, element.tag)

    def interface_type(self, name):
        """The type object symbol of a runtime or generic wrapper named in an
        interface set ("_IterableWrapper", "_IterableWrapper_CBE911FC"), or
        None for any other name."""
        if name in RUNTIME_TYPES:
            return RUNTIME_TYPES[name]
        m = re.match(r"^_(\w+?)Wrapper_([0-9A-F]{8})$", name)
        if not m:
            return None
        kinds = {v: k for k, v in KIND_CLASS.items()}
        kind = kinds.get(m.group(1))
        element = self.by_tag.get(m.group(2))
        if kind is None or element is None or not element.full(kind):
            return None
        return type_symbol(kind, element.tag)

    # Interface sets of the full types.

    def interfaces(self, kind, e):
        builtin = {
            "iterable": ["bndPye_tyds_IterableWrapper"],
            "iter": ["bndPye_tyds_IterWrapper", "bndPye_tyds_IDisposableWrapper"],
            "icol": ["bndPye_tyds_IterableWrapper"],
            "ilist": ["bndPye_tyds_IterableWrapper"],
        }.get(kind, ["bndPye_tyds_IListWrapper", "bndPye_tyds_IColWrapper",
                     "bndPye_tyds_IterableWrapper"])
        below = {"array": ("ilist", "icol", "iterable"), "list": ("ilist", "icol", "iterable"),
                 "col": ("ilist", "icol", "iterable"), "ilist": ("icol", "iterable"),
                 "icol": ("iterable",)}.get(kind, ())
        return [type_symbol(k, e.tag) for k in below if e.has(k, "F")] + builtin


def load(path=None):
    return Table(path or DEFAULT_PATH)
