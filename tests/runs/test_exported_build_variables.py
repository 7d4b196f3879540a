"""The suites that make build trees of their own, or run CMake's tools on
this build's, pass whatever the shell exports for CMake and the build: the
build's CTest runs them with CMake's own variables (a toolchain file, a
generator, a build type), the compilers and their flags exported, and the
run passes in full."""

import os
import re
import unittest

from scratch_ctest import ScratchCTestCase, newest_suites

SUITES = newest_suites("tools", "readme")
SELECTED = "^(%s)$" % "|".join(re.escape(name) for name in SUITES)
# A toolchain file of the kind a shell exports for its own work: it does no
# harm to a tree made with it, but hides GoogleTest from it. CMake reads an
# exported CMAKE_TOOLCHAIN_FILE from 3.21 on; an older one leaves it unread,
# and the run holds for the rest.
TOOLCHAIN = """\
set(KORVEX_SHELLS_OWN_SETTING 1)
set(CMAKE_DISABLE_FIND_PACKAGE_GTest TRUE)
"""


class ExportedBuildVariables(ScratchCTestCase):

    def test_the_run_passes_in_full_whatever_the_shell_exports(self):
        names = self.listed(SELECTED)
        self.assertEqual(sorted(SUITES), sorted(names))
        toolchain = os.path.join(self.scratch, "toolchain.cmake")
        with open(toolchain, "w") as f:
            f.write(TOOLCHAIN)
        exported = {"CMAKE_TOOLCHAIN_FILE": toolchain,
                    "CMAKE_GENERATOR": "Unix Makefiles",
                    "CMAKE_BUILD_TYPE": "Debug",
                    "CMAKE_EXPORT_COMPILE_COMMANDS": "ON",
                    "CMAKE_C_COMPILER_LAUNCHER": "/nonexistent/launcher",
                    "CMAKE_BUILD_PARALLEL_LEVEL": "1",
                    "CC": "/nonexistent/cc", "CXX": "/nonexistent/c++",
                    "CFLAGS": "-Werror=no-such-warning", "CXXFLAGS": "-Werror=no-such-warning",
                    "LDFLAGS": "-Wl,--no-such-option",
                    "NINJA_STATUS": "ninja at %f of %t: "}
        self.assertPassedInFull(SELECTED, exported, names)


if __name__ == "__main__":
    unittest.main()
