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

// The handle of a cast's result: a value of a value type is a struct handle,
// whatever handle the source was.
inline void* cast_handle(const korvex::VariantArg* source, const char* target) {
    return new_handle(shared(source->value), type_info(target).value_type);
}

// A scripted status wins over the cast itself: the cast answers with it,
// and `write` writes the result unless the script leaves the out value null
// or the status says no cast.
template <typename Write>
bool scripted(const char* cls, const char* method, int& status, Write write) {
    const std::optional<ScriptedStatus> next = take_scripted(cls, method);
    if (!next) return false;
    status = static_cast<int>(next->status);
    if (!next->null_out && status != 0) write();
    return true;
}
inline bool scripted(const char* cls, const char* method, const korvex::VariantArg* source,
                     const char* target, void** out, int& status) {
    return scripted(cls, method, status, [&] {
        if (source != nullptr && source->value != nullptr) *out = cast_handle(source, target);
    });
}

// The explicit cast: a null source casts to null; an object of another type
// raises InvalidCastException.
inline int cast_to(const char* cls, const char* method, const korvex::VariantArg* source,
                   const char* target, void** out) {
    int status;
    if (scripted(cls, method, source, target, out, status)) return status;
    const Object* object = variant_object(source);
    if (object == nullptr) return 1;
    if (!is_assignable_to(object->type_name(), target))
        throw_dotnet("System.InvalidCastException",
                     utf8_to_u16("Unable to cast object of type '" + object->type_name() +
                                 "' to type '" + target + "'."));
    *out = cast_handle(source, target);
    return 1;
}

// The "as" cast: 0 when the object is not of the type.
inline int cast_as(const char* cls, const char* method, const korvex::VariantArg* source,
                   const char* target, void** out) {
    int status;
    if (scripted(cls, method, source, target, out, status)) return status;
    const Object* object = variant_object(source);
    if (object == nullptr || !is_assignable_to(object->type_name(), target)) return 0;
    *out = cast_handle(source, target);
    return 1;
}

}  // namespace kxs::cast

namespace kxs::cast {

// A boxed value of an enumeration.
class BoxedEnum : public Object {
public:
    BoxedEnum(std::string type, std::int64_t value) : type_(std::move(type)), value_(value) {}
    std::string type_name() const override { return type_; }
    std::optional<std::u16string> to_string() const override {
        return utf8_to_u16(type_ + "(" + std::to_string(value_) + ")");
    }
    bool equals(const Object& other) const override {
        const auto* o = dynamic_cast<const BoxedEnum*>(&other);
        return o != nullptr && o->type_ == type_ && o->value_ == value_;
    }
    std::int64_t value() const { return value_; }

private:
    std::string type_;
    std::int64_t value_;
};

// The value of a boxed enumeration of the type, if the object is one.
inline bool unbox(const Object* object, const char* target, std::int64_t& value) {
    const auto* boxed = dynamic_cast<const BoxedEnum*>(object);
    if (boxed == nullptr || boxed->type_name() != target) return false;
    value = boxed->value();
    return true;
}

}  // namespace kxs::cast
