// The process-wide host of the .NET runtime.
//
// The first start finds the runtime and assembly folders, loads the native host
// library (or attaches to a copy another module loaded) and creates (or
// detects) the application domain. Afterwards every bridge service and host
// proxy binds .NET static methods through try_create_delegate.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "dynamic_library.h"

extern const char KorvexDomainName[];

namespace korvex::host {

class HostEnvironment {
public:
    // The first call of the process passes the environment-variable suffix and
    // starts the host; later calls pass nothing and fetch the started host.
    // Throws the start errors (std::runtime_error, std::logic_error,
    // std::out_of_range, CoreClrInitException). A start that failed after the
    // library was held throws the same error again on every later call.
    static HostEnvironment& instance(const char* suffix = nullptr);

    static const char* get_libvelhost_name() { return "libkorvex.embed.velhost.so"; }
    // Appends the runtime folder unless an equal string is already listed.
    static void complete_app_folders(std::vector<std::string>& folders,
                                     const std::string& runtime_folder);

    // 0 when *out holds the function pointer of the static .NET method,
    // otherwise the native host library's error code. Never throws.
    int try_create_delegate(const char* assembly, const char* type_name, const char* method_name,
                            void** out) const;

    // 1 when the domain was created, 0 when it was ready; throws CoreClrInitException.
    int create_default_app_domain();
    // 0 when the runtime was shut down, -1 otherwise.
    int try_shutdown_default_app_domain();

    // Runs one start attempt (steps shared by instance()); public for tests,
    // which drive their own HostEnvironment objects.
    void start(const std::string& suffix);

    HostEnvironment() = default;
    HostEnvironment(const HostEnvironment&) = delete;
    HostEnvironment& operator=(const HostEnvironment&) = delete;
    ~HostEnvironment();

    bool is_started() const { return library_.is_loaded() && !start_failure_; }
    bool is_domain_ready() const { return domain_ready_; }
    bool is_first_load() const { return library_.is_first_load(); }
    const std::string& executable_path() const { return executable_path_; }
    const std::string& runtime_folder() const { return runtime_folder_; }
    const std::string& app_paths() const { return app_paths_; }

private:
    using initialize_fn = int (*)(const char*, const char*, int, const char**, const char**);
    using create_delegate_fn = int (*)(const char*, const char*, const char*, void**);
    using shutdown_fn = int (*)();
    using is_domain_initialized_fn = int (*)();
    using load_fn = int (*)(const char*);

    void initialize(const std::string& suffix);

    std::string executable_path_;
    std::string runtime_folder_;
    std::string app_paths_;
    DynamicLibrary library_;
    initialize_fn initialize_ = nullptr;
    create_delegate_fn create_delegate_ = nullptr;
    shutdown_fn shutdown_ = nullptr;
    is_domain_initialized_fn is_domain_initialized_ = nullptr;
    bool domain_ready_ = false;
    std::exception_ptr start_failure_;
};

}  // namespace korvex::host
