#include "sibling_common.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kxs_sibling {

namespace {

std::string trim(const std::string& s) {
    const char* ws = " \t\r\n";
    const std::size_t first = s.find_first_not_of(ws);
    if (first == std::string::npos) return std::string();
    const std::size_t last = s.find_last_not_of(ws);
    return s.substr(first, last - first + 1);
}

// "a.b.c.d" with four signed 32-bit numbers; false if malformed.
bool parse_version(const std::string& text, std::int32_t out[4]) {
    const char* p = text.c_str();
    for (int i = 0; i < 4; ++i) {
        if (*p == '\0' || std::strchr("+-0123456789", *p) == nullptr) return false;
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(p, &end, 10);
        if (end == p || errno != 0 || value < INT32_MIN || value > INT32_MAX) return false;
        out[i] = static_cast<std::int32_t>(value);
        p = end;
        if (i < 3) {
            if (*p != '.') return false;
            ++p;
        }
    }
    return *p == '\0';
}

bool starts_with(const std::string& s, const char* prefix, std::string* rest) {
    const std::size_t n = std::strlen(prefix);
    if (s.compare(0, n, prefix) != 0) return false;
    *rest = trim(s.substr(n));
    return true;
}

// ---- _ModuleVersionType ---------------------------------------------------

PyTypeObject* g_version_type = nullptr;
std::string g_version_type_name;

VersionObject* as_version(PyObject* o) { return reinterpret_cast<VersionObject*>(o); }

void version_dealloc(PyObject* self) {
    Py_CLEAR(as_version(self)->view);
    free_instance(self);
}

PyObject* version_repr(PyObject* self) {
    return PyUnicode_FromFormat("<%s: %U>", Py_TYPE(self)->tp_name, as_version(self)->view);
}

PyObject* version_str(PyObject* self) {
    PyObject* view = as_version(self)->view;
    Py_INCREF(view);
    return view;
}

// FNV-1a (32 bits) over the four numbers, little-endian, taken as signed.
Py_hash_t version_hash(PyObject* self) {
    const VersionObject* v = as_version(self);
    const std::int32_t numbers[4] = {v->major, v->minor, v->patch, v->sub};
    std::uint32_t hash = 0x811C9DC5u;
    for (std::int32_t number : numbers) {
        const auto bits = static_cast<std::uint32_t>(number);
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (bits >> shift) & 0xFFu;
            hash *= 16777619u;
        }
    }
    const auto result = static_cast<Py_hash_t>(static_cast<std::int32_t>(hash));
    return result == -1 ? -2 : result;
}

