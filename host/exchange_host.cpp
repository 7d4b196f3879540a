#include "exchange_host.h"

#include "utils.h"

namespace korvex::host {

ExchangeHost* ExchangeHost::get_instance() {
    static ExchangeHost instance;
    return &instance;
}

bool ExchangeHost::initialize(const char* assembly) {
    assembly_ = assembly;
    // Slot order, except that the unraisable-string builder is bound before
    // the string builder.
    static const DelegateBinding kOrder[] = {
        {"GetTypeName", kGetTypeName},
        {"SetExceptionCallback", kSetExceptionCallback},
        {"SetCatchAndClearErrorCallback", kSetCatchAndClear},
        {"SetU16StrBuilderCallback", kSetU16Builder},
        {"SetPyUnraisableStrBuilderCallback", kSetUnraisableBuilder},
        {"SetPyStrBuilderCallback", kSetStrBuilder},
        {"SetPyBytesBuilderCallback", kSetBytesBuilder},
        {"SetPyObjApiCallbacks", kSetObjApi},
        {"SetPyStaticCallbacks", kSetStatic},
        {"SetPyGenericCallbacks", kSetGeneric},
        {"FreePendingArgs", kFreePendingArgs},
        {"FreeInstance", kFreeInstance},
        {"FreeInstance", kFreeStruct},  // a value handle is released by the same method
        {"InitServices", kInitServices},
        {"BoxStcTarget", kBoxStcTarget},
    };
    return bind_delegates(assembly, kClassName, kOrder, sizeof(kOrder) / sizeof(kOrder[0]), slots_,
                          error_);
}

}  // namespace korvex::host
