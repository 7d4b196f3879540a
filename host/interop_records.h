// Records that cross the boundary between the module and .NET.
//
// Plain C layouts shared by both sides of the entry-point contract. Python
// objects appear as opaque pointers: this header does not depend on Python.
#pragma once

#include <cstdint>

namespace korvex {

// A .NET-bound argument whose kind says what `value` holds.
struct VariantArg {
    std::int32_t kind;
    void* value;
};

// The kinds of a VariantArg or PyCollectionArg come in two numberings.
//
// The handle form (a wrapper's family, as the handle converters write it and
// as PyCollectionArg results read it) and the argument form of interfaces and
// collections: `value` is a .NET handle (null for None) for kinds 0 and 1, the
// Python object itself (borrowed) for kinds 2 and 3.
enum HandleKind : std::int32_t {
    kHandleRefObject = 0,
    kHandleValueObject = 1,
    kHandlePyObject = 2,    // a list, iterable or file object passed as itself; in a
                            // PyCollectionArg, the Python object .NET hands back
    kHandlePySequence = 3,  // another sequence, read through the sequence callbacks
};

// The variant form (System.Object parameters and the items .NET reads from
// Python lists, sequences and iterators), where 0 is None. For a Python value
// `value` is the object itself (borrowed) and the kind names the read entry
// that decodes it; for kinds 1 and 2 it is the .NET handle.
enum VariantKind : std::int32_t {
    kVarNone = 0,
    kVarRefObject = 1,
    kVarValueObject = 2,
    kVarString = 3,     // read entry 0
    kVarBytes = 4,      // the buffer table
    kVarBool = 5,       // read entries kind - 4 from here on
    kVarInt = 6,
    kVarFloat = 7,
    kVarDecimal = 8,
    kVarDecimalTuple = 9,
    kVarDateTime = 10,
    kVarDate = 11,
    kVarTime = 12,
    kVarTimeDelta = 13,
    kVarUuid = 14,
    kVarList = 15,      // proxied through the list callbacks
    kVarTuple = 16,     // read through the sequence callbacks
};

// A view of a Python str's own storage; length -1 stands for None.
struct PyStringArg {
    std::int32_t length;
    std::int32_t char_size;  // 1, 2 or 4
    const void* data;
};

// A view of a bytes-like object; length -1 stands for None.
struct PyBytesArg {
    std::int32_t owns_buffer;
    std::int32_t length;
    void* data;
};

// Positions of the read table (static table 0).
enum ReadEntry : int {
    kReadString = 0,       // int (PyObject*, PyStringArg*)
    kReadBool = 1,         // bool (PyObject*); an exception may be pending
    kReadVersLong = 2,     // int (PyObject*, int64*): 1 Int32, 2 Int64, 3 UInt64, 0 failure
    kReadDouble = 3,       // int (PyObject*, double*)
    kReadDecimal = 4,      // int (PyObject*, uint32[4])
    kReadDecimalTuple = 5, // int (PyObject*, uint32[4])
    kReadVersDateTime = 6, // int (PyObject*, int64[2]): 1 DateTime, 2 DateTimeOffset, 0 failure
    kReadVersDate = 7,     // int (PyObject*, int64*)
    kReadVersTime = 8,     // int (PyObject*, int64[2]): 1 DateTime, 2 DateTimeOffset, 0 failure
    kReadTimeDelta = 9,    // int (PyObject*, int64*)
    kReadGuid = 10,        // void (PyObject*, uint8[16]); an exception may be pending
    kReadEntryCount = 11,
};

// Positions of the write table (static table 1); every entry returns a new
// reference, or null with an exception pending.
enum WriteEntry : int {
    kWriteTpo = 0,            // (void* handle, int64 type id)
    kWriteBool = 1,           // (uint8; only the low byte counts)
    kWriteLong = 2,           // (int32)
    kWriteULong = 3,          // (uint32)
    kWriteLongLong = 4,       // (int64)
    kWriteULongLong = 5,      // (uint64)
    kWriteDouble = 6,         // (double)
    kWriteDecimal = 7,        // (const uint32[4])
    kWriteDateTime = 8,       // (const int64[2]) the DateTime form
    kWriteDateTimeOffset = 9, // (const int64[2]) the DateTimeOffset form
    kWriteTimeDelta = 10,     // (int64 ticks)
    kWriteTimeZone = 11,      // (const char16_t* name, int32 length or -1, int64 offset ticks)
    kWriteGuid = 12,          // (const uint8[16])
    kWriteChar = 13,          // (uint16)
    kWriteEntryCount = 14,
};

// Positions of the buffer table (static table 2), through which .NET reads
// a bytes-like object (kind 4) without knowing the interpreter's Py_buffer.
enum BufferEntry : int {
    kBufferSizeOf = 0,  // size_t (): the size of the record
    kBufferCreate = 1,  // void (void* record): zero-fills it
    kBufferRead = 2,    // int (PyObject*, void* record, PyBytesArg*)
    kBufferRelease = 3, // void (void* record): needed whenever owns_buffer is 1
    kBufferEntryCount = 4,
};

// Wire forms of the value types:
//   Decimal         uint32[4]: lo, mid, hi (96-bit mantissa), flags (scale in
//                   bits 16-23, sign in bit 31, all other bits zero)
//   Guid            uint8[16]: the .NET in-memory order (UUID.bytes_le)
//   DateTime        int64 ticks with the kind in bits 62-63 (argument), or
//                   int64[2]: ticks with kind, UTC offset in ticks for the
//                   local kinds (value read or written)
//   DateTimeOffset  int64[2]: local clock ticks (kind 0), UTC offset in ticks
//   TimeSpan        int64 signed ticks

// A System.Version argument or result; count -1 stands for None.
struct PySysVersionArg {
    std::int32_t count;     // -1, or 2 to 4
    std::int32_t parts[4];  // major, minor, build, revision; the first `count` count
};

// Out-record of an interface-typed result.
struct PyObjectOutArg {
    void* handle;
    std::int64_t type_id;
};

// Out-record of collection and object-typed results.
struct PyCollectionArg {
    std::int32_t kind;
    void* value;
    std::int64_t type_id;
};

// The value records of the velpaint drawing types as they cross in generic
// collections. The colour: one 64-bit word whose low 32 bits velpaint's
// converters read and write (0xAARRGGBB).
struct ShlColorObject {
    std::uint64_t value;
};

// velpaint's PointF record.
struct ShlPointFObject {
    float x;
    float y;
};

// velpaint's RectangleF and SizeF records.
struct ShlRectangleFObject {
    float x;
    float y;
    float width;
    float height;
};
struct ShlSizeFObject {
    float width;
    float height;
};

}  // namespace korvex
