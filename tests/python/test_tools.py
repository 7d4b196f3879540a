"""tools/example, tools/build and tools/check as a user calls them: the
example's name or path, what is refused before anything is built, and
where the build's output goes. Each runs in a copy of the scripts with a
few examples and a `cmake` that only records how it was called, so that
nothing is built."""

import os
import shutil
import subprocess
import tempfile
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPTS = ("example", "build", "check", "jobs")

# Records its arguments, one call a line, and prints as a build would.
FAKE_CMAKE = """\
#!/bin/sh
echo "$*" >> "$FAKE_CMAKE_LOG"
echo "cmake's own output"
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

    def run_tool(self, *args, cwd=None, jobs=None, tool="example"):
        env = dict(os.environ, PATH=self.bin + os.pathsep + os.environ["PATH"],
                   FAKE_CMAKE_LOG=self.log)
        env.pop("KORVEX_JOBS", None)
        if jobs is not None:
            env["KORVEX_JOBS"] = jobs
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

    def test_a_job_count_passes_to_the_build(self):
        for jobs, expected in (("4", "4"), ("012", "12")):
            with self.subTest(jobs=jobs):
                proc = self.run_tool(os.path.join(self.top, "build-x"), tool="build", jobs=jobs)
                self.assertEqual(0, proc.returncode, proc.stderr)
                self.assertEqual("--build %s/build-x -j %s" % (self.top, expected), self.cmake_calls()[-1])


if __name__ == "__main__":
    unittest.main()
