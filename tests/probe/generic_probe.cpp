// The generic wrappers' part of the probe: the tp_iter provider of any
// element tag, and a collection type whose tables are the exported slot
// functions of the MessageHandler (01D28D09) ICollection and IList slot
// providers, as the generated collection classes of other modules take them.
#include <cstring>
#include <string>

#include "object/clr_object.h"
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
    {nullptr, nullptr, 0, nullptr},
};
