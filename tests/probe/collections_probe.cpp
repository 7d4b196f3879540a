// The part of _korvex_runtime_probe that drives the collection and stream
// machinery: the argument converters, the callback tables as .NET calls
// them, and the stand-in's test entry point that uses what a converter
// produced.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "clr_call.h"
#include "wrappers/array_wrappers.h"
#include "wrappers/callback_tables.h"
#include "wrappers/colbase_wrappers.h"
#include "wrappers/collection_callbacks.h"
#include "wrappers/enumerable_wrappers.h"
#include "object/host_proxy.h"
#include "wrappers/list_wrappers.h"
#include "support/py_ref.h"
#include "wrappers/rawio_callbacks.h"
#include "object/sibling_converters.h"
#include "wrappers/stream_wrapper.h"

using korvex::PyRef;

namespace {

using Converter = int (*)(PyObject*, VariantArg*);

// Pairs the name that a Python test passes with the converter it selects. find_converter does the
// lookup for both convert and drive.
struct NamedConverter {
    const char* name;
    Converter convert;
};

// The name "handle" must stay out of this table: drive compares against it before it looks here,
// so a converter of that name could be reached from convert but not from drive.
const NamedConverter kConverters[] = {
    {"stream", bndPye_conv_py_to_clr_stream},
    {"iter", bndPye_conv_py_to_clr_iter},
    {"iterable", bndPye_conv_py_to_clr_iterable},
    {"icollection", bndPye_conv_py_to_clr_icollection},
    {"ilist", bndPye_conv_py_to_clr_ilist},
    {"array", bndPye_conv_py_to_clr_array},
    {"arrlist", bndPye_conv_py_to_clr_arrlist},
    {"colbase", bndPye_conv_py_to_clr_colbase},
    {"rocolbase", bndPye_conv_py_to_clr_rocolbase},
};

// Scans the table for an exact name. An unknown name gives null with ValueError set, so a caller
// can return null at once without raising anything itself.
Converter find_converter(const char* name) {
    for (const NamedConverter& c : kConverters)
        if (std::strcmp(c.name, name) == 0) return c.convert;
    PyErr_Format(PyExc_ValueError, "no converter %s", name);
    return nullptr;
}

// Turns the value of a record into a new reference. For kinds 2 and 3 the pointer is a Python
// object, which needs its own count here because the caller passes the result on with "N". Any
// other kind is shown as the integer address, so a null pointer reads as 0.
PyObject* value_of(const VariantArg& arg) {
    if (arg.kind == 2 || arg.kind == 3) {
        auto* object = static_cast<PyObject*>(arg.value);
        Py_INCREF(object);
        return object;
    }
    return PyLong_FromVoidPtr(arg.value);
}

// convert(name, obj): (kind, handle or the object) as the converter gives it.
PyObject* convert(PyObject*, PyObject* args) {
    const char* name;
    PyObject* object;
    if (!PyArg_ParseTuple(args, "sO", &name, &object)) return nullptr;
    const Converter fn = find_converter(name);
    if (fn == nullptr) return nullptr;
    // The kind starts at -1, so a converter that reports success without writing the record shows
    // up in the returned tuple.
    VariantArg out{-1, nullptr};
    if (!fn(object, &out)) return nullptr;
    // A nonzero result promises that no exception is pending. Returning a tuple with one set would
    // surface as an unrelated SystemError, so the broken promise is reported here by name.
    if (PyErr_Occurred()) return PyErr_Format(PyExc_AssertionError, "success with an exception");
    return Py_BuildValue("(iN)", out.kind, value_of(out));
}

const char* const kDriveNames[] = {"Run"};
// The last number is the count of names. Run is the single entry, which is why drive fetches it
// with index 0.
const korvex::ProxySpec kDriveProxy = {"Kxs.Test.PyDrive", kDriveNames, 1};
using RunFn = PyObject* (*)(const VariantArg*, const char*, std::int64_t, std::int64_t, PyObject*);

// drive(converter, target, op, a=0, b=0, value=None): .NET runs `op` on what
// the converter made of target ("handle": target is a .NET handle).
PyObject* drive(PyObject*, PyObject* args) {
    const char *name, *op;
    PyObject *target, *value = Py_None;
    long long a = 0, b = 0;
    if (!PyArg_ParseTuple(args, "sOs|LLO", &name, &target, &op, &a, &b, &value)) return nullptr;
    // Kind 0 is what .NET sees for the "handle" form, where just the value is filled in below. A
    // converter writes to this same record in the other case.
    VariantArg arg{0, nullptr};
    if (std::strcmp(name, "handle") == 0) {
        // Null is the result both for the integer 0 and for a failed conversion, so the pending
        // exception is what tells the two apart. A handle of 0 goes through as null.
        arg.value = PyLong_AsVoidPtr(target);
        if (PyErr_Occurred()) return nullptr;
    } else {
        const Converter fn = find_converter(name);
        // The order matters: the null test keeps a missing converter from being called. In both
        // cases the exception is already set by the step that failed.
        if (fn == nullptr || !fn(target, &arg)) return nullptr;
    }
    const korvex::HostProxy& proxy = korvex::proxy_instance<kDriveProxy>();
    // The entry point is fetched after this check, because a proxy that failed to bind has no
    // usable pointer. Its own message becomes the text of the TypeError.
    if (proxy.is_not_valid()) {
        PyErr_SetString(PyExc_TypeError, proxy.error_msg().c_str());
        return nullptr;
    }
    PyObject* result = proxy.get<RunFn>(0)(&arg, op, a, b, value);
    // An exception wins over a result. If .NET handed back an object as well, its reference is
    // dropped here, since a C function may not return a value with an exception set.
    if (PyErr_Occurred()) {
        Py_XDECREF(result);
        return nullptr;
    }
    if (result == nullptr) return PyErr_Format(PyExc_AssertionError, "null without an exception");
    return result;
}

// Gives None with its own reference, for places where "N" in a format takes one over. A null
// pointer there would make Py_BuildValue fail.
PyObject* new_none() {
    Py_INCREF(Py_None);
    return Py_None;
}

// The pending exception, taken as .NET takes it (cleared), or None.
PyObject* take_exception() {
    // Both paths give a new reference, so callers can pass the result straight to "N". After the
    // fetch the type and traceback are released and the reference to the exception object goes to
    // the caller.
    if (!PyErr_Occurred()) {
        Py_INCREF(Py_None);
        return Py_None;
    }
    PyObject *type, *value, *traceback;
    korvex::compat::fetch_normalized(&type, &value, &traceback);
    Py_XDECREF(type);
    Py_XDECREF(traceback);
    return value;
}

// (status, exception) and the extras of an out-argument read.
PyObject* status_result(long long status) {
    // The exception is taken before the tuple is built. Left pending, it would make Python reject
    // the returned tuple.
    PyObject* exception = take_exception();
    return Py_BuildValue("(LN)", status, exception);
}

// A read that hands out an item reference: (status, exception, item, kind).
PyObject* read_result(std::int32_t status, PyObject* item, const VariantArg& value) {
    PyObject* exception = take_exception();
    // Status and item must agree in both directions: 0 comes with an item, anything else without
    // one. A status of 0 with a null item, for example, ends in AssertionError and not in a tuple.
    if (status != 0 && item != nullptr)
        return PyErr_Format(PyExc_AssertionError, "an item with a failure status");
    if (status == 0 && item == nullptr)
        return PyErr_Format(PyExc_AssertionError, "no item with a success status");
    // The tuple takes over the reference that .NET would release.
    return Py_BuildValue("(iNNi)", status, exception, item != nullptr ? item : new_none(),
                         status == 0 ? value.kind : -1);
}

// A read that hands out the value alone: (status, exception, the object the
// value names, kind); None for a .NET handle or None.
PyObject* value_result(std::int32_t status, const VariantArg& value) {
    PyObject* exception = take_exception();
    // Two conditions guard the cast: the read succeeded, and the kind is kVarString or above,
    // where the value is a Python object. A handle cast to PyObject would crash at the reference
    // count below.
    const bool python = status == 0 && value.kind >= korvex::kVarString;
    PyObject* object = python ? static_cast<PyObject*>(value.value) : Py_None;
    // The tuple takes over one reference through "N", so one is added here first. That holds for
    // the None fallback too, which keeps both paths the same.
    Py_INCREF(object);
    return Py_BuildValue("(iNNi)", status, exception, object, status == 0 ? value.kind : -1);
}

// A new reference as .NET hands it to a callback that takes it over.
PyObject* handed(PyObject* item) {
    // The argument tuple still owns its own reference to the item. Without this extra one, a
    // callback that releases what it was given would take away the reference of the Python caller.
    Py_INCREF(item);
    return item;
}

// The "y#" format copies the bytes into a new object, so the caller may free its memory as soon as
// this returns.
PyObject* bytes_result(long long status, const char* data, Py_ssize_t size) {
    PyObject* exception = take_exception();
    return Py_BuildValue("(LNy#)", status, exception, data, size);
}

// clbk(name, *args): calls one callback as .NET does; see the cases.
PyObject* clbk(PyObject*, PyObject* args) {
    // The arguments after the name differ from callback to callback, so just the name is checked
    // here and the branches below parse the rest themselves.
    if (PyTuple_GET_SIZE(args) < 1) return PyErr_Format(PyExc_TypeError, "a name is needed");
    const char* name_text = PyUnicode_AsUTF8(PyTuple_GET_ITEM(args, 0));
    if (name_text == nullptr) return nullptr;
    const std::string name = name_text;
    // This slice owns the arguments until clbk returns. The pointers parsed from it below are
    // borrowed and rely on that.
    PyRef rest(PyTuple_GetSlice(args, 1, PyTuple_GET_SIZE(args)));
    if (!rest) return nullptr;
    // The first argument after the name, borrowed, or null when the name came alone. One-argument
    // callbacks get it directly, without a parsing step.
    PyObject* a = PyTuple_GET_SIZE(rest.get()) > 0 ? PyTuple_GET_ITEM(rest.get(), 0) : nullptr;
    PyObject* item = nullptr;
    VariantArg value{-1, nullptr};
    int index = 0;
    long long offset = 0;
    int whence = 0;
    Py_buffer data;

    if (name == "iter_next") {
        // The callback fills two outputs, a reference to the item and a record that describes it.
        // read_result checks that the item fits the status and puts the kind of the record in the
        // tuple.
        const std::int32_t status = fn_clbk_iter_next(a, &item, &value);
        return read_result(status, item, value);
    }
    if (name == "list_length") return status_result(fn_clbk_ucol_list_length(a));
    if (name == "list_longlength") return status_result(fn_clbk_ucol_list_longlength(a));
    if (name == "sequence_length") return status_result(fn_clbk_ucol_sequence_length(a));
    if (name == "sequence_longlength") return status_result(fn_clbk_ucol_sequence_longlength(a));
    if (name == "object_length") return status_result(fn_clbk_ucol_object_length(a));
    if (name == "clear") return status_result(fn_clbk_ucol_clear(a));
    if (name == "remove_at") {
        PyObject* object;
        if (!PyArg_ParseTuple(rest.get(), "Oi", &object, &index)) return nullptr;
        return status_result(fn_clbk_ucol_remove_at(object, index));
    }
    if (name == "get_enumerator") {
        // The call comes first and the exception is collected afterwards, so the pair shows what
        // the callback returned next to what it left pending.
        PyObject* iterator = fn_clbk_ucol_get_enumerator(a);
        PyObject* exception = take_exception();
        return Py_BuildValue("(NN)", iterator != nullptr ? iterator : new_none(), exception);
    }
    if (name == "create_fast_list" || name == "create_fast_longlist") {
        // (count, items...): .NET fills every slot with set_fast_item.
        Py_ssize_t count;
        PyObject* items;
        if (!PyArg_ParseTuple(rest.get(), "nO!", &count, &PyTuple_Type, &items)) return nullptr;
        PyObject* list = nullptr;
        // The two callbacks differ in the width of the count: the first takes 32 bits, so the
        // value is narrowed, and the second gets the full Py_ssize_t. Both return the slot array
        // and store the list through the pointer.
        PyObject** slots = name == "create_fast_list"
                               ? fn_clbk_ucol_create_fast_list(static_cast<std::int32_t>(count), &list)
                               : fn_clbk_ucol_create_fast_longlist(count, &list);
        // Null slots mean that the creation failed. The list must then be null too, and the
        // exception is returned as data for the test to compare.
        if (slots == nullptr) {
            PyObject* exception = take_exception();
            if (list != nullptr) return PyErr_Format(PyExc_AssertionError, "a list without slots");
            return Py_BuildValue("(ON)", Py_None, exception);
        }
        // The items repeat when there are fewer than count: with 5 slots and 2 items the order is
        // 0, 1, 0, 1, 0. Since one object may fill several slots, a new reference is handed over
        // for every slot. The tuple must not be empty when count is above zero, because its size
        // is the divisor.
        for (Py_ssize_t i = 0; i < count; ++i)
            fn_clbk_olist_set_fast_item(slots, static_cast<std::int32_t>(i),
                                        handed(PyTuple_GET_ITEM(items, i % PyTuple_GET_SIZE(items))));
        return Py_BuildValue("(NO)", list, Py_None);
    }
    if (name == "get_unicode_bytes") {
        PyObject* holder = nullptr;
        std::int32_t count = -1;
        const std::uint16_t* units = nullptr;
        // Success is status 1 here, unlike the reads above, where it is 0. The starting values,
        // count -1 and null units, describe a call that wrote nothing.
        const std::int32_t status = fn_clbk_ucol_get_unicode_bytes(a, &holder, &count, &units);
        PyObject* exception = take_exception();
        PyRef held(holder);  // .NET releases it once it has copied the units
        PyRef list(PyList_New(0));
        if (!list) return nullptr;
        // The status is part of the loop condition, so units is not touched after a failure and
        // the list stays empty. The units are read while held still owns the object that backs
        // them.
        for (std::int32_t i = 0; status == 1 && i < count; ++i) {
            PyRef unit(PyLong_FromLong(units[i]));
            if (!unit || PyList_Append(list.get(), unit.get()) < 0) return nullptr;
        }
        // The type name of the holder shows the test what kind of object kept the units. "s"
        // copies the name before held releases the object on return.
        return Py_BuildValue("(iNNs)", status, exception, list.release(),
                             holder != nullptr ? Py_TYPE(holder)->tp_name : "");
    }
    if (name == "olist_get_item" || name == "oseq_get_item") {
        PyObject* container;
        if (!PyArg_ParseTuple(rest.get(), "Oi", &container, &index)) return nullptr;
        // Both callbacks have the same signature and write just the record, with no separate item
        // reference. value_result therefore adds the reference that the tuple needs.
        const std::int32_t status = name == "olist_get_item"
                                        ? fn_clbk_olist_get_item(container, index, &value)
                                        : fn_clbk_oseq_get_item(container, index, &value);
        return value_result(status, value);
    }
    if (name == "olist_set_item" || name == "olist_insert") {
        PyObject *container, *object;
        if (!PyArg_ParseTuple(rest.get(), "OiO", &container, &index, &object)) return nullptr;
        return status_result(name == "olist_set_item"
                                 ? fn_clbk_olist_set_item(container, index, handed(object))
                                 : fn_clbk_olist_insert(container, index, handed(object)));
    }
    using ItemFn = std::int32_t (*)(PyObject*, PyObject*);
    // These six callbacks share one signature, container and item, so a table replaces six equal
    // branches. A new one of this form needs just a row.
    const struct {
        const char* name;
        ItemFn fn;
    } item_callbacks[] = {{"olist_add", fn_clbk_olist_add},
                          {"olist_remove", fn_clbk_olist_remove},
                          {"olist_contains", fn_clbk_olist_contains},
                          {"olist_index_of", fn_clbk_olist_index_of},
                          {"oseq_contains", fn_clbk_oseq_contains},
                          {"oseq_index_of", fn_clbk_oseq_index_of}};
    for (const auto& c : item_callbacks) {
        if (name != c.name) continue;
        PyObject *container, *object;
        if (!PyArg_ParseTuple(rest.get(), "OO", &container, &object)) return nullptr;
        // The meaning of the status depends on the callback, and it is passed on unread. The item
        // goes in with a reference of its own, as for the set and insert calls above.
        return status_result(c.fn(container, handed(object)));
    }
    if (name == "write_ilist" || name == "write_arrlist" || name == "write_array") {
        // The argument is the integer address of a .NET handle here, not a Python container, so it
        // is turned into a pointer before one of the three writers gets it.
        void* handle = PyLong_AsVoidPtr(a);
        if (PyErr_Occurred()) return nullptr;
        PyObject* made = name == "write_ilist"     ? fn_clbk_olist_write_clr_ilist(handle)
                         : name == "write_arrlist" ? fn_clbk_olist_write_clr_arrlist(handle)
                                                   : fn_clbk_olist_write_clr_array(handle);
        PyObject* exception = take_exception();
        return Py_BuildValue("(NN)", made != nullptr ? made : new_none(), exception);
    }

    // Raw I/O over the object `a`; .NET memory is a fresh heap block of
    // exactly the size asked for.
    if (name == "rawio_write") {
        PyObject* stream;
        if (!PyArg_ParseTuple(rest.get(), "Oy*", &stream, &data)) return nullptr;
        // The data is copied so that the Python buffer can be released before the callback runs.
        // While a buffer of a bytearray is exported, the bytearray can't be resized, which would
        // disturb a stream that changes it.
        std::unique_ptr<char[]> memory(new char[data.len + 1]);
        std::memcpy(memory.get(), data.buf, static_cast<std::size_t>(data.len));
        const auto size = static_cast<std::int32_t>(data.len);
        PyBuffer_Release(&data);
        return status_result(fn_clbk_rawio_write(stream, memory.get(), size));
    }
    if (name == "rawio_write_byte") {
        PyObject* stream;
        if (!PyArg_ParseTuple(rest.get(), "Oi", &stream, &index)) return nullptr;
        return status_result(fn_clbk_rawio_write_byte(stream, index));
    }
    if (name == "rawio_read") {
        PyObject* stream;
        if (!PyArg_ParseTuple(rest.get(), "Oi", &stream, &index)) return nullptr;
        // The trailing parentheses zero the block, so bytes that the callback did not write have a
        // known value. A size of 0 or less still gets one byte of memory, while the callback
        // receives the size unchanged.
        std::unique_ptr<char[]> memory(new char[index > 0 ? index : 1]());
        const std::int32_t n = fn_clbk_rawio_read(stream, memory.get(), index);
        // The raw result stays visible as the status, but the byte count is cut off at 0. A result
        // of -1 gives -1 together with empty bytes, so no negative length reaches Py_BuildValue.
        return bytes_result(n, memory.get(), n > 0 ? n : 0);
    }
    if (name == "rawio_readbyte") return status_result(fn_clbk_rawio_readbyte(a));
    if (name == "rawio_seek") {
        PyObject* stream;
        if (!PyArg_ParseTuple(rest.get(), "OLi", &stream, &offset, &whence)) return nullptr;
        return status_result(fn_clbk_rawio_seek(stream, offset, whence));
    }
    if (name == "rawio_truncate") {
        PyObject* stream;
        if (!PyArg_ParseTuple(rest.get(), "OL", &stream, &offset)) return nullptr;
        return status_result(fn_clbk_rawio_truncate(stream, offset));
    }
    if (name == "rawio_flush") return status_result(fn_clbk_rawio_flush(a));
    if (name == "rawio_close") {
        // (stream, pending=None): `pending` is raised before the call, as
        // when .NET closes the stream while its own error is in flight.
        PyObject *stream, *pending = Py_None;
        if (!PyArg_ParseTuple(rest.get(), "O|O", &stream, &pending)) return nullptr;
        // The exception instance is set together with its own type. It stays pending while the
        // close callback runs, which is the condition under test.
        if (pending != Py_None)
            PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(pending)), pending);
        fn_clbk_rawio_close(stream);
        // The close callback reports no status, so a fixed 0 fills that place. What matters is the
        // second item, the exception still pending after the close.
        return status_result(0);
    }
    if (name == "rawio_readable") return status_result(fn_clbk_rawio_readable(a));
    if (name == "rawio_writable") return status_result(fn_clbk_rawio_writable(a));
    if (name == "rawio_seekable") return status_result(fn_clbk_rawio_seekable(a));
    if (name == "rawio_tell") return status_result(fn_clbk_rawio_tell(a));
    if (name == "rawio_length") return status_result(fn_clbk_rawio_length(a));
    return PyErr_Format(PyExc_ValueError, "no callback %s", name_text);
}

