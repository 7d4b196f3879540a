// The generic wrappers' part of the probe: the tp_iter provider of any
// element tag, and a collection type whose tables are the exported slot
// functions of the MessageHandler (01D28D09) ICollection and IList slot
// providers, as the generated collection classes of other modules take them.
#include <cstring>
#include <string>

#include "object/clr_object.h"
#include "object/host_proxy.h"
#include "generic.h"

namespace {

// generic_iter(tag, obj): bndPygn_bltp_<tag>_iterable_iter on any wrapper.
PyObject* generic_iter(PyObject*, PyObject* args) {
    const char* tag;
    PyObject* object;
    if (!PyArg_ParseTuple(args, "sO", &tag, &object)) return nullptr;
    for (std::size_t i = 0; i < bndPygn_iterable_count; ++i)
        if (std::strcmp(bndPygn_iterables[i].tag, tag) == 0) return bndPygn_iterables[i].iter(object);
    PyErr_SetString(PyExc_KeyError, tag);
    return nullptr;
}

// The entry points of List<String>'s support class that take a string
// element, in binding order.
const char* const kStringEntryNames[] = {"SqContains", "CountOf", "Add", "Remove",
                                         "SqSetItem", "SqSetItemNoChek", "Insert", "IndexBy"};
const korvex::ProxySpec kStringEntries = {"Korvex.Quibex.Generic.SiApiList_CBE911FC",
                                          kStringEntryNames, 8};

std::int32_t call_with_element(const korvex::HostProxy& proxy, std::size_t entry, void* self,
                               const korvex::PyStringArg* element) {
    using One = std::int32_t (*)(void*, const korvex::PyStringArg*);
    using Indexed = std::int32_t (*)(void*, std::int32_t, const korvex::PyStringArg*);
    using Range = std::int32_t (*)(void*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                   const korvex::PyStringArg*);
    if (entry < 4) return proxy.get<One>(entry)(self, element);
    if (entry < 7) return proxy.get<Indexed>(entry)(self, 0, element);
    return proxy.get<Range>(entry)(self, 0, 0, 0, 0, element);
}

// string_element_entry(method, handle, data, char_size): calls the entry
// point on the list `handle` with the element argument {len(data) /
// char_size, char_size, data} as it stands (index arguments 0), for element
// records the module would never send; its status, or the .NET exception.
PyObject* string_element_entry(PyObject*, PyObject* args) {
    const char* method;
    PyObject* handle_object;
    Py_buffer data;
    int char_size;
    if (!PyArg_ParseTuple(args, "sOy*i", &method, &handle_object, &data, &char_size)) return nullptr;
    void* handle = handle_object == Py_None ? nullptr : PyLong_AsVoidPtr(handle_object);
    std::size_t entry = 0;
    while (entry < kStringEntries.count && std::strcmp(kStringEntryNames[entry], method) != 0) ++entry;
    const korvex::HostProxy& proxy = korvex::proxy_instance<kStringEntries>();
    const korvex::PyStringArg element{
        static_cast<std::int32_t>(data.len / (char_size > 0 ? char_size : 1)), char_size, data.buf};
    std::int32_t status = -1;
    if (entry == kStringEntries.count)
        PyErr_SetString(PyExc_KeyError, method);
    else if (proxy.is_not_valid())
        PyErr_SetString(PyExc_TypeError, proxy.error_msg().c_str());
    else if (!PyErr_Occurred())
        status = call_with_element(proxy, entry, handle, &element);
    PyBuffer_Release(&data);
    if (PyErr_Occurred()) return nullptr;
    return PyLong_FromLong(status);
}

#define M(name, fn, flags) \
    {name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)(void)>(fn)), flags, nullptr}

PySequenceMethods handler_sequence = {
    bndPygn_bltp_01D28D09_icol_sq_length, bndPygn_bltp_01D28D09_ilist_sq_concat,
    bndPygn_bltp_01D28D09_ilist_sq_repeat, bndPygn_bltp_01D28D09_ilist_sq_item, nullptr,
    bndPygn_bltp_01D28D09_ilist_sq_ssitem, nullptr, bndPygn_bltp_01D28D09_icol_sq_contains,
    bndPygn_bltp_01D28D09_ilist_sq_inplace_concat, bndPygn_bltp_01D28D09_ilist_sq_inplace_repeat};
PyMappingMethods handler_mapping = {bndPygn_bltp_01D28D09_icol_sq_length,
                                    bndPygn_bltp_01D28D09_ilist_mp_subscript,
                                    bndPygn_bltp_01D28D09_ilist_mp_ssubscript};
PyMethodDef handler_methods[] = {
    M("extend", bndPygn_bltp_01D28D09_ilist_extend, METH_O),
    M("insert", bndPygn_bltp_01D28D09_ilist_insert, METH_VARARGS),
    M("pop", bndPygn_bltp_01D28D09_ilist_pop, METH_VARARGS),
    M("index", bndPygn_bltp_01D28D09_ilist_index, METH_VARARGS),
    M("count", bndPygn_bltp_01D28D09_ilist_count, METH_O),
    M("sort", bndPygn_bltp_01D28D09_ilist_sort, METH_VARARGS | METH_KEYWORDS),
    M("reverse", bndPygn_bltp_01D28D09_ilist_reverse, METH_NOARGS),
    M("copy", bndPygn_bltp_01D28D09_ilist_copy, METH_NOARGS),
    M("append", bndPygn_bltp_01D28D09_icol_append, METH_O),
    M("remove", bndPygn_bltp_01D28D09_icol_remove, METH_O),
    M("clear", bndPygn_bltp_01D28D09_icol_clear, METH_NOARGS),
    M("contains", bndPygn_bltp_01D28D09_icol_contains, METH_O),
    {nullptr, nullptr, 0, nullptr},
};
PyGetSetDef handler_getset[] = {
    {const_cast<char*>("length"), bndPygn_bltp_01D28D09_icol_length, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Its check takes in the three providers, as the collection classes' do.
bool handler_invalid() {
    std::string message;
    if (!bndPygn_bltp_01D28D09_ilist_is_not_valid(message) &&
        !bndPygn_bltp_01D28D09_icol_is_not_valid(message) &&
        !bndPygn_bltp_01D28D09_iterable_is_not_valid(message))
        return false;
    PyErr_SetString(PyExc_TypeError, message.c_str());
    return true;
}

PyTypeObject make_handler_list() {
    PyTypeObject t = clr_wrapper_type("_korvex_runtime_probe.HandlerList", false,
                                      clr_checked_tp_new<handler_invalid>, handler_methods);
    t.tp_as_sequence = &handler_sequence;
    t.tp_as_mapping = &handler_mapping;
    t.tp_getset = handler_getset;
    t.tp_iter = bndPygn_bltp_01D28D09_iterable_iter;
    return t;
}

}  // namespace

PyTypeObject kxs_probe_handler_list = make_handler_list();

PyMethodDef kxs_probe_generic_methods[] = {
    {"generic_iter", generic_iter, METH_VARARGS, nullptr},
    {"string_element_entry", string_element_entry, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};
