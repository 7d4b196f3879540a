// What the root module has beside its generated tree: its function, and the
// internal package with its modules.
#include "startup/root_module.h"

#include "object/descriptors.h"
#include "support/errors.h"
#include "startup/interop_module.h"
#include "object/markers.h"
#include "support/module_helpers.h"
#include "support/messages.h"
#include "support/py_ref.h"
#include "startup/pyinstaller_hooks.h"

using korvex::PyRef;

namespace {

PyObject* get_pyinstaller_hook_dirs(PyObject*, PyObject*) {
    static const char* const kNames[] = {"html", "velpaint", "velmeta", "velheap", "velbase"};
    return fn_get_pyinstaller_hook_dirs(&bndPy_mlds_C56BC385_html, kNames, 5, "__pyinstaller");
}

}  // namespace

PyMethodDef bndPy_mlmd_C56BC385_html[] = {
    {"get_pyinstaller_hook_dirs", get_pyinstaller_hook_dirs, METH_NOARGS,
     korvex::msg::kPyInstallerHookDirsDoc},
    {nullptr, nullptr, 0, nullptr},
};

namespace {

PyModuleDef make_module_def(const char* name, PyMethodDef* methods) {
    PyModuleDef def = {PyModuleDef_HEAD_INIT, name, nullptr, -1, methods,
                       nullptr, nullptr, nullptr, nullptr};
    return def;
}

PyModuleDef quibex_def = make_module_def("korvex.html._quibex", nullptr);

// Creates a module from its definition; null with the -1003 error.
PyRef create_module(PyModuleDef* def) {
    PyRef module(PyModule_Create2(def, 1013));
    if (!module) PyShlErr_ModuleInitializationInternalError(korvex::kInitCreateModule, def->m_name);
    return module;
}

// Adds `child` to `parent` under `name`; -1 with the -1002 error.
int add_child(PyObject* parent, PyRef child, const char* name) {
    const char* parent_name = PyModule_GetName(parent);
    const char* child_name = PyModule_GetName(child.get());
    if (parent_name == nullptr || child_name == nullptr) return -1;
    if (PyModule_AddObject(parent, name, child.get()) < 0) {
        PyShlErr_ModuleInitializationInternalError(korvex::kInitAddChildModule, parent_name,
                                                   child_name);
        return -1;
    }
    child.release();
    return 0;
}

}  // namespace

PyObject* bndPye_mlit_FFFFFFFF_common_wrappers(PyObject* module) {
    // The package and its children carry only what module creation gives
    // them: no __path__, no __package__, and no entry in sys.modules.
    PyRef quibex = create_module(&quibex_def);
    if (!quibex) return nullptr;
    PyObject* package = quibex.get();
    // From here the parent owns the package: a later failure leaves it to
    // go away with the parent.
    if (add_child(module, std::move(quibex), "_quibex") < 0) return nullptr;
    PyRef interop(bndPye_mlit_FFFFFFFF_interop_wrappers());
    if (!interop || add_child(package, std::move(interop), "_interop") < 0) return nullptr;
    PyRef generic(bndPygn_mlit_FFFFFFFF_generic_wrappers());
    if (!generic || add_child(package, std::move(generic), "_generic") < 0) return nullptr;
    Py_INCREF(package);
    return package;
}
