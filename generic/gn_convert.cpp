// The argument converters of the generic kinds: what may stand for a .NET
// T[], IList<T> or IEnumerable<T> parameter.
#include "wrappers/enumerable_wrappers.h"
#include "gn_engine.h"
#include "object/wrapped_arg.h"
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

}  // namespace

int convert_argument(const Argument& a, PyObject* object, PyGenericArg* out) {
    out->keep = nullptr;
    // Arrays take their type and its subtypes; the interface kinds exactly
    // the type, and the wrappers that list it as an additional interface.
    const WrappedParam param{a.type, a.proxy, a.invalidate, a.layout->at[kIsAssignable],
                             a.kind == ArgKind::kArray ? WrappedShape::kClass
                                                       : WrappedShape::kInterface};
    switch (convert_wrapped(param, object, &out->arg)) {
        case Wrapped::kConverted: return 1;
        case Wrapped::kFailed: return 0;
        case Wrapped::kRefused: return refuse(a, object);
        case Wrapped::kNotAWrapper: break;
    }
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
