#include "assembly.h"

#include <cstring>
#include <vector>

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
}

}  // namespace kxs::assembly

extern "C" __attribute__((visibility("default"))) void* kxs_assembly_lookup(
    const char* class_name, const char* method_name) {
    const auto& table = kxs::assembly::registered();
    // Latest registration first: an entry registered again replaces the first.
    for (auto run = table.runs.rbegin(); run != table.runs.rend(); ++run) {
        if (std::strcmp(run->class_name, class_name) != 0) continue;
        for (std::size_t i = run->first + run->count; i-- > run->first;)
            if (std::strcmp(table.entries[i].method_name, method_name) == 0)
                return table.entries[i].function;
    }
    return nullptr;
}
