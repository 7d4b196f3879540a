// Interned identifiers: the attribute, method and type names the runtime and
// the generated code look up, made once at start-up and never released.
#pragma once

#include "support/py_compat.h"

// X(group, name, text) declares the global PyBndId<group>_<name>.
#define KORVEX_INTERNED_IDENTIFIERS(X)                                \
    X(Str, Empty, "")                                                  \
    X(RawIo, Write, "write")                                           \
    X(RawIo, ReadInto, "readinto")                                     \
    X(RawIo, Seek, "seek")                                             \
    X(RawIo, Flush, "flush")                                           \
    X(RawIo, Close, "close")                                           \
    X(RawIo, Closed, "closed")                                         \
    X(RawIo, Readable, "readable")                                     \
    X(RawIo, Writable, "writable")                                     \
    X(RawIo, Seekable, "seekable")                                     \
    X(RawIo, Tell, "tell")                                             \
    X(RawIo, Truncate, "truncate")                                     \
    X(Markattr, KorvexClrHost, "_korvex_clr_host")                     \
    X(Markattr, KorvexClrCastableObj, "_korvex_clr_castable_obj")      \
    X(Markattr, ExternalAncestor, "_external_ancestor")                \
    X(Markattr, AdditionalInterfaces, "_additional_interfaces")        \
    X(Markattr, ImplicitInterfaces, "_implicit_interfaces")            \
    X(TypeName, EnumType, "EnumType")                                  \
    X(TypeName, EnumMeta, "EnumMeta")                                  \
    X(TypeName, IntEnum, "IntEnum")                                    \
    X(TypeName, IntFlag, "IntFlag")                                    \
    X(TypeName, Uuid, "UUID")                                          \
    X(TypeName, Decimal, "Decimal")                                    \
    X(TypeName, DecimalTuple, "DecimalTuple")                          \
    X(TypeName, RawIOBase, "RawIOBase")                                \
    X(TypeName, BufferedIOBase, "BufferedIOBase")                      \
    X(TypeName, BytesAsStream, "BytesAsStream")                        \
    X(TypeName, DateTime, "datetime")                                  \
    X(TypeName, TimeZone, "timezone")                                  \
    X(TypeName, PurePath, "PurePath")                                  \
    X(Uuid, BytesLe, "bytes_le")                                       \
    X(Decimal, Exponent, "exponent")                                   \
    X(Decimal, Sign, "sign")                                           \
    X(Decimal, Digits, "digits")                                       \
    X(Decimal, AsTuple, "as_tuple")                                    \
    X(DateTime, Tzinfo, "tzinfo")                                      \
    X(DateTime, UtcOffset, "utcoffset")                                \
    X(DateTime, Utc, "utc")                                            \
    X(List, Extend, "extend")                                          \
    X(List, Pop, "pop")                                                \
    X(List, Clear, "clear")                                            \
    X(List, Remove, "remove")                                          \
    X(List, Index, "index")                                            \
    X(TraceBack, FormatException, "format_exception")                  \
    X(TraceBack, FormatExceptionOnly, "format_exception_only")         \
    X(TraceBack, FormatExceptionWarning, "FormatCallbackException")    \
    X(TraceBack, Unknown, "<unknown>")                                 \
    X(Type, Qualname, "__qualname__")                                  \
    X(Weakref, Finalize, "finalize")                                   \
    X(Own, Version, "VERSION")                                         \
    X(Own, BackwardCompatibilityThreshold, "_BACKWARD_COMPATIBILITY_THRESHOLD") \
    X(CastMeth, TypeOf, "_type_of")                                    \
    X(CastMeth, AsUniEnum, "_as_uni_enum")                             \
    X(OsPath, DirName, "dirname")                                      \
    X(OsPath, Join, "join")                                            \
    X(Gc, GetReferrers, "get_referrers")                               \
    X(MemoryView, Release, "release")

#define KORVEX_DECLARE_IDENTIFIER(group, name, text) extern PyObject* PyBndId##group##_##name;
KORVEX_INTERNED_IDENTIFIERS(KORVEX_DECLARE_IDENTIFIER)
#undef KORVEX_DECLARE_IDENTIFIER

// Makes every identifier not made yet; 0, or -1 with an exception set.
int fn_intern_identifiers();
