// The raw-I/O callback table (static table 8): .NET drives a Python file
// object (io.RawIOBase, io.BufferedIOBase, korvex.velbase.BytesAsStream)
// passed for a Stream parameter. Each entry calls one method of the object;
// the stream argument is borrowed. Every error status leaves exactly one
// Python exception pending.
#pragma once

#include <cstdint>

#include "callback_entries.h"
#include "support/py_compat.h"

extern void* m_py_rawio_callbacks[korvex::kRawioEntryCount];

extern "C" {

// write(view) over `count` bytes: the count written (0 when write returned
// None), -1 error.
std::int32_t fn_clbk_rawio_write(PyObject* stream, const void* data, std::int32_t count);
std::int32_t fn_clbk_rawio_write_byte(PyObject* stream, std::int32_t value);
// readinto(view) over `count` bytes: the count read (0 at the end or when
// readinto returned None), -1 error.
std::int32_t fn_clbk_rawio_read(PyObject* stream, void* data, std::int32_t count);
// The byte 0 to 255, -1 at the end, -2 error.
std::int32_t fn_clbk_rawio_readbyte(PyObject* stream);
// The new position, -1 error.
std::int64_t fn_clbk_rawio_seek(PyObject* stream, std::int64_t offset, std::int32_t whence);
std::int32_t fn_clbk_rawio_truncate(PyObject* stream, std::int64_t length);
std::int32_t fn_clbk_rawio_flush(PyObject* stream);
// Never fails: a failure of close() goes to the unraisable hook, and an
// exception pending on entry is pending again on return.
void fn_clbk_rawio_close(PyObject* stream);
// 1 yes, 0 no or closed, -1 error.
std::int32_t fn_clbk_rawio_readable(PyObject* stream);
std::int32_t fn_clbk_rawio_writable(PyObject* stream);
std::int32_t fn_clbk_rawio_seekable(PyObject* stream);
std::int64_t fn_clbk_rawio_tell(PyObject* stream);
// The length, -3 closed, -2 not seekable, -1 error; the position is kept.
std::int64_t fn_clbk_rawio_length(PyObject* stream);

}  // extern "C"
