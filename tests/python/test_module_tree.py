"""The module tree built at import, its error codes, and enumerations."""

import enum
import sys
import unittest

import _korvex_gentest as g
import _korvex_runtime_probe as probe
import korvex.html
from korvex.html.dom import ShadowRootMode, svg
from korvex_testing import check_init_failure, run_python, standin

# Every module of the tree in the order its initialisation is entered, with
# its package flag.
TREE = [
    ("korvex.html", True), ("accessibility", True), ("accessibility.results", False),
    ("accessibility.saving", False), ("collections", False), ("converters", False),
    ("diagnostics", False), ("dom", True), ("dom.attributes", False), ("dom.canvas", False),
    ("dom.css", False), ("dom.events", False), ("dom.mutations", False), ("dom.svg", True),
    ("dom.svg.datatypes", False), ("dom.svg.events", False), ("dom.svg.filters", False),
    ("dom.svg.paths", False), ("dom.svg.saving", False), ("dom.traversal", True),
    ("dom.traversal.filters", False), ("dom.views", False), ("dom.xpath", False),
    ("drawing", False), ("forms", False), ("io", False), ("loading", False), ("net", True),
    ("net.headers", False), ("net.messagefilters", False), ("net.messagehandlers", False),
    ("rendering", True), ("rendering.doc", False), ("rendering.fonts", False),
    ("rendering.image", False), ("rendering.pdf", True), ("rendering.pdf.encryption", False),
    ("rendering.xps", False), ("saving", True), ("saving.resourcehandlers", False),
    ("services", False), ("toolkit", True), ("toolkit.markdown", True),
    ("toolkit.markdown.syntax", True), ("toolkit.markdown.syntax.extensions", False),
    ("toolkit.markdown.syntax.parser", True), ("toolkit.markdown.syntax.parser.extensions", True),
    ("toolkit.markdown.syntax.parser.extensions.gfm", False),
    ("toolkit.markdown.syntax.text", False), ("toolkit.optimizers", False), ("window", False),
]


def full(name):
    return name if name == "korvex.html" else "korvex.html." + name


def walk(module):
    """Depth-first over the child modules, children in attribute order."""
    yield module
    for value in list(vars(module).values()):
        if type(value) is type(module) and value.__name__.startswith(module.__name__ + ".") \
                and not value.__name__.endswith("._quibex"):
            yield from walk(value)


class Tree(unittest.TestCase):

    def test_snapshot(self):
        modules = list(walk(korvex.html))
        self.assertEqual([full(n) for n, _ in TREE], [m.__name__ for m in modules])
        for (name, package), module in zip(TREE, modules):
            with self.subTest(full(name)):
                self.assertEqual(package, hasattr(module, "__path__"))
                if package:
                    self.assertEqual([], module.__path__)
                parent = full(name).rpartition(".")[0]
                self.assertEqual(full(name) if package else parent, module.__package__)
                self.assertIs(module, sys.modules[full(name)])   # importable by dotted name

    def check_order(self, module, head, enums, tail):
        """Attributes in the order added: head, the children, the enumerations
        (ordinal order of their names), the types (ordinal order of their .NET
        names), tail."""
        names = [n for n in vars(module) if not (n.startswith("__") and n.endswith("__"))]
        children = sorted(n for n, v in vars(module).items() if type(v) is type(module) and
                          not n.startswith("_") and
                          v.__name__ == module.__name__ + "." + n)
        self.assertEqual(head, names[:len(head)])
        rest = names[len(head):len(names) - len(tail)]
        self.assertEqual(children, rest[:len(children)])
        rest = rest[len(children):]
        self.assertEqual(enums, rest[:len(enums)])
        types = rest[len(enums):]
        self.assertTrue(all(isinstance(getattr(module, n), type) for n in types), types)
        self.assertEqual(sorted(types), types)
        self.assertEqual(tail, names[len(names) - len(tail):])
        return types

    def test_attribute_order(self):
        types = self.check_order(korvex.html, ["get_pyinstaller_hook_dirs", "_FieldDescrType",
                                               "_MixMethodDescrType"], ["Sandbox"],
                                 ["_quibex", "_ModuleVersionType", "VERSION",
                                  "_BACKWARD_COMPATIBILITY_THRESHOLD"])
        self.assertIn("PlatformException", types)
        import korvex.html.dom as dom
        types = self.check_order(dom, [], ["ShadowRootMode"], [])
        self.assertIn("DOMException", types)

    def test_only_the_root_has_the_tree_roots_hook(self):
        # The root's init hook gives it a function and the descriptor types;
        # no other module of the tree, nor one made outside it, has them.
        import korvex.html.dom as dom
        import korvex.html.dom.traversal.filters as filters
        added = {"get_pyinstaller_hook_dirs", "_FieldDescrType", "_MixMethodDescrType"}
        self.assertEqual(added, added & set(vars(korvex.html)))
        for module in (dom, filters, korvex.html.saving, g):
            with self.subTest(module.__name__):
                self.assertEqual(set(), added & set(vars(module)))
        self.assertEqual("korvex.html", korvex.html.__package__)
        self.assertEqual([], korvex.html.__path__)

    def test_markers(self):
        import korvex.html.dom as dom
        for t in (dom.DOMObject, dom.DOMException, korvex.html.PlatformException):
            self.assertIsNone(t.__dict__["_korvex_clr_host"])
            self.assertIsNone(t.__dict__["_korvex_clr_castable_obj"])
            self.assertNotIn("_additional_interfaces", t.__dict__)   # no interface set
        self.assertEqual(g.Widget.__dict__["_additional_interfaces"],
                         g.Widget.__dict__["_implicit_interfaces"])
        self.assertIs(Ellipsis, g.Measure.__dict__["_korvex_clr_host"])
        self.assertIs(Ellipsis, ShadowRootMode.__dict__["_korvex_clr_castable_obj"])
        self.assertNotIn("_korvex_clr_host", ShadowRootMode.__dict__)


