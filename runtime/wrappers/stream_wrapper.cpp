/*
 * Makes a .NET stream usable as a binary Python file object, and decides which Python objects may
 * stand in for a .NET Stream argument. A typical method tests the closed flag, calls a .NET entry
 * through the shared proxy, then looks for a Python exception before it trusts the result. Reads
 * of unknown length and line reads share one loop over a growing bytes object; a line read that
 * went too far seeks back, so it needs a seekable stream. The closed flag lives in the Python
 * object, and close and exit set it even when the .NET call failed.
 */
#include "wrappers/stream_wrapper.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "object/wrapped_arg.h"
#include "wrappers/disposable.h"
#include "support/errors.h"
#include "support/identifiers.h"
#include "support/messages.h"
#include "support/module_helpers.h"
#include "support/py_ref.h"
#include "marshal/scalar_convert.h"

using namespace korvex;

namespace {

// The order must match Entry and the length must match the 16 in kProxy, so a new name goes into
// all three places.
const char* const kNames[] = {"CanRead", "CanSeek", "CanWrite", "Length", "Position", "Close",
                              "Flush", "Read", "Seek", "SetLength", "Write",
                              "btp_IsAssignable", "btp_TypeOf", "btp_CastTo",
                              "btp_ReInterpretObj", "btp_CastAs"};
// Positions in kNames: kRead is 7 and stands for "Read", kCastAs is 15 and stands for the last
// name. A value inserted in one list alone would shift the later delegates to wrong names.
enum Entry : int {
    kCanRead, kCanSeek, kCanWrite, kLength, kPosition, kClose, kFlush, kRead, kSeek, kSetLength,
    kWrite, kIsAssignable, kTypeOf, kCastTo, kReInterpretObj, kCastAs
};
const ProxySpec kProxy = {"Korvex.Quibex.Interop.SiApiStream", kNames, 16};
const ValiditySpec kValidity = {&proxy_instance<kProxy>, nullptr, 0};

// A plain function around the template, so that kCasts can hold its address and tp_new can take it
// as a template argument.
bool stream_invalidate() { return invalidate<kValidity>(); }

// Only the address of the type object is stored, so it does not matter that the type is filled in
// further down. The entries follow the slots of CastSpec, not the order of Entry: kCastAs comes
// before kIsAssignable here.
const CastSpec kCasts = {&bndPye_tyds_StreamWrapper, &proxy_instance<kProxy>, &stream_invalidate,
                         CastFamily::kBuiltinClass,
                         {kTypeOf, kCastTo, kCastAs, kIsAssignable, kReInterpretObj, kNoEntry},
                         nullptr};

// The delegate at `entry`, as the function of its place.
template <StreamEntry Place>
BoundEntry<clr_entry_t<Place>> delegate(Entry entry) {
    // Place fixes the C signature and entry picks the name. Nothing here ties the two together, so
    // callers must pass a matching pair, such as kStreamRead with kRead.
    return proxy_instance<kProxy>().typed<Place>(entry);
}

void* handle_of(PyObject* self) { return clr_handle(self); }

// Returns a reference, so one helper both reads and sets the flag. The cast holds only for objects
// laid out as PyShStreamObject, which is why the type sets its tp_basicsize from that struct.
std::int32_t& closed_flag(PyObject* self) { return reinterpret_cast<PyShStreamObject*>(self)->closed; }

// False means that a ValueError is already set and the caller must return null.
bool check_open(PyObject* self) {
    if (closed_flag(self) == 0) return true;
    PyErr_SetString(PyExc_ValueError, msg::kClosedStream);
    return false;
}

// The type of None is called NoneType; messages show the value as the user wrote it.
const char* type_name_for_message(PyObject* object) {
    return object == Py_None ? "None" : Py_TYPE(object)->tp_name;
}

// One "Read" of at most `count` bytes into `buffer`: the count stored, or -1
// with an exception (also for a count .NET could not have stored).
std::int32_t read_into(PyObject* self, char* buffer, Py_ssize_t count) {
    // The narrowing keeps the value only because callers pass 0 to INT32_MAX; larger requests are
    // cut into chunks before they get here.
    const auto want = static_cast<std::int32_t>(count);
    const std::int32_t n = delegate<kStreamRead>(kRead)(handle_of(self), buffer, want);
    // Tested before the count, which means nothing once the call has raised.
    if (PyErr_Occurred()) return -1;
    // Callers add n to their fill level, so a count above want would make them treat bytes outside
    // the buffer as filled. With want 100, 0 to 100 pass and 101 raises RuntimeError.
    if (n < 0 || n > want) {
        PyErr_Format(PyExc_RuntimeError, msg::kFailureStatus, "Read", n);
        return -1;
    }
    return n;
}

// The next size of a full buffer of `size` bytes, capped at `cap`.
bool grow(Py_ssize_t size, Py_ssize_t cap, Py_ssize_t& next) {
    // No larger buffer exists from here, so a stream that never ends finishes in an OverflowError
    // instead of a loop without progress.
    if (size == PY_SSIZE_T_MAX) {
        PyErr_SetString(PyExc_OverflowError, msg::kUnboundedRead);
        return false;
    }
    // Small buffers grow by a fixed step, middle ones triple, large ones gain an eighth but at
    // least 65536. From 1024 the sizes run 5120, 9216, 27648, 82944, 148480.
    const Py_ssize_t step = size <= 8192 ? 4096 : size <= 65536 ? 2 * size
                                                                 : std::max<Py_ssize_t>(size / 8, 65536);
    // Compares before adding, because size + step could overflow the signed type.
    next = size > PY_SSIZE_T_MAX - step ? PY_SSIZE_T_MAX : size + step;
    // Keeps a bounded read within its limit: from 1024 with a cap of 3000 the next size is 3000,
    // not 5120.
    if (next > cap) next = cap;
    return true;
}

// Resizes the bytes object under construction; false (and the object gone)
// when that fails.
bool resize(PyRef& bytes, Py_ssize_t size) {
    // The resize may move the object and frees it on failure, so the holder gives up its pointer
    // first; otherwise it would later release a stale one.
    PyObject* raw = bytes.release();
    if (_PyBytes_Resize(&raw, size) < 0) return false;  // releases the object on failure
    bytes.reset(raw);
    return true;
}

// Cuts off the tail that no read has filled, then passes the reference to the caller. A buffer
// filled exactly needs no resize.
PyObject* finish(PyRef& bytes, Py_ssize_t filled) {
    if (filled < PyBytes_GET_SIZE(bytes.get()) && !resize(bytes, filled)) return nullptr;
    return bytes.release();
}

// The seekability test of the line operations.
bool check_seekable(PyObject* self) {
    const bool seekable = delegate<kStreamCanSeek>(kCanSeek)(handle_of(self));
    // An exception from CanSeek itself becomes a TypeError chained to it, so both ways of failing
    // give callers the same exception type.
    if (PyErr_Occurred()) {
        PyShlErr_ChainFormat(PyExc_TypeError, "%s", msg::kCanSeekRaised);
        return false;
    }
    if (!seekable) {
        PyErr_SetString(PyExc_TypeError, msg::kNotSeekable);
        return false;
    }
    return true;
}

// The optional size argument of read, readline and readlines.
bool optional_size(PyObject* args, const char* name, Py_ssize_t& size) {
    const Py_ssize_t given = PyTuple_GET_SIZE(args);
    if (fn_check_args_count_out_of_range(given, name, 0, 1)) return false;
    // Stays -1 without an argument, which read and readline take as no limit and readlines as no
    // hint.
    size = -1;
    return given == 0 || fn_conv_py_optional_to_ssize_t(args, &size);
}

}  // namespace

