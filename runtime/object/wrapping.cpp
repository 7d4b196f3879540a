#include "object/wrapping.h"

#include "object/clr_object.h"
#include "object/handle_release.h"
#include "object/type_registry.h"
#include "support/messages.h"

PyObject* fn_write_py_tpo(void* handle, std::int64_t type_id) {
    PyTypeObject* type = get_py_type_object_by_obj(handle, type_id);
    if (type == nullptr) {
        korvex::release_handle(handle, korvex::HandleForm::kReference, nullptr);
        if (!PyErr_Occurred()) PyErr_SetString(PyExc_TypeError, korvex::msg::kUnknownWrapperType);
        return nullptr;
    }
    return fn_py_clr_type_generic_new(handle, type);
}

int fn_try_write_py_tpo(void* handle, std::int64_t type_id, PyObject** out) {
    PyTypeObject* type = get_py_type_object_by_obj(handle, type_id);
    if (type == nullptr) {
        korvex::release_handle(handle, korvex::HandleForm::kReference, nullptr);
        return PyErr_Occurred() ? -1 : 0;
    }
    PyObject* object = fn_py_clr_type_generic_new(handle, type);
    if (object == nullptr) return -1;
    *out = object;
    return 1;
}
