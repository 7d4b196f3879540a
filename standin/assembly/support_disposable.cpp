// Korvex.Quibex.Interop.SiApiDisposable: the casts of System.IDisposable.
#include "assembly.h"
#include "cast_support.h"

namespace kxs {
namespace {

constexpr const char* kClass = "Korvex.Quibex.Interop.SiApiDisposable";
constexpr const char* kTarget = "System.IDisposable";

int btp_IsAssignable(const korvex::VariantArg* source) {
    return guarded(kClass, "btp_IsAssignable", [&] { return cast::is_assignable(source, kTarget); });
}

int btp_TypeOf(void** out) {
    return guarded(kClass, "btp_TypeOf", [&] { return cast::type_of(kTarget, out); });
}

int btp_CastTo(const korvex::VariantArg* source, void** out) {
    return guarded(kClass, "btp_CastTo",
                   [&] { return cast::cast_to(kClass, "btp_CastTo", source, kTarget, out); });
}

int btp_CastAs(const korvex::VariantArg* source, void** out) {
    return guarded(kClass, "btp_CastAs",
                   [&] { return cast::cast_as(kClass, "btp_CastAs", source, kTarget, out); });
}

KXS_ENTRY(kClass, "btp_IsAssignable", korvex::kBtpIsAssignableVariant, btp_IsAssignable);
KXS_ENTRY(kClass, "btp_TypeOf", korvex::kBtpTypeOf, btp_TypeOf);
KXS_ENTRY(kClass, "btp_CastTo", korvex::kBtpCastTo, btp_CastTo);
KXS_ENTRY(kClass, "btp_CastAs", korvex::kBtpCastAsVariant, btp_CastAs);

// A class of the test suites whose one entry point exists only to give a
// test wrapper type a proxy of its own.
int ChainedTypeOf(void** out) {
    return guarded("Kxs.Test.Chained", "btp_TypeOf",
                   [&] { return cast::type_of("Kxs.Test.Chained", out); });
}
KXS_ENTRY("Kxs.Test.Chained", "btp_TypeOf", korvex::kBtpTypeOf, ChainedTypeOf);

}  // namespace
}  // namespace kxs
