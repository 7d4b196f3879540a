"""A test that runs some of the build's tests through a CTest of its own,
under a shell that exports chosen variables.

That CTest writes its own files (Testing/) in a scratch folder whose test
file names the build's tests, not in the build tree, which the CTest that
runs this suite writes in at the same time."""

import os
import re
import subprocess
import tempfile
import unittest

BUILD = os.environ["KORVEX_BUILD_DIR"]
CTEST = os.environ["KORVEX_CTEST"]
NEWEST = os.environ["KORVEX_PY_NEWEST"]


def newest_suites(*suites):
    """The tests of the newest interpreter's suites."""
    return ["py%s.%s" % (NEWEST, suite) for suite in suites]


class ScratchCTestCase(unittest.TestCase):
    # The variables of the shell that each run leaves out, unless it exports
    # them itself.
    DROPPED = ()

    def setUp(self):
        scratch = tempfile.TemporaryDirectory(prefix="korvex_runs_")
        self.addCleanup(scratch.cleanup)
        self.scratch = scratch.name
        self.runs = os.path.join(self.scratch, "runs")
        os.mkdir(self.runs)
        with open(os.path.join(self.runs, "CTestTestfile.cmake"), "w") as f:
            f.write('subdirs("%s")\n' % os.path.join(BUILD, "tests"))

    def ctest(self, selected, exported, *args):
        """CTest over the tests that the regular expression selects, in a
        shell that exports `exported`."""
        env = {k: v for k, v in os.environ.items() if k not in self.DROPPED}
        env.update(exported)
        return subprocess.run([CTEST, "-R", selected] + list(args), cwd=self.runs, env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              universal_newlines=True, timeout=1200)

    def listed(self, selected):
        """The names of the tests that the regular expression selects."""
        run = self.ctest(selected, {}, "-N")
        self.assertEqual(0, run.returncode, run.stdout)
        return re.findall(r"Test +#\d+: (\S+)", run.stdout)

    def assertPassedInFull(self, selected, exported, names):
        run = self.ctest(selected, exported, "--output-on-failure")
        passed = re.findall(r"Test +#\d+: (\S+) \.+ +Passed ", run.stdout)
        self.assertEqual((0, sorted(names)), (run.returncode, sorted(passed)),
                         "%s\n...\n%s" % (run.stdout[:6000], run.stdout[-3000:]))
