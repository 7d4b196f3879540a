// `_ModuleVersionType`: the version objects of this module and of its
// siblings, and the version check of the siblings.
#pragma once

#include <cstdint>

#include "support/py_compat.h"

// Instance layout, shared with the sibling modules' version objects.
struct PyShVersionObject {
    PyObject_HEAD
    std::int32_t major;
    std::int32_t minor;
    std::int32_t patch;
    std::int32_t sub;
    PyObject* view;  // the text, a str
};

extern PyTypeObject bndPye_tyds_FFFFFFFF_ModuleVersion;

extern const std::int32_t RefVer_velheap_15FC0AB4[4];
extern const std::int32_t RefVer_velpaint_09723943[4];
extern const std::int32_t RefVer_velmeta_C6067AD5[4];

PyObject* PyShVersionAttr_Create(int major, int minor, int patch, int sub, const char* text);
// 1 when the reference is greater, -1 when smaller, 0 when equal.
int PyShVersionAttr_Compare(const std::int32_t* reference, PyObject* version);
PyObject* PyShVersionAttr_GetView(PyObject* version);
// Whether `object` has the layout of a version object (of any module).
bool PyShVersionAttr_Check(PyObject* object);

// Imports a sibling and checks it against the reference version; a new
// reference to the module, or null with ImportError set.
PyObject* PyShImport_ImportRefModule(const char* importer_name, const char* module_name,
                                     const std::int32_t* reference);
