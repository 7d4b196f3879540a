"""tools/example, tools/build and tools/check as a user calls them: the
example's name or path, what is refused before anything is built, and
where the build's output goes. Each runs in a copy of the scripts with a
few examples and a `cmake` that only records how it was called (or keeps a
cache as CMake does), so that nothing is built. What a tree does over
CMake's own configure, and the configure's choice of interpreters, run
real CMake on small projects of their own."""

import glob
import os
import pty
import re
import shutil
import signal
import subprocess
import sys
import sysconfig
import tempfile
import threading
import time
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPTS = ("example", "build", "check", "jobs", "cached", "compiler", "program")

# What CMake, CTest and the build programs they run read from the
# environment besides their own CMAKE_ and CTEST_ variables: the compilers
# and their flags, and the build program's settings.
BUILD_VARIABLES = ("CC", "CXX", "CFLAGS", "CXXFLAGS", "CPPFLAGS", "LDFLAGS", "ASM", "ASMFLAGS",
                   "MAKEFLAGS", "MFLAGS", "GNUMAKEFLAGS", "NINJA_STATUS", "DESTDIR", "VERBOSE")


def known_environment(**changes):
    """The environment of a tool or CMake that a row runs: the shell's,
    without what the shell exports for CMake and the build (a toolchain
    file, which CMake reads from 3.21 on, a generator, compilers, a job
    count) and what the tools tell tools/build (KORVEX_BUILD_CALLER,
    KORVEX_BUILD_NOTICES), so that each tree is made as the row says; then
    the changes given."""
    env = {name: value for name, value in os.environ.items()
           if not name.startswith(("CMAKE_", "CTEST_", "KORVEX_BUILD_")) and name not in BUILD_VARIABLES
           and name != "KORVEX_JOBS"}
    env.update(changes)
    return env

# Records its arguments, one call a line, and prints as a build would;
# --version answers CMake 3.25.1, or the version FAKE_CMAKE_VERSION names.
FAKE_CMAKE = """\
#!/bin/sh
if [ "$*" = --version ]; then
  printf 'cmake version %s\\n\\nCMake suite maintained and supported by Kitware (kitware.com/cmake).\\n' \\
    "${FAKE_CMAKE_VERSION:-3.25.1}"
  exit 0
fi
echo "$*" >> "$FAKE_CMAKE_LOG"
echo "cmake's own output"
"""
# For tools/check, CMake 3.25.1 and a configure as CMake's: it keeps the -D
# options given in the tree's cache, with those given before, and the C++
# compiler it finds where none is given; with no KORVEX_PYTHONS it
# "finds" /fake/python3.6 to /fake/python3.13. In the tree named by
# FAKE_FAIL_CONFIGURE it stops with an error after saving the cache, and
# writes no build.ninja (nor the rules it loads) and no reply of the file
# API; else it writes them, as CMake writes its reply index where the tree
# holds a query of the file API, after the cache. A build prints Ninja's
# steps, or make's percentages where FAKE_MAKE is set, or only that it has
# nothing to do where FAKE_UP_TO_DATE is, and fails in the tree named by
# FAKE_FAIL_BUILD.
# FAKE_PAUSE pauses a configure and a build halfway; where FAKE_PAUSE_IN
# is set, only the one it names ("build-asan/configure", "build/build").
CHECK_CMAKE = """\
#!/bin/sh
if [ "$*" = --version ]; then
  echo "cmake version 3.25.1"
  exit 0
fi
echo "$*" >> "$FAKE_CMAKE_LOG"
# The tree configured (-S <source> -B <tree>) or built (--build <tree>).
case $1 in -S) tree=$4 ;; *) tree=$2 ;; esac
pause() {
  if [ -n "${FAKE_PAUSE:-}" ] && [ "${FAKE_PAUSE_IN:-$(basename "$tree")/$1}" = "$(basename "$tree")/$1" ]; then
    sleep "$FAKE_PAUSE"
  fi
}
# keep <cache> <NAME:TYPE=VALUE>: sets an entry, in place of its old value.
keep() {
  grep -v "^${2%%:*}:" "$1" > "$1.new" || :
  echo "$2" >> "$1.new"
  mv "$1.new" "$1"
}
if [ "$1" = -S ]; then
  tree=$4
  shift 4
  mkdir -p "$tree"
  cache="$tree/CMakeCache.txt"
  touch "$cache"
  echo "-- The C compiler identification is GNU 12.2.0"
  pause configure
  for arg in "$@"; do
    case $arg in
      -D*=*)
        definition=${arg#-D}
        name=${definition%%=*}
        keep "$cache" "${name%%:*}:STRING=${definition#*=}" ;;
    esac
  done
  for option in KORVEX_TESTS KORVEX_UNIT_TESTS; do
    grep -q "^$option:" "$cache" || keep "$cache" "$option:BOOL=ON"
  done
  if ! grep -q "^CMAKE_CXX_COMPILER:" "$cache"; then
    found=$(command -v "${CXX:-c++}") || found=CMAKE_CXX_COMPILER-NOTFOUND
    keep "$cache" "CMAKE_CXX_COMPILER:FILEPATH=$found"
  fi
  pythons=$(sed -n 's/^KORVEX_PYTHONS:STRING=//p' "$cache")
  found=${pythons:-/fake/python3.6;/fake/python3.7;/fake/python3.8;/fake/python3.9;/fake/python3.10;/fake/python3.11;/fake/python3.12;/fake/python3.13}
  keep "$cache" "CMAKE_GENERATOR:INTERNAL=Ninja"
  keep "$cache" "KORVEX_PY_BUILT:INTERNAL=$(echo "$found" | sed 's|[^;]*python||g')"
  keep "$cache" "KORVEX_PY_NEWEST_EXE:INTERNAL=${found##*;}"
  mkdir -p "$tree/CMakeFiles"
  : > "$tree/CMakeFiles/cmake.check_cache"
  if [ "$(basename "$tree")" = "${FAKE_FAIL_CONFIGURE:-}" ]; then
    echo "CMake Error: Could NOT find GTest"
    exit 1
  fi
  : > "$tree/build.ninja"
  : > "$tree/CMakeFiles/rules.ninja"
  if [ -d "$tree/.cmake/api/v1/query" ]; then
    mkdir -p "$tree/.cmake/api/v1/reply"
    : > "$tree/.cmake/api/v1/reply/index-fake.json"
  fi
  echo "cmake's own output, configuring $tree"
else
  for file in build.ninja CMakeFiles/rules.ninja; do
    if [ ! -f "$2/$file" ]; then
      echo "ninja: error: loading '$file': No such file or directory"
      exit 1
    fi
  done
  if [ -n "${FAKE_UP_TO_DATE:-}" ]; then
    echo "ninja: no work to do."
    exit 0
  fi
  i=0
  while [ $i -lt 200 ]; do
    i=$((i + 1))
    if [ -n "${FAKE_MAKE:-}" ]; then
      [ $((i % 2)) -eq 1 ] || echo "[$(printf '%3d' $((i / 2)))%] cmake's own output, building"
    else
      echo "[$i/200] cmake's own output, building"
    fi
    if [ $i -eq 100 ]; then pause build; fi
  done
  if [ "$(basename "$2")" = "${FAKE_FAIL_BUILD:-}" ]; then
    echo "error: the compiler stopped in $2"
    exit 1
  fi
fi
"""
# Runs 300 passing tests, and one that fails in the tree named by
# FAKE_FAIL_TESTS, printing as CTest does with --output-on-failure; in the
# tree named by FAKE_NO_TESTS it finds none. FAKE_PAUSE pauses it after
# test 150; where FAKE_PAUSE_IN is set, only where it names the tree's
# tests ("build/test").
FAKE_CTEST = """\
#!/bin/sh
tree=$(basename "$PWD")
echo "ctest $* in $tree" >> "$FAKE_CMAKE_LOG"
echo "Test project $PWD"
if [ "$tree" = "${FAKE_NO_TESTS:-}" ]; then
  echo "No tests were found!!!"
  exit 0
fi
i=0
while [ $i -lt 300 ]; do
  i=$((i + 1))
  echo "    Start $i: py3.13.suite$i"
  echo "$i/301 Test #$i: py3.13.suite$i ..........   Passed    0.01 sec"
  if [ $i -eq 150 ] && [ -n "${FAKE_PAUSE:-}" ] && [ "${FAKE_PAUSE_IN:-$tree/test}" = "$tree/test" ]; then
    sleep "$FAKE_PAUSE"
  fi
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
# The interpreters that the check's configure finds, as a phase line names
# them.
FOUND = "CPython 3.6, 3.7, 3.8, 3.9, 3.10, 3.11, 3.12, 3.13"
# The compilers that the check finds: each names itself as the real ones do.
FAKE_COMPILERS = {"clang": "Debian clang version 14.0.6", "clang++": "Debian clang version 14.0.6",
                  "c++": "c++ (Debian 12.2.0-14) 12.2.0", "g++": "g++ (Debian 12.2.0-14) 12.2.0"}
# Each finds a file named to -print-file-name beside itself, as a compiler
# finds its runtime.
FAKE_COMPILER = """\
#!/bin/sh
case $1 in
  -print-file-name=*) echo "$(dirname "$0")/${1#-print-file-name=}" ;;
  *) echo "%s" ;;
esac
"""
CLANG_RUNTIME = "libclang_rt.asan-%s.so" % os.uname().machine
CLANG = FAKE_COMPILERS["clang++"]
# A compiler in a folder whose name has a space.
SPACED = "g++ (my tools) 12.2.0"
# What the check says of each phase over the fakes, Clang found, on trees
# built before, and the log each phase writes; a first run builds build/
# for what FIRST_BUILD says.
PHASES = [("building build/ for " + FOUND, "build/check-build.log"),
          ("testing build/ under " + FOUND, "build/check-test.log"),
          ("building the sanitizer build build-asan/ with %s for CPython 3.13 (/fake/python3.13)" % CLANG,
           "build-asan/check-build.log"),
          ("testing the sanitizer build build-asan/ under CPython 3.13", "build-asan/check-test.log")]
FIRST_BUILD = "building build/ for every CPython 3.6-3.13 found"
# The closing lines of a run over the fakes where every test passes.
PASSED = ["%s/: 100%% tests passed, 0 tests failed out of 301" % tree for tree in ("build", "build-asan")]


def phase_line(line, log):
    """The check's line for a phase on its stdout."""
    return "tools/check: %s (log: %s)" % (line, log)


def interrupted_line(signum, line, log):
    """The check's line on stderr where a signal stops it in a phase."""
    return "tools/check: interrupted by %s while %s (log: %s)\n" % (signum.name, line, log)


def determined_by(tree, versions, compiler):
    """Writes what CMake writes of a tree's compilers, for each CMake
    version given, where it has found them (CMakeFiles/<version>/): the C++
    compiler named, and the C compiler beside it."""
    for version in versions:
        folder = os.path.join(tree, "CMakeFiles", version)
        os.makedirs(folder)
        for lang, path in (("C", os.path.join(os.path.dirname(compiler), "cc")), ("CXX", compiler)):
            with open(os.path.join(folder, "CMake%sCompiler.cmake" % lang), "w") as f:
                f.write('set(CMAKE_%s_COMPILER "%s")\nset(CMAKE_%s_COMPILER_ARG1 "")\n' % (lang, path, lang))
        with open(os.path.join(folder, "CMakeSystem.cmake"), "w") as f:
            f.write('set(CMAKE_SYSTEM "Linux")\n')


def compiler_links(folder):
    """Links to the compilers that cc and c++ name, in a new folder of that
    path: their paths, by language (other compilers, which work)."""
    os.makedirs(folder)
    links = {}
    for lang, name in (("C", "cc"), ("CXX", "c++")):
        links[lang] = os.path.join(folder, name)
        os.symlink(shutil.which(name), links[lang])
    return links


def scratch_top(test, scripts=SCRIPTS):
    """A folder of a test's own, removed after it, with a copy of the
    scripts named in its tools/: its path."""
    tmp = tempfile.TemporaryDirectory()
    test.addCleanup(tmp.cleanup)
    top = os.path.realpath(tmp.name)
    os.mkdir(os.path.join(top, "tools"))
    for name in scripts:
        shutil.copy2(os.path.join(TOP, "tools", name), os.path.join(top, "tools", name))
    return top


# The example build's launcher: says which script it was given.
FAKE_LAUNCHER = """\
#!/bin/sh
echo "ran $*"
"""


def progress_lines(terminal):
    """The progress lines that a terminal got, each a list of the updates
    that rewrote it in place, without the escape that clears its rest."""
    terminal = terminal.replace("\r\n", "\n").replace("\x1b[K", "")
    return [line.split("\r")[1:] for line in terminal.split("\n") if line.startswith("\r")]


