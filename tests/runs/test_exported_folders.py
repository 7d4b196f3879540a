"""A test run of a build uses that build's own stand-in, whatever the shell
exports: the build's CTest runs a few of its suites and host units with the
runtime and assembly folders exported, naming no runtime, or naming another
build's stand-in (a copy of this build's folders elsewhere), or with host
tracing exported, and each run passes in full."""

import os
import re
import shutil
import unittest

from scratch_ctest import BUILD, ScratchCTestCase, newest_suites

STANDIN = os.path.join(BUILD, "standin")
# The suites of the newest interpreter that run, and the host units that start
# the host (none where the build has no units).
SUITES = newest_suites("version", "dom", "canvas", "startup", "readme")
SELECTED = "^(%s|unit\\.HostStart\\..*)$" % "|".join(re.escape(name) for name in SUITES)


class ExportedFolders(ScratchCTestCase):
    # What the shell may export that names the platform.
    DROPPED = ("NETCORE_WRAPPER_NETCORE_DIR_korvex", "NETCORE_WRAPPER_ASSEMBLY_DIR_korvex",
               "COREHOST_TRACE")

    def other_standin(self):
        """Another build's stand-in: this build's folders copied elsewhere, so
        that the runtime loaded from them is not the one this build's
        control interface drives."""
        other = os.path.join(self.scratch, "other", "standin")
        for folder in ("runtime", "assemblies"):
            shutil.copytree(os.path.join(STANDIN, folder), os.path.join(other, folder))
        return other

    def test_each_run_passes_in_full_whatever_the_shell_exports(self):
        names = self.listed(SELECTED)
        self.assertEqual(sorted(SUITES), sorted(n for n in names if n in SUITES))
        other = self.other_standin()
        rows = [("folders that name no runtime",
                 {"NETCORE_WRAPPER_NETCORE_DIR_korvex": "/nonexistent",
                  "NETCORE_WRAPPER_ASSEMBLY_DIR_korvex": "/nonexistent"}),
                ("another build's stand-in",
                 {"NETCORE_WRAPPER_NETCORE_DIR_korvex": os.path.join(other, "runtime"),
                  "NETCORE_WRAPPER_ASSEMBLY_DIR_korvex": os.path.join(other, "assemblies")}),
                ("host tracing", {"COREHOST_TRACE": "1"})]
        for name, exported in rows:
            with self.subTest(name):
                self.assertPassedInFull(SELECTED, exported, names)


if __name__ == "__main__":
    unittest.main()
