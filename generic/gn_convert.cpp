// The argument converters of the generic kinds: what may stand for a .NET
// T[], IList<T> or IEnumerable<T> parameter.
#include "wrappers/enumerable_wrappers.h"
#include "gn_engine.h"
#include "object/markers.h"
#include "support/messages.h"

namespace korvex::generic {
namespace {

const char* kind_name(ArgKind kind) {
    switch (kind) {
        case ArgKind::kArray: return "Array";
        case ArgKind::kIList: return "IList";
        case ArgKind::kIterable: return "IEnumerable";
    }
    return "?";
}

int refuse(const Argument& a, PyObject* object) {
    PyErr_Format(PyExc_TypeError, msg::kCantBuildValue, kind_name(a.kind), Py_TYPE(object)->tp_name);
    return 0;
}

int accept(PyGenericArg* out, std::int32_t kind, void* value) {
    out->arg = {kind, value};
    return 1;
}

bool has_sequence_length(PyObject* o) {
    PySequenceMethods* s = Py_TYPE(o)->tp_as_sequence;
    return s != nullptr && s->sq_length != nullptr;
}

std::int32_t is_assignable_position(const Argument& a) { return a.layout->at[kIsAssignable]; }

// A wrapper of another .NET object: accepted when .NET finds it assignable.
// -1 when the object is not such a wrapper.
int convert_wrapped(const Argument& a, PyObject* object, PyGenericArg* out) {
    const std::size_t at = static_cast<std::size_t>(is_assignable_position(a));
    if (a.kind == ArgKind::kArray) {
        void* handle = nullptr;
        if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(object, &handle)) return -1;
        if (a.invalidate()) return 0;
        const std::int32_t ok = a.proxy().get<std::int32_t (*)(void*)>(at)(handle);
        if (PyErr_Occurred()) return 0;
        return ok != 0 ? accept(out, kHandleRefObject, handle) : refuse(a, object);
    }
    VariantArg candidate{kHandleRefObject, nullptr};
    if (!fn_conv_py_obj_to_clr_gen_not_null_handle(object, &candidate)) return -1;
    if (a.invalidate()) return 0;
    const std::int32_t ok = a.proxy().get<std::int32_t (*)(const VariantArg*)>(at)(&candidate);
    if (PyErr_Occurred()) return 0;
    return ok != 0 ? accept(out, candidate.kind, candidate.value) : refuse(a, object);
}

}  // namespace

int convert_argument(const Argument& a, PyObject* object, PyGenericArg* out) {
    out->keep = nullptr;
    if (object == Py_None) return accept(out, kHandleRefObject, nullptr);
    if (a.type != nullptr) {
        // Arrays take the type and its subtypes; the interface kinds exactly
        // the type, and the wrappers that list it as an additional interface.
        const bool own = a.kind == ArgKind::kArray ? PyObject_TypeCheck(object, a.type) != 0
                                                   : Py_TYPE(object) == a.type;
        if (own) return accept(out, kHandleRefObject, clr_handle(object));
        int kind = kHandleRefObject;
        if (a.kind != ArgKind::kArray && fn_is_this_module_clr_instance(object, &kind) &&
            fn_contains_additional_ifc_markattr(object, a.type))
            return accept(out, kind, clr_handle(object));
    }
    const int wrapped = convert_wrapped(a, object, out);
    if (wrapped >= 0) return wrapped;
    const std::int32_t sequence_kind =
        a.kind == ArgKind::kIterable ? kHandlePyObject : kHandlePySequence;
    if (PyUnicode_Check(object) || PyBytes_Check(object) || PyByteArray_Check(object)) {
        // A lone str is one string where strings are expected, and its
        // characters where characters are; nothing else takes text or bytes
        // for a sequence of items.
        if (PyUnicode_Check(object) && a.text == Text::kOneString) {
            PyObject* one = PyTuple_Pack(1, object);
            if (one == nullptr) return 0;
            out->keep = one;
            return accept(out, sequence_kind, one);
        }
        if (!PyUnicode_Check(object) || a.text != Text::kCharacters) return refuse(a, object);
        return accept(out, kHandlePySequence, object);
    }
    if (a.kind == ArgKind::kIterable)
        return PyShlObject_HasIter(object) ? accept(out, kHandlePyObject, object) : refuse(a, object);
    if (PyList_Check(object)) return accept(out, kHandlePyObject, object);
    if (PySequence_Check(object) && has_sequence_length(object))
        return accept(out, kHandlePySequence, object);
    return refuse(a, object);
}

}  // namespace korvex::generic
