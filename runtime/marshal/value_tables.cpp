// The read, write and buffer callback tables: the first three of the static
// tables handed to .NET at start-up. .NET calls every entry by its position
// (the ReadEntry, WriteEntry and BufferEntry positions of interop_records.h),
// so the order below is part of the contract with the interop assembly.
#include "marshal/value_tables.h"

#include <cstring>

#include "callback_entries.h"
#include "marshal/datetime_convert.h"
#include "marshal/decimal_convert.h"
#include "marshal/scalar_convert.h"
#include "marshal/string_marshal.h"
#include "object/wrapping.h"

namespace {

}  // namespace

// Buffer-table entries 0, 1 and 3: the record .NET allocates for entry 2.
std::size_t fn_get_sizeof_py_byffer() { return sizeof(Py_buffer); }

void fn_create_py_byffer(void* view) { std::memset(view, 0, sizeof(Py_buffer)); }

void fn_release_py_buffer(void* view) { PyBuffer_Release(static_cast<Py_buffer*>(view)); }

void* m_py_read_callbacks[korvex::kReadEntryCount] = {
    korvex::table_entry<korvex::kReadString>(&fn_read_py_string),               // 0  kind 3
    korvex::table_entry<korvex::kReadBool>(&fn_read_py_bool),                   // 1  kind 5
    korvex::table_entry<korvex::kReadVersLong>(&fn_read_py_vers_long),          // 2  kind 6
    korvex::table_entry<korvex::kReadDouble>(&fn_read_py_double),               // 3  kind 7
    korvex::table_entry<korvex::kReadDecimal>(&fn_read_py_decimal),             // 4  kind 8
    korvex::table_entry<korvex::kReadDecimalTuple>(&fn_read_py_decimal_tuple),  // 5  kind 9
    korvex::table_entry<korvex::kReadVersDateTime>(&fn_read_py_vers_datetime),  // 6  kind 10
    korvex::table_entry<korvex::kReadVersDate>(&fn_read_py_vers_date),          // 7  kind 11
    korvex::table_entry<korvex::kReadVersTime>(&fn_read_py_vers_time),          // 8  kind 12
    korvex::table_entry<korvex::kReadTimeDelta>(&fn_read_py_datetimedelta),     // 9  kind 13
    korvex::table_entry<korvex::kReadGuid>(&fn_read_py_guid),                   // 10 kind 14
};

void* m_py_write_callbacks[korvex::kWriteEntryCount] = {
    korvex::table_entry<korvex::kWriteTpo>(&fn_write_py_tpo),                          // 0
    korvex::table_entry<korvex::kWriteBool>(&fn_write_py_bool),                        // 1
    korvex::table_entry<korvex::kWriteLong>(&fn_write_py_long),                        // 2
    korvex::table_entry<korvex::kWriteULong>(&fn_write_py_ulong),                      // 3
    korvex::table_entry<korvex::kWriteLongLong>(&fn_write_py_longlong),                // 4
    korvex::table_entry<korvex::kWriteULongLong>(&fn_write_py_ulonglong),              // 5
    korvex::table_entry<korvex::kWriteDouble>(&fn_write_py_double),                    // 6
    korvex::table_entry<korvex::kWriteDecimal>(&fn_write_py_decimal),                  // 7
    korvex::table_entry<korvex::kWriteDateTime>(&fn_write_py_date_time),               // 8
    korvex::table_entry<korvex::kWriteDateTimeOffset>(&fn_write_py_date_time_offset),  // 9
    korvex::table_entry<korvex::kWriteTimeDelta>(&fn_write_py_datetimedelta),          // 10
    korvex::table_entry<korvex::kWriteTimeZone>(&fn_write_py_timezone),                // 11
    korvex::table_entry<korvex::kWriteGuid>(&fn_write_py_guid),                        // 12
    korvex::table_entry<korvex::kWriteChar>(&fn_write_py_char),                        // 13
};

void* m_py_buffer_callbacks[korvex::kBufferEntryCount] = {
    korvex::table_entry<korvex::kBufferSizeOf>(&fn_get_sizeof_py_byffer),  // 0
    korvex::table_entry<korvex::kBufferCreate>(&fn_create_py_byffer),      // 1
    korvex::table_entry<korvex::kBufferRead>(&fn_read_py_buffer_view),     // 2
    korvex::table_entry<korvex::kBufferRelease>(&fn_release_py_buffer),    // 3
};
