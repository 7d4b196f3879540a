// The one engine behind every generic wrapper: the enumerables and
// enumerators (IEnumerable<T>, IEnumerator<T>), the arrays and collections
// (T[], ICollection<T>, IList<T>, List<T>, Collection<T>), their argument
// converters and the registration of korvex.html._quibex._generic.
//
// Generated code (build/generated/generic, from generic/elements.py) holds
// one descriptor per instantiation, as data:
//
//     const Element kElement = {In::kString, conv(&fn_conv_py_string_to_clr_string),
//                               Out::kObject, nullptr};
//     const ProxySpec kProxy = {"Korvex.Quibex.Generic.SiApiList_CBE911FC",
//                               kListFull.names, kListFull.count};
//     const Collection kList = {Kind::kList, &proxy_instance<kProxy>, &kListFull,
//                               &kElement, nullptr};
//
// and binds the slot and method templates below to it; everything else is
// here. Every delegate returns an int32 (read where the contract gives it
// a meaning); element arguments and out-elements have the C form of the
// element (Element), out-records are zeroed before each call, and a .NET
// failure arrives as the pending Python exception.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cast_builtins.h"
#include "clr_object.h"
#include "gn_records.h"
#include "host_proxy.h"
#include "py_compat.h"

namespace korvex::generic {

// ---------------------------------------------------------------------------
// Delegates and the binding orders of the kinds.

enum Op : std::uint8_t {
    kSqLength, kAdd, kRemove, kClear, kSqContains, kSqGetItem, kSqGetItemNoCheck, kSqSetItem,
    kSqSetItemNoChek, kInsert, kRemoveAt, kPop, kSqInplaceConcat, kSqInplaceRepeat, kMpSetItems,
    kMpRemoveItems, kReverse, kSort, kIndexBy, kCountOf, kEnsureCapacity, kGetEnumerator,
    kMoveNext, kTypeOf, kCastTo, kReInterpretObj, kCastAs, kIsAssignable, kOpCount
};

// The .NET names of the delegates, by Op.
inline constexpr const char* kOpNames[kOpCount] = {
    "SqLength", "Add", "Remove", "Clear", "SqContains", "SqGetItem", "SqGetItemNoCheck",
    "SqSetItem", "SqSetItemNoChek", "Insert", "RemoveAt", "Pop", "SqInplaceConcat",
    "SqInplaceRepeat", "MpSetItems", "MpRemoveItems", "Reverse", "Sort", "IndexBy", "CountOf",
    "EnsureCapacity", "GetEnumerator", "MoveNext", "btp_TypeOf", "btp_CastTo",
    "btp_ReInterpretObj", "btp_CastAs", "btp_IsAssignable",
};

// A binding order: the names, and the position of each Op in it (-1: not bound).
struct Layout {
    const char* const* names;
    std::size_t count;
    std::int8_t at[kOpCount];
};

constexpr bool same_name(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) ++a, ++b;
    return *a == *b;
}

template <std::size_t N>
constexpr Layout make_layout(const char* const (&names)[N]) {
    Layout layout{names, N, {}};
    for (std::size_t op = 0; op < kOpCount; ++op) {
        layout.at[op] = -1;
        for (std::size_t i = 0; i < N; ++i)
            if (same_name(names[i], kOpNames[op])) layout.at[op] = static_cast<std::int8_t>(i);
    }
    return layout;
}

// Binding orders, by kind and variant.
inline constexpr const char* kArrayFullNames[] = {
    "SqLength", "SqContains", "SqGetItem", "SqGetItemNoCheck", "SqSetItem", "SqSetItemNoChek",
    "MpSetItems", "Reverse", "Sort", "IndexBy", "CountOf", "btp_TypeOf", "btp_CastTo",
    "btp_ReInterpretObj", "btp_CastAs", "btp_IsAssignable"};
