"""The one table of slot providers: the collection protocols a type takes
whole from functions that exist already.

A type that is a .NET collection and has no list entry points of its own
names its protocol ("protocol": "@collection" or "IList<MessageHandler>"):
its sequence and mapping slots, its list methods and its `length` property
are the provider's functions, put into its type object as they are. The
functions reach .NET through the provider's own proxies, so the type's
validity chain consults their checks (the links a protocol needs).

    "@collection"   the runtime's non-generic collection (_IColWrapper's
                    functions): len, `in`, `+`, `*`, `contains`, `count`,
                    `copy`, `length`; read-only
    "IList<T>"      the generic slot providers of the element T (the S
                    variants of its ICol and IList rows in generic/elements.py):
                    the whole mutable sequence with `length`
"""

import collections
import re

from objects import Ref

TABLE = "tools/bindgen/protocols.py"

# sequence, mapping: [(slot, function)]; methods: [(Python name, function,
# flags)] in table order; length: the getter of `length`; links: the chain
# links the type must consult (names as descriptions write them).
Protocol = collections.namedtuple("Protocol", "name sequence mapping methods length links")

RUNTIME_COLLECTION = Protocol(
    "@collection",
    sequence=[("sq_length", "bndPye_bltp_icol_sq_length"),
              ("sq_concat", "bndPye_bltp_icol_sq_concat"),
              ("sq_repeat", "bndPye_bltp_icol_sq_repeat"),
              ("sq_contains", "bndPye_bltp_icol_sq_contains")],
    mapping=[],
    methods=[("contains", "bndPye_bltp_icol_contains", "METH_O"),
             ("count", "bndPye_bltp_icol_count", "METH_O"),
             ("copy", "bndPye_bltp_icol_copy", "METH_NOARGS")],
    length="bndPye_bltp_icol_length",
    links=["@collection"])


def _generic_list(element):
    t = element.tag

    def icol(name):
        return "bndPygn_bltp_%s_icol_%s" % (t, name)

    def ilist(name):
        return "bndPygn_bltp_%s_ilist_%s" % (t, name)

    return Protocol(
        "IList<%s>" % element.name,
        sequence=[("sq_length", icol("sq_length")), ("sq_concat", ilist("sq_concat")),
                  ("sq_repeat", ilist("sq_repeat")), ("sq_item", ilist("sq_item")),
                  ("sq_ass_item", ilist("sq_ssitem")), ("sq_contains", icol("sq_contains")),
                  ("sq_inplace_concat", ilist("sq_inplace_concat")),
                  ("sq_inplace_repeat", ilist("sq_inplace_repeat"))],
        mapping=[("mp_length", icol("sq_length")), ("mp_subscript", ilist("mp_subscript")),
                 ("mp_ass_subscript", ilist("mp_ssubscript"))],
        # The list methods take their arguments by position, as the generic
        # wrappers' do; `sort` takes `key` and `reverse` by keyword too.
        methods=[("extend", ilist("extend"), "METH_O"),
                 ("insert", ilist("insert"), "METH_VARARGS"),
                 ("pop", ilist("pop"), "METH_VARARGS"),
                 ("index", ilist("index"), "METH_VARARGS"),
                 ("count", ilist("count"), "METH_O"),
                 ("sort", ilist("sort"), "METH_VARARGS | METH_KEYWORDS"),
                 ("reverse", ilist("reverse"), "METH_NOARGS"),
                 ("copy", ilist("copy"), "METH_NOARGS"),
                 ("append", icol("append"), "METH_O"),
                 ("remove", icol("remove"), "METH_O"),
                 ("clear", icol("clear"), "METH_NOARGS"),
                 ("contains", icol("contains"), "METH_O")],
        length=icol("length"),
        links=["IList<%s>" % element.name, "ICol<%s>" % element.name])


def resolve(api, t, where):
    """The protocol a type names, checked against the element table and the
    type's own tables; None when it names none."""
    name = t.protocol_name
    if name is None:
        return None
    if name == RUNTIME_COLLECTION.name:
        protocol = RUNTIME_COLLECTION
    else:
        m = re.match(r"^\s*IList\s*<\s*([\w.]+)\s*>\s*$", name)
        if not m:
            raise where.error("the protocol is @collection or IList<T> (%s)" % TABLE)
        element = api.generics.find(m.group(1)) if api.generics is not None else None
        if element is None or not (element.has("icol", "S") and element.has("ilist", "S")):
            raise where.error("%s has no slot providers: give its row the S variant of icol and "
                              "ilist in generic/elements.py" % m.group(1))
        protocol = _generic_list(element)
    if t.indexer is not None:
        raise where.error("a type with the protocol %s has no indexer of its own" % protocol.name)
    names = {m.pyname for m in t.methods} | {p.pyname for p in t.props}
    taken = sorted(names & ({n for n, _, _ in protocol.methods} | {"length"}))
    if taken:
        raise where.error("the protocol %s gives %s; the type declares it too"
                          % (protocol.name, ", ".join(taken)))
    links = {_link_name(c) for c in t.chain}
    for link in protocol.links:
        if _canonical(api, link) not in links:
            raise where.error("the protocol %s reaches .NET through %s, which the chain does not "
                              "consult" % (protocol.name, link))
    return protocol


def _link_name(link):
    """A chain link as the runtime name or generic check it stands for."""
    if isinstance(link, str):
        return link
    if isinstance(link, Ref):
        return link.symbol
    return "bndPy_bltp_%s_is_not_valid" % link.ident


def _canonical(api, link):
    if link.startswith("@"):
        return link
    return api.generics.chain_link(api, link)
