// The module's entry point: builds, in a fixed order, everything the module
// relies on. The first step that fails stops the import with an ImportError
// naming the step's code.
#include "startup/clr_host.h"
#include "support/errors.h"
#include "gen/gen_module.h"
#include "generated.h"
#include "support/identifiers.h"
#include "support/messages.h"
#include "support/module_helpers.h"
#include "support/py_ref.h"
#include "startup/root_module.h"
#include "startup/siblings.h"
#include "startup/version_type.h"

using korvex::PyRef;

namespace {

constexpr const char kModuleName[] = "korvex.html";

// Whether an initialisation is running. Python code runs in its middle (the
// siblings' imports and whatever import hooks they meet, enum's own code for
// each enumeration class), and an import of the module from there would run
// the entry point again over the state the first run is still writing: the
// list of modules made so far, the enumeration classes, the CLR host. Such
// a nested import is refused, and the first run goes on undisturbed.
bool g_initializing = false;

class InitializationInProgress {
public:
    InitializationInProgress() { g_initializing = true; }
    ~InitializationInProgress() { g_initializing = false; }
    InitializationInProgress(const InitializationInProgress&) = delete;
    InitializationInProgress& operator=(const InitializationInProgress&) = delete;
};

PyObject* fail(int code) {
    PyShlErr_ModulePyInitError(kModuleName, code);
    return nullptr;
}

// Adds a version attribute; the module takes the reference only on success.
bool add_version(PyObject* module, int code, const char* name, int major, int minor, int patch,
                 int sub, const char* text) {
    PyRef version(PyShVersionAttr_Create(major, minor, patch, sub, text));
    if (!version || korvex::gen::init_fault(code, kModuleName) ||
        PyModule_AddObject(module, name, version.get()) < 0)
        return false;
    version.release();
    return true;
}

}  // namespace

PyMODINIT_FUNC PyInit_html() {
    if (g_initializing) {
        PyErr_Format(PyExc_ImportError, korvex::msg::kModuleInitNested, kModuleName);
        return nullptr;
    }
    const InitializationInProgress in_progress;
    if (fn_intern_identifiers() < 0) return nullptr;
    if (bndPyl_ciap_C56BC385_html() < 0) return fail(korvex::kInitVelpaintVelmeta);
    if (bndPyl_ciap_velheap() < 0) return fail(korvex::kInitVelheap);
    if (initialize_clr_host("BndInterop.Korvex.Html", "korvex") < 0)
        return fail(korvex::kInitClrHost);

    PyRef module(bndPy_mlit_C56BC385_html());
    if (!module) return fail(korvex::kInitRootModule);
    PyRef quibex(bndPye_mlit_FFFFFFFF_common_wrappers(module.get()));
    if (!quibex) return fail(korvex::kInitCommonWrappers);
    if (korvex::gen::init_fault(korvex::kInitAddVersionType, kModuleName) ||
        PyShModule_AddType(module.get(), &bndPye_tyds_FFFFFFFF_ModuleVersion,
                           "_ModuleVersionType") < 0)
        return fail(korvex::kInitAddVersionType);
    if (!add_version(module.get(), korvex::kInitAddVersion, "VERSION", 26, 8, 0, 0, "26.8.0.0"))
        return fail(korvex::kInitAddVersion);
    if (!add_version(module.get(), korvex::kInitAddThreshold, "_BACKWARD_COMPATIBILITY_THRESHOLD",
                     22, 6, 0, 0, "22.6.0.0"))
        return fail(korvex::kInitAddThreshold);
    // The public modules are importable by their dotted names.
    if (korvex::gen::register_public_modules() < 0) return nullptr;
    return module.release();
}