PyObject* version_richcompare(PyObject* a, PyObject* b, int op) {
    if (Py_TYPE(a) != g_version_type || Py_TYPE(b) != g_version_type) Py_RETURN_NOTIMPLEMENTED;
    const VersionObject* x = as_version(a);
    const VersionObject* y = as_version(b);
    const std::int32_t xs[4] = {x->major, x->minor, x->patch, x->sub};
    const std::int32_t ys[4] = {y->major, y->minor, y->patch, y->sub};
    int c = 0;
    for (int i = 0; i < 4 && c == 0; ++i)
        if (xs[i] != ys[i]) c = xs[i] < ys[i] ? -1 : 1;
    bool result = false;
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

PyObject* version_get_number(PyObject* self, void* closure) {
    const VersionObject* v = as_version(self);
    const std::int32_t numbers[4] = {v->major, v->minor, v->patch, v->sub};
    return PyLong_FromLong(numbers[reinterpret_cast<std::intptr_t>(closure)]);
}

PyObject* version_get_view(PyObject* self, void*) { return version_str(self); }

PyGetSetDef version_getset[] = {
    {KXS_CSTR("major"), version_get_number, nullptr, nullptr, reinterpret_cast<void*>(0)},
    {KXS_CSTR("minor"), version_get_number, nullptr, nullptr, reinterpret_cast<void*>(1)},
    {KXS_CSTR("patch"), version_get_number, nullptr, nullptr, reinterpret_cast<void*>(2)},
    {KXS_CSTR("sub"), version_get_number, nullptr, nullptr, reinterpret_cast<void*>(3)},
    {KXS_CSTR("view"), version_get_view, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyType_Slot version_slots[] = {
    {Py_tp_dealloc, slot_fn(version_dealloc)},
    {Py_tp_repr, slot_fn(version_repr)},
    {Py_tp_str, slot_fn(version_str)},
    {Py_tp_hash, slot_fn(version_hash)},
    {Py_tp_richcompare, slot_fn(version_richcompare)},
    {Py_tp_getset, version_getset},
    {0, nullptr},
};

PyObject* version_attribute(const VersionSetting& setting) {
    if (setting.as_tuple) {
        const std::int32_t* n = setting.numbers;
        return Py_BuildValue("(iiii)", n[0], n[1], n[2], n[3]);
    }
    return new_version(setting.numbers);
}

}  // namespace

Faults read_faults(const char* name) {
    Faults faults;
    const std::string variable = std::string("KORVEX_STANDIN_SIBLING_") + name;
    const char* value = std::getenv(variable.c_str());
    if (value == nullptr) return faults;
    const std::string text(value);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string item = trim(text.substr(start, end - start));
        std::string rest;
        std::int32_t numbers[4];
        if (item == "missing") {
            faults.missing = true;
        } else if (item == "noversion") {
            faults.version.absent = true;
        } else if (item == "nothreshold") {
            faults.threshold.absent = true;
        } else if (item == "badversion") {
            faults.version.as_tuple = true;
        } else if (item == "badthreshold") {
            faults.threshold.as_tuple = true;
        } else if (starts_with(item, "nocapsule=", &rest)) {
            if (!rest.empty()) faults.no_capsule.push_back(rest);
        } else if (starts_with(item, "version=", &rest)) {
            if (parse_version(rest, numbers))
                std::memcpy(faults.version.numbers, numbers, sizeof numbers);
        } else if (starts_with(item, "threshold=", &rest)) {
            if (parse_version(rest, numbers))
                std::memcpy(faults.threshold.numbers, numbers, sizeof numbers);
        }
        start = end + 1;
    }
    return faults;
}

PyTypeObject* make_type(PyType_Spec* def, bool instantiable) {
    auto* type = reinterpret_cast<PyTypeObject*>(PyType_FromSpec(def));
    if (type == nullptr) return nullptr;
    // A heap type inherits object's constructor; without it calling the type
    // raises "cannot create '<name>' instances".
    if (!instantiable) type->tp_new = nullptr;
    return type;
}

void free_instance(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    type->tp_free(self);
    // The instance's reference to its heap type (taken by PyType_GenericAlloc).
    Py_DECREF(type);
}

int add_object(PyObject* module, const char* name, PyObject* obj) {
    if (obj == nullptr) return -1;
    if (PyModule_AddObject(module, name, obj) < 0) {
        Py_DECREF(obj);
        return -1;
    }
    return 0;
}

int add_type(PyObject* module, const char* name, PyTypeObject* type) {
    Py_INCREF(type);
    return add_object(module, name, reinterpret_cast<PyObject*>(type));
}

PyObject* new_version(const std::int32_t numbers[4]) {
    if (g_version_type == nullptr) {
        PyErr_SetString(PyExc_SystemError, "version type not initialised");
        return nullptr;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", static_cast<int>(numbers[0]),
                  static_cast<int>(numbers[1]), static_cast<int>(numbers[2]),
                  static_cast<int>(numbers[3]));
    PyObject* view = PyUnicode_FromString(text);
    if (view == nullptr) return nullptr;
    PyObject* obj = g_version_type->tp_alloc(g_version_type, 0);
    if (obj == nullptr) {
        Py_DECREF(view);
        return nullptr;
    }
    VersionObject* v = as_version(obj);
    v->major = numbers[0];
    v->minor = numbers[1];
    v->patch = numbers[2];
    v->sub = numbers[3];
    v->view = view;
    return obj;
}

PyObject* start_module(PyModuleDef* def, const char* name, const Faults& faults) {
    if (faults.missing) {
        PyObject* message = PyUnicode_FromFormat("No module named 'korvex.%s'", name);
        PyObject* full_name = PyUnicode_FromFormat("korvex.%s", name);
        PyObject* args = message != nullptr ? PyTuple_Pack(1, message) : nullptr;
        PyObject* kwargs =
            full_name != nullptr ? Py_BuildValue("{sO}", "name", full_name) : nullptr;
        PyObject* error = args != nullptr && kwargs != nullptr
                              ? PyObject_Call(PyExc_ModuleNotFoundError, args, kwargs)
                              : nullptr;
        if (error != nullptr) {
            PyErr_SetObject(PyExc_ModuleNotFoundError, error);
            Py_DECREF(error);
        }
        Py_XDECREF(kwargs);
        Py_XDECREF(args);
        Py_XDECREF(full_name);
        Py_XDECREF(message);
        return nullptr;
    }

    PyObject* module = PyModule_Create(def);
    if (module == nullptr) return nullptr;

    if (g_version_type == nullptr) {
        g_version_type_name = std::string("korvex.") + name + "._ModuleVersionType";
        static PyType_Spec version_def = {nullptr, static_cast<int>(sizeof(VersionObject)), 0,
                                          Py_TPFLAGS_DEFAULT, version_slots};
        version_def.name = g_version_type_name.c_str();
        g_version_type = make_type(&version_def, false);
        if (g_version_type == nullptr) {
            Py_DECREF(module);
            return nullptr;
        }
    }
    if (add_type(module, "_ModuleVersionType", g_version_type) < 0) {
        Py_DECREF(module);
        return nullptr;
    }
    if (!faults.version.absent &&
        add_object(module, "VERSION", version_attribute(faults.version)) < 0) {
        Py_DECREF(module);
        return nullptr;
    }
    if (!faults.threshold.absent && add_object(module, "_BACKWARD_COMPATIBILITY_THRESHOLD",
                                               version_attribute(faults.threshold)) < 0) {
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}

int add_capsule(PyObject* module, const Faults& faults, const char* full_name,
                const char* short_name, const char* suffix, void** table) {
    for (const std::string& off : faults.no_capsule)
        if (off == short_name || off == full_name || off == suffix) return 0;
    return add_object(module, short_name, PyCapsule_New(table, full_name, nullptr));
}

}  // namespace kxs_sibling