HostProxy& PyHost_ph_Stream() { return proxy_instance<kProxy>(); }

bool bndPye_bltp_stream_is_not_valid(std::string& message) {
    return is_not_valid<kValidity>(message);
}

const PyHostState& bndPye_uafn_stream_get_aggregate_host_state() { return host_state<kValidity>(); }

bool bndPye_uafn_stream_invalidate() { return stream_invalidate(); }

// Marks the wrapper open. Calling this on a closed wrapper would let check_open pass again.
void bndPye_init_fields_stream(PyObject* self) { closed_flag(self) = 0; }

PyObject* bndPye_tpsb_stream_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    PyObject* self = clr_checked_tp_new<stream_invalidate>(type, args, kwargs);
    if (self != nullptr) bndPye_init_fields_stream(self);
    return self;
}

namespace {

// Reads up to `limit` bytes (a negative limit: no limit) into a growing
// bytes object; `to_newline` ends the read behind the first newline and
// leaves the stream there.
PyObject* read_bytes(PyObject* self, Py_ssize_t limit, bool to_newline) {
    // With the largest size standing for no limit, one comparison in the loop serves both cases.
    const Py_ssize_t cap = limit < 0 ? PY_SSIZE_T_MAX : limit;
    // A bounded plain read allocates its whole limit at once. A line read starts with 1024 bytes
    // at most, as the newline may come long before the limit.
    Py_ssize_t size = limit < 0 ? 1024 : to_newline ? std::min<Py_ssize_t>(limit, 1024) : limit;
    PyRef bytes(PyBytes_FromStringAndSize(nullptr, size));
    if (!bytes) return nullptr;
    Py_ssize_t filled = 0;
    for (;;) {
        // One .NET read takes a 32-bit count, so a larger gap is filled over several rounds.
        const Py_ssize_t want = std::min<Py_ssize_t>(size - filled, INT32_MAX);
        // The data pointer is fetched anew in each round, because a resize may have moved the
        // object.
        const std::int32_t n = read_into(self, PyBytes_AS_STRING(bytes.get()) + filled, want);
        if (n < 0) return nullptr;
        // Zero bytes means the end of the stream. A limit of 0 also leaves here, after one empty
        // read, with empty bytes.
        if (n == 0) break;
        const char* data = PyBytes_AS_STRING(bytes.get());
        // Runs before filled grows, so it searches just the n new bytes; earlier rounds found no
        // newline in theirs.
        const void* newline =
            to_newline ? std::memchr(data + filled, '\n', static_cast<std::size_t>(n)) : nullptr;
        filled += n;
        if (newline != nullptr) {
            // If the first read stores 1024 bytes and the newline is at index 9, end is 10 and the
            // seek moves 10 - 1024 = -1014 bytes from the current position.
            const Py_ssize_t end = static_cast<const char*>(newline) - data + 1;
            if (end < filled) {
                // Leave the stream just behind the newline.
                delegate<kStreamSeek>(kSeek)(handle_of(self), end - filled, 1);
                if (PyErr_Occurred()) return nullptr;
            }
            filled = end;
            break;
        }
        // Must come before the growth step: at the cap, grow has no larger size to give.
        if (filled == cap) break;
        // A short read leaves room in the buffer, so the loop then reads on without growing it.
        if (filled == size) {
            if (!grow(size, cap, size) || !resize(bytes, size)) return nullptr;
        }
    }
    return finish(bytes, filled);
}

}  // namespace

