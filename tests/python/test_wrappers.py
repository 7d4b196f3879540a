"""Wrapper objects of .NET handles: ownership, hash, equality, text,
recognition, the type registry and the result conversions."""

import gc
import sys
import tracemalloc
import unittest

import _korvex_runtime_probe as probe
from korvex_testing import error_left_pending, run_python, standin, unraisable_reports

WIDGET = "Kxs.Test.Widget"          # registered, lists IWidget as implicit
LOOSE = "Kxs.Test.Loose"            # registered, does not list IWidget
STRANGER = "Kxs.Test.Stranger"      # not registered
VALUE = "Kxs.Test.Value"            # registered value type, lists IWidget


def setUpModule():
    kx = standin()
    kx.define_type(WIDGET, interfaces=["Kxs.Test.IWidget"])
    kx.define_type(VALUE, base="System.ValueType", value_type=True)
    probe.register(WIDGET, probe.RefWidget)
    probe.register(LOOSE, probe.Unmarked)
    probe.register(VALUE, probe.ValWidget)
    probe.set_interfaces(probe.RefWidget, (probe.IWidget,), (probe.IWidget,))
    probe.set_interfaces(probe.ValWidget, (probe.IWidget,), (probe.IWidget,))


class Case(unittest.TestCase):

    def setUp(self):
        self.kx = standin()
        self.kx.reset()
        gc.collect()
        self.live = self.kx.live_handles()

    def assertNoLeakedHandles(self):
        gc.collect()
        self.assertEqual(self.live, self.kx.live_handles())


class Ownership(Case):

    def test_each_handle_is_released_once(self):
        kx = self.kx
        cases = [
            ("reference wrapper", kx.new_object, probe.RefWidget, None),
            ("value wrapper", kx.new_struct, probe.ValWidget, None),
            ("failed reference wrap", kx.new_object, probe.FailingNew, MemoryError),
            ("failed value wrap", kx.new_struct, probe.FailingVal, MemoryError),
        ]
        for name, make, kind, error in cases:
            with self.subTest(name):
                kx.clear_calls()
                handle = make(WIDGET)
                self.assertEqual(self.live + 1, kx.live_handles())
                if error is None:
                    wrapper = probe.wrap(handle, kind)
                    self.assertEqual(handle, probe.handle_of(wrapper))
                    self.assertEqual([], kx.calls("FreeInstance"))
                    del wrapper
                else:
                    with self.assertRaises(error):
                        probe.wrap(handle, kind)
                self.assertEqual(["Korvex.Quibex.Interop.ExchangeHost.FreeInstance"],
                                 kx.calls("FreeInstance"))
                self.assertNoLeakedHandles()

    def test_refused_constructor_still_wraps(self):
        with self.assertRaises(TypeError) as caught:
            probe.RefWidget()
        self.assertEqual(("type has no available constructor",), caught.exception.args)
        self.assertIsInstance(probe.wrap(self.kx.new_object(WIDGET), probe.RefWidget),
                              probe.RefWidget)
        self.assertNoLeakedHandles()


