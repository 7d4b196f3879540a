#include "wrappers/object_callbacks.h"

#include "wrappers/fast_list.h"

PyObject* fn_get_py_none() {
    Py_INCREF(Py_None);
    return Py_None;
}

void fn_xinc_ref(PyObject* object) { Py_XINCREF(object); }

void fn_xdec_ref(PyObject* object) {
    // A fast list that .NET drops before it filled it is forgotten first.
    if (object != nullptr && Py_REFCNT(object) == 1 && PyList_CheckExact(object))
        korvex::forget_fast_list(object);
    Py_XDECREF(object);
}

void* m_py_obj_api_callbacks[3] = {
    reinterpret_cast<void*>(&fn_get_py_none),
    reinterpret_cast<void*>(&fn_xinc_ref),
    reinterpret_cast<void*>(&fn_xdec_ref),
};
