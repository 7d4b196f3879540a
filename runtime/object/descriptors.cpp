#include "object/descriptors.h"

#include <cstddef>
#include <cstdint>

#include "support/messages.h"
#include "support/py_ref.h"

using korvex::PyRef;

namespace {

struct FieldDescr {
    PyObject_HEAD
    PyTypeObject* owner;
    PyGetSetDef* record;
};

// Instance and static method descriptors.
struct MethodDescr {
    PyObject_HEAD
    PyTypeObject* owner;
    PyMethodDef* record;
    PyObject* method;  // the prebuilt method object (static descriptors)
};

// Mixed method descriptors.
struct MixMethodDescr {
    PyObject_HEAD
    PyTypeObject* owner;
    PyObject* method;     // the prebuilt method object, for access through the class
    PyMethodDef* record;  // called through an instance
};

struct MethodObject;
using CallFn = PyObject* (*)(MethodObject* self, PyObject* args, PyObject* kwargs);

struct MethodObject {
    PyObject_HEAD
    PyMethodDef* record;
    PyObject* bound;  // null when unbound or static
    PyObject* weakrefs;
    PyTypeObject* owner;
    CallFn call;
};

PyObject* doc_of(const char* doc) {
    if (doc == nullptr || doc[0] == '\0') Py_RETURN_NONE;
    return PyUnicode_FromString(doc);
}

// The class argument of a descriptor get; with none given, the instance's type.
PyObject* class_argument(PyObject* instance, PyObject* cls) {
    if (cls == nullptr && instance != nullptr) cls = reinterpret_cast<PyObject*>(Py_TYPE(instance));
    return cls;
}

bool check_type_argument(const char* name, PyObject* cls) {
    if (cls != nullptr && PyType_Check(cls)) return true;
    PyErr_Format(PyExc_TypeError, korvex::msg::kDescrNeedsType, name,
                 cls != nullptr ? Py_TYPE(cls)->tp_name : "NULL");
    return false;
}

bool check_applies(const char* name, PyTypeObject* owner, PyObject* instance) {
    if (PyObject_TypeCheck(instance, owner)) return true;
    PyErr_Format(PyExc_TypeError, korvex::msg::kDescrDoesNotApply, name, owner->tp_name,
                 Py_TYPE(instance)->tp_name);
    return false;
}

bool ensure_ready(PyTypeObject* type) {
    return PyType_HasFeature(type, Py_TPFLAGS_READY) || PyType_Ready(type) == 0;
}

// Pointer hash: rotated right by 4 bits; -1 becomes -2.
Py_hash_t pointer_hash(const void* pointer) {
    const auto bits = reinterpret_cast<std::uintptr_t>(pointer);
    const std::uintptr_t rotated = (bits >> 4) | (bits << (8 * sizeof(bits) - 4));
    const auto hash = static_cast<Py_hash_t>(rotated);
    return hash == -1 ? -2 : hash;
}

// Field descriptor

void field_dealloc(PyObject* self) {
    PyObject_GC_UnTrack(self);
    Py_CLEAR(reinterpret_cast<FieldDescr*>(self)->owner);
    PyObject_GC_Del(self);
}

int field_traverse(PyObject* self, visitproc visit, void* arg) {
    Py_VISIT(reinterpret_cast<FieldDescr*>(self)->owner);
    return 0;
}

PyObject* field_repr(PyObject* self) {
    auto* d = reinterpret_cast<FieldDescr*>(self);
    return PyUnicode_FromFormat(korvex::msg::kAttributeRepr, d->record->name, d->owner->tp_name);
}

PyObject* field_get(PyObject* self, PyObject* instance, PyObject* cls) {
    auto* d = reinterpret_cast<FieldDescr*>(self);
    if (!check_type_argument(d->record->name, class_argument(instance, cls))) return nullptr;
    return d->record->get(nullptr, d->record->closure);
}

PyObject* field_doc(PyObject* self, void*) {
    return doc_of(reinterpret_cast<FieldDescr*>(self)->record->doc);
}

// Method descriptors (D: MethodDescr or MixMethodDescr)

template <typename D>
void method_descr_dealloc(PyObject* self) {
    PyObject_GC_UnTrack(self);
    auto* d = reinterpret_cast<D*>(self);
    Py_CLEAR(d->owner);
    Py_CLEAR(d->method);
    PyObject_GC_Del(self);
}

template <typename D>
int method_descr_traverse(PyObject* self, visitproc visit, void* arg) {
    auto* d = reinterpret_cast<D*>(self);
    Py_VISIT(d->owner);
    Py_VISIT(d->method);
    return 0;
}

template <typename D>
PyObject* method_descr_repr(PyObject* self) {
    auto* d = reinterpret_cast<D*>(self);
    return PyUnicode_FromFormat(korvex::msg::kMethodRepr, d->record->ml_name, d->owner->tp_name);
}

template <typename D>
PyObject* method_descr_doc(PyObject* self, void*) {
    return doc_of(reinterpret_cast<D*>(self)->record->ml_doc);
}

PyObject* static_get(PyObject* self, PyObject* instance, PyObject* cls) {
    auto* d = reinterpret_cast<MethodDescr*>(self);
    if (!check_type_argument(d->record->ml_name, class_argument(instance, cls))) return nullptr;
    Py_INCREF(d->method);
    return d->method;
}

PyObject* instance_get(PyObject* self, PyObject* instance, PyObject* cls) {
    auto* d = reinterpret_cast<MethodDescr*>(self);
    if (instance != nullptr && instance != Py_None) {
        if (!check_applies(d->record->ml_name, d->owner, instance)) return nullptr;
        return PyShCMethod_New(d->owner, d->record, instance);
    }
    if (!check_type_argument(d->record->ml_name, cls)) return nullptr;
    return PyShCMethod_New(d->owner, d->record, nullptr);
}

// Mixed descriptor

PyObject* mix_get(PyObject* self, PyObject* instance, PyObject* cls) {
    auto* d = reinterpret_cast<MixMethodDescr*>(self);
    if (instance != nullptr && instance != Py_None) {
        if (!check_applies(d->record->ml_name, d->owner, instance)) return nullptr;
        return PyShCMethod_New(d->owner, d->record, instance);
    }
    if (!check_type_argument(d->record->ml_name, cls)) return nullptr;
    Py_INCREF(d->method);
    return d->method;
}

// Method objects and their call variants

Py_ssize_t keyword_count(PyObject* kwargs) {
    return kwargs != nullptr && PyDict_Check(kwargs) ? PyDict_Size(kwargs) : 0;
}

PyObject* no_keywords(const MethodObject* m) {
    PyErr_Format(PyExc_TypeError, korvex::msg::kTakesNoKeywords, m->record->ml_name);
    return nullptr;
}

PyObject* call_bound_noargs(MethodObject* m, PyObject* args, PyObject* kwargs) {
    const Py_ssize_t n = PyTuple_GET_SIZE(args);
    if (n != 0) return PyErr_Format(PyExc_TypeError, korvex::msg::kTakesNoArguments, m->record->ml_name, n);
    if (keyword_count(kwargs) != 0) return no_keywords(m);
    return m->record->ml_meth(m->bound, args);
}

PyObject* call_bound_one(MethodObject* m, PyObject* args, PyObject* kwargs) {
    const Py_ssize_t n = PyTuple_GET_SIZE(args);
    if (n != 1) return PyErr_Format(PyExc_TypeError, korvex::msg::kTakesOneArgument, m->record->ml_name, n);
    if (keyword_count(kwargs) != 0) return no_keywords(m);
    return m->record->ml_meth(m->bound, PyTuple_GET_ITEM(args, 0));
}

// The positional-and-keyword form makes no check of its own: the keyword
// dictionary reaches a function that takes one, and a function without the
// keywords flag takes the positional arguments alone (it has no parameter for
// the dictionary).
PyObject* call_with(const MethodObject* m, PyObject* self, PyObject* args, PyObject* kwargs) {
    if (m->record->ml_flags & METH_KEYWORDS)
        return reinterpret_cast<PyCFunctionWithKeywords>(
            reinterpret_cast<void (*)(void)>(m->record->ml_meth))(self, args, kwargs);
    return m->record->ml_meth(self, args);
}

PyObject* call_bound_varargs(MethodObject* m, PyObject* args, PyObject* kwargs) {
    return call_with(m, m->bound, args, kwargs);
}

// The first argument of an unbound call: present and of the owner type.
PyObject* unbound_self(const MethodObject* m, PyObject* args) {
    if (PyTuple_GET_SIZE(args) < 1) {
        PyErr_Format(PyExc_TypeError, korvex::msg::kUnboundNeedsSelf, m->record->ml_name);
        return nullptr;
    }
    PyObject* self = PyTuple_GET_ITEM(args, 0);
    return check_applies(m->record->ml_name, m->owner, self) ? self : nullptr;
}

PyObject* call_unbound_noargs(MethodObject* m, PyObject* args, PyObject* kwargs) {
    PyObject* self = unbound_self(m, args);
    if (self == nullptr) return nullptr;
    const Py_ssize_t n = PyTuple_GET_SIZE(args);
    if (n != 1) return PyErr_Format(PyExc_TypeError, korvex::msg::kTakesNoArguments, m->record->ml_name, n - 1);
    if (keyword_count(kwargs) != 0) return no_keywords(m);
    return m->record->ml_meth(self, nullptr);
}

PyObject* call_unbound_one(MethodObject* m, PyObject* args, PyObject* kwargs) {
    PyObject* self = unbound_self(m, args);
    if (self == nullptr) return nullptr;
    const Py_ssize_t n = PyTuple_GET_SIZE(args);
    if (n != 2) return PyErr_Format(PyExc_TypeError, korvex::msg::kTakesOneArgument, m->record->ml_name, n - 1);
    if (keyword_count(kwargs) != 0) return no_keywords(m);
    return m->record->ml_meth(self, PyTuple_GET_ITEM(args, 1));
}

PyObject* call_unbound_varargs(MethodObject* m, PyObject* args, PyObject* kwargs) {
    PyObject* self = unbound_self(m, args);
    if (self == nullptr) return nullptr;
    PyRef rest(PyTuple_GetSlice(args, 1, PyTuple_GET_SIZE(args)));
    if (!rest) return nullptr;
    return call_with(m, self, rest.get(), kwargs);
}

PyObject* method_call(PyObject* self, PyObject* args, PyObject* kwargs) {
    auto* m = reinterpret_cast<MethodObject*>(self);
    return m->call(m, args, kwargs);
}

void method_dealloc(PyObject* self) {
    PyObject_GC_UnTrack(self);
    auto* m = reinterpret_cast<MethodObject*>(self);
    if (m->weakrefs != nullptr) PyObject_ClearWeakRefs(self);
    Py_CLEAR(m->owner);
    Py_CLEAR(m->bound);
    PyObject_GC_Del(self);
}

int method_traverse(PyObject* self, visitproc visit, void* arg) {
    auto* m = reinterpret_cast<MethodObject*>(self);
    Py_VISIT(m->owner);
    Py_VISIT(m->bound);
    return 0;
}

PyObject* method_repr(PyObject* self) {
    auto* m = reinterpret_cast<MethodObject*>(self);
    if (m->bound == nullptr)
        return PyUnicode_FromFormat(korvex::msg::kMethodObjectUnboundRepr, m->record->ml_name,
                                    m->owner->tp_name);
    return PyUnicode_FromFormat(korvex::msg::kMethodObjectRepr, m->record->ml_name,
                                Py_TYPE(m->bound)->tp_name, m->bound);
}

Py_hash_t method_hash(PyObject* self) {
    auto* m = reinterpret_cast<MethodObject*>(self);
    const Py_hash_t hash = pointer_hash(m->bound) ^
                           pointer_hash(reinterpret_cast<const void*>(m->record->ml_meth));
    return hash == -1 ? -2 : hash;
}

PyObject* method_richcompare(PyObject* a, PyObject* b, int op) {
    if ((op != Py_EQ && op != Py_NE) || Py_TYPE(a) != &bndPye_tyds_MethodObject ||
        Py_TYPE(b) != &bndPye_tyds_MethodObject)
        Py_RETURN_NOTIMPLEMENTED;
    auto* x = reinterpret_cast<MethodObject*>(a);
    auto* y = reinterpret_cast<MethodObject*>(b);
    const bool equal = x->bound == y->bound && x->record->ml_meth == y->record->ml_meth;
    return PyBool_FromLong(equal == (op == Py_EQ));
}

PyObject* method_doc(PyObject* self, void*) {
    return doc_of(reinterpret_cast<MethodObject*>(self)->record->ml_doc);
}

PyGetSetDef field_getset[] = {{const_cast<char*>("__doc__"), field_doc, nullptr, nullptr, nullptr},
                              {nullptr, nullptr, nullptr, nullptr, nullptr}};
PyGetSetDef method_descr_getset[] = {
    {const_cast<char*>("__doc__"), method_descr_doc<MethodDescr>, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr}};
PyGetSetDef mix_descr_getset[] = {
    {const_cast<char*>("__doc__"), method_descr_doc<MixMethodDescr>, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr}};
PyGetSetDef method_getset[] = {{const_cast<char*>("__doc__"), method_doc, nullptr, nullptr, nullptr},
                               {nullptr, nullptr, nullptr, nullptr, nullptr}};

PyTypeObject make_type(const char* name, Py_ssize_t size, destructor dealloc, traverseproc traverse,
                       reprfunc repr, PyGetSetDef* getset, descrgetfunc get) {
    PyTypeObject type = korvex::compat::blank_type();
    type.tp_name = name;
    type.tp_basicsize = size;
    type.tp_dealloc = dealloc;
    type.tp_repr = repr;
    type.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC;
    type.tp_traverse = traverse;
    type.tp_getset = getset;
    type.tp_descr_get = get;
    return type;
}

template <typename T>
T* new_gc_object(PyTypeObject* type) {
    if (!ensure_ready(type)) return nullptr;
    return PyObject_GC_New(T, type);
}

}  // namespace

