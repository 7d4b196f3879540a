// The generic wrappers: the enumerables and enumerators (IEnumerable<T>,
// IEnumerator<T>), the descriptions of the arrays and collections (T[],
// ICollection<T>, IList<T>, List<T>, Collection<T>) for the list protocol
// of runtime/wrappers/list_protocol.h, their argument converters and the
// registration of korvex.html._quibex._generic.
//
// Generated code (build/generated/generic, from generic/elements.py) holds
// one description per instantiation, as data:
//
//     const Element kElement = {In::kString, as_converter<&fn_conv_py_string_to_clr_string>,
//                               Out::kObject, nullptr};
//     const ProxySpec kProxy = {"Korvex.Quibex.Generic.SiApiList_CBE911FC",
//                               kListFull.names, kListFull.count};
//     const lists::ListShape kList = list_shape(Kind::kList, &proxy, kListFull, &kElement);
//
// and binds the slot and method templates to it; everything else is here and
// in the list protocol. Element arguments and out-elements have the C form
// of the element (runtime/wrappers/element.h), out-records are zeroed before each call,
// and a .NET failure arrives as the pending Python exception.
#pragma once

#include <cstddef>
#include <cstdint>

#include "object/cast_builtins.h"
#include "object/clr_object.h"
#include "wrappers/element.h"
#include "gen/generic_arg.h"
#include "object/host_proxy.h"
#include "wrappers/list_protocol.h"
#include "support/py_compat.h"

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
// Arrays and collections: their description for the list protocol
// (runtime/wrappers/list_protocol.h), which does the work.

enum class Kind : std::uint8_t { kArray, kICol, kIList, kList, kCol };

// The delegate of `op` in a binding order, or none.
constexpr lists::Delegate bound(HostProxy& (*proxy)(), const Layout& layout, Op op) {
    return layout.at[op] < 0 ? lists::kNoDelegate
                             : lists::Delegate{proxy, layout.at[op], layout.names[layout.at[op]]};
}

// The description of one instantiation: each operation's delegate is the
// one its own binding order holds, else (IList) the one of the ICollection
// instantiation of the same element, which owns the length, membership,
// "Add", "Remove" and "Clear". Arrays cannot lose items, a collection is
// read through its enumerator, and List<T> deletes a contiguous run by its
// lowest index.
constexpr lists::ListShape list_shape(Kind kind, HostProxy& (*proxy)(), const Layout& layout,
                                      const Element* element,
                                      HostProxy& (*icol_proxy)() = nullptr,
                                      const Layout* icol_layout = nullptr) {
    auto d = [&](Op op) {
        const lists::Delegate own = bound(proxy, layout, op);
        return own.present() || icol_layout == nullptr ? own : bound(icol_proxy, *icol_layout, op);
    };
    return {d(kSqLength), d(kSqContains), d(kCountOf), d(kSqGetItem), d(kSqGetItemNoCheck),
            d(kSqSetItem), d(kSqSetItemNoChek), d(kAdd), d(kInsert), d(kRemove), d(kRemoveAt),
            d(kPop), d(kClear), d(kSqInplaceConcat), d(kSqInplaceRepeat), d(kMpSetItems),
            d(kMpRemoveItems), d(kReverse), d(kSort), d(kIndexBy), d(kEnsureCapacity),
            kind == Kind::kICol ? lists::ItemAccess::kEnumerating : lists::ItemAccess::kByIndex,
            kind == Kind::kArray,
            kind == Kind::kList ? lists::RemovalForm::kLowestForContiguous
                                : lists::RemovalForm::kHighestFirst,
            element};
}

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
// The same rule for overload resolution (GenericRule, `argument` an
// Argument), and the text of its refusal.
int quiet_argument(PyObject* object, PyGenericArg* out, const void* argument,
                   AssignableAnswers& answers);
PyObject* argument_refusal(PyObject* object, const void* argument);

// ---------------------------------------------------------------------------
// Type objects and the module.

PyTypeObject enumerable_type(const char* name, newfunc tp_new, getiterfunc tp_iter,
                             PyMethodDef* methods);
PyTypeObject enumerator_type(const char* name, newfunc tp_new, iternextfunc tp_iternext,
                             PyMethodDef* methods);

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

#define KORVEX_GENERIC_M(name, fn, flags) \
    { name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(fn)), flags, nullptr }

