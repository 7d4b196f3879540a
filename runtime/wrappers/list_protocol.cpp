#include "wrappers/list_protocol.h"

#include <climits>
#include <vector>

#include "clr_call.h"
#include "wrappers/enumerable_wrappers.h"
#include "wrappers/element.h"
#include "support/errors.h"
#include "support/filling_list.h"
#include "support/gathered_items.h"
#include "support/keyword_binding.h"
#include "support/messages.h"
#include "support/py_ref.h"
#include "marshal/scalar_convert.h"
#include "marshal/variant_convert.h"

namespace korvex::lists {

const generic::Element kVariantItems = {generic::In::kVariant,
                                        as_converter<&fn_conv_py_variant_to_clr_variant>,
                                        generic::Out::kObject, nullptr};

namespace {

using generic::Element;
using generic::Received;
using generic::Value;
using I32 = std::int32_t;

// The largest number of items a Python list can hold.
constexpr Py_ssize_t kMaxListSize = PY_SSIZE_T_MAX / static_cast<Py_ssize_t>(sizeof(PyObject*));
// The largest number of items a .NET collection can hold: its count is an int32.
constexpr Py_ssize_t kMaxClrCount = INT32_MAX;
// Loops over Python items look for a signal (Ctrl-C) every so many items.
constexpr Py_ssize_t kSignalInterval = 4096;

// Whether a collection of `count` items can grow by `more`; MemoryError when not.
bool room_for(Py_ssize_t count, Py_ssize_t more) {
    if (more <= kMaxClrCount - count) return true;
    PyErr_NoMemory();
    return false;
}

// Every kSignalInterval items: a pending signal (KeyboardInterrupt) stops the loop.
bool signals_ok(Py_ssize_t done) {
    return done % kSignalInterval != 0 || PyErr_CheckSignals() == 0;
}

void* handle_of(PyObject* self) { return clr_handle(self); }
const Element& element_of(const ListShape& s) { return *s.element; }

bool fits_int32(Py_ssize_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

bool check_index(Py_ssize_t index) {
    if (fits_int32(index)) return true;
    PyErr_Format(PyExc_OverflowError, msg::kIndexOutOfInt32, index);
    return false;
}

bool check_count(Py_ssize_t count) {
    if (fits_int32(count)) return true;
    PyErr_Format(PyExc_OverflowError, msg::kCountOutOfInt32, count);
    return false;
}

// A failure status that .NET reported without an exception.
void raise_status(const Delegate& d, I32 status) { generic::raise_status(d.name, status); }

void collection_modified() { PyErr_SetString(PyExc_ValueError, msg::kCollectionModified); }

// An int32 step for .NET: a step beyond ±INT32_MAX selects at most one item,
// where the step does not matter, and goes as its sign (which .NET can
// always negate).
I32 int32_step(Py_ssize_t step) {
    if (step > INT32_MAX) return 1;
    if (step < -INT32_MAX) return -1;
    return static_cast<I32>(step);
}

bool has_sq_length(PyObject* object) {
    const PySequenceMethods* sequence = Py_TYPE(object)->tp_as_sequence;
    return sequence != nullptr && sequence->sq_length != nullptr;
}

// A sequence read by index: passes PySequence_Check and has sq_length.
bool sized_sequence(PyObject* object) { return PySequence_Check(object) && has_sq_length(object); }

bool exact_tuple_or_list(PyObject* object) {
    return PyTuple_CheckExact(object) || PyList_CheckExact(object);
}

// Item k, read with "SqGetItemNoCheck" (`fn`): a new reference, or null with
// an exception.
PyObject* fetch(const ListShape& s, void* fn, PyObject* self, Py_ssize_t k) {
    const Element& e = element_of(s);
    Received out;
    generic::call_get_nocheck(e, fn, handle_of(self), static_cast<I32>(k), out.cell);
    if (PyErr_Occurred()) {
        generic::discard(e, out.cell);
        return nullptr;
    }
    return generic::to_python(e, out.cell, s.get_item_nocheck.name);
}

// Items start, start + step, ... (n of them) after what `items` holds: a
// FillingList made at its final size, or GatheredItems where the final size
// is not known yet.
template <typename Items>
bool read_indexed(const ListShape& s, PyObject* self, Items& items, Py_ssize_t n,
                  Py_ssize_t start, Py_ssize_t step) {
    void* const fn = s.get_item_nocheck.slot();
    for (Py_ssize_t i = 0; i < n; ++i)
        if (!items.take(fetch(s, fn, self, start + i * step))) return false;
    return true;
}

// A collection has no indexer: it is read through its own iterator (its
// tp_iter), which must yield exactly the n items its length announced. They
// go after what `items` holds (a list made for no copies keeps none, but
// reads and checks them all). An enumeration that ends early fails with its own error, or with
// the "modified" one when it left none or when `modified_wins` (one that
// must reach the caller at once stands even then).
template <typename Items>
bool read_iterated(PyObject* iterator, Items& items, Py_ssize_t n, bool modified_wins) {
    Py_ssize_t taken = 0;
    while (PyObject* item = PyIter_Next(iterator)) {
        if (taken >= n) {
            Py_DECREF(item);
            collection_modified();
            return false;
        }
        if (!items.take(item)) return false;
        ++taken;
    }
    if (taken < n) {
        if (!PyErr_Occurred() || (modified_wins && korvex::clear_unless_fatal()))
            collection_modified();
        return false;
    }
    return !PyErr_Occurred();
}

// The collection's own iterator; null with an exception.
PyObject* own_iterator(PyObject* self) {
    PyObject* iterator = PyObject_GetIter(self);
    if (iterator == nullptr && !PyErr_Occurred()) collection_modified();
    return iterator;
}

// The n own items after what `items` holds; false with an exception.
template <typename Items>
bool read_own(const ListShape& s, PyObject* self, Items& items, Py_ssize_t n,
              bool concatenating) {
    if (s.access == ItemAccess::kByIndex) return read_indexed(s, self, items, n, 0, 1);
    PyRef iterator(own_iterator(self));
    return iterator && read_iterated(iterator.get(), items, n,
                                     concatenating && s.access == ItemAccess::kEnumerating);
}

// The items of a tuple or list that no later call can change: the tuple
// itself, or a copy of the list.
PyRef frozen_items(PyObject* tuple_or_list) {
    if (PyTuple_CheckExact(tuple_or_list)) return PyRef::borrow(tuple_or_list);
    return PyRef(PyList_AsTuple(tuple_or_list));
}

// A tuple of items 0 .. size-1 of a sized sequence, read by index before
// anything is written (the tuple is made after the last __getitem__). A
// tuple, since the conversions that follow may run Python code, which can
// reach what the call made (through the collector's referrers) but change
// no tuple.
PyRef indexed_snapshot(PyObject* other, Py_ssize_t size) {
    GatheredItems items;
    if (!items.reserve(size)) return PyRef();
    for (Py_ssize_t j = 0; j < size; ++j)
        if (!items.take(PySequence_GetItem(other, j))) return PyRef();
    return PyRef(items.into_tuple());
}

// A tuple of the items of `other`, read completely before anything is
// written: by index for a sized sequence, else by iteration.
PyRef snapshot_of(PyObject* other) {
    if (sized_sequence(other)) {
        const Py_ssize_t size = PySequence_Size(other);
        if (size < 0) return PyRef();
        return indexed_snapshot(other, size);
    }
    return PyRef(PySequence_Tuple(other));
}

// The right operand of a concatenation: the frozen items of a tuple or a
// list, another sequence with a length (read by index), or an iterable
// (appended after the own items).
struct Operand {
    PyRef items;
    bool sized = false;
    Py_ssize_t size = 0;  // the slots it takes in the result
};

bool classify(PyObject* other, Operand& operand) {
    if (exact_tuple_or_list(other)) {
        operand.items = frozen_items(other);
        if (!operand.items) return false;
        operand.size = PyTuple_GET_SIZE(operand.items.get());
        return true;
    }
    if (sized_sequence(other)) {
        operand.sized = true;
        operand.size = PySequence_Size(other);
        return operand.size >= 0;
    }
    if (!PyShlObject_HasIter(other)) {
        PyErr_SetString(PyExc_ValueError, msg::kIterableOrSequence);
        return false;
    }
    return true;
}

// The items of a tuple or list operand, or of a sized one, after the own
// ones in the list made for both.
bool append_sized(FillingList& list, PyObject* other, const Operand& operand) {
    if (operand.items) {
        for (Py_ssize_t j = 0; j < operand.size; ++j)
            if (!list.add(PyTuple_GET_ITEM(operand.items.get(), j))) return false;
        return true;
    }
    for (Py_ssize_t j = 0; j < operand.size; ++j)
        if (!list.take(PySequence_GetItem(other, j))) return false;
    return true;
}

// The items of an iterated operand, whose number is known only at its end,
// after the own ones in `items`.
bool append_iterated(GatheredItems& items, PyObject* other) {
    PyRef iterator(PyObject_GetIter(other));
    if (!iterator) {
        if (!PyErr_Occurred()) PyErr_SetString(PyExc_ValueError, msg::kMustBeIterable);
        return false;
    }
    // No more items than a list can hold: beyond that, MemoryError from `items`.
    for (Py_ssize_t done = 1; PyObject* next = PyIter_Next(iterator.get()); ++done)
        if (!items.take(next) || !signals_ok(done)) return false;
    return !PyErr_Occurred();
}

bool append_value(const ListShape& s, PyObject* self, PyObject* value) {
    const Element& e = element_of(s);
    Value v;
    if (!v.convert(e, value)) return false;
    generic::call_element(e, s.add.slot(), handle_of(self), v.cell);
    return !PyErr_Occurred();
}

bool ensure_capacity(const ListShape& s, PyObject* self, Py_ssize_t n) {
    if (!s.ensure_capacity.present()) return true;
    if (!check_count(n)) return false;
    s.ensure_capacity.typed<kColEnsureCapacity>()(handle_of(self), static_cast<I32>(n));
    return !PyErr_Occurred();
}

// Appends the items of a tuple (frozen_items, snapshot_of) to a collection
// of `count` items. A conversion may run Python code: the tuple, which no
// code can change, holds every item until the last one is appended.
bool append_all(const ListShape& s, PyObject* self, PyObject* items, Py_ssize_t count) {
    const Py_ssize_t n = PyTuple_GET_SIZE(items);
    if (!room_for(count, n)) return false;
    for (Py_ssize_t j = 0; j < n; ++j) {
        PyRef item = PyRef::borrow(PyTuple_GET_ITEM(items, j));
        if (!append_value(s, self, item.get()) || !signals_ok(j + 1)) return false;
    }
    return true;
}

// extend's item-by-item part; `backed`: the operand is .NET's, which did not
// take it whole. The collection's count, read once, bounds what may be
// appended: the result must fit an int32 before .NET is asked for it.
bool extend_items(const ListShape& s, PyObject* self, PyObject* other, bool backed) {
    if (exact_tuple_or_list(other)) {
        PyRef items = frozen_items(other);
        if (!items) return false;
        const Py_ssize_t count = length(s, self);
        return count >= 0 && room_for(count, PyTuple_GET_SIZE(items.get())) &&
               ensure_capacity(s, self, PyTuple_GET_SIZE(items.get())) &&
               append_all(s, self, items.get(), count);
    }
    if (sized_sequence(other)) {
        if (backed) {
            // A .NET-backed operand (the collection itself, say) is read
            // whole first: appending must not change what is still to be read.
            PyRef items = snapshot_of(other);
            if (!items) return false;
            const Py_ssize_t count = length(s, self);
            return count >= 0 && room_for(count, PyTuple_GET_SIZE(items.get())) &&
                   ensure_capacity(s, self, PyTuple_GET_SIZE(items.get())) &&
                   append_all(s, self, items.get(), count);
        }
        const Py_ssize_t size = PySequence_Size(other);
        // A negative size without an exception: nothing to append.
        if (size < 0) return !PyErr_Occurred();
        const Py_ssize_t count = length(s, self);
        if (count < 0 || !room_for(count, size) || !ensure_capacity(s, self, size)) return false;
        for (Py_ssize_t j = 0; j < size; ++j) {
            PyRef item(PySequence_GetItem(other, j));
            if (!item || !append_value(s, self, item.get()) || !signals_ok(j + 1)) return false;
        }
        return true;
    }
    if (!PyShlObject_HasIter(other)) {
        PyErr_SetString(PyExc_ValueError, msg::kIterableOrSequence);
        return false;
    }
    PyRef iterator(PyObject_GetIter(other));
    if (!iterator) {
        if (!PyErr_Occurred()) PyErr_SetString(PyExc_ValueError, msg::kMustBeIterable);
        return false;
    }
    if (backed) {
        PyRef items(PySequence_Tuple(iterator.get()));
        if (!items) return false;
        const Py_ssize_t count = length(s, self);
        return count >= 0 && append_all(s, self, items.get(), count);
    }
    // What the iterable announces is checked before the first item; what it
    // yields, item by item.
    const Py_ssize_t hint = PyObject_LengthHint(other, 0);
    if (hint < 0) return false;
    const Py_ssize_t count = length(s, self);
    if (count < 0 || !room_for(count, hint)) return false;
    for (Py_ssize_t done = 0; PyObject* next = PyIter_Next(iterator.get());) {
        PyRef item(next);
        if (!room_for(count, done + 1) || !append_value(s, self, item.get())) return false;
        if (!signals_ok(++done)) return false;
    }
    return !PyErr_Occurred();
}

// The integer form of a subscript, adjusted to the length; false with an
// exception.
bool subscript_index(PyObject* key, Py_ssize_t& index) {
    index = PyNumber_AsSsize_t(key, PyExc_IndexError);
    return index != -1 || !PyErr_Occurred();
}

// A slice, unpacked before the length is read (its bounds' __index__ is
// Python code), then adjusted to that length.
struct Slice {
    Py_ssize_t start = 0, stop = 0, step = 1;
    bool unpack(PyObject* key) { return compat::slice_unpack(key, &start, &stop, &step) == 0; }
    // start, step and the number of items for a collection of `length` items.
    Py_ssize_t adjust(Py_ssize_t length, Py_ssize_t& first) const {
        Py_ssize_t from = start, to = stop;
        const Py_ssize_t count = compat::slice_adjust(length, &from, &to, step);
        first = from;
        return count;
    }
};

PyObject* list_indices_error(PyObject* key) {
    PyErr_Format(PyExc_TypeError, msg::kListIndices, Py_TYPE(key)->tp_name);
    return nullptr;
}

int remove_slice(const ListShape& s, PyObject* self, Py_ssize_t start, Py_ssize_t step,
                 Py_ssize_t count) {
    if (s.fixed_size) {
        PyErr_SetString(PyExc_ValueError, msg::kRemovingNotSupported);
        return -1;
    }
    // The same items, highest index first: .NET removes downwards, which
    // keeps the positions still to be removed valid.
    if (step > 0) {
        start += (count - 1) * step;
        step = -step;
    }
    if (s.removal == RemovalForm::kLowestForContiguous && step == -1) start = start - count + 1;
    if (start < 0) start = 0;
    s.mp_remove_items.typed<kColMpRemoveItems>()(handle_of(self), static_cast<I32>(start),
                                             static_cast<I32>(count), int32_step(step));
    return PyErr_Occurred() ? -1 : 0;
}

// The items of a tuple (frozen_items, snapshot_of) converted for .NET, all
// before anything is written: a conversion may run Python code. The tuple,
// which no code can change, holds each item while it converts and while
// .NET reads what it converted to. False with an exception.
bool convert_all(const ListShape& s, PyObject* items, std::vector<Value>& values) {
    const Element& e = element_of(s);
    values.resize(static_cast<std::size_t>(PyTuple_GET_SIZE(items)));
    for (std::size_t j = 0; j < values.size(); ++j)
        if (!values[j].convert(e, PyTuple_GET_ITEM(items, static_cast<Py_ssize_t>(j))))
            return false;
    return true;
}

bool size_matches(Py_ssize_t size, Py_ssize_t count) {
    if (size == count) return true;
    PyErr_Format(PyExc_ValueError, msg::kSliceSizeMismatch, size, count);
    return false;
}

// Writes converted items at start, start + step, ... with "SqSetItemNoCheck".
// The indices come from a length read after the last Python code ran.
int write_items(const ListShape& s, PyObject* self, Py_ssize_t start, Py_ssize_t step,
                const std::vector<Value>& values) {
    const Element& e = element_of(s);
    void* const fn = s.set_item_nocheck.slot();
    for (std::size_t j = 0; j < values.size(); ++j) {
        generic::call_index_element(
            e, fn, handle_of(self), static_cast<I32>(start + static_cast<Py_ssize_t>(j) * step),
            values[j].cell);
        if (PyErr_Occurred()) return -1;
    }
    return 0;
}

PyObject* none() { Py_RETURN_NONE; }

// A delegate without a meaningful result: success unless an exception is pending.
PyObject* done() { return PyErr_Occurred() ? nullptr : none(); }

}  // namespace

bool dotnet_backed(PyObject* object, VariantArg* arg) {
    int kind = kHandleRefObject;
    if (fn_is_this_module_clr_instance(object, &kind)) {
        *arg = {kind, clr_handle(object)};
        return true;
    }
    *arg = {kHandleRefObject, nullptr};
    return fn_conv_py_obj_to_clr_gen_not_null_handle(object, arg);
}

Py_ssize_t length(const ListShape& s, PyObject* self) {
    const I32 n = s.length.typed<kColSqLength>()(handle_of(self));
    if (PyErr_Occurred()) return -1;
    if (n < 0) {
        raise_status(s.length, n);
        return -1;
    }
    return n;
}

PyObject* length_property(const ListShape& s, PyObject* self) {
    const Py_ssize_t n = length(s, self);
    return n < 0 ? nullptr : PyLong_FromSsize_t(n);
}

PyObject* concat(const ListShape& s, PyObject* self, PyObject* other) {
    // The operand is read first (its __len__ is Python code); the own items
    // are read by index right after the length.
    Operand operand;
    if (!classify(other, operand)) return nullptr;
    const Py_ssize_t n = length(s, self);
    if (n < 0) return nullptr;
    if (operand.items || operand.sized) {
        // The result's size is known: its list is made before any item is
        // read (a collection's iterator is taken after it).
        if (operand.size > kMaxListSize - n) return PyErr_NoMemory();
        FillingList list;
        if (!list.make(n + operand.size) || !read_own(s, self, list, n, true) ||
            !append_sized(list, other, operand))
            return nullptr;
        return list.finished();
    }
    GatheredItems items;
    if (!items.reserve(n) || !read_own(s, self, items, n, true) ||
        !append_iterated(items, other))
        return nullptr;
    return items.into_list();
}

// The list of n × copies slots is made before any item is read, so that one
// that cannot be made fails with MemoryError first; each item is read once
// and placed in every copy.
PyObject* repeat(const ListShape& s, PyObject* self, Py_ssize_t count) {
    const Py_ssize_t copies = count > 0 ? count : 0;
    const Py_ssize_t n = length(s, self);
    if (n < 0) return nullptr;
    FillingList list;
    if (s.access == ItemAccess::kEnumerating) {
        // An ICollection<T> takes its enumerator before the list is made,
        // and reads and checks its items whatever it keeps.
        PyRef iterator(own_iterator(self));
        if (!iterator || !list.make(n, copies) || !read_iterated(iterator.get(), list, n, false))
            return nullptr;
        return list.finished();
    }
    // A repetition that keeps no item reads nothing.
    if (n == 0 || copies == 0) return PyList_New(0);
    if (!list.make(n, copies) || !read_own(s, self, list, n, false)) return nullptr;
    return list.finished();
}

PyObject* copy(const ListShape& s, PyObject* self) { return repeat(s, self, 1); }

PyObject* item(const ListShape& s, PyObject* self, Py_ssize_t index) {
    if (!check_index(index)) return nullptr;
    const Element& e = element_of(s);
    Received out;
    const I32 status = generic::call_get(e, s.get_item.slot(), handle_of(self),
                                         static_cast<I32>(index), out.cell);
    if (status == 0 && !PyErr_Occurred()) return generic::to_python(e, out.cell, s.get_item.name);
    generic::discard(e, out.cell);
    if (PyErr_Occurred()) return nullptr;
    if (status == 2)
        PyErr_SetString(PyExc_IndexError, msg::kListIndexOutOfRange);
    else
        raise_status(s.get_item, status);
    return nullptr;
}

int assign_item(const ListShape& s, PyObject* self, Py_ssize_t index, PyObject* value) {
    if (value == nullptr && s.fixed_size) {
        PyErr_SetString(PyExc_ValueError, msg::kRemovingNotSupported);
        return -1;
    }
    if (!check_index(index)) return -1;
    const auto i = static_cast<I32>(index);
    I32 status;
    const Delegate* used;
    if (value == nullptr) {
        used = &s.remove_at;
        status = s.remove_at.typed<kColRemoveAt>()(handle_of(self), i);
    } else {
        const Element& e = element_of(s);
        Value v;
        if (!v.convert(e, value)) return -1;
        used = &s.set_item;
        status = generic::call_index_element(e, s.set_item.slot(), handle_of(self), i,
                                                            v.cell);
    }
    if (PyErr_Occurred()) return -1;
    if (status == 0) return 0;
    if (status == 2)
        PyErr_SetString(PyExc_IndexError, msg::kListIndexOutOfRange);
    else
        raise_status(*used, status);
    return -1;
}

int contains_slot(const ListShape& s, PyObject* self, PyObject* value) {
    const Element& e = element_of(s);
    Value v;
    if (!v.convert(e, value)) return -1;
    const I32 found = generic::call_element(e, s.contains.slot(), handle_of(self), v.cell);
    if (PyErr_Occurred()) return -1;
    return found != 0 ? 1 : 0;
}

PyObject* extend(const ListShape& s, PyObject* self, PyObject* other) {
    VariantArg source;
    const bool backed = dotnet_backed(other, &source);
    if (!backed && PyErr_Occurred()) return nullptr;
    if (backed && s.inplace_concat.present()) {
        const I32 result = s.inplace_concat.typed<kColSqInplaceConcat>()(handle_of(self), &source);
        if (PyErr_Occurred()) return nullptr;
        if (result == 1) return none();
    }
    return extend_items(s, self, other, backed) ? none() : nullptr;
}

PyObject* inplace_concat(const ListShape& s, PyObject* self, PyObject* other) {
    PyRef done(extend(s, self, other));
    if (!done) return nullptr;
    Py_INCREF(self);
    return self;
}

PyObject* inplace_repeat(const ListShape& s, PyObject* self, Py_ssize_t count) {
    if (!check_count(count)) return nullptr;
    const Py_ssize_t n = length(s, self);
    if (n < 0) return nullptr;
    // The repeated collection must fit .NET's int32 count.
    if (n > 0 && count > kMaxClrCount / n) return PyErr_NoMemory();
    s.inplace_repeat.typed<kColSqInplaceRepeat>()(handle_of(self), static_cast<I32>(count));
    if (PyErr_Occurred()) return nullptr;
    Py_INCREF(self);
    return self;
}

// Subscripts convert the key before the length is read, and slice
// assignment reads it again after its value's items are converted: the
// unchecked item calls rely on indices from a length that no Python code can
// have changed.
PyObject* subscript(const ListShape& s, PyObject* self, PyObject* key) {
    if (PyIndex_Check(key)) {
        Py_ssize_t index;
        if (!subscript_index(key, index)) return nullptr;
        const Py_ssize_t n = length(s, self);
        if (n < 0) return nullptr;
        return item(s, self, index < 0 ? index + n : index);
    }
    if (!PySlice_Check(key)) return list_indices_error(key);
    Slice slice;
    if (!slice.unpack(key)) return nullptr;
    const Py_ssize_t n = length(s, self);
    if (n < 0) return nullptr;
    Py_ssize_t start;
    const Py_ssize_t count = slice.adjust(n, start);
    if (count < 1) return PyList_New(0);
    FillingList list;
    if (!list.make(count) || !read_indexed(s, self, list, count, start, slice.step))
        return nullptr;
    return list.finished();
}

int assign_subscript(const ListShape& s, PyObject* self, PyObject* key, PyObject* value) {
    if (PyIndex_Check(key)) {
        Py_ssize_t index;
        if (!subscript_index(key, index)) return -1;
        const Py_ssize_t n = length(s, self);
        if (n < 0) return -1;
        return assign_item(s, self, index < 0 ? index + n : index, value);
    }
    if (!PySlice_Check(key)) {
        list_indices_error(key);
        return -1;
    }
    Slice slice;
    if (!slice.unpack(key)) return -1;
    Py_ssize_t start;
    if (value == nullptr) {
        const Py_ssize_t n = length(s, self);
        if (n < 0) return -1;
        const Py_ssize_t count = slice.adjust(n, start);
        return remove_slice(s, self, start, slice.step, count);
    }

    // The value's size is known, and checked against the slice, before any
    // of its items is read or converted: a tuple's or list's from its
    // frozen items, another sequence's from its __len__.
    PyRef items;
    Py_ssize_t size;
    VariantArg source;
    bool backed = false;
    if (exact_tuple_or_list(value)) {
        items = frozen_items(value);
        if (!items) return -1;
        size = PyTuple_GET_SIZE(items.get());
    } else if (!sized_sequence(value)) {
        PyErr_SetString(PyExc_TypeError, msg::kAssignIterable);
        return -1;
    } else {
        size = PySequence_Size(value);
        if (size < 0) return -1;
        backed = dotnet_backed(value, &source);
        if (!backed && PyErr_Occurred()) return -1;
    }
    Py_ssize_t n = length(s, self);
    if (n < 0) return -1;
    Py_ssize_t count = slice.adjust(n, start);
    if (!size_matches(size, count)) return -1;
    if (backed) {
        // .NET takes a .NET-backed value whole, checking its own indices.
        const I32 result = s.mp_set_items.typed<kColMpSetItems>()(
            handle_of(self), &source, static_cast<I32>(start), static_cast<I32>(size),
            int32_step(slice.step));
        if (PyErr_Occurred()) return -1;
        if (result == 1) return 0;
    }
    // Read whole before writing: the source may be this very collection.
    if (!items && !(items = indexed_snapshot(value, size))) return -1;
    // The handles the converted items lend stay valid until they are written.
    const host::CallInProgress in_progress;
    std::vector<Value> values;
    if (!convert_all(s, items.get(), values)) return -1;
    // The reads and conversions may have run Python code, which may have
    // changed the collection: the indices come from its length now.
    n = length(s, self);
    if (n < 0) return -1;
    count = slice.adjust(n, start);
    if (!size_matches(size, count)) return -1;
    return write_items(s, self, start, slice.step, values);
}

PyObject* append(const ListShape& s, PyObject* self, PyObject* value) {
    return append_value(s, self, value) ? none() : nullptr;
}

PyObject* insert(const ListShape& s, PyObject* self, PyObject* args) {
    const Element& e = element_of(s);
    Py_ssize_t index = 0;
    Value v;
    v.reset(e);
    if (!PyArg_ParseTuple(args, "nO&:insert", &index, e.to_clr, &v.cell)) return nullptr;
    if (!check_index(index)) return nullptr;
    generic::call_index_element(e, s.insert.slot(), handle_of(self),
                                            static_cast<I32>(index), v.cell);
    return done();
}

PyObject* remove(const ListShape& s, PyObject* self, PyObject* value) {
    const Element& e = element_of(s);
    Value v;
    if (!v.convert(e, value)) return nullptr;
    const I32 removed = generic::call_element(e, s.remove.slot(), handle_of(self), v.cell);
    if (PyErr_Occurred()) return nullptr;
    if (removed == 0) {
        PyErr_SetString(PyExc_ValueError, msg::kRemoveNotInList);
        return nullptr;
    }
    return none();
}

PyObject* pop(const ListShape& s, PyObject* self, PyObject* args) {
    const Py_ssize_t given = PyTuple_GET_SIZE(args);
    if (fn_check_args_count_out_of_range(given, "pop", 0, 1)) return nullptr;
    Py_ssize_t index = 0;
    I32 has_index = 0;
    // None means no index: the last item goes, as list.pop() does.
    if (given == 1 && PyTuple_GET_ITEM(args, 0) != Py_None) {
        if (!fn_conv_py_optional_to_ssize_t(args, &index)) return nullptr;
        has_index = 1;
    }
    if (!check_index(index)) return nullptr;
    const Element& e = element_of(s);
    Received out;
    const I32 status = generic::call_pop(e, s.pop.slot(), handle_of(self), has_index,
                                         static_cast<I32>(index), out.cell);
    if (status == 0 && !PyErr_Occurred()) return generic::to_python(e, out.cell, s.pop.name);
    generic::discard(e, out.cell);
    if (PyErr_Occurred()) return nullptr;
    if (status == 1)
        PyErr_SetString(PyExc_IndexError, msg::kPopFromEmpty);
    else if (status == 2)
        PyErr_SetString(PyExc_IndexError, msg::kPopIndexOutOfRange);
    else
        raise_status(s.pop, status);
    return nullptr;
}

PyObject* clear(const ListShape& s, PyObject* self) {
    s.clear.typed<kColClear>()(handle_of(self));
    return done();
}

PyObject* reverse(const ListShape& s, PyObject* self) {
    s.reverse.typed<kColReverse>()(handle_of(self));
    return done();
}

namespace {

// sort's arguments as the interpreter's parse places them, when each keyword
// is `key` or `reverse` by an exact str and given once; false for anything
// else, which the parse words. The common call needs no dictionary, and the
// parse of interpreters up to 3.11, whose look-up takes a failed allocation
// for a missing keyword, cannot drop a `reverse` that was given.
bool place_sort_arguments(PyObject* args, const KeywordBinding& keywords, PyObject** given) {
    const Py_ssize_t positional = PyTuple_GET_SIZE(args);
    if (positional > 2) return false;
    for (Py_ssize_t i = 0; i < positional; ++i) given[i] = PyTuple_GET_ITEM(args, i);
    for (Py_ssize_t j = 0; j < keywords.size(); ++j) {
        PyObject* name = keywords.names()[j];
        if (!PyUnicode_CheckExact(name)) return false;
        const int at = PyUnicode_CompareWithASCIIString(name, "key") == 0       ? 0
                       : PyUnicode_CompareWithASCIIString(name, "reverse") == 0 ? 1
                                                                                 : -1;
        if (at < 0 || given[at] != nullptr) return false;
        given[at] = keywords.values()[j];
    }
    return true;
}

}  // namespace

PyObject* sort(const ListShape& s, PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* const kKeywords[] = {"key", "reverse", nullptr};
    PyObject* key = Py_None;
    int reversed = 0;
    // The keywords are read once, before the Python code of the call (the
    // truth of `reverse`, the comparison of a name in the parse) runs.
    KeywordBinding keywords;
    if (!keywords.bind(kwargs)) return nullptr;
    PyRef parsed_keywords;
    PyObject* given[2] = {nullptr, nullptr};
    if (keywords.size() == 0) {
        if (!PyArg_ParseTupleAndKeywords(args, nullptr, "|Op:sort", const_cast<char**>(kKeywords),
                                         &key, &reversed))
            return nullptr;
    } else if (place_sort_arguments(args, keywords, given)) {
        if (given[0] != nullptr) key = given[0];
        if (given[1] != nullptr && (reversed = PyObject_IsTrue(given[1])) < 0) return nullptr;
    } else {
        parsed_keywords.reset(keyword_dictionary(keywords.names(), keywords.values(), keywords.size()));
        if (!parsed_keywords ||
            !PyArg_ParseTupleAndKeywords(args, parsed_keywords.get(), "|Op:sort",
                                         const_cast<char**>(kKeywords), &key, &reversed))
            return nullptr;
    }
    if (key != Py_None) {
        PyErr_SetString(PyExc_ValueError, msg::kSortKeyUnsupported);
        return nullptr;
    }
    s.sort.typed<kColSort>()(handle_of(self), reversed != 0 ? 1 : 0);
    return done();
}

PyObject* index(const ListShape& s, PyObject* self, PyObject* args) {
    const Element& e = element_of(s);
    Value v;
    v.reset(e);
    Py_ssize_t start = 0, stop = 0;
    // The bounds convert after the value: the handle it lends stays valid.
    const host::CallInProgress in_progress;
    if (!PyArg_ParseTuple(args, "O&|nn:index", e.to_clr, &v.cell, &start, &stop)) return nullptr;
    if (!check_index(start) || !check_index(stop)) return nullptr;
    const Py_ssize_t given = PyTuple_GET_SIZE(args);
    const I32 found = generic::call_index_by(e, s.index_by.slot(), handle_of(self),
                                             given >= 2 ? 1 : 0, static_cast<I32>(start),
                                             given == 3 ? 1 : 0, static_cast<I32>(stop), v.cell);
    if (PyErr_Occurred()) return nullptr;
    if (found < 0) {
        PyErr_SetString(PyExc_ValueError, msg::kValueNotInList);
        return nullptr;
    }
    return PyLong_FromLong(found);
}

PyObject* count(const ListShape& s, PyObject* self, PyObject* value) {
    const Element& e = element_of(s);
    Value v;
    if (!v.convert(e, value)) return nullptr;
    const I32 n = generic::call_element(e, s.count_of.slot(), handle_of(self), v.cell);
    if (PyErr_Occurred()) return nullptr;
    return PyLong_FromLong(n);
}

PyObject* contains(const ListShape& s, PyObject* self, PyObject* value) {
    const int found = contains_slot(s, self, value);
    if (found < 0) return nullptr;
    return PyBool_FromLong(found);
}

PyTypeObject list_wrapper_type(const char* name, newfunc tp_new, PyMethodDef* methods,
                               PyGetSetDef* getset, PySequenceMethods* sequence,
                               PyMappingMethods* mapping, getiterfunc tp_iter,
                               PyTypeObject* base) {
    PyTypeObject type = clr_wrapper_type(name, false, tp_new, methods);
    type.tp_iter = tp_iter;
    type.tp_getset = getset;
    type.tp_as_sequence = sequence;
    type.tp_as_mapping = mapping;
    type.tp_base = base;
    return type;
}

}  // namespace korvex::lists

namespace {

// A slice index: None gives `if_none`; anything else must support
// __index__ and is clamped to the Py_ssize_t range.
bool slice_index(PyObject* value, Py_ssize_t if_none, Py_ssize_t* out) {
    if (value == Py_None) {
        *out = if_none;
        return true;
    }
    if (!PyIndex_Check(value)) {
        PyErr_SetString(PyExc_TypeError, korvex::msg::kSliceIndices);
        return false;
    }
    const Py_ssize_t index = PyNumber_AsSsize_t(value, nullptr);
    if (index == -1 && PyErr_Occurred()) return false;
    *out = index;
    return true;
}

}  // namespace

int PyShlSlice_Unpack35(PyObject* slice, Py_ssize_t* start, Py_ssize_t* stop, Py_ssize_t* step) {
    auto* s = reinterpret_cast<PySliceObject*>(slice);
    if (!slice_index(s->step, 1, step)) return -1;
    if (*step == 0) {
        PyErr_SetString(PyExc_ValueError, korvex::msg::kSliceStepZero);
        return -1;
    }
    if (*step < -PY_SSIZE_T_MAX) *step = -PY_SSIZE_T_MAX;
    if (!slice_index(s->start, *step < 0 ? PY_SSIZE_T_MAX : 0, start)) return -1;
    if (!slice_index(s->stop, *step < 0 ? PY_SSIZE_T_MIN : PY_SSIZE_T_MAX, stop)) return -1;
    return 0;
}

Py_ssize_t PyShlSlice_AdjustIndices35(Py_ssize_t length, Py_ssize_t* start, Py_ssize_t* stop,
                                      Py_ssize_t step) {
    auto adjust = [&](Py_ssize_t* index) {
        if (*index < 0) {
            *index += length;
            if (*index < 0) *index = step < 0 ? -1 : 0;
        } else if (*index >= length) {
            *index = step < 0 ? length - 1 : length;
        }
    };
    adjust(start);
    adjust(stop);
    if (step < 0) return *stop < *start ? (*start - *stop - 1) / (-step) + 1 : 0;
    return *start < *stop ? (*stop - *start - 1) / step + 1 : 0;
}
