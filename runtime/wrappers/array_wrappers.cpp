#include "wrappers/array_wrappers.h"

#include "object/wrapped_arg.h"
#include "wrappers/enumerable_wrappers.h"
#include "support/messages.h"

using namespace korvex;
using korvex::lists::Delegate;
using korvex::lists::ListShape;

namespace {

constexpr const char* kArrayNames[] = {
    "SqLength", "SqContains", "SqGetItem", "SqGetItemNoCheck", "SqSetItem", "SqSetItemNoChek",
    "MpSetItems", "Reverse", "Sort", "IndexBy", "CountOf", "CreateInstanceFromPyList",
    "CreateInstanceFromPySequence", "btp_IsAssignable", "btp_TypeOf", "btp_CastTo",
    "btp_ReInterpretObj", "btp_CastAs"};
const ProxySpec kArrayProxy = {"Korvex.Quibex.Interop.SiApiArray", kArrayNames, 18};
const IsNotValidFn kIterableRef[] = {&bndPye_bltp_iterable_is_not_valid};
const ValiditySpec kArrayValidity = {&proxy_instance<kArrayProxy>, kIterableRef, 1};

constexpr const char* kArrListNames[] = {
    "SqLength", "Add", "Remove", "Clear", "SqContains", "SqGetItem", "SqGetItemNoCheck",
    "SqSetItem", "SqSetItemNoChek", "Insert", "RemoveAt", "Pop", "SqInplaceConcat",
    "SqInplaceRepeat", "MpSetItems", "MpRemoveItems", "Reverse", "Sort", "IndexBy", "CountOf",
    "EnsureCapacity", "CreateInstanceFromPyList", "CreateInstanceFromPySequence",
    "btp_IsAssignable", "btp_TypeOf", "btp_CastTo", "btp_ReInterpretObj", "btp_CastAs"};
const ProxySpec kArrListProxy = {"Korvex.Quibex.Interop.SiApiArrayList", kArrListNames, 28};
const ValiditySpec kArrListValidity = {&proxy_instance<kArrListProxy>, kIterableRef, 1};

constexpr Delegate arr(int index) {
    return {&proxy_instance<kArrayProxy>, index, kArrayNames[index]};
}
constexpr Delegate al(int index) {
    return {&proxy_instance<kArrListProxy>, index, kArrListNames[index]};
}
constexpr Delegate kNone = lists::kNoDelegate;

bool array_invalidate() { return invalidate<kArrayValidity>(); }
bool arrlist_invalidate() { return invalidate<kArrListValidity>(); }

}  // namespace

const ListShape bndPye_shape_array = {
    arr(0), arr(1), arr(10),
    arr(2), arr(3), arr(4), arr(5),
    kNone, kNone, kNone, kNone, kNone, kNone,
    kNone, kNone, arr(6), kNone,
    arr(7), arr(8), arr(9), kNone,
    lists::ItemAccess::kByIndex, true, lists::RemovalForm::kHighestFirst, &lists::kVariantItems};

const ListShape bndPye_shape_arrlist = {
    al(0), al(4), al(19),
    al(5), al(6), al(7), al(8),
    al(1), al(9), al(2), al(10), al(11), al(3),
    al(12), al(13), al(14), al(15),
    al(16), al(17), al(18), al(20),
    lists::ItemAccess::kByIndex, false, lists::RemovalForm::kLowestForContiguous,
    &lists::kVariantItems};

namespace {

const CastSpec kArrayCasts = {&bndPye_tyds_ArrayWrapper, &proxy_instance<kArrayProxy>,
                              &array_invalidate, CastFamily::kBuiltinClass,
                              {14, 15, 17, 13, 16, kNoEntry}, nullptr};
const CastSpec kArrListCasts = {&bndPye_tyds_ArrListWrapper, &proxy_instance<kArrListProxy>,
                                &arrlist_invalidate, CastFamily::kBuiltinClass,
                                {24, 25, 27, 23, 26, kNoEntry}, nullptr};

}  // namespace

HostProxy& PyHost_ph_Array() { return proxy_instance<kArrayProxy>(); }
HostProxy& PyHost_ph_ArrList() { return proxy_instance<kArrListProxy>(); }

bool bndPye_bltp_array_is_not_valid(std::string& message) {
    return is_not_valid<kArrayValidity>(message);
}

bool bndPye_bltp_arrlist_is_not_valid(std::string& message) {
    return is_not_valid<kArrListValidity>(message);
}

const PyHostState& bndPye_uafn_array_get_aggregate_host_state() {
    return host_state<kArrayValidity>();
}

