// Giving a .NET handle back to .NET.
#pragma once

#include "support/py_compat.h"

namespace korvex {

enum class HandleForm : bool { kReference, kValue };

// Releases `handle` (.NET "FreeInstance", for either form; nothing for null)
// without disturbing the caller's state: an exception pending before the
// release stays pending, and a failure of the release itself, which no
// caller could handle, is reported as unraisable in `context`'s name (null:
// none) and cleared. Deallocators and every error path that drops a handle
// release through here.
void release_handle(void* handle, HandleForm form, PyObject* context);

// Releases a handle that an object gave up for a new one (a repeated
// __init__), as release_handle does, once no call is in progress on any
// thread (host::CallInProgress): until then a call may still use it. What
// waits is released at the end of the last call in progress; a replaced
// handle that cannot be kept for later (no memory) stays held rather than
// released under a call.
void release_replaced_handle(void* handle, HandleForm form, PyObject* context);

}  // namespace korvex
