#include "marshal/call_held.h"

#include <new>

#include "clr_call.h"
#include "support/gathered_items.h"
#include "support/messages.h"

namespace korvex {
namespace {

struct CallHeld : host::CallKept {
    GatheredItems items;
};

void end_of_call(host::CallKept* kept) {
    // The frame is left: what the releases run reaches the record no more.
    delete static_cast<CallHeld*>(kept);
}

}  // namespace

int lend_for_call(PyObject* item) {
    host::CallFrame* call = host::current_call();
    if (call == nullptr) {
        if (Py_REFCNT(item) > 1) {
            Py_DECREF(item);
            return 0;
        }
        PyErr_SetString(PyExc_RuntimeError, msg::kLentItemUnheld);
        Py_DECREF(item);
        return -1;
    }
    auto* held = static_cast<CallHeld*>(call->held);
    if (held == nullptr) {
        held = new (std::nothrow) CallHeld;
        if (held == nullptr) {
            Py_DECREF(item);
            PyErr_NoMemory();
            return -1;
        }
        held->end = &end_of_call;
        call->held = held;
    }
    return held->items.take(item) ? 0 : -1;
}

}  // namespace korvex
