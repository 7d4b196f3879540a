"""The sanitizer options of the build's launcher. Outside a test run it keeps
what the shell exports, and sets its own only where the shell sets none. In
a test run the options the suites rely on hold over what the shell exports,
which is otherwise kept: a too large allocation answers null (a
MemoryError), and a sanitizer report ends the process, so that its suite
fails. A build without the sanitizers leaves the options alone."""

import os
import subprocess
import unittest

from fuzz_guard import function_types_checked, sanitizer_run
from korvex_testing import LAUNCHER

SANITIZER_VARIABLES = ("ASAN_OPTIONS", "UBSAN_OPTIONS")
SHOW = "import os; print(repr(os.environ.get('ASAN_OPTIONS')), repr(os.environ.get('UBSAN_OPTIONS')))"
# Reads a block of the C library's heap after freeing it: the sanitizer's
# memcpy sees the access.
USE_AFTER_FREE = """
import ctypes
libc = ctypes.CDLL(None)
libc.malloc.restype = ctypes.c_void_p
libc.free.argtypes = [ctypes.c_void_p]
block = libc.malloc(16)
libc.free(block)
ctypes.string_at(block, 8)
print("read a freed block")
"""
# Calls a function through a pointer of another function type.
MISTYPED_CALL = """
import _korvex_runtime_probe as probe
probe.mistyped_call()
print("called through a mistyped pointer")
"""
TOO_LARGE = """
try:
    bytearray(1 << 62)
except MemoryError:
    print("MemoryError")
"""


def launched(code, test_run, **exported):
    """Runs code under the launcher, from a shell that exports the given
    sanitizer options (None: unset) and, where test_run, as CTest does."""
    env = {k: v for k, v in os.environ.items()
           if k not in SANITIZER_VARIABLES + ("KORVEX_TEST_RUN", "LD_PRELOAD")}
    env.update({k: v for k, v in exported.items() if v is not None})
    if test_run:
        env["KORVEX_TEST_RUN"] = "1"
    return subprocess.run([LAUNCHER, "-c", code], env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, universal_newlines=True, timeout=120)


def shown(test_run, **exported):
    proc = launched(SHOW, test_run, **exported)
    if proc.returncode != 0:
        raise AssertionError(proc.stderr)
    return proc.stdout.strip()


class SanitizerOptions(unittest.TestCase):

    @unittest.skipIf(sanitizer_run(), "a sanitizer build sets the options")
    def test_a_build_without_the_sanitizers_leaves_them_alone(self):
        for test_run in (False, True):
            for exported in ({}, {"ASAN_OPTIONS": "verbosity=0", "UBSAN_OPTIONS": ""}):
                with self.subTest(test_run=test_run, exported=exported):
                    self.assertEqual("%r %r" % (exported.get("ASAN_OPTIONS"), exported.get("UBSAN_OPTIONS")),
                                     shown(test_run, **exported))

    @unittest.skipUnless(sanitizer_run(), "a build without the sanitizers sets no options")
    def test_what_the_launcher_hands_on(self):
        own_asan = "detect_leaks=0:abort_on_error=1:allocator_may_return_null=1"
        own_ubsan = "print_stacktrace=1:halt_on_error=1"
        needed_asan = ":halt_on_error=1:abort_on_error=1:allocator_may_return_null=1"
        needed_ubsan = ":halt_on_error=1:abort_on_error=1"
        rows = [
            # Outside a test run: the shell's values as they are, the
            # launcher's where the shell sets none.
            (False, {}, (own_asan, own_ubsan)),
            (False, {"ASAN_OPTIONS": "detect_leaks=0"}, ("detect_leaks=0", own_ubsan)),
            (False, {"ASAN_OPTIONS": "detect_leaks=0:allocator_may_return_null=0",
                     "UBSAN_OPTIONS": "verbosity=1"},
             ("detect_leaks=0:allocator_may_return_null=0", "verbosity=1")),
            # In a test run: leaks unreported unless the shell asks, then the
            # shell's options, then the needed ones, which are read last.
            (True, {}, ("detect_leaks=0" + needed_asan, "print_stacktrace=1" + needed_ubsan)),
            (True, {"ASAN_OPTIONS": "detect_leaks=0"},
             ("detect_leaks=0:detect_leaks=0" + needed_asan, "print_stacktrace=1" + needed_ubsan)),
            (True, {"ASAN_OPTIONS": "allocator_may_return_null=0:abort_on_error=0",
                    "UBSAN_OPTIONS": "halt_on_error=0"},
             ("detect_leaks=0:allocator_may_return_null=0:abort_on_error=0" + needed_asan,
              "print_stacktrace=1:halt_on_error=0" + needed_ubsan)),
            (True, {"ASAN_OPTIONS": "", "UBSAN_OPTIONS": ""},
             ("detect_leaks=0" + needed_asan, "print_stacktrace=1" + needed_ubsan)),
        ]
        for test_run, exported, (asan, ubsan) in rows:
            with self.subTest(test_run=test_run, exported=exported):
                self.assertEqual("%r %r" % (asan, ubsan), shown(test_run, **exported))

    @unittest.skipUnless(sanitizer_run(), "a build without the sanitizers reports nothing")
    def test_in_a_test_run_what_the_suites_rely_on_holds(self):
        # Each pair shows what the shell's options do alone, then in a test run.
        big = "allocator_may_return_null=0"
        alone = launched(TOO_LARGE, False, ASAN_OPTIONS=big, PYTHONMALLOC="malloc")
        self.assertIn("AddressSanitizer: requested allocation size", alone.stderr)
        self.assertNotEqual(0, alone.returncode)
        proc = launched(TOO_LARGE, True, ASAN_OPTIONS=big, PYTHONMALLOC="malloc")
        self.assertEqual((0, "MemoryError\n"), (proc.returncode, proc.stdout), proc.stderr)

        # A report that ends the process with status 0 would pass its suite.
        quiet = "abort_on_error=0:exitcode=0"
        alone = launched(USE_AFTER_FREE, False, ASAN_OPTIONS=quiet)
        self.assertIn("ERROR: AddressSanitizer: heap-use-after-free", alone.stderr)
        self.assertEqual(0, alone.returncode)
        proc = launched(USE_AFTER_FREE, True, ASAN_OPTIONS=quiet)
        self.assertIn("ERROR: AddressSanitizer: heap-use-after-free", proc.stderr)
        self.assertNotEqual(0, proc.returncode)
        self.assertNotIn("read a freed block", proc.stdout)

    @unittest.skipUnless(function_types_checked(), "only Clang's sanitizer checks function types")
    def test_a_call_through_a_pointer_of_another_function_type_ends_the_process(self):
        for exported in ({}, {"UBSAN_OPTIONS": "halt_on_error=0"}):
            with self.subTest(exported=exported):
                proc = launched(MISTYPED_CALL, True, **exported)
                self.assertIn("through pointer to incorrect function type", proc.stderr)
                self.assertNotEqual(0, proc.returncode)
                self.assertNotIn("called through", proc.stdout)


if __name__ == "__main__":
    unittest.main()