PyTypeObject bndPye_tyds_FieldDescr =
    make_type("korvex.html._FieldDescrType", sizeof(FieldDescr), field_dealloc, field_traverse,
              field_repr, field_getset, field_get);
PyTypeObject bndPye_tyds_InstanceMethodDescr =
    make_type("korvex.html._InstanceMethodDescrType", sizeof(MethodDescr),
              method_descr_dealloc<MethodDescr>, method_descr_traverse<MethodDescr>,
              method_descr_repr<MethodDescr>, method_descr_getset, instance_get);
PyTypeObject bndPye_tyds_StaticMethodDescr =
    make_type("korvex.html._StaticMethodDescrType", sizeof(MethodDescr),
              method_descr_dealloc<MethodDescr>, method_descr_traverse<MethodDescr>,
              method_descr_repr<MethodDescr>, method_descr_getset, static_get);
PyTypeObject bndPye_tyds_MixMethodDescr =
    make_type("korvex.html._MixMethodDescrType", sizeof(MixMethodDescr),
              method_descr_dealloc<MixMethodDescr>, method_descr_traverse<MixMethodDescr>,
              method_descr_repr<MixMethodDescr>, mix_descr_getset, mix_get);
PyTypeObject bndPye_tyds_MethodObject = [] {
    PyTypeObject type = make_type("korvex.html._MethodObjectType", sizeof(MethodObject),
                                  method_dealloc, method_traverse, method_repr, method_getset,
                                  nullptr);
    type.tp_call = method_call;
    type.tp_hash = method_hash;
    type.tp_richcompare = method_richcompare;
    type.tp_weaklistoffset = offsetof(MethodObject, weakrefs);
    return type;
}();

