"""Host proxies, validity chains and the cast built-ins, shown on
_IDisposableWrapper, the model instance of the mechanism."""

import unittest

import _korvex_runtime_probe as probe
import korvex.html
from korvex_testing import HandleCase, MISSING, run_refused, standin

SUPPORT = "Korvex.Quibex.Interop.SiApiDisposable"
RESOURCE = "Kxs.Test.Resource"      # implements System.IDisposable
PLAIN = "Kxs.Test.Plain"
TYPE_NAME = "korvex.html._quibex._interop._IDisposableWrapper"
Disposable = korvex.html._quibex._interop._IDisposableWrapper


def setUpModule():
    standin().define_type(RESOURCE, interfaces=["System.IDisposable"])


class Casts(HandleCase):

    def ref(self, type_name, kind=None):
        return probe.wrap(self.kx.new_object(type_name), kind or probe.RefWidget)

    def support_calls(self):
        return [c[len(SUPPORT) + 1:] for c in self.kx.calls(SUPPORT)]

    def test_cast_results(self):
        resource = self.ref(RESOURCE)
        result = Disposable._cast_to(resource)
        self.assertEqual(1, result.status)
        self.assertIs(Disposable, type(result.value))
        self.assertNotEqual(probe.handle_of(resource), probe.handle_of(result.value))
        self.assertEqual(1, Disposable._cast_as(resource).status)
        for cast in (Disposable._cast_to, Disposable._cast_as):
            empty = cast(3)   # not a wrapper: no .NET call
            self.assertEqual((0, None), (empty.status, empty.value))
        self.assertEqual(["btp_CastTo", "btp_CastAs"], self.support_calls())
        del result

    def test_null_and_scripted_statuses(self):
        resource = self.ref(RESOURCE)
        # None is asked as a null reference: .NET's status stands, with no object.
        empty = Disposable._cast_to(None)
        self.assertEqual((1, None), (empty.status, empty.value))
        self.assertEqual(["btp_CastTo"], self.support_calls())
        # A status with a null out handle keeps its status and has no object.
        for status, null_out, expected_status, wrapped in [
                (7, False, 7, True), (7, True, 7, False), (-1, False, -1, True), (-1, True, -1, False),
                (1, True, 1, False), (0, False, 0, False), (0, True, 0, False)]:
            for entry, cast in (("btp_CastAs", Disposable._cast_as), ("btp_CastTo", Disposable._cast_to)):
                with self.subTest(entry=entry, status=status, null_out=null_out):
                    self.kx.script_status(SUPPORT, entry, status, null_out)
                    result = cast(resource)
                    self.assertEqual(expected_status, result.status)
                    self.assertEqual(wrapped, type(result.value) is Disposable)
                    if not wrapped:
                        self.assertIsNone(result.value)
                    del result

    def test_failures_propagate(self):
        plain = self.ref(PLAIN)
        with self.assertRaises(RuntimeError) as caught:
            Disposable._cast_to(plain)
        self.assertEqual(("Proxy error(System.InvalidCastException): Unable to cast object of "
                          "type 'Kxs.Test.Plain' to type 'System.IDisposable'.",),
                         caught.exception.args)
        empty = Disposable._cast_as(plain)
        self.assertEqual((0, None), (empty.status, empty.value))
        self.kx.raise_on(SUPPORT, "btp_IsAssignable", "System.Exception", "boom")
        with self.assertRaises(RuntimeError):
            Disposable._is_assignable(plain)

    def test_is_assignable(self):
        self.assertTrue(Disposable._is_assignable(self.ref(RESOURCE)))
        self.assertTrue(Disposable._is_assignable(
            probe.wrap(self.kx.new_struct(RESOURCE), probe.ValWidget)))
        self.assertFalse(Disposable._is_assignable(self.ref(PLAIN)))
        self.kx.clear_calls()
        self.assertFalse(Disposable._is_assignable(None))
        self.assertFalse(Disposable._is_assignable("x"))
        self.assertEqual([], self.support_calls())

    def test_type_of_reinterpret_and_cast_from(self):
        self.assertEqual("Type", type(Disposable._type_of()).__name__)
        for arg in (3, self.ref(RESOURCE)):
            with self.assertRaises(TypeError) as caught:
                Disposable._reinterpret_obj(arg)
            self.assertEqual(("cannot convert from  '%s' to '%s'" % (type(arg).__name__
                              if type(arg) is int else type(arg).__module__ + "." + type(arg).__name__,
                              TYPE_NAME),), caught.exception.args)
        resource = Disposable._cast_to(self.ref(RESOURCE)).value
        for arg in (None, 3, resource):
            empty = resource._cast_from(arg)
            self.assertEqual((0, None), (empty.status, empty.value))
        del resource

    def test_with_statement_disposes_and_keeps_the_handle(self):
        resource = Disposable._cast_to(self.ref(RESOURCE)).value
        handle = probe.handle_of(resource)
        with resource as entered:
            self.assertIs(resource, entered)
            self.assertEqual(0, self.kx.lib.kxs_disposed_count(handle))
        self.assertEqual(1, self.kx.lib.kxs_disposed_count(handle))
        self.assertEqual(handle, probe.handle_of(resource))
        self.assertEqual("Type", type(resource.get_type()).__name__)
        self.assertIsNone(resource.__exit__(None, None, None))
        self.assertEqual(2, self.kx.lib.kxs_disposed_count(handle))
        del resource, entered

    def test_no_public_constructor(self):
        with self.assertRaises(TypeError) as caught:
            Disposable()
        self.assertEqual(("type has no available constructor",), caught.exception.args)

    def test_argument_converter(self):
        resource = self.ref(RESOURCE)
        disposable = Disposable._cast_to(resource).value
        probe.set_interfaces(probe.IWidget, (Disposable,), (Disposable,))
        try:
            listed_ref = self.ref(PLAIN, probe.IWidget)   # listed: accepted without .NET
            rows = [(None, (0, 0)), (disposable, (0, probe.handle_of(disposable))),
                    (listed_ref, (0, probe.handle_of(listed_ref))),
                    (resource, (0, probe.handle_of(resource)))]
            self.kx.clear_calls()
            for obj, expected in rows[:3]:
                kind, value = probe.convert_idisposable(obj)
                self.assertEqual(expected, (kind, value or 0))
            self.assertEqual([], self.support_calls())
            kind, value = probe.convert_idisposable(resource)   # asked through btp_IsAssignable
            self.assertEqual(rows[3][1], (kind, value))
            self.assertEqual(["btp_IsAssignable"], self.support_calls())
            for obj, name in [(self.ref(PLAIN), "_korvex_runtime_probe.RefWidget"), (3, "int")]:
                with self.assertRaises(TypeError) as caught:
                    probe.convert_idisposable(obj)
                self.assertEqual(("can't build IDisposable value from '%s'" % name,),
                                 caught.exception.args)
        finally:
            probe.set_interfaces(probe.IWidget, (), ())
        del disposable, listed_ref


