#include "support/keyword_binding.h"

#include "support/py_ref.h"

namespace korvex {

bool KeywordBinding::bind(PyObject* kwargs) {
    if (kwargs == nullptr) return true;
    const Py_ssize_t count = PyDict_Size(kwargs);
    if (count == 0) return true;
    if (!names_.reserve(count) || !values_.reserve(count)) return false;
    Py_ssize_t pos = 0;
    PyObject *name, *value;
    // Nothing runs between the reads: the room is reserved, so no add fails.
    while (PyDict_Next(kwargs, &pos, &name, &value)) {
        names_.add(name);
        values_.add(value);
    }
    return true;
}

PyObject* keyword_dictionary(PyObject* const* names, PyObject* const* values, Py_ssize_t count) {
    PyRef dict(PyDict_New());
    if (!dict) return nullptr;
    for (Py_ssize_t i = 0; i < count; ++i) {
        // An entry that the collector could see tracks the dictionary: it is
        // taken out again before the next name's hash runs.
        const int set = PyDict_SetItem(dict.get(), names[i], values[i]);
        PyObject_GC_UnTrack(dict.get());
        if (set < 0) return nullptr;
    }
    return dict.release();
}

}  // namespace korvex