PyObject* PyShDescr_NewStaticField(PyTypeObject* owner, PyGetSetDef* record) {
    auto* d = new_gc_object<FieldDescr>(&bndPye_tyds_FieldDescr);
    if (d == nullptr) return nullptr;
    Py_INCREF(owner);
    d->owner = owner;
    d->record = record;
    PyObject_GC_Track(d);
    return reinterpret_cast<PyObject*>(d);
}

PyObject* PyShDescr_NewInstanceMethod(PyTypeObject* owner, PyMethodDef* record) {
    auto* d = new_gc_object<MethodDescr>(&bndPye_tyds_InstanceMethodDescr);
    if (d == nullptr) return nullptr;
    Py_INCREF(owner);
    d->owner = owner;
    d->record = record;
    d->method = nullptr;
    PyObject_GC_Track(d);
    return reinterpret_cast<PyObject*>(d);
}

PyObject* PyShDescr_NewStaticMethod(PyTypeObject* owner, PyMethodDef* record) {
    PyRef method(PyShCMethod_New(owner, record, nullptr));
    if (!method) return nullptr;
    auto* d = new_gc_object<MethodDescr>(&bndPye_tyds_StaticMethodDescr);
    if (d == nullptr) return nullptr;
    Py_INCREF(owner);
    d->owner = owner;
    d->record = record;
    d->method = method.release();
    PyObject_GC_Track(d);
    return reinterpret_cast<PyObject*>(d);
}

