"""Runtime helpers without a Python surface of their own, driven through the
test probe: error chaining, the import-error helpers, the catch-and-clear
callback, type registration and import, and the holder of owned references."""

import sys
import textwrap
import types
import unittest

import _korvex_runtime_probe as probe
from korvex_testing import run_python


def raise_value_error():
    raise ValueError("bad")


class Chaining(unittest.TestCase):

    def test_chained_exception_is_a_direct_consequence(self):
        def first():
            raise TypeError("first")
        with self.assertRaises(TypeError) as caught:
            probe.chain_format(TypeError, "second", first)
        second = caught.exception
        self.assertEqual(("second",), second.args)
        self.assertEqual(("first",), second.__cause__.args)
        self.assertIs(second.__cause__, second.__context__)
        self.assertTrue(second.__suppress_context__)
        self.assertIsNotNone(second.__cause__.__traceback__)  # the first keeps its traceback

    def test_import_error_helpers(self):
        cases = [
            (("module", -1003), "Module initialization internal error (-1003)"),
            (("module", -1003, "korvex.html.dom"),
             "Module initialization internal error (-1003) <korvex.html.dom>"),
            (("module", -1002, "korvex.html", "korvex.html.dom"),
             "Module initialization internal error (-1002) <korvex.html,korvex.html.dom>"),
            (("type", -1015, "korvex.html.dom.Node"),
             "Type initialization internal error (-1015) <korvex.html.dom.Node>"),
            (("type", -1014, "korvex.html.dom", "korvex.html.dom.Node"),
             "Type initialization internal error (-1014) <korvex.html.dom,korvex.html.dom.Node>"),
        ]
        for args, text in cases:
            with self.subTest(text):
                with self.assertRaises(ImportError) as caught:
                    probe.init_error(*args)
                self.assertEqual((text,), caught.exception.args)
                self.assertIsNone(caught.exception.__cause__)  # nothing was pending

    def test_enum_initialisation_error(self):
        with self.assertRaises(ImportError) as caught:
            probe.init_error("enum", 0, "bad members", "korvex.html.dom.ShadowRootMode")
        self.assertEqual(("enum type 'korvex.html.dom.ShadowRootMode' is not initialized",),
                         caught.exception.args)
        self.assertIsInstance(caught.exception.__cause__, TypeError)
        self.assertEqual(("bad members",), caught.exception.__cause__.args)


class CatchAndClear(unittest.TestCase):

    def test_full_text_with_traceback(self):
        rc, text, pending = probe.catch_and_clear(raise_value_error)
        self.assertEqual((0, False), (rc, pending))
        self.assertTrue(text.startswith("Traceback (most recent call last):\n"), text)
        self.assertIn("raise_value_error", text)
        self.assertTrue(text.endswith("ValueError: bad\n"), text)

    def test_exception_without_traceback(self):
        # Raised by a C function called from C: no traceback object.
        rc, text, pending = probe.catch_and_clear(_c_raiser())
        self.assertEqual((0, False), (rc, pending))
        self.assertEqual("ValueError: invalid literal for int() with base 10: 'x'\n", text)

    def test_text_is_str_of_the_value(self):
        def fail():
            raise KeyError("k")
        rc, text, _ = probe.catch_and_clear(fail)
        self.assertEqual(0, rc)
        self.assertTrue(text.endswith("KeyError: 'k'\n"), text)

    def test_nothing_pending(self):
        self.assertEqual((-1, None, False), probe.catch_and_clear(lambda: None))

    def run_reporting(self, body):
        """Runs `body` in a subprocess; returns (stdout, stderr)."""
        code = "import _korvex_runtime_probe as probe, sys\n" + textwrap.dedent(body)
        proc = run_python(code)
        self.assertEqual(0, proc.returncode, proc.stderr)
        return proc.stdout, proc.stderr

    def test_short_text_when_traceback_is_unusable(self):
        out, err = self.run_reporting("""
            class Outer:
                class Failure(Exception):
                    pass
            def fail():
                sys.modules["traceback"] = None
                raise Outer.Failure("bad")
            print(repr(probe.catch_and_clear(fail)))
        """)
        self.assertEqual("(0, 'Outer.Failure: bad', False)\n", out)
        self.assertIn("Exception ignored in: 'FormatCallbackException'", err)
        self.assertRegex(err, "(ImportError|ModuleNotFoundError): import of traceback halted")

    def test_no_text_when_str_fails(self):
        # traceback copes with a failing str(); the short text cannot.
        out, err = self.run_reporting("""
            class Unprintable(Exception):
                def __str__(self):
                    raise RuntimeError("no text")
            def fail():
                sys.modules["traceback"] = None
                raise Unprintable()
            print(repr(probe.catch_and_clear(fail)))
        """)
        self.assertEqual("(-1, None, False)\n", out)
        self.assertIn("Exception ignored in: 'FormatCallbackException'", err)
        self.assertIn("no text", err)

    def test_nothing_is_reported_for_a_clean_pass(self):
        out, err = self.run_reporting("print(repr(probe.catch_and_clear(lambda: None)))\n")
        self.assertEqual("(-1, None, False)\n", out)
        self.assertEqual("", err)


