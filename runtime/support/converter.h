// An "O&" argument converter: 1 with the record at `out` filled, 0 with an
// exception set. Every converter of the module is called as this type.
#pragma once

#include <type_traits>

#include "support/py_compat.h"

namespace korvex {

using Converter = int (*)(PyObject* object, void* out);

namespace detail {

// The record type of a converter that takes its own (never defined).
template <typename T>
T* record_of(int (*)(PyObject*, T*));

// Casts the cell back to the record type of `Fn` and calls it.
template <auto Fn>
int converter_thunk(PyObject* object, void* out) {
    return Fn(object, static_cast<decltype(record_of(Fn))>(out));
}

template <auto Fn>
constexpr Converter converter_for() {
    if constexpr (std::is_same_v<decltype(Fn), Converter>) {
        return Fn;
    } else {
        return &converter_thunk<Fn>;
    }
}

}  // namespace detail

// The Converter of `Fn`, a converter that takes its own record type
// (int (*)(PyObject*, T*)): a thunk of exactly the Converter type that calls
// `Fn`, or `Fn` itself when it has that type already. A table stores this,
// never a cast of `Fn`, since a call through a pointer of another type than
// the function's is undefined.
template <auto Fn>
inline constexpr Converter as_converter = detail::converter_for<Fn>();

}  // namespace korvex
