"""What the README tells a new user: its lines of use run as shown, and print
what their comments show, under the build's launcher and from a bare
interpreter given the three variables the README names; without the
stand-in's folders the import fails as the README says, also under the
launcher given exported folders that name none; the canvas example
lists its calls from a bare interpreter given the stand-in's folder as the
README says; the launcher puts the module's package, and nothing of the
tests, on the path; the README's command for one interpreter's suites
selects those suites; and its generator line writes the manifest to the file
it names, leaving the terminal to the first error."""

import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

from korvex_testing import API_DIR, BUILD_DIR as BUILD, HELPERS_DIR, LAUNCHER, SOURCE_ROOT
from test_bindgen import plant

README = os.path.join(SOURCE_ROOT, "README.md")
VERSION = "%d.%d" % sys.version_info[:2]
# What hello.html holds after the README's lines.
SAVED = "<html><head></head><body><h1>Hello</h1></body></html>"


def readme():
    with open(README, encoding="utf-8") as f:
        return f.read()


def flat(text):
    return " ".join(text.split())


def lines_of_use():
    """The README's indented block that imports the module, as it stands."""
    blocks = re.findall(r"(?:^(?:    .*)?\n)+", readme(), re.M)
    found = [b for b in blocks if "from korvex.html import" in b]
    if len(found) != 1:
        raise AssertionError("the README shows %d blocks of use, not one" % len(found))
    return textwrap.dedent(found[0]).strip("\n") + "\n"


def shown_output(code):
    """What the comments of the block's print lines show, in order."""
    return [line.split("# ", 1)[1].strip() for line in code.splitlines()
            if line.startswith("print(") and "# " in line]


def variables():
    """The variables the README names for one's own interpreter, with their
    values for this build."""
    text = flat(readme())
    found = {}
    if "`build-example/py<version>`" in text and "on `PYTHONPATH`" in text:
        found["PYTHONPATH"] = os.path.join(BUILD, "py" + VERSION)
    for name, folder in re.findall(r"`(NETCORE_WRAPPER_\w+_korvex)` to [^`]*`build-example/([^`]+)`", text):
        found[name] = os.path.join(BUILD, folder)
    return found


def standin_variable():
    """The variable the README names for the canvas example's call list,
    with its value for this build."""
    found = re.search(r"`(KORVEX_STANDIN_DIR)` names the stand-in's folder `build-example/([^`]+)`",
                      flat(readme()))
    if found is None:
        raise AssertionError("the README names no folder for the canvas example's call list")
    return {found.group(1): os.path.join(BUILD, found.group(2))}


def bare_environment(**chosen):
    """An environment with nothing of the launcher's but the chosen
    variables (and, in a sanitizer build, the sanitizer's runtime)."""
    env = {k: v for k, v in os.environ.items()
           if k in ("PATH", "HOME", "LANG", "LD_PRELOAD", "ASAN_OPTIONS", "UBSAN_OPTIONS")}
    env.update(chosen)
    return env


