#include "object/clr_object.h"

#include <optional>

#include "exchange_host.h"
#include "object/handle_release.h"
#include "support/identifiers.h"
#include "support/kept_error.h"
#include "object/markers.h"
#include "support/messages.h"
#include "object_host.h"
#include "support/py_ref.h"
#include "object/sibling_converters.h"
#include "object/type_registry.h"

using korvex::PyRef;
using korvex::host::ExchangeHost;
using korvex::host::ObjectHost;

namespace {

bool is_value_type(PyTypeObject* type) { return type->tp_dealloc == wrapClrStruct_tp_dealloc; }

// How the handles of a wrapper of `type` are released.
korvex::HandleForm handle_form_of(PyTypeObject* type) {
    return is_value_type(type) ? korvex::HandleForm::kValue : korvex::HandleForm::kReference;
}

void dealloc(PyObject* self, bool value) {
    void* handle = clr_handle(self);
    clr_handle(self) = nullptr;
    korvex::release_handle(handle, value ? korvex::HandleForm::kValue : korvex::HandleForm::kReference,
                           reinterpret_cast<PyObject*>(Py_TYPE(self)));
    Py_TYPE(self)->tp_free(self);
}

Py_hash_t hash(PyObject* self, bool value) {
    const ObjectHost* host = ObjectHost::get_instance();
    const std::int32_t code = value ? host->get_hash_code_of_stc(clr_handle(self))
                                    : host->get_hash_code_of_obj(clr_handle(self));
    if (PyErr_Occurred()) return -1;
    const Py_hash_t widened = code;
    return widened == -1 ? -2 : widened;
}

PyObject* richcompare(PyObject* self, PyObject* other, int op, bool value) {
    if (op != Py_EQ && op != Py_NE) Py_RETURN_NOTIMPLEMENTED;
    if (other == self) return PyBool_FromLong(op == Py_EQ);
    VariantArg arg{kHandleRefObject, nullptr};
    if (!fn_conv_py_obj_to_clr_gen_handle(other, &arg)) {
        if (PyErr_Occurred()) return nullptr;  // the marker look-up was interrupted
        Py_RETURN_NOTIMPLEMENTED;
    }
    const ObjectHost* host = ObjectHost::get_instance();
    const bool equal = value ? host->equals_of_stc(clr_handle(self), &arg)
                             : host->equals_of_obj(clr_handle(self), &arg);
    if (PyErr_Occurred()) return nullptr;
    return PyBool_FromLong(equal == (op == Py_EQ));
}

PyObject* to_text(PyObject* self, bool value) {
    // Called with an exception pending (a traceback being printed), the text
    // keeps it, and a failure of its own is reported as unraisable.
    std::optional<korvex::KeptError> kept;
    if (PyErr_Occurred()) kept.emplace(PyBndIdTraceBack_FormatExceptionWarning);

    void* out = nullptr;
    const ObjectHost* host = ObjectHost::get_instance();
    const int status = value ? host->to_string_of_stc(clr_handle(self), &out)
                             : host->to_string_of_obj(clr_handle(self), &out);
    // Status 1: .NET built a new str, owned here from now on; it is dropped
    // when an exception came with it.
    korvex::PyRef text(status == 1 ? static_cast<PyObject*>(out) : nullptr);
    PyObject* result;
    if (text && !PyErr_Occurred())
        result = text.release();
    else if (PyErr_Occurred())
        result = nullptr;
    else
        result = PyUnicode_FromFormat(korvex::msg::kObjectAt, Py_TYPE(self)->tp_name, self);
    return result;
}

PyObject* get_type(PyObject* self, bool value) {
    void* out = nullptr;
    const ObjectHost* host = ObjectHost::get_instance();
    const int status = value ? host->get_stc_type(clr_handle(self), &out)
                             : host->get_obj_type(clr_handle(self), &out);
    if (status == 0 && PyErr_Occurred()) return nullptr;
    return bndPyl_convcaps_clr_to_py_C08ECFAB_Type(out);
}

korvex::HandleForm form_of(std::int32_t kind) {
    return kind == kHandleValueObject ? korvex::HandleForm::kValue : korvex::HandleForm::kReference;
}

// Whether the look-up of a result's type failed (.NET could not name it):
// the handle is released then, and the conversion fails with .NET's error.
bool look_up_failed(const PyTypeObject* found, void* handle, korvex::HandleForm form,
                    PyTypeObject* declared) {
    if (found != nullptr || !PyErr_Occurred()) return false;
    korvex::release_handle(handle, form, reinterpret_cast<PyObject*>(declared));
    return true;
}

// A wrapper of the found type, or of `fallback` when none was found.
PyObject* wrap_found(void* handle, PyTypeObject* found, PyTypeObject* fallback,
                     korvex::HandleForm form) {
    if (look_up_failed(found, handle, form, fallback)) return nullptr;
    return fn_py_clr_type_generic_new(handle, found != nullptr ? found : fallback);
}

}  // namespace

