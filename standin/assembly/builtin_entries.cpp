#include "builtin_entries.h"

#include "cast_support.h"

namespace kxs::cast {

int builtin_type_of(const Names& n, void** out) {
    return guarded(n.class_name, "btp_TypeOf", [&] { return type_of(n.type_name, out); });
}

int builtin_cast_to(const Names& n, const korvex::VariantArg* source, void** out) {
    return guarded(n.class_name, "btp_CastTo",
                   [&] { return cast_to(n.class_name, "btp_CastTo", source, n.type_name, out); });
}

int builtin_cast_as(const Names& n, const korvex::VariantArg* source, void** out) {
    return guarded(n.class_name, "btp_CastAs",
                   [&] { return cast_as(n.class_name, "btp_CastAs", source, n.type_name, out); });
}

int builtin_cast_as(const Names& n, void* source, void** out) {
    return guarded(n.class_name, "btp_CastAs", [&] {
        const korvex::VariantArg arg{korvex::kHandleRefObject, source};
        return cast_as(n.class_name, "btp_CastAs", &arg, n.type_name, out);
    });
}

int builtin_is_assignable(const Names& n, const korvex::VariantArg* source) {
    return guarded(n.class_name, "btp_IsAssignable", [&] { return is_assignable(source, n.type_name); });
}

int builtin_is_assignable(const Names& n, void* source) {
    return guarded(n.class_name, "btp_IsAssignable", [&] { return is_assignable(source, n.type_name); });
}

int builtin_reinterpret(const Names& n, void* object, void** out) {
    return guarded(n.class_name, "btp_ReInterpretObj", [&] {
        const korvex::VariantArg arg{korvex::kHandleRefObject, object};
        return cast_to(n.class_name, "btp_ReInterpretObj", &arg, n.type_name, out);
    });
}

int enum_type_of(const Names& n, const char* method, void** out) {
    return guarded(n.class_name, method, [&] { return type_of(n.type_name, out); });
}

namespace {

// 1 with the value of `object` written to `out` when it is a boxed value of
// the enumeration, else 0.
template <typename V>
int unbox_to(const Names& n, Object* object, V* out) {
    std::int64_t value = 0;
    if (!unbox(object, n.type_name, value)) return 0;
    *out = static_cast<V>(value);
    return 1;
}

// The enumeration's cast, unless a status is scripted.
template <typename V>
int scripted_or_unboxed(const Names& n, const char* method, Object* object, V* out) {
    int status;
    if (scripted(n.class_name, method, status, [&] { unbox_to(n, object, out); })) return status;
    return unbox_to(n, object, out);
}

}  // namespace

template <typename V>
int enum_cast_to(const Names& n, const korvex::VariantArg* source, V* out) {
    return guarded(n.class_name, "btp_CastTo",
                   [&] { return scripted_or_unboxed(n, "btp_CastTo", variant_object(source), out); });
}

template <typename V>
int enum_reinterpret(const Names& n, void* object, V* out) {
    return guarded(n.class_name, "btp_ReInterpretObj", [&] {
        std::int64_t value = 0;
        if (!unbox(&deref(object), n.type_name, value))
            throw_dotnet("System.InvalidCastException", u"not a boxed value of the enumeration");
        *out = static_cast<V>(value);
        return 1;
    });
}

template <typename V>
int enum_box(const Names& n, V value, void** out) {
    return guarded(n.class_name, "btp_AsUniEnum", [&] {
        *out = new_handle(std::make_shared<BoxedEnum>(n.type_name, value), false);
        return 1;
    });
}

template <typename V>
int enum_cast_as(const Names& n, void* object, V* out) {
    return guarded(n.class_name, "btp_CastAs",
                   [&] { return scripted_or_unboxed(n, "btp_CastAs", &deref(object), out); });
}

int enum_is_assignable(const Names& n, void* object) {
    return guarded(n.class_name, "btp_IsAssignable", [&] {
        std::int64_t value = 0;
        return unbox(&deref(object), n.type_name, value) ? 1 : 0;
    });
}

#define KXS_ENUM_WIDTH(V)                                                        \
    template int enum_cast_to<V>(const Names&, const korvex::VariantArg*, V*); \
    template int enum_reinterpret<V>(const Names&, void*, V*);                 \
    template int enum_box<V>(const Names&, V, void**);                         \
    template int enum_cast_as<V>(const Names&, void*, V*);
KXS_ENUM_WIDTH(std::int8_t)
KXS_ENUM_WIDTH(std::uint8_t)
KXS_ENUM_WIDTH(std::int16_t)
KXS_ENUM_WIDTH(std::uint16_t)
KXS_ENUM_WIDTH(std::int32_t)
KXS_ENUM_WIDTH(std::uint32_t)
KXS_ENUM_WIDTH(std::int64_t)
KXS_ENUM_WIDTH(std::uint64_t)
#undef KXS_ENUM_WIDTH

namespace {

// A System.String, as a conversion operator makes one.
class StringObject : public Object {
public:
    explicit StringObject(std::u16string text) : text_(std::move(text)) {}
    std::string type_name() const override { return "System.String"; }
    std::optional<std::u16string> to_string() const override { return text_; }
    bool equals(const Object& other) const override {
        const auto* s = dynamic_cast<const StringObject*>(&other);
        return s != nullptr && s->text_ == text_;
    }

private:
    std::u16string text_;
};

}  // namespace

// The one conversion operator of the library's types: to System.String,
// the object's text (status 1); no conversion to any other type (status 0).
// A scripted status stands, also when a scripted exception comes with it.
int builtin_cast_from(const Names& n, void* self, void* type, void** out) {
    const CallScope scope;
    const std::optional<ScriptedStatus> scripted = take_scripted(n.class_name, "btp_CastFrom");
    const int status = scripted ? static_cast<int>(scripted->status) : 0;
    try {
        enter(n.class_name, "btp_CastFrom");
        if (scripted) {
            if (!scripted->null_out && status != 0) *out = new_handle(shared(self));
            return status;
        }
        const std::optional<std::u16string> target = deref(type).to_string();
        if (!target || *target != u"System.String") return 0;
        const std::optional<std::u16string> text = deref(self).to_string();
        *out = new_handle(std::make_shared<StringObject>(text.value_or(u"")));
        return 1;
    } catch (const DotNetException& e) {
        report_exception(e);
        return status;
    } catch (...) {
        report_native_exception(std::current_exception());
        return status;
    }
}

}  // namespace kxs::cast
