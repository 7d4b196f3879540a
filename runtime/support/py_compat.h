// The one place where the interpreter versions differ.
//
// Everything that depends on PY_VERSION_HEX lives here, so that the rest of
// the runtime and all generated code read the same on every build.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <pythread.h>
#include <structmember.h>

// Methods of generated types take their arguments as a vector (with the
// keyword names apart) where the interpreter offers that calling convention.
#define KORVEX_HAVE_FASTCALL (PY_VERSION_HEX >= 0x03070000)

namespace korvex::compat {

// A zeroed static type object with its header set, for the type records
// that the runtime fills field by field.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
inline PyTypeObject blank_type() {
    PyTypeObject type = {PyVarObject_HEAD_INIT(nullptr, 0)};
    return type;
}
#pragma GCC diagnostic pop

// The pending exception as (type, value, traceback), normalised; the
// interpreter holds none afterwards. Any of the three may be null.
inline void fetch_normalized(PyObject** type, PyObject** value, PyObject** traceback) {
#if PY_VERSION_HEX >= 0x030C0000
    PyObject* exc = PyErr_GetRaisedException();
    if (exc == nullptr) {
        *type = *value = *traceback = nullptr;
        return;
    }
    *type = Py_NewRef(reinterpret_cast<PyObject*>(Py_TYPE(exc)));
    *traceback = PyException_GetTraceback(exc);
    *value = exc;
#else
    PyErr_Fetch(type, value, traceback);
    if (*type != nullptr) PyErr_NormalizeException(type, value, traceback);
#endif
}

// Makes (type, value, traceback) pending again; steals the three references.
inline void restore(PyObject* type, PyObject* value, PyObject* traceback) {
#if PY_VERSION_HEX >= 0x030C0000
    if (value != nullptr && traceback != nullptr) PyException_SetTraceback(value, traceback);
    Py_XDECREF(traceback);
    Py_XDECREF(type);
    PyErr_SetRaisedException(value);
#else
    PyErr_Restore(type, value, traceback);
#endif
}

// Raises the exception type `type` in this thread when it next runs
// bytecode, as the handler of a signal raises KeyboardInterrupt.
inline void raise_at_next_bytecode(PyObject* type) {
    PyThreadState_SetAsyncExc(PyThread_get_thread_ident(), type);
}

// Strings of the legacy representation must be made ready before their
// storage is read; later interpreters have only ready strings.
inline bool unicode_needs_ready(PyObject* str) {
#if PY_VERSION_HEX < 0x030C0000
    return !PyUnicode_IS_READY(str);
#else
    (void)str;
    return false;
#endif
}

inline int unicode_make_ready(PyObject* str) {
#if PY_VERSION_HEX < 0x030C0000
    return _PyUnicode_Ready(str);
#else
    (void)str;
    return 0;
#endif
}

// The metaclass of enumerations is `enum.EnumType` from 3.11 on; before,
// it exists only under its older name `enum.EnumMeta`.
inline constexpr bool kEnumHasEnumType = PY_VERSION_HEX >= 0x030B0000;

// From 3.11 on, `enum` has its own quick constructor of an enumeration from
// a plain class (`enum._simple_enum`), which makes the same class as the
// functional form without rechecking what a literal member list cannot get
// wrong.
inline constexpr bool kEnumHasSimpleEnum = PY_VERSION_HEX >= 0x030B0000;

// PyUnicode_FSDecoder takes os.PathLike objects from 3.6 on; before, only
// str and bytes.
inline constexpr bool kFsDecoderTakesPathLike = PY_VERSION_HEX >= 0x03060000;

}  // namespace korvex::compat

// The module's own slice unpacking (list_protocol.cpp), for interpreters
// whose C API lacks PySlice_Unpack and PySlice_AdjustIndices.
int PyShlSlice_Unpack35(PyObject* slice, Py_ssize_t* start, Py_ssize_t* stop, Py_ssize_t* step);
Py_ssize_t PyShlSlice_AdjustIndices35(Py_ssize_t length, Py_ssize_t* start, Py_ssize_t* stop,
                                      Py_ssize_t step);

namespace korvex::compat {

// PySlice_Unpack and PySlice_AdjustIndices exist from 3.6.1 on.
inline int slice_unpack(PyObject* slice, Py_ssize_t* start, Py_ssize_t* stop, Py_ssize_t* step) {
#if PY_VERSION_HEX >= 0x03060100
    return PySlice_Unpack(slice, start, stop, step);
#else
    return PyShlSlice_Unpack35(slice, start, stop, step);
#endif
}

inline Py_ssize_t slice_adjust(Py_ssize_t length, Py_ssize_t* start, Py_ssize_t* stop,
                               Py_ssize_t step) {
#if PY_VERSION_HEX >= 0x03060100
    return PySlice_AdjustIndices(length, start, stop, step);
#else
    return PyShlSlice_AdjustIndices35(length, start, stop, step);
#endif
}

// A reference to None for the caller; None is immortal from 3.12 on.
inline PyObject* none_ref() {
#if PY_VERSION_HEX < 0x030C0000
    Py_INCREF(Py_None);
#endif
    return Py_None;
}

}  // namespace korvex::compat
