// Korvex.Quibex.Interop.SiApiStream: the members of System.IO.Stream over the
// stand-in's memory streams. Read, Seek, SetLength and Write log their
// arguments ("...Read(1024)"); a status queued with kxs_script_status is
// returned by Read in place of the count.
#include <string>

#include "assembly.h"
#include "cast_support.h"
#include "collections.h"

namespace kxs {
namespace {

using korvex::VariantArg;

constexpr const char* kClass = "Korvex.Quibex.Interop.SiApiStream";
constexpr const char* kTarget = "System.IO.Stream";

bool CanRead(void* handle) {
    return guarded(kClass, "CanRead", [&] { return col::stream_of(handle).can_read(); });
}

bool CanSeek(void* handle) {
    return guarded(kClass, "CanSeek", [&] { return col::stream_of(handle).can_seek(); });
}

bool CanWrite(void* handle) {
    return guarded(kClass, "CanWrite", [&] { return col::stream_of(handle).can_write(); });
}

std::int64_t Length(void* handle) {
    return guarded(kClass, "Length", [&] { return col::stream_of(handle).length(); });
}

std::int64_t Position(void* handle) {
    return guarded(kClass, "Position", [&] { return col::stream_of(handle).position(); });
}

void Close(void* handle) {
    guarded(kClass, "Close", [&] { col::stream_of(handle).closed = true; });
}

void Flush(void* handle) {
    guarded(kClass, "Flush", [&] {
        if (col::stream_of(handle).closed)
            throw_dotnet("System.ObjectDisposedException", u"Cannot access a closed Stream.");
    });
}

std::int32_t Read(void* handle, void* buffer, std::int32_t count) {
    return logged(kClass, "Read", integer_arguments({count}), [&] {
        const std::optional<ScriptedStatus> next = take_scripted(kClass, "Read");
        if (next) return static_cast<std::int32_t>(next->status);
        return col::stream_of(handle).read(static_cast<std::uint8_t*>(buffer), count);
    });
}

std::int64_t Seek(void* handle, std::int64_t offset, std::int32_t origin) {
    return logged(kClass, "Seek", integer_arguments({offset, origin}),
                  [&] { return col::stream_of(handle).seek(offset, origin); });
}

std::int64_t SetLength(void* handle, std::int32_t use_position, std::int64_t length) {
    return logged(kClass, "SetLength", integer_arguments({use_position, length}),
                  [&] { return col::stream_of(handle).set_length(use_position != 0, length); });
}

void Write(void* handle, const void* buffer, std::int32_t count) {
    logged(kClass, "Write", integer_arguments({count}), [&] {
        col::stream_of(handle).write(static_cast<const std::uint8_t*>(buffer), count);
    });
}

std::int32_t btp_IsAssignable(void* source) {
    return guarded(kClass, "btp_IsAssignable", [&] { return cast::is_assignable(source, kTarget); });
}

std::int32_t btp_TypeOf(void** out) {
    return guarded(kClass, "btp_TypeOf", [&] { return cast::type_of(kTarget, out); });
}

std::int32_t btp_CastTo(const VariantArg* source, void** out) {
    return guarded(kClass, "btp_CastTo",
                   [&] { return cast::cast_to(kClass, "btp_CastTo", source, kTarget, out); });
}

std::int32_t btp_ReInterpretObj(void* object, void** out) {
    return guarded(kClass, "btp_ReInterpretObj", [&] {
        if (!is_assignable_to(deref(object).type_name(), kTarget))
            throw_dotnet("System.InvalidCastException", u"not a stream");
        *out = new_handle(shared(object));
        return 1;
    });
}

std::int32_t btp_CastAs(const VariantArg* source, void** out) {
    return guarded(kClass, "btp_CastAs",
                   [&] { return cast::cast_as(kClass, "btp_CastAs", source, kTarget, out); });
}

KXS_ENTRY(kClass, "CanRead", korvex::kStreamCanRead, CanRead);
KXS_ENTRY(kClass, "CanSeek", korvex::kStreamCanSeek, CanSeek);
KXS_ENTRY(kClass, "CanWrite", korvex::kStreamCanWrite, CanWrite);
KXS_ENTRY(kClass, "Length", korvex::kStreamLength, Length);
KXS_ENTRY(kClass, "Position", korvex::kStreamPosition, Position);
KXS_ENTRY(kClass, "Close", korvex::kStreamClose, Close);
KXS_ENTRY(kClass, "Flush", korvex::kStreamFlush, Flush);
KXS_ENTRY(kClass, "Read", korvex::kStreamRead, Read);
KXS_ENTRY(kClass, "Seek", korvex::kStreamSeek, Seek);
KXS_ENTRY(kClass, "SetLength", korvex::kStreamSetLength, SetLength);
KXS_ENTRY(kClass, "Write", korvex::kStreamWrite, Write);
KXS_ENTRY(kClass, "btp_IsAssignable", korvex::kBtpIsAssignableHandle, btp_IsAssignable);
KXS_ENTRY(kClass, "btp_TypeOf", korvex::kBtpTypeOf, btp_TypeOf);
KXS_ENTRY(kClass, "btp_CastTo", korvex::kBtpCastTo, btp_CastTo);
KXS_ENTRY(kClass, "btp_ReInterpretObj", korvex::kBtpReInterpretObj, btp_ReInterpretObj);
KXS_ENTRY(kClass, "btp_CastAs", korvex::kBtpCastAsVariant, btp_CastAs);

}  // namespace
}  // namespace kxs
