// _korvex_runtime_probe: a test-only extension that exposes runtime helpers
// that have no Python surface of their own (error chaining, the
// catch-and-clear callback, type import and registration helpers, the scope
// holder of owned references), so that the Python suites can drive them.
#include <algorithm>
#include <string>
#include <vector>

#include "object/cast_builtins.h"
#include "object/clr_object.h"
#include "marshal/datetime_convert.h"
#include "marshal/decimal_convert.h"
#include "object/descriptors.h"
#include "wrappers/disposable.h"
#include "marshal/error_bridge.h"
#include "support/errors.h"
#include "object/host_proxy.h"
#include "support/identifiers.h"
#include "object/markers.h"
#include "support/module_helpers.h"
#include "support/obj_stack.h"
#include "support/py_ref.h"
#include "marshal/scalar_convert.h"
#include "marshal/string_marshal.h"
#include "object/type_registry.h"
#include "object/wrapping.h"
#include "marshal/variant_convert.h"

using korvex::PyRef;

namespace {

// A static type that this initialiser does not make ready. It is left out of the types the init
// function adds, so add_type can register it at a moment the test chooses and type_refcount can
// look at it before and after.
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
    // The exception raised by fn stays pending on purpose, since it is the one that the new
    // exception gets chained onto. If fn returns normally there is nothing to chain, and the test
    // fails with AssertionError.
    PyRef result(PyObject_CallObject(fn, nullptr));
    if (result) {
        PyErr_SetString(PyExc_AssertionError, "fn did not raise");
        return nullptr;
    }
    // The message goes through "%s", so a percent sign in it is printed and not read as a format.
    // Null is returned afterwards because this helper ends with an exception on both paths.
    PyShlErr_ChainFormat(type, "%s", message);
    return nullptr;
}

// catch_and_clear(fn): calls fn; what .NET would receive when fn failed
// inside a callback: (result code, text or None, exception still pending).
PyObject* catch_and_clear(PyObject*, PyObject* fn) {
    // A null result is not returned at once, because the pending exception is the input of the
    // callback below. When fn succeeds, the callback runs with nothing pending, which is a case of
    // its own.
    PyRef result(PyObject_CallObject(fn, nullptr));
    PyObject* kept = nullptr;
    korvex::PyStringArg view{0, 0, nullptr};
    const int rc = fn_catch_and_clear_py_error(&kept, &view);
    // The flag is read before the clearing below. It tells the test whether the callback left the
    // exception behind, and the clearing then makes it legal to return a tuple.
    const bool pending = PyErr_Occurred() != nullptr;
    PyErr_Clear();
    // Takes over the reference that the callback stored, so it is released on both ways out. A
    // null pointer is fine here and becomes None in the tuple.
    PyRef text(kept);
    // A code of 0 means that a str was kept, so its view can be compared field by field. For "abc"
    // the view must say 3 characters of size 1 and point at the storage of the str itself, not at
    // a copy.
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
    // The helpers are called with as many subjects as the test gave. The optional strings are
    // filled from the left, so a non-null b implies that a is set as well.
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
    // The helpers raise and return nothing useful here, and an unknown helper name ends in
    // ValueError, so null is the result on all paths.
    return nullptr;
}

// add_type(target): PyShModule_AddType of ProbeType into target; returns
// the type's reference count afterwards.
PyObject* add_type(PyObject*, PyObject* target) {
    // The count is read after the type was added, so a test can compare it with type_refcount from
    // before and see which references the registration took.
    if (PyShModule_AddType(target, &probe_type, "ProbeType") < 0) return nullptr;
    return PyLong_FromSsize_t(Py_REFCNT(&probe_type));
}

// Returns the reference count and whether the type has been made ready, without changing either.
// It is the way to see the state before add_type has run.
PyObject* type_refcount(PyObject*, PyObject*) {
    return Py_BuildValue("(nO)", Py_REFCNT(&probe_type),
                         PyType_HasFeature(&probe_type, Py_TPFLAGS_READY) ? Py_True : Py_False);
}

// import_type(module, *names): PyShImport_ImportType with one name,
// PyShImport_ImportTypeEx with "ex:" before it, or the nested walk of
// PyShImport_ImportTypeExV with two or three names.
PyObject* import_type(PyObject*, PyObject* args) {
    // The count includes the module name, so 2 arguments mean one type name, 3 mean two and 4 mean
    // three.
    const Py_ssize_t n = PyTuple_GET_SIZE(args);
    if (n < 2) return PyErr_Format(PyExc_TypeError, "module and names needed");
    const char* module = PyUnicode_AsUTF8(PyTuple_GET_ITEM(args, 0));
    if (module == nullptr) return nullptr;
    PyObject* first = PyTuple_GET_ITEM(args, 1);
    if (n == 2) {
        const char* text = PyUnicode_AsUTF8(first);
        if (text == nullptr) return nullptr;
        // Searching backwards from position 0 can match just at the start, which makes this a
        // prefix test. "ex:Name" matches, while a name that has "ex:" further on does not.
        if (std::string(text).rfind("ex:", 0) == 0) {
            // Skips the three characters of the prefix, so "ex:Name" asks for "Name". If the str
            // can't be made, null is returned with the exception already set.
            PyRef name(PyUnicode_FromString(text + 3));
            return name ? PyShImport_ImportTypeEx(module, name.get()) : nullptr;
        }
        return PyShImport_ImportType(module, first);
    }
    // The number passed after the module tells the variadic function how many names follow. It
    // must equal the count of arguments behind it, or the function would read beyond them.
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
    // The holder owns a reference for each filled slot and releases what has not been handed over
    // when the function ends. The values go in with an added reference because the parsed
    // arguments are borrowed.
    PyTrPyObjStack<2> stack;
    Py_INCREF(a);
    stack[0] = a;
    Py_INCREF(b);
    stack[1] = b;
    // With handed_over 1, a goes to the list and the holder is left to release b. With 0 it
    // releases both, with 2 neither. The number must not exceed the two slots.
    for (int i = 0; i < handed_over; ++i) {
        PyObject* slot = stack.get_buffer()[i];
        // If the append fails, the holder has not been advanced yet, so it still owns this slot
        // and releases it on the way out.
        if (PyList_Append(list.get(), slot) < 0) return nullptr;
        // PyList_Append adds its own reference, so the one that came from the holder is dropped.
        // The step that follows tells the holder that the slot is no longer its own. Leaving out
        // either one would unbalance the count.
        Py_DECREF(slot);  // the list holds the handed-over reference now
        ++stack;
    }
    return list.release();
}

