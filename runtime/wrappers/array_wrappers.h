// _ArrayWrapper and _ArrListWrapper: the wrappers of a .NET array (a
// fixed-size sequence; _ArrayWrapper is also the base of the generic array
// wrappers) and of a .NET ArrayList (a mutable sequence).
#pragma once

#include <string>

#include "object/cast_builtins.h"
#include "object/host_proxy.h"
#include "wrappers/list_protocol.h"
#include "support/py_compat.h"

extern PyTypeObject bndPye_tyds_ArrayWrapper;
extern PyTypeObject bndPye_tyds_ArrListWrapper;

korvex::HostProxy& PyHost_ph_Array();
korvex::HostProxy& PyHost_ph_ArrList();

extern const korvex::lists::ListShape bndPye_shape_array;
extern const korvex::lists::ListShape bndPye_shape_arrlist;

// The exported reports: the cached aggregate state, chain included.
bool bndPye_bltp_array_is_not_valid(std::string& message);
bool bndPye_bltp_arrlist_is_not_valid(std::string& message);
const korvex::PyHostState& bndPye_uafn_array_get_aggregate_host_state();
const korvex::PyHostState& bndPye_uafn_arrlist_get_aggregate_host_state();

PyObject* bndPye_tpsb_array_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs);
PyObject* bndPye_tpsb_arrlist_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs);

// "O&" converters of array and ArrayList parameters.
int bndPye_conv_py_to_clr_array(PyObject* object, VariantArg* out);
int bndPye_conv_py_to_clr_arrlist(PyObject* object, VariantArg* out);

namespace korvex {

// The converter of a parameter of a .NET collection class: None; an object
// of `spec.type` or a subtype; another reference-object wrapper that .NET
// finds assignable (its handle); a Python list (kind 2) or another sized
// sequence (kind 3). Anything else raises "can't build <what> value from".
int convert_class_collection_argument(const CastSpec& spec, const char* what, PyObject* object,
                                      VariantArg* out);

}  // namespace korvex
