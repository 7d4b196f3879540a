// The type of every callback that .NET calls, by its place: one declaration
// for both sides of the boundary.
//
// .NET calls each entry of a callback table by its position, with the
// arguments and result that the table gives it. The module places every
// function through table_entry<kPlace>(&fn), which does not compile unless
// the function has exactly its place's type; the stand-in calls every entry
// through entry_t<kPlace>. The tables' lengths are the counts of the same
// enumerations. Python objects are `_object*` (the interpreter's PyObject),
// opaque here; the buffer record crosses as `void*`, since newer
// interpreters declare Py_buffer without a tag to name.
//
// The generic tables have one of three shapes (list, sequence, iterator);
// the types of their entries follow from the element's form: what the reads
// fill (Out) and what the full tables store or look for (Value).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "interop_records.h"
#include "placed_entry.h"

struct _object;

namespace korvex {

// ---- start-up ----------------------------------------------------------------

// The single callbacks handed over one by one at start-up, in this order.
enum StartupCallback : int {
    kOnClrException = 0,   // void (Obj first text, Obj second text), both taken over
    kCatchAndClear = 1,    // int (Obj* kept, PyStringArg* text): 0 a text, -1 none
    kU16Builder = 2,       // void* (const char16_t*, int32): a native UTF-16 string
    kStrBuilder = 3,       // Obj (const char16_t*, int32)
    kUnraisableBuilder = 4,// Obj (const char16_t*, int32)
    kBytesBuilder = 5,     // Obj (const void*, int32)
};

// The object callbacks (m_py_obj_api_callbacks).
enum ObjApiEntry : int {
    kObjGetNone = 0,
    kObjIncRef = 1,
    kObjDecRef = 2,
    kObjApiEntryCount = 3,
};

// ---- the static tables ---------------------------------------------------------

// Positions in the table of tables (m_all_py_wrapper_callbacks).
enum StaticTable : int {
    kTableRead = 0, kTableWrite, kTableBuffer, kTableTpo, kTableIter, kTableUcol,
    kTableOlist, kTableOseq, kTableRawio,
    kStaticTableCount = 9,
};

// ReadEntry, WriteEntry and BufferEntry: interop_records.h.

enum TpoEntry : int {
    kTpoTryWrite = 0,
    kTpoEntryCount = 1,
};

enum IterEntry : int {
    kIterNext = 0,
    kIterEntryCount = 1,
};

enum UcolEntry : int {
    kUcolListLength = 0,
    kUcolListLongLength = 1,
    kUcolRemoveAt = 2,
    kUcolClear = 3,
    kUcolSequenceLength = 4,
    kUcolSequenceLongLength = 5,
    kUcolGetEnumerator = 6,
    kUcolObjectLength = 7,
    kUcolCreateFastList = 8,
    kUcolCreateFastLongList = 9,
    kUcolGetUnicodeBytes = 10,
    kUcolEntryCount = 11,
};

enum OlistEntry : int {
    kOlistGetItem = 0,
    kOlistSetItem = 1,
    kOlistAdd = 2,
    kOlistInsert = 3,
    kOlistRemove = 4,
    kOlistContains = 5,
    kOlistIndexOf = 6,
    kOlistSetFastItem = 7,
    kOlistWriteIList = 8,
    kOlistWriteArrayList = 9,
    kOlistWriteArray = 10,
    kOlistEntryCount = 11,
};

enum OseqEntry : int {
    kOseqGetItem = 0,
    kOseqContains = 1,
    kOseqIndexOf = 2,
    kOseqEntryCount = 3,
};

enum RawioEntry : int {
    kRawioWrite = 0,
    kRawioWriteByte = 1,
    kRawioRead = 2,
    kRawioReadByte = 3,
    kRawioSeek = 4,
    kRawioTruncate = 5,
    kRawioFlush = 6,
    kRawioClose = 7,
    kRawioReadable = 8,
    kRawioWritable = 9,
    kRawioSeekable = 10,
    kRawioTell = 11,
    kRawioLength = 12,
    kRawioEntryCount = 13,
};

// The place in the table of tables of each static table, by the
// enumeration of its places.
template <typename Places> struct TableOf;
template <> struct TableOf<ReadEntry> { static constexpr StaticTable value = kTableRead; };
template <> struct TableOf<WriteEntry> { static constexpr StaticTable value = kTableWrite; };
template <> struct TableOf<BufferEntry> { static constexpr StaticTable value = kTableBuffer; };
template <> struct TableOf<TpoEntry> { static constexpr StaticTable value = kTableTpo; };
template <> struct TableOf<IterEntry> { static constexpr StaticTable value = kTableIter; };
template <> struct TableOf<UcolEntry> { static constexpr StaticTable value = kTableUcol; };
template <> struct TableOf<OlistEntry> { static constexpr StaticTable value = kTableOlist; };
template <> struct TableOf<OseqEntry> { static constexpr StaticTable value = kTableOseq; };
template <> struct TableOf<RawioEntry> { static constexpr StaticTable value = kTableRawio; };
template <typename Places>
constexpr StaticTable table_of = TableOf<Places>::value;

// ---- the generic tables ---------------------------------------------------------

constexpr int kGenericTableCount = 42;

enum GnListEntry : int {
    kGnListGetItem = 0,
    kGnListSetItem = 1,
    kGnListAdd = 2,
    kGnListInsert = 3,
    kGnListRemove = 4,
    kGnListContains = 5,
    kGnListIndexOf = 6,
    kGnListEntryCount = 7,   // a read-only element's list table: get_item alone
};

enum GnSeqEntry : int {
    kGnSeqGetItem = 0,
    kGnSeqContains = 1,
    kGnSeqIndexOf = 2,
    kGnSeqEntryCount = 3,    // a read-only element's sequence table: get_item alone
};

enum GnIterEntry : int {
    kGnIterNext = 0,
    kGnIterEntryCount = 1,
};

// How an element crosses in the generic tables.
enum class ElementForm : int {
    kString, kClass, kInterface, kObject, kStream, kChar, kSingle, kDouble,
    kSByte, kInt16, kInt32, kUInt16, kUInt32, kPointF,
};

// Out: what the reads fill. Value: what the full tables' other entries take
// (void where the element's tables only read).
template <ElementForm F> struct FormOf;
template <> struct FormOf<ElementForm::kString> { using Out = PyStringArg; using Value = _object*; };
template <> struct FormOf<ElementForm::kClass> { using Out = void*; using Value = void; };
template <> struct FormOf<ElementForm::kInterface> {
    using Out = VariantArg;
    using Value = const PyObjectOutArg*;
};
template <> struct FormOf<ElementForm::kObject> { using Out = VariantArg; using Value = void; };
template <> struct FormOf<ElementForm::kStream> {
    using Out = VariantArg;
    using Value = const PyCollectionArg*;
};
template <> struct FormOf<ElementForm::kChar> { using Out = std::uint16_t; using Value = void; };
template <> struct FormOf<ElementForm::kSingle> { using Out = float; using Value = void; };
template <> struct FormOf<ElementForm::kDouble> { using Out = double; using Value = void; };
template <> struct FormOf<ElementForm::kSByte> { using Out = std::int8_t; using Value = void; };
template <> struct FormOf<ElementForm::kInt16> { using Out = std::int16_t; using Value = void; };
template <> struct FormOf<ElementForm::kInt32> { using Out = std::int32_t; using Value = void; };
template <> struct FormOf<ElementForm::kUInt16> { using Out = std::uint16_t; using Value = void; };
template <> struct FormOf<ElementForm::kUInt32> { using Out = std::uint32_t; using Value = void; };
template <> struct FormOf<ElementForm::kPointF> { using Out = ShlPointFObject; using Value = void; };

// ---- the type of each place --------------------------------------------------------

// No definition: a place that has no type here does not compile.
template <auto Place> struct EntryOf;
// A generic place's types, by the element's form (of<F>). The places of the
// three shapes share their values, so each place is a full specialization of
// its own, told apart by its enumeration's type.
template <auto Place> struct GenericEntryOf;

// The words of the types below; Py_ssize_t is std::ptrdiff_t.
#define KORVEX_ENTRY_WORDS \
    using Obj = _object*; \
    using I32 = std::int32_t; \
    using I64 = std::int64_t; \
    using SSize = std::ptrdiff_t
#define KORVEX_ENTRY(place, ...) \
    template <> struct EntryOf<place> { \
        KORVEX_ENTRY_WORDS; \
        using type = __VA_ARGS__; \
    }
#define KORVEX_GENERIC_ENTRY(place, ...) \
    template <> struct GenericEntryOf<place> { \
        template <ElementForm F> struct of { \
            KORVEX_ENTRY_WORDS; \
            using Out = typename FormOf<F>::Out; \
            using Value = typename FormOf<F>::Value; \
            using type = __VA_ARGS__; \
        }; \
    }

KORVEX_ENTRY(kOnClrException, void (*)(Obj, Obj));
KORVEX_ENTRY(kCatchAndClear, int (*)(Obj*, PyStringArg*));
KORVEX_ENTRY(kU16Builder, void* (*)(const char16_t*, I32));
KORVEX_ENTRY(kStrBuilder, Obj (*)(const char16_t*, I32));
KORVEX_ENTRY(kUnraisableBuilder, Obj (*)(const char16_t*, I32));
KORVEX_ENTRY(kBytesBuilder, Obj (*)(const void*, I32));

KORVEX_ENTRY(kObjGetNone, Obj (*)());
KORVEX_ENTRY(kObjIncRef, void (*)(Obj));
KORVEX_ENTRY(kObjDecRef, void (*)(Obj));

KORVEX_ENTRY(kReadString, int (*)(Obj, PyStringArg*));
KORVEX_ENTRY(kReadBool, bool (*)(Obj));
KORVEX_ENTRY(kReadVersLong, int (*)(Obj, I64*));
KORVEX_ENTRY(kReadDouble, int (*)(Obj, double*));
KORVEX_ENTRY(kReadDecimal, int (*)(Obj, std::uint32_t*));
KORVEX_ENTRY(kReadDecimalTuple, int (*)(Obj, std::uint32_t*));
KORVEX_ENTRY(kReadVersDateTime, int (*)(Obj, I64*));
KORVEX_ENTRY(kReadVersDate, int (*)(Obj, I64*));
KORVEX_ENTRY(kReadVersTime, int (*)(Obj, I64*));
KORVEX_ENTRY(kReadTimeDelta, int (*)(Obj, I64*));
KORVEX_ENTRY(kReadGuid, void (*)(Obj, std::uint8_t*));

KORVEX_ENTRY(kWriteTpo, Obj (*)(void*, I64));
KORVEX_ENTRY(kWriteBool, Obj (*)(std::uint8_t));
KORVEX_ENTRY(kWriteLong, Obj (*)(I32));
KORVEX_ENTRY(kWriteULong, Obj (*)(std::uint32_t));
KORVEX_ENTRY(kWriteLongLong, Obj (*)(I64));
KORVEX_ENTRY(kWriteULongLong, Obj (*)(std::uint64_t));
KORVEX_ENTRY(kWriteDouble, Obj (*)(double));
KORVEX_ENTRY(kWriteDecimal, Obj (*)(const std::uint32_t*));
KORVEX_ENTRY(kWriteDateTime, Obj (*)(const I64*));
KORVEX_ENTRY(kWriteDateTimeOffset, Obj (*)(const I64*));
KORVEX_ENTRY(kWriteTimeDelta, Obj (*)(I64));
KORVEX_ENTRY(kWriteTimeZone, Obj (*)(const char16_t*, I32, I64));
KORVEX_ENTRY(kWriteGuid, Obj (*)(const std::uint8_t*));
KORVEX_ENTRY(kWriteChar, Obj (*)(std::uint16_t));

KORVEX_ENTRY(kBufferSizeOf, std::size_t (*)());
KORVEX_ENTRY(kBufferCreate, void (*)(void*));
KORVEX_ENTRY(kBufferRead, int (*)(Obj, void*, PyBytesArg*));
KORVEX_ENTRY(kBufferRelease, void (*)(void*));

KORVEX_ENTRY(kTpoTryWrite, int (*)(void*, I64, Obj*));

KORVEX_ENTRY(kIterNext, I32 (*)(Obj, Obj*, VariantArg*));

KORVEX_ENTRY(kUcolListLength, I32 (*)(Obj));
KORVEX_ENTRY(kUcolListLongLength, SSize (*)(Obj));
KORVEX_ENTRY(kUcolRemoveAt, I32 (*)(Obj, I32));
KORVEX_ENTRY(kUcolClear, I32 (*)(Obj));
KORVEX_ENTRY(kUcolSequenceLength, I32 (*)(Obj));
KORVEX_ENTRY(kUcolSequenceLongLength, SSize (*)(Obj));
KORVEX_ENTRY(kUcolGetEnumerator, Obj (*)(Obj));
KORVEX_ENTRY(kUcolObjectLength, I32 (*)(Obj));
KORVEX_ENTRY(kUcolCreateFastList, Obj* (*)(I32, Obj*));
KORVEX_ENTRY(kUcolCreateFastLongList, Obj* (*)(SSize, Obj*));
KORVEX_ENTRY(kUcolGetUnicodeBytes, I32 (*)(Obj, Obj*, I32*, const std::uint16_t**));

KORVEX_ENTRY(kOlistGetItem, I32 (*)(Obj, I32, VariantArg*));
KORVEX_ENTRY(kOlistSetItem, I32 (*)(Obj, I32, Obj));
KORVEX_ENTRY(kOlistAdd, I32 (*)(Obj, Obj));
KORVEX_ENTRY(kOlistInsert, I32 (*)(Obj, I32, Obj));
KORVEX_ENTRY(kOlistRemove, I32 (*)(Obj, Obj));
KORVEX_ENTRY(kOlistContains, I32 (*)(Obj, Obj));
KORVEX_ENTRY(kOlistIndexOf, I32 (*)(Obj, Obj));
KORVEX_ENTRY(kOlistSetFastItem, void (*)(Obj*, I32, Obj));
KORVEX_ENTRY(kOlistWriteIList, Obj (*)(void*));
KORVEX_ENTRY(kOlistWriteArrayList, Obj (*)(void*));
KORVEX_ENTRY(kOlistWriteArray, Obj (*)(void*));

KORVEX_ENTRY(kOseqGetItem, I32 (*)(Obj, I32, VariantArg*));
KORVEX_ENTRY(kOseqContains, I32 (*)(Obj, Obj));
KORVEX_ENTRY(kOseqIndexOf, I32 (*)(Obj, Obj));

KORVEX_ENTRY(kRawioWrite, I32 (*)(Obj, const void*, I32));
KORVEX_ENTRY(kRawioWriteByte, I32 (*)(Obj, I32));
KORVEX_ENTRY(kRawioRead, I32 (*)(Obj, void*, I32));
KORVEX_ENTRY(kRawioReadByte, I32 (*)(Obj));
KORVEX_ENTRY(kRawioSeek, I64 (*)(Obj, I64, I32));
KORVEX_ENTRY(kRawioTruncate, I32 (*)(Obj, I64));
KORVEX_ENTRY(kRawioFlush, I32 (*)(Obj));
KORVEX_ENTRY(kRawioClose, void (*)(Obj));
KORVEX_ENTRY(kRawioReadable, I32 (*)(Obj));
KORVEX_ENTRY(kRawioWritable, I32 (*)(Obj));
KORVEX_ENTRY(kRawioSeekable, I32 (*)(Obj));
KORVEX_ENTRY(kRawioTell, I64 (*)(Obj));
KORVEX_ENTRY(kRawioLength, I64 (*)(Obj));

KORVEX_GENERIC_ENTRY(kGnListGetItem, I32 (*)(Obj, I32, Out*));
KORVEX_GENERIC_ENTRY(kGnListSetItem, I32 (*)(Obj, I32, Value));
KORVEX_GENERIC_ENTRY(kGnListAdd, I32 (*)(Obj, Value));
KORVEX_GENERIC_ENTRY(kGnListInsert, I32 (*)(Obj, I32, Value));
KORVEX_GENERIC_ENTRY(kGnListRemove, I32 (*)(Obj, Value));
KORVEX_GENERIC_ENTRY(kGnListContains, I32 (*)(Obj, Value));
KORVEX_GENERIC_ENTRY(kGnListIndexOf, I32 (*)(Obj, Value));
KORVEX_GENERIC_ENTRY(kGnSeqGetItem, I32 (*)(Obj, I32, Obj*, Out*));
KORVEX_GENERIC_ENTRY(kGnSeqContains, I32 (*)(Obj, Value));
KORVEX_GENERIC_ENTRY(kGnSeqIndexOf, I32 (*)(Obj, Value));
KORVEX_GENERIC_ENTRY(kGnIterNext, I32 (*)(Obj, Obj*, Out*));

#undef KORVEX_ENTRY_WORDS
#undef KORVEX_ENTRY
#undef KORVEX_GENERIC_ENTRY

// The function pointer type of a place.
template <auto Place>
using entry_t = typename EntryOf<Place>::type;
template <auto Place, ElementForm F>
using generic_entry_t = typename GenericEntryOf<Place>::template of<F>::type;

// An entry of a table handed to .NET: the function as an untyped pointer,
// placed only where it has exactly its place's type.
template <auto Place, typename Fn>
void* table_entry(Fn* fn) {
    return placed_entry<entry_t<Place>>(fn);
}
template <auto Place, ElementForm F, typename Fn>
void* table_entry(Fn* fn) {
    return placed_entry<generic_entry_t<Place, F>>(fn);
}

}  // namespace korvex
