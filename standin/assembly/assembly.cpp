#include "assembly.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kxs_runtime.h"

namespace kxs::assembly {
namespace {

// The entry points as registered: one run per class, in registration order.
// Registration only appends (it runs thousands of times while the assembly
// loads); a lookup scans the runs, which the runtime does once per binding.
// Names are the registrars' static strings.
struct Entry {
    const char* method_name;
    void* function;
};

struct ClassRun {
    const char* class_name;
    std::size_t first;  // index of its first entry
    std::size_t count;
};

struct Entries {
    std::vector<Entry> entries;
    std::vector<ClassRun> runs;
    // The latest run of the class the last lookup asked for (a binding asks
    // for the entries of one class one after another); none after a
    // registration.
    std::atomic<std::size_t> last_found{SIZE_MAX};
};

Entries& registered() {
    static auto* table = new Entries;
    return *table;
}

}  // namespace

void register_entry(const char* class_name, const char* method_name, void* function) {
    Entries& table = registered();
    if (table.runs.empty() || (table.runs.back().class_name != class_name &&
                               std::strcmp(table.runs.back().class_name, class_name) != 0))
        table.runs.push_back({class_name, table.entries.size(), 0});
    table.entries.push_back({method_name, function});
    ++table.runs.back().count;
    table.last_found.store(SIZE_MAX, std::memory_order_relaxed);
}

TypeRegistrar::TypeRegistrar(const TypeRow& type, const EntryRow* rows, std::size_t count) {
    define_type(type.type_name, type.base,
                std::vector<std::string>(type.interfaces, type.interfaces + type.interface_count),
                type.value_type);
    for (std::size_t i = 0; i < count; ++i) register_entry(type.class_name, rows[i].method_name, rows[i].function);
}

}  // namespace kxs::assembly

extern "C" __attribute__((visibility("default"))) void* kxs_assembly_lookup(
    const char* class_name, const char* method_name) {
    auto& table = kxs::assembly::registered();
    const auto find_in = [&](const kxs::assembly::ClassRun& run) -> void* {
        for (std::size_t i = run.first + run.count; i-- > run.first;)
            if (std::strcmp(table.entries[i].method_name, method_name) == 0)
                return table.entries[i].function;
        return nullptr;
    };
    const std::size_t last = table.last_found.load(std::memory_order_relaxed);
    // An entry found in the class's latest run is the latest registration.
    if (last < table.runs.size() && std::strcmp(table.runs[last].class_name, class_name) == 0)
        if (void* function = find_in(table.runs[last])) return function;
    // Latest registration first: an entry registered again replaces the first.
    bool latest = true;
    for (std::size_t r = table.runs.size(); r-- > 0;) {
        if (std::strcmp(table.runs[r].class_name, class_name) != 0) continue;
        if (latest) table.last_found.store(r, std::memory_order_relaxed);
        latest = false;
        if (void* function = find_in(table.runs[r])) return function;
    }
    return nullptr;
}
