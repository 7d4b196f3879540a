// Process-wide state of the stand-in runtime (internal to the runtime).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kxs_runtime.h"

namespace kxs {

struct RuntimeState {
    bool domain_initialized = false;
    std::string exe_path;
    std::string domain_name;
    std::map<std::string, std::string> properties;
    std::map<std::string, EntryLookup> assemblies;

    Callbacks callbacks;
    std::string callbacks_received;

    std::string call_log;
    bool logging = true;
    std::map<std::string, DotNetException> faults;  // "Class.Method" -> exception
    std::set<std::string> refused;                   // "Class.Method"
    std::int64_t live_handles = 0;
    std::vector<void*> unreleased;  // handles whose release failed by a scripted fault
    std::map<std::string, TypeInfo> types;
    std::int64_t next_type_id = 1001;
    std::map<std::string, std::vector<ScriptedStatus>> scripted;  // "Class.Method"
    std::string binding_log;

    std::string last_echo;      // what the last echo entry point received, decoded
    std::string returned_text;  // storage behind strings handed to the control interface
};

// Never destroyed: entry points may still be called while the process exits.
RuntimeState& state();

}  // namespace kxs
