// _ColBaseWrapper and _RoColBaseWrapper: the wrappers of a .NET
// CollectionBase (behaving as _IListWrapper) and ReadOnlyCollectionBase
// (behaving as _IColWrapper). Their own proxies bind only creation and cast
// entry points; every collection operation goes through the IList and
// ICollection proxies with the wrapper's own handle.
#pragma once

#include <string>

#include "object/clr_object.h"
#include "object/host_proxy.h"
#include "support/py_compat.h"

extern PyTypeObject bndPye_tyds_ColBaseWrapper;
extern PyTypeObject bndPye_tyds_RoColBaseWrapper;

korvex::HostProxy& PyHost_ph_ColBase();
korvex::HostProxy& PyHost_ph_RoColBase();

// The exported reports: the cached aggregate state, chain included.
bool bndPye_bltp_colbase_is_not_valid(std::string& message);
bool bndPye_bltp_rocolbase_is_not_valid(std::string& message);

PyObject* bndPye_tpsb_colbase_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs);
PyObject* bndPye_tpsb_rocolbase_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs);

// "O&" converters of CollectionBase and ReadOnlyCollectionBase parameters.
int bndPye_conv_py_to_clr_colbase(PyObject* object, VariantArg* out);
int bndPye_conv_py_to_clr_rocolbase(PyObject* object, VariantArg* out);
