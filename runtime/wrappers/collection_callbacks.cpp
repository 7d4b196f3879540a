// The tpo, iter, ucol, olist and oseq callback tables. .NET calls every entry
// by its position, so the order of each table is part of the contract with
// the interop assembly.
#include "wrappers/collection_callbacks.h"

#include <climits>

#include "wrappers/array_wrappers.h"
#include "wrappers/fast_list.h"
#include "marshal/call_held.h"
#include "callback_entries.h"
#include "object/clr_object.h"
#include "support/identifiers.h"
#include "wrappers/list_wrappers.h"
#include "support/messages.h"
#include "support/py_ref.h"
#include "marshal/scalar_convert.h"
#include "object/wrapping.h"
#include "marshal/variant_convert.h"

using korvex::PyRef;
namespace msg = korvex::msg;

namespace {

// Subclasses of `type` match too. An exception must be pending, as PyErr_ExceptionMatches
// requires; the callers here ask just after a call has failed.
bool pending_is(PyObject* type) { return PyErr_ExceptionMatches(type) != 0; }

// -2 when the pending exception is an IndexError, else -1.
std::int32_t index_error_status() { return pending_is(PyExc_IndexError) ? -2 : -1; }

// A negative length means that the size call failed, so its exception stays pending and -1 goes
// on. 2147483648, one past INT32_MAX, becomes OverflowError and -1 instead of wrapping to a
// negative number.
std::int32_t int32_length(Py_ssize_t length) {
    if (length < 0) return -1;
    if (length > INT32_MAX) {
        PyErr_Format(PyExc_OverflowError, msg::kLengthOutOfInt32, length);
        return -1;
    }
    return static_cast<std::int32_t>(length);
}

// Fills `value` from `item` (a reference of the caller's, taken over): 0,
// or -1 with the item released and the conversion's TypeError pending.
std::int32_t converted(PyObject* item, VariantArg* value) {
    if (!fn_conv_py_variant_to_clr_variant(item, value)) {
        Py_DECREF(item);
        return -1;
    }
    return 0;
}

// The item at `i` of a sequence for a search: a new reference, or null with
// an exception (IndexError "item is null" when the sequence gave none).
PyRef search_item(PyObject* sequence, Py_ssize_t i) {
    PyRef item(PySequence_GetItem(sequence, i));
    if (!item && !PyErr_Occurred()) PyErr_SetString(PyExc_IndexError, msg::kItemIsNull);
    return item;
}

}  // namespace

// PyIter_Next steps the object without checking that it can be stepped, so the test comes first. A
// null result means either the end or an error; the caller tells them apart with PyErr_Occurred.
PyObject* korvex::step_iterator(PyObject* iterator) {
    if (!PyIter_Check(iterator)) {
        PyErr_Format(PyExc_TypeError, msg::kNotAnIterator, Py_TYPE(iterator)->tp_name);
        return nullptr;
    }
    return PyIter_Next(iterator);
}

// The size is tested before the slot is read, because the conversion may have shrunk the list:
// with index 2 and 2 items left, 2 < 2 is false and the item is lent. The slot is compared by
// identity, so an item that was replaced is lent as well.
std::int32_t korvex::list_read_done(PyObject* list, std::int32_t index, PyObject* item) {
    // The value refers to the item as the list holds it; one that its own
    // conversion dropped from the list is held for the call.
    if (index < PyList_GET_SIZE(list) && PyList_GET_ITEM(list, index) == item) {
        Py_DECREF(item);
        return 0;
    }
    return lend_for_call(item);
}

// The search is a method call, so an override in a list subclass decides. ValueError is how the
// method reports absence; it is cleared so that 0 leaves nothing pending.
std::int32_t korvex::list_holds(PyObject* list, PyObject* object) {
    PyRef result(PyObject_CallMethodObjArgs(list, PyBndIdList_Index, object, nullptr));
    if (result) return 1;
    if (pending_is(PyExc_ValueError)) {
        PyErr_Clear();
        return 0;
    }
    return -1;
}

// Index and status share the return value, so an answer that would read as a status has to be
// refused: 3 returns 3, an answer of -1 raises ValueError and returns -2, and 2147483648 raises
// OverflowError and returns -2.
std::int32_t korvex::list_position(PyObject* list, PyObject* object) {
    PyRef owned(object);
    PyRef result(PyObject_CallMethodObjArgs(list, PyBndIdList_Index, object, nullptr));
    owned.reset();
    if (!result) {
        if (!pending_is(PyExc_ValueError)) return -2;
        PyErr_Clear();
        return -1;
    }
    Py_ssize_t index = 0;
    if (!fn_conv_py_obj_to_ssize_t(result.get(), &index)) return -2;
    if (index < INT32_MIN || index > INT32_MAX) {
        PyErr_Format(PyExc_OverflowError, msg::kIndexOutOfInt32, index);
        return -2;
    }
    // No list answers a negative index: -2 and -1 would read as statuses.
    if (index < 0) {
        PyErr_Format(PyExc_ValueError, msg::kNegativeIndexAnswer, index);
        return -2;
    }
    return static_cast<std::int32_t>(index);
}

