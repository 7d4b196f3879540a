// Enumerations: enum.IntFlag subclasses made at import with literal
// members, their converters and their eight built-ins.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gen/gen_engine.h"

namespace korvex::gen {

enum class EnumWidth : std::uint8_t { kInt32, kUInt8, kUInt16 };

struct EnumMember {
    const char* name;
    long long value;
};

struct EnumSpec {
    const char* name;       // the class name, as .NET names the type
    const char* module;     // the owning module's name
    const char* full_name;  // module and class, for error subjects and messages
    EnumWidth width;
    const EnumMember* members;
    std::size_t count;
    PyObject** class_ref;  // the class, owned for the life of the process
    HostProxy& (*proxy)();
    bool (*invalidate)();
    PyMethodDef* builtins;  // the eight built-ins, in the order they are stored
};

// Makes the class, stores it in *spec.class_ref (keeping one reference for
// good) and returns a new reference to it; null with an exception set.
PyObject* create_enum(const EnumSpec& spec);

// "O&" converter: a member of the class (or of a subclass) to its int32.
int enum_arg(PyObject* object, std::int32_t* out, const EnumSpec& spec);
// A .NET value to the member (or pseudo-member) the class gives for it.
PyObject* enum_result(long long value, const EnumSpec& spec);

PyObject* enum_type_of(const EnumSpec& spec);
PyObject* enum_cast_to(const EnumSpec& spec, PyObject* arg);
PyObject* enum_reinterpret(const EnumSpec& spec, PyObject* arg);
PyObject* enum_as_uni_enum(const EnumSpec& spec, PyObject* self);
PyObject* enum_cast_as(const EnumSpec& spec, PyObject* arg);
PyObject* enum_is_assignable(const EnumSpec& spec, PyObject* arg);
PyObject* enum_get_type(const EnumSpec& spec, PyObject* self);

template <const EnumSpec& E>
PyObject* enum_type_of_m(PyObject*, PyObject*) { return enum_type_of(E); }
template <const EnumSpec& E>
PyObject* enum_cast_to_m(PyObject*, PyObject* arg) { return enum_cast_to(E, arg); }
template <const EnumSpec& E>
PyObject* enum_cast_from_m(PyObject*, PyObject*) { return empty_cast_result(); }
template <const EnumSpec& E>
PyObject* enum_reinterpret_m(PyObject*, PyObject* arg) { return enum_reinterpret(E, arg); }
template <const EnumSpec& E>
PyObject* enum_as_uni_enum_m(PyObject* self, PyObject*) { return enum_as_uni_enum(E, self); }
template <const EnumSpec& E>
PyObject* enum_cast_as_m(PyObject*, PyObject* arg) { return enum_cast_as(E, arg); }
template <const EnumSpec& E>
PyObject* enum_is_assignable_m(PyObject*, PyObject* arg) { return enum_is_assignable(E, arg); }
template <const EnumSpec& E>
PyObject* enum_get_type_m(PyObject* self, PyObject*) { return enum_get_type(E, self); }

// The built-in records of an enumeration, in their order.
template <const EnumSpec& E>
PyMethodDef enum_builtins[] = {
    {"_type_of", enum_type_of_m<E>, METH_NOARGS | METH_STATIC, nullptr},
    {"_cast_to", enum_cast_to_m<E>, METH_O | METH_STATIC, nullptr},
    {"_cast_from", enum_cast_from_m<E>, METH_O, nullptr},
    {"_reinterpret_obj", enum_reinterpret_m<E>, METH_O | METH_STATIC, nullptr},
    {"_as_uni_enum", enum_as_uni_enum_m<E>, METH_NOARGS, nullptr},
    {"_cast_as", enum_cast_as_m<E>, METH_O | METH_STATIC, nullptr},
    {"_is_assignable", enum_is_assignable_m<E>, METH_O | METH_STATIC, nullptr},
    {"get_type", enum_get_type_m<E>, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace korvex::gen
