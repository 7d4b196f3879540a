// The Python sequence and list protocol of the generic arrays and
// collections, over the delegates of their .NET support classes.
//
// Every index, count and position handed to .NET is an int32, checked
// before the call; after every call a pending exception fails the
// operation, and a failure status that left none raises RuntimeError naming
// the delegate. Slices, copies, + and * give new Python lists, read with the
// unchecked delegates (the ICollection kind, which has no positions, reads
// through its enumerator and checks the count against the length).
#include <climits>

#include "gn_element.h"
#include "markers.h"
#include "messages.h"
#include "py_ref.h"
#include "scalar_convert.h"

namespace korvex::generic {
namespace {

using I32 = std::int32_t;

// IList takes its length, membership, "Add", "Remove" and "Clear" from the
// ICollection instantiation of its element.
const Collection& owner(const Collection& c, Op op) {
    if (c.kind == Kind::kIList && c.icol != nullptr &&
        (op == kSqLength || op == kSqContains || op == kAdd || op == kRemove || op == kClear))
        return *c.icol;
    return c;
}

void* delegate(const Collection& c, Op op) {
    const Collection& o = owner(c, op);
    const int at = o.layout->at[op];
    // Every operation of a kind is bound by the kind's layouts.
    if (at < 0) Py_FatalError("a generic collection operation without its delegate");
    return o.proxy().slot(static_cast<std::size_t>(at));
}

template <typename Fn>
Fn fn(const Collection& c, Op op) {
    return reinterpret_cast<Fn>(delegate(c, op));
}

void* handle(PyObject* self) { return clr_handle(self); }
bool pending() { return PyErr_Occurred() != nullptr; }
const Element& element(const Collection& c) { return *c.element; }

bool int32_index(Py_ssize_t index) {
    if (index >= INT32_MIN && index <= INT32_MAX) return true;
    PyErr_Format(PyExc_OverflowError, msg::kIndexOutOfInt32, index);
    return false;
}

bool int32_count(Py_ssize_t count) {
    if (count >= INT32_MIN && count <= INT32_MAX) return true;
    PyErr_Format(PyExc_OverflowError, msg::kCountOutOfInt32, count);
    return false;
}

// A slice step as an int32: a step beyond it selects at most one position,
// where the step does not matter.
I32 int32_step(Py_ssize_t step) {
    if (step > INT32_MAX) return 1;
    if (step < -INT32_MAX) return -1;
    return static_cast<I32>(step);
}

bool has_sequence_length(PyObject* o) {
    PySequenceMethods* s = Py_TYPE(o)->tp_as_sequence;
    return s != nullptr && s->sq_length != nullptr;
}

bool exact_list_or_tuple(PyObject* o) { return PyList_CheckExact(o) || PyTuple_CheckExact(o); }

bool iterable(PyObject* o) { return Py_TYPE(o)->tp_iter != nullptr || PySequence_Check(o); }

// An operand backed by .NET: a wrapper of either family, or an object whose
// type carries the host marker; `arg` receives its kind and handle.
bool dotnet_backed(PyObject* o, VariantArg* arg) {
    int kind = kClrRefObject;
    if (!fn_is_this_module_clr_instance(o, &kind) && !fn_is_instance_has_host_markattr(o, &kind))
        return false;
    *arg = {kind, clr_handle(o)};
    return true;
}

bool read_length(const Collection& c, PyObject* self, Py_ssize_t& n) {
    const I32 result = fn<I32 (*)(void*)>(c, kSqLength)(handle(self));
    if (pending()) return false;
    if (result < 0) {
        raise_status("SqLength", result);
        return false;
    }
    n = result;
    return true;
}

PyObject* none() { Py_RETURN_NONE; }

// A delegate without a meaningful result: success unless an exception is pending.
PyObject* done() { return pending() ? nullptr : none(); }

// Item k read with the unchecked delegate; a new reference or null.
PyObject* fetch(const Collection& c, PyObject* self, Py_ssize_t k) {
    Received out;
    call_get_nocheck(element(c), delegate(c, kSqGetItemNoCheck), handle(self), static_cast<I32>(k),
                     out.cell);
    if (pending()) {
        discard(element(c), out.cell);
        return nullptr;
    }
    return to_python(element(c), out.cell, "SqGetItemNoCheck");
}

// Items start, start + step, ... (n of them) into slots 0 .. n-1 of `list`,
// each also into the `copies - 1` repetitions after them.
bool read_items(const Collection& c, PyObject* self, PyObject* list, Py_ssize_t n,
                Py_ssize_t start, Py_ssize_t step, Py_ssize_t copies) {
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject* item = fetch(c, self, start + i * step);
        if (item == nullptr) return false;
        for (Py_ssize_t r = 1; r < copies; ++r) {
            Py_INCREF(item);
            PyList_SET_ITEM(list, i + r * n, item);
        }
        PyList_SET_ITEM(list, i, item);
    }
    return true;
}

void collection_modified() { PyErr_SetString(PyExc_ValueError, msg::kCollectionModified); }

// The ICollection kind: the items its enumerator yields, checked against
// the length n read before, into slots 0 .. n-1 and their `copies - 1`
// repetitions (none stored for copies < 1, but all read). When fewer items
// come, `modified_wins` replaces the enumeration's own error.
bool read_enumerated(PyObject* it, PyObject* list, Py_ssize_t n, Py_ssize_t copies,
                     bool modified_wins) {
    Py_ssize_t taken = 0;
    while (PyObject* item = PyIter_Next(it)) {
        if (taken >= n) {
            Py_DECREF(item);
            collection_modified();
            return false;
        }
        if (copies < 1) {
            Py_DECREF(item);
        } else {
            for (Py_ssize_t r = 1; r < copies; ++r) {
                Py_INCREF(item);
                PyList_SET_ITEM(list, taken + r * n, item);
            }
            PyList_SET_ITEM(list, taken, item);
        }
        ++taken;
    }
    if (taken < n) {
        if (modified_wins || !pending()) {
            PyErr_Clear();
            collection_modified();
        }
        return false;
    }
    return !pending();
}

// The collection's own iterator (its tp_iter); null with an exception.
PyObject* own_iterator(PyObject* self) {
    PyObject* it = PyObject_GetIter(self);
    if (it == nullptr && !pending()) collection_modified();
    return it;
}

// Appends every item of `it` (owned by the caller) to `list`.
bool append_iterated(PyObject* list, PyObject* it) {
    while (PyObject* item = PyIter_Next(it)) {
        const int rc = PyList_Append(list, item);
        Py_DECREF(item);
        if (rc < 0) return false;
    }
    return !pending();
}

// The items of `other` after `n` own items: the three operand cases of +.
enum class Operand { kFast, kSized, kIterable };

bool classify(PyObject* other, Operand& kind, Py_ssize_t& m) {
    if (exact_list_or_tuple(other)) {
        kind = Operand::kFast;
        m = Py_SIZE(other);
        return true;
    }
    if (PySequence_Check(other) && has_sequence_length(other)) {
        kind = Operand::kSized;
        m = PySequence_Size(other);
        return m >= 0;
    }
    if (!iterable(other)) {
        PyErr_SetString(PyExc_ValueError, msg::kIterableOrSequence);
        return false;
    }
    kind = Operand::kIterable;
    m = 0;
    return true;
}

bool append_operand(PyObject* result, Py_ssize_t n, PyObject* other, Operand kind, Py_ssize_t m) {
    switch (kind) {
        case Operand::kFast:
            for (Py_ssize_t j = 0; j < m; ++j) {
                PyObject* item =
                    PyList_CheckExact(other) ? PyList_GET_ITEM(other, j) : PyTuple_GET_ITEM(other, j);
                Py_INCREF(item);
                PyList_SET_ITEM(result, n + j, item);
            }
            return true;
        case Operand::kSized:
            for (Py_ssize_t j = 0; j < m; ++j) {
                PyObject* item = PySequence_GetItem(other, j);
                if (item == nullptr) return false;
                PyList_SET_ITEM(result, n + j, item);
            }
            return true;
        case Operand::kIterable: {
            PyRef it(PyObject_GetIter(other));
            if (!it) {
                if (!pending()) PyErr_SetString(PyExc_ValueError, msg::kMustBeIterable);
                return false;
            }
            return append_iterated(result, it.get());
        }
    }
    return false;
}

PyObject* concat_enumerated(PyObject* self, PyObject* other, Py_ssize_t n) {
    Operand kind;
    Py_ssize_t m;
    if (!classify(other, kind, m)) return nullptr;
    PyRef result(PyList_New(n + m));
    if (!result) return nullptr;
    PyRef it(own_iterator(self));
    if (!it || !read_enumerated(it.get(), result.get(), n, 1, true)) return nullptr;
    it.reset();
    if (!append_operand(result.get(), n, other, kind, m)) return nullptr;
    return result.release();
}

// Stores `value` at the positions start + k * step, item by item.
int assign_items(const Collection& c, PyObject* self, Py_ssize_t start, Py_ssize_t step,
                 PyObject* fast) {
    const Element& e = element(c);
    const Py_ssize_t m = PySequence_Fast_GET_SIZE(fast);
    for (Py_ssize_t k = 0; k < m; ++k) {
        Value v;
        if (!v.convert(e, PySequence_Fast_GET_ITEM(fast, k))) return -1;
        call_index_element(e, delegate(c, kSqSetItemNoChek), handle(self),
                           static_cast<I32>(start + k * step), v.cell);
        if (pending()) return -1;
    }
    return 0;
}

int size_mismatch(Py_ssize_t given, Py_ssize_t size) {
    PyErr_Format(PyExc_ValueError, msg::kSliceSizeMismatch, given, size);
    return -1;
}

int assign_slice(const Collection& c, PyObject* self, Py_ssize_t start, Py_ssize_t step,
                 Py_ssize_t size, PyObject* value) {
    if (exact_list_or_tuple(value)) {
        PyRef fast(PySequence_Fast(value, msg::kAssignIterable));
        if (!fast) return -1;
        if (PySequence_Fast_GET_SIZE(fast.get()) != size)
            return size_mismatch(PySequence_Fast_GET_SIZE(fast.get()), size);
        return assign_items(c, self, start, step, fast.get());
    }
    if (!PySequence_Check(value) || !has_sequence_length(value)) {
        PyErr_SetString(PyExc_TypeError, msg::kAssignIterable);
        return -1;
    }
    const Py_ssize_t m = PySequence_Size(value);
    if (m < 0) return -1;
    if (m != size) return size_mismatch(m, size);
    VariantArg source{kClrRefObject, nullptr};
    if (dotnet_backed(value, &source)) {
        using MpSetItemsFn = I32 (*)(void*, const VariantArg*, I32, I32, I32);
        const I32 result = fn<MpSetItemsFn>(c, kMpSetItems)(
            handle(self), &source, static_cast<I32>(start), static_cast<I32>(m), int32_step(step));
        if (pending()) return -1;
        if (result == 1) return 0;
        // Item by item from a snapshot: the source may be this very
        // collection, whose items the assignment changes.
        PyRef snapshot(PySequence_List(value));
        if (!snapshot) return -1;
        if (PyList_GET_SIZE(snapshot.get()) != size)
            return size_mismatch(PyList_GET_SIZE(snapshot.get()), size);
        return assign_items(c, self, start, step, snapshot.get());
    }
    const Element& e = element(c);
    for (Py_ssize_t k = 0; k < m; ++k) {
        PyRef item(PySequence_GetItem(value, k));
        if (!item) return -1;
        Value v;
        if (!v.convert(e, item.get())) return -1;
        call_index_element(e, delegate(c, kSqSetItemNoChek), handle(self),
                           static_cast<I32>(start + k * step), v.cell);
        if (pending()) return -1;
    }
    return 0;
}

int delete_slice(const Collection& c, PyObject* self, Py_ssize_t start, Py_ssize_t step,
                 Py_ssize_t size) {
    // .NET removes from the highest index downwards, which keeps the
    // positions still to be removed valid.
    if (step > 0) {
        start += step * (size - 1);
        step = -step;
    }
    // List<T> gives a contiguous run by its lowest index.
    if (c.kind == Kind::kList && step == -1) start = start - size + 1;
    if (start < 0) start = 0;
    using MpRemoveItemsFn = I32 (*)(void*, I32, I32, I32);
    fn<MpRemoveItemsFn>(c, kMpRemoveItems)(handle(self), static_cast<I32>(start),
                                           static_cast<I32>(size), int32_step(step));
    return pending() ? -1 : 0;
}

PyObject* list_indices_error(PyObject* key) {
    PyErr_Format(PyExc_TypeError, msg::kListIndices, Py_TYPE(key)->tp_name);
    return nullptr;
}

bool unpack_slice(PyObject* key, Py_ssize_t n, Py_ssize_t& start, Py_ssize_t& step,
                  Py_ssize_t& size) {
    Py_ssize_t stop;
    if (compat::slice_unpack(key, &start, &stop, &step) < 0) return false;
    size = compat::slice_adjust(n, &start, &stop, step);
    return true;
}

// One item appended through "Add" (the ICollection's, for IList).
bool add_one(const Collection& c, PyObject* self, PyObject* item) {
    Value v;
    if (!v.convert(element(c), item)) return false;
    call_element(element(c), delegate(c, kAdd), handle(self), v.cell);
    return !pending();
}

// "EnsureCapacity" before a known number of single adds (List<T> only).
bool ensure_capacity(const Collection& c, PyObject* self, Py_ssize_t count) {
    if (c.kind != Kind::kList) return true;
    if (!int32_count(count)) return false;
    fn<I32 (*)(void*, I32)>(c, kEnsureCapacity)(handle(self), static_cast<I32>(count));
    return !pending();
}

bool extend_from(const Collection& c, PyObject* self, PyObject* other) {
    if (exact_list_or_tuple(other)) {
        PyRef fast(PySequence_Fast(other, msg::kMustBeIterable));
        if (!fast) return false;
        const Py_ssize_t m = PySequence_Fast_GET_SIZE(fast.get());
        if (!ensure_capacity(c, self, m)) return false;
        for (Py_ssize_t k = 0; k < m; ++k)
            if (!add_one(c, self, PySequence_Fast_GET_ITEM(fast.get(), k))) return false;
        return true;
    }
    if (PySequence_Check(other) && has_sequence_length(other)) {
        const Py_ssize_t size = PySequence_Size(other);
        if (size < 0) return !pending();
        if (!ensure_capacity(c, self, size)) return false;
        for (Py_ssize_t k = 0; k < size; ++k) {
            PyRef item(PySequence_GetItem(other, k));
            if (!item || !add_one(c, self, item.get())) return false;
        }
        return true;
    }
    if (!iterable(other)) {
        PyErr_SetString(PyExc_ValueError, msg::kIterableOrSequence);
        return false;
    }
    PyRef it(PyObject_GetIter(other));
    if (!it) {
        if (!pending()) PyErr_SetString(PyExc_ValueError, msg::kMustBeIterable);
        return false;
    }
    while (PyObject* raw = PyIter_Next(it.get())) {
        PyRef item(raw);
        if (!add_one(c, self, item.get())) return false;
    }
    return !pending();
}

}  // namespace

