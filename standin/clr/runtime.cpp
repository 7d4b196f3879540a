// State of the stand-in runtime: the application domain, the loaded
// assemblies, the binding of entry points, the call log and scripted faults.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "kxs_control.h"
#include "kxs_runtime.h"
#include "runtime_state.h"

namespace kxs {

// Error codes of the hosting interface.
constexpr int kErrNotInitialized = static_cast<int>(0x80131022);  // COR_E_NOT_INITIALIZED-like
constexpr int kErrFileNotFound = static_cast<int>(0x80070002);
constexpr int kErrMissingMethod = static_cast<int>(0x80131513);

RuntimeState& state() {
    static RuntimeState* s = new RuntimeState;
    return *s;
}

namespace {
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> out;
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, separator))
        if (!item.empty()) out.push_back(item);
    return out;
}

bool refused(const std::string& key) {
    RuntimeState& s = state();
    if (s.refused.count(key) != 0) return true;
    const char* env = std::getenv("KORVEX_STANDIN_REFUSE");
    if (env == nullptr) return false;
    for (const std::string& item : split(env, ','))
        if (item == key) return true;
    return false;
}

EntryLookup find_assembly(const std::string& name) {
    RuntimeState& s = state();
    auto it = s.assemblies.find(name);
    if (it != s.assemblies.end()) return it->second;
    for (const std::string& folder : split(s.properties["APP_PATHS"], ':')) {
        const std::string path = folder + "/" + name + ".so";
        void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr) continue;
        auto lookup = reinterpret_cast<EntryLookup>(dlsym(library, "kxs_assembly_lookup"));
        if (lookup == nullptr) continue;
        s.assemblies[name] = lookup;
        return lookup;
    }
    return nullptr;
}

}  // namespace

bool logging_enabled() { return state().logging; }

namespace {

// A scripted fault: a .NET exception, or one of the C++ exceptions that the
// native code behind an entry point may throw ("native bad_alloc",
// "native runtime_error").
[[noreturn]] void raise_fault(const DotNetException& fault) {
    if (fault.type == "native bad_alloc") throw std::bad_alloc();
    if (fault.type == "native runtime_error") throw std::runtime_error(u16_to_utf8(fault.message));
    throw fault;
}

// Appends logged arguments to the log with each control character (C0, DEL
// and C1) as an escape ("\n", "\x00", "\u0085"): the log keeps one line per
// call and reaches its reader whole, as a C string. Other text is kept as
// it is.
void append_logged(std::string& log, const std::string& arguments) {
    char escape[8];
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto c = static_cast<unsigned char>(arguments[i]);
        const bool c1 = c == 0xC2 && i + 1 < arguments.size() &&
                        static_cast<unsigned char>(arguments[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(arguments[i + 1]) <= 0x9F;
        if (c1) {
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(arguments[++i]));
            log += escape;
        } else if (c == '\n') {
            log += "\\n";
        } else if (c == '\r') {
            log += "\\r";
        } else if (c == '\t') {
            log += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            log += escape;
        } else {
            log += static_cast<char>(c);
        }
    }
}

}  // namespace

void enter(const char* class_name, const char* method_name) {
    RuntimeState& s = state();
    if (!s.logging && s.faults.empty()) return;
    std::string key = std::string(class_name) + "." + method_name;
    auto fault = s.faults.find(key);
    if (s.logging) {
        s.call_log += key;
        s.call_log += '\n';
    }
    if (fault != s.faults.end()) raise_fault(fault->second);
}

// As with queued results, an entry point leaves the map with its last status.
std::optional<ScriptedStatus> take_scripted(const char* class_name, const char* method_name) {
    auto& scripted = state().scripted;
    if (scripted.empty()) return std::nullopt;
    auto it = scripted.find(std::string(class_name) + "." + method_name);
    if (it == scripted.end()) return std::nullopt;
    ScriptedStatus next = it->second.front();
    it->second.erase(it->second.begin());
    if (it->second.empty()) scripted.erase(it);
    return next;
}

void enter_with_arguments(const char* class_name, const char* method_name,
                          const std::string& arguments) {
    RuntimeState& s = state();
    if (!s.logging && s.faults.empty()) return;
    std::string key = std::string(class_name) + "." + method_name;
    auto fault = s.faults.find(key);
    if (s.logging) {
        s.call_log += key;
        append_logged(s.call_log, arguments);
        s.call_log += '\n';
    }
    if (fault != s.faults.end()) raise_fault(fault->second);
}

