"""tools/example, tools/build and tools/check as a user calls them: the
example's name or path, what is refused before anything is built, and
where the build's output goes. Each runs in a copy of the scripts with a
few examples and a `cmake` that only records how it was called, so that
nothing is built."""

import os
import pty
import shutil
import subprocess
import sys
import sysconfig
import tempfile
import threading
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPTS = ("example", "build", "check", "jobs")

# Records its arguments, one call a line, and prints as a build would.
FAKE_CMAKE = """\
#!/bin/sh
echo "$*" >> "$FAKE_CMAKE_LOG"
echo "cmake's own output"
"""
# For tools/check: a configure makes the tree and its cache; a build of the
# tree named by FAKE_FAIL_BUILD fails.
CHECK_CMAKE = """\
#!/bin/sh
echo "$*" >> "$FAKE_CMAKE_LOG"
if [ "$1" = -S ]; then
  mkdir -p "$4"
  echo "KORVEX_PY_NEWEST_EXE:INTERNAL=/fake/python3.13" > "$4/CMakeCache.txt"
  echo "cmake's own output, configuring $4"
else
  i=0
  while [ $i -lt 200 ]; do
    i=$((i + 1))
    echo "[$i/200] cmake's own output, building"
    if [ $i -eq 100 ] && [ -n "${FAKE_PAUSE:-}" ]; then sleep "$FAKE_PAUSE"; fi
  done
  if [ "$(basename "$2")" = "${FAKE_FAIL_BUILD:-}" ]; then
    echo "error: the compiler stopped in $2"
    exit 1
  fi
fi
"""
# Runs 300 passing tests, and one that fails in the tree named by
# FAKE_FAIL_TESTS, printing as CTest does with --output-on-failure.
FAKE_CTEST = """\
#!/bin/sh
tree=$(basename "$PWD")
echo "ctest $* in $tree" >> "$FAKE_CMAKE_LOG"
echo "Test project $PWD"
i=0
while [ $i -lt 300 ]; do
  i=$((i + 1))
  echo "    Start $i: py3.13.suite$i"
  echo "$i/301 Test #$i: py3.13.suite$i ..........   Passed    0.01 sec"
  if [ $i -eq 150 ] && [ -n "${FAKE_PAUSE:-}" ]; then sleep "$FAKE_PAUSE"; fi
done
echo "    Start 301: py3.13.last"
if [ "$tree" = "${FAKE_FAIL_TESTS:-}" ]; then
  echo "301/301 Test #301: py3.13.last ..........***Failed    0.02 sec"
  echo "AssertionError: what broke in $tree"
  echo
  echo "99% tests passed, 1 tests failed out of 301"
  echo
  echo "Total Test time (real) =   3.00 sec"
  echo
  echo "The following tests FAILED:"
  printf '\t301 - py3.13.last (Failed)\n'
  echo "Errors while running CTest"
  exit 8
fi
echo "301/301 Test #301: py3.13.last ..........   Passed    0.02 sec"
echo
echo "100% tests passed, 0 tests failed out of 301"
echo
echo "Total Test time (real) =   3.00 sec"
"""
# The example build's launcher: says which script it was given.
FAKE_LAUNCHER = """\
#!/bin/sh
echo "ran $*"
"""


