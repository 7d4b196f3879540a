#include "object/host_proxy.h"

#include <vector>

#include "support/errors.h"
#include "exchange_host.h"
#include "support/messages.h"
#include "utils.h"

namespace korvex {

HostProxy::HostProxy(const ProxySpec& spec)
    : spec_(spec),
      assembly_(host::ExchangeHost::get_instance()->get_assembly_name()),
      slots_(new void*[spec.count]()) {
    std::vector<host::DelegateBinding> order(spec.count);
    for (std::size_t i = 0; i < spec.count; ++i) order[i] = {spec.names[i], i};
    not_valid_ = !host::bind_delegates(assembly_ != nullptr ? assembly_ : "", spec.class_name,
                                       order.data(), order.size(), slots_.get(), message_);
}

PyHostState compute_host_state(const ValiditySpec& spec) {
    PyHostState state;
    const HostProxy& own = spec.proxy();
    if (own.is_not_valid()) {
        state.invalid = true;
        state.message = own.error_msg();
        return state;
    }
    for (std::size_t i = 0; i < spec.reference_count; ++i) {
        if (spec.references[i](state.message)) {
            state.invalid = true;
            state.referenced_invalid = true;
            return state;
        }
    }
    return state;
}

bool raise_host_state(const PyHostState& state) {
    PyErr_SetString(PyExc_TypeError, state.message.c_str());
    if (state.referenced_invalid) PyShlErr_ChainFormat(PyExc_TypeError, msg::kReferencedTypeInvalid);
    return true;
}

}  // namespace korvex
