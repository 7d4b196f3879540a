// Bridge service "Korvex.Quibex.Interop.ObjectHost": text, hash code,
// equality, System.Type and disposal of any .NET object or value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "clr_call.h"
#include "clr_entries.h"
#include "interop_records.h"

namespace korvex::host {

class ObjectHost {
public:
    static constexpr const char* kClassName = "Korvex.Quibex.Interop.ObjectHost";

    // The first call builds the singleton and binds its eleven methods.
    static ObjectHost* get_instance();

    bool is_not_valid() const { return not_valid_; }
    const std::string& error_msg() const { return error_; }

    int to_string_of_obj(void* handle, void** out) const { return call<kObjectToStringOfObj>(kToStringOfObj, handle, out); }
    int to_string_of_stc(void* handle, void** out) const { return call<kObjectToStringOfStc>(kToStringOfStc, handle, out); }
    std::int32_t get_hash_code_of_obj(void* handle) const { return call<kObjectGetHashOfObj>(kGetHashOfObj, handle); }
    std::int32_t get_hash_code_of_stc(void* handle) const { return call<kObjectGetHashOfStc>(kGetHashOfStc, handle); }
    bool equals_of_obj(void* handle, const VariantArg* other) const { return call<kObjectIsEqualsOfObj>(kIsEqualsOfObj, handle, other); }
    bool equals_of_stc(void* handle, const VariantArg* other) const { return call<kObjectIsEqualsOfStc>(kIsEqualsOfStc, handle, other); }
    int is_type_of(void* handle, const VariantArg* type) const { return call<kObjectIsTypeOf>(kIsTypeOf, handle, type); }
    int get_type_name(const VariantArg* object, void** out) const { return call<kObjectGetTypeName>(kGetTypeName, object, out); }
    int get_obj_type(void* handle, void** out) const { return call<kObjectGetObjType>(kGetObjType, handle, out); }
    int get_stc_type(void* handle, void** out) const { return call<kObjectGetStcType>(kGetStcType, handle, out); }
    void dispose(void* handle) const { call<kObjectDispose>(kDispose, handle); }

private:
    enum Slot : std::size_t {
        kToStringOfObj, kToStringOfStc, kGetHashOfObj, kGetHashOfStc, kIsEqualsOfObj,
        kIsEqualsOfStc, kIsTypeOf, kGetTypeName, kGetObjType, kGetStcType, kDispose, kSlotCount
    };

    ObjectHost();

    // The entry point bound in `slot`, called through the type of its place.
    template <auto Place, typename... Args>
    std::invoke_result_t<clr_entry_t<Place>, Args...> call(Slot slot, Args... args) const {
        return call_in_frame(reinterpret_cast<clr_entry_t<Place>>(slots_[slot]), args...);
    }

    void* slots_[kSlotCount] = {};
    const char* assembly_ = nullptr;
    bool not_valid_ = false;
    std::string error_;
};

}  // namespace korvex::host
