// The read, write and buffer callback tables (static tables 0 to 2) and the
// buffer-record entries that only the buffer table uses.
#pragma once

#include <cstddef>

#include "support/py_compat.h"

extern void* m_py_read_callbacks[11];
extern void* m_py_write_callbacks[14];
extern void* m_py_buffer_callbacks[4];

extern "C" {
// Buffer-table entry 0: the size of the interpreter's Py_buffer record.
std::size_t fn_get_sizeof_py_byffer();
// Entry 1: fills the record with zero bytes.
void fn_create_py_byffer(Py_buffer* view);
// Entry 3: PyBuffer_Release on a record that entry 2 filled.
void fn_release_py_buffer(Py_buffer* view);
}  // extern "C"
