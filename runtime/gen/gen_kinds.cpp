// The parameter kinds of generated members: their cells and the quick
// prechecks that let overload resolution refuse an argument without raising.
#include "gen/gen_kinds.h"

#include <cstddef>
#include <new>
#include <type_traits>

#include "gen/gen_enum.h"
#include "marshal/string_marshal.h"
#include "gen/generic_arg.h"
#include "object/markers.h"
#include "object/sibling_converters.h"
#include "support/messages.h"
#include "wrappers/stream_wrapper.h"

namespace korvex::gen {
namespace {

void reset_string(void* cell) { *static_cast<PyStringArg*>(cell) = {-1, 0, nullptr}; }
void reset_variant(void* cell) { *static_cast<VariantArg*>(cell) = {0, nullptr}; }
void reset_interim(void* cell) { new (cell) PyInterimArgBuilder(); }
// What the builder's destructor releases, for a cell that lives in a frame;
// the cell stays empty, so a second release does nothing.
void release_interim(void* cell) { Py_CLEAR(static_cast<PyInterimArgBuilder*>(cell)->interim); }
void reset_bytes(void* cell) { static_cast<BytesCell*>(cell)->info = {0, -1, nullptr}; }
void release_bytes(void* cell) {
    BytesCell* c = static_cast<BytesCell*>(cell);
    if (c->info.owns_buffer != 0) PyBuffer_Release(&c->view);
    c->info.owns_buffer = 0;
}
template <typename Record>
void reset_record(void* cell) { *static_cast<Record*>(cell) = Record{}; }
void reset_generic(void* cell) { *static_cast<PyGenericArg*>(cell) = {{0, nullptr}, nullptr}; }
// A generic converter may keep a temporary object for the call.
void release_generic(void* cell) {
    PyGenericArg* arg = static_cast<PyGenericArg*>(cell);
    Py_CLEAR(arg->keep);
}

void reset_byref(void* cell) {
    *static_cast<ByRefObject*>(cell) = {{{nullptr, nullptr, nullptr}, nullptr}, {0, nullptr}, nullptr};
}
// The item the call was lent, and the object .NET handed out, when it was
// not handed over.
void release_byref(void* cell) {
    auto* c = static_cast<ByRefObject*>(cell);
    release_byref_item(&c->ref);
    Py_CLEAR(c->out);
}
int finish_byref(void* cell) {
    auto* c = static_cast<ByRefObject*>(cell);
    PyObject* out = c->out;
    c->out = nullptr;
    if (out == nullptr) {
        // A null out value is stored as None: null never reaches the list.
        Py_INCREF(Py_None);
        out = Py_None;
    }
    return fn_push_parbyref_outvalue(c->ref.ref.list, out);
}
bool is_list(PyObject* o, const void*) { return PyList_CheckExact(o); }

bool none_or_str(PyObject* o, const void*) { return o == Py_None || PyUnicode_Check(o); }
bool is_str(PyObject* o, const void*) { return PyUnicode_Check(o); }
bool is_bool(PyObject* o, const void*) { return PyBool_Check(o); }
bool is_int(PyObject* o, const void*) { return PyLong_Check(o) && !PyBool_Check(o); }
bool is_float(PyObject* o, const void*) { return PyFloat_Check(o); }

// The wrapped kinds refuse quietly (ArgKind::quiet), so their quick tests
// only turn away what certainly carries no marker (numbers, strings,
// containers), without the dictionary lookup that the rule itself makes.
// No wrapper type can also derive from a kind that carries no marker (their
// layouts conflict), so the own type and its subtypes pass here too.
bool class_precheck(PyObject* o, const void*) {
    return o == Py_None || can_carry_markers(Py_TYPE(o));
}

bool interface_precheck(PyObject* o, const void*) {
    return o == Py_None || can_carry_markers(Py_TYPE(o));
}

bool value_precheck(PyObject* o, const void*) { return can_carry_markers(Py_TYPE(o)); }

// The generic kinds and streams ask .NET about wrappers in converters of
// their own, which take the answers of the call here.
int quiet_generic_arg(PyObject* o, void* cell, const void* data, AssignableAnswers& answers) {
    const GenericRule& rule = *static_cast<const GenericRule*>(data);
    return rule.quiet(o, static_cast<PyGenericArg*>(cell), rule.argument, answers);
}

int quiet_filled_arg(PyObject* o, void* cell, const void* data, AssignableAnswers& answers) {
    return writable_destination(o) ? quiet_generic_arg(o, cell, data, answers) : -1;
}

PyObject* generic_refusal(PyObject* o, const void* data) {
    const GenericRule& rule = *static_cast<const GenericRule*>(data);
    return rule.refusal(o, rule.argument);
}

int quiet_stream_arg(PyObject* o, void* cell, const void*, AssignableAnswers& answers) {
    return quiet_stream(o, static_cast<VariantArg*>(cell), answers);
}

PyObject* stream_refusal_text(PyObject* o, const void*) { return stream_refusal(o); }

bool enum_precheck(PyObject* o, const void* data) {
    PyObject* cls = *static_cast<const EnumSpec*>(data)->class_ref;
    return cls != nullptr && PyObject_TypeCheck(o, reinterpret_cast<PyTypeObject*>(cls));
}

}  // namespace

bool writable_destination(PyObject* object) {
    int form = 0;  // a reference or a value wrapper: either takes what .NET writes
    if (object == Py_None || PyList_Check(object) || fn_is_instance_has_host_markattr(object, &form))
        return true;
    if (PyErr_Occurred()) return false;  // the marker look-up was interrupted
    PyErr_Format(PyExc_TypeError, msg::kCantBuildValue, "Array", Py_TYPE(object)->tp_name);
    return false;
}

int bytes_arg(PyObject* object, void* cell) {
    BytesCell* c = static_cast<BytesCell*>(cell);
    if (fn_conv_py_bytes_to_clr_bytes_value(object, &c->view, &c->info)) return 1;
    // A view taken before the refusal is released here: a refused cell is
    // never released by the frame.
    release_bytes(cell);
    return 0;
}

int type_arg(PyObject* object, void* cell) {
    reset_interim(cell);
    if (call_sibling_arg<&bndPyl_convcaps_py_to_clr_C08ECFAB_Type>(object, cell) == 1) return 1;
    // What the converter kept before refusing: a refused cell is never
    // released by the frame.
    release_interim(cell);
    return 0;
}

int byref_object_arg(PyObject* object, ByRefObject* cell) {
    cell->ref.ref.converter = as_converter<&fn_conv_py_variant_to_clr_variant>;
    cell->ref.ref.context = &cell->input;
    return held_byref_arg(object, &cell->ref);
}

const ArgKind kString = {cell_size<PyStringArg>(), 0, reset_string, nullptr, none_or_str};
const ArgKind kBoolean = {cell_size<bool>(), 0, nullptr, nullptr, is_bool};
const ArgKind kSByte = {cell_size<std::int8_t>(), 0, nullptr, nullptr, is_int};
const ArgKind kByte = {cell_size<std::uint8_t>(), 0, nullptr, nullptr, is_int};
const ArgKind kInt16 = {cell_size<std::int16_t>(), 0, nullptr, nullptr, is_int};
const ArgKind kUInt16 = {cell_size<std::uint16_t>(), 0, nullptr, nullptr, is_int};
const ArgKind kInt32 = {cell_size<std::int32_t>(), 0, nullptr, nullptr, is_int};
const ArgKind kUInt32 = {cell_size<std::uint32_t>(), 0, nullptr, nullptr, is_int};
const ArgKind kInt64 = {cell_size<std::int64_t>(), 0, nullptr, nullptr, is_int};
const ArgKind kUInt64 = {cell_size<std::uint64_t>(), 0, nullptr, nullptr, is_int};
const ArgKind kSingle = {cell_size<float>(), 0, nullptr, nullptr, is_float};
const ArgKind kDouble = {cell_size<double>(), 0, nullptr, nullptr, is_float};
const ArgKind kChar = {cell_size<char16_t>(), 0, nullptr, nullptr, is_str};
const ArgKind kObject = {cell_size<VariantArg>(), 0, reset_variant, nullptr, nullptr};
static_assert(std::is_standard_layout_v<PyInterimArgBuilder>, "the Type cell has a fixed layout");
const ArgKind kType = {cell_size<PyInterimArgBuilder>(), offsetof(PyInterimArgBuilder, value),
                       reset_interim, release_interim, nullptr};
const ArgKind kDateTime = {cell_size<std::int64_t>(), 0, nullptr, nullptr, nullptr};
const ArgKind kTimeSpan = {cell_size<std::int64_t>(), 0, nullptr, nullptr, nullptr};
const ArgKind kColor = {cell_size<ShlColorObject>(), 0, reset_record<ShlColorObject>, nullptr,
                        nullptr};
const ArgKind kPointF = {cell_size<ShlPointFObject>(), 0, reset_record<ShlPointFObject>, nullptr,
                         nullptr};
const ArgKind kRectangleF = {cell_size<ShlRectangleFObject>(), 0, reset_record<ShlRectangleFObject>,
                             nullptr, nullptr};
static_assert(offsetof(BytesCell, info) == 0, "the entry point gets the record at the cell's start");
const ArgKind kBytes = {cell_size<BytesCell>(), 0, reset_bytes, release_bytes, nullptr};
const ArgKind kSizeF = {cell_size<ShlSizeFObject>(), 0, reset_record<ShlSizeFObject>, nullptr,
                        nullptr};
const ArgKind kClassArg = {cell_size<void*>(), 0, nullptr, nullptr, class_precheck, nullptr, quiet_class_arg,
                           wrapped_refusal};
const ArgKind kInterfaceArg = {cell_size<VariantArg>(), 0, nullptr, nullptr, interface_precheck, nullptr,
                               quiet_interface_arg, wrapped_refusal};
const ArgKind kValueArg = {cell_size<VariantArg>(), 0, nullptr, nullptr, value_precheck, nullptr,
                           quiet_value_arg, wrapped_refusal};
const ArgKind kEnumArg = {cell_size<std::int32_t>(), 0, nullptr, nullptr, enum_precheck};
const ArgKind kGenericArg = {cell_size<PyGenericArg>(), 0, reset_generic, release_generic, nullptr,
                             nullptr, quiet_generic_arg, generic_refusal};
const ArgKind kFilledGenericArg = {cell_size<PyGenericArg>(), 0, reset_generic, release_generic,
                                   nullptr, nullptr, quiet_filled_arg, generic_refusal};
const ArgKind kStreamArg = {cell_size<VariantArg>(), 0, reset_variant, nullptr, nullptr, nullptr,
                            quiet_stream_arg, stream_refusal_text};
const ArgKind kByRefObject = {cell_size<ByRefObject>(), 0, reset_byref, release_byref, is_list,
                              finish_byref};

}  // namespace korvex::gen
