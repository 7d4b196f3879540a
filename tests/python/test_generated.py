"""The generated type template, shown on DOMObject, PlatformException,
DOMException and the test-only types of tests/api (module _korvex_gentest)."""

import datetime
import pickle
import unittest

import _korvex_gentest as g
import _korvex_runtime_probe as probe
import korvex.html
import korvex.html.dom as dom
from korvex_testing import Handle, HandleCase, MISSING, run_refused

DOMEXC = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndCs_DOMExcep_D2836B23"
PLATFORM = "BndNs_Korvex.BndNs_Html.BndCs_Platform_F3FE6770"
WIDGET = "BndNs_Kxs.BndNs_GenTest.BndCs_Widget_7E572001"
STATICS = "BndNs_Kxs.BndNs_GenTest.BndCs_Statics_7E572006"
REFUSALS = "BndNs_Kxs.BndNs_GenTest.BndCs_Refusals_7E572020"
ASKED = "BndNs_Kxs.BndNs_GenTest.BndCs_%s.btp_IsAssignable"
PEG01, IPEG02, ASK_WIDGET = (ASKED % "Peg01_7E572021", ASKED % "IPeg02_7E572022",
                             ASKED % "Widget_7E572001")


class Template(HandleCase):

    def test_the_three_types(self):
        self.assertEqual("korvex.html.PlatformException",
                         korvex.html.PlatformException.__module__ + ".PlatformException")
        self.assertEqual((dom.DOMException, korvex.html.PlatformException, object),
                         dom.DOMException.__mro__)
        self.assertEqual(["get_platform_type", "get_type", "_type_of", "_cast_to", "_cast_from",
                          "_reinterpret_obj", "_cast_as", "_is_assignable"],
                         [n for n in dom.DOMObject.__dict__ if not n.startswith("__") and
                          n not in ("_korvex_clr_host", "_korvex_clr_castable_obj")])
        with self.assertRaises(TypeError):
            type("Sub", (dom.DOMObject,), {})
        with self.assertRaises(TypeError):
            raise dom.DOMException("x")

    def test_overloads_take_the_first_that_parses(self):
        dom.DOMException("m")
        dom.DOMException(name="n", message="m")
        dom.DOMException(message="m")
        korvex.html.PlatformException()
        korvex.html.PlatformException(None)
        self.assertEqual(['ctor_000_DOMException("m")', 'ctor_001_DOMException("n", "m")',
                          'ctor_000_DOMException("m")'], self.calls(DOMEXC))
        self.assertEqual(["ctor_000_PlatformException()", "ctor_001_PlatformException(null)"],
                         self.calls(PLATFORM))

    def test_all_overloads_failing_list_every_message(self):
        for call, count in [(lambda: dom.DOMException(), 2),
                            (lambda: dom.DOMException(1, 2, 3), 2),
                            (lambda: g.Statics.pick(object()), 15)]:
            with self.assertRaises(TypeError) as caught:
                call()
            self.assertEqual(1, len(caught.exception.args))
            messages = caught.exception.args[0]
            self.assertIsInstance(messages, list)
            self.assertEqual(count, len(messages))
            self.assertTrue(all(isinstance(m, str) for m in messages))
        with self.assertRaises(TypeError) as caught:
            g.Statics.pick(object())
        self.assertEqual(["can't build bool from 'object'", "can't build Widget value from 'object'",
                          "can't build IGadget value from 'object'",
                          "can't build Measure value from 'object'"],
                         [caught.exception.args[0][i] for i in (0, 5, 8, 9)])
        self.assertEqual([], self.calls(STATICS))

    def test_a_dotnet_failure_does_not_try_the_next_overload(self):
        self.kx.raise_on(DOMEXC, "ctor_000_DOMException", "System.ArgumentException", "bad")
        with self.assertRaises(RuntimeError) as caught:
            dom.DOMException("m")
        self.assertEqual(("Proxy error(System.ArgumentException): bad",), caught.exception.args)
        self.assertEqual(['ctor_000_DOMException("m")'], self.calls(DOMEXC))

    def test_a_single_overload_raises_the_parse_error_itself(self):
        with self.assertRaises(TypeError) as caught:
            dom.DOMObject(1)
        self.assertIsInstance(caught.exception.args[0], str)
        with self.assertRaises(TypeError):
            g.Widget().resize(1, "2")
        with self.assertRaises(OverflowError):
            g.Widget().resize(2 ** 31, 1)

    def test_constants_are_read_on_every_access(self):
        self.kx.lib.kxs_set_static_int(DOMEXC.encode(), b"getsa_NOT_FOUND_ERR", 8)
        e = dom.DOMException("m")
        self.assertEqual(8, dom.DOMException.NOT_FOUND_ERR)
        self.assertEqual(8, e.NOT_FOUND_ERR)
        self.kx.lib.kxs_set_static_int(DOMEXC.encode(), b"getsa_NOT_FOUND_ERR", 9)
        self.assertEqual(9, dom.DOMException.NOT_FOUND_ERR)
        self.assertEqual(3, self.calls(DOMEXC).count("getsa_NOT_FOUND_ERR()"))
        self.assertEqual("korvex.html._FieldDescrType",
                         "korvex.html." + type(dom.DOMException.__dict__["TYPE_ERR"]).__name__)
        names = [n for n in dom.DOMException.__dict__ if n.isupper()]
        self.assertEqual(27, len(names))
        self.assertEqual(("INDEX_SIZE_ERR", "TYPE_ERR"), (names[0], names[-1]))

    def test_property_kinds(self):
        w = g.Widget()
        rows = [
            # property, value to set, value read back (None: read-only)
            ("name", "text \u20ac", "text \u20ac"), ("name", None, None),
            ("enabled", True, True), ("size", -5, -5), ("weight", 0.5, 0.5),
            ("octet", 255, 255), ("wide", 2 ** 64 - 1, 2 ** 64 - 1), ("letter", "\u00e9", "\u00e9"),
        ]
        for name, value, expected in rows:
            with self.subTest(name=name, value=value):
                setattr(w, name, value)
                self.assertEqual(expected, getattr(w, name))
        self.assertEqual(0.0, w.ratio)
        self.assertEqual(0, w.tiny)
        self.assertEqual("Type", type(w.kind).__name__)
        self.assertIs(g.Widget, type(w.owner))
        self.assertIs(g.IGadget, type(w.gadget))
        self.assertEqual(w.owner, w.owner)   # one default object per owner
        for name, value, error in [("size", True, TypeError), ("size", 2 ** 31, OverflowError),
                                   ("weight", 1, TypeError), ("enabled", 1, TypeError),
                                   ("octet", 256, OverflowError), ("name", b"x", TypeError)]:
            with self.subTest(name=name, value=value):
                with self.assertRaises(error):
                    setattr(w, name, value)
        with self.assertRaises(AttributeError):
            w.ratio = 1.0
        with self.assertRaises(TypeError):
            del w.name
        self.kx.raise_on(WIDGET, "get_Size", "System.Exception", "no size")
        with self.assertRaises(RuntimeError):
            w.size

    def test_class_and_interface_arguments(self):
        kx = self.kx
        w, gizmo = g.Widget(), g.Gizmo()
        kx.clear_calls()
        w.owner = gizmo          # a subtype: no .NET question
        w.owner = None
        self.assertEqual([], [c for c in self.calls(WIDGET) if "IsAssignable" in c])
        foreign = probe.wrap(kx.new_object("Kxs.GenTest.Widget"), probe.RefWidget)
        w.owner = foreign        # another wrapper: .NET is asked
        self.assertIn("btp_IsAssignable", self.calls(WIDGET))
        stranger = probe.wrap(kx.new_object("Kxs.Test.Stranger"), probe.RefWidget)
        for value, text in [(stranger, "_korvex_runtime_probe.RefWidget"), (5, "int")]:
            with self.assertRaises(TypeError) as caught:
                w.owner = value
            self.assertEqual(("can't build Widget value from '%s'" % text,), caught.exception.args)
        w.gadget = w             # Widget lists IGadget among its interfaces
        w.gadget = None
        with self.assertRaises(TypeError) as caught:
            w.gadget = 3
        self.assertEqual(("can't build IGadget value from 'int'",), caught.exception.args)
        w.attach(w)
        w.attach(gadget=w, primary=True)
        self.assertEqual(["call_000_Attach(<Kxs.GenTest.Widget>)",
                          "call_001_Attach(<Kxs.GenTest.Widget>, true)"],
                         [c for c in self.calls(WIDGET) if "Attach" in c])
        del foreign, stranger

    def test_results(self):
        kx = self.kx
        w = g.Widget()
        kx.queue(WIDGET, "call_000_Clone", None)
        self.assertIsNone(w.clone())
        kx.queue(WIDGET, "call_000_Find", Handle(kx.new_object("Kxs.GenTest.Gizmo")))
        found = w.find("x")
        self.assertIs(g.Widget, type(found))            # the declared type, no downcast
        self.assertIs(g.Gizmo, type(g.Gizmo._cast_to(found).value))
        kx.queue(WIDGET, "call_000_Peer", Handle(kx.new_object("Kxs.GenTest.Widget")))
        self.assertIs(g.Widget, type(w.peer()))         # lists IGadget as implicit
        kx.queue(WIDGET, "call_000_Peer", Handle(kx.new_object("Kxs.Test.Elsewhere")))
        self.assertIs(g.IGadget, type(w.peer()))
        kx.queue(WIDGET, "call_000_Resize", 2 ** 40)
        self.assertEqual(2 ** 40, w.resize(1, 2))
        kx.queue(WIDGET, "call_000_Describe", "d\u00e9j\u00e0")
        self.assertEqual("d\u00e9j\u00e0", w.describe())
        self.assertIsNone(w.attach(w))
        del found

    def test_static_groups_read_the_same_from_the_class_and_an_instance(self):
        w = g.Widget()
        self.kx.clear_calls()
        for create in (g.Widget.create, w.create):
            self.assertIs(g.Widget, type(create("n")))
            self.assertIs(g.Widget.create, create)
        # The static call takes no handle, whichever way it was read.
        self.assertEqual(['call_000_Create("n")'] * 2,
                         [c for c in self.calls(WIDGET) if "Create" in c])
        self.assertIsInstance(vars(g.Widget)["create"], staticmethod)
        self.assertEqual(("Widget.create", "create"), (w.create.__qualname__, w.create.__name__))
        self.assertIs(g.Statics.pick, pickle.loads(pickle.dumps(g.Statics.pick)))

    def test_static_members_and_static_classes(self):
        self.assertEqual(0, g.Statics.pick(5))
        self.assertIs(g.Widget, type(g.Widget.create("n")))
        with self.assertRaises(TypeError) as caught:
            g.Statics()
        self.assertEqual(("type has no available constructor",), caught.exception.args)
        self.assertEqual((0, None), (g.Statics._cast_to(g.Widget()).status, None))
        self.assertFalse(g.Statics._is_assignable(g.Widget()))
        with self.assertRaises(TypeError) as caught:
            g.Statics._reinterpret_obj(3)
        self.assertEqual(("cannot convert from  'int' to '_korvex_gentest.Statics'",),
                         caught.exception.args)
        self.assertEqual("Type", type(g.Statics._type_of()).__name__)

    def test_value_types_and_interfaces(self):
        m = g.Measure()
        self.assertEqual(1, self.kx.lib.kxs_handle_is_struct(probe.handle_of(m)))
        self.assertEqual("Type", type(m.get_type()).__name__)
        m.__init__()   # a second __init__ releases the first value
        with self.assertRaises(TypeError) as caught:
            g.Widget().fit(None)
        self.assertEqual(("can't build Measure value from 'NoneType'",), caught.exception.args)
        g.Widget().fit(m)
        with self.assertRaises(TypeError) as caught:
            g.IGadget()
        self.assertEqual(("type has no available constructor",), caught.exception.args)
        with self.assertRaises(TypeError) as caught:
            g.IGadget._reinterpret_obj(3)
        self.assertEqual(("cannot convert from  'int' to '_korvex_gentest.IGadget'",),
                         caught.exception.args)
        self.assertEqual(0, g.IGadget._cast_as(None).status)   # interfaces refuse None
        self.assertEqual(1, g.Measure._cast_as(m).status)
        self.assertFalse(g.Sealed._is_assignable(m))
        self.assertEqual(0, g.Sealed._cast_as(m).status)      # classes take reference wrappers only
        del m

    def test_reused_interface_members(self):
        plus = g.Widget().plus()
        self.assertIs(g.IGadgetPlus, type(plus))
        self.assertEqual(["extra", "ping", "get_type"],
                         [n for n in g.IGadgetPlus.__dict__ if not n.startswith("_")][:3])
        self.assertEqual(("", 0, 0), (plus.label, plus.ping(2), plus.extra()))
        gadget = "BndNs_Kxs.BndNs_GenTest.BndCs_IGadget_7E572004"
        self.assertEqual(["get_Label()", "call_000_Ping(2)"], self.calls(gadget))
        del plus

    def test_null_handles_reach_dotnet(self):
        sealed = g.Sealed.__new__(g.Sealed)
        with self.assertRaises(RuntimeError) as caught:
            sealed.open()
        self.assertTrue(caught.exception.args[0].startswith(
            "Proxy error(System.NullReferenceException)"))

    def test_second_init_releases_the_old_handle(self):
        w = g.Widget()
        before = self.kx.live_handles()
        w.__init__("again")
        self.assertEqual(before, self.kx.live_handles())


