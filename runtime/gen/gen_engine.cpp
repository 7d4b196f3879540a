#include "gen/gen_engine.h"

#include <cstring>
#include <deque>
#include <string>

#include "object/descriptors.h"
#include "support/errors.h"
#include "support/gathered_items.h"
#include "clr_call.h"
#include "exchange_host.h"
#include "object/wrapped_arg.h"
#include "support/messages.h"
#include "support/py_ref.h"
#include "object/sibling_converters.h"
#include "marshal/datetime_convert.h"
#include "wrappers/stream_wrapper.h"
#include "marshal/string_marshal.h"
#include "gen/gen_module.h"
#include "gen/value_converters.h"

namespace korvex::gen {
namespace {

// Every cell has a slot of this size in a frame; the largest cell (a buffer
// view with its record) fits.
constexpr std::size_t kCellSlot = kCellSize;
static_assert(kCellSlot % kCellAlign == 0, "every slot of a frame keeps the cells' alignment");

// The cells of one overload, in their empty state; releases what the
// converted cells own when the call is over.
class Frame {
public:
    explicit Frame(const Overload& overload) : overload_(overload) {
        for (std::size_t i = 0; i < overload.count; ++i) {
            const ArgKind& kind = *overload.params[i].kind;
            unsigned char* cell = storage_ + i * kCellSlot;
            if (kind.reset != nullptr) kind.reset(cell);
            passed_[i] = cell + kind.pass;
            owning_ |= kind.release != nullptr;
            finishing_ |= kind.finish != nullptr;
        }
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    ~Frame() { release(); }

    void release() {
        if (!owning_) return;
        for (std::size_t i = 0; i < converted_; ++i) {
            const ArgKind& kind = *overload_.params[i].kind;
            if (kind.release != nullptr) kind.release(cell(i));
        }
        converted_ = 0;
    }
    // Hands over what the call wrote into the cells; -1 at the first failure.
    int finish() {
        if (!finishing_) return 0;
        for (std::size_t i = 0; i < converted_; ++i) {
            const ArgKind& kind = *overload_.params[i].kind;
            if (kind.finish != nullptr && kind.finish(cell(i)) < 0) return -1;
        }
        return 0;
    }
    // Every cell may own something after the interpreter's parser ran.
    void mark_all_converted() { converted_ = overload_.count; }
    void mark_converted(std::size_t count) { converted_ = count; }

    void* cell(std::size_t i) { return storage_ + i * kCellSlot; }
    void* const* passed() const { return passed_; }

private:
    const Overload& overload_;
    alignas(kCellAlign) unsigned char storage_[kMaxParams * kCellSlot];
    void* passed_[kMaxParams];
    std::size_t converted_ = 0;
    // Whether any cell owns what it converted, or hands something over
    // after the call.
    bool owning_ = false;
    bool finishing_ = false;
};

// The interned keyword strings of an overload, made once; null when they
// cannot be made (names are then compared as text).
PyObject* const* keyword_names(const Overload& o) {
    if (o.names == nullptr) return nullptr;
    if (o.names[o.count - 1] != nullptr) return o.names;
    for (std::size_t i = 0; i < o.count; ++i) {
        if (o.names[i] != nullptr) continue;
        PyObject* name = PyUnicode_InternFromString(o.keywords[i]);  // kept for the process life
        if (name == nullptr) {
            PyErr_Clear();
            return nullptr;
        }
        o.names[i] = name;
    }
    return o.names;
}

// Places the positional and keyword arguments in parameter order; false when
// they do not fit the overload (count, unknown or repeated keywords). Every
// parameter is required. Keywords are found by identity with the interned
// names first (the interpreter interns the keywords of a call written in
// code), then by their text; no Python code runs.
bool bind_arguments(const Overload& o, const Arguments& a, PyObject** slots) {
    const Py_ssize_t keywords = a.keywords;
    if (a.positional + keywords != o.count) return false;
    for (Py_ssize_t i = 0; i < a.positional; ++i) slots[i] = a.items[i];
    if (keywords == 0) return true;
    for (Py_ssize_t i = a.positional; i < o.count; ++i) slots[i] = nullptr;
    PyObject* const* names = keyword_names(o);
    auto fill = [&](Py_ssize_t i, PyObject* value) {
        if (slots[i] != nullptr) return false;
        slots[i] = value;
        return true;
    };
    auto place = [&](PyObject* key, PyObject* value) {
        if (names != nullptr)
            for (Py_ssize_t i = a.positional; i < o.count; ++i)
                if (names[i] == key) return fill(i, value);
        if (!PyUnicode_Check(key)) return false;
        for (Py_ssize_t i = a.positional; i < o.count; ++i)
            if (PyUnicode_CompareWithASCIIString(key, o.keywords[i]) == 0) return fill(i, value);
        return false;
    };
    for (Py_ssize_t j = 0; j < keywords; ++j)
        if (!place(a.names[j], a.values[j])) return false;
    return true;
}

// The quick type tests of every argument: the position of the first one
// refused, or -1.
inline int precheck_refusal(const Overload& o, PyObject* const* slots) {
    for (std::size_t i = 0; i < o.count; ++i) {
        const Param& p = o.params[i];
        if (p.kind->precheck != nullptr && !p.kind->precheck(slots[i], p.data))
            return static_cast<int>(i);
    }
    return -1;
}

// The arguments as a tuple and a dictionary, for the interpreter's parser.
struct ParserArguments {
    PyRef tuple;
    PyRef dict;
    bool make(const Arguments& a) {
        if (a.tuple != nullptr) {
            tuple = PyRef::borrow(a.tuple);
        } else {
            tuple.reset(PyTuple_New(a.positional));
            if (!tuple) return false;
            for (Py_ssize_t i = 0; i < a.positional; ++i) {
                Py_INCREF(a.items[i]);
                PyTuple_SET_ITEM(tuple.get(), i, a.items[i]);
            }
        }
        // The parse reads a dictionary of its own, which Python code of the
        // parse (a converter, a name's comparison) cannot reach.
        if (a.keywords > 0) {
            dict.reset(keyword_dictionary(a.names, a.values, a.keywords));
            if (!dict) return false;
        }
        return true;
    }
};

enum class Converted { kYes, kNo, kFatal };

// What the quiet pass learnt of an overload that it refused, for the
// overload's message in the failure list.
struct Refusal {
    enum Why : std::uint8_t {
        kUnbound,   // the arguments do not fit (count, keywords): the interpreter words it
        kPrecheck,  // `param` failed its quick test; no converter ran
        kQuiet,     // `param` was refused quietly by the wrapped-type rule
        kRaised,    // `param`'s converter raised `error`
    } why;
    std::uint8_t param;
    PyObject* error;  // kRaised: the normalized exception (owned)
};

// The refusals of one call's overloads, in overload order.
class Refusals {
public:
    Refusals() = default;
    Refusals(const Refusals&) = delete;
    Refusals& operator=(const Refusals&) = delete;
    ~Refusals() {
        for (std::size_t i = 0; i < count_; ++i)
            if (items_[i].why == Refusal::kRaised) Py_XDECREF(items_[i].error);
    }
    void add(Refusal::Why why, std::size_t param) {
        items_[count_++] = {why, static_cast<std::uint8_t>(param), nullptr};
    }
    // Takes the pending exception as the refusal of `param`.
    void add_raised(std::size_t param) {
        PyObject *type, *value, *traceback;
        compat::fetch_normalized(&type, &value, &traceback);
        Py_XDECREF(type);
        Py_XDECREF(traceback);
        items_[count_++] = {Refusal::kRaised, static_cast<std::uint8_t>(param), value};
    }
    const Refusal& operator[](std::size_t i) const { return items_[i]; }

private:
    Refusal items_[256];  // Member::count is a byte
    std::size_t count_ = 0;
};

// Converts argument `i`: 1 converted, 0 refused quietly, -1 an exception set.
inline int convert_one(const Param& p, PyObject* object, void* cell, AssignableAnswers& answers) {
    if (p.kind->quiet != nullptr) return p.kind->quiet(object, cell, p.data, answers);
    return p.convert(object, cell) ? 1 : -1;
}

// Converts the bound arguments without raising for a refusal; the refusal
// is recorded. With `keep_error`, a converter's own exception stays set.
inline Converted convert_arguments(const Overload& o, PyObject* const* slots, Frame& frame,
                                   AssignableAnswers& answers, Refusals& refusals,
                                   bool keep_error) {
    for (std::size_t i = 0; i < o.count; ++i) {
        const int converted = convert_one(o.params[i], slots[i], frame.cell(i), answers);
        if (converted > 0) continue;
        frame.mark_converted(i);
        if (converted == 0) {
            refusals.add(Refusal::kQuiet, i);
            return Converted::kNo;
        }
        if (fatal_error_pending()) return Converted::kFatal;
        if (keep_error) return Converted::kNo;
        refusals.add_raised(i);
        return Converted::kNo;
    }
    frame.mark_all_converted();
    return Converted::kYes;
}

// The pending exception's text, as an overload's message; null on failure.
PyObject* take_error_text() {
    PyObject *type, *value, *traceback;
    compat::fetch_normalized(&type, &value, &traceback);
    PyRef type_ref(type), value_ref(value), traceback_ref(traceback);
    return value != nullptr ? PyObject_Str(value) : PyUnicode_FromString("");
}

// Converts in order for the message of an overload that the quick tests
// refused: kNo with `*text` the first refusal's text, as the interpreter's
// parse would give it.
Converted convert_for_message(const Overload& o, PyObject* const* slots, Frame& frame,
                              AssignableAnswers& answers, PyObject** text) {
    for (std::size_t i = 0; i < o.count; ++i) {
        const Param& p = o.params[i];
        const int converted = convert_one(p, slots[i], frame.cell(i), answers);
        if (converted > 0) continue;
        frame.mark_converted(i);
        if (converted == 0) {
            *text = p.kind->refusal(slots[i], p.data);
        } else {
            if (fatal_error_pending()) return Converted::kFatal;
            *text = take_error_text();
        }
        return *text != nullptr ? Converted::kNo : Converted::kFatal;
    }
    frame.mark_all_converted();
    return Converted::kYes;
}

// A wrapped kind's parameter in the interpreter's parse: the quiet rule with
// the answers of the call, then the converter's own refusal.
struct ParsedQuietly {
    const Param* param;
    void* cell;
    AssignableAnswers* answers;
};

int parse_quietly(PyObject* object, void* target) {
    const ParsedQuietly& q = *static_cast<const ParsedQuietly*>(target);
    const int converted = q.param->kind->quiet(object, q.cell, q.param->data, *q.answers);
    if (converted == 0) {
        PyRef text(q.param->kind->refusal(object, q.param->data));
        if (text) PyErr_SetObject(PyExc_TypeError, text.get());
    }
    return converted > 0 ? 1 : 0;
}

#define KORVEX_CELL(i) converters[i], targets[i]
// The interpreter's own parse, for its messages. The wrapped kinds convert
// with the call's answers, which reach them here alone.
int parse_with_interpreter(const Overload& o, PyObject* args, PyObject* kwargs, Frame& frame,
                           AssignableAnswers& answers) {
    char** kw = const_cast<char**>(o.keywords);
    const char* f = o.format;
    Converter converters[kMaxParams];
    void* targets[kMaxParams];
    ParsedQuietly quietly[kMaxParams];
    for (std::size_t i = 0; i < o.count; ++i) {
        const Param& p = o.params[i];
        if (p.kind->quiet != nullptr) {
            quietly[i] = {&p, frame.cell(i), &answers};
            converters[i] = &parse_quietly;
            targets[i] = &quietly[i];
        } else {
            converters[i] = p.convert;
            targets[i] = frame.cell(i);
        }
    }
    frame.mark_all_converted();
    switch (o.count) {
        case 0: return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw);
        case 1: return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, KORVEX_CELL(0));
        case 2: return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, KORVEX_CELL(0), KORVEX_CELL(1));
        case 3: return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, KORVEX_CELL(0), KORVEX_CELL(1),
                                                   KORVEX_CELL(2));
        case 4: return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, KORVEX_CELL(0), KORVEX_CELL(1),
                                                   KORVEX_CELL(2), KORVEX_CELL(3));
        case 5: return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, KORVEX_CELL(0), KORVEX_CELL(1),
                                                   KORVEX_CELL(2), KORVEX_CELL(3), KORVEX_CELL(4));
        case 6: return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, KORVEX_CELL(0), KORVEX_CELL(1),
                                                   KORVEX_CELL(2), KORVEX_CELL(3), KORVEX_CELL(4),
                                                   KORVEX_CELL(5));
        case 7: return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, KORVEX_CELL(0), KORVEX_CELL(1),
                                                   KORVEX_CELL(2), KORVEX_CELL(3), KORVEX_CELL(4),
                                                   KORVEX_CELL(5), KORVEX_CELL(6));
        case 8: return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, KORVEX_CELL(0), KORVEX_CELL(1),
                                                   KORVEX_CELL(2), KORVEX_CELL(3), KORVEX_CELL(4),
                                                   KORVEX_CELL(5), KORVEX_CELL(6), KORVEX_CELL(7));
        case 9: return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, KORVEX_CELL(0), KORVEX_CELL(1),
                                                   KORVEX_CELL(2), KORVEX_CELL(3), KORVEX_CELL(4),
                                                   KORVEX_CELL(5), KORVEX_CELL(6), KORVEX_CELL(7),
                                                   KORVEX_CELL(8));
        case 10: return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, KORVEX_CELL(0), KORVEX_CELL(1),
                                                    KORVEX_CELL(2), KORVEX_CELL(3), KORVEX_CELL(4),
                                                    KORVEX_CELL(5), KORVEX_CELL(6), KORVEX_CELL(7),
                                                    KORVEX_CELL(8), KORVEX_CELL(9));
        case 11: return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, KORVEX_CELL(0), KORVEX_CELL(1),
                                                    KORVEX_CELL(2), KORVEX_CELL(3), KORVEX_CELL(4),
                                                    KORVEX_CELL(5), KORVEX_CELL(6), KORVEX_CELL(7),
                                                    KORVEX_CELL(8), KORVEX_CELL(9), KORVEX_CELL(10));
        default: return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, KORVEX_CELL(0), KORVEX_CELL(1),
                                                    KORVEX_CELL(2), KORVEX_CELL(3), KORVEX_CELL(4),
                                                    KORVEX_CELL(5), KORVEX_CELL(6), KORVEX_CELL(7),
                                                    KORVEX_CELL(8), KORVEX_CELL(9), KORVEX_CELL(10),
                                                    KORVEX_CELL(11));
    }
}
#undef KORVEX_CELL

