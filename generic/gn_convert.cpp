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

int accept(PyGenericArg* out, std::int32_t kind, void* value) {
    out->arg = {kind, value};
    return 1;
}

bool has_sequence_length(PyObject* o) {
    PySequenceMethods* s = Py_TYPE(o)->tp_as_sequence;
    return s != nullptr && s->sq_length != nullptr;
}

// The rule of the generic kinds: 1 converted, 0 refused (no exception), -1
// failed with an exception set. Null `answers`: none are kept.
int outcome(const Argument& a, PyObject* object, PyGenericArg* out, AssignableAnswers* answers) {
    out->keep = nullptr;
    // Arrays take their type and its subtypes; the interface kinds exactly
    // the type, and the wrappers that list it as an additional interface.
    const WrappedParam param{a.type, a.proxy, a.invalidate, a.layout->at[kIsAssignable],
                             a.kind == ArgKind::kArray ? WrappedShape::kClass
                                                       : WrappedShape::kInterface};
    switch (convert_wrapped(param, object, &out->arg, answers)) {
        case Wrapped::kConverted: return 1;
        case Wrapped::kFailed: return -1;
        case Wrapped::kRefused: return 0;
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
            if (one == nullptr) return -1;
            out->keep = one;
            return accept(out, sequence_kind, one);
        }
        if (!PyUnicode_Check(object) || a.text != Text::kCharacters) return 0;
        return accept(out, kHandlePySequence, object);
    }
    if (a.kind == ArgKind::kIterable)
        return PyShlObject_HasIter(object) ? accept(out, kHandlePyObject, object) : 0;
    if (PyList_Check(object)) return accept(out, kHandlePyObject, object);
    if (PySequence_Check(object) && has_sequence_length(object))
        return accept(out, kHandlePySequence, object);
    return 0;
}

}  // namespace

int convert_argument(const Argument& a, PyObject* object, PyGenericArg* out) {
    const int converted = outcome(a, object, out, nullptr);
    if (converted == 0)
        PyErr_Format(PyExc_TypeError, msg::kCantBuildValue, kind_name(a.kind), Py_TYPE(object)->tp_name);
    return converted > 0 ? 1 : 0;
}

int quiet_argument(PyObject* object, PyGenericArg* out, const void* argument,
                   AssignableAnswers& answers) {
    return outcome(*static_cast<const Argument*>(argument), object, out, &answers);
}

PyObject* argument_refusal(PyObject* object, const void* argument) {
    return PyUnicode_FromFormat(msg::kCantBuildValue,
                                kind_name(static_cast<const Argument*>(argument)->kind),
                                Py_TYPE(object)->tp_name);
}

}  // namespace korvex::generic