inline constexpr const char* kAssignableNames[] = {"btp_IsAssignable"};
inline constexpr const char* kIColFullNames[] = {
    "SqLength", "Add", "Remove", "Clear", "SqInplaceConcat",
    "SqInplaceRepeat", "SqContains", "CountOf", "btp_TypeOf", "btp_CastTo", "btp_CastAs",
    "btp_IsAssignable"};
inline constexpr const char* kIColSlotNames[] = {"SqLength",        "Add",        "Remove",
                                                 "Clear",           "SqInplaceConcat",
                                                 "SqInplaceRepeat", "SqContains", "CountOf"};
inline constexpr const char* kIListFullNames[] = {
    "SqGetItem", "SqGetItemNoCheck", "SqSetItem", "SqSetItemNoChek", "Insert", "RemoveAt", "Pop",
    "SqInplaceConcat", "SqInplaceRepeat", "MpSetItems", "MpRemoveItems", "Reverse", "Sort",
    "IndexBy", "CountOf", "btp_TypeOf", "btp_CastTo", "btp_CastAs", "btp_IsAssignable"};
inline constexpr const char* kIListSlotNames[] = {
    "SqGetItem", "SqGetItemNoCheck", "SqSetItem", "SqSetItemNoChek", "Insert", "RemoveAt", "Pop",
    "SqInplaceConcat", "SqInplaceRepeat", "MpSetItems", "MpRemoveItems", "Reverse", "Sort",
    "IndexBy", "CountOf"};
inline constexpr const char* kListFullNames[] = {
    "SqLength", "Add", "Remove", "Clear", "SqContains", "SqGetItem", "SqGetItemNoCheck",
    "SqSetItem", "SqSetItemNoChek", "Insert", "RemoveAt", "Pop", "SqInplaceConcat",
    "SqInplaceRepeat", "MpSetItems", "MpRemoveItems", "Reverse", "Sort", "IndexBy", "CountOf",
    "EnsureCapacity", "btp_TypeOf", "btp_CastTo", "btp_ReInterpretObj", "btp_CastAs",
    "btp_IsAssignable"};
inline constexpr const char* kColFullNames[] = {
    "SqLength", "Add", "Remove", "Clear", "SqContains", "SqGetItem", "SqGetItemNoCheck",
    "SqSetItem", "SqSetItemNoChek", "Insert", "RemoveAt", "Pop", "SqInplaceConcat",
    "SqInplaceRepeat", "MpSetItems", "MpRemoveItems", "Reverse", "Sort", "IndexBy", "CountOf",
    "btp_TypeOf", "btp_CastTo", "btp_ReInterpretObj", "btp_CastAs", "btp_IsAssignable"};
inline constexpr const char* kIterableCoreNames[] = {"GetEnumerator"};
inline constexpr const char* kIterableConverterNames[] = {"GetEnumerator", "btp_IsAssignable"};
inline constexpr const char* kIterableFullNames[] = {
    "GetEnumerator", "btp_TypeOf", "btp_CastTo", "btp_CastAs", "btp_IsAssignable"};
inline constexpr const char* kIterFullNames[] = {"MoveNext", "btp_TypeOf", "btp_CastTo",
                                                 "btp_CastAs", "btp_IsAssignable"};

inline constexpr Layout kArrayFull = make_layout(kArrayFullNames);
inline constexpr Layout kArrayConverter = make_layout(kAssignableNames);
inline constexpr Layout kIColFull = make_layout(kIColFullNames);
inline constexpr Layout kIColSlots = make_layout(kIColSlotNames);
inline constexpr Layout kIListFull = make_layout(kIListFullNames);
inline constexpr Layout kIListSlots = make_layout(kIListSlotNames);
inline constexpr Layout kIListConverter = make_layout(kAssignableNames);
inline constexpr Layout kListFull = make_layout(kListFullNames);
inline constexpr Layout kColFull = make_layout(kColFullNames);
inline constexpr Layout kIterableCore = make_layout(kIterableCoreNames);
inline constexpr Layout kIterableConverter = make_layout(kIterableConverterNames);
inline constexpr Layout kIterableFull = make_layout(kIterableFullNames);
inline constexpr Layout kIterFull = make_layout(kIterFullNames);

