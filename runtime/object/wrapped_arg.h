// The one rule by which a parameter of a wrapped .NET type takes a Python
// object: None as a null reference, then a wrapper of the parameter's own
// type, then (interfaces) a wrapper whose type lists it among its additional
// interfaces, then any other wrapper of a .NET object that .NET's
// "btp_IsAssignable" accepts. What else a parameter takes (lists, sequences,
// file objects) and its refusal message are the caller's.
#pragma once

#include <cstdint>
#include <cstddef>

#include "interop_records.h"
#include "object/cast_builtins.h"
#include "object/host_proxy.h"
#include "support/py_compat.h"

namespace korvex {

enum class WrappedShape : std::uint8_t {
    kClass,      // the own type and its subtypes; .NET is asked with a reference handle
    kInterface,  // exactly the own type, then markers; .NET is asked with a VariantArg
    kValue,      // exactly the own type (a value handle), no None; asked as interfaces
};

// What a .NET exception raised by "btp_IsAssignable" makes of the argument.
enum class AssignableErrors : std::uint8_t {
    kRaise,   // the conversion fails with it
    kRefuse,  // the argument is refused as if .NET had said no (the exception is
              // dropped), unless it must reach the caller at once
};

struct WrappedParam {
    PyTypeObject* type;     // the own wrapper type; null: none (only .NET is asked)
    HostProxy& (*proxy)();
    bool (*invalidate)();   // the proxy's validity check: true with its error set
    int is_assignable;      // position of "btp_IsAssignable" in the proxy's binding order
    WrappedShape shape;
    AssignableErrors errors = AssignableErrors::kRaise;
};

enum class Wrapped {
    kConverted,   // `out` holds the kind and the handle
    kFailed,      // an exception is set (validity check, or .NET raised)
    kRefused,     // a wrapper that .NET does not find assignable
    kNotAWrapper  // no wrapper of a .NET object (nor None, where None is taken)
};

// The answers of .NET's "btp_IsAssignable" within one call, so that each
// argument of a wrapped type's parameter is asked about each target type
// once, whichever overloads and failure messages need the answer. Nothing
// outlives the call: the object behind a handle is .NET's to change between
// calls. Beyond its capacity an answer is asked again rather than kept.
//
// It also keeps what the markers of the last argument's type said (whether
// its instances wrap a .NET object, which interfaces it lists), so that
// overloads trying one argument against one target type after another look
// at the type's dictionary once per call.
//
// The answers belong to the one call that made them and are passed to its
// converters by that call alone: a call made by Python code that runs in the
// middle of it (a converter's isinstance reading `__class__`) has answers of
// its own and never sees these. Every object and type recorded is held
// until the call ends, so that no other object can take its address and be
// answered in its place.
class AssignableAnswers {
public:
    AssignableAnswers() = default;
    AssignableAnswers(const AssignableAnswers&) = delete;
    AssignableAnswers& operator=(const AssignableAnswers&) = delete;
    ~AssignableAnswers() {
        if (count_ != 0 || marked_ != nullptr) release();
    }

    // 1 or 0 as .NET answered; -1: not asked yet in this call.
    int find(PyObject* object, HostProxy& (*proxy)(), int entry) const {
        if ((asked_ & bit_of(proxy)) == 0) return -1;
        for (int i = 0; i < count_; ++i) {
            const Entry& e = entries_[i];
            if (e.proxy == proxy && e.object == object && e.entry == entry) return e.answer;
        }
        return -1;
    }
    void keep(PyObject* object, HostProxy& (*proxy)(), int entry, int answer) {
        if (count_ == kCapacity) return;
        Py_INCREF(object);
        entries_[count_++] = {object, proxy, entry, answer};
        asked_ |= bit_of(proxy);
    }

    // The kind of handle the host marker of the object's type gives
    // (kHandleRefObject, kHandleValueObject), or -1 when it wraps no .NET
    // object.
    int host_kind(PyObject* object) {
        return Py_TYPE(object) == marked_ ? kind_ : mark(object);
    }
    // Whether the object's type lists `interface_type` among its additional
    // interfaces.
    bool lists_interface(PyObject* object, PyTypeObject* interface_type);

private:
    static constexpr int kCapacity = 48;
    struct Entry {
        PyObject* object;  // owned
        HostProxy& (*proxy)();
        int entry;
        int answer;
    };
    int mark(PyObject* object);
    void forget_interfaces();
    void release();
    // One bit per target proxy, so that a first question skips the search.
    static std::uint64_t bit_of(HostProxy& (*proxy)()) {
        return std::uint64_t{1} << ((reinterpret_cast<std::uintptr_t>(proxy) >> 4) & 63);
    }
    Entry entries_[kCapacity];
    int count_ = 0;
    std::uint64_t asked_ = 0;
    // The markers of the type `marked_` (owned): its host kind, and (once
    // asked, owned) its set of additional interfaces, or null, and that
    // set's members once listed (owned; -1, -2: not yet; -3: the set is
    // asked).
    static constexpr int kListed = 16;
    PyTypeObject* marked_ = nullptr;
    int kind_ = -1;
    bool interfaces_known_ = false;
    PyObject* interfaces_ = nullptr;
    int listed_ = -1;
    PyObject* members_[kListed];
};

// `answers`: where .NET's answers of this call are kept; null: none (.NET is
// asked and nothing is kept).
Wrapped convert_wrapped(const WrappedParam& param, PyObject* object, VariantArg* out,
                        AssignableAnswers* answers = nullptr);

// The parameter of a built-in wrapper type, from its cast description.
WrappedParam wrapped_param(const CastSpec& spec);

}  // namespace korvex
