// _korvex_bench_floor: the floor of the call benchmarks. Each function is a
// minimal hand-written C-API function making the same stand-in call as the
// generated member it is compared with: the entry point bound once, the
// arguments read with the plainest checks, the result converted directly.
#include "bench_entries.h"
#include "object/clr_object.h"
#include "support/py_compat.h"
#include "marshal/string_marshal.h"

#include <cstdint>
#include <cstdio>

namespace {

using korvex::bench::bind;
using korvex::bench::kRefusals;
using korvex::bench::kStatics;
using korvex::bench::kWidget;

// _korvex_gentest.Widget, looked up at import.
PyTypeObject* widget_type = nullptr;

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

#if KORVEX_HAVE_FASTCALL
// Widget.resize(width=..., height=...): keywords matched by pointer, then
// by text.
PyObject* resize_keywords(PyObject*, PyObject* const* args, size_t nargsf, PyObject* kwnames) {
    static PyObject* const names[2] = {PyUnicode_InternFromString("width"),
                                       PyUnicode_InternFromString("height")};
#ifdef PY_VECTORCALL_ARGUMENTS_OFFSET
    const Py_ssize_t nargs = static_cast<Py_ssize_t>(nargsf & ~PY_VECTORCALL_ARGUMENTS_OFFSET);
#else
    const Py_ssize_t nargs = static_cast<Py_ssize_t>(nargsf);
#endif
    const Py_ssize_t nkw = kwnames != nullptr ? PyTuple_GET_SIZE(kwnames) : 0;
    PyObject* slots[3] = {nullptr, nullptr, nullptr};
    if (nargs < 1 || nargs + nkw != 3) {
        PyErr_SetString(PyExc_TypeError, "resize_keywords() takes 3 arguments");
        return nullptr;
    }
    for (Py_ssize_t i = 0; i < nargs; ++i) slots[i] = args[i];
    for (Py_ssize_t j = 0; j < nkw; ++j) {
        PyObject* key = PyTuple_GET_ITEM(kwnames, j);
        int at = key == names[0] ? 1 : key == names[1] ? 2 : 0;
        if (at == 0 && PyUnicode_Check(key))
            at = PyUnicode_Compare(key, names[0]) == 0 ? 1 : PyUnicode_Compare(key, names[1]) == 0 ? 2 : 0;
        if (at == 0 || slots[at] != nullptr) {
            PyErr_SetString(PyExc_TypeError, "unexpected keyword");
            return nullptr;
        }
        slots[at] = args[nargs + j];
    }
    return resize_impl(slots[0], slots[1], slots[2]);
}
#define KORVEX_KEYWORD_FLAGS (METH_FASTCALL | METH_KEYWORDS)
#else
PyObject* resize_keywords(PyObject*, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"", "width", "height", nullptr};
    PyObject *widget, *w, *h;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "OOO", const_cast<char**>(keywords), &widget,
                                     &w, &h))
        return nullptr;
    return resize_impl(widget, w, h);
}
#define KORVEX_KEYWORD_FLAGS (METH_VARARGS | METH_KEYWORDS)
#endif

// Statics.pick(flag), the first overload, called directly.
PyObject* pick_flag(PyObject*, PyObject* flag) {
    static auto fn = reinterpret_cast<std::int32_t (*)(bool)>(bind(kStatics, "call_000_Pick"));
    if (!PyBool_Check(flag)) {
        PyErr_SetString(PyExc_TypeError, "bool expected");
        return nullptr;
    }
    const std::int32_t result = fn(flag == Py_True);
    if (PyErr_Occurred()) return nullptr;
    return PyLong_FromLong(result);
}

// A Widget argument: a Widget wrapper, or another wrapper whose object .NET
// finds assignable (one btp_IsAssignable); else TypeError.
bool widget_arg(PyObject* object, void** out) {
    static auto assignable = reinterpret_cast<int (*)(void*)>(bind(kWidget, "btp_IsAssignable"));
    if (PyObject_TypeCheck(object, widget_type)) {
        *out = clr_handle(object);
        return true;
    }
    void* handle = nullptr;
    if (fn_conv_py_obj_to_clr_refobj_not_null_handle(object, &handle)) {
        const int status = assignable(handle);
        if (PyErr_Occurred()) return false;
        if (status != 0) {
            *out = handle;
            return true;
        }
    }
    PyErr_Format(PyExc_TypeError, "can't build Widget value from '%s'", Py_TYPE(object)->tp_name);
    return false;
}

