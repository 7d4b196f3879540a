#include "gen/gen_module.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "gen/gen_engine.h"
#include "object/descriptors.h"
#include "support/errors.h"
#include "object/markers.h"
#include "support/module_helpers.h"
#include "support/py_ref.h"
#include "object/type_registry.h"
#include "support/identifiers.h"

namespace korvex::gen {
namespace {

// Modules made by the current import, entered into sys.modules once the
// import succeeded.
std::vector<PyObject*>& made_modules() {
    static std::vector<PyObject*> modules;
    return modules;
}

// A failure of a step injected by a test, for the step's code and subject:
// raises RuntimeError "injected failure" and answers true.
bool injected(int code, const char* subject) {
    static const std::string fault = [] {
        const char* value = std::getenv("KORVEX_INIT_FAULT");
        return std::string(value != nullptr ? value : "");
    }();
    if (fault.empty()) return false;
    if (fault != std::to_string(code) + ":" + subject) return false;
    PyErr_SetString(PyExc_RuntimeError, "injected failure");
    return true;
}

bool ready(PyTypeObject* type) {
    const bool was_ready = PyType_HasFeature(type, Py_TPFLAGS_READY);
    if (!injected(kInitReadyType, type->tp_name) && PyType_Ready(type) == 0 &&
        (was_ready || unflag_static_groups(type) == 0))
        return true;
    PyShlErr_TypeInitializationInternalError(kInitReadyType, type->tp_name);
    return false;
}

bool set_marker(bool ok, int code, PyTypeObject* type) {
    if (ok && !injected(code, type->tp_name)) return true;
    PyShlErr_TypeInitializationInternalError(code, type->tp_name);
    return false;
}

bool register_type(PyObject* module, const ModuleSpec& spec, const ModuleType& t) {
    PyTypeObject* type = t.type;
    PyBndTypesMap::get_instance().add(t.net_name, type);
    if (t.ifc_count >= 0) {
        if (!set_marker(fn_set_ifcs_markattr_from(type, PyBndIdMarkattr_AdditionalInterfaces,
                                                  t.ifc_count, t.ifcs),
                        kInitMarkAdditional, type) ||
            !set_marker(fn_set_ifcs_markattr_from(type, PyBndIdMarkattr_ImplicitInterfaces,
                                                  t.ifc_count, t.ifcs),
                        kInitMarkImplicit, type))
            return false;
    }
    const bool host = t.value_type ? fn_set_stc_type_host_markattr(type)
                                   : fn_set_obj_type_host_markattr(type);
    if (!set_marker(host, kInitMarkHost, type) ||
        !set_marker(fn_set_castable_type_markattr(type, Py_None), kInitMarkCastable, type))
        return false;
    if (t.outer != nullptr) {
        if (injected(kInitAddType, type->tp_name) ||
            PyDict_SetItemString(t.outer->tp_dict, t.py_name, reinterpret_cast<PyObject*>(type)) < 0) {
            PyShlErr_TypeInitializationInternalError(kInitAddType, t.outer->tp_name, type->tp_name);
            return false;
        }
        PyType_Modified(t.outer);
    } else {
        Py_INCREF(type);
        if (injected(kInitAddType, type->tp_name) ||
            PyModule_AddObject(module, t.py_name, reinterpret_cast<PyObject*>(type)) < 0) {
            Py_DECREF(type);
            PyShlErr_TypeInitializationInternalError(kInitAddType, spec.def->m_name, type->tp_name);
            return false;
        }
    }
    if (t.post_registration == nullptr) return true;
    if (injected(kInitTypeDictEntry, type->tp_name)) {
        PyShlErr_TypeInitializationInternalError(kInitTypeDictEntry, type->tp_name, "(injected)");
        return false;
    }
    return t.post_registration() == 0;
}

bool add_enum(PyObject* module, const ModuleSpec& spec, const ModuleEnum& e) {
    PyRef cls(injected(kInitCreateEnum, e.full_name) ? nullptr : e.create());
    if (!cls) {
        PyShlErr_TypeInitializationInternalError(kInitCreateEnum, e.full_name);
        return false;
    }
    if (injected(kInitAddType, e.full_name) || PyModule_AddObject(module, e.py_name, cls.get()) < 0) {
        PyShlErr_TypeInitializationInternalError(kInitAddType, spec.def->m_name, e.full_name);
        return false;
    }
    cls.release();
    return true;
}

bool set_package(PyObject* module, const ModuleSpec& spec) {
    PyRef package(injected(kInitModulePackage, spec.def->m_name)
                      ? nullptr
                      : PyUnicode_FromString(spec.package_name));
    bool ok = package && PyModule_AddObject(module, "__package__", package.get()) == 0;
    if (ok) package.release();
    if (ok && spec.package) {
        PyRef path(PyList_New(0));
        ok = path && PyModule_AddObject(module, "__path__", path.get()) == 0;
        if (ok) path.release();
    }
    if (!ok) PyShlErr_ModuleInitializationInternalError(kInitModulePackage, spec.def->m_name);
    return ok;
}

}  // namespace

bool init_fault(int code, const char* subject) { return injected(code, subject); }

PyObject* init_module(const ModuleSpec& spec) {
    const bool root = spec.hook != nullptr && spec.hook->tree_root;
    if (root) made_modules().clear();  // left over from a failed import
    if (spec.hook != nullptr) spec.def->m_methods = spec.hook->methods;
    PyRef module(injected(kInitCreateModule, spec.def->m_name) ? nullptr
                                                               : PyModule_Create2(spec.def, 1013));
    if (!module) {
        PyShlErr_ModuleInitializationInternalError(kInitCreateModule, spec.def->m_name);
        return nullptr;
    }
    if (spec.hook != nullptr && spec.hook->start != nullptr && spec.hook->start(module.get()) < 0)
        return nullptr;
    for (std::size_t i = 0; i < spec.child_count; ++i) {
        PyRef child(spec.children[i].init());
        if (!child) return nullptr;
        if (injected(kInitAddChildModule, PyModule_GetName(child.get())) ||
            PyModule_AddObject(module.get(), spec.children[i].attribute, child.get()) < 0) {
            const char* child_name = PyModule_GetName(child.get());
            PyShlErr_ModuleInitializationInternalError(kInitAddChildModule, spec.def->m_name,
                                                       child_name != nullptr ? child_name : "?");
            return nullptr;
        }
        child.release();
    }
    for (std::size_t i = 0; i < spec.foreign_count; ++i)
        if (!ready(spec.foreign[i])) return nullptr;
    for (std::size_t i = 0; i < spec.type_count; ++i)
        if (!ready(spec.types[i].type)) return nullptr;
    for (std::size_t i = 0; i < spec.enum_count; ++i)
        if (!add_enum(module.get(), spec, spec.enums[i])) return nullptr;
    for (std::size_t i = 0; i < spec.type_count; ++i)
        if (!register_type(module.get(), spec, spec.types[i])) return nullptr;
    if (!set_package(module.get(), spec)) return nullptr;
    if (!root) made_modules().push_back(module.get());
    return module.release();
}

int register_public_modules() {
    PyObject* modules = PyImport_GetModuleDict();
    for (PyObject* module : made_modules()) {
        const char* name = PyModule_GetName(module);
        if (name == nullptr || PyDict_SetItemString(modules, name, module) < 0) return -1;
    }
    made_modules().clear();
    return 0;
}

}  // namespace korvex::gen