PyObject* PyShDescr_NewMixedMethod(PyTypeObject* owner, PyMethodDef* class_record,
                                   PyMethodDef* instance_record) {
    PyRef method(PyShCMethod_New(owner, class_record, nullptr));
    if (!method) return nullptr;
    auto* d = new_gc_object<MixMethodDescr>(&bndPye_tyds_MixMethodDescr);
    if (d == nullptr) return nullptr;
    Py_INCREF(owner);
    d->owner = owner;
    d->method = method.release();
    d->record = instance_record;
    PyObject_GC_Track(d);
    return reinterpret_cast<PyObject*>(d);
}

PyObject* PyShCMethod_New(PyTypeObject* owner, PyMethodDef* record, PyObject* bound) {
    auto* m = new_gc_object<MethodObject>(&bndPye_tyds_MethodObject);
    if (m == nullptr) return nullptr;
    const int flags = record->ml_flags;
    const bool as_bound = bound != nullptr || (flags & METH_STATIC) != 0;
    if (flags & METH_NOARGS)
        m->call = as_bound ? call_bound_noargs : call_unbound_noargs;
    else if (flags & METH_O)
        m->call = as_bound ? call_bound_one : call_unbound_one;
    else
        m->call = as_bound ? call_bound_varargs : call_unbound_varargs;
    m->record = record;
    Py_XINCREF(bound);
    m->bound = bound;
    m->weakrefs = nullptr;
    Py_INCREF(owner);
    m->owner = owner;
    PyObject_GC_Track(m);
    return reinterpret_cast<PyObject*>(m);
}
