// The engine behind every generated wrapper type.
//
// The generator describes each type as static tables: overloads with their
// parameters, properties, class constants, indexers, converters. The
// functions here read those tables: argument matching and conversion,
// overload resolution, the call through the host proxy and the conversion
// of the result. Each distinct entry-point signature has one generated typed
// thunk; everything else is this one hand-written dispatcher.
#pragma once

#include <cstddef>
#include <cstdint>

#include "object/cast_builtins.h"
#include "object/clr_object.h"
#include "object/host_proxy.h"
#include "object/wrapped_arg.h"
#include "support/converter.h"
#include "support/keyword_binding.h"
#include "support/py_compat.h"
#include "support/py_ref.h"

namespace korvex::gen {

inline constexpr std::size_t kMaxParams = 12;
// Bytes of one parameter's cell in a call's frame: every ArgKind fits.
inline constexpr std::size_t kCellSize = 128;
// The alignment of every cell's slot.
inline constexpr std::size_t kCellAlign = 16;

// The size of a kind's cell (ArgKind::size), checked against its slot: a kind
// whose cell would overflow the slot, or need a stricter alignment, does not
// compile. Every ArgKind takes its size from here.
template <typename Cell>
constexpr std::uint16_t cell_size() {
    static_assert(sizeof(Cell) <= kCellSize, "a parameter's cell fits its slot in the frame");
    static_assert(alignof(Cell) <= kCellAlign, "a parameter's cell is aligned by its slot in the frame");
    return static_cast<std::uint16_t>(sizeof(Cell));
}

// How one parameter kind is held while a call is prepared.
struct ArgKind {
    std::uint16_t size;   // bytes of the cell: cell_size<Cell>()
    std::uint16_t pass;   // offset, within the cell, of what the thunk is handed
    // The empty state; null for kinds whose converter always writes the whole
    // cell on success (a refused argument's cell is never read).
    void (*reset)(void* cell);
    void (*release)(void* cell);  // releases what a converted cell owns; null: nothing
    // False when the object is certainly refused by the converter, without an
    // exception; null: only the converter can tell.
    bool (*precheck)(PyObject* object, const void* data);
    // After a call that succeeded: hands what .NET wrote into the cell to its
    // Python owner (a by-reference parameter's list); 0, or -1 with an
    // exception set. Null: nothing to hand over.
    int (*finish)(void* cell) = nullptr;
    // For kinds whose converter asks .NET whether a wrapper is assignable
    // (the wrapped types, data: the WrappedType; streams; the generic kinds,
    // data: the GenericRule): the converter's rule without raising for a
    // refusal, with .NET's answers of the call, so that each question is
    // asked once per call. 1: converted; 0: refused, no exception; -1:
    // failed with an exception set. Null: overload resolution runs the
    // converter.
    int (*quiet)(PyObject* object, void* cell, const void* data, AssignableAnswers& answers) = nullptr;
    // The text with which the converter refuses `object` (kinds with `quiet`).
    PyObject* (*refusal)(PyObject* object, const void* data) = nullptr;
};

struct Param {
    const ArgKind* kind;
    Converter convert;
    const void* data;  // per-type data of the precheck (a WrappedType)
};

// Calls the bound entry point `fn` with the handle (instance members), the
// cells (values read from them, or pointers to them) and, for results handed
// back through an out-record, the result buffer; a returned value goes into
// the result buffer.
using Thunk = void (*)(void* fn, void* self, void* const* cells, void* result);

// How a result comes back to Python.
enum class Result : std::uint8_t {
    kVoid, kBoolean, kSByte, kByte, kInt16, kUInt16, kInt32, kUInt32, kInt64, kUInt64,
    kSingle, kDouble, kChar,
    kObject,     // a new reference that .NET built
    kType,       // a System.Type handle, through the reflection sibling
    kHandle,     // a handle, through convert.handle
    kInterface,  // a PyObjectOutArg, through convert.outarg
    kEnum,       // an int32 member value, through convert.member
    kHandleCtor, // a constructor's new handle
    kCollection, // a PyCollectionArg, through convert.collection
    kDateTime,   // an out-record of two int64 words: ticks with the kind, offset ticks
    kTimeSpan,   // int64 ticks
    kColor,      // velpaint's records, each an out-record built by its sibling's converter
    kPointF,
    kRectangleF,
    kStream,     // a PyCollectionArg, declared as _StreamWrapper
    // A nullable scalar: the value returned, the int32 has-value flag .NET
    // wrote at offset 8 (0: None); convert.nullable: the ResultSpec of the value.
    kNullable,
};

struct ResultSpec;

// The data of a result: its converter, of the type its Result calls, or
// the ResultSpec of a nullable's value; null for the other kinds.
union ResultData {
    constexpr ResultData(std::nullptr_t) : nullable(nullptr) {}
    constexpr ResultData(PyObject* (*f)(void*)) : handle(f) {}
    constexpr ResultData(PyObject* (*f)(const PyObjectOutArg&)) : outarg(f) {}
    constexpr ResultData(PyObject* (*f)(std::int32_t)) : member(f) {}
    constexpr ResultData(PyObject* (*f)(const PyCollectionArg&)) : collection(f) {}
    constexpr ResultData(const ResultSpec* value) : nullable(value) {}
    PyObject* (*handle)(void*);
    PyObject* (*outarg)(const PyObjectOutArg&);
    PyObject* (*member)(std::int32_t);
    PyObject* (*collection)(const PyCollectionArg&);
    const ResultSpec* nullable;
};

struct ResultSpec {
    Result kind;
    ResultData convert;
};

// The ResultSpec of a plain result kind, for the results that refer to one.
template <Result R>
inline constexpr ResultSpec kResultOf = {R, nullptr};

struct Overload {
    const Param* params;
    std::uint8_t count;
    const char* format;            // "O&" per parameter, for the interpreter's own messages
    const char* const* keywords;   // snake_case parameter names, null-terminated
    // The same names as interned strings, filled at the first call with
    // keywords, so that a keyword is found by identity before any text is
    // compared; null when there are no parameters.
    PyObject** names;
    std::uint16_t entry;           // position of the entry point in the binding order
    Thunk thunk;
    ResultSpec result;
};

// A method (all overloads of one name) or the constructors of a type.
struct Member {
    const char* name;
    const Overload* overloads;
    std::uint8_t count;
    bool is_static;
    HostProxy& (*proxy)();
    bool (*invalidate)();
    // Members that derived interfaces reuse check the declaring interface's
    // proxy first, even on instances: null for every other member.
    bool (*guard)();
};

// The arguments of a call: positional ones, then the keyword arguments as
// names and values side by side. A vector call's are the interpreter's name
// tuple and the values after the positional ones (the caller's, which stay
// as they are); a call handed a dictionary has them bound first
// (KeywordBinding), so that no later step reads the dictionary.
struct Arguments {
    PyObject* const* items;
    Py_ssize_t positional;
    PyObject* const* names;   // the keywords' names, `keywords` of them
    PyObject* const* values;  // their values, in the same order
    Py_ssize_t keywords;
    PyObject* tuple;          // the positional arguments as a tuple, when the caller had one
};

inline Arguments vector_arguments(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    const Py_ssize_t keywords = kwnames != nullptr ? PyTuple_GET_SIZE(kwnames) : 0;
    return {args, nargs, keywords > 0 ? &PyTuple_GET_ITEM(kwnames, 0) : nullptr, args + nargs,
            keywords, nullptr};
}

inline Arguments tuple_arguments(PyObject* args, const KeywordBinding& keywords) {
    return {&PyTuple_GET_ITEM(args, 0), PyTuple_GET_SIZE(args), keywords.names(),
            keywords.values(), keywords.size(), args};
}

PyObject* call_method(const Member& member, PyObject* self, const Arguments& args);
int call_init(const Member& member, PyObject* self, PyObject* args, PyObject* kwargs);

// The methods of generated types, with the calling convention of the build.
#if KORVEX_HAVE_FASTCALL
inline constexpr int kMethodFlags = METH_FASTCALL | METH_KEYWORDS;
template <const Member& M>
PyObject* method_vector(PyObject* self, PyObject* const* args, Py_ssize_t nargs,
                        PyObject* kwnames) {
    return call_method(M, self, vector_arguments(args, nargs, kwnames));
}
template <const Member& M>
inline const PyCFunction method = reinterpret_cast<PyCFunction>(
    reinterpret_cast<void (*)(void)>(&method_vector<M>));
#else
inline constexpr int kMethodFlags = METH_VARARGS | METH_KEYWORDS;
template <const Member& M>
PyObject* method_tuple(PyObject* self, PyObject* args, PyObject* kwargs) {
    KeywordBinding keywords;
    if (!keywords.bind(kwargs)) return nullptr;
    return call_method(M, self, tuple_arguments(args, keywords));
}
template <const Member& M>
inline const PyCFunction method = reinterpret_cast<PyCFunction>(
    reinterpret_cast<void (*)(void)>(&method_tuple<M>));
#endif
// After the type is ready: the static overload groups of its method table
// are called without the static flag (bound to the type, which the engine
// ignores for static members), so that the interpreter's specialised call of
// built-in functions, which declines flagged ones, takes them; 0, or -1 with
// an exception set. Nothing before 3.11, which does not specialise calls.
int unflag_static_groups(PyTypeObject* type);
template <const Member& M>
PyObject* method_noargs(PyObject* self, PyObject*) {
    return call_method(M, self, Arguments{nullptr, 0, nullptr, nullptr, 0, nullptr});
}
template <const Member& M>
int init(PyObject* self, PyObject* args, PyObject* kwargs) {
    return call_init(M, self, args, kwargs);
}

// Properties: the closure of their getset record.
struct Property {
    bool (*guard)();  // as Member::guard
    HostProxy& (*proxy)();
    std::uint16_t get_entry;
    Thunk get_thunk;
    ResultSpec result;
    std::int16_t set_entry;  // -1: read-only
    Thunk set_thunk;
    Param value;
};
PyObject* property_get(PyObject* self, void* closure);
int property_set(PyObject* self, PyObject* value, void* closure);

// Class constants, read from .NET on every access.
struct Constant {
    HostProxy& (*proxy)();
    bool (*invalidate)();
    std::uint16_t entry;
    Thunk thunk;
    ResultSpec result;
};
PyObject* constant_get(PyObject* unused, void* closure);
// The post-registration step: a field descriptor per constant record; a
// failure keeps the constants placed before it (a test fails the step at
// one constant with KORVEX_INIT_FAULT=-1020:<type name>,<constant>).
int install_constants(PyTypeObject* type, PyGetSetDef* records, std::size_t count);

// A wrapped class, interface or value type as its converters see it.
struct WrappedType {
    PyTypeObject* type;
    const char* net_name;  // the .NET name in "can't build <name> value from '%s'"
    bool (*invalidate)();
    HostProxy& (*proxy)();
    std::uint16_t is_assignable;  // position of "btp_IsAssignable"
    AssignableErrors assignable_errors;
};
int class_arg(PyObject* object, void** out, const WrappedType& type);
int interface_arg(PyObject* object, VariantArg* out, const WrappedType& type);
int value_arg(PyObject* object, VariantArg* out, const WrappedType& type);
// The same rules for overload resolution (ArgKind::quiet, ArgKind::refusal).
int quiet_class_arg(PyObject* object, void* cell, const void* type, AssignableAnswers& answers);
int quiet_interface_arg(PyObject* object, void* cell, const void* type, AssignableAnswers& answers);
int quiet_value_arg(PyObject* object, void* cell, const void* type, AssignableAnswers& answers);
PyObject* wrapped_refusal(PyObject* object, const void* type);

// Indexers, read and written through the sequence slots.
enum class IndexWidth : std::uint8_t { kInt32, kUInt32, kUInt64 };
struct Indexer {
    HostProxy& (*proxy)();
    IndexWidth width;
    std::uint16_t get_entry;
    Thunk get_thunk;
    ResultSpec result;
    std::int16_t set_entry;  // -1: read-only
    Thunk set_thunk;
    Param value;
};
PyObject* sequence_item(const Indexer& indexer, PyObject* self, Py_ssize_t index);
int sequence_assign(const Indexer& indexer, PyObject* self, Py_ssize_t index, PyObject* value);
template <const Indexer& I>
PyObject* sq_item(PyObject* self, Py_ssize_t index) {
    return sequence_item(I, self, index);
}
template <const Indexer& I>
int sq_ass_item(PyObject* self, Py_ssize_t index, PyObject* value) {
    return sequence_assign(I, self, index, value);
}

// Everything a type object needs beyond its tables.
enum class TypeShape : std::uint8_t { kClass, kValue, kInterface, kStatic };
struct TypeSpec {
    const char* tp_name;
    TypeShape shape;
    PyTypeObject* base;
    PyMethodDef* methods;
    PyGetSetDef* getset;
    newfunc tp_new;
    initproc tp_init;  // null: no public constructor
    PySequenceMethods* sequence;
    getiterfunc tp_iter = nullptr;  // the enumerable provider of the element type
    PyMappingMethods* mapping = nullptr;  // a protocol's mapping slots
};

// A method of a slot provider (a protocol's list method) as a method table
// entry; the table's flags say how it is called.
template <typename Fn>
PyCFunction provided_method(Fn* fn) {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(fn));
}
PyTypeObject make_type(const TypeSpec& spec);

}  // namespace korvex::gen
