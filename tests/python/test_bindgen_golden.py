"""The generator's output for small descriptions, compared with the reviewed
text under tests/golden/<case>/expected: the module unit, the stand-in unit,
the shared header, the thunk unit and the manifest.

After a deliberate change of the generated text, rewrite the expected files
and review their diff:

    python3 tests/python/test_bindgen_golden.py --regenerate

It rewrites only the files whose text changed and says, per case, which it
rewrote, wrote anew or removed, or that nothing changed.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from korvex_testing import BINDGEN, HELPERS_DIR, SOURCE_ROOT

GOLDEN = os.path.join(SOURCE_ROOT, "tests", "golden")


def generate(case, out):
    """Every output of the case under out: {relative path: text}. The cases
    use no generic wrapper, so the generator reads no element table."""
    api = os.path.join(GOLDEN, case, "api")
    args = [sys.executable, BINDGEN, "--api", api, "--no-elements",
            "--module-out", os.path.join(out, "module"), "--test-out", os.path.join(out, "test"),
            "--standin-out", os.path.join(out, "standin")]
    subprocess.run(args, check=True)
    manifest = subprocess.run(args + ["--manifest"], check=True, stdout=subprocess.PIPE,
                              universal_newlines=True).stdout
    texts = read_tree(out)
    texts["manifest.json"] = manifest
    return texts


def read_tree(base):
    """{path relative to base: text} of every file below base."""
    texts = {}
    for directory, _, names in os.walk(base):
        for name in names:
            path = os.path.join(directory, name)
            with open(path, encoding="utf-8") as f:
                texts[os.path.relpath(path, base)] = f.read()
    return texts


def cases():
    return sorted(name for name in os.listdir(GOLDEN) if os.path.isdir(os.path.join(GOLDEN, name, "api")))


def expected(case):
    return read_tree(os.path.join(GOLDEN, case, "expected"))


def regenerate():
    """Rewrites the expected files of every case whose text changed, and
    removes those the generator no longer writes; one line per case, which
    names the case's folder from the source tree's top."""
    for case in cases():
        base = os.path.join(GOLDEN, case, "expected")
        with tempfile.TemporaryDirectory() as tmp:
            texts = generate(case, tmp)
        old = expected(case)
        rewrote = sorted(p for p in texts if p in old and old[p] != texts[p])
        wrote = sorted(p for p in texts if p not in old)
        removed = sorted(p for p in old if p not in texts)
        for path in removed:
            os.remove(os.path.join(base, path))
        for path in rewrote + wrote:
            target = os.path.join(base, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "w", encoding="utf-8") as f:
                f.write(texts[path])
        said = ["%s %s" % (verb, ", ".join(paths))
                for verb, paths in (("rewrote", rewrote), ("wrote", wrote), ("removed", removed)) if paths]
        print("%s: %s" % (os.path.relpath(base, SOURCE_ROOT), "; ".join(said) or "nothing changed"))


class Golden(unittest.TestCase):

    def test_every_case(self):
        self.assertTrue(cases())
        for case in cases():
            with self.subTest(case), tempfile.TemporaryDirectory() as tmp:
                got = generate(case, tmp)
                want = expected(case)
                self.assertEqual(sorted(want), sorted(got), "the files of %s differ" % case)
                for path in sorted(want):
                    self.assertEqual(want[path], got[path], "%s/%s differs; see the module's "
                                     "docstring to regenerate" % (case, path))


class Regeneration(unittest.TestCase):
    """The regeneration as a user runs it, in a copy of the generator, of
    this script and of the golden folder: it names each case's folder
    plainly, says which files it changed, or that none changed, and leaves
    the expected files as the generator writes them."""

    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.top = os.path.realpath(tmp.name)
        shutil.copytree(os.path.dirname(BINDGEN), os.path.join(self.top, "tools", "bindgen"),
                        ignore=shutil.ignore_patterns("__pycache__"))
        os.makedirs(os.path.join(self.top, "tests", "python"))
        for name in ("test_bindgen_golden.py", "korvex_testing.py"):
            shutil.copy(os.path.join(HELPERS_DIR, name), os.path.join(self.top, "tests", "python", name))
        self.golden = os.path.join(self.top, "tests", "golden")
        shutil.copytree(GOLDEN, self.golden)

    def regenerate(self, cwd):
        proc = subprocess.run([sys.executable, os.path.join(self.top, "tests", "python", "test_bindgen_golden.py"),
                               "--regenerate"], cwd=os.path.join(self.top, cwd), stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, universal_newlines=True, timeout=120)
        self.assertEqual((0, ""), (proc.returncode, proc.stderr))
        return proc.stdout.splitlines()

    def test_it_says_what_changed(self):
        plain = os.path.join(self.golden, "plain", "expected")
        unit = os.path.join("module", "PyM_golden_601D0001.cpp")
        signatures = os.path.join("standin", "signatures.cpp")

        def alter(path, text=" "):
            with open(os.path.join(plain, path), "a", encoding="utf-8") as f:
                f.write(text)

        def remove(path):
            os.remove(os.path.join(plain, path))

        # (what is done to the case's expected files, the folder it runs in,
        # what it says of them, the files it writes)
        rows = [("nothing changed", [], ".", "nothing changed", []),
                ("nothing changed, run from tests/python", [], "tests/python", "nothing changed", []),
                ("a file altered", [lambda: alter("manifest.json", "[]\n")], ".", "rewrote manifest.json",
                 ["manifest.json"]),
                ("a file missing", [lambda: remove(unit)], ".", "wrote " + unit, [unit]),
                ("a stray file", [lambda: alter("stray.cpp")], ".", "removed stray.cpp", []),
                ("two altered, one missing, one stray, run from tests/python",
                 [lambda: alter("manifest.json"), lambda: alter(signatures), lambda: remove(unit),
                  lambda: alter("stray.cpp")], "tests/python",
                 "rewrote manifest.json, %s; wrote %s; removed stray.cpp" % (signatures, unit),
                 ["manifest.json", signatures, unit])]
        want = read_tree(GOLDEN)
        for name, changes, cwd, said, written in rows:
            with self.subTest(name):
                for change in changes:
                    change()
                for path in read_tree(self.golden):
                    os.utime(os.path.join(self.golden, path), (0, 0))
                self.assertEqual(["tests/golden/interfaces/expected: nothing changed",
                                  "tests/golden/items/expected: nothing changed",
                                  "tests/golden/plain/expected: " + said],
                                 self.regenerate(cwd))
                self.assertEqual(want, read_tree(self.golden))
                # The files it need not write keep their time.
                self.assertEqual(sorted(os.path.join("plain", "expected", p) for p in written),
                                 sorted(p for p in read_tree(self.golden)
                                        if os.stat(os.path.join(self.golden, p)).st_mtime != 0))


if __name__ == "__main__":
    if "--regenerate" in sys.argv:
        regenerate()
    else:
        unittest.main()
