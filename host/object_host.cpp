#include "object_host.h"

#include "exchange_host.h"
#include "utils.h"

namespace korvex::host {

ObjectHost::ObjectHost() : assembly_(ExchangeHost::get_instance()->get_assembly_name()) {
    static const DelegateBinding kOrder[] = {
        {"ToStringOfObj", kToStringOfObj}, {"ToStringOfStc", kToStringOfStc},
        {"GetHashOfObj", kGetHashOfObj},   {"GetHashOfStc", kGetHashOfStc},
        {"IsEqualsOfObj", kIsEqualsOfObj}, {"IsEqualsOfStc", kIsEqualsOfStc},
        {"IsTypeOf", kIsTypeOf},           {"GetTypeName", kGetTypeName},
        {"GetObjType", kGetObjType},       {"GetStcType", kGetStcType},
        {"Dispose", kDispose},
    };
    not_valid_ = !bind_delegates(assembly_ != nullptr ? assembly_ : "", kClassName, kOrder,
                                 sizeof(kOrder) / sizeof(kOrder[0]), slots_, error_);
}

ObjectHost* ObjectHost::get_instance() {
    static ObjectHost instance;
    return &instance;
}

}  // namespace korvex::host
