// An "O&" argument converter: 1 with the record at `out` filled, 0 with an
// exception set. Every converter of the module has this type once cast.
#pragma once

#include "support/py_compat.h"

namespace korvex {

using Converter = int (*)(PyObject* object, void* out);

}  // namespace korvex
