// Kxs.Test.Echo: entry points of the test suites that take each argument
// form of the value converters and hand the value back through the matching
// result form. Each records what it received, decoded as .NET sees it
// (kxs_last_echo). Variants are read through the read and buffer tables and
// rebuilt through the write table, by position, as the interop assembly
// does; a Python error left by a table entry that reports failure becomes a
// .NET exception, and a failed write entry hands its null (with the Python
// error pending) straight back.
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assembly.h"
#include "collections.h"
#include "kxs_runtime.h"

namespace kxs {
namespace {

using korvex::PyBytesArg;
using korvex::PyStringArg;
using korvex::PySysVersionArg;
using korvex::VariantArg;

constexpr const char* kEcho = "Kxs.Test.Echo";
constexpr std::uint64_t kKindMask = std::uint64_t{3} << 62;

// After a read entry without a status (bool, Guid): a pending Python error
// becomes a .NET exception.
void throw_if_python_error() {
    const Callbacks& cb = callbacks();
    PyObj kept = nullptr;
    PyStringArg view{0, 0, nullptr};
    if (cb.catch_and_clear != nullptr && cb.catch_and_clear(&kept, &view) == 0) {
        const std::u16string text = read_string_arg(view);
        py_decref(kept);
        throw_dotnet("System.Exception", text);
    }
}

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
    char buffer[256];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return buffer;
}

std::string hex(const void* data, std::size_t size) {
    std::string out;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) out += format("%02x", bytes[i]);
    return out;
}

std::string describe_string(const PyStringArg& arg) {
    if (arg.length < 0) return "String null";
    return format("String size=%d length=%d '", arg.char_size, arg.length) +
           u16_to_utf8(read_string_arg(arg)) + "'";
}

std::string describe_bytes(const PyBytesArg& arg) {
    if (arg.length < 0) return "Byte[] null";
    return format("Byte[] owns=%d length=%d ", arg.owns_buffer, arg.length) +
           hex(arg.data, static_cast<std::size_t>(arg.length));
}

std::string describe_datetime(std::int64_t word) {
    const auto bits = static_cast<std::uint64_t>(word);
    return format("DateTime kind=%d ticks=%" PRId64, static_cast<int>(bits >> 62),
                  static_cast<std::int64_t>(bits & ~kKindMask));
}

std::string describe_datetimeoffset(const std::int64_t* value) {
    return format("DateTimeOffset ticks=%" PRId64 " offset=%" PRId64, value[0], value[1]);
}

std::string describe_decimal(const std::uint32_t* bits) {
    unsigned __int128 mantissa =
        (static_cast<unsigned __int128>(bits[2]) << 64) | (std::uint64_t{bits[1]} << 32) | bits[0];
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(mantissa % 10)));
        mantissa /= 10;
    } while (mantissa != 0);
    return "Decimal mantissa=" + digits +
           format(" scale=%u negative=%u flags=0x%08X", (bits[3] >> 16) & 0xFF, bits[3] >> 31,
                  bits[3]);
}

std::string describe_version(const PySysVersionArg& v) {
    if (v.count < 0) return "Version null";
    std::string text = format("Version count=%d ", v.count);
    for (int i = 0; i < v.count && i < 4; ++i) text += format(i == 0 ? "%d" : ".%d", v.parts[i]);
    return text;
}

std::string describe_double(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return format("Double %.17g bits=0x%016" PRIX64, value, bits);
}

std::string describe_single(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return format("Single %.9g bits=0x%08X", static_cast<double>(value), bits);
}

