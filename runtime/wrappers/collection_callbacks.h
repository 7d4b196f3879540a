// The callback tables through which .NET drives Python iterators, lists and
// other sequences (static tables 3 to 7: tpo, iter, ucol, olist, oseq).
//
// Conventions shared by every entry:
// - the container argument is borrowed from the caller;
// - an item that .NET passes in (a value to add, insert, set, remove or
//   look for) is a new reference that the callback takes over in every
//   outcome;
// - the iterator step hands out its item as a new reference in the `item`
//   out-argument, which .NET releases through the decrement object callback
//   once it no longer reads the value that refers to it;
// - the list and sequence item reads hand out the value alone: it refers to
//   the item as the list holds it, and an item that nothing else holds (a
//   sequence's item made on the fly, a list item that its own conversion
//   dropped from the list) is held for the call in progress
//   (marshal/call_held.h);
// - a failure status leaves exactly one Python exception pending, a
//   success status none.
#pragma once

#include <cstdint>

#include "callback_entries.h"
#include "interop_records.h"
#include "support/py_compat.h"

using korvex::VariantArg;

namespace korvex {
// The next item of what .NET steps as an iterator, as PyIter_Next gives it;
// an object that is not an iterator (it has no tp_iternext) fails with
// TypeError instead of being stepped.
PyObject* step_iterator(PyObject* iterator);

// What a read of item `index` of a list does with the reference it took
// (taken over) once the value is filled: 0, or -1 with an exception.
std::int32_t list_read_done(PyObject* list, std::int32_t index, PyObject* item);

// The read of item `index` of a list, static and generic: `convert(item)`
// fills the value (false with an exception). The item is held while it
// converts, since the conversion may run Python code that drops it from the
// list. 0; -2 an index out of range (IndexError pending); -1 another error.
template <typename Convert>
std::int32_t read_list_item(PyObject* list, std::int32_t index, Convert&& convert) {
    PyObject* item = PyList_GetItem(list, index);
    if (item == nullptr) return PyErr_ExceptionMatches(PyExc_IndexError) ? -2 : -1;
    Py_INCREF(item);
    if (!convert(item)) {
        Py_DECREF(item);
        return -1;
    }
    return list_read_done(list, index, item);
}

// The searches of the list and sequence tables, static and generic. The
// object looked for is borrowed, bar list_position, which takes it over
// and releases it before it reads the answer.
// index(object) on the list: 1 found, 0 absent (ValueError cleared), -1.
std::int32_t list_holds(PyObject* list, PyObject* object);
// index(object) on the list: the index, -1 absent, -2 error; an answer
// below 0 or beyond INT32 is OverflowError.
std::int32_t list_position(PyObject* list, PyObject* object);
// Equality with each item, the length read before every step: 1, 0, -1.
std::int32_t sequence_holds(PyObject* sequence, PyObject* object);
// The index of the first equal item, -1 absent, -2 error.
std::int32_t sequence_position(PyObject* sequence, PyObject* object);
}  // namespace korvex

extern void* m_py_tpo_api_callbacks[korvex::kTpoEntryCount];
extern void* m_py_iter_callbacks[korvex::kIterEntryCount];
extern void* m_py_ucol_callbacks[korvex::kUcolEntryCount];
extern void* m_py_olist_callbacks[korvex::kOlistEntryCount];
extern void* m_py_oseq_callbacks[korvex::kOseqEntryCount];

extern "C" {

// Iterator table. 0 an item, 1 the end, 2 error (an object that is not an
// iterator included: TypeError, as next() raises it).
std::int32_t fn_clbk_iter_next(PyObject* iterator, PyObject** item, VariantArg* value);

// Collection table.
std::int32_t fn_clbk_ucol_list_length(PyObject* list);
Py_ssize_t fn_clbk_ucol_list_longlength(PyObject* list);
// pop(index): 0, -2 with IndexError pending, -1 other error.
std::int32_t fn_clbk_ucol_remove_at(PyObject* object, std::int32_t index);
std::int32_t fn_clbk_ucol_clear(PyObject* object);
std::int32_t fn_clbk_ucol_sequence_length(PyObject* sequence);
Py_ssize_t fn_clbk_ucol_sequence_longlength(PyObject* sequence);
// iter(object) as a new reference; null with an exception pending.
PyObject* fn_clbk_ucol_get_enumerator(PyObject* object);
std::int32_t fn_clbk_ucol_object_length(PyObject* object);
// A new list of `count` empty slots (into *list, owned by .NET) and the
// address of its item array; null, with *list null and an exception
// pending, when it cannot be made.
PyObject** fn_clbk_ucol_create_fast_list(std::int32_t count, PyObject** list);
PyObject** fn_clbk_ucol_create_fast_longlist(Py_ssize_t count, PyObject** list);
// The UTF-16 code units of a str: 1, with the bytes object that holds them
// in *holder (released by .NET), 0 with an exception pending.
std::int32_t fn_clbk_ucol_get_unicode_bytes(PyObject* str, PyObject** holder,
                                            std::int32_t* count, const std::uint16_t** units);

// List table; positions 0 to 3 need a list (or subclass).
std::int32_t fn_clbk_olist_get_item(PyObject* list, std::int32_t index, VariantArg* value);
std::int32_t fn_clbk_olist_set_item(PyObject* list, std::int32_t index, PyObject* item);
// The list's length after the append, -1 error.
std::int32_t fn_clbk_olist_add(PyObject* list, PyObject* item);
std::int32_t fn_clbk_olist_insert(PyObject* list, std::int32_t index, PyObject* item);
// 0 removed; -1 error, the item's absence (ValueError) included.
std::int32_t fn_clbk_olist_remove(PyObject* list, PyObject* item);
// 1 present, 0 absent, -1 error.
std::int32_t fn_clbk_olist_contains(PyObject* list, PyObject* item);
// The index, -1 absent, -2 error.
std::int32_t fn_clbk_olist_index_of(PyObject* list, PyObject* item);
// Stores `item` (taken over) into slot `index` of a list made by the fast
// list entries; no check, no release of what the slot held.
void fn_clbk_olist_set_fast_item(PyObject** items, std::int32_t index, PyObject* item);
// New wrappers that own the handle; null with an exception (the handle is
// released then).
PyObject* fn_clbk_olist_write_clr_ilist(void* handle);
PyObject* fn_clbk_olist_write_clr_arrlist(void* handle);
PyObject* fn_clbk_olist_write_clr_array(void* handle);

// Sequence table.
std::int32_t fn_clbk_oseq_get_item(PyObject* sequence, std::int32_t index, VariantArg* value);
std::int32_t fn_clbk_oseq_contains(PyObject* sequence, PyObject* item);
std::int32_t fn_clbk_oseq_index_of(PyObject* sequence, PyObject* item);

}  // extern "C"
