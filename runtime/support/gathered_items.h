// Items gathered for a list or tuple that is made once all of them are here.
//
// Reading items (a sequence's __getitem__, an iterator's __next__, a
// conversion, a call into .NET that calls back) can run Python code, and
// Python code can reach every container the collector tracks
// (gc.get_referrers, gc.get_objects): a list filled by position meanwhile
// could be emptied under the filling, and a tuple read with empty slots. So
// the items wait here, owned, and the container is made after the last of
// them, with no Python code between its creation and its last item.
#pragma once

#include "support/py_compat.h"

namespace korvex {

class GatheredItems {
public:
    GatheredItems() = default;
    GatheredItems(const GatheredItems&) = delete;
    GatheredItems& operator=(const GatheredItems&) = delete;
    ~GatheredItems();

    // Room for `count` items in all; false with MemoryError.
    bool reserve(Py_ssize_t count) { return count <= capacity_ || grow(count); }
    // Takes over `item`, a new reference (null: a failure that set an
    // exception, passed on); false with an exception (MemoryError beyond
    // as many items as a list can hold).
    bool take(PyObject* item) {
        if (item == nullptr) return false;
        if (size_ == capacity_ && !grow(size_ + 1)) {
            Py_DECREF(item);
            return false;
        }
        items_[size_++] = item;
        return true;
    }
    // Keeps a reference of its own to `item`; false with MemoryError.
    bool add(PyObject* item) {
        Py_INCREF(item);
        return take(item);
    }
    Py_ssize_t size() const { return size_; }
    // The items in the order they came, owned here.
    PyObject* const* items() const { return items_; }

    // A new list or a new tuple of the items; null with an exception. The
    // items are handed over to it: none is left here.
    PyObject* into_list();
    PyObject* into_tuple();

private:
    // The few items most calls gather need no allocation of their own.
    static constexpr Py_ssize_t kInline = 16;
    bool grow(Py_ssize_t at_least);

    PyObject* inline_[kInline];
    PyObject** items_ = inline_;
    Py_ssize_t size_ = 0;
    Py_ssize_t capacity_ = kInline;
};

}  // namespace korvex
