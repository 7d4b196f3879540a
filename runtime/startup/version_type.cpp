/*
 * Implements the version object and uses it to decide whether a sibling module can be used. A
 * sibling passes when its threshold is at most the reference and its version is at least the
 * reference. Both attributes are first checked for the expected layout, because their fields are
 * then read directly through PyShVersionObject. This module's own version objects are made by
 * PyShVersionAttr_Create from the same struct.
 */
#include "startup/version_type.h"

#include <cstddef>
#include <cstring>

#include "support/errors.h"
#include "support/identifiers.h"
#include "support/messages.h"
#include "support/py_ref.h"

using korvex::PyRef;

// Each reference is major, minor, patch, sub. It must not exceed the sibling's version nor fall
// below the sibling's threshold.
const std::int32_t RefVer_velheap_15FC0AB4[4] = {24, 5, 3, 0};
const std::int32_t RefVer_velpaint_09723943[4] = {24, 5, 3, 0};
const std::int32_t RefVer_velmeta_C6067AD5[4] = {24, 5, 3, 0};

namespace {

PyShVersionObject* as_version(PyObject* object) {
    return reinterpret_cast<PyShVersionObject*>(object);
}

void version_dealloc(PyObject* self) {
    Py_CLEAR(as_version(self)->view);
    Py_TYPE(self)->tp_free(self);
}

PyObject* version_repr(PyObject* self) {
    return PyUnicode_FromFormat(korvex::msg::kVersionRepr, Py_TYPE(self)->tp_name,
                                as_version(self)->view);
}

// Returns the stored text itself, with a new reference for the caller since the object keeps its
// own.
PyObject* version_str(PyObject* self) {
    PyObject* view = as_version(self)->view;
    Py_INCREF(view);
    return view;
}

// FNV-1a over the four numbers, little-endian.
Py_hash_t version_hash(PyObject* self) {
    // The text is left out, as it is in compare_numbers, so two objects that compare equal also
    // hash equal even if their texts differ.
    const PyShVersionObject* v = as_version(self);
    const std::int32_t numbers[4] = {v->major, v->minor, v->patch, v->sub};
    std::uint32_t hash = 0x811C9DC5u;
    for (std::int32_t number : numbers) {
        // Unsigned, so the shifts below take plain bytes even from a negative number; 26 gives the
        // bytes 26, 0, 0, 0.
        const auto bits = static_cast<std::uint32_t>(number);
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (bits >> shift) & 0xFFu;
            hash *= 16777619u;
        }
    }
    // Going through int32 sign-extends the 32-bit result where Py_hash_t is wider: 0x80000000
    // becomes a negative hash.
    return static_cast<Py_hash_t>(static_cast<std::int32_t>(hash));
}

int compare_numbers(const PyShVersionObject* a, const PyShVersionObject* b) {
    const std::int32_t x[4] = {a->major, a->minor, a->patch, a->sub};
    const std::int32_t y[4] = {b->major, b->minor, b->patch, b->sub};
    for (int i = 0; i < 4; ++i)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return 0;
}

PyObject* version_richcompare(PyObject* a, PyObject* b, int op) {
    // The exact type test guards the casts below. A sibling's version object has another type, so
    // comparing with it yields NotImplemented and Python falls back to its own handling.
    if (Py_TYPE(a) != &bndPye_tyds_FFFFFFFF_ModuleVersion ||
        Py_TYPE(b) != &bndPye_tyds_FFFFFFFF_ModuleVersion)
        Py_RETURN_NOTIMPLEMENTED;
    const int c = compare_numbers(as_version(a), as_version(b));
    bool result;
    switch (op) {
        case Py_LT: result = c < 0; break;
        case Py_LE: result = c <= 0; break;
        case Py_EQ: result = c == 0; break;
        case Py_NE: result = c != 0; break;
        case Py_GT: result = c > 0; break;
        case Py_GE: result = c >= 0; break;
        default: Py_RETURN_NOTIMPLEMENTED;
    }
    return PyBool_FromLong(result);
}

// Read-only, because the hash depends on the four numbers and must not change while an object is a
// dictionary key.
PyMemberDef version_members[] = {
    {const_cast<char*>("major"), T_INT, offsetof(PyShVersionObject, major), READONLY, nullptr},
    {const_cast<char*>("minor"), T_INT, offsetof(PyShVersionObject, minor), READONLY, nullptr},
    {const_cast<char*>("patch"), T_INT, offsetof(PyShVersionObject, patch), READONLY, nullptr},
    {const_cast<char*>("sub"), T_INT, offsetof(PyShVersionObject, sub), READONLY, nullptr},
    {const_cast<char*>("view"), T_OBJECT, offsetof(PyShVersionObject, view), READONLY, nullptr},
    {nullptr, 0, 0, 0, nullptr},
};

