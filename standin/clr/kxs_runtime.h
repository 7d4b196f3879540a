// The stand-in .NET runtime as the stand-in assemblies see it.
//
// The runtime knows Python only through the callbacks the module hands over
// at start-up: Python objects are opaque pointers (`PyObj`, the
// interpreter's `_object*`), every callback is called through the type of
// its place (callback_entries.h), strings are
// built and read through the builder callbacks, and a .NET exception reaches
// Python through the exception callback.
#pragma once

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "callback_entries.h"
#include "interop_records.h"

// The runtime's API is exported to the assemblies that link against it.
#pragma GCC visibility push(default)

namespace kxs {

using PyObj = _object*;

// The callbacks the module hands over through ExchangeHost.
struct Callbacks {
    korvex::entry_t<korvex::kOnClrException> on_exception = nullptr;
    korvex::entry_t<korvex::kCatchAndClear> catch_and_clear = nullptr;
    korvex::entry_t<korvex::kU16Builder> u16_builder = nullptr;
    korvex::entry_t<korvex::kStrBuilder> str_builder = nullptr;
    korvex::entry_t<korvex::kUnraisableBuilder> unraisable_builder = nullptr;
    korvex::entry_t<korvex::kBytesBuilder> bytes_builder = nullptr;
    void** obj_api = nullptr;         // None, increment, decrement
    void*** static_tables = nullptr;  // the nine static callback tables
    void*** generic_tables = nullptr;
    bool services_initialized = false;
};
Callbacks& callbacks();
void note_callback(const char* setter);

// A .NET exception on its way out of an entry point.
struct DotNetException {
    std::string type;
    std::u16string message;
};
[[noreturn]] void throw_dotnet(std::string type, std::u16string message);
// System.ArgumentNullException for the named parameter, in .NET's words.
[[noreturn]] void throw_argument_null(const std::u16string& parameter);

// Reports an exception to Python through the exception callback.
void report_exception(const DotNetException& e);

// Reports a C++ exception that the native code behind an entry point threw,
// as the runtime reports its own failures: an allocation that could not be
// made (std::bad_alloc, std::length_error) as System.OutOfMemoryException,
// anything else as System.Exception. No C++ exception leaves an entry point.
void report_native_exception(std::exception_ptr failure);

// The stand-in's memory is bounded, as a process's is: growing a collection
// or a stream beyond kMemoryBudget bytes fails as an allocation does
// (std::bad_alloc), whatever the machine would still grant. `count` units of
// `unit` bytes each are about to be held.
inline constexpr std::uint64_t kMemoryBudget = std::uint64_t{1} << 30;
void claim_memory(std::uint64_t count, std::uint64_t unit);

// When a callback into Python failed, .NET takes the pending Python error as
// text and raises its own exception with it.
[[noreturn]] void rethrow_python_error();

// Python objects through the object callbacks.
PyObj py_none();
void py_incref(PyObj object);
void py_decref(PyObj object);

// Python references that .NET objects hold are released as a runtime's
// finalizer releases them: never in the middle of a .NET operation. The
// Python code a release runs (a __del__, a weak reference's callback) may
// call into .NET again, and would find the collection or object the
// reference came from half changed (an item being replaced or erased, a
// vector being cleared). A release made while a call into .NET is in
// progress waits until the outermost call ends; one made outside every
// call is made at once.
void py_release(PyObj object);

// Marks a call into .NET in progress for as long as it lives: every entry
// point's body runs inside one. The end of the outermost releases the
// Python references that waited for it.
extern int g_calls_in_progress;
extern bool g_releases_waiting;
void end_of_calls();
class CallScope {
public:
    CallScope() noexcept { ++g_calls_in_progress; }
    ~CallScope() {
        if (--g_calls_in_progress == 0 && g_releases_waiting) end_of_calls();
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
};

// Strings.
std::u16string utf8_to_u16(const std::string& text);
std::string u16_to_utf8(const std::u16string& text);
std::u16string read_string_arg(const korvex::PyStringArg& arg);
// The text with A-Z lowered (ASCII only).
std::u16string ascii_lower(std::u16string text);
PyObj make_py_str(const std::u16string& text);  // a new str; throws on failure

// "(a, b, c)": arguments as the call log writes them, each described by
// `describe`.
template <typename Range, typename Describe>
std::string argument_list(const Range& values, Describe describe) {
    std::string text = "(";
    const char* separator = "";
    for (const auto& v : values) {
        text += separator;
        text += describe(v);
        separator = ", ";
    }
    return text + ")";
}
template <typename T, typename Describe>
std::string argument_list(std::initializer_list<T> values, Describe describe) {
    return argument_list<std::initializer_list<T>, Describe>(values, describe);
}
inline std::string integer_arguments(std::initializer_list<std::int64_t> values) {
    return argument_list(values, [](std::int64_t v) { return std::to_string(v); });
}

// Entry points: every call is logged and may be scripted to raise.
bool logging_enabled();
void enter(const char* class_name, const char* method_name);
// The same, logging the decoded arguments after the name: "Class.Method(...)".
void enter_with_arguments(const char* class_name, const char* method_name,
                          const std::string& arguments);

template <typename R>
R default_result() {
    if constexpr (std::is_void_v<R>)
        return;
    else
        return R{};
}

// Runs the body of an entry point: logs the call, raises a scripted fault and
// turns a .NET exception into the exception callback and a default result.
template <typename F>
auto guarded(const char* class_name, const char* method_name, F&& body) -> decltype(body()) {
    using R = decltype(body());
    const CallScope scope;
    try {
        enter(class_name, method_name);
        return body();
    } catch (const DotNetException& e) {
        report_exception(e);
        return default_result<R>();
    } catch (...) {
        report_native_exception(std::current_exception());
        return default_result<R>();
    }
}

// The .NET types the stand-in knows: a name, an id, a base, interfaces.
struct TypeInfo {
    std::string name;
    std::int64_t id;
    std::string base;
    std::vector<std::string> interfaces;
    bool value_type;
};
// Defines (or redefines) a type; an undefined name is a reference type
// deriving from System.Object.
const TypeInfo& define_type(const std::string& name, const std::string& base,
                            const std::vector<std::string>& interfaces, bool value_type);
const TypeInfo& type_info(const std::string& name);
// Whether an object of type `name` can be used as `target`.
bool is_assignable_to(const std::string& name, const std::string& target);

// Runs the body of an entry point that logs itself: a .NET exception goes
// to the exception callback and the entry point returns a default result.
template <typename F>
auto protect(F&& body) -> decltype(body()) {
    using R = decltype(body());
    const CallScope scope;
    try {
        return body();
    } catch (const DotNetException& e) {
        report_exception(e);
        return default_result<R>();
    } catch (...) {
        report_native_exception(std::current_exception());
        return default_result<R>();
    }
}

// The same for an entry point that the caller logs with its decoded
// arguments: "Class.Method(arguments)" first, then the body.
template <typename F>
auto logged(const char* class_name, const char* method, const std::string& arguments, F&& body)
    -> decltype(body()) {
    return protect([&]() -> decltype(body()) {
        enter_with_arguments(class_name, method, arguments);
        return body();
    });
}

namespace gen {
class GenericObject;
}

// Objects and handles.
class Object {
public:
    virtual ~Object() = default;
    // The object as one of a generated type (generic_model.h), else null.
    virtual gen::GenericObject* as_generic() { return nullptr; }
    virtual std::string type_name() const = 0;
    // The text of ToString(); none when .NET gives no string.
    virtual std::optional<std::u16string> to_string() const { return utf8_to_u16(type_name()); }
    virtual std::int32_t hash_code() const;
    virtual bool equals(const Object& other) const { return this == &other; }
    virtual void dispose() {}
    std::int64_t type_id() const { return type_info(type_name()).id; }
};

// A handle is a pointer to one of these; each issue is released once.
struct Handle {
    std::shared_ptr<Object> object;
    bool is_struct;
    // The calls in progress on the object through this handle, as a runtime
    // keeps alive what a running method uses: Python code that runs inside
    // a call (a stream's callback, a generator it reads) may release the
    // handle it came by, which is then freed when the last of them ends
    // (free_held_handle).
    std::uint32_t calls = 0;
    bool released = false;
};
void* new_handle(std::shared_ptr<Object> object, bool is_struct = false);
void free_held_handle(Handle* handle);
Object& deref(void* handle);  // raises System.NullReferenceException for null
std::shared_ptr<Object> shared(void* handle);
void free_handle(void* handle);
// A handle whose release failed by a scripted fault stays live, as after a
// failed .NET release; the reset that ends the fault releases it.
void keep_unreleased(void* handle);
// The object behind a VariantArg of the handle form; null for a null value.
Object* variant_object(const korvex::VariantArg* arg);

// A status scripted for the next call of an entry point (see kxs_script_status).
struct ScriptedStatus {
    std::int64_t status;
    bool null_out;
};
std::optional<ScriptedStatus> take_scripted(const char* class_name, const char* method_name);

// System.Type of a named type.
std::shared_ptr<Object> new_type_object(const std::string& name);
void* new_type_handle(const std::string& name);

// The decoded description of what the last echo entry point received
// (kxs_last_echo).
void record_echo(std::string text);

// Registration of the entry points of an assembly.
using EntryLookup = void* (*)(const char* class_name, const char* method_name);

}  // namespace kxs

#pragma GCC visibility pop
