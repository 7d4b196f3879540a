#include "marshal/call_interrupts.h"

#include <memory>
#include <new>

#include "clr_call.h"
#include "support/errors.h"

namespace korvex {
namespace {

struct KeptInterrupt : host::CallKept {
    PyObject* type;
    PyObject* value;
    PyObject* traceback;

    ~KeptInterrupt() {
        Py_XDECREF(type);
        Py_XDECREF(value);
        Py_XDECREF(traceback);
    }
};

void end_of_call(host::CallKept* kept) {
    std::unique_ptr<KeptInterrupt> interrupt(static_cast<KeptInterrupt*>(kept));
    if (PyErr_Occurred()) {
        PyErr_Clear();
        compat::restore(interrupt->type, interrupt->value, interrupt->traceback);
        interrupt->type = interrupt->value = interrupt->traceback = nullptr;
    } else if (PyErr_GivenExceptionMatches(interrupt->type, PyExc_KeyboardInterrupt)) {
        compat::raise_at_next_bytecode(interrupt->type);
    }
}

}  // namespace

void keep_for_call(PyObject* type, PyObject* value, PyObject* traceback) {
    host::CallFrame* call = host::current_call();
    if (call == nullptr || call->kept != nullptr || !is_fatal_error(type)) return;
    auto* kept = new (std::nothrow) KeptInterrupt{{&end_of_call}, type, value, traceback};
    if (kept == nullptr) return;  // .NET's own exception stands, as without a frame
    Py_INCREF(type);
    Py_XINCREF(value);
    Py_XINCREF(traceback);
    call->kept = kept;
}

bool keep_pending_for_call() {
    if (!fatal_error_pending()) return false;
    PyObject *type, *value, *traceback;
    compat::fetch_normalized(&type, &value, &traceback);
    keep_for_call(type, value, traceback);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    return true;
}

}  // namespace korvex