class Tools(unittest.TestCase):

    def setUp(self):
        self.top = scratch_top(self)
        self.examples = os.path.join(self.top, "examples")
        os.mkdir(self.examples)
        for name in ("first_steps.py", "urls_and_buffers.py"):
            with open(os.path.join(self.examples, name), "w") as f:
                f.write("print('an example')\n")
        self.bin = os.path.join(self.top, "fake-bin")
        self.executable(os.path.join(self.bin, "cmake"), FAKE_CMAKE)
        self.log = os.path.join(self.top, "cmake.log")
        # The tools' TMPDIR, where tools/check keeps a file while it runs.
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.tmpdir = os.path.realpath(tmp.name)

    @staticmethod
    def executable(path, text):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o755)

    def tool_env(self, jobs=None, extra_env=None):
        """The environment a tool runs in: the fakes first on PATH, and the
        job count given, if any."""
        env = known_environment(PATH=self.bin + os.pathsep + os.environ["PATH"], FAKE_CMAKE_LOG=self.log,
                                TMPDIR=self.tmpdir)
        env.update(extra_env or {})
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
        """The cmake and ctest that tools/check meets, and the compilers it
        finds."""
        self.executable(os.path.join(self.bin, "cmake"), CHECK_CMAKE)
        self.executable(os.path.join(self.bin, "ctest"), FAKE_CTEST)
        for name, version in FAKE_COMPILERS.items():
            self.executable(os.path.join(self.bin, name), FAKE_COMPILER % version)
        open(os.path.join(self.bin, CLANG_RUNTIME), "w").close()

    def run_check(self, fail_build="", fail_tests="", no_tests=""):
        """Runs tools/check over the fake cmake and ctest of a check; the
        run, its stdout's lines and the calls made."""
        self.fake_check_tools()
        proc = self.run_tool(tool="check", jobs="3",
                             extra_env={"FAKE_FAIL_BUILD": fail_build, "FAKE_FAIL_TESTS": fail_tests,
                                        "FAKE_NO_TESTS": no_tests})
        return proc, proc.stdout.splitlines(), self.cmake_calls()

    def run_check_on_a_terminal(self, interrupt=None, ignoring=(), **extra):
        """Runs tools/check with its stderr on a terminal (stdout still a
        pipe), started with the signals named in ignoring ignored, as a
        supervisor or nohup starts a program, and interrupted as
        interrupt_when says where one is given; its status, stdout and what
        the terminal got."""
        self.fake_check_tools()
        env = self.tool_env("3", extra)
        check = os.path.join(self.top, "tools", "check")
        command = ["sh", "-c", 'trap "" %s; exec "$0"' % " ".join(ignoring), check] if ignoring else [check]
        master, slave = pty.openpty()
        try:
            proc = subprocess.Popen(command, cwd=self.top, env=env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.PIPE, stderr=slave, start_new_session=True)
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
            if interrupt is not None:
                self.interrupt_when(proc, *interrupt)
            out = self.ended(proc, "the check on a terminal")[0].decode()
        finally:
            if proc.poll() is None:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.communicate()
            # Once the check has ended, what it started holds the terminal
            # for half a second at most.
            reader.join(timeout=30)
            still_open = reader.is_alive()
            os.close(master)
        self.assertFalse(still_open, "the terminal was still open 30 s after the check ended")
        return proc.returncode, out, b"".join(shown).decode()

    # How long a row waits for a run of the check over the fakes to end:
    # one takes 2 s at most (13 s where each phase pauses 2 s), and as long
    # at a load of eight busy processes a core.
    CHECK_ENDS_WITHIN = 120

    def ended(self, proc, what):
        """The output of a run of the check, which a row waits for: fails,
        naming what it waited for, where it does not end in time."""
        try:
            return proc.communicate(timeout=self.CHECK_ENDS_WITHIN)
        except subprocess.TimeoutExpired:
            self.fail("%s did not end within %d s" % (what, self.CHECK_ENDS_WITHIN))

    def interrupt_when(self, proc, log, reached, signum):
        """Sends a run's process group the signal once the log of a tree
        (such as "build/check-test.log") holds the text given: a phase
        that has reached its pause."""
        path = os.path.join(self.top, log)
        deadline = time.monotonic() + 60
        while True:
            try:
                with open(path) as f:
                    if reached in f.read():
                        break
            except FileNotFoundError:
                pass
            self.assertIsNone(proc.poll(), "the check ended before %s held %r" % (log, reached))
            self.assertLess(time.monotonic(), deadline, "%s never held %r" % (log, reached))
            time.sleep(0.05)
        os.killpg(proc.pid, signum)

    def run_interrupted_check(self, log, reached, signum, started_by_a_script=False, **extra):
        """Runs tools/check in a process group of its own, with its stdout
        and stderr pipes, and interrupts it as interrupt_when says; started
        by a script, it is started as a script starts it in the
        background, with INT ignored. The run's status, stdout and
        stderr."""
        self.fake_check_tools()
        check = os.path.join(self.top, "tools", "check")
        command = ["sh", "-c", 'trap "" INT; "$0" & wait $!', check] if started_by_a_script else [check]
        proc = subprocess.Popen(command, cwd=self.top, env=self.tool_env("3", extra), stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True,
                                start_new_session=True)
        try:
            self.interrupt_when(proc, log, reached, signum)
            out, err = self.ended(proc, "the check after %s" % signum.name)
        finally:
            if proc.poll() is None:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.communicate()
        return proc.returncode, out, err

    def log_of(self, tree, name):
        with open(os.path.join(self.top, tree, name)) as f:
            return f.read()

    def test_check_says_each_phase_in_one_line_and_ends_with_the_counts(self):
        proc, lines, calls = self.run_check()
        self.assertEqual((0, ""), (proc.returncode, proc.stderr))
        first = [(FIRST_BUILD, PHASES[0][1])] + PHASES[1:]
        self.assertEqual([phase_line(*phase) for phase in first] + PASSED, lines)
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
        # with its units, and both test runs take the job count.
        configured = [c for c in calls if c.startswith("-S ")]
        self.assertEqual(2, len(configured), calls)
        self.assertIn("-B %s/build-asan" % self.top, configured[1])
        self.assertIn("-DKORVEX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DKORVEX_PYTHONS=/fake/python3.13 "
                      "-DKORVEX_UNIT_TESTS=ON -DKORVEX_TESTS=ON -DCMAKE_C_COMPILER=clang "
                      "-DCMAKE_CXX_COMPILER=clang++", configured[1])
        self.assertEqual(["ctest --output-on-failure -j 3 in build",
                          "ctest --output-on-failure -j 3 in build-asan"],
                         [c for c in calls if c.startswith("ctest")])
        # It leaves no file of its own in TMPDIR.
        self.assertEqual([], os.listdir(self.tmpdir))

    def test_the_sanitizer_build_follows_build_and_each_phase_names_what_it_builds(self):
        # (what happens first, with the options of build/ or its fault, the
        # phase lines, the trees configured and the options given to the
        # sanitizer build's configure)
        asan = ("-DKORVEX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DKORVEX_PYTHONS=%s -DKORVEX_UNIT_TESTS=%s "
                "-DKORVEX_TESTS=ON")
        both = [line for line, _ in PHASES]
        no_units = ", without the GoogleTest units"
        rows = [
            ("a first run", None, {}, [FIRST_BUILD] + both[1:],
             ["build", "build-asan"], asan % ("/fake/python3.13", "ON")),
            ("a run with nothing changed", None, {}, both, [], None),
            ("build/ given other interpreters and no units",
             ["-DKORVEX_PYTHONS=/fake/python3.10;/fake/python3.11", "-DKORVEX_UNIT_TESTS=OFF"], {},
             ["building build/ for CPython 3.10, 3.11" + no_units,
              "testing build/ under CPython 3.10, 3.11" + no_units,
              "building the sanitizer build build-asan/ with %s for CPython 3.11 (/fake/python3.11)"
              % CLANG + no_units,
              "testing the sanitizer build build-asan/ under CPython 3.11" + no_units],
             ["build-asan"], asan % ("/fake/python3.11", "OFF")),
            ("build/ given the units again and the interpreters it finds", ["-DKORVEX_PYTHONS=",
                                                                            "-DKORVEX_UNIT_TESTS=ON"],
             {}, both, ["build-asan"], asan % ("/fake/python3.13", "ON")),
            ("build/ made anew, its configure failing", "anew", {"FAKE_FAIL_CONFIGURE": "build"},
             ["building build/ for every CPython 3.6-3.13 found"], ["build"], None),
            ("the same run, the configure's cause mended", None, {}, both, ["build"], None),
        ]
        self.fake_check_tools()
        for name, first, fault, phases, configured, asan_options in rows:
            with self.subTest(name):
                if first == "anew":
                    shutil.rmtree(os.path.join(self.top, "build"))
                elif first is not None:
                    proc = self.run_tool(os.path.join(self.top, "build"), *first, tool="build")
                    self.assertEqual(0, proc.returncode, proc.stderr)
                if os.path.exists(self.log):
                    os.remove(self.log)
                proc = self.run_tool(tool="check", jobs="3", extra_env=fault)
                lines = proc.stdout.splitlines()
                self.assertEqual(["tools/check: %s (log: %s/check-%s.log)"
                                  % (p, "build-asan" if "build-asan/" in p else "build",
                                     "build" if p.startswith("building") else "test") for p in phases],
                                 lines[:len(phases)])
                if fault:
                    self.assertNotEqual(0, proc.returncode)
                    self.assertEqual("build/: not tested, its build failed", lines[-1])
                    self.assertIn("Could NOT find GTest", proc.stderr)
                else:
                    self.assertEqual(0, proc.returncode, proc.stderr)
                calls = [c for c in self.cmake_calls() if c.startswith("-S ")]
                self.assertEqual(["-B %s/%s" % (self.top, tree) for tree in configured],
                                 [c.split()[2] + " " + c.split()[3] for c in calls])
                if asan_options is not None:
                    self.assertIn(asan_options, calls[-1])

    def test_a_new_sanitizer_build_is_made_with_clang_where_found_and_keeps_its_compiler(self):
        self.fake_check_tools()
        spaced = os.path.join(self.top, "my tools", "g++")
        self.executable(spaced, FAKE_COMPILER % SPACED)
        no_clang = path_without(os.path.join(self.top, "no-clang"),
                                self.bin + os.pathsep + os.environ["PATH"], ("clang", "clang++"))
        gcc = FAKE_COMPILERS["c++"]
        given = "-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++"
        # (what happens first, where Clang is found, the compiler the phase
        # line names, the compilers given to the sanitizer build's configure)
        rows = [("a new sanitizer build, Clang found", "anew", True, CLANG, given),
                # Whatever CC and CXX name.
                ("a new sanitizer build, Clang found, CC and CXX exported", "anew", True, CLANG, given,
                 {"CC": "gcc", "CXX": "g++"}),
                ("a new sanitizer build, no Clang found", "anew", False, gcc, None),
                ("the same run again, Clang found: it keeps the default compiler", None, True, gcc, None),
                ("a new one with Clang, then a run where no Clang is found", "with clang", False,
                 "clang++", None),
                ("a new one where Clang is found without its sanitizer runtime", "no runtime", True,
                 gcc, None),
                ("a sanitizer build whose configure found no compiler", "no compiler", True, CLANG, given),
                # A new one without Clang is made as CMake chooses: with CXX,
                # without the flags it adds, where it is exported.
                ("a new one, no Clang found, CXX exported", "anew", False, FAKE_COMPILERS["g++"], None,
                 {"CXX": "g++"}),
                ("a new one, no Clang found, CXX exported with a flag", "anew", False, FAKE_COMPILERS["g++"],
                 None, {"CXX": "g++ -fno-common"}),
                ("a new one, no Clang found, CXX exported with several flags", "anew", False,
                 FAKE_COMPILERS["g++"], None, {"CXX": "g++ -O2 -g"}),
                # CMake takes CXX whole where it names a file, else its
                # program up to the first space outside quotes.
                ("a new one, no Clang found, CXX a path with a space", "anew", False, SPACED, None,
                 {"CXX": "%(spaced)s"}),
                ("a new one, no Clang found, CXX a quoted path with a space and flags", "anew", False, SPACED,
                 None, {"CXX": '"%(spaced)s" -O2 -g'}),
                # A compiler that a toolchain file set is not in the cache:
                # the one CMake determined is the tree's.
                ("a sanitizer build whose compiler a toolchain file set", "toolchain", True, gcc, None),
                # Where two other CMake versions configured it, one of their
                # folders names it.
                ("a toolchain sanitizer build of two other CMake versions", "two versions", True, gcc, None),
                # A first configure interrupted after CMake found the
                # compilers, before it saved the cache: CMake makes the tree
                # anew, reading none of what it left.
                ("a sanitizer build whose first configure was interrupted", "interrupted", True, CLANG, given)]
        for name, first, clang_found, named, compilers, *exported in rows:
            with self.subTest(name):
                asan = os.path.join(self.top, "build-asan")
                if first is not None:
                    shutil.rmtree(asan, ignore_errors=True)
                runtime = os.path.join(self.bin, CLANG_RUNTIME)
                if first == "no runtime":
                    os.remove(runtime)
                elif not os.path.exists(runtime):
                    open(runtime, "w").close()
                if first == "with clang":
                    self.assertEqual(0, self.run_tool(tool="check", jobs="3").returncode)
                elif first == "no compiler":
                    os.mkdir(asan)
                    with open(os.path.join(asan, "CMakeCache.txt"), "w") as f:
                        f.write("CMAKE_CXX_COMPILER:FILEPATH=CMAKE_CXX_COMPILER-NOTFOUND\n")
                elif first in ("toolchain", "two versions", "interrupted"):
                    versions = {"toolchain": ["3.25.1"], "two versions": ["3.20.0", "3.22.1"],
                                "interrupted": ["3.25.1"]}[first]
                    determined_by(asan, versions, os.path.join(self.bin, "c++"))
                    if first != "interrupted":
                        with open(os.path.join(asan, "CMakeCache.txt"), "w") as f:
                            f.write("CMAKE_GENERATOR:INTERNAL=Ninja\nCMAKE_TOOLCHAIN_FILE:FILEPATH=/tc.cmake\n")
                if os.path.exists(self.log):
                    os.remove(self.log)
                env = {name: value % {"spaced": spaced} for name, value in (exported[0] if exported else {}).items()}
                if not clang_found:
                    env["PATH"] = no_clang
                proc = self.run_tool(tool="check", jobs="3", extra_env=env)
                self.assertEqual(0, proc.returncode, proc.stderr)
                self.assertIn("tools/check: building the sanitizer build build-asan/ with %s for CPython 3.13 "
                              "(/fake/python3.13) (log: build-asan/check-build.log)" % named,
                              proc.stdout.splitlines())
                configured = [c for c in self.cmake_calls() if c.startswith("-S ") and "build-asan" in c]
                if compilers is None:
                    self.assertFalse([c for c in configured if "_COMPILER" in c], configured)
                else:
                    self.assertEqual(1, len(configured), configured)
                    self.assertTrue(configured[0].endswith(compilers), configured[0])

    def test_under_check_and_example_the_cc_and_cxx_line_reaches_stderr_and_says_what_making_the_tree_anew_does(self):
        # The trees are made first, by CMake's choice of compiler (c++),
        # and Clang's for the sanitizer build; then CXX names another.
        self.fake_check_tools()
        self.executable(os.path.join(self.top, "build-example", "bin", "python"), FAKE_LAUNCHER)
        for tool in ("check", "example"):
            self.assertEqual(0, self.run_tool(tool=tool, jobs="3").returncode)
        exported = {"CXX": "g++ -O2 -g"}
        kept = {"build": os.path.join(self.bin, "c++"), "build-asan": "clang++",
                "build-example": os.path.join(self.bin, "c++")}
        # Made anew by tools/check, build/ is made for every CPython found.
        advice = {"build": "tools/check, build/", "build-asan": "tools/check", "build-example": "tools/example"}

        def line(tree):
            return others_line({"CXX": kept[tree]}, exported, advice[tree]).replace(
                "tree/", os.path.join(self.top, tree) + "/")

        no_clang = path_without(os.path.join(self.top, "no-clang"), self.bin + os.pathsep + os.environ["PATH"],
                                ("clang", "clang++"))
        # Where Clang is found, a new build-asan/ is made with it whatever
        # CXX names, and nothing is said of CXX for it; where it is not,
        # CXX chooses a new one's compiler, and its line is said.
        for name, path, said in (("Clang found", None, ["build"]),
                                 ("no Clang found", no_clang, ["build", "build-asan"])):
            with self.subTest(name):
                env = dict(exported, **({"PATH": path} if path else {}))
                proc = self.run_tool(tool="check", jobs="3", extra_env=env)
                self.assertEqual((0, "".join(line(tree) for tree in said)), (proc.returncode, proc.stderr))
                for tree in said:
                    self.assertIn(line(tree), self.log_of(tree, "check-build.log"))
                # On a terminal, the line stands on its own, below the
                # phase's progress.
                returncode, _, terminal = self.run_check_on_a_terminal(**env)
                self.assertEqual(0, returncode, terminal)
                terminal = terminal.replace("\r\n", "\n")
                for tree in said:
                    self.assertIn("\n" + line(tree), terminal)
                self.assertEqual(len(said), terminal.count("tools/build: "), terminal)
        proc = self.run_tool(tool="example", extra_env=exported)
        self.assertEqual(0, proc.returncode, proc.stderr)
        self.assertIn(line("build-example"), proc.stderr.splitlines(True))

    def test_check_and_build_give_their_usage_before_anything_is_built(self):
        check_usage = "usage: tools/check, with no arguments (KORVEX_JOBS=<n> sets the parallel jobs)"
        build_usage = ("usage: tools/build <tree> [cmake options...], such as "
                       "tools/build build -DKORVEX_UNIT_TESTS=OFF")
        example_usage = "usage: tools/example [NAME | PATH], an example of examples/"
        rows = [("check", ["--help"], 0, check_usage),
                ("check", ["-h"], 0, check_usage),
                ("check", ["--verbose"], 2, "tools/check: it takes no arguments, not '--verbose' (%s)"
                 % check_usage),
                ("check", ["build"], 2, "tools/check: it takes no arguments, not 'build' (%s)" % check_usage),
                ("check", ["--help", "build"], 2,
                 "tools/check: it takes no arguments, not '--help build' (%s)" % check_usage),
                ("build", [], 2, "tools/build: no build tree given (%s)" % build_usage),
                ("build", ["--help"], 0, build_usage),
                ("build", ["-h"], 0, build_usage),
                ("build", ["-DKORVEX_UNIT_TESTS=OFF"], 2,
                 "tools/build: the build tree comes first, not -DKORVEX_UNIT_TESTS=OFF (%s)" % build_usage),
                # CMake would stop at --, after a tree was begun.
                ("build", [os.path.join(self.top, "t"), "--", "-DX=1"], 2,
                 "tools/build: CMake takes no --: give the options after the tree, without it (%s)"
                 % build_usage),
                ("build", [os.path.join(self.top, "t"), "-DX=1", "--"], 2,
                 "tools/build: CMake takes no --: give the options after the tree, without it (%s)"
                 % build_usage),
                ("example", ["--help"], 0, example_usage),
                ("example", ["-h"], 0, example_usage)]
        # What each tool's --help says besides its usage line.
        # What cannot change in place, and what --fresh keeps, as the
        # README says them too.
        rule = ["the compilers CMake has found for", "anew in place from the options given with it",
                "the tree's earlier options and its toolchain file are not kept"]
        # Where a new sanitizer build is made with Clang, as the check's
        # header says it too.
        clang_where = "made with Clang where clang++ is found with its sanitizer runtime"
        helps = {"check": ["build-asan/", clang_where, "whatever CC and CXX name"],
                 "build": ["--fresh", "the generator", "toolchain file", "KORVEX_JOBS=<n>",
                           "CC=clang CXX=clang++ tools/build <new tree>"] + rule,
                 "example": []}
        with open(os.path.join(TOP, "README.md"), encoding="utf-8") as f:
            readme = " ".join(f.read().split())
        for words in rule + ["earlier options (its interpreters, its choice of the GoogleTest units) are not "
                             "kept", "made with Clang whatever `CC` and `CXX` name"]:
            self.assertTrue(words in readme, "the README does not say %r" % words)
        with open(os.path.join(TOP, "tools", "check")) as f:
            header = " ".join(line.lstrip("#").strip() for line in f.read().split("\nset -eu")[0].splitlines())
        self.assertIn(clang_where, header)
        self.fake_check_tools()
        for tool, args, status, usage in rows:
            with self.subTest(tool=tool, args=args):
                proc = self.run_tool(*args, tool=tool)
                if status == 0:
                    self.assertEqual((0, usage, ""), (proc.returncode, proc.stdout.splitlines()[0], proc.stderr))
                    told = " ".join(proc.stdout.split())
                    for words in helps[tool]:
                        self.assertIn(words, told)
                else:
                    # A refusal is one line.
                    self.assertEqual((status, "", usage + "\n"), (proc.returncode, proc.stdout, proc.stderr))
                self.built_nothing()

    def test_check_refuses_a_build_made_without_its_tests(self):
        refused = ("tools/check: build/ is configured with KORVEX_TESTS=OFF, without any test to run: "
                   "tools/build build -DKORVEX_TESTS=ON gives it its tests\n")
        self.fake_check_tools()
        # (the value build/ is given, whether the check refuses it)
        for value, refuses in (("OFF", True), ("0", True), ("false", True), ("ON", False)):
            with self.subTest(value=value):
                proc = self.run_tool(os.path.join(self.top, "build"), "-DKORVEX_TESTS=" + value, tool="build")
                self.assertEqual(0, proc.returncode, proc.stderr)
                os.remove(self.log)
                proc = self.run_tool(tool="check", jobs="3")
                if refuses:
                    self.assertEqual((2, "", refused), (proc.returncode, proc.stdout, proc.stderr))
                    self.assertEqual([], self.cmake_calls())
                else:
                    self.assertEqual(0, proc.returncode, proc.stderr)
                    self.assertEqual(PASSED[1], proc.stdout.splitlines()[-1])

    def test_check_shows_its_progress_on_a_terminal(self):
        # Each configure pauses, as each build does at its step 100 (make's
        # 50%) and the tests after test 150, for longer than the line waits
        # between updates.
        build, asan = "  building build/: ", "  building build-asan/: "
        tests, asan_tests = "  testing build/: ", "  testing build-asan/: "
        ninja = (["configuring", "step 100 of 200"], "step 200 of 200")
        make = (["configuring", "50% built"], "100% built")
        tested = (["150 of 301 tests done, 0 failed"], "301 of 301 tests done, 0 failed")
        rows = [("all passing", {}, 0, [(build,) + ninja, (tests,) + tested, (asan,) + ninja,
                                        (asan_tests,) + tested]),
                ("built by make", {"FAKE_MAKE": "1"}, 0, [(build,) + make, (tests,) + tested,
                                                          (asan,) + make, (asan_tests,) + tested]),
                ("a test failing", {"FAKE_FAIL_TESTS": "build"}, 8,
                 [(build,) + ninja, (tests, tested[0], "301 of 301 tests done, 1 failed")])]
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
                shown = progress_lines(terminal)
                self.assertEqual(len(phases), len(shown), terminal)
                for updates, (label, between, last) in zip(shown, phases):
                    self.assertTrue(all(u.startswith(label) for u in updates), updates)
                    for state in between:
                        self.assertIn(label + state, updates)
                    self.assertEqual(label + last, updates[-1])
                if status:
                    self.assertIn("AssertionError: what broke in build", terminal)

    def test_check_shows_what_failed_and_stops(self):
        passed = PASSED[0]
        rows = [("the full build", dict(fail_build="build"),
                 ["build/: not tested, its build failed"], "error: the compiler stopped in"),
                ("the full build's tests", dict(fail_tests="build"),
                 ["build/: 99% tests passed, 1 tests failed out of 301"], "AssertionError: what broke in build"),
                ("the sanitizer build", dict(fail_build="build-asan"),
                 [passed, "build-asan/: not tested, its build failed"], "error: the compiler stopped in"),
                ("the sanitizer build's tests", dict(fail_tests="build-asan"),
                 [passed, "build-asan/: 99% tests passed, 1 tests failed out of 301"],
                 "AssertionError: what broke in build-asan"),
                ("the full build's tests, where CTest finds none", dict(no_tests="build"),
                 ["build/: no test count (CTest ran no tests, or stopped)"], "No tests were found!!!"),
                ("the sanitizer build's tests, where CTest finds none", dict(no_tests="build-asan"),
                 [passed, "build-asan/: no test count (CTest ran no tests, or stopped)"],
                 "No tests were found!!!")]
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
                self.assertEqual([], os.listdir(self.tmpdir))
                if "fail_tests" in fault:
                    # The failing test with its output, and CTest's list;
                    # none of the tests that passed.
                    self.assertIn("301/301 Test #301: py3.13.last ..........***Failed", proc.stderr)
                    self.assertIn("301 - py3.13.last (Failed)", proc.stderr)
                    self.assertNotIn("Passed", proc.stderr)
                elif "fail_build" in fault:
                    self.assertIn("[200/200] cmake's own output, building", proc.stderr)  # the log's end
                # Nothing runs after the phase that failed.
                stopped_in = next(iter(fault.values()))
                if stopped_in == "build":
                    self.assertFalse([c for c in calls if "build-asan" in c], calls)
                if "fail_build" in fault:
                    self.assertNotIn("ctest --output-on-failure -j 3 in " + stopped_in, calls)

    def test_an_interrupted_check_says_so_in_one_line_and_leaves_nothing_behind(self):
        phases = dict(zip(["build/'s build", "build/'s tests", "build-asan/'s build", "build-asan/'s tests"],
                          [(FIRST_BUILD, PHASES[0][1])] + PHASES[1:]))
        order = list(phases)
        passed = PASSED[0]
        # Where each pause of the fakes is, by the text of its log.
        paused = {"configure": "-- The C compiler identification", "build": "[100/200]", "test": "150/301 Test #150"}
        # (the signal, the phase it stops and the pause in it where it is
        # sent, the status the run ends with, how it is run, the lines of
        # the builds tested before it)
        rows = [("Ctrl-C in build/'s configure", signal.SIGINT, "build/'s build", "configure", -signal.SIGINT, None,
                 []),
                ("Ctrl-C in build/'s build", signal.SIGINT, "build/'s build", "build", -signal.SIGINT, None, []),
                ("Ctrl-C in build/'s tests", signal.SIGINT, "build/'s tests", "test", -signal.SIGINT, None, []),
                ("Ctrl-C in the sanitizer build's build", signal.SIGINT, "build-asan/'s build", "build",
                 -signal.SIGINT, None, [passed]),
                ("TERM in build/'s build", signal.SIGTERM, "build/'s build", "build", -signal.SIGTERM, None, []),
                ("TERM in the sanitizer build's tests", signal.SIGTERM, "build-asan/'s tests", "test",
                 -signal.SIGTERM, None, [passed]),
                ("HUP in build/'s tests", signal.SIGHUP, "build/'s tests", "test", -signal.SIGHUP, None, []),
                # A script that starts it in the background leaves it INT
                # ignored; the builds and tests that CMake and CTest start
                # are not, and stop at it. The script's own status is that
                # of the check, as a shell reports it.
                ("Ctrl-C in build/'s tests, started by a script", signal.SIGINT, "build/'s tests", "test", 130,
                 "script", []),
                ("Ctrl-C in the sanitizer build's configure, started by a script", signal.SIGINT,
                 "build-asan/'s build", "configure", 130, "script", [passed]),
                # On a terminal, the progress line is cleared for it, and
                # nothing follows it.
                ("Ctrl-C in build/'s tests, on a terminal", signal.SIGINT, "build/'s tests", "test", -signal.SIGINT,
                 "terminal", []),
                ("TERM in the sanitizer build's build, on a terminal", signal.SIGTERM, "build-asan/'s build",
                 "build", -signal.SIGTERM, "terminal", [passed])]
        for name, signum, stopped, pause, status, how, kept in rows:
            with self.subTest(name):
                for tree in ("build", "build-asan"):
                    shutil.rmtree(os.path.join(self.top, tree), ignore_errors=True)
                line, log = phases[stopped]
                said = interrupted_line(signum, line, log)
                interrupt = (log, paused[pause], signum)
                pausing = {"FAKE_PAUSE": "60", "FAKE_PAUSE_IN": "%s/%s" % (log.split("/")[0], pause)}
                if how == "terminal":
                    returncode, out, err = self.run_check_on_a_terminal(interrupt, **pausing)
                    # What the terminal shows last: the progress line
                    # cleared, then the line, on a line of its own.
                    err = err.replace("\r\n", "\n")
                    self.assertTrue(err.endswith("\r\x1b[K" + said), err[-300:])
                    err = said
                else:
                    returncode, out, err = self.run_interrupted_check(*interrupt, started_by_a_script=how == "script",
                                                                      **pausing)
                self.assertEqual((status, said), (returncode, err))
                # The phases up to the one stopped, then the lines of the
                # builds tested before it; no count or failed build of it.
                ran = order[:order.index(stopped) + 1]
                self.assertEqual([phase_line(*phases[p]) for p in ran] + kept, out.splitlines())
                self.assertEqual([], os.listdir(self.tmpdir))

    def test_started_with_term_or_hup_ignored_a_run_on_a_terminal_ends_as_it_would_otherwise(self):
        # As a supervisor or a wrapper may start it (TERM ignored) or nohup
        # leaves it (HUP ignored): what draws the progress line inherits
        # them ignored, and no shell can take them back.
        phases = [phase_line(*phase) for phase in PHASES]
        interrupted = interrupted_line(signal.SIGINT, *PHASES[1])
        # Trees built before, whose builds then have nothing to do: the
        # shortest phase, which may end before what draws its progress
        # line has started.
        proc, _, _ = self.run_check()
        self.assertEqual(0, proc.returncode, proc.stderr)
        for ignored in (["TERM"], ["HUP"], ["TERM", "HUP"]):
            with self.subTest(ignored=" and ".join(ignored)):
                for left in os.listdir(self.tmpdir):  # by a run of a row before, which was stopped
                    os.remove(os.path.join(self.tmpdir, left))
                # A whole run: each phase follows the one before, and each
                # progress line ends, on a line of its own, where the phase
                # does.
                returncode, out, terminal = self.run_check_on_a_terminal(ignoring=ignored, FAKE_UP_TO_DATE="1")
                self.assertEqual((0, phases + PASSED), (returncode, out.splitlines()), terminal)
                shown = progress_lines(terminal)
                labels = ["  building build/: ", "  testing build/: ", "  building build-asan/: ",
                          "  testing build-asan/: "]
                self.assertEqual(labels, [updates[-1][:len(label)] for updates, label in zip(shown, labels)],
                                 terminal)
                for tests in (shown[1], shown[3]):
                    self.assertTrue(tests[-1].endswith(": 301 of 301 tests done, 0 failed"), tests)
                # Ctrl-C in a test phase ends it by SIGINT, with its one
                # line after the progress line is cleared.
                os.remove(os.path.join(self.top, "build", "check-test.log"))
                interrupt = ("build/check-test.log", "150/301 Test #150", signal.SIGINT)
                returncode, out, terminal = self.run_check_on_a_terminal(
                    interrupt, ignoring=ignored, FAKE_UP_TO_DATE="1", FAKE_PAUSE="60", FAKE_PAUSE_IN="build/test")
                self.assertEqual((-signal.SIGINT, phases[:2]), (returncode, out.splitlines()), terminal)
                terminal = terminal.replace("\r\n", "\n")
                self.assertTrue(terminal.endswith("\r\x1b[K" + interrupted), terminal[-300:])
                self.assertEqual([], os.listdir(self.tmpdir))

    def test_fresh_on_an_older_cmake_says_what_it_needs(self):
        tree = os.path.join(self.top, "build-x")
        for version, refused in (("3.20.6", True), ("3.23.5", True), ("2.8.12.2", True), ("3.24.0", False),
                                 ("3.25.1", False), ("3.31.6", False), ("4.0.2", False)):
            with self.subTest(version=version):
                proc = self.run_tool(tree, "--fresh", "-DKORVEX_TESTS=OFF", tool="build", jobs="3",
                                     extra_env={"FAKE_CMAKE_VERSION": version})
                if refused:
                    self.assertEqual((2, "", "tools/build: --fresh needs CMake 3.24 or newer, and this is CMake "
                                             "%s: remove %s/ and run this again without --fresh\n" % (version, tree)),
                                     (proc.returncode, proc.stdout, proc.stderr))
                    self.built_nothing()
                else:
                    self.assertEqual(0, proc.returncode, proc.stderr)
                    configure, build = self.cmake_calls()
                    self.assertRegex(configure, r"-B %s( -G Ninja)? --fresh -DKORVEX_TESTS=OFF$" % re.escape(tree))
                    self.assertEqual("--build %s -j 3" % tree, build)
                    os.remove(self.log)

    def test_a_job_count_passes_to_the_build(self):
        for jobs, expected in (("4", "4"), ("012", "12")):
            with self.subTest(jobs=jobs):
                proc = self.run_tool(os.path.join(self.top, "build-x"), tool="build", jobs=jobs)
                self.assertEqual(0, proc.returncode, proc.stderr)
                self.assertEqual("--build %s/build-x -j %s" % (self.top, expected), self.cmake_calls()[-1])


