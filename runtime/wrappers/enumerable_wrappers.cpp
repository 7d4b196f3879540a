/*
 * Lets Python loop over non-generic .NET enumerables, and lets Python iterators and iterables be
 * passed where .NET expects an IEnumerator or IEnumerable. Iterating a wrapped enumerable calls
 * GetEnumerator through its host proxy and wraps the handle that comes back; each later step calls
 * MoveNext on that handle until .NET reports the end. In the other direction, the two converters
 * first try to unwrap a .NET wrapper and only then pass the Python object as itself. Both wrapper
 * types follow one pattern: a name table feeds a proxy, the proxy feeds a validity record, and the
 * cast table and tp_new refer to these.
 */
#include "wrappers/enumerable_wrappers.h"

#include "object/wrapped_arg.h"
#include "support/messages.h"

using namespace korvex;

namespace {

// The position of a name is its entry number, so the order must match iter_entry in the header,
// and the count in kIterProxy must match the length. Swapping two names would call one delegate
// through the type of another.
const char* const kIterNames[] = {"MoveNext", "btp_IsAssignable", "btp_TypeOf", "btp_CastTo",
                                  "btp_CastAs"};
const ProxySpec kIterProxy = {"Korvex.Quibex.Interop.SiApiEnumerator", kIterNames, 5};
const ValiditySpec kIterValidity = {&proxy_instance<kIterProxy>, nullptr, 0};

// Ordered as iterable_entry: GetEnumerator is 0 and btp_CastAs is 5, hence the count of 6 below.
const char* const kIterableNames[] = {"GetEnumerator", "CreateInstanceFromPyIterable",
                                      "btp_IsAssignable", "btp_TypeOf", "btp_CastTo",
                                      "btp_CastAs"};
const ProxySpec kIterableProxy = {"Korvex.Quibex.Interop.SiApiEnumerable", kIterableNames, 6};
const ValiditySpec kIterableValidity = {&proxy_instance<kIterableProxy>, nullptr, 0};

}  // namespace

// The entry list goes by role (type-of, cast-to, cast-as, is-assignable), not in binding order, so
// here kIsAssignable comes last of the four although its number is 1.
const CastSpec bndPye_casts_iter = {
    &bndPye_tyds_IterWrapper, &proxy_instance<kIterProxy>, &invalidate<kIterValidity>,
    CastFamily::kBuiltinInterface,
    {iter_entry::kTypeOf, iter_entry::kCastTo, iter_entry::kCastAs, iter_entry::kIsAssignable,
     kNoEntry, kNoEntry},
    nullptr};

const CastSpec bndPye_casts_iterable = {
    &bndPye_tyds_IterableWrapper, &proxy_instance<kIterableProxy>, &invalidate<kIterableValidity>,
    CastFamily::kBuiltinInterface,
    {iterable_entry::kTypeOf, iterable_entry::kCastTo, iterable_entry::kCastAs,
     iterable_entry::kIsAssignable, kNoEntry, kNoEntry},
    nullptr};

HostProxy& PyHost_ph_Iter() { return proxy_instance<kIterProxy>(); }
HostProxy& PyHost_ph_Iterable() { return proxy_instance<kIterableProxy>(); }

bool bndPye_bltp_iter_is_not_valid(std::string& message) {
    return is_own_proxy_not_valid<kIterProxy>(message);
}

bool bndPye_bltp_iterable_is_not_valid(std::string& message) {
    return is_own_proxy_not_valid<kIterableProxy>(message);
}

const PyHostState& bndPye_uafn_iter_get_aggregate_host_state() {
    return host_state<kIterValidity>();
}

const PyHostState& bndPye_uafn_iterable_get_aggregate_host_state() {
    return host_state<kIterableValidity>();
}

bool bndPye_uafn_iter_invalidate() { return invalidate<kIterValidity>(); }
bool bndPye_uafn_iterable_invalidate() { return invalidate<kIterableValidity>(); }

PyObject* bndPye_tpsb_iter_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    return clr_checked_tp_new<bndPye_uafn_iter_invalidate>(type, args, kwargs);
}

PyObject* bndPye_tpsb_iterable_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    return clr_checked_tp_new<bndPye_uafn_iterable_invalidate>(type, args, kwargs);
}

PyObject* bndPye_bltp_iterable_iter(PyObject* self) {
    PyObjectOutArg out{nullptr, 0};
    const std::int32_t status =
        PyHost_ph_Iterable().typed<kColGetEnumerator>(iterable_entry::kGetEnumerator)(
            clr_handle(self), &out);
    // A pending exception counts as failure whatever the status; without one, only a negative
    // status does.
    if (PyErr_Occurred() || status < 0) {
        // .NET may have written a handle before the failure showed. No wrapper will own it, so it
        // is released here.
        if (out.handle != nullptr) fn_release_handle_of(&bndPye_tyds_IterWrapper, out.handle);
        // An exception that is already pending is kept, as it says more than the status number.
        if (!PyErr_Occurred())
            PyErr_Format(PyExc_RuntimeError, msg::kFailureStatus, "GetEnumerator", status);
        return nullptr;
    }
    return fn_conv_clr_ifcimpl_to_py_ifcimpl(out, &bndPye_tyds_IterWrapper);
}