class BrokenBindings(unittest.TestCase):
    """Each case runs in a fresh interpreter with one binding refused."""

    def run_case(self, refused, body):
        return run_refused(refused, body, prelude='import _korvex_runtime_probe as probe\nimport korvex.html\nD = korvex.html._quibex._interop._IDisposableWrapper\n')

    def test_binding_stops_at_the_first_missing_name(self):
        for missing in ["btp_IsAssignable", "btp_TypeOf", "btp_CastTo", "btp_CastAs"]:
            with self.subTest(missing):
                got = self.run_case(SUPPORT + "." + missing, """
                    first = error(D._cast_to, None)
                    print(repr([first, error(D), error(D._type_of), error(D._is_assignable, None),
                                [l for l in kx.lib.kxs_binding_log().decode().splitlines()
                                 if "SiApiDisposable" in l]]))
                """)
                message = MISSING % (SUPPORT, missing)
                for raised in got[:4]:
                    self.assertEqual(["TypeError", message, None], raised)
                order = ["btp_IsAssignable", "btp_TypeOf", "btp_CastTo", "btp_CastAs"]
                tried = order[:order.index(missing) + 1]
                self.assertEqual([SUPPORT + "." + n for n in tried], got[4])

    def test_reinterpret_does_not_need_the_proxy(self):
        got = self.run_case(SUPPORT + ".btp_TypeOf", "print(repr(error(D._reinterpret_obj, 3)))\n")
        self.assertEqual(["TypeError", "cannot convert from  'int' to '%s'" % TYPE_NAME, None], got)

    def test_a_referenced_type_makes_its_user_unusable(self):
        got = self.run_case(SUPPORT + ".btp_CastTo", "print(repr(error(probe.Checked)))\n")
        self.assertEqual(["TypeError", "one or more refereced type is not initialized",
                          MISSING % (SUPPORT, "btp_CastTo")], got)

    def test_own_failure_comes_before_the_chain(self):
        got = self.run_case("Kxs.Test.Chained.btp_TypeOf," + SUPPORT + ".btp_CastTo",
                            "print(repr(error(probe.Checked)))\n")
        self.assertEqual(["TypeError", MISSING % ("Kxs.Test.Chained", "btp_TypeOf"), None], got)


if __name__ == "__main__":
    unittest.main()
