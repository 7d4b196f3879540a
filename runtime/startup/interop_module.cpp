#include "startup/interop_module.h"

#include "wrappers/array_wrappers.h"
#include "wrappers/colbase_wrappers.h"
#include "wrappers/disposable.h"
#include "wrappers/enumerable_wrappers.h"
#include "support/errors.h"
#include "support/identifiers.h"
#include "wrappers/list_wrappers.h"
#include "object/markers.h"
#include "support/py_ref.h"
#include "wrappers/stream_wrapper.h"
#include "marshal/string_marshal.h"

using korvex::PyRef;

namespace {

PyMethodDef bndPye_mlmd_FFFFFF_interop_wrappers[] = {{nullptr, nullptr, 0, nullptr}};

struct InteropType {
    PyTypeObject* type;
    const char* name;
    bool marked;                     // host and castable markers
    PyTypeObject* interfaces[3];     // the additional and implicit interface set
    int interface_count;
};

// Readies, marks and adds one type; 0, or -1 with the ImportError of the
// failed step.
int add_type(PyObject* module, const InteropType& t) {
    PyTypeObject* type = t.type;
    if (PyType_Ready(type) < 0) {
        PyShlErr_TypeInitializationInternalError(korvex::kInitReadyType, type->tp_name);
        return -1;
    }
    if (t.interface_count > 0) {
        if (!fn_set_ifcs_markattr_from(type, PyBndIdMarkattr_AdditionalInterfaces,
                                       t.interface_count, t.interfaces)) {
            PyShlErr_TypeInitializationInternalError(korvex::kInitMarkAdditional, type->tp_name);
            return -1;
        }
        if (!fn_set_ifcs_markattr_from(type, PyBndIdMarkattr_ImplicitInterfaces,
                                       t.interface_count, t.interfaces)) {
            PyShlErr_TypeInitializationInternalError(korvex::kInitMarkImplicit, type->tp_name);
            return -1;
        }
    }
    if (t.marked) {
        if (!fn_set_obj_type_host_markattr(type)) {
            PyShlErr_TypeInitializationInternalError(korvex::kInitMarkHost, type->tp_name);
            return -1;
        }
        if (!fn_set_castable_type_markattr(type, Py_None)) {
            PyShlErr_TypeInitializationInternalError(korvex::kInitMarkCastable, type->tp_name);
            return -1;
        }
    }
    Py_INCREF(type);
    if (PyModule_AddObject(module, t.name, reinterpret_cast<PyObject*>(type)) < 0) {
        Py_DECREF(type);
        PyShlErr_TypeInitializationInternalError(korvex::kInitAddType,
                                                 bndPye_mlds_FFFFFF_interop_wrappers.m_name,
                                                 type->tp_name);
        return -1;
    }
    return 0;
}

}  // namespace

PyModuleDef bndPye_mlds_FFFFFF_interop_wrappers = {
    PyModuleDef_HEAD_INIT, "korvex.html._quibex._interop", nullptr, -1,
    bndPye_mlmd_FFFFFF_interop_wrappers, nullptr, nullptr, nullptr, nullptr};

PyObject* bndPye_mlit_FFFFFFFF_interop_wrappers() {
    PyTypeObject* const iterable = &bndPye_tyds_IterableWrapper;
    PyTypeObject* const icol = &bndPye_tyds_IColWrapper;
    PyTypeObject* const ilist = &bndPye_tyds_IListWrapper;
    const InteropType types[] = {
        {&bndPye_tyds_IDisposableWrapper, "_IDisposableWrapper", true, {}, 0},
        {&bndPye_tyds_IterWrapper, "_IterWrapper", true, {}, 0},
        {iterable, "_IterableWrapper", true, {}, 0},
        {icol, "_IColWrapper", true, {iterable}, 1},
        {ilist, "_IListWrapper", true, {iterable, icol}, 2},
        {&bndPye_tyds_RoColBaseWrapper, "_RoColBaseWrapper", true, {iterable, icol}, 2},
        {&bndPye_tyds_ColBaseWrapper, "_ColBaseWrapper", true, {iterable, icol, ilist}, 3},
        {&bndPye_tyds_ArrayWrapper, "_ArrayWrapper", true, {iterable, icol, ilist}, 3},
        {&bndPye_tyds_ArrListWrapper, "_ArrListWrapper", true, {iterable, icol, ilist}, 3},
        {&bndPye_tyds_ShlBufferView, "_ShlBufferView", false, {}, 0},
        {&bndPye_tyds_StreamWrapper, "_StreamWrapper", true, {&bndPye_tyds_IDisposableWrapper}, 1},
    };
    PyRef module(PyModule_Create2(&bndPye_mlds_FFFFFF_interop_wrappers, 1013));
    if (!module) {
        PyShlErr_ModuleInitializationInternalError(korvex::kInitCreateModule,
                                                   bndPye_mlds_FFFFFF_interop_wrappers.m_name);
        return nullptr;
    }
    for (const InteropType& t : types)
        if (add_type(module.get(), t) < 0) return nullptr;
    return module.release();
}
