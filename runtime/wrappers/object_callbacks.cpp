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

void* m_py_obj_api_callbacks[korvex::kObjApiEntryCount] = {
    korvex::table_entry<korvex::kObjGetNone>(&fn_get_py_none),
    korvex::table_entry<korvex::kObjIncRef>(&fn_xinc_ref),
    korvex::table_entry<korvex::kObjDecRef>(&fn_xdec_ref),
};
