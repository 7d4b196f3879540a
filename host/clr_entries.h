// The type of every hand-written .NET entry point that the module calls, by
// its place: one declaration for both sides of the boundary, as
// callback_entries.h is for the callbacks.
//
// The module binds the static methods of a .NET class by name and calls each
// through clr_entry_t<kPlace> (HostProxy::entry<kPlace>, the bridge
// services); the stand-in places every function in its name tables through
// clr_entry<kPlace>(&fn), which does not compile unless the function has
// exactly its place's type. A record that .NET only reads is passed const;
// Python objects are `_object*` (the interpreter's PyObject), opaque here.
//
// Two families take their types from a parameter: the built-ins of an
// enumeration from the C type V of its values (enum_entry_t), the collection
// delegates that take or give an element from the element's C forms
// (element_entry_t): In, what an element argument is passed as, and Out, what
// .NET hands back for one. The generated entry points of the described types
// are not here: the generator writes both sides' types from one table.
#pragma once

#include <cstdint>
#include <type_traits>

#include "interop_records.h"
#include "placed_entry.h"

struct _object;

namespace korvex {

// ---- the bridge services ----------------------------------------------------

// Korvex.Quibex.Interop.ExchangeHost.
enum ExchangeEntry : int {
    kExchangeGetTypeName,
    kExchangeSetExceptionCallback,
    kExchangeSetCatchAndClearErrorCallback,
    kExchangeSetU16StrBuilderCallback,
    kExchangeSetPyStrBuilderCallback,
    kExchangeSetPyUnraisableStrBuilderCallback,
    kExchangeSetPyBytesBuilderCallback,
    kExchangeSetPyObjApiCallbacks,
    kExchangeSetPyStaticCallbacks,
    kExchangeSetPyGenericCallbacks,
    kExchangeFreePendingArgs,
    kExchangeFreeInstance,  // also a value handle's release
    kExchangeInitServices,
    kExchangeBoxStcTarget,
};

// Korvex.Quibex.Interop.ObjectHost.
enum ObjectHostEntry : int {
    kObjectToStringOfObj,
    kObjectToStringOfStc,
    kObjectGetHashOfObj,
    kObjectGetHashOfStc,
    kObjectIsEqualsOfObj,
    kObjectIsEqualsOfStc,
    kObjectIsTypeOf,
    kObjectGetTypeName,
    kObjectGetObjType,
    kObjectGetStcType,
    kObjectDispose,
};

// ---- the "btp_" built-ins of every wrapped type -----------------------------

// The source of btp_CastAs and btp_IsAssignable is a VariantArg or a handle,
// by the type's family (runtime/object/cast_builtins.h).
enum CastEntry : int {
    kBtpTypeOf,
    kBtpCastTo,
    kBtpCastAsVariant,
    kBtpCastAsHandle,
    kBtpIsAssignableVariant,
    kBtpIsAssignableHandle,
    kBtpReInterpretObj,
    kBtpCastFrom,
};

// The built-ins of an enumeration whose values are of C type V, besides
// btp_TypeOf (kBtpTypeOf) and btp_IsAssignable (kBtpIsAssignableHandle).
enum EnumCastEntry : int {
    kEnumCastTo,
    kEnumReInterpretObj,
    kEnumAsUniEnum,
    kEnumCastAs,
    kEnumGetType,
};

// ---- the collection support classes -----------------------------------------

// The delegates that take no element. Every one that returns an int32
// returns a status or a count.
enum CollectionEntry : int {
    kColSqLength,
    kColClear,
    kColReverse,
    kColRemoveAt,
    kColSort,
    kColSqInplaceRepeat,
    kColEnsureCapacity,
    kColSqInplaceConcat,
    kColMpSetItems,
    kColMpRemoveItems,
    kColGetEnumerator,
    kColCreateInstanceFromPyList,  // bound, not called
    kColCreateInstanceFromPySequence,
    kColCreateInstanceFromPyIterable,
};

// The delegates that take or give an element.
enum ElementEntry : int {
    kColSqContains,
    kColCountOf,
    kColAdd,
    kColRemove,
    kColSqSetItem,
    kColSqSetItemNoCheck,  // "SqSetItemNoCheck" or "SqSetItemNoChek"
    kColInsert,
    kColIndexBy,
    kColSqGetItem,
    kColSqGetItemNoCheck,
    kColPop,
    kColMoveNext,
};

// Korvex.Quibex.Interop.SiApiStream, besides its casts.
enum StreamEntry : int {
    kStreamCanRead,
    kStreamCanSeek,
    kStreamCanWrite,
    kStreamLength,
    kStreamPosition,
    kStreamClose,
    kStreamFlush,
    kStreamRead,
    kStreamSeek,
    kStreamSetLength,
    kStreamWrite,
};

// An out-element that is a record is written through a pointer, also by
// "SqGetItemNoCheck"; the others are returned by it.
template <typename Out>
constexpr bool kRecordOut =
    std::is_same_v<Out, PyObjectOutArg> || std::is_same_v<Out, ShlColorObject>;

// ---- the type of each place ---------------------------------------------------

// No definition: a place that has no type here does not compile.
template <auto Place> struct ClrEntryOf;
template <auto Place> struct EnumEntryOf;
template <auto Place> struct ElementEntryOf;

#define KORVEX_CLR_WORDS \
    using Obj = _object*; \
    using I32 = std::int32_t; \
    using I64 = std::int64_t
#define KORVEX_CLR_ENTRY(place, ...) \
    template <> struct ClrEntryOf<place> { \
        KORVEX_CLR_WORDS; \
        using type = __VA_ARGS__; \
    }
#define KORVEX_ENUM_ENTRY(place, ...) \
    template <> struct EnumEntryOf<place> { \
        template <typename V> struct of { \
            KORVEX_CLR_WORDS; \
            using type = __VA_ARGS__; \
        }; \
    }
#define KORVEX_ELEMENT_ENTRY(place, ...) \
    template <> struct ElementEntryOf<place> { \
        template <typename In, typename Out> struct of { \
            KORVEX_CLR_WORDS; \
            using type = __VA_ARGS__; \
        }; \
    }

// GetTypeName: a native UTF-16 string that the kU16Builder callback made.
KORVEX_CLR_ENTRY(kExchangeGetTypeName, void* (*)(void*));
KORVEX_CLR_ENTRY(kExchangeSetExceptionCallback, void (*)(void*));
KORVEX_CLR_ENTRY(kExchangeSetCatchAndClearErrorCallback, void (*)(void*));
KORVEX_CLR_ENTRY(kExchangeSetU16StrBuilderCallback, void (*)(void*));
KORVEX_CLR_ENTRY(kExchangeSetPyStrBuilderCallback, void (*)(void*));
KORVEX_CLR_ENTRY(kExchangeSetPyUnraisableStrBuilderCallback, void (*)(void*));
KORVEX_CLR_ENTRY(kExchangeSetPyBytesBuilderCallback, void (*)(void*));
KORVEX_CLR_ENTRY(kExchangeSetPyObjApiCallbacks, void (*)(void**));
KORVEX_CLR_ENTRY(kExchangeSetPyStaticCallbacks, void (*)(void***));
KORVEX_CLR_ENTRY(kExchangeSetPyGenericCallbacks, void (*)(void***));
// .NET clears the handles it frees.
KORVEX_CLR_ENTRY(kExchangeFreePendingArgs, void (*)(VariantArg*, I32));
KORVEX_CLR_ENTRY(kExchangeFreeInstance, void (*)(void*));
KORVEX_CLR_ENTRY(kExchangeInitServices, void (*)());
KORVEX_CLR_ENTRY(kExchangeBoxStcTarget, void* (*)(void*));

// The texts: a new str.
KORVEX_CLR_ENTRY(kObjectToStringOfObj, int (*)(void*, void**));
KORVEX_CLR_ENTRY(kObjectToStringOfStc, int (*)(void*, void**));
KORVEX_CLR_ENTRY(kObjectGetHashOfObj, I32 (*)(void*));
KORVEX_CLR_ENTRY(kObjectGetHashOfStc, I32 (*)(void*));
KORVEX_CLR_ENTRY(kObjectIsEqualsOfObj, bool (*)(void*, const VariantArg*));
KORVEX_CLR_ENTRY(kObjectIsEqualsOfStc, bool (*)(void*, const VariantArg*));
KORVEX_CLR_ENTRY(kObjectIsTypeOf, int (*)(void*, const VariantArg*));
KORVEX_CLR_ENTRY(kObjectGetTypeName, int (*)(const VariantArg*, void**));
KORVEX_CLR_ENTRY(kObjectGetObjType, int (*)(void*, void**));
KORVEX_CLR_ENTRY(kObjectGetStcType, int (*)(void*, void**));
KORVEX_CLR_ENTRY(kObjectDispose, void (*)(void*));

KORVEX_CLR_ENTRY(kBtpTypeOf, int (*)(void**));
KORVEX_CLR_ENTRY(kBtpCastTo, int (*)(const VariantArg*, void**));
KORVEX_CLR_ENTRY(kBtpCastAsVariant, int (*)(const VariantArg*, void**));
KORVEX_CLR_ENTRY(kBtpCastAsHandle, int (*)(void*, void**));
KORVEX_CLR_ENTRY(kBtpIsAssignableVariant, int (*)(const VariantArg*));
KORVEX_CLR_ENTRY(kBtpIsAssignableHandle, int (*)(void*));
KORVEX_CLR_ENTRY(kBtpReInterpretObj, int (*)(void*, void**));
// (self, System.Type, out)
KORVEX_CLR_ENTRY(kBtpCastFrom, int (*)(void*, void*, void**));

KORVEX_ENUM_ENTRY(kEnumCastTo, int (*)(const VariantArg*, V*));
KORVEX_ENUM_ENTRY(kEnumReInterpretObj, int (*)(void*, V*));
KORVEX_ENUM_ENTRY(kEnumAsUniEnum, int (*)(V, void**));
KORVEX_ENUM_ENTRY(kEnumCastAs, int (*)(void*, V*));
KORVEX_ENUM_ENTRY(kEnumGetType, int (*)(V, void**));

KORVEX_CLR_ENTRY(kColSqLength, I32 (*)(void*));
KORVEX_CLR_ENTRY(kColClear, I32 (*)(void*));
KORVEX_CLR_ENTRY(kColReverse, I32 (*)(void*));
KORVEX_CLR_ENTRY(kColRemoveAt, I32 (*)(void*, I32));
// (handle, descending)
KORVEX_CLR_ENTRY(kColSort, I32 (*)(void*, I32));
KORVEX_CLR_ENTRY(kColSqInplaceRepeat, I32 (*)(void*, I32));
KORVEX_CLR_ENTRY(kColEnsureCapacity, I32 (*)(void*, I32));
// (handle, the source collection)
KORVEX_CLR_ENTRY(kColSqInplaceConcat, I32 (*)(void*, const VariantArg*));
// (handle, the source collection, start, count, step)
KORVEX_CLR_ENTRY(kColMpSetItems, I32 (*)(void*, const VariantArg*, I32, I32, I32));
KORVEX_CLR_ENTRY(kColMpRemoveItems, I32 (*)(void*, I32, I32, I32));
KORVEX_CLR_ENTRY(kColGetEnumerator, I32 (*)(void*, PyObjectOutArg*));
KORVEX_CLR_ENTRY(kColCreateInstanceFromPyList, void* (*)(Obj));
KORVEX_CLR_ENTRY(kColCreateInstanceFromPySequence, void* (*)(Obj));
KORVEX_CLR_ENTRY(kColCreateInstanceFromPyIterable, void* (*)(Obj));

KORVEX_ELEMENT_ENTRY(kColSqContains, I32 (*)(void*, In));
KORVEX_ELEMENT_ENTRY(kColCountOf, I32 (*)(void*, In));
KORVEX_ELEMENT_ENTRY(kColAdd, I32 (*)(void*, In));
KORVEX_ELEMENT_ENTRY(kColRemove, I32 (*)(void*, In));
KORVEX_ELEMENT_ENTRY(kColSqSetItem, I32 (*)(void*, I32, In));
KORVEX_ELEMENT_ENTRY(kColSqSetItemNoCheck, I32 (*)(void*, I32, In));
KORVEX_ELEMENT_ENTRY(kColInsert, I32 (*)(void*, I32, In));
// (handle, has start, start, has stop, stop, element)
KORVEX_ELEMENT_ENTRY(kColIndexBy, I32 (*)(void*, I32, I32, I32, I32, In));
KORVEX_ELEMENT_ENTRY(kColSqGetItem, I32 (*)(void*, I32, Out*));
KORVEX_ELEMENT_ENTRY(kColSqGetItemNoCheck,
                     std::conditional_t<kRecordOut<Out>, I32 (*)(void*, I32, Out*), Out (*)(void*, I32)>);
// (handle, has index, index, out)
KORVEX_ELEMENT_ENTRY(kColPop, I32 (*)(void*, I32, I32, Out*));
KORVEX_ELEMENT_ENTRY(kColMoveNext, I32 (*)(void*, Out*));

KORVEX_CLR_ENTRY(kStreamCanRead, bool (*)(void*));
KORVEX_CLR_ENTRY(kStreamCanSeek, bool (*)(void*));
KORVEX_CLR_ENTRY(kStreamCanWrite, bool (*)(void*));
KORVEX_CLR_ENTRY(kStreamLength, I64 (*)(void*));
KORVEX_CLR_ENTRY(kStreamPosition, I64 (*)(void*));
KORVEX_CLR_ENTRY(kStreamClose, void (*)(void*));
KORVEX_CLR_ENTRY(kStreamFlush, void (*)(void*));
// (handle, buffer, count): the count read, or a negative status
KORVEX_CLR_ENTRY(kStreamRead, I32 (*)(void*, void*, I32));
// (handle, offset, origin)
KORVEX_CLR_ENTRY(kStreamSeek, I64 (*)(void*, I64, I32));
// (handle, use the position, length)
KORVEX_CLR_ENTRY(kStreamSetLength, I64 (*)(void*, I32, I64));
KORVEX_CLR_ENTRY(kStreamWrite, void (*)(void*, const void*, I32));

#undef KORVEX_CLR_WORDS
#undef KORVEX_CLR_ENTRY
#undef KORVEX_ENUM_ENTRY
#undef KORVEX_ELEMENT_ENTRY

// The function pointer type of a place.
template <auto Place>
using clr_entry_t = typename ClrEntryOf<Place>::type;
template <auto Place, typename V>
using enum_entry_t = typename EnumEntryOf<Place>::template of<V>::type;
template <auto Place, typename In, typename Out>
using element_entry_t = typename ElementEntryOf<Place>::template of<In, Out>::type;

// An entry of the stand-in's name tables: the function as an untyped
// pointer, placed only where it has exactly its place's type.
template <auto Place, typename Fn>
void* clr_entry(Fn* fn) {
    return placed_entry<clr_entry_t<Place>>(fn);
}
template <auto Place, typename V, typename Fn>
void* enum_entry(Fn* fn) {
    return placed_entry<enum_entry_t<Place, V>>(fn);
}
template <auto Place, typename In, typename Out, typename Fn>
void* element_entry(Fn* fn) {
    return placed_entry<element_entry_t<Place, In, Out>>(fn);
}

}  // namespace korvex