class Tools(unittest.TestCase):

    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.top = os.path.realpath(tmp.name)
        os.mkdir(os.path.join(self.top, "tools"))
        for name in SCRIPTS:
            shutil.copy2(os.path.join(TOP, "tools", name), os.path.join(self.top, "tools", name))
        self.examples = os.path.join(self.top, "examples")
        os.mkdir(self.examples)
        for name in ("first_steps.py", "urls_and_buffers.py"):
            with open(os.path.join(self.examples, name), "w") as f:
                f.write("print('an example')\n")
        self.bin = os.path.join(self.top, "fake-bin")
        self.executable(os.path.join(self.bin, "cmake"), FAKE_CMAKE)
        self.log = os.path.join(self.top, "cmake.log")

    @staticmethod
    def executable(path, text):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o755)

    def tool_env(self, jobs=None, extra_env=None):
        """The environment a tool runs in: the fakes first on PATH, and the
        job count given, if any."""
        env = dict(os.environ, PATH=self.bin + os.pathsep + os.environ["PATH"],
                   FAKE_CMAKE_LOG=self.log, **(extra_env or {}))
        env.pop("KORVEX_JOBS", None)
        if jobs is not None:
            env["KORVEX_JOBS"] = jobs
        return env

    def run_tool(self, *args, cwd=None, jobs=None, tool="example", extra_env=None):
        env = self.tool_env(jobs, extra_env)
        return subprocess.run([os.path.join(self.top, "tools", tool)] + list(args),
                              cwd=cwd or self.top, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, universal_newlines=True, timeout=60)

    def cmake_calls(self):
        try:
            with open(self.log) as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def built_nothing(self):
        self.assertEqual([], self.cmake_calls())
        self.assertEqual(["examples", "fake-bin", "tools"], sorted(os.listdir(self.top)))

    def test_an_example_by_name_or_path(self):
        self.executable(os.path.join(self.top, "build-example", "bin", "python"), FAKE_LAUNCHER)
        script = os.path.join(self.examples, "urls_and_buffers.py")
        rows = [("the name", ["urls_and_buffers"], None),
                ("the name with .py", ["urls_and_buffers.py"], None),
                ("examples/NAME.py", ["examples/urls_and_buffers.py"], None),
                ("examples/NAME.py from inside examples/", ["examples/urls_and_buffers.py"], "examples"),
                ("examples/NAME", ["examples/urls_and_buffers"], None),
                ("./examples/NAME.py", ["./examples/urls_and_buffers.py"], None),
                ("./NAME.py from inside examples/", ["./urls_and_buffers.py"], "examples"),
                ("the absolute path", [script], None),
                ("the absolute path from elsewhere", [script], "fake-bin"),
                ("a path through ..", ["../examples/urls_and_buffers.py"], "tools")]
        for name, args, cwd in rows:
            with self.subTest(name):
                proc = self.run_tool(*args, cwd=os.path.join(self.top, cwd) if cwd else None)
                self.assertEqual(0, proc.returncode, proc.stderr)
                # stdout holds only what the example printed; the build's output is on stderr.
                self.assertEqual("ran %s\n" % script, proc.stdout)
                self.assertIn("cmake's own output", proc.stderr)
        proc = self.run_tool()
        self.assertEqual("ran %s\n" % os.path.join(self.examples, "first_steps.py"), proc.stdout)

    def test_the_example_build_leaves_the_tests_out(self):
        self.executable(os.path.join(self.top, "build-example", "bin", "python"), FAKE_LAUNCHER)
        proc = self.run_tool("first_steps", jobs="3")
        self.assertEqual(0, proc.returncode, proc.stderr)
        configure, build = self.cmake_calls()
        self.assertIn("-B %s/build-example" % self.top, configure)
        self.assertIn("-DKORVEX_NEWEST_ONLY=ON -DKORVEX_TESTS=OFF", configure)
        self.assertEqual("--build %s/build-example -j 3" % self.top, build)

    def test_refused_before_any_build(self):
        elsewhere = os.path.join(self.top, "fake-bin", "mine.py")
        with open(elsewhere, "w") as f:
            f.write("print('not an example')\n")
        usage = "(usage: tools/example [NAME | PATH], an example of examples/)"
        no_such = ("tools/example: no example examples/nonesuch.py; the examples: "
                   "first_steps urls_and_buffers")
        rows = [("an unknown name", ["nonesuch"], None, no_such),
                ("an unknown name with .py", ["nonesuch.py"], None, no_such),
                ("two names", ["first_steps", "urls_and_buffers"], None,
                 "tools/example: one example at a time, not 2 arguments " + usage),
                ("an extra argument", ["first_steps", "--verbose"], None,
                 "tools/example: one example at a time, not 2 arguments " + usage),
                ("a script outside examples/", [elsewhere], None,
                 "tools/example: %s is not an example of examples/ %s" % (elsewhere, usage)),
                ("a path to no file", ["./nonesuch.py"], "examples",
                 "tools/example: ./nonesuch.py is not an example of examples/ " + usage),
                ("a path through a missing folder", ["nowhere/first_steps.py"], None,
                 "tools/example: nowhere/first_steps.py is not an example of examples/ " + usage),
                ("KORVEX_JOBS of none", ["first_steps"], "0",
                 "tools/example: KORVEX_JOBS must be a positive whole number of jobs, not '0'"),
                ("KORVEX_JOBS not a number", ["first_steps"], "many",
                 "tools/example: KORVEX_JOBS must be a positive whole number of jobs, not 'many'"),
                ("KORVEX_JOBS negative", ["first_steps"], "-2",
                 "tools/example: KORVEX_JOBS must be a positive whole number of jobs, not '-2'")]
        for name, args, jobs_or_cwd, message in rows:
            with self.subTest(name):
                in_examples = jobs_or_cwd == "examples"
                proc = self.run_tool(*args, cwd=self.examples if in_examples else None,
                                     jobs=None if in_examples else jobs_or_cwd)
                self.assertEqual((2, "", message + "\n"), (proc.returncode, proc.stdout, proc.stderr))
                self.built_nothing()

    def test_build_and_check_refuse_a_bad_job_count_in_one_line(self):
        for tool, args in (("build", [os.path.join(self.top, "build-x")]), ("check", [])):
            for jobs in ("0", "two", "1.5", " "):
                with self.subTest(tool=tool, jobs=jobs):
                    proc = self.run_tool(*args, tool=tool, jobs=jobs)
                    self.assertEqual((2, "tools/%s: KORVEX_JOBS must be a positive whole number of "
                                         "jobs, not '%s'\n" % (tool, jobs)),
                                     (proc.returncode, proc.stderr))
                    self.built_nothing()

    def fake_check_tools(self):
        """The cmake and ctest that tools/check meets."""
        self.executable(os.path.join(self.bin, "cmake"), CHECK_CMAKE)
        self.executable(os.path.join(self.bin, "ctest"), FAKE_CTEST)

    def run_check(self, fail_build="", fail_tests=""):
        """Runs tools/check over the fake cmake and ctest of a check; the
        run, its stdout's lines and the calls made."""
        self.fake_check_tools()
        proc = self.run_tool(tool="check", jobs="3",
                             extra_env={"FAKE_FAIL_BUILD": fail_build, "FAKE_FAIL_TESTS": fail_tests})
        return proc, proc.stdout.splitlines(), self.cmake_calls()

    def run_check_on_a_terminal(self, **extra):
        """Runs tools/check with its stderr on a terminal (stdout still a
        pipe); its status, stdout and what the terminal got."""
        self.fake_check_tools()
        env = self.tool_env("3", extra)
        master, slave = pty.openpty()
        try:
            proc = subprocess.Popen([os.path.join(self.top, "tools", "check")], cwd=self.top,
                                    env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                    stderr=slave)
        finally:
            os.close(slave)
        shown = []

        def read_terminal():
            while True:
                try:
                    chunk = os.read(master, 4096)
                except OSError:  # the terminal's other end is closed
                    return
                if not chunk:
                    return
                shown.append(chunk)

        reader = threading.Thread(target=read_terminal)
        reader.start()
        try:
            out = proc.communicate(timeout=120)[0].decode()
        finally:
            reader.join(timeout=30)
            os.close(master)
        return proc.returncode, out, b"".join(shown).decode()

    def log_of(self, tree, name):
        with open(os.path.join(self.top, tree, name)) as f:
            return f.read()

    def test_check_says_each_phase_in_one_line_and_ends_with_the_counts(self):
        proc, lines, calls = self.run_check()
        self.assertEqual((0, ""), (proc.returncode, proc.stderr))
        phases, closing = lines[:-2], lines[-2:]
        self.assertEqual(4, len(phases), lines[:8])
        for line, (what, log) in zip(phases, [("building build/", "build/check-build.log"),
                                              ("testing build/", "build/check-test.log"),
                                              ("sanitizer build build-asan/", "build-asan/check-build.log"),
                                              ("testing the sanitizer build", "build-asan/check-test.log")]):
            self.assertIn(what, line)
            self.assertIn(log, line)
        self.assertEqual(["build/: 100% tests passed, 0 tests failed out of 301",
                          "build-asan/: 100% tests passed, 0 tests failed out of 301"], closing)
        # The tools' own output is in the logs, whole, and nowhere else.
        for tree in ("build", "build-asan"):
            with self.subTest(tree):
                built = self.log_of(tree, "check-build.log")
                self.assertIn("cmake's own output, configuring %s/%s" % (self.top, tree), built)
                self.assertIn("[200/200] cmake's own output, building", built)
                tested = self.log_of(tree, "check-test.log")
                self.assertEqual(301, tested.count(" Passed "))
                self.assertIn("Total Test time", tested)
        self.assertNotIn("own output", proc.stdout)
        self.assertNotIn("Passed", proc.stdout)
        # The sanitizer build is for the newest interpreter of the full one,
        # and both test runs take the job count.
        configured = [c for c in calls if c.startswith("-S ")]
        self.assertEqual(2, len(configured), calls)
        self.assertIn("-B %s/build-asan" % self.top, configured[1])
        self.assertIn("-DKORVEX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DKORVEX_PYTHONS=/fake/python3.13",
                      configured[1])
        self.assertEqual(["ctest --output-on-failure -j 3 in build",
                          "ctest --output-on-failure -j 3 in build-asan"],
                         [c for c in calls if c.startswith("ctest")])

    def test_check_shows_its_progress_on_a_terminal(self):
        # The build pauses at step 100 and the tests after test 150, for
        # longer than the line waits between updates.
        build, asan = "  building build/: ", "  building build-asan/: "
        tests, asan_tests = "  testing build/: ", "  testing build-asan/: "
        passing = [(build, "step 100 of 200", "step 200 of 200"),
                   (tests, "150 of 301 tests done, 0 failed", "301 of 301 tests done, 0 failed"),
                   (asan, "step 100 of 200", "step 200 of 200"),
                   (asan_tests, "150 of 301 tests done, 0 failed", "301 of 301 tests done, 0 failed")]
        rows = [("all passing", {}, 0, passing),
                ("a test failing", {"FAKE_FAIL_TESTS": "build"}, 8,
                 passing[:1] + [(tests, "150 of 301 tests done, 0 failed",
                                 "301 of 301 tests done, 1 failed")])]
        for name, fault, status, phases in rows:
            with self.subTest(name):
                for tree in ("build", "build-asan"):
                    shutil.rmtree(os.path.join(self.top, tree), ignore_errors=True)
                returncode, out, terminal = self.run_check_on_a_terminal(FAKE_PAUSE="2", **fault)
                self.assertEqual(status, returncode, terminal)
                # stdout keeps its phase lines alone.
                self.assertNotIn("\r", out)
                self.assertEqual(len(phases) + (2 if status == 0 else 1), len(out.splitlines()), out)
                # A phase's updates rewrite one line; the last stays.
                terminal = terminal.replace("\r\n", "\n").replace("\x1b[K", "")
                shown = [line.split("\r")[1:] for line in terminal.split("\n") if line.startswith("\r")]
                self.assertEqual(len(phases), len(shown), terminal)
                for updates, (label, between, last) in zip(shown, phases):
                    self.assertTrue(all(u.startswith(label) for u in updates), updates)
                    self.assertIn(label + between, updates)
                    self.assertEqual(label + last, updates[-1])
                if status:
                    self.assertIn("AssertionError: what broke in build", terminal)

    def test_check_shows_what_failed_and_stops(self):
        passed = "build/: 100% tests passed, 0 tests failed out of 301"
        rows = [("the full build", dict(fail_build="build"),
                 ["build/: not tested, its build failed"], "error: the compiler stopped in"),
                ("the full build's tests", dict(fail_tests="build"),
                 ["build/: 99% tests passed, 1 tests failed out of 301"], "AssertionError: what broke in build"),
                ("the sanitizer build", dict(fail_build="build-asan"),
                 [passed, "build-asan/: not tested, its build failed"], "error: the compiler stopped in"),
                ("the sanitizer build's tests", dict(fail_tests="build-asan"),
                 [passed, "build-asan/: 99% tests passed, 1 tests failed out of 301"],
                 "AssertionError: what broke in build-asan")]
        for name, fault, closing, shown in rows:
            with self.subTest(name):
                for tree in ("build", "build-asan"):
                    shutil.rmtree(os.path.join(self.top, tree), ignore_errors=True)
                if os.path.exists(self.log):
                    os.remove(self.log)
                proc, lines, calls = self.run_check(**fault)
                self.assertNotEqual(0, proc.returncode)
                self.assertEqual(closing, lines[-len(closing):])
                self.assertIn(shown, proc.stderr)
                self.assertNotIn("own output", proc.stdout)
                if "fail_tests" in fault:
                    # The failing test with its output, and CTest's list;
                    # none of the tests that passed.
                    self.assertIn("301/301 Test #301: py3.13.last ..........***Failed", proc.stderr)
                    self.assertIn("301 - py3.13.last (Failed)", proc.stderr)
                    self.assertNotIn("Passed", proc.stderr)
                else:
                    self.assertIn("[200/200] cmake's own output, building", proc.stderr)  # the log's end
                # Nothing runs after the phase that failed.
                stopped_in = fault.get("fail_build") or fault["fail_tests"]
                if stopped_in == "build":
                    self.assertFalse([c for c in calls if "build-asan" in c], calls)
                if "fail_build" in fault:
                    self.assertNotIn("ctest --output-on-failure -j 3 in " + stopped_in, calls)

    def test_a_job_count_passes_to_the_build(self):
        for jobs, expected in (("4", "4"), ("012", "12")):
            with self.subTest(jobs=jobs):
                proc = self.run_tool(os.path.join(self.top, "build-x"), tool="build", jobs=jobs)
                self.assertEqual(0, proc.returncode, proc.stderr)
                self.assertEqual("--build %s/build-x -j %s" % (self.top, expected), self.cmake_calls()[-1])