void wrapClrObject_tp_dealloc(PyObject* self) { dealloc(self, false); }
void wrapClrStruct_tp_dealloc(PyObject* self) { dealloc(self, true); }
Py_hash_t wrapClrObject_hash(PyObject* self) { return hash(self, false); }
Py_hash_t wrapClrStruct_hash(PyObject* self) { return hash(self, true); }

PyObject* wrapClrObject_tp_richcompare(PyObject* self, PyObject* other, int op) {
    return richcompare(self, other, op, false);
}

PyObject* wrapClrStruct_tp_richcompare(PyObject* self, PyObject* other, int op) {
    return richcompare(self, other, op, true);
}

PyObject* wrapClrObject_str(PyObject* self) { return to_text(self, false); }
PyObject* wrapClrStruct_str(PyObject* self) { return to_text(self, true); }

int wrapClrObject_tp_init_fault(PyObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_TypeError, korvex::msg::kNoConstructor);
    return -1;
}

PyObject* wrapClrObject_get_type(PyObject* self, PyObject*) { return get_type(self, false); }
PyObject* wrapClrStruct_get_type(PyObject* self, PyObject*) { return get_type(self, true); }

bool fn_is_this_module_clr_instance(PyObject* object, int* kind) {
    const destructor dealloc = Py_TYPE(object)->tp_dealloc;
    if (dealloc == wrapClrObject_tp_dealloc) {
        *kind = kHandleRefObject;
        return true;
    }
    if (dealloc == wrapClrStruct_tp_dealloc) {
        *kind = kHandleValueObject;
        return true;
    }
    return false;
}

bool fn_is_this_module_clr_object(PyObject* object) {
    return Py_TYPE(object)->tp_dealloc == wrapClrObject_tp_dealloc;
}

bool fn_conv_py_obj_to_clr_refobj_not_null_handle(PyObject* object, void** out) {
    if (!fn_is_refobj_has_host_markattr(object)) return false;
    *out = clr_handle(object);
    return true;
}

bool fn_conv_py_obj_to_clr_gen_not_null_handle(PyObject* object, VariantArg* out) {
    int kind = kHandleRefObject;
    if (!fn_is_instance_has_host_markattr(object, &kind)) return false;
    out->kind = kind;
    out->value = clr_handle(object);
    return true;
}

bool fn_conv_py_obj_to_clr_gen_handle(PyObject* object, VariantArg* out) {
    if (object == Py_None) {
        out->kind = kHandleRefObject;
        out->value = nullptr;
        return true;
    }
    return fn_conv_py_obj_to_clr_gen_not_null_handle(object, out);
}

void fn_release_handle_of(PyTypeObject* type, void* handle) {
    korvex::release_handle(handle, handle_form_of(type), reinterpret_cast<PyObject*>(type));
}

void korvex::release_replaced_handle_of(PyTypeObject* type, void* handle) {
    release_replaced_handle(handle, handle_form_of(type), reinterpret_cast<PyObject*>(type));
}

PyObject* fn_py_clr_type_generic_new(void* handle, PyTypeObject* type) {
    PyObject* object = type->tp_new(type, nullptr, nullptr);
    if (object == nullptr) {
        fn_release_handle_of(type, handle);
        return nullptr;
    }
    clr_handle(object) = handle;
    return object;
}

PyObject* fn_conv_clr_clsobj_to_py_clsobj(void* handle, PyTypeObject* type) {
    if (handle == nullptr) Py_RETURN_NONE;
    return fn_py_clr_type_generic_new(handle, type);
}

