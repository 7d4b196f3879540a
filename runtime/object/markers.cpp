#include "object/markers.h"

#include <cstdarg>

#include "support/errors.h"
#include "support/identifiers.h"
#include "support/py_ref.h"

using korvex::PyRef;

namespace {

// The value of `name` in the type's own dictionary (borrowed), or null. The
// look-up runs Python code only where a key of a str subclass collides with
// the name: what that raises counts as the name being absent, but for one
// that must reach the caller at once, which is left pending.
PyObject* own_attribute(PyTypeObject* type, PyObject* name) {
    PyObject* dict = type->tp_dict;
    if (dict == nullptr) return nullptr;
    PyObject* value = PyDict_GetItemWithError(dict, name);
    if (value == nullptr && PyErr_Occurred()) korvex::clear_unless_fatal();
    return value;
}

// The host marker of a type whose instances are laid out as wrappers, or
// null. The wrapper types of this module and of its family are static type
// records; a heap type, whichever module made it (a class statement,
// type(), a C extension's type from a spec), keeps no handle where a wrapper
// keeps one: a marker set in one is not honoured. The look-up runs on every
// type, so that an interrupt it meets in a heap type's dictionary is left
// pending as in any other.
PyObject* host_marker(PyTypeObject* type) {
    PyObject* value = own_attribute(type, PyBndIdMarkattr_KorvexClrHost);
    return PyType_HasFeature(type, Py_TPFLAGS_HEAPTYPE) ? nullptr : value;
}

bool set_own_attribute(PyTypeObject* type, PyObject* name, PyObject* value) {
    if (type->tp_dict == nullptr) {
        PyErr_SetString(PyExc_SystemError, "type is not ready");
        return false;
    }
    if (PyDict_SetItem(type->tp_dict, name, value) < 0) return false;
    PyType_Modified(type);
    return true;
}

bool can_carry_markers(PyTypeObject* type) { return korvex::can_carry_markers(type); }

}  // namespace

bool fn_set_obj_type_host_markattr(PyTypeObject* type) {
    return set_own_attribute(type, PyBndIdMarkattr_KorvexClrHost, Py_None);
}

bool fn_set_stc_type_host_markattr(PyTypeObject* type) {
    return set_own_attribute(type, PyBndIdMarkattr_KorvexClrHost, Py_Ellipsis);
}

bool fn_set_castable_type_markattr(PyTypeObject* type, PyObject* value) {
    return set_own_attribute(type, PyBndIdMarkattr_KorvexClrCastableObj, value);
}

bool fn_set_any_ifcs_markattr(PyTypeObject* type, PyObject* name, int count, va_list types) {
    PyRef set(PySet_New(nullptr));
    if (!set) return false;
    for (int i = 0; i < count; ++i)
        if (PySet_Add(set.get(), reinterpret_cast<PyObject*>(va_arg(types, PyTypeObject*))) < 0)
            return false;
    return set_own_attribute(type, name, set.get());
}

bool fn_set_ifcs_markattr_from(PyTypeObject* type, PyObject* name, int count,
                               PyTypeObject* const* types) {
    PyRef set(PySet_New(nullptr));
    if (!set) return false;
    for (int i = 0; i < count; ++i)
        if (PySet_Add(set.get(), reinterpret_cast<PyObject*>(types[i])) < 0) return false;
    return set_own_attribute(type, name, set.get());
}

bool fn_set_additional_ifcs_markattr(PyTypeObject* type, int count, ...) {
    va_list types;
    va_start(types, count);
    const bool ok =
        fn_set_any_ifcs_markattr(type, PyBndIdMarkattr_AdditionalInterfaces, count, types);
    va_end(types);
    return ok;
}

bool fn_set_implicit_ifcs_markattr(PyTypeObject* type, int count, ...) {
    va_list types;
    va_start(types, count);
    const bool ok =
        fn_set_any_ifcs_markattr(type, PyBndIdMarkattr_ImplicitInterfaces, count, types);
    va_end(types);
    return ok;
}

bool fn_set_external_ancestor_markattr(PyTypeObject* type, PyTypeObject* ancestor) {
    return set_own_attribute(type, PyBndIdMarkattr_ExternalAncestor,
                             reinterpret_cast<PyObject*>(ancestor));
}

bool fn_can_carry_markers(PyTypeObject* type) { return can_carry_markers(type); }

bool fn_is_refobj_has_host_markattr(PyObject* object) {
    if (!can_carry_markers(Py_TYPE(object))) return false;
    return host_marker(Py_TYPE(object)) == Py_None;
}

bool fn_is_instance_has_host_markattr(PyObject* object, int* kind) {
    if (!can_carry_markers(Py_TYPE(object))) return false;
    PyObject* value = host_marker(Py_TYPE(object));
    if (value == Py_None) {
        *kind = 0;
        return true;
    }
    if (value == Py_Ellipsis) {
        *kind = 1;
        return true;
    }
    return false;
}

bool fn_contains_any_ifc_markattr(PyTypeObject* type, PyObject* name,
                                  PyTypeObject* interface_type) {
    PyObject* set = own_attribute(type, name);
    return set != nullptr && korvex::ifcs_contain(set, interface_type);
}

PyObject* korvex::additional_ifcs_of(PyTypeObject* type) {
    return own_attribute(type, PyBndIdMarkattr_AdditionalInterfaces);
}

bool korvex::ifcs_contain(PyObject* set, PyTypeObject* interface_type) {
    if (!PyAnySet_Check(set)) return false;
    const int found = PySet_Contains(set, reinterpret_cast<PyObject*>(interface_type));
    if (found < 0) {
        korvex::clear_unless_fatal();  // one that must propagate is left pending
        return false;
    }
    return found == 1;
}

bool fn_contains_additional_ifc_markattr(PyObject* object, PyTypeObject* interface_type) {
    return fn_contains_any_ifc_markattr(Py_TYPE(object), PyBndIdMarkattr_AdditionalInterfaces,
                                        interface_type);
}

bool fn_contains_implicit_ifc_markattr(PyTypeObject* type, PyTypeObject* interface_type) {
    return fn_contains_any_ifc_markattr(type, PyBndIdMarkattr_ImplicitInterfaces, interface_type);
}

bool fn_has_external_ancestor_markattr(PyObject* object, PyTypeObject* ancestor) {
    return own_attribute(Py_TYPE(object), PyBndIdMarkattr_ExternalAncestor) ==
           reinterpret_cast<PyObject*>(ancestor);
}