class Indexers(HandleCase):

    def test_widths(self):
        kx = self.kx
        rows = [
            (g.WidgetList(), -1, None, "(-1)"),
            (g.WidgetList(), 2 ** 31 - 1, None, "(2147483647)"),
            (g.WidgetList(), 2 ** 31, "the index (2147483648) is out of the INT32 range", None),
            (g.WidgetList(), -2 ** 31 - 1, "the index (-2147483649) is out of the INT32 range", None),
            (g.TokenList(), 2 ** 32 - 1, None, "(4294967295)"),
            (g.TokenList(), 2 ** 32, "the index (4294967296) is out of the UINT32 range", None),
            (g.TokenList(), -1, "the index (-1) is out of the UINT32 range", None),
            (g.NumberList(), 2 ** 63 - 1, None, "(9223372036854775807)"),
            (g.NumberList(), -1, "the index (-1) is out of the UINT64 range", None),
        ]
        for obj, index, overflow, logged in rows:
            with self.subTest(type=type(obj).__name__, index=index):
                kx.clear_calls()
                if overflow:
                    with self.assertRaises(OverflowError) as caught:
                        obj[index]
                    self.assertEqual((overflow,), caught.exception.args)
                    self.assertEqual([], kx.calls("btp_SqGetItem"))
                else:
                    with self.assertRaises(IndexError) as caught:
                        obj[index]    # status 2 from .NET
                    self.assertEqual(("list index out of range",), caught.exception.args)
                    self.assertTrue(kx.calls("btp_SqGetItem")[0].endswith(logged))

    def test_reads_writes_and_refusals(self):
        numbers, octets, widgets = g.NumberList(), g.ByteList(), g.WidgetList()
        numbers[2] = 1.5
        self.assertEqual(1.5, numbers[2])
        octets[0] = 255
        self.assertEqual(255, octets[0])
        self.assertEqual([255], list(octets))   # the interpreter iterates until IndexError
        with self.assertRaises(TypeError):
            numbers[0] = 1
        with self.assertRaises(OverflowError):
            octets[0] = 256
        for obj in (numbers, octets):
            with self.assertRaises(ValueError) as caught:
                del obj[7]
            self.assertEqual(("elements removing not supported",), caught.exception.args)
        with self.assertRaises(TypeError):
            widgets[0] = None            # read-only
        with self.assertRaises(TypeError):
            len(widgets)
        with self.assertRaises(TypeError):
            widgets[0:1]