// Reads a Python value of a variant kind through the tables, records what
// was read, and builds the matching Python value through the write table.
PyObj read_and_rebuild(std::int32_t kind, void* raw, const std::string& prefix) {
    using namespace korvex;
    auto* value = static_cast<PyObj>(raw);
    switch (kind) {
        case kVarNone:
            record_echo(prefix + "null");
            return py_none();
        case kVarRefObject:
        case kVarValueObject: {
            Object& object = deref(value);
            record_echo(prefix + "handle " + object.type_name());
            void* handle = new_handle(shared(value), kind == kVarValueObject);
            return col::entry<kWriteTpo>()(handle,
                                                                         object.type_id());
        }
        case kVarString: {
            PyStringArg arg{0, 0, nullptr};
            if (col::entry<kReadString>()(value, &arg) != 1)
                rethrow_python_error();
            record_echo(prefix + describe_string(arg));
            return make_py_str(read_string_arg(arg));
        }
        case kVarBytes: {
            const auto size = col::entry<kBufferSizeOf>()();
            std::vector<unsigned char> record(size, 0xCD);
            col::entry<kBufferCreate>()(record.data());
            PyBytesArg info{0, -1, nullptr};
            const int read =
                col::entry<kBufferRead>()(value, record.data(),
                                                                             &info);
            std::vector<unsigned char> copy;
            if (read == 1) {
                record_echo(prefix + describe_bytes(info) + format(" record=%zu", size));
                copy.assign(static_cast<unsigned char*>(info.data),
                            static_cast<unsigned char*>(info.data) + info.length);
            }
            if (info.owns_buffer != 0) col::entry<kBufferRelease>()(record.data());
            if (read != 1) rethrow_python_error();
            return callbacks().bytes_builder(copy.data(), static_cast<std::int32_t>(copy.size()));
        }
        case kVarBool: {
            const bool truth = col::entry<kReadBool>()(value);
            throw_if_python_error();
            record_echo(prefix + (truth ? "Boolean true" : "Boolean false"));
            return col::entry<kWriteBool>()(truth ? 1 : 0);
        }
        case kVarInt: {
            std::int64_t number = 0;
            const int width =
                col::entry<kReadVersLong>()(value, &number);
            if (width == 1) {
                record_echo(prefix + format("Int32 %" PRId64, number));
                return col::entry<kWriteLong>()(
                    static_cast<std::int32_t>(number));
            }
            if (width == 2) {
                record_echo(prefix + format("Int64 %" PRId64, number));
                return col::entry<kWriteLongLong>()(number);
            }
            if (width == 3) {
                const auto unsigned_number = static_cast<std::uint64_t>(number);
                record_echo(prefix + format("UInt64 %" PRIu64, unsigned_number));
                return col::entry<kWriteULongLong>()(unsigned_number);
            }
            rethrow_python_error();
        }
        case kVarFloat: {
            double number = 0;
            if (col::entry<kReadDouble>()(value, &number) != 1)
                rethrow_python_error();
            record_echo(prefix + describe_double(number));
            return col::entry<kWriteDouble>()(number);
        }
        case kVarDecimal:
        case kVarDecimalTuple: {
            std::uint32_t bits[4] = {0, 0, 0, 0};
            const auto read = kind == kVarDecimal ? col::entry<kReadDecimal>()
                                                  : col::entry<kReadDecimalTuple>();
            if (read(value, bits) != 1)
                rethrow_python_error();
            record_echo(prefix + describe_decimal(bits));
            return col::entry<kWriteDecimal>()(bits);
        }
        case kVarDateTime:
        case kVarTime: {
            std::int64_t words[2] = {0, 0};
            const auto read = kind == kVarDateTime ? col::entry<kReadVersDateTime>()
                                                   : col::entry<kReadVersTime>();
            const int form = read(value, words);
            if (form == 1) {
                record_echo(prefix + describe_datetime(words[0]));
                return col::entry<kWriteDateTime>()(words);
            }
            if (form == 2) {
                record_echo(prefix + describe_datetimeoffset(words));
                return col::entry<kWriteDateTimeOffset>()(words);
            }
            rethrow_python_error();
        }
        case kVarDate: {
            std::int64_t words[2] = {0, 0};
            if (col::entry<kReadVersDate>()(value, words) != 1)
                rethrow_python_error();
            record_echo(prefix + describe_datetime(words[0]));
            return col::entry<kWriteDateTime>()(words);
        }
        case kVarTimeDelta: {
            std::int64_t ticks = 0;
            if (col::entry<kReadTimeDelta>()(value, &ticks) != 1)
                rethrow_python_error();
            record_echo(prefix + format("TimeSpan ticks=%" PRId64, ticks));
            return col::entry<kWriteTimeDelta>()(ticks);
        }
        case kVarUuid: {
            std::uint8_t bytes[16] = {};
            col::entry<kReadGuid>()(value, bytes);
            throw_if_python_error();
            record_echo(prefix + "Guid " + hex(bytes, 16));
            return col::entry<kWriteGuid>()(bytes);
        }
        case kVarList:
        case kVarTuple:
            // Driven through the list and sequence callbacks; handed back as is.
            record_echo(prefix + (kind == kVarList ? "list" : "tuple"));
            py_incref(value);
            return value;
        default:
            throw_dotnet("System.ArgumentException", u"unknown variant kind");
    }
}

