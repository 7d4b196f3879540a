// _korvex_bench_floor: the floor of the call benchmarks. Each function is a
// minimal hand-written C-API function making the same stand-in call as the
// generated member it is compared with: the entry point bound once, the
// arguments read with the plainest checks, the result converted directly.
#include "bench_entries.h"
#include "object/clr_object.h"
#include "support/py_compat.h"
#include "marshal/string_marshal.h"

namespace {

using korvex::bench::bind;
using korvex::bench::kStatics;
using korvex::bench::kWidget;

// Widget.name
PyObject* get_name(PyObject*, PyObject* widget) {
    static auto fn = reinterpret_cast<PyObject* (*)(void*)>(bind(kWidget, "get_Name"));
    PyObject* result = fn(clr_handle(widget));
    if (PyErr_Occurred()) {
        Py_XDECREF(result);
        return nullptr;
    }
    return result;
}

// Widget.resize(width, height), with the fastest calling convention the
// interpreter has.
PyObject* resize_impl(PyObject* widget, PyObject* w, PyObject* h) {
    static auto fn = reinterpret_cast<std::int64_t (*)(void*, std::int32_t, std::int32_t)>(
        bind(kWidget, "call_000_Resize"));
    if (!PyLong_Check(w) || !PyLong_Check(h)) {
        PyErr_SetString(PyExc_TypeError, "int expected");
        return nullptr;
    }
    const long width = PyLong_AsLong(w), height = PyLong_AsLong(h);
    if (PyErr_Occurred()) return nullptr;
    const std::int64_t result = fn(clr_handle(widget), static_cast<std::int32_t>(width),
                                   static_cast<std::int32_t>(height));
    if (PyErr_Occurred()) return nullptr;
    return PyLong_FromLongLong(result);
}

#if KORVEX_HAVE_FASTCALL
PyObject* resize(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
    if (nargs != 3) {
        PyErr_SetString(PyExc_TypeError, "resize() takes 3 arguments");
        return nullptr;
    }
    return resize_impl(args[0], args[1], args[2]);
}
#define KORVEX_RESIZE_FLAGS METH_FASTCALL
#else
PyObject* resize(PyObject*, PyObject* args) {
    PyObject *widget, *w, *h;
    if (!PyArg_UnpackTuple(args, "resize", 3, 3, &widget, &w, &h)) return nullptr;
    return resize_impl(widget, w, h);
}
#define KORVEX_RESIZE_FLAGS METH_VARARGS
#endif

// Statics.pick(number), the fifteenth overload, called directly.
PyObject* pick(PyObject*, PyObject* number) {
    static auto fn = reinterpret_cast<std::int32_t (*)(std::int32_t)>(bind(kStatics, "call_014_Pick"));
    if (!PyLong_Check(number)) {
        PyErr_SetString(PyExc_TypeError, "int expected");
        return nullptr;
    }
    const long value = PyLong_AsLong(number);
    if (PyErr_Occurred()) return nullptr;
    const std::int32_t result = fn(static_cast<std::int32_t>(value));
    if (PyErr_Occurred()) return nullptr;
    return PyLong_FromLong(result);
}

PyMethodDef methods[] = {
    {"get_name", get_name, METH_O, nullptr},
    {"resize", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(resize)),
     KORVEX_RESIZE_FLAGS, nullptr},
    {"pick", pick, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef definition = {PyModuleDef_HEAD_INIT, "_korvex_bench_floor", nullptr, -1, methods,
                          nullptr, nullptr, nullptr, nullptr};

}  // namespace

extern "C" __attribute__((visibility("default"))) PyObject* PyInit__korvex_bench_floor() {
    PyObject* html = PyImport_ImportModule("korvex.html");
    if (html == nullptr) return nullptr;
    Py_DECREF(html);
    return PyModule_Create(&definition);
}
