#include "list_protocol.h"

#include <climits>

#include "enumerable_wrappers.h"
#include "markers.h"
#include "messages.h"
#include "py_ref.h"
#include "scalar_convert.h"
#include "variant_convert.h"

namespace korvex::lists {
namespace {

// The largest number of items a Python list can hold.
constexpr Py_ssize_t kMaxListSize = PY_SSIZE_T_MAX / static_cast<Py_ssize_t>(sizeof(PyObject*));

void* handle_of(PyObject* self) { return clr_handle(self); }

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
void raise_status(const Delegate& d, int status) {
    if (!PyErr_Occurred()) PyErr_Format(PyExc_RuntimeError, msg::kFailureStatus, d.name, status);
}

// An item value for .NET, by the shape's converter (the variant form unless
// the shape names another).
int convert(const ListShape& s, PyObject* value, VariantArg* out) {
    *out = {kClrRefObject, nullptr};
    return s.convert != nullptr ? s.convert(value, out)
                                : fn_conv_py_variant_to_clr_variant(value, out);
}

bool has_sq_length(PyObject* object) {
    const PySequenceMethods* sequence = Py_TYPE(object)->tp_as_sequence;
    return sequence != nullptr && sequence->sq_length != nullptr;
}

// A sequence read by index: passes PySequence_Check and has sq_length.
bool sized_sequence(PyObject* object) { return PySequence_Check(object) && has_sq_length(object); }

// An int32 step for .NET: a slice of at most one item names the same item
// whatever its step, so a step that does not fit is narrowed to its sign.
std::int32_t narrow_step(Py_ssize_t step, Py_ssize_t count) {
    if (fits_int32(step) || count > 1) return static_cast<std::int32_t>(step);
    return step > 0 ? 1 : -1;
}

// Fills slots 0 .. n-1 with new references to the own items; false with an
// exception (the slots filled so far belong to the caller's list).
bool own_items(const ListShape& s, PyObject* self, Py_ssize_t n, PyObject** slots) {
    if (s.access == ItemAccess::kByIndex) {
        const auto get = s.get_item_nocheck.get<GetItemNoCheckFn>();
        for (Py_ssize_t i = 0; i < n; ++i) {
            PyObject* item = get(handle_of(self), static_cast<std::int32_t>(i));
            if (PyErr_Occurred()) {
                Py_XDECREF(item);
                return false;
            }
            if (item == nullptr) {
                PyErr_Format(PyExc_RuntimeError, msg::kNullResult, s.get_item_nocheck.name);
                return false;
            }
            slots[i] = item;
        }
        return true;
    }
    // A collection has no indexer: it is read through its own iterator,
    // which must yield exactly the items its length announced.
    PyRef iterator(PyObject_GetIter(self));
    if (!iterator) return false;
    Py_ssize_t i = 0;
    while (PyObject* item = PyIter_Next(iterator.get())) {
        if (i >= n) {
            Py_DECREF(item);
            PyErr_SetString(PyExc_ValueError, msg::kCollectionModified);
            return false;
        }
        slots[i++] = item;
    }
    if (PyErr_Occurred()) return false;
    if (i != n) {
        PyErr_SetString(PyExc_ValueError, msg::kCollectionModified);
        return false;
    }
    return true;
}

PyObject** slots_of(PyObject* list) { return PySequence_Fast_ITEMS(list); }

// The items of a tuple or list that no later call can change: the tuple
// itself, or a copy of the list.
PyRef frozen_items(PyObject* tuple_or_list) {
    if (PyTuple_CheckExact(tuple_or_list)) return PyRef::borrow(tuple_or_list);
    return PyRef(PyList_AsTuple(tuple_or_list));
}

// A list of the items of `other`, read completely before anything is
// appended: by index for a sized sequence, else by iteration.
PyRef snapshot_of(PyObject* other) {
    if (sized_sequence(other)) {
        const Py_ssize_t size = PySequence_Size(other);
        if (size < 0) return PyRef();
        PyRef list(PyList_New(size));
        if (!list) return PyRef();
        for (Py_ssize_t j = 0; j < size; ++j) {
            PyObject* item = PySequence_GetItem(other, j);
            if (item == nullptr) return PyRef();
            slots_of(list.get())[j] = item;
        }
        return list;
    }
    return PyRef(PySequence_List(other));
}

bool append_value(const ListShape& s, PyObject* self, PyObject* value) {
    VariantArg v;
    if (!convert(s, value, &v)) return false;
    s.add.get<AddFn>()(handle_of(self), &v);
    return !PyErr_Occurred();
}

bool ensure_capacity(const ListShape& s, PyObject* self, Py_ssize_t n) {
    if (!s.ensure_capacity.present()) return true;
    if (!check_count(n)) return false;
    s.ensure_capacity.get<CountFn>()(handle_of(self), static_cast<std::int32_t>(n));
    return !PyErr_Occurred();
}

bool append_all(const ListShape& s, PyObject* self, PyObject* items) {
    const Py_ssize_t n = PySequence_Fast_GET_SIZE(items);
    for (Py_ssize_t j = 0; j < n; ++j) {
        PyRef item = PyRef::borrow(PySequence_Fast_GET_ITEM(items, j));
        if (!append_value(s, self, item.get())) return false;
    }
    return true;
}

bool extend_items(const ListShape& s, PyObject* self, PyObject* other, bool backed) {
    if (PyTuple_CheckExact(other) || PyList_CheckExact(other)) {
        PyRef items = frozen_items(other);
        if (!items) return false;
        if (!ensure_capacity(s, self, PyTuple_GET_SIZE(items.get()))) return false;
        return append_all(s, self, items.get());
    }
    if (sized_sequence(other)) {
        if (backed || other == self) {
            // A .NET-backed argument (the list itself, say) is read whole
            // first: appending must not change what is still to be read.
            PyRef items = snapshot_of(other);
            if (!items) return false;
            if (!ensure_capacity(s, self, PyList_GET_SIZE(items.get()))) return false;
            return append_all(s, self, items.get());
        }
        const Py_ssize_t size = PySequence_Size(other);
        if (size < 0) return false;
        if (!ensure_capacity(s, self, size)) return false;
        for (Py_ssize_t j = 0; j < size; ++j) {
            PyRef item(PySequence_GetItem(other, j));
            if (!item || !append_value(s, self, item.get())) return false;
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
        PyRef items(PySequence_List(iterator.get()));
        return items && append_all(s, self, items.get());
    }
    while (PyObject* next = PyIter_Next(iterator.get())) {
        PyRef item(next);
        if (!append_value(s, self, item.get())) return false;
    }
    return !PyErr_Occurred();
}

// The integer form of a subscript, adjusted to the length; false with an
// exception.
bool subscript_index(PyObject* key, Py_ssize_t length, Py_ssize_t& index) {
    index = PyNumber_AsSsize_t(key, PyExc_IndexError);
    if (index == -1 && PyErr_Occurred()) return false;
    if (index < 0) index += length;
    return true;
}

bool unpack_slice(PyObject* key, Py_ssize_t length, Py_ssize_t& start, Py_ssize_t& step,
                  Py_ssize_t& count) {
    Py_ssize_t stop = 0;
    if (compat::slice_unpack(key, &start, &stop, &step) < 0) return false;
    count = compat::slice_adjust(length, &start, &stop, step);
    return true;
}

}  // namespace

bool dotnet_backed(PyObject* object, VariantArg* arg) {
    int kind = kClrRefObject;
    if (fn_is_this_module_clr_instance(object, &kind)) {
        *arg = {kind, clr_handle(object)};
        return true;
    }
    *arg = {kClrRefObject, nullptr};
    return fn_conv_py_obj_to_clr_gen_not_null_handle(object, arg);
}

Py_ssize_t length(const ListShape& s, PyObject* self) {
    const std::int32_t n = s.length.get<LengthFn>()(handle_of(self));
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
    const Py_ssize_t n = length(s, self);
    if (n < 0) return nullptr;
    if (PyTuple_CheckExact(other) || PyList_CheckExact(other)) {
        PyRef items = frozen_items(other);
        if (!items) return nullptr;
        const Py_ssize_t m = PyTuple_GET_SIZE(items.get());
        PyRef result(PyList_New(n + m));
        if (!result || !own_items(s, self, n, slots_of(result.get()))) return nullptr;
        for (Py_ssize_t j = 0; j < m; ++j) {
            PyObject* item = PyTuple_GET_ITEM(items.get(), j);
            Py_INCREF(item);
            slots_of(result.get())[n + j] = item;
        }
        return result.release();
    }
    if (sized_sequence(other)) {
        const Py_ssize_t size = PySequence_Size(other);
        if (size < 0) return nullptr;
        PyRef result(PyList_New(n + size));
        if (!result || !own_items(s, self, n, slots_of(result.get()))) return nullptr;
        for (Py_ssize_t j = 0; j < size; ++j) {
            PyObject* item = PySequence_GetItem(other, j);
            if (item == nullptr) return nullptr;
            slots_of(result.get())[n + j] = item;
        }
        return result.release();
    }
    if (!PyShlObject_HasIter(other)) {
        PyErr_SetString(PyExc_ValueError, msg::kIterableOrSequence);
        return nullptr;
    }
    PyRef result(PyList_New(n));
    if (!result || !own_items(s, self, n, slots_of(result.get()))) return nullptr;
    PyRef iterator(PyObject_GetIter(other));
    if (!iterator) {
        if (!PyErr_Occurred()) PyErr_SetString(PyExc_ValueError, msg::kMustBeIterable);
        return nullptr;
    }
    while (PyObject* next = PyIter_Next(iterator.get())) {
        PyRef item(next);
        if (PyList_Append(result.get(), item.get()) < 0) return nullptr;
    }
    if (PyErr_Occurred()) return nullptr;
    return result.release();
}

PyObject* repeat(const ListShape& s, PyObject* self, Py_ssize_t count) {
    if (count < 0) count = 0;
    const Py_ssize_t n = length(s, self);
    if (n < 0) return nullptr;
    if (n > 0 && count > kMaxListSize / n) return PyErr_NoMemory();
    const Py_ssize_t total = n * count;
    PyRef result(PyList_New(total));
    if (!result) return nullptr;
    if (total == 0) return result.release();
    PyObject** slots = slots_of(result.get());
    if (!own_items(s, self, n, slots)) return nullptr;
    for (Py_ssize_t k = n; k < total; ++k) {
        PyObject* item = slots[k % n];
        Py_INCREF(item);
        slots[k] = item;
    }
    return result.release();
}

PyObject* copy(const ListShape& s, PyObject* self) { return repeat(s, self, 1); }

PyObject* item(const ListShape& s, PyObject* self, Py_ssize_t index) {
    if (!check_index(index)) return nullptr;
    PyObject* out = nullptr;
    const std::int32_t status =
        s.get_item.get<GetItemFn>()(handle_of(self), static_cast<std::int32_t>(index), &out);
    if (PyErr_Occurred() || status != 0) {
        Py_XDECREF(out);
        if (PyErr_Occurred()) return nullptr;
        if (status == 2)
            PyErr_SetString(PyExc_IndexError, msg::kListIndexOutOfRange);
        else
            raise_status(s.get_item, status);
        return nullptr;
    }
    if (out == nullptr) PyErr_Format(PyExc_RuntimeError, msg::kNullResult, s.get_item.name);
    return out;
}

int assign_item(const ListShape& s, PyObject* self, Py_ssize_t index, PyObject* value) {
    if (value == nullptr && s.fixed_size) {
        PyErr_SetString(PyExc_ValueError, msg::kRemovingNotSupported);
        return -1;
    }
    if (!check_index(index)) return -1;
    const auto i = static_cast<std::int32_t>(index);
    std::int32_t status;
    const Delegate* used;
    if (value == nullptr) {
        used = &s.remove_at;
        status = s.remove_at.get<RemoveAtFn>()(handle_of(self), i);
    } else {
        VariantArg v;
        if (!convert(s, value, &v)) return -1;
        used = &s.set_item;
        status = s.set_item.get<SetItemFn>()(handle_of(self), i, &v);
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
    VariantArg v;
    if (!convert(s, value, &v)) return -1;
    const std::int32_t found = s.contains.get<ValueFn>()(handle_of(self), &v);
    if (PyErr_Occurred()) return -1;
    return found != 0 ? 1 : 0;
}

PyObject* extend(const ListShape& s, PyObject* self, PyObject* other) {
    VariantArg arg;
    const bool backed = dotnet_backed(other, &arg);
    if (backed && s.inplace_concat.present()) {
        const std::int32_t done = s.inplace_concat.get<ValueFn>()(handle_of(self), &arg);
        if (PyErr_Occurred()) return nullptr;
        if (done == 1) Py_RETURN_NONE;
    }
    if (!extend_items(s, self, other, backed)) return nullptr;
    if (PyErr_Occurred()) return nullptr;
    Py_RETURN_NONE;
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
    if (n > 0 && count > kMaxListSize / n) return PyErr_NoMemory();
    s.inplace_repeat.get<CountFn>()(handle_of(self), static_cast<std::int32_t>(count));
    if (PyErr_Occurred()) return nullptr;
    Py_INCREF(self);
    return self;
}

PyObject* subscript(const ListShape& s, PyObject* self, PyObject* key) {
    const Py_ssize_t n = length(s, self);
    if (n < 0) return nullptr;
    if (PyIndex_Check(key)) {
        Py_ssize_t index;
        if (!subscript_index(key, n, index)) return nullptr;
        return item(s, self, index);
    }
    if (!PySlice_Check(key)) {
        PyErr_Format(PyExc_TypeError, msg::kListIndices, Py_TYPE(key)->tp_name);
        return nullptr;
    }
    Py_ssize_t start, step, count;
    if (!unpack_slice(key, n, start, step, count)) return nullptr;
    if (count < 1) return PyList_New(0);
    PyRef result(PyList_New(count));
    if (!result) return nullptr;
    const auto get = s.get_item_nocheck.get<GetItemNoCheckFn>();
    for (Py_ssize_t j = 0; j < count; ++j) {
        PyObject* got = get(handle_of(self), static_cast<std::int32_t>(start + j * step));
        if (PyErr_Occurred()) {
            Py_XDECREF(got);
            return nullptr;
        }
        if (got == nullptr) {
            PyErr_Format(PyExc_RuntimeError, msg::kNullResult, s.get_item_nocheck.name);
            return nullptr;
        }
        slots_of(result.get())[j] = got;
    }
    return result.release();
}

namespace {

int remove_slice(const ListShape& s, PyObject* self, Py_ssize_t start, Py_ssize_t step,
                 Py_ssize_t count) {
    if (s.fixed_size) {
        PyErr_SetString(PyExc_ValueError, msg::kRemovingNotSupported);
        return -1;
    }
    // The same items, highest index first.
    if (step > 0) {
        start += (count - 1) * step;
        step = -step;
    }
    if (s.removal == RemovalForm::kLowestForContiguous && step == -1) start = start - count + 1;
    if (start < 0) start = 0;
    s.mp_remove_items.get<MpRemoveItemsFn>()(handle_of(self), static_cast<std::int32_t>(start),
                                             static_cast<std::int32_t>(count),
                                             narrow_step(step, count));
    return PyErr_Occurred() ? -1 : 0;
}

bool set_nocheck(const ListShape& s, PyObject* self, Py_ssize_t index, PyObject* value) {
    VariantArg v;
    if (!convert(s, value, &v)) return false;
    s.set_item_nocheck.get<SetItemNoCheckFn>()(handle_of(self), static_cast<std::int32_t>(index),
                                               &v);
    return !PyErr_Occurred();
}

bool size_matches(Py_ssize_t size, Py_ssize_t count) {
    if (size == count) return true;
    PyErr_Format(PyExc_ValueError, msg::kSliceSizeMismatch, size, count);
    return false;
}

}  // namespace

int assign_subscript(const ListShape& s, PyObject* self, PyObject* key, PyObject* value) {
    const Py_ssize_t n = length(s, self);
    if (n < 0) return -1;
    if (PyIndex_Check(key)) {
        Py_ssize_t index;
        if (!subscript_index(key, n, index)) return -1;
        return assign_item(s, self, index, value);
    }
    if (!PySlice_Check(key)) {
        PyErr_Format(PyExc_TypeError, msg::kListIndices, Py_TYPE(key)->tp_name);
        return -1;
    }
    Py_ssize_t start, step, count;
    if (!unpack_slice(key, n, start, step, count)) return -1;
    if (value == nullptr) return remove_slice(s, self, start, step, count);

    if (PyTuple_CheckExact(value) || PyList_CheckExact(value)) {
        PyRef items = frozen_items(value);
        if (!items) return -1;
        if (!size_matches(PyTuple_GET_SIZE(items.get()), count)) return -1;
        for (Py_ssize_t j = 0; j < count; ++j)
            if (!set_nocheck(s, self, start + j * step, PyTuple_GET_ITEM(items.get(), j)))
                return -1;
        return 0;
    }
    if (sized_sequence(value)) {
        const Py_ssize_t size = PySequence_Size(value);
        if (size < 0) return -1;
        if (!size_matches(size, count)) return -1;
        VariantArg source;
        if (dotnet_backed(value, &source)) {
            const std::int32_t done = s.mp_set_items.get<MpSetItemsFn>()(
                handle_of(self), &source, static_cast<std::int32_t>(start),
                static_cast<std::int32_t>(size), narrow_step(step, size));
            if (PyErr_Occurred()) return -1;
            if (done == 1) return 0;
        }
        // Read whole before writing: the source may be this very collection.
        PyRef items = snapshot_of(value);
        if (!items) return -1;
        if (!size_matches(PyList_GET_SIZE(items.get()), count)) return -1;
        for (Py_ssize_t j = 0; j < count; ++j)
            if (!set_nocheck(s, self, start + j * step, PyList_GET_ITEM(items.get(), j))) return -1;
        return 0;
    }
    PyErr_SetString(PyExc_TypeError, msg::kAssignIterable);
    return -1;
}

PyObject* append(const ListShape& s, PyObject* self, PyObject* value) {
    if (!append_value(s, self, value)) return nullptr;
    Py_RETURN_NONE;
}

PyObject* insert(const ListShape& s, PyObject* self, PyObject* args) {
    Py_ssize_t index = 0;
    PyObject* value = nullptr;
    VariantArg v{kClrRefObject, nullptr};
    if (!PyArg_ParseTuple(args, "nO:insert", &index, &value) || !convert(s, value, &v))
        return nullptr;
    if (!check_index(index)) return nullptr;
    s.insert.get<SetItemNoCheckFn>()(handle_of(self), static_cast<std::int32_t>(index), &v);
    if (PyErr_Occurred()) return nullptr;
    Py_RETURN_NONE;
}

PyObject* remove(const ListShape& s, PyObject* self, PyObject* value) {
    VariantArg v;
    if (!convert(s, value, &v)) return nullptr;
    const std::int32_t removed = s.remove.get<ValueFn>()(handle_of(self), &v);
    if (PyErr_Occurred()) return nullptr;
    if (removed == 0) {
        PyErr_SetString(PyExc_ValueError, msg::kRemoveNotInList);
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* pop(const ListShape& s, PyObject* self, PyObject* args) {
    const Py_ssize_t given = PyTuple_GET_SIZE(args);
    if (fn_check_args_count_out_of_range(given, "pop", 0, 1)) return nullptr;
    Py_ssize_t index = 0;
    std::int32_t has_index = 0;
    // None means no index: the last item goes, as list.pop() does.
    if (given == 1 && PyTuple_GET_ITEM(args, 0) != Py_None) {
        if (!fn_conv_py_optional_to_ssize_t(args, &index)) return nullptr;
        has_index = 1;
    }
    if (!check_index(index)) return nullptr;
    PyObject* out = nullptr;
    const std::int32_t status = s.pop.get<PopFn>()(handle_of(self), has_index,
                                                   static_cast<std::int32_t>(index), &out);
    if (PyErr_Occurred() || status != 0) {
        Py_XDECREF(out);
        if (PyErr_Occurred()) return nullptr;
        if (status == 1)
            PyErr_SetString(PyExc_IndexError, msg::kPopFromEmpty);
        else if (status == 2)
            PyErr_SetString(PyExc_IndexError, msg::kPopIndexOutOfRange);
        else
            raise_status(s.pop, status);
        return nullptr;
    }
    if (out == nullptr) PyErr_Format(PyExc_RuntimeError, msg::kNullResult, s.pop.name);
    return out;
}

PyObject* clear(const ListShape& s, PyObject* self) {
    s.clear.get<VoidFn>()(handle_of(self));
    if (PyErr_Occurred()) return nullptr;
    Py_RETURN_NONE;
}

PyObject* reverse(const ListShape& s, PyObject* self) {
    s.reverse.get<VoidFn>()(handle_of(self));
    if (PyErr_Occurred()) return nullptr;
    Py_RETURN_NONE;
}

PyObject* sort(const ListShape& s, PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* const kKeywords[] = {"key", "reverse", nullptr};
    PyObject* key = Py_None;
    int reversed = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|Op:sort", const_cast<char**>(kKeywords), &key,
                                     &reversed))
        return nullptr;
    if (key != Py_None) {
        PyErr_SetString(PyExc_ValueError, msg::kSortKeyUnsupported);
        return nullptr;
    }
    s.sort.get<SortFn>()(handle_of(self), reversed != 0 ? 1 : 0);
    if (PyErr_Occurred()) return nullptr;
    Py_RETURN_NONE;
}

PyObject* index(const ListShape& s, PyObject* self, PyObject* args) {
    PyObject* value = nullptr;
    VariantArg v{kClrRefObject, nullptr};
    Py_ssize_t start = 0, stop = 0;
    if (!PyArg_ParseTuple(args, "O|nn:index", &value, &start, &stop) || !convert(s, value, &v))
        return nullptr;
    if (!check_index(start) || !check_index(stop)) return nullptr;
    const Py_ssize_t given = PyTuple_GET_SIZE(args);
    const std::int32_t found = s.index_by.get<IndexByFn>()(
        handle_of(self), given >= 2 ? 1 : 0, static_cast<std::int32_t>(start), given == 3 ? 1 : 0,
        static_cast<std::int32_t>(stop), &v);
    if (PyErr_Occurred()) return nullptr;
    if (found < 0) {
        PyErr_SetString(PyExc_ValueError, msg::kValueNotInList);
        return nullptr;
    }
    return PyLong_FromLong(found);
}

PyObject* count(const ListShape& s, PyObject* self, PyObject* value) {
    VariantArg v;
    if (!convert(s, value, &v)) return nullptr;
    const std::int32_t n = s.count_of.get<ValueFn>()(handle_of(self), &v);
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
                               PyMappingMethods* mapping) {
    PyTypeObject type = clr_wrapper_type(name, false, tp_new, methods);
    type.tp_iter = bndPye_bltp_iterable_iter;
    type.tp_getset = getset;
    type.tp_as_sequence = sequence;
    type.tp_as_mapping = mapping;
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
