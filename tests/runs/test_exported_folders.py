"""A test run of a build uses that build's own stand-in, whatever the shell
exports: the build's CTest runs a few of its suites and host units with the
runtime and assembly folders exported, naming no runtime, or naming another
build's stand-in (a copy of this build's folders elsewhere), or with host
tracing exported, and each run passes in full.

The CTest run here writes its own files (Testing/) in a scratch folder whose
test file names the build's tests, not in the build tree, which the CTest
that runs this suite writes in at the same time."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

BUILD = os.environ["KORVEX_BUILD_DIR"]
CTEST = os.environ["KORVEX_CTEST"]
NEWEST = os.environ["KORVEX_PY_NEWEST"]
STANDIN = os.path.join(BUILD, "standin")
# The suites of the newest interpreter that run, and the host units that start
# the host (none where the build has no units).
SUITES = ["py%s.%s" % (NEWEST, suite) for suite in ("version", "dom", "canvas", "startup", "readme")]
SELECTED = "^(%s|unit\\.HostStart\\..*)$" % "|".join(re.escape(name) for name in SUITES)
# What the shell may export that names the platform.
PLATFORM_VARIABLES = ("NETCORE_WRAPPER_NETCORE_DIR_korvex", "NETCORE_WRAPPER_ASSEMBLY_DIR_korvex",
                      "COREHOST_TRACE")


class ExportedFolders(unittest.TestCase):

    def setUp(self):
        scratch = tempfile.TemporaryDirectory(prefix="korvex_runs_")
        self.addCleanup(scratch.cleanup)
        self.scratch = scratch.name
        self.runs = os.path.join(self.scratch, "runs")
        os.mkdir(self.runs)
        with open(os.path.join(self.runs, "CTestTestfile.cmake"), "w") as f:
            f.write('subdirs("%s")\n' % os.path.join(BUILD, "tests"))

    def ctest(self, exported, *args):
        env = {k: v for k, v in os.environ.items() if k not in PLATFORM_VARIABLES}
        env.update(exported)
        return subprocess.run([CTEST, "-R", SELECTED] + list(args), cwd=self.runs, env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              universal_newlines=True, timeout=1200)

    def other_standin(self):
        """Another build's stand-in: this build's folders copied elsewhere, so
        that the runtime loaded from them is not the one this build's
        control interface drives."""
        other = os.path.join(self.scratch, "other", "standin")
        for folder in ("runtime", "assemblies"):
            shutil.copytree(os.path.join(STANDIN, folder), os.path.join(other, folder))
        return other

    def test_each_run_passes_in_full_whatever_the_shell_exports(self):
        listed = self.ctest({}, "-N")
        self.assertEqual(0, listed.returncode, listed.stdout)
        names = re.findall(r"Test +#\d+: (\S+)", listed.stdout)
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
                run = self.ctest(exported, "--output-on-failure")
                passed = re.findall(r"Test +#\d+: (\S+) \.+ +Passed ", run.stdout)
                self.assertEqual((0, sorted(names)), (run.returncode, sorted(passed)),
                                 "%s\n...\n%s" % (run.stdout[:6000], run.stdout[-3000:]))


if __name__ == "__main__":
    unittest.main()
