// The generated entry points of the stand-in as data: each member is a row
// (what the entry point does, the declared result, how each parameter is
// read), and its entry point is one templated function per C signature,
// shared by every member of that signature, as the module shares its typed
// thunks. Only a one-line forwarder is made per member.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "generic_collections.h"
#include "generic_model.h"
#include "kxs_runtime.h"

#pragma GCC visibility push(default)

namespace kxs::gen {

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
    bool python_result;      // the entry point returns a new reference (PyObject*)
};

// The arguments of one call as .NET decodes them.
class Frame {
public:
    explicit Frame(const Member& m) : m_(m) {}

    // Each argument in order: the instance, a parameter, or the out-record
    // appended last (bodies out of line: one copy for every signature).
    void take(void* handle);
    void take(const korvex::PyStringArg* a);
    void take(const korvex::VariantArg* a);
    void take(bool v);
    void take(char16_t v);
    void take(float v) { take_real(v); }
    void take(double v) { take_real(v); }
    template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
    void take(T v) {
        if constexpr (std::is_signed_v<T>) {
            take_signed(static_cast<std::int64_t>(v));
        } else {
            take_unsigned(static_cast<std::uint64_t>(v));
        }
    }
    void take(const korvex::ShlColorObject* r) { take_record(r, sizeof *r); }
    void take(const korvex::ShlPointFObject* r) { take_record(r, sizeof *r); }
    void take(const korvex::ShlRectangleFObject* r) { take_record(r, sizeof *r); }
    void take(const korvex::ShlSizeFObject* r) { take_record(r, sizeof *r); }
    void take(const korvex::PyBytesArg* a);
    // The out value of the next by-reference parameter.
    void take(void** out) { byref_outs_.push_back(out); }
    // The has-value flag of a nullable result.
    void take(std::int32_t* has_value) { set_out(has_value, Out::kHasValue, 0); }
    void take(korvex::PyObjectOutArg* out) { set_out(out, Out::kObject, 0); }
    void take(korvex::PyCollectionArg* out) { set_out(out, Out::kCollection, 0); }
    void take(std::int64_t* out) { set_out(out, Out::kDateTime, 0); }
    void take(korvex::ShlColorObject* out) { set_out(out, Out::kRecord, sizeof *out); }
    void take(korvex::ShlPointFObject* out) { set_out(out, Out::kRecord, sizeof *out); }
    void take(korvex::ShlRectangleFObject* out) { set_out(out, Out::kRecord, sizeof *out); }

    // Runs the member's body; the value for the entry point's result.
    Value run();
    void* construct_handle();
    void write_out(const Value& v) const;
    bool nullable_result() const { return out_kind_ == Out::kHasValue; }

private:
    enum class Out : std::uint8_t { kNone, kObject, kCollection, kDateTime, kRecord, kHasValue };
    void push(Value v);
    void take_signed(std::int64_t v);
    void take_unsigned(std::uint64_t v);
    void take_real(double v);
    void take_record(const void* record, std::size_t size);
    void take_bytes_value(const korvex::PyBytesArg* a);
    bool take_flag(std::int64_t v);
    void set_out(void* out, Out kind, std::size_t size) {
        out_ = out;
        out_kind_ = kind;
        out_size_ = size;
    }

    const Member& m_;
    void* self_ = nullptr;
    std::vector<Value> values_;
    std::vector<std::size_t> byref_params_;  // the parameters passed by reference, in order
    std::vector<void**> byref_outs_;
    std::size_t index_ = 0;
    void* out_ = nullptr;
    std::size_t out_size_ = 0;
    Out out_kind_ = Out::kNone;
    // A nullable parameter's flag, read before its value.
    bool has_flag_ = false;
    bool flag_ = false;
};

// The entry point's return value of a result.
template <typename R>
R encode(const Member& m, const Value& v) {
    if constexpr (std::is_same_v<R, void*>) {
        return m.python_result ? to_py_string(v) : to_handle(v);
    } else if constexpr (std::is_same_v<R, bool>) {
        return as_bool(v);
    } else if constexpr (std::is_same_v<R, char16_t>) {
        return as_char(v);
    } else if constexpr (std::is_floating_point_v<R>) {
        return static_cast<R>(as_float(v));
    } else if constexpr (std::is_unsigned_v<R>) {
        return static_cast<R>(as_uint(v));
    } else {
        return static_cast<R>(as_int(v));
    }
}

// Every member entry point of one C signature (one body per signature, never
// inlined into the members' forwarders).
template <typename R, typename... A>
__attribute__((noinline)) R run_member(const Member& m, A... a) {
    return protect([&]() -> R {
        Frame frame(m);
        (frame.take(a), ...);
        if constexpr (std::is_same_v<R, void*>) {
            if (m.op == Op::kConstruct) return frame.construct_handle();
        }
        const Value v = frame.run();
        frame.write_out(v);
        if constexpr (!std::is_void_v<R>) {
            // A nullable result without a value returns 0 beside its flag.
            if (v.kind == Value::Kind::kNull && frame.nullable_result()) return R{};
            return encode<R>(m, v);
        }
    });
}

template <const Member& M, typename Signature>
struct MemberEntry;
template <const Member& M, typename R, typename... A>
struct MemberEntry<M, R(A...)> {
    static R call(A... a) { return run_member<R, A...>(M, a...); }
};

}  // namespace kxs::gen

#pragma GCC visibility pop
