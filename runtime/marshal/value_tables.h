// The read, write and buffer callback tables (static tables 0 to 2) and the
// buffer-record entries that only the buffer table uses.
#pragma once

#include <cstddef>

#include "callback_entries.h"
#include "support/py_compat.h"

extern void* m_py_read_callbacks[korvex::kReadEntryCount];
extern void* m_py_write_callbacks[korvex::kWriteEntryCount];
extern void* m_py_buffer_callbacks[korvex::kBufferEntryCount];

extern "C" {
// Buffer-table entry 0: the size of the interpreter's Py_buffer record.
std::size_t fn_get_sizeof_py_byffer();
// Entry 1: fills the record with zero bytes. The record crosses as an
// opaque pointer (the interpreter's Py_buffer).
void fn_create_py_byffer(void* view);
// Entry 3: PyBuffer_Release on a record that entry 2 filled.
void fn_release_py_buffer(void* view);
}  // extern "C"