class Zone(datetime.tzinfo):
    """A time zone whose offset raises an `error` (a new instance each time,
    so that no test keeps a traceback alive through it)."""

    def __init__(self, error, *args):
        self.error, self.args = error, args

    def utcoffset(self, when):
        raise self.error(*self.args)


class OverloadQuestions(HandleCase):
    """What overload resolution asks .NET, and the failure list it words."""

    def asked(self):
        return self.kx.calls("btp_IsAssignable")

    def test_each_argument_is_asked_about_each_target_type_once_per_call(self):
        w, other = g.Widget(), g.WidgetList()
        foreign = probe.wrap(self.kx.new_object("Kxs.GenTest.Widget"), probe.RefWidget)
        for _ in range(2):  # nothing is kept from one call to the next
            self.kx.clear_calls()
            self.assertEqual(0, g.Refusals.twice(w, 5))
            self.assertEqual([PEG01, IPEG02], self.asked())
            self.assertEqual(["call_005_Twice(<Kxs.GenTest.Widget>, 5)"], self.calls(REFUSALS))
        self.kx.clear_calls()
        self.assertEqual(0, g.Refusals.twice(foreign, 5))   # .NET finds it a Widget
        self.assertEqual([PEG01, IPEG02, ASK_WIDGET], self.asked())
        self.kx.clear_calls()
        self.assertEqual(0, g.Refusals.pick15(w))
        self.assertEqual(14, len(self.asked()))
        self.assertEqual(14, len(set(self.asked())))
        del foreign

    def test_streams_and_generic_kinds_are_asked_once_per_call_too(self):
        doc = korvex.html.HTMLDocument()
        refused = (["can't build IList value from 'korvex.html.HTMLDocument'"] * 2 +
                   ["can't build Stream from 'korvex.html.HTMLDocument'"] * 2)
        for _ in range(2):  # nothing is kept from one call to the next
            self.kx.clear_calls()
            with self.assertRaises(TypeError) as caught:
                g.Bags.either(doc, 5)
            self.assertEqual((refused,), caught.exception.args)
            # Each of the two kinds asked once, for two overloads each.
            self.assertEqual(["Korvex.Quibex.Generic.SiApiCntList_CBE911FC.btp_IsAssignable",
                              "Korvex.Quibex.Interop.SiApiStream.btp_IsAssignable"], self.asked())
        del doc

    def test_the_failure_list_of_refused_wrappers(self):
        other = g.WidgetList()
        refused = "can't build %s value from '_korvex_gentest.WidgetList'"
        self.kx.clear_calls()
        with self.assertRaises(TypeError) as caught:
            g.Refusals.twice(other, 5)
        # The missing third argument is not reached: its overload's parse
        # refuses the first argument before.
        self.assertEqual(([refused % "Peg01"] * 4 + [refused % "IPeg02", refused % "Widget"],),
                         caught.exception.args)
        self.assertEqual([PEG01, IPEG02, ASK_WIDGET], self.asked())
        with self.assertRaises(TypeError) as caught:
            g.Refusals.twice(other, count=5, extra=1)
        # The interpreter words what does not fit; the three-parameter
        # overload takes three arguments and refuses the first.
        messages = caught.exception.args[0]
        self.assertEqual(refused % "Peg01", messages.pop(3))
        self.assertEqual(5, len(messages))
        self.assertTrue(all("argument" in m and "can't build" not in m for m in messages), messages)
        self.kx.clear_calls()
        with self.assertRaises(TypeError) as caught:
            g.Refusals.pick15(other)
        names = ["Peg%02d" % i if i % 2 else "IPeg%02d" % i for i in range(1, 15)] + ["Widget"]
        self.assertEqual(([refused % n for n in names],), caught.exception.args)
        self.assertEqual(15, len(set(self.asked())))
        self.assertEqual(15, len(self.asked()))
        self.assertEqual([], self.calls(REFUSALS))

    def test_an_interface_the_type_lists_is_taken_without_asking(self):
        ipegs = [ASKED % ("IPeg%02d_7E5720%02X" % (i, 0x20 + i)) for i in (2, 4, 6)]
        for _ in range(2):  # the listed interfaces are not kept across calls either
            self.kx.clear_calls()
            self.assertEqual(0, g.Refusals.either(g.Widget()))
            self.assertEqual(ipegs, self.asked())
            self.assertEqual(["call_003_Either(<Kxs.GenTest.Widget>)"], self.calls(REFUSALS))
        self.kx.clear_calls()
        with self.assertRaises(TypeError) as caught:
            g.Refusals.either(g.WidgetList())
        self.assertEqual((["can't build %s value from '_korvex_gentest.WidgetList'" % n
                           for n in ("IPeg02", "IPeg04", "IPeg06", "IGadget")],),
                         caught.exception.args)
        self.assertEqual(ipegs + [ASKED % "IGadget_7E572004"], self.asked())

    def test_a_dotnet_failure_to_answer_is_listed(self):
        self.kx.raise_on(PEG01[:-len(".btp_IsAssignable")], "btp_IsAssignable",
                         "System.Exception", "boom")
        with self.assertRaises(TypeError) as caught:
            g.Refusals.twice(g.WidgetList(), 5)
        messages = caught.exception.args[0]
        self.assertEqual(6, len(messages))
        self.assertIn("Proxy error(System.Exception): boom", messages)

    def test_keywords_found_by_identity_or_by_text(self):
        w = g.Widget()
        built = "".join(["wid", "th"])   # equal to the name, not the interned string
        self.kx.clear_calls()
        w.resize(width=1, height=2)
        w.resize(**{built: 3, "height": 4})
        w.resize(5, height=6)
        self.assertEqual(["call_000_Resize(1, 2)", "call_000_Resize(3, 4)", "call_000_Resize(5, 6)"],
                         [c for c in self.calls(WIDGET) if "Resize" in c])
        for bad in ({"width": 1, "width2": 2}, {built: 1, "wide": 2}):
            with self.assertRaises(TypeError):
                w.resize(**bad)
        with self.assertRaises(TypeError):
            w.resize(1, **{built: 2})
        self.assertEqual([], [c for c in self.calls(WIDGET) if "Resize" in c][3:])

    def test_fatal_errors_of_a_converter_end_resolution_at_once(self):
        w = g.Widget()
        for error in (KeyboardInterrupt, MemoryError, RecursionError):
            self.kx.clear_calls()
            until = datetime.datetime(2020, 1, 1, tzinfo=Zone(error))
            with self.assertRaises(error):
                g.Refusals.moment(until)
            with self.assertRaises(error):
                w.wait(datetime.timedelta(1), until)
            self.assertEqual([], self.kx.calls())
        del w
        with self.assertRaises(TypeError) as caught:
            g.Refusals.moment(datetime.datetime(2020, 1, 1, tzinfo=Zone(ValueError, "no offset")))
        self.assertEqual((["no offset", "can't build Widget value from 'datetime.datetime'"],),
                         caught.exception.args)