// The result buffer: large enough for every out-record, zeroed before each
// call.
struct alignas(16) ResultBuffer {
    ResultBuffer() {
        auto* words = reinterpret_cast<std::uint64_t*>(bytes);
        words[0] = words[1] = words[2] = words[3] = 0;
    }
    unsigned char bytes[32];
    template <typename T>
    T& as() {
        return *reinterpret_cast<T*>(bytes);
    }
};

PyObject* convert_result(const ResultSpec& spec, ResultBuffer& r) {
    switch (spec.kind) {
        case Result::kVoid: Py_RETURN_NONE;
        case Result::kBoolean: return PyBool_FromLong(r.as<std::uint8_t>() != 0);
        case Result::kSByte: return PyLong_FromLong(r.as<std::int8_t>());
        case Result::kByte: return PyLong_FromUnsignedLong(r.as<std::uint8_t>());
        case Result::kInt16: return PyLong_FromLong(r.as<std::int16_t>());
        case Result::kUInt16: return PyLong_FromUnsignedLong(r.as<std::uint16_t>());
        case Result::kInt32: return PyLong_FromLong(r.as<std::int32_t>());
        case Result::kUInt32: return PyLong_FromUnsignedLong(r.as<std::uint32_t>());
        case Result::kInt64: return PyLong_FromLongLong(r.as<std::int64_t>());
        case Result::kUInt64: return PyLong_FromUnsignedLongLong(r.as<std::uint64_t>());
        case Result::kSingle: return PyFloat_FromDouble(static_cast<double>(r.as<float>()));
        case Result::kDouble: return PyFloat_FromDouble(r.as<double>());
        case Result::kChar: return fn_conv_clr_char_to_py_string(r.as<char16_t>());
        case Result::kObject: {
            PyObject* object = r.as<PyObject*>();
            if (object != nullptr) return object;
            Py_RETURN_NONE;
        }
        case Result::kType: return bndPyl_convcaps_clr_to_py_C08ECFAB_Type(r.as<void*>());
        case Result::kHandle: return spec.convert.handle(r.as<void*>());
        case Result::kInterface: return spec.convert.outarg(r.as<PyObjectOutArg>());
        case Result::kEnum: return spec.convert.member(r.as<std::int32_t>());
        case Result::kCollection: return spec.convert.collection(r.as<PyCollectionArg>());
        case Result::kDateTime: return fn_conv_clr_datetime_to_py_datetime(&r.as<std::int64_t>());
        case Result::kTimeSpan:
            return fn_conv_clr_timespan_to_py_datetimedelta(r.as<std::int64_t>());
        case Result::kColor: return bndPyl_convcaps_clr_to_py_52DA2AC5_Color(r.bytes);
        case Result::kPointF: return bndPyl_convcaps_clr_to_py_EDE1485C_PointF(r.bytes);
        case Result::kRectangleF: return bndPyl_convcaps_clr_to_py_9003D9E4_RectangleF(r.bytes);
        case Result::kStream:
            return fn_conv_clr_absobj_to_py_absobj(r.as<PyCollectionArg>(), &bndPye_tyds_StreamWrapper);
        case Result::kNullable: {
            if (*reinterpret_cast<const std::int32_t*>(r.bytes + 8) == 0) Py_RETURN_NONE;
            return convert_result(*spec.convert.nullable, r);
        }
        case Result::kHandleCtor: break;
    }
    PyErr_SetString(PyExc_SystemError, "unexpected result kind");
    return nullptr;
}