PyTypeObject make_version_type() {
    PyTypeObject type = korvex::compat::blank_type();
    type.tp_name = "korvex.html._ModuleVersionType";
    type.tp_basicsize = sizeof(PyShVersionObject);
    type.tp_dealloc = version_dealloc;
    type.tp_repr = version_repr;
    type.tp_hash = version_hash;
    type.tp_str = version_str;
    // Without Py_TPFLAGS_BASETYPE the type cannot be subclassed from Python, so the exact type
    // test in version_richcompare suffices. No garbage collection flag is needed, since the only
    // reference held is to a str.
    type.tp_flags = Py_TPFLAGS_DEFAULT;
    type.tp_richcompare = version_richcompare;
    type.tp_members = version_members;
    return type;
}

// The threshold or version attribute of a sibling, if it is a version
// object; null, with an exception only where its read raised one that must
// reach the caller at once.
PyRef get_version_attribute(PyObject* module, PyObject* name) {
    PyRef value(PyObject_GetAttr(module, name));
    if (!value) {
        // An ordinary failure such as AttributeError is dropped and reads as a missing attribute;
        // a fatal one stays pending, which callers detect with PyErr_Occurred.
        korvex::clear_unless_fatal();
        return value;
    }
    if (!PyShVersionAttr_Check(value.get())) value.reset();
    return value;
}

}  // namespace

PyTypeObject bndPye_tyds_FFFFFFFF_ModuleVersion = make_version_type();

PyObject* PyShVersionAttr_Create(int major, int minor, int patch, int sub, const char* text) {
    // The text is made before the object: PyObject_New leaves the fields uninitialised, and
    // version_dealloc must never see an unset view.
    PyRef view(PyUnicode_FromString(text));
    if (!view) return nullptr;
    PyShVersionObject* v = PyObject_New(PyShVersionObject, &bndPye_tyds_FFFFFFFF_ModuleVersion);
    if (v == nullptr) return nullptr;
    v->major = major;
    v->minor = minor;
    v->patch = patch;
    v->sub = sub;
    v->view = view.release();
    return reinterpret_cast<PyObject*>(v);
}

int PyShVersionAttr_Compare(const std::int32_t* reference, PyObject* version) {
    // A stand-alone struct used only for its four numbers; its object header and view stay unset,
    // so it must not be passed on as a Python object.
    PyShVersionObject ref;
    ref.major = reference[0];
    ref.minor = reference[1];
    ref.patch = reference[2];
    ref.sub = reference[3];
    return compare_numbers(&ref, as_version(version));
}

// Borrowed: the text lives as long as the version object does.
PyObject* PyShVersionAttr_GetView(PyObject* version) { return as_version(version)->view; }

// Tests size and name instead of type identity, because each sibling brings its own type object.
// The size test comes before the view is read, so a smaller object is never read past its end.
bool PyShVersionAttr_Check(PyObject* object) {
    PyTypeObject* type = Py_TYPE(object);
    if (type->tp_basicsize != static_cast<Py_ssize_t>(sizeof(PyShVersionObject)) ||
        type->tp_itemsize != 0)
        return false;
    // Only the part after the last dot counts, so the package prefix may differ:
    // korvex.html._ModuleVersionType is reduced to _ModuleVersionType.
    const char* dot = std::strrchr(type->tp_name, '.');
    const char* short_name = dot != nullptr ? dot + 1 : type->tp_name;
    if (std::strcmp(short_name, "_ModuleVersionType") != 0) return false;
    PyObject* view = as_version(object)->view;
    return view != nullptr && PyUnicode_Check(view);
}

PyObject* PyShImport_ImportRefModule(const char* importer_name, const char* module_name,
                                     const std::int32_t* reference) {
    PyRef module(PyImport_ImportModule(module_name));
    if (!module) {
        PyShlErr_DependencyImportError(module_name);
        return nullptr;
    }
    // An attribute that is not a version object counts as missing: its
    // fields cannot be read.
    PyRef version = get_version_attribute(module.get(), PyBndIdOwn_Version);
    if (!version) {
        if (PyErr_Occurred()) return nullptr;
        PyErr_Format(PyExc_ImportError, korvex::msg::kSiblingNoVersion, module_name, module_name);
        return nullptr;
    }
    if (PyShVersionAttr_Compare(reference, version.get()) > 0) {
        PyErr_Format(PyExc_ImportError, korvex::msg::kSiblingTooOld, module_name, module_name,
                     PyShVersionAttr_GetView(version.get()), reference[0], reference[1],
                     reference[2], reference[3]);
        return nullptr;
    }
    PyRef threshold =
        get_version_attribute(module.get(), PyBndIdOwn_BackwardCompatibilityThreshold);
    if (!threshold) {
        if (PyErr_Occurred()) return nullptr;
        PyErr_Format(PyExc_ImportError, korvex::msg::kSiblingNoThreshold, module_name,
                     module_name);
        return nullptr;
    }
    if (PyShVersionAttr_Compare(reference, threshold.get()) < 0) {
        PyErr_Format(PyExc_ImportError, korvex::msg::kSiblingIncompatible, module_name,
                     PyShVersionAttr_GetView(version.get()), reference[0], reference[1],
                     reference[2], reference[3], PyShVersionAttr_GetView(threshold.get()),
                     importer_name);
        return nullptr;
    }
    return module.release();
}
