#include "support/gathered_items.h"

namespace korvex {

GatheredItems::~GatheredItems() {
    for (Py_ssize_t i = 0; i < size_; ++i) Py_DECREF(items_[i]);
    if (items_ != inline_) PyMem_Free(items_);
}

bool GatheredItems::grow(Py_ssize_t at_least) {
    constexpr Py_ssize_t kMost = PY_SSIZE_T_MAX / static_cast<Py_ssize_t>(sizeof(PyObject*));
    Py_ssize_t capacity = capacity_ <= kMost / 2 ? capacity_ * 2 : kMost;
    if (capacity < at_least) capacity = at_least;
    if (capacity > kMost) {
        PyErr_NoMemory();
        return false;
    }
    auto** items = static_cast<PyObject**>(
        PyMem_Malloc(static_cast<std::size_t>(capacity) * sizeof(PyObject*)));
    if (items == nullptr) {
        PyErr_NoMemory();
        return false;
    }
    for (Py_ssize_t i = 0; i < size_; ++i) items[i] = items_[i];
    if (items_ != inline_) PyMem_Free(items_);
    items_ = items;
    capacity_ = capacity;
    return true;
}

PyObject* GatheredItems::into_list() {
    PyObject* made = PyList_New(size_);
    if (made == nullptr) return nullptr;
    for (Py_ssize_t i = 0; i < size_; ++i) PyList_SET_ITEM(made, i, items_[i]);
    size_ = 0;
    return made;
}

PyObject* GatheredItems::into_tuple() {
    PyObject* made = PyTuple_New(size_);
    if (made == nullptr) return nullptr;
    for (Py_ssize_t i = 0; i < size_; ++i) PyTuple_SET_ITEM(made, i, items_[i]);
    size_ = 0;
    return made;
}

}  // namespace korvex
