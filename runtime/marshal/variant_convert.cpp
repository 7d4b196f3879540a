#include "marshal/variant_convert.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "object/clr_object.h"
#include "marshal/datetime_convert.h"
#include "support/identifiers.h"
#include "object/markers.h"
#include "support/messages.h"
#include "support/module_helpers.h"
#include "support/py_ref.h"
#include "marshal/scalar_convert.h"

using korvex::PyRef;
namespace msg = korvex::msg;

namespace {

int set_kind(VariantArg* out, int kind, void* value) {
    out->kind = kind;
    out->value = value;
    return 1;
}

// 1 or 0 as isinstance(obj, module.name); -1 with an exception set.
int is_instance_of(PyObject* obj, const char* module, PyObject* name) {
    PyRef type(PyShImport_ImportType(module, name));
    if (!type) return -1;
    return PyObject_IsInstance(obj, type.get());
}

// Exactly a str, a bytes-like built-in, a list or a tuple, or a wrapper of
// this module's own types: the values given most, none of which can be a
// Decimal, a DecimalTuple, a UUID or a datetime value. Their kinds need none
// of those types imported.
bool needs_no_imports(PyObject* obj) {
    PyTypeObject* type = Py_TYPE(obj);
    int family = korvex::kHandleRefObject;
    return type == &PyUnicode_Type || type == &PyBytes_Type || type == &PyByteArray_Type ||
           type == &PyMemoryView_Type || type == &PyList_Type || type == &PyTuple_Type ||
           fn_is_this_module_clr_instance(obj, &family);
}

// The kind of a Decimal, a DecimalTuple, a UUID or a datetime value, each
// type imported for the test; 0 for another object, -1 with an exception.
int imported_kind(PyObject* obj) {
    using namespace korvex;
    // DecimalTuple before Decimal; both before the tuple test of the caller.
    struct Imported {
        const char* module;
        PyObject* name;
        int kind;
    };
    const Imported imported[] = {{"decimal", PyBndIdTypeName_DecimalTuple, kVarDecimalTuple},
                                 {"decimal", PyBndIdTypeName_Decimal, kVarDecimal},
                                 {"uuid", PyBndIdTypeName_Uuid, kVarUuid}};
    for (const Imported& candidate : imported) {
        const int is = is_instance_of(obj, candidate.module, candidate.name);
        if (is != 0) return is < 0 ? -1 : candidate.kind;
    }
    // timedelta, then datetime before date, of which it is a subclass, then time.
    return fn_classify_py_datetime(obj);
}

}  // namespace

int fn_conv_py_variant_to_clr_variant(PyObject* obj, VariantArg* out) {
    using namespace korvex;
    if (obj == Py_None) return set_kind(out, kVarNone, obj);
    if (Py_TYPE(obj) == &PyBool_Type) return set_kind(out, kVarBool, obj);
    const int is_integer = PyShLong_Check(obj);
    if (is_integer < 0) return 0;
    if (is_integer == 1) return set_kind(out, kVarInt, obj);
    if (PyFloat_Check(obj)) return set_kind(out, kVarFloat, obj);
    if (!needs_no_imports(obj)) {
        const int kind = imported_kind(obj);
        if (kind < 0) return 0;
        if (kind != 0) return set_kind(out, kind, obj);
    }

    if (PyUnicode_Check(obj)) return set_kind(out, kVarString, obj);
    // Other buffer exporters (array.array and the like) are not bytes-like here.
    if ((PyBytes_Check(obj) || PyByteArray_Check(obj) || PyMemoryView_Check(obj)) &&
        PyObject_CheckBuffer(obj))
        return set_kind(out, kVarBytes, obj);
    if (PyList_CheckExact(obj)) return set_kind(out, kVarList, obj);
    if (PyTuple_CheckExact(obj)) return set_kind(out, kVarTuple, obj);

    int family = kHandleRefObject;
    if (fn_is_this_module_clr_instance(obj, &family) ||
        fn_is_instance_has_host_markattr(obj, &family)) {
        void* handle = clr_handle(obj);
        // An object not constructed yet has no handle.
        if (handle != nullptr) return set_kind(out, family + 1, handle);
    }
    if (PyErr_Occurred()) return 0;  // the marker look-up was interrupted
    PyErr_SetString(PyExc_TypeError, msg::kUnknownVariantType);
    return 0;
}

