// The raw-I/O callback table. .NET calls every entry by its position.
#include "wrappers/rawio_callbacks.h"

#include "callback_entries.h"
#include "support/errors.h"
#include "support/identifiers.h"
#include "support/messages.h"
#include "support/py_ref.h"
#include "marshal/call_interrupts.h"
#include "marshal/scalar_convert.h"
#include "marshal/string_marshal.h"

using korvex::PyRef;
namespace msg = korvex::msg;

namespace {

// Calls `method(view)` with a _ShlBufferView lent over `count` bytes of .NET
// memory; the loan ends when the method has returned, whatever it did.
// The result, or null with an exception (also when the loan could not be
// ended: the file object kept a buffer over memory it may no longer use).
PyRef call_over_view(PyObject* stream, PyObject* method, void* data, std::int32_t count,
                     int readonly) {
    PyRef view(fn_create_shlbuffer_view(data, count, readonly));
    if (!view) return PyRef();
    PyRef result(PyObject_CallMethodObjArgs(stream, method, view.get(), nullptr));
    if (fn_release_shlbuffer_view(view.get()) < 0) result.reset();
    return result;
}

// The count a readinto() or write() over `count` bytes reported: 0 for None,
// -1 with an exception for anything that is not an int from 0 to `count`.
std::int32_t reported_count(PyObject* result, std::int32_t count, const char* invalid) {
    if (result == Py_None) return 0;
    std::int64_t n = 0;
    if (!fn_conv_py_long_to_clr_int64(result, &n)) return -1;
    if (n < 0 || n > count) {
        PyErr_Format(PyExc_OSError, invalid, static_cast<long long>(n), count);
        return -1;
    }
    return static_cast<std::int32_t>(n);
}

// A position the object reported, or -1 with an exception.
std::int64_t reported_position(PyObject* result) {
    std::int64_t position = 0;
    if (!fn_conv_py_long_to_clr_int64(result, &position)) return -1;
    if (position < 0) {
        PyErr_Format(PyExc_OSError, msg::kInvalidPosition, static_cast<long long>(position));
        return -1;
    }
    return position;
}

// 1 closed, 0 open, -1 with the chained TypeError when `closed` cannot be read
// as a bool.
int closed_state(PyObject* stream) {
    PyRef closed(PyObject_GetAttr(stream, PyBndIdRawIo_Closed));
    if (!closed || !PyBool_Check(closed.get())) {
        closed.reset();
        PyShlErr_ChainFormat(PyExc_TypeError, "%s", msg::kStreamClosedCheck);
        return -1;
    }
    return closed.get() == Py_True ? 1 : 0;
}

std::int32_t capability(PyObject* stream, PyObject* method) {
    const int closed = closed_state(stream);
    if (closed != 0) return closed < 0 ? -1 : 0;
    PyRef answer(PyObject_CallMethodObjArgs(stream, method, nullptr));
    if (!answer) return -1;
    bool yes = false;
    if (!fn_conv_py_bool_to_clr_bool(answer.get(), &yes)) return -1;
    return yes ? 1 : 0;
}

PyRef call_seek(PyObject* stream, std::int64_t offset, std::int32_t whence) {
    PyRef position(PyLong_FromLongLong(offset));
    PyRef origin(PyLong_FromLong(whence));
    if (!position || !origin) return PyRef();
    return PyRef(PyObject_CallMethodObjArgs(stream, PyBndIdRawIo_Seek, position.get(),
                                            origin.get(), nullptr));
}

}  // namespace

