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
    }
}

}  // namespace kxs::cast
