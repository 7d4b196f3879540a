#include "marshal/string_marshal.h"

#include <climits>
#include <string>

#include "support/errors.h"
#include "exchange_host.h"
#include "support/identifiers.h"
#include "support/messages.h"
#include "support/module_helpers.h"
#include "support/py_ref.h"

using korvex::PyRef;

int fn_conv_py_string_to_clr_string_value(PyObject* str, PyStringArg* out) {
    if (korvex::compat::unicode_needs_ready(str) && korvex::compat::unicode_make_ready(str) < 0) {
        PyShlErr_ReplaceFormat(PyExc_TypeError, "%s", korvex::msg::kUnicodeNotReady);
        return 0;
    }
    const int kind = PyUnicode_KIND(str);
    if (kind != PyUnicode_1BYTE_KIND && kind != PyUnicode_2BYTE_KIND &&
        kind != PyUnicode_4BYTE_KIND) {
        PyErr_Format(PyExc_TypeError, korvex::msg::kUnknownUnicodeEncoding, kind);
        return 0;
    }
    const Py_ssize_t length = PyUnicode_GET_LENGTH(str);
    if (length > INT32_MAX) {
        PyErr_SetString(PyExc_OverflowError, korvex::msg::kStringTooLong);
        return 0;
    }
    out->length = static_cast<std::int32_t>(length);
    out->char_size = kind;
    out->data = PyUnicode_DATA(str);
    return 1;
}

int fn_read_py_string(PyObject* str, PyStringArg* out) {
    // .NET calls this for any object it was told is a str: another type is
    // refused, its memory is never read as characters.
    if (!PyUnicode_Check(str)) {
        PyErr_Format(PyExc_TypeError, korvex::msg::kCantBuildString, Py_TYPE(str)->tp_name);
        return 0;
    }
    return fn_conv_py_string_to_clr_string_value(str, out);
}

int fn_conv_py_string_to_clr_string(PyObject* obj, PyStringArg* out) {
    if (obj == Py_None) {
        out->length = -1;
        return 1;
    }
    if (PyUnicode_Check(obj)) return fn_conv_py_string_to_clr_string_value(obj, out);
    PyErr_Format(PyExc_TypeError, korvex::msg::kCantBuildString, Py_TYPE(obj)->tp_name);
    return 0;
}

namespace {

// Takes the view of a decoded str that `out` then keeps; on failure the str
// is released.
int keep_decoded(PyRef decoded, PyEphStrArg* out) {
    if (fn_conv_py_string_to_clr_string_value(decoded.get(), &out->str) != 1) return 0;
    out->keep = decoded.release();
    return 1;
}

int decode_fs(PyObject* obj, PyEphStrArg* out) {
    PyObject* decoded = nullptr;
    if (PyUnicode_FSDecoder(obj, &decoded) == 0) return 0;
    return keep_decoded(PyRef(decoded), out);
}

// None and str, the forms every interpreter takes alike; -1 for the others.
int strorpath_plain(PyObject* obj, PyEphStrArg* out) {
    out->keep = nullptr;
    if (obj == Py_None) {
        out->str.length = -1;
        return 1;
    }
    if (PyUnicode_Check(obj)) return fn_conv_py_string_to_clr_string_value(obj, &out->str);
    return -1;
}

}  // namespace

int fn_conv_py_strorpath_to_clr_string_no_fspath(PyObject* obj, PyEphStrArg* out) {
    const int plain = strorpath_plain(obj, out);
    if (plain >= 0) return plain;
    if (PyBytes_Check(obj)) return decode_fs(obj, out);
    PyRef pure_path(PyShImport_ImportType("pathlib", PyBndIdTypeName_PurePath));
    if (!pure_path) return 0;
    const int is_path = PyObject_IsInstance(obj, pure_path.get());
    if (is_path < 0) return 0;
    if (is_path == 0) {
        PyErr_Format(PyExc_TypeError, korvex::msg::kPathTypeError, Py_TYPE(obj)->tp_name);
        return 0;
    }
    PyRef text(PyObject_Str(obj));
    if (!text) return 0;
    return keep_decoded(std::move(text), out);
}