PyObject* fn_conv_clr_vlarr_to_py_vlarr(const VariantArg& arg, PyTypeObject* reference_type,
                                        PyTypeObject* struct_type) {
    if (arg.value == nullptr) return korvex::compat::none_ref();
    return fn_py_clr_type_generic_new(arg.value, arg.kind != 0 ? struct_type : reference_type);
}

namespace {

// The by-reference converter; `held` receives the reference to the item
// that was converted (null when none was), which the converter held.
int convert_byref(PyObject* obj, PyParamByRef* ref, PyRef& held) {
    if (!PyList_CheckExact(obj)) {
        PyErr_Format(PyExc_TypeError, msg::kByRefList, Py_TYPE(obj)->tp_name);
        return 0;
    }
    ref->list = obj;
    if (PyList_GET_SIZE(obj) == 0) return 1;
    // Held from here on: the inner converter may run Python code.
    PyRef item = PyRef::borrow(PyList_GET_ITEM(obj, 0));
    if (item.get() == Py_None) return 1;
    if (ref->converter(item.get(), ref->context) != 1) return 0;
    held = std::move(item);
    return 1;
}

}  // namespace

int fn_conv_py_parbyref_to_clr_parbyref(PyObject* obj, PyParamByRef* ref) {
    PyRef held;
    return convert_byref(obj, ref, held);
}

int korvex::held_byref_arg(PyObject* obj, HeldByRefItem* cell) {
    PyRef held;
    const int converted = convert_byref(obj, &cell->ref, held);
    cell->item = held.release();
    return converted;
}

int fn_push_parbyref_outvalue(PyObject* list, PyObject* value) {
    if (value == nullptr) return -1;
    if (PyList_GET_SIZE(list) > 0) return PyList_SetItem(list, 0, value) < 0 ? -1 : 0;
    const int appended = PyList_Append(list, value);
    Py_DECREF(value);
    return appended < 0 ? -1 : 0;
}

int fn_conv_py_nullable_to_clr_nullable(PyObject* obj, PyNullableArg* arg) {
    if (obj == Py_None) return 1;
    if (arg->converter(obj, arg->context) != 1) return 0;
    arg->has_value = 1;
    return 1;
}

int fn_conv_py_tuple_to_clr_version(PyObject* obj, PySysVersionArg* out) {
    constexpr Py_ssize_t kMaxParts = 4;
    if (obj == Py_None) {
        out->count = -1;
        return 1;
    }
    if (!PyTuple_Check(obj)) {
        PyErr_Format(PyExc_TypeError, msg::kVersionTupleRequired, Py_TYPE(obj)->tp_name);
        return 0;
    }
    const Py_ssize_t size = PyTuple_GET_SIZE(obj);
    if (size < 2 || size > kMaxParts) {
        PyErr_Format(PyExc_ValueError, msg::kVersionTupleSize, kMaxParts, size);
        return 0;
    }
    PySysVersionArg version{static_cast<std::int32_t>(size), {0, 0, 0, 0}};
    for (Py_ssize_t i = 0; i < size; ++i) {
        PyObject* item = PyTuple_GET_ITEM(obj, i);
        if (!PyLong_Check(item)) {
            PyErr_Format(PyExc_ValueError, msg::kVersionElementInteger, Py_TYPE(item)->tp_name);
            return 0;
        }
        const long part = PyLong_AsLong(item);
        if (part == -1 && PyErr_Occurred()) return 0;
        if (part < 0) {
            PyErr_Format(PyExc_ValueError, msg::kVersionElementNegative,
                         static_cast<Py_ssize_t>(part));
            return 0;
        }
        if (part > INT32_MAX) {
            PyErr_Format(PyExc_OverflowError, msg::kOutOfInt32, part);
            return 0;
        }
        version.parts[i] = static_cast<std::int32_t>(part);
    }
    *out = version;
    return 1;
}

PyObject* fn_conv_clr_version_to_py_tuple(const PySysVersionArg& v) {
    if (v.count < 0) return korvex::compat::none_ref();
    const int count = std::min(v.count, 4);
    PyRef tuple(PyTuple_New(count));
    if (!tuple) return nullptr;
    for (int i = 0; i < count; ++i) {
        PyObject* part = PyLong_FromLong(v.parts[i]);
        if (part == nullptr) return nullptr;
        PyTuple_SET_ITEM(tuple.get(), i, part);
    }
    return tuple.release();
}
