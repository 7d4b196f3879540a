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

int builtin_cast_from(const Names& n, void* self, void* type, void** out) {
    return guarded(n.class_name, "btp_CastFrom", [&] {
        (void)self;
        (void)type;
        (void)out;
        return 0;
    });
}

}  // namespace kxs::cast
