// _IterWrapper and _IterableWrapper: the wrappers of a non-generic .NET
// IEnumerator and IEnumerable, and the iteration slot of every wrapper of a
// non-generic .NET enumerable.
#pragma once

#include <string>

#include "object/cast_builtins.h"
#include "object/host_proxy.h"
#include "support/py_compat.h"

extern PyTypeObject bndPye_tyds_IterWrapper;
extern PyTypeObject bndPye_tyds_IterableWrapper;

korvex::HostProxy& PyHost_ph_Iter();
korvex::HostProxy& PyHost_ph_Iterable();

// Positions of the proxies' entry points in their binding order.
namespace korvex::iter_entry {
enum : int { kMoveNext = 0, kIsAssignable, kTypeOf, kCastTo, kCastAs };
}
namespace korvex::iterable_entry {
enum : int {
    kGetEnumerator = 0, kCreateInstanceFromPyIterable, kIsAssignable, kTypeOf, kCastTo, kCastAs
};
}

// The tp_iter of every wrapper whose handle is a .NET IEnumerable: asks .NET
// for an enumerator and wraps it (as _IterWrapper, or the registered type of
// the enumerator that lists _IterWrapper as implicit interface).
PyObject* bndPye_bltp_iterable_iter(PyObject* self);
// tp_iter and tp_iternext of _IterWrapper.
PyObject* bndPye_bltp_iter_iter(PyObject* self);
PyObject* bndPye_bltp_iter_iternext(PyObject* self);

// The exported reports: the own proxy alone.
bool bndPye_bltp_iter_is_not_valid(std::string& message);
bool bndPye_bltp_iterable_is_not_valid(std::string& message);
const korvex::PyHostState& bndPye_uafn_iter_get_aggregate_host_state();
const korvex::PyHostState& bndPye_uafn_iterable_get_aggregate_host_state();
bool bndPye_uafn_iter_invalidate();
bool bndPye_uafn_iterable_invalidate();

PyObject* bndPye_tpsb_iter_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs);
PyObject* bndPye_tpsb_iterable_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs);

extern const korvex::CastSpec bndPye_casts_iter;
extern const korvex::CastSpec bndPye_casts_iterable;

// "O&" converters of IEnumerator and IEnumerable parameters (interface form
// of VariantArg: kinds 0 and 1 with a handle, kind 2 a Python iterator or
// iterable passed as itself, borrowed).
int bndPye_conv_py_to_clr_iter(PyObject* object, VariantArg* out);
int bndPye_conv_py_to_clr_iterable(PyObject* object, VariantArg* out);

// The type has tp_iter, or the object is a sequence.
bool PyShlObject_HasIter(PyObject* object);
// A str, bytes or bytearray, which the converters of sequences of objects
// refuse: iterating them would hand .NET characters or small ints.
bool PyShlObject_IsTextOrBytes(PyObject* object);
