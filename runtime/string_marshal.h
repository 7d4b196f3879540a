// Strings and bytes across the boundary: views of Python strings handed to
// .NET, and the builder callbacks through which .NET makes Python strings,
// native UTF-16 strings and bytearrays.
#pragma once

#include <cstdint>

#include "interop_records.h"
#include "py_compat.h"

using korvex::PyStringArg;

// Fills `out` with a view of the str's own storage (no type check);
// 1, or 0 with an exception set.
int fn_conv_py_string_to_clr_string_value(PyObject* str, PyStringArg* out);

// Decodes UTF-16LE code units into a new str (a leading U+FEFF is kept).
PyObject* fn_conv_clr_string_to_py_string_value(const char* data, Py_ssize_t length);

// Builder callbacks handed to .NET at start-up.
extern "C" {
PyObject* fn_conv_clr_string_to_py_string(const char16_t* data, std::int32_t length);
PyObject* fn_conv_clr_string_to_py_unraisable(const char16_t* data, std::int32_t length);
void* fn_create_u16_buffer(const char16_t* data, std::int32_t length);
PyObject* fn_conv_clr_bytes_to_py_bytes(const void* data, std::int32_t length);
}