# A project whose tree is built in the colour it is given; its configure
# stops with an error while the file "broken" is in its source, pauses
# after finding its compilers while the file "pause" is (writing "paused"
# in the tree), and its
# generate step while the file "broken-at-generate" is (where a Makefiles
# generator has written its makefiles, and none is an input of CMake's).
COLOURED_PROJECT = """\
cmake_minimum_required(VERSION 3.20)
project(coloured C CXX)
set(COLOUR "red" CACHE STRING "the colour the tree is built in")
if(EXISTS "${CMAKE_SOURCE_DIR}/broken")
  message(FATAL_ERROR "the source is broken")
endif()
if(EXISTS "${CMAKE_SOURCE_DIR}/pause")
  file(WRITE "${CMAKE_BINARY_DIR}/paused" "")
  execute_process(COMMAND sleep 60)
endif()
if(EXISTS "${CMAKE_SOURCE_DIR}/broken-at-generate")
  file(GENERATE OUTPUT broken.txt CONTENT "$<NO_SUCH_EXPRESSION>")
endif()
file(GENERATE OUTPUT colour.txt CONTENT "${COLOUR}")
"""
# What each way the source is broken makes its configure print.
BROKEN = {"broken": "the source is broken", "broken-at-generate": "$<NO_SUCH_EXPRESSION>"}
AGAIN = "tools/build: configuring tree/ again: its last configure did not complete\n"
# What --fresh does, wherever it is advised.
FRESH = ("run this again with --fresh (CMake 3.24 or newer), which makes tree/ anew from the options given "
         "with it (its earlier options and its toolchain file are not kept)")