// Wrapper types of the suites.

PyMethodDef ref_methods[] = {{"get_type", wrapClrObject_get_type, METH_NOARGS, nullptr},
                             {nullptr, nullptr, 0, nullptr}};
// The counterpart of ref_methods for value wrappers. make_probe_type picks between the two, so the
// get_type function fits the kind of wrapper.
PyMethodDef val_methods[] = {{"get_type", wrapClrStruct_get_type, METH_NOARGS, nullptr},
                             {nullptr, nullptr, 0, nullptr}};

// Builds a wrapper type from one flag. The flag chooses the method table and the repr together, so
// a value type can't end up with the functions of a reference type. The host marker is not set
// here but when the module is initialised.
PyTypeObject make_probe_type(const char* name, bool value, newfunc tp_new) {
    PyTypeObject t = clr_wrapper_type(name, value, tp_new, value ? val_methods : ref_methods);
    t.tp_repr = value ? wrapClrStruct_str : wrapClrObject_str;
    return t;
}

// Stands in as tp_new of FailingNew and FailingVal. It lets a test watch how the runtime reacts
// when creating a wrapper fails with an exception set.
PyObject* refuse_new(PyTypeObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_MemoryError, "refused by the test");
    return nullptr;
}

// A type whose validity chain takes in _IDisposableWrapper.
const char* const kCheckedNames[] = {"btp_TypeOf"};
// The proxy of the type itself, with one entry point. It is one half of what kCheckedValidity
// tests.
const korvex::ProxySpec kCheckedProxy = {"Kxs.Test.Chained", kCheckedNames, 1};
// The checks of other types that this one depends on. The count in kCheckedValidity below must
// match the number of entries.
const korvex::IsNotValidFn kCheckedRefs[] = {&bndPye_bltp_idisposable_is_not_valid};
// Joins the proxy of the type with the list of checks it depends on. The last number is the length
// of that list. The tp_new of Checked runs the combined check through invalidate.
const korvex::ValiditySpec kCheckedValidity = {&korvex::proxy_instance<kCheckedProxy>, kCheckedRefs, 1};

PyTypeObject ref_widget = make_probe_type("_korvex_runtime_probe.RefWidget", false, clr_generic_new);
PyTypeObject val_widget = make_probe_type("_korvex_runtime_probe.ValWidget", true, clr_generic_new);
PyTypeObject iwidget = make_probe_type("_korvex_runtime_probe.IWidget", false, clr_generic_new);
// Built just like IWidget. The difference comes from the init table, where its host value of -1
// leaves it without a marker, so tests have a wrapper type that the runtime was not told about.
PyTypeObject unmarked = make_probe_type("_korvex_runtime_probe.Unmarked", false, clr_generic_new);
PyTypeObject failing_new = make_probe_type("_korvex_runtime_probe.FailingNew", false, refuse_new);
PyTypeObject failing_val = make_probe_type("_korvex_runtime_probe.FailingVal", true, refuse_new);
// Instead of a plain tp_new it gets one that is instantiated with the validity check above, so the
// check is tied to creating an instance.
PyTypeObject checked = make_probe_type(
    "_korvex_runtime_probe.Checked", false,
    clr_checked_tp_new<korvex::invalidate<kCheckedValidity>>);

// None stands for a null handle and an integer for the address. Tests can write either where a
// handle is expected.
void* as_handle(PyObject* value) {
    if (value == Py_None) return nullptr;
    return PyLong_AsVoidPtr(value);
}

// The reverse of as_handle, except that null comes back as the integer 0 and not as None.
PyObject* from_handle(void* handle) { return PyLong_FromVoidPtr(handle); }

// Guards the casts to PyTypeObject in the helpers below, which would otherwise read the fields of
// some other object. It sets the exception itself, so callers just return null.
bool is_type(PyObject* object) {
    if (PyType_Check(object)) return true;
    PyErr_SetString(PyExc_TypeError, "a type is required");
    return false;
}

// wrap(handle, type): fn_py_clr_type_generic_new.
PyObject* wrap(PyObject*, PyObject* args) {
    PyObject *handle, *type;
    // The type check stands after the parse in the same condition, because the pointer has no
    // value until the parse has succeeded.
    if (!PyArg_ParseTuple(args, "OO", &handle, &type) || !is_type(type)) return nullptr;
    return fn_py_clr_type_generic_new(as_handle(handle), reinterpret_cast<PyTypeObject*>(type));
}

PyObject* handle_of(PyObject*, PyObject* object) { return from_handle(clr_handle(object)); }

// recognise(obj): what each recognition function answers.
PyObject* recognise(PyObject*, PyObject* object) {
    // The kind, the pointer and the record start at -1, null and -1. A recognition function that
    // answers no without writing its output leaves these in place, and the kinds and the generic
    // value show up in the dictionary.
    int kind = -1;
    const bool instance = fn_is_this_module_clr_instance(object, &kind);
    void* ref = nullptr;
    const bool refobj = fn_conv_py_obj_to_clr_refobj_not_null_handle(object, &ref);
    VariantArg gen{-1, nullptr};
    const bool generic = fn_conv_py_obj_to_clr_gen_handle(object, &gen);
    // The answers go in side by side, so a test can see for one object where the recognition
    // functions differ. The last value uses "N" because from_handle makes a new reference.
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
    // PyUnicode_AsUTF16String puts a two-byte order mark in front, which must not become part of
    // the registered name.
    const char* data = PyBytes_AS_STRING(encoded.get()) + 2;  // past the BOM
    // For "Ab" the encoded form has 6 bytes, and (6 - 2) / 2 gives 2 units. A character outside
    // the basic plane takes two units, so this can be more than the length of the str.
    const Py_ssize_t units = (PyBytes_GET_SIZE(encoded.get()) - 2) / 2;
    // The u16string is built with an explicit length and copies the units, so the encoded bytes
    // may be released when this function returns.
    PyBndTypesMap::get_instance().add(
        std::u16string(reinterpret_cast<const char16_t*>(data), static_cast<std::size_t>(units)),
        reinterpret_cast<PyTypeObject*>(type));
    Py_RETURN_NONE;
}

