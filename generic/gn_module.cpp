// korvex.html._quibex._generic: readies, marks and adds the generic types.
#include "support/errors.h"
#include "gen/gen_module.h"
#include "gn_engine.h"
#include "support/identifiers.h"
#include "object/markers.h"
#include "support/py_ref.h"

namespace korvex::generic {
namespace {

bool step(bool ok, int code, PyTypeObject* type) {
    if (ok && !gen::init_fault(code, type->tp_name)) return true;
    PyShlErr_TypeInitializationInternalError(code, type->tp_name);
    return false;
}

bool mark_and_add(PyObject* module, const char* module_name, const Registration& r) {
    PyTypeObject* type = r.type;
    if (!step(fn_set_ifcs_markattr_from(type, PyBndIdMarkattr_AdditionalInterfaces,
                                        r.interface_count, r.interfaces),
              kInitMarkAdditional, type) ||
        !step(fn_set_ifcs_markattr_from(type, PyBndIdMarkattr_ImplicitInterfaces,
                                        r.interface_count, r.interfaces),
              kInitMarkImplicit, type) ||
        !step(fn_set_obj_type_host_markattr(type), kInitMarkHost, type) ||
        !step(fn_set_castable_type_markattr(type, Py_None), kInitMarkCastable, type))
        return false;
    Py_INCREF(type);
    if (gen::init_fault(kInitAddType, type->tp_name) ||
        PyModule_AddObject(module, r.name, reinterpret_cast<PyObject*>(type)) < 0) {
        Py_DECREF(type);
        PyShlErr_TypeInitializationInternalError(kInitAddType, module_name, type->tp_name);
        return false;
    }
    return true;
}

}  // namespace

PyObject* init_generic_module(PyModuleDef* def, const Registration* types, std::size_t count) {
    PyRef module(gen::init_fault(kInitCreateModule, def->m_name) ? nullptr
                                                                 : PyModule_Create2(def, 1013));
    if (!module) {
        PyShlErr_ModuleInitializationInternalError(kInitCreateModule, def->m_name);
        return nullptr;
    }
    // Every type is ready before the first is marked.
    for (std::size_t i = 0; i < count; ++i)
        if (!step(PyType_Ready(types[i].type) == 0, kInitReadyType, types[i].type)) return nullptr;
    for (std::size_t i = 0; i < count; ++i)
        if (!mark_and_add(module.get(), def->m_name, types[i])) return nullptr;
    return module.release();
}

}  // namespace korvex::generic
