"""The API description: the stages that turn it into a resolved model.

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
("Name: Kind"), indexer ("Int32 -> Element [rw]"), hooks (named hooks of
the type's points, tools/bindgen/hooks.py), bind (an
explicit binding order where it differs from the derived one), family and
family_args (the family's keys, its member texts with "$Name" filled in).

The stages: load (load.py: the files read as data, with the line of every
member), model (objects.py: one object per entry, complete when made),
resolve (resolve.py: names, kinds, chains, binding orders, limits), then the
emitters, which only read the model.
"""

import load
import manifest
import resolve
from objects import Enum, Family, KindRef, Module, Ref, Type  # noqa: F401  (the model's names)
from where import DescriptionError, Where  # noqa: F401

RUNTIME_REFERENCES = resolve.RUNTIME_REFERENCES


class Api:
    """Every module of a description directory, resolved and checked."""

    def __init__(self, directories, test_directories=(), generics=None):
        self.generics = generics
        files = [(loaded, test) for directories_, test in ((directories, False),
                                                            (test_directories, True))
                 for d in directories_ for loaded in load.load_directory(d)]
        self.families = self._families(files)
        self.modules = [Module(loaded, test, self.families) for loaded, test in files]
        self.types = [t for m in self.modules for t in m.types]
        if generics is not None:
            generics.attach(self)
        self.enums = [e for m in self.modules for e in m.enums]
        self.index = resolve.Index(self.modules, self.types, self.enums)
        resolve.outer_types(self)
        for t in self.types:
            resolve.resolve_type(self, t)
        resolve.foreign_lists(self)
        for t in self.types:
            resolve.bind_order(t)
            resolve.check_limits(t)
            resolve.check_consistency(self, t)
        if generics is not None:
            for el in generics.elements:
                if el.type is not None:
                    el.type.used_as_argument = el.type.used_as_result = True

    @staticmethod
    def _families(files):
        """The families that the files declare, by name."""
        families = {}
        for loaded, _ in files:
            declared = loaded.data.get("families", {})
            where = Where(loaded.path, loaded.line)
            if not isinstance(declared, dict):
                raise where.error("'families' maps names to families")
            for name, data in declared.items():
                if name in families:
                    raise where.error("the family %r is declared twice (also in %s)"
                                      % (name, families[name].where.path))
                families[name] = Family(name, data, Where(loaded.path, loaded.line, None,
                                                          "family %s" % name))
        return families

    def find(self, name, where):
        return self.index.find(name, where)

    def add_placeholder(self, module, name, kind, tags):
        """A type of the element table that no description has yet: no
        members, so that its converters and its Python type exist."""
        where = Where(self.generics.path, 1, name)
        t = Type(module, {"name": name, "kind": kind, "tags": tags}, where, placeholder=True)
        module.types.append(t)
        self.types.append(t)
        return t

    @staticmethod
    def builtins(t):
        return resolve.builtins(t)

    def children(self, module):
        prefix = module.name + "."
        found = [m for m in self.modules
                 if m.name.startswith(prefix) and "." not in m.name[len(prefix):]]
        return sorted(found, key=lambda m: m.last_name)

    def manifest(self):
        return manifest.manifest(self)