PyObject* ifc_result(PyObject*, PyObject* args) {
    PyObject *handle, *type;
    long long type_id;
    if (!PyArg_ParseTuple(args, "OLO", &handle, &type_id, &type) || !is_type(type)) return nullptr;
    // The type id travels next to the handle in one record. It is taken as a 64-bit number and
    // passed on as the test gave it.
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
    // For kind 2 the pointer is the Python object itself, borrowed from the arguments. For other
    // kinds the value is read as a handle, where None means null.
    PyCollectionArg result{kind, kind == 2 ? static_cast<void*>(value) : as_handle(value), type_id};
    auto* t = reinterpret_cast<PyTypeObject*>(type);
    const std::string name = which;
    // Two names are compared and any other one selects the last converter, so a misspelt name does
    // not raise here.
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
    // The code has three outcomes for this helper: below zero an exception is set and passed on,
    // otherwise the code is returned together with the object or None. The separate output lets a
    // test see an answer without an object that is not an error.
    const int rc = fn_try_write_py_tpo(as_handle(handle), type_id, &out);
    if (rc < 0) return nullptr;
    // The comma expression adds a reference to None before handing it over, since "N" takes one in
    // either case.
    return Py_BuildValue("(iN)", rc, out != nullptr ? out : (Py_INCREF(Py_None), Py_None));
}

// set_interfaces(type, additional, implicit): the two interface sets.
PyObject* set_interfaces(PyObject*, PyObject* args) {
    PyObject *type, *additional, *implicit;
    // Both sets must be real tuples, because their item storage is read directly below. The type
    // itself is checked last, after the parse has filled the pointer.
    if (!PyArg_ParseTuple(args, "OO!O!", &type, &PyTuple_Type, &additional, &PyTuple_Type,
                          &implicit) ||
        !is_type(type))
        return nullptr;
    auto* t = reinterpret_cast<PyTypeObject*>(type);
    // Hands out the address of the first item, so the storage of the tuple serves as the array of
    // types without a copy. It is valid while the tuple lives, which the arguments ensure for this
    // call. The items are not checked and must be types.
    auto as_types = [](PyObject* tuple) {
        return reinterpret_cast<PyTypeObject* const*>(&PyTuple_GET_ITEM(tuple, 0));
    };
    // The additional set is written first, and if that fails the implicit set is left alone. The
    // count goes with the pointer, so an empty tuple passes 0 and its address is not meant to be
    // read.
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
    // The two lookups start from different places: additional interfaces are asked of the object,
    // implicit ones of the type. That is why the caller passes both.
    const bool additional =
        fn_contains_additional_ifc_markattr(object, reinterpret_cast<PyTypeObject*>(ifc));
    const bool implicit = fn_contains_implicit_ifc_markattr(reinterpret_cast<PyTypeObject*>(type),
                                                            reinterpret_cast<PyTypeObject*>(ifc));
    return Py_BuildValue("(OO)", additional ? Py_True : Py_False, implicit ? Py_True : Py_False);
}

PyObject* convert_idisposable(PyObject*, PyObject* object) {
    VariantArg out{-1, nullptr};
    if (!bndPye_conv_py_to_clr_idisposable(object, &out)) return nullptr;
    // The value is shown as an address whatever the kind is, and the kind starts at -1 so that a
    // record left unwritten can be noticed.
    return Py_BuildValue("(iN)", out.kind, from_handle(out.value));
}

// Descriptors. The C functions report what they received.
PyObject* report(PyObject* self, PyObject* args) {
    // Null pointers are shown as None. A test can thus see that a static call passes no object and
    // that a call without arguments passes no tuple.
    return Py_BuildValue("(OO)", self != nullptr ? self : Py_None, args != nullptr ? args : Py_None);
}
// The form for records with keywords. The keyword dictionary may be null when none were given,
// which is also shown as None, while the positional tuple is expected to be there.
PyObject* report_kw(PyObject* self, PyObject* args, PyObject* kwargs) {
    return Py_BuildValue("(OOO)", self != nullptr ? self : Py_None, args, kwargs != nullptr ? kwargs : Py_None);
}

// The position of s_noargs matters: the "mixed" kind of descriptor takes row 3 as its static half
// by index. A row added in front of it would silently change that choice.
PyMethodDef descr_records[] = {
    {"m_noargs", report, METH_NOARGS, nullptr},
    {"m_one", report, METH_O, nullptr},
    {"m_varargs", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(report_kw)),
     METH_VARARGS | METH_KEYWORDS, nullptr},
    {"s_noargs", report, METH_NOARGS | METH_STATIC, nullptr},
    {"s_one", report, METH_O | METH_STATIC, nullptr},
    {"documented", report, METH_NOARGS, "some text"},
    {"m_positional", report, METH_VARARGS, nullptr},
};

// Counts the reads of the static field. The first read gives 1 and the next gives 2, so a
// descriptor that kept the first value would be noticed by its unchanged result.
long field_reads = 0;
PyObject* read_field(PyObject* self, void*) {
    // A static field has no instance, so the getter must be called with null. Anything else is
    // reported to the test as an error.
    if (self != nullptr) return PyErr_Format(PyExc_AssertionError, "the getter got an object");
    return PyLong_FromLong(++field_reads);
}
// Has a getter and no setter. The descriptor keeps working with this record after it was made, so
// the record is static.
PyGetSetDef field_record = {const_cast<char*>("COUNTER"), read_field, nullptr, nullptr, nullptr};

// descriptor(kind, owner, record name): one of the descriptor objects.
PyObject* descriptor(PyObject*, PyObject* args) {
    const char* kind;
    PyObject* owner;
    const char* name = "";
    if (!PyArg_ParseTuple(args, "sO|s", &kind, &owner, &name) || !is_type(owner)) return nullptr;
    auto* t = reinterpret_cast<PyTypeObject*>(owner);
    const std::string k = kind;
    // The field form is handled before the lookup, as it uses the one fixed record and needs no
    // record name.
    if (k == "field") return PyShDescr_NewStaticField(t, &field_record);
    PyMethodDef* record = nullptr;
    // The loop runs to the end without a break, which is fine as long as the names in the table
    // differ. With two equal names the later row would be used.
    for (PyMethodDef& r : descr_records)
        if (std::string(r.ml_name) == name) record = &r;
    if (record == nullptr) return PyErr_Format(PyExc_ValueError, "no record %s", name);
    if (k == "instance") return PyShDescr_NewInstanceMethod(t, record);
    if (k == "static") return PyShDescr_NewStaticMethod(t, record);
    // A mixed method pairs a static and an instance form. The static one is fixed to s_noargs and
    // the named record supplies the other.
    if (k == "mixed") return PyShDescr_NewMixedMethod(t, &descr_records[3], record);
    // Kinds not matched above end here and make a method object through PyShCMethod_New, with no
    // further argument.
    return PyShCMethod_New(t, record, nullptr);
}

