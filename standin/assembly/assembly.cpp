#include "assembly.h"

#include <map>
#include <string>
#include <vector>

#include "kxs_runtime.h"

namespace kxs::assembly {
namespace {

std::map<std::string, void*>& entries() {
    static auto* map = new std::map<std::string, void*>;
    return *map;
}

}  // namespace

void register_entry(const char* class_name, const char* method_name, void* function) {
    entries()[std::string(class_name) + "::" + method_name] = function;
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
    auto& map = kxs::assembly::entries();
    auto it = map.find(std::string(class_name) + "::" + method_name);
    return it == map.end() ? nullptr : it->second;
}