PyObject* fn_conv_clr_ifcimpl_to_py_ifcimpl(const PyObjectOutArg& result,
                                            PyTypeObject* interface_type) {
    if (result.handle == nullptr) Py_RETURN_NONE;
    PyTypeObject* found = get_py_type_object_by_obj_weak(result.handle, result.type_id);
    if (found != nullptr && !fn_contains_implicit_ifc_markattr(found, interface_type))
        found = nullptr;
    return wrap_found(result.handle, found, interface_type, korvex::HandleForm::kReference);
}

PyObject* fn_conv_clr_ifcimpl_to_py_ifcimpl_wps(const PyCollectionArg& result,
                                                PyTypeObject* interface_type) {
    if (result.value == nullptr) Py_RETURN_NONE;
    if (result.kind == kHandlePyObject) {
        PyObject* object = static_cast<PyObject*>(result.value);
        Py_INCREF(object);
        return object;
    }
    void* handle = result.value;
    PyTypeObject* found = get_py_type_object_by_obj_weak(handle, result.type_id);
    if (look_up_failed(found, handle, form_of(result.kind), interface_type)) return nullptr;
    if (found != nullptr && fn_contains_implicit_ifc_markattr(found, interface_type))
        return fn_py_clr_type_generic_new(handle, found);
    // An interface set's look-up that was interrupted.
    if (look_up_failed(nullptr, handle, form_of(result.kind), interface_type)) return nullptr;
    if (result.kind == kHandleValueObject) {
        // The interface wrapper holds a reference object: box the value and
        // release the value handle it replaces.
        void* boxed = ExchangeHost::get_instance()->box_stc_target(handle);
        korvex::release_handle(handle, korvex::HandleForm::kValue,
                               reinterpret_cast<PyObject*>(interface_type));
        if (PyErr_Occurred()) {
            korvex::release_handle(boxed, korvex::HandleForm::kReference,
                                   reinterpret_cast<PyObject*>(interface_type));
            return nullptr;
        }
        handle = boxed;
        if (handle == nullptr) Py_RETURN_NONE;
    }
    return fn_py_clr_type_generic_new(handle, interface_type);
}

PyObject* fn_conv_clr_btpobj_to_py_btpobj(const PyCollectionArg& result,
                                          PyTypeObject* declared_type) {
    if (result.value == nullptr) Py_RETURN_NONE;
    PyTypeObject* found = result.kind == kHandleValueObject
                              ? get_py_type_object_by_obj_weak(result.value, result.type_id)
                              : nullptr;
    return wrap_found(result.value, found, declared_type, form_of(result.kind));
}

PyObject* fn_conv_clr_absobj_to_py_absobj(const PyCollectionArg& result,
                                          PyTypeObject* declared_type) {
    if (result.value == nullptr) Py_RETURN_NONE;
    if (result.kind == kHandlePyObject) {
        PyObject* object = static_cast<PyObject*>(result.value);
        Py_INCREF(object);
        return object;
    }
    PyTypeObject* found = get_py_type_object_by_obj_weak(result.value, result.type_id);
    return wrap_found(result.value, found, declared_type, form_of(result.kind));
}

PyObject* clr_generic_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    PyObject* object = PyType_GenericNew(type, args, kwargs);
    if (object != nullptr) clr_handle(object) = nullptr;
    return object;
}

PyTypeObject clr_wrapper_type(const char* name, bool value_type, newfunc tp_new,
                              PyMethodDef* methods) {
    PyTypeObject type = korvex::compat::blank_type();
    type.tp_name = name;
    type.tp_basicsize = sizeof(PyClrObject);
    type.tp_dealloc = value_type ? wrapClrStruct_tp_dealloc : wrapClrObject_tp_dealloc;
    type.tp_hash = value_type ? wrapClrStruct_hash : wrapClrObject_hash;
    type.tp_richcompare = value_type ? wrapClrStruct_tp_richcompare : wrapClrObject_tp_richcompare;
    type.tp_flags = Py_TPFLAGS_DEFAULT;
    type.tp_methods = methods;
    type.tp_init = wrapClrObject_tp_init_fault;
    type.tp_alloc = PyType_GenericAlloc;
    type.tp_new = tp_new;
    return type;
}
