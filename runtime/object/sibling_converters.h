// The table of the converters the sibling modules (velpaint, velmeta,
// velheap) export through their capsules. Every entry starts empty; the
// module's start-up (startup/siblings) fills it from the capsules before it
// builds anything that calls through it.
#pragma once

#include "support/converter.h"
#include "support/messages.h"
#include "support/py_compat.h"

// A .NET value (a pointer to its record, or its handle) to a new reference.
using PyShSiblingResultConverter = PyObject* (*)(void* value);
// Non-zero with the handle in out when the object is one of the sibling's wrappers.
using PyShSiblingTakeHandle = int (*)(PyObject* object, void** out);
// The cast result of _cast_to, _cast_as and _cast_from; does not steal `object`.
using PyShCastOpResultNewFn = PyObject* (*)(int status, PyObject* object);

extern korvex::Converter bndPyl_convcaps_py_to_clr_EDE1485C_PointF;
extern PyShSiblingResultConverter bndPyl_convcaps_clr_to_py_EDE1485C_PointF;
extern korvex::Converter bndPyl_convcaps_py_to_clr_9003D9E4_RectangleF;
extern PyShSiblingResultConverter bndPyl_convcaps_clr_to_py_9003D9E4_RectangleF;
extern korvex::Converter bndPyl_convcaps_py_to_clr_52DA2AC5_Color;
extern PyShSiblingResultConverter bndPyl_convcaps_clr_to_py_52DA2AC5_Color;
extern korvex::Converter bndPyl_convcaps_py_to_clr_3C9568BB_SizeF;
extern korvex::Converter bndPyl_convcaps_py_to_clr_C08ECFAB_Type;
extern PyShSiblingResultConverter bndPyl_convcaps_clr_to_py_C08ECFAB_Type;
extern PyShSiblingTakeHandle bndPyl_trancaps_py_to_clr_C08ECFAB_Type;
extern PyShSiblingResultConverter bndPyl_convcaps_clr_to_py_359C4ED8_Object;
extern PyShSiblingTakeHandle bndPyl_trancaps_py_to_clr_359C4ED8_Object;
extern PyShSiblingResultConverter bndPyl_convcaps_clr_to_py_738AFABA_Enum;
extern PyShCastOpResultNewFn PyShCastOpResult_New;

namespace korvex {

// The sibling converters above are pointer variables that start-up fills, so
// a table that names one converter takes this function, which calls the
// pointer the variable holds (never the variable's own address).
template <Converter* Pointer>
int call_sibling_arg(PyObject* object, void* out) {
    const Converter convert = *Pointer;
    if (convert == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, korvex::msg::kSiblingConverterNotLoaded);
        return 0;
    }
    return convert(object, out);
}

}  // namespace korvex
