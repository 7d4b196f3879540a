#include "marshal/call_held.h"

#include <cstddef>
#include <cstdint>
#include <new>

#include "clr_call.h"
#include "support/messages.h"

namespace korvex {
namespace {

struct CallHeld : host::CallKept {
    static constexpr std::size_t kInline = 4;
    PyObject** items;
    std::size_t count;
    std::size_t capacity;
    PyObject* inline_items[kInline];
};

void end_of_call(host::CallKept* kept) {
    auto* held = static_cast<CallHeld*>(kept);
    // The frame is left: what the releases run reaches the record no more.
    for (std::size_t i = 0; i < held->count; ++i) Py_DECREF(held->items[i]);
    if (held->items != held->inline_items) PyMem_Free(held->items);
    delete held;
}

CallHeld* new_record() {
    auto* held = new (std::nothrow) CallHeld;
    if (held == nullptr) return nullptr;
    held->end = &end_of_call;
    held->items = held->inline_items;
    held->count = 0;
    held->capacity = CallHeld::kInline;
    return held;
}

bool grow(CallHeld* held) {
    const std::size_t limit = PY_SSIZE_T_MAX / sizeof(PyObject*);
    if (held->capacity > limit / 2) return false;
    const std::size_t capacity = held->capacity * 2;
    PyObject** items = static_cast<PyObject**>(PyMem_Malloc(capacity * sizeof(PyObject*)));
    if (items == nullptr) return false;
    for (std::size_t i = 0; i < held->count; ++i) items[i] = held->items[i];
    if (held->items != held->inline_items) PyMem_Free(held->items);
    held->items = items;
    held->capacity = capacity;
    return true;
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
        held = new_record();
        if (held == nullptr) {
            Py_DECREF(item);
            PyErr_NoMemory();
            return -1;
        }
        call->held = held;
    }
    if (held->count == held->capacity && !grow(held)) {
        Py_DECREF(item);
        PyErr_NoMemory();
        return -1;
    }
    held->items[held->count++] = item;
    return 0;
}

}  // namespace korvex
