#include "support/gathered_items.h"

#include <new>

namespace korvex {

GatheredItems::~GatheredItems() {
    for (PyObject* item : items_) Py_DECREF(item);
}

bool GatheredItems::reserve(Py_ssize_t count) {
    try {
        items_.reserve(static_cast<std::size_t>(count));
    } catch (const std::exception&) {  // bad_alloc, length_error
        PyErr_NoMemory();
        return false;
    }
    return true;
}

bool GatheredItems::take(PyObject* item) {
    if (item == nullptr) return false;
    try {
        items_.push_back(item);
    } catch (const std::bad_alloc&) {
        Py_DECREF(item);
        PyErr_NoMemory();
        return false;
    }
    return true;
}

PyObject* GatheredItems::list(Py_ssize_t copies) const {
    const Py_ssize_t n = size();
    PyObject* made = PyList_New(n * copies);
    if (made == nullptr) return nullptr;
    // Item by item: no items, no loop, however many copies.
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject* item = items_[static_cast<std::size_t>(i)];
        for (Py_ssize_t r = 0; r < copies; ++r) {
            Py_INCREF(item);
            PyList_SET_ITEM(made, r * n + i, item);
        }
    }
    return made;
}

PyObject* GatheredItems::tuple() const {
    const Py_ssize_t n = size();
    PyObject* made = PyTuple_New(n);
    if (made == nullptr) return nullptr;
    for (Py_ssize_t i = 0; i < n; ++i) {
        PyObject* item = items_[static_cast<std::size_t>(i)];
        Py_INCREF(item);
        PyTuple_SET_ITEM(made, i, item);
    }
    return made;
}

}  // namespace korvex