// Refusals.pick<K>(widget), the Widget overload, called directly.
template <int K>
PyObject* pick_widget(PyObject*, PyObject* widget) {
    static auto fn = [] {
        char name[32];
        std::snprintf(name, sizeof(name), "call_%03d_Pick%d", K - 1, K);
        return reinterpret_cast<std::int32_t (*)(void*)>(bind(kRefusals, name));
    }();
    void* handle = nullptr;
    if (!widget_arg(widget, &handle)) return nullptr;
    const std::int32_t result = fn(handle);
    if (PyErr_Occurred()) return nullptr;
    return PyLong_FromLong(result);
}

// The stand-in round trips of "btp_IsAssignable" that Refusals.pick<k>
// makes for a wrapper its first k-1 overloads refuse (Peg01, IPeg02, ...):
// peg_assignable(k, object) asks the first k-1 of those types, each the way
// its kind is asked (a class with a handle, an interface with a VariantArg),
// the unit in which the refused-wrapper targets allow .NET's own cost.
PyObject* peg_assignable(PyObject*, PyObject* args) {
    static void* entries[14] = {};
    int k = 0;
    PyObject* object = nullptr;
    if (!PyArg_ParseTuple(args, "iO", &k, &object)) return nullptr;
    int yes = 0;
    for (int i = 1; i < k && i <= 14; ++i) {
        if (entries[i - 1] == nullptr) {
            char cls[80];
            std::snprintf(cls, sizeof(cls), "BndNs_Kxs.BndNs_GenTest.BndCs_%sPeg%02d_7E5720%02X",
                          i % 2 ? "" : "I", i, 0x20 + i);
            entries[i - 1] = bind(cls, "btp_IsAssignable");
        }
        if (i % 2) {
            void* handle = nullptr;
            if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(object, &handle)) continue;
            yes += reinterpret_cast<int (*)(void*)>(entries[i - 1])(handle);
        } else {
            VariantArg arg{kHandleRefObject, nullptr};
            if (!fn_conv_py_obj_to_clr_gen_not_null_handle(object, &arg)) continue;
            yes += reinterpret_cast<int (*)(const VariantArg*)>(entries[i - 1])(&arg);
        }
        if (PyErr_Occurred()) return nullptr;
    }
    return PyLong_FromLong(yes);
}

// The types the floor of convert_html checks, looked up at import.
PyTypeObject* configuration_type = nullptr;
PyTypeObject* doc_options_type = nullptr;
PyTypeObject* provider_type = nullptr;

// Converter.convert_html(content, base_uri, configuration, options,
// provider), the 80th overload, called directly: two strings, the three
// objects of exactly their types.
PyObject* convert_html_79(PyObject*, PyObject* args) {
    static auto fn = reinterpret_cast<void (*)(const PyStringArg*, const PyStringArg*, void*, void*,
                                               const VariantArg*)>(
        bind(korvex::bench::kConverter, "call_079_ConvertHTML"));
    PyObject *content, *base, *configuration, *options, *provider;
    if (!PyArg_UnpackTuple(args, "convert_html", 5, 5, &content, &base, &configuration, &options,
                           &provider))
        return nullptr;
    PyStringArg content_arg{-1, 0, nullptr}, base_arg{-1, 0, nullptr};
    if (!fn_conv_py_string_to_clr_string(content, &content_arg) ||
        !fn_conv_py_string_to_clr_string(base, &base_arg))
        return nullptr;
    if (Py_TYPE(configuration) != configuration_type || Py_TYPE(options) != doc_options_type ||
        Py_TYPE(provider) != provider_type) {
        PyErr_SetString(PyExc_TypeError, "convert_html: wrong argument types");
        return nullptr;
    }
    const VariantArg provider_arg{kHandleRefObject, clr_handle(provider)};
    fn(&content_arg, &base_arg, clr_handle(configuration), clr_handle(options), &provider_arg);
    if (PyErr_Occurred()) return nullptr;
    Py_RETURN_NONE;
}

// Converter.convert_html(document, options, provider) with options that
// no block takes: one check, one TypeError.
PyObject* convert_html_refused(PyObject*, PyObject* args) {
    PyObject *document, *options, *provider;
    if (!PyArg_UnpackTuple(args, "convert_html", 3, 3, &document, &options, &provider)) return nullptr;
    if (Py_TYPE(options) != doc_options_type)
        PyErr_Format(PyExc_TypeError, "can't build DocSaveOptions value from '%s'", Py_TYPE(options)->tp_name);
    return nullptr;
}

