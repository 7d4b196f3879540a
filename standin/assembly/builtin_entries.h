// The "btp_" built-ins of the generated types as data: one row of .NET names
// per type and one shared function per built-in; a type's entry points are
// one-line forwarders (Builtins<Row>::...).
#pragma once

#include "kxs_runtime.h"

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

}  // namespace kxs::cast
