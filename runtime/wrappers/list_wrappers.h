// _IColWrapper and _IListWrapper: the wrappers of a non-generic .NET
// ICollection (a sized, iterable collection) and IList (a mutable sequence).
// Their slot and method functions are exported: the collection bases take
// them over unchanged.
#pragma once

#include <string>

#include "object/cast_builtins.h"
#include "object/host_proxy.h"
#include "wrappers/list_protocol.h"
#include "support/py_compat.h"

// The cast specs hold the addresses of these type objects, so a copy of one would not be the same
// type to them.
extern PyTypeObject bndPye_tyds_IColWrapper;
extern PyTypeObject bndPye_tyds_IListWrapper;

// Gives the same proxy that the shapes and cast specs reach through proxy_instance, not a separate
// one.
korvex::HostProxy& PyHost_ph_ICol();
korvex::HostProxy& PyHost_ph_IList();

// The protocol shapes of the two: where each delegate is bound.
extern const korvex::lists::ListShape bndPye_shape_icol;
// Draws on two proxies: the length comes from the collection proxy, everything else from the list
// proxy. Code that uses this shape depends on both.
extern const korvex::lists::ListShape bndPye_shape_ilist;

// The exported reports: the own proxy alone.
bool bndPye_bltp_icollection_is_not_valid(std::string& message);
// Says nothing about the collection proxy, though the length of a list needs it. The aggregate
// state below covers it.
bool bndPye_bltp_ilist_is_not_valid(std::string& message);
const korvex::PyHostState& bndPye_uafn_icol_get_aggregate_host_state();
// Covers the list, collection and iterable proxies together.
const korvex::PyHostState& bndPye_uafn_ilist_get_aggregate_host_state();
bool bndPye_uafn_icol_invalidate();
// Takes no arguments, so it can serve as the template argument of the checked tp_new.
bool bndPye_uafn_ilist_invalidate();

PyObject* bndPye_tpsb_icol_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs);
PyObject* bndPye_tpsb_ilist_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs);

// Each spec ties a wrapper type to its proxy, its validity check and the positions of its cast
// delegates. The positions belong to that proxy's name table and mean nothing in another.
extern const korvex::CastSpec bndPye_casts_icol;
extern const korvex::CastSpec bndPye_casts_ilist;

// _IColWrapper (and _RoColBaseWrapper).
Py_ssize_t bndPye_bltp_icol_sq_length(PyObject* self);
PyObject* bndPye_bltp_icol_sq_concat(PyObject* self, PyObject* other);
PyObject* bndPye_bltp_icol_sq_repeat(PyObject* self, Py_ssize_t count);
// Returns 1, 0 or -1 with an exception, as sq_contains requires.
int bndPye_bltp_icol_sq_contains(PyObject* self, PyObject* value);
// A getter for a PyGetSetDef table; the closure is ignored.
PyObject* bndPye_bltp_icol_length(PyObject* self, void* closure);
PyObject* bndPye_bltp_icol_count(PyObject* self, PyObject* value);
PyObject* bndPye_bltp_icol_contains(PyObject* self, PyObject* value);
// METH_NOARGS still passes a second argument, which is always null.
PyObject* bndPye_bltp_icol_copy(PyObject* self, PyObject* unused);