// The outcome of a call that filled `r`: the converted result, or null when
// .NET left an exception (what it returned is dropped).
PyObject* take_result(const ResultSpec& spec, ResultBuffer& r) {
    if (PyErr_Occurred()) {
        if (spec.kind == Result::kObject) Py_XDECREF(r.as<PyObject*>());
        return nullptr;
    }
    return convert_result(spec, r);
}

// Read when .NET is called, after the arguments converted: Python code that
// ran meanwhile may have constructed `self` again.
void* self_handle(const Member& member, PyObject* self) {
    return member.is_static || self == nullptr ? nullptr : clr_handle(self);
}

// Calls the overload with converted cells; the method's outcome.
PyObject* invoke(const Member& member, const Overload& o, PyObject* self, Frame& frame) {
    ResultBuffer result;
    o.thunk(member.proxy().slot(o.entry), self_handle(member, self), frame.passed(), &result);
    PyObject* outcome = take_result(o.result, result);
    // Out parameters reach their lists only after the result was built.
    if (outcome != nullptr && frame.finish() < 0) Py_CLEAR(outcome);
    frame.release();
    return outcome;
}

// Stores a constructor's handle. The one a second __init__ replaces is
// released once no call is in progress: a call may still be using it. A
// constructor that failed without a handle leaves the object as it was.
void store_handle(PyObject* self, void* handle) {
    if (handle == nullptr && PyErr_Occurred()) return;
    void* old = clr_handle(self);
    clr_handle(self) = handle;
    if (old == nullptr || old == handle) return;
    release_replaced_handle_of(Py_TYPE(self), old);
}

