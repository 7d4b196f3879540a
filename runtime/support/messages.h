// Every message text the runtime raises, in one place.
//
// The texts are the module's own and are kept exactly as users and tests
// see them, misspellings included.
#pragma once

namespace korvex::msg {

// Start-up and module initialisation.
inline constexpr const char kModulePyInit[] =
    "One or more errors occurred while loading the module '%s' (%i)";
inline constexpr const char kModuleInit[] = "Module initialization internal error (%i)";
inline constexpr const char kModuleInit1[] = "Module initialization internal error (%i) <%s>";
inline constexpr const char kModuleInit2[] = "Module initialization internal error (%i) <%s,%s>";
inline constexpr const char kTypeInit1[] = "Type initialization internal error (%i) <%s>";
inline constexpr const char kTypeInit2[] = "Type initialization internal error (%i) <%s,%s>";
inline constexpr const char kModuleInitNested[] =
    "the module '%s' is being initialized: it cannot be imported from inside its own "
    "initialization";
inline constexpr const char kSiblingConverterNotLoaded[] =
    "the sibling module's converter is not loaded";
inline constexpr const char kDependencyImport[] =
    "Unable to import module dependencies. Cannot import the %s module. The module not found or "
    "errors occurred while initializing it.";
inline constexpr const char kUnableToImportModule[] =
    "Unable to import the specified module %s. The module not found or errors occurred while "
    "initializing it.";
inline constexpr const char kCapsuleImport[] = "can't import capsule '%s'";
// The interpreter's own text for an attribute that is no capsule of its name.
inline constexpr const char kCapsuleNotValid[] = "PyCapsule_Import \"%s\" is not valid";
inline constexpr const char kUnableToImportType[] =
    "Unable to import the specified type %U from the module %s. The type not found or errors "
    "occurred while initializing it.";
inline constexpr const char kNoNestedType[] = "%s does not contain nested type %U";
inline constexpr const char kEnumTypeInit[] = "enum type '%s' is not initialized";
inline constexpr const char kAttributeMustBe[] = "Attribute must be %.200s object, not '%.200s'";

// Sibling version check.
inline constexpr const char kSiblingNoVersion[] =
    "Unable to import module dependencies. Cannot import the %s module. The %s module found does "
    "not have 'VERSION' attribute to check version compatibility.";
inline constexpr const char kSiblingTooOld[] =
    "Unable to import module dependencies. Cannot import the %s module. The %s module found has a "
    "version ('%U') that is lower than the referenced version of that module ('%i.%i.%i.%i').";
inline constexpr const char kSiblingNoThreshold[] =
    "Unable to import module dependencies. Cannot import the %s module. The %s module found does "
    "not have 'BACKWARD_COMPATIBILITY_THRESHOLD' attribute to check version compatibility.";
inline constexpr const char kSiblingIncompatible[] =
    "Unable to import module dependencies. Cannot import the %s module. The installed version of "
    "the module ('%U') is not compatible with the referenced vesion of the module "
    "('%i.%i.%i.%i'). The installed version of the module is not compatible with the module "
    "versions < '%U'. Update dendend module '%s' to a latest version.";

// Wrappers and the type registry.
inline constexpr const char kNoConstructor[] = "type has no available constructor";
inline constexpr const char kUnknownWrapperType[] = "unknown wrapper type";
inline constexpr const char kObjectAt[] = "<%s object at %p>";

// Validity and the cast built-ins.
inline constexpr const char kReferencedTypeInvalid[] =
    "one or more refereced type is not initialized";
inline constexpr const char kCannotConvert[] = "cannot convert from  '%.100s' to '%.100s'";
inline constexpr const char kReinterpretExpectsObject[] =
    "_reinterpret_obj() expects a .Net Object argument, got a %.100s object";
inline constexpr const char kCastFromExpectsType[] =
    "_cast_from() expects a .Net Type argument, got a %.100s object";
inline constexpr const char kArgumentsNoLongerFit[] =
    "the arguments of the call no longer fit an overload they fitted before";
inline constexpr const char kCantBuildValue[] = "can't build %s value from '%s'";

// Generated members.
inline constexpr const char kCannotDeleteProperty[] = "the property cannot be deleted";
inline constexpr const char kIndexOutOfInt32[] = "the index (%zi) is out of the INT32 range";
inline constexpr const char kIndexOutOfUInt32[] = "the index (%zi) is out of the UINT32 range";
inline constexpr const char kNegativeIndexAnswer[] = "index() answered %zi, a negative index";
inline constexpr const char kIndexOutOfUInt64[] = "the index (%zi) is out of the UINT64 range";
inline constexpr const char kListIndexOutOfRange[] = "list index out of range";
inline constexpr const char kRemovingNotSupported[] = "elements removing not supported";
// A failure status with no exception from .NET.
inline constexpr const char kFailureStatus[] = "%s failed with status %d";

// Descriptors and method objects.
inline constexpr const char kDescrNeedsType[] = "descriptor '%s' needs a type, not '%s', as arg 2";
inline constexpr const char kDescrDoesNotApply[] =
    "descriptor '%s' for '%.100s' objects doesn't apply to a '%.100s' object";
inline constexpr const char kAttributeRepr[] = "<attribute '%s' of '%s' objects>";
inline constexpr const char kMethodRepr[] = "<method '%s' of '%s' objects>";
inline constexpr const char kMethodObjectRepr[] = "<extension method %s of %s object at %p>";
inline constexpr const char kMethodObjectUnboundRepr[] = "<extension method %s of '%s' objects>";
inline constexpr const char kTakesNoArguments[] = "%.200s() takes no arguments (%zd given)";
inline constexpr const char kTakesNoKeywords[] = "%.200s() takes no keyword arguments";
inline constexpr const char kTakesOneArgument[] = "%.200s() takes exactly one argument (%zd given)";
inline constexpr const char kUnboundNeedsSelf[] = "unbound method %.200s() needs a 'self' argument";

// Version objects.
inline constexpr const char kVersionRepr[] = "<%s: %U>";

// Error bridge.
inline constexpr const char kProxyError[] = "Proxy error(%U): %U";
inline constexpr const char kExceptionText[] = "%U: %U";
inline constexpr const char kExceptionTextNoValue[] = "%U:";

// Strings.
inline constexpr const char kUnknownUnicodeEncoding[] = "unknown unicode encoding '%i'";
inline constexpr const char kUnicodeNotReady[] = "unicode object is not ready";
inline constexpr const char kStringTooLong[] = "the string is too long to pass to .NET";
inline constexpr const char kCantBuildString[] = "can't build String from '%s'";
inline constexpr const char kPathTypeError[] =
    "path should be string, bytes, or os.PathLike, not %.200s";

// Bytes and buffers.
inline constexpr const char kCantBuildBytes[] = "can't build byte[] from '%s'";
inline constexpr const char kCantGetInternalBuffer[] = "can't get internal buffer";
inline constexpr const char kBufferNotContiguous[] = "buffer is not contiguous";
inline constexpr const char kBufferTooLong[] = "buffer is too long";
inline constexpr const char kShlBufferViewReleased[] =
    "the buffer view is released: its memory belonged to a finished .NET call";
inline constexpr const char kShlBufferViewStillExported[] =
    "a buffer over .NET memory is still held after the call";

// Scalars.
inline constexpr const char kIntegerExpected[] = "integer argument expected, got '%s'";
inline constexpr const char kOutOfInt8[] = "value '%li' is out of the INT8 range";
inline constexpr const char kOutOfUInt8[] = "value '%lu' is out of the UINT8 range";
inline constexpr const char kOutOfInt16[] = "value '%li' is out of the INT16 range";
inline constexpr const char kOutOfUInt16[] = "value '%lu' is out of the UINT16 range";
inline constexpr const char kOutOfInt32[] = "value '%li' is out of the INT32 range";
inline constexpr const char kOutOfUInt32[] = "value '%lu' is out of the UINT32 range";
inline constexpr const char kNumericExpected[] = "numeric argument expected, got '%s'";
inline constexpr const char kCantBuildBool[] = "can't build bool from '%s'";
inline constexpr const char kCantBuildChar[] = "can't build Char from '%s'";
inline constexpr const char kCannotConvertUnicode[] =
    "cannot convert unicode object to byte string";
inline constexpr const char kOneUtf16CodeUnit[] = "string must contain one UTF-16 code unit";
inline constexpr const char kIntegerOrNone[] = "argument should be integer or None, not '%.200s'";
inline constexpr const char kArgsCount[] = "%.150s%s takes %s %d argument%s (%zd given)";
inline constexpr const char kCantBuildIntegerValue[] = "can't build integer value from '%s'";

// Dates, times and time spans.
inline constexpr const char kUtcOffsetRange[] = "value too large or too small utc offset";
inline constexpr const char kUtcOffsetWrongValue[] = "instance utcoffset() return wrong value";
inline constexpr const char kDateTimeRange[] = "value too large or too small for .Net DateTime";
inline constexpr const char kDateTimeOffsetRange[] =
    "value too large or too small for .Net DateTimeOffSet";
inline constexpr const char kTimeSpanRange[] = "value too large or too small for .Net TimeSpan";
inline constexpr const char kCantBuildDateTime[] = "can't build DateTime from '%s'";
inline constexpr const char kCantBuildTimeSpan[] = "can't build TimeSpan from '%s'";
inline constexpr const char kDateTimeNeedsTzinfo[] =
    "The tzinfo property of a given datetime should not be None";
inline constexpr const char kTimeNeedsTzinfo[] =
    "The tzinfo property of a given time should not be None";

// Decimals and UUIDs.
inline constexpr const char kCantBuildDecimal[] = "can't build Decimal from '%s'";
inline constexpr const char kValueTooLargeFor[] = "value too large for .Net '%s'";
inline constexpr const char kNotANumber[] = "value is not a number";
inline constexpr const char kCantBuildFromExponent[] = "can't build '%s' from exponent value '%U'";
inline constexpr const char kUnknownExponentType[] = "unknown exponent type '%s'";
inline constexpr const char kDecimalOverflow[] = "value too large for .Net decimal";
inline constexpr const char kDecimalTupleSign[] = "the sign of a DecimalTuple must be 0 or 1";
inline constexpr const char kDecimalTupleDigits[] =
    "the digits of a DecimalTuple must be a tuple of integers from 0 to 9";
inline constexpr const char kDecimalTupleExponent[] =
    "the exponent of a DecimalTuple is out of the INT64 range";
inline constexpr const char kCantBuildGuid[] = "can't build Guid from '%s'";
inline constexpr const char kGuidBytesLe[] =
    "the bytes_le of a UUID must be a bytes object of 16 bytes";

// Variant, by-reference and version arguments.
inline constexpr const char kUnknownVariantType[] = "unknown variant type";
inline constexpr const char kByRefList[] =
    "argument should be empty list or list contains default value, not '%.200s'";
inline constexpr const char kVersionTupleRequired[] = "a tuple or None is required, not '%.200s'";
inline constexpr const char kVersionTupleSize[] =
    "a version number tuple must contains at least 2 and at most %zd elements (%zd given)";
inline constexpr const char kVersionElementInteger[] =
    "an element of a version number tuple must be integer, not %.200s";
inline constexpr const char kVersionElementNegative[] =
    "an element of a version number tuple must be greater or equal zero, not %zd";

// Callback tables.
inline constexpr const char kLengthOutOfInt32[] = "the value of 'length' (%zi) is out of the INT32 range";
inline constexpr const char kCountOutOfInt32[] = "the value of 'count' (%zi) is out of the INT32 range";
inline constexpr const char kNoIterator[] = "No iterator in '%s'";
inline constexpr const char kNotAnIterator[] = "'%.200s' object is not an iterator";
inline constexpr const char kItemIsNull[] = "item is null";
inline constexpr const char kLentItemUnheld[] =
    "the item read has no other holder and no call into .NET is in progress to hold it";
inline constexpr const char kConvertedNotBytes[] =
    "converted string must be bytes-like object, not '%s'";
inline constexpr const char kNegativeListSize[] = "a list cannot have a negative size (%zd)";
// A delegate that reports failure by a null result but left no exception.
inline constexpr const char kNullResult[] = "%s returned no object and no exception";

// Raw I/O callbacks.
inline constexpr const char kStreamClosedCheck[] =
    "An error occurred while checking if the stream is closed";
inline constexpr const char kStreamLengthError[] =
    "While calculating the length of the stream, an error occurred.";
inline constexpr const char kNoBytesAvailable[] = "no bytes are available for reading";
inline constexpr const char kInvalidReadCount[] =
    "readinto() returned an invalid count %lld (should have been between 0 and %d)";
inline constexpr const char kInvalidWriteCount[] =
    "write() returned an invalid count %lld (should have been between 0 and %d)";
inline constexpr const char kInvalidPosition[] = "the stream returned an invalid position %lld";

// Streams.
inline constexpr const char kClosedStream[] = "I/O operation on closed stream";
inline constexpr const char kFilenoUnsupported[] = "fileno method is not supported";
inline constexpr const char kReadIntoArgument[] =
    "readinto argument must be read-write bytes-like object, not '%s'";
inline constexpr const char kReadIntoContiguous[] =
    "readinto argument must be read-write contiguous buffer, not '%s'";
inline constexpr const char kWriteArgument[] = "write argument must be bytes-like object, not '%s'";
inline constexpr const char kWriteContiguous[] = "write argument must be contiguous buffer, not '%s'";
inline constexpr const char kCanSeekRaised[] =
    "the operation supported only for seekable inner streams. an exception was thrown during "
    "'CanSeek' check";
inline constexpr const char kNotSeekable[] =
    "the operation supported only for seekable inner streams. the inner stream is not seekable";
inline constexpr const char kInvalidWhence[] = "invalid whence (%i, should be 0, 1 or 2)";
inline constexpr const char kNegativeSeek[] = "negative seek value %zd";
inline constexpr const char kUnboundedRead[] =
    "unbounded read returned more bytes than a Python bytes buffer can hold";
inline constexpr const char kCantBuildStream[] = "can't build Stream from '%s'";

// Collections and lists.
inline constexpr const char kPopFromEmpty[] = "pop from empty list";
inline constexpr const char kPopIndexOutOfRange[] = "pop index out of range";
inline constexpr const char kRemoveNotInList[] = "list.remove(x): x not in list";
inline constexpr const char kValueNotInList[] = "value is not in list";
inline constexpr const char kSortKeyUnsupported[] = "custom sorting key is not supported";
inline constexpr const char kIterableOrSequence[] = "argument must be iterable or sequence";
inline constexpr const char kMustBeIterable[] = "argument must be iterable";
inline constexpr const char kCollectionModified[] =
    "the collection was modified during the operation";
inline constexpr const char kListIndices[] = "list indices must be integers or slices, not %.200s";
inline constexpr const char kSliceSizeMismatch[] =
    "attempt to assign sequence of size %zd to extended slice of size %zd";
inline constexpr const char kAssignIterable[] = "must assign iterable to extended slice";
// A list filled in place (support/filling_list.h) that was given more or
// fewer items than it was made for: a fault of the module.
inline constexpr const char kListFilledUnevenly[] = "a list made for %zd items was given %zd";
inline constexpr const char kSliceIndices[] =
    "slice indices must be integers or None or have an __index__ method";
inline constexpr const char kSliceStepZero[] = "slice step cannot be zero";

// The module's one function.
inline constexpr const char kPyInstallerHookDirsDoc[] =
    "Function required by PyInstaller. Returns paths to module\n"
    "PyInstaller hooks. Not intended to be called explicitly.\n\n";

}  // namespace korvex::msg
