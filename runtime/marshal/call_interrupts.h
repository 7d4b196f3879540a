// Interrupts that cross .NET.
//
// KeyboardInterrupt, SystemExit, MemoryError and RecursionError raised in
// Python code that .NET calls back must reach the module's caller as
// themselves, not as the RuntimeError .NET raises over the failed callback.
// .NET still receives their text, as for any failed callback; the exception
// itself is kept in the frame of the call during which it was taken
// (clr_call.h), the first one of a call only, and when that call returns:
// - if it failed, the kept exception (type, value, traceback) replaces
//   whatever .NET left pending;
// - if .NET swallowed it and the call succeeded, a KeyboardInterrupt is
//   raised again in this thread at its next bytecode, as after a signal;
//   the others are dropped, as .NET chose.
// Nothing is kept past the end of its call, and a call that a callback
// makes keeps its own.
#pragma once

#include "support/py_compat.h"

namespace korvex {

// Keeps the exception (borrowed references, normalised) for the innermost
// call of this thread when it is one that must propagate; a no-op for any
// other exception, outside every call, or when the call keeps one already.
void keep_for_call(PyObject* type, PyObject* value, PyObject* traceback);

// For a callback that cannot pass an exception on: when the pending one must
// propagate, keeps it for the call as above and clears it (true); false,
// leaving it pending, for any other.
bool keep_pending_for_call();

}  // namespace korvex
