// IEnumerable<T> and IEnumerator<T>: iteration of every wrapper of a .NET
// enumerable, and the type objects of the generic wrappers.
#include "gn_engine.h"

namespace korvex::generic {

PyObject* iterable_iter(const Iterable& it, PyObject* self) {
    PyObjectOutArg out{nullptr, 0};
    const std::int32_t status = it.proxy().typed<kColGetEnumerator>(
        static_cast<std::size_t>(it.layout->at[kGetEnumerator]))(clr_handle(self), &out);
    if (status < 0 || PyErr_Occurred()) {
        if (out.handle != nullptr) fn_release_handle_of(it.iter_type, out.handle);
        raise_status("GetEnumerator", status);
        return nullptr;
    }
    return fn_conv_clr_ifcimpl_to_py_ifcimpl(out, it.iter_type);
}

PyObject* iter_next(const Iter& it, PyObject* self) {
    const Element& e = *it.element;
    Received out;
    const std::int32_t status = call_move_next(
        e, it.proxy().slot(static_cast<std::size_t>(kIterFull.at[kMoveNext])), clr_handle(self),
        out.cell);
    if (status == 0 && !PyErr_Occurred()) return to_python(e, out.cell, "MoveNext");
    discard(e, out.cell);
    if (PyErr_Occurred()) return nullptr;
    if (status == 1) {
        PyErr_SetNone(PyExc_StopIteration);
        return nullptr;
    }
    raise_status("MoveNext", status);
    return nullptr;
}

PyObject* iter_self(PyObject* self) {
    Py_INCREF(self);
    return self;
}

PyTypeObject enumerable_type(const char* name, newfunc tp_new, getiterfunc tp_iter,
                             PyMethodDef* methods) {
    PyTypeObject type = clr_wrapper_type(name, false, tp_new, methods);
    type.tp_iter = tp_iter;
    return type;
}

PyTypeObject enumerator_type(const char* name, newfunc tp_new, iternextfunc tp_iternext,
                             PyMethodDef* methods) {
    PyTypeObject type = clr_wrapper_type(name, false, tp_new, methods);
    type.tp_iter = iter_self;
    type.tp_iternext = tp_iternext;
    return type;
}

}  // namespace korvex::generic