extern "C" {

std::int32_t fn_clbk_rawio_write(PyObject* stream, const void* data, std::int32_t count) {
    PyRef result = call_over_view(stream, PyBndIdRawIo_Write, const_cast<void*>(data), count, 1);
    if (!result) return -1;
    return reported_count(result.get(), count, msg::kInvalidWriteCount);
}

std::int32_t fn_clbk_rawio_write_byte(PyObject* stream, std::int32_t value) {
    unsigned char byte = static_cast<unsigned char>(value & 0xFF);
    return fn_clbk_rawio_write(stream, &byte, 1);
}

std::int32_t fn_clbk_rawio_read(PyObject* stream, void* data, std::int32_t count) {
    PyRef result = call_over_view(stream, PyBndIdRawIo_ReadInto, data, count, 0);
    if (!result) return -1;
    return reported_count(result.get(), count, msg::kInvalidReadCount);
}

std::int32_t fn_clbk_rawio_readbyte(PyObject* stream) {
    unsigned char byte = 0;
    PyRef result = call_over_view(stream, PyBndIdRawIo_ReadInto, &byte, 1, 0);
    if (!result) return -2;
    if (result.get() == Py_None) {
        PyErr_SetString(PyExc_OSError, msg::kNoBytesAvailable);
        return -2;
    }
    const std::int32_t n = reported_count(result.get(), 1, msg::kInvalidReadCount);
    if (n < 0) return -2;
    return n == 0 ? -1 : byte;
}

std::int64_t fn_clbk_rawio_seek(PyObject* stream, std::int64_t offset, std::int32_t whence) {
    PyRef result = call_seek(stream, offset, whence);
    if (!result) return -1;
    return reported_position(result.get());
}

std::int32_t fn_clbk_rawio_truncate(PyObject* stream, std::int64_t length) {
    PyRef size(PyLong_FromLongLong(length));
    if (!size) return -1;
    PyRef truncated(PyObject_CallMethodObjArgs(stream, PyBndIdRawIo_Truncate, size.get(), nullptr));
    if (!truncated) return -1;
    // The truncation is done: what follows only moves the position back to
    // the new end, as far as the object allows, and cannot fail the call.
    PyRef told(PyObject_CallMethodObjArgs(stream, PyBndIdRawIo_Tell, nullptr));
    long long position = -1;
    if (told) position = PyLong_AsLongLong(told.get());
    if (PyErr_Occurred()) return korvex::clear_unless_fatal() ? 0 : -1;
    if (length >= 0 && position >= 0 && position > length) {
        PyRef moved = call_seek(stream, length, 0);
        if (!moved && !korvex::clear_unless_fatal()) return -1;
    }
    return 0;
}

std::int32_t fn_clbk_rawio_flush(PyObject* stream) {
    PyRef result(PyObject_CallMethodObjArgs(stream, PyBndIdRawIo_Flush, nullptr));
    return result ? 0 : -1;
}

void fn_clbk_rawio_close(PyObject* stream) {
    PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
    const bool pending = PyErr_Occurred() != nullptr;
    if (pending) korvex::compat::fetch_normalized(&type, &value, &traceback);
    PyRef result(PyObject_CallMethodObjArgs(stream, PyBndIdRawIo_Close, nullptr));
    // .NET is not told of a failed close: an interrupt is kept for the call,
    // anything else reported as unraisable.
    if (!result && !korvex::keep_pending_for_call()) PyErr_WriteUnraisable(stream);
    if (pending) korvex::compat::restore(type, value, traceback);
}

std::int32_t fn_clbk_rawio_readable(PyObject* stream) {
    return capability(stream, PyBndIdRawIo_Readable);
}

std::int32_t fn_clbk_rawio_writable(PyObject* stream) {
    return capability(stream, PyBndIdRawIo_Writable);
}

std::int32_t fn_clbk_rawio_seekable(PyObject* stream) {
    return capability(stream, PyBndIdRawIo_Seekable);
}

std::int64_t fn_clbk_rawio_tell(PyObject* stream) {
    PyRef result(PyObject_CallMethodObjArgs(stream, PyBndIdRawIo_Tell, nullptr));
    if (!result) return -1;
    return reported_position(result.get());
}

std::int64_t fn_clbk_rawio_length(PyObject* stream) {
    const int closed = closed_state(stream);
    if (closed < 0) return -1;
    if (closed == 1) return -3;
    auto fail = [] {
        PyShlErr_ChainFormat(PyExc_TypeError, "%s", msg::kStreamLengthError);
        return std::int64_t{-1};
    };
    {
        PyRef seekable(PyObject_CallMethodObjArgs(stream, PyBndIdRawIo_Seekable, nullptr));
        if (!seekable || !PyBool_Check(seekable.get())) {
            seekable.reset();
            return fail();
        }
        if (seekable.get() == Py_False) return -2;
    }
    PyRef position = call_seek(stream, 0, 1);
    if (!position) return fail();
    PyRef end = call_seek(stream, 0, 2);
    if (!end) return fail();
    PyRef back(PyObject_CallMethodObjArgs(stream, PyBndIdRawIo_Seek, position.get(), nullptr));
    if (!back) return fail();
    const std::int64_t length = reported_position(end.get());
    if (length < 0) return fail();
    return length;
}

}  // extern "C"

void* m_py_rawio_callbacks[korvex::kRawioEntryCount] = {
    korvex::table_entry<korvex::kRawioWrite>(&fn_clbk_rawio_write),           // 0
    korvex::table_entry<korvex::kRawioWriteByte>(&fn_clbk_rawio_write_byte),  // 1
    korvex::table_entry<korvex::kRawioRead>(&fn_clbk_rawio_read),             // 2
    korvex::table_entry<korvex::kRawioReadByte>(&fn_clbk_rawio_readbyte),     // 3
    korvex::table_entry<korvex::kRawioSeek>(&fn_clbk_rawio_seek),             // 4
    korvex::table_entry<korvex::kRawioTruncate>(&fn_clbk_rawio_truncate),     // 5
    korvex::table_entry<korvex::kRawioFlush>(&fn_clbk_rawio_flush),           // 6
    korvex::table_entry<korvex::kRawioClose>(&fn_clbk_rawio_close),           // 7
    korvex::table_entry<korvex::kRawioReadable>(&fn_clbk_rawio_readable),     // 8
    korvex::table_entry<korvex::kRawioWritable>(&fn_clbk_rawio_writable),     // 9
    korvex::table_entry<korvex::kRawioSeekable>(&fn_clbk_rawio_seekable),     // 10
    korvex::table_entry<korvex::kRawioTell>(&fn_clbk_rawio_tell),             // 11
    korvex::table_entry<korvex::kRawioLength>(&fn_clbk_rawio_length),         // 12
};
