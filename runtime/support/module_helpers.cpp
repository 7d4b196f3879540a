#include "support/module_helpers.h"

#include <cstdarg>
#include <cstring>
#include <string>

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

void* PyShImport_ImportCapsule(const char* capsule_name) {
    const char* end = std::strchr(capsule_name, '.');
    const std::string first =
        end != nullptr ? std::string(capsule_name, end) : std::string(capsule_name);
    PyRef object(PyImport_ImportModule(first.c_str()));
    while (object && end != nullptr) {
        const char* start = end + 1;
        end = std::strchr(start, '.');
        PyRef name(end != nullptr ? PyUnicode_FromStringAndSize(start, end - start)
                                  : PyUnicode_FromString(start));
        object = name ? PyRef(PyObject_GetAttr(object.get(), name.get())) : PyRef();
    }
    if (!object) return nullptr;
    if (!PyCapsule_IsValid(object.get(), capsule_name)) {
        PyErr_Format(PyExc_AttributeError, korvex::msg::kCapsuleNotValid, capsule_name);
        return nullptr;
    }
    // A capsule lives as long as the attribute that holds it; the callers
    // keep the pointer only, as PyCapsule_Import's callers do.
    return PyCapsule_GetPointer(object.get(), capsule_name);
}
