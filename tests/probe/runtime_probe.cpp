// _korvex_runtime_probe: a test-only extension that exposes runtime helpers
// that have no Python surface of their own (error chaining, the
// catch-and-clear callback, type import and registration helpers, the scope
// holder of owned references), so that the Python suites can drive them.
#include <string>

#include "cast_builtins.h"
#include "clr_object.h"
#include "descriptors.h"
#include "disposable.h"
#include "error_bridge.h"
#include "errors.h"
#include "host_proxy.h"
#include "identifiers.h"
#include "markers.h"
#include "module_helpers.h"
#include "obj_stack.h"
#include "py_ref.h"
#include "type_registry.h"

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

// Wrapper types of the suites.

PyMethodDef ref_methods[] = {{"get_type", wrapClrObject_get_type, METH_NOARGS, nullptr},
                             {nullptr, nullptr, 0, nullptr}};
PyMethodDef val_methods[] = {{"get_type", wrapClrStruct_get_type, METH_NOARGS, nullptr},
                             {nullptr, nullptr, 0, nullptr}};

PyTypeObject make_probe_type(const char* name, bool value, newfunc tp_new) {
    PyTypeObject t = clr_wrapper_type(name, value, tp_new, value ? val_methods : ref_methods);
    t.tp_repr = value ? wrapClrStruct_str : wrapClrObject_str;
    return t;
}

PyObject* refuse_new(PyTypeObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_MemoryError, "refused by the test");
    return nullptr;
}

// A type whose validity chain takes in _IDisposableWrapper.
const char* const kCheckedNames[] = {"btp_TypeOf"};
const korvex::ProxySpec kCheckedProxy = {"Kxs.Test.Chained", kCheckedNames, 1};
const korvex::IsNotValidFn kCheckedRefs[] = {&bndPye_bltp_idisposable_is_not_valid};
const korvex::ValiditySpec kCheckedValidity = {&korvex::proxy_instance<kCheckedProxy>, kCheckedRefs, 1};

PyTypeObject ref_widget = make_probe_type("_korvex_runtime_probe.RefWidget", false, clr_generic_new);
PyTypeObject val_widget = make_probe_type("_korvex_runtime_probe.ValWidget", true, clr_generic_new);
PyTypeObject iwidget = make_probe_type("_korvex_runtime_probe.IWidget", false, clr_generic_new);
PyTypeObject unmarked = make_probe_type("_korvex_runtime_probe.Unmarked", false, clr_generic_new);
PyTypeObject failing_new = make_probe_type("_korvex_runtime_probe.FailingNew", false, refuse_new);
PyTypeObject failing_val = make_probe_type("_korvex_runtime_probe.FailingVal", true, refuse_new);
PyTypeObject checked = make_probe_type(
    "_korvex_runtime_probe.Checked", false,
    clr_checked_tp_new<korvex::invalidate<kCheckedValidity>>);

void* as_handle(PyObject* value) {
    if (value == Py_None) return nullptr;
    return PyLong_AsVoidPtr(value);
}

PyObject* from_handle(void* handle) { return PyLong_FromVoidPtr(handle); }

bool is_type(PyObject* object) {
    if (PyType_Check(object)) return true;
    PyErr_SetString(PyExc_TypeError, "a type is required");
    return false;
}

// wrap(handle, type): fn_py_clr_type_generic_new.
PyObject* wrap(PyObject*, PyObject* args) {
    PyObject *handle, *type;
    if (!PyArg_ParseTuple(args, "OO", &handle, &type) || !is_type(type)) return nullptr;
    return fn_py_clr_type_generic_new(as_handle(handle), reinterpret_cast<PyTypeObject*>(type));
}

PyObject* handle_of(PyObject*, PyObject* object) { return from_handle(clr_handle(object)); }

// recognise(obj): what each recognition function answers.
PyObject* recognise(PyObject*, PyObject* object) {
    int kind = -1;
    const bool instance = fn_is_this_module_clr_instance(object, &kind);
    void* ref = nullptr;
    const bool refobj = fn_conv_py_obj_to_clr_refobj_not_null_handle(object, &ref);
    VariantArg gen{-1, nullptr};
    const bool generic = fn_conv_py_obj_to_clr_gen_handle(object, &gen);
    return Py_BuildValue("{s:O,s:i,s:O,s:O,s:O,s:i,s:N}", "instance", instance ? Py_True : Py_False,
                         "kind", kind, "object", fn_is_this_module_clr_object(object) ? Py_True : Py_False,
                         "refobj", refobj ? Py_True : Py_False, "generic",
                         generic ? Py_True : Py_False, "generic_kind", gen.kind, "generic_value",
                         from_handle(gen.value));
}