Py_ssize_t length(const Collection& c, PyObject* self) {
    Py_ssize_t n = 0;
    return read_length(c, self, n) ? n : -1;
}

PyObject* length_get(const Collection& c, PyObject* self) {
    Py_ssize_t n = 0;
    return read_length(c, self, n) ? PyLong_FromSsize_t(n) : nullptr;
}

PyObject* item(const Collection& c, PyObject* self, Py_ssize_t index) {
    if (!int32_index(index)) return nullptr;
    const Element& e = element(c);
    Received out;
    const I32 status =
        call_get(e, delegate(c, kSqGetItem), handle(self), static_cast<I32>(index), out.cell);
    if (status == 0 && !pending()) return to_python(e, out.cell, "SqGetItem");
    discard(e, out.cell);
    if (pending()) return nullptr;
    if (status == 2) {
        PyErr_SetString(PyExc_IndexError, msg::kListIndexOutOfRange);
        return nullptr;
    }
    raise_status("SqGetItem", status);
    return nullptr;
}

int assign_item(const Collection& c, PyObject* self, Py_ssize_t index, PyObject* value) {
    if (value == nullptr && c.kind == Kind::kArray) {
        PyErr_SetString(PyExc_ValueError, msg::kRemovingNotSupported);
        return -1;
    }
    if (!int32_index(index)) return -1;
    I32 status;
    const char* name;
    if (value != nullptr) {
        Value v;
        if (!v.convert(element(c), value)) return -1;
        status = call_index_element(element(c), delegate(c, kSqSetItem), handle(self),
                                    static_cast<I32>(index), v.cell);
        name = "SqSetItem";
    } else {
        status = fn<I32 (*)(void*, I32)>(c, kRemoveAt)(handle(self), static_cast<I32>(index));
        name = "RemoveAt";
    }
    if (pending()) return -1;
    if (status == 0) return 0;
    if (status == 2)
        PyErr_SetString(PyExc_IndexError, msg::kListIndexOutOfRange);
    else
        raise_status(name, status);
    return -1;
}