// The cast entry points of a layout, as cast_builtins.h wants them.
constexpr CastEntries cast_entries(const Layout& l) {
    return {l.at[kTypeOf], l.at[kCastTo], l.at[kCastAs], l.at[kIsAssignable],
            l.at[kReInterpretObj] < 0 ? kNoEntry : l.at[kReInterpretObj], kNoEntry};
}

// ---------------------------------------------------------------------------
// Elements: how one element crosses, in each direction.

using Converter = int (*)(PyObject* object, void* out);
template <typename T>
Converter conv(int (*f)(PyObject*, T*)) {
    return reinterpret_cast<Converter>(f);
}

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
    kHandle,       // void*, through to_py: PyObject* (*)(void*) (null: None)
    kValueHandle,  // the same for a value-type handle (released as a value)
    kOutArg,       // PyObjectOutArg, through to_py: PyObject* (*)(const PyObjectOutArg&)
    kSingle,       // float, widened
    kDouble,       // double
    kColor,        // ShlColorObject, through velpaint's converter
};

struct Element {
    In in;
    Converter to_clr;  // the "O&" converter into the cell of `in`
    Out out;
    const void* to_py;  // kHandle, kValueHandle, kOutArg: the result converter
};

// velpaint's Color converters, called through the pointers taken at start-up.
int color_to_clr(PyObject* object, ShlColorObject* out);
int pointf_to_clr(PyObject* object, ShlPointFObject* out);

// ---------------------------------------------------------------------------
// Enumerables and enumerators.

struct Iterable {
    HostProxy& (*proxy)();
    const Layout* layout;
    PyTypeObject* iter_type;  // _IterWrapper_<H>
};

// tp_iter of every wrapper of a .NET IEnumerable<T>: "GetEnumerator", and
// the enumerator wrapped as _IterWrapper_<H> (None for a null enumerator).
PyObject* iterable_iter(const Iterable& it, PyObject* self);

struct Iter {
    HostProxy& (*proxy)();
    const Element* element;
};

// tp_iternext of _IterWrapper_<H>: "MoveNext", then the element converted.
PyObject* iter_next(const Iter& it, PyObject* self);
// tp_iter of the enumerators: the object itself.
PyObject* iter_self(PyObject* self);

template <const Iterable& I>
PyObject* tp_iter(PyObject* self) {
    return iterable_iter(I, self);
}
template <const Iter& I>
PyObject* tp_iternext(PyObject* self) {
    return iter_next(I, self);
}

// ---------------------------------------------------------------------------
// Arrays and collections.

enum class Kind : std::uint8_t { kArray, kICol, kIList, kList, kCol };

struct Collection {
    Kind kind;
    HostProxy& (*proxy)();
    const Layout* layout;
    const Element* element;
    // IList: the ICollection instantiation of the same element, which owns
    // the length, membership, "Add", "Remove" and "Clear".
    const Collection* icol;
};

// Slots.
Py_ssize_t length(const Collection& c, PyObject* self);
PyObject* length_get(const Collection& c, PyObject* self);
PyObject* concat(const Collection& c, PyObject* self, PyObject* other);
PyObject* repeat(const Collection& c, PyObject* self, Py_ssize_t count);
PyObject* item(const Collection& c, PyObject* self, Py_ssize_t index);
int assign_item(const Collection& c, PyObject* self, Py_ssize_t index, PyObject* value);
int contains_slot(const Collection& c, PyObject* self, PyObject* value);
PyObject* inplace_concat(const Collection& c, PyObject* self, PyObject* other);
PyObject* inplace_repeat(const Collection& c, PyObject* self, Py_ssize_t count);
PyObject* subscript(const Collection& c, PyObject* self, PyObject* key);
int assign_subscript(const Collection& c, PyObject* self, PyObject* key, PyObject* value);

