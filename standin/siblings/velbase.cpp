// korvex.velbase: BytesAsStream, an in-memory byte stream with the raw-I/O
// methods a .NET stream adapter calls (readinto, write, seek, tell, ...).
// It is deliberately not an io.RawIOBase or io.BufferedIOBase.
#include <climits>
#include <cstring>

#include "sibling_common.h"

using kxs_sibling::method_fn;
using kxs_sibling::slot_fn;

namespace {

struct Stream {
    PyObject_HEAD char* data;  // PyMem buffer of `capacity` bytes
    Py_ssize_t size;
    Py_ssize_t capacity;
    Py_ssize_t pos;
    int closed;
};

PyTypeObject* g_stream_type = nullptr;

Stream* as_stream(PyObject* o) { return reinterpret_cast<Stream*>(o); }

bool check_open(Stream* s) {
    if (s->closed) {
        PyErr_SetString(PyExc_ValueError, "I/O operation on closed file.");
        return false;
    }
    return true;
}

bool reserve(Stream* s, Py_ssize_t needed) {
    if (needed <= s->capacity) return true;
    Py_ssize_t capacity = s->capacity < 64 ? 64 : s->capacity;
    while (capacity < needed) capacity = capacity > PY_SSIZE_T_MAX / 2 ? needed : capacity * 2;
    char* data = static_cast<char*>(PyMem_Realloc(s->data, static_cast<size_t>(capacity)));
    if (data == nullptr) {
        PyErr_NoMemory();
        return false;
    }
    s->data = data;
    s->capacity = capacity;
    return true;
}

// Writes len bytes at the position; a gap past the end is zero-filled.
Py_ssize_t write_at_pos(Stream* s, const char* bytes, Py_ssize_t len) {
    if (len == 0) return 0;
    if (s->pos > PY_SSIZE_T_MAX - len) {
        PyErr_SetString(PyExc_OverflowError, "new position too large");
        return -1;
    }
    const Py_ssize_t end = s->pos + len;
    if (!reserve(s, end)) return -1;
    if (s->pos > s->size) std::memset(s->data + s->size, 0, static_cast<size_t>(s->pos - s->size));
    std::memcpy(s->data + s->pos, bytes, static_cast<size_t>(len));
    s->pos = end;
    if (end > s->size) s->size = end;
    return len;
}

Py_ssize_t remaining(const Stream* s) { return s->pos < s->size ? s->size - s->pos : 0; }

// An optional size argument: None or negative means "no limit" (-1).
bool size_arg(PyObject* arg, Py_ssize_t* out) {
    if (arg == nullptr || arg == Py_None) {
        *out = -1;
        return true;
    }
    const Py_ssize_t n = PyNumber_AsSsize_t(arg, PyExc_OverflowError);
    if (n == -1 && PyErr_Occurred()) return false;
    *out = n < 0 ? -1 : n;
    return true;
}

PyObject* stream_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    static const char* names[] = {"data", nullptr};
    Py_buffer initial;
    initial.obj = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|y*:BytesAsStream", const_cast<char**>(names),
                                     &initial))
        return nullptr;
    PyObject* self = type->tp_alloc(type, 0);
    if (self == nullptr) {
        if (initial.obj != nullptr) PyBuffer_Release(&initial);
        return nullptr;
    }
    Stream* s = as_stream(self);
    s->data = nullptr;
    s->size = s->capacity = s->pos = 0;
    s->closed = 0;
    if (initial.obj != nullptr) {
        const Py_ssize_t written =
            write_at_pos(s, static_cast<const char*>(initial.buf), initial.len);
        PyBuffer_Release(&initial);
        if (written < 0) {
            Py_DECREF(self);
            return nullptr;
        }
        s->pos = 0;
    }
    return self;
}

void stream_dealloc(PyObject* self) {
    PyMem_Free(as_stream(self)->data);
    kxs_sibling::free_instance(self);
}

PyObject* stream_true_if_open(PyObject* self, PyObject*) {
    if (!check_open(as_stream(self))) return nullptr;
    Py_RETURN_TRUE;
}