template <typename T>
T echo_integer(const char* method, const char* type, T value) {
    return guarded(kEcho, method, [&] {
        record_echo(std::string(type) + " " + std::to_string(value));
        return value;
    });
}

bool EchoBool(bool value) {
    return guarded(kEcho, "EchoBool", [&] {
        record_echo(value ? "Boolean true" : "Boolean false");
        return value;
    });
}
std::int8_t EchoSByte(std::int8_t v) { return echo_integer("EchoSByte", "SByte", v); }
std::uint8_t EchoByte(std::uint8_t v) { return echo_integer("EchoByte", "Byte", v); }
std::int16_t EchoInt16(std::int16_t v) { return echo_integer("EchoInt16", "Int16", v); }
std::uint16_t EchoUInt16(std::uint16_t v) { return echo_integer("EchoUInt16", "UInt16", v); }
std::int32_t EchoInt32(std::int32_t v) { return echo_integer("EchoInt32", "Int32", v); }
std::uint32_t EchoUInt32(std::uint32_t v) { return echo_integer("EchoUInt32", "UInt32", v); }
std::int64_t EchoInt64(std::int64_t v) { return echo_integer("EchoInt64", "Int64", v); }
std::uint64_t EchoUInt64(std::uint64_t v) { return echo_integer("EchoUInt64", "UInt64", v); }

float EchoSingle(float value) {
    return guarded(kEcho, "EchoSingle", [&] {
        record_echo(describe_single(value));
        return value;
    });
}

double EchoDouble(double value) {
    return guarded(kEcho, "EchoDouble", [&] {
        record_echo(describe_double(value));
        return value;
    });
}

std::uint16_t EchoChar(std::uint16_t value) {
    return guarded(kEcho, "EchoChar", [&] {
        record_echo(format("Char U+%04X", value));
        return value;
    });
}

PyObj EchoString(const PyStringArg* arg) {
    return guarded(kEcho, "EchoString", [&]() -> PyObj {
        record_echo(describe_string(*arg));
        return arg->length < 0 ? py_none() : make_py_str(read_string_arg(*arg));
    });
}

PyObj EchoBytes(const PyBytesArg* arg) {
    return guarded(kEcho, "EchoBytes", [&]() -> PyObj {
        record_echo(describe_bytes(*arg));
        if (arg->length < 0) return py_none();
        return callbacks().bytes_builder(arg->data, arg->length);
    });
}

void EchoDateTime(std::int64_t ticks, std::int64_t* out) {
    guarded(kEcho, "EchoDateTime", [&] {
        record_echo(describe_datetime(ticks));
        out[0] = ticks;
        out[1] = 0;
    });
}

