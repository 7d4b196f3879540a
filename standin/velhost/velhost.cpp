// Stand-in native host library: loads the stand-in runtime (libcoreclr.so)
// and forwards the hosting interface to it.
//
// Built once per omitted entry point as well (KXS_OMIT_<name>), so that a
// host library lacking that entry point can be put in a runtime folder.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#define KXS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Runtime {
    int (*initialize)(const char*, const char*, int, const char**, const char**) = nullptr;
    int (*create_delegate)(const char*, const char*, const char*, void**) = nullptr;
    int (*is_initialized)() = nullptr;
    int (*shutdown)() = nullptr;
};

Runtime g_runtime;

// Never destroyed: the host calls velhost_shutdown while the process exits,
// after the static objects of this library may have been destroyed.
std::string& calls() {
    static std::string* list = new std::string;
    return *list;
}

void note(const char* call) {
    if (!calls().empty()) calls() += ',';
    calls() += call;
}

// The runtime may also be in the process already (a library loaded by another
// module of the process); find it there when velhost_load was not called.
[[maybe_unused]] bool bind_runtime(void* library) {
    g_runtime.initialize = reinterpret_cast<decltype(g_runtime.initialize)>(
        dlsym(library, "kxs_runtime_initialize"));
    g_runtime.create_delegate = reinterpret_cast<decltype(g_runtime.create_delegate)>(
        dlsym(library, "kxs_runtime_create_delegate"));
    g_runtime.is_initialized = reinterpret_cast<decltype(g_runtime.is_initialized)>(
        dlsym(library, "kxs_runtime_is_initialized"));
    g_runtime.shutdown =
        reinterpret_cast<decltype(g_runtime.shutdown)>(dlsym(library, "kxs_runtime_shutdown"));
    return g_runtime.initialize && g_runtime.create_delegate && g_runtime.is_initialized &&
           g_runtime.shutdown;
}

}  // namespace

#ifndef KXS_OMIT_velhost_load
KXS_EXPORT int velhost_load(const char* coreclr_path) {
    note("velhost_load");
    if (std::getenv("KORVEX_STANDIN_LOAD_FAIL") != nullptr) return 0;
    void* library = dlopen(coreclr_path, RTLD_LAZY | RTLD_GLOBAL);
    return library != nullptr && bind_runtime(library) ? 1 : 0;
}
#endif

#ifndef KXS_OMIT_velhost_initialize
KXS_EXPORT int velhost_initialize(const char* exe_path, const char* domain_name, int count,
                                  const char** keys, const char** values) {
    note("velhost_initialize");
    if (g_runtime.initialize == nullptr) return static_cast<int>(0x80004005);  // E_FAIL
    return g_runtime.initialize(exe_path, domain_name, count, keys, values);
}
#endif

#ifndef KXS_OMIT_velhost_create_delegate
KXS_EXPORT int velhost_create_delegate(const char* assembly, const char* class_name,
                                       const char* method_name, void** out) {
    if (g_runtime.create_delegate == nullptr) return static_cast<int>(0x80004005);
    return g_runtime.create_delegate(assembly, class_name, method_name, out);
}
#endif

#ifndef KXS_OMIT_velhost_is_domain_initialized
KXS_EXPORT int velhost_is_domain_initialized() {
    note("velhost_is_domain_initialized");
    return g_runtime.is_initialized != nullptr && g_runtime.is_initialized() != 0 ? 1 : 0;
}
#endif

#ifndef KXS_OMIT_velhost_shutdown
KXS_EXPORT int velhost_shutdown() {
    note("velhost_shutdown");
    if (std::getenv("KORVEX_STANDIN_REPORT_SHUTDOWN") != nullptr)
        std::fprintf(stderr, "kxs: velhost_shutdown\n");
    return g_runtime.shutdown != nullptr ? g_runtime.shutdown() : -1;
}
#endif

// Control: the hosting calls made so far, comma-separated (create_delegate not listed).
KXS_EXPORT const char* kxs_velhost_calls() { return calls().c_str(); }
