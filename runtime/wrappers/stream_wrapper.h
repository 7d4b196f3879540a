// _StreamWrapper: a .NET System.IO.Stream as a binary, unbuffered Python
// file object, and the converter of every .NET Stream parameter.
#pragma once

#include <cstdint>
#include <string>

#include "object/cast_builtins.h"
#include "object/clr_object.h"
#include "object/host_proxy.h"
#include "support/py_compat.h"

struct PyShStreamObject {
    PyClrObject base;
    std::int32_t closed;  // 0 open; 1 once close() or __exit__ ran, never reset
};

extern PyTypeObject bndPye_tyds_StreamWrapper;

korvex::HostProxy& PyHost_ph_Stream();

bool bndPye_bltp_stream_is_not_valid(std::string& message);
const korvex::PyHostState& bndPye_uafn_stream_get_aggregate_host_state();
bool bndPye_uafn_stream_invalidate();

PyObject* bndPye_tpsb_stream_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs);
void bndPye_init_fields_stream(PyObject* self);

// The read loop behind read() and readall() (a negative limit: none) and
// the line reader behind readline(), readlines() and iteration.
PyObject* fn_stream_read_bytes_impl(PyClrObject* self, Py_ssize_t limit);
PyObject* fn_stream_read_line_impl(PyClrObject* self, Py_ssize_t limit);

PyObject* bndPye_bltp_stream_iter(PyObject* self);
PyObject* bndPye_bltp_stream_iternext(PyObject* self);

// "O&" converter of Stream parameters: kind 0 with a .NET handle (null for
// None), or kind 2 with a Python file object (io.RawIOBase,
// io.BufferedIOBase, korvex.velbase.BytesAsStream) passed as itself.
int bndPye_conv_py_to_clr_stream(PyObject* object, VariantArg* out);

namespace korvex {
class AssignableAnswers;
// The same rule for overload resolution, with the answers of the call: 1
// converted, 0 refused without an exception, -1 failed with one set; and
// the text of that refusal.
int quiet_stream(PyObject* object, VariantArg* out, AssignableAnswers& answers);
PyObject* stream_refusal(PyObject* object);
}  // namespace korvex