void EchoDateTimeOffset(const std::int64_t* value, std::int64_t* out) {
    guarded(kEcho, "EchoDateTimeOffset", [&] {
        record_echo(describe_datetimeoffset(value));
        out[0] = value[0];
        out[1] = value[1];
    });
}

std::int64_t EchoTimeSpan(std::int64_t ticks) {
    return guarded(kEcho, "EchoTimeSpan", [&] {
        record_echo(format("TimeSpan ticks=%" PRId64, ticks));
        return ticks;
    });
}

void EchoDecimal(const std::uint32_t* bits, std::uint32_t* out) {
    guarded(kEcho, "EchoDecimal", [&] {
        record_echo(describe_decimal(bits));
        std::memcpy(out, bits, 4 * sizeof *bits);
    });
}

void EchoGuid(const std::uint8_t* bytes, std::uint8_t* out) {
    guarded(kEcho, "EchoGuid", [&] {
        record_echo("Guid " + hex(bytes, 16));
        std::memcpy(out, bytes, 16);
    });
}

PyObj EchoVariant(const VariantArg* arg) {
    return guarded(kEcho, "EchoVariant", [&] {
        return read_and_rebuild(arg->kind, arg->value, format("Variant kind=%d ", arg->kind));
    });
}

void EchoVersion(const PySysVersionArg* version, PySysVersionArg* out) {
    guarded(kEcho, "EchoVersion", [&] {
        record_echo(describe_version(*version));
        *out = *version;
    });
}

void EchoNullableDouble(std::int32_t has_value, double value) {
    guarded(kEcho, "EchoNullableDouble", [&] {
        record_echo(has_value != 0 ? "Nullable<Double> " + describe_double(value)
                                   : std::string("Nullable<Double> null"));
    });
}

// A ref Int32: the new value is the old one plus one.
void EchoRefInt32(std::int32_t value, std::int32_t* out) {
    guarded(kEcho, "EchoRefInt32", [&] {
        record_echo(format("ref Int32 %d", value));
        *out = value + 1;
    });
}

// A ref String: the new value is the old one in angle brackets (null stays null).
void EchoRefString(const PyStringArg* value, PyObj* out) {
    guarded(kEcho, "EchoRefString", [&] {
        record_echo("ref " + describe_string(*value));
        *out = value->length < 0 ? py_none()
                                 : make_py_str(u"<" + read_string_arg(*value) + u">");
    });
}

// Builds an object-typed result through write-table entry `entry`, from the
// words the test gives (each narrowed to the entry's argument type).
PyObj WriteObject(std::int32_t entry, const std::int64_t* words, const char16_t* name,
                  std::int32_t name_length) {
    return guarded(kEcho, "WriteObject", [&]() -> PyObj {
        using namespace korvex;
        record_echo(format("Write %d", entry));
        switch (entry) {
            case kWriteTpo:
                return col::entry<kWriteTpo>()(
                    reinterpret_cast<void*>(words[0]), words[1]);
            case kWriteBool:
                return col::entry<kWriteBool>()(
                    static_cast<std::uint8_t>(words[0]));
            case kWriteLong:
                return col::entry<kWriteLong>()(
                    static_cast<std::int32_t>(words[0]));
            case kWriteULong:
                return col::entry<kWriteULong>()(
                    static_cast<std::uint32_t>(words[0]));
            case kWriteLongLong:
                return col::entry<kWriteLongLong>()(words[0]);
            case kWriteULongLong:
                return col::entry<kWriteULongLong>()(
                    static_cast<std::uint64_t>(words[0]));
            case kWriteDouble: {
                double number;
                std::memcpy(&number, &words[0], sizeof number);
                return col::entry<kWriteDouble>()(number);
            }
            case kWriteDecimal: {
                const std::uint32_t bits[4] = {
                    static_cast<std::uint32_t>(words[0]), static_cast<std::uint32_t>(words[1]),
                    static_cast<std::uint32_t>(words[2]), static_cast<std::uint32_t>(words[3])};
                return col::entry<kWriteDecimal>()(bits);
            }
            case kWriteDateTime:
                return col::entry<kWriteDateTime>()(words);
            case kWriteDateTimeOffset:
                return col::entry<kWriteDateTimeOffset>()(words);
            case kWriteTimeDelta:
                return col::entry<kWriteTimeDelta>()(words[0]);
            case kWriteTimeZone:
                return col::entry<kWriteTimeZone>()(
                    name, name_length, words[0]);
            case kWriteGuid: {
                std::uint8_t bytes[16];
                std::memcpy(bytes, words, 16);
                return col::entry<kWriteGuid>()(bytes);
            }
            case kWriteChar:
                return col::entry<kWriteChar>()(
                    static_cast<std::uint16_t>(words[0]));
            default:
                throw_dotnet("System.ArgumentOutOfRangeException", u"no such write entry");
        }
    });
}

