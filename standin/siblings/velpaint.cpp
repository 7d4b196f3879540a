// korvex.velpaint: drawing values PointF, RectangleF, SizeF and Color, and
// the capsules whose converters move them to and from their native records
// (velpaint_records.h).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sibling_common.h"
#include "velpaint_records.h"

using kxs_sibling::capsule_slot;
using kxs_sibling::method_fn;
using kxs_sibling::slot_fn;

namespace {

// Shortest text that reads back as the same float.
std::string float_text(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[48];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    std::string text(buffer);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// ---- float-field values: PointF, RectangleF, SizeF ------------------------

// One layout for the three: the record follows the header.
template <typename Record>
struct FloatValue {
    PyObject_HEAD Record record;
};

struct FloatKind {
    const char* name;           // "PointF"
    const char* const* fields;  // field names, in record order
    int count;
    PyTypeObject* type;
};

const char* const kPointFields[] = {"x", "y", nullptr};
const char* const kRectangleFields[] = {"x", "y", "width", "height", nullptr};
const char* const kSizeFields[] = {"width", "height", nullptr};

FloatKind g_point = {"PointF", kPointFields, 2, nullptr};
FloatKind g_rectangle = {"RectangleF", kRectangleFields, 4, nullptr};
FloatKind g_size = {"SizeF", kSizeFields, 2, nullptr};

static_assert(sizeof(KxsPointF) == 2 * sizeof(float), "PointF record");
static_assert(sizeof(KxsRectangleF) == 4 * sizeof(float), "RectangleF record");
static_assert(sizeof(KxsSizeF) == 2 * sizeof(float), "SizeF record");

FloatKind* kind_of(PyTypeObject* type) {
    if (type == g_point.type) return &g_point;
    if (type == g_rectangle.type) return &g_rectangle;
    if (type == g_size.type) return &g_size;
    return nullptr;
}

// The fields of a value of any of the three kinds: records are arrays of floats.
float* fields_of(PyObject* self) {
    return reinterpret_cast<float*>(&reinterpret_cast<FloatValue<KxsRectangleF>*>(self)->record);
}

PyObject* float_value_alloc(FloatKind& kind, const float* values) {
    PyObject* self = kind.type->tp_alloc(kind.type, 0);
    if (self == nullptr) return nullptr;
    std::memcpy(fields_of(self), values, sizeof(float) * kind.count);
    return self;
}

PyObject* float_value_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    FloatKind* kind = kind_of(type);
    double v[4] = {0, 0, 0, 0};
    const char* formats[] = {nullptr, nullptr, "|dd:", nullptr, "|dddd:"};
    std::string format = std::string(formats[kind->count]) + kind->name;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, format.c_str(), const_cast<char**>(kind->fields),
                                     &v[0], &v[1], &v[2], &v[3]))
        return nullptr;
    float values[4];
    for (int i = 0; i < 4; ++i) values[i] = static_cast<float>(v[i]);
    return float_value_alloc(*kind, values);
}

void float_value_dealloc(PyObject* self) { kxs_sibling::free_instance(self); }

PyObject* float_value_repr(PyObject* self) {
    const FloatKind* kind = kind_of(Py_TYPE(self));
    const float* values = fields_of(self);
    std::string text = std::string(kind->name) + "(";
    for (int i = 0; i < kind->count; ++i) {
        if (i > 0) text += ", ";
        text += std::string(kind->fields[i]) + "=" + float_text(values[i]);
    }
    text += ")";
    return PyUnicode_FromString(text.c_str());
}

PyObject* float_value_richcompare(PyObject* a, PyObject* b, int op) {
    if (Py_TYPE(a) != Py_TYPE(b) || (op != Py_EQ && op != Py_NE)) Py_RETURN_NOTIMPLEMENTED;
    const FloatKind* kind = kind_of(Py_TYPE(a));
    const float* x = fields_of(a);
    const float* y = fields_of(b);
    bool equal = true;
    for (int i = 0; i < kind->count; ++i) equal = equal && x[i] == y[i];
    return PyBool_FromLong(op == Py_EQ ? equal : !equal);
}

PyObject* float_field_get(PyObject* self, void* closure) {
    return PyFloat_FromDouble(fields_of(self)[reinterpret_cast<std::intptr_t>(closure)]);
}