class FailedRelease(Case):
    """A release that .NET fails, inside a deallocator: the failure is
    reported as unraisable, nothing stays pending, and an exception that was
    already on its way when the wrapper died goes on unchanged."""

    FREE = ("Korvex.Quibex.Interop.ExchangeHost", "FreeInstance")

    def wrappers(self):
        import korvex.html
        interop = korvex.html._quibex._interop
        kx = self.kx
        return [
            ("reference wrapper", lambda: probe.wrap(kx.new_object(WIDGET), probe.RefWidget)),
            ("value wrapper", lambda: probe.wrap(kx.new_struct(VALUE), probe.ValWidget)),
            ("generated wrapper", lambda: korvex.html.Url("http://example.com/")),
            ("stream wrapper", lambda: probe.wrap(kx.new_stream(b"abc"), interop._StreamWrapper)),
            ("enumerator", lambda: iter(probe.wrap(kx.new_list("List", [1, 2]),
                                                   interop._IListWrapper))),
        ]

    def die(self, make, how):
        """`how` makes a fresh wrapper, through the callable it is given, and
        lets it die while the release fails; its result, whether an exception
        was left pending, and the unraisable reports."""
        handles = []

        def fresh():
            wrapper = make()
            handles.append(probe.handle_of(wrapper))
            self.kx.raise_on(*self.FREE, "System.InvalidOperationException", "boom")
            return wrapper
        try:
            with unraisable_reports() as reports:
                outcome = how(fresh)
                pending = error_left_pending()
        finally:
            # The failed releases left their handles live; the reset that
            # ends the fault releases them.
            unreleased = self.kx.live_handles()
            self.kx.reset()
        self.assertEqual(len(handles), unreleased - self.kx.live_handles())
        return outcome, pending, reports

    def assertReported(self, reports):
        message = "Proxy error(System.InvalidOperationException): boom"
        if hasattr(sys, "unraisablehook"):
            self.assertEqual(["RuntimeError: " + message], reports)
        else:
            (report,) = reports
            self.assertIn(message, report)

    def test_a_failed_release_is_unraisable(self):
        def dropped(fresh):
            [fresh()].clear()           # the wrapper dies here, its release failing
            return len([1, 2, 3, 4, 5, 6])   # the next statement runs, as it would
        for name, make in self.wrappers():
            with self.subTest(name):
                outcome, pending, reports = self.die(make, dropped)
                self.assertFalse(pending)
                self.assertEqual(6, outcome)
                self.assertReported(reports)
        self.assertNoLeakedHandles()

    def test_the_exception_in_flight_survives(self):
        # A list being built from a generator that raises is dropped with
        # the generator's KeyError pending, and the wrapper in it with it.
        def in_flight(fresh):
            def items():
                yield fresh()
                raise KeyError("earlier")
            try:
                list(items())
            except KeyError as e:
                return e.args
        for name, make in self.wrappers():
            with self.subTest(name):
                outcome, pending, reports = self.die(make, in_flight)
                self.assertEqual(("earlier",), outcome)
                self.assertFalse(pending)
                self.assertReported(reports)
        self.assertNoLeakedHandles()


class HashEqualityText(Case):

    def wrap(self, hash_code=0, text=None, key=0, value=False):
        make = self.kx.new_struct if value else self.kx.new_object
        return probe.wrap(make(WIDGET, hash_code, text, key),
                          probe.ValWidget if value else probe.RefWidget)

    def test_hash(self):
        for value in (False, True):
            for code, expected in [(5, 5), (-1, -2), (-2147483648, -2147483648),
                                   (2147483647, 2147483647)]:
                with self.subTest(value=value, code=code):
                    self.assertEqual(expected, hash(self.wrap(hash_code=code, value=value)))
        self.assertNoLeakedHandles()

    def test_hash_failure_raises(self):
        w = self.wrap()
        self.kx.raise_on("Korvex.Quibex.Interop.ObjectHost", "GetHashOfObj",
                         "System.Exception", "no hash")
        with self.assertRaises(RuntimeError) as caught:
            hash(w)
        self.assertEqual(("Proxy error(System.Exception): no hash",), caught.exception.args)

    def test_equality(self):
        a, b, c = self.wrap(key=7), self.wrap(key=7), self.wrap(key=8)
        v = self.wrap(key=7, value=True)
        self.kx.clear_calls()
        self.assertTrue(a == a)
        self.assertFalse(a != a)
        self.assertFalse(a == 3)
        self.assertFalse(a == "x")
        self.assertEqual([], self.kx.calls("IsEquals"))  # no .NET call for any of these
        self.assertTrue(a == b)
        self.assertFalse(a != b)
        self.assertFalse(a == c)
        self.assertTrue(a == v)   # the value type crosses as kind 1
        self.assertTrue(v == a)
        self.assertFalse(a == None)  # noqa: E711  (.NET is asked with a null reference)
        self.assertEqual(["IsEqualsOfObj"] * 4 + ["IsEqualsOfStc", "IsEqualsOfObj"],
                         [c.rsplit(".", 1)[1] for c in self.kx.calls("IsEquals")])
        import operator
        for op in (operator.lt, operator.le, operator.gt, operator.ge):
            with self.assertRaises(TypeError):
                op(a, b)

    def test_text(self):
        self.assertEqual("a widget", repr(self.wrap(text="a widget")))
        self.assertEqual("a widget", str(self.wrap(text="a widget", value=True)))
        w = self.wrap(text=None)
        self.assertEqual("<_korvex_runtime_probe.RefWidget object at %#x>" % id(w), repr(w))
        self.kx.raise_on("Korvex.Quibex.Interop.ObjectHost", "ToStringOfObj", "System.Exception", "x")
        with self.assertRaises(RuntimeError):
            repr(w)

    def test_text_built_beside_an_exception_is_released(self):
        # .NET hands out the str it built and reports an exception with
        # status 1: the call fails and the str does not stay behind.
        text = "x" * 65536
        for value, method in ((False, "ToStringOfObj"), (True, "ToStringOfStc")):
            with self.subTest(method):
                w = self.wrap(text=text, value=value)
                tracemalloc.start()
                try:
                    before = tracemalloc.get_traced_memory()[0]
                    for _ in range(50):
                        self.kx.script_status("Korvex.Quibex.Interop.ObjectHost", method, 1)
                        with self.assertRaises(RuntimeError) as caught:
                            repr(w)
                        self.assertEqual("Proxy error(System.Exception): failed after the "
                                         "text was built", str(caught.exception))
                    del caught
                    gc.collect()
                    grown = tracemalloc.get_traced_memory()[0] - before
                finally:
                    tracemalloc.stop()
                self.assertLess(grown, len(text) * 5)   # 50 texts stayed behind when leaked
                self.assertEqual(text, repr(w))   # the script is used up

    def test_get_type(self):
        t = self.wrap().get_type()
        self.assertEqual("Type", type(t).__name__)
        self.assertEqual("Type", type(self.wrap(value=True).get_type()).__name__)
        del t
        self.assertNoLeakedHandles()


