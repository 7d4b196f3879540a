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

#include "generic_model.h"
#include "kxs_runtime.h"

#pragma GCC visibility push(default)

namespace kxs::gen {

// The arguments of one call as .NET decodes them.
class Frame {
public:
    // Out of line, as every body that is the same for all signatures.
    explicit Frame(const Member& m);
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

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
    void take(PyObj* out) { byref_outs_.push_back(out); }
    // The has-value flag of a nullable result.
    void take(std::int32_t* has_value) { set_out(has_value, Out::kHasValue, 0); }
    void take(korvex::PyObjectOutArg* out) { set_out(out, Out::kObject, 0); }
    void take(korvex::PyCollectionArg* out) { set_out(out, Out::kCollection, 0); }
    void take(std::int64_t* out) { set_out(out, Out::kDateTime, 0); }
    void take(korvex::ShlColorObject* out) { set_out(out, Out::kRecord, sizeof *out); }
    void take(korvex::ShlPointFObject* out) { set_out(out, Out::kRecord, sizeof *out); }
    void take(korvex::ShlRectangleFObject* out) { set_out(out, Out::kRecord, sizeof *out); }

    // Runs the member's body and writes its out-record; the value for the
    // entry point's result (kept by the frame).
    const Value& finish();
    void* construct_handle();
    bool nullable_result() const { return out_kind_ == Out::kHasValue; }

private:
    enum class Out : std::uint8_t { kNone, kObject, kCollection, kDateTime, kRecord, kHasValue };
    Value run();
    void write_out(const Value& v) const;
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
    Handle* held_ = nullptr;  // the instance's handle, held for the call (Handle::calls)
    std::vector<Value> values_;
    std::vector<std::size_t> byref_params_;  // the parameters passed by reference, in order
    std::vector<PyObj*> byref_outs_;
    std::size_t index_ = 0;
    void* out_ = nullptr;
    std::size_t out_size_ = 0;
    Out out_kind_ = Out::kNone;
    // A nullable parameter's flag, read before its value.
    bool has_flag_ = false;
    bool flag_ = false;
    Value result_;
};

// The entry point's return value of a result.
template <typename R>
R encode(const Value& v) {
    if constexpr (std::is_same_v<R, PyObj>) {
        return to_py_string(v);
    } else if constexpr (std::is_same_v<R, void*>) {
        return to_handle(v);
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
    Frame frame(m);
    return protect([&]() -> R {
        (frame.take(a), ...);
        if constexpr (std::is_same_v<R, void*>) {
            if (m.op == Op::kConstruct) return frame.construct_handle();
        }
        const Value& v = frame.finish();
        if constexpr (!std::is_void_v<R>) {
            // A nullable result without a value returns 0 beside its flag.
            if (v.kind == Value::Kind::kNull && frame.nullable_result()) return R{};
            return encode<R>(v);
        }
    });
}

// An indexer's value as .NET reads it.
inline Value decode_item(const korvex::PyStringArg* a, bool) { return from_string(a); }
inline Value decode_item(const korvex::VariantArg* a, bool variant) {
    return variant ? from_variant(a) : from_handle_arg(a);
}
inline Value decode_item(void* handle, bool) { return from_handle(handle); }
inline Value decode_item(bool v, bool) { return Value::boolean(v); }
inline Value decode_item(char16_t v, bool) { return Value::character(v); }
inline Value decode_item(float v, bool) { return Value::real(v); }
inline Value decode_item(double v, bool) { return Value::real(v); }
inline Value decode_item(const korvex::PyBytesArg* a, bool) { return from_bytes(a); }
template <typename Record, typename = std::enable_if_t<std::is_class_v<Record>>>
Value decode_item(const Record* r, bool) {
    return Value::of_record(r);
}
template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
Value decode_item(T v, bool) {
    if constexpr (std::is_signed_v<T>) {
        return Value::integer(v);
    } else {
        return Value::unsigned_integer(v);
    }
}

template <typename W>
Value decode_index(W index) {
    if constexpr (std::is_signed_v<W>) {
        return Value::integer(index);
    } else {
        return Value::unsigned_integer(index);
    }
}

template <ItemOut O, typename W, typename C>
__attribute__((noinline)) std::int32_t get_item_entry(const Entry& e, void* self, W index, C* item) {
    return protect([&]() -> std::int32_t {
        Value v;
        const int status = get_item(e, self, decode_index(index), v);
        if (status == 0) {
            if constexpr (O == ItemOut::kOut) {
                to_out(v, item);
            } else if constexpr (O == ItemOut::kPython) {
                *item = to_py_string(v);
            } else if constexpr (O == ItemOut::kHandle) {
                *item = to_handle(v);
            } else if constexpr (std::is_floating_point_v<C>) {
                *item = static_cast<C>(as_float(v));
            } else {
                *item = static_cast<C>(as_int(v));
            }
        }
        return status;
    });
}

template <typename W, typename V>
__attribute__((noinline)) std::int32_t set_item_entry(const Entry& e, bool variant, void* self, W index,
                                                      V value) {
    return protect([&]() -> std::int32_t {
        return set_item(e, self, decode_index(index), decode_item(value, variant));
    });
}

}  // namespace kxs::gen

#pragma GCC visibility pop
