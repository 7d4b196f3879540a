// Strings and bytes across the boundary: views of Python strings and buffers
// handed to .NET, the builder callbacks through which .NET makes Python
// strings, native UTF-16 strings and bytearrays, and _ShlBufferView, through
// which .NET lends its own memory to a Python file object.
#pragma once

#include <cstdint>

#include "interop_records.h"
#include "support/py_compat.h"

using korvex::PyBytesArg;
using korvex::PyStringArg;

// A string argument that may own a temporary str (a decoded path) which
// must outlive the call.
struct PyEphStrArg {
    PyStringArg str;
    PyObject* keep;  // new reference, or null
};

// Scope-bound holder of one PyEphStrArg: starts zeroed and releases `keep`
// when destroyed, after the delegate returned.
class PyEphStrArgBuilder {
public:
    PyEphStrArgBuilder() : arg_{{0, 0, nullptr}, nullptr} {}
    PyEphStrArgBuilder(const PyEphStrArgBuilder&) = delete;
    PyEphStrArgBuilder& operator=(const PyEphStrArgBuilder&) = delete;
    ~PyEphStrArgBuilder() { Py_XDECREF(arg_.keep); }

    // What the converter fills.
    PyEphStrArg* get() { return &arg_; }
    // What the delegate receives.
    PyStringArg* get_info() { return &arg_.str; }

private:
    PyEphStrArg arg_;
};

// Scope-bound holder of a byte[] argument: the buffer view and the record
// the delegate receives. The view is released when the holder is destroyed
// if the converter obtained one (also after a failed conversion).
class PyBytesArgBuilder {
public:
    PyBytesArgBuilder() : view_(), info_{0, -1, nullptr} {}
    PyBytesArgBuilder(const PyBytesArgBuilder&) = delete;
    PyBytesArgBuilder& operator=(const PyBytesArgBuilder&) = delete;
    ~PyBytesArgBuilder() {
        if (info_.owns_buffer != 0) PyBuffer_Release(&view_);
    }

    PyBytesArg* get_info() { return &info_; }
    Py_buffer* get_view() { return &view_; }

private:
    Py_buffer view_;
    PyBytesArg info_;
};

// Python to .NET. Converters follow the "O&" convention: 1 with the record
// filled, 0 with exactly one exception set.

// Fills `out` with a view of the str's own storage (no type check).
int fn_conv_py_string_to_clr_string_value(PyObject* str, PyStringArg* out);
// Read-table entry 0: the same, for a str that reached .NET as a variant;
// anything else (None too) fails with TypeError "can't build String from".
extern "C" int fn_read_py_string(PyObject* str, PyStringArg* out);
// String parameters: None gives length -1; a str (or subclass) its view.
int fn_conv_py_string_to_clr_string(PyObject* obj, PyStringArg* out);
// String parameters that also take a file-system path (bytes, os.PathLike);
// used with a PyEphStrArgBuilder, which keeps the decoded str for the call.
int fn_conv_py_strorpath_to_clr_string(PyObject* obj, PyEphStrArg* out);
// The same where PyUnicode_FSDecoder does not take os.PathLike: bytes are
// decoded, pathlib.PurePath instances become str(obj), anything else is
// refused. The converter above is this one on such interpreters.
int fn_conv_py_strorpath_to_clr_string_no_fspath(PyObject* obj, PyEphStrArg* out);

// byte[] parameters; the delegate receives builder->get_info().
int fn_conv_py_bytes_to_clr_bytes(PyObject* obj, PyBytesArgBuilder* builder);
// None gives length -1; an object without the buffer protocol is refused.
int fn_conv_py_bytes_to_clr_bytes_value(PyObject* obj, Py_buffer* view, PyBytesArg* info);
// A simple, C-contiguous view of at most INT32_MAX bytes. From the moment
// a view was obtained `owns_buffer` is 1 and the caller releases it, also
// when the result is 0.
int fn_read_py_buffer(PyObject* obj, Py_buffer* view, PyBytesArg* info);
// Buffer-table entry 2: the same, for a bytes-like variant (kind 4). The
// record crosses as an opaque pointer: .NET only allocates it.
extern "C" int fn_read_py_buffer_view(PyObject* obj, void* view, PyBytesArg* info);

// .NET to Python.

// Decodes UTF-16LE code units into a new str (a leading U+FEFF is kept).
PyObject* fn_conv_clr_string_to_py_string_value(const char* data, Py_ssize_t length);

// Builder callbacks handed to .NET at start-up.
extern "C" {
PyObject* fn_conv_clr_string_to_py_string(const char16_t* data, std::int32_t length);
PyObject* fn_conv_clr_string_to_py_unraisable(const char16_t* data, std::int32_t length);
void* fn_create_u16_buffer(const char16_t* data, std::int32_t length);
PyObject* fn_conv_clr_bytes_to_py_bytes(const void* data, std::int32_t length);
}

// _ShlBufferView: .NET memory lent to Python for the duration of one raw-I/O
// callback.
//
// The callback creates the view, hands it to the file object and, when the
// file object returned, calls fn_release_shlbuffer_view. From then on the
// view exports nothing (ValueError), and every memoryview that was taken of
// it and still exists is released, so that using it raises the
// interpreter's ValueError instead of touching memory that .NET may have
// freed or moved.
struct PyShlBufferView {
    PyObject_HEAD
    void* buf;          // memory owned by .NET
    Py_ssize_t len;     // its size in bytes
    int readonly;       // 1: Python may only read it
    int released;       // 1 once the callback returned
    Py_ssize_t exports; // buffers exported and not yet released
};

extern PyTypeObject bndPye_tyds_ShlBufferView;
extern PyBufferProcs bndPye_tybp_ShlBufferView;

// The get-buffer slot: PyBuffer_FillInfo over the .NET memory (a writable
// request on a read-only view fails with BufferError); ValueError once the
// view is released.
int bndPye_blpt_shl_buffer_getbuffer(PyObject* self, Py_buffer* view, int flags);

// A new view over `len` bytes at `buf` (the type is readied on first use);
// null with an exception set.
PyObject* fn_create_shlbuffer_view(void* buf, Py_ssize_t len, int readonly);
// Ends the loan: 0 when no buffer over the memory is left, -1 with
// BufferError set when a holder that is not a memoryview (native code
// keeping the buffer) could not be made to let go, which the caller reports
// as the callback's failure. An exception pending on entry stays pending
// (a BufferError is raised as its consequence).
int fn_release_shlbuffer_view(PyObject* view);
