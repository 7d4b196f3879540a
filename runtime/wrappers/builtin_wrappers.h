// The built-in wrapper types of korvex.html._quibex._interop, which the
// interface sets and foreign-type lists of generated modules name.
#pragma once

#include "wrappers/array_wrappers.h"
#include "wrappers/colbase_wrappers.h"
#include "wrappers/disposable.h"
#include "wrappers/enumerable_wrappers.h"
#include "wrappers/list_wrappers.h"
#include "wrappers/stream_wrapper.h"
