// Named hooks of the cast built-ins: what a type's _cast_from, _cast_to, ...
// does where the shared body of object/cast_builtins.h does not hold.
//
// A hook here is a CastBuiltinFn; a description names it for one built-in
// of a type ("hooks": {"_cast_from": "conversion"}) and the generated method
// table calls it through korvex::cast_builtin<kCasts, &hook>.
#pragma once

#include "object/cast_builtins.h"

namespace korvex::hooks {

// "conversion" (_cast_from): the type declares a conversion operator; binds
// "btp_CastFrom". The argument is a .NET Type (through the reflection
// sibling, else TypeError); .NET converts the instance to it, and the status
// with the converted object, as the most specific wrapper of its run-time
// type, becomes the cast result.
PyObject* cast_from_conversion(const CastSpec& spec, PyObject* self, PyObject* arg);

}  // namespace korvex::hooks
