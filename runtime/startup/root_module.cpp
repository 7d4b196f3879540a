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

// __package__ and, for packages, an empty __path__; -1 with the -1022 error.
int set_package_attributes(PyObject* module, const char* package, bool is_package) {
    PyRef package_name(PyUnicode_FromString(package));
    bool ok = package_name && PyModule_AddObject(module, "__package__", package_name.get()) == 0;
    if (ok) package_name.release();
    if (ok && is_package) {
        PyRef path(PyList_New(0));
        ok = path && PyModule_AddObject(module, "__path__", path.get()) == 0;
        if (ok) path.release();
    }
    if (!ok) {
        const char* name = PyModule_GetName(module);
        PyShlErr_ModuleInitializationInternalError(korvex::kInitModulePackage,
                                                   name != nullptr ? name : package);
        return -1;
    }
    return 0;
}

}  // namespace

PyObject* bndPye_mlit_FFFFFFFF_common_wrappers(PyObject* module) {
    PyRef quibex = create_module(&quibex_def);
    if (!quibex || set_package_attributes(quibex.get(), "korvex.html._quibex", true) < 0)
        return nullptr;
    PyRef interop(bndPye_mlit_FFFFFFFF_interop_wrappers());
    if (!interop || set_package_attributes(interop.get(), "korvex.html._quibex", false) < 0 ||
        add_child(quibex.get(), std::move(interop), "_interop") < 0)
        return nullptr;
    PyRef generic(bndPygn_mlit_FFFFFFFF_generic_wrappers());
    if (!generic || set_package_attributes(generic.get(), "korvex.html._quibex", false) < 0 ||
        add_child(quibex.get(), std::move(generic), "_generic") < 0)
        return nullptr;
    PyObject* result = quibex.get();
    Py_INCREF(result);
    if (add_child(module, std::move(quibex), "_quibex") < 0) {
        Py_DECREF(result);
        return nullptr;
    }
    return result;
}
