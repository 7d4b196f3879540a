#include "support/filling_list.h"

#include "support/messages.h"

namespace korvex {

bool FillingList::make(Py_ssize_t items, Py_ssize_t copies) {
    constexpr Py_ssize_t kMost = PY_SSIZE_T_MAX / static_cast<Py_ssize_t>(sizeof(PyObject*));
    if (copies < 1) copies = 0;
    if (items > 0 && copies > kMost / items) {
        PyErr_NoMemory();
        return false;
    }
    PyObject* made = PyList_New(items * copies);
    if (made == nullptr) return false;
    // Untracked before any item is read; the collector finds it again once
    // its last slot is filled.
    PyObject_GC_UnTrack(made);
    Py_XDECREF(list_);
    list_ = made;
    items_ = items;
    copies_ = copies;
    taken_ = 0;
    return true;
}

bool FillingList::uneven(PyObject* item) {
    Py_XDECREF(item);
    PyErr_Format(PyExc_SystemError, msg::kListFilledUnevenly, items_, taken_ + (item ? 1 : 0));
    return false;
}

PyObject* FillingList::finished() {
    if (list_ == nullptr || taken_ != items_) {
        uneven(nullptr);
        return nullptr;
    }
    PyObject* made = list_;
    list_ = nullptr;
    PyObject_GC_Track(made);
    return made;
}

}  // namespace korvex