int construct(const Overload& o, const Member& member, PyObject* self, Frame& frame) {
    ResultBuffer result;
    o.thunk(member.proxy().slot(o.entry), nullptr, frame.passed(), &result);
    frame.release();
    store_handle(self, result.as<void*>());
    return PyErr_Occurred() ? -1 : 0;
}

// Places the arguments of an overload that bound before; null with
// SystemError if they no longer fit (the arguments the call reads cannot
// change, so they always do).
PyObject* const* bound_slots(const Overload& o, const Arguments& args, bool positional_only,
                             PyObject** bound) {
    if (positional_only) return args.items;
    if (bind_arguments(o, args, bound)) return bound;
    PyErr_SetString(PyExc_SystemError, msg::kArgumentsNoLongerFit);
    return nullptr;
}

// Tries the overloads in order with the quiet conversion; calls `call` on
// the first whose arguments all convert. When all fail: the one overload's
// own error, or TypeError whose one argument lists each overload's message
// in order, from what the quiet pass learnt; only arguments that do not fit
// an overload go to the interpreter's parse for their wording. An overload
// that converts after all on the way (a parse, a replay after a quick
// refusal) is called.
template <typename Call, typename Fail>
auto resolve(const Member& member, const Arguments& args, Call call, Fail fail)
    -> decltype(fail()) {
    PyObject* bound[kMaxParams];
    // Positional arguments alone are already in parameter order.
    const bool positional_only = args.keywords == 0;
    // A lone overload needs no quick refusal: its converters word their own.
    const bool lone = member.count == 1;
    AssignableAnswers answers;
    Refusals refusals;
    for (std::size_t i = 0; i < member.count; ++i) {
        const Overload& o = member.overloads[i];
        PyObject* const* slots = bound;
        if (positional_only) {
            if (args.positional != o.count) {
                refusals.add(Refusal::kUnbound, 0);
                continue;
            }
            slots = args.items;
        } else if (!bind_arguments(o, args, bound)) {
            refusals.add(Refusal::kUnbound, 0);
            continue;
        }
        if (!lone) {
            const int refused = precheck_refusal(o, slots);
            if (refused >= 0) {
                refusals.add(Refusal::kPrecheck, static_cast<std::size_t>(refused));
                continue;
            }
        }
        Frame frame(o);
        switch (convert_arguments(o, slots, frame, answers, refusals, lone)) {
            case Converted::kYes: return call(o, frame);
            case Converted::kFatal: return fail();
            case Converted::kNo: break;
        }
        if (lone) {
            if (PyErr_Occurred()) return fail();
            const Param& p = o.params[refusals[0].param];
            PyRef text(p.kind->refusal(slots[refusals[0].param], p.data));
            if (text) PyErr_SetObject(PyExc_TypeError, text.get());
            return fail();
        }
    }
    // The converters that run from here on (the interpreter's parse
    // included) reuse .NET's answers of the quiet pass: every kind whose
    // converter asks .NET about a wrapper (the wrapped types, streams, the
    // generic kinds) has a quiet rule that takes them.
    ParserArguments parser;
    bool parser_made = false;
    auto parse = [&](const Overload& o, Frame& frame) {
        if (!parser_made) {
            if (!parser.make(args)) return -1;
            parser_made = true;
        }
        return parse_with_interpreter(o, parser.tuple.get(), parser.dict.get(), frame, answers)
                   ? 1
                   : 0;
    };
    if (lone) {
        const Overload& o = member.overloads[0];
        Frame frame(o);
        if (parse(o, frame) > 0) return call(o, frame);
        return fail();
    }
    // The messages are made as the overloads are tried again, which runs
    // Python code (converters, the interpreter's parse): their list is made
    // after the last of them.
    GatheredItems messages;
    if (!messages.reserve(static_cast<Py_ssize_t>(member.count))) return fail();
    for (std::size_t i = 0; i < member.count; ++i) {
        const Overload& o = member.overloads[i];
        const Refusal& r = refusals[i];
        PyObject* text = nullptr;
        switch (r.why) {
            case Refusal::kUnbound: {
                Frame frame(o);
                const int parsed = parse(o, frame);
                if (parsed > 0) return call(o, frame);
                if (parsed < 0 || fatal_error_pending()) return fail();
                text = take_error_text();
                break;
            }
            case Refusal::kRaised:
                text = r.error != nullptr ? PyObject_Str(r.error) : PyUnicode_FromString("");
                break;
            case Refusal::kQuiet: {
                const Param& p = o.params[r.param];
                PyObject* const* slots = bound_slots(o, args, positional_only, bound);
                if (slots == nullptr) return fail();
                text = p.kind->refusal(slots[r.param], p.data);
                break;
            }
            case Refusal::kPrecheck: {
                PyObject* const* slots = bound_slots(o, args, positional_only, bound);
                if (slots == nullptr) return fail();
                Frame frame(o);
                switch (convert_for_message(o, slots, frame, answers, &text)) {
                    case Converted::kYes: return call(o, frame);
                    case Converted::kFatal: return fail();
                    case Converted::kNo: break;
                }
                break;
            }
        }
        if (!messages.take(text)) return fail();
    }
    PyRef list(messages.into_list());
    if (list) PyErr_SetObject(PyExc_TypeError, list.get());
    return fail();
}

}  // namespace

