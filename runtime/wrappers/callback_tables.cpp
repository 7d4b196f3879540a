#include "wrappers/callback_tables.h"

#include <cstddef>

#include "callback_entries.h"

// The value tables (read, write, buffer) are defined in value_tables.cpp,
// tpo, iter, ucol, olist and oseq in collection_callbacks.cpp, rawio in
// rawio_callbacks.cpp.
#include "wrappers/collection_callbacks.h"
#include "wrappers/rawio_callbacks.h"
#include "marshal/value_tables.h"

void** m_all_py_wrapper_callbacks[korvex::kStaticTableCount] = {
    m_py_read_callbacks,  m_py_write_callbacks, m_py_buffer_callbacks,
    m_py_tpo_api_callbacks, m_py_iter_callbacks, m_py_ucol_callbacks,
    m_py_olist_callbacks, m_py_oseq_callbacks,  m_py_rawio_callbacks,
};

// Generated from generic/elements.py (build/generated/generic/pygn_callbacks.cpp).
extern void** m_all_py_generic_callbacks[korvex::kGenericTableCount];

void*** get_all_py_wrapper_callbacks() { return m_all_py_wrapper_callbacks; }

void*** get_all_pygn_generic_callbacks() { return m_all_py_generic_callbacks; }
