/*
 * Binds two Python wrapper types, a sized iterable collection and a mutable sequence, to delegates
 * of two .NET interop classes. Name tables fix the position of each delegate in its proxy, the
 * shapes pick delegates by position, and the slot and method functions pass their shape and
 * arguments on to the shared lists:: code. The sequence type takes its length delegate from the
 * collection proxy, so its validity has to cover that proxy too. Two converters work in the other
 * direction and turn a wrapper or a suitable Python object into a VariantArg.
 */
#include "wrappers/list_wrappers.h"

#include "object/wrapped_arg.h"
#include "wrappers/enumerable_wrappers.h"
#include "support/messages.h"

using namespace korvex;
using korvex::lists::Delegate;

namespace {

// The order is a contract: the shapes and cast specs below address these names by position, such
// as 2 for CountOf and 5 for btp_IsAssignable. Inserting a name shifts all later positions, so
// those numbers and the 9 in kIColProxy must change with it.
constexpr const char* kIColNames[] = {"SqLength", "SqContains", "CountOf", "CreateInstanceFromPyList",
                                  "CreateInstanceFromPyIterable", "btp_IsAssignable",
                                  "btp_TypeOf", "btp_CastTo", "btp_CastAs"};
const ProxySpec kIColProxy = {"Korvex.Quibex.Interop.SiApiCntCollection", kIColNames, 9};
// Reports that must be consulted besides the own proxy. The 1 in kIColValidity is the length of
// this array.
const IsNotValidFn kIColRefs[] = {&bndPye_bltp_iterable_is_not_valid};
const ValiditySpec kIColValidity = {&proxy_instance<kIColProxy>, kIColRefs, 1};

// Counted from 0, SqGetItem is 0, RemoveAt is 7, SqContains is 17 and the four btp_ names are 21
// to 24, which gives the 25 in kIListProxy. The same position rule holds as for kIColNames.
constexpr const char* kIListNames[] = {
    "SqGetItem", "SqGetItemNoCheck", "SqSetItem", "SqSetItemNoCheck", "Add", "Insert", "Remove",
    "RemoveAt", "Pop", "Clear", "SqInplaceConcat", "SqInplaceRepeat", "MpSetItems",
    "MpRemoveItems", "Reverse", "Sort", "IndexBy", "SqContains", "CountOf",
    "CreateInstanceFromPyList", "CreateInstanceFromPySequence", "btp_IsAssignable", "btp_TypeOf",
    "btp_CastTo", "btp_CastAs"};
const ProxySpec kIListProxy = {"Korvex.Quibex.Interop.SiApiCntList", kIListNames, 25};
// The iterable report is listed although the collection depends on it as well: the collection
// report checks its own proxy alone and would not pass on a fault of the iterable one.
const IsNotValidFn kIListRefs[] = {&bndPye_bltp_icollection_is_not_valid,
                                   &bndPye_bltp_iterable_is_not_valid};
const ValiditySpec kIListValidity = {&proxy_instance<kIListProxy>, kIListRefs, 2};

// Index and name come from the same table entry, so they cannot disagree. The proxy is stored as a
// function address, so building a shape does not yet call proxy_instance.
constexpr Delegate icol(int index) { return {&proxy_instance<kIColProxy>, index, kIColNames[index]}; }
constexpr Delegate ilist(int index) {
    return {&proxy_instance<kIListProxy>, index, kIListNames[index]};
}
// Fills the place of an operation that a shape has no delegate for; the fields are positional, so
// a place cannot simply be left out.
constexpr Delegate kNone = lists::kNoDelegate;

}  // namespace

// Only length, contains and count have delegates. With no item delegates to call, the access mode
// is kIterating.
const lists::ListShape bndPye_shape_icol = {
    icol(0), icol(1), icol(2),
    kNone, kNone, kNone, kNone,                       // item access
    kNone, kNone, kNone, kNone, kNone, kNone,         // add .. clear
    kNone, kNone, kNone, kNone,                       // in-place, slices
    kNone, kNone, kNone, kNone,                       // reverse, sort, index, capacity
    lists::ItemAccess::kIterating, false, lists::RemovalForm::kHighestFirst,
    &lists::kVariantItems};

// The first delegate is icol(0), since kIListNames has no length entry; all others come from the
// list proxy. Only the capacity place stays empty.
const lists::ListShape bndPye_shape_ilist = {
    icol(0), ilist(17), ilist(18),
    ilist(0), ilist(1), ilist(2), ilist(3),
    ilist(4), ilist(5), ilist(6), ilist(7), ilist(8), ilist(9),
    ilist(10), ilist(11), ilist(12), ilist(13),
    ilist(14), ilist(15), ilist(16), kNone,
    lists::ItemAccess::kByIndex, false, lists::RemovalForm::kHighestFirst,
    &lists::kVariantItems};

