// Binding of .NET static methods by name, shared by the bridge services and
// every host proxy.
#pragma once

#include <cstddef>
#include <string>

namespace korvex::host {

// The one text of a failed binding.
std::string missing_method_error_message(const char* assembly, const char* type_name,
                                         const char* method_name, int error_code);

// One entry of a binding order: the .NET method bound into `slot`.
struct DelegateBinding {
    const char* method_name;
    std::size_t slot;
};

// Binds the methods in the given order, stopping at the first that cannot be
// bound; its message goes to `error` and the later slots stay untouched.
// False when a binding failed (also when the host is not started).
bool bind_delegates(const char* assembly, const char* type_name, const DelegateBinding* bindings,
                    std::size_t count, void** slots, std::string& error);

}  // namespace korvex::host
