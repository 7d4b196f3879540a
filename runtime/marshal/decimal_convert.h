// Python decimal.Decimal (and decimal.DecimalTuple) values as .NET Decimal
// words, and uuid.UUID values as .NET Guid bytes, and back.
//
// .NET Decimal: uint32[4] lo, mid, hi (the 96-bit mantissa) and flags
// (scale in bits 16-23, sign in bit 31). .NET Guid: uint8[16] in the .NET
// in-memory order, which is UUID.bytes_le.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/py_compat.h"

// "O&" converter of Decimal parameters, also read entry 4: a DecimalTuple
// or a Decimal; 1, or 0 with an exception set and nothing stored.
int fn_conv_py_decimal_to_clr_decimal(PyObject* obj, std::uint32_t* out);
extern "C" int fn_read_py_decimal(PyObject* obj, std::uint32_t* out);
// Read entry 5: the tuple-form step on its own.
extern "C" int fn_read_py_decimal_tuple(PyObject* obj, std::uint32_t* out);

// The tuple form (sign, digits, exponent) to the .NET layout: at most 29
// significant digits and 28 decimal places are kept, rounding half to even
// over all dropped digits. A sign other than 0 or 1, a digit outside 0-9 and
// an exponent beyond int64 raise ValueError.
int fn_conv_py_decimal_tuple_to_clr_decimal(PyObject* tuple, std::uint32_t* out);
// A Decimal through its as_tuple().
int fn_conv_py_decimal_obj_to_clr_decimal(PyObject* obj, std::uint32_t* out);
// True, with the exception set, for an exponent that is not an int:
// infinity ("F"), NaN ("n", "N") and anything else.
bool is_non_convertable_py_decimal(PyObject* exponent, const char* type_name);
// digits[from, to) read as one decimal number (at most 9 digits).
std::uint64_t get_mantissa_group(const std::vector<std::uint8_t>& digits, std::size_t from,
                                 std::size_t to);

// A new Decimal that keeps the scale as trailing digits (1.50 stays 1.50),
// or null with an exception set. `bits` is not changed.
PyObject* fn_conv_clr_decimal_to_py_decimal(const std::uint32_t* bits);
// Write entry 7.
extern "C" PyObject* fn_write_py_decimal(const std::uint32_t* bits);

// "O&" converter of Guid parameters: a uuid.UUID.
int fn_conv_py_uuid_to_clr_guid(PyObject* obj, std::uint8_t* out);
// The copy of bytes_le alone.
int fn_conv_py_uuid_to_clr_guid_value(PyObject* obj, std::uint8_t* out);
// Read entry 10: the copy; on failure `out` is unchanged and the exception
// stays pending for the caller to test.
extern "C" void fn_read_py_guid(PyObject* obj, std::uint8_t* out);
// A new UUID(bytes_le=...), or null with an exception set.
PyObject* fn_conv_clr_guid_to_py_uuid(const std::uint8_t* bytes);
// Write entry 12.
extern "C" PyObject* fn_write_py_guid(const std::uint8_t* bytes);
