// The folders of the PyInstaller hooks shipped beside the module.
#pragma once

#include "support/py_compat.h"

// [D/<folder>, D/<names[0]>/<folder>, ...] with D the folder of the module
// made from `definition`; a new list, or null with an exception set.
PyObject* fn_get_pyinstaller_hook_dirs(PyModuleDef* definition, const char* const* names,
                                       int count, const char* folder);