class InitFailures(unittest.TestCase):
    """Each step's failure, injected in a fresh interpreter."""

    CASES = [
        ("-1003:korvex.html.dom.svg", "Module initialization internal error (-1003) <korvex.html.dom.svg>"),
        ("-1002:korvex.html.dom", "Module initialization internal error (-1002) <korvex.html,korvex.html.dom>"),
        ("-1015:korvex.html.dom.DOMException", "Type initialization internal error (-1015) <korvex.html.dom.DOMException>"),
        ("-1013:korvex.html.dom.ShadowRootMode", "Type initialization internal error (-1013) <korvex.html.dom.ShadowRootMode>"),
        ("-1014:korvex.html.dom.ShadowRootMode", "Type initialization internal error (-1014) <korvex.html.dom,korvex.html.dom.ShadowRootMode>"),
        ("-1014:korvex.html.dom.DOMObject", "Type initialization internal error (-1014) <korvex.html.dom,korvex.html.dom.DOMObject>"),
        ("-1016:korvex.html.PlatformException", "Type initialization internal error (-1016) <korvex.html.PlatformException>"),
        ("-1021:korvex.html.dom.DOMObject", "Type initialization internal error (-1021) <korvex.html.dom.DOMObject>"),
        ("-1020:korvex.html.dom.DOMException", "Type initialization internal error (-1020) <korvex.html.dom.DOMException,(injected)>"),
        ("-1022:korvex.html.io", "Module initialization internal error (-1022) <korvex.html.io>"),
        # A package whose child is created first, and the types of a child.
        ("-1003:korvex.html.dom.traversal.filters",
         "Module initialization internal error (-1003) <korvex.html.dom.traversal.filters>"),
        ("-1002:korvex.html.dom.traversal.filters", "Module initialization internal error (-1002) "
         "<korvex.html.dom.traversal,korvex.html.dom.traversal.filters>"),
        ("-1022:korvex.html.dom.traversal",
         "Module initialization internal error (-1022) <korvex.html.dom.traversal>"),
        ("-1015:korvex.html.dom.traversal.filters.NodeFilter",
         "Type initialization internal error (-1015) <korvex.html.dom.traversal.filters.NodeFilter>"),
        ("-1014:korvex.html.dom.events.Event", "Type initialization internal error (-1014) "
         "<korvex.html.dom.events,korvex.html.dom.events.Event>"),
        ("-1021:korvex.html.window.IWindow",
         "Type initialization internal error (-1021) <korvex.html.window.IWindow>"),
    ]

    def test_codes_subjects_and_chain(self):
        for fault, text in self.CASES:
            with self.subTest(fault):
                # Nothing of the failed tree is left importable.
                check_init_failure(self, fault, text, "korvex.html.dom")


def enumerations():
    """Every enumeration class of the module tree."""
    found = {}
    for module in walk(korvex.html):
        for value in vars(module).values():
            if isinstance(value, type) and issubclass(value, enum.Enum):
                found[value.__qualname__] = value
    return found


# Our own additions to an enumeration's dictionary: the built-ins and the
# castable marker.
OWN_ENUM_ATTRIBUTES = {"_type_of", "_cast_to", "_cast_from", "_reinterpret_obj", "_as_uni_enum",
                       "_cast_as", "_is_assignable", "get_type", "_korvex_clr_castable_obj"}


def outcome(action):
    try:
        return repr(action())
    except Exception as e:  # the same refusal on both sides is a match
        return "%s: %s" % (type(e).__name__, e)


