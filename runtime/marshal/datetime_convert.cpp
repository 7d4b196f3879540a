#include "marshal/datetime_convert.h"

// The header's file-wide API pointer is left unused (see import_datetime_api).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-variable"
#include <datetime.h>
#pragma GCC diagnostic pop

#include "support/identifiers.h"
#include "support/messages.h"
#include "support/module_helpers.h"
#include "support/py_ref.h"
#include "marshal/string_marshal.h"

using korvex::PyRef;
namespace msg = korvex::msg;

namespace {

using DateTimeApi = PyDateTime_CAPI;

// The interpreter's datetime C API, imported afresh by every entry point
// through its capsule. Each conversion reads only the API its own import
// gave, passed down its steps: a conversion runs Python code (a tzinfo's
// utcoffset), which may start a conversion of its own, and whatever that
// one's import does (it may fail) leaves nothing behind for this one to
// read. The file-wide pointer of <datetime.h>, and its macros that read it,
// stay unused. Null with the import's exception set.
const DateTimeApi* import_datetime_api() {
    return static_cast<const DateTimeApi*>(PyShImport_ImportCapsule(PyDateTime_CAPSULE_NAME));
}

bool is_datetime(const DateTimeApi& api, PyObject* obj) {
    return PyObject_TypeCheck(obj, api.DateTimeType) != 0;
}
bool is_date(const DateTimeApi& api, PyObject* obj) {
    return PyObject_TypeCheck(obj, api.DateType) != 0;
}
bool is_time(const DateTimeApi& api, PyObject* obj) {
    return PyObject_TypeCheck(obj, api.TimeType) != 0;
}
bool is_delta(const DateTimeApi& api, PyObject* obj) {
    return PyObject_TypeCheck(obj, api.DeltaType) != 0;
}

int fail(PyObject* type, const char* message) {
    PyErr_SetString(type, message);
    return 0;
}

int fail_type(const char* format, PyObject* obj) {
    PyErr_Format(PyExc_TypeError, format, Py_TYPE(obj)->tp_name);
    return 0;
}

PyObject* import_timezone() {
    return PyShImport_ImportType("datetime", PyBndIdTypeName_TimeZone);
}

}  // namespace

void copy_py_date(PyObject* obj, DateTimeArgBuilder& builder) {
    builder.year = PyDateTime_GET_YEAR(obj);
    builder.month = PyDateTime_GET_MONTH(obj);
    builder.day = PyDateTime_GET_DAY(obj);
}

void copy_py_time(PyObject* obj, DateTimeArgBuilder& builder) {
    builder.hour = PyDateTime_TIME_GET_HOUR(obj);
    builder.minute = PyDateTime_TIME_GET_MINUTE(obj);
    builder.second = PyDateTime_TIME_GET_SECOND(obj);
    builder.microsecond = PyDateTime_TIME_GET_MICROSECOND(obj);
}

void copy_py_datetime(PyObject* obj, DateTimeArgBuilder& builder) {
    copy_py_date(obj, builder);
    builder.hour = PyDateTime_DATE_GET_HOUR(obj);
    builder.minute = PyDateTime_DATE_GET_MINUTE(obj);
    builder.second = PyDateTime_DATE_GET_SECOND(obj);
    builder.microsecond = PyDateTime_DATE_GET_MICROSECOND(obj);
}

void copy_py_datetimedelta(PyObject* obj, TimeSpanArgBuilder& builder) {
    builder.days = PyDateTime_DELTA_GET_DAYS(obj);
    builder.seconds = PyDateTime_DELTA_GET_SECONDS(obj);
    builder.microseconds = PyDateTime_DELTA_GET_MICROSECONDS(obj);
}

int fn_conv_py_date_to_clr_datetime(PyObject* obj, std::int64_t* ticks) {
    DateTimeArgBuilder builder;
    copy_py_date(obj, builder);
    return builder.to_ticks(*ticks) ? 1 : fail(PyExc_OverflowError, msg::kDateTimeRange);
}

