/*
 * Moves text and bytes between Python objects and the raw buffers used by .NET. Towards .NET a str
 * is exposed in place, while the builders for the other direction create new objects from the data
 * they are given.
 */
#include "string_marshal.h"

#include <climits>
#include <string>

#include "exchange_host.h"
#include "identifiers.h"
#include "messages.h"

int fn_conv_py_string_to_clr_string_value(PyObject* str, PyStringArg* out) {
    if (korvex::compat::unicode_needs_ready(str) && korvex::compat::unicode_make_ready(str) < 0) {
        PyErr_Clear();
        PyErr_SetString(PyExc_TypeError, korvex::msg::kUnicodeNotReady);
        return 0;
    }
    const int kind = PyUnicode_KIND(str);
    if (kind != PyUnicode_1BYTE_KIND && kind != PyUnicode_2BYTE_KIND &&
        kind != PyUnicode_4BYTE_KIND) {
        PyErr_Format(PyExc_TypeError, korvex::msg::kUnknownUnicodeEncoding, kind);
        return 0;
    }
    // Counts code points, not UTF-16 units: a string of one letter and one emoji has length 2 and
    // kind 4.
    const Py_ssize_t length = PyUnicode_GET_LENGTH(str);
    if (length > INT32_MAX) {
        PyErr_SetString(PyExc_OverflowError, korvex::msg::kStringTooLong);
        return 0;
    }
    out->length = static_cast<std::int32_t>(length);
    out->char_size = kind;
    // Nothing is copied, so the str must stay alive for as long as the view is used.
    out->data = PyUnicode_DATA(str);
    return 1;
}

PyObject* fn_conv_clr_string_to_py_string_value(const char* data, Py_ssize_t length) {
    int byte_order = -1;  // little-endian; a BOM is a character
    // The length is in two-byte units, so 3 units are 6 bytes. Null error handling means strict: a
    // lone surrogate raises UnicodeDecodeError.
    return PyUnicode_DecodeUTF16(data, length * 2, nullptr, &byte_order);
}

PyObject* fn_conv_clr_string_to_py_string(const char16_t* data, std::int32_t length) {
    return fn_conv_clr_string_to_py_string_value(reinterpret_cast<const char*>(data), length);
}

PyObject* fn_conv_clr_string_to_py_unraisable(const char16_t* data, std::int32_t length) {
    PyObject* result =
        fn_conv_clr_string_to_py_string_value(reinterpret_cast<const char*>(data), length);
    // Reports the error and clears it, so the caller gets null with no exception pending.
    if (result == nullptr && PyErr_Occurred())
        PyErr_WriteUnraisable(PyBndIdTraceBack_FormatExceptionWarning);
    return result;
}

void* fn_create_u16_buffer(const char16_t* data, std::int32_t length) {
    // Data is not read here, and a negative length never reaches the cast to size_t, where it
    // would become huge.
    if (length <= 0) return new korvex::host::U16String();
    return new korvex::host::U16String(data, static_cast<std::size_t>(length));
}

PyObject* fn_conv_clr_bytes_to_py_bytes(const void* data, std::int32_t length) {
    return PyByteArray_FromStringAndSize(static_cast<const char*>(data), length);
}
