// What both comparison modules of the call benchmarks bind: the stand-in's
// entry points of the test-only types, by interop class and name.
#pragma once

#include "host_environment.h"

namespace korvex::bench {

inline constexpr char kWidget[] = "BndNs_Kxs.BndNs_GenTest.BndCs_Widget_7E572001";
inline constexpr char kStatics[] = "BndNs_Kxs.BndNs_GenTest.BndCs_Statics_7E572006";
inline constexpr char kRefusals[] = "BndNs_Kxs.BndNs_GenTest.BndCs_Refusals_7E572020";
inline constexpr char kConverter[] = "BndNs_Korvex.BndNs_Html.BndNs_Converters.BndCs_Converte_3695E927";
inline constexpr char kTreatNullAs[] =
    "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Attributes.BndCs_DOMTreat_A7296FDC";

// The entry point `method` of the interop class `cls`, bound once by the caller.
inline void* bind(const char* cls, const char* method) {
    void* fn = nullptr;
    korvex::host::HostEnvironment::instance().try_create_delegate("BndInterop.Korvex.Html", cls,
                                                                   method, &fn);
    return fn;
}

}  // namespace korvex::bench
