// The built-in methods of wrapper types: _type_of, _cast_to, _cast_as,
// _cast_from, _is_assignable and _reinterpret_obj.
//
// One set of functions per wrapper type, instantiated from a CastSpec that
// names the type, its proxy, its validity check, the positions of its "btp_"
// entry points in the proxy's binding order and the argument forms its family
// passes:
//
//     const CastSpec kCasts = {&type, &proxy_instance<kProxy>, &invalidate<kValidity>,
//                              CastFamily::kInterface, {0, 1, 2, 3, kNoEntry, kNoEntry}};
//     {"_cast_to", cast_to<kCasts>, METH_O | METH_STATIC, nullptr}, ...
#pragma once

#include <cstdint>

#include "object/clr_object.h"
#include "object/host_proxy.h"
#include "support/py_compat.h"

namespace korvex {

// The argument forms of a family's cast entry points and which built-ins it
// answers without .NET.
enum class CastFamily : std::uint8_t {
    kBuiltinInterface,  // runtime interface wrappers: VariantArg sources, None allowed for casts
    kBuiltinClass,      // runtime class wrappers: VariantArg for CastAs, handle for IsAssignable
    kClass,             // generated reference classes: handle sources for CastAs, IsAssignable
    kInterface,         // generated interfaces: VariantArg of a wrapper (no None) for CastAs,
                        // IsAssignable; no reinterpretation
    kValue,             // generated value types: as interfaces, with reinterpretation
    kStatic,            // static classes: only _type_of asks .NET
};

inline constexpr int kNoEntry = -1;

// Positions of the "btp_" entry points in the proxy's binding order.
struct CastEntries {
    int type_of;
    int cast_to;
    int cast_as;
    int is_assignable;
    int reinterpret_obj;  // classes and value types only
    int cast_from;        // bound by the "conversion" hook only (hooks/cast_hooks.h)
};

struct CastSpec {
    PyTypeObject* type;
    HostProxy& (*proxy)();
    bool (*invalidate)();
    CastFamily family;
    CastEntries entries;
    // How a cast result handle becomes a Python object; null: a wrapper of
    // `type` itself (None for a null handle).
    PyObject* (*wrap)(void* handle);
};

// Shared bodies.
PyObject* cast_type_of(const CastSpec& spec);
PyObject* cast_to_impl(const CastSpec& spec, PyObject* arg);
PyObject* cast_as_impl(const CastSpec& spec, PyObject* arg);
PyObject* cast_is_assignable(const CastSpec& spec, PyObject* arg);
PyObject* cast_reinterpret(const CastSpec& spec, PyObject* arg);
// The stub of _cast_from: (0, None) whatever the argument, no .NET call.
PyObject* cast_from_stub(const CastSpec& spec, PyObject* self, PyObject* arg);
// The empty cast result (0, no object).
PyObject* empty_cast_result();
// The result of a cast whose argument wraps no .NET object: the empty one,
// or null where the marker look-up left an interrupt pending.
PyObject* no_cast_result();
// The last step of every cast: the status and the out handle become a cast
// result, through `wrap` (null: a wrapper of the type the CastSpec names).
PyObject* finish_cast(const CastSpec& spec, int status, void* out, PyObject* (*wrap)(void*));

// A built-in method of the cast family as a function of the type's CastSpec:
// the form a named hook of a built-in takes (hooks/cast_hooks.h). Static
// built-ins receive a null self.
using CastBuiltinFn = PyObject* (*)(const CastSpec& spec, PyObject* self, PyObject* arg);
template <const CastSpec& S, CastBuiltinFn F>
PyObject* cast_builtin(PyObject* self, PyObject* arg) { return F(S, self, arg); }

// The method functions (static ones receive a null self).
template <const CastSpec& S>
PyObject* type_of(PyObject*, PyObject*) { return cast_type_of(S); }
template <const CastSpec& S>
PyObject* cast_to(PyObject*, PyObject* arg) { return cast_to_impl(S, arg); }
template <const CastSpec& S>
PyObject* cast_as(PyObject*, PyObject* arg) { return cast_as_impl(S, arg); }
template <const CastSpec& S>
PyObject* is_assignable(PyObject*, PyObject* arg) { return cast_is_assignable(S, arg); }
template <const CastSpec& S>
PyObject* reinterpret_obj(PyObject*, PyObject* arg) { return cast_reinterpret(S, arg); }
template <const CastSpec& S>
PyObject* cast_from(PyObject* self, PyObject* arg) { return cast_from_stub(S, self, arg); }

// The cast built-ins of a built-in wrapper type's method table, in their
// order, over the type's CastSpec:
//     PyMethodDef methods[] = {..., KORVEX_CAST_BUILTINS(kCasts), {nullptr, nullptr, 0, nullptr}};
#define KORVEX_CAST_BUILTINS(casts)                                                    \
    {"_type_of", korvex::type_of<casts>, METH_NOARGS | METH_STATIC, nullptr},          \
    {"_cast_to", korvex::cast_to<casts>, METH_O | METH_STATIC, nullptr},               \
    {"_cast_from", korvex::cast_from<casts>, METH_O, nullptr},                         \
    {"_is_assignable", korvex::is_assignable<casts>, METH_O | METH_STATIC, nullptr},   \
    {"_reinterpret_obj", korvex::reinterpret_obj<casts>, METH_O | METH_STATIC, nullptr}, \
    {"_cast_as", korvex::cast_as<casts>, METH_O | METH_STATIC, nullptr}

// __enter__ and __exit__ of disposable wrappers.
PyObject* disposable_enter(PyObject* self, PyObject*);
PyObject* disposable_exit(PyObject* self, PyObject* args);

}  // namespace korvex