class Readme(unittest.TestCase):

    def run_in_folder(self, command, env):
        with tempfile.TemporaryDirectory() as folder:
            proc = subprocess.run(command, cwd=folder, env=env, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, universal_newlines=True, timeout=120)
            saved = None
            if os.path.exists(os.path.join(folder, "hello.html")):
                with open(os.path.join(folder, "hello.html"), encoding="utf-8") as f:
                    saved = f.read()
            return proc, sorted(os.listdir(folder)), saved

    def test_the_readme_names_the_three_variables(self):
        self.assertEqual(["NETCORE_WRAPPER_ASSEMBLY_DIR_korvex", "NETCORE_WRAPPER_NETCORE_DIR_korvex",
                          "PYTHONPATH"], sorted(variables()))

    def test_the_lines_of_use_run_as_shown(self):
        code = lines_of_use()
        self.assertEqual(["<h1>Hello</h1>"], shown_output(code))
        rows = [("the launcher", [LAUNCHER, "-c", code], bare_environment()),
                ("a bare interpreter", [sys.executable, "-c", code], bare_environment(**variables()))]
        for name, command, env in rows:
            with self.subTest(name):
                proc, files, saved = self.run_in_folder(command, env)
                self.assertEqual(0, proc.returncode, proc.stderr)
                self.assertEqual(shown_output(code), proc.stdout.splitlines())
                self.assertEqual(["hello.html"], files)
                self.assertEqual(SAVED, saved)

    def test_without_the_folders_the_import_fails_as_the_readme_says(self):
        # From a bare interpreter given the package alone, and from the
        # launcher, which keeps folders exported before it runs: each row
        # names the folders it means, whatever the suite inherited.
        text = flat(readme())
        failure = re.search(r"`(ImportError: [^`]+)`, caused by `(RuntimeError: [^`]+)`", text)
        self.assertIsNotNone(failure, "the README quotes no import failure")
        self.assertIn("or by a `TypeError` that a method of `ExchangeHost` was not found", text)
        no_runtime = {"NETCORE_WRAPPER_NETCORE_DIR_korvex": "/nonexistent",
                      "NETCORE_WRAPPER_ASSEMBLY_DIR_korvex": "/nonexistent"}
        no_assembly = {"NETCORE_WRAPPER_ASSEMBLY_DIR_korvex": "/nonexistent"}
        runtime_cause = re.compile(re.escape(failure.group(2)) + "$")
        assembly_cause = re.compile(r"TypeError: .*'Korvex\.Quibex\.Interop\.ExchangeHost .* "
                                    r"Method '\w+' not found")
        rows = [("a bare interpreter given the package alone", sys.executable,
                 {"PYTHONPATH": variables()["PYTHONPATH"]}, runtime_cause),
                ("the launcher given folders that name no runtime", LAUNCHER, no_runtime,
                 runtime_cause),
                ("the launcher given an assembly folder that names no assembly", LAUNCHER,
                 no_assembly, assembly_cause)]
        for name, interpreter, chosen, cause in rows:
            with self.subTest(name):
                proc, files, _ = self.run_in_folder([interpreter, "-c", "import korvex.html"],
                                                    bare_environment(**chosen))
                self.assertEqual(1, proc.returncode, proc.stderr)
                lines = proc.stderr.splitlines()
                self.assertEqual(failure.group(1), lines[-1])
                self.assertTrue([l for l in lines if cause.match(l)], proc.stderr)
                self.assertEqual([], files)

    def test_the_canvas_example_lists_its_calls_given_the_standin_folder(self):
        example = os.path.join(SOURCE_ROOT, "examples", "canvas_drawing.py")
        rows = [("the three variables", variables(), r"calls that reached \.NET: not listed"),
                ("and the stand-in's folder", dict(variables(), **standin_variable()),
                 r"calls that reached \.NET \([1-9][0-9]*\):\n    \w")]
        for name, chosen, shown in rows:
            with self.subTest(name):
                proc, files, _ = self.run_in_folder([sys.executable, example],
                                                    bare_environment(**chosen))
                self.assertEqual(0, proc.returncode, proc.stderr)
                self.assertRegex(proc.stdout, shown)
                self.assertEqual([], files)

    def test_the_command_for_one_interpreter_selects_its_suites(self):
        found = re.findall(r"`(ctest [^`]*-R py3\.12)` in `build/`", flat(readme()))
        self.assertEqual(1, len(found), "the README names no command for one interpreter")
        command = found[0].replace("py3.12", "py" + VERSION) + " -N"  # lists, runs nothing
        self.assertIn("-j", shlex.split(found[0]))  # in parallel
        everything, selected = (
            subprocess.run(["sh", "-c", line], cwd=BUILD, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           universal_newlines=True, timeout=60)
            for line in ("ctest -N", command))
        self.assertEqual(0, selected.returncode, selected.stderr)
        names = re.findall(r"Test +#\d+: (\S+)", selected.stdout)
        self.assertTrue(names)
        self.assertEqual([n for n in re.findall(r"Test +#\d+: (\S+)", everything.stdout)
                          if n.startswith("py%s." % VERSION)], names)

    def test_the_generator_line_writes_the_manifest_to_the_file_it_names(self):
        found = re.findall(r"^    (.*tools/bindgen/bindgen\.py .*--manifest.*)$", readme(), re.M)
        self.assertEqual(1, len(found), "the README shows no one generator line")
        line = found[0]
        target = re.search(r" > (\S+)$", line)
        self.assertIsNotNone(target, "the generator line sends the manifest to the terminal")
        target = target.group(1)
        self.assertIn("`%s`" % target, flat(readme()))
        # (the description, the status, what reaches the terminal, what the file holds)
        rows = [("as it is", lambda api: None, 0, "", "korvex.html.HTMLDocument"),
                ("with a fault", lambda api: plant(os.path.join(api, "diagnostics.py")), 1,
                 "bindgen: error: api/diagnostics.py:%d: ", "")]
        for name, fault, status, shown, held in rows:
            with self.subTest(name), tempfile.TemporaryDirectory() as top:
                # A tree of the generator and the element table, with a copy of the description.
                for folder in ("tools", "generic"):
                    os.symlink(os.path.join(SOURCE_ROOT, folder), os.path.join(top, folder))
                shutil.copytree(API_DIR, os.path.join(top, "api"))
                line_of_fault = fault(os.path.join(top, "api"))
                proc = subprocess.run(["sh", "-c", line], cwd=top, stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, universal_newlines=True, timeout=120)
                self.assertEqual((status, ""), (proc.returncode, proc.stdout))
                if shown:
                    first = proc.stderr.splitlines()[0]
                    self.assertEqual(shown % line_of_fault, first[:len(shown % line_of_fault)])
                else:
                    self.assertEqual("", proc.stderr)
                with open(os.path.join(top, target), encoding="utf-8") as f:
                    text = f.read()
                if held:
                    self.assertIn(held, [entry["python"] for entry in json.loads(text)])
                else:
                    self.assertEqual("", text)

    def test_the_build_options_it_names_are_the_builds(self):
        text = readme()
        line = re.findall(r"^    (.*tools/build build .*)$", text, re.M)
        self.assertEqual(1, len(line), "the README shows no one line that configures a build")
        given = re.findall(r" -D(KORVEX_\w+)=", line[0])
        self.assertIn("KORVEX_PYTHONS", given)
        named = set(re.findall(r"`(KORVEX_\w+)(?:=\w+)?`", text))
        with open(os.path.join(BUILD, "CMakeCache.txt")) as f:
            cached = set(re.findall(r"^(KORVEX_\w+):(?:STRING|BOOL)=", f.read(), re.M))
        options = set(given) | {"KORVEX_PYTHONS", "KORVEX_TESTS", "KORVEX_UNIT_TESTS"}
        self.assertEqual((options, set()), (options & named, options - cached))

    def test_the_launcher_puts_only_the_package_on_the_path(self):
        code = ("import importlib.util, json, sys\n"
                "import korvex.html\n"
                "print(json.dumps([importlib.util.find_spec('korvex_testing') is None, sys.path]))\n")
        proc, _, _ = self.run_in_folder([LAUNCHER, "-c", code], bare_environment())
        self.assertEqual(0, proc.returncode, proc.stderr)
        no_helpers, path = json.loads(proc.stdout)
        path = [os.path.realpath(p) for p in path if p]
        self.assertTrue(no_helpers)
        self.assertNotIn(os.path.realpath(HELPERS_DIR), path)
        self.assertIn(os.path.realpath(variables()["PYTHONPATH"]), path)


if __name__ == "__main__":
    unittest.main()