REFUSED = ("tools/build: tree/ is made with %s, which cannot change in place to %s: "
           "remove tree/ and run this again, or " + FRESH + "\n")
# The line of CC or CXX naming other compilers than the tree's, with the
# advice that works where tools/build runs (its caller's, as
# KORVEX_BUILD_CALLER names it, which takes no --fresh; and for build/
# under tools/check, what making it anew there does).
ADVICE = {None: "remove tree/ first and run this again, or " + FRESH,
          "tools/check": "remove tree/ and run tools/check again",
          "tools/check, build/": "remove tree/ and run tools/check again, which makes it for every CPython 3.6-3.13 "
                                 "found: its earlier options, such as its interpreters and its choice of the "
                                 "GoogleTest units, are not kept",
          "tools/example": "remove tree/ and run tools/example again"}


def others_line(kept, exported, caller=None):
    """The line for the tree's compilers kept ({language: path}) and the
    variables exported that name others ({name: value})."""
    both = len(kept) > 1
    return ("tools/build: tree/ builds with its %s %s, not %s: CMake reads %s for a new tree only; to make tree/ "
            "anew with %s, %s\n" % ("compilers" if both else "compiler",
                                      " and ".join(kept[lang] for lang in sorted(kept)),
                                      " and ".join("%s=%s" % (n, exported[n]) for n in sorted(exported)),
                                      " and ".join(sorted(exported)), "them" if both else "it", ADVICE[caller]))


def path_without(folder, path, programs):
    """A PATH that finds what `path` finds, but for the programs named: a
    new folder of links to the first of each name."""
    os.mkdir(folder)
    for directory in path.split(os.pathsep):
        try:
            names = os.listdir(directory)
        except OSError:
            continue
        for name in names:
            target = os.path.join(directory, name)
            link = os.path.join(folder, name)
            if name not in programs and not os.path.lexists(link) and os.access(target, os.X_OK) \
                    and not os.path.isdir(target):
                os.symlink(target, link)
    return folder


def cache_entry(tree, name):
    """The value of a tree's cache entry NAME:TYPE=VALUE, of whatever type,
    read from its CMakeCache.txt."""
    with open(os.path.join(tree, "CMakeCache.txt")) as f:
        return re.search(r"^%s:[^=]*=(.*)$" % re.escape(name), f.read(), re.M).group(1)


def sanitizer_runtime(compiler, name):
    """The file of a compiler's sanitizer runtime, as the compiler finds it,
    or None where it is not found."""
    if shutil.which(compiler) is None:
        return None
    found = subprocess.run([compiler, "-print-file-name=" + name], stdout=subprocess.PIPE,
                           universal_newlines=True).stdout.strip()
    return found if os.path.isabs(found) and os.path.isfile(found) else None


def determined_compilers(tree):
    """The compilers CMake determined for a tree, by language, from the
    files of its version's CMakeFiles/<version>/."""
    found = {}
    for lang in ("C", "CXX"):
        for path in glob.glob(os.path.join(tree, "CMakeFiles", "*", "CMake%sCompiler.cmake" % lang)):
            with open(path) as f:
                found[lang] = re.search(r'^set\(CMAKE_%s_COMPILER "(.*)"\)$' % lang, f.read(), re.M).group(1)
    return found


def tree_state(tree):
    """What a tree holds that a configure would change: its cache and the
    files of the compilers CMake determined for it."""
    state = {}
    for path in [os.path.join(tree, "CMakeCache.txt")] + glob.glob(os.path.join(tree, "CMakeFiles", "*", "*.cmake")):
        with open(path) as f:
            state[os.path.relpath(path, tree)] = f.read()
    return state


def cmake_version():
    out = subprocess.run(["cmake", "--version"], stdout=subprocess.PIPE,
                         universal_newlines=True).stdout
    return tuple(int(n) for n in re.search(r"(\d+)\.(\d+)", out).groups())


