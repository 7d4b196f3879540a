#include "assembly.h"

#include <map>
#include <string>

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

}  // namespace kxs::assembly

extern "C" __attribute__((visibility("default"))) void* kxs_assembly_lookup(
    const char* class_name, const char* method_name) {
    auto& map = kxs::assembly::entries();
    auto it = map.find(std::string(class_name) + "::" + method_name);
    return it == map.end() ? nullptr : it->second;
}
