// Adding types to modules and importing types from modules.
#pragma once

#include "support/py_compat.h"

// Readies `type` and adds it to `module` under `name`; 0, or -1 with the
// ImportError of code -1015 (readying) or -1014 (adding) set.
int PyShModule_AddType(PyObject* module, PyTypeObject* type, const char* name);

// Imports the module and returns a new reference to its attribute.
PyObject* PyShImport_ImportType(const char* module_name, PyObject* attribute_name);
// The same; the attribute must be a type object.
PyObject* PyShImport_ImportTypeEx(const char* module_name, PyObject* attribute_name);
// PyShImport_ImportTypeEx on the first name, then each further name as a
// type nested in the type found so far; returns the last.
PyObject* PyShImport_ImportTypeExV(const char* module_name, int count, ...);
// PyCapsule_Import of "<module>.<attribute>...", except that a module not
// imported yet is imported first, so that its failure is raised as itself
// (PyCapsule_Import raises its own ImportError in place of it).
void* PyShImport_ImportCapsule(const char* module_name, const char* capsule_name);