int fn_conv_py_datetimedelta_to_clr_timespan_value(PyObject* obj, std::int64_t* ticks) {
    TimeSpanArgBuilder span;
    copy_py_datetimedelta(obj, span);
    // to_ticks tests the range before it multiplies.
    return span.to_ticks(*ticks) ? 1 : fail(PyExc_OverflowError, msg::kTimeSpanRange);
}

namespace {

// The UTC offset of an aware value.
struct PyUtcOffset {
    bool failed;      // an exception is pending
    bool has_offset;  // the value is aware
    std::int64_t offset;
};

// Runs the value's utcoffset: Python code, after which `api` is still the
// one this conversion imported.
PyUtcOffset get_utc_offset(const DateTimeApi& api, PyObject* obj) {
    PyUtcOffset result{false, false, 0};
    PyRef tzinfo(PyObject_GetAttr(obj, PyBndIdDateTime_Tzinfo));
    if (!tzinfo) {
        result.failed = true;
        return result;
    }
    if (tzinfo.get() == Py_None) return result;
    PyRef offset(PyObject_CallMethodObjArgs(obj, PyBndIdDateTime_UtcOffset, nullptr));
    if (PyErr_Occurred()) {
        result.failed = true;
        return result;
    }
    if (offset.get() == Py_None) return result;
    if (is_delta(api, offset.get())) {
        TimeSpanArgBuilder span;
        copy_py_datetimedelta(offset.get(), span);
        if (span.to_ticks(result.offset)) {
            result.has_offset = true;
        } else {
            PyErr_SetString(PyExc_OverflowError, msg::kUtcOffsetRange);
            result.failed = true;
        }
        return result;
    }
    PyErr_SetString(PyExc_TypeError, msg::kUtcOffsetWrongValue);
    result.failed = true;
    return result;
}

// The steps the converters dispatch to, with the API of their conversion.
int datetime_to_clr_datetime(const DateTimeApi& api, PyObject* obj, std::int64_t* ticks) {
    const PyUtcOffset offset = get_utc_offset(api, obj);
    if (offset.failed) return 0;
    DateTimeArgBuilder builder;
    copy_py_datetime(obj, builder);
    bool converted;
    if (offset.has_offset) {
        builder.kind = 1;
        converted = builder.to_utc_ticks(offset.offset, *ticks);
    } else {
        converted = builder.to_ticks(*ticks);
    }
    return converted ? 1 : fail(PyExc_OverflowError, msg::kDateTimeRange);
}

int time_to_clr_datetime(const DateTimeApi& api, PyObject* obj, std::int64_t* ticks) {
    const PyUtcOffset offset = get_utc_offset(api, obj);
    if (offset.failed) return 0;
    DateTimeArgBuilder builder;
    copy_py_time(obj, builder);
    if (offset.has_offset) {
        builder.kind = 1;
        builder.to_time_ticks(offset.offset, *ticks);
        return 1;
    }
    return builder.to_ticks(*ticks) ? 1 : fail(PyExc_OverflowError, msg::kDateTimeRange);
}

int datetime_to_clr_datetimeoffset(const DateTimeApi& api, PyObject* obj, std::int64_t* value) {
    const PyUtcOffset offset = get_utc_offset(api, obj);
    if (offset.failed) return 0;
    if (!offset.has_offset) return fail(PyExc_ValueError, msg::kDateTimeNeedsTzinfo);
    DateTimeArgBuilder builder;
    copy_py_datetime(obj, builder);
    std::int64_t clock = 0;
    if (!builder.to_ticks(clock)) return fail(PyExc_OverflowError, msg::kDateTimeRange);
    value[0] = clock;
    value[1] = offset.offset;
    return 1;
}

int time_to_clr_datetimeoffset(const DateTimeApi& api, PyObject* obj, std::int64_t* value) {
    const PyUtcOffset offset = get_utc_offset(api, obj);
    if (offset.failed) return 0;
    if (!offset.has_offset) return fail(PyExc_ValueError, msg::kTimeNeedsTzinfo);
    DateTimeArgBuilder builder;
    copy_py_time(obj, builder);
    std::int64_t clock = 0;
    if (!builder.to_ticks(clock)) return fail(PyExc_OverflowError, msg::kDateTimeRange);
    value[0] = clock;
    value[1] = offset.offset;
    return 1;
}

PyObject* make_timedelta(const DateTimeApi& api, std::int64_t ticks) {
    const TimeSpanArgBuilder span(ticks);
    // Normalisation brings the three signed parts into the timedelta form.
    return api.Delta_FromDelta(span.days, span.seconds, span.microseconds, 1, api.DeltaType);
}

// An aware datetime of the clock in `builder` with a fixed-offset timezone.
PyObject* datetime_with_offset(const DateTimeApi& api, const DateTimeArgBuilder& builder,
                               std::int64_t offset) {
    PyRef delta(make_timedelta(api, offset));
    if (!delta) return nullptr;
    PyRef timezone_type(import_timezone());
    if (!timezone_type) return nullptr;
    PyRef zone(PyObject_CallFunctionObjArgs(timezone_type.get(), delta.get(), nullptr));
    if (!zone) return nullptr;
    return create_py_datetime_from_zone(builder, zone.get());
}

}  // namespace

