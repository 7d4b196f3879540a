#include "marshal/scalar_convert.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "support/errors.h"
#include "support/identifiers.h"
#include "support/messages.h"
#include "support/module_helpers.h"
#include "support/py_ref.h"

using korvex::PyRef;
namespace msg = korvex::msg;

int PyShLong_Check(PyObject* obj) {
    PyTypeObject* type = Py_TYPE(obj);
    if (type == &PyLong_Type) return 1;
    if (!PyType_HasFeature(type, Py_TPFLAGS_LONG_SUBCLASS) || type == &PyBool_Type) return 0;
    // A subclass of int counts when it is an integer enumeration.
    PyRef meta(PyShImport_ImportType("enum", korvex::compat::kEnumHasEnumType
                                                 ? PyBndIdTypeName_EnumType
                                                 : PyBndIdTypeName_EnumMeta));
    if (!meta) return -1;
    const int is_enum = PyObject_IsInstance(reinterpret_cast<PyObject*>(type), meta.get());
    return is_enum < 0 ? -1 : is_enum;
}

namespace {

bool require_integer(PyObject* obj) {
    const int check = PyShLong_Check(obj);
    if (check == 0)
        PyErr_Format(PyExc_TypeError, msg::kIntegerExpected, Py_TYPE(obj)->tp_name);
    return check == 1;
}

template <typename T>
int convert_signed(PyObject* obj, T* out, const char* range_message) {
    if (!require_integer(obj)) return 0;
    const long value = PyLong_AsLong(obj);
    if (value == -1 && PyErr_Occurred()) return 0;
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
        PyErr_Format(PyExc_OverflowError, range_message, value);
        return 0;
    }
    *out = static_cast<T>(value);
    return 1;
}

template <typename T>
int convert_unsigned(PyObject* obj, T* out, const char* range_message) {
    if (!require_integer(obj)) return 0;
    const unsigned long value = PyLong_AsUnsignedLong(obj);
    if (value == static_cast<unsigned long>(-1) && PyErr_Occurred()) return 0;
    if (value > static_cast<unsigned long>(std::numeric_limits<T>::max())) {
        PyErr_Format(PyExc_OverflowError, range_message, value);
        return 0;
    }
    *out = static_cast<T>(value);
    return 1;
}

bool require_float(PyObject* obj) {
    if (PyFloat_Check(obj)) return true;
    PyErr_Format(PyExc_TypeError, msg::kNumericExpected, Py_TYPE(obj)->tp_name);
    return false;
}

}  // namespace

int fn_conv_py_bool_to_clr_bool(PyObject* obj, bool* out) {
    if (Py_TYPE(obj) != &PyBool_Type) {
        PyErr_Format(PyExc_TypeError, msg::kCantBuildBool, Py_TYPE(obj)->tp_name);
        return 0;
    }
    *out = obj == Py_True;
    return 1;
}

int fn_conv_py_long_to_clr_int8(PyObject* obj, std::int8_t* out) {
    return convert_signed(obj, out, msg::kOutOfInt8);
}

int fn_conv_py_ulong_to_clr_uint8(PyObject* obj, std::uint8_t* out) {
    return convert_unsigned(obj, out, msg::kOutOfUInt8);
}

int fn_conv_py_long_to_clr_int16(PyObject* obj, std::int16_t* out) {
    return convert_signed(obj, out, msg::kOutOfInt16);
}

int fn_conv_py_ulong_to_clr_uint16(PyObject* obj, std::uint16_t* out) {
    return convert_unsigned(obj, out, msg::kOutOfUInt16);
}

int fn_conv_py_long_to_clr_int32(PyObject* obj, std::int32_t* out) {
    return convert_signed(obj, out, msg::kOutOfInt32);
}

int fn_conv_py_ulong_to_clr_uint32(PyObject* obj, std::uint32_t* out) {
    return convert_unsigned(obj, out, msg::kOutOfUInt32);
}

int fn_conv_py_long_to_clr_int64(PyObject* obj, std::int64_t* out) {
    if (!require_integer(obj)) return 0;
    const long long value = PyLong_AsLongLong(obj);
    if (value == -1 && PyErr_Occurred()) return 0;
    *out = value;
    return 1;
}

int fn_conv_py_ulong_to_clr_uint64(PyObject* obj, std::uint64_t* out) {
    if (!require_integer(obj)) return 0;
    const unsigned long long value = PyLong_AsUnsignedLongLong(obj);
    if (value == static_cast<unsigned long long>(-1) && PyErr_Occurred()) return 0;
    *out = value;
    return 1;
}

int fn_conv_py_float_to_clr_double(PyObject* obj, double* out) {
    if (!require_float(obj)) return 0;
    const double value = PyFloat_AsDouble(obj);
    if (value == -1.0 && PyErr_Occurred()) return 0;
    *out = value;
    return 1;
}

float fn_narrow_double_to_float(double value) {
    if (std::isnan(value)) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return std::signbit(value) ? -nan : nan;
    }
    const double magnitude = std::fabs(value);
    if (magnitude > FLT_MAX) {
        // Round to nearest, ties to even: the halfway point between FLT_MAX
        // and 2^128 (2^128 - 2^103) and everything above it round to
        // infinity, whose "mantissa" is even; the rest to FLT_MAX.
        constexpr double kHalfwayToInfinity = 0x1.ffffffp127;
        const float bound =
            magnitude >= kHalfwayToInfinity ? std::numeric_limits<float>::infinity() : FLT_MAX;
        return std::signbit(value) ? -bound : bound;
    }
    return static_cast<float>(value);
}

int fn_conv_py_float_to_clr_float(PyObject* obj, float* out) {
    double value = 0;
    if (!fn_conv_py_float_to_clr_double(obj, &value)) return 0;
    *out = fn_narrow_double_to_float(value);
    return 1;
}

