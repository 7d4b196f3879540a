// The wrapping step: a .NET handle becomes an instance of the most specific
// Python type registered for it (the registry finds the type, the wrapper
// object takes the handle).
#pragma once

#include <cstdint>

#include "support/py_compat.h"

extern "C" {
// Entry [0] of the write callback table: wraps as the most specific type.
PyObject* fn_write_py_tpo(void* handle, std::int64_t type_id);
// The type-object callback: 1 wrapped, 0 no registered type, -1 error.
int fn_try_write_py_tpo(void* handle, std::int64_t type_id, PyObject** out);
}