// The entries are positions in kIColNames in the order TypeOf, CastTo, CastAs, IsAssignable, hence
// 6, 7, 8, 5 and not ascending.
const CastSpec bndPye_casts_icol = {
    &bndPye_tyds_IColWrapper, &proxy_instance<kIColProxy>, &invalidate<kIColValidity>,
    CastFamily::kBuiltinInterface, {6, 7, 8, 5, kNoEntry, kNoEntry}, nullptr};

// Same order as for the collection, now in kIListNames: 22 is btp_TypeOf, 23 btp_CastTo, 24
// btp_CastAs and 21 btp_IsAssignable.
const CastSpec bndPye_casts_ilist = {
    &bndPye_tyds_IListWrapper, &proxy_instance<kIListProxy>, &invalidate<kIListValidity>,
    CastFamily::kBuiltinInterface, {22, 23, 24, 21, kNoEntry, kNoEntry}, nullptr};

HostProxy& PyHost_ph_ICol() { return proxy_instance<kIColProxy>(); }
HostProxy& PyHost_ph_IList() { return proxy_instance<kIListProxy>(); }

// Takes the proxy spec and not kIColValidity, so the iterable dependency is not part of the
// answer. This is why kIListRefs names both.
bool bndPye_bltp_icollection_is_not_valid(std::string& message) {
    return is_own_proxy_not_valid<kIColProxy>(message);
}

bool bndPye_bltp_ilist_is_not_valid(std::string& message) {
    return is_own_proxy_not_valid<kIListProxy>(message);
}

// Built from the validity spec, so unlike the report above it takes in the own proxy together with
// the listed references.
const PyHostState& bndPye_uafn_icol_get_aggregate_host_state() {
    return host_state<kIColValidity>();
}

const PyHostState& bndPye_uafn_ilist_get_aggregate_host_state() {
    return host_state<kIListValidity>();
}

// Wraps the same template instance that the cast spec holds, so construction and casts share one
// check.
bool bndPye_uafn_icol_invalidate() { return invalidate<kIColValidity>(); }
bool bndPye_uafn_ilist_invalidate() { return invalidate<kIListValidity>(); }

// The check is a template argument, which gives each type its own instance of the shared tp_new
// code.
PyObject* bndPye_tpsb_icol_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    return clr_checked_tp_new<bndPye_uafn_icol_invalidate>(type, args, kwargs);
}

PyObject* bndPye_tpsb_ilist_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    return clr_checked_tp_new<bndPye_uafn_ilist_invalidate>(type, args, kwargs);
}

// _IColWrapper

Py_ssize_t bndPye_bltp_icol_sq_length(PyObject* self) {
    // Also fills the length slots of _IListWrapper. That works because both shapes hold icol(0) as
    // their length delegate.
    return lists::length(bndPye_shape_icol, self);
}
PyObject* bndPye_bltp_icol_sq_concat(PyObject* self, PyObject* other) {
    return lists::concat(bndPye_shape_icol, self, other);
}
// CPython does not clamp the count, so zero and negative values reach lists::repeat as they are.
PyObject* bndPye_bltp_icol_sq_repeat(PyObject* self, Py_ssize_t count) {
    return lists::repeat(bndPye_shape_icol, self, count);
}
// Slot form for the in operator: it answers with an int, where -1 means an exception is set. The
// contains method below returns a Python object instead.
int bndPye_bltp_icol_sq_contains(PyObject* self, PyObject* value) {
    return lists::contains_slot(bndPye_shape_icol, self, value);
}
PyObject* bndPye_bltp_icol_length(PyObject* self, void*) {
    return lists::length_property(bndPye_shape_icol, self);
}
PyObject* bndPye_bltp_icol_count(PyObject* self, PyObject* value) {
    return lists::count(bndPye_shape_icol, self, value);
}
PyObject* bndPye_bltp_icol_contains(PyObject* self, PyObject* value) {
    return lists::contains(bndPye_shape_icol, self, value);
}
PyObject* bndPye_bltp_icol_copy(PyObject* self, PyObject*) {
    return lists::copy(bndPye_shape_icol, self);
}

// _IListWrapper