PyObject* call_method(const Member& member, PyObject* self, const Arguments& args) {
    if (member.is_static && member.invalidate()) return nullptr;
    if (member.guard != nullptr && member.guard()) return nullptr;
    // The handles the arguments lend stay valid until the call is over.
    const host::CallInProgress in_progress;
    return resolve(
        member, args,
        [&](const Overload& o, Frame& frame) { return invoke(member, o, self, frame); },
        []() -> PyObject* { return nullptr; });
}

int unflag_static_groups(PyTypeObject* type) {
#if PY_VERSION_HEX >= 0x030B0000
    if (type->tp_methods == nullptr) return 0;
    // The records of the functions, for the process life (never destroyed:
    // the functions may outlive the module's static objects).
    static auto& records = *new std::deque<PyMethodDef>();
    bool changed = false;
    for (PyMethodDef* def = type->tp_methods; def->ml_name != nullptr; ++def) {
        if (def->ml_flags != (kMethodFlags | METH_STATIC)) continue;
        records.push_back({def->ml_name, def->ml_meth, kMethodFlags, def->ml_doc});
        // Bound to the type, as the flagged function was: its name, repr and
        // pickling stay the same.
        PyRef function(PyCFunction_NewEx(&records.back(), reinterpret_cast<PyObject*>(type), nullptr));
        if (!function) return -1;
        PyRef method(PyStaticMethod_New(function.get()));
        // The key exists: its place in the dictionary stays.
        if (!method || PyDict_SetItemString(type->tp_dict, def->ml_name, method.get()) < 0) return -1;
        changed = true;
    }
    if (changed) PyType_Modified(type);
#else
    (void)type;
#endif
    return 0;
}

