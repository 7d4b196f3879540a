// The initialisation of every module of the tree, driven by its table: the
// module, its children, the foreign types its interface sets name, its own
// types (readied, registered, marked and attached, then their
// post-registration steps), __package__ and __path__.
#pragma once

#include <cstddef>

#include "support/py_compat.h"

namespace korvex::gen {

struct ModuleChild {
    const char* attribute;
    PyObject* (*init)();
};

struct ModuleType {
    const char* py_name;       // the attribute name
    const char16_t* net_name;  // the .NET full name it is registered under
    PyTypeObject* type;
    bool value_type;
    PyTypeObject* outer;          // nested types: the type they are attached to
    PyTypeObject* const* ifcs;    // the interface set
    int ifc_count;                // -1: no interface set (no markers)
    int (*post_registration)();   // null: none
};

struct ModuleEnum {
    const char* py_name;
    const char* full_name;  // module and class, the subject of its errors
    PyObject* (*create)();
};

// What a module's named hook of its initialisation adds (hooks/module_hooks.h).
struct ModuleHook {
    PyMethodDef* methods;          // the module's function table; null: none
    int (*start)(PyObject* module);  // run right after creation: 0, or -1 with an exception set
    // The module is the root of the tree: it starts an import (the modules
    // made by an earlier failed one are dropped) and the interpreter's import
    // enters it into sys.modules itself.
    bool tree_root;
};

struct ModuleSpec {
    PyModuleDef* def;
    bool package;
    const char* package_name;  // the value of __package__
    const ModuleHook* hook;    // null: none
    const ModuleChild* children;
    std::size_t child_count;
    PyTypeObject* const* foreign;
    std::size_t foreign_count;
    const ModuleType* types;
    std::size_t type_count;
    const ModuleEnum* enums;
    std::size_t enum_count;
};

// A new reference to the finished module, or null with an ImportError set.
//
// For tests, the environment variable KORVEX_INIT_FAULT="<code>:<subject>"
// makes the step of that code fail for that subject (a module, type or
// enumeration name), as if the interpreter had refused it.
PyObject* init_module(const ModuleSpec& spec);

// The failure of a step injected by a test (KORVEX_INIT_FAULT): raises
// RuntimeError "injected failure" and answers true for that code and subject.
bool init_fault(int code, const char* subject);

// Enters the public modules made since the last call into sys.modules
// under their full names; 0, or -1 with an exception set.
int register_public_modules();

}  // namespace korvex::gen
