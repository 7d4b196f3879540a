"""The generator's manifest as the fuzz worker reads it: every described
type with its interop class, its entry points and its members (overloads
with their parameter kinds and keywords, properties, class constants,
indexer, iteration), the engine's result kind of each entry point that hands
back a result, and the parsing of the kinds its members name."""

import collections
import json

import korvex_testing

# The families of entry points that the reach figure counts apart, by prefix.
ENTRY_KINDS = (("call_", ("call_",)), ("ctor_", ("ctor_",)), ("get_/set_", ("get_", "set_")),
               ("getsa_", ("getsa_",)), ("btp_", ("btp_",)))


def entry_kind(entry):
    for name, prefixes in ENTRY_KINDS:
        if entry.startswith(prefixes):
            return name
    return None


Kind = collections.namedtuple("Kind", "text base wrapper")
# `base`: the element kind's name ("String", "Element", "velpaint.PointF");
# `wrapper`: "" for the kind itself, "ref", "nullable", or "sequence" for an
# array or a generic collection of the element kind.

_SEQUENCES = ("IEnumerable", "ICollection", "IList", "List", "Collection")


def parse_kind(text):
    if text.startswith("filled "):
        # An array .NET writes its result into: its values are lists.
        return Kind(text, parse_kind(text[len("filled "):]).base, "sequence")
    if text.startswith("ref "):
        return Kind(text, text[4:], "ref")
    if text.endswith("?"):
        return Kind(text, text[:-1], "nullable")
    if text.endswith("[]"):
        return Kind(text, text[:-2], "sequence")
    outer, _, inner = text.partition("<")
    if inner and outer in _SEQUENCES:
        return Kind(text, inner[:-1], "sequence")
    return Kind(text, text, "")


class Manifest:
    """The described types and enumerations, by Python name; kinds resolve
    as the generator resolves them (a qualified name, a .NET name, or a
    short name that is unique)."""

    def __init__(self, entries):
        self.types = collections.OrderedDict()
        self.modules = []
        self._by_full = {}
        self._by_short = collections.defaultdict(list)
        for e in entries:
            if e["kind"] == "module":
                self.modules.append(e)
                continue
            self.types[e["python"]] = e
            self._by_full[e["python"]] = e
            self._by_full[e["net"]] = e
            self._by_short[e["net"].rpartition(".")[2].rpartition("+")[2]].append(e)

    def find(self, name):
        """The described type or enumeration a kind's name gives, or None
        (a built-in kind)."""
        if name in self._by_full:
            return self._by_full[name]
        found = self._by_short.get(name, [])
        return found[0] if len(found) == 1 else None

    def entry_points(self, types=None):
        """Every generated entry point, or those of the entries `types`, as
        (interop class, entry point)."""
        return {(e["interop_class"], entry) for e in (self.types.values() if types is None else types)
                for entry in e.get("bind_order", ())}


def result_kinds(e):
    """{entry point: the engine's result kind} of a described type's members
    that hand back a result: constructors (the new handle), method overloads,
    property getters, class constants and the indexer's item read."""
    out = {o["entry"]: o["result_kind"] for o in e.get("constructors") or []}
    out.update((o["entry"], o["result_kind"]) for t in e.get("method_tables") or []
               for o in t["overloads"])
    out.update(("get_" + p["net"], p["result_kind"]) for p in e.get("property_tables") or [])
    out.update(("getsa_" + c["net"], c["result_kind"]) for c in e.get("constant_tables") or [])
    if e.get("indexer"):
        out["btp_SqGetItem"] = e["indexer"]["result_kind"]
    return out


def load(path=None):
    """The manifest from a file the test wrote, or from the generator."""
    if path:
        with open(path, encoding="utf-8") as f:
            return Manifest(json.load(f))
    return Manifest(json.loads(korvex_testing.manifest_text()))
