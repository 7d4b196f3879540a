// The Python list protocol over a .NET collection: the one engine behind
// every list-like wrapper, the built-in _IColWrapper, _IListWrapper,
// _ArrayWrapper, _ArrListWrapper and the collection bases as well as the
// generic T[], ICollection<T>, IList<T>, List<T> and Collection<T> wrappers
// and whatever type takes the same delegates from its own proxy.
//
// A wrapper describes where each delegate lives (proxy and position), how
// its own items are read, how a slice deletion reaches .NET and in which C
// form an item crosses, in a ListShape; the functions below are the slot and
// method bodies, and the templates bind them to one shape:
//
//     const ListShape kShape = {...};
//     {"append", method_args<kShape, lists::append>, METH_O, nullptr}, ...
//
// Rules: every index, count, start, stop and step that crosses to .NET is an
// int32 and checked before the call; negative subscripts count from the
// end; slices, concatenation, repetition and copy() give new Python lists;
// slice assignment never changes the length; after every .NET call a
// pending exception fails the operation, and a failure status that left
// none raises RuntimeError naming the entry point and the status.
#pragma once

#include <cstdint>

#include "object/clr_object.h"
#include "wrappers/enumerable_wrappers.h"
#include "object/host_proxy.h"
#include "support/py_compat.h"

namespace korvex::generic {
struct Element;
}

namespace korvex::lists {

// A delegate: the proxy that binds it, its position there and its name.
struct Delegate {
    HostProxy& (*proxy)();
    int index;  // kAbsent when the wrapper has no such delegate
    const char* name;