PyObject* fn_encode_utf16_units(PyObject* str) {
    if (!PyUnicode_Check(str)) {
        PyErr_Format(PyExc_TypeError, msg::kCantBuildChar, Py_TYPE(str)->tp_name);
        return nullptr;
    }
    if (korvex::compat::unicode_needs_ready(str) && korvex::compat::unicode_make_ready(str) < 0) {
        PyShlErr_ReplaceFormat(PyExc_TypeError, "%s", msg::kUnicodeNotReady);
        return nullptr;
    }
    PyObject* encoded = PyUnicode_AsUTF16String(str);
    if (encoded == nullptr && !PyErr_Occurred())
        PyErr_SetString(PyExc_TypeError, msg::kCannotConvertUnicode);
    return encoded;
}

int fn_conv_py_string_to_clr_char(PyObject* obj, std::uint16_t* out) {
    PyRef encoded(fn_encode_utf16_units(obj));
    if (!encoded) return 0;
    // The byte-order mark, then the code units in native order.
    if (PyBytes_GET_SIZE(encoded.get()) != 4) {
        PyErr_SetString(PyExc_TypeError, msg::kOneUtf16CodeUnit);
        return 0;
    }
    std::memcpy(out, PyBytes_AS_STRING(encoded.get()) + 2, sizeof *out);
    return 1;
}

int fn_conv_py_obj_to_ssize_t(PyObject* obj, Py_ssize_t* out) {
    if (!PyIndex_Check(obj)) {
        PyErr_Format(PyExc_TypeError, msg::kIntegerOrNone, Py_TYPE(obj)->tp_name);
        return 0;
    }
    const Py_ssize_t value = PyNumber_AsSsize_t(obj, PyExc_OverflowError);
    if (value == -1 && PyErr_Occurred()) return 0;
    *out = value;
    return 1;
}

bool fn_conv_py_optional_to_ssize_t(PyObject* args, Py_ssize_t* out) {
    PyObject* item = PyTuple_GET_ITEM(args, 0);
    if (item == Py_None) return true;
    return fn_conv_py_obj_to_ssize_t(item, out) == 1;
}

bool fn_check_args_count_out_of_range(Py_ssize_t n, const char* name, Py_ssize_t min,
                                      Py_ssize_t max) {
    if (n >= min && n <= max) return false;
    const Py_ssize_t bound = n < min ? min : max;
    PyErr_Format(PyExc_TypeError, msg::kArgsCount, name != nullptr ? name : "function",
                 name != nullptr ? "()" : "",
                 min == max ? "exactly" : n < min ? "at least" : "at most",
                 static_cast<int>(bound), bound == 1 ? "" : "s", n);
    return true;
}

PyObject* fn_conv_clr_char_to_py_string(std::uint16_t c) {
    const char units[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    int byte_order = -1;  // little-endian; U+FEFF is a character
    // Decoded as strings are: one half of a surrogate pair is the str of that
    // one code point, as a lone surrogate inside a string result is.
    return PyUnicode_DecodeUTF16(units, 2, "surrogatepass", &byte_order);
}

PyObject* fn_py_return_none() { return korvex::compat::none_ref(); }

bool fn_read_py_bool(PyObject* obj) { return PyObject_IsTrue(obj) != 0; }

int fn_read_py_vers_long(PyObject* obj, std::int64_t* out) {
    // Objects that are not int are taken through __index__ alone, the same
    // on every interpreter.
    PyRef index;
    PyObject* value = obj;
    if (!PyLong_Check(obj)) {
        index.reset(PyNumber_Index(obj));
        value = index.get();
    }
    if (value != nullptr) {
        const long narrow = PyLong_AsLong(value);
        if (!(narrow == -1 && PyErr_Occurred()) && narrow >= INT32_MIN && narrow <= INT32_MAX) {
            *out = narrow;
            return 1;
        }
        // The narrower read's overflow is cleared; a MemoryError in its place
        // (or an interrupt) stays pending.
        if (!korvex::clear_unless_fatal()) return 0;
        const long long wide = PyLong_AsLongLong(value);
        if (!(wide == -1 && PyErr_Occurred())) {
            *out = wide;
            return 2;
        }
        if (!korvex::clear_unless_fatal()) return 0;
        const unsigned long long unsigned_wide = PyLong_AsUnsignedLongLong(value);
        if (!(unsigned_wide == static_cast<unsigned long long>(-1) && PyErr_Occurred())) {
            std::memcpy(out, &unsigned_wide, sizeof *out);
            return 3;
        }
    }
    PyShlErr_ReplaceFormat(PyExc_TypeError, msg::kCantBuildIntegerValue, Py_TYPE(obj)->tp_name);
    return 0;
}

int fn_read_py_double(PyObject* obj, double* out) {
    const double value = PyFloat_AsDouble(obj);
    if (value == -1.0 && PyErr_Occurred()) return 0;
    *out = value;
    return 1;
}

PyObject* fn_write_py_bool(std::uint8_t value) { return PyBool_FromLong(value != 0); }
PyObject* fn_write_py_long(std::int32_t value) { return PyLong_FromLong(value); }
PyObject* fn_write_py_ulong(std::uint32_t value) { return PyLong_FromUnsignedLong(value); }
PyObject* fn_write_py_longlong(std::int64_t value) { return PyLong_FromLongLong(value); }
PyObject* fn_write_py_ulonglong(std::uint64_t value) {
    return PyLong_FromUnsignedLongLong(value);
}
PyObject* fn_write_py_double(double value) { return PyFloat_FromDouble(value); }
PyObject* fn_write_py_char(std::uint16_t c) { return fn_conv_clr_char_to_py_string(c); }
