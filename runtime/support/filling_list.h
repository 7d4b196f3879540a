// A list made at its final size and filled in place, out of Python code's
// reach until its last item is in.
//
// Reading the items (a call into .NET, a sequence's __getitem__, an
// iterator's __next__) can run Python code, and Python code can reach every
// container the collector tracks (gc.get_referrers, gc.get_objects): a list
// it found with empty slots could be read or emptied under the filling. So
// the list is taken off the collector's lists as soon as it is made, before
// any item is read, and put back once every slot holds its item. Making it
// first means a list that cannot be made fails with MemoryError before any
// item is read. A failure part-way releases it with its empty slots, which
// a list's deallocation allows.
//
// Where the final size is not known in advance (an iterated operand), the
// items are gathered first instead (support/gathered_items.h).
#pragma once

#include "support/py_compat.h"

namespace korvex {

class FillingList {
public:
    FillingList() = default;
    FillingList(const FillingList&) = delete;
    FillingList& operator=(const FillingList&) = delete;
    ~FillingList() { Py_XDECREF(list_); }

    // Makes the list for `items` items, each `copies` times over (a count
    // below 1 makes an empty list, and the items taken are let go of): the
    // copies of item i stand at i, i + items, i + 2 * items, ... False with
    // MemoryError when the list would be longer than a list can be, or
    // cannot be made.
    bool make(Py_ssize_t items, Py_ssize_t copies = 1);

    // Takes over `item`, a new reference, as the next item (null: a failure
    // that set an exception, passed on); false with an exception. An item
    // beyond those the list was made for is refused (SystemError).
    bool take(PyObject* item) {
        if (item == nullptr) return false;
        if (taken_ >= items_) return uneven(item);
        PyObject** slots = reinterpret_cast<PyListObject*>(list_)->ob_item;
        const Py_ssize_t i = taken_++;
        if (copies_ < 1) {
            Py_DECREF(item);
            return true;
        }
        slots[i] = item;
        for (Py_ssize_t r = 1; r < copies_; ++r) {
            Py_INCREF(item);
            slots[r * items_ + i] = item;
        }
        return true;
    }
    // Keeps a reference of its own to `item` as the next item.
    bool add(PyObject* item) {
        Py_INCREF(item);
        return take(item);
    }
    Py_ssize_t taken() const { return taken_; }

    // The list, handed over and within the collector's reach again; null
    // with SystemError when fewer items were taken than it was made for.
    PyObject* finished();

private:
    // Lets go of `item` (null allowed) and raises SystemError: the list was
    // given more or fewer items than it was made for.
    bool uneven(PyObject* item);

    PyObject* list_ = nullptr;
    Py_ssize_t items_ = 0;
    Py_ssize_t copies_ = 1;
    Py_ssize_t taken_ = 0;
};

}  // namespace korvex
