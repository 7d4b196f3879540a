// Marker attributes in each wrapper type's own dictionary: the wrapper
// family, the castable marker and the interface sets.
//
// Setters return false with the dictionary's exception pending. Readers
// look only in the type's own dictionary and raise nothing of their own: an
// answer of false or null comes with an exception pending only where the
// look-up met one that must reach the caller at once (an interrupt, an exit,
// MemoryError, RecursionError: a key's comparison, or a set's, raised it),
// which the caller then passes on.
#pragma once

#include "support/py_compat.h"

bool fn_set_obj_type_host_markattr(PyTypeObject* type);
bool fn_set_stc_type_host_markattr(PyTypeObject* type);
bool fn_set_castable_type_markattr(PyTypeObject* type, PyObject* value);
bool fn_set_additional_ifcs_markattr(PyTypeObject* type, int count, ...);
bool fn_set_implicit_ifcs_markattr(PyTypeObject* type, int count, ...);
bool fn_set_any_ifcs_markattr(PyTypeObject* type, PyObject* name, int count, va_list types);
// The same from an array (the module initialisations' tables).
bool fn_set_ifcs_markattr_from(PyTypeObject* type, PyObject* name, int count,
                               PyTypeObject* const* types);
bool fn_set_external_ancestor_markattr(PyTypeObject* type, PyTypeObject* ancestor);

// False for types whose instances never carry a marker (numbers, strings,
// containers, exceptions, types, None), without a dictionary lookup.
bool fn_can_carry_markers(PyTypeObject* type);
namespace korvex {
// The same, inline: overload resolution asks it of every argument that an
// overload of a wrapped type sees.
inline bool can_carry_markers(PyTypeObject* type) {
    return !PyType_HasFeature(type, Py_TPFLAGS_LONG_SUBCLASS | Py_TPFLAGS_LIST_SUBCLASS |
                                        Py_TPFLAGS_TUPLE_SUBCLASS | Py_TPFLAGS_BYTES_SUBCLASS |
                                        Py_TPFLAGS_UNICODE_SUBCLASS | Py_TPFLAGS_DICT_SUBCLASS |
                                        Py_TPFLAGS_BASE_EXC_SUBCLASS | Py_TPFLAGS_TYPE_SUBCLASS) &&
           type != &PyFloat_Type && type != Py_TYPE(Py_None);
}
}  // namespace korvex
// The host marker of the object's type: None (reference) or Ellipsis (value
// type), honoured on static types only.
bool fn_is_refobj_has_host_markattr(PyObject* object);
bool fn_is_instance_has_host_markattr(PyObject* object, int* kind);
bool fn_contains_additional_ifc_markattr(PyObject* object, PyTypeObject* interface_type);
bool fn_contains_implicit_ifc_markattr(PyTypeObject* type, PyTypeObject* interface_type);
bool fn_contains_any_ifc_markattr(PyTypeObject* type, PyObject* name,
                                  PyTypeObject* interface_type);
bool fn_has_external_ancestor_markattr(PyObject* object, PyTypeObject* ancestor);

namespace korvex {
// The additional interfaces that a type's own dictionary lists (a set,
// borrowed), or null; and whether such a set holds `interface_type`. As the
// readers above, either may leave an interrupt pending (the answer is then
// null or false).
PyObject* additional_ifcs_of(PyTypeObject* type);
bool ifcs_contain(PyObject* set, PyTypeObject* interface_type);
}  // namespace korvex
