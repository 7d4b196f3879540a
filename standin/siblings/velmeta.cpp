// korvex.velmeta: wrappers of .NET handles (Type, Object, Enum) and the
// capsules that convert between them and the handles.
//
// A wrapper owns its handle and releases it at deallocation through
// kxs_release_handle, which the stand-in .NET runtime exports once it is
// loaded (looked up at run time; without it nothing is released).
#include <dlfcn.h>

#include "sibling_common.h"

using kxs_sibling::capsule_slot;
using kxs_sibling::slot_fn;

namespace {

struct HandleObject {
    PyObject_HEAD void* handle;
};

using ReleaseFn = void (*)(void*);
using TypeNameFn = const char* (*)(void*);

// Resolved on first use: the runtime loads after velmeta is imported.
template <typename Fn>
Fn runtime_function(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
}

void release_handle(void* handle) {
    static ReleaseFn release = nullptr;
    if (release == nullptr) release = runtime_function<ReleaseFn>("kxs_release_handle");
    if (release != nullptr) release(handle);
}

const char* handle_type_name(void* handle) {
    static TypeNameFn type_name = nullptr;
    if (type_name == nullptr) type_name = runtime_function<TypeNameFn>("kxs_handle_type_name");
    return type_name != nullptr ? type_name(handle) : nullptr;
}

PyTypeObject* g_type_type = nullptr;
PyTypeObject* g_object_type = nullptr;
PyTypeObject* g_enum_type = nullptr;

void* handle_of(PyObject* self) { return reinterpret_cast<HandleObject*>(self)->handle; }

void handle_dealloc(PyObject* self) {
    void* handle = handle_of(self);
    reinterpret_cast<HandleObject*>(self)->handle = nullptr;
    if (handle != nullptr) release_handle(handle);
    kxs_sibling::free_instance(self);
}

PyObject* handle_repr(PyObject* self) {
    const char* name = handle_type_name(handle_of(self));
    if (name == nullptr) return PyUnicode_FromFormat("<%s object>", Py_TYPE(self)->tp_name);
    return PyUnicode_FromFormat("<%s object: %s>", Py_TYPE(self)->tp_name, name);
}

PyObject* handle_get(PyObject* self, void*) { return PyLong_FromVoidPtr(handle_of(self)); }

PyGetSetDef handle_getset[] = {
    {KXS_CSTR("_handle"), handle_get, nullptr,
     KXS_CSTR("Address of the .NET handle this wrapper owns."), nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyType_Slot handle_slots[] = {
    {Py_tp_dealloc, slot_fn(handle_dealloc)},
    {Py_tp_repr, slot_fn(handle_repr)},
    {Py_tp_getset, handle_getset},
    {0, nullptr},
};

PyType_Spec type_type_def = {"korvex.velmeta.Type", sizeof(HandleObject), 0, Py_TPFLAGS_DEFAULT,
                             handle_slots};
PyType_Spec object_type_def = {"korvex.velmeta.Object", sizeof(HandleObject), 0, Py_TPFLAGS_DEFAULT,
                               handle_slots};
PyType_Spec enum_type_def = {"korvex.velmeta.Enum", sizeof(HandleObject), 0, Py_TPFLAGS_DEFAULT,
                             handle_slots};

// A new wrapper owning the handle; a null handle gives None.
PyObject* wrap(PyTypeObject* type, void* handle) {
    if (handle == nullptr) Py_RETURN_NONE;
    PyObject* self = type->tp_alloc(type, 0);
    if (self != nullptr) reinterpret_cast<HandleObject*>(self)->handle = handle;
    return self;
}

// _C_APIT_Type
// The caller's holder of the converted value: the handle and a temporary
// object kept for the call (here the Type itself, so that tests see whether
// the caller releases it), released by the caller.
struct InterimArg {
    void* value;
    PyObject* interim;
};

int type_conv(PyObject* obj, void* out) {
    if (Py_TYPE(obj) != g_type_type) {
        PyErr_Format(PyExc_TypeError, "can't build Type from '%s'", Py_TYPE(obj)->tp_name);
        return 0;
    }
    auto* arg = static_cast<InterimArg*>(out);
    arg->value = handle_of(obj);
    Py_INCREF(obj);
    Py_XDECREF(arg->interim);
    arg->interim = obj;
    return 1;
}
PyObject* type_to_py(void* handle) { return wrap(g_type_type, handle); }
int type_take(PyObject* obj, void** out) {
    if (Py_TYPE(obj) != g_type_type) return 0;
    *out = handle_of(obj);
    return 1;
}

// _C_APIT_Object
PyObject* object_to_py(void* handle) { return wrap(g_object_type, handle); }
int object_take(PyObject* obj, void** out) {
    if (Py_TYPE(obj) != g_object_type && Py_TYPE(obj) != g_type_type) return 0;
    *out = handle_of(obj);
    return 1;
}

// _C_APIT_Enum
PyObject* enum_to_py(void* handle) { return wrap(g_enum_type, handle); }

// The call forms of the slots: 0 an "O&" converter into the caller's
// holder, 1 a handle to a new wrapper, 2 the handle of a wrapper (0: not one).
using HolderConverter = int (*)(PyObject* obj, void* out);
using HandleToPy = PyObject* (*)(void* handle);
using TakeHandle = int (*)(PyObject* obj, void** out);

void* g_type_table[] = {capsule_slot<HolderConverter>(type_conv),
                        capsule_slot<HandleToPy>(type_to_py), capsule_slot<TakeHandle>(type_take)};
void* g_object_table[] = {nullptr, capsule_slot<HandleToPy>(object_to_py),
                          capsule_slot<TakeHandle>(object_take)};
void* g_enum_table[] = {nullptr, capsule_slot<HandleToPy>(enum_to_py), nullptr};

PyModuleDef velmeta_def = {
    PyModuleDef_HEAD_INIT,
    "korvex.velmeta",
    "Wrappers of .NET handles (stand-in).",
    -1,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

bool make_types() {
    struct {
        PyType_Spec* def;
        PyTypeObject** slot;
    } types[] = {
        {&type_type_def, &g_type_type},
        {&object_type_def, &g_object_type},
        {&enum_type_def, &g_enum_type},
    };
    for (auto& t : types) {
        if (*t.slot != nullptr) continue;
        *t.slot = kxs_sibling::make_type(t.def, false);
        if (*t.slot == nullptr) return false;
    }
    return true;
}

}  // namespace

KXS_SIBLING_INIT PyInit_velmeta(void) {
    const kxs_sibling::Faults faults = kxs_sibling::read_faults("velmeta");
    PyObject* module = kxs_sibling::start_module(&velmeta_def, "velmeta", faults);
    if (module == nullptr) return nullptr;
    const bool ok = make_types() && kxs_sibling::add_type(module, "Type", g_type_type) == 0 &&
                    kxs_sibling::add_type(module, "Object", g_object_type) == 0 &&
                    kxs_sibling::add_type(module, "Enum", g_enum_type) == 0 &&
                    kxs_sibling::add_capsule(module, faults, "korvex.velmeta._C_APIT_Type",
                                             "_C_APIT_Type", "Type", g_type_table) == 0 &&
                    kxs_sibling::add_capsule(module, faults, "korvex.velmeta._C_APIT_Object",
                                             "_C_APIT_Object", "Object", g_object_table) == 0 &&
                    kxs_sibling::add_capsule(module, faults, "korvex.velmeta._C_APIT_Enum",
                                             "_C_APIT_Enum", "Enum", g_enum_table) == 0;
    if (!ok) {
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
