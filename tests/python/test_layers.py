"""tools/check_layers: the include direction of host/, runtime/ and standin/."""

import os
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(TOP, "tools", "check_layers")

# A small tree that keeps every rule.
CLEAN = {
    "host/interop_records.h": "#pragma once\n",
    "host/exchange_host.h": '#include "interop_records.h"\n',
    "runtime/support/py_compat.h": "#pragma once\n#include <Python.h>\n",
    "runtime/object/clr_object.h": '#include "support/py_compat.h"\n#include "interop_records.h"\n',
    "runtime/object/clr_object.cpp": '#include "object/clr_object.h"\n#include "exchange_host.h"\n',
    "runtime/startup/startup.cpp": '#include "generated.h"\n#include "object/clr_object.h"\n',
    "runtime/startup/siblings.h": '#include "object/sibling_converters.h"\n',
    "runtime/object/sibling_converters.h": "#pragma once\n",
    "runtime/marshal/variant_convert.cpp": '#include "object/sibling_converters.h"\n',
    "generic/gn_engine.h": '#include "object/clr_object.h"\n',
    "standin/clr/runtime.cpp": '#include "kxs_runtime.h"\n#include "interop_records.h"\n',
    "standin/include/kxs_runtime.h": "#pragma once\n",
    "build/generated/module/generated.h": "#pragma once\n",
}


class CheckLayersTest(unittest.TestCase):
    def run_on(self, changes):
        with tempfile.TemporaryDirectory() as top:
            files = dict(CLEAN)
            files.update(changes)
            for name, text in files.items():
                path = os.path.join(top, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as f:
                    f.write(text)
            done = subprocess.run(
                [sys.executable, SCRIPT, "--source", top,
                 "--generated", os.path.join(top, "build", "generated")],
                stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)
            return done.returncode, done.stdout

    def test_clean_tree_passes(self):
        self.assertEqual(self.run_on({}), (0, ""))

    def test_wrong_directions_fail(self):
        cases = [
            ("runtime/wrappers/list_protocol.cpp", '#include "gn_engine.h"\n',
             {"generic/gn_engine.h": "#pragma once\n"}),
            # a header generated for the generic wrappers
            ("runtime/startup/root_module.cpp", '#include "generic.h"\n',
             {"build/generated/generic/generic.h": "#pragma once\n"}),
            # a lower folder of runtime/ including a higher one
            ("runtime/object/clr_object.cpp", '#include "startup/root_module.h"\n',
             {"runtime/startup/root_module.h": "#pragma once\n"}),
            # start-up's sibling imports are no exception, from any folder below
            ("runtime/marshal/variant_convert.cpp", '#include "startup/siblings.h"\n', {}),
            ("runtime/gen/gen_kinds.cpp", '#include "startup/siblings.h"\n', {}),
            ("host/object_host.cpp", '#include "object/clr_object.h"\n', {}),
            ("host/object_host.cpp", '#include "support/py_compat.h"\n', {}),
            ("standin/clr/interop.cpp", '#include "object/clr_object.h"\n', {}),
            ("standin/clr/interop.cpp", '#include "gn_engine.h"\n', {}),
        ]
        for path, text, extra in cases:
            with self.subTest(path=path, text=text):
                changes = dict(extra)
                changes[path] = '#include <cstdint>\n' + text
                rc, out = self.run_on(changes)
                self.assertEqual(rc, 1)
                lines = out.splitlines()
                self.assertEqual(len(lines), 1, out)
                self.assertTrue(lines[0].startswith('%s:2: %s' % (path, text.strip())), out)


if __name__ == "__main__":
    unittest.main()
