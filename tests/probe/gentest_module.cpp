// _korvex_gentest: the test-only generated types, in an extension of their
// own that links against the module and shares its runtime.
#include "gen/gen_module.h"
#include "generated.h"
#include "support/py_ref.h"

extern "C" __attribute__((visibility("default"))) PyObject* PyInit__korvex_gentest() {
    korvex::PyRef html(PyImport_ImportModule("korvex.html"));
    if (!html) return nullptr;
    PyObject* module = bndPy_mlit_7E570001__korvex_gentest();
    if (module == nullptr) return nullptr;
    if (korvex::gen::register_public_modules() < 0) {
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
