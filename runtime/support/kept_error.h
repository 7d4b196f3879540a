// An exception kept aside while code that must not disturb it runs.
#pragma once

#include "support/py_compat.h"

namespace korvex {

// Takes the pending exception (if any) aside for the scope's life and makes
// it pending again at the end. What the scope itself raised and left set is
// reported first as unraisable in `context`'s name (null: none), as CPython
// reports an exception that a deallocator cannot pass on, and cleared.
class KeptError {
public:
    explicit KeptError(PyObject* context) : context_(context) {
        compat::fetch_normalized(&type_, &value_, &traceback_);
    }
    ~KeptError() {
        if (PyErr_Occurred()) PyErr_WriteUnraisable(context_);
        compat::restore(type_, value_, traceback_);
    }
    KeptError(const KeptError&) = delete;
    KeptError& operator=(const KeptError&) = delete;

private:
    PyObject* context_;
    PyObject* type_ = nullptr;
    PyObject* value_ = nullptr;
    PyObject* traceback_ = nullptr;
};

}  // namespace korvex
