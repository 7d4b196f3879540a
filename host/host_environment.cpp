#include "host_environment.h"

#include <algorithm>
#include <stdexcept>

#include "core_clr_init_exception.h"
#include "host_trace.h"
#include "pal.h"

const char KorvexDomainName[] = "KorvexCLRHostDomain";

namespace korvex::host {
namespace {

constexpr int kPropertyCount = 5;

std::string read_folder_variable(const char* prefix, const std::string& suffix) {
    std::string value;
    pal::getenv((std::string(prefix) + "_" + suffix).c_str(), value);
    return value;
}

}  // namespace

HostEnvironment& HostEnvironment::instance(const char* suffix) {
    static HostEnvironment host;
    if (host.start_failure_) std::rethrow_exception(host.start_failure_);
    if (host.library_.is_loaded()) return host;
    if (suffix == nullptr) throw std::logic_error("CLR host is not started");
    host.start(suffix);
    return host;
}

void HostEnvironment::start(const std::string& suffix) {
    if (start_failure_) std::rethrow_exception(start_failure_);
    trace::initialize();
    try {
        initialize(suffix);
        if (library_.is_first_load())
            create_default_app_domain();
        else
            domain_ready_ = is_domain_initialized_() != 0;
    } catch (...) {
        // Once the library is held the start is never repeated: a later start
        // reports this failure again instead of using a half-started host.
        if (library_.is_loaded()) start_failure_ = std::current_exception();
        throw;
    }
}

void HostEnvironment::complete_app_folders(std::vector<std::string>& folders,
                                           const std::string& runtime_folder) {
    if (std::find(folders.begin(), folders.end(), runtime_folder) == folders.end())
        folders.push_back(runtime_folder);
}

void HostEnvironment::initialize(const std::string& suffix) {
    trace::info("Initializing .NET Core host...");
    executable_path_ = pal::get_entry_point_exe();
    const std::string exe_folder = pal::path_get_directory(executable_path_);

    runtime_folder_ = exe_folder;
    const std::string netcore_root = read_folder_variable("NETCORE_WRAPPER_NETCORE_DIR", suffix);
    if (!netcore_root.empty()) {
        std::string found;
        if (pal::get_major_netcore_path(netcore_root, get_libvelhost_name(), found))
            runtime_folder_ = found;
    }
    trace::info("NETCORE_DIR: '%s'", runtime_folder_.c_str());

    std::vector<std::string> folders;
    const std::string assembly_root = read_folder_variable("NETCORE_WRAPPER_ASSEMBLY_DIR", suffix);
    if (!assembly_root.empty())
        pal::get_app_folders(assembly_root, folders);
    else
        folders.push_back(exe_folder);
    complete_app_folders(folders, runtime_folder_);
    app_paths_ = pal::join(folders, ':');
    trace::info("PRODUCT_ASSEMBLY_DIR: '%s'", app_paths_.c_str());

    const std::string library_path = pal::build_path(runtime_folder_, get_libvelhost_name());
    trace::verbose("Loading: '%s'", library_path.c_str());
    library_ = DynamicLibrary::load(library_path);
    trace::info("wrap dll loaded");
    library_.set_can_free(false);

    initialize_ = library_.get_function<initialize_fn>("velhost_initialize");
    create_delegate_ = library_.get_function<create_delegate_fn>("velhost_create_delegate");
    shutdown_ = library_.get_function<shutdown_fn>("velhost_shutdown");
    is_domain_initialized_ =
        library_.get_function<is_domain_initialized_fn>("velhost_is_domain_initialized");

    if (library_.is_first_load()) {
        const auto load = library_.get_function<load_fn>("velhost_load");
        const std::string runtime_path = pal::build_path(runtime_folder_, "libcoreclr.so");
        trace::verbose("Loading2: '%s'", runtime_path.c_str());
        if (load(runtime_path.c_str()) == 0) throw std::runtime_error("init coreclr wap");
    }
    trace::info(".NET Core host ready.");
}

int HostEnvironment::try_create_delegate(const char* assembly, const char* type_name,
                                         const char* method_name, void** out) const {
    if (create_delegate_ == nullptr) return -1;
    return create_delegate_(assembly, type_name, method_name, out);
}

int HostEnvironment::create_default_app_domain() {
    if (domain_ready_) return 0;
    trace::info("Creating default AppDomain...");
    trace::verbose("APP_PATH: '%s'", app_paths_.c_str());
    trace::verbose("APP_NI_PATHS: '%s'", app_paths_.c_str());
    trace::verbose("NATIVE_DLL_SEARCH_DIRECTORIES: '%s'", app_paths_.c_str());
    trace::verbose("HOST_EXE_PATH: '%s'", executable_path_.c_str());

    const char* keys[kPropertyCount] = {"TRUSTED_PLATFORM_ASSEMBLIES", "APP_PATHS", "APP_NI_PATHS",
                                        "NATIVE_DLL_SEARCH_DIRECTORIES", "AppDomainCompatSwitch"};
    const char* values[kPropertyCount] = {"", app_paths_.c_str(), app_paths_.c_str(),
                                          app_paths_.c_str(), "UseLatestBehaviorWhenTFMNotSpecified"};
    const int rc =
        initialize_(executable_path_.c_str(), KorvexDomainName, kPropertyCount, keys, values);
    if (rc != 0)
        throw CoreClrInitException(rc, executable_path_.c_str(), KorvexDomainName, kPropertyCount,
                                   keys, values);
    domain_ready_ = true;
    trace::info("Default AppDomain ready.");
    return 1;
}

int HostEnvironment::try_shutdown_default_app_domain() {
    if (shutdown_ == nullptr || !domain_ready_) return -1;
    if (library_.is_loaded() && library_.is_first_load()) {
        trace::info("Shutdowning .NET Core host...");
        const int rc = shutdown_();
        trace::info(".NET Core host is down: %d", rc);
        domain_ready_ = false;
        return 0;
    }
    domain_ready_ = false;
    return -1;
}

HostEnvironment::~HostEnvironment() {
    try {
        try_shutdown_default_app_domain();
        library_.free();
    } catch (...) {
    }
}

}  // namespace korvex::host