int fn_conv_py_strorpath_to_clr_string(PyObject* obj, PyEphStrArg* out) {
    if constexpr (!korvex::compat::kFsDecoderTakesPathLike)
        return fn_conv_py_strorpath_to_clr_string_no_fspath(obj, out);
    const int plain = strorpath_plain(obj, out);
    if (plain >= 0) return plain;
    return decode_fs(obj, out);
}

int fn_read_py_buffer(PyObject* obj, Py_buffer* view, PyBytesArg* info) {
    if (PyObject_GetBuffer(obj, view, PyBUF_SIMPLE) < 0) {
        PyShlErr_ReplaceFormat(PyExc_BufferError, "%s", korvex::msg::kCantGetInternalBuffer);
        return 0;
    }
    info->owns_buffer = 1;
    if (!PyBuffer_IsContiguous(view, 'C')) {
        PyErr_SetString(PyExc_BufferError, korvex::msg::kBufferNotContiguous);
        return 0;
    }
    if (view->len > INT32_MAX) {
        PyErr_SetString(PyExc_BufferError, korvex::msg::kBufferTooLong);
        return 0;
    }
    info->length = static_cast<std::int32_t>(view->len);
    info->data = view->buf;
    return 1;
}

int fn_read_py_buffer_view(PyObject* obj, void* view, PyBytesArg* info) {
    return fn_read_py_buffer(obj, static_cast<Py_buffer*>(view), info);
}

int fn_conv_py_bytes_to_clr_bytes_value(PyObject* obj, Py_buffer* view, PyBytesArg* info) {
    if (obj == Py_None) {
        info->length = -1;
        return 1;
    }
    if (!PyObject_CheckBuffer(obj)) {
        PyErr_Format(PyExc_TypeError, korvex::msg::kCantBuildBytes, Py_TYPE(obj)->tp_name);
        return 0;
    }
    return fn_read_py_buffer(obj, view, info);
}

int fn_conv_py_bytes_to_clr_bytes(PyObject* obj, PyBytesArgBuilder* builder) {
    return fn_conv_py_bytes_to_clr_bytes_value(obj, builder->get_view(), builder->get_info());
}

PyObject* fn_conv_clr_string_to_py_string_value(const char* data, Py_ssize_t length) {
    int byte_order = -1;  // little-endian; a BOM is a character
    // A .NET string may hold unpaired surrogates: they become surrogate code
    // points, so every .NET string reads back, and the str, written again,
    // reaches .NET as the same code units.
    return PyUnicode_DecodeUTF16(data, length * 2, "surrogatepass", &byte_order);
}

PyObject* fn_conv_clr_string_to_py_string(const char16_t* data, std::int32_t length) {
    return fn_conv_clr_string_to_py_string_value(reinterpret_cast<const char*>(data), length);
}

PyObject* fn_conv_clr_string_to_py_unraisable(const char16_t* data, std::int32_t length) {
    PyObject* result =
        fn_conv_clr_string_to_py_string_value(reinterpret_cast<const char*>(data), length);
    if (result == nullptr && PyErr_Occurred())
        PyErr_WriteUnraisable(PyBndIdTraceBack_FormatExceptionWarning);
    return result;
}

void* fn_create_u16_buffer(const char16_t* data, std::int32_t length) {
    if (length <= 0) return new korvex::host::U16String();
    return new korvex::host::U16String(data, static_cast<std::size_t>(length));
}

PyObject* fn_conv_clr_bytes_to_py_bytes(const void* data, std::int32_t length) {
    return PyByteArray_FromStringAndSize(static_cast<const char*>(data), length);
}

// _ShlBufferView

int bndPye_blpt_shl_buffer_getbuffer(PyObject* self, Py_buffer* view, int flags) {
    auto* shl = reinterpret_cast<PyShlBufferView*>(self);
    if (shl->released != 0) {
        view->obj = nullptr;
        PyErr_SetString(PyExc_ValueError, korvex::msg::kShlBufferViewReleased);
        return -1;
    }
    if (PyBuffer_FillInfo(view, self, shl->buf, shl->len, shl->readonly, flags) < 0) return -1;
    ++shl->exports;
    return 0;
}

