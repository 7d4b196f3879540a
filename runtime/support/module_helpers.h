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
// The pointer of the capsule "<module>.<attribute>...": imports the first
// component, reads each further one as an attribute of the object before it
// and takes the pointer of the capsule of that name; null with the
// exception that the import or a read raised, as it was raised
// (PyCapsule_Import raises its own ImportError in place of an import's
// failure), or AttributeError for an object that is no such capsule.
void* PyShImport_ImportCapsule(const char* capsule_name);
