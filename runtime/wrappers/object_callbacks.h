// The object callbacks through which .NET keeps Python objects alive:
// None, increment and decrement of a reference.
#pragma once

#include "callback_entries.h"
#include "support/py_compat.h"

extern "C" {
PyObject* fn_get_py_none();
void fn_xinc_ref(PyObject* object);
void fn_xdec_ref(PyObject* object);
}

extern void* m_py_obj_api_callbacks[korvex::kObjApiEntryCount];