// ---- Value marshalling: the converters driven through the stand-in's echo
// entry points (Kxs.Test.Echo), as generated methods drive them.

// The echo entry points, in binding order.
enum EchoEntry : std::size_t {
    // The values are the positions in kEchoNames, so the two lists must be kept in the same order.
    // kEchoString, for example, is 12, and "EchoString" is the name at index 12.
    kEchoBool, kEchoSByte, kEchoByte, kEchoInt16, kEchoUInt16, kEchoInt32, kEchoUInt32,
    kEchoInt64, kEchoUInt64, kEchoSingle, kEchoDouble, kEchoChar, kEchoString, kEchoBytes,
    kEchoDateTime, kEchoDateTimeOffset, kEchoTimeSpan, kEchoDecimal, kEchoGuid, kEchoVariant,
    kEchoVersion, kEchoNullableDouble, kEchoRefInt32, kEchoRefString, kWriteObject, kReadAs,
    kEchoCount
};
const char* const kEchoNames[] = {
    "EchoBool", "EchoSByte", "EchoByte", "EchoInt16", "EchoUInt16", "EchoInt32", "EchoUInt32",
    "EchoInt64", "EchoUInt64", "EchoSingle", "EchoDouble", "EchoChar", "EchoString", "EchoBytes",
    "EchoDateTime", "EchoDateTimeOffset", "EchoTimeSpan", "EchoDecimal", "EchoGuid",
    "EchoVariant", "EchoVersion", "EchoNullableDouble", "EchoRefInt32", "EchoRefString",
    "WriteObject", "ReadAs"};
// Catches a name that was added or removed on one side. It compares just the counts, 26 in both,
// so two swapped names would still compile and call the wrong entry point.
static_assert(sizeof kEchoNames / sizeof *kEchoNames == kEchoCount, "one name per entry");
const korvex::ProxySpec kEchoProxy = {"Kxs.Test.Echo", kEchoNames, kEchoCount};

// Gives the shared proxy, or null with TypeError set when its entry points could not be bound.
// Callers need this check before they fetch a function pointer from it.
const korvex::HostProxy* echo_proxy() {
    const korvex::HostProxy& proxy = korvex::proxy_instance<kEchoProxy>();
    if (proxy.is_not_valid()) {
        PyErr_SetString(PyExc_TypeError, proxy.error_msg().c_str());
        return nullptr;
    }
    return &proxy;
}

// A typed converter as the "O&" parser calls it.
template <typename T, int (*Convert)(PyObject*, T*)>
int o_amp(PyObject* object, void* record) {
    // The parser passes the target as an untyped pointer. Wrapping the converter keeps the call
    // well defined, since calling it through a cast function pointer of another type would not be.
    return Convert(object, static_cast<T*>(record));
}

// Parses one argument with its "O&" converter, as a generated method does.
template <typename T, int (*Convert)(PyObject*, T*)>
bool parse(PyObject* value, T* record) {
    // The tuple is released on return, but the caller still holds the value, so a record that
    // points into the value stays usable. The name after the colon appears in the error messages
    // of the parser.
    PyRef args(PyTuple_Pack(1, value));
    return args && PyArg_ParseTuple(args.get(), "O&:echo", &o_amp<T, Convert>, record) != 0;
}

// The result of a .NET call: null when .NET raised.
PyObject* dotnet_result(PyObject* result) {
    // Tests the exception and not the pointer, because .NET may have produced an object before it
    // failed. Such an object is released here.
    if (PyErr_Occurred()) {
        Py_XDECREF(result);
        return nullptr;
    }
    return result;
}

// One template covers the number types, bool and char. T is the type on the whole way, from the
// converter to the parameter and the result, so the entry passed in must be one with exactly that
// signature.
template <typename T, int (*Convert)(PyObject*, T*), typename Make>
PyObject* echo_scalar(const korvex::HostProxy& proxy, EchoEntry entry, PyObject* value,
                      Make make) {
    T argument{};
    if (!parse<T, Convert>(value, &argument)) return nullptr;
    const T result = proxy.get<T (*)(T)>(entry)(argument);
    // A number has no spare value that could mean failure, so the exception is the one sign of it.
    // It has to be tested before the result is used.
    if (PyErr_Occurred()) return nullptr;
    return make(result);
}

PyObject* echo_strorpath(const korvex::HostProxy& proxy, PyObject* value, bool no_fspath) {
    PyEphStrArgBuilder builder;
    // The two converters have the same signature and differ in their name alone, so the flag picks
    // the template argument. Both write into the record inside the builder.
    const bool parsed =
        no_fspath ? parse<PyEphStrArg, fn_conv_py_strorpath_to_clr_string_no_fspath>(value,
                                                                                   builder.get())
                  : parse<PyEphStrArg, fn_conv_py_strorpath_to_clr_string>(value, builder.get());
    if (!parsed) return nullptr;
    // Records whether the converter stored an object next to the view of the text. The test gets
    // this as the second item, since the string that comes back does not show it.
    const bool kept = builder.get()->keep != nullptr;
    // Uses the same entry point as a plain string. The builder stays in scope until the call is
    // over, so what it holds outlives the use by .NET.
    PyObject* result = dotnet_result(
        proxy.get<PyObject* (*)(const PyStringArg*)>(kEchoString)(builder.get_info()));
    if (result == nullptr) return nullptr;
    // The reference to the string moves into the tuple through "N", while the flag is a shared
    // constant and is counted by "O".
    return Py_BuildValue("(NO)", result, kept ? Py_True : Py_False);
}