class Recognition(Case):

    def test_table(self):
        ref = probe.wrap(self.kx.new_object(WIDGET), probe.RefWidget)
        val = probe.wrap(self.kx.new_struct(WIDGET), probe.ValWidget)
        bare = probe.wrap(self.kx.new_object(WIDGET), probe.Unmarked)
        h = probe.handle_of
        rows = [
            # object, instance, kind, object, refobj, generic, generic kind, value
            (ref, True, 0, True, True, True, 0, h(ref)),
            (val, True, 1, False, False, True, 1, h(val)),
            (bare, True, 0, True, False, False, -1, 0),
            (None, False, -1, False, False, True, 0, 0),
            (3, False, -1, False, False, False, -1, 0),
        ]
        for obj, instance, kind, is_object, refobj, generic, gkind, gvalue in rows:
            with self.subTest(obj=type(obj).__name__):
                got = probe.recognise(obj)
                self.assertEqual((instance, kind, is_object, refobj, generic, gkind, gvalue or 0),
                                 (got["instance"], got["kind"], got["object"], got["refobj"],
                                  got["generic"], got["generic_kind"], got["generic_value"] or 0))


class Registry(Case):

    def names_asked(self):
        return len(self.kx.calls("ExchangeHost.GetTypeName"))

    def test_interface_results_keep_their_type_only_when_listed(self):
        kx = self.kx
        rows = [(WIDGET, probe.RefWidget), (LOOSE, probe.IWidget), (STRANGER, probe.IWidget)]
        for name, expected in rows:
            with self.subTest(name):
                result = probe.ifc_result(kx.new_object(name), kx.type_id(name), probe.IWidget)
                self.assertIs(expected, type(result))
                del result
        self.assertIsNone(probe.ifc_result(None, 0, probe.IWidget))
        self.assertNoLeakedHandles()

    def test_weak_path_asks_once_per_type(self):
        kx = self.kx
        name = "Kxs.Test.AskedOnce"
        for _ in range(3):
            self.assertIs(probe.IWidget, type(probe.ifc_result(kx.new_object(name),
                                                               kx.type_id(name), probe.IWidget)))
        self.assertEqual(1, self.names_asked())

    def test_strong_path(self):
        kx = self.kx
        w = probe.write_tpo(kx.new_object(WIDGET), kx.type_id(WIDGET))
        self.assertIs(probe.RefWidget, type(w))
        self.assertEqual((1, probe.RefWidget),
                         (lambda r: (r[0], type(r[1])))(
                             probe.try_write_tpo(kx.new_object(WIDGET), kx.type_id(WIDGET))))
        kx.clear_calls()
        name = "Kxs.Test.NeverRegistered"
        with self.assertRaises(TypeError) as caught:
            probe.write_tpo(kx.new_object(name), kx.type_id(name))
        self.assertEqual(("unknown wrapper type",), caught.exception.args)
        self.assertEqual((0, None), probe.try_write_tpo(kx.new_object(name), kx.type_id(name)))
        self.assertEqual(2, self.names_asked())  # misses are not remembered
        del w
        self.assertNoLeakedHandles()

    def test_a_failed_name_query_fails_the_conversion_and_is_not_remembered(self):
        # In a fresh interpreter, each conversion with a type of its own
        # (registered as the widget or the value): no type asked before.
        proc = run_python(r"""
import _korvex_runtime_probe as probe, korvex_testing as t, test_wrappers
test_wrappers.setUpModule()
kx = t.standin()

def fresh(n, value=False):
    name = "Kxs.Test.Fresh%d" % n
    kx.define_type(name, base="System.ValueType" if value else "System.Object",
                   interfaces=["Kxs.Test.IWidget"], value_type=value)
    probe.register(name, probe.ValWidget if value else probe.RefWidget)
    return (kx.new_struct if value else kx.new_object)(name), kx.type_id(name)

conversions = [
    ("interface", lambda h, i: probe.ifc_result(h, i, probe.IWidget), False),
    ("interface or Python object", lambda h, i: probe.collection_result("wps", 1, h, i, probe.IWidget),
     True),
    ("generic collection class", lambda h, i: probe.collection_result("btp", 1, h, i, probe.IWidget),
     True),
    ("declared class", lambda h, i: probe.collection_result("abs", 0, h, i, probe.IWidget), False),
    ("most specific", probe.write_tpo, False),
    ("most specific, tried", lambda h, i: probe.try_write_tpo(h, i)[1], False),
]
live = kx.live_handles()
for n, (name, convert, value) in enumerate(conversions):
    kx.raise_on("Korvex.Quibex.Interop.ExchangeHost", "GetTypeName",
                "System.InvalidOperationException", "boom")
    try:
        convert(*fresh(n, value))
        failed = "returned"
    except BaseException as e:
        failed = "%s: %s" % (type(e).__name__, e)
    kx.reset()
    print(name, "|", failed, "|", type(convert(*fresh(n, value))).__name__, "|",
          kx.live_handles() - live)
""")
        self.assertEqual(0, proc.returncode, proc.stderr)
        boom = "RuntimeError: Proxy error(System.InvalidOperationException): boom"
        self.assertEqual([
            # (the conversion, what it gave under the fault, what the same
            # type converts to after, handles left)
            "interface | %s | RefWidget | 0" % boom,
            "interface or Python object | %s | ValWidget | 0" % boom,
            "generic collection class | %s | ValWidget | 0" % boom,
            "declared class | %s | RefWidget | 0" % boom,
            "most specific | %s | RefWidget | 0" % boom,
            "most specific, tried | %s | RefWidget | 0" % boom,
        ], proc.stdout.splitlines())

    def test_collection_results(self):
        kx = self.kx
        marker = object()
        self.assertIs(marker, probe.collection_result("wps", 2, marker, 0, probe.IWidget))
        self.assertIs(marker, probe.collection_result("abs", 2, marker, 0, probe.RefWidget))
        # A value of an unregistered type is boxed for the interface wrapper,
        # and the value handle it replaces is released.
        kx.clear_calls()
        boxed = probe.collection_result("wps", 1, kx.new_struct(STRANGER), kx.type_id(STRANGER),
                                        probe.IWidget)
        self.assertIs(probe.IWidget, type(boxed))
        self.assertEqual(0, kx.lib.kxs_handle_is_struct(probe.handle_of(boxed)))
        self.assertEqual(1, len(kx.calls("BoxStcTarget")))
        value = probe.collection_result("wps", 1, kx.new_struct(VALUE), kx.type_id(VALUE),
                                        probe.IWidget)
        self.assertIs(probe.ValWidget, type(value))
        # Generic collection classes look the type up only for kind 1.
        kx.clear_calls()
        self.assertIs(probe.IWidget, type(probe.collection_result(
            "btp", 0, kx.new_object(WIDGET), kx.type_id(WIDGET), probe.IWidget)))
        self.assertEqual(0, self.names_asked())
        self.assertIs(probe.RefWidget, type(probe.collection_result(
            "btp", 1, kx.new_object(WIDGET), kx.type_id(WIDGET), probe.IWidget)))
        self.assertIs(probe.RefWidget, type(probe.collection_result(
            "abs", 0, kx.new_object(WIDGET), kx.type_id(WIDGET), probe.IWidget)))
        for which in ("wps", "btp", "abs"):
            self.assertIsNone(probe.collection_result(which, 0, None, 0, probe.IWidget))
        del boxed, value
        self.assertNoLeakedHandles()


if __name__ == "__main__":
    unittest.main()