// Methods.
PyObject* append(const Collection& c, PyObject* self, PyObject* value);
PyObject* remove(const Collection& c, PyObject* self, PyObject* value);
PyObject* clear(const Collection& c, PyObject* self);
PyObject* extend(const Collection& c, PyObject* self, PyObject* other);
PyObject* contains(const Collection& c, PyObject* self, PyObject* value);
PyObject* count(const Collection& c, PyObject* self, PyObject* value);
PyObject* copy(const Collection& c, PyObject* self);
PyObject* index(const Collection& c, PyObject* self, PyObject* args);
PyObject* sort(const Collection& c, PyObject* self, PyObject* args, PyObject* kwargs);
PyObject* reverse(const Collection& c, PyObject* self);
PyObject* insert(const Collection& c, PyObject* self, PyObject* args);
PyObject* pop(const Collection& c, PyObject* self, PyObject* args);

// The slot and method functions of one instantiation.
template <const Collection& C>
Py_ssize_t sq_length(PyObject* s) { return length(C, s); }
template <const Collection& C>
PyObject* length_getter(PyObject* s, void*) { return length_get(C, s); }
template <const Collection& C>
PyObject* sq_concat(PyObject* s, PyObject* o) { return concat(C, s, o); }
template <const Collection& C>
PyObject* sq_repeat(PyObject* s, Py_ssize_t n) { return repeat(C, s, n); }
template <const Collection& C>
PyObject* sq_item(PyObject* s, Py_ssize_t i) { return item(C, s, i); }
template <const Collection& C>
int sq_ass_item(PyObject* s, Py_ssize_t i, PyObject* v) { return assign_item(C, s, i, v); }
template <const Collection& C>
int sq_contains(PyObject* s, PyObject* v) { return contains_slot(C, s, v); }
template <const Collection& C>
PyObject* sq_inplace_concat(PyObject* s, PyObject* o) { return inplace_concat(C, s, o); }
template <const Collection& C>
PyObject* sq_inplace_repeat(PyObject* s, Py_ssize_t n) { return inplace_repeat(C, s, n); }
template <const Collection& C>
PyObject* mp_subscript(PyObject* s, PyObject* k) { return subscript(C, s, k); }
template <const Collection& C>
int mp_ass_subscript(PyObject* s, PyObject* k, PyObject* v) { return assign_subscript(C, s, k, v); }
template <const Collection& C, PyObject* (*F)(const Collection&, PyObject*, PyObject*)>
PyObject* method(PyObject* s, PyObject* a) { return F(C, s, a); }
template <const Collection& C, PyObject* (*F)(const Collection&, PyObject*)>
PyObject* method_noargs(PyObject* s, PyObject*) { return F(C, s); }
template <const Collection& C>
PyObject* method_sort(PyObject* s, PyObject* a, PyObject* k) { return sort(C, s, a, k); }

// ---------------------------------------------------------------------------
// Argument converters.

enum class ArgKind : std::uint8_t { kArray, kIList, kIterable };

// How a str, bytes or bytearray is taken where a sequence of elements is
// expected: String elements take a lone str as a one-element sequence of
// it, Char elements as its characters; everything else refuses all three.
enum class Text : std::uint8_t { kRefuse, kOneString, kCharacters };

struct Argument {
    ArgKind kind;
    PyTypeObject* type;  // the full type of the kind over the element, or null
    HostProxy& (*proxy)();
    bool (*invalidate)();  // the kind's validity check
    const Layout* layout;  // for the position of "btp_IsAssignable"
    Text text;
};

// The "O&" converter: 1 with `out` filled, 0 with TypeError (or the
// validity check's error) set.
int convert_argument(const Argument& a, PyObject* object, PyGenericArg* out);

// ---------------------------------------------------------------------------
// Type objects and the module.

PyTypeObject enumerable_type(const char* name, newfunc tp_new, getiterfunc tp_iter,
                             PyMethodDef* methods);
PyTypeObject enumerator_type(const char* name, newfunc tp_new, iternextfunc tp_iternext,
                             PyMethodDef* methods);