// echo(kind, value): converts value with the converter of the parameter
// kind, calls the matching echo entry point and converts its result back.
PyObject* echo(PyObject*, PyObject* args) {
    const char* kind_text;
    PyObject* value;
    if (!PyArg_ParseTuple(args, "sO", &kind_text, &value)) return nullptr;
    const korvex::HostProxy* found = echo_proxy();
    if (found == nullptr) return nullptr;
    const korvex::HostProxy& proxy = *found;
    const std::string kind = kind_text;
    // The small signed types widen to long long without loss, so one function serves four of them.
    // The unsigned ones need their own, or 18446744073709551615 would come back as -1.
    auto to_long = [](long long v) { return PyLong_FromLongLong(v); };
    auto to_ulong = [](unsigned long long v) { return PyLong_FromUnsignedLongLong(v); };
    // Serves both float widths. A 0.1 that was stored as a 32-bit float reads 0.10000000149011612
    // after widening, so the test must expect the rounded number for "single".
    auto to_float = [](double v) { return PyFloat_FromDouble(v); };

    if (kind == "bool")
        return echo_scalar<bool, fn_conv_py_bool_to_clr_bool>(
            proxy, kEchoBool, value, [](bool v) { return PyBool_FromLong(v); });
    if (kind == "int8")
        return echo_scalar<std::int8_t, fn_conv_py_long_to_clr_int8>(proxy, kEchoSByte, value,
                                                                     to_long);
    if (kind == "uint8")
        return echo_scalar<std::uint8_t, fn_conv_py_ulong_to_clr_uint8>(proxy, kEchoByte, value,
                                                                        to_ulong);
    if (kind == "int16")
        return echo_scalar<std::int16_t, fn_conv_py_long_to_clr_int16>(proxy, kEchoInt16, value,
                                                                       to_long);
    if (kind == "uint16")
        return echo_scalar<std::uint16_t, fn_conv_py_ulong_to_clr_uint16>(proxy, kEchoUInt16,
                                                                          value, to_ulong);
    if (kind == "int32")
        return echo_scalar<std::int32_t, fn_conv_py_long_to_clr_int32>(proxy, kEchoInt32, value,
                                                                       to_long);
    if (kind == "uint32")
        return echo_scalar<std::uint32_t, fn_conv_py_ulong_to_clr_uint32>(proxy, kEchoUInt32,
                                                                          value, to_ulong);
    if (kind == "int64")
        return echo_scalar<std::int64_t, fn_conv_py_long_to_clr_int64>(proxy, kEchoInt64, value,
                                                                       to_long);
    if (kind == "uint64")
        return echo_scalar<std::uint64_t, fn_conv_py_ulong_to_clr_uint64>(proxy, kEchoUInt64,
                                                                          value, to_ulong);
    if (kind == "single")
        return echo_scalar<float, fn_conv_py_float_to_clr_float>(proxy, kEchoSingle, value,
                                                                 to_float);
    if (kind == "double")
        return echo_scalar<double, fn_conv_py_float_to_clr_double>(proxy, kEchoDouble, value,
                                                                   to_float);
    // The C++ type is the same as for "uint16", but the converter, the entry point and the way
    // back differ. One 16-bit unit goes each way and becomes a str again at the end.
    if (kind == "char")
        return echo_scalar<std::uint16_t, fn_conv_py_string_to_clr_char>(
            proxy, kEchoChar, value,
            [](std::uint16_t c) { return fn_conv_clr_char_to_py_string(c); });
    if (kind == "string") {
        // The record does not own anything here. What it points to must live until .NET has
        // returned, and the arguments of echo hold the value for that long.
        PyStringArg arg{0, 0, nullptr};
        if (!parse<PyStringArg, fn_conv_py_string_to_clr_string>(value, &arg)) return nullptr;
        return dotnet_result(proxy.get<PyObject* (*)(const PyStringArg*)>(kEchoString)(&arg));
    }
    if (kind == "strorpath") return echo_strorpath(proxy, value, false);
    if (kind == "strorpath_no_fspath") return echo_strorpath(proxy, value, true);
    if (kind == "bytes") {
        // The builder itself is the target of the parser here, unlike the path case, where the
        // record inside it is. It must outlive the call, because get_info gives a pointer into it.
        PyBytesArgBuilder builder;
        if (!parse<PyBytesArgBuilder, fn_conv_py_bytes_to_clr_bytes>(value, &builder))
            return nullptr;
        return dotnet_result(
            proxy.get<PyObject* (*)(const PyBytesArg*)>(kEchoBytes)(builder.get_info()));
    }
    if (kind == "datetime") {
        // The value goes in as one word but comes back as two, so the output has room for both.
        // The converter back to Python reads them together.
        std::int64_t ticks = 0;
        if (!parse<std::int64_t, fn_conv_py_datetime_to_clr_datetime>(value, &ticks))
            return nullptr;
        std::int64_t out[2] = {0, 0};
        proxy.get<void (*)(std::int64_t, std::int64_t*)>(kEchoDateTime)(ticks, out);
        if (PyErr_Occurred()) return nullptr;
        return fn_conv_clr_datetime_to_py_datetime(out);
    }
    if (kind == "datetimeoffset") {
        // Two words go in and two come out. The array decays to a pointer, so the template type
        // names one element while the converter fills the pair.
        std::int64_t words[2] = {0, 0};
        if (!parse<std::int64_t, fn_conv_py_datetime_to_clr_datetimeoffset>(value, words))
            return nullptr;
        std::int64_t out[2] = {0, 0};
        proxy.get<void (*)(const std::int64_t*, std::int64_t*)>(kEchoDateTimeOffset)(words, out);
        if (PyErr_Occurred()) return nullptr;
        return fn_conv_clr_datetimeoffset_to_py_datetime(out);
    }
    if (kind == "timespan") {
        std::int64_t ticks = 0;
        if (!parse<std::int64_t, fn_conv_py_datetimedelta_to_clr_timespan>(value, &ticks))
            return nullptr;
        // A time span fits in one word and is returned by value, so no output array is needed. The
        // exception must still be tested before the number is converted.
        const std::int64_t out = proxy.get<std::int64_t (*)(std::int64_t)>(kEchoTimeSpan)(ticks);
        if (PyErr_Occurred()) return nullptr;
        return fn_conv_clr_timespan_to_py_datetimedelta(out);
    }
    if (kind == "decimal") {
        // A decimal travels as four 32-bit words, 128 bits together. Input and output are separate
        // arrays, so a call that wrote nothing would give zeros and not the input again.
        std::uint32_t bits[4] = {0, 0, 0, 0};
        if (!parse<std::uint32_t, fn_conv_py_decimal_to_clr_decimal>(value, bits)) return nullptr;
        std::uint32_t out[4] = {0, 0, 0, 0};
        proxy.get<void (*)(const std::uint32_t*, std::uint32_t*)>(kEchoDecimal)(bits, out);
        if (PyErr_Occurred()) return nullptr;
        return fn_conv_clr_decimal_to_py_decimal(out);
    }
    if (kind == "guid") {
        // The 16 bytes are passed as they stand in both directions. The order of the bytes is a
        // matter for the two converters and is not touched here.
        std::uint8_t bytes[16] = {};
        if (!parse<std::uint8_t, fn_conv_py_uuid_to_clr_guid>(value, bytes)) return nullptr;
        std::uint8_t out[16] = {};
        proxy.get<void (*)(const std::uint8_t*, std::uint8_t*)>(kEchoGuid)(bytes, out);
        if (PyErr_Occurred()) return nullptr;
        return fn_conv_clr_guid_to_py_uuid(out);
    }
    if (kind == "variant") {
        VariantArg arg{-1, nullptr};
        // The converter picks the kind from the Python value. variant_kind shows that choice
        // alone, while this case shows what .NET makes of it.
        if (!parse<VariantArg, fn_conv_py_variant_to_clr_variant>(value, &arg)) return nullptr;
        return dotnet_result(proxy.get<PyObject* (*)(const VariantArg*)>(kEchoVariant)(&arg));
    }
    if (kind == "version") {
        PySysVersionArg version{0, {0, 0, 0, 0}};
        if (!parse<PySysVersionArg, fn_conv_py_tuple_to_clr_version>(value, &version))
            return nullptr;
        PySysVersionArg out{0, {0, 0, 0, 0}};
        proxy.get<void (*)(const PySysVersionArg*, PySysVersionArg*)>(kEchoVersion)(&version, &out);
        if (PyErr_Occurred()) return nullptr;
        return fn_conv_clr_version_to_py_tuple(out);
    }
    if (kind == "nullable_double") {
        // The outer converter gets the inner one and its target through the record. Without a
        // value has_value stays 0 and the number keeps this 0, so .NET gets a defined argument in
        // either case.
        double inner = 0;
        PyNullableArg arg{0, &o_amp<double, fn_conv_py_float_to_clr_double>, &inner};
        if (!parse<PyNullableArg, fn_conv_py_nullable_to_clr_nullable>(value, &arg)) return nullptr;
        // The record is split up for the call: the flag and the number go as two separate
        // arguments. No value is sent back, so None is the result of a call that did not raise.
        proxy.get<void (*)(std::int32_t, double)>(kEchoNullableDouble)(arg.has_value, inner);
        if (PyErr_Occurred()) return nullptr;
        return fn_py_return_none();
    }
    if (kind == "ref_int32") {
        std::int32_t inner = 0;  // the default .NET receives without an input value
        // Holds the list that the converter finds, the converter for its input and the place for
        // the converted number. The list is null until the parse has succeeded.
        PyParamByRef ref{nullptr, &o_amp<std::int32_t, fn_conv_py_long_to_clr_int32>, &inner};
        if (!parse<PyParamByRef, fn_conv_py_parbyref_to_clr_parbyref>(value, &ref)) return nullptr;
        std::int32_t out = 0;
        proxy.get<void (*)(std::int32_t, std::int32_t*)>(kEchoRefInt32)(inner, &out);
        // Tested before the output is pushed, so the list of the caller gets no new value from a
        // call that raised.
        if (PyErr_Occurred()) return nullptr;
        if (fn_push_parbyref_outvalue(ref.list, PyLong_FromLong(out)) < 0) return nullptr;
        return fn_py_return_none();
    }
    if (kind == "ref_string") {
        PyStringArg inner{-1, 0, nullptr};  // null without an input value
        PyParamByRef ref{nullptr, &o_amp<PyStringArg, fn_conv_py_string_to_clr_string>, &inner};
        if (!parse<PyParamByRef, fn_conv_py_parbyref_to_clr_parbyref>(value, &ref)) return nullptr;
        PyObject* out = nullptr;
        proxy.get<void (*)(const PyStringArg*, PyObject**)>(kEchoRefString)(&inner, &out);
        // Releases a string that .NET wrote before it raised. After this test the reference is
        // passed on to the push below.
        if (dotnet_result(out) == nullptr) return nullptr;
        if (fn_push_parbyref_outvalue(ref.list, out) < 0) return nullptr;
        return fn_py_return_none();
    }
    return PyErr_Format(PyExc_ValueError, "no echo for %s", kind_text);
}