int contains_slot(const Collection& c, PyObject* self, PyObject* value) {
    Value v;
    if (!v.convert(element(c), value)) return -1;
    const I32 found = call_element(element(c), delegate(c, kSqContains), handle(self), v.cell);
    if (pending()) return -1;
    return found != 0 ? 1 : 0;
}

PyObject* subscript(const Collection& c, PyObject* self, PyObject* key) {
    Py_ssize_t n = 0;
    if (!read_length(c, self, n)) return nullptr;
    if (PyIndex_Check(key)) {
        Py_ssize_t index = PyNumber_AsSsize_t(key, PyExc_IndexError);
        if (index == -1 && pending()) return nullptr;
        if (index < 0) index += n;
        return item(c, self, index);
    }
    if (!PySlice_Check(key)) return list_indices_error(key);
    Py_ssize_t start, step, size;
    if (!unpack_slice(key, n, start, step, size)) return nullptr;
    if (size < 1) return PyList_New(0);
    PyRef result(PyList_New(size));
    if (!result || !read_items(c, self, result.get(), size, start, step, 1)) return nullptr;
    return result.release();
}

int assign_subscript(const Collection& c, PyObject* self, PyObject* key, PyObject* value) {
    Py_ssize_t n = 0;
    if (!read_length(c, self, n)) return -1;
    if (PyIndex_Check(key)) {
        Py_ssize_t index = PyNumber_AsSsize_t(key, PyExc_IndexError);
        if (index == -1 && pending()) return -1;
        if (index < 0) index += n;
        return assign_item(c, self, index, value);
    }
    if (!PySlice_Check(key)) {
        list_indices_error(key);
        return -1;
    }
    Py_ssize_t start, step, size;
    if (!unpack_slice(key, n, start, step, size)) return -1;
    if (value == nullptr) {
        if (c.kind == Kind::kArray) {
            PyErr_SetString(PyExc_ValueError, msg::kRemovingNotSupported);
            return -1;
        }
        return delete_slice(c, self, start, step, size);
    }
    return assign_slice(c, self, start, step, size, value);
}

