// How one element of a .NET collection crosses, in each direction: the C
// forms an element takes as a delegate argument and as an out-element, the
// cells that hold it on its way, and the typed calls of the delegates that
// take or give one. The list protocol (runtime/wrappers/list_protocol.h) and the
// generic enumerators are written against these forms; each element type is
// one Element, given as data (generated from generic/elements.py, and the
// variant form of System.Object for the built-in wrappers).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "clr_entries.h"
#include "interop_records.h"
#include "support/converter.h"
#include "support/py_compat.h"

namespace korvex::generic {

// What an element argument is passed as.
enum class In : std::uint8_t {
    kNone,     // no conversion to .NET
    kString,   // const PyStringArg*
    kVariant,  // const VariantArg* (interfaces, value types, System.Object)
    kHandle,   // void* by value (classes; null for None)
    kSingle,   // float by value
    kDouble,   // double by value
    kColor,    // const ShlColorObject*
};

// What .NET hands back for an element, and how it becomes a Python object.
enum class Out : std::uint8_t {
    kNone,
    kObject,       // PyObject*, a new reference .NET built (String, Object)
    kHandle,       // void*, through to_py.handle (null: None)
    kValueHandle,  // the same for a value-type handle (released as a value)
    kOutArg,       // PyObjectOutArg, through to_py.outarg
    kSingle,       // float, widened
    kDouble,       // double
    kColor,        // ShlColorObject, through velpaint's converter
};

// The result converter of an element, of the type its Out form calls.
union ToPython {
    constexpr ToPython(std::nullptr_t) : handle(nullptr) {}
    constexpr ToPython(PyObject* (*f)(void*)) : handle(f) {}
    constexpr ToPython(PyObject* (*f)(const PyObjectOutArg&)) : outarg(f) {}
    PyObject* (*handle)(void*);                  // kHandle, kValueHandle
    PyObject* (*outarg)(const PyObjectOutArg&);  // kOutArg
};

struct Element {
    In in;
    Converter to_clr;  // the "O&" converter into the cell of `in` (as_converter)
    Out out;
    ToPython to_py;    // kHandle, kValueHandle, kOutArg: the result converter
};

// velpaint's Color converters, called through the pointers taken at start-up.
int color_to_clr(PyObject* object, ShlColorObject* out);
int pointf_to_clr(PyObject* object, ShlPointFObject* out);

// An element converted for .NET, in the form of its Element::in.
union InCell {
    PyStringArg string;
    VariantArg variant;
    void* handle;
    float single;
    double real;
    ShlColorObject color;
};

// An element .NET handed back, in the form of its Element::out.
union OutCell {
    PyObject* object;
    void* handle;
    PyObjectOutArg outarg;
    float single;
    double real;
    ShlColorObject color;
};

// An element argument: reset to the empty state of its form, then filled by
// the element's converter.
struct Value {
    InCell cell;
    // Prepares the cell for the converter (also when an argument parser
    // calls the converter).
    void reset(const Element& e);
    // False with the converter's exception set.
    bool convert(const Element& e, PyObject* object);
};

// A zeroed out-record.
struct Received {
    OutCell cell;
    Received() { std::memset(&cell, 0, sizeof cell); }
};

// The delegate shapes that take an element: (handle, element) of
// "SqContains", "CountOf", "Add" and "Remove", (handle, index, element) of
// "SqSetItem", "SqSetItemNoCheck" and "Insert", and "IndexBy", each called
// through the type of its place (clr_entries.h), which the places of a shape
// share. Every one returns an int32, read where the contract gives it a
// meaning.
std::int32_t call_element(const Element& e, void* fn, void* handle, const InCell& value);
std::int32_t call_index_element(const Element& e, void* fn, void* handle, std::int32_t index,
                                const InCell& value);
std::int32_t call_index_by(const Element& e, void* fn, void* handle, std::int32_t has_start,
                           std::int32_t start, std::int32_t has_stop, std::int32_t stop,
                           const InCell& value);
// The delegate shapes that give one: "SqGetItem" (handle, index, out),
// "SqGetItemNoCheck" (the element returned, or written to a third argument
// for the record forms), "Pop" (handle, flag, index, out), "MoveNext"
// (handle, out).
std::int32_t call_get(const Element& e, void* fn, void* handle, std::int32_t index, OutCell& out);
void call_get_nocheck(const Element& e, void* fn, void* handle, std::int32_t index, OutCell& out);
std::int32_t call_pop(const Element& e, void* fn, void* handle, std::int32_t has_index,
                      std::int32_t index, OutCell& out);
std::int32_t call_move_next(const Element& e, void* fn, void* handle, OutCell& out);

// The Python object of a received element (a new reference), or null with
// an exception; takes over what the cell owns. `delegate` names the entry
// point in the error of a ready object that .NET did not give.
PyObject* to_python(const Element& e, OutCell& out, const char* delegate);
// Releases what a received cell owns, when it is not converted.
void discard(const Element& e, OutCell& out);

// After a failure status: RuntimeError naming the delegate and the status
// when .NET left no exception pending.
void raise_status(const char* delegate, std::int32_t status);

}  // namespace korvex::generic
