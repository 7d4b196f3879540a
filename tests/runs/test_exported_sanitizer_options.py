"""A test run of a sanitizer build keeps the sanitizer options its suites
rely on, whatever the shell exports: the build's CTest runs the suites that
need a too large allocation to answer null, and the one that needs a
sanitizer report to end the process, under exported options that would
change both, and each run passes in full."""

import re
import unittest

from scratch_ctest import ScratchCTestCase, newest_suites

SUITES = newest_suites("generic_collections", "list_wrappers", "sanitizer_options")
SELECTED = "^(%s)$" % "|".join(re.escape(name) for name in SUITES)


class ExportedSanitizerOptions(ScratchCTestCase):
    DROPPED = ("ASAN_OPTIONS", "UBSAN_OPTIONS")

    def test_each_run_passes_in_full_whatever_the_shell_exports(self):
        self.assertEqual(sorted(SUITES), sorted(self.listed(SELECTED)))
        rows = [("leak detection off", {"ASAN_OPTIONS": "detect_leaks=0"}),
                ("a too large allocation ends the process",
                 {"ASAN_OPTIONS": "detect_leaks=0:allocator_may_return_null=0"}),
                ("a report ends the process with status 0",
                 {"ASAN_OPTIONS": "abort_on_error=0:exitcode=0", "UBSAN_OPTIONS": "exitcode=0"})]
        for name, exported in rows:
            with self.subTest(name):
                self.assertPassedInFull(SELECTED, exported, SUITES)


if __name__ == "__main__":
    unittest.main()
