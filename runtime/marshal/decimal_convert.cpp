#include "marshal/decimal_convert.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "decimal_arg_in_builder.h"
#include "decimal_arg_out_builder.h"
#include "support/identifiers.h"
#include "support/messages.h"
#include "support/module_helpers.h"
#include "support/py_ref.h"

using korvex::PyRef;
using korvex::host::DecimalArgInBuilder;
using korvex::host::DecimalArgOutBuilder;
namespace msg = korvex::msg;

namespace {

constexpr std::int64_t kMaxDigits = 29;
constexpr std::int64_t kMaxScale = 28;
constexpr std::size_t kGroup = 9;

int fail(PyObject* type, const char* message) {
    PyErr_SetString(type, message);
    return 0;
}

// An int attribute within [min, max]; false with ValueError `message`
// (or the attribute's own error) otherwise.
bool read_bounded(PyObject* value, long long min, long long max, const char* message,
                  long long& out) {
    if (!PyLong_Check(value)) return fail(PyExc_ValueError, message);
    int overflow = 0;
    const long long v = PyLong_AsLongLongAndOverflow(value, &overflow);
    if (v == -1 && PyErr_Occurred()) return false;
    if (overflow != 0 || v < min || v > max) return fail(PyExc_ValueError, message);
    out = v;
    return true;
}

// The digits of the tuple form, each checked to be an int from 0 to 9. A
// list is read as it stands at each step, each digit held while it is read.
bool read_digits(PyObject* digits, std::vector<std::uint8_t>& out) {
    if (!PyTuple_Check(digits) && !PyList_Check(digits))
        return fail(PyExc_ValueError, msg::kDecimalTupleDigits);
    out.clear();
    for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(digits); ++i) {
        const PyRef item = PyRef::borrow(PySequence_Fast_GET_ITEM(digits, i));
        long long digit = 0;
        if (!read_bounded(item.get(), 0, 9, msg::kDecimalTupleDigits, digit)) return false;
        out.push_back(static_cast<std::uint8_t>(digit));
    }
    return true;
}

bool any_nonzero(const std::vector<std::uint8_t>& digits, std::size_t from) {
    return from < digits.size() &&
           std::any_of(digits.begin() + static_cast<std::ptrdiff_t>(from), digits.end(),
                       [](std::uint8_t d) { return d != 0; });
}

int is_instance_of(PyObject* obj, PyObject* type_name, const char* module) {
    PyRef type(PyShImport_ImportType(module, type_name));
    if (!type) return -1;
    return PyObject_IsInstance(obj, type.get());
}

}  // namespace

bool is_non_convertable_py_decimal(PyObject* exponent, const char* type_name) {
    if (PyLong_Check(exponent)) return false;
    if (PyUnicode_Check(exponent)) {
        if (PyUnicode_CompareWithASCIIString(exponent, "F") == 0)
            PyErr_Format(PyExc_OverflowError, msg::kValueTooLargeFor, type_name);
        else if (PyUnicode_CompareWithASCIIString(exponent, "n") == 0 ||
                 PyUnicode_CompareWithASCIIString(exponent, "N") == 0)
            PyErr_SetString(PyExc_OverflowError, msg::kNotANumber);
        else
            PyErr_Format(PyExc_TypeError, msg::kCantBuildFromExponent, type_name, exponent);
        return true;
    }
    PyErr_Format(PyExc_TypeError, msg::kUnknownExponentType, Py_TYPE(exponent)->tp_name);
    return true;
}

std::uint64_t get_mantissa_group(const std::vector<std::uint8_t>& digits, std::size_t from,
                                 std::size_t to) {
    std::uint64_t group = 0;
    for (std::size_t i = from; i < to; ++i) group = group * 10 + digits[i];
    return group;
}

