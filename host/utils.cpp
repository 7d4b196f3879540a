#include "utils.h"

#include <exception>

#include "host_environment.h"

namespace korvex::host {

std::string missing_method_error_message(const char* assembly, const char* type_name,
                                         const char* method_name, int error_code) {
    std::string text = "While initializing the host for the '";
    text += type_name;
    text += " (Assembly=";
    text += assembly;
    text += ")' type, an error occurred - Method '";
    text += method_name;
    text += "' not found (error=";
    text += std::to_string(error_code);
    text += ")";
    return text;
}

bool bind_delegates(const char* assembly, const char* type_name, const DelegateBinding* bindings,
                    std::size_t count, void** slots, std::string& error) {
    const HostEnvironment* host = nullptr;
    try {
        host = &HostEnvironment::instance();
    } catch (const std::exception&) {
        host = nullptr;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const int rc = host != nullptr
                           ? host->try_create_delegate(assembly, type_name,
                                                       bindings[i].method_name,
                                                       &slots[bindings[i].slot])
                           : -1;
        if (rc != 0) {
            error = missing_method_error_message(assembly, type_name, bindings[i].method_name, rc);
            return false;
        }
    }
    return true;
}

}  // namespace korvex::host