    void* slot() const { return proxy().slot(static_cast<std::size_t>(index)); }
    // The delegate as the function of its place (clr_entries.h).
    template <auto Place>
    BoundEntry<clr_entry_t<Place>> typed() const {
        return proxy().typed<Place>(static_cast<std::size_t>(index));
    }
    constexpr bool present() const { return index >= 0; }
};
inline constexpr int kAbsent = -1;
inline constexpr Delegate kNoDelegate = {nullptr, kAbsent, nullptr};

// How the own items of a collection are read.
enum class ItemAccess : std::uint8_t {
    kByIndex,    // "SqGetItemNoCheck" for 0 .. length-1
    // The wrapper's own iterator, checked against the length; a repetition
    // that keeps no item reads nothing.
    kIterating,
    // The same, but a repetition (copy() too) opens the iterator before it
    // makes its list and reads and checks the items whatever it keeps, and
    // in a concatenation a count that falls short replaces the
    // enumeration's own error with the "modified" one (ICollection<T>).
    kEnumerating,
};

// How a slice deletion reaches "MpRemoveItems".
enum class RemovalForm : std::uint8_t {
    kHighestFirst,        // (highest index, count, negative step)
    kLowestForContiguous, // the same, but a step of -1 gives the lowest index
};

struct ListShape {
    Delegate length;            // "SqLength"
    Delegate contains;          // "SqContains"
    Delegate count_of;          // "CountOf"
    Delegate get_item;          // "SqGetItem"
    Delegate get_item_nocheck;  // "SqGetItemNoCheck"
    Delegate set_item;          // "SqSetItem"
    Delegate set_item_nocheck;  // "SqSetItemNoCheck" ("SqSetItemNoChek")
    Delegate add, insert, remove, remove_at, pop, clear;
    Delegate inplace_concat;    // "SqInplaceConcat"
    Delegate inplace_repeat;    // "SqInplaceRepeat"
    Delegate mp_set_items;      // "MpSetItems"
    Delegate mp_remove_items;   // "MpRemoveItems"
    Delegate reverse, sort, index_by;
    Delegate ensure_capacity;   // "EnsureCapacity", asked before extend's items (optional)
    ItemAccess access;
    bool fixed_size;            // items cannot be removed (arrays)
    RemovalForm removal;
    // The C form of an item in the delegates that take or give one.
    const generic::Element* element;
};

// The items of the built-in wrappers: System.Object values in their variant
// form (fn_conv_py_variant_to_clr_variant), Python objects from .NET.
extern const generic::Element kVariantItems;

// Slots.
Py_ssize_t length(const ListShape& s, PyObject* self);
PyObject* length_property(const ListShape& s, PyObject* self);
PyObject* concat(const ListShape& s, PyObject* self, PyObject* other);
PyObject* repeat(const ListShape& s, PyObject* self, Py_ssize_t count);
PyObject* item(const ListShape& s, PyObject* self, Py_ssize_t index);
int assign_item(const ListShape& s, PyObject* self, Py_ssize_t index, PyObject* value);
int contains_slot(const ListShape& s, PyObject* self, PyObject* value);
PyObject* inplace_concat(const ListShape& s, PyObject* self, PyObject* other);
PyObject* inplace_repeat(const ListShape& s, PyObject* self, Py_ssize_t count);
PyObject* subscript(const ListShape& s, PyObject* self, PyObject* key);
int assign_subscript(const ListShape& s, PyObject* self, PyObject* key, PyObject* value);

// Methods (self, args) in the calling convention of each.
PyObject* append(const ListShape& s, PyObject* self, PyObject* value);
PyObject* insert(const ListShape& s, PyObject* self, PyObject* args);
PyObject* extend(const ListShape& s, PyObject* self, PyObject* other);
PyObject* remove(const ListShape& s, PyObject* self, PyObject* value);
PyObject* pop(const ListShape& s, PyObject* self, PyObject* args);
PyObject* clear(const ListShape& s, PyObject* self);
PyObject* index(const ListShape& s, PyObject* self, PyObject* args);
PyObject* count(const ListShape& s, PyObject* self, PyObject* value);
PyObject* contains(const ListShape& s, PyObject* self, PyObject* value);
PyObject* sort(const ListShape& s, PyObject* self, PyObject* args, PyObject* kwargs);
PyObject* reverse(const ListShape& s, PyObject* self);
PyObject* copy(const ListShape& s, PyObject* self);

// Slot and method functions bound to one shape.
template <const ListShape& S>
Py_ssize_t sq_length(PyObject* self) { return length(S, self); }
template <const ListShape& S>
PyObject* sq_concat(PyObject* self, PyObject* other) { return concat(S, self, other); }
template <const ListShape& S>
PyObject* sq_repeat(PyObject* self, Py_ssize_t n) { return repeat(S, self, n); }
template <const ListShape& S>
PyObject* sq_item(PyObject* self, Py_ssize_t i) { return item(S, self, i); }
template <const ListShape& S>
int sq_ass_item(PyObject* self, Py_ssize_t i, PyObject* v) { return assign_item(S, self, i, v); }
template <const ListShape& S>
int sq_contains(PyObject* self, PyObject* v) { return contains_slot(S, self, v); }
template <const ListShape& S>
PyObject* sq_inplace_concat(PyObject* self, PyObject* other) { return inplace_concat(S, self, other); }
template <const ListShape& S>
PyObject* sq_inplace_repeat(PyObject* self, Py_ssize_t n) { return inplace_repeat(S, self, n); }
template <const ListShape& S>
PyObject* mp_subscript(PyObject* self, PyObject* key) { return subscript(S, self, key); }
template <const ListShape& S>
int mp_ass_subscript(PyObject* self, PyObject* key, PyObject* v) {
    return assign_subscript(S, self, key, v);
}
template <const ListShape& S>
PyObject* length_getter(PyObject* self, void*) { return length_property(S, self); }

template <const ListShape& S, PyObject* (*F)(const ListShape&, PyObject*)>
PyObject* method_noargs(PyObject* self, PyObject*) { return F(S, self); }
template <const ListShape& S, PyObject* (*F)(const ListShape&, PyObject*, PyObject*)>
PyObject* method_args(PyObject* self, PyObject* args) { return F(S, self, args); }
template <const ListShape& S>
PyObject* method_sort(PyObject* self, PyObject* args, PyObject* kwargs) {
    return sort(S, self, args, kwargs);
}

// The sequence table of a mutable list, of a fixed-size list (no in-place
// concatenation or repetition), of a collection (no item access) and of a
// growable collection (no item access, in-place concatenation and
// repetition).
enum class SequenceKind { kList, kFixedList, kCollection, kGrowableCollection };
template <const ListShape& S, SequenceKind K>
inline PySequenceMethods sequence_table = {
    sq_length<S>,
    sq_concat<S>,
    sq_repeat<S>,
    K == SequenceKind::kList || K == SequenceKind::kFixedList ? sq_item<S> : nullptr,
    nullptr,
    K == SequenceKind::kList || K == SequenceKind::kFixedList ? sq_ass_item<S> : nullptr,
    nullptr,
    sq_contains<S>,
    K == SequenceKind::kList || K == SequenceKind::kGrowableCollection ? sq_inplace_concat<S>
                                                                       : nullptr,
    K == SequenceKind::kList || K == SequenceKind::kGrowableCollection ? sq_inplace_repeat<S>
                                                                       : nullptr,
};
template <const ListShape& S>
inline PyMappingMethods mapping_table = {sq_length<S>, mp_subscript<S>, mp_ass_subscript<S>};
// The read-only property `length`.
template <const ListShape& S>
inline PyGetSetDef length_getset[] = {
    {const_cast<char*>("length"), length_getter<S>, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// A list-like wrapper type: the shared slots, iteration through `tp_iter`
// (for the built-in wrappers the non-generic enumerable's), `base` as its base.
PyTypeObject list_wrapper_type(const char* name, newfunc tp_new, PyMethodDef* methods,
                               PyGetSetDef* getset, PySequenceMethods* sequence,
                               PyMappingMethods* mapping,
                               getiterfunc tp_iter = bndPye_bltp_iterable_iter,
                               PyTypeObject* base = nullptr);

// Whether the object is backed by .NET: a wrapper of either family, or an
// object whose type carries the host marker; `arg` receives its kind and
// handle. False with an exception set where the marker look-up was
// interrupted.
bool dotnet_backed(PyObject* object, VariantArg* arg);

}  // namespace korvex::lists