int fn_conv_py_decimal_tuple_to_clr_decimal(PyObject* tuple, std::uint32_t* out) {
    PyRef exponent_obj(PyObject_GetAttr(tuple, PyBndIdDecimal_Exponent));
    if (!exponent_obj) return 0;
    if (is_non_convertable_py_decimal(exponent_obj.get(), "Decimal")) return 0;
    long long exponent = 0;
    if (!read_bounded(exponent_obj.get(), LLONG_MIN, LLONG_MAX, msg::kDecimalTupleExponent,
                      exponent))
        return 0;
    PyRef sign_obj(PyObject_GetAttr(tuple, PyBndIdDecimal_Sign));
    if (!sign_obj) return 0;
    long long sign = 0;
    if (!read_bounded(sign_obj.get(), 0, 1, msg::kDecimalTupleSign, sign)) return 0;
    std::vector<std::uint8_t> digits;
    {
        PyRef digits_obj(PyObject_GetAttr(tuple, PyBndIdDecimal_Digits));
        if (!digits_obj || !read_digits(digits_obj.get(), digits)) return 0;
    }
    // Leading zeros are not significant: a tuple built by hand may have them
    // (a Decimal never does), and it means what decimal.Decimal makes of it,
    // whose digits start at the first non-zero one (zero keeps a single 0).
    auto first = std::find_if(digits.begin(), digits.end(), [](std::uint8_t d) { return d != 0; });
    if (first == digits.end() && first != digits.begin()) --first;
    digits.erase(digits.begin(), first);

    std::int64_t n = static_cast<std::int64_t>(digits.size());
    std::int64_t e = exponent;
    const int s = static_cast<int>(sign);
    // More than 29 integer digits (n + e > 29, compared without overflow). A
    // single digit goes on: its exponent alone decides at the end.
    if (n > 1 && e > kMaxDigits - n) return fail(PyExc_OverflowError, msg::kDecimalOverflow);

    std::uint32_t words[4];
    DecimalArgOutBuilder builder(words);
    int round_at = -1;
    bool all_below = false;
    if (e < -kMaxScale) {
        if (n + e < -kMaxScale) {
            all_below = true;  // every digit lies below 10^-28, the rounding digit too
        } else {
            const std::int64_t kept = n + e + kMaxScale;  // digits at or above 10^-28
            round_at = static_cast<int>(kept + 1);
            e = -kMaxScale;
            n = kept;
        }
    }
    if (all_below) {
        builder.begin_accept_decimal(s, -kMaxScale, -1);
    } else if (n > kMaxDigits) {
        // 29 significant digits are kept; the 30th is the rounding digit and
        // the ones after it decide a tie.
        builder.begin_accept_decimal(s, e + n - kMaxDigits, kMaxDigits + 1,
                                     any_nonzero(digits, kMaxDigits + 1));
        builder.accept_decimal_mantissa(get_mantissa_group(digits, 0, 9), 9);
        builder.accept_decimal_mantissa(get_mantissa_group(digits, 9, 18), 9);
        builder.accept_decimal_mantissa(get_mantissa_group(digits, 18, 27), 9);
        builder.accept_decimal_mantissa(get_mantissa_group(digits, 27, 30), 3);
    } else {
        // With a rounding digit, it is read as the last one; the digits after
        // it decide a tie.
        const std::size_t count = static_cast<std::size_t>(std::max<std::int64_t>(round_at, n));
        builder.begin_accept_decimal(s, e, round_at, round_at > 0 && any_nonzero(digits, count));
        std::size_t from = 0;
        for (; from + kGroup <= count; from += kGroup)
            builder.accept_decimal_mantissa(get_mantissa_group(digits, from, from + kGroup), 9);
        if (from < count)
            builder.accept_decimal_mantissa(get_mantissa_group(digits, from, count),
                                            static_cast<int>(count - from));
    }
    if (!builder.end_accept_decimal()) return fail(PyExc_OverflowError, msg::kDecimalOverflow);
    std::memcpy(out, words, sizeof words);
    return 1;
}

int fn_conv_py_decimal_obj_to_clr_decimal(PyObject* obj, std::uint32_t* out) {
    PyRef tuple(PyObject_CallMethodObjArgs(obj, PyBndIdDecimal_AsTuple, nullptr));
    if (!tuple) return 0;
    return fn_conv_py_decimal_tuple_to_clr_decimal(tuple.get(), out);
}