class BuildTrees(unittest.TestCase):
    """tools/build over CMake's own configure: a tree whose configure failed
    is configured again, options given to a configured tree apply to it,
    what cannot change in place is refused in one line, and a new tree gets
    the generator that `cmake -B` would give it."""

    def setUp(self):
        for needed in ("cmake", "cc", "c++"):
            if shutil.which(needed) is None:
                self.skipTest("no %s on PATH" % needed)
        self.top = scratch_top(self, ("build", "jobs", "cached", "compiler", "program"))
        with open(os.path.join(self.top, "CMakeLists.txt"), "w") as f:
            f.write(COLOURED_PROJECT)
        self.tree = os.path.join(self.top, "tree")

    def build(self, *args, exported=None, cwd=None):
        """tools/build of the tree, from the source (as "tree"), or from
        another folder (by its full path)."""
        env = known_environment(KORVEX_JOBS="2", **(exported or {}))
        tree = "tree" if cwd is None else self.tree
        return subprocess.run([os.path.join(self.top, "tools", "build"), tree] + list(args),
                              cwd=cwd or self.top, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              universal_newlines=True, timeout=120)

    def cmake(self, *args):
        """CMake's own configure of the tree."""
        return subprocess.run(["cmake", "-S", self.top, "-B", self.tree] + list(args), cwd=self.top,
                              env=known_environment(), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              universal_newlines=True, timeout=120)

    def set_broken(self, broken, how="broken"):
        """Breaks the source (its configure, or with how="broken-at-generate"
        its generate step), or mends it of both."""
        for name in BROKEN:
            path = os.path.join(self.top, name)
            if broken and name == how:
                open(path, "w").close()
            elif os.path.exists(path):
                os.remove(path)

    def colour(self):
        with open(os.path.join(self.tree, "colour.txt")) as f:
            return f.read()

    def generators(self):
        found = [("Ninja", "ninja"), ("Unix Makefiles", "make")]
        return [(g, ["-G", g]) for g, tool in found if shutil.which(tool)]

    def test_a_configure_that_failed_is_run_again_and_options_apply_to_the_tree(self):
        # (the source broken, or made broken as a new tree; the options
        # given, the colour built, whether the tree is configured, and
        # whether tools/build says it configures again a tree whose
        # configure stopped before its build files)
        steps = [("made broken", ["-DCOLOUR=blue"], None, True, False),
                 ("mended", [], "blue", True, True),
                 ("as it is", [], "blue", False, False),
                 ("as it is", ["-DCOLOUR=blue"], "blue", False, False),
                 ("as it is", ["-DCOLOUR:STRING=green"], "green", True, False),
                 ("as it is", [], "green", False, False),
                 ("as it is", ["-D", "COLOUR=yellow"], "yellow", True, False),
                 # A configure that fails keeps the option given, and the
                 # tree is configured again once the cause is mended.
                 ("broken", ["-DCOLOUR=white"], None, True, False),
                 ("mended", [], "white", True, True),
                 ("as it is", ["-DCOLOUR=white"], "white", False, False),
                 # Options given to a tree whose first configure failed apply.
                 ("made broken", ["-DCOLOUR=pink"], None, True, False),
                 ("mended", ["-DCOLOUR=purple"], "purple", True, True),
                 ("as it is", [], "purple", False, False),
                 # A configure that failed at the generate step, the tree's
                 # first or a later one, did not complete either.
                 ("made broken-at-generate", ["-DCOLOUR=orange"], None, True, False),
                 ("mended", [], "orange", True, True),
                 ("as it is", [], "orange", False, False),
                 ("broken-at-generate", ["-DCOLOUR=grey"], None, True, False),
                 ("mended", [], "grey", True, True),
                 ("as it is", [], "grey", False, False)]
        for generator, chosen in self.generators():
            for i, (source, args, colour, configures, again) in enumerate(steps):
                with self.subTest(generator=generator, step=i, source=source, args=args):
                    made = source.startswith("made")
                    if made:
                        shutil.rmtree(self.tree, ignore_errors=True)
                    how = source.split()[-1]
                    self.set_broken(how in BROKEN, how)
                    proc = self.build(*(chosen if made else []) + args)
                    if colour is None:
                        self.assertNotEqual(0, proc.returncode)
                        self.assertIn(BROKEN[how], proc.stderr)
                        continue
                    self.assertEqual(0, proc.returncode, proc.stderr)
                    self.assertEqual(colour, self.colour())
                    self.assertEqual(configures, "-- Configuring done" in proc.stdout, proc.stdout)
                    self.assertEqual(again, AGAIN in proc.stderr, proc.stderr)

    def test_what_cannot_change_in_place_is_refused_in_one_line(self):
        proc = self.build("-DCOLOUR=blue")
        self.assertEqual(0, proc.returncode, proc.stderr)
        generator = cache_entry(self.tree, "CMAKE_GENERATOR")
        compilers = {lang: cache_entry(self.tree, "CMAKE_%s_COMPILER" % lang) for lang in ("C", "CXX")}
        other = "Unix Makefiles" if generator == "Ninja" else "Ninja"
        the_generator = "the generator " + generator
        toolchain = "/nonexistent/toolchain.cmake"
        rows = [(["-G", other], the_generator, other),
                (["-G" + other], the_generator, other),
                (["-DCMAKE_GENERATOR=" + other], the_generator, other),
                (["-D", "CMAKE_GENERATOR=" + other], the_generator, other),
                (["-DCMAKE_TOOLCHAIN_FILE=" + toolchain], "no CMAKE_TOOLCHAIN_FILE", toolchain),
                (["-D", "CMAKE_TOOLCHAIN_FILE:FILEPATH=" + toolchain], "no CMAKE_TOOLCHAIN_FILE", toolchain)]
        for lang, program in (("C", "/nonexistent/cc"), ("CXX", "/nonexistent/c++")):
            name = "CMAKE_%s_COMPILER" % lang
            was = "%s %s" % (name, compilers[lang])
            rows += [(["-DCOLOUR=green", "-D%s=%s" % (name, program)], was, program),
                     (["-D", "%s:FILEPATH=%s" % (name, program), "-DCOLOUR=green"], was, program)]
        for args, made_with, given in rows:
            with self.subTest(args=args):
                proc = self.build(*args)
                self.assertEqual((2, "", REFUSED % (made_with, given)),
                                 (proc.returncode, proc.stdout, proc.stderr))
                self.assertEqual("blue", self.colour())
        # The same generator and compilers, as the cache has them or by
        # name, change nothing.
        same = [["-G", generator]]
        for lang, compiler in sorted(compilers.items()):
            name = "CMAKE_%s_COMPILER" % lang
            same += [["-D%s=%s" % (name, compiler)], ["-D", "%s=%s" % (name, os.path.basename(compiler))]]
        for args in same:
            with self.subTest(args=args):
                proc = self.build(*args + ["-DCOLOUR=green"])
                self.assertEqual(0, proc.returncode, proc.stderr)
                self.assertEqual("green", self.colour())
                self.assertNotIn("You have changed variables", proc.stdout)
        # A tree whose configure failed keeps its generator and its
        # toolchain file as well (it takes other compilers: the next test).
        self.set_broken(True)
        proc = self.build("-DCOLOUR=white")
        self.assertNotEqual(0, proc.returncode)
        self.set_broken(False)
        for args, made_with, given in rows:
            if "COMPILER" not in made_with:
                with self.subTest(args=args, tree="its configure failed"):
                    proc = self.build(*args)
                    self.assertEqual((2, "", REFUSED % (made_with, given)),
                                     (proc.returncode, proc.stdout, proc.stderr))

    def test_a_tree_that_has_not_found_a_compiler_takes_another(self):
        missing = "-DCMAKE_CXX_COMPILER=/nonexistent/c++"
        found = "-DCMAKE_CXX_COMPILER=c++"
        other = self.other_compilers()
        cc = shutil.which("cc")
        for generator, chosen in self.generators():
            with self.subTest(generator=generator, tree="its first configure stopped at the compiler"):
                shutil.rmtree(self.tree, ignore_errors=True)
                proc = self.build(*chosen + [missing, "-DCOLOUR=blue"])
                self.assertNotEqual(0, proc.returncode)
                # It found its C compiler before it stopped at the other.
                proc = self.build("-DCMAKE_C_COMPILER=" + other["C"], found)
                self.assertEqual((2, "", REFUSED % ("CMAKE_C_COMPILER " + cc, other["C"])),
                                 (proc.returncode, proc.stdout, proc.stderr))
                proc = self.build(found, "-DCOLOUR=blue")
                self.assertEqual(0, proc.returncode, proc.stderr)
                self.assertIn(AGAIN, proc.stderr)
                self.assertEqual("blue", self.colour())
            with self.subTest(generator=generator, tree="CMake dropped its cache for another compiler"):
                shutil.rmtree(self.tree, ignore_errors=True)
                proc = self.build(*chosen + ["-DCOLOUR=blue"])
                self.assertEqual(0, proc.returncode, proc.stderr)
                dropped = self.cmake(missing)
                self.assertNotEqual(0, dropped.returncode)
                self.assertIn("You have changed variables that require your cache to be deleted",
                              dropped.stdout)
                # Configured again, not built with what CMake left.
                proc = self.build()
                self.assertNotEqual(0, proc.returncode)
                self.assertIn(AGAIN, proc.stderr)
                self.assertIn("is not a full path to an existing compiler tool", proc.stderr)
                proc = self.build(found, "-DCOLOUR=green")
                self.assertEqual(0, proc.returncode, proc.stderr)
                self.assertEqual("green", self.colour())
            with self.subTest(generator=generator, tree="its first configure read a toolchain file"):
                # CMake reads a tree's toolchain file once, when it determines
                # the system: another one is refused as on a tree made.
                shutil.rmtree(self.tree, ignore_errors=True)
                toolchains = []
                for name in ("first", "second"):
                    toolchains.append(os.path.join(self.top, name + ".cmake"))
                    with open(toolchains[-1], "w") as f:
                        f.write('set(KORVEX_ROW_TOOLCHAIN "%s")\n' % name)
                given = ["-DCMAKE_TOOLCHAIN_FILE=" + path for path in toolchains]
                proc = self.build(*chosen + [given[0], missing])
                self.assertNotEqual(0, proc.returncode)
                proc = self.build(given[1], found)
                self.assertEqual((2, "", REFUSED % ("CMAKE_TOOLCHAIN_FILE " + toolchains[0], toolchains[1])),
                                 (proc.returncode, proc.stdout, proc.stderr))
                proc = self.build(given[0], found)
                self.assertEqual(0, proc.returncode, proc.stderr)
                self.assertEqual("red", self.colour())

    def test_a_toolchain_file_counts_as_cmake_resolves_it(self):
        # CMake resolves a relative path from the tree where it names a file
        # there, else from the source (here the tree's parent), once, where
        # it determines the system; later configures take the text given.
        paths = {}
        for name in ("first", "second"):
            paths[name] = os.path.join(self.top, name + ".cmake")
            with open(paths[name], "w") as f:
                f.write('set(KORVEX_ROW_TOOLCHAIN "%s")\n' % name)
        # (who acts: tools/build, or a toolchain file planted in the tree;
        # the path given; and what follows: the colour built, the tree's
        # value that the refusal names, or a failure)
        spelled = os.path.join(self.top, "tree", ".", "..", "first.cmake")
        steps = [
            # A mistyped path fails before the system is determined, and
            # the right one is taken after it.
            ("tools/build", "../frist.cmake", None),
            ("tools/build", "../first.cmake", "blue"),
            # The tree keeps the path CMake resolved, then the text given.
            ("tools/build", "../second.cmake", ("refused", paths["first"])),
            ("tools/build", "second.cmake", ("refused", paths["first"])),
            ("tools/build", "../first.cmake", "green"),
            ("tools/build", "../second.cmake", ("refused", "../first.cmake")),
            ("tools/build", "first.cmake", "yellow"),
            ("tools/build", paths["first"], "white"),
            # From another folder, a relative path still counts from the
            # tree, else from the source, not from the working folder.
            ("from elsewhere", "first.cmake", "brown"),
            ("from elsewhere", "second.cmake", ("refused", "first.cmake")),
            ("tools/build", spelled, "pink"),
            # Where the tree holds a file of that name, the path names that.
            ("plant", "first.cmake", None),
            ("tools/build", "first.cmake", ("refused", spelled)),
            ("tools/build", "../first.cmake", "orange"),
        ]
        elsewhere = os.path.join(self.top, "elsewhere")
        os.mkdir(elsewhere)
        for i, (who, path, outcome) in enumerate(steps):
            given = "-DCMAKE_TOOLCHAIN_FILE=" + path
            with self.subTest(step=i, who=who, path=path):
                if who == "plant":
                    shutil.copy(paths["second"], os.path.join(self.tree, path))
                    continue
                colour = outcome if isinstance(outcome, str) else "red"
                cwd = elsewhere if who == "from elsewhere" else None
                proc = self.build(given, "-DCOLOUR=" + colour, cwd=cwd)
                if outcome is None:
                    self.assertNotEqual(0, proc.returncode)
                    self.assertIn("Could not find toolchain file: " + path, proc.stderr)
                elif isinstance(outcome, tuple):
                    refused = REFUSED % ("CMAKE_TOOLCHAIN_FILE " + outcome[1], path)
                    if cwd is not None:
                        refused = refused.replace("tree/", self.tree + "/")
                    self.assertEqual((2, "", refused), (proc.returncode, proc.stdout, proc.stderr))
                else:
                    self.assertEqual(0, proc.returncode, proc.stderr)
                    self.assertEqual(colour, self.colour())

    def other_compilers(self):
        """Compilers that no tree here is made with (never run)."""
        other = {}
        for lang in ("C", "CXX"):
            other[lang] = os.path.join(self.top, "other-" + lang.lower())
            Tools.executable(other[lang], "#!/bin/sh\nexit 1\n")
        return other

    def test_the_compilers_cmake_has_found_for_a_tree_are_refused_however_given(self):
        # CMake compares a compiler given with the one it determined for
        # the tree (a full path), not with the cache, which holds none of a
        # toolchain file's; it does so, dropping the cache and the options
        # with it, whether the configure that found the compilers completed
        # or not.
        names = {"C": "cc", "CXX": "c++"}
        paths = {lang: shutil.which(name) for lang, name in names.items()}
        other = self.other_compilers()
        toolchain = os.path.join(self.top, "compilers.cmake")
        with open(toolchain, "w") as f:
            f.write("set(CMAKE_C_COMPILER cc)\nset(CMAKE_CXX_COMPILER c++)\n")
        # (how the tree is given its compilers: options, and what the shell
        # exports for its first configure)
        ways = [("a toolchain file", ["-DCMAKE_TOOLCHAIN_FILE=" + toolchain], {}),
                ("-D", ["-DCMAKE_C_COMPILER=cc", "-DCMAKE_CXX_COMPILER=c++"], {}),
                ("CC and CXX", [], {"CC": "cc", "CXX": "c++"}),
                ("CMake's default", [], {})]
        # (the options given, the language the refusal names)
        refused = [(["-DCMAKE_C_COMPILER=" + other["C"], "-DCMAKE_CXX_COMPILER=" + other["CXX"]], "C"),
                   (["-DCMAKE_CXX_COMPILER=" + other["CXX"]], "CXX"),
                   (["-DCOLOUR=green", "-D", "CMAKE_C_COMPILER:FILEPATH=" + other["C"]], "C")]
        # Each run from the source, and from another folder, where a
        # relative path counts from that folder, as CMake finds it.
        elsewhere = os.path.join(self.top, "elsewhere")
        os.mkdir(elsewhere)
        taken = [["-DCMAKE_CXX_COMPILER=c++"], ["-DCMAKE_CXX_COMPILER=" + paths["CXX"]],
                 ["-DCMAKE_C_COMPILER=cc", "-DCMAKE_CXX_COMPILER=" + paths["CXX"]]]
        # The tree as its first configure left it: completed, or stopped
        # with an error after CMake had found its compilers.
        for way, options, exported in ways:
            kept = {"CMAKE_TOOLCHAIN_FILE": toolchain} if way == "a toolchain file" else {}
            for state in ("completed", "failed after finding its compilers"):
                shutil.rmtree(self.tree, ignore_errors=True)
                failed = state != "completed"
                self.set_broken(failed)
                proc = self.build(*options + ["-DCOLOUR=blue"], exported=exported)
                self.assertEqual(failed, proc.returncode != 0, proc.stderr)
                self.set_broken(False)
                self.assertEqual(paths, determined_compilers(self.tree))
                for cwd in (None, elsewhere):
                    tree = "tree/" if cwd is None else self.tree + "/"
                    for args, lang in refused:
                        with self.subTest(way=way, state=state, cwd=cwd, args=args):
                            before = tree_state(self.tree)
                            proc = self.build(*args, cwd=cwd)
                            refusal = REFUSED % ("CMAKE_%s_COMPILER %s" % (lang, paths[lang]), other[lang])
                            self.assertEqual((2, "", refusal.replace("tree/", tree)),
                                             (proc.returncode, proc.stdout, proc.stderr))
                            self.assertEqual(before, tree_state(self.tree))
                if failed:
                    # The tree's own compiler is taken, with the options the
                    # tree was given before.
                    with self.subTest(way=way, state=state, args="its own"):
                        proc = self.build("-DCMAKE_CXX_COMPILER=c++")
                        self.assertEqual(0, proc.returncode, proc.stderr)
                        self.assertNotIn("You have changed variables", proc.stdout)
                        self.assertEqual("blue", self.colour())
                        for name, value in kept.items():
                            self.assertEqual(value, cache_entry(self.tree, name))
                    continue
                for cwd in (None, elsewhere):
                    relative = ["-DCMAKE_CXX_COMPILER=" + os.path.relpath(paths["CXX"], cwd or self.top)]
                    for i, args in enumerate(taken + [relative]):
                        colour = "green%d%s" % (i, "" if cwd is None else "-elsewhere")
                        with self.subTest(way=way, state=state, cwd=cwd, args=args):
                            proc = self.build(*args + ["-DCOLOUR=" + colour], cwd=cwd)
                            self.assertEqual(0, proc.returncode, proc.stderr)
                            self.assertNotIn("You have changed variables", proc.stdout)
                            self.assertEqual(colour, self.colour())
                            self.assertEqual(paths, determined_compilers(self.tree))
                            for name, value in kept.items():
                                self.assertEqual(value, cache_entry(self.tree, name))

    def test_a_tree_without_a_cache_has_no_compiler_and_one_of_other_cmake_versions_has_theirs(self):
        paths = {lang: shutil.which(name) for lang, name in (("C", "cc"), ("CXX", "c++"))}
        other = self.other_compilers()
        compiler = [os.path.join(self.top, "tools", "compiler"), self.tree]
        with self.subTest("a first configure interrupted after CMake found its compilers"):
            mine = compiler_links(os.path.join(self.top, "mine"))
            pause = os.path.join(self.top, "pause")
            open(pause, "w").close()
            build = subprocess.Popen([os.path.join(self.top, "tools", "build"), self.tree],
                                     env=known_environment(KORVEX_JOBS="2", CC=mine["C"], CXX=mine["CXX"]),
                                     cwd=self.top, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     start_new_session=True)
            try:
                deadline = time.monotonic() + 60
                while not os.path.exists(os.path.join(self.tree, "paused")):
                    self.assertIsNone(build.poll(), "the first configure ended before its pause")
                    self.assertLess(time.monotonic(), deadline, "the first configure did not reach its pause")
                    time.sleep(0.1)
                os.killpg(build.pid, signal.SIGINT)
                build.wait(timeout=60)
            finally:
                if build.poll() is None:
                    os.killpg(build.pid, signal.SIGKILL)
                    build.wait()
            os.remove(pause)
            # What it leaves: the compilers CMake found, and no cache.
            self.assertEqual(mine, determined_compilers(self.tree))
            self.assertFalse(os.path.exists(os.path.join(self.tree, "CMakeCache.txt")))
            for lang in ("C", "CXX"):
                proc = subprocess.run(compiler + [lang], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                      universal_newlines=True, env=known_environment(), timeout=60)
                self.assertEqual((0, "", ""), (proc.returncode, proc.stdout, proc.stderr))
            # CMake makes it anew, with the compilers it finds now.
            proc = self.build("-DCOLOUR=blue")
            self.assertEqual(0, proc.returncode, proc.stderr)
            self.assertEqual((paths, "blue"), (determined_compilers(self.tree), self.colour()))
        with self.subTest("a toolchain tree that two other CMake versions configured"):
            shutil.rmtree(self.tree)
            toolchain = os.path.join(self.top, "compilers.cmake")
            with open(toolchain, "w") as f:
                f.write("set(CMAKE_C_COMPILER cc)\nset(CMAKE_CXX_COMPILER c++)\n")
            proc = self.build("-DCMAKE_TOOLCHAIN_FILE=" + toolchain, "-DCOLOUR=blue")
            self.assertEqual(0, proc.returncode, proc.stderr)
            folders = glob.glob(os.path.join(self.tree, "CMakeFiles", "[0-9]*.*"))
            self.assertEqual(1, len(folders), folders)
            shutil.copytree(folders[0], os.path.join(self.tree, "CMakeFiles", "3.20.0"))
            os.rename(folders[0], os.path.join(self.tree, "CMakeFiles", "3.22.1"))
            proc = self.build("-DCMAKE_CXX_COMPILER=" + other["CXX"], "-DCOLOUR=green")
            self.assertEqual((2, "", REFUSED % ("CMAKE_CXX_COMPILER " + paths["CXX"], other["CXX"])),
                             (proc.returncode, proc.stdout, proc.stderr))
            proc = self.build("-DCMAKE_CXX_COMPILER=c++", "-DCOLOUR=green")
            self.assertEqual(0, proc.returncode, proc.stderr)
            self.assertEqual(("green", toolchain), (self.colour(), cache_entry(self.tree, "CMAKE_TOOLCHAIN_FILE")))

    def test_a_relative_compiler_counts_from_the_working_folder_and_the_trees_own_stays_out_of_the_cache(self):
        # The tree's compilers are links near it, so that a relative path
        # names them from one folder only: from the source, from the tree,
        # or from a folder two levels below the source.
        compilers = compiler_links(os.path.join(self.top, "mine"))
        deeper = os.path.join(self.top, "elsewhere", "deeper")
        os.makedirs(deeper)
        # elsewhere/mine/c++ is another compiler: ../mine/c++ names it from
        # deeper, and the tree's own from the tree.
        other = os.path.join(self.top, "elsewhere", "mine", "c++")
        Tools.executable(other, "#!/bin/sh\nexit 1\n")
        refusal = REFUSED.replace("tree/", self.tree + "/")
        # (the working folder, the compilers given, the compiler refused
        # and its language, else None where they are taken)
        rows = [(deeper, {"CXX": "../mine/c++"}, ("CXX", other)),
                (deeper, {"CXX": "mine/c++"}, ("CXX", os.path.join(deeper, "mine", "c++"))),
                (self.top, {"CXX": "../mine/c++"}, ("CXX", os.path.join(os.path.dirname(self.top), "mine", "c++"))),
                (deeper, {"CXX": "../../mine/c++"}, None),
                (deeper, {"C": "../../mine/cc", "CXX": "../../mine/c++"}, None),
                (self.top, {"CXX": "mine/c++"}, None),
                (self.top, {"CXX": "./elsewhere/../mine/c++"}, None),
                (self.tree, {"C": "../mine/cc"}, None),
                (deeper, {"CXX": os.path.join(deeper, "..", "..", "mine", "c++")}, None)]
        for i, (cwd, given, refused) in enumerate(rows):
            options = ["-DCMAKE_%s_COMPILER=%s" % (lang, path) for lang, path in sorted(given.items())]
            colour = "colour%d" % i
            with self.subTest(cwd=cwd, given=given):
                shutil.rmtree(self.tree, ignore_errors=True)
                proc = self.build("-DCMAKE_C_COMPILER=" + compilers["C"], "-DCMAKE_CXX_COMPILER=" + compilers["CXX"],
                                  "-DCOLOUR=blue")
                self.assertEqual(0, proc.returncode, proc.stderr)
                cached = {lang: cache_entry(self.tree, "CMAKE_%s_COMPILER" % lang) for lang in compilers}
                before = tree_state(self.tree)
                proc = self.build(*options + ["-DCOLOUR=" + colour], cwd=cwd)
                if refused is not None:
                    lang, path = refused
                    self.assertEqual((2, "", refusal % ("CMAKE_%s_COMPILER %s" % (lang, compilers[lang]),
                                                        given[lang])),
                                     (proc.returncode, proc.stdout, proc.stderr))
                    self.assertEqual(before, tree_state(self.tree))
                    continue
                self.assertEqual(0, proc.returncode, proc.stderr)
                self.assertEqual(colour, self.colour())
                # A configure in the tree, where the build tool runs it (here
                # for a CMake file touched), keeps the tree and its options,
                # and its cache holds no other spelling of its compilers.
                os.utime(os.path.join(self.top, "CMakeLists.txt"))
                regenerated = subprocess.run(["cmake", "--build", self.tree], cwd=cwd, env=known_environment(),
                                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                             universal_newlines=True, timeout=120)
                self.assertEqual(0, regenerated.returncode, regenerated.stdout)
                self.assertIn("-- Configuring done", regenerated.stdout)
                self.assertNotIn("You have changed variables", regenerated.stdout)
                self.assertEqual((colour, compilers), (self.colour(), determined_compilers(self.tree)))
                self.assertEqual(cached, {lang: cache_entry(self.tree, "CMAKE_%s_COMPILER" % lang)
                                          for lang in compilers})

    def test_cc_and_cxx_name_the_program_that_cmake_reads_in_them(self):
        # CMake's own reading of a CC or CXX value (get_filename_component
        # PROGRAM, as its compiler search calls it) against tools/program's,
        # from a folder that holds a program of its own.
        compiler = compiler_links(os.path.join(self.top, "my tools"))["CXX"]
        here = os.path.join(self.top, "here")
        Tools.executable(os.path.join(here, "cc"), "#!/bin/sh\nexit 1\n")
        script = os.path.join(self.top, "read.cmake")
        with open(script, "w") as f:
            f.write('get_filename_component(program "$ENV{VALUE}" PROGRAM)\nmessage("${program}")\n')
        values = ["c++", "c++ -O2 -g", "  c++ -g", compiler, '"%s" -O2 -g' % compiler, "'%s' -O2" % compiler,
                  compiler.replace(" ", "\\ ") + " -Wall", "../my tools/c++", '"../my tools/c++" -g', "cc",
                  "cc -O2", "./cc -g"]
        for value in values:
            with self.subTest(value=value):
                cmake = subprocess.run(["cmake", "-P", script], cwd=here, env=known_environment(VALUE=value),
                                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True,
                                       timeout=60)
                self.assertEqual(0, cmake.returncode, cmake.stdout)
                found = os.path.normpath(os.path.join(here, cmake.stdout.strip()))
                ours = subprocess.run([os.path.join(self.top, "tools", "program"), "--variable", value], cwd=here,
                                      env=known_environment(), stdout=subprocess.PIPE, universal_newlines=True,
                                      timeout=60)
                self.assertEqual((0, found + "\n"), (ours.returncode, ours.stdout))

    def test_cc_and_cxx_make_a_new_tree_only_and_where_they_name_others_that_is_said(self):
        other = self.other_compilers()
        paths = {lang: shutil.which(name) for lang, name in (("C", "cc"), ("CXX", "c++"))}
        # Links to the compilers in a folder whose name has a space.
        mine = compiler_links(os.path.join(self.top, "my tools"))
        # (the tree's compilers, made by what the shell exports; the rows
        # over it: what the shell exports, the options given, what is said)
        trees = [
            (paths, {}, [
                ("nothing exported", {}, [], ""),
                ("the tree's own, by name", {"CC": "cc", "CXX": "c++"}, [], ""),
                ("the tree's own, by path, with a flag", {"CC": paths["C"], "CXX": paths["CXX"] + " -Wall"}, [],
                 ""),
                ("the tree's own, by name, with several flags", {"CXX": "c++ -O2 -g"}, [], ""),
                ("another C compiler", {"CC": other["C"]}, [],
                 others_line({"C": paths["C"]}, {"CC": other["C"]})),
                ("another C++ compiler", {"CC": "cc", "CXX": other["CXX"]}, [],
                 others_line({"CXX": paths["CXX"]}, {"CXX": other["CXX"]})),
                ("other compilers", {"CC": other["C"], "CXX": other["CXX"]}, [],
                 others_line(paths, {"CC": other["C"], "CXX": other["CXX"]})),
                ("another compiler with flags", {"CXX": other["CXX"] + " -O2 -g"}, [],
                 others_line({"CXX": paths["CXX"]}, {"CXX": other["CXX"] + " -O2 -g"})),
                # A compiler given as an option is the one CMake reads.
                ("another C++ compiler, the tree's given", {"CXX": other["CXX"]}, ["-DCMAKE_CXX_COMPILER=c++"],
                 ""),
                ("another C compiler, the tree's given", {"CC": other["C"]}, ["-DCMAKE_C_COMPILER=cc"], "")]),
            # CMake takes a value whole where it names a file, else its
            # program up to the first space outside quotes.
            (mine, {"CC": mine["C"], "CXX": mine["CXX"]}, [
                ("the tree's own, paths with a space", {"CC": mine["C"], "CXX": mine["CXX"]}, [], ""),
                ("the tree's own, a quoted path with flags", {"CXX": '"%s" -O2 -g' % mine["CXX"]}, [], ""),
                ("the tree's own, a path with an escaped space and a flag",
                 {"CXX": mine["CXX"].replace(" ", "\\ ") + " -Wall"}, [], ""),
                ("the other compilers of the first tree", {"CC": "cc", "CXX": "c++ -g"}, [],
                 others_line(mine, {"CC": "cc", "CXX": "c++ -g"}))])]
        for compilers, made_with, rows in trees:
            shutil.rmtree(self.tree, ignore_errors=True)
            proc = self.build("-DCOLOUR=blue", exported=made_with)
            self.assertEqual((0, ""), (proc.returncode, proc.stderr))
            self.assertEqual(compilers, determined_compilers(self.tree))
            for i, (name, exported, args, said) in enumerate(rows):
                colour = "colour%d" % i
                with self.subTest(name):
                    proc = self.build(*args + ["-DCOLOUR=" + colour], exported=exported)
                    self.assertEqual((0, said), (proc.returncode, proc.stderr))
                    self.assertEqual(colour, self.colour())
                    self.assertNotIn("You have changed variables", proc.stdout)
                    self.assertEqual(compilers, determined_compilers(self.tree))
        # A tree made anew is made with them.
        if cmake_version() >= (3, 24):
            proc = self.build("--fresh", "-DCOLOUR=fresh", exported={"CC": "cc", "CXX": "c++"})
            self.assertEqual((0, ""), (proc.returncode, proc.stderr))
            self.assertEqual(paths, determined_compilers(self.tree))

    def test_a_tree_made_by_cmake_itself_is_configured_once_more(self):
        # CMake's own configure asks for no reply of the file API, by which
        # tools/build knows that a configure completed.
        for generator, chosen in self.generators():
            with self.subTest(generator=generator):
                shutil.rmtree(self.tree, ignore_errors=True)
                proc = self.cmake(*chosen + ["-DCOLOUR=blue"])
                self.assertEqual(0, proc.returncode, proc.stdout)
                proc = self.build()
                self.assertEqual((0, "tools/build: configuring tree/ again: it has no query of CMake's "
                                     "file API, by which its last configure is known to have completed\n"),
                                 (proc.returncode, proc.stderr))
                self.assertIn("-- Configuring done", proc.stdout)
                proc = self.build()
                self.assertEqual((0, ""), (proc.returncode, proc.stderr))
                self.assertNotIn("-- Configuring done", proc.stdout)
                self.assertEqual("blue", self.colour())

    def test_a_new_tree_gets_the_generator_that_cmake_would_give_it(self):
        ninja = shutil.which("ninja") is not None
        default = "Ninja" if ninja else "Unix Makefiles"
        exported = {"CMAKE_GENERATOR": "Unix Makefiles"}
        # (the tree before: none, made by a configure that failed with
        # Ninja, or made; what the shell exports, the options given, the
        # generator the tree has after, and whether the row needs Ninja)
        rows = [("a new tree", None, {}, [], default, False),
                ("a new tree, CMAKE_GENERATOR exported", None, exported, [], "Unix Makefiles", False),
                ("a new tree given a generator", None, exported, ["-G", "Ninja"], "Ninja", True),
                ("a new tree given one as a cache entry", None, exported, ["-DCMAKE_GENERATOR=Ninja"], "Ninja",
                 True),
                # Ninja found is for a tree given no generator only.
                ("a new tree given a generator, Ninja found", None, {}, ["-G", "Unix Makefiles"],
                 "Unix Makefiles", True),
                ("a new tree given one as a cache entry, Ninja found", None, {},
                 ["-DCMAKE_GENERATOR=Unix Makefiles"], "Unix Makefiles", True),
                ("a new tree where Ninja is not found", None, {"PATH": self.path_without("ninja")}, [],
                 "Unix Makefiles", False),
                ("--fresh, its first configure failed", "failed", {}, ["--fresh"], "Ninja", True),
                ("--fresh, its first configure failed, CMAKE_GENERATOR exported", "failed", exported,
                 ["--fresh"], "Unix Makefiles", True),
                ("--fresh on a tree made, given another generator", "made", {},
                 ["--fresh", "-G", "Unix Makefiles"], "Unix Makefiles", True),
                # An exported generator is for new trees only.
                ("a tree made, CMAKE_GENERATOR exported", "made", exported, [], "Ninja", True),
                ("a tree made, its configure failed, CMAKE_GENERATOR exported", "failed", exported, [], "Ninja",
                 True)]
        for name, before, shell, args, generator, needs_ninja in rows:
            with self.subTest(name):
                if needs_ninja and not ninja:
                    self.skipTest("no ninja on PATH")
                if "--fresh" in args and cmake_version() < (3, 24):
                    self.skipTest("CMake %d.%d has no --fresh" % cmake_version())
                shutil.rmtree(self.tree, ignore_errors=True)
                if before is not None:
                    self.set_broken(before == "failed")
                    self.build("-G", "Ninja")
                self.set_broken(False)
                proc = self.build(*args + ["-DCOLOUR=green"], exported=shell)
                self.assertEqual(0, proc.returncode, proc.stderr)
                self.assertEqual((generator, "green"),
                                 (cache_entry(self.tree, "CMAKE_GENERATOR"), self.colour()))
                # Configured again is only a tree kept whose configure failed:
                # neither a new one nor one made anew.
                again = before == "failed" and "--fresh" not in args
                self.assertEqual([AGAIN] if again else [],
                                 re.findall(r"tools/build: configuring .*\n", proc.stderr))

    def path_without(self, program):
        return path_without(os.path.join(self.top, "path-without-" + program), os.environ["PATH"],
                            (program,))


