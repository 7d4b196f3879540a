/*
 * Defines the Python type for a .NET IDisposable, its cast operations and the converter for
 * IDisposable parameters. A single proxy spec with four entry points stands behind the proxy
 * accessor, the validity state and the cast spec, so all three work on the same proxy. The type's
 * methods make it a context manager and add the casts.
 */
#include "wrappers/disposable.h"

#include "object/wrapped_arg.h"
#include "support/messages.h"

using namespace korvex;

namespace {

const char* const kEntryNames[] = {"btp_IsAssignable", "btp_TypeOf", "btp_CastTo", "btp_CastAs"};
const ProxySpec kProxy = {"Korvex.Quibex.Interop.SiApiDisposable", kEntryNames, 4};
const ValiditySpec kValidity = {&proxy_instance<kProxy>, nullptr, 0};

}  // namespace

// The numbers index kEntryNames: 1 is btp_TypeOf, 2 btp_CastTo, 3 btp_CastAs and 0
// btp_IsAssignable, so reordering the names means changing them here as well.
const CastSpec bndPye_casts_idisposable = {
    &bndPye_tyds_IDisposableWrapper, &proxy_instance<kProxy>, &invalidate<kValidity>,
    CastFamily::kBuiltinInterface,          {1, 2, 3, 0, kNoEntry, kNoEntry}, nullptr};

HostProxy& PyHost_ph_Disposable() { return proxy_instance<kProxy>(); }

bool bndPye_bltp_idisposable_is_not_valid(std::string& message) {
    return is_own_proxy_not_valid<kProxy>(message);
}

const PyHostState& bndPye_uafn_idisposable_get_aggregate_host_state() {
    return host_state<kValidity>();
}

bool bndPye_uafn_idisposable_invalidate() { return invalidate<kValidity>(); }

namespace {

PyMethodDef kMethods[] = {
    {"__enter__", disposable_enter, METH_NOARGS, nullptr},
    {"__exit__", disposable_exit, METH_VARARGS, nullptr},
    {"get_type", wrapClrObject_get_type, METH_NOARGS, nullptr},
    KORVEX_CAST_BUILTINS(bndPye_casts_idisposable),
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

PyTypeObject bndPye_tyds_IDisposableWrapper =
    clr_wrapper_type("korvex.html._quibex._interop._IDisposableWrapper", false,
                     clr_checked_tp_new<bndPye_uafn_idisposable_invalidate>, kMethods);

int bndPye_conv_py_to_clr_idisposable(PyObject* object, VariantArg* out) {
    // kFailed returns 0 without raising anything new; a refused object and one that is no wrapper
    // both go on to the TypeError below.
    switch (convert_wrapped(wrapped_param(bndPye_casts_idisposable), object, out)) {
        case Wrapped::kConverted: return 1;
        case Wrapped::kFailed: return 0;
        case Wrapped::kRefused:
        case Wrapped::kNotAWrapper: break;
    }
    PyErr_Format(PyExc_TypeError, msg::kCantBuildValue, "IDisposable", Py_TYPE(object)->tp_name);
    return 0;
}
