// Python date, time, datetime and timedelta values as .NET DateTime,
// DateTimeOffset and TimeSpan words, and back.
//
// Wire forms (ticks of 100 ns; DateTime counts from 0001-01-01):
//   DateTime argument       int64: ticks, kind in bits 62-63 (0 unspecified, 1 UTC)
//   DateTime value          int64[2]: ticks with kind; the UTC offset in ticks
//                           for the local kinds (2, 3)
//   DateTimeOffset          int64[2]: local clock ticks (kind 0); UTC offset in ticks
//   TimeSpan                int64: signed ticks
//
// Every entry point imports the interpreter's datetime C API through its
// capsule first, and its steps read only what that import gave.
#pragma once

#include <cstdint>

#include "datetime_arg_builder.h"
#include "support/py_compat.h"
#include "timespan_arg_builder.h"

using korvex::host::DateTimeArgBuilder;
using korvex::host::TimeSpanArgBuilder;

// "O&" converters: 1, or 0 with an exception set and nothing stored.
// datetime, date or time (and subclasses), tested in that order; an aware
// value is converted to UTC (kind 1), a naive one keeps its clock (kind 0).
int fn_conv_py_datetime_to_clr_datetime(PyObject* obj, std::int64_t* ticks);
// An aware datetime or time.
int fn_conv_py_datetime_to_clr_datetimeoffset(PyObject* obj, std::int64_t* value);
// A timedelta or subclass.
int fn_conv_py_datetimedelta_to_clr_timespan(PyObject* obj, std::int64_t* ticks);

// The steps that need no C API (the object's type already tested).
int fn_conv_py_date_to_clr_datetime(PyObject* obj, std::int64_t* ticks);
int fn_conv_py_datetimedelta_to_clr_timespan_value(PyObject* obj, std::int64_t* ticks);
void copy_py_date(PyObject* obj, DateTimeArgBuilder& builder);
void copy_py_time(PyObject* obj, DateTimeArgBuilder& builder);
void copy_py_datetime(PyObject* obj, DateTimeArgBuilder& builder);
void copy_py_datetimedelta(PyObject* obj, TimeSpanArgBuilder& builder);

// Read entries 6 to 9. A value of the wrong type is refused with the
// converters' TypeError rather than read blindly.
// 1 DateTime (word 0), 2 DateTimeOffset (words 0 and 1), 0 failure.
extern "C" {
int fn_read_py_vers_datetime(PyObject* obj, std::int64_t* value);
int fn_read_py_vers_date(PyObject* obj, std::int64_t* ticks);
// 1 DateTime, 2 DateTimeOffset (the time of day on 0001-01-01), 0 failure.
int fn_read_py_vers_time(PyObject* obj, std::int64_t* value);
int fn_read_py_datetimedelta(PyObject* obj, std::int64_t* ticks);
}  // extern "C"

// Results: new references, or null with an exception set.
// Kind 0 naive, kind 1 with timezone.utc, kinds 2 and 3 with a fixed-offset
// timezone of word 1.
PyObject* fn_conv_clr_datetime_to_py_datetime(const std::int64_t* value);
// An aware datetime with a fixed-offset timezone of word 1.
PyObject* fn_conv_clr_datetimeoffset_to_py_datetime(const std::int64_t* value);
PyObject* fn_conv_clr_timespan_to_py_datetimedelta(std::int64_t ticks);
PyObject* create_py_datetime_from_zone(const DateTimeArgBuilder& builder, PyObject* tzinfo);

extern "C" {
// Write entries 8 to 11.
PyObject* fn_write_py_date_time(const std::int64_t* value);
PyObject* fn_write_py_date_time_offset(const std::int64_t* value);
PyObject* fn_write_py_datetimedelta(std::int64_t ticks);
// `length` -1: a timezone without a name.
PyObject* fn_write_py_timezone(const char16_t* name, std::int32_t length, std::int64_t offset);
}  // extern "C"

// The variant kind of a datetime-module value: 13 timedelta, 10 datetime,
// 11 date, 12 time, 0 none of them; -1 with an exception set when the C API
// cannot be imported.
int fn_classify_py_datetime(PyObject* obj);
