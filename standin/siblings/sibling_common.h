// Pieces shared by the stand-in sibling modules korvex.velheap, velpaint,
// velmeta and velbase. Each module compiles this code in, so each module has
// its own copies of the statics below (its own version type, its own faults).
//
// Fault switches: at module initialisation the environment variable
// KORVEX_STANDIN_SIBLING_<name> (name as in "velpaint") is read as a
// ';'-separated list of items:
//   missing              the import fails with ModuleNotFoundError
//   nocapsule=<X>        the capsule is not created; X is the capsule's short
//                        name (_C_APITV1_SizeF), full name, or its suffix
//                        (SizeF; Type, Object, Enum; F for velheap's _C_APIF)
//   version=a.b.c.d      the numbers and text of VERSION
//   threshold=a.b.c.d    the same for _BACKWARD_COMPATIBILITY_THRESHOLD
//   noversion            VERSION is absent
//   nothreshold          _BACKWARD_COMPATIBILITY_THRESHOLD is absent
//   badversion           VERSION is the plain tuple of its numbers
//   badthreshold         the same for the threshold
// Unknown or malformed items are ignored.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstdint>
#include <string>
#include <vector>

// Names and docs of PyGetSetDef are char* in older headers.
#define KXS_CSTR(text) const_cast<char*>(text)

#define KXS_SIBLING_INIT extern "C" __attribute__((visibility("default"))) PyObject*

namespace kxs_sibling {

// Instance layout of every module's _ModuleVersionType.
struct VersionObject {
    PyObject_HEAD std::int32_t major;
    std::int32_t minor;
    std::int32_t patch;
    std::int32_t sub;
    PyObject* view;  // str, owned
};

struct VersionSetting {
    std::int32_t numbers[4] = {24, 5, 3, 0};
    bool absent = false;
    bool as_tuple = false;
};

struct Faults {
    bool missing = false;
    std::vector<std::string> no_capsule;
    VersionSetting version;
    VersionSetting threshold;
};

// Parses KORVEX_STANDIN_SIBLING_<name>.
Faults read_faults(const char* name);

// Slot and method helpers: function pointers as the C API tables want them.
template <typename F>
inline void* slot_fn(F f) {
    return reinterpret_cast<void*>(f);
}
template <typename F>
inline PyCFunction method_fn(F f) {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(f));
}
// A capsule's slot: `f` as a pointer of `Form`, the type through which the
// importing module calls the slot, so `f` must have exactly that type.
template <typename Form>
inline void* capsule_slot(Form f) {
    return reinterpret_cast<void*>(f);
}

// A type from its definition; with instantiable false, calling the type raises
// TypeError. Returns a new reference or NULL. Types made here are heap types:
// their instances hold a reference to the type, which the deallocation of
// the instance drops (see free_instance).
PyTypeObject* make_type(PyType_Spec* def, bool instantiable);

// Frees an instance of a heap type and drops its reference to the type.
void free_instance(PyObject* self);

// Adds obj under name; steals obj in every case. 0 or -1.
int add_object(PyObject* module, const char* name, PyObject* obj);

// Adds the type under its short name (it keeps its own reference). 0 or -1.
int add_type(PyObject* module, const char* name, PyTypeObject* type);

// Starts a sibling module: honours "missing" (ModuleNotFoundError
// "No module named 'korvex.<name>'"), creates the module from def, its
// _ModuleVersionType ("korvex.<name>._ModuleVersionType"), VERSION and
// _BACKWARD_COMPATIBILITY_THRESHOLD. Returns a new reference or NULL.
PyObject* start_module(PyModuleDef* def, const char* name, const Faults& faults);

// Adds the capsule "korvex.<module>.<short_name>" holding table unless the
// faults switch it off. full_name must be a string with static storage.
int add_capsule(PyObject* module, const Faults& faults, const char* full_name,
                const char* short_name, const char* suffix, void** table);

// A new version object of this module's version type.
PyObject* new_version(const std::int32_t numbers[4]);

}  // namespace kxs_sibling