PyObject* concat(const Collection& c, PyObject* self, PyObject* other) {
    Py_ssize_t n = 0;
    if (!read_length(c, self, n)) return nullptr;
    if (c.kind == Kind::kICol) return concat_enumerated(self, other, n);
    Operand kind;
    Py_ssize_t m;
    if (!classify(other, kind, m)) return nullptr;
    PyRef result(PyList_New(n + m));
    if (!result || !read_items(c, self, result.get(), n, 0, 1, 1) ||
        !append_operand(result.get(), n, other, kind, m))
        return nullptr;
    return result.release();
}

PyObject* repeat(const Collection& c, PyObject* self, Py_ssize_t count) {
    Py_ssize_t n = 0;
    if (!read_length(c, self, n)) return nullptr;
    const Py_ssize_t copies = count > 0 ? count : 0;
    if (n > 0 && copies > PY_SSIZE_T_MAX / n) return PyErr_NoMemory();
    if (c.kind == Kind::kICol) {
        PyRef it(own_iterator(self));
        if (!it) return nullptr;
        PyRef result(PyList_New(n * copies));
        if (!result || !read_enumerated(it.get(), result.get(), n, copies, false)) return nullptr;
        return result.release();
    }
    PyRef result(PyList_New(n * copies));
    if (!result) return nullptr;
    if (copies > 0 && !read_items(c, self, result.get(), n, 0, 1, copies)) return nullptr;
    return result.release();
}

