// _IDisposableWrapper: the wrapper of a .NET IDisposable and the context
// manager of every disposable .NET object.
#pragma once

#include <string>

#include "object/cast_builtins.h"
#include "object/host_proxy.h"
#include "support/py_compat.h"

extern PyTypeObject bndPye_tyds_IDisposableWrapper;

korvex::HostProxy& PyHost_ph_Disposable();
bool bndPye_bltp_idisposable_is_not_valid(std::string& message);
const korvex::PyHostState& bndPye_uafn_idisposable_get_aggregate_host_state();
bool bndPye_uafn_idisposable_invalidate();
extern const korvex::CastSpec bndPye_casts_idisposable;

// "O&" converter of IDisposable parameters.
int bndPye_conv_py_to_clr_idisposable(PyObject* object, VariantArg* out);
