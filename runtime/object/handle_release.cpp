#include "object/handle_release.h"

#include "exchange_host.h"
#include "support/kept_error.h"

namespace korvex {

void release_handle(void* handle, HandleForm form, PyObject* context) {
    if (handle == nullptr) return;
    KeptError kept(context);
    const host::ExchangeHost* exchange = host::ExchangeHost::get_instance();
    if (form == HandleForm::kValue)
        exchange->free_struct(handle);
    else
        exchange->free_instance(handle);
}

}  // namespace korvex