PyObject* inplace_concat(const Collection& c, PyObject* self, PyObject* other) {
    PyRef result(extend(c, self, other));
    if (!result) return nullptr;
    Py_INCREF(self);
    return self;
}

PyObject* inplace_repeat(const Collection& c, PyObject* self, Py_ssize_t count) {
    if (!int32_count(count)) return nullptr;
    fn<I32 (*)(void*, I32)>(c, kSqInplaceRepeat)(handle(self), static_cast<I32>(count));
    if (pending()) return nullptr;
    Py_INCREF(self);
    return self;
}

PyObject* append(const Collection& c, PyObject* self, PyObject* value) {
    return add_one(c, self, value) ? none() : nullptr;
}

PyObject* remove(const Collection& c, PyObject* self, PyObject* value) {
    Value v;
    if (!v.convert(element(c), value)) return nullptr;
    const I32 removed = call_element(element(c), delegate(c, kRemove), handle(self), v.cell);
    if (pending()) return nullptr;
    if (removed == 0) {
        PyErr_SetString(PyExc_ValueError, msg::kRemoveNotInList);
        return nullptr;
    }
    return none();
}

PyObject* clear(const Collection& c, PyObject* self) {
    fn<I32 (*)(void*)>(c, kClear)(handle(self));
    return done();
}

