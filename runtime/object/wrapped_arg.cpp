#include "object/wrapped_arg.h"

#include "object/clr_object.h"
#include "object/markers.h"

namespace korvex {
namespace {
thread_local AssignableAnswers* t_current_answers = nullptr;
}  // namespace

AssignableAnswers* AssignableAnswers::current() { return t_current_answers; }

AssignableScope::AssignableScope(AssignableAnswers& answers) : saved_(t_current_answers) {
    t_current_answers = &answers;
}
AssignableScope::~AssignableScope() { t_current_answers = saved_; }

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
            fn_contains_additional_ifc_markattr(object, param.type)) {
            *out = {kind, clr_handle(object)};
            return Wrapped::kConverted;
        }
    }
    VariantArg candidate{kHandleRefObject, nullptr};
    if (param.shape == WrappedShape::kClass) {
        if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(object, &candidate.value))
            return Wrapped::kNotAWrapper;
    } else if (!fn_conv_py_obj_to_clr_gen_not_null_handle(object, &candidate)) {
        return Wrapped::kNotAWrapper;
    }
    if (answers == nullptr) answers = AssignableAnswers::current();
    int status = answers != nullptr ? answers->find(object, param.proxy, param.is_assignable) : -1;
    if (status < 0) {
        if (param.invalidate()) return Wrapped::kFailed;
        status = param.shape == WrappedShape::kClass
                     ? param.proxy().get<int (*)(void*)>(param.is_assignable)(candidate.value)
                     : param.proxy().get<int (*)(const VariantArg*)>(param.is_assignable)(&candidate);
        if (PyErr_Occurred()) return Wrapped::kFailed;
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