# A project that tools/check checks as it checks this one, with CMake's own
# configure and compilers: it keeps in its cache what tools/check reads of
# a tree (its interpreters, the newest one, its choice of the units and the
# tests) and has one test.
CHECKED_PROJECT = """\
cmake_minimum_required(VERSION 3.20)
project(checked C CXX)
option(KORVEX_TESTS "the tests" ON)
option(KORVEX_UNIT_TESTS "the GoogleTest units" ON)
option(KORVEX_SANITIZE "a sanitizer build" OFF)
set(KORVEX_PYTHONS "" CACHE STRING "the interpreters to build for")
set(KORVEX_PY_BUILT "3.12" CACHE INTERNAL "")
set(KORVEX_PY_NEWEST_EXE "/fake/python3.12" CACHE INTERNAL "")
enable_testing()
add_test(NAME passes COMMAND "${CMAKE_COMMAND}" -E true)
"""


class CheckOverCMake(unittest.TestCase):
    """tools/check over CMake's own configure and the machine's compilers,
    Clang with its sanitizer runtime among them: what it says of CC and
    CXX for each tree is what making the tree anew does."""

    def setUp(self):
        for needed in ("cmake", "ctest", "cc", "c++", "clang", "clang++"):
            if shutil.which(needed) is None:
                self.skipTest("no %s on PATH" % needed)
        if sanitizer_runtime("clang++", CLANG_RUNTIME) is None:
            self.skipTest("no sanitizer runtime of clang++")
        self.top = scratch_top(self)
        with open(os.path.join(self.top, "CMakeLists.txt"), "w") as f:
            f.write(CHECKED_PROJECT)
        self.tmpdir = os.path.join(self.top, "tmp")
        os.mkdir(self.tmpdir)
        self.trees = {tree: os.path.join(self.top, tree) for tree in ("build", "build-asan")}

    def check(self, exported, path=None):
        env = known_environment(KORVEX_JOBS="2", TMPDIR=self.tmpdir, **exported)
        if path is not None:
            env["PATH"] = path
        return subprocess.run([os.path.join(self.top, "tools", "check")], cwd=self.top, env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True, timeout=300)

    def test_what_check_says_of_cc_and_cxx_is_what_making_the_tree_anew_does(self):
        default = {"C": shutil.which("cc"), "CXX": shutil.which("c++")}
        clang = {"C": shutil.which("clang"), "CXX": shutil.which("clang++")}
        mine = compiler_links(os.path.join(self.top, "mine"))
        naming = {"default": {"CC": "cc", "CXX": "c++"}, "mine": {"CC": mine["C"], "CXX": mine["CXX"]}}
        no_clang = path_without(os.path.join(self.top, "no-clang"), os.environ["PATH"], ("clang", "clang++"))
        advice = {"build": "tools/check, build/", "build-asan": "tools/check"}

        def line(tree, kept, exported):
            return others_line(kept, exported, advice[tree]).replace("tree/", self.trees[tree] + "/")

        # build/ is made first with an option of its own, which its line
        # says is not kept.
        proc = subprocess.run([os.path.join(self.top, "tools", "build"), self.trees["build"],
                               "-DKORVEX_UNIT_TESTS=OFF"], env=known_environment(KORVEX_JOBS="2"),
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True, timeout=300)
        self.assertEqual(0, proc.returncode, proc.stdout)
        # (what is removed first, CC and CXX, whether Clang is found; what
        # is said on stderr, the compilers of each tree after)
        steps = [
            ("a first run", None, "default", True, "", default, clang),
            # Clang's build-asan/ is not made with them anew: nothing is
            # said of them for it.
            ("a run with CC and CXX naming the default compilers", None, "default", True, "", default, clang),
            ("a run with CC and CXX naming others", None, "mine", True,
             line("build", default, naming["mine"]), default, clang),
            ("the sanitizer build removed: it is made with Clang again", "build-asan", "mine", True,
             line("build", default, naming["mine"]), default, clang),
            # Where no Clang is found, CC and CXX choose a new build-asan/'s
            # compilers: its line is said, and following it makes it with them.
            ("no Clang found", None, "mine", False,
             line("build", default, naming["mine"]) + line("build-asan", clang, naming["mine"]), default, clang),
            ("no Clang found, the sanitizer build removed", "build-asan", "mine", False,
             line("build", default, naming["mine"]), default, mine),
            # build/ made anew keeps none of its earlier options.
            ("build/ removed, following its line", "build", "mine", True, "", mine, mine)]
        for name, removed, exported, clang_found, said, build_compilers, asan_compilers in steps:
            with self.subTest(name):
                if removed is not None:
                    shutil.rmtree(self.trees[removed])
                proc = self.check(naming[exported], path=None if clang_found else no_clang)
                self.assertEqual((0, said), (proc.returncode, proc.stderr), proc.stdout)
                self.assertEqual((build_compilers, asan_compilers),
                                 (determined_compilers(self.trees["build"]),
                                  determined_compilers(self.trees["build-asan"])))
                self.assertEqual([], os.listdir(self.tmpdir))
        self.assertEqual("ON", cache_entry(self.trees["build"], "KORVEX_UNIT_TESTS"))


