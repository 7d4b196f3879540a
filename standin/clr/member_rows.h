// What a generated unit of the stand-in is made of: rows of data for its
// members and one-line forwarders, one per entry point (each entry point
// needs an address of its own).
//
// Only declarations: the bodies the forwarders call are templates over the
// C signature (generic_entries.h), instantiated once for the whole assembly
// in the generated signatures unit, so that a type's unit costs the
// compiler its rows and forwarders and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>

#include "interop_records.h"

// A Python object (the interpreter's PyObject): a result of an entry point
// that is a new reference, an item or an out value .NET builds.
struct _object;

#pragma GCC visibility push(default)

namespace kxs::gen {

// The declared result of an entry point, for its default.
struct ResultType {
    enum class Kind { kVoid, kBool, kInt, kUInt, kFloat, kString, kChar, kObject, kType };
    Kind kind;
    // kObject: the .NET type of the default object; kType: the type the
    // default System.Type stands for.
    const char* type_name;
};

struct Entry {
    const char* class_name;
    const char* method;
    const char* type_name;  // the declaring type's .NET full name
};

enum class Op : std::uint8_t { kConstruct, kCall, kCallStatic, kGet, kSet, kGetStatic };

// How a parameter passed as a VariantArg is read.
struct ParamForm {
    // kByRef: a by-reference System.Object, read in the variant form, whose
    // out value the entry point receives after every parameter.
    // kNullable: a nullable scalar, passed as an int32 has-value flag and
    // then the value; read as null when the flag is 0.
    enum class Read : std::uint8_t { kHandle, kVariant, kGeneric, kByRef, kNullable } read;
    const char* tag;   // kGeneric: the element tag and the kind of the generic argument
    const char* kind;
};

struct Member {
    Entry entry;
    Op op;
    const char* property;    // kGet, kSet: the property's name
    ResultType result;
    const ParamForm* forms;  // per parameter; null: every VariantArg in the handle form
    bool has_self;
};

// Every member entry point of one C signature.
template <typename R, typename... A>
R run_member(const Member& m, A... a);

template <const Member& M, typename Signature>
struct MemberEntry;
template <const Member& M, typename R, typename... A>
struct MemberEntry<M, R(A...)> {
    static R call(A... a) { return run_member<R, A...>(M, a...); }
};

// How an indexer hands its item out: a new str (kPython, an _object*), a new handle
// (kHandle), an out-record (kOut), a scalar (kValue).
enum class ItemOut : std::uint8_t { kPython, kHandle, kOut, kValue };

// An indexer's item entry points: the status, with the item when it is 0.
template <ItemOut O, typename W, typename C>
std::int32_t get_item_entry(const Entry& e, void* self, W index, C* item);
// The value of a writable indexer; `variant`: a VariantArg in the variant
// form (System.Object).
template <typename W, typename V>
std::int32_t set_item_entry(const Entry& e, bool variant, void* self, W index, V value);

template <const Entry& E, ItemOut O, typename W, typename C>
struct GetItemEntry {
    static std::int32_t call(void* self, W index, C* item) {
        return get_item_entry<O, W, C>(E, self, index, item);
    }
};
template <const Entry& E, bool Variant, typename W, typename V>
struct SetItemEntry {
    static std::int32_t call(void* self, W index, V value) {
        return set_item_entry<W, V>(E, Variant, self, index, value);
    }
};

}  // namespace kxs::gen

#pragma GCC visibility pop
