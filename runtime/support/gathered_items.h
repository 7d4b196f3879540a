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

#include <vector>

#include "support/py_compat.h"

namespace korvex {

class GatheredItems {
public:
    GatheredItems() = default;
    GatheredItems(const GatheredItems&) = delete;
    GatheredItems& operator=(const GatheredItems&) = delete;
    ~GatheredItems();

    // Room for `count` items in all; false with MemoryError.
    bool reserve(Py_ssize_t count);
    // Takes over `item`, a new reference (null: a failure that set an
    // exception, passed on); false with an exception.
    bool take(PyObject* item);
    // Keeps a reference of its own to `item`; false with MemoryError.
    bool add(PyObject* item) {
        Py_INCREF(item);
        return take(item);
    }
    Py_ssize_t size() const { return static_cast<Py_ssize_t>(items_.size()); }

    // A new list of the items, `copies` times over (the caller checked that
    // the list can be that long); null with an exception.
    PyObject* list(Py_ssize_t copies = 1) const;
    // A new tuple of the items; null with an exception.
    PyObject* tuple() const;

private:
    std::vector<PyObject*> items_;
};

}  // namespace korvex