namespace {

void shl_buffer_releasebuffer(PyObject* self, Py_buffer*) {
    --reinterpret_cast<PyShlBufferView*>(self)->exports;
}

PyTypeObject make_shl_buffer_view_type() {
    PyTypeObject type = korvex::compat::blank_type();
    type.tp_name = "korvex.html._quibex._interop._ShlBufferView";
    type.tp_basicsize = sizeof(PyShlBufferView);
    type.tp_flags = Py_TPFLAGS_DEFAULT;
    type.tp_as_buffer = &bndPye_tybp_ShlBufferView;
    return type;
}

// Releases every memoryview that still shares an export of `view`, so that
// the managed buffers behind them let go of it. A memoryview does not refer
// to its exporter but to a managed buffer that holds the export: the views
// are the referrers of the referrers of `view`. Failures are cleared, but
// for one that must reach the caller at once, which ends the search and
// stays pending; the caller counts what is left.
void release_memoryviews_of(PyObject* view) {
    PyRef gc(PyImport_ImportModule("gc"));
    PyRef get_referrers(gc ? PyObject_GetAttr(gc.get(), PyBndIdGc_GetReferrers) : nullptr);
    PyRef holders(get_referrers ? PyObject_CallFunctionObjArgs(get_referrers.get(), view, nullptr)
                                : nullptr);
    PyRef holder_tuple(holders ? PySequence_Tuple(holders.get()) : nullptr);
    PyRef candidates(holder_tuple ? PyObject_Call(get_referrers.get(), holder_tuple.get(), nullptr)
                                  : nullptr);
    if (!candidates || !PyList_Check(candidates.get())) {
        korvex::clear_unless_fatal();
        return;
    }
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(candidates.get()); ++i) {
        PyObject* candidate = PyList_GET_ITEM(candidates.get(), i);
        if (!PyMemoryView_Check(candidate) || PyMemoryView_GET_BASE(candidate) != view) continue;
        PyRef done(PyObject_CallMethodObjArgs(candidate, PyBndIdMemoryView_Release, nullptr));
        // A memoryview with exports of its own refuses.
        if (!done && !korvex::clear_unless_fatal()) return;
    }
}

}  // namespace

PyBufferProcs bndPye_tybp_ShlBufferView = {bndPye_blpt_shl_buffer_getbuffer,
                                           shl_buffer_releasebuffer};

PyTypeObject bndPye_tyds_ShlBufferView = make_shl_buffer_view_type();

PyObject* fn_create_shlbuffer_view(void* buf, Py_ssize_t len, int readonly) {
    PyTypeObject* type = &bndPye_tyds_ShlBufferView;
    if (!PyType_HasFeature(type, Py_TPFLAGS_READY) && PyType_Ready(type) < 0) return nullptr;
    PyObject* object = PyType_GenericNew(type, nullptr, nullptr);
    if (object == nullptr) return nullptr;
    auto* shl = reinterpret_cast<PyShlBufferView*>(object);
    shl->buf = buf;
    shl->len = len;
    shl->readonly = readonly;
    shl->released = 0;
    shl->exports = 0;
    return object;
}

int fn_release_shlbuffer_view(PyObject* view) {
    auto* shl = reinterpret_cast<PyShlBufferView*>(view);
    shl->released = 1;
    shl->buf = nullptr;
    shl->len = 0;
    if (shl->exports == 0) return 0;

    PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
    const bool pending = PyErr_Occurred() != nullptr;
    if (pending) korvex::compat::fetch_normalized(&type, &value, &traceback);
    release_memoryviews_of(view);
    if (PyErr_Occurred()) {
        // An interrupt met on the way: it ends the call, unless the call was
        // ending with one already, which stands.
        if (!korvex::is_fatal_error(type)) {
            Py_XDECREF(type);
            Py_XDECREF(value);
            Py_XDECREF(traceback);
            return -1;
        }
        PyErr_Clear();
    }
    if (pending) korvex::compat::restore(type, value, traceback);
    if (shl->exports == 0) return 0;
    if (pending)
        PyShlErr_ChainFormat(PyExc_BufferError, "%s", korvex::msg::kShlBufferViewStillExported);
    else
        PyErr_SetString(PyExc_BufferError, korvex::msg::kShlBufferViewStillExported);
    return -1;
}