// write_object(entry, words, name=None): .NET builds an object-typed result
// through write-table entry `entry` from up to four int64 words (name: the
// time-zone name of entry 11; -1 length without one).
PyObject* write_object(PyObject*, PyObject* args) {
    int entry;
    PyObject* words;
    PyObject* name = Py_None;
    if (!PyArg_ParseTuple(args, "iO!|O", &entry, &PyTuple_Type, &words, &name)) return nullptr;
    // Words that the tuple does not give stay 0, and words beyond the fourth are ignored by the
    // loop condition.
    std::int64_t raw[4] = {0, 0, 0, 0};
    for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(words) && i < 4; ++i) {
        PyObject* word = PyTuple_GET_ITEM(words, i);
        // Tries the signed reading first. A result of -1 may be the number itself or a failure,
        // which is why the pending exception is tested along with it.
        raw[i] = PyLong_AsLongLong(word);
        if (raw[i] == -1 && PyErr_Occurred()) {
            PyErr_Clear();
            // A number that is too large for the signed form gets a second try as unsigned,
            // keeping its bits. 2**63, for example, is stored as -9223372036854775808. What fits
            // neither form fails with the exception of the second try.
            raw[i] = static_cast<std::int64_t>(PyLong_AsUnsignedLongLong(word));
            if (PyErr_Occurred()) return nullptr;
        }
    }
    std::u16string units;
    // Tells a missing name from an empty one: -1 means no name, while an empty str gives 0.
    std::int32_t length = -1;
    if (name != Py_None) {
        // This encoding writes no order mark, so nothing has to be skipped. "surrogatepass" lets a
        // lone surrogate through, which a strict encoding would refuse.
        PyRef encoded(PyUnicode_AsEncodedString(name, "utf-16-le", "surrogatepass"));
        if (!encoded) return nullptr;
        units.assign(reinterpret_cast<const char16_t*>(PyBytes_AS_STRING(encoded.get())),
                     static_cast<std::size_t>(PyBytes_GET_SIZE(encoded.get()) / 2));
        length = static_cast<std::int32_t>(units.size());
    }
    const korvex::HostProxy* proxy = echo_proxy();
    if (proxy == nullptr) return nullptr;
    using Fn = PyObject* (*)(std::int32_t, const std::int64_t*, const char16_t*, std::int32_t);
    // The pointer from an empty string is valid too, so the length has to carry the information
    // that there is no name.
    return dotnet_result(proxy->get<Fn>(kWriteObject)(entry, raw, units.data(), length));
}