int call_init(const Member& member, PyObject* self, PyObject* args, PyObject* kwargs) {
    // The dictionary is the interpreter's, or the caller's own (f(**d)
    // before 3.9): the call reads its keywords from the binding.
    KeywordBinding keywords;
    if (!keywords.bind(kwargs)) return -1;
    const Arguments arguments = tuple_arguments(args, keywords);
    const host::CallInProgress in_progress;
    return resolve(
        member, arguments,
        [&](const Overload& o, Frame& frame) { return construct(o, member, self, frame); },
        []() { return -1; });
}

PyObject* property_get(PyObject* self, void* closure) {
    const auto& p = *static_cast<const Property*>(closure);
    if (p.guard != nullptr && p.guard()) return nullptr;
    ResultBuffer result;
    p.get_thunk(p.proxy().slot(p.get_entry), clr_handle(self), nullptr, &result);
    return take_result(p.result, result);
}

namespace {

// One converted value, held for a setter or an item write.
class ValueCell {
public:
    explicit ValueCell(const Param& param) : param_(param) {
        if (param.kind->reset != nullptr) param.kind->reset(storage_);
    }
    ~ValueCell() {
        if (converted_ && param_.kind->release != nullptr) param_.kind->release(storage_);
    }
    bool convert(PyObject* value) {
        converted_ = true;
        return param_.convert(value, storage_) != 0;
    }
    void* const* passed() {
        passed_ = storage_ + param_.kind->pass;
        return &passed_;
    }

private:
    const Param& param_;
    alignas(kCellAlign) unsigned char storage_[kCellSize];
    void* passed_ = nullptr;
    bool converted_ = false;
};

}  // namespace