PyObject* stream_readinto(PyObject* self, PyObject* args) {
    Stream* s = as_stream(self);
    if (!check_open(s)) return nullptr;
    Py_buffer view;
    if (!PyArg_ParseTuple(args, "w*:readinto", &view)) return nullptr;
    Py_ssize_t n = remaining(s);
    if (n > view.len) n = view.len;
    if (n > 0) std::memcpy(view.buf, s->data + s->pos, static_cast<size_t>(n));
    s->pos += n;
    PyBuffer_Release(&view);
    return PyLong_FromSsize_t(n);
}

PyObject* read_bytes(Stream* s, Py_ssize_t limit) {
    Py_ssize_t n = remaining(s);
    if (limit >= 0 && limit < n) n = limit;
    PyObject* result = PyBytes_FromStringAndSize(n > 0 ? s->data + s->pos : "", n);
    if (result != nullptr) s->pos += n;
    return result;
}

PyObject* stream_read(PyObject* self, PyObject* args) {
    Stream* s = as_stream(self);
    PyObject* size_obj = nullptr;
    if (!PyArg_ParseTuple(args, "|O:read", &size_obj)) return nullptr;
    if (!check_open(s)) return nullptr;
    Py_ssize_t limit;
    if (!size_arg(size_obj, &limit)) return nullptr;
    return read_bytes(s, limit);
}

PyObject* stream_readall(PyObject* self, PyObject*) {
    Stream* s = as_stream(self);
    if (!check_open(s)) return nullptr;
    return read_bytes(s, -1);
}

PyObject* stream_write(PyObject* self, PyObject* arg) {
    Stream* s = as_stream(self);
    if (!check_open(s)) return nullptr;
    Py_buffer view;
    if (PyObject_GetBuffer(arg, &view, PyBUF_SIMPLE) < 0) return nullptr;
    const Py_ssize_t written = write_at_pos(s, static_cast<const char*>(view.buf), view.len);
    PyBuffer_Release(&view);
    if (written < 0) return nullptr;
    return PyLong_FromSsize_t(written);
}

PyObject* stream_seek(PyObject* self, PyObject* args) {
    Stream* s = as_stream(self);
    Py_ssize_t offset;
    int whence = 0;
    if (!PyArg_ParseTuple(args, "n|i:seek", &offset, &whence)) return nullptr;
    if (!check_open(s)) return nullptr;
    Py_ssize_t base;
    switch (whence) {
        case 0:
            if (offset < 0) {
                PyErr_Format(PyExc_ValueError, "negative seek value %zd", offset);
                return nullptr;
            }
            base = 0;
            break;
        case 1: base = s->pos; break;
        case 2: base = s->size; break;
        default:
            PyErr_Format(PyExc_ValueError, "invalid whence (%d, should be 0, 1 or 2)", whence);
            return nullptr;
    }
    if (offset > 0 && base > PY_SSIZE_T_MAX - offset) {
        PyErr_SetString(PyExc_OverflowError, "new position too large");
        return nullptr;
    }
    Py_ssize_t pos = base + offset;
    if (pos < 0) pos = 0;
    s->pos = pos;
    return PyLong_FromSsize_t(pos);
}

PyObject* stream_tell(PyObject* self, PyObject*) {
    Stream* s = as_stream(self);
    if (!check_open(s)) return nullptr;
    return PyLong_FromSsize_t(s->pos);
}

// truncate(size=None): the size defaults to the position; the position is
// kept; a size past the end leaves the stream as it is.
PyObject* stream_truncate(PyObject* self, PyObject* args) {
    Stream* s = as_stream(self);
    PyObject* size_obj = Py_None;
    if (!PyArg_ParseTuple(args, "|O:truncate", &size_obj)) return nullptr;
    if (!check_open(s)) return nullptr;
    Py_ssize_t size = s->pos;
    if (size_obj != Py_None) {
        size = PyNumber_AsSsize_t(size_obj, PyExc_OverflowError);
        if (size == -1 && PyErr_Occurred()) return nullptr;
        if (size < 0) {
            PyErr_Format(PyExc_ValueError, "negative size value %zd", size);
            return nullptr;
        }
    }
    if (size < s->size) s->size = size;
    return PyLong_FromSsize_t(size);
}

PyObject* stream_flush(PyObject* self, PyObject*) {
    if (!check_open(as_stream(self))) return nullptr;
    Py_RETURN_NONE;
}

