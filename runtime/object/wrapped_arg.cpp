#include "object/wrapped_arg.h"

#include "object/clr_object.h"
#include "object/markers.h"
#include "support/errors.h"
#include "support/py_ref.h"

namespace korvex {

void AssignableAnswers::release() {
    for (int i = 0; i < count_; ++i) Py_DECREF(entries_[i].object);
    forget_interfaces();
    Py_XDECREF(marked_);
}

void AssignableAnswers::forget_interfaces() {
    const int listed = listed_;
    PyObject* interfaces = interfaces_;
    interfaces_ = nullptr;
    interfaces_known_ = false;
    listed_ = -1;
    for (int i = 0; i < listed; ++i) Py_DECREF(members_[i]);
    Py_XDECREF(interfaces);
}

int AssignableAnswers::mark(PyObject* object) {
    // Held from here on: the look-up may run Python code (a key's
    // comparison), and the type stays the one answered for.
    PyTypeObject* type = Py_TYPE(object);
    Py_INCREF(type);
    PyTypeObject* previous = marked_;
    marked_ = type;
    forget_interfaces();
    Py_XDECREF(previous);
    int kind = kHandleRefObject;
    kind_ = fn_is_instance_has_host_markattr(object, &kind) ? kind : -1;
    return kind_;
}

bool AssignableAnswers::lists_interface(PyObject* object, PyTypeObject* interface_type) {
    host_kind(object);
    if (!interfaces_known_) {
        // Owned: the converters that run between two overloads may run
        // Python code. The set is the marked type's, which the look-up
        // above answered for.
        interfaces_ = additional_ifcs_of(marked_);
        Py_XINCREF(interfaces_);
        interfaces_known_ = true;
        listed_ = -1;
    }
    if (interfaces_ == nullptr) return false;
    // From the second question of the call on, a small set's members are
    // listed once and compared by identity (as the set compares types).
    if (listed_ == -1) {
        listed_ = -2;
    } else if (listed_ == -2) {
        listed_ = -3;
        if (PyAnySet_CheckExact(interfaces_) && PySet_GET_SIZE(interfaces_) <= kListed) {
            PyRef iterator(PyObject_GetIter(interfaces_));
            if (!iterator) {
                if (!clear_unless_fatal()) return false;  // else the set answers instead
            } else {
                int count = 0;
                // Owned: Python code between two questions may change the
                // set, and a member it drops must not be freed while listed.
                while (PyObject* member = PyIter_Next(iterator.get())) {
                    if (count < kListed)
                        members_[count++] = member;
                    else
                        Py_DECREF(member);
                }
                if (!PyErr_Occurred()) {
                    listed_ = count;
                } else {
                    for (int i = 0; i < count; ++i) Py_DECREF(members_[i]);
                    if (!clear_unless_fatal()) return false;  // else the set answers instead
                }
            }
        }
    }
    if (listed_ < 0) return ifcs_contain(interfaces_, interface_type);
    for (int i = 0; i < listed_; ++i)
        if (members_[i] == reinterpret_cast<PyObject*>(interface_type)) return true;
    return false;
}

namespace {

int host_kind_of(PyObject* object, AssignableAnswers* answers) {
    if (answers != nullptr) return answers->host_kind(object);
    int kind = kHandleRefObject;
    return fn_is_instance_has_host_markattr(object, &kind) ? kind : -1;
}

}  // namespace

Wrapped convert_wrapped(const WrappedParam& param, PyObject* object, VariantArg* out,
                        AssignableAnswers* answers) {
    if (object == Py_None && param.shape != WrappedShape::kValue) {
        *out = {kHandleRefObject, nullptr};
        return Wrapped::kConverted;
    }
    if (param.type != nullptr) {
        const bool own = param.shape == WrappedShape::kClass
                             ? PyObject_TypeCheck(object, param.type) != 0
                             : Py_TYPE(object) == param.type;
        if (own) {
            *out = {param.shape == WrappedShape::kValue ? kHandleValueObject : kHandleRefObject,
                    clr_handle(object)};
            return Wrapped::kConverted;
        }
        int kind = kHandleRefObject;
        if (param.shape == WrappedShape::kInterface && fn_is_this_module_clr_instance(object, &kind) &&
            (answers != nullptr ? answers->lists_interface(object, param.type)
                                : fn_contains_additional_ifc_markattr(object, param.type))) {
            *out = {kind, clr_handle(object)};
            return Wrapped::kConverted;
        }
        if (PyErr_Occurred()) return Wrapped::kFailed;  // the interface look-up was interrupted
    }
    // Classes are asked with a reference handle, the other shapes with the
    // handle's kind.
    const int kind = host_kind_of(object, answers);
    if (kind < 0 && PyErr_Occurred()) return Wrapped::kFailed;  // the marker look-up was interrupted
    if (kind < 0 || (param.shape == WrappedShape::kClass && kind != kHandleRefObject))
        return Wrapped::kNotAWrapper;
    const VariantArg candidate{kind, clr_handle(object)};
    int status = answers != nullptr ? answers->find(object, param.proxy, param.is_assignable) : -1;
    if (status < 0) {
        if (param.invalidate()) return Wrapped::kFailed;
        status = param.shape == WrappedShape::kClass
                     ? param.proxy().typed<kBtpIsAssignableHandle>(param.is_assignable)(candidate.value)
                     : param.proxy().typed<kBtpIsAssignableVariant>(param.is_assignable)(&candidate);
        if (PyErr_Occurred()) {
            if (param.errors == AssignableErrors::kRaise || fatal_error_pending())
                return Wrapped::kFailed;
            PyErr_Clear();
            status = 0;
        }
        status = status != 0 ? 1 : 0;
        if (answers != nullptr) answers->keep(object, param.proxy, param.is_assignable, status);
    }
    if (status == 0) return Wrapped::kRefused;
    *out = candidate;
    return Wrapped::kConverted;
}

WrappedParam wrapped_param(const CastSpec& spec) {
    WrappedShape shape = WrappedShape::kInterface;
    switch (spec.family) {
        case CastFamily::kBuiltinClass:
        case CastFamily::kClass:
        case CastFamily::kStatic: shape = WrappedShape::kClass; break;
        case CastFamily::kValue: shape = WrappedShape::kValue; break;
        case CastFamily::kBuiltinInterface:
        case CastFamily::kInterface: break;
    }
    return {spec.type, spec.proxy, spec.invalidate, spec.entries.is_assignable, shape};
}

}  // namespace korvex
