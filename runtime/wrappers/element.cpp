/*
 * Calls the .NET entry points of typed collections for elements whose C form is known only at run
 * time, from the `in` and `out` tags of an Element. A Python object goes through Value::convert
 * into an InCell, and a call function passes on the member that `in` names. A result comes back in
 * an OutCell, in the member that `out` names, and is then turned into a Python object by to_python
 * or dropped by discard. The same Element must be used along the whole path, because the form is
 * read from it and not from the cell.
 */
#include "wrappers/element.h"

#include <type_traits>

#include "clr_call.h"
#include "object/handle_release.h"
#include "support/messages.h"
#include "object/sibling_converters.h"

namespace korvex::generic {
namespace {

using I32 = std::int32_t;

// Calls `fn` as the entry point of `Place` for an element of the C forms In
// and Out (void: a form its type does not use).
template <ElementEntry Place, typename In, typename Out, typename... A>
auto invoke(void* fn, A... args) {
    // The cast gives the untyped pointer the signature that belongs to its place and forms; a
    // wrong combination would call through a mismatched function type.
    return host::call_in_frame(reinterpret_cast<element_entry_t<Place, In, Out>>(fn), args...);
}

// Calls `fn` with the leading arguments and the element in its own form.
template <ElementEntry Place, typename... A>
I32 with_element(const Element& e, void* fn, const InCell& v, A... leading) {
    // Strings, variants and colours go by address, so `v` must outlive the call; handles and
    // numbers go by value. An element without an incoming form sets SystemError and returns -1
    // without calling `fn`.
    switch (e.in) {
        case In::kString: return invoke<Place, const PyStringArg*, void>(fn, leading..., &v.string);
        case In::kVariant: return invoke<Place, const VariantArg*, void>(fn, leading..., &v.variant);
        case In::kHandle: return invoke<Place, void*, void>(fn, leading..., v.handle);
        case In::kSingle: return invoke<Place, float, void>(fn, leading..., v.single);
        case In::kDouble: return invoke<Place, double, void>(fn, leading..., v.real);
        case In::kColor: return invoke<Place, const ShlColorObject*, void>(fn, leading..., &v.color);
        case In::kNone: break;
    }
    PyErr_SetString(PyExc_SystemError, "element without a .NET form");
    return -1;
}

// Calls `fn` with the leading arguments and a pointer to the out-record.
template <ElementEntry Place, typename... A>
I32 with_out(const Element& e, void* fn, OutCell& out, A... leading) {
    // Reference and value handles share a call, since both arrive as void*; they part again in
    // discard, where the release form differs.
    switch (e.out) {
        case Out::kObject: return invoke<Place, void, PyObject*>(fn, leading..., &out.object);
        case Out::kHandle:
        case Out::kValueHandle: return invoke<Place, void, void*>(fn, leading..., &out.handle);
        case Out::kOutArg: return invoke<Place, void, PyObjectOutArg>(fn, leading..., &out.outarg);
        case Out::kSingle: return invoke<Place, void, float>(fn, leading..., &out.single);
        case Out::kDouble: return invoke<Place, void, double>(fn, leading..., &out.real);
        case Out::kColor: return invoke<Place, void, ShlColorObject>(fn, leading..., &out.color);
        case Out::kNone: break;
    }
    PyErr_SetString(PyExc_SystemError, "element without a Python form");
    return -1;
}

}  // namespace

int color_to_clr(PyObject* object, ShlColorObject* out) {
    return bndPyl_convcaps_py_to_clr_52DA2AC5_Color(object, out);
}

int pointf_to_clr(PyObject* object, ShlPointFObject* out) {
    return bndPyl_convcaps_py_to_clr_EDE1485C_PointF(object, out);
}

void Value::reset(const Element& e) {
    // Clears what an earlier conversion left in the cell, so that a Value can be used again. A
    // string cell starts with -1 in its first field instead of zero.
    std::memset(&cell, 0, sizeof cell);
    if (e.in == In::kString) cell.string = {-1, 0, nullptr};
}

bool Value::convert(const Element& e, PyObject* object) {
    reset(e);
    return e.to_clr(object, &cell) != 0;
}

// The places of one shape share their types, so that each shape is called
// through one of them: SqContains for (handle, element), SqSetItem for
// (handle, index, element).
template <ElementEntry Shape, ElementEntry Place, typename... Ins>
constexpr bool kSameFor = (... && std::is_same_v<element_entry_t<Shape, Ins, void>,
                                                 element_entry_t<Place, Ins, void>>);
template <ElementEntry Shape, ElementEntry... Places>
constexpr bool kSameShape = (... && kSameFor<Shape, Places, const PyStringArg*, const VariantArg*, void*,
                                             float, double, const ShlColorObject*>);
// This is what lets call_element cast a count, add or remove entry point to the contains
// signature: if the types of these places ever differ, the build stops.
static_assert(kSameShape<kColSqContains, kColCountOf, kColAdd, kColRemove>,
              "the (handle, element) delegates share their types");
static_assert(kSameShape<kColSqSetItem, kColSqSetItemNoCheck, kColInsert>,
              "the (handle, index, element) delegates share their types");

I32 call_element(const Element& e, void* fn, void* handle, const InCell& value) {
    return with_element<kColSqContains>(e, fn, value, handle);
}

I32 call_index_element(const Element& e, void* fn, void* handle, I32 index, const InCell& value) {
    return with_element<kColSqSetItem>(e, fn, value, handle, index);
}

// The has_ flags travel beside their bounds, so a start of 0 can be told from no start.
I32 call_index_by(const Element& e, void* fn, void* handle, I32 has_start, I32 start, I32 has_stop,
                  I32 stop, const InCell& value) {
    return with_element<kColIndexBy>(e, fn, value, handle, has_start, start, has_stop, stop);
}

I32 call_get(const Element& e, void* fn, void* handle, I32 index, OutCell& out) {
    return with_out<kColSqGetItem>(e, fn, out, handle, index);
}

// Objects, handles and numbers are the function's return value here, while out-arguments and
// colours are written through a pointer. No status comes back, so the caller has to look for a
// pending exception.
void call_get_nocheck(const Element& e, void* fn, void* handle, I32 index, OutCell& out) {
    constexpr ElementEntry kPlace = kColSqGetItemNoCheck;
    switch (e.out) {
        case Out::kObject: out.object = invoke<kPlace, void, PyObject*>(fn, handle, index); return;
        case Out::kHandle:
        case Out::kValueHandle: out.handle = invoke<kPlace, void, void*>(fn, handle, index); return;
        case Out::kSingle: out.single = invoke<kPlace, void, float>(fn, handle, index); return;
        case Out::kDouble: out.real = invoke<kPlace, void, double>(fn, handle, index); return;
        case Out::kOutArg: invoke<kPlace, void, PyObjectOutArg>(fn, handle, index, &out.outarg); return;
        case Out::kColor: invoke<kPlace, void, ShlColorObject>(fn, handle, index, &out.color); return;
        case Out::kNone: break;
    }
    PyErr_SetString(PyExc_SystemError, "element without a Python form");
}

I32 call_pop(const Element& e, void* fn, void* handle, I32 has_index, I32 index, OutCell& out) {
    return with_out<kColPop>(e, fn, out, handle, has_index, index);
}

I32 call_move_next(const Element& e, void* fn, void* handle, OutCell& out) {
    return with_out<kColMoveNext>(e, fn, out, handle);
}

// Takes the result out of the cell: an object or handle slot is nulled before its reference is
// passed on, so a later discard cannot release it a second time. A null object keeps the exception
// already pending, or gets a RuntimeError that names `delegate`.
PyObject* to_python(const Element& e, OutCell& out, const char* delegate) {
    switch (e.out) {
        case Out::kObject: {
            PyObject* object = out.object;
            out.object = nullptr;
            if (object == nullptr && !PyErr_Occurred())
                PyErr_Format(PyExc_RuntimeError, msg::kNullResult, delegate);
            return object;
        }
        case Out::kHandle:
        case Out::kValueHandle: {
            void* handle = out.handle;
            out.handle = nullptr;
            return e.to_py.handle(handle);
        }
        case Out::kOutArg: {
            // Copied before the handle is cleared, since the converter takes the whole record.
            const PyObjectOutArg record = out.outarg;
            out.outarg.handle = nullptr;
            return e.to_py.outarg(record);
        }
        case Out::kSingle: return PyFloat_FromDouble(static_cast<double>(out.single));
        case Out::kDouble: return PyFloat_FromDouble(out.real);
        case Out::kColor: return bndPyl_convcaps_clr_to_py_52DA2AC5_Color(&out.color);
        case Out::kNone: break;
    }
    PyErr_SetString(PyExc_SystemError, "element without a Python form");
    return nullptr;
}

// For a result that will not go through to_python. Numbers and colours own nothing; the other
// forms are released and their slots nulled, so a repeated call does not release them again.
void discard(const Element& e, OutCell& out) {
    switch (e.out) {
        case Out::kObject:
            Py_XDECREF(out.object);
            out.object = nullptr;
            return;
        case Out::kHandle:
            release_handle(out.handle, HandleForm::kReference, nullptr);
            out.handle = nullptr;
            return;
        case Out::kValueHandle:
            release_handle(out.handle, HandleForm::kValue, nullptr);
            out.handle = nullptr;
            return;
        case Out::kOutArg:
            release_handle(out.outarg.handle, HandleForm::kReference, nullptr);
            out.outarg.handle = nullptr;
            return;
        case Out::kSingle:
        case Out::kDouble:
        case Out::kColor:
        case Out::kNone:
            return;
    }
}

void raise_status(const char* delegate, I32 status) {
    // An exception already pending is kept, as it says more than the bare status; the RuntimeError
    // is the fallback when there is none.
    if (!PyErr_Occurred()) PyErr_Format(PyExc_RuntimeError, msg::kFailureStatus, delegate, status);
}

}  // namespace korvex::generic