// The iterator protocol wants iter() of an iterator to give the same object, as a new reference.
// The position is therefore shared: a second loop over the same wrapper goes on where the first
// stopped.
PyObject* bndPye_bltp_iter_iter(PyObject* self) {
    Py_INCREF(self);
    return self;
}

// Status 0 means an item was delivered, 1 means the end, and other values are errors. A pending
// exception outranks them all: with status 1 and an exception set, the caller sees that exception
// and not StopIteration.
PyObject* bndPye_bltp_iter_iternext(PyObject* self) {
    // The items of the non-generic enumerator are System.Object: new references.
    PyObject* next = nullptr;
    const std::int32_t status =
        PyHost_ph_Iter().typed_element<kColMoveNext, void, PyObject*>(iter_entry::kMoveNext)(
            clr_handle(self), &next);
    if (PyErr_Occurred() || status != 0) {
        // The cell may hold a reference even on failure or at the end; it is dropped so that it
        // does not leak.
        Py_XDECREF(next);
        if (PyErr_Occurred()) return nullptr;
        if (status == 1) {
            PyErr_SetNone(PyExc_StopIteration);
            return nullptr;
        }
        PyErr_Format(PyExc_RuntimeError, msg::kFailureStatus, "MoveNext", status);
        return nullptr;
    }
    // A .NET null should arrive as None, so a null pointer with status 0 is an error. Returned
    // without an exception, it would read as a normal end of iteration and cut the loop short
    // silently.
    if (next == nullptr) PyErr_Format(PyExc_RuntimeError, msg::kNullResult, "MoveNext");
    return next;
}

// A dict passes by its tp_iter; an instance of a class with only __getitem__ passes by the
// sequence check.
bool PyShlObject_HasIter(PyObject* object) {
    return Py_TYPE(object)->tp_iter != nullptr || PySequence_Check(object);
}

bool PyShlObject_IsTextOrBytes(PyObject* object) {
    return PyUnicode_Check(object) || PyBytes_Check(object) || PyByteArray_Check(object);
}

namespace {

// Returns 0, the failure result of an "O&" converter, so callers can return it directly.
int refuse(PyObject* object, const char* what) {
    PyErr_Format(PyExc_TypeError, msg::kCantBuildValue, what, Py_TYPE(object)->tp_name);
    return 0;
}

}  // namespace

int bndPye_conv_py_to_clr_iter(PyObject* object, VariantArg* out) {
    switch (convert_wrapped(wrapped_param(bndPye_casts_iter), object, out)) {
        case Wrapped::kConverted: return 1;
        case Wrapped::kFailed: return 0;
        case Wrapped::kRefused: return refuse(object, "IEnumerator");
        case Wrapped::kNotAWrapper: break;
    }
    // Only an object with a next step qualifies: a list is refused here, while iter(list) is
    // accepted. No reference is taken, so the caller must keep the object alive while the argument
    // is in use.
    if (!PyIter_Check(object)) return refuse(object, "IEnumerator");
    *out = {kHandlePyObject, object};
    return 1;
}

int bndPye_conv_py_to_clr_iterable(PyObject* object, VariantArg* out) {
    switch (convert_wrapped(wrapped_param(bndPye_casts_iterable), object, out)) {
        case Wrapped::kConverted: return 1;
        case Wrapped::kFailed: return 0;
        case Wrapped::kRefused: return refuse(object, "IEnumerable");
        case Wrapped::kNotAWrapper: break;
    }
    // The text test is needed because a str has tp_iter and would pass the second test: "ab" is
    // refused, ["a", "b"] accepted.
    if (PyShlObject_IsTextOrBytes(object) || !PyShlObject_HasIter(object))
        return refuse(object, "IEnumerable");
    *out = {kHandlePyObject, object};
    return 1;
}

namespace {

PyMethodDef kIterMethods[] = {
    {"get_type", wrapClrObject_get_type, METH_NOARGS, nullptr},
    KORVEX_CAST_BUILTINS(bndPye_casts_iter),
    {nullptr, nullptr, 0, nullptr},
};

PyMethodDef kIterableMethods[] = {
    {"get_type", wrapClrObject_get_type, METH_NOARGS, nullptr},
    KORVEX_CAST_BUILTINS(bndPye_casts_iterable),
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject make_iter_type() {
    PyTypeObject type = clr_wrapper_type("korvex.html._quibex._interop._IterWrapper", false,
                                         bndPye_tpsb_iter_tp_new, kIterMethods);
    type.tp_iter = bndPye_bltp_iter_iter;
    type.tp_iternext = bndPye_bltp_iter_iternext;
    return type;
}

PyTypeObject make_iterable_type() {
    PyTypeObject type = clr_wrapper_type("korvex.html._quibex._interop._IterableWrapper", false,
                                         bndPye_tpsb_iterable_tp_new, kIterableMethods);
    // No tp_iternext is set: each iter() call asks .NET for an enumerator, which holds the
    // position.
    type.tp_iter = bndPye_bltp_iterable_iter;
    return type;
}

}  // namespace

// The cast tables above hold only the addresses of these objects, so they can be defined before
// the types are filled in.
PyTypeObject bndPye_tyds_IterWrapper = make_iter_type();
PyTypeObject bndPye_tyds_IterableWrapper = make_iterable_type();
