"""Start-up of korvex.html: the order of its steps, each way it can fail, and
the version attributes it leaves behind."""

import os
import re
import shutil
import sys
import tempfile
import textwrap
import unittest

from korvex_testing import (ASSEMBLY_ROOT, FAULTS_DIR, RUNTIME_DIR, RUNTIME_ROOT, VELHOST,
                            clean_environment, probe_import, run_python)

IMPORT_FAILED = "One or more errors occurred while loading the module 'korvex.html' (%d)"
EXCHANGE = "Korvex.Quibex.Interop.ExchangeHost"
OBJECT_HOST = "Korvex.Quibex.Interop.ObjectHost"
MISSING_METHOD = ("While initializing the host for the '%s (Assembly=BndInterop.Korvex.Html)' "
                  "type, an error occurred - Method '%s' not found (error=-2146233069)")
DEPENDENCY = ("Unable to import module dependencies. Cannot import the %s module. The module not "
              "found or errors occurred while initializing it.")
ALL_CALLBACKS = ",".join([
    "SetExceptionCallback", "SetCatchAndClearErrorCallback", "SetU16StrBuilderCallback",
    "SetPyStrBuilderCallback", "SetPyUnraisableStrBuilderCallback", "SetPyObjApiCallbacks",
    "SetPyStaticCallbacks", "SetPyGenericCallbacks", "SetPyBytesBuilderCallback"])

SIBLINGS = ["korvex.velbase", "korvex.velheap", "korvex.velmeta", "korvex.velpaint"]


def sibling_missing(name):
    return "import sys\nsys.modules[%r] = None\n" % name