int fn_conv_py_decimal_to_clr_decimal(PyObject* obj, std::uint32_t* out) {
    // DecimalTuple first: it is the more specific of the two forms.
    int is = is_instance_of(obj, PyBndIdTypeName_DecimalTuple, "decimal");
    if (is < 0) return 0;
    if (is == 1) return fn_conv_py_decimal_tuple_to_clr_decimal(obj, out);
    is = is_instance_of(obj, PyBndIdTypeName_Decimal, "decimal");
    if (is < 0) return 0;
    if (is == 1) return fn_conv_py_decimal_obj_to_clr_decimal(obj, out);
    PyErr_Format(PyExc_TypeError, msg::kCantBuildDecimal, Py_TYPE(obj)->tp_name);
    return 0;
}

int fn_read_py_decimal(PyObject* obj, std::uint32_t* out) {
    return fn_conv_py_decimal_to_clr_decimal(obj, out);
}

int fn_read_py_decimal_tuple(PyObject* obj, std::uint32_t* out) {
    return fn_conv_py_decimal_tuple_to_clr_decimal(obj, out);
}

PyObject* fn_conv_clr_decimal_to_py_decimal(const std::uint32_t* bits) {
    // The decomposition divides in place: it works on a copy.
    std::uint32_t words[4];
    std::memcpy(words, bits, sizeof words);
    const DecimalArgInBuilder in(words);
    PyRef digits(PyTuple_New(in.mantissa_length()));
    if (!digits) return nullptr;
    for (int i = 0; i < in.mantissa_length(); ++i) {
        PyObject* digit = PyLong_FromLong(in.mantissa_cbegin()[i]);
        if (digit == nullptr) return nullptr;
        PyTuple_SET_ITEM(digits.get(), i, digit);
    }
    PyRef tuple(Py_BuildValue("(iOi)", in.sign(), digits.get(), -in.exponent()));
    if (!tuple) return nullptr;
    PyRef type(PyShImport_ImportType("decimal", PyBndIdTypeName_Decimal));
    if (!type) return nullptr;
    return PyObject_CallFunctionObjArgs(type.get(), tuple.get(), nullptr);
}

PyObject* fn_write_py_decimal(const std::uint32_t* bits) {
    return fn_conv_clr_decimal_to_py_decimal(bits);
}

int fn_conv_py_uuid_to_clr_guid_value(PyObject* obj, std::uint8_t* out) {
    PyRef bytes(PyObject_GetAttr(obj, PyBndIdUuid_BytesLe));
    if (!bytes) return 0;
    if (!PyBytes_Check(bytes.get()) || PyBytes_GET_SIZE(bytes.get()) != 16)
        return fail(PyExc_TypeError, msg::kGuidBytesLe);
    std::memcpy(out, PyBytes_AS_STRING(bytes.get()), 16);
    return 1;
}

int fn_conv_py_uuid_to_clr_guid(PyObject* obj, std::uint8_t* out) {
    const int is = is_instance_of(obj, PyBndIdTypeName_Uuid, "uuid");
    if (is < 0) return 0;
    if (is == 0) {
        PyErr_Format(PyExc_TypeError, msg::kCantBuildGuid, Py_TYPE(obj)->tp_name);
        return 0;
    }
    return fn_conv_py_uuid_to_clr_guid_value(obj, out);
}

void fn_read_py_guid(PyObject* obj, std::uint8_t* out) {
    fn_conv_py_uuid_to_clr_guid_value(obj, out);
}

PyObject* fn_conv_clr_guid_to_py_uuid(const std::uint8_t* bytes) {
    PyRef type(PyShImport_ImportType("uuid", PyBndIdTypeName_Uuid));
    if (!type) return nullptr;
    PyRef value(PyBytes_FromStringAndSize(reinterpret_cast<const char*>(bytes), 16));
    PyRef kwargs(PyDict_New());
    PyRef args(PyTuple_New(0));
    if (!value || !kwargs || !args ||
        PyDict_SetItem(kwargs.get(), PyBndIdUuid_BytesLe, value.get()) < 0)
        return nullptr;
    return PyObject_Call(type.get(), args.get(), kwargs.get());
}

PyObject* fn_write_py_guid(const std::uint8_t* bytes) {
    return fn_conv_clr_guid_to_py_uuid(bytes);
}