int float_field_set(PyObject* self, PyObject* value, void* closure) {
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "cannot delete the attribute");
        return -1;
    }
    const double v = PyFloat_AsDouble(value);
    if (v == -1.0 && PyErr_Occurred()) return -1;
    fields_of(self)[reinterpret_cast<std::intptr_t>(closure)] = static_cast<float>(v);
    return 0;
}

#define KXS_FIELD(name, index) \
    { KXS_CSTR(name), float_field_get, float_field_set, nullptr, reinterpret_cast<void*>(index) }
#define KXS_GETSET_END \
    { nullptr, nullptr, nullptr, nullptr, nullptr }

PyGetSetDef point_getset[] = {KXS_FIELD("x", 0), KXS_FIELD("y", 1), KXS_GETSET_END};
PyGetSetDef rectangle_getset[] = {KXS_FIELD("x", 0), KXS_FIELD("y", 1), KXS_FIELD("width", 2),
                                  KXS_FIELD("height", 3), KXS_GETSET_END};
PyGetSetDef size_getset[] = {KXS_FIELD("width", 0), KXS_FIELD("height", 1), KXS_GETSET_END};

// clang-format off
#define KXS_FLOAT_SLOTS(getset, doc)                              \
    {{Py_tp_new, slot_fn(float_value_new)},                       \
     {Py_tp_dealloc, slot_fn(float_value_dealloc)},               \
     {Py_tp_repr, slot_fn(float_value_repr)},                     \
     {Py_tp_richcompare, slot_fn(float_value_richcompare)},       \
     {Py_tp_getset, getset},                                      \
     {Py_tp_doc, KXS_CSTR(doc)},                                  \
     {0, nullptr}}
// clang-format on

PyType_Slot point_slots[] = KXS_FLOAT_SLOTS(point_getset, "PointF(x=0.0, y=0.0)");
PyType_Slot rectangle_slots[] =
    KXS_FLOAT_SLOTS(rectangle_getset, "RectangleF(x=0.0, y=0.0, width=0.0, height=0.0)");
PyType_Slot size_slots[] = KXS_FLOAT_SLOTS(size_getset, "SizeF(width=0.0, height=0.0)");

PyType_Spec point_type_def = {"korvex.velpaint.PointF", sizeof(FloatValue<KxsPointF>), 0,
                              Py_TPFLAGS_DEFAULT, point_slots};
PyType_Spec rectangle_type_def = {"korvex.velpaint.RectangleF", sizeof(FloatValue<KxsRectangleF>),
                                  0, Py_TPFLAGS_DEFAULT, rectangle_slots};
PyType_Spec size_type_def = {"korvex.velpaint.SizeF", sizeof(FloatValue<KxsSizeF>), 0,
                             Py_TPFLAGS_DEFAULT, size_slots};

int float_convert(FloatKind& kind, PyObject* obj, void* out) {
    if (Py_TYPE(obj) != kind.type) {
        PyErr_Format(PyExc_TypeError, "can't build %s from '%s'", kind.name, Py_TYPE(obj)->tp_name);
        return 0;
    }
    std::memcpy(out, fields_of(obj), sizeof(float) * kind.count);
    return 1;
}

PyObject* float_to_py(FloatKind& kind, const void* record) {
    if (record == nullptr) {
        PyErr_BadInternalCall();
        return nullptr;
    }
    float values[4];
    std::memcpy(values, record, sizeof(float) * kind.count);
    return float_value_alloc(kind, values);
}

int point_conv(PyObject* obj, void* out) { return float_convert(g_point, obj, out); }
PyObject* point_to_py(void* record) { return float_to_py(g_point, record); }
int rectangle_conv(PyObject* obj, void* out) { return float_convert(g_rectangle, obj, out); }
PyObject* rectangle_to_py(void* record) { return float_to_py(g_rectangle, record); }
int size_conv(PyObject* obj, void* out) { return float_convert(g_size, obj, out); }

// ---- Color ----------------------------------------------------------------

struct ColorObject {
    PyObject_HEAD KxsColor record;
};

PyTypeObject* g_color_type = nullptr;