std::int32_t korvex::sequence_holds(PyObject* sequence, PyObject* object) {
    for (Py_ssize_t i = 0;; ++i) {
        // The length is read again before every step: the comparison may
        // run Python code that shrinks the sequence.
        const Py_ssize_t length = PySequence_Size(sequence);
        if (length < 0) return -1;
        if (i >= length) return 0;
        PyRef candidate = search_item(sequence, i);
        if (!candidate) return -1;
        // An identical object counts as equal without a call to __eq__, so a NaN is found when
        // that same object is sought. `candidate` keeps the item alive while the comparison runs.
        const int equal = PyObject_RichCompareBool(candidate.get(), object, Py_EQ);
        if (equal < 0) return -1;
        if (equal == 1) return 1;
    }
}

// Unlike sequence_holds, this reads the length once: items that a comparison appends are not
// searched, and if the sequence shrinks, a failed read past its end returns -2.
std::int32_t korvex::sequence_position(PyObject* sequence, PyObject* object) {
    const Py_ssize_t length = PySequence_Size(sequence);
    if (length < 0) return -2;
    for (Py_ssize_t i = 0; i < length; ++i) {
        PyRef candidate = search_item(sequence, i);
        if (!candidate) return -2;
        const int equal = PyObject_RichCompareBool(candidate.get(), object, Py_EQ);
        if (equal < 0) return -2;
        if (equal == 1) {
            // Checked at the match and not on the length, because a longer sequence can still be
            // searched as long as the position found fits the INT32 answer.
            if (i > INT32_MAX) {
                PyErr_Format(PyExc_OverflowError, msg::kIndexOutOfInt32, i);
                return -2;
            }
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

extern "C" {

std::int32_t fn_clbk_iter_next(PyObject* iterator, PyObject** item, VariantArg* value) {
    *item = nullptr;
    PyObject* next = korvex::step_iterator(iterator);
    // A null `next` is ambiguous, so the error state is read first: a pending exception gives 2,
    // and a null without one is the end.
    if (PyErr_Occurred()) {
        Py_XDECREF(next);
        return 2;
    }
    if (next == nullptr) return 1;
    // `converted` releases the item when it fails, so `*item` is set only afterwards; set earlier,
    // it would hand .NET a reference that has already been given up.
    if (converted(next, value) < 0) return 2;
    *item = next;
    return 0;
}

std::int32_t fn_clbk_ucol_list_length(PyObject* list) { return int32_length(PyList_Size(list)); }

Py_ssize_t fn_clbk_ucol_list_longlength(PyObject* list) { return PyList_Size(list); }

std::int32_t fn_clbk_ucol_remove_at(PyObject* object, std::int32_t index) {
    PyRef position(PyLong_FromLong(index));
    if (!position) return -1;
    // The index goes to the method unchanged, so on a plain list -1 removes the last item. The
    // call returns the removed item as a new reference, which `removed` drops.
    PyRef removed(PyObject_CallMethodObjArgs(object, PyBndIdList_Pop, position.get(), nullptr));
    if (!removed) return index_error_status();
    return 0;
}

std::int32_t fn_clbk_ucol_clear(PyObject* object) {
    PyRef result(PyObject_CallMethodObjArgs(object, PyBndIdList_Clear, nullptr));
    return result ? 0 : -1;
}

std::int32_t fn_clbk_ucol_sequence_length(PyObject* sequence) {
    return int32_length(PySequence_Size(sequence));
}

Py_ssize_t fn_clbk_ucol_sequence_longlength(PyObject* sequence) {
    return PySequence_Size(sequence);
}

PyObject* fn_clbk_ucol_get_enumerator(PyObject* object) {
    // A failed iter() keeps its own exception. The second test covers a null without an exception
    // and a result that cannot be stepped; both become TypeError, so a null answer has an
    // exception with it.
    PyObject* iterator = PyObject_GetIter(object);
    if (iterator == nullptr && PyErr_Occurred()) return nullptr;
    if (iterator == nullptr || !PyIter_Check(iterator)) {
        Py_XDECREF(iterator);
        PyErr_Format(PyExc_TypeError, msg::kNoIterator, Py_TYPE(object)->tp_name);
        return nullptr;
    }
    return iterator;
}

// PyObject_Size also serves mappings such as dict, which PySequence_Size refuses.
std::int32_t fn_clbk_ucol_object_length(PyObject* object) {
    return int32_length(PyObject_Size(object));
}

PyObject** fn_clbk_ucol_create_fast_list(std::int32_t count, PyObject** list) {
    return korvex::make_fast_list(count, list);
}

PyObject** fn_clbk_ucol_create_fast_longlist(Py_ssize_t count, PyObject** list) {
    return korvex::make_fast_list(count, list);
}

std::int32_t fn_clbk_ucol_get_unicode_bytes(PyObject* str, PyObject** holder,
                                            std::int32_t* count, const std::uint16_t** units) {
    *holder = nullptr;
    *count = 0;
    *units = nullptr;
    // The out-arguments are filled only after the checks below have passed, so on 0 .NET finds
    // null and has nothing to release. `units` points into the bytes object and is valid only
    // while `holder` is kept.
    PyRef encoded(fn_encode_utf16_units(str));
    if (!encoded) return 0;
    if (!PyBytes_Check(encoded.get())) {
        PyErr_Format(PyExc_TypeError, msg::kConvertedNotBytes, Py_TYPE(encoded.get())->tp_name);
        return 0;
    }
    const char* data = PyBytes_AsString(encoded.get());
    if (data == nullptr) return 0;
    const Py_ssize_t size = PyBytes_GET_SIZE(encoded.get());
    // The first two bytes are skipped and a unit takes two: 6 bytes give (6 - 2) / 2 = 2 units,
    // starting at data + 2.
    const Py_ssize_t unit_count = size >= 2 ? (size - 2) / 2 : 0;
    if (unit_count > INT32_MAX) {
        PyErr_Format(PyExc_OverflowError, msg::kLengthOutOfInt32, unit_count);
        return 0;
    }
    *count = static_cast<std::int32_t>(unit_count);
    *units = reinterpret_cast<const std::uint16_t*>(data + 2);
    *holder = encoded.release();
    return 1;
}

std::int32_t fn_clbk_olist_get_item(PyObject* list, std::int32_t index, VariantArg* value) {
    return korvex::read_list_item(list, index, [value](PyObject* item) {
        return fn_conv_py_variant_to_clr_variant(item, value) != 0;
    });
}

std::int32_t fn_clbk_olist_set_item(PyObject* list, std::int32_t index, PyObject* item) {
    // PyList_SetItem takes the item over, on failure too.
    if (PyList_SetItem(list, index, item) < 0) return index_error_status();
    return 0;
}

// PyList_Append takes a reference of its own, so `owned` drops the one that .NET gave up. The
// answer is the new length, not the position: appending to 3 items returns 4, and the item sits at
// index 3.
std::int32_t fn_clbk_olist_add(PyObject* list, PyObject* item) {
    PyRef owned(item);
    if (PyList_Append(list, item) < 0) return -1;
    return int32_length(PyList_GET_SIZE(list));
}

// PyList_Insert clamps the index as list.insert does: in a list of 3, index 10 appends and -1
// inserts before the last item, without an error.
std::int32_t fn_clbk_olist_insert(PyObject* list, std::int32_t index, PyObject* item) {
    PyRef owned(item);
    if (PyList_Insert(list, index, item) < 0) return index_error_status();
    return 0;
}

std::int32_t fn_clbk_olist_remove(PyObject* list, PyObject* item) {
    PyRef owned(item);
    PyRef result(PyObject_CallMethodObjArgs(list, PyBndIdList_Remove, item, nullptr));
    return result ? 0 : -1;
}

std::int32_t fn_clbk_olist_contains(PyObject* list, PyObject* item) {
    PyRef owned(item);
    return korvex::list_holds(list, item);
}

// No PyRef here, unlike in the entries around it: list_position takes the item over, and a second
// owner would release it twice.
std::int32_t fn_clbk_olist_index_of(PyObject* list, PyObject* item) {
    return korvex::list_position(list, item);
}

// The caller must keep `index` below the count the list was made with and store to a slot once; a
// second store would leak the first item.
void fn_clbk_olist_set_fast_item(PyObject** items, std::int32_t index, PyObject* item) {
    korvex::store_fast_item(items, index, item);
}

PyObject* fn_clbk_olist_write_clr_ilist(void* handle) {
    return fn_py_clr_type_generic_new(handle, &bndPye_tyds_IListWrapper);
}

PyObject* fn_clbk_olist_write_clr_arrlist(void* handle) {
    return fn_py_clr_type_generic_new(handle, &bndPye_tyds_ArrListWrapper);
}

PyObject* fn_clbk_olist_write_clr_array(void* handle) {
    return fn_py_clr_type_generic_new(handle, &bndPye_tyds_ArrayWrapper);
}

std::int32_t fn_clbk_oseq_get_item(PyObject* sequence, std::int32_t index, VariantArg* value) {
    // PySequence_GetItem adds the length to a negative index when the type has one, so -1 reads
    // the last item of a tuple. The reference it returns is new.
    PyObject* item = PySequence_GetItem(sequence, index);
    if (item == nullptr) {
        if (!PyErr_Occurred()) {
            PyErr_SetString(PyExc_IndexError, msg::kItemIsNull);
            return -1;
        }
        return index_error_status();
    }
    // After a successful conversion the reference is still owned here. It is lent and not dropped,
    // since `value` may refer to an item that nothing else keeps alive.
    if (converted(item, value) < 0) return -1;
    return korvex::lend_for_call(item);
}

std::int32_t fn_clbk_oseq_contains(PyObject* sequence, PyObject* item) {
    PyRef owned(item);
    return korvex::sequence_holds(sequence, item);
}

std::int32_t fn_clbk_oseq_index_of(PyObject* sequence, PyObject* item) {
    PyRef owned(item);
    return korvex::sequence_position(sequence, item);
}

}  // extern "C"

void* m_py_tpo_api_callbacks[korvex::kTpoEntryCount] = {
    korvex::table_entry<korvex::kTpoTryWrite>(&fn_try_write_py_tpo),  // 0
};

void* m_py_iter_callbacks[korvex::kIterEntryCount] = {
    korvex::table_entry<korvex::kIterNext>(&fn_clbk_iter_next),  // 0
};

// Rows land in the order written, whatever constant they name, so a new entry must stand at the
// position its constant holds. A row missing at the end would leave a null pointer in the table.
void* m_py_ucol_callbacks[korvex::kUcolEntryCount] = {
    korvex::table_entry<korvex::kUcolListLength>(&fn_clbk_ucol_list_length),                   // 0
    korvex::table_entry<korvex::kUcolListLongLength>(&fn_clbk_ucol_list_longlength),           // 1
    korvex::table_entry<korvex::kUcolRemoveAt>(&fn_clbk_ucol_remove_at),                       // 2
    korvex::table_entry<korvex::kUcolClear>(&fn_clbk_ucol_clear),                              // 3
    korvex::table_entry<korvex::kUcolSequenceLength>(&fn_clbk_ucol_sequence_length),           // 4
    korvex::table_entry<korvex::kUcolSequenceLongLength>(&fn_clbk_ucol_sequence_longlength),   // 5
    korvex::table_entry<korvex::kUcolGetEnumerator>(&fn_clbk_ucol_get_enumerator),             // 6
    korvex::table_entry<korvex::kUcolObjectLength>(&fn_clbk_ucol_object_length),               // 7
    korvex::table_entry<korvex::kUcolCreateFastList>(&fn_clbk_ucol_create_fast_list),          // 8
    korvex::table_entry<korvex::kUcolCreateFastLongList>(&fn_clbk_ucol_create_fast_longlist),  // 9
    korvex::table_entry<korvex::kUcolGetUnicodeBytes>(&fn_clbk_ucol_get_unicode_bytes),        // 10
};

// Positions 0 to 3 use the PyList functions, which bypass overrides in a subclass; 4 to 6 call the
// list's methods by name and so honour them.
void* m_py_olist_callbacks[korvex::kOlistEntryCount] = {
    korvex::table_entry<korvex::kOlistGetItem>(&fn_clbk_olist_get_item),                  // 0
    korvex::table_entry<korvex::kOlistSetItem>(&fn_clbk_olist_set_item),                  // 1
    korvex::table_entry<korvex::kOlistAdd>(&fn_clbk_olist_add),                           // 2
    korvex::table_entry<korvex::kOlistInsert>(&fn_clbk_olist_insert),                     // 3
    korvex::table_entry<korvex::kOlistRemove>(&fn_clbk_olist_remove),                     // 4
    korvex::table_entry<korvex::kOlistContains>(&fn_clbk_olist_contains),                 // 5
    korvex::table_entry<korvex::kOlistIndexOf>(&fn_clbk_olist_index_of),                  // 6
    korvex::table_entry<korvex::kOlistSetFastItem>(&fn_clbk_olist_set_fast_item),         // 7
    korvex::table_entry<korvex::kOlistWriteIList>(&fn_clbk_olist_write_clr_ilist),        // 8 IList
    korvex::table_entry<korvex::kOlistWriteArrayList>(&fn_clbk_olist_write_clr_arrlist),  // 9 ArrayList
    korvex::table_entry<korvex::kOlistWriteArray>(&fn_clbk_olist_write_clr_array),        // 10 array
};

// These entries read and search; removing and clearing go through the ucol table, whose entries
// call methods by name.
void* m_py_oseq_callbacks[korvex::kOseqEntryCount] = {
    korvex::table_entry<korvex::kOseqGetItem>(&fn_clbk_oseq_get_item),   // 0
    korvex::table_entry<korvex::kOseqContains>(&fn_clbk_oseq_contains),  // 1
    korvex::table_entry<korvex::kOseqIndexOf>(&fn_clbk_oseq_index_of),   // 2
};
