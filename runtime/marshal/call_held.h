// Items that callbacks lend .NET for the call in progress.
//
// A read callback hands .NET a value that refers into a Python object (a
// string view, the object itself) without handing over a reference: the
// item must outlive the read. An item that nothing else holds (one that a
// sequence made on the fly, or one that its own conversion dropped from its
// list) is held in the frame of the innermost call of this thread
// (clr_call.h) and released when that call returns, after its frame was
// left and before an interrupt kept for it is restored.
#pragma once

#include "support/py_compat.h"

namespace korvex {

// Lends `item` (a reference of the caller's, taken over in every outcome)
// for the innermost call: 0 once it is held there. Outside every call an
// item that another holder keeps alive is released at once (0); one that
// only this reference holds cannot be kept: RuntimeError, -1. MemoryError,
// -1, when the record cannot grow.
int lend_for_call(PyObject* item);

}  // namespace korvex
