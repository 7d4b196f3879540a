#include "core_clr_init_exception.h"

#include <cstdint>
#include <cstdio>

namespace korvex::host {

CoreClrInitException::CoreClrInitException(int rc, const char* exe_path, const char* domain_name,
                                           int property_count, const char* const* keys,
                                           const char* const* values) {
    char code[16];
    std::snprintf(code, sizeof(code), "%x", static_cast<std::uint32_t>(rc));
    message_ = "coreclr_initialize failed (0x";
    message_ += code;
    message_ += ") [<APP_DOMAIN_NAME>='";
    message_ += domain_name;
    message_ += "',<HOST_EXE_PATH>='";
    message_ += exe_path;
    message_ += "'";
    for (int i = 0; i < property_count; ++i) {
        message_ += ",<";
        message_ += keys[i];
        message_ += ">='";
        message_ += values[i];
        message_ += "'";
    }
    message_ += "]";
}

}  // namespace korvex::host