// table_entry(table, position): the address .NET calls.
PyObject* table_entry(PyObject*, PyObject* args) {
    int table, position;
    if (!PyArg_ParseTuple(args, "ii", &table, &position)) return nullptr;
    // The first index picks the table and the second the entry in it. Neither is checked, so the
    // caller must pass positions that exist. The address is returned as an integer and nothing is
    // called.
    return PyLong_FromVoidPtr(get_all_py_wrapper_callbacks()[table][position]);
}

// velmeta_object(handle): a korvex.velmeta.Object over the handle (taken over).
PyObject* velmeta_object(PyObject*, PyObject* handle) {
    void* h = PyLong_AsVoidPtr(handle);
    if (PyErr_Occurred()) return nullptr;
    return bndPyl_convcaps_clr_to_py_359C4ED8_Object(h);
}

// slice35(slice, length): (start, stop, step, count) by the module's own
// unpacking and adjustment.
PyObject* slice35(PyObject*, PyObject* args) {
    PyObject* slice;
    Py_ssize_t length;
    if (!PyArg_ParseTuple(args, "O!n", &PySlice_Type, &slice, &length)) return nullptr;
    Py_ssize_t start, stop, step;
    if (PyShlSlice_Unpack35(slice, &start, &stop, &step) < 0) return nullptr;
    // Unpacking works without the length, so this second step is needed to fit the values to it.
    // It changes start and stop in place, and the tuple therefore shows the adjusted ones.
    const Py_ssize_t count = PyShlSlice_AdjustIndices35(length, &start, &stop, step);
    return Py_BuildValue("(nnnn)", start, stop, step, count);
}