// Reads any Python object as a value of the variant kind `kind`, through the
// entry that kind names (what .NET does for the items of typed collections).
PyObj ReadAs(std::int32_t kind, PyObj object) {
    return guarded(kEcho, "ReadAs", [&] {
        return read_and_rebuild(kind, object, format("Read kind=%d ", kind));
    });
}

KXS_FIXTURE_ENTRY(kEcho, "EchoBool", EchoBool);
KXS_FIXTURE_ENTRY(kEcho, "EchoSByte", EchoSByte);
KXS_FIXTURE_ENTRY(kEcho, "EchoByte", EchoByte);
KXS_FIXTURE_ENTRY(kEcho, "EchoInt16", EchoInt16);
KXS_FIXTURE_ENTRY(kEcho, "EchoUInt16", EchoUInt16);
KXS_FIXTURE_ENTRY(kEcho, "EchoInt32", EchoInt32);
KXS_FIXTURE_ENTRY(kEcho, "EchoUInt32", EchoUInt32);
KXS_FIXTURE_ENTRY(kEcho, "EchoInt64", EchoInt64);
KXS_FIXTURE_ENTRY(kEcho, "EchoUInt64", EchoUInt64);
KXS_FIXTURE_ENTRY(kEcho, "EchoSingle", EchoSingle);
KXS_FIXTURE_ENTRY(kEcho, "EchoDouble", EchoDouble);
KXS_FIXTURE_ENTRY(kEcho, "EchoChar", EchoChar);
KXS_FIXTURE_ENTRY(kEcho, "EchoString", EchoString);
KXS_FIXTURE_ENTRY(kEcho, "EchoBytes", EchoBytes);
KXS_FIXTURE_ENTRY(kEcho, "EchoDateTime", EchoDateTime);
KXS_FIXTURE_ENTRY(kEcho, "EchoDateTimeOffset", EchoDateTimeOffset);
KXS_FIXTURE_ENTRY(kEcho, "EchoTimeSpan", EchoTimeSpan);
KXS_FIXTURE_ENTRY(kEcho, "EchoDecimal", EchoDecimal);
KXS_FIXTURE_ENTRY(kEcho, "EchoGuid", EchoGuid);
KXS_FIXTURE_ENTRY(kEcho, "EchoVariant", EchoVariant);
KXS_FIXTURE_ENTRY(kEcho, "EchoVersion", EchoVersion);
KXS_FIXTURE_ENTRY(kEcho, "EchoNullableDouble", EchoNullableDouble);
KXS_FIXTURE_ENTRY(kEcho, "EchoRefInt32", EchoRefInt32);
KXS_FIXTURE_ENTRY(kEcho, "EchoRefString", EchoRefString);
KXS_FIXTURE_ENTRY(kEcho, "WriteObject", WriteObject);
KXS_FIXTURE_ENTRY(kEcho, "ReadAs", ReadAs);

}  // namespace
}  // namespace kxs