// read_as(kind, obj): .NET reads obj as a variant of `kind` and rebuilds it.
PyObject* read_as(PyObject*, PyObject* args) {
    int kind;
    PyObject* object;
    if (!PyArg_ParseTuple(args, "iO", &kind, &object)) return nullptr;
    const korvex::HostProxy* proxy = echo_proxy();
    if (proxy == nullptr) return nullptr;
    // The kind is passed on without a check against the object. A test can thus ask for a reading
    // that does not suit the type and look at the error.
    return dotnet_result(proxy->get<PyObject* (*)(std::int32_t, PyObject*)>(kReadAs)(kind, object));
}

// variant_kind(obj): the kind the variant converter gives, or its error.
PyObject* variant_kind(PyObject*, PyObject* object) {
    VariantArg arg{-1, nullptr};
    if (!fn_conv_py_variant_to_clr_variant(object, &arg)) return nullptr;
    // These two kinds carry a .NET handle, so their value can't equal the Python object. For the
    // other kinds it must be the very object that was passed in, and the next test enforces that.
    const bool is_handle = arg.kind == korvex::kVarRefObject || arg.kind == korvex::kVarValueObject;
    if (!is_handle && arg.value != object)
        return PyErr_Format(PyExc_AssertionError, "value is not the object");
    return PyLong_FromLong(arg.kind);
}

PyObject* long_check(PyObject*, PyObject* object) {
    const int result = PyShLong_Check(object);
    if (result < 0) return nullptr;
    // Checks the other half of the contract: an answer of 0 or more must not leave an exception
    // behind, even when the object is not an integer.
    if (PyErr_Occurred()) return PyErr_Format(PyExc_AssertionError, "error left by a clean test");
    return PyLong_FromLong(result);
}

PyObject* to_ssize_t(PyObject*, PyObject* object) {
    // The odd starting number is there to be seen: if the converter reported success without
    // writing, the test would get -7 back.
    Py_ssize_t out = -7;
    if (!fn_conv_py_obj_to_ssize_t(object, &out)) return nullptr;
    return PyLong_FromSsize_t(out);
}

// optional_ssize_t(args, default): the optional index argument.
PyObject* optional_ssize_t(PyObject*, PyObject* args) {
    PyObject* tuple;
    // The default is parsed straight into the output, and the converter runs on it afterwards. A
    // tuple without the argument can so leave the default in place.
    Py_ssize_t out;
    if (!PyArg_ParseTuple(args, "O!n", &PyTuple_Type, &tuple, &out)) return nullptr;
    if (!fn_conv_py_optional_to_ssize_t(tuple, &out)) return nullptr;
    return PyLong_FromSsize_t(out);
}

// args_count(n, name, min, max): False, or the TypeError of the check.
PyObject* args_count(PyObject*, PyObject* args) {
    Py_ssize_t n, min, max;
    const char* name;
    // The "z" accepts None for the name and passes it as null, so the message without a function
    // name can be tested as well.
    if (!PyArg_ParseTuple(args, "nznn", &n, &name, &min, &max)) return nullptr;
    // A true answer means that the count is out of range and the TypeError is set, hence null.
    // False is returned as a value for a count that is allowed.
    if (fn_check_args_count_out_of_range(n, name, min, max)) return nullptr;
    Py_RETURN_FALSE;
}

// vlarr(kind, handle, reference_type, struct_type): the handle form back.
PyObject* vlarr(PyObject*, PyObject* args) {
    int kind;
    PyObject *handle, *reference_type, *struct_type;
    // Both types are checked whichever kind was given, because both are cast and handed to the
    // converter without a further look.
    if (!PyArg_ParseTuple(args, "iOOO", &kind, &handle, &reference_type, &struct_type) ||
        !is_type(reference_type) || !is_type(struct_type))
        return nullptr;
    const VariantArg arg{kind, as_handle(handle)};
    return fn_conv_clr_vlarr_to_py_vlarr(arg, reinterpret_cast<PyTypeObject*>(reference_type),
                                         reinterpret_cast<PyTypeObject*>(struct_type));
}

// interim(obj): a PyInterimArgBuilder that holds a new reference to obj for
// one scope; returns obj's reference counts (before, while held, after).
PyObject* interim(PyObject*, PyObject* object) {
    // Read first, since the two later numbers are compared with it. With a count of n before, the
    // held count is n + 1.
    const Py_ssize_t before = Py_REFCNT(object);
    Py_ssize_t held;
    {
        PyInterimArgBuilder builder;
        // This is the reference that the builder gives up at the end of the block. The second
        // field gets the same pointer without another count, so there is one reference to release
        // and not two.
        Py_INCREF(object);
        builder.interim = object;
        builder.value = object;
        held = Py_REFCNT(object);
    }
    // Reached after the block has ended, so this count shows whether the builder released the
    // object. It should match the first number again.
    return Py_BuildValue("(nnn)", before, held, Py_REFCNT(object));
}

// shl_view_call(fn, data, readonly): lends a copy of `data` in heap memory
// to fn as a _ShlBufferView, ends the loan when fn returns and frees the
// memory, as the raw-I/O callbacks do. Returns (fn's result, what the memory
// held when fn returned, the release status); an exception of fn stays.
PyObject* shl_view_call(PyObject*, PyObject* args) {
    PyObject* fn;
    Py_buffer data;
    int readonly;
    if (!PyArg_ParseTuple(args, "Oy*p", &fn, &data, &readonly)) return nullptr;
    // Copies the data so that the buffer of the argument can be released before fn runs. The size
    // kept here is used for the view and for the later reading.
    std::vector<char> memory(static_cast<const char*>(data.buf),
                             static_cast<const char*>(data.buf) + data.len);
    PyBuffer_Release(&data);
    // The one extra byte keeps the block from being empty when there is no data. It lies outside
    // the size given to the view.
    auto* lent = new char[memory.size() + 1];  // freed right after the loan, as .NET may
    std::copy(memory.begin(), memory.end(), lent);
    PyRef view(fn_create_shlbuffer_view(lent, static_cast<Py_ssize_t>(memory.size()), readonly));
    if (!view) {
        delete[] lent;
        return nullptr;
    }
    PyRef result(PyObject_CallFunctionObjArgs(fn, view.get(), nullptr));
    PyRef held;
    // Reads the memory after fn has returned, so anything fn wrote through the view is visible to
    // the test. It is skipped when fn raised, since no tuple is built then.
    if (result) held.reset(PyBytes_FromStringAndSize(lent, static_cast<Py_ssize_t>(memory.size())));
    // The loan ends even if fn failed, and it must end before the memory is freed: fn may have
    // kept the view, which would then refer to memory that is gone.
    const int released = fn_release_shlbuffer_view(view.get());
    delete[] lent;
    // Waits until the memory is freed, so no path leaks it. If fn raised, its exception is what
    // the caller gets.
    if (!result || !held || released < 0) return nullptr;
    return Py_BuildValue("(OOi)", result.get(), held.get(), released);
}

