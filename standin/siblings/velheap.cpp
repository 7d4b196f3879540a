// korvex.velheap: the result object of the cast built-ins and its
// constructor, handed out through the capsule _C_APIF.
#include "sibling_common.h"

using kxs_sibling::slot_fn;

namespace {

struct CastOpResult {
    PyObject_HEAD int status;
    PyObject* value;  // owned, never null (None when no object was given)
};

PyTypeObject* g_result_type = nullptr;

CastOpResult* as_result(PyObject* o) { return reinterpret_cast<CastOpResult*>(o); }

// Slot 0 of _C_APIF. Takes its own reference to obj; obj may be null.
PyObject* PyShCastOpResult_New(int status, PyObject* obj) {
    PyObject* self = g_result_type->tp_alloc(g_result_type, 0);
    if (self == nullptr) return nullptr;
    if (obj == nullptr) obj = Py_None;
    Py_INCREF(obj);
    as_result(self)->status = status;
    as_result(self)->value = obj;
    return self;
}

int result_traverse(PyObject* self, visitproc visit, void* arg) {
    Py_VISIT(as_result(self)->value);
#if PY_VERSION_HEX >= 0x03090000
    Py_VISIT(Py_TYPE(self));
#endif
    return 0;
}

int result_clear(PyObject* self) {
    Py_CLEAR(as_result(self)->value);
    return 0;
}

void result_dealloc(PyObject* self) {
    PyObject_GC_UnTrack(self);
    result_clear(self);
    kxs_sibling::free_instance(self);
}

PyObject* result_repr(PyObject* self) {
    PyObject* value = as_result(self)->value;
    return PyUnicode_FromFormat("<CastOpResult status=%d value=%R>", as_result(self)->status,
                                value != nullptr ? value : Py_None);
}

int result_bool(PyObject* self) { return as_result(self)->status > 0; }

PyObject* result_status(PyObject* self, void*) { return PyLong_FromLong(as_result(self)->status); }

PyObject* result_value(PyObject* self, void*) {
    PyObject* value = as_result(self)->value;
    if (value == nullptr) value = Py_None;
    Py_INCREF(value);
    return value;
}

PyGetSetDef result_getset[] = {
    {KXS_CSTR("status"), result_status, nullptr, nullptr, nullptr},
    {KXS_CSTR("value"), result_value, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyType_Slot result_slots[] = {
    {Py_tp_dealloc, slot_fn(result_dealloc)},
    {Py_tp_traverse, slot_fn(result_traverse)},
    {Py_tp_clear, slot_fn(result_clear)},
    {Py_tp_repr, slot_fn(result_repr)},
    {Py_nb_bool, slot_fn(result_bool)},
    {Py_tp_getset, result_getset},
    {0, nullptr},
};

PyType_Spec result_type_def = {"korvex.velheap.CastOpResult", sizeof(CastOpResult), 0,
                               Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC, result_slots};

// Slot 0's call form.
using ResultNew = PyObject* (*)(int status, PyObject* obj);

void* g_api_table[] = {kxs_sibling::capsule_slot<ResultNew>(PyShCastOpResult_New)};

PyModuleDef velheap_def = {
    PyModuleDef_HEAD_INIT,
    "korvex.velheap",
    "Cast results (stand-in).",
    -1,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

KXS_SIBLING_INIT PyInit_velheap(void) {
    const kxs_sibling::Faults faults = kxs_sibling::read_faults("velheap");
    PyObject* module = kxs_sibling::start_module(&velheap_def, "velheap", faults);
    if (module == nullptr) return nullptr;
    if (g_result_type == nullptr) g_result_type = kxs_sibling::make_type(&result_type_def, false);
    const bool ok = g_result_type != nullptr &&
                    kxs_sibling::add_type(module, "CastOpResult", g_result_type) == 0 &&
                    kxs_sibling::add_capsule(module, faults, "korvex.velheap._C_APIF", "_C_APIF",
                                             "F", g_api_table) == 0;
    if (!ok) {
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
