#include "marshal/error_bridge.h"

#include "support/errors.h"
#include "support/identifiers.h"
#include "support/messages.h"
#include "support/py_ref.h"
#include "marshal/call_interrupts.h"
#include "marshal/string_marshal.h"

using korvex::PyRef;

void on_clr_exception(PyObject* first, PyObject* second) {
    PyRef first_text(first);
    PyRef second_text(second);
    // A text that could not be made left its failure pending: a MemoryError
    // (or an interrupt met there) is raised as itself, not as "<unknown>".
    if (korvex::fatal_error_pending()) return;
    PyErr_Format(PyExc_RuntimeError, korvex::msg::kProxyError,
                 first != nullptr ? first : PyBndIdTraceBack_Unknown,
                 second != nullptr ? second : PyBndIdTraceBack_Unknown);
}

namespace {

// The full text of traceback.format_exception (or format_exception_only
// when there is no traceback); null with an exception set on failure.
PyRef format_with_traceback(PyObject* type, PyObject* value, PyObject* traceback) {
    PyRef module(PyImport_ImportModule("traceback"));
    if (!module) {
        if (!PyErr_Occurred()) PyShlErr_UnableToImportModule("traceback");
        return PyRef();
    }
    PyRef format(PyObject_GetAttr(module.get(), traceback != nullptr
                                                    ? PyBndIdTraceBack_FormatException
                                                    : PyBndIdTraceBack_FormatExceptionOnly));
    if (!format) return PyRef();
    if (!PyCallable_Check(format.get())) return PyRef();
    PyRef lines(traceback != nullptr
                    ? PyObject_CallFunctionObjArgs(format.get(), type, value, traceback, nullptr)
                    : PyObject_CallFunctionObjArgs(format.get(), type, value, nullptr));
    if (!lines) return PyRef();
    return PyRef(PyUnicode_Join(PyBndIdStr_Empty, lines.get()));
}

// "<qualified name>: <str(value)>", or "<qualified name>:" without a value;
// null when str() of the type or the value fails with an exception.
PyRef format_short(PyObject* type, PyObject* value) {
    PyRef name;
    if (type != nullptr) {
        name.reset(PyObject_GetAttr(type, PyBndIdType_Qualname));
        if (!name || !PyUnicode_Check(name.get())) {
            if (!korvex::clear_unless_fatal()) return PyRef();
            name.reset(PyObject_Str(type));
            if (!name) return PyRef();
        }
    } else {
        name = PyRef::borrow(PyBndIdTraceBack_Unknown);
    }
    if (value != nullptr) {
        PyRef text(PyObject_Str(value));
        if (text) return PyRef(PyUnicode_FromFormat(korvex::msg::kExceptionText, name.get(), text.get()));
        if (PyErr_Occurred()) return PyRef();
    }
    return PyRef(PyUnicode_FromFormat(korvex::msg::kExceptionTextNoValue, name.get()));
}

}  // namespace

int fn_catch_and_clear_py_error(PyObject** kept, korvex::PyStringArg* text) {
    if (!PyErr_Occurred()) return -1;
    PyObject *raw_type, *raw_value, *raw_traceback;
    korvex::compat::fetch_normalized(&raw_type, &raw_value, &raw_traceback);
    PyRef type(raw_type), value(raw_value), traceback(raw_traceback);
    korvex::keep_for_call(type.get(), value.get(), traceback.get());

    PyObject *aside_type = nullptr, *aside_value = nullptr, *aside_traceback = nullptr;
    PyRef message;
    if (value) {
        message = format_with_traceback(type.get(), value.get(), traceback.get());
        if (!message && !korvex::keep_pending_for_call()) {
            // Keep the formatter's failure aside and fall back to the short text.
            korvex::compat::fetch_normalized(&aside_type, &aside_value, &aside_traceback);
        }
    }
    if (!message) message = format_short(type.get(), value.get());
    type.reset();
    value.reset();
    traceback.reset();

    int result = -1;
    if (message) {
        if (fn_conv_py_string_to_clr_string_value(message.get(), text) == 1) {
            *kept = message.release();
            result = 0;
        }
    }
    if (aside_type != nullptr || aside_value != nullptr) {
        if (PyErr_Occurred()) {
            Py_XDECREF(aside_type);
            Py_XDECREF(aside_value);
            Py_XDECREF(aside_traceback);
        } else {
            korvex::compat::restore(aside_type, aside_value, aside_traceback);
        }
    }
    // What the text's making raised: an interrupt is kept for the call,
    // anything else reported as unraisable.
    if (PyErr_Occurred() && !korvex::keep_pending_for_call())
        PyErr_WriteUnraisable(PyBndIdTraceBack_FormatExceptionWarning);
    return result;
}