def enum_facts(cls, values):
    """What a user sees of an enumeration class, as plain data."""
    probes = list(values) + [0, 3, 255, 256, 2 ** 20, sum(values)]
    return {
        "members": [(m.name, int(m)) for m in cls],
        "map": [(n, int(m), m.name) for n, m in cls.__members__.items()],
        "names": list(getattr(cls, "_member_names_", [])),
        "repr": [outcome(lambda v=v: cls(v)) for v in probes],
        "str": [outcome(lambda v=v: str(cls(v))) for v in probes],
        "format": [outcome(lambda v=v: format(cls(v))) for v in probes],
        "name": [outcome(lambda v=v: cls(v).name) for v in probes],
        "invert": [outcome(lambda v=v: ~cls(v)) for v in probes],
        "or": [outcome(lambda v=v: cls(v) | cls(probes[0])) for v in probes],
        "contains": [outcome(lambda v=v: cls(v) in cls(sum(values))) for v in probes],
        "len": len(cls), "bool": [bool(m) for m in cls.__members__.values()],
        "doc": cls.__doc__, "module": cls.__module__, "qualname": cls.__qualname__,
        "metaclass": type(cls), "mro": cls.__mro__[1:],
        "dict": sorted(set(vars(cls)) - OWN_ENUM_ATTRIBUTES),
        "masks": [getattr(cls, a, None) for a in ("_boundary_", "_flag_mask_", "_all_bits_",
                                                   "_singles_mask_")],
    }


