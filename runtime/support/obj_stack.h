// A scope-bound holder of N owned references.
//
// Slots are filled through operator[]; operator++ counts one more slot as
// handed over (from the front). At destruction every slot not handed over is
// released.
#pragma once

#include <cstddef>

#include "support/py_compat.h"

template <std::size_t N>
class PyTrPyObjStack {
public:
    PyTrPyObjStack() = default;
    PyTrPyObjStack(const PyTrPyObjStack&) = delete;
    PyTrPyObjStack& operator=(const PyTrPyObjStack&) = delete;
    ~PyTrPyObjStack() {
        for (std::size_t i = handed_over_; i < N; ++i) Py_XDECREF(slots_[i]);
    }

    PyObject*& operator[](std::size_t i) { return slots_[i]; }
    PyTrPyObjStack& operator++() {
        if (handed_over_ < N) ++handed_over_;
        return *this;
    }
    PyObject** get_buffer() { return slots_; }
    std::size_t handed_over() const { return handed_over_; }

private:
    PyObject* slots_[N] = {};
    std::size_t handed_over_ = 0;
};
