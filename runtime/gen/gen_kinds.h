// The parameter kinds of generated members (see gen_engine.h).
#pragma once

#include "gen/gen_engine.h"
#include "gen/generic_arg.h"
#include "interop_records.h"
#include "marshal/variant_convert.h"

namespace korvex::gen {

// A by-reference System.Object parameter (`ref Object`): the caller's list
// with the item it carries in (held until the call is over), that value in
// variant form and the object .NET hands out. The entry point receives the
// input and, after every parameter, the address of `out`; after a successful
// call the out object (None for a null one) replaces item 0 of the list, or
// is appended to an empty list.
struct ByRefObject {
    HeldByRefItem ref;
    VariantArg input;
    PyObject* out;
};
int byref_object_arg(PyObject* object, ByRefObject* cell);

extern const ArgKind kString;
extern const ArgKind kBoolean;
extern const ArgKind kSByte;
extern const ArgKind kByte;
extern const ArgKind kInt16;
extern const ArgKind kUInt16;
extern const ArgKind kInt32;
extern const ArgKind kUInt32;
extern const ArgKind kInt64;
extern const ArgKind kUInt64;
extern const ArgKind kSingle;
extern const ArgKind kDouble;
extern const ArgKind kChar;
extern const ArgKind kObject;
// System.Type: a PyInterimArgBuilder that the reflection sibling's converter
// (called through its pointer) fills; the entry point gets its `value`, and
// the temporary object it holds is released after the call.
extern const ArgKind kType;
int type_arg(PyObject* object, void* cell);
// .NET DateTime and TimeSpan: int64 ticks by value (the DateTime kind in bits 62-63).
extern const ArgKind kDateTime;
extern const ArgKind kTimeSpan;
// velpaint's drawing values: the record, zeroed, filled by the sibling's
// converter and passed by pointer.
extern const ArgKind kColor;
extern const ArgKind kPointF;
extern const ArgKind kRectangleF;
extern const ArgKind kSizeF;
// byte[]: None or a C-contiguous buffer; the entry point gets the PyBytesArg
// at the start of the cell, the view behind it is released after the call.
extern const ArgKind kBytes;
struct BytesCell {
    PyBytesArg info;
    Py_buffer view;
};
int bytes_arg(PyObject* object, void* cell);
extern const ArgKind kClassArg;      // wrapped classes: a handle
extern const ArgKind kInterfaceArg;  // wrapped interfaces: a VariantArg
extern const ArgKind kValueArg;      // wrapped value types: a VariantArg
extern const ArgKind kEnumArg;       // enumerations: an int32 (precheck data: the EnumSpec)
// Generic collections: a PyGenericArg (data: the GenericRule, gen/generic_arg.h).
extern const ArgKind kGenericArg;
extern const ArgKind kFilledGenericArg;  // the same for a `filled T[]` (filled_arg)
// .NET streams and Python file objects (wrappers/stream_wrapper.h): a VariantArg.
extern const ArgKind kStreamArg;

extern const ArgKind kByRefObject;   // ref Object: a ByRefObject

// An array that .NET writes its result into (`filled T[]`): only what .NET
// can write back into goes on to the array's own converter (None, a list, a
// wrapper of a .NET object); a tuple, a str or another read-only sequence is
// refused with the array converter's TypeError, since the result would go
// nowhere.
bool writable_destination(PyObject* object);  // false with an exception set
// The converter of kFilledGenericArg; its quiet rule makes the same test first.
template <int (*Array)(PyObject*, PyGenericArg*)>
int filled_arg(PyObject* object, PyGenericArg* cell) {
    return writable_destination(object) ? Array(object, cell) : 0;
}

// A nullable scalar (`T?`): the has-value flag (None leaves it 0) and the
// value that T's own converter wrote; the entry point receives the flag and
// then the value, as two arguments.
template <typename T>
struct Nullable {
    PyNullableArg arg;
    T value;
};
template <typename T, int (*Inner)(PyObject*, T*)>
int nullable_arg(PyObject* object, void* cell) {
    auto* c = static_cast<Nullable<T>*>(cell);
    c->value = T{};
    c->arg = {0, as_converter<Inner>, &c->value};
    return fn_conv_py_nullable_to_clr_nullable(object, &c->arg);
}
// Its converter writes the whole cell, and T's converter tells what it takes.
template <typename T>
inline constexpr ArgKind kNullableArg = {cell_size<Nullable<T>>(), 0, nullptr, nullptr, nullptr};

}  // namespace korvex::gen