PyTypeObject collection_type(const char* name, newfunc tp_new, getiterfunc tp_iter,
                             PyMethodDef* methods, PyGetSetDef* getset,
                             PySequenceMethods* sequence, PyMappingMethods* mapping,
                             PyTypeObject* base);

// The cast built-ins first in every method table.
#define KORVEX_GENERIC_CASTS(K)                                                           \
    {"_type_of", ::korvex::type_of<K>, METH_NOARGS | METH_STATIC, nullptr},               \
        {"_cast_to", ::korvex::cast_to<K>, METH_O | METH_STATIC, nullptr},                \
        {"_cast_from", ::korvex::cast_from<K>, METH_O, nullptr},                          \
        {"_reinterpret_obj", ::korvex::reinterpret_obj<K>, METH_O | METH_STATIC, nullptr}, \
        {"_cast_as", ::korvex::cast_as<K>, METH_O | METH_STATIC, nullptr},                \
        {"_is_assignable", ::korvex::is_assignable<K>, METH_O | METH_STATIC, nullptr},    \
        {"get_type", wrapClrObject_get_type, METH_NOARGS, nullptr}

template <const CastSpec& K>
struct EnumerableTables {
    static inline PyMethodDef methods[] = {KORVEX_GENERIC_CASTS(K), {nullptr, nullptr, 0, nullptr}};
};

template <const CastSpec& K>
struct EnumeratorTables {
    static inline PyMethodDef methods[] = {
        KORVEX_GENERIC_CASTS(K),
        {"__enter__", ::korvex::disposable_enter, METH_NOARGS, nullptr},
        {"__exit__", ::korvex::disposable_exit, METH_VARARGS, nullptr},
        {nullptr, nullptr, 0, nullptr}};
};

template <const Collection& C>
struct LengthTable {
    static inline PyGetSetDef getset[] = {
        {const_cast<char*>("length"), length_getter<C>, nullptr, nullptr, nullptr},
        {nullptr, nullptr, nullptr, nullptr, nullptr}};
};

template <const Collection& C>
struct MappingTable {
    static inline PyMappingMethods mapping = {sq_length<C>, mp_subscript<C>, mp_ass_subscript<C>};
};

#define KORVEX_GENERIC_M(name, fn, flags) \
    { name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(fn)), flags, nullptr }

template <const Collection& C, const CastSpec& K>
struct ArrayTables {
    static inline PySequenceMethods sequence = {
        sq_length<C>, sq_concat<C>,   sq_repeat<C>, sq_item<C>, nullptr,
        sq_ass_item<C>, nullptr,      sq_contains<C>, nullptr,  nullptr};
    static inline PyMethodDef methods[] = {
        KORVEX_GENERIC_CASTS(K),
        KORVEX_GENERIC_M("index", (method<C, index>), METH_VARARGS),
        KORVEX_GENERIC_M("count", (method<C, count>), METH_O),
        KORVEX_GENERIC_M("sort", method_sort<C>, METH_VARARGS | METH_KEYWORDS),
        KORVEX_GENERIC_M("reverse", (method_noargs<C, reverse>), METH_NOARGS),
        KORVEX_GENERIC_M("copy", (method_noargs<C, copy>), METH_NOARGS),
        KORVEX_GENERIC_M("contains", (method<C, contains>), METH_O),
        {nullptr, nullptr, 0, nullptr}};
};

template <const Collection& C, const CastSpec& K>
struct IColTables {
    static inline PySequenceMethods sequence = {
        sq_length<C>, sq_concat<C>,   sq_repeat<C>,         nullptr,
        nullptr,      nullptr,        nullptr,              sq_contains<C>,
        sq_inplace_concat<C>, sq_inplace_repeat<C>};
    static inline PyMethodDef methods[] = {
        KORVEX_GENERIC_CASTS(K),
        KORVEX_GENERIC_M("append", (method<C, append>), METH_O),
        KORVEX_GENERIC_M("remove", (method<C, remove>), METH_O),
        KORVEX_GENERIC_M("clear", (method_noargs<C, clear>), METH_NOARGS),
        KORVEX_GENERIC_M("extend", (method<C, extend>), METH_O),
        KORVEX_GENERIC_M("contains", (method<C, contains>), METH_O),
        KORVEX_GENERIC_M("count", (method<C, count>), METH_O),
        KORVEX_GENERIC_M("copy", (method_noargs<C, copy>), METH_NOARGS),
        {nullptr, nullptr, 0, nullptr}};
};