class Enumerations(unittest.TestCase):

    def setUp(self):
        self.kx = standin()
        self.kx.reset()

    def test_members(self):
        self.assertEqual({"OPEN": 0, "CLOSED": 1},
                         {n: int(m) for n, m in ShadowRootMode.__members__.items()})
        self.assertIs(ShadowRootMode.CLOSED, ShadowRootMode(1))
        self.assertIsInstance(ShadowRootMode.OPEN, int)
        self.assertEqual("korvex.html.dom", ShadowRootMode.__module__)
        self.assertEqual("ShadowRootMode", ShadowRootMode.__qualname__)
        sandbox = korvex.html.Sandbox
        combined = sandbox.NAVIGATION | sandbox.FORMS
        self.assertIsInstance(combined, sandbox)
        self.assertEqual(33, int(combined))
        self.assertEqual(255, int(g.Octets.HIGH))
        import pickle
        self.assertIs(ShadowRootMode.CLOSED, pickle.loads(pickle.dumps(ShadowRootMode.CLOSED)))

    def test_classes_are_what_the_functional_form_makes(self):
        # Each class behaves exactly as enum.IntFlag(name, pairs) would make
        # it from the same members: iteration, aliases (0 and multi-bit
        # values), pseudo-members, names, docstring, dictionary.
        known = {"Sandbox": [("NONE", 0), ("NAVIGATION", 1), ("AUXILIARY_NAVIGATION", 2),
                             ("TOP_LEVEL_NAVIGATION", 4), ("PLUGINS", 8), ("ORIGIN", 16),
                             ("FORMS", 32), ("POINTER_LOCK", 64), ("SCRIPTS", 128),
                             ("AUTOMATIC_FEATURES", 256), ("FULLSCREEN", 512),
                             ("DOCUMENT_DOMAIN", 1024), ("IMAGES", 2048)],
                 "ShadowRootMode": [("OPEN", 0), ("CLOSED", 1)]}
        classes = enumerations()
        self.assertLessEqual(set(known), set(classes))
        for name, cls in sorted(classes.items()):
            pairs = known.get(name) or [(n, int(m)) for n, m in cls.__members__.items()]
            reference = enum.IntFlag(name, pairs, module=cls.__module__, qualname=name)
            values = [v for _, v in pairs]
            with self.subTest(enumeration=name):
                self.assertIs(enum.IntFlag, cls.__base__)
                self.assertEqual(enum_facts(reference, values), enum_facts(cls, values))

    def test_an_enum_module_without_the_quick_constructor(self):
        # Where `enum` lacks _simple_enum the classes come from the
        # functional form, the same classes.
        proc = run_python(
            "import enum, unittest, korvex_testing\n"
            "enum.__dict__.pop('_simple_enum', None)\n"
            "import korvex.html, test_module_tree as t\n"
            "sandbox = korvex.html.Sandbox\n"
            "pairs = [(n, int(m)) for n, m in sandbox.__members__.items()]\n"
            "ref = enum.IntFlag('Sandbox', pairs, module='korvex.html', qualname='Sandbox')\n"
            "values = [v for _, v in pairs]\n"
            "print(t.enum_facts(ref, values) == t.enum_facts(sandbox, values), sandbox(33))\n")
        self.assertEqual(0, proc.returncode, proc.stderr)
        self.assertEqual("True %s" % korvex.html.Sandbox(33), proc.stdout.strip())

    def test_converters(self):
        w = g.Widget()
        self.assertIs(ShadowRootMode.OPEN, w.set_mode(ShadowRootMode.CLOSED))  # default 0
        self.assertIn("call_000_SetMode(1)", self.kx.call_log()[-1])
        for value, name in [(1, "int"), (True, "bool"), (None, "NoneType"),
                            (korvex.html.Sandbox.NAVIGATION, "Sandbox")]:
            with self.subTest(value=value):
                with self.assertRaises(TypeError) as caught:
                    w.set_mode(value)
                self.assertEqual(("can't build ShadowRootMode value from '%s'" % name,),
                                 caught.exception.args)
        self.kx.queue("BndNs_Kxs.BndNs_GenTest.BndCs_Widget_7E572001", "call_000_SetMode", 3)
        unknown = w.set_mode(ShadowRootMode.OPEN)
        self.assertIsInstance(unknown, ShadowRootMode)
        self.assertEqual(3, int(unknown))

    def test_values_beyond_the_width_overflow(self):
        try:
            wide = ShadowRootMode(2 ** 40)
        except ValueError:
            self.skipTest("this enum module refuses values beyond the members")
        with self.assertRaises(OverflowError) as caught:
            g.Widget().set_mode(wide)
        self.assertEqual(("value '1099511627776' is out of the INT32 range",), caught.exception.args)

    def test_the_module_keeps_its_classes(self):
        proc = run_python(
            "import gc, korvex.html.dom as dom, _korvex_gentest as g\n"
            "closed = dom.ShadowRootMode.CLOSED\n"
            "del dom.ShadowRootMode\n"
            "gc.collect()\n"
            "print(repr(g.Widget().set_mode(closed)))\n")
        self.assertEqual(0, proc.returncode, proc.stderr)
        self.assertEqual("<ShadowRootMode.OPEN: 0>", proc.stdout.strip())

    def test_a_boxed_member_casts_back_at_each_width(self):
        # The casts read the value .NET writes at the enumeration's own
        # width: each width at its largest member.
        rows = [("Int32", korvex.html.Sandbox, korvex.html.Sandbox.IMAGES, 2048),
                ("Byte", g.Octets, g.Octets.HIGH, 255),
                ("UInt16", svg.SVGZoomAndPan, svg.SVGZoomAndPan.SVG_ZOOMANDPAN_MAGNIFY, 2)]
        for width, cls, member, value in rows:
            with self.subTest(width=width, enumeration=cls.__name__):
                # The boxed value .NET hands out, as an object of this module.
                uni = member._as_uni_enum()
                boxed = probe.wrap(self.kx.lib.kxs_share_handle(uni._handle), probe.RefWidget)
                for cast in (cls._cast_to, cls._cast_as):
                    result = cast(boxed)
                    self.assertEqual((1, value), (result.status, int(result.value)))
                    self.assertIs(member, result.value)
                again = probe.velmeta_object(self.kx.lib.kxs_share_handle(uni._handle))
                self.assertIs(member, cls._reinterpret_obj(again))

    def test_builtins(self):
        member = ShadowRootMode.OPEN
        self.assertIs(ShadowRootMode._type_of, member._type_of)   # one static method object
        self.assertEqual("Type", type(member._type_of()).__name__)
        self.assertEqual("Type", type(member.get_type()).__name__)
        self.assertEqual("Enum", type(member._as_uni_enum()).__name__)
        self.assertTrue(self.kx.call_log()[-1].endswith("btp_AsUniEnum"))
        result = member._cast_from(3)
        self.assertEqual((0, None), (result.status, result.value))
        self.assertFalse(ShadowRootMode._is_assignable(3))
        self.assertEqual(0, ShadowRootMode._cast_as(3).status)
        with self.assertRaises(TypeError) as caught:
            ShadowRootMode._reinterpret_obj(5)
        self.assertEqual(("_reinterpret_obj() expects a .Net Object argument, got a int object",),
                         caught.exception.args)
        with self.assertRaises(TypeError) as caught:
            ShadowRootMode._as_uni_enum()
        self.assertEqual(("unbound method _as_uni_enum() needs a 'self' argument",),
                         caught.exception.args)
        with self.assertRaises(TypeError) as caught:
            ShadowRootMode._cast_to(1, x=2)
        self.assertEqual(("_cast_to() takes no keyword arguments",), caught.exception.args)
        self.assertEqual("Enum", type(g.Octets.HIGH._as_uni_enum()).__name__)


if __name__ == "__main__":
    unittest.main()