int property_set(PyObject* self, PyObject* value, void* closure) {
    const auto& p = *static_cast<const Property*>(closure);
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, msg::kCannotDeleteProperty);
        return -1;
    }
    if (p.guard != nullptr && p.guard()) return -1;
    ValueCell cell(p.value);
    if (!cell.convert(value)) return -1;
    p.set_thunk(p.proxy().slot(static_cast<std::size_t>(p.set_entry)), clr_handle(self),
                cell.passed(), nullptr);
    return PyErr_Occurred() ? -1 : 0;
}

PyObject* constant_get(PyObject*, void* closure) {
    const auto& c = *static_cast<const Constant*>(closure);
    if (c.invalidate()) return nullptr;
    ResultBuffer result;
    c.thunk(c.proxy().slot(c.entry), nullptr, nullptr, &result);
    return take_result(c.result, result);
}

int install_constants(PyTypeObject* type, PyGetSetDef* records, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        PyRef descriptor(PyShDescr_NewStaticField(type, &records[i]));
        const std::string subject = std::string(type->tp_name) + "," + records[i].name;
        if (!descriptor || init_fault(kInitTypeDictEntry, subject.c_str()) ||
            PyDict_SetItemString(type->tp_dict, records[i].name, descriptor.get()) < 0) {
            PyShlErr_TypeInitializationInternalError(kInitTypeDictEntry, type->tp_name,
                                                     records[i].name);
            return -1;
        }
    }
    PyType_Modified(type);
    return 0;
}

namespace {

// The rule of wrapped types: 1 converted; 0 refused, no exception; -1
// failed with an exception set. Null `answers`: none are kept.
int wrapped_outcome(PyObject* object, VariantArg* out, const WrappedType& t, WrappedShape shape,
                    AssignableAnswers* answers) {
    const WrappedParam param{t.type, t.proxy, t.invalidate, t.is_assignable, shape,
                             t.assignable_errors};
    switch (convert_wrapped(param, object, out, answers)) {
        case Wrapped::kConverted: return 1;
        case Wrapped::kFailed: return -1;
        case Wrapped::kRefused:
        case Wrapped::kNotAWrapper: break;
    }
    return 0;
}

// The converters of wrapped types: the one rule, else the refusal.
int wrapped_arg(PyObject* object, VariantArg* out, const WrappedType& t, WrappedShape shape) {
    const int converted = wrapped_outcome(object, out, t, shape, nullptr);
    if (converted == 0)
        PyErr_Format(PyExc_TypeError, msg::kCantBuildValue, t.net_name, Py_TYPE(object)->tp_name);
    return converted > 0 ? 1 : 0;
}

int quiet_wrapped(PyObject* object, VariantArg* out, const void* type, WrappedShape shape,
                  AssignableAnswers& answers) {
    return wrapped_outcome(object, out, *static_cast<const WrappedType*>(type), shape, &answers);
}

}  // namespace

int quiet_class_arg(PyObject* object, void* cell, const void* type, AssignableAnswers& answers) {
    VariantArg arg{kHandleRefObject, nullptr};
    const int converted = quiet_wrapped(object, &arg, type, WrappedShape::kClass, answers);
    if (converted > 0) *static_cast<void**>(cell) = arg.value;
    return converted;
}

int quiet_interface_arg(PyObject* object, void* cell, const void* type, AssignableAnswers& answers) {
    return quiet_wrapped(object, static_cast<VariantArg*>(cell), type, WrappedShape::kInterface,
                         answers);
}

int quiet_value_arg(PyObject* object, void* cell, const void* type, AssignableAnswers& answers) {
    return quiet_wrapped(object, static_cast<VariantArg*>(cell), type, WrappedShape::kValue, answers);
}

PyObject* wrapped_refusal(PyObject* object, const void* type) {
    return PyUnicode_FromFormat(msg::kCantBuildValue, static_cast<const WrappedType*>(type)->net_name,
                                Py_TYPE(object)->tp_name);
}

int class_arg(PyObject* object, void** out, const WrappedType& t) {
    VariantArg arg{kHandleRefObject, nullptr};
    if (!wrapped_arg(object, &arg, t, WrappedShape::kClass)) return 0;
    *out = arg.value;
    return 1;
}

