// The one rule by which a parameter of a wrapped .NET type takes a Python
// object: None as a null reference, then a wrapper of the parameter's own
// type, then (interfaces) a wrapper whose type lists it among its additional
// interfaces, then any other wrapper of a .NET object that .NET's
// "btp_IsAssignable" accepts. What else a parameter takes (lists, sequences,
// file objects) and its refusal message are the caller's.
#pragma once

#include <cstdint>

#include "interop_records.h"
#include "object/cast_builtins.h"
#include "object/host_proxy.h"
#include "support/py_compat.h"

namespace korvex {

enum class WrappedShape : std::uint8_t {
    kClass,      // the own type and its subtypes; .NET is asked with a reference handle
    kInterface,  // exactly the own type, then markers; .NET is asked with a VariantArg
    kValue,      // exactly the own type (a value handle), no None; asked as interfaces
};

struct WrappedParam {
    PyTypeObject* type;     // the own wrapper type; null: none (only .NET is asked)
    HostProxy& (*proxy)();
    bool (*invalidate)();   // the proxy's validity check: true with its error set
    int is_assignable;      // position of "btp_IsAssignable" in the proxy's binding order
    WrappedShape shape;
};

enum class Wrapped {
    kConverted,   // `out` holds the kind and the handle
    kFailed,      // an exception is set (validity check, or .NET raised)
    kRefused,     // a wrapper that .NET does not find assignable
    kNotAWrapper  // no wrapper of a .NET object (nor None, where None is taken)
};

Wrapped convert_wrapped(const WrappedParam& param, PyObject* object, VariantArg* out);

// The parameter of a built-in wrapper type, from its cast description.
WrappedParam wrapped_param(const CastSpec& spec);

}  // namespace korvex