// in_call(callable, *args): callable(*args) inside a frame of a call into
// .NET, as a callback that .NET makes during a call runs.
PyObject* in_call(PyObject*, PyObject* args) {
    if (PyTuple_GET_SIZE(args) < 1) return PyErr_Format(PyExc_TypeError, "a callable is needed");
    PyRef rest(PyTuple_GetSlice(args, 1, PyTuple_GET_SIZE(args)));
    if (!rest) return nullptr;
    // The frame must be open during the call, so it is a local that ends after the callable has
    // returned. It is declared after rest and so closes before the arguments are released.
    korvex::host::ClrCall frame;
    return PyObject_Call(PyTuple_GET_ITEM(args, 0), rest.get(), nullptr);
}

}  // namespace

// Not in the unnamed namespace, because the init function of the probe adds this table to its
// module from another unit. Python keeps pointers to the rows, so they need static storage. The
// row of nulls ends the table.
PyMethodDef kxs_probe_collection_methods[] = {
    {"in_call", in_call, METH_VARARGS, nullptr},
    {"convert", convert, METH_VARARGS, nullptr},
    {"drive", drive, METH_VARARGS, nullptr},
    {"clbk", clbk, METH_VARARGS, nullptr},
    {"table_entry", table_entry, METH_VARARGS, nullptr},
    {"velmeta_object", velmeta_object, METH_O, nullptr},
    {"slice35", slice35, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};
