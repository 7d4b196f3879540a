// The built-in wrapper types of korvex.html._quibex._interop, which the
// interface sets and foreign-type lists of generated modules name.
#pragma once

#include "array_wrappers.h"
#include "colbase_wrappers.h"
#include "disposable.h"
#include "enumerable_wrappers.h"
#include "list_wrappers.h"
#include "stream_wrapper.h"
