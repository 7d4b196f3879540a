// _korvex_runtime_probe: a test-only extension that exposes runtime helpers
// that have no Python surface of their own (error chaining, the
// catch-and-clear callback, type import and registration helpers, the scope
// holder of owned references), so that the Python suites can drive them.
#include <string>

#include "error_bridge.h"
#include "errors.h"
#include "identifiers.h"
#include "module_helpers.h"
#include "obj_stack.h"
#include "py_ref.h"

using korvex::PyRef;

namespace {

PyTypeObject probe_type = [] {
    PyTypeObject t = korvex::compat::blank_type();
    t.tp_name = "_korvex_runtime_probe.ProbeType";
    t.tp_basicsize = sizeof(PyObject);
    t.tp_flags = Py_TPFLAGS_DEFAULT;
    return t;
}();

// chain_format(type, message, fn): calls fn, which raises, then raises
// `type` with `message` chained onto that exception.
PyObject* chain_format(PyObject*, PyObject* args) {
    PyObject *type, *fn;
    const char* message;
    if (!PyArg_ParseTuple(args, "OsO", &type, &message, &fn)) return nullptr;
    PyRef result(PyObject_CallObject(fn, nullptr));
    if (result) {
        PyErr_SetString(PyExc_AssertionError, "fn did not raise");
        return nullptr;
    }
    PyShlErr_ChainFormat(type, "%s", message);
    return nullptr;
}

// catch_and_clear(fn): calls fn; what .NET would receive when fn failed
// inside a callback: (result code, text or None, exception still pending).
PyObject* catch_and_clear(PyObject*, PyObject* fn) {
    PyRef result(PyObject_CallObject(fn, nullptr));
    PyObject* kept = nullptr;
    korvex::PyStringArg view{0, 0, nullptr};
    const int rc = fn_catch_and_clear_py_error(&kept, &view);
    const bool pending = PyErr_Occurred() != nullptr;
    PyErr_Clear();
    PyRef text(kept);
    if (rc == 0) {
        // The view must describe the kept str's own characters.
        if (view.length != PyUnicode_GET_LENGTH(kept) || view.data != PyUnicode_DATA(kept) ||
            view.char_size != PyUnicode_KIND(kept)) {
            PyErr_SetString(PyExc_AssertionError, "the view does not describe the kept str");
            return nullptr;
        }
    }
    return Py_BuildValue("(iOO)", rc, text ? text.get() : Py_None, pending ? Py_True : Py_False);
}

// init_error(helper, code, *subjects): raises through one of the helpers.
PyObject* init_error(PyObject*, PyObject* args) {
    const char* helper;
    int code;
    const char *a = nullptr, *b = nullptr;
    if (!PyArg_ParseTuple(args, "si|ss", &helper, &code, &a, &b)) return nullptr;
    const std::string name = helper;
    if (name == "module")
        b ? PyShlErr_ModuleInitializationInternalError(code, a, b)
          : a ? PyShlErr_ModuleInitializationInternalError(code, a)
              : PyShlErr_ModuleInitializationInternalError(code);
    else if (name == "type")
        b ? PyShlErr_TypeInitializationInternalError(code, a, b)
          : PyShlErr_TypeInitializationInternalError(code, a);
    else if (name == "enum")
        PyShlErr_EnumTypeInitialization(a, b);
    else
        PyErr_SetString(PyExc_ValueError, helper);
    return nullptr;
}

// add_type(target): PyShModule_AddType of ProbeType into target; returns
// the type's reference count afterwards.
PyObject* add_type(PyObject*, PyObject* target) {
    if (PyShModule_AddType(target, &probe_type, "ProbeType") < 0) return nullptr;
    return PyLong_FromSsize_t(Py_REFCNT(&probe_type));
}

PyObject* type_refcount(PyObject*, PyObject*) {
    return Py_BuildValue("(nO)", Py_REFCNT(&probe_type),
                         PyType_HasFeature(&probe_type, Py_TPFLAGS_READY) ? Py_True : Py_False);
}

// import_type(module, *names): PyShImport_ImportType with one name,
// PyShImport_ImportTypeEx with "ex:" before it, or the nested walk of
// PyShImport_ImportTypeExV with two or three names.
PyObject* import_type(PyObject*, PyObject* args) {
    const Py_ssize_t n = PyTuple_GET_SIZE(args);
    if (n < 2) return PyErr_Format(PyExc_TypeError, "module and names needed");
    const char* module = PyUnicode_AsUTF8(PyTuple_GET_ITEM(args, 0));
    if (module == nullptr) return nullptr;
    PyObject* first = PyTuple_GET_ITEM(args, 1);
    if (n == 2) {
        const char* text = PyUnicode_AsUTF8(first);
        if (text == nullptr) return nullptr;
        if (std::string(text).rfind("ex:", 0) == 0) {
            PyRef name(PyUnicode_FromString(text + 3));
            return name ? PyShImport_ImportTypeEx(module, name.get()) : nullptr;
        }
        return PyShImport_ImportType(module, first);
    }
    if (n == 3)
        return PyShImport_ImportTypeExV(module, 2, first, PyTuple_GET_ITEM(args, 2));
    return PyShImport_ImportTypeExV(module, 3, first, PyTuple_GET_ITEM(args, 2),
                                    PyTuple_GET_ITEM(args, 3));
}

// obj_stack(handed_over, a, b): fills a two-slot holder with new references
// to a and b, hands over the first `handed_over` slots (their references are
// returned in a list), and lets the holder release the rest.
PyObject* obj_stack(PyObject*, PyObject* args) {
    int handed_over;
    PyObject *a, *b;
    if (!PyArg_ParseTuple(args, "iOO", &handed_over, &a, &b)) return nullptr;
    PyRef list(PyList_New(0));
    if (!list) return nullptr;
    PyTrPyObjStack<2> stack;
    Py_INCREF(a);
    stack[0] = a;
    Py_INCREF(b);
    stack[1] = b;
    for (int i = 0; i < handed_over; ++i) {
        PyObject* slot = stack.get_buffer()[i];
        if (PyList_Append(list.get(), slot) < 0) return nullptr;
        Py_DECREF(slot);  // the list holds the handed-over reference now
        ++stack;
    }
    return list.release();
}

PyMethodDef methods[] = {
    {"chain_format", chain_format, METH_VARARGS, nullptr},
    {"catch_and_clear", catch_and_clear, METH_O, nullptr},
    {"init_error", init_error, METH_VARARGS, nullptr},
    {"add_type", add_type, METH_O, nullptr},
    {"type_refcount", type_refcount, METH_NOARGS, nullptr},
    {"import_type", import_type, METH_VARARGS, nullptr},
    {"obj_stack", obj_stack, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef probe_def = {PyModuleDef_HEAD_INIT, "_korvex_runtime_probe", nullptr, -1, methods,
                         nullptr, nullptr, nullptr, nullptr};

}  // namespace

extern "C" __attribute__((visibility("default"))) PyObject* PyInit__korvex_runtime_probe() {
    if (fn_intern_identifiers() < 0) return nullptr;
    return PyModule_Create(&probe_def);
}