// The method tables of the kinds: the casts, then the list methods in the
// order of each kind, bound to the instantiation's description.
template <const lists::ListShape& S, const CastSpec& K>
struct ArrayTables {
    static inline PyMethodDef methods[] = {
        KORVEX_GENERIC_CASTS(K),
        KORVEX_GENERIC_M("index", (lists::method_args<S, lists::index>), METH_VARARGS),
        KORVEX_GENERIC_M("count", (lists::method_args<S, lists::count>), METH_O),
        KORVEX_GENERIC_M("sort", lists::method_sort<S>, METH_VARARGS | METH_KEYWORDS),
        KORVEX_GENERIC_M("reverse", (lists::method_noargs<S, lists::reverse>), METH_NOARGS),
        KORVEX_GENERIC_M("copy", (lists::method_noargs<S, lists::copy>), METH_NOARGS),
        KORVEX_GENERIC_M("contains", (lists::method_args<S, lists::contains>), METH_O),
        {nullptr, nullptr, 0, nullptr}};
};

template <const lists::ListShape& S, const CastSpec& K>
struct IColTables {
    static inline PyMethodDef methods[] = {
        KORVEX_GENERIC_CASTS(K),
        KORVEX_GENERIC_M("append", (lists::method_args<S, lists::append>), METH_O),
        KORVEX_GENERIC_M("remove", (lists::method_args<S, lists::remove>), METH_O),
        KORVEX_GENERIC_M("clear", (lists::method_noargs<S, lists::clear>), METH_NOARGS),
        KORVEX_GENERIC_M("extend", (lists::method_args<S, lists::extend>), METH_O),
        KORVEX_GENERIC_M("contains", (lists::method_args<S, lists::contains>), METH_O),
        KORVEX_GENERIC_M("count", (lists::method_args<S, lists::count>), METH_O),
        KORVEX_GENERIC_M("copy", (lists::method_noargs<S, lists::copy>), METH_NOARGS),
        {nullptr, nullptr, 0, nullptr}};
};

template <const lists::ListShape& S, const CastSpec& K>
struct IListTables {
    static inline PyMethodDef methods[] = {
        KORVEX_GENERIC_CASTS(K),
        KORVEX_GENERIC_M("extend", (lists::method_args<S, lists::extend>), METH_O),
        KORVEX_GENERIC_M("insert", (lists::method_args<S, lists::insert>), METH_VARARGS),
        KORVEX_GENERIC_M("pop", (lists::method_args<S, lists::pop>), METH_VARARGS),
        KORVEX_GENERIC_M("index", (lists::method_args<S, lists::index>), METH_VARARGS),
        KORVEX_GENERIC_M("count", (lists::method_args<S, lists::count>), METH_O),
        KORVEX_GENERIC_M("sort", lists::method_sort<S>, METH_VARARGS | METH_KEYWORDS),
        KORVEX_GENERIC_M("reverse", (lists::method_noargs<S, lists::reverse>), METH_NOARGS),
        KORVEX_GENERIC_M("copy", (lists::method_noargs<S, lists::copy>), METH_NOARGS),
        KORVEX_GENERIC_M("append", (lists::method_args<S, lists::append>), METH_O),
        KORVEX_GENERIC_M("remove", (lists::method_args<S, lists::remove>), METH_O),
        KORVEX_GENERIC_M("clear", (lists::method_noargs<S, lists::clear>), METH_NOARGS),
        KORVEX_GENERIC_M("contains", (lists::method_args<S, lists::contains>), METH_O),
        {nullptr, nullptr, 0, nullptr}};
};

// List<T> and Collection<T>.
template <const lists::ListShape& S, const CastSpec& K>
struct ListTables {
    static inline PyMethodDef methods[] = {
        KORVEX_GENERIC_CASTS(K),
        KORVEX_GENERIC_M("extend", (lists::method_args<S, lists::extend>), METH_O),
        KORVEX_GENERIC_M("append", (lists::method_args<S, lists::append>), METH_O),
        KORVEX_GENERIC_M("insert", (lists::method_args<S, lists::insert>), METH_VARARGS),
        KORVEX_GENERIC_M("remove", (lists::method_args<S, lists::remove>), METH_O),
        KORVEX_GENERIC_M("pop", (lists::method_args<S, lists::pop>), METH_VARARGS),
        KORVEX_GENERIC_M("clear", (lists::method_noargs<S, lists::clear>), METH_NOARGS),
        KORVEX_GENERIC_M("index", (lists::method_args<S, lists::index>), METH_VARARGS),
        KORVEX_GENERIC_M("count", (lists::method_args<S, lists::count>), METH_O),
        KORVEX_GENERIC_M("sort", lists::method_sort<S>, METH_VARARGS | METH_KEYWORDS),
        KORVEX_GENERIC_M("reverse", (lists::method_noargs<S, lists::reverse>), METH_NOARGS),
        KORVEX_GENERIC_M("copy", (lists::method_noargs<S, lists::copy>), METH_NOARGS),
        KORVEX_GENERIC_M("contains", (lists::method_args<S, lists::contains>), METH_O),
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
