#include "object/handle_release.h"

#include <new>
#include <vector>

#include "clr_call.h"
#include "exchange_host.h"
#include "support/kept_error.h"

namespace korvex {
namespace {

struct Waiting {
    void* handle;
    HandleForm form;
    PyObject* context;  // a wrapper type: static, never freed
};

// The replaced handles that wait for the calls in progress to end (for the
// process life: never destroyed, as a release may come at any time).
std::vector<Waiting>& waiting() {
    static auto* handles = new std::vector<Waiting>();
    return *handles;
}

// One round: what waits so far. A release may run Python code that replaces
// handles again; they wait for the next round, which CallInProgress runs
// after this one, once no other call is in progress.
void release_waiting() {
    std::vector<Waiting> round;
    round.swap(waiting());
    for (const Waiting& w : round) release_handle(w.handle, w.form, w.context);
}

}  // namespace

void release_handle(void* handle, HandleForm form, PyObject* context) {
    if (handle == nullptr) return;
    KeptError kept(context);
    const host::ExchangeHost* exchange = host::ExchangeHost::get_instance();
    if (form == HandleForm::kValue)
        exchange->free_struct(handle);
    else
        exchange->free_instance(handle);
}

void release_replaced_handle(void* handle, HandleForm form, PyObject* context) {
    if (handle == nullptr) return;
    if (!host::CallInProgress::any()) {
        release_handle(handle, form, context);
        return;
    }
    try {
        waiting().push_back({handle, form, context});
    } catch (const std::bad_alloc&) {
        return;
    }
    host::CallInProgress::at_last_end(&release_waiting);
}

}  // namespace korvex