void note_callback(const char* setter) {
    std::string& list = state().callbacks_received;
    if (!list.empty()) list += ',';
    list += setter;
}

Callbacks& callbacks() { return state().callbacks; }

}  // namespace kxs

using kxs::state;

// The hosting interface, called by the native host library.
extern "C" __attribute__((visibility("default"))) int kxs_runtime_initialize(
    const char* exe_path, const char* domain_name, int count, const char** keys,
    const char** values) {
    kxs::RuntimeState& s = state();
    if (const char* rc = std::getenv("KORVEX_STANDIN_INIT_RC"))
        if (int code = static_cast<int>(std::strtol(rc, nullptr, 0))) return code;
    s.properties.clear();
    for (int i = 0; i < count; ++i) s.properties[keys[i]] = values[i];
    s.exe_path = exe_path;
    s.domain_name = domain_name;
    s.domain_initialized = true;
    return 0;
}

extern "C" __attribute__((visibility("default"))) int kxs_runtime_is_initialized() {
    return state().domain_initialized ? 1 : 0;
}

extern "C" __attribute__((visibility("default"))) int kxs_runtime_shutdown() {
    state().domain_initialized = false;
    return 0;
}

extern "C" __attribute__((visibility("default"))) int kxs_runtime_create_delegate(
    const char* assembly, const char* class_name, const char* method_name, void** out) {
    kxs::RuntimeState& s = state();
    const std::string key = std::string(class_name) + "." + method_name;
    s.binding_log += key;
    s.binding_log += '\n';
    if (!s.domain_initialized) return kxs::kErrNotInitialized;
    if (kxs::refused(key)) return kxs::kErrMissingMethod;
    kxs::EntryLookup lookup = kxs::find_assembly(assembly);
    if (lookup == nullptr) return kxs::kErrFileNotFound;
    void* fn = lookup(class_name, method_name);
    if (fn == nullptr) return kxs::kErrMissingMethod;
    *out = fn;
    return 0;
}

// Control interface.
#define KXS_EXPORT extern "C" __attribute__((visibility("default")))

KXS_EXPORT void kxs_reset(void) {
    kxs::RuntimeState& s = state();
    s.call_log.clear();
    s.faults.clear();
    s.refused.clear();
    s.scripted.clear();
    for (void* handle : s.unreleased) kxs::free_handle(handle);
    s.unreleased.clear();
}

KXS_EXPORT const char* kxs_binding_log(void) {
    kxs::RuntimeState& s = state();
    s.returned_text = s.binding_log;
    return s.returned_text.c_str();
}

KXS_EXPORT void kxs_script_status(const char* class_name, const char* method_name,
                                  int64_t status, int null_out) {
    state().scripted[std::string(class_name) + "." + method_name].push_back(
        kxs::ScriptedStatus{status, null_out != 0});
}

KXS_EXPORT void kxs_set_call_log(int enabled) { state().logging = enabled != 0; }

KXS_EXPORT const char* kxs_call_log(void) {
    kxs::RuntimeState& s = state();
    s.returned_text = s.call_log;
    return s.returned_text.c_str();
}

KXS_EXPORT void kxs_clear_call_log(void) { state().call_log.clear(); }

KXS_EXPORT void kxs_raise_on(const char* class_name, const char* method_name,
                             const char* exception_type, const char* message) {
    state().faults[std::string(class_name) + "." + method_name] =
        kxs::DotNetException{exception_type, kxs::utf8_to_u16(message)};
}

KXS_EXPORT void kxs_refuse_binding(const char* class_name, const char* method_name) {
    state().refused.insert(std::string(class_name) + "." + method_name);
}

KXS_EXPORT int kxs_domain_initialized(void) { return state().domain_initialized ? 1 : 0; }

KXS_EXPORT int kxs_services_initialized(void) {
    return state().callbacks.services_initialized ? 1 : 0;
}

KXS_EXPORT const char* kxs_callbacks_received(void) {
    return state().callbacks_received.c_str();
}

KXS_EXPORT const char* kxs_domain_property(const char* key) {
    kxs::RuntimeState& s = state();
    auto it = s.properties.find(key);
    return it == s.properties.end() ? nullptr : it->second.c_str();
}