# Interpreters that answer the configure's probe as each of them would.
FAKE_INTERPRETERS = {
    "python2.7": "2.7\n/fake/python2.7\n/usr/include/python2.7\n\nCPython",
    "pypy3.10": "3.10\n/fake/pypy3.10\n%(include)s\n.pypy310-pp73-x86_64-linux-gnu.so\nPyPy",
    "python3.9-headless": "3.9\n/fake/python3.9\n/nonexistent/include/python3.9\n.so\nCPython",
}


class InterpreterChoice(unittest.TestCase):
    """The configure's choice among the interpreters of KORVEX_PYTHONS: each
    one it leaves out is named in one line with the reason."""

    def test_each_interpreter_left_out_is_named_with_its_reason(self):
        cmake = shutil.which("cmake")
        if cmake is None:
            self.skipTest("no cmake on PATH")
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        top = os.path.realpath(tmp.name)
        include = sysconfig.get_paths()["include"]
        for name, answer in FAKE_INTERPRETERS.items():
            Tools.executable(os.path.join(top, name),
                             "#!/bin/sh\nprintf '%s\\n'\n" % (answer % {"include": include}))
        Tools.executable(os.path.join(top, "not-python"), "#!/bin/sh\nexit 1\n")
        with open(os.path.join(top, "CMakeLists.txt"), "w") as f:
            f.write("cmake_minimum_required(VERSION 3.20)\nproject(choice NONE)\n"
                    "include(%s)\n" % os.path.join(TOP, "cmake", "KorvexPythons.cmake"))
        this = sys.executable
        version = "%d.%d" % sys.version_info[:2]
        given = ["/nonexistent/python3", this] + [os.path.join(top, n) for n in sorted(FAKE_INTERPRETERS)] \
            + [os.path.join(top, "not-python"), this]
        proc = subprocess.run([cmake, "-S", top, "-B", os.path.join(top, "build"),
                               "-DKORVEX_PYTHONS=" + ";".join(given)],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              universal_newlines=True, timeout=120)
        self.assertEqual(0, proc.returncode, proc.stdout)
        out = "-- korvex: leaving out %s of KORVEX_PYTHONS: "
        self.assertEqual(
            [out % "/nonexistent/python3" + "not found",
             out % os.path.join(top, "pypy3.10") + "PyPy 3.10, not CPython 3.6-3.13",
             out % os.path.join(top, "python2.7") + "CPython 2.7, not CPython 3.6-3.13",
             out % os.path.join(top, "python3.9-headless")
             + "CPython 3.9 without its development headers (no /nonexistent/include/python3.9/Python.h)",
             out % os.path.join(top, "not-python") + "not CPython 3.6-3.13 (it does not run the probe)",
             out % this + "CPython %s is already taken, from %s" % (version, this),
             "-- korvex: CPython %s: %s" % (version, this)],
            [line for line in proc.stdout.splitlines() if line.startswith("-- korvex:")])


if __name__ == "__main__":
    unittest.main()
