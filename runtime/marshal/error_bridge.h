// Errors across the boundary, both ways.
//
// .NET reports its exceptions through on_clr_exception, which sets a Python
// RuntimeError; callers decide success by whether an exception is pending.
// When a callback from .NET fails, .NET takes the pending Python exception
// as text through fn_catch_and_clear_py_error.
#pragma once

#include "interop_records.h"
#include "support/py_compat.h"

extern "C" {
// Takes over both texts (new references; either may be null). A fatal
// exception left by a text's making stays pending in place of the error.
void on_clr_exception(PyObject* first, PyObject* second);
// 0 with a new str in *kept and its view in *text; -1 when nothing was
// pending or no text could be made. Leaves no exception pending.
int fn_catch_and_clear_py_error(PyObject** kept, korvex::PyStringArg* text);
}
