// Records that cross the boundary between the module and .NET.
//
// Plain C layouts shared by both sides of the entry-point contract. Python
// objects appear as opaque pointers: this header does not depend on Python.
#pragma once

#include <cstdint>

namespace korvex {

// A .NET-bound argument whose kind says what `value` holds.
struct VariantArg {
    std::int32_t kind;
    void* value;
};

// Kinds of the handle form and of the argument form of interfaces and collections.
enum VariantHandleKind : std::int32_t {
    kVariantRefObject = 0,
    kVariantValueObject = 1,
    kVariantPyObject = 2,    // a list, iterable or file object passed as itself
    kVariantPySequence = 3,  // another sequence, read through the sequence callbacks
};

// A view of a Python str's own storage; length -1 stands for None.
struct PyStringArg {
    std::int32_t length;
    std::int32_t char_size;  // 1, 2 or 4
    const void* data;
};

// A view of a bytes-like object; length -1 stands for None.
struct PyBytesArg {
    std::int32_t owns_buffer;
    std::int32_t length;
    void* data;
};

// Out-record of an interface-typed result.
struct PyObjectOutArg {
    void* handle;
    std::int64_t type_id;
};

// Out-record of collection and object-typed results.
struct PyCollectionArg {
    std::int32_t kind;
    void* value;
    std::int64_t type_id;
};

}  // namespace korvex
