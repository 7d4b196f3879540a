// What every "btp_" cast entry point of the stand-in does: a cast of the
// object to the entry point's .NET type.
#pragma once

#include "kxs_runtime.h"

namespace kxs::cast {

inline int type_of(const char* target, void** out) {
    *out = new_type_handle(target);
    return 1;
}

inline int is_assignable(const korvex::VariantArg* source, const char* target) {
    const Object* object = variant_object(source);
    return object != nullptr && is_assignable_to(object->type_name(), target) ? 1 : 0;
}

inline int is_assignable(void* source, const char* target) {
    return source != nullptr && is_assignable_to(deref(source).type_name(), target) ? 1 : 0;
}

// A scripted status wins over the cast itself (with or without a result).
inline bool scripted(const char* cls, const char* method, const korvex::VariantArg* source,
                     void** out, int& status) {
    const std::optional<ScriptedStatus> next = take_scripted(cls, method);
    if (!next) return false;
    status = static_cast<int>(next->status);
    if (!next->null_out && status != 0 && source != nullptr && source->value != nullptr)
        *out = new_handle(shared(source->value));
    return true;
}

// The explicit cast: a null source casts to null; an object of another type
// raises InvalidCastException.
inline int cast_to(const char* cls, const char* method, const korvex::VariantArg* source,
                   const char* target, void** out) {
    int status;
    if (scripted(cls, method, source, out, status)) return status;
    const Object* object = variant_object(source);
    if (object == nullptr) return 1;
    if (!is_assignable_to(object->type_name(), target))
        throw_dotnet("System.InvalidCastException",
                     utf8_to_u16("Unable to cast object of type '" + object->type_name() +
                                 "' to type '" + target + "'."));
    *out = new_handle(shared(source->value));
    return 1;
}

// The "as" cast: 0 when the object is not of the type.
inline int cast_as(const char* cls, const char* method, const korvex::VariantArg* source,
                   const char* target, void** out) {
    int status;
    if (scripted(cls, method, source, out, status)) return status;
    const Object* object = variant_object(source);
    if (object == nullptr || !is_assignable_to(object->type_name(), target)) return 0;
    *out = new_handle(shared(source->value));
    return 1;
}

}  // namespace kxs::cast
