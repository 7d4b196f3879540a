// The keyword arguments of one call, bound once before any Python code of
// the call runs.
//
// A call handed its keywords as a dictionary (a constructor's __init__, a
// method on builds without the vector call, a built-in that takes keywords)
// cannot rely on that dictionary while Python code runs: the interpreter may
// hand over the caller's own one (f(**d) before 3.9), and every dictionary
// the collector tracks is found through gc.get_referrers and can be emptied
// or given other keys. So the names and values are read here first, each
// with a reference of its own, into storage that Python code cannot reach,
// and every later step of the call reads them from here.
#pragma once

#include "support/gathered_items.h"
#include "support/py_compat.h"

namespace korvex {

class KeywordBinding {
public:
    KeywordBinding() = default;
    KeywordBinding(const KeywordBinding&) = delete;
    KeywordBinding& operator=(const KeywordBinding&) = delete;

    // Reads every entry of `kwargs` (null: none); runs no Python code.
    // False with MemoryError.
    bool bind(PyObject* kwargs);

    Py_ssize_t size() const { return values_.size(); }
    PyObject* const* names() const { return names_.items(); }
    PyObject* const* values() const { return values_.items(); }

private:
    GatheredItems names_;
    GatheredItems values_;
};

// A new dictionary of `count` names and their values, for the interpreter's
// parse: the collector never tracks it, since the hash of a name of a str
// subclass runs Python code as it is entered. Null with an exception.
PyObject* keyword_dictionary(PyObject* const* names, PyObject* const* values, Py_ssize_t count);

}  // namespace korvex