PyObject* bndPye_bltp_ilist_sq_concat(PyObject* self, PyObject* other) {
    return lists::concat(bndPye_shape_ilist, self, other);
}
PyObject* bndPye_bltp_ilist_sq_repeat(PyObject* self, Py_ssize_t count) {
    return lists::repeat(bndPye_shape_ilist, self, count);
}
// PySequence_GetItem adds the length to a negative index before it calls this slot: with 5 items,
// -1 arrives as 4, but -6 arrives as -1, so a negative index is still possible here.
PyObject* bndPye_bltp_ilist_sq_item(PyObject* self, Py_ssize_t index) {
    return lists::item(bndPye_shape_ilist, self, index);
}
// CPython uses this slot for deletion too and then passes a null value.
int bndPye_bltp_ilist_sq_ssitem(PyObject* self, Py_ssize_t index, PyObject* value) {
    return lists::assign_item(bndPye_shape_ilist, self, index, value);
}
int bndPye_bltp_ilist_sq_contains(PyObject* self, PyObject* value) {
    return lists::contains_slot(bndPye_shape_ilist, self, value);
}
// The returned object is what Python binds to the left-hand name after +=. _IColWrapper leaves
// this slot empty, so there += falls back to sq_concat.
PyObject* bndPye_bltp_ilist_sq_inplace_concat(PyObject* self, PyObject* other) {
    return lists::inplace_concat(bndPye_shape_ilist, self, other);
}
PyObject* bndPye_bltp_ilist_sq_inplace_repeat(PyObject* self, Py_ssize_t count) {
    return lists::inplace_repeat(bndPye_shape_ilist, self, count);
}
// CPython prefers this slot over sq_item for x[key], so integers, slices and keys of a wrong type
// all arrive here. A negative integer arrives unadjusted: x[-1] passes -1.
PyObject* bndPye_bltp_ilist_mp_subscript(PyObject* self, PyObject* key) {
    return lists::subscript(bndPye_shape_ilist, self, key);
}
// A null value means del x[key], for a single index as well as for a slice.
int bndPye_bltp_ilist_mp_ssubscript(PyObject* self, PyObject* key, PyObject* value) {
    return lists::assign_subscript(bndPye_shape_ilist, self, key, value);
}
PyObject* bndPye_bltp_ilist_append(PyObject* self, PyObject* value) {
    return lists::append(bndPye_shape_ilist, self, value);
}
PyObject* bndPye_bltp_ilist_insert(PyObject* self, PyObject* args) {
    return lists::insert(bndPye_shape_ilist, self, args);
}
PyObject* bndPye_bltp_ilist_extend(PyObject* self, PyObject* other) {
    return lists::extend(bndPye_shape_ilist, self, other);
}
PyObject* bndPye_bltp_ilist_remove(PyObject* self, PyObject* value) {
    return lists::remove(bndPye_shape_ilist, self, value);
}
PyObject* bndPye_bltp_ilist_pop(PyObject* self, PyObject* args) {
    return lists::pop(bndPye_shape_ilist, self, args);
}
PyObject* bndPye_bltp_ilist_clear(PyObject* self, PyObject*) {
    return lists::clear(bndPye_shape_ilist, self);
}
PyObject* bndPye_bltp_ilist_index_by(PyObject* self, PyObject* args) {
    return lists::index(bndPye_shape_ilist, self, args);
}
PyObject* bndPye_bltp_ilist_count(PyObject* self, PyObject* value) {
    return lists::count(bndPye_shape_ilist, self, value);
}
PyObject* bndPye_bltp_ilist_contains(PyObject* self, PyObject* value) {
    return lists::contains(bndPye_shape_ilist, self, value);
}
PyObject* bndPye_bltp_ilist_sort(PyObject* self, PyObject* args, PyObject* kwargs) {
    return lists::sort(bndPye_shape_ilist, self, args, kwargs);
}
PyObject* bndPye_bltp_ilist_reverse(PyObject* self, PyObject*) {
    return lists::reverse(bndPye_shape_ilist, self);
}
PyObject* bndPye_bltp_ilist_copy(PyObject* self, PyObject*) {
    return lists::copy(bndPye_shape_ilist, self);
}

// Looks at the type's slots and never calls them, so no Python code runs and no exception is set.
// Both tables count: a dict, for example, has its length only in mp_length.
bool PyShlObject_HasLength(PyObject* object) {
    const PyTypeObject* type = Py_TYPE(object);
    return (type->tp_as_sequence != nullptr && type->tp_as_sequence->sq_length != nullptr) ||
           (type->tp_as_mapping != nullptr && type->tp_as_mapping->mp_length != nullptr);
}

namespace {

// Returns the 0 that an "O&" converter must give on failure, so callers can return its result
// directly.
int refuse_list(PyObject* object) {
    PyErr_Format(PyExc_TypeError, msg::kCantBuildValue, "List", Py_TYPE(object)->tp_name);
    return 0;
}

}  // namespace

// Wrappers are tried first. kFailed returns 0 without raising here, so convert_wrapped must
// already have set the exception; kRefused gets its TypeError from refuse_list.
int bndPye_conv_py_to_clr_icollection(PyObject* object, VariantArg* out) {
    switch (convert_wrapped(wrapped_param(bndPye_casts_icol), object, out)) {
        case Wrapped::kConverted: return 1;
        case Wrapped::kFailed: return 0;
        case Wrapped::kRefused: return refuse_list(object);
        case Wrapped::kNotAWrapper: break;
    }
    // Text and bytes have a length and can be iterated, so they need their own refusal. A set
    // passes all three tests, while a generator fails for want of a length.
    if (PyShlObject_IsTextOrBytes(object) || !PyShlObject_HasLength(object) ||
        !PyShlObject_HasIter(object))
        return refuse_list(object);
    *out = {kHandlePyObject, object};
    return 1;
}

