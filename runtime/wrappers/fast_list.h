// .NET's fast lists: a list made with empty slots, whose item array .NET
// fills one slot at a time. .NET builds each element before it stores it,
// and an element's writer can run Python code (the GUID writer runs
// uuid.UUID.__init__), so the list is kept out of the collector's reach
// while a slot is empty: no Python code can find it, read a null slot or
// move the item array under .NET. The store that fills its last empty slot
// hands it to the collector; from then on it is an ordinary list.
#pragma once

#include <cstdint>

#include "support/py_compat.h"

namespace korvex {

// A new list of `count` empty slots into `list` (the reference .NET owns):
// the address of its item array (of a static empty array for no slots), or
// null with an exception (ValueError for a negative count, MemoryError).
PyObject** make_fast_list(Py_ssize_t count, PyObject** list);
// Stores `item` (the slot takes the reference over) into slot `index` of a
// fast list's item array, as it is: no bounds check, no release of what the
// slot held, no exception.
void store_fast_item(PyObject** items, std::int32_t index, PyObject* item);
// Before .NET drops its last reference to `list` (an exact list): forgets
// it, when it is a fast list still being filled.
void forget_fast_list(PyObject* list);

}  // namespace korvex