template <const Collection& C>
struct ListSequence {
    static inline PySequenceMethods sequence = {
        sq_length<C>, sq_concat<C>,   sq_repeat<C>,         sq_item<C>,
        nullptr,      sq_ass_item<C>, nullptr,              sq_contains<C>,
        sq_inplace_concat<C>, sq_inplace_repeat<C>};
};

template <const Collection& C, const CastSpec& K>
struct IListTables {
    static inline PyMethodDef methods[] = {
        KORVEX_GENERIC_CASTS(K),
        KORVEX_GENERIC_M("extend", (method<C, extend>), METH_O),
        KORVEX_GENERIC_M("insert", (method<C, insert>), METH_VARARGS),
        KORVEX_GENERIC_M("pop", (method<C, pop>), METH_VARARGS),
        KORVEX_GENERIC_M("index", (method<C, index>), METH_VARARGS),
        KORVEX_GENERIC_M("count", (method<C, count>), METH_O),
        KORVEX_GENERIC_M("sort", method_sort<C>, METH_VARARGS | METH_KEYWORDS),
        KORVEX_GENERIC_M("reverse", (method_noargs<C, reverse>), METH_NOARGS),
        KORVEX_GENERIC_M("copy", (method_noargs<C, copy>), METH_NOARGS),
        KORVEX_GENERIC_M("append", (method<C, append>), METH_O),
        KORVEX_GENERIC_M("remove", (method<C, remove>), METH_O),
        KORVEX_GENERIC_M("clear", (method_noargs<C, clear>), METH_NOARGS),
        KORVEX_GENERIC_M("contains", (method<C, contains>), METH_O),
        {nullptr, nullptr, 0, nullptr}};
};

// List<T> and Collection<T>.
template <const Collection& C, const CastSpec& K>
struct ListTables {
    static inline PyMethodDef methods[] = {
        KORVEX_GENERIC_CASTS(K),
        KORVEX_GENERIC_M("extend", (method<C, extend>), METH_O),
        KORVEX_GENERIC_M("append", (method<C, append>), METH_O),
        KORVEX_GENERIC_M("insert", (method<C, insert>), METH_VARARGS),
        KORVEX_GENERIC_M("remove", (method<C, remove>), METH_O),
        KORVEX_GENERIC_M("pop", (method<C, pop>), METH_VARARGS),
        KORVEX_GENERIC_M("clear", (method_noargs<C, clear>), METH_NOARGS),
        KORVEX_GENERIC_M("index", (method<C, index>), METH_VARARGS),
        KORVEX_GENERIC_M("count", (method<C, count>), METH_O),
        KORVEX_GENERIC_M("sort", method_sort<C>, METH_VARARGS | METH_KEYWORDS),
        KORVEX_GENERIC_M("reverse", (method_noargs<C, reverse>), METH_NOARGS),
        KORVEX_GENERIC_M("copy", (method_noargs<C, copy>), METH_NOARGS),
        KORVEX_GENERIC_M("contains", (method<C, contains>), METH_O),
        {nullptr, nullptr, 0, nullptr}};
};

// One type of korvex.html._quibex._generic with its interface set.
struct Registration {
    PyTypeObject* type;
    const char* name;  // the attribute name, "_<Kind>Wrapper_<H>"
    PyTypeObject* const* interfaces;
    int interface_count;
};

// Creates the module from `def`, readies every type, then marks and adds
// each in order; a new reference, or null with ImportError set.
PyObject* init_generic_module(PyModuleDef* def, const Registration* types, std::size_t count);

}  // namespace korvex::generic
