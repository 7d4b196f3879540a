#include "wrappers/fast_list.h"

#include <cstddef>
#include <cstring>

#include "support/messages.h"

namespace korvex {
namespace {

// A list with a slot still empty.
struct Filling {
    PyObject** items;
    PyObject* list;
    Py_ssize_t empty;  // slots not filled yet
};

// The lists being filled, the latest last, whichever thread made them: .NET
// calls back on the thread that called into it, with the interpreter lock
// held, so one thread may fill a list that another made; and lists made
// while another one is filled (nested, or filled by turns) stack up. Every
// access is made under that lock. A few records fit inline; beyond them the
// records move to a block of their own, given back when the last list is
// filled. Nothing here is ever read by Python code, nor written while it
// runs.
//
// A list dropped unfilled through the decrement callback takes its record
// with it. One dropped another way leaves its record behind until a fast
// list is made in its memory (its list object or its item array), which
// takes the old record away: the record that a store finds by its item
// array is always that of the live list being filled with that array.
struct Fillings {
    static constexpr std::size_t kInline = 4;
    Filling inline_records[kInline] = {};
    Filling* block = nullptr;
    std::size_t count = 0;
    std::size_t capacity = kInline;

    Filling* records() { return block != nullptr ? block : inline_records; }

    bool push(const Filling& record) {
        if (count == capacity) {
            if (capacity > PY_SSIZE_T_MAX / 2 / sizeof(Filling)) return false;
            const std::size_t grown = capacity * 2;
            auto* moved = static_cast<Filling*>(PyMem_RawMalloc(grown * sizeof(Filling)));
            if (moved == nullptr) return false;
            std::memcpy(moved, records(), count * sizeof(Filling));
            PyMem_RawFree(block);
            block = moved;
            capacity = grown;
        }
        records()[count++] = record;
        return true;
    }

    void remove(std::size_t i) {
        Filling* at = records();
        std::memmove(at + i, at + i + 1, (count - i - 1) * sizeof(Filling));
        if (--count == 0 && block != nullptr) {
            PyMem_RawFree(block);
            block = nullptr;
            capacity = kInline;
        }
    }
};

Fillings fillings;

// The slot array .NET is given for a list of no slots: it stores nothing.
PyObject* no_slots[1] = {nullptr};

}  // namespace

PyObject** make_fast_list(Py_ssize_t count, PyObject** list) {
    *list = nullptr;
    if (count < 0) {
        PyErr_Format(PyExc_ValueError, msg::kNegativeListSize, count);
        return nullptr;
    }
    PyObject* made = PyList_New(count);
    if (made == nullptr) return nullptr;
    if (count == 0) {
        *list = made;
        return no_slots;
    }
    PyObject** items = PySequence_Fast_ITEMS(made);
    // A record of this item array or this list is that of a list dropped
    // unfilled other than through the decrement callback: its memory is this
    // list's now.
    for (std::size_t i = fillings.count; i-- > 0;) {
        const Filling& old = fillings.records()[i];
        if (old.items == items || old.list == made) fillings.remove(i);
    }
    if (!fillings.push({items, made, count})) {
        Py_DECREF(made);
        PyErr_NoMemory();
        return nullptr;
    }
    PyObject_GC_UnTrack(made);
    *list = made;
    return items;
}

void store_fast_item(PyObject** items, std::int32_t index, PyObject* item) {
    PyObject** slot = items + index;
    const bool fills = *slot == nullptr && item != nullptr;
    *slot = item;
    if (!fills) return;
    Filling* at = fillings.records();
    for (std::size_t i = fillings.count; i-- > 0;) {
        if (at[i].items != items) continue;
        if (--at[i].empty == 0) {
            PyObject* done = at[i].list;
            fillings.remove(i);
            PyObject_GC_Track(done);
        }
        return;
    }
}

void forget_fast_list(PyObject* list) {
    for (std::size_t i = fillings.count; i-- > 0;) {
        if (fillings.records()[i].list == list) {
            fillings.remove(i);
            return;
        }
    }
}

}  // namespace korvex
