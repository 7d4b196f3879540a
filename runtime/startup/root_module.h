// Initialisation of the module tree.
#pragma once

#include "support/py_compat.h"

extern PyModuleDef bndPy_mlds_C56BC385_html;
// The function table of korvex.html (its definition is generated).
extern PyMethodDef bndPy_mlmd_C56BC385_html[];

// Creates korvex.html with its child modules and their types; a new
// reference, or null with an exception set.
PyObject* bndPy_mlit_C56BC385_html();

// Creates korvex.html._quibex._generic (defined by the generic wrappers); a
// new reference, or null with ImportError set.
PyObject* bndPygn_mlit_FFFFFFFF_generic_wrappers();

// Creates korvex.html._quibex with _interop and _generic and adds it to the
// module; a new reference to _quibex, or null with an exception set.
PyObject* bndPye_mlit_FFFFFFFF_common_wrappers(PyObject* module);
