#include "object/type_registry.h"

#include <memory>

#include "exchange_host.h"

using korvex::host::ExchangeHost;
using korvex::host::U16String;

PyBndTypesMap& PyBndTypesMap::get_instance() {
    static PyBndTypesMap instance;
    return instance;
}

void PyBndTypesMap::add(const std::u16string& name, PyTypeObject* type) { names_[name] = type; }

bool PyBndTypesMap::find(const std::u16string& name, PyTypeObject*& out) const {
    auto it = names_.find(name);
    if (it == names_.end()) return false;
    out = it->second;
    return true;
}

void PyBndTypesMap::IdCache::add(std::int64_t id, PyTypeObject* type) {
    std::lock_guard<std::mutex> lock(mutex_);
    ids_[id] = type;
}

bool PyBndTypesMap::IdCache::find(std::int64_t id, PyTypeObject*& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = ids_.find(id);
    if (it == ids_.end()) return false;
    out = it->second;
    return true;
}

void PyBndTypesMap::IdCache::reserve(std::size_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    ids_.reserve(count);
}

void PyBndTypesMap::add(std::int64_t id, PyTypeObject* type) { ids_.add(id, type); }
bool PyBndTypesMap::find(std::int64_t id, PyTypeObject*& out) { return ids_.find(id, out); }
void PyBndTypesMap::add_weak(std::int64_t id, PyTypeObject* type) { weak_ids_.add(id, type); }
bool PyBndTypesMap::find_weak(std::int64_t id, PyTypeObject*& out) {
    return weak_ids_.find(id, out);
}

void PyBndTypesMap::reserve(int count) {
    names_.reserve(static_cast<std::size_t>(count));
    ids_.reserve(static_cast<std::size_t>(count));
}

namespace {

// The registered type of the object's .NET type name, or null (with .NET's
// error set when it could not name the type); the name is asked from .NET
// outside the maps' locks.
PyTypeObject* find_by_type_name(void* handle) {
    std::unique_ptr<U16String> name(ExchangeHost::get_instance()->get_type_name(handle));
    PyTypeObject* type = nullptr;
    if (name) PyBndTypesMap::get_instance().find(*name, type);
    return type;
}

}  // namespace

PyTypeObject* get_py_type_object_by_obj(void* handle, std::int64_t type_id) {
    PyBndTypesMap& map = PyBndTypesMap::get_instance();
    PyTypeObject* type = nullptr;
    if (map.find(type_id, type)) return type;
    type = find_by_type_name(handle);
    if (type != nullptr) map.add(type_id, type);
    return type;
}

PyTypeObject* get_py_type_object_by_obj_weak(void* handle, std::int64_t type_id) {
    PyBndTypesMap& map = PyBndTypesMap::get_instance();
    PyTypeObject* type = nullptr;
    if (map.find_weak(type_id, type)) return type;
    type = find_by_type_name(handle);
    // A failed question is no answer: nothing is recorded.
    if (type != nullptr || !PyErr_Occurred()) map.add_weak(type_id, type);
    return type;
}
