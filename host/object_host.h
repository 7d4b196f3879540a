// Bridge service "Korvex.Quibex.Interop.ObjectHost": text, hash code,
// equality, System.Type and disposal of any .NET object or value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "clr_call.h"
#include "interop_records.h"

namespace korvex::host {

class ObjectHost {
public:
    static constexpr const char* kClassName = "Korvex.Quibex.Interop.ObjectHost";

    // The first call builds the singleton and binds its eleven methods.
    static ObjectHost* get_instance();

    bool is_not_valid() const { return not_valid_; }
    const std::string& error_msg() const { return error_; }

    int to_string_of_obj(void* handle, void** out) const { return call<int (*)(void*, void**)>(kToStringOfObj, handle, out); }
    int to_string_of_stc(void* handle, void** out) const { return call<int (*)(void*, void**)>(kToStringOfStc, handle, out); }
    std::int32_t get_hash_code_of_obj(void* handle) const { return call<std::int32_t (*)(void*)>(kGetHashOfObj, handle); }
    std::int32_t get_hash_code_of_stc(void* handle) const { return call<std::int32_t (*)(void*)>(kGetHashOfStc, handle); }
    bool equals_of_obj(void* handle, VariantArg* other) const { return call<bool (*)(void*, VariantArg*)>(kIsEqualsOfObj, handle, other); }
    bool equals_of_stc(void* handle, VariantArg* other) const { return call<bool (*)(void*, VariantArg*)>(kIsEqualsOfStc, handle, other); }
    int is_type_of(void* handle, VariantArg* type) const { return call<int (*)(void*, VariantArg*)>(kIsTypeOf, handle, type); }
    int get_type_name(VariantArg* object, void** out) const { return call<int (*)(VariantArg*, void**)>(kGetTypeName, object, out); }
    int get_obj_type(void* handle, void** out) const { return call<int (*)(void*, void**)>(kGetObjType, handle, out); }
    int get_stc_type(void* handle, void** out) const { return call<int (*)(void*, void**)>(kGetStcType, handle, out); }
    void dispose(void* handle) const { call<void (*)(void*)>(kDispose, handle); }

private:
    enum Slot : std::size_t {
        kToStringOfObj, kToStringOfStc, kGetHashOfObj, kGetHashOfStc, kIsEqualsOfObj,
        kIsEqualsOfStc, kIsTypeOf, kGetTypeName, kGetObjType, kGetStcType, kDispose, kSlotCount
    };

    ObjectHost();

    template <typename Fn, typename... Args>
    std::invoke_result_t<Fn, Args...> call(Slot slot, Args... args) const {
        return call_in_frame(reinterpret_cast<Fn>(slots_[slot]), args...);
    }

    void* slots_[kSlotCount] = {};
    const char* assembly_ = nullptr;
    bool not_valid_ = false;
    std::string error_;
};

}  // namespace korvex::host
