// The Python wrapper of a .NET object or value, the slots every wrapper type
// shares, the recognition of wrappers and the wrapping of returned handles.
#pragma once

#include <cstdint>

#include "interop_records.h"
#include "support/py_compat.h"

using korvex::PyCollectionArg;
using korvex::PyObjectOutArg;
using korvex::VariantArg;
// The handle form of a wrapper's family (0 reference, 1 value type; 2 in a
// PyCollectionArg: a Python object).
using korvex::kHandlePyObject;
using korvex::kHandleRefObject;
using korvex::kHandleValueObject;

struct PyClrObject {
    PyObject_HEAD
    void* handle;  // owned from the moment it is stored; null until bound
};

inline void*& clr_handle(PyObject* object) {
    return reinterpret_cast<PyClrObject*>(object)->handle;
}

// Slots of the reference-object family and of the value-type family.
void wrapClrObject_tp_dealloc(PyObject* self);
void wrapClrStruct_tp_dealloc(PyObject* self);
Py_hash_t wrapClrObject_hash(PyObject* self);
Py_hash_t wrapClrStruct_hash(PyObject* self);
PyObject* wrapClrObject_tp_richcompare(PyObject* self, PyObject* other, int op);
PyObject* wrapClrStruct_tp_richcompare(PyObject* self, PyObject* other, int op);
PyObject* wrapClrObject_str(PyObject* self);
PyObject* wrapClrStruct_str(PyObject* self);
// tp_init of every wrapper type without a public constructor.
int wrapClrObject_tp_init_fault(PyObject* self, PyObject* args, PyObject* kwargs);

// get_type() of both families.
PyObject* wrapClrObject_get_type(PyObject* self, PyObject* unused);
PyObject* wrapClrStruct_get_type(PyObject* self, PyObject* unused);

// Recognition by the family's deallocator (no exception when false).
bool fn_is_this_module_clr_instance(PyObject* object, int* kind);
bool fn_is_this_module_clr_object(PyObject* object);
// Recognition by the host marker of the object's type, honoured on a static
// type only (markers.h). False raises nothing of its own: an exception is
// pending then only where the look-up met one that must reach the caller at
// once.
bool fn_conv_py_obj_to_clr_refobj_not_null_handle(PyObject* object, void** out);
bool fn_conv_py_obj_to_clr_gen_not_null_handle(PyObject* object, VariantArg* out);
bool fn_conv_py_obj_to_clr_gen_handle(PyObject* object, VariantArg* out);

// Wrapping: the new wrapper owns the handle. On failure the handle is
// released, as a value when `type` is a value-type wrapper type.
PyObject* fn_py_clr_type_generic_new(void* handle, PyTypeObject* type);
PyObject* fn_conv_clr_clsobj_to_py_clsobj(void* handle, PyTypeObject* type);
// Releases a handle as the family of `type` requires.
void fn_release_handle_of(PyTypeObject* type, void* handle);
namespace korvex {
// The same for a handle that a wrapper of `type` gave up for a new one: once
// no call is in progress (release_replaced_handle).
void release_replaced_handle_of(PyTypeObject* type, void* handle);
}  // namespace korvex

// Result converters, called after a delegate filled the record and no
// exception is pending.
PyObject* fn_conv_clr_ifcimpl_to_py_ifcimpl(const PyObjectOutArg& result,
                                            PyTypeObject* interface_type);
PyObject* fn_conv_clr_ifcimpl_to_py_ifcimpl_wps(const PyCollectionArg& result,
                                                PyTypeObject* interface_type);
PyObject* fn_conv_clr_btpobj_to_py_btpobj(const PyCollectionArg& result,
                                          PyTypeObject* declared_type);
PyObject* fn_conv_clr_absobj_to_py_absobj(const PyCollectionArg& result,
                                          PyTypeObject* declared_type);

// tp_new of wrapper types: the type's validity check, then an object with a
// null handle.
PyObject* clr_generic_new(PyTypeObject* type, PyObject* args, PyObject* kwargs);
template <bool (*Invalidate)()>
PyObject* clr_checked_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    if (Invalidate()) return nullptr;
    return clr_generic_new(type, args, kwargs);
}

// A static wrapper type of either family with the shared slots filled in.
PyTypeObject clr_wrapper_type(const char* name, bool value_type, newfunc tp_new,
                              PyMethodDef* methods);