int fn_conv_py_datetime_to_clr_datetime(PyObject* obj, std::int64_t* ticks) {
    const DateTimeApi* api = import_datetime_api();
    if (api == nullptr) return 0;
    if (is_datetime(*api, obj)) return datetime_to_clr_datetime(*api, obj, ticks);
    if (is_date(*api, obj)) return fn_conv_py_date_to_clr_datetime(obj, ticks);
    if (is_time(*api, obj)) return time_to_clr_datetime(*api, obj, ticks);
    return fail_type(msg::kCantBuildDateTime, obj);
}

int fn_conv_py_datetime_to_clr_datetimeoffset(PyObject* obj, std::int64_t* value) {
    const DateTimeApi* api = import_datetime_api();
    if (api == nullptr) return 0;
    if (is_datetime(*api, obj)) return datetime_to_clr_datetimeoffset(*api, obj, value);
    if (is_time(*api, obj)) return time_to_clr_datetimeoffset(*api, obj, value);
    return fail_type(msg::kCantBuildDateTime, obj);
}

int fn_conv_py_datetimedelta_to_clr_timespan(PyObject* obj, std::int64_t* ticks) {
    const DateTimeApi* api = import_datetime_api();
    if (api == nullptr) return 0;
    if (is_delta(*api, obj)) return fn_conv_py_datetimedelta_to_clr_timespan_value(obj, ticks);
    return fail_type(msg::kCantBuildTimeSpan, obj);
}

int fn_read_py_vers_datetime(PyObject* obj, std::int64_t* value) {
    const DateTimeApi* api = import_datetime_api();
    if (api == nullptr) return 0;
    if (!is_datetime(*api, obj)) return fail_type(msg::kCantBuildDateTime, obj);
    const PyUtcOffset offset = get_utc_offset(*api, obj);
    if (offset.failed) return 0;
    DateTimeArgBuilder builder;
    copy_py_datetime(obj, builder);
    std::int64_t clock = 0;
    if (!builder.to_ticks(clock))
        return fail(PyExc_OverflowError,
                    offset.has_offset ? msg::kDateTimeOffsetRange : msg::kDateTimeRange);
    value[0] = clock;
    value[1] = offset.has_offset ? offset.offset : 0;
    return offset.has_offset ? 2 : 1;
}

int fn_read_py_vers_date(PyObject* obj, std::int64_t* ticks) {
    const DateTimeApi* api = import_datetime_api();
    if (api == nullptr) return 0;
    if (!is_date(*api, obj)) return fail_type(msg::kCantBuildDateTime, obj);
    return fn_conv_py_date_to_clr_datetime(obj, ticks);
}

int fn_read_py_vers_time(PyObject* obj, std::int64_t* value) {
    const DateTimeApi* api = import_datetime_api();
    if (api == nullptr) return 0;
    if (!is_time(*api, obj)) return fail_type(msg::kCantBuildDateTime, obj);
    const PyUtcOffset offset = get_utc_offset(*api, obj);
    if (offset.failed) return 0;
    DateTimeArgBuilder builder;
    copy_py_time(obj, builder);
    std::int64_t clock = 0;
    builder.to_ticks(clock);  // a time of day on day 0 always converts
    value[0] = clock;
    value[1] = offset.has_offset ? offset.offset : 0;
    return offset.has_offset ? 2 : 1;
}