// hold_buffer(obj) / drop_buffer(): native code that keeps a buffer of obj.
Py_buffer held_buffer;
// Tells whether held_buffer is filled. There is room for one buffer, so hold_buffer and
// drop_buffer have to alternate.
bool holding = false;

PyObject* hold_buffer(PyObject*, PyObject* object) {
    // A second hold would overwrite the record of the first buffer, which could then not be
    // released any more.
    if (holding) return PyErr_Format(PyExc_AssertionError, "already holding");
    if (PyObject_GetBuffer(object, &held_buffer, PyBUF_SIMPLE) < 0) return nullptr;
    // Set after the buffer was obtained, so a refused request leaves nothing for drop_buffer to
    // release.
    holding = true;
    Py_RETURN_NONE;
}

PyObject* drop_buffer(PyObject*, PyObject*) {
    // Without a held buffer this does nothing, so a test may call it for cleanup whether or not
    // the hold succeeded.
    if (holding) PyBuffer_Release(&held_buffer);
    holding = false;
    Py_RETURN_NONE;
}

// A call through a pointer of another function type than the called
// function's, made on purpose for the sanitizer options' suite: a sanitizer
// that checks function types reports it and ends the process. Never called
// outside that suite.
int mistyped_target(double* value) { return static_cast<int>(*value); }
PyObject* mistyped_call(PyObject*, PyObject*) {
    double value = 2.0;
    // Through a volatile pointer, so that the call stays indirect.
    int (*volatile fn)(void*) =
        reinterpret_cast<int (*)(void*)>(reinterpret_cast<void (*)()>(&mistyped_target));
    return PyLong_FromLong(fn(&value));
}

// The flags must fit the functions: METH_O passes the object itself, METH_VARARGS a tuple that the
// function parses. "register" is a reserved word in C++, so the function behind it has another
// name.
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
    {"echo", echo, METH_VARARGS, nullptr},
    {"write_object", write_object, METH_VARARGS, nullptr},
    {"read_as", read_as, METH_VARARGS, nullptr},
    {"variant_kind", variant_kind, METH_O, nullptr},
    {"long_check", long_check, METH_O, nullptr},
    {"to_ssize_t", to_ssize_t, METH_O, nullptr},
    {"optional_ssize_t", optional_ssize_t, METH_VARARGS, nullptr},
    {"args_count", args_count, METH_VARARGS, nullptr},
    {"vlarr", vlarr, METH_VARARGS, nullptr},
    {"interim", interim, METH_O, nullptr},
    {"shl_view_call", shl_view_call, METH_VARARGS, nullptr},
    {"hold_buffer", hold_buffer, METH_O, nullptr},
    {"drop_buffer", drop_buffer, METH_NOARGS, nullptr},
    {"mistyped_call", mistyped_call, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

// The collection and stream part of the probe (collections_probe.cpp).
extern PyMethodDef kxs_probe_collection_methods[];
// The generic wrappers' part (generic_probe.cpp).
extern PyMethodDef kxs_probe_generic_methods[];
// Filled by a static initialiser in its own unit. The order of such initialisers between units is
// not fixed, so its address may be used here but its contents not before the module is
// initialised.
extern PyTypeObject kxs_probe_handler_list;

namespace {

// The size of -1 says that the module keeps its state in globals, as it does with the static
// types, the read counter and the held buffer. Such a module does not support several
// interpreters.
PyModuleDef probe_def = {PyModuleDef_HEAD_INIT, "_korvex_runtime_probe", nullptr, -1, methods,
                         nullptr, nullptr, nullptr, nullptr};

}  // namespace

extern "C" __attribute__((visibility("default"))) PyObject* PyInit__korvex_runtime_probe() {
    // The probe drives the module's own runtime: start it first.
    PyRef html(PyImport_ImportModule("korvex.html"));
    // An import that fails ends the initialisation with its own exception. The reference is
    // dropped on return, but the import system keeps the module loaded.
    if (!html) return nullptr;
    PyRef module(PyModule_Create(&probe_def));
    // The functions of the other two units are added to the same module, so they appear next to
    // the ones in methods and their names must not repeat. On failure the half-built module is
    // released by its holder.
    if (!module || PyModule_AddFunctions(module.get(), kxs_probe_collection_methods) < 0 ||
        PyModule_AddFunctions(module.get(), kxs_probe_generic_methods) < 0)
        return nullptr;
    struct Entry {
        PyTypeObject* type;
        const char* name;
        int host;  // 0 reference marker, 1 value marker, -1 none
    };
    // The host number must agree with the flag given to make_probe_type: value types carry 1 and
    // reference types 0. HandlerList was built as a reference type in its own unit and is marked
    // like one.
    const Entry types[] = {{&ref_widget, "RefWidget", 0},     {&val_widget, "ValWidget", 1},
                           {&iwidget, "IWidget", 0},          {&unmarked, "Unmarked", -1},
                           {&failing_new, "FailingNew", 0},   {&failing_val, "FailingVal", 1},
                           {&checked, "Checked", 0},          {&kxs_probe_handler_list, "HandlerList", 0}};
    for (const Entry& e : types) {
        // The type is added to the module first and marked afterwards. If either step fails the
        // import fails, so tests don't see a module with part of its types.
        if (PyShModule_AddType(module.get(), e.type, e.name) < 0) return nullptr;
        // An entry with -1 matches neither condition and passes without a marker. The two setters
        // return false with an exception to pass on.
        if ((e.host == 0 && !fn_set_obj_type_host_markattr(e.type)) ||
            (e.host == 1 && !fn_set_stc_type_host_markattr(e.type)))
            return nullptr;
    }
    // Gives the reference to the import machinery. Without the release the holder would drop it
    // and the caller would get a module that may already be gone.
    return module.release();
}