PyObject* fn_stream_read_bytes_impl(PyClrObject* clr, Py_ssize_t limit) {
    return read_bytes(reinterpret_cast<PyObject*>(clr), limit, false);
}

PyObject* fn_stream_read_line_impl(PyClrObject* clr, Py_ssize_t limit) {
    return read_bytes(reinterpret_cast<PyObject*>(clr), limit, true);
}

PyObject* bndPye_bltp_stream_iter(PyObject* self) {
    // The stream is its own iterator, so iteration, read and readline all move one shared
    // position. Seekability is required because each line read may have to step back.
    if (!check_open(self) || !check_seekable(self)) return nullptr;
    Py_INCREF(self);
    return self;
}

PyObject* bndPye_bltp_stream_iternext(PyObject* self) {
    PyObject* line = fn_stream_read_line_impl(reinterpret_cast<PyClrObject*>(self), -1);
    if (line == nullptr) return nullptr;
    // A blank line still holds its newline and has length 1, so length 0 can only mean the end.
    if (PyBytes_GET_SIZE(line) == 0) {
        Py_DECREF(line);
        return nullptr;  // the end, without an exception
    }
    return line;
}

namespace {

PyClrObject* as_clr(PyObject* self) { return reinterpret_cast<PyClrObject*>(self); }

PyObject* stream_close(PyObject* self, PyObject*) {
    if (closed_flag(self) != 0) Py_RETURN_NONE;
    delegate<kStreamClose>(kClose)(handle_of(self));
    // Set before the exception test, so a failing Close still leaves the wrapper closed and a
    // second close() returns None without calling .NET again.
    closed_flag(self) = 1;
    if (PyErr_Occurred()) return nullptr;
    Py_RETURN_NONE;
}

PyObject* stream_flush(PyObject* self, PyObject*) {
    if (!check_open(self)) return nullptr;
    delegate<kStreamFlush>(kFlush)(handle_of(self));
    if (PyErr_Occurred()) return nullptr;
    Py_RETURN_NONE;
}

// Shared by readable, seekable and writable. On a closed stream they raise ValueError rather than
// answer False.
template <StreamEntry Place>
PyObject* capability(PyObject* self, Entry entry) {
    if (!check_open(self)) return nullptr;
    const bool yes = delegate<Place>(entry)(handle_of(self));
    if (PyErr_Occurred()) return nullptr;
    return PyBool_FromLong(yes);
}

PyObject* stream_readable(PyObject* self, PyObject*) { return capability<kStreamCanRead>(self, kCanRead); }
PyObject* stream_seekable(PyObject* self, PyObject*) { return capability<kStreamCanSeek>(self, kCanSeek); }
PyObject* stream_writable(PyObject* self, PyObject*) { return capability<kStreamCanWrite>(self, kCanWrite); }

PyObject* stream_tell(PyObject* self, PyObject*) {
    if (!check_open(self)) return nullptr;
    const std::int64_t position = delegate<kStreamPosition>(kPosition)(handle_of(self));
    if (PyErr_Occurred()) return nullptr;
    return PyLong_FromLongLong(position);
}

// PyArg_ParseTuple hands an "O&" converter an untyped pointer; this gives it back the 64-bit type
// of the offset in stream_seek.
int int64_arg(PyObject* object, void* out) {
    return fn_conv_py_long_to_clr_int64(object, static_cast<std::int64_t*>(out));
}

PyObject* stream_seek(PyObject* self, PyObject* args) {
    std::int64_t offset = 0;
    int whence = 0;
    if (!PyArg_ParseTuple(args, "O&|i:seek", int64_arg, &offset, &whence)) return nullptr;
    // 0 counts from the start, 1 from the current position and 2 from the end, as in Python's io
    // module.
    if (whence < 0 || whence > 2) {
        PyErr_Format(PyExc_ValueError, msg::kInvalidWhence, whence);
        return nullptr;
    }
    // A negative offset has a meaning from the current position or the end: seek(-5, 2) goes on to
    // .NET, while seek(-5) is refused here.
    if (whence == 0 && offset < 0) {
        PyErr_Format(PyExc_ValueError, msg::kNegativeSeek, static_cast<Py_ssize_t>(offset));
        return nullptr;
    }
    // Arguments are judged first, so a bad whence on a closed stream reports the whence.
    if (!check_open(self)) return nullptr;
    const std::int64_t position = delegate<kStreamSeek>(kSeek)(handle_of(self), offset, whence);
    if (PyErr_Occurred()) return nullptr;
    return PyLong_FromLongLong(position);
}

PyObject* stream_truncate(PyObject* self, PyObject* args) {
    const Py_ssize_t given = PyTuple_GET_SIZE(args);
    if (fn_check_args_count_out_of_range(given, "truncate", 0, 1)) return nullptr;
    // No argument and None both leave this at 1, for the current position. A given length clears
    // it, so truncate(0) is sent as 0 and 0 and cannot be mistaken for the default.
    std::int32_t use_position = 1;
    std::int64_t length = 0;
    if (given == 1 && PyTuple_GET_ITEM(args, 0) != Py_None) {
        if (!fn_conv_py_long_to_clr_int64(PyTuple_GET_ITEM(args, 0), &length)) return nullptr;
        use_position = 0;
    }
    if (!check_open(self)) return nullptr;
    const std::int64_t result =
        delegate<kStreamSetLength>(kSetLength)(handle_of(self), use_position, length);
    if (PyErr_Occurred()) return nullptr;
    return PyLong_FromLongLong(result);
}

// A buffer of a bytes-like argument, released when the holder goes.
class ArgBuffer {
public:
    ArgBuffer() = default;
    // A copied holder would release the same view a second time.
    ArgBuffer(const ArgBuffer&) = delete;
    ArgBuffer& operator=(const ArgBuffer&) = delete;
    ~ArgBuffer() {
        if (held_) PyBuffer_Release(&view_);
    }
    // False, with the TypeError of `refused` or `not_contiguous`, when the
    // object gives no C-contiguous buffer of the kind asked for.
    bool get(PyObject* object, int flags, const char* refused, const char* not_contiguous) {
        // Asking for strides lets a stepped memoryview such as m[::2] through, so that the test
        // below can refuse it with the more exact message.
        if (PyObject_GetBuffer(object, &view_, flags) < 0) {
            PyShlErr_ReplaceFormat(PyExc_TypeError, refused, type_name_for_message(object));
            return false;
        }
        // Set before the contiguity test, so the destructor also releases a view that is refused
        // there.
        held_ = true;
        if (!PyBuffer_IsContiguous(&view_, 'C')) {
            PyErr_Format(PyExc_TypeError, not_contiguous, type_name_for_message(object));
            return false;
        }
        return true;
    }
    char* data() const { return static_cast<char*>(view_.buf); }
    Py_ssize_t size() const { return view_.len; }

private:
    Py_buffer view_{};
    bool held_ = false;
};

PyObject* stream_write(PyObject* self, PyObject* data) {
    if (!check_open(self)) return nullptr;
    ArgBuffer buffer;
    if (!buffer.get(data, PyBUF_STRIDES, msg::kWriteArgument, msg::kWriteContiguous))
        return nullptr;
    Py_ssize_t written = 0;
    // The body runs at least once, so empty data still makes one Write of 0 bytes. Data of
    // 3221225472 bytes goes out as 2147483647 and then 1073741825.
    do {
        const Py_ssize_t chunk = std::min<Py_ssize_t>(buffer.size() - written, INT32_MAX);
        delegate<kStreamWrite>(kWrite)(handle_of(self), buffer.data() + written,
                                  static_cast<std::int32_t>(chunk));
        // Chunks written before the failure stay in the stream; the caller gets the exception and
        // no count.
        if (PyErr_Occurred()) return nullptr;
        written += chunk;
    } while (written < buffer.size());
    return PyLong_FromSsize_t(buffer.size());
}

PyObject* stream_writelines(PyObject* self, PyObject* lines) {
    if (!check_open(self)) return nullptr;
    PyRef iterator(PyObject_GetIter(lines));
    if (!iterator) return nullptr;
    while (PyObject* next = PyIter_Next(iterator.get())) {
        PyRef line(next);
        // Going through stream_write repeats the closed test for each line, which matters if the
        // iterator closes the stream on the way. No newline is added.
        PyRef written(stream_write(self, line.get()));
        if (!written) return nullptr;
    }
    // PyIter_Next returns null both at the end and on an error, and only the exception state tells
    // them apart.
    if (PyErr_Occurred()) return nullptr;
    Py_RETURN_NONE;
}

PyObject* stream_readline(PyObject* self, PyObject* args) {
    Py_ssize_t size;
    if (!optional_size(args, "readline", size)) return nullptr;
    // The closed test goes first, so a closed stream gives its ValueError without a call to
    // CanSeek.
    if (!check_open(self) || !check_seekable(self)) return nullptr;
    return fn_stream_read_line_impl(as_clr(self), size);
}

PyObject* stream_readlines(PyObject* self, PyObject* args) {
    Py_ssize_t hint;
    if (!optional_size(args, "readlines", hint)) return nullptr;
    if (!check_open(self) || !check_seekable(self)) return nullptr;
    PyRef lines(PyList_New(0));
    if (!lines) return nullptr;
    Py_ssize_t total = 0;
    for (;;) {
        PyRef line(fn_stream_read_line_impl(as_clr(self), -1));
        if (!line) return nullptr;
        const Py_ssize_t length = PyBytes_GET_SIZE(line.get());
        if (length == 0) break;
        if (PyList_Append(lines.get(), line.get()) < 0) return nullptr;
        total += length;
        // The line that reaches the hint is kept whole: with a hint of 10 and lines of 6 bytes,
        // two lines come back.
        if (hint > 0 && total >= hint) break;
    }
    return lines.release();
}

PyObject* stream_readinto(PyObject* self, PyObject* target) {
    if (!check_open(self)) return nullptr;
    ArgBuffer buffer;
    if (!buffer.get(target, PyBUF_WRITABLE | PyBUF_STRIDES, msg::kReadIntoArgument,
                    msg::kReadIntoContiguous))
        return nullptr;
    Py_ssize_t total = 0;
    for (;;) {
        const Py_ssize_t want = std::min<Py_ssize_t>(buffer.size() - total, INT32_MAX);
        const std::int32_t n = read_into(self, buffer.data() + total, want);
        if (n < 0) return nullptr;
        total += n;
        // Another round follows only when a full INT32_MAX chunk arrived and room is left; a short
        // read ends the call. An empty target makes one read of 0 bytes and returns 0.
        if (n < want || total >= buffer.size()) break;
    }
    return PyLong_FromSsize_t(total);
}

PyObject* stream_read(PyObject* self, PyObject* args) {
    Py_ssize_t size;
    if (!optional_size(args, "read", size)) return nullptr;
    if (!check_open(self)) return nullptr;
    if (size < 0) return fn_stream_read_bytes_impl(as_clr(self), -1);
    // Sizes beyond 32 bits need the loop, which reads until the size or the end is reached.
    // Smaller ones make a single .NET read below and may return fewer bytes than asked.
    if (size > INT32_MAX) return fn_stream_read_bytes_impl(as_clr(self), size);
    PyRef bytes(PyBytes_FromStringAndSize(nullptr, size));
    if (!bytes) return nullptr;
    const std::int32_t n = read_into(self, PyBytes_AS_STRING(bytes.get()), size);
    if (n < 0) return nullptr;
    return finish(bytes, n);
}

PyObject* stream_readall(PyObject* self, PyObject*) {
    if (!check_open(self)) return nullptr;
    return fn_stream_read_bytes_impl(as_clr(self), -1);
}

// Raises for open and closed streams alike, as the closed flag is not consulted.
PyObject* stream_fileno(PyObject*, PyObject*) {
    PyErr_SetString(PyExc_ValueError, msg::kFilenoUnsupported);
    return nullptr;
}

PyObject* stream_isatty(PyObject* self, PyObject*) {
    if (!check_open(self)) return nullptr;
    Py_RETURN_FALSE;
}

PyObject* stream_exit(PyObject* self, PyObject* args) {
    PyObject* result = disposable_exit(self, args);
    // Set after the dispose step and whatever its result, so a failed exit also leaves the wrapper
    // closed.
    closed_flag(self) = 1;
    return result;
}

// Reads the flag alone, without a .NET call, so it works on a closed stream too.
PyObject* stream_closed(PyObject* self, void*) { return PyBool_FromLong(closed_flag(self) != 0); }

PyMethodDef kMethods[] = {
    {"close", stream_close, METH_NOARGS, nullptr},
    {"flush", stream_flush, METH_NOARGS, nullptr},
    {"readable", stream_readable, METH_NOARGS, nullptr},
    {"seekable", stream_seekable, METH_NOARGS, nullptr},
    {"writable", stream_writable, METH_NOARGS, nullptr},
    {"tell", stream_tell, METH_NOARGS, nullptr},
    {"seek", stream_seek, METH_VARARGS, nullptr},
    {"truncate", stream_truncate, METH_VARARGS, nullptr},
    {"write", stream_write, METH_O, nullptr},
    {"writelines", stream_writelines, METH_O, nullptr},
    {"readline", stream_readline, METH_VARARGS, nullptr},
    {"readlines", stream_readlines, METH_VARARGS, nullptr},
    {"readinto", stream_readinto, METH_O, nullptr},
    {"read", stream_read, METH_VARARGS, nullptr},
    {"readall", stream_readall, METH_NOARGS, nullptr},
    {"fileno", stream_fileno, METH_NOARGS, nullptr},
    {"isatty", stream_isatty, METH_NOARGS, nullptr},
    {"get_type", wrapClrObject_get_type, METH_NOARGS, nullptr},
    {"__enter__", disposable_enter, METH_NOARGS, nullptr},
    {"__exit__", stream_exit, METH_VARARGS, nullptr},
    KORVEX_CAST_BUILTINS(kCasts),
    {nullptr, nullptr, 0, nullptr},
};

// The missing setter makes closed read-only from Python.
PyGetSetDef kGetSet[] = {
    {const_cast<char*>("closed"), stream_closed, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyTypeObject make_stream_type() {
    PyTypeObject type = clr_wrapper_type("korvex.html._quibex._interop._StreamWrapper", false,
                                         bndPye_tpsb_stream_tp_new, kMethods);
    // Makes room for the closed field behind the base object; with the base size alone,
    // closed_flag would reach past the allocation.
    type.tp_basicsize = sizeof(PyShStreamObject);
    type.tp_iter = bndPye_bltp_stream_iter;
    type.tp_iternext = bndPye_bltp_stream_iternext;
    type.tp_getset = kGetSet;
    return type;
}

// 1 or 0 as isinstance(object, module.name); -1 with an exception.
int instance_of(PyObject* object, const char* module, PyObject* name) {
    PyRef type(PyShImport_ImportType(module, name));
    if (!type) return -1;
    return PyObject_IsInstance(object, type.get());
}

// The rule of Stream parameters: 1 converted, 0 refused (no exception), -1
// failed with an exception set. Null `answers`: none are kept.
int stream_outcome(PyObject* object, VariantArg* out, AssignableAnswers* answers) {
    // Wrappers are settled first. Only an object that is no wrapper goes on to the file types; a
    // refused wrapper is not tried as one.
    switch (convert_wrapped(wrapped_param(kCasts), object, out, answers)) {
        case Wrapped::kConverted: return 1;
        case Wrapped::kFailed: return -1;
        case Wrapped::kRefused: return 0;
        case Wrapped::kNotAWrapper: break;
    }
    struct FileType {
        const char* module;
        PyObject* name;
    };
    // Tried in this order, so korvex.velbase is imported only for objects that match neither io
    // class. The object is then stored without a new reference and must outlive out.
    const FileType file_types[] = {{"io", PyBndIdTypeName_RawIOBase},
                                   {"io", PyBndIdTypeName_BufferedIOBase},
                                   {"korvex.velbase", PyBndIdTypeName_BytesAsStream}};
    for (const FileType& file_type : file_types) {
        const int is = instance_of(object, file_type.module, file_type.name);
        // A failed import or isinstance test ends the search, so its exception is not replaced by
        // a plain refusal.
        if (is < 0) return -1;
        if (is == 1) {
            *out = {kHandlePyObject, object};
            return 1;
        }
    }
    return 0;
}

}  // namespace

PyTypeObject bndPye_tyds_StreamWrapper = make_stream_type();

int bndPye_conv_py_to_clr_stream(PyObject* object, VariantArg* out) {
    const int converted = stream_outcome(object, out, nullptr);
    // Only a refusal needs an exception here; a failure (-1) has set its own. Both then return 0,
    // the failure value of an "O&" converter.
    if (converted == 0)
        PyErr_Format(PyExc_TypeError, msg::kCantBuildStream, Py_TYPE(object)->tp_name);
    return converted > 0 ? 1 : 0;
}

int korvex::quiet_stream(PyObject* object, VariantArg* out, AssignableAnswers& answers) {
    return stream_outcome(object, out, &answers);
}

// Gives the text of the converter's TypeError as a new str, without raising it.
PyObject* korvex::stream_refusal(PyObject* object) {
    return PyUnicode_FromFormat(msg::kCantBuildStream, Py_TYPE(object)->tp_name);
}
