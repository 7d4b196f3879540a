#include "wrappers/colbase_wrappers.h"

#include "wrappers/array_wrappers.h"
#include "object/cast_builtins.h"
#include "wrappers/enumerable_wrappers.h"
#include "wrappers/list_protocol.h"
#include "wrappers/list_wrappers.h"

using namespace korvex;

namespace {

// Both proxies bind the same names; the collection operations are the
// IList and ICollection proxies'.
const char* const kNames[] = {"CreateInstanceFromPyList", "CreateInstanceFromPySequence",
                              "btp_IsAssignable", "btp_TypeOf", "btp_CastTo",
                              "btp_ReInterpretObj", "btp_CastAs"};
enum : int { kIsAssignable = 2, kTypeOf, kCastTo, kReInterpretObj, kCastAs };

const ProxySpec kColBaseProxy = {"Korvex.Quibex.Interop.SiApiCollectionBase", kNames, 7};
const IsNotValidFn kColBaseRefs[] = {&bndPye_bltp_ilist_is_not_valid,
                                     &bndPye_bltp_icollection_is_not_valid,
                                     &bndPye_bltp_iterable_is_not_valid};
const ValiditySpec kColBaseValidity = {&proxy_instance<kColBaseProxy>, kColBaseRefs, 3};

const ProxySpec kRoColBaseProxy = {"Korvex.Quibex.Interop.SiApiReadOnlyCollectionBase", kNames, 7};
const IsNotValidFn kRoColBaseRefs[] = {&bndPye_bltp_icollection_is_not_valid,
                                       &bndPye_bltp_iterable_is_not_valid};
const ValiditySpec kRoColBaseValidity = {&proxy_instance<kRoColBaseProxy>, kRoColBaseRefs, 2};

bool colbase_invalidate() { return invalidate<kColBaseValidity>(); }
bool rocolbase_invalidate() { return invalidate<kRoColBaseValidity>(); }

constexpr CastEntries kEntries = {kTypeOf, kCastTo, kCastAs, kIsAssignable, kReInterpretObj,
                                  kNoEntry};
const CastSpec kColBaseCasts = {&bndPye_tyds_ColBaseWrapper, &proxy_instance<kColBaseProxy>,
                                &colbase_invalidate, CastFamily::kBuiltinClass, kEntries, nullptr};
const CastSpec kRoColBaseCasts = {&bndPye_tyds_RoColBaseWrapper, &proxy_instance<kRoColBaseProxy>,
                                  &rocolbase_invalidate, CastFamily::kBuiltinClass, kEntries,
                                  nullptr};

}  // namespace

HostProxy& PyHost_ph_ColBase() { return proxy_instance<kColBaseProxy>(); }
HostProxy& PyHost_ph_RoColBase() { return proxy_instance<kRoColBaseProxy>(); }

bool bndPye_bltp_colbase_is_not_valid(std::string& message) {
    return is_not_valid<kColBaseValidity>(message);
}

bool bndPye_bltp_rocolbase_is_not_valid(std::string& message) {
    return is_not_valid<kRoColBaseValidity>(message);
}

PyObject* bndPye_tpsb_colbase_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    return clr_checked_tp_new<colbase_invalidate>(type, args, kwargs);
}

PyObject* bndPye_tpsb_rocolbase_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    return clr_checked_tp_new<rocolbase_invalidate>(type, args, kwargs);
}

int bndPye_conv_py_to_clr_colbase(PyObject* object, VariantArg* out) {
    return convert_class_collection_argument(kColBaseCasts, "CollectionBase", object, out);
}

int bndPye_conv_py_to_clr_rocolbase(PyObject* object, VariantArg* out) {
    return convert_class_collection_argument(kRoColBaseCasts, "ReadOnlyCollectionBase", object,
                                             out);
}

namespace {

PyMethodDef kColBaseMethods[] = {
    KORVEX_ILIST_METHODS,
    {"get_type", wrapClrObject_get_type, METH_NOARGS, nullptr},
    KORVEX_CAST_BUILTINS(kColBaseCasts),
    {nullptr, nullptr, 0, nullptr},
};

PyMethodDef kRoColBaseMethods[] = {
    KORVEX_ICOL_METHODS,
    {"get_type", wrapClrObject_get_type, METH_NOARGS, nullptr},
    KORVEX_CAST_BUILTINS(kRoColBaseCasts),
    {nullptr, nullptr, 0, nullptr},
};

// The slot functions of _IListWrapper and _IColWrapper.
PySequenceMethods bndPye_tysd_ColBaseWrapper = {
    bndPye_bltp_icol_sq_length,          bndPye_bltp_ilist_sq_concat,
    bndPye_bltp_ilist_sq_repeat,         bndPye_bltp_ilist_sq_item,
    nullptr,                             bndPye_bltp_ilist_sq_ssitem,
    nullptr,                             bndPye_bltp_ilist_sq_contains,
    bndPye_bltp_ilist_sq_inplace_concat, bndPye_bltp_ilist_sq_inplace_repeat};
PyMappingMethods bndPye_tygd_ColBaseWrapper = {bndPye_bltp_icol_sq_length,
                                               bndPye_bltp_ilist_mp_subscript,
                                               bndPye_bltp_ilist_mp_ssubscript};
PySequenceMethods bndPye_tysd_RoColBaseWrapper = {
    bndPye_bltp_icol_sq_length, bndPye_bltp_icol_sq_concat, bndPye_bltp_icol_sq_repeat,
    nullptr, nullptr, nullptr, nullptr, bndPye_bltp_icol_sq_contains, nullptr, nullptr};

}  // namespace

PyTypeObject bndPye_tyds_ColBaseWrapper = lists::list_wrapper_type(
    "korvex.html._quibex._interop._ColBaseWrapper", bndPye_tpsb_colbase_tp_new, kColBaseMethods,
    bndPye_typd_IListWrapper, &bndPye_tysd_ColBaseWrapper, &bndPye_tygd_ColBaseWrapper);

PyTypeObject bndPye_tyds_RoColBaseWrapper = lists::list_wrapper_type(
    "korvex.html._quibex._interop._RoColBaseWrapper", bndPye_tpsb_rocolbase_tp_new,
    kRoColBaseMethods, bndPye_typd_IColWrapper, &bndPye_tysd_RoColBaseWrapper, nullptr);