int fn_read_py_datetimedelta(PyObject* obj, std::int64_t* ticks) {
    const DateTimeApi* api = import_datetime_api();
    if (api == nullptr) return 0;
    if (!is_delta(*api, obj)) return fail_type(msg::kCantBuildTimeSpan, obj);
    return fn_conv_py_datetimedelta_to_clr_timespan_value(obj, ticks);
}

PyObject* fn_conv_clr_timespan_to_py_datetimedelta(std::int64_t ticks) {
    const DateTimeApi* api = import_datetime_api();
    if (api == nullptr) return nullptr;
    return make_timedelta(*api, ticks);
}

PyObject* create_py_datetime_from_zone(const DateTimeArgBuilder& builder, PyObject* tzinfo) {
    PyRef args(Py_BuildValue("(iiiiiiiO)", builder.year, builder.month, builder.day, builder.hour,
                             builder.minute, builder.second, builder.microsecond, tzinfo));
    if (!args) return nullptr;
    PyRef type(PyShImport_ImportType("datetime", PyBndIdTypeName_DateTime));
    if (!type) return nullptr;
    return PyObject_Call(type.get(), args.get(), nullptr);
}

PyObject* fn_conv_clr_datetime_to_py_datetime(const std::int64_t* value) {
    const DateTimeApi* api = import_datetime_api();
    if (api == nullptr) return nullptr;
    const DateTimeArgBuilder builder(value[0]);
    switch (builder.kind) {
        case 0:
            return api->DateTime_FromDateAndTime(builder.year, builder.month, builder.day,
                                                 builder.hour, builder.minute, builder.second,
                                                 builder.microsecond, Py_None, api->DateTimeType);
        case 1: {
            PyRef timezone_type(import_timezone());
            if (!timezone_type) return nullptr;
            PyRef utc(PyObject_GetAttr(timezone_type.get(), PyBndIdDateTime_Utc));
            if (!utc) return nullptr;
            return create_py_datetime_from_zone(builder, utc.get());
        }
        default:
            return datetime_with_offset(*api, builder, value[1]);
    }
}

PyObject* fn_conv_clr_datetimeoffset_to_py_datetime(const std::int64_t* value) {
    const DateTimeApi* api = import_datetime_api();
    if (api == nullptr) return nullptr;
    const DateTimeArgBuilder builder(value[0]);  // the kind bits do not count
    return datetime_with_offset(*api, builder, value[1]);
}

PyObject* fn_write_py_date_time(const std::int64_t* value) {
    return fn_conv_clr_datetime_to_py_datetime(value);
}

PyObject* fn_write_py_date_time_offset(const std::int64_t* value) {
    return fn_conv_clr_datetimeoffset_to_py_datetime(value);
}

PyObject* fn_write_py_datetimedelta(std::int64_t ticks) {
    return fn_conv_clr_timespan_to_py_datetimedelta(ticks);
}

PyObject* fn_write_py_timezone(const char16_t* name, std::int32_t length, std::int64_t offset) {
    PyRef timezone_type(import_timezone());
    if (!timezone_type) return nullptr;
    PyRef delta(fn_conv_clr_timespan_to_py_datetimedelta(offset));
    if (!delta) return nullptr;
    if (length < 0)
        return PyObject_CallFunctionObjArgs(timezone_type.get(), delta.get(), nullptr);
    PyRef text(fn_conv_clr_string_to_py_string_value(reinterpret_cast<const char*>(name), length));
    if (!text) return nullptr;
    return PyObject_CallFunctionObjArgs(timezone_type.get(), delta.get(), text.get(), nullptr);
}

int fn_classify_py_datetime(PyObject* obj) {
    const DateTimeApi* api = import_datetime_api();
    if (api == nullptr) return -1;
    if (is_delta(*api, obj)) return 13;
    if (is_datetime(*api, obj)) return 10;
    if (is_date(*api, obj)) return 11;
    if (is_time(*api, obj)) return 12;
    return 0;
}
