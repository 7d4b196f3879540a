// Entry points of the stand-in interop assembly "BndInterop.Korvex.Html".
//
// Each translation unit registers its static methods by (class, method)
// name; the runtime resolves bindings through kxs_assembly_lookup.
#pragma once

#include <cstddef>

#include "clr_entries.h"

namespace kxs::assembly {

void register_entry(const char* class_name, const char* method_name, void* function);

// One entry point of a table of them.
struct EntryRow {
    const char* method_name;
    void* function;
};

struct Registrar {
    Registrar(const char* class_name, const char* method_name, void* function) {
        register_entry(class_name, method_name, function);
    }
    // The entry points of one class, as a table.
    Registrar(const char* class_name, const EntryRow* rows, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            register_entry(class_name, rows[i].method_name, rows[i].function);
    }
};

// A generated type: its .NET definition and its entry points, as rows.
struct TypeRow {
    const char* class_name;  // the interop class
    const char* type_name;   // the .NET full name
    const char* base;
    const char* const* interfaces;
    std::size_t interface_count;
    bool value_type;
};

// Defines the type, then registers its entry points.
struct TypeRegistrar {
    TypeRegistrar(const TypeRow& type, const EntryRow* rows, std::size_t count);
};

}  // namespace kxs::assembly

#define KXS_CAT2(a, b) a##b
#define KXS_CAT(a, b) KXS_CAT2(a, b)
// Registers `function` as the static method `method_name` of `class_name`:
// the entry point of `place` (clr_entries.h), which it must match exactly.
#define KXS_ENTRY(class_name, method_name, place, function)                           \
    static const ::kxs::assembly::Registrar KXS_CAT(kxs_registrar_, __COUNTER__)(     \
        class_name, method_name, ::korvex::clr_entry<place>(&function))
// The same for a collection delegate over elements of the C forms In and Out.
#define KXS_ELEMENT_ENTRY(class_name, method_name, place, In, Out, function)          \
    static const ::kxs::assembly::Registrar KXS_CAT(kxs_registrar_, __COUNTER__)(     \
        class_name, method_name, ::korvex::element_entry<place, In, Out>(&function))
// The entry point of a test fixture, which only its test's probe calls,
// through the type that the probe declares.
#define KXS_FIXTURE_ENTRY(class_name, method_name, function)                          \
    static const ::kxs::assembly::Registrar KXS_CAT(kxs_registrar_, __COUNTER__)(     \
        class_name, method_name, reinterpret_cast<void*>(&function))
