// Bridge service "Korvex.Quibex.Interop.ExchangeHost": receives the Python
// callbacks at start-up, releases and boxes handles and names .NET types.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include "clr_call.h"
#include "clr_entries.h"
#include "interop_records.h"

namespace korvex::host {

// The native UTF-16 string object that the UTF-16 buffer builder makes; the
// receiver owns it.
using U16String = std::u16string;

class ExchangeHost {
public:
    static constexpr const char* kClassName = "Korvex.Quibex.Interop.ExchangeHost";

    static ExchangeHost* get_instance();

    // Stores the assembly name (not copied) and binds the fifteen methods.
    bool initialize(const char* assembly);
    const char* get_assembly_name() const { return assembly_; }
    const std::string& error_msg() const { return error_; }

    U16String* get_type_name(void* handle) const {
        return static_cast<U16String*>(call<kExchangeGetTypeName>(kGetTypeName, handle));
    }
    void set_exception_callback(void* fn) const { call<kExchangeSetExceptionCallback>(kSetExceptionCallback, fn); }
    void set_catch_and_clear_error_callback(void* fn) const { call<kExchangeSetCatchAndClearErrorCallback>(kSetCatchAndClear, fn); }
    void set_u16_bytes_builder_callback(void* fn) const { call<kExchangeSetU16StrBuilderCallback>(kSetU16Builder, fn); }
    void set_py_str_builder_callback(void* fn) const { call<kExchangeSetPyStrBuilderCallback>(kSetStrBuilder, fn); }
    void set_py_unraisable_str_builder(void* fn) const { call<kExchangeSetPyUnraisableStrBuilderCallback>(kSetUnraisableBuilder, fn); }
    void set_py_bytes_builder_callback(void* fn) const { call<kExchangeSetPyBytesBuilderCallback>(kSetBytesBuilder, fn); }
    void set_py_obj_api_callbacks(void** table) const { call<kExchangeSetPyObjApiCallbacks>(kSetObjApi, table); }
    void set_py_static_callbacks(void*** tables) const { call<kExchangeSetPyStaticCallbacks>(kSetStatic, tables); }
    void set_py_generic_callbacks(void*** tables) const { call<kExchangeSetPyGenericCallbacks>(kSetGeneric, tables); }
    void free_pending_args(VariantArg* args, int count) const { call<kExchangeFreePendingArgs>(kFreePendingArgs, args, count); }
    void free_instance(void* handle) const { call<kExchangeFreeInstance>(kFreeInstance, handle); }
    void free_struct(void* handle) const { call<kExchangeFreeInstance>(kFreeStruct, handle); }
    void init_services() const { call<kExchangeInitServices>(kInitServices); }
    void* box_stc_target(void* handle) const { return call<kExchangeBoxStcTarget>(kBoxStcTarget, handle); }

private:
    enum Slot : std::size_t {
        kGetTypeName, kSetExceptionCallback, kSetCatchAndClear, kSetU16Builder, kSetStrBuilder,
        kSetUnraisableBuilder, kSetBytesBuilder, kSetObjApi, kSetStatic, kSetGeneric,
        kFreePendingArgs, kFreeInstance, kFreeStruct, kInitServices, kBoxStcTarget, kSlotCount
    };

    // The entry point bound in `slot`, called through the type of its place.
    template <auto Place, typename... Args>
    std::invoke_result_t<clr_entry_t<Place>, Args...> call(Slot slot, Args... args) const {
        return call_in_frame(reinterpret_cast<clr_entry_t<Place>>(slots_[slot]), args...);
    }

    void* slots_[kSlotCount] = {};
    const char* assembly_ = nullptr;
    std::string error_;
};

}  // namespace korvex::host