class StartupFailures(unittest.TestCase):
    """Each row starts a fresh interpreter with one fault switched on. A row
    gives the start-up code, the chain of (exception type, message pattern)
    below the start-up ImportError, and what the failed start must not have
    reached (the siblings imported after the failing one, the host)."""

    CASES = [
        # name, environment, prelude, code, chain, siblings imported, host loaded
        ("velpaint missing", {}, sibling_missing("korvex.velpaint"), -1009,
         [("ImportError", re.escape(DEPENDENCY % "korvex.velpaint")),
          ("ModuleNotFoundError", ".*korvex.velpaint")], [], False),
        ("velpaint init fails", {"KORVEX_STANDIN_SIBLING_velpaint": "missing"}, "", -1009,
         [("ImportError", re.escape(DEPENDENCY % "korvex.velpaint")),
          ("ModuleNotFoundError", ".*korvex.velpaint")], [], False),
        ("velpaint lacks SizeF", {"KORVEX_STANDIN_SIBLING_velpaint": "nocapsule=SizeF"}, "", -1009,
         [("ImportError", re.escape("can't import capsule 'korvex.velpaint._C_APITV1_SizeF'")),
          ("AttributeError", ".*_C_APITV1_SizeF")],
         ["korvex.velpaint"], False),
        ("velmeta too old", {"KORVEX_STANDIN_SIBLING_velmeta": "version=24.5.2.9;nothreshold"},
         "", -1009,
         [("ImportError", re.escape(
             "Unable to import module dependencies. Cannot import the korvex.velmeta module. "
             "The korvex.velmeta module found has a version ('24.5.2.9') that is lower than the "
             "referenced version of that module ('24.5.3.0')."))],
         ["korvex.velmeta", "korvex.velpaint"], False),
        ("velmeta drops support",
         {"KORVEX_STANDIN_SIBLING_velmeta": "version=25.0.0.0;threshold=24.5.3.1"}, "", -1009,
         [("ImportError", re.escape(
             "Unable to import module dependencies. Cannot import the korvex.velmeta module. The "
             "installed version of the module ('25.0.0.0') is not compatible with the referenced "
             "vesion of the module ('24.5.3.0'). The installed version of the module is not "
             "compatible with the module versions < '24.5.3.1'. Update dendend module "
             "'korvex.html' to a latest version."))],
         ["korvex.velmeta", "korvex.velpaint"], False),
        ("velmeta without VERSION", {"KORVEX_STANDIN_SIBLING_velmeta": "noversion"}, "", -1009,
         [("ImportError", re.escape(
             "Unable to import module dependencies. Cannot import the korvex.velmeta module. The "
             "korvex.velmeta module found does not have 'VERSION' attribute to check version "
             "compatibility."))], ["korvex.velmeta", "korvex.velpaint"], False),
        ("velheap missing", {}, sibling_missing("korvex.velheap"), -1008,
         [("ImportError", re.escape(DEPENDENCY % "korvex.velheap")),
          ("ModuleNotFoundError", ".*korvex.velheap")], ["korvex.velmeta", "korvex.velpaint"],
         False),
        ("velheap lacks its capsule", {"KORVEX_STANDIN_SIBLING_velheap": "nocapsule=_C_APIF"}, "",
         -1008, [("ImportError", re.escape("can't import capsule 'korvex.velheap._C_APIF'")),
                 ("AttributeError", ".*_C_APIF")],
         ["korvex.velheap", "korvex.velmeta", "korvex.velpaint"], False),
        ("velheap VERSION of another layout", {"KORVEX_STANDIN_SIBLING_velheap": "badversion"},
         "", -1008,
         [("ImportError", ".*The korvex.velheap module found does not have 'VERSION' attribute")],
         ["korvex.velheap", "korvex.velmeta", "korvex.velpaint"], False),
        ("velheap threshold of another layout",
         {"KORVEX_STANDIN_SIBLING_velheap": "badthreshold"}, "", -1008,
         [("ImportError",
           ".*does not have 'BACKWARD_COMPATIBILITY_THRESHOLD' attribute")],
         ["korvex.velheap", "korvex.velmeta", "korvex.velpaint"], False),
        ("velhost_load fails", {"KORVEX_STANDIN_LOAD_FAIL": "1"}, "", -1007,
         [("RuntimeError", re.escape("init coreclr wap") + "$")], SIBLINGS[1:], True),
        ("velhost_initialize fails", {"KORVEX_STANDIN_INIT_RC": "-2147467259"}, "", -1007,
         [("RuntimeError", re.escape(
             "coreclr_initialize failed (0x80004005) [<APP_DOMAIN_NAME>='KorvexCLRHostDomain',"
             "<HOST_EXE_PATH>='") + ".*',<TRUSTED_PLATFORM_ASSEMBLIES>='',<APP_PATHS>='.*'"
           r",<APP_NI_PATHS>='.*',<NATIVE_DLL_SEARCH_DIRECTORIES>='.*',"
           r"<AppDomainCompatSwitch>='UseLatestBehaviorWhenTFMNotSpecified'\]$")],
         SIBLINGS[1:], True),
        ("ExchangeHost lacks SetPyGenericCallbacks",
         {"KORVEX_STANDIN_REFUSE": EXCHANGE + ".SetPyGenericCallbacks"}, "", -1007,
         [("TypeError", re.escape(MISSING_METHOD % (EXCHANGE, "SetPyGenericCallbacks")) + "$")],
         SIBLINGS[1:], True),
        ("ExchangeHost lacks both string builders",
         {"KORVEX_STANDIN_REFUSE": EXCHANGE + ".SetPyStrBuilderCallback," + EXCHANGE +
          ".SetPyUnraisableStrBuilderCallback"}, "", -1007,
         [("TypeError",
           re.escape(MISSING_METHOD % (EXCHANGE, "SetPyUnraisableStrBuilderCallback")) + "$")],
         SIBLINGS[1:], True),
        ("ExchangeHost lacks SetPyStrBuilderCallback",
         {"KORVEX_STANDIN_REFUSE": EXCHANGE + ".SetPyStrBuilderCallback"}, "", -1007,
         [("TypeError", re.escape(MISSING_METHOD % (EXCHANGE, "SetPyStrBuilderCallback")) + "$")],
         SIBLINGS[1:], True),
        ("ExchangeHost lacks FreePendingArgs",
         {"KORVEX_STANDIN_REFUSE": EXCHANGE + ".FreePendingArgs"}, "", -1007,
         [("TypeError", re.escape(MISSING_METHOD % (EXCHANGE, "FreePendingArgs")) + "$")],
         SIBLINGS[1:], True),
        ("ObjectHost lacks Dispose", {"KORVEX_STANDIN_REFUSE": OBJECT_HOST + ".Dispose"}, "",
         -1007, [("TypeError", re.escape(MISSING_METHOD % (OBJECT_HOST, "Dispose")) + "$")],
         SIBLINGS[1:], True),
    ]

    def check_chain(self, chain, code, expected):
        self.assertEqual(["ImportError", IMPORT_FAILED % code], chain[0][:2])
        self.assertEqual(len(expected), len(chain) - 1, chain)
        for (kind, pattern), (actual_kind, message, context_is_cause) in zip(expected, chain[1:]):
            self.assertEqual(kind, actual_kind, chain)
            self.assertRegex(message, "^" + pattern, chain)
        # Each link is the cause and the context of the one above it.
        for link in chain[:-1]:
            self.assertTrue(link[2], chain)

    def test_failure_table(self):
        for name, changes, prelude, code, chain, imported, host_loaded in self.CASES:
            with self.subTest(name):
                result, _ = probe_import(clean_environment(**changes), prelude)
                attempt = result["attempts"][0]
                self.assertFalse(attempt["ok"])
                self.check_chain(attempt["chain"], code, chain)
                self.assertEqual(imported, [m for m in result["modules"] if m != "korvex"])
                self.assertEqual(host_loaded, result["velhost_calls"] is not None)

    def test_bridge_failures_stop_at_their_step(self):
        # A failed ExchangeHost binding hands nothing over; a failed ObjectHost
        # binding comes after every callback and InitServices.
        result, _ = probe_import(clean_environment(
            KORVEX_STANDIN_REFUSE=EXCHANGE + ".SetPyGenericCallbacks"))
        self.assertEqual("", result["callbacks"])
        self.assertFalse(result["services_initialized"])
        result, _ = probe_import(clean_environment(KORVEX_STANDIN_REFUSE=OBJECT_HOST + ".Dispose"))
        self.assertEqual(ALL_CALLBACKS, result["callbacks"])
        self.assertTrue(result["services_initialized"])

    def test_late_steps(self):
        # The steps after the module tree, failed on purpose.
        for code in (-1004, -1001, -1019):
            with self.subTest(code=code):
                result, _ = probe_import(clean_environment(
                    KORVEX_INIT_FAULT="%d:korvex.html" % code))
                self.check_chain(result["attempts"][0]["chain"], code,
                                 [("RuntimeError", "injected failure$")])
                self.assertNotIn("korvex.html.dom", result["modules"])

    def test_missing_host_entry_points(self):
        # Looked up in this order; velhost_load only when this module loads the library.
        for entry in ["velhost_load", "velhost_initialize", "velhost_create_delegate",
                      "velhost_shutdown", "velhost_is_domain_initialized"]:
            with self.subTest(entry):
                env = clean_environment(NETCORE_WRAPPER_NETCORE_DIR_korvex=os.path.join(
                    FAULTS_DIR, "no_" + entry))
                result, _ = probe_import(env)
                self.check_chain(result["attempts"][0]["chain"], -1007,
                                 [("RuntimeError", re.escape("No such symbol: " + entry) + "$")])

    def test_runtime_folder_errors(self):
        with tempfile.TemporaryDirectory() as root:
            # No runtime folder holds the library: the executable's folder is tried.
            os.mkdir(os.path.join(root, "netcore9.0"))
            result, _ = probe_import(clean_environment(NETCORE_WRAPPER_NETCORE_DIR_korvex=root))
            self.check_chain(result["attempts"][0]["chain"], -1007,
                             [("RuntimeError", "DynamicLibrary::load$")])
            os.mkdir(os.path.join(root, "netcore99999999999.0"))
            result, _ = probe_import(clean_environment(NETCORE_WRAPPER_NETCORE_DIR_korvex=root))
            self.check_chain(result["attempts"][0]["chain"], -1007, [("RuntimeError", "stoi$")])

    def test_a_retried_import_repeats_the_host_failure_without_restarting(self):
        result, _ = probe_import(clean_environment(KORVEX_STANDIN_INIT_RC="-5"), attempts=2)
        first, second = result["attempts"]
        self.assertEqual(first, second)
        self.assertIn("coreclr_initialize failed (0xfffffffb)", first["chain"][1][1])
        self.assertEqual("velhost_load,velhost_initialize", result["velhost_calls"])

    def test_a_retried_import_after_a_binding_failure_fails_again(self):
        result, _ = probe_import(clean_environment(KORVEX_STANDIN_REFUSE=OBJECT_HOST + ".Dispose"),
                                 attempts=2)
        first, second = result["attempts"]
        self.assertEqual(first, second)


