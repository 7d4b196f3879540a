// The "btp_" built-ins of the generated types as data: one row of .NET names
// per type and one shared function per built-in; a type's entry points are
// one-line forwarders (Builtins<Row>::...).
#pragma once

#include <cstdint>

#include "interop_records.h"

namespace kxs::cast {

struct Names {
    const char* class_name;  // the interop class
    const char* type_name;   // the .NET type the built-ins cast to
};

int builtin_type_of(const Names& n, void** out);
int builtin_cast_to(const Names& n, const korvex::VariantArg* source, void** out);
int builtin_cast_as(const Names& n, const korvex::VariantArg* source, void** out);
int builtin_cast_as(const Names& n, void* source, void** out);
int builtin_is_assignable(const Names& n, const korvex::VariantArg* source);
int builtin_is_assignable(const Names& n, void* source);
int builtin_reinterpret(const Names& n, void* object, void** out);
int builtin_cast_from(const Names& n, void* self, void* type, void** out);

template <const Names& N>
struct Builtins {
    static int type_of(void** out) { return builtin_type_of(N, out); }
    static int cast_to(const korvex::VariantArg* source, void** out) {
        return builtin_cast_to(N, source, out);
    }
    static int cast_as_variant(const korvex::VariantArg* source, void** out) {
        return builtin_cast_as(N, source, out);
    }
    static int cast_as_handle(void* source, void** out) { return builtin_cast_as(N, source, out); }
    static int is_assignable_variant(const korvex::VariantArg* source) {
        return builtin_is_assignable(N, source);
    }
    static int is_assignable_handle(void* source) { return builtin_is_assignable(N, source); }
    static int reinterpret(void* object, void** out) { return builtin_reinterpret(N, object, out); }
    static int cast_from(void* self, void* type, void** out) {
        return builtin_cast_from(N, self, type, out);
    }
};

// The built-ins of an enumeration whose values are of C type V: its type,
// casts of boxed values, and boxing.
int enum_type_of(const Names& n, const char* method, void** out);
template <typename V>
int enum_cast_to(const Names& n, const korvex::VariantArg* source, V* out);
template <typename V>
int enum_reinterpret(const Names& n, void* object, V* out);
template <typename V>
int enum_box(const Names& n, V value, void** out);
template <typename V>
int enum_cast_as(const Names& n, void* object, V* out);
int enum_is_assignable(const Names& n, void* object);

template <const Names& N, typename V>
struct EnumBuiltins {
    static int type_of(void** out) { return enum_type_of(N, "btp_TypeOf", out); }
    static int cast_to(const korvex::VariantArg* source, V* out) { return enum_cast_to(N, source, out); }
    static int reinterpret(void* object, V* out) { return enum_reinterpret(N, object, out); }
    static int box(V value, void** out) { return enum_box(N, value, out); }
    static int cast_as(void* object, V* out) { return enum_cast_as(N, object, out); }
    static int is_assignable(void* object) { return enum_is_assignable(N, object); }
    static int get_type(V, void** out) { return enum_type_of(N, "btp_GetType", out); }
};

}  // namespace kxs::cast
