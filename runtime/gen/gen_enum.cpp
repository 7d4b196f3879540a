#include "gen/gen_enum.h"

#include "object/descriptors.h"
#include "support/errors.h"
#include "support/identifiers.h"
#include "object/markers.h"
#include "support/messages.h"
#include "support/module_helpers.h"
#include "support/py_ref.h"
#include "object/sibling_converters.h"

namespace korvex::gen {
namespace {

enum Entry : std::size_t { kTypeOf, kCastTo, kReInterpretObj, kAsUniEnum, kCastAs, kIsAssignable, kGetType };

PyObject* make_value(EnumWidth width, long long value) {
    return width == EnumWidth::kInt32 ? PyLong_FromLongLong(value)
                                      : PyLong_FromUnsignedLongLong(static_cast<unsigned long long>(value));
}

// The member's integer in the enumeration's width; false with OverflowError
// for a value beyond it.
bool read_value(const EnumSpec& spec, PyObject* member, long long& out) {
    if (spec.width == EnumWidth::kInt32) {
        const long long v = PyLong_AsLongLong(member);
        if (v == -1 && PyErr_Occurred()) return false;
        if (v < INT32_MIN || v > INT32_MAX) {
            PyErr_Format(PyExc_OverflowError, msg::kOutOfInt32, static_cast<long>(v));
            return false;
        }
        out = v;
        return true;
    }
    const unsigned long long v = PyLong_AsUnsignedLongLong(member);
    if (v == static_cast<unsigned long long>(-1) && PyErr_Occurred()) return false;
    const unsigned long long limit = spec.width == EnumWidth::kUInt8 ? 0xFFu : 0xFFFFu;
    if (v > limit) {
        PyErr_Format(PyExc_OverflowError,
                     spec.width == EnumWidth::kUInt8 ? msg::kOutOfUInt8 : msg::kOutOfUInt16,
                     static_cast<unsigned long>(v));
        return false;
    }
    out = static_cast<long long>(v);
    return true;
}

// An out value of the enumeration's width, read back as a number.
struct OutValue {
    std::int32_t int32 = 0;
    std::uint8_t uint8 = 0;
    std::uint16_t uint16 = 0;
    long long value(EnumWidth width) const {
        switch (width) {
            case EnumWidth::kInt32: return int32;
            case EnumWidth::kUInt8: return uint8;
            case EnumWidth::kUInt16: return uint16;
        }
        return 0;
    }
};

// Calls an entry point that takes `source` first and writes a value of the
// enumeration's width.
template <EnumCastEntry Place, typename Source>
int call_with_out(const EnumSpec& spec, std::size_t entry, Source source, OutValue& out) {
    const HostProxy& proxy = spec.proxy();
    switch (spec.width) {
        case EnumWidth::kInt32: return proxy.typed_enum<Place, std::int32_t>(entry)(source, &out.int32);
        case EnumWidth::kUInt8: return proxy.typed_enum<Place, std::uint8_t>(entry)(source, &out.uint8);
        case EnumWidth::kUInt16: return proxy.typed_enum<Place, std::uint16_t>(entry)(source, &out.uint16);
    }
    return 0;
}

// Calls an entry point that takes the value V first and a handle out.
template <EnumCastEntry Place>
int call_with_value(const EnumSpec& spec, std::size_t entry, long long value, void** out) {
    const HostProxy& proxy = spec.proxy();
    switch (spec.width) {
        case EnumWidth::kInt32:
            return proxy.typed_enum<Place, std::int32_t>(entry)(static_cast<std::int32_t>(value), out);
        case EnumWidth::kUInt8:
            return proxy.typed_enum<Place, std::uint8_t>(entry)(static_cast<std::uint8_t>(value), out);
        case EnumWidth::kUInt16:
            return proxy.typed_enum<Place, std::uint16_t>(entry)(static_cast<std::uint16_t>(value), out);
    }
    return 0;
}

// The last step of the casts: the status and the out value as a cast result.
PyObject* finish(const EnumSpec& spec, int status, const OutValue& out) {
    if (PyErr_Occurred()) return nullptr;
    if (status == 0) return empty_cast_result();
    PyRef member(enum_result(out.value(spec.width), spec));
    if (!member) return PyErr_Occurred() ? nullptr : PyShCastOpResult_New(status, nullptr);
    return PyShCastOpResult_New(status, member.get());
}

PyTypeObject* class_of(const EnumSpec& spec) {
    return reinterpret_cast<PyTypeObject*>(*spec.class_ref);
}

// The class through the functional form IntFlag(name, ((NAME, value), ...)),
// with the module and qualified name set so that the members' module, repr
// and pickling are right.
PyObject* functional_enum(PyObject* base, const EnumSpec& spec) {
    PyRef members(PyTuple_New(static_cast<Py_ssize_t>(spec.count)));
    if (!members) return nullptr;
    for (std::size_t i = 0; i < spec.count; ++i) {
        PyObject* pair = Py_BuildValue("(sN)", spec.members[i].name,
                                       make_value(spec.width, spec.members[i].value));
        if (pair == nullptr) return nullptr;
        PyTuple_SET_ITEM(members.get(), static_cast<Py_ssize_t>(i), pair);
    }
    PyRef args(Py_BuildValue("(sO)", spec.name, members.get()));
    PyRef kwargs(Py_BuildValue("{s:s,s:s}", "module", spec.module, "qualname", spec.name));
    if (!args || !kwargs) return nullptr;
    return PyObject_Call(base, args.get(), kwargs.get());
}

// The same class through enum's quick constructor: a plain class holding the
// members in order, the module and the qualified name, converted by
// enum._simple_enum(IntFlag). It costs less than half the functional form,
// whose per-member checks (names, aliases, descriptors) a literal member
// list does not need. Null without an exception where this `enum` has no
// quick constructor, or where a member's name begins with an underscore or
// comes twice (the quick constructor would keep the first as a plain class
// attribute and the second as the last value, where the functional form
// refuses both or makes the first a member).
PyObject* quick_enum(PyObject* base, const EnumSpec& spec) {
    if (!compat::kEnumHasSimpleEnum) return nullptr;
    for (std::size_t i = 0; i < spec.count; ++i)
        if (spec.members[i].name[0] == '_') return nullptr;
    // Imported with the base; held, since the attribute read may run Python
    // code that takes it out of the interpreter's module table.
    const PyRef enum_module = PyRef::borrow(PyDict_GetItemString(PyImport_GetModuleDict(), "enum"));
    if (!enum_module) return nullptr;
    PyRef convert_with(PyObject_GetAttrString(enum_module.get(), "_simple_enum"));
    if (!convert_with) {
        if (PyErr_ExceptionMatches(PyExc_AttributeError)) PyErr_Clear();
        return nullptr;
    }
    PyRef body(PyDict_New());
    if (!body) return nullptr;
    PyRef module(PyUnicode_FromString(spec.module));
    PyRef name(PyUnicode_FromString(spec.name));
    if (!module || !name || PyDict_SetItemString(body.get(), "__module__", module.get()) < 0 ||
        PyDict_SetItem(body.get(), PyBndIdType_Qualname, name.get()) < 0)
        return nullptr;
    for (std::size_t i = 0; i < spec.count; ++i) {
        PyRef value(make_value(spec.width, spec.members[i].value));
        if (!value || PyDict_SetItemString(body.get(), spec.members[i].name, value.get()) < 0)
            return nullptr;
    }
    // A name given twice: the functional form reports it.
    if (PyDict_Size(body.get()) != static_cast<Py_ssize_t>(spec.count) + 2) return nullptr;
    PyRef plain(PyObject_CallFunction(reinterpret_cast<PyObject*>(&PyType_Type), "O()O", name.get(),
                                      body.get()));
    if (!plain) return nullptr;
    PyRef convert(PyObject_CallFunctionObjArgs(convert_with.get(), base, nullptr));
    if (!convert) return nullptr;
    PyRef cls(PyObject_CallFunctionObjArgs(convert.get(), plain.get(), nullptr));
    if (!cls) return nullptr;
    // The functional form leaves the class without a docstring; the quick
    // constructor gives it a default one.
    if (PyObject_SetAttrString(cls.get(), "__doc__", Py_None) < 0) return nullptr;
    return cls.release();
}

}  // namespace

PyObject* create_enum(const EnumSpec& spec) {
    PyRef base(PyShImport_ImportType("enum", PyBndIdTypeName_IntFlag));
    if (!base) return nullptr;
    PyRef cls(quick_enum(base.get(), spec));
    if (!cls && !PyErr_Occurred()) cls.reset(functional_enum(base.get(), spec));
    if (!cls) {
        if (!PyErr_Occurred()) PyErr_SetString(PyExc_SystemError, "the enumeration was not created");
        return nullptr;
    }
    auto* type = reinterpret_cast<PyTypeObject*>(cls.get());
    if (!fn_set_castable_type_markattr(type, Py_Ellipsis)) {
        PyShlErr_TypeInitializationInternalError(kInitMarkCastable, spec.name);
        return nullptr;
    }
    for (PyMethodDef* record = spec.builtins; record->ml_name != nullptr; ++record) {
        PyRef descriptor(record->ml_flags & METH_STATIC ? PyShDescr_NewStaticMethod(type, record)
                                                        : PyShDescr_NewInstanceMethod(type, record));
        if (!descriptor) return nullptr;
        if (PyDict_SetItemString(type->tp_dict, record->ml_name, descriptor.get()) < 0) {
            PyShlErr_TypeInitializationInternalError(kInitTypeDictEntry, spec.name, record->ml_name);
            return nullptr;
        }
    }
    PyType_Modified(type);
    // The class lives as long as the process: this reference is never dropped.
    Py_XDECREF(*spec.class_ref);
    Py_INCREF(cls.get());
    *spec.class_ref = cls.get();
    return cls.release();
}

int enum_arg(PyObject* object, std::int32_t* out, const EnumSpec& spec) {
    PyTypeObject* cls = class_of(spec);
    if (cls == nullptr || !PyObject_TypeCheck(object, cls)) {
        PyErr_Format(PyExc_TypeError, msg::kCantBuildValue, spec.name, Py_TYPE(object)->tp_name);
        return 0;
    }
    long long value;
    if (!read_value(spec, object, value)) return 0;
    *out = static_cast<std::int32_t>(value);
    return 1;
}

PyObject* enum_result(long long value, const EnumSpec& spec) {
    PyRef number(make_value(spec.width, value));
    if (!number) return nullptr;
    return PyObject_CallFunctionObjArgs(*spec.class_ref, number.get(), nullptr);
}

PyObject* enum_type_of(const EnumSpec& spec) {
    if (spec.invalidate()) return nullptr;
    void* out = nullptr;
    spec.proxy().typed<kBtpTypeOf>(kTypeOf)(&out);
    if (PyErr_Occurred()) return nullptr;
    return bndPyl_convcaps_clr_to_py_C08ECFAB_Type(out);
}

PyObject* enum_cast_to(const EnumSpec& spec, PyObject* arg) {
    if (spec.invalidate()) return nullptr;
    VariantArg source{kHandleRefObject, nullptr};
    if (!fn_conv_py_obj_to_clr_gen_handle(arg, &source)) return no_cast_result();
    OutValue out;
    const int status = call_with_out<kEnumCastTo>(spec, kCastTo, &source, out);
    return finish(spec, status, out);
}

PyObject* enum_reinterpret(const EnumSpec& spec, PyObject* arg) {
    if (spec.invalidate()) return nullptr;
    void* object = nullptr;
    if (!bndPyl_trancaps_py_to_clr_359C4ED8_Object(arg, &object)) {
        PyErr_Format(PyExc_TypeError, msg::kReinterpretExpectsObject, Py_TYPE(arg)->tp_name);
        return nullptr;
    }
    OutValue out;
    call_with_out<kEnumReInterpretObj>(spec, kReInterpretObj, object, out);
    if (PyErr_Occurred()) return nullptr;
    return enum_result(out.value(spec.width), spec);
}

PyObject* enum_as_uni_enum(const EnumSpec& spec, PyObject* self) {
    if (spec.invalidate()) return nullptr;
    long long value;
    if (!read_value(spec, self, value)) return nullptr;
    void* out = nullptr;
    call_with_value<kEnumAsUniEnum>(spec, kAsUniEnum, value, &out);
    if (PyErr_Occurred()) return nullptr;
    return bndPyl_convcaps_clr_to_py_738AFABA_Enum(out);
}

PyObject* enum_cast_as(const EnumSpec& spec, PyObject* arg) {
    if (spec.invalidate()) return nullptr;
    void* handle = nullptr;
    if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(arg, &handle)) return no_cast_result();
    OutValue out;
    const int status = call_with_out<kEnumCastAs>(spec, kCastAs, handle, out);
    return finish(spec, status, out);
}

PyObject* enum_is_assignable(const EnumSpec& spec, PyObject* arg) {
    if (spec.invalidate()) return nullptr;
    void* handle = nullptr;
    if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(arg, &handle)) {
        if (PyErr_Occurred()) return nullptr;  // the marker look-up was interrupted
        Py_RETURN_FALSE;
    }
    const int status = spec.proxy().typed<kBtpIsAssignableHandle>(kIsAssignable)(handle);
    if (PyErr_Occurred()) return nullptr;
    return PyBool_FromLong(status != 0);
}

PyObject* enum_get_type(const EnumSpec& spec, PyObject* self) {
    if (spec.invalidate()) return nullptr;
    long long value;
    if (!read_value(spec, self, value)) return nullptr;
    void* out = nullptr;
    call_with_value<kEnumGetType>(spec, kGetType, value, &out);
    if (PyErr_Occurred()) return nullptr;
    return bndPyl_convcaps_clr_to_py_C08ECFAB_Type(out);
}

}  // namespace korvex::gen
