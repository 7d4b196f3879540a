#include "hooks/cast_hooks.h"

#include "object/clr_object.h"
#include "object/sibling_converters.h"
#include "support/messages.h"

namespace korvex::hooks {

PyObject* cast_from_conversion(const CastSpec& spec, PyObject* self, PyObject* arg) {
    if (spec.entries.cast_from == kNoEntry) return empty_cast_result();  // bound with the hook
    void* type = nullptr;
    if (!bndPyl_trancaps_py_to_clr_C08ECFAB_Type(arg, &type)) {
        PyErr_Format(PyExc_TypeError, msg::kCastFromExpectsType, Py_TYPE(arg)->tp_name);
        return nullptr;
    }
    void* out = nullptr;
    const int status =
        spec.proxy().typed<kBtpCastFrom>(spec.entries.cast_from)(clr_handle(self), type, &out);
    return finish_cast(spec, status, out, bndPyl_convcaps_clr_to_py_359C4ED8_Object);
}

}  // namespace korvex::hooks
