#include "callback_tables.h"

#include <cstddef>

// The entries are filled in by the wrappers that own them; until a wrapper
// provides its callbacks, its positions hold null.
void* m_py_read_callbacks[11] = {};
void* m_py_write_callbacks[14] = {};
void* m_py_buffer_callbacks[4] = {};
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