const PyHostState& bndPye_uafn_arrlist_get_aggregate_host_state() {
    return host_state<kArrListValidity>();
}

PyObject* bndPye_tpsb_array_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    return clr_checked_tp_new<array_invalidate>(type, args, kwargs);
}

PyObject* bndPye_tpsb_arrlist_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    return clr_checked_tp_new<arrlist_invalidate>(type, args, kwargs);
}

namespace korvex {

int convert_class_collection_argument(const CastSpec& spec, const char* what, PyObject* object,
                                      VariantArg* out) {
    const Wrapped wrapped = convert_wrapped(wrapped_param(spec), object, out);
    if (wrapped == Wrapped::kConverted) return 1;
    if (wrapped == Wrapped::kFailed) return 0;
    if (wrapped == Wrapped::kNotAWrapper && !PyShlObject_IsTextOrBytes(object)) {
        if (PyList_Check(object)) {
            *out = {kHandlePyObject, object};
            return 1;
        }
        const PySequenceMethods* sequence = Py_TYPE(object)->tp_as_sequence;
        if (PySequence_Check(object) && sequence != nullptr && sequence->sq_length != nullptr) {
            *out = {kHandlePySequence, object};
            return 1;
        }
    }
    PyErr_Format(PyExc_TypeError, msg::kCantBuildValue, what, Py_TYPE(object)->tp_name);
    return 0;
}

}  // namespace korvex

int bndPye_conv_py_to_clr_array(PyObject* object, VariantArg* out) {
    return convert_class_collection_argument(kArrayCasts, "Array", object, out);
}

int bndPye_conv_py_to_clr_arrlist(PyObject* object, VariantArg* out) {
    return convert_class_collection_argument(kArrListCasts, "ArrayList", object, out);
}

namespace {

using namespace korvex::lists;

constexpr const ListShape& A = bndPye_shape_array;
constexpr const ListShape& L = bndPye_shape_arrlist;

PyCFunction sort_method(PyCFunctionWithKeywords fn) {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(fn));
}

PyMethodDef kArrayMethods[] = {
    {"index", method_args<A, lists::index>, METH_VARARGS, nullptr},
    {"count", method_args<A, lists::count>, METH_O, nullptr},
    {"sort", sort_method(method_sort<A>), METH_VARARGS | METH_KEYWORDS, nullptr},
    {"reverse", method_noargs<A, lists::reverse>, METH_NOARGS, nullptr},
    {"copy", method_noargs<A, lists::copy>, METH_NOARGS, nullptr},
    {"contains", method_args<A, lists::contains>, METH_O, nullptr},
    {"get_type", wrapClrObject_get_type, METH_NOARGS, nullptr},
    KORVEX_CAST_BUILTINS(kArrayCasts),
    {nullptr, nullptr, 0, nullptr},
};

PyMethodDef kArrListMethods[] = {
    {"extend", method_args<L, lists::extend>, METH_O, nullptr},
    {"append", method_args<L, lists::append>, METH_O, nullptr},
    {"insert", method_args<L, lists::insert>, METH_VARARGS, nullptr},
    {"remove", method_args<L, lists::remove>, METH_O, nullptr},
    {"pop", method_args<L, lists::pop>, METH_VARARGS, nullptr},
    {"clear", method_noargs<L, lists::clear>, METH_NOARGS, nullptr},
    {"index", method_args<L, lists::index>, METH_VARARGS, nullptr},
    {"count", method_args<L, lists::count>, METH_O, nullptr},
    {"sort", sort_method(method_sort<L>), METH_VARARGS | METH_KEYWORDS, nullptr},
    {"reverse", method_noargs<L, lists::reverse>, METH_NOARGS, nullptr},
    {"copy", method_noargs<L, lists::copy>, METH_NOARGS, nullptr},
    {"contains", method_args<L, lists::contains>, METH_O, nullptr},
    {"get_type", wrapClrObject_get_type, METH_NOARGS, nullptr},
    KORVEX_CAST_BUILTINS(kArrListCasts),
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

PyTypeObject bndPye_tyds_ArrayWrapper = lists::list_wrapper_type(
    "korvex.html._quibex._interop._ArrayWrapper", bndPye_tpsb_array_tp_new, kArrayMethods,
    length_getset<A>, &sequence_table<A, SequenceKind::kFixedList>, &mapping_table<A>);

PyTypeObject bndPye_tyds_ArrListWrapper = lists::list_wrapper_type(
    "korvex.html._quibex._interop._ArrListWrapper", bndPye_tpsb_arrlist_tp_new, kArrListMethods,
    length_getset<L>, &sequence_table<L, SequenceKind::kList>, &mapping_table<L>);