PyObject* extend(const Collection& c, PyObject* self, PyObject* other) {
    VariantArg source{kClrRefObject, nullptr};
    if (dotnet_backed(other, &source)) {
        const I32 result =
            fn<I32 (*)(void*, const VariantArg*)>(c, kSqInplaceConcat)(handle(self), &source);
        if (pending()) return nullptr;
        if (result == 1) return none();
        // Item by item from a snapshot: the operand may be this very
        // collection, which grows while it is read.
        if (iterable(other)) {
            PyRef snapshot(PySequence_List(other));
            if (!snapshot) return nullptr;
            return extend_from(c, self, snapshot.get()) ? none() : nullptr;
        }
    }
    return extend_from(c, self, other) ? none() : nullptr;
}

PyObject* contains(const Collection& c, PyObject* self, PyObject* value) {
    const int found = contains_slot(c, self, value);
    if (found < 0) return nullptr;
    return PyBool_FromLong(found);
}

PyObject* count(const Collection& c, PyObject* self, PyObject* value) {
    Value v;
    if (!v.convert(element(c), value)) return nullptr;
    const I32 n = call_element(element(c), delegate(c, kCountOf), handle(self), v.cell);
    if (pending()) return nullptr;
    return PyLong_FromLong(n);
}

PyObject* copy(const Collection& c, PyObject* self) {
    if (c.kind == Kind::kICol) return repeat(c, self, 1);
    Py_ssize_t n = 0;
    if (!read_length(c, self, n)) return nullptr;
    PyRef result(PyList_New(n));
    if (!result || !read_items(c, self, result.get(), n, 0, 1, 1)) return nullptr;
    return result.release();
}

