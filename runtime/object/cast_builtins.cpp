#include "object/cast_builtins.h"

#include "support/messages.h"
#include "object_host.h"
#include "support/py_ref.h"
#include "object/sibling_converters.h"

namespace korvex {
namespace {

PyObject* cast_result(int status, PyObject* object) {
    return PyShCastOpResult_New(status, object);
}

// The source of CastTo / CastAs in the family's form; false when the
// argument is not a wrapper the family accepts (an empty cast, no .NET call).
enum class Source { kVariantOrNone, kVariant, kHandle };

// `Variant`: the entry point's place where it takes a VariantArg.
template <CastEntry Variant>
PyObject* cast_with(const CastSpec& spec, int entry, PyObject* arg, Source form) {
    if (spec.invalidate()) return nullptr;
    const HostProxy& proxy = spec.proxy();
    void* out = nullptr;
    int status;
    if (form == Source::kHandle) {
        void* source = nullptr;
        if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(arg, &source)) return no_cast_result();
        status = proxy.typed<kBtpCastAsHandle>(entry)(source, &out);
    } else {
        VariantArg source{kHandleRefObject, nullptr};
        const bool converted = form == Source::kVariantOrNone
                                   ? fn_conv_py_obj_to_clr_gen_handle(arg, &source)
                                   : fn_conv_py_obj_to_clr_gen_not_null_handle(arg, &source);
        if (!converted) return no_cast_result();
        status = proxy.typed<Variant>(entry)(&source, &out);
    }
    return finish_cast(spec, status, out, spec.wrap);
}

bool interface_like(CastFamily family) {
    return family == CastFamily::kBuiltinInterface || family == CastFamily::kInterface ||
           family == CastFamily::kStatic;
}

}  // namespace

PyObject* empty_cast_result() { return PyShCastOpResult_New(0, nullptr); }

PyObject* no_cast_result() { return PyErr_Occurred() ? nullptr : empty_cast_result(); }

PyObject* finish_cast(const CastSpec& spec, int status, void* out, PyObject* (*wrap)(void*)) {
    // The out handle is read only after success.
    if (PyErr_Occurred()) return nullptr;
    if (status == 0) return empty_cast_result();
    // A status with no object: the status stands, never a wrapper of a null handle.
    if (out == nullptr) return cast_result(status, nullptr);
    PyRef wrapped(wrap != nullptr ? wrap(out) : fn_conv_clr_clsobj_to_py_clsobj(out, spec.type));
    if (!wrapped) return PyErr_Occurred() ? nullptr : cast_result(status, nullptr);
    return cast_result(status, wrapped.get());
}

PyObject* cast_type_of(const CastSpec& spec) {
    if (spec.invalidate()) return nullptr;
    void* out = nullptr;
    spec.proxy().typed<kBtpTypeOf>(spec.entries.type_of)(&out);
    if (PyErr_Occurred()) return nullptr;
    return bndPyl_convcaps_clr_to_py_C08ECFAB_Type(out);
}

PyObject* cast_to_impl(const CastSpec& spec, PyObject* arg) {
    if (spec.family == CastFamily::kStatic) return empty_cast_result();
    return cast_with<kBtpCastTo>(spec, spec.entries.cast_to, arg, Source::kVariantOrNone);
}

PyObject* cast_as_impl(const CastSpec& spec, PyObject* arg) {
    switch (spec.family) {
        case CastFamily::kStatic:
            return empty_cast_result();
        case CastFamily::kBuiltinInterface:
        case CastFamily::kBuiltinClass:
            return cast_with<kBtpCastAsVariant>(spec, spec.entries.cast_as, arg, Source::kVariantOrNone);
        case CastFamily::kClass:
            return cast_with<kBtpCastAsVariant>(spec, spec.entries.cast_as, arg, Source::kHandle);
        case CastFamily::kInterface:
        case CastFamily::kValue:
            break;
    }
    return cast_with<kBtpCastAsVariant>(spec, spec.entries.cast_as, arg, Source::kVariant);
}

namespace {

// True when .NET accepts the object for the type; false with an exception
// set when .NET raised.
bool is_assignable_step(const CastSpec& spec, PyObject* object, bool& assignable) {
    assignable = false;
    int status;
    if (spec.family == CastFamily::kBuiltinInterface || spec.family == CastFamily::kInterface ||
        spec.family == CastFamily::kValue) {
        VariantArg source{kHandleRefObject, nullptr};
        if (!fn_conv_py_obj_to_clr_gen_not_null_handle(object, &source)) return !PyErr_Occurred();
        status = spec.proxy().typed<kBtpIsAssignableVariant>(spec.entries.is_assignable)(&source);
    } else {
        void* source = nullptr;
        if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(object, &source)) return !PyErr_Occurred();
        status = spec.proxy().typed<kBtpIsAssignableHandle>(spec.entries.is_assignable)(source);
    }
    if (PyErr_Occurred()) return false;
    assignable = status != 0;
    return true;
}

}  // namespace

PyObject* cast_is_assignable(const CastSpec& spec, PyObject* arg) {
    if (spec.family == CastFamily::kStatic) Py_RETURN_FALSE;
    if (spec.invalidate()) return nullptr;
    bool assignable;
    if (!is_assignable_step(spec, arg, assignable)) return nullptr;
    return PyBool_FromLong(assignable);
}

PyObject* cast_reinterpret(const CastSpec& spec, PyObject* arg) {
    if (interface_like(spec.family) || spec.entries.reinterpret_obj == kNoEntry) {
        PyErr_Format(PyExc_TypeError, msg::kCannotConvert, Py_TYPE(arg)->tp_name,
                     spec.type->tp_name);
        return nullptr;
    }
    if (spec.invalidate()) return nullptr;
    void* object = nullptr;
    if (!bndPyl_trancaps_py_to_clr_359C4ED8_Object(arg, &object)) {
        PyErr_Format(PyExc_TypeError, msg::kReinterpretExpectsObject, Py_TYPE(arg)->tp_name);
        return nullptr;
    }
    void* out = nullptr;
    spec.proxy().typed<kBtpReInterpretObj>(spec.entries.reinterpret_obj)(object, &out);
    if (PyErr_Occurred()) return nullptr;
    return spec.wrap != nullptr ? spec.wrap(out) : fn_conv_clr_clsobj_to_py_clsobj(out, spec.type);
}

PyObject* cast_from_stub(const CastSpec&, PyObject*, PyObject*) { return empty_cast_result(); }

PyObject* disposable_enter(PyObject* self, PyObject*) {
    Py_INCREF(self);
    return self;
}

PyObject* disposable_exit(PyObject* self, PyObject*) {
    host::ObjectHost::get_instance()->dispose(clr_handle(self));
    if (PyErr_Occurred()) return nullptr;
    Py_RETURN_NONE;
}

}  // namespace korvex
