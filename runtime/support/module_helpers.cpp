#include "support/module_helpers.h"

#include <cstdarg>

#include "support/errors.h"
#include "support/messages.h"
#include "support/py_ref.h"

using korvex::PyRef;

namespace {

bool require_type(PyObject* attribute) {
    if (PyType_Check(attribute)) return true;
    PyErr_Format(PyExc_TypeError, korvex::msg::kAttributeMustBe, "type",
                 Py_TYPE(attribute)->tp_name);
    return false;
}

}  // namespace

int PyShModule_AddType(PyObject* module, PyTypeObject* type, const char* name) {
    if (PyType_Ready(type) < 0) {
        PyShlErr_TypeInitializationInternalError(korvex::kInitReadyType, type->tp_name);
        return -1;
    }
    Py_INCREF(type);
    if (PyModule_AddObject(module, name, reinterpret_cast<PyObject*>(type)) < 0) {
        const char* module_name = PyModule_GetName(module);
        if (module_name == nullptr) {
            PyErr_Clear();
            module_name = "?";
        }
        Py_DECREF(type);
        PyShlErr_TypeInitializationInternalError(korvex::kInitAddType, module_name, type->tp_name);
        return -1;
    }
    return 0;
}

PyObject* PyShImport_ImportType(const char* module_name, PyObject* attribute_name) {
    PyRef module(PyImport_ImportModule(module_name));
    if (!module) {
        PyShlErr_UnableToImportModule(module_name);
        return nullptr;
    }
    PyObject* attribute = PyObject_GetAttr(module.get(), attribute_name);
    if (attribute == nullptr) PyShlErr_UnableToImportType(attribute_name, module_name);
    return attribute;
}

PyObject* PyShImport_ImportTypeEx(const char* module_name, PyObject* attribute_name) {
    PyRef attribute(PyShImport_ImportType(module_name, attribute_name));
    if (!attribute || !require_type(attribute.get())) return nullptr;
    return attribute.release();
}

PyObject* PyShImport_ImportTypeExV(const char* module_name, int count, ...) {
    va_list names;
    va_start(names, count);
    PyRef current(PyShImport_ImportTypeEx(module_name, va_arg(names, PyObject*)));
    for (int i = 1; current && i < count; ++i) {
        PyObject* name = va_arg(names, PyObject*);
        PyRef nested(PyObject_GetAttr(current.get(), name));
        if (!nested) {
            PyShlErr_UnableToImportNestedType(
                reinterpret_cast<PyTypeObject*>(current.get())->tp_name, name);
            current.reset();
        } else if (!require_type(nested.get())) {
            current.reset();
        } else {
            current = std::move(nested);
        }
    }
    va_end(names);
    return current.release();
}

void* PyShImport_ImportCapsule(const char* module_name, const char* capsule_name) {
    if (PyDict_GetItemString(PyImport_GetModuleDict(), module_name) == nullptr) {
        PyRef module(PyImport_ImportModule(module_name));
        if (!module) return nullptr;
    }
    return PyCapsule_Import(capsule_name, 0);
}
