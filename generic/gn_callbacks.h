// The callbacks through which .NET reads (and, for String, IRule and Stream
// elements, changes) a Python list, another Python sequence or a Python
// iterator passed for one of its arrays, lists or enumerables; one table of
// each shape per element type, in the 42-entry table m_all_py_generic_callbacks.
//
//   list      get_item, set_item, add, insert, remove, contains, index_of
//             (read-only element types: get_item alone)
//   sequence  get_item, contains, index_of (read-only: get_item alone)
//   iterator  iter_next
//
// `Out` is the element's .NET form that the reads fill (a PyStringArg, a
// handle, a VariantArg, a number or a velpaint record) with `Convert`, the
// element's own "O&" converter. `V` is the form of the value that .NET
// stores or looks for in the full tables, made a Python object by `Take`
// (a new reference): the str itself for String (the callback takes the
// reference over in every outcome), the wrapped object for IRule and Stream.
//
// The container is borrowed. The sequence reads and the iterator step hand
// .NET a new reference to the item in `*item`, which .NET releases through
// the decrement object callback once it no longer reads the element made
// from it. The list read hands out the element alone: it refers to the item
// as the list holds it, and an item that its own conversion dropped from
// the list is held for the call in progress (marshal/call_held.h). Statuses: 0 success, -2 an index
// out of range (IndexError pending), -1 another error; remove and contains
// 1 found, 0 absent; index_of the index, -1 absent, -2 error; iter_next 0
// item, 1 end, 2 error. A failure status leaves exactly one exception
// pending, a success or "absent" status none.
#pragma once

#include <cstdint>

#include "callback_entries.h"
#include "object/clr_object.h"
#include "support/identifiers.h"
#include "support/messages.h"
#include "support/py_compat.h"
#include "support/py_ref.h"
#include "marshal/scalar_convert.h"
#include "wrappers/collection_callbacks.h"

namespace korvex::generic::callbacks {

using I32 = std::int32_t;

// The value forms of the full tables (a null .NET string arrives as null).
inline PyObject* take_string(PyObject* value) {
    return value != nullptr ? value : compat::none_ref();
}
template <PyObject* (*Convert)(const PyObjectOutArg&)>
PyObject* take_outarg(const PyObjectOutArg* value) {
    return Convert(*value);
}
PyObject* take_stream(const PyCollectionArg* value);

inline I32 index_error_or(I32 other) {
    return PyErr_ExceptionMatches(PyExc_IndexError) ? -2 : other;
}

// ---- lists ----------------------------------------------------------------

template <typename Out, int (*Convert)(PyObject*, Out*)>
I32 list_get_item(PyObject* list, I32 index, Out* out) {
    // No counting from the end.
    return korvex::read_list_item(list, index, [out](PyObject* item) { return Convert(item, out) != 0; });
}

template <typename V, PyObject* (*Take)(V)>
I32 list_set_item(PyObject* list, I32 index, V value) {
    PyObject* object = Take(value);
    if (object == nullptr) return -1;
    // The list takes the reference, also when the index is refused.
    if (PyList_SetItem(list, index, object) < 0) return index_error_or(-1);
    return 0;
}

template <typename V, PyObject* (*Take)(V)>
I32 list_add(PyObject* list, V value) {
    PyRef object(Take(value));
    if (!object) return -1;
    return PyList_Append(list, object.get()) < 0 ? -1 : 0;
}

template <typename V, PyObject* (*Take)(V)>
I32 list_insert(PyObject* list, I32 index, V value) {
    PyRef object(Take(value));
    if (!object) return -1;
    return PyList_Insert(list, index, object.get()) < 0 ? index_error_or(-1) : 0;
}

// list.remove on the value: 1 done, 0 ValueError (cleared), -1.
inline I32 call_list_remove(PyObject* list, PyObject* object) {
    PyRef result(PyObject_CallMethodObjArgs(list, PyBndIdList_Remove, object, nullptr));
    if (result) return 1;
    if (!PyErr_ExceptionMatches(PyExc_ValueError)) return -1;
    PyErr_Clear();
    return 0;
}

template <typename V, PyObject* (*Take)(V)>
I32 list_remove(PyObject* list, V value) {
    PyRef object(Take(value));
    if (!object) return -1;
    return call_list_remove(list, object.get());
}

template <typename V, PyObject* (*Take)(V)>
I32 list_contains(PyObject* list, V value) {
    PyRef object(Take(value));
    if (!object) return -1;
    return korvex::list_holds(list, object.get());
}

template <typename V, PyObject* (*Take)(V)>
I32 list_index_of(PyObject* list, V value) {
    PyObject* object = Take(value);
    if (object == nullptr) return -2;
    return korvex::list_position(list, object);
}

// ---- other sequences --------------------------------------------------------

template <typename Out, int (*Convert)(PyObject*, Out*)>
I32 seq_get_item(PyObject* sequence, I32 index, PyObject** item, Out* out) {
    *item = nullptr;
    PyObject* found = PySequence_GetItem(sequence, index);
    if (found == nullptr) {
        if (PyErr_Occurred()) return index_error_or(-1);
        // A sequence that gave no item and no exception still fails with one.
        PyErr_SetString(PyExc_IndexError, msg::kItemIsNull);
        return -1;
    }
    if (!Convert(found, out)) {
        Py_DECREF(found);
        return -1;
    }
    *item = found;
    return 0;
}

template <typename V, PyObject* (*Take)(V)>
I32 seq_contains(PyObject* sequence, V value) {
    PyRef object(Take(value));
    if (!object) return -1;
    return korvex::sequence_holds(sequence, object.get());
}

template <typename V, PyObject* (*Take)(V)>
I32 seq_index_of(PyObject* sequence, V value) {
    PyRef object(Take(value));
    if (!object) return -2;
    return korvex::sequence_position(sequence, object.get());
}

// ---- iterators --------------------------------------------------------------

template <typename Out, int (*Convert)(PyObject*, Out*)>
I32 iter_next(PyObject* iterator, PyObject** item, Out* out) {
    *item = nullptr;
    PyObject* next = korvex::step_iterator(iterator);
    if (PyErr_Occurred()) {
        Py_XDECREF(next);
        return 2;
    }
    if (next == nullptr) return 1;
    if (!Convert(next, out)) {
        Py_DECREF(next);
        return 2;
    }
    *item = next;
    return 0;
}

}  // namespace korvex::generic::callbacks