// _IListWrapper (and _ColBaseWrapper); the length is bndPye_bltp_icol_sq_length.
PyObject* bndPye_bltp_ilist_sq_concat(PyObject* self, PyObject* other);
PyObject* bndPye_bltp_ilist_sq_repeat(PyObject* self, Py_ssize_t count);
PyObject* bndPye_bltp_ilist_sq_item(PyObject* self, Py_ssize_t index);
// A null value deletes the item; the result is 0, or -1 with an exception.
int bndPye_bltp_ilist_sq_ssitem(PyObject* self, Py_ssize_t index, PyObject* value);
int bndPye_bltp_ilist_sq_contains(PyObject* self, PyObject* value);
PyObject* bndPye_bltp_ilist_sq_inplace_concat(PyObject* self, PyObject* other);
// Returns a reference that Python binds to the left-hand name, as with the in-place concatenation
// above.
PyObject* bndPye_bltp_ilist_sq_inplace_repeat(PyObject* self, Py_ssize_t count);
PyObject* bndPye_bltp_ilist_mp_subscript(PyObject* self, PyObject* key);
int bndPye_bltp_ilist_mp_ssubscript(PyObject* self, PyObject* key, PyObject* value);
PyObject* bndPye_bltp_ilist_append(PyObject* self, PyObject* value);
// Receives the whole argument tuple, unlike append and remove, which are METH_O and get the bare
// object.
PyObject* bndPye_bltp_ilist_insert(PyObject* self, PyObject* args);
PyObject* bndPye_bltp_ilist_extend(PyObject* self, PyObject* other);
PyObject* bndPye_bltp_ilist_remove(PyObject* self, PyObject* value);
PyObject* bndPye_bltp_ilist_pop(PyObject* self, PyObject* args);
PyObject* bndPye_bltp_ilist_clear(PyObject* self, PyObject* unused);
// Registered in Python as "index"; only the C++ name differs.
PyObject* bndPye_bltp_ilist_index_by(PyObject* self, PyObject* args);
PyObject* bndPye_bltp_ilist_count(PyObject* self, PyObject* value);
PyObject* bndPye_bltp_ilist_contains(PyObject* self, PyObject* value);
// The only method here that takes keywords; kwargs is null when the caller passes none.
PyObject* bndPye_bltp_ilist_sort(PyObject* self, PyObject* args, PyObject* kwargs);
PyObject* bndPye_bltp_ilist_reverse(PyObject* self, PyObject* unused);
PyObject* bndPye_bltp_ilist_copy(PyObject* self, PyObject* unused);

// The list methods of _IColWrapper and _IListWrapper in their table order,
// which the collection bases share (the built-ins follow them).
#define KORVEX_ICOL_METHODS                                  \
    {"count", bndPye_bltp_icol_count, METH_O, nullptr},      \
    {"copy", bndPye_bltp_icol_copy, METH_NOARGS, nullptr},   \
    {"contains", bndPye_bltp_icol_contains, METH_O, nullptr}
// A macro, because the wrappers' own method tables are local to their source file and a base needs
// these entries inside a table of its own. The sort function has three parameters, so it is cast
// through void (*)(void) to avoid a function-type warning, and METH_KEYWORDS makes CPython call it
// with all three. The last entry has no comma: the user adds it, and also the closing null entry.
#define KORVEX_ILIST_METHODS                                                                  \
    {"append", bndPye_bltp_ilist_append, METH_O, nullptr},                                    \
    {"insert", bndPye_bltp_ilist_insert, METH_VARARGS, nullptr},                              \
    {"extend", bndPye_bltp_ilist_extend, METH_O, nullptr},                                    \
    {"remove", bndPye_bltp_ilist_remove, METH_O, nullptr},                                    \
    {"pop", bndPye_bltp_ilist_pop, METH_VARARGS, nullptr},                                    \
    {"clear", bndPye_bltp_ilist_clear, METH_NOARGS, nullptr},                                 \
    {"index", bndPye_bltp_ilist_index_by, METH_VARARGS, nullptr},                             \
    {"count", bndPye_bltp_ilist_count, METH_O, nullptr},                                      \
    {"contains", bndPye_bltp_ilist_contains, METH_O, nullptr},                                \
    {"sort",                                                                                  \
     reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(bndPye_bltp_ilist_sort)), \
     METH_VARARGS | METH_KEYWORDS, nullptr},                                                  \
    {"reverse", bndPye_bltp_ilist_reverse, METH_NOARGS, nullptr},                             \
    {"copy", bndPye_bltp_ilist_copy, METH_NOARGS, nullptr}

// The slot tables and properties that the collection bases share.
extern PySequenceMethods bndPye_tysd_IColWrapper;
// Types that point at this table share it, so changing a slot changes all of them.
extern PySequenceMethods bndPye_tysd_IListWrapper;
extern PyMappingMethods bndPye_tygd_IListWrapper;
// Declared without a size: the end is known only by the null entry, so sizeof cannot be used on it
// here.
extern PyGetSetDef bndPye_typd_IColWrapper[];
extern PyGetSetDef bndPye_typd_IListWrapper[];

// "O&" converters of ICollection and IList parameters.
int bndPye_conv_py_to_clr_icollection(PyObject* object, VariantArg* out);
// Returns 1 when out is filled and 0 with an exception set. The object pointer is stored without a
// Py_INCREF in the converter, so the caller must keep the argument alive while out is in use.
int bndPye_conv_py_to_clr_ilist(PyObject* object, VariantArg* out);

// The type has sq_length or mp_length.
bool PyShlObject_HasLength(PyObject* object);