PyObject* register_name(PyObject*, PyObject* args) {
    PyObject *name, *type;
    if (!PyArg_ParseTuple(args, "UO", &name, &type) || !is_type(type)) return nullptr;
    PyRef encoded(PyUnicode_AsUTF16String(name));
    if (!encoded) return nullptr;
    const char* data = PyBytes_AS_STRING(encoded.get()) + 2;  // past the BOM
    const Py_ssize_t units = (PyBytes_GET_SIZE(encoded.get()) - 2) / 2;
    PyBndTypesMap::get_instance().add(
        std::u16string(reinterpret_cast<const char16_t*>(data), static_cast<std::size_t>(units)),
        reinterpret_cast<PyTypeObject*>(type));
    Py_RETURN_NONE;
}

PyObject* ifc_result(PyObject*, PyObject* args) {
    PyObject *handle, *type;
    long long type_id;
    if (!PyArg_ParseTuple(args, "OLO", &handle, &type_id, &type) || !is_type(type)) return nullptr;
    const PyObjectOutArg result{as_handle(handle), type_id};
    return fn_conv_clr_ifcimpl_to_py_ifcimpl(result, reinterpret_cast<PyTypeObject*>(type));
}

// collection_result(which, kind, value, type_id, type): the three converters
// of PyCollectionArg results; value is a handle, or the object for kind 2.
PyObject* collection_result(PyObject*, PyObject* args) {
    const char* which;
    int kind;
    PyObject *value, *type;
    long long type_id;
    if (!PyArg_ParseTuple(args, "siOLO", &which, &kind, &value, &type_id, &type) || !is_type(type))
        return nullptr;
    PyCollectionArg result{kind, kind == 2 ? static_cast<void*>(value) : as_handle(value), type_id};
    auto* t = reinterpret_cast<PyTypeObject*>(type);
    const std::string name = which;
    if (name == "wps") return fn_conv_clr_ifcimpl_to_py_ifcimpl_wps(result, t);
    if (name == "btp") return fn_conv_clr_btpobj_to_py_btpobj(result, t);
    return fn_conv_clr_absobj_to_py_absobj(result, t);
}

PyObject* write_tpo(PyObject*, PyObject* args) {
    PyObject* handle;
    long long type_id;
    if (!PyArg_ParseTuple(args, "OL", &handle, &type_id)) return nullptr;
    return fn_write_py_tpo(as_handle(handle), type_id);
}

PyObject* try_write_tpo(PyObject*, PyObject* args) {
    PyObject* handle;
    long long type_id;
    if (!PyArg_ParseTuple(args, "OL", &handle, &type_id)) return nullptr;
    PyObject* out = nullptr;
    const int rc = fn_try_write_py_tpo(as_handle(handle), type_id, &out);
    if (rc < 0) return nullptr;
    return Py_BuildValue("(iN)", rc, out != nullptr ? out : (Py_INCREF(Py_None), Py_None));
}

// set_interfaces(type, additional, implicit): the two interface sets.
PyObject* set_interfaces(PyObject*, PyObject* args) {
    PyObject *type, *additional, *implicit;
    if (!PyArg_ParseTuple(args, "OO!O!", &type, &PyTuple_Type, &additional, &PyTuple_Type,
                          &implicit) ||
        !is_type(type))
        return nullptr;
    auto* t = reinterpret_cast<PyTypeObject*>(type);
    auto as_types = [](PyObject* tuple) {
        return reinterpret_cast<PyTypeObject* const*>(&PyTuple_GET_ITEM(tuple, 0));
    };
    if (!fn_set_ifcs_markattr_from(t, PyBndIdMarkattr_AdditionalInterfaces,
                                   static_cast<int>(PyTuple_GET_SIZE(additional)), as_types(additional)) ||
        !fn_set_ifcs_markattr_from(t, PyBndIdMarkattr_ImplicitInterfaces,
                                   static_cast<int>(PyTuple_GET_SIZE(implicit)), as_types(implicit)))
        return nullptr;
    Py_RETURN_NONE;
}

PyObject* contains_interface(PyObject*, PyObject* args) {
    PyObject *object, *type, *ifc;
    if (!PyArg_ParseTuple(args, "OOO", &object, &type, &ifc)) return nullptr;
    const bool additional =
        fn_contains_additional_ifc_markattr(object, reinterpret_cast<PyTypeObject*>(ifc));
    const bool implicit = fn_contains_implicit_ifc_markattr(reinterpret_cast<PyTypeObject*>(type),
                                                            reinterpret_cast<PyTypeObject*>(ifc));
    return Py_BuildValue("(OO)", additional ? Py_True : Py_False, implicit ? Py_True : Py_False);
}