class StartupSuccess(unittest.TestCase):

    def test_import_sequence(self):
        result, proc = probe_import()
        self.assertEqual([{"ok": True, "version": "26.8.0.0"}], result["attempts"])
        self.assertEqual("velhost_load,velhost_initialize", result["velhost_calls"])
        self.assertEqual(ALL_CALLBACKS, result["callbacks"])
        self.assertTrue(result["services_initialized"])
        self.assertEqual("", proc.stderr)

    def test_runtime_is_shut_down_at_exit_by_the_module_that_loaded_it(self):
        env = clean_environment(KORVEX_STANDIN_REPORT_SHUTDOWN="1")
        proc = run_python("import korvex.html", env)
        self.assertEqual(0, proc.returncode, proc.stderr)
        self.assertEqual("kxs: velhost_shutdown\n", proc.stderr)

    def test_attaching_to_a_host_library_loaded_by_another_module(self):
        # Another module loaded the library and created the domain: the module
        # attaches, loads and creates nothing and leaves the runtime up at exit.
        prelude = """
            velhost = ctypes.CDLL(%r, mode=os.RTLD_GLOBAL | os.RTLD_NOW)
            velhost.velhost_load(%r.encode())
            Strs = ctypes.c_char_p * 1
            keys, values = Strs(b"APP_PATHS"), Strs(%r.encode())
            assert velhost.velhost_initialize(b"/other", b"OtherDomain", 1, keys, values) == 0
        """ % (VELHOST, os.path.join(RUNTIME_DIR, "libcoreclr.so"),
               os.path.join(ASSEMBLY_ROOT, "html"))
        env = clean_environment(KORVEX_STANDIN_REPORT_SHUTDOWN="1")
        result, proc = probe_import(env, prelude)
        self.assertTrue(result["attempts"][0]["ok"], result)
        self.assertEqual("velhost_load,velhost_initialize,velhost_is_domain_initialized",
                         result["velhost_calls"])
        self.assertEqual("", proc.stderr)

    def test_tracing(self):
        env = clean_environment(COREHOST_TRACE="1")
        proc = run_python("import korvex.html", env, text=False)
        self.assertEqual(0, proc.returncode, proc.stderr)
        lines = proc.stdout.decode().split("\r\n")
        self.assertEqual("CLR host tracing enabled", lines[0])
        self.assertIn("Initializing .NET Core host...", lines)
        self.assertIn("NETCORE_DIR: '%s'" % RUNTIME_DIR, lines)
        self.assertIn("Default AppDomain ready.", lines)
        self.assertIn(".NET Core host ready.", lines)
        self.assertEqual("", lines[-1])  # every line ends with CR LF
        self.assertNotIn("\n", "".join(lines))

    def test_pyinstaller_hook_dirs(self):
        import korvex.html
        dirs = korvex.html.get_pyinstaller_hook_dirs()
        folder = os.path.dirname(korvex.html.__file__)
        self.assertEqual([os.path.join(folder, "__pyinstaller")] +
                         [os.path.join(folder, name, "__pyinstaller")
                          for name in ["html", "velpaint", "velmeta", "velheap", "velbase"]], dirs)
        self.assertEqual("Function required by PyInstaller. Returns paths to module\n"
                         "PyInstaller hooks. Not intended to be called explicitly.\n\n",
                         korvex.html.get_pyinstaller_hook_dirs.__doc__)

    def test_internal_package(self):
        import korvex.html
        self.assertEqual("korvex.html", korvex.html.__package__)
        self.assertEqual([], korvex.html.__path__)
        quibex = korvex.html._quibex
        self.assertEqual("korvex.html._quibex", quibex.__name__)
        self.assertEqual(["_interop", "_generic"],
                         [n for n in vars(quibex) if not n.startswith("__")])
        self.assertEqual("korvex.html._quibex._interop", quibex._interop.__name__)
        self.assertEqual("korvex.html._quibex._generic", quibex._generic.__name__)
        # Nothing beyond what module creation gives: not a package, no
        # package name, not importable by name.
        for module in (quibex, quibex._interop, quibex._generic):
            with self.subTest(module.__name__):
                self.assertNotIn("__path__", vars(module))
                self.assertIsNone(module.__package__)
                self.assertIsNone(module.__spec__)
                self.assertNotIn(module.__name__, sys.modules)

    def test_internal_package_belongs_to_the_parent_before_it_is_filled(self):
        # The package is added to its parent before _interop and _generic are
        # made; when _generic fails, the parent keeps the package with
        # _interop alone. The creation is called a second time, with a module
        # of the test's own, after the import failed at the same step.
        env = clean_environment(
            KORVEX_INIT_FAULT="-1018:korvex.html._quibex._generic._IterWrapper_54D99629")
        proc = run_python(textwrap.dedent("""
            import ctypes, importlib.util, os, types
            try:
                import korvex.html
            except ImportError:
                pass
            lib = ctypes.PyDLL(importlib.util.find_spec("korvex.html").origin,
                               mode=os.RTLD_NOLOAD | os.RTLD_NOW)
            create = lib._Z36bndPye_mlit_FFFFFFFF_common_wrappersP7_object
            create.restype, create.argtypes = ctypes.py_object, [ctypes.py_object]
            parent = types.ModuleType("korvex.html")
            try:
                create(parent)
                error = None
            except ImportError as e:
                error = str(e)
            quibex = vars(parent).get("_quibex")
            print(repr([error, None if quibex is None else quibex.__name__,
                        [n for n in vars(quibex or parent) if not n.startswith("__")]]))
        """), env)
        self.assertEqual(0, proc.returncode, proc.stderr)
        error, name, children = eval(proc.stdout.strip().splitlines()[-1])
        self.assertEqual("Type initialization internal error (-1018) "
                         "<korvex.html._quibex._generic._IterWrapper_54D99629>", error)
        self.assertEqual("korvex.html._quibex", name)
        self.assertEqual(["_interop"], children)


if __name__ == "__main__":
    unittest.main()
