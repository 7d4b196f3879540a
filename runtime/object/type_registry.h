// The registry of wrapper types: .NET full type names and .NET type ids to
// the Python types that wrap them.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "support/py_compat.h"

class PyBndTypesMap {
public:
    static PyBndTypesMap& get_instance();

    // Name map: written only while the module initialisations run.
    void add(const std::u16string& name, PyTypeObject* type);
    bool find(const std::u16string& name, PyTypeObject*& out) const;
    // Id map of found types, and weak id map that also records misses (null).
    void add(std::int64_t id, PyTypeObject* type);
    bool find(std::int64_t id, PyTypeObject*& out);
    void add_weak(std::int64_t id, PyTypeObject* type);
    bool find_weak(std::int64_t id, PyTypeObject*& out);
    void reserve(int count);

private:
    // Type ids to types, behind a mutex of its own.
    class IdCache {
    public:
        void add(std::int64_t id, PyTypeObject* type);
        bool find(std::int64_t id, PyTypeObject*& out);
        void reserve(std::size_t count);

    private:
        std::unordered_map<std::int64_t, PyTypeObject*> ids_;
        std::mutex mutex_;
    };

    std::unordered_map<std::u16string, PyTypeObject*> names_;
    IdCache ids_;
    IdCache weak_ids_;
};

// The most specific registered type of an object; hits are cached, misses
// ask .NET again next time. Null when the name is not registered, or with
// .NET's error set when .NET could not name the type.
PyTypeObject* get_py_type_object_by_obj(void* handle, std::int64_t type_id);
// The same, caching misses too: .NET is asked once per type id (again after
// a failed question).
PyTypeObject* get_py_type_object_by_obj_weak(void* handle, std::int64_t type_id);