PyObject* color_alloc(std::uint32_t argb) {
    PyObject* self = g_color_type->tp_alloc(g_color_type, 0);
    if (self != nullptr) reinterpret_cast<ColorObject*>(self)->record.argb = argb;
    return self;
}

std::uint32_t argb_of(PyObject* self) { return reinterpret_cast<ColorObject*>(self)->record.argb; }

PyObject* color_new(PyTypeObject*, PyObject* args, PyObject* kwargs) {
    static const char* names[] = {"a", "r", "g", "b", nullptr};
    int c[4];
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "iiii:Color", const_cast<char**>(names), &c[0],
                                     &c[1], &c[2], &c[3]))
        return nullptr;
    std::uint32_t argb = 0;
    for (int i = 0; i < 4; ++i) {
        if (c[i] < 0 || c[i] > 255) {
            PyErr_Format(PyExc_ValueError, "Color component '%s' must be between 0 and 255, not %d",
                         names[i], c[i]);
            return nullptr;
        }
        argb = (argb << 8) | static_cast<std::uint32_t>(c[i]);
    }
    return color_alloc(argb);
}

void color_dealloc(PyObject* self) { kxs_sibling::free_instance(self); }

PyObject* color_repr(PyObject* self) {
    const std::uint32_t v = argb_of(self);
    return PyUnicode_FromFormat("Color(a=%u, r=%u, g=%u, b=%u)", (v >> 24) & 0xFFu,
                                (v >> 16) & 0xFFu, (v >> 8) & 0xFFu, v & 0xFFu);
}

PyObject* color_richcompare(PyObject* a, PyObject* b, int op) {
    if (Py_TYPE(a) != g_color_type || Py_TYPE(b) != g_color_type || (op != Py_EQ && op != Py_NE))
        Py_RETURN_NOTIMPLEMENTED;
    const bool equal = argb_of(a) == argb_of(b);
    return PyBool_FromLong(op == Py_EQ ? equal : !equal);
}

Py_hash_t color_hash(PyObject* self) {
    const auto h = static_cast<Py_hash_t>(argb_of(self));
    return h == -1 ? -2 : h;
}

PyObject* color_component(PyObject* self, void* closure) {
    const auto shift = static_cast<unsigned>(reinterpret_cast<std::intptr_t>(closure));
    return PyLong_FromUnsignedLong((argb_of(self) >> shift) & 0xFFu);
}

PyObject* color_to_argb(PyObject* self, PyObject*) {
    return PyLong_FromUnsignedLong(argb_of(self));
}

// Color.from_argb(value): 0..0xFFFFFFFF, or a negative signed 32-bit value.
PyObject* color_from_argb(PyObject*, PyObject* arg) {
    const long long value = PyLong_AsLongLong(arg);
    if (value == -1 && PyErr_Occurred()) return nullptr;
    if (value < INT32_MIN || value > static_cast<long long>(UINT32_MAX)) {
        PyErr_SetString(PyExc_OverflowError, "ARGB value out of the 32-bit range");
        return nullptr;
    }
    return color_alloc(static_cast<std::uint32_t>(value));
}

PyGetSetDef color_getset[] = {
    {KXS_CSTR("a"), color_component, nullptr, nullptr, reinterpret_cast<void*>(24)},
    {KXS_CSTR("r"), color_component, nullptr, nullptr, reinterpret_cast<void*>(16)},
    {KXS_CSTR("g"), color_component, nullptr, nullptr, reinterpret_cast<void*>(8)},
    {KXS_CSTR("b"), color_component, nullptr, nullptr, reinterpret_cast<void*>(0)},
    KXS_GETSET_END,
};

PyMethodDef color_methods[] = {
    {"to_argb", method_fn(color_to_argb), METH_NOARGS,
     "The packed 0xAARRGGBB value, as an unsigned int."},
    {"from_argb", method_fn(color_from_argb), METH_O | METH_CLASS,
     "Color from a packed 0xAARRGGBB value."},
    {nullptr, nullptr, 0, nullptr},
};

