// Object-typed arguments (the variant form of VariantArg), by-reference,
// nullable and System.Version arguments, and the holder of a temporary
// object that must outlive a call.
#pragma once

#include <cstdint>

#include "interop_records.h"
#include "support/converter.h"
#include "support/py_compat.h"

using korvex::PySysVersionArg;
using korvex::VariantArg;

// The Python side of a .NET ref or out parameter: a list whose item 0
// carries the value in and receives the new value.
struct PyParamByRef {
    PyObject* list;
    korvex::Converter converter;  // the inner converter of the parameter's type
    void* context;               // its record
};

// A .NET Nullable parameter.
struct PyNullableArg {
    std::int32_t has_value;  // 0 until a value is converted
    korvex::Converter converter;
    void* context;
};

// Scope-bound holder of what a call receives (`value`) and of a temporary
// object that must outlive the call (`interim`, released when destroyed).
class PyInterimArgBuilder {
public:
    PyInterimArgBuilder() = default;
    PyInterimArgBuilder(const PyInterimArgBuilder&) = delete;
    PyInterimArgBuilder& operator=(const PyInterimArgBuilder&) = delete;
    ~PyInterimArgBuilder() { Py_XDECREF(interim); }

    void* value = nullptr;
    PyObject* interim = nullptr;
};

// The variant form of System.Object parameters and of the items .NET reads
// from Python lists, sequences and iterators: 1 with `kind` (VariantKind)
// and `value` set, 0 with TypeError "unknown variant type" or the error of a
// failed test. No reference is added: the caller keeps the object alive.
// Exact str, bytes-like, list and tuple objects and this module's wrappers
// convert without the decimal, uuid and datetime imports the other values
// may need (and whose failure they cannot meet).
int fn_conv_py_variant_to_clr_variant(PyObject* obj, VariantArg* out);

// The handle form back to Python: None for a null value, else a wrapper of
// `struct_type` (kind not 0) or `reference_type` that owns the handle.
PyObject* fn_conv_clr_vlarr_to_py_vlarr(const VariantArg& arg, PyTypeObject* reference_type,
                                        PyTypeObject* struct_type);

// A by-reference parameter: exactly a list; [] or [None] passes no value (the
// inner record keeps what its owner set), [x, ...] converts x. Item 0 is
// held while the inner converter runs; what the inner record lends .NET
// points into it, so a caller that runs Python code before .NET reads the
// record holds the item itself (HeldByRefItem).
int fn_conv_py_parbyref_to_clr_parbyref(PyObject* obj, PyParamByRef* ref);

namespace korvex {

// A by-reference argument that keeps item 0 of its list alive until the call
// is over: the inner record (a variant, a string) points into the item, and
// Python code run by the converter itself (the type tests read __class__),
// or later in the call, can take the item out of the list.
struct HeldByRefItem {
    PyParamByRef ref;
    PyObject* item;  // the item that went to the inner converter; null: none
};
// fn_conv_py_parbyref_to_clr_parbyref, holding the converted item in the
// cell (a refused one is released at once). `item` is null on entry.
int held_byref_arg(PyObject* obj, HeldByRefItem* cell);
// After the call: releases the item (null-tolerant; the cell is left empty).
inline void release_byref_item(HeldByRefItem* cell) { Py_CLEAR(cell->item); }

}  // namespace korvex
// Stores the new value (a new reference, always consumed) as item 0; 0, or
// -1 with an exception set.
int fn_push_parbyref_outvalue(PyObject* list, PyObject* value);

// None passes no value; anything else goes through the inner converter.
int fn_conv_py_nullable_to_clr_nullable(PyObject* obj, PyNullableArg* arg);

// None, or a tuple of 2 to 4 ints from 0 to 2147483647.
int fn_conv_py_tuple_to_clr_version(PyObject* obj, PySysVersionArg* out);
// None for count -1, else a tuple of `count` ints.
PyObject* fn_conv_clr_version_to_py_tuple(const PySysVersionArg& v);
