"""The generator's output for small descriptions, compared with the reviewed
text under tests/golden/<case>/expected: the module unit, the stand-in unit,
the shared header, the thunk unit and the manifest.

After a deliberate change of the generated text, rewrite the expected files
and review their diff:

    python3 tests/python/test_bindgen_golden.py --regenerate
"""

import os
import subprocess
import sys
import tempfile
import unittest

from korvex_testing import BINDGEN, SOURCE_ROOT

GOLDEN = os.path.join(SOURCE_ROOT, "tests", "golden")


def generate(case, out):
    """Every output of the case under out: {relative path: text}."""
    api = os.path.join(GOLDEN, case, "api")
    args = [sys.executable, BINDGEN, "--api", api, "--module-out", os.path.join(out, "module"),
            "--test-out", os.path.join(out, "test"), "--standin-out", os.path.join(out, "standin")]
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
    for case in cases():
        base = os.path.join(GOLDEN, case, "expected")
        with tempfile.TemporaryDirectory() as tmp:
            texts = generate(case, tmp)
        for old in expected(case):
            os.remove(os.path.join(base, old))
        for path, text in texts.items():
            target = os.path.join(base, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "w", encoding="utf-8") as f:
                f.write(text)
        print("rewrote %s (%d files)" % (base, len(texts)))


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


if __name__ == "__main__":
    if "--regenerate" in sys.argv:
        regenerate()
    else:
        unittest.main()
