// korvex.html._quibex._interop: the runtime's built-in wrapper types.
#pragma once

#include "support/py_compat.h"

extern PyModuleDef bndPye_mlds_FFFFFF_interop_wrappers;

// Creates the module and adds, in order, _IDisposableWrapper, _IterWrapper,
// _IterableWrapper, _IColWrapper, _IListWrapper, _RoColBaseWrapper,
// _ColBaseWrapper, _ArrayWrapper, _ArrListWrapper, _ShlBufferView and
// _StreamWrapper, each readied and (but _ShlBufferView) marked; a new
// reference, or null with ImportError set.
PyObject* bndPye_mlit_FFFFFFFF_interop_wrappers();
