// Host proxies and the validity of wrapper types.
//
// A host proxy binds the .NET static entry points of one wrapper type by
// name, in a fixed order, on its first use, and stops at the first name that
// cannot be bound; the type is unusable from then on. A type's validity
// also depends on the types it references (its base, the runtime and generic
// wrappers it takes over), which it asks through their exported checks.
//
// Declaring a proxy and a validity chain:
//
//     const char* const kNames[] = {"btp_IsAssignable", "btp_TypeOf", ...};
//     const ProxySpec kProxy = {"Korvex.Quibex.Interop.SiApiDisposable", kNames, 4};
//     const IsNotValidFn kRefs[] = {&base_is_not_valid, ...};
//     const ValiditySpec kValidity = {&proxy_instance<kProxy>, kRefs, 2};
//
// then proxy_instance<kProxy>() is the proxy, invalidate<kValidity>() the
// check run by tp_new and the static built-ins, and is_not_valid<kValidity>
// (or is_own_proxy_not_valid<kProxy>) the exported check other types chain.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "clr_call.h"
#include "clr_entries.h"
#include "support/py_compat.h"

namespace korvex {

// A bound entry point of a proxy, called like the function it is; every
// call runs inside a frame of its own (clr_call.h).
template <typename Fn>
class BoundEntry;
template <typename R, typename... Params>
class BoundEntry<R (*)(Params...)> {
public:
    explicit BoundEntry(void* fn) : fn_(reinterpret_cast<R (*)(Params...)>(fn)) {}
    template <typename... Args>
    R operator()(Args&&... args) const {
        return host::call_in_frame(fn_, std::forward<Args>(args)...);
    }

private:
    R (*fn_)(Params...);
};

struct ProxySpec {
    const char* class_name;   // the .NET class the entry points belong to
    const char* const* names;  // the entry points, in binding order
    std::size_t count;
};

class HostProxy {
public:
    explicit HostProxy(const ProxySpec& spec);
    HostProxy(const HostProxy&) = delete;
    HostProxy& operator=(const HostProxy&) = delete;

    bool is_not_valid() const { return not_valid_; }
    const std::string& error_msg() const { return message_; }
    const char* class_name() const { return spec_.class_name; }

    // The bound entry point `index` of the binding order (null when
    // unbound), for a thunk that calls it inside a frame.
    void* slot(std::size_t index) const { return slots_[index]; }
    // The same as the function of its place (clr_entries.h).
    template <auto Place>
    BoundEntry<clr_entry_t<Place>> typed(std::size_t index) const {
        return BoundEntry<clr_entry_t<Place>>(slots_[index]);
    }
    // An enumeration's built-in, for values of C type V.
    template <auto Place, typename V>
    BoundEntry<enum_entry_t<Place, V>> typed_enum(std::size_t index) const {
        return BoundEntry<enum_entry_t<Place, V>>(slots_[index]);
    }
    // A collection delegate for an element of the C forms In and Out.
    template <auto Place, typename In, typename Out>
    BoundEntry<element_entry_t<Place, In, Out>> typed_element(std::size_t index) const {
        return BoundEntry<element_entry_t<Place, In, Out>>(slots_[index]);
    }
    // An entry point of a test fixture, whose type only its test knows.
    template <typename Fn>
    BoundEntry<Fn> get(std::size_t index) const {
        return BoundEntry<Fn>(slots_[index]);
    }

private:
    const ProxySpec& spec_;
    const char* assembly_;
    bool not_valid_ = false;
    std::string message_;
    std::unique_ptr<void*[]> slots_;
};

// The singleton proxy of a spec, built on first use.
template <const ProxySpec& Spec>
HostProxy& proxy_instance() {
    static HostProxy proxy(Spec);
    return proxy;
}

// The cached binding state of one wrapper type.
struct PyHostState {
    bool invalid = false;
    bool referenced_invalid = false;
    std::string message;
};

// The exported check of a type: true, with its message, when it is unusable.
using IsNotValidFn = bool (*)(std::string& message);

struct ValiditySpec {
    HostProxy& (*proxy)();
    const IsNotValidFn* references;  // asked in order after the own proxy
    std::size_t reference_count;
};

PyHostState compute_host_state(const ValiditySpec& spec);
// Raises the TypeError of an invalid state (chained when the failure lies in
// a referenced type); returns true.
bool raise_host_state(const PyHostState& state);

template <const ValiditySpec& Spec>
const PyHostState& host_state() {
    static const PyHostState state = compute_host_state(Spec);
    return state;
}

// The validity check: true, with TypeError set, when the type is unusable.
template <const ValiditySpec& Spec>
bool invalidate() {
    const PyHostState& state = host_state<Spec>();
    return state.invalid && raise_host_state(state);
}

// The exported check over the whole chain.
template <const ValiditySpec& Spec>
bool is_not_valid(std::string& message) {
    const PyHostState& state = host_state<Spec>();
    if (state.invalid) message = state.message;
    return state.invalid;
}

// The exported check over the own proxy only (built-in wrappers, generic
// enumerables and enumerators).
template <const ProxySpec& Spec>
bool is_own_proxy_not_valid(std::string& message) {
    const HostProxy& proxy = proxy_instance<Spec>();
    if (proxy.is_not_valid()) message = proxy.error_msg();
    return proxy.is_not_valid();
}

}  // namespace korvex