PyObject* convert_idisposable(PyObject*, PyObject* object) {
    VariantArg out{-1, nullptr};
    if (!bndPye_conv_py_to_clr_idisposable(object, &out)) return nullptr;
    return Py_BuildValue("(iN)", out.kind, from_handle(out.value));
}

// Descriptors. The C functions report what they received.
PyObject* report(PyObject* self, PyObject* args) {
    return Py_BuildValue("(OO)", self != nullptr ? self : Py_None, args != nullptr ? args : Py_None);
}
PyObject* report_kw(PyObject* self, PyObject* args, PyObject* kwargs) {
    return Py_BuildValue("(OOO)", self != nullptr ? self : Py_None, args, kwargs != nullptr ? kwargs : Py_None);
}

PyMethodDef descr_records[] = {
    {"m_noargs", report, METH_NOARGS, nullptr},
    {"m_one", report, METH_O, nullptr},
    {"m_varargs", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(report_kw)),
     METH_VARARGS | METH_KEYWORDS, nullptr},
    {"s_noargs", report, METH_NOARGS | METH_STATIC, nullptr},
    {"s_one", report, METH_O | METH_STATIC, nullptr},
    {"documented", report, METH_NOARGS, "some text"},
};

long field_reads = 0;
PyObject* read_field(PyObject* self, void*) {
    if (self != nullptr) return PyErr_Format(PyExc_AssertionError, "the getter got an object");
    return PyLong_FromLong(++field_reads);
}
PyGetSetDef field_record = {const_cast<char*>("COUNTER"), read_field, nullptr, nullptr, nullptr};

// descriptor(kind, owner, record name): one of the descriptor objects.
PyObject* descriptor(PyObject*, PyObject* args) {
    const char* kind;
    PyObject* owner;
    const char* name = "";
    if (!PyArg_ParseTuple(args, "sO|s", &kind, &owner, &name) || !is_type(owner)) return nullptr;
    auto* t = reinterpret_cast<PyTypeObject*>(owner);
    const std::string k = kind;
    if (k == "field") return PyShDescr_NewStaticField(t, &field_record);
    PyMethodDef* record = nullptr;
    for (PyMethodDef& r : descr_records)
        if (std::string(r.ml_name) == name) record = &r;
    if (record == nullptr) return PyErr_Format(PyExc_ValueError, "no record %s", name);
    if (k == "instance") return PyShDescr_NewInstanceMethod(t, record);
    if (k == "static") return PyShDescr_NewStaticMethod(t, record);
    if (k == "mixed") return PyShDescr_NewMixedMethod(t, &descr_records[3], record);
    return PyShCMethod_New(t, record, nullptr);
}

PyMethodDef methods[] = {
    {"wrap", wrap, METH_VARARGS, nullptr},
    {"handle_of", handle_of, METH_O, nullptr},
    {"recognise", recognise, METH_O, nullptr},
    {"register", register_name, METH_VARARGS, nullptr},
    {"ifc_result", ifc_result, METH_VARARGS, nullptr},
    {"collection_result", collection_result, METH_VARARGS, nullptr},
    {"write_tpo", write_tpo, METH_VARARGS, nullptr},
    {"try_write_tpo", try_write_tpo, METH_VARARGS, nullptr},
    {"set_interfaces", set_interfaces, METH_VARARGS, nullptr},
    {"contains_interface", contains_interface, METH_VARARGS, nullptr},
    {"convert_idisposable", convert_idisposable, METH_O, nullptr},
    {"descriptor", descriptor, METH_VARARGS, nullptr},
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
    // The probe drives the module's own runtime: start it first.
    PyRef html(PyImport_ImportModule("korvex.html"));
    if (!html) return nullptr;
    PyRef module(PyModule_Create(&probe_def));
    if (!module) return nullptr;
    struct Entry {
        PyTypeObject* type;
        const char* name;
        int host;  // 0 reference marker, 1 value marker, -1 none
    };
    const Entry types[] = {{&ref_widget, "RefWidget", 0},     {&val_widget, "ValWidget", 1},
                           {&iwidget, "IWidget", 0},          {&unmarked, "Unmarked", -1},
                           {&failing_new, "FailingNew", 0},   {&failing_val, "FailingVal", 1},
                           {&checked, "Checked", 0}};
    for (const Entry& e : types) {
        if (PyShModule_AddType(module.get(), e.type, e.name) < 0) return nullptr;
        if ((e.host == 0 && !fn_set_obj_type_host_markattr(e.type)) ||
            (e.host == 1 && !fn_set_stc_type_host_markattr(e.type)))
            return nullptr;
    }
    return module.release();
}