def _c_raiser():
    # A C-level callable that raises: functools.partial of int over "x".
    import functools
    return functools.partial(int, "x")


class Types(unittest.TestCase):

    def test_add_type(self):
        module = types.ModuleType("m")
        probe.add_type(module)
        self.assertEqual("_korvex_runtime_probe.ProbeType", module.ProbeType.__module__ + "." +
                         module.ProbeType.__name__)

    def test_add_type_failure_drops_its_reference(self):
        before, _ = probe.type_refcount()
        with self.assertRaises(ImportError) as caught:
            probe.add_type(object())
        after, ready = probe.type_refcount()
        self.assertEqual(before, after)
        self.assertTrue(ready)
        self.assertRegex(caught.exception.args[0], r"^Type initialization internal error \(-1014\) "
                         r"<.*,_korvex_runtime_probe\.ProbeType>$")

    def test_import_type(self):
        self.assertIs(Outer_type(), probe.import_type("korvex_testing", "Outer"))
        self.assertEqual(1, probe.import_type("korvex_testing", "Outer").not_a_type)
        self.assertIs(Outer_type().Inner, probe.import_type("korvex_testing", "Outer", "Inner"))
        self.assertIs(Outer_type().Inner.Deep,
                      probe.import_type("korvex_testing", "Outer", "Inner", "Deep"))

    def test_import_type_errors(self):
        cases = [
            (("no_such_module_here", "X"), ImportError,
             "Unable to import the specified module no_such_module_here. The module not found or "
             "errors occurred while initializing it.", ImportError),
            (("korvex_testing", "Missing"), ImportError,
             "Unable to import the specified type Missing from the module korvex_testing. The "
             "type not found or errors occurred while initializing it.", AttributeError),
            (("builtins", "ex:len"), TypeError,
             "Attribute must be type object, not 'builtin_function_or_method'", None),
            (("korvex_testing", "Outer", "Missing"), ImportError,
             "Outer does not contain nested type Missing", AttributeError),
            (("korvex_testing", "Outer", "not_a_type"), TypeError,
             "Attribute must be type object, not 'int'", None),
        ]
        for args, kind, text, cause in cases:
            with self.subTest(args):
                with self.assertRaises(kind) as caught:
                    probe.import_type(*args)
                self.assertEqual((text,), caught.exception.args)
                if cause is None:
                    self.assertIsNone(caught.exception.__cause__)
                else:
                    self.assertIsInstance(caught.exception.__cause__, cause)


def Outer_type():
    import korvex_testing
    return korvex_testing.Outer


class OwnedReferenceHolder(unittest.TestCase):

    def test_releases_only_what_was_not_handed_over(self):
        a, b = object(), object()
        for handed_over in range(3):
            with self.subTest(handed_over=handed_over):
                before = (sys.getrefcount(a), sys.getrefcount(b))
                self.assertEqual([a, b][:handed_over], probe.obj_stack(handed_over, a, b))
                self.assertEqual(before, (sys.getrefcount(a), sys.getrefcount(b)))


if __name__ == "__main__":
    unittest.main()