PyType_Slot color_slots[] = {
    {Py_tp_new, slot_fn(color_new)},
    {Py_tp_dealloc, slot_fn(color_dealloc)},
    {Py_tp_repr, slot_fn(color_repr)},
    {Py_tp_richcompare, slot_fn(color_richcompare)},
    {Py_tp_hash, slot_fn(color_hash)},
    {Py_tp_getset, color_getset},
    {Py_tp_methods, color_methods},
    {Py_tp_doc, const_cast<char*>("Color(a, r, g, b): components 0..255")},
    {0, nullptr},
};

PyType_Spec color_type_def = {"korvex.velpaint.Color", sizeof(ColorObject), 0, Py_TPFLAGS_DEFAULT,
                              color_slots};

int color_conv(PyObject* obj, void* out) {
    if (Py_TYPE(obj) != g_color_type) {
        PyErr_Format(PyExc_TypeError, "can't build Color from '%s'", Py_TYPE(obj)->tp_name);
        return 0;
    }
    static_cast<KxsColor*>(out)->argb = argb_of(obj);
    return 1;
}

PyObject* color_to_py(void* record) {
    if (record == nullptr) {
        PyErr_BadInternalCall();
        return nullptr;
    }
    return color_alloc(static_cast<const KxsColor*>(record)->argb);
}

// ---- capsules and module --------------------------------------------------

void* g_point_table[] = {capsule_slot<KxsRecordConverter>(point_conv),
                         capsule_slot<KxsRecordToPy>(point_to_py)};
void* g_rectangle_table[] = {capsule_slot<KxsRecordConverter>(rectangle_conv),
                             capsule_slot<KxsRecordToPy>(rectangle_to_py)};
void* g_color_table[] = {capsule_slot<KxsRecordConverter>(color_conv),
                         capsule_slot<KxsRecordToPy>(color_to_py)};
void* g_size_table[] = {capsule_slot<KxsRecordConverter>(size_conv)};

PyModuleDef velpaint_def = {
    PyModuleDef_HEAD_INIT,
    "korvex.velpaint",
    "Drawing values (stand-in).",
    -1,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

bool make_types() {
    struct {
        PyType_Spec* def;
        PyTypeObject** slot;
    } types[] = {
        {&point_type_def, &g_point.type},
        {&rectangle_type_def, &g_rectangle.type},
        {&size_type_def, &g_size.type},
        {&color_type_def, &g_color_type},
    };
    for (auto& t : types) {
        if (*t.slot != nullptr) continue;
        *t.slot = kxs_sibling::make_type(t.def, true);
        if (*t.slot == nullptr) return false;
    }
    return true;
}

}  // namespace

// A new PointF, for the stand-in runtime's .NET side, which writes points
// back into Python lists as a real runtime's drawing values do.
KXS_SIBLING_INIT kxs_velpaint_new_pointf(float x, float y) {
    KxsPointF record{x, y};
    return point_to_py(&record);
}

KXS_SIBLING_INIT PyInit_velpaint(void) {
    const kxs_sibling::Faults faults = kxs_sibling::read_faults("velpaint");
    PyObject* module = kxs_sibling::start_module(&velpaint_def, "velpaint", faults);
    if (module == nullptr) return nullptr;
    const bool ok =
        make_types() && kxs_sibling::add_type(module, "PointF", g_point.type) == 0 &&
        kxs_sibling::add_type(module, "RectangleF", g_rectangle.type) == 0 &&
        kxs_sibling::add_type(module, "SizeF", g_size.type) == 0 &&
        kxs_sibling::add_type(module, "Color", g_color_type) == 0 &&
        kxs_sibling::add_capsule(module, faults, "korvex.velpaint._C_APITV1_PointF",
                                 "_C_APITV1_PointF", "PointF", g_point_table) == 0 &&
        kxs_sibling::add_capsule(module, faults, "korvex.velpaint._C_APITV1_RectangleF",
                                 "_C_APITV1_RectangleF", "RectangleF", g_rectangle_table) == 0 &&
        kxs_sibling::add_capsule(module, faults, "korvex.velpaint._C_APITV1_Color",
                                 "_C_APITV1_Color", "Color", g_color_table) == 0 &&
        kxs_sibling::add_capsule(module, faults, "korvex.velpaint._C_APITV1_SizeF",
                                 "_C_APITV1_SizeF", "SizeF", g_size_table) == 0;
    if (!ok) {
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