PyObject* stream_close(PyObject* self, PyObject*) {
    Stream* s = as_stream(self);
    if (!s->closed) {
        s->closed = 1;
        PyMem_Free(s->data);
        s->data = nullptr;
        s->size = s->capacity = s->pos = 0;
    }
    Py_RETURN_NONE;
}

PyObject* stream_getvalue(PyObject* self, PyObject*) {
    Stream* s = as_stream(self);
    if (!check_open(s)) return nullptr;
    return PyBytes_FromStringAndSize(s->size > 0 ? s->data : "", s->size);
}

PyObject* stream_enter(PyObject* self, PyObject*) {
    if (!check_open(as_stream(self))) return nullptr;
    Py_INCREF(self);
    return self;
}

PyObject* stream_exit(PyObject* self, PyObject*) { return stream_close(self, nullptr); }

PyObject* stream_closed(PyObject* self, void*) { return PyBool_FromLong(as_stream(self)->closed); }

PyObject* stream_repr(PyObject* self) {
    const Stream* s = as_stream(self);
    if (s->closed) return PyUnicode_FromString("<korvex.velbase.BytesAsStream closed>");
    return PyUnicode_FromFormat("<korvex.velbase.BytesAsStream size=%zd pos=%zd>", s->size, s->pos);
}

PyMethodDef stream_methods[] = {
    {"readable", method_fn(stream_true_if_open), METH_NOARGS, "True while the stream is open."},
    {"writable", method_fn(stream_true_if_open), METH_NOARGS, "True while the stream is open."},
    {"seekable", method_fn(stream_true_if_open), METH_NOARGS, "True while the stream is open."},
    {"readinto", method_fn(stream_readinto), METH_VARARGS,
     "readinto(buffer) -> number of bytes copied into the writable buffer."},
    {"read", method_fn(stream_read), METH_VARARGS, "read(size=-1) -> bytes."},
    {"readall", method_fn(stream_readall), METH_NOARGS, "The bytes from the position to the end."},
    {"write", method_fn(stream_write), METH_O,
     "write(buffer) -> number of bytes written at the position."},
    {"seek", method_fn(stream_seek), METH_VARARGS, "seek(offset, whence=0) -> the new position."},
    {"tell", method_fn(stream_tell), METH_NOARGS, "The position."},
    {"truncate", method_fn(stream_truncate), METH_VARARGS,
     "truncate(size=None) -> the size (the position when None)."},
    {"flush", method_fn(stream_flush), METH_NOARGS, "Does nothing while open."},
    {"close", method_fn(stream_close), METH_NOARGS, "Closes the stream and drops its bytes."},
    {"getvalue", method_fn(stream_getvalue), METH_NOARGS, "All the bytes of the stream."},
    {"__enter__", method_fn(stream_enter), METH_NOARGS, nullptr},
    {"__exit__", method_fn(stream_exit), METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef stream_getset[] = {
    {KXS_CSTR("closed"), stream_closed, nullptr, KXS_CSTR("True once the stream is closed."),
     nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyType_Slot stream_slots[] = {
    {Py_tp_new, slot_fn(stream_new)},
    {Py_tp_dealloc, slot_fn(stream_dealloc)},
    {Py_tp_repr, slot_fn(stream_repr)},
    {Py_tp_methods, stream_methods},
    {Py_tp_getset, stream_getset},
    {Py_tp_doc, const_cast<char*>("BytesAsStream(data=b'')\n\nAn in-memory byte stream.")},
    {0, nullptr},
};

PyType_Spec stream_type_def = {"korvex.velbase.BytesAsStream", sizeof(Stream), 0,
                               Py_TPFLAGS_DEFAULT, stream_slots};

PyModuleDef velbase_def = {
    PyModuleDef_HEAD_INIT,
    "korvex.velbase",
    "Byte streams (stand-in).",
    -1,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

KXS_SIBLING_INIT PyInit_velbase(void) {
    const kxs_sibling::Faults faults = kxs_sibling::read_faults("velbase");
    PyObject* module = kxs_sibling::start_module(&velbase_def, "velbase", faults);
    if (module == nullptr) return nullptr;
    if (g_stream_type == nullptr) g_stream_type = kxs_sibling::make_type(&stream_type_def, true);
    if (g_stream_type == nullptr ||
        kxs_sibling::add_type(module, "BytesAsStream", g_stream_type) < 0) {
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