# Interpreters that answer the configure's probe as each of them would.
FAKE_INTERPRETERS = {
    "python2.7": "2.7\n/fake/python2.7\n/usr/include/python2.7\n\nCPython",
    "pypy3.10": "3.10\n/fake/pypy3.10\n%(include)s\n.pypy310-pp73-x86_64-linux-gnu.so\nPyPy",
    "python3.9-headless": "3.9\n/fake/python3.9\n/nonexistent/include/python3.9\n.so\nCPython",
}


class InterpreterChoice(unittest.TestCase):
    """The configure's choice among the interpreters of KORVEX_PYTHONS: each
    one it leaves out is named in one line with the reason; where it leaves
    out all, it says so; a tree configured again keeps nothing of the
    versions it no longer builds for."""

    def setUp(self):
        self.cmake = shutil.which("cmake")
        if self.cmake is None:
            self.skipTest("no cmake on PATH")
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.top = os.path.realpath(tmp.name)
        include = sysconfig.get_paths()["include"]
        for name, answer in FAKE_INTERPRETERS.items():
            Tools.executable(self.fake(name), "#!/bin/sh\nprintf '%s\\n'\n" % (answer % {"include": include}))
        Tools.executable(self.fake("not-python"), "#!/bin/sh\nexit 1\n")
        with open(os.path.join(self.top, "CMakeLists.txt"), "w") as f:
            f.write("cmake_minimum_required(VERSION 3.20)\nproject(choice NONE)\n"
                    "include(%s)\ninclude(%s)\nkorvex_remove_old_builds()\n"
                    % (os.path.join(TOP, "cmake", "KorvexPythons.cmake"),
                       os.path.join(TOP, "cmake", "KorvexModule.cmake")))
        self.version = "%d.%d" % sys.version_info[:2]

    def fake(self, name):
        return os.path.join(self.top, name)

    def configure(self, given):
        proc = subprocess.run([self.cmake, "-S", self.top, "-B", os.path.join(self.top, "build"),
                               "-DKORVEX_PYTHONS=" + ";".join(given)], env=known_environment(),
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              universal_newlines=True, timeout=120)
        return proc, [line for line in proc.stdout.splitlines() if line.startswith("-- korvex:")]

    def test_each_interpreter_left_out_is_named_with_its_reason(self):
        this = sys.executable
        given = ["/nonexistent/python3", this] + [self.fake(n) for n in sorted(FAKE_INTERPRETERS)] \
            + [self.fake("not-python"), this]
        proc, said = self.configure(given)
        self.assertEqual(0, proc.returncode, proc.stdout)
        out = "-- korvex: leaving out %s of KORVEX_PYTHONS: "
        self.assertEqual(
            [out % "/nonexistent/python3" + "not found",
             out % self.fake("pypy3.10") + "PyPy 3.10, not CPython 3.6-3.13",
             out % self.fake("python2.7") + "CPython 2.7, not CPython 3.6-3.13",
             out % self.fake("python3.9-headless")
             + "CPython 3.9 without its development headers (no /nonexistent/include/python3.9/Python.h)",
             out % self.fake("not-python") + "not CPython 3.6-3.13 (it does not run the probe)",
             out % this + "CPython %s is already taken, from %s" % (self.version, this),
             "-- korvex: CPython %s: %s" % (self.version, this)], said)

    def test_where_none_can_be_built_for_it_says_so(self):
        proc, said = self.configure(["/nonexistent/python3", self.fake("python2.7")])
        self.assertNotEqual(0, proc.returncode)
        self.assertEqual(2, len(said), proc.stdout)
        self.assertIn("korvex: none of KORVEX_PYTHONS can be built for (each is named above, with the "
                      "reason)", " ".join(proc.stdout.split()))
        self.assertNotIn("with development headers found", proc.stdout)

    def test_a_tree_configured_again_keeps_nothing_of_a_version_it_no_longer_builds(self):
        build = os.path.join(self.top, "build")
        # The launchers and package folders of an earlier configure, for
        # this version and for one that is no longer built for.
        planted = {}
        for version in (self.version, "3.99"):
            planted[version] = [os.path.join(build, "bin", "python" + version),
                                os.path.join(build, "py" + version, "korvex", "html.so")]
            for path in planted[version]:
                Tools.executable(path, "#!/bin/sh\n")
        Tools.executable(os.path.join(build, "bin", "python"), "#!/bin/sh\n")
        proc, said = self.configure([sys.executable])
        self.assertEqual(0, proc.returncode, proc.stdout)
        self.assertIn("-- korvex: CPython 3.99 is no longer built for: removing bin/python3.99 and py3.99/",
                      said)
        self.assertEqual(["python", "python" + self.version], sorted(os.listdir(os.path.join(build, "bin"))))
        self.assertFalse(os.path.exists(os.path.join(build, "py3.99")))
        self.assertTrue(all(os.path.exists(path) for path in planted[self.version]))


