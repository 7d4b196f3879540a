// Scalars across the boundary: the "O&" converters of the .NET scalar
// parameters, the integer test they share, the index converters and the
// argument-count check of the built-in wrapper methods, and the read and
// write entries of scalars inside object-typed values.
//
// The converters are strict: bool takes only True and False, the integer
// types only int (and integer enumeration members), the floating types only
// float. Each returns 1 with the value stored, or 0 with exactly one
// exception set and nothing stored.
#pragma once

#include <cstdint>

#include "support/py_compat.h"

// 1 when `obj` counts as an integer (an int, or a member of an integer
// enumeration), 0 when not, -1 with an exception set when the test failed.
int PyShLong_Check(PyObject* obj);

int fn_conv_py_bool_to_clr_bool(PyObject* obj, bool* out);
int fn_conv_py_long_to_clr_int8(PyObject* obj, std::int8_t* out);
int fn_conv_py_ulong_to_clr_uint8(PyObject* obj, std::uint8_t* out);
int fn_conv_py_long_to_clr_int16(PyObject* obj, std::int16_t* out);
int fn_conv_py_ulong_to_clr_uint16(PyObject* obj, std::uint16_t* out);
int fn_conv_py_long_to_clr_int32(PyObject* obj, std::int32_t* out);
int fn_conv_py_ulong_to_clr_uint32(PyObject* obj, std::uint32_t* out);
int fn_conv_py_long_to_clr_int64(PyObject* obj, std::int64_t* out);
int fn_conv_py_ulong_to_clr_uint64(PyObject* obj, std::uint64_t* out);
int fn_conv_py_float_to_clr_double(PyObject* obj, double* out);
// Narrows with IEEE round-to-nearest: finite values beyond the float range
// become infinities, NaN stays NaN.
int fn_conv_py_float_to_clr_float(PyObject* obj, float* out);
// A str of exactly one UTF-16 code unit.
int fn_conv_py_string_to_clr_char(PyObject* obj, std::uint16_t* out);
// The UTF-16 encoding of a str (a byte-order mark, then the code units in
// native order) as the Char conversions check it: a new bytes object, or
// null with TypeError ("can't build Char from '%s'" for a non-str).
PyObject* fn_encode_utf16_units(PyObject* str);
// Any object with __index__; OverflowError beyond Py_ssize_t.
int fn_conv_py_obj_to_ssize_t(PyObject* obj, Py_ssize_t* out);

// The optional index argument of a built-in method: item 0 of `args` (the
// caller checked that there is one); None leaves `out` at its default.
bool fn_conv_py_optional_to_ssize_t(PyObject* args, Py_ssize_t* out);
// True, with the interpreter's TypeError for positional counts set, when
// `n` lies outside [min, max]; `name` may be null.
bool fn_check_args_count_out_of_range(Py_ssize_t n, const char* name, Py_ssize_t min,
                                      Py_ssize_t max);

// A new str of one character (U+FEFF included).
PyObject* fn_conv_clr_char_to_py_string(std::uint16_t c);
// The result of a method whose .NET member returns nothing.
PyObject* fn_py_return_none();

// The IEEE narrowing of the Single converter, for results as well.
float fn_narrow_double_to_float(double value);

extern "C" {
// Read entries 1 to 3.
// The truth value; a failing test yields true with the exception pending.
bool fn_read_py_bool(PyObject* obj);
// 1 stored as an Int32 value, 2 as Int64, 3 as UInt64; 0 with TypeError, or
// with the MemoryError or interrupt met on the way.
int fn_read_py_vers_long(PyObject* obj, std::int64_t* out);
int fn_read_py_double(PyObject* obj, double* out);

// Write entries 1 to 6 and 13: new references, or null with an exception.
PyObject* fn_write_py_bool(std::uint8_t value);
PyObject* fn_write_py_long(std::int32_t value);
PyObject* fn_write_py_ulong(std::uint32_t value);
PyObject* fn_write_py_longlong(std::int64_t value);
PyObject* fn_write_py_ulonglong(std::uint64_t value);
PyObject* fn_write_py_double(double value);
PyObject* fn_write_py_char(std::uint16_t c);
}  // extern "C"