PyObject* index(const Collection& c, PyObject* self, PyObject* args) {
    Value v;
    v.reset(element(c));
    Py_ssize_t start = 0, stop = 0;
    if (!PyArg_ParseTuple(args, "O&|nn:index", element(c).to_clr, &v.cell, &start, &stop))
        return nullptr;
    if (!int32_index(start) || !int32_index(stop)) return nullptr;
    const Py_ssize_t given = PyTuple_GET_SIZE(args);
    const I32 found = call_index_by(element(c), delegate(c, kIndexBy), handle(self),
                                    given >= 2 ? 1 : 0, static_cast<I32>(start),
                                    given == 3 ? 1 : 0, static_cast<I32>(stop), v.cell);
    if (pending()) return nullptr;
    if (found < 0) {
        PyErr_SetString(PyExc_ValueError, msg::kValueNotInList);
        return nullptr;
    }
    return PyLong_FromLong(found);
}

PyObject* sort(const Collection& c, PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* const kKeywords[] = {"key", "reverse", nullptr};
    PyObject* key = Py_None;
    int reverse = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|Op:sort", const_cast<char**>(kKeywords), &key,
                                     &reverse))
        return nullptr;
    if (key != Py_None) {
        PyErr_SetString(PyExc_ValueError, msg::kSortKeyUnsupported);
        return nullptr;
    }
    fn<I32 (*)(void*, I32)>(c, kSort)(handle(self), reverse != 0 ? 1 : 0);
    return done();
}

PyObject* reverse(const Collection& c, PyObject* self) {
    fn<I32 (*)(void*)>(c, kReverse)(handle(self));
    return done();
}

PyObject* insert(const Collection& c, PyObject* self, PyObject* args) {
    Value v;
    v.reset(element(c));
    Py_ssize_t index = 0;
    if (!PyArg_ParseTuple(args, "nO&:insert", &index, element(c).to_clr, &v.cell)) return nullptr;
    if (!int32_index(index)) return nullptr;
    call_index_element(element(c), delegate(c, kInsert), handle(self), static_cast<I32>(index),
                       v.cell);
    return done();
}

PyObject* pop(const Collection& c, PyObject* self, PyObject* args) {
    const Py_ssize_t given = PyTuple_GET_SIZE(args);
    if (fn_check_args_count_out_of_range(given, "pop", 0, 1)) return nullptr;
    Py_ssize_t index = 0;
    I32 has_index = 0;
    // pop(None), like pop(), removes the last item.
    if (given == 1 && PyTuple_GET_ITEM(args, 0) != Py_None) {
        if (!fn_conv_py_optional_to_ssize_t(args, &index)) return nullptr;
        has_index = 1;
    }
    if (!int32_index(index)) return nullptr;
    const Element& e = element(c);
    Received out;
    const I32 status = call_pop(e, delegate(c, kPop), handle(self), has_index,
                                static_cast<I32>(index), out.cell);
    if (status == 0 && !pending()) return to_python(e, out.cell, "Pop");
    discard(e, out.cell);
    if (pending()) return nullptr;
    if (status == 1)
        PyErr_SetString(PyExc_IndexError, msg::kPopFromEmpty);
    else if (status == 2)
        PyErr_SetString(PyExc_IndexError, msg::kPopIndexOutOfRange);
    else
        raise_status("Pop", status);
    return nullptr;
}

}  // namespace korvex::generic