# An interpreter that answers the configure's probe as a CPython of the
# version given, with this interpreter's headers, and runs this interpreter
# for anything else (the generator, which the configure runs).
WRAPPED_INTERPRETER = """\
#!/bin/sh
case "$*" in
  *"import platform, sys, sysconfig"*)
    printf '%s\\n' @VERSION@ "$0" '@INCLUDE@' '@SUFFIX@' CPython
    exit 0 ;;
esac
exec '@REAL@' "$@"
"""


class ProjectTrees(unittest.TestCase):
    """The project's own configure of a tree, configured again with other
    options: what it keeps in the cache for tools/build and tools/check,
    what it leaves of what it no longer builds (launchers, package folders,
    tests), and the way out it names where GoogleTest is not found."""

    def setUp(self):
        self.cmake = shutil.which("cmake")
        if self.cmake is None or shutil.which("cc") is None or shutil.which("c++") is None:
            self.skipTest("no cmake, cc or c++ on PATH")
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.top = os.path.realpath(tmp.name)
        self.tree = os.path.join(self.top, "tree")
        self.pythons = {}
        for version in ("3.11", "3.12"):
            self.pythons[version] = os.path.join(self.top, "python" + version)
            text = WRAPPED_INTERPRETER
            for key, value in (("@VERSION@", version), ("@INCLUDE@", sysconfig.get_paths()["include"]),
                               ("@SUFFIX@", sysconfig.get_config_var("EXT_SUFFIX")),
                               ("@REAL@", sys.executable)):
                text = text.replace(key, value)
            Tools.executable(self.pythons[version], text)

    def configure(self, *args, tree=None):
        return subprocess.run([self.cmake, "-S", TOP, "-B", tree or self.tree] + list(args),
                              env=known_environment(), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              universal_newlines=True, timeout=300)

    def found_tests(self, folder=".", tree=None):
        """The names of the tests CTest finds in a folder of the tree."""
        proc = subprocess.run(["ctest", "-N"], cwd=os.path.join(tree or self.tree, folder), env=known_environment(),
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True,
                              timeout=120)
        self.assertEqual(0, proc.returncode, proc.stdout)
        return re.findall(r"Test +#\d+: (\S+)", proc.stdout)

    def without_googletest(self):
        """The options of a configure that finds no GoogleTest, as on a
        machine without it: every find rooted in an empty folder."""
        empty = os.path.join(self.top, "empty")
        os.makedirs(empty, exist_ok=True)
        return ["-DCMAKE_FIND_ROOT_PATH=" + empty] + ["-DCMAKE_FIND_ROOT_PATH_MODE_%s=ONLY" % kind
                                                      for kind in ("INCLUDE", "LIBRARY", "PACKAGE")]

    def test_a_tree_configured_again_keeps_what_it_builds_and_nothing_else(self):
        both = "-DKORVEX_PYTHONS=%s;%s" % (self.pythons["3.11"], self.pythons["3.12"])
        one = "-DKORVEX_PYTHONS=" + self.pythons["3.12"]
        # (the options given; whether configure fails, else the versions
        # the cache keeps for the tools, the launchers in bin/, the package
        # folders, and the interpreters whose suites CTest finds)
        steps = [([both] + self.without_googletest(), True, None, None, None, None),
                 (["-DKORVEX_UNIT_TESTS=OFF"], False, "3.11;3.12", ["python", "python3.11", "python3.12"],
                  ["py3.11", "py3.12"], ["3.11", "3.12"]),
                 ([one], False, "3.12", ["python", "python3.12"], ["py3.12"], ["3.12"]),
                 (["-DKORVEX_TESTS=OFF"], False, "3.12", ["python", "python3.12"], ["py3.12"], []),
                 ([both, "-DKORVEX_TESTS=ON"], False, "3.11;3.12", ["python", "python3.11", "python3.12"],
                  ["py3.11", "py3.12"], ["3.11", "3.12"])]
        for i, (args, fails, built, launchers, packages, suites) in enumerate(steps):
            with self.subTest(step=i, args=args):
                proc = self.configure(*args)
                if fails:
                    # The units are on by default, and GoogleTest is not
                    # found: configure names the option that leaves them out.
                    self.assertNotEqual(0, proc.returncode)
                    self.assertIn("configure with -DKORVEX_UNIT_TESTS=OFF to build without the GoogleTest "
                                  "units", " ".join(proc.stdout.split()))
                    continue
                self.assertEqual(0, proc.returncode, proc.stdout)
                self.assertEqual(built, cache_entry(self.tree, "KORVEX_PY_BUILT"))
                self.assertEqual(launchers, sorted(os.listdir(os.path.join(self.tree, "bin"))))
                self.assertEqual(packages, sorted(n for n in os.listdir(self.tree) if n.startswith("py3")))
                found = self.found_tests()
                self.assertEqual(suites, sorted({re.match(r"py(3\.\d+)\.", n).group(1)
                                                 for n in found if n.startswith("py3")}))
                if not suites:
                    # None at all, as in a tree made without its tests, in
                    # any of its folders.
                    self.assertEqual(([], []), (found, self.found_tests("tests")))

    def test_each_kind_of_tree_registers_its_runs_and_a_sanitizer_tree_preloads_its_compilers_runtime(self):
        # Configured only: a plain tree, and a sanitizer tree of each
        # compiler found with its sanitizer runtime, whose launcher preloads
        # that runtime (found as the compiler finds it).
        plain_runs = ["runs.exported_build_variables", "runs.exported_folders"]
        sanitizer_runs = sorted(plain_runs + ["runs.exported_sanitizer_options"])
        # (the tree, the options, the runtime its launcher preloads, the runs it registers)
        kinds = [("plain", [], None, plain_runs)]
        for c, cxx, runtime in (("gcc", "g++", "libasan.so"),
                                ("clang", "clang++", "libclang_rt.asan-%s.so" % os.uname().machine)):
            found = sanitizer_runtime(cxx, runtime)
            if found is not None and shutil.which(c):
                kinds.append((cxx, ["-DKORVEX_SANITIZE=ON", "-DCMAKE_C_COMPILER=" + c,
                                    "-DCMAKE_CXX_COMPILER=" + cxx], found, sanitizer_runs))
        # GCC's runtime comes with its compiler: that tree is always made.
        self.assertIn("g++", [kind for kind, _, _, _ in kinds])
        for kind, options, runtime, runs in kinds:
            with self.subTest(kind):
                tree = os.path.join(self.top, "tree-" + kind)
                proc = self.configure("-DKORVEX_PYTHONS=" + self.pythons["3.12"], "-DKORVEX_UNIT_TESTS=OFF",
                                      *options, tree=tree)
                self.assertEqual(0, proc.returncode, proc.stdout)
                self.assertEqual(runs, sorted(n for n in self.found_tests(tree=tree) if n.startswith("runs.")))
                with open(os.path.join(tree, "bin", "python3.12")) as f:
                    preloads = re.findall(r'^ *LD_PRELOAD="([^"$]*)', f.read(), re.M)
                if runtime is None:
                    self.assertEqual([""], preloads)
                else:
                    self.assertEqual(1, len(preloads))
                    self.assertEqual(runtime, preloads[0].split(":")[0])


if __name__ == "__main__":
    unittest.main()
