// The argument record that the generic converters fill for generated code.
#pragma once

#include <cstdint>

#include "interop_records.h"
#include "support/py_compat.h"

namespace korvex {

class AssignableAnswers;

// What a generic argument converter (bndPygn_conv_py_to_clr_<kind>_<H>)
// fills: the VariantArg that .NET receives, first, and a temporary object
// the converter made for the call (a one-element tuple standing for a lone
// str where a sequence of strings is expected). `keep` is a new reference,
// released after the call (PyGenericArgBuilder, or the parameter kind of
// generated members); .NET reads `arg` only.
struct PyGenericArg {
    VariantArg arg;
    PyObject* keep;
};

// The data of a generic parameter in generated code (ArgKind::quiet and
// ArgKind::refusal read it): its converter's rule with the answers of the
// call, which refuses without raising (1 converted, 0 refused, -1 failed
// with an exception set), and the text of that refusal. `argument` is the
// converter's own description.
struct GenericRule {
    int (*quiet)(PyObject* object, PyGenericArg* cell, const void* argument,
                 AssignableAnswers& answers);
    PyObject* (*refusal)(PyObject* object, const void* argument);
    const void* argument;
};

// Scope-bound holder of one PyGenericArg.
class PyGenericArgBuilder {
public:
    PyGenericArgBuilder() : arg_{{0, nullptr}, nullptr} {}
    PyGenericArgBuilder(const PyGenericArgBuilder&) = delete;
    PyGenericArgBuilder& operator=(const PyGenericArgBuilder&) = delete;
    ~PyGenericArgBuilder() { Py_XDECREF(arg_.keep); }

    PyGenericArg* get() { return &arg_; }
    const VariantArg* get_info() const { return &arg_.arg; }

private:
    PyGenericArg arg_;
};

}  // namespace korvex
