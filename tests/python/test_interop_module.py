"""korvex.html._quibex._interop: its eleven types, their marker attributes,
the validity chains between them, and the module's own slice unpacking."""

import gc
import textwrap
import unittest

import _korvex_runtime_probe as probe
import korvex.html
from korvex_testing import clean_environment, run_python, standin

I = korvex.html._quibex._interop
MISSING = ("While initializing the host for the 'Korvex.Quibex.Interop.%s (Assembly=BndInterop."
           "Korvex.Html)' type, an error occurred - Method '%s' not found (error=-2146233069)")
REFERENCED = "one or more refereced type is not initialized"
NAMES = ["_IDisposableWrapper", "_IterWrapper", "_IterableWrapper", "_IColWrapper",
         "_IListWrapper", "_RoColBaseWrapper", "_ColBaseWrapper", "_ArrayWrapper",
         "_ArrListWrapper", "_ShlBufferView", "_StreamWrapper"]


class Contents(unittest.TestCase):

    def test_types_in_order(self):
        self.assertEqual(NAMES, [n for n in vars(I) if not (n.startswith("__") and n.endswith("__"))])
        for name in NAMES:
            self.assertEqual("korvex.html._quibex._interop." + name, getattr(I, name).__module__
                             + "." + getattr(I, name).__name__)

    def test_method_tables_end_with_the_builtins_in_order(self):
        builtins = ["get_type", "_type_of", "_cast_to", "_cast_from", "_is_assignable",
                    "_reinterpret_obj", "_cast_as"]
        for name in NAMES:
            if name in ("_ShlBufferView", "_IDisposableWrapper", "_StreamWrapper"):
                continue
            with self.subTest(name):
                methods = [n for n, v in vars(getattr(I, name)).items()
                           if type(v).__name__ in ("method_descriptor", "staticmethod",
                                                   "builtin_function_or_method")]
                self.assertEqual(builtins, methods[-len(builtins):])

    def test_markers(self):
        iterable, icol, ilist = I._IterableWrapper, I._IColWrapper, I._IListWrapper
        interfaces = {"_IDisposableWrapper": None, "_IterWrapper": None, "_IterableWrapper": None,
                      "_IColWrapper": {iterable}, "_IListWrapper": {iterable, icol},
                      "_RoColBaseWrapper": {iterable, icol},
                      "_ColBaseWrapper": {iterable, icol, ilist},
                      "_ArrayWrapper": {iterable, icol, ilist},
                      "_ArrListWrapper": {iterable, icol, ilist},
                      "_StreamWrapper": {I._IDisposableWrapper}}
        for name, expected in interfaces.items():
            with self.subTest(name):
                own = vars(getattr(I, name))
                self.assertIsNone(own["_korvex_clr_host"])
                self.assertIsNone(own["_korvex_clr_castable_obj"])
                self.assertEqual(expected, own.get("_additional_interfaces"))
                self.assertEqual(expected, own.get("_implicit_interfaces"))
        own = vars(I._ShlBufferView)
        for marker in ("_korvex_clr_host", "_korvex_clr_castable_obj", "_additional_interfaces",
                       "_implicit_interfaces"):
            self.assertNotIn(marker, own)


class Slices(unittest.TestCase):
    """The own unpacking follows the interpreter's slice rules."""

    def test_against_slice_indices(self):
        slices = [slice(None), slice(1, 3), slice(None, None, -1), slice(-2, None),
                  slice(10, 20), slice(5, 2), slice(None, None, 3), slice(-100, 100, -7),
                  slice(3, 0, -1), slice(None, -4, -1), slice(2 ** 70, None, -1)]
        for length in (0, 1, 5):
            for s in slices:
                with self.subTest(s=s, length=length):
                    start, stop, step = s.indices(length)
                    expected = (start, stop, step, len(range(start, stop, step)))
                    got = probe.slice35(s, length)
                    self.assertEqual(expected[2:], got[2:])
                    if expected[3]:   # the bounds of an empty slice do not matter
                        self.assertEqual(expected[:2], got[:2])

    def test_errors(self):
        for s, error, message in [
                (slice(None, None, 0), ValueError, "slice step cannot be zero"),
                (slice(None, None, 1.5), TypeError,
                 "slice indices must be integers or None or have an __index__ method"),
                (slice("a", None), TypeError,
                 "slice indices must be integers or None or have an __index__ method")]:
            with self.subTest(s=s):
                with self.assertRaises(error) as caught:
                    probe.slice35(s, 5)
                self.assertEqual((message,), caught.exception.args)


class ValidityChains(unittest.TestCase):
    """Each case runs in a fresh interpreter with one binding refused."""

    PRELUDE = textwrap.dedent("""
        import gc, korvex.html, korvex_testing as t, _korvex_runtime_probe as probe
        I = korvex.html._quibex._interop
        kx = t.standin()
        def outcome(fn, *args):
            try:
                fn(*args)
            except Exception as e:
                cause = e.__cause__
                return [type(e).__name__, str(e), None if cause is None else str(cause)]
            return "ok"
    """)

    def run_case(self, refused, body):
        proc = run_python(self.PRELUDE + textwrap.dedent(body),
                          clean_environment(KORVEX_STANDIN_REFUSE=refused))
        self.assertEqual(0, proc.returncode, proc.stderr)
        return eval(proc.stdout.strip().splitlines()[-1])

    def test_a_missing_ilist_member(self):
        got = self.run_case("Korvex.Quibex.Interop.SiApiCntList.SqGetItem", """
            names = ["_IListWrapper", "_ColBaseWrapper", "_RoColBaseWrapper", "_IColWrapper",
                     "_ArrListWrapper"]
            print(repr({n: outcome(getattr(I, n)._cast_to, None) for n in names}))
        """)
        own = MISSING % ("SiApiCntList", "SqGetItem")
        self.assertEqual({"_IListWrapper": ["TypeError", own, None],
                          "_ColBaseWrapper": ["TypeError", REFERENCED, own],
                          "_RoColBaseWrapper": "ok", "_IColWrapper": "ok",
                          "_ArrListWrapper": "ok"}, got)

    def test_a_missing_enumerable_member(self):
        got = self.run_case("Korvex.Quibex.Interop.SiApiEnumerable.CreateInstanceFromPyIterable", """
            print(repr({n: outcome(getattr(I, n)._type_of) for n in dir(I) if n.endswith("Wrapper")}))
        """)
        own = MISSING % ("SiApiEnumerable", "CreateInstanceFromPyIterable")
        expected = {n: ["TypeError", REFERENCED, own]
                    for n in ("_IColWrapper", "_IListWrapper", "_RoColBaseWrapper", "_ColBaseWrapper",
                              "_ArrayWrapper", "_ArrListWrapper")}
        expected.update({"_IterableWrapper": ["TypeError", own, None], "_IterWrapper": "ok",
                         "_IDisposableWrapper": "ok", "_StreamWrapper": "ok"})
        self.assertEqual(expected, got)

    def test_an_unusable_type_wraps_nothing_and_leaks_nothing(self):
        got = self.run_case("Korvex.Quibex.Interop.SiApiArray.btp_CastAs", """
            gc.collect()
            live = kx.live_handles()
            first = outcome(kx.to_python, kx.new_list("Array", [1]))
            converted = outcome(probe.convert, "array", [1])
            gc.collect()
            print(repr([first, converted, kx.live_handles() - live]))
        """)
        self.assertEqual([["TypeError", MISSING % ("SiApiArray", "btp_CastAs"), None], "ok", 0], got)


if __name__ == "__main__":
    unittest.main()
