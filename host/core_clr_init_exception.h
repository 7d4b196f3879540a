// The application domain could not be created.
#pragma once

#include <exception>
#include <string>

namespace korvex::host {

class CoreClrInitException : public std::exception {
public:
    CoreClrInitException(int rc, const char* exe_path, const char* domain_name, int property_count,
                         const char* const* keys, const char* const* values);
    ~CoreClrInitException() override = default;
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

}  // namespace korvex::host