class Bindings(unittest.TestCase):
    """A refused entry point, each in a fresh interpreter."""

    def run_case(self, refused, body):
        return run_refused(refused, body, prelude='import korvex.html, korvex.html.dom as dom\nimport _korvex_gentest as g\n')

    def test_binding_stops_at_the_first_missing_entry(self):
        got = self.run_case(DOMEXC + ".get_Code", """
            errors = [error(dom.DOMException, "m"), error(lambda: dom.DOMException.TYPE_ERR),
                      error(dom.DOMException._cast_to, None)]
            log = [l.rsplit(".", 1)[1] for l in kx.lib.kxs_binding_log().decode().splitlines()
                   if "DOMExcep" in l]
            print(repr(errors + [log]))
        """)
        message = MISSING % (DOMEXC, "get_Code")
        self.assertEqual([["TypeError", message, None]] * 3, got[:3])
        self.assertEqual(["ctor_000_DOMException", "ctor_001_DOMException", "get_Code"], got[3])

    def test_the_chain_reports_a_broken_base(self):
        got = self.run_case(PLATFORM + ".btp_CastAs", """
            print(repr([error(dom.DOMException, "m"), error(korvex.html.PlatformException),
                        error(dom.DOMObject) is None]))
        """)
        message = MISSING % (PLATFORM, "btp_CastAs")
        self.assertEqual(["TypeError", "one or more refereced type is not initialized", message],
                         got[0])
        self.assertEqual(["TypeError", message, None], got[1])
        self.assertTrue(got[2])

    def test_the_chain_reaches_runtime_wrappers(self):
        got = self.run_case("Korvex.Quibex.Interop.SiApiDisposable.btp_TypeOf", """
            print(repr([error(g.Widget), error(g.Gizmo), error(g.Sealed._type_of) is None]))
        """)
        message = MISSING % ("Korvex.Quibex.Interop.SiApiDisposable", "btp_TypeOf")
        for raised in got[:2]:
            self.assertEqual(["TypeError", "one or more refereced type is not initialized",
                              message], raised)
        self.assertTrue(got[2])

    def test_reused_members_check_the_declaring_interface(self):
        gadget = "BndNs_Kxs.BndNs_GenTest.BndCs_IGadget_7E572004"
        got = self.run_case(gadget + ".get_Label", """
            p = g.Widget().plus()
            print(repr([error(lambda: p.label), error(p.ping, 1), error(p.extra)]))
        """)
        message = MISSING % (gadget, "get_Label")
        self.assertEqual([["TypeError", message, None], ["TypeError", message, None], None], got)

    def test_static_groups_check_validity_first(self):
        got = self.run_case(STATICS + ".btp_TypeOf", """
            print(repr([error(g.Statics.pick, object()), error(lambda: g.Statics.LIMIT)]))
        """)
        self.assertEqual([["TypeError", MISSING % (STATICS, "btp_TypeOf"), None]] * 2, got)


if __name__ == "__main__":
    unittest.main()
