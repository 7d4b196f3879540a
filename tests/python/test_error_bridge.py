"""Errors across the boundary: .NET exceptions become RuntimeError, and a
Python error inside a callback reaches .NET as text and comes back."""

import unittest

import _korvex_runtime_probe as probe
from korvex_testing import run_python, standin


class DotNetExceptions(unittest.TestCase):

    def test_exception_texts(self):
        lib = standin().lib
        for kind, message, expected in [
                (b"System.ArgumentException", b"bad value", "Proxy error(System.ArgumentException): bad value"),
                (None, b"no type", "Proxy error(<unknown>): no type"),
                (b"System.Exception", None, "Proxy error(System.Exception): <unknown>"),
                (b"System.Exception", "caf\u00e9 \u20ac".encode(), "Proxy error(System.Exception): caf\u00e9 \u20ac")]:
            with self.subTest(expected):
                with self.assertRaises(RuntimeError) as caught:
                    lib.kxs_raise_now(kind, message)
                self.assertEqual((expected,), caught.exception.args)

    def test_python_error_in_a_callback_crosses_as_text_and_comes_back(self):
        # An int beyond 64 bits makes the integer read entry fail with
        # TypeError; .NET takes it as text and raises its own exception with it.
        standin()
        with self.assertRaises(RuntimeError) as caught:
            probe.echo("variant", 2 ** 64)
        text = caught.exception.args[0]
        self.assertTrue(text.startswith("Proxy error(System.Exception): TypeError: "), text)
        self.assertTrue(text.endswith("\n"), text)
        self.assertIsNone(caught.exception.__context__)

    def test_builders_take_unpaired_surrogates(self):
        # .NET strings may hold them: both builders decode them as surrogate
        # code points, and nothing is reported.
        self.assertEqual("A\ud800", standin().build_string([0x41, 0xD800]))
        proc = run_python(
            "import ctypes, korvex_testing as t\n"
            "r = t.standin().build_unraisable_string([0xDC00, 0xD800, 0xD83D, 0xDE00])\n"
            "print('result', ascii(ctypes.cast(r, ctypes.py_object).value))\n")
        self.assertEqual(0, proc.returncode, proc.stderr)
        self.assertIn("result '\\udc00\\ud800\\U0001f600'", proc.stdout)
        self.assertNotIn("Exception ignored", proc.stderr)


class Builders(unittest.TestCase):

    def test_string_builder(self):
        for text in ["", "plain", "\ufeffbom kept", "caf\u00e9 \u20ac \U0001F600"]:
            with self.subTest(text=text):
                self.assertEqual(text, standin().build_string(text))

    def test_bytes_builder_makes_a_bytearray(self):
        for data in [b"", b"\x00\x01\xff"]:
            result = standin().lib.kxs_build_bytes(data, len(data))
            self.assertIs(bytearray, type(result))
            self.assertEqual(data, result)

    def test_native_utf16_buffer(self):
        for text in ["", "h\u00e9llo \u20ac \U0001F600"]:
            self.assertEqual(text, standin().lib.kxs_u16_roundtrip(text.encode()).decode())

    def test_object_callbacks(self):
        self.assertIsNone(standin().lib.kxs_py_none())


if __name__ == "__main__":
    unittest.main()
