#include "callback_tables.h"

#include <cstddef>

// The value tables (read, write, buffer) are defined in value_tables.cpp.
#include "value_tables.h"

// The entries are filled in by the wrappers that own them; until a wrapper
// provides its callbacks, its positions hold null.
void* m_py_tpo_api_callbacks[1] = {};
void* m_py_iter_callbacks[1] = {};
void* m_py_ucol_callbacks[11] = {};
void* m_py_olist_callbacks[11] = {};
void* m_py_oseq_callbacks[3] = {};
void* m_py_rawio_callbacks[13] = {};

void** m_all_py_wrapper_callbacks[9] = {
    m_py_read_callbacks,  m_py_write_callbacks, m_py_buffer_callbacks,
    m_py_tpo_api_callbacks, m_py_iter_callbacks, m_py_ucol_callbacks,
    m_py_olist_callbacks, m_py_oseq_callbacks,  m_py_rawio_callbacks,
};

void** m_all_py_generic_callbacks[42] = {};

void*** get_all_py_wrapper_callbacks() { return m_all_py_wrapper_callbacks; }

void*** get_all_pygn_generic_callbacks() { return m_all_py_generic_callbacks; }