// DOMTreatNullAsAttribute.value = value, a System.Object parameter, called
// directly: the variant of each value the benchmark gives (an exact str, an
// exact int, a wrapper of this module) found by one type test.
PyObject* set_value_impl(PyObject* attribute, PyObject* value) {
    static auto fn = reinterpret_cast<void (*)(void*, const VariantArg*)>(
        bind(korvex::bench::kTreatNullAs, "set_Value"));
    VariantArg arg{korvex::kVarNone, value};
    int family = kHandleRefObject;
    if (PyUnicode_CheckExact(value)) {
        arg.kind = korvex::kVarString;
    } else if (PyLong_CheckExact(value)) {
        arg.kind = korvex::kVarInt;
    } else if (fn_is_this_module_clr_instance(value, &family)) {
        arg = {family + 1, clr_handle(value)};
    } else {
        PyErr_SetString(PyExc_TypeError, "str, int or wrapper expected");
        return nullptr;
    }
    fn(clr_handle(attribute), &arg);
    if (PyErr_Occurred()) return nullptr;
    Py_RETURN_NONE;
}

#if KORVEX_HAVE_FASTCALL
PyObject* set_value(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
    if (nargs != 2) {
        PyErr_SetString(PyExc_TypeError, "set_value() takes 2 arguments");
        return nullptr;
    }
    return set_value_impl(args[0], args[1]);
}
#else
PyObject* set_value(PyObject*, PyObject* args) {
    PyObject *attribute, *value;
    if (!PyArg_UnpackTuple(args, "set_value", 2, 2, &attribute, &value)) return nullptr;
    return set_value_impl(attribute, value);
}
#endif

PyMethodDef methods[] = {
    {"set_value", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(set_value)),
     KORVEX_RESIZE_FLAGS, nullptr},
    {"convert_html_79", convert_html_79, METH_VARARGS, nullptr},
    {"convert_html_refused", convert_html_refused, METH_VARARGS, nullptr},
    {"peg_assignable", peg_assignable, METH_VARARGS, nullptr},
    {"get_name", get_name, METH_O, nullptr},
    {"resize", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(resize)),
     KORVEX_RESIZE_FLAGS, nullptr},
    {"pick", pick, METH_O, nullptr},
    {"resize_keywords",
     reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(resize_keywords)),
     KORVEX_KEYWORD_FLAGS, nullptr},
    {"pick_flag", pick_flag, METH_O, nullptr},
    {"pick1", pick_widget<1>, METH_O, nullptr},
    {"pick2", pick_widget<2>, METH_O, nullptr},
    {"pick4", pick_widget<4>, METH_O, nullptr},
    {"pick8", pick_widget<8>, METH_O, nullptr},
    {"pick15", pick_widget<15>, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef definition = {PyModuleDef_HEAD_INIT, "_korvex_bench_floor", nullptr, -1, methods,
                          nullptr, nullptr, nullptr, nullptr};

}  // namespace

extern "C" __attribute__((visibility("default"))) PyObject* PyInit__korvex_bench_floor() {
    PyObject* html = PyImport_ImportModule("korvex.html");
    if (html == nullptr) return nullptr;
    Py_DECREF(html);
    PyObject* gentest = PyImport_ImportModule("_korvex_gentest");
    if (gentest == nullptr) return nullptr;
    PyObject* widget = PyObject_GetAttrString(gentest, "Widget");
    Py_DECREF(gentest);
    if (widget == nullptr) return nullptr;
    if (!PyType_Check(widget)) {
        Py_DECREF(widget);
        PyErr_SetString(PyExc_TypeError, "Widget is not a type");
        return nullptr;
    }
    widget_type = reinterpret_cast<PyTypeObject*>(widget);  // kept for the process life
    // The convert_html floor's types, kept for the process life as well.
    const char* const wanted[][2] = {{"korvex.html", "Configuration"},
                                     {"korvex.html.saving", "DocSaveOptions"},
                                     {"korvex.html.io", "FileCreateStreamProvider"}};
    PyTypeObject** slots[] = {&configuration_type, &doc_options_type, &provider_type};
    for (int i = 0; i < 3; ++i) {
        PyObject* module = PyImport_ImportModule(wanted[i][0]);
        PyObject* type = module != nullptr ? PyObject_GetAttrString(module, wanted[i][1]) : nullptr;
        Py_XDECREF(module);
        if (type == nullptr) return nullptr;
        *slots[i] = reinterpret_cast<PyTypeObject*>(type);
    }
    return PyModule_Create(&definition);
}