int interface_arg(PyObject* object, VariantArg* out, const WrappedType& t) {
    return wrapped_arg(object, out, t, WrappedShape::kInterface);
}

int value_arg(PyObject* object, VariantArg* out, const WrappedType& t) {
    return wrapped_arg(object, out, t, WrappedShape::kValue);
}

namespace {

// The index as the indexer's width takes it; false with OverflowError.
bool check_index(IndexWidth width, Py_ssize_t index) {
    const long long i = index;
    switch (width) {
        case IndexWidth::kInt32:
            if (i < INT32_MIN || i > INT32_MAX) {
                PyErr_Format(PyExc_OverflowError, msg::kIndexOutOfInt32, index);
                return false;
            }
            return true;
        case IndexWidth::kUInt32:
            if (i < 0 || i > static_cast<long long>(UINT32_MAX)) {
                PyErr_Format(PyExc_OverflowError, msg::kIndexOutOfUInt32, index);
                return false;
            }
            return true;
        case IndexWidth::kUInt64:
            if (i < 0) {
                PyErr_Format(PyExc_OverflowError, msg::kIndexOutOfUInt64, index);
                return false;
            }
            return true;
    }
    return false;
}

// The index, narrowed to the indexer's width, in a cell the thunk reads.
struct IndexCell {
    alignas(8) unsigned char bytes[8] = {};
    IndexCell(IndexWidth width, Py_ssize_t index) {
        switch (width) {
            case IndexWidth::kInt32: *reinterpret_cast<std::int32_t*>(bytes) = static_cast<std::int32_t>(index); break;
            case IndexWidth::kUInt32: *reinterpret_cast<std::uint32_t*>(bytes) = static_cast<std::uint32_t>(index); break;
            case IndexWidth::kUInt64: *reinterpret_cast<std::uint64_t*>(bytes) = static_cast<std::uint64_t>(index); break;
        }
    }
};

}  // namespace

PyObject* sequence_item(const Indexer& ix, PyObject* self, Py_ssize_t index) {
    if (!check_index(ix.width, index)) return nullptr;
    IndexCell cell(ix.width, index);
    void* passed[1] = {cell.bytes};
    ResultBuffer result;
    // The thunk hands the status back in the first four bytes of the result
    // buffer and the item behind them.
    ix.get_thunk(ix.proxy().slot(ix.get_entry), clr_handle(self), passed, &result);
    const std::int32_t status = result.as<std::int32_t>();
    if (status == 2) {
        PyErr_SetString(PyExc_IndexError, msg::kListIndexOutOfRange);
        return nullptr;
    }
    if (status != 0) {
        if (!PyErr_Occurred()) PyErr_Format(PyExc_RuntimeError, msg::kFailureStatus, "btp_SqGetItem", status);
        return nullptr;
    }
    ResultBuffer item;
    std::memcpy(item.bytes, result.bytes + 8, sizeof(item.bytes) - 8);
    return take_result(ix.result, item);
}

int sequence_assign(const Indexer& ix, PyObject* self, Py_ssize_t index, PyObject* value) {
    if (value == nullptr) {
        PyErr_SetString(PyExc_ValueError, msg::kRemovingNotSupported);
        return -1;
    }
    if (!check_index(ix.width, index)) return -1;
    ValueCell cell(ix.value);
    if (!cell.convert(value)) return -1;
    IndexCell index_cell(ix.width, index);
    void* passed[2] = {index_cell.bytes, *cell.passed()};
    ResultBuffer result;
    ix.set_thunk(ix.proxy().slot(static_cast<std::size_t>(ix.set_entry)), clr_handle(self), passed,
                 &result);
    const std::int32_t status = result.as<std::int32_t>();
    if (status == 2) {
        PyErr_SetString(PyExc_IndexError, msg::kListIndexOutOfRange);
        return -1;
    }
    if (status != 0) {
        if (!PyErr_Occurred()) PyErr_Format(PyExc_RuntimeError, msg::kFailureStatus, "btp_SqSetItem", status);
        return -1;
    }
    return PyErr_Occurred() ? -1 : 0;
}

PyTypeObject make_type(const TypeSpec& spec) {
    const bool value = spec.shape == TypeShape::kValue;
    PyTypeObject type = clr_wrapper_type(spec.tp_name, value, spec.tp_new, spec.methods);
    type.tp_repr = value ? wrapClrStruct_str : wrapClrObject_str;
    type.tp_getset = spec.getset;
    type.tp_base = spec.base;
    type.tp_init = spec.tp_init != nullptr ? spec.tp_init : wrapClrObject_tp_init_fault;
    type.tp_as_sequence = spec.sequence;
    type.tp_as_mapping = spec.mapping;
    type.tp_iter = spec.tp_iter;
    return type;
}

}  // namespace korvex::gen