int bndPye_conv_py_to_clr_ilist(PyObject* object, VariantArg* out) {
    switch (convert_wrapped(wrapped_param(bndPye_casts_ilist), object, out)) {
        case Wrapped::kConverted: return 1;
        case Wrapped::kFailed: return 0;
        case Wrapped::kRefused: return refuse_list(object);
        case Wrapped::kNotAWrapper: break;
    }
    // Must come before the sequence test, which str and bytes would pass.
    if (PyShlObject_IsTextOrBytes(object)) return refuse_list(object);
    // Subclasses of list count too. A list would also pass the sequence test below, so it is
    // tested first to get kHandlePyObject instead of kHandlePySequence.
    if (PyList_Check(object)) {
        *out = {kHandlePyObject, object};
        return 1;
    }
    // PySequence_Check looks for sq_item and rejects dict, but does not ask for a length, so
    // sq_length is checked separately. A tuple passes; a set has no sq_item and is refused.
    const PySequenceMethods* sequence = Py_TYPE(object)->tp_as_sequence;
    if (PySequence_Check(object) && sequence != nullptr && sequence->sq_length != nullptr) {
        *out = {kHandlePySequence, object};
        return 1;
    }
    return refuse_list(object);
}

// Type objects.

PySequenceMethods bndPye_tysd_IColWrapper = {
    bndPye_bltp_icol_sq_length, bndPye_bltp_icol_sq_concat, bndPye_bltp_icol_sq_repeat,
    nullptr, nullptr, nullptr, nullptr, bndPye_bltp_icol_sq_contains, nullptr, nullptr};

// Positional, so the two nullptr entries must stay: they step over reserved fields between the
// item and contains slots.
PySequenceMethods bndPye_tysd_IListWrapper = {
    bndPye_bltp_icol_sq_length,          bndPye_bltp_ilist_sq_concat,
    bndPye_bltp_ilist_sq_repeat,         bndPye_bltp_ilist_sq_item,
    nullptr,                             bndPye_bltp_ilist_sq_ssitem,
    nullptr,                             bndPye_bltp_ilist_sq_contains,
    bndPye_bltp_ilist_sq_inplace_concat, bndPye_bltp_ilist_sq_inplace_repeat};

PyMappingMethods bndPye_tygd_IListWrapper = {bndPye_bltp_icol_sq_length,
                                             bndPye_bltp_ilist_mp_subscript,
                                             bndPye_bltp_ilist_mp_ssubscript};

PyGetSetDef bndPye_typd_IColWrapper[] = {
    {const_cast<char*>("length"), bndPye_bltp_icol_length, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The null setter makes length read-only. The getter uses the collection shape, which holds the
// same length delegate as the list shape.
PyGetSetDef bndPye_typd_IListWrapper[] = {
    {const_cast<char*>("length"), bndPye_bltp_icol_length, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

namespace {

PyMethodDef bndPye_tymd_IColWrapper[] = {
    KORVEX_ICOL_METHODS,
    {"get_type", wrapClrObject_get_type, METH_NOARGS, nullptr},
    KORVEX_CAST_BUILTINS(bndPye_casts_icol),
    {nullptr, nullptr, 0, nullptr},
};

// The list macro has no trailing comma, so one is written here. The all-null entry ends the table;
// without it CPython would read past the array.
PyMethodDef bndPye_tymd_IListWrapper[] = {
    KORVEX_ILIST_METHODS,
    {"get_type", wrapClrObject_get_type, METH_NOARGS, nullptr},
    KORVEX_CAST_BUILTINS(bndPye_casts_ilist),
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

PyTypeObject bndPye_tyds_IColWrapper = lists::list_wrapper_type(
    "korvex.html._quibex._interop._IColWrapper", bndPye_tpsb_icol_tp_new, bndPye_tymd_IColWrapper,
    bndPye_typd_IColWrapper, &bndPye_tysd_IColWrapper, nullptr);

// Unlike the collection type, this one passes a mapping table, which is what gives it slices and
// item assignment by key.
PyTypeObject bndPye_tyds_IListWrapper = lists::list_wrapper_type(
    "korvex.html._quibex._interop._IListWrapper", bndPye_tpsb_ilist_tp_new,
    bndPye_tymd_IListWrapper, bndPye_typd_IListWrapper, &bndPye_tysd_IListWrapper,
    &bndPye_tygd_IListWrapper);
