// The stand-in's object model behind generated entry points.
//
// Constructors create objects of the declared type; property getters return
// what a setter stored, else a stable default of the declared result type (a
// default object is made once per owner and kept, so navigation works);
// methods return a scripted result when one is queued, else the default.
// Every call is logged with its decoded arguments and can be made to raise.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kxs_runtime.h"
#include "member_rows.h"

#pragma GCC visibility push(default)

namespace kxs::gen {

// A decoded argument or result value.
struct Value {
    enum class Kind { kNull, kBool, kInt, kUInt, kFloat, kString, kObject, kChar, kPython, kRecord };
    Kind kind = Kind::kNull;
    bool b = false;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double f = 0;
    std::u16string s;
    std::shared_ptr<Object> object;
    std::string record;  // kRecord: the bytes of a value record (velpaint's drawing values)
    bool text = false;   // kPython: a str, whose characters are in `s`

    static Value null() { return Value(); }
    static Value boolean(bool v) { Value x; x.kind = Kind::kBool; x.b = v; return x; }
    static Value integer(std::int64_t v) { Value x; x.kind = Kind::kInt; x.i = v; return x; }
    static Value unsigned_integer(std::uint64_t v) { Value x; x.kind = Kind::kUInt; x.u = v; return x; }
    static Value real(double v) { Value x; x.kind = Kind::kFloat; x.f = v; return x; }
    static Value string(std::u16string v) { Value x; x.kind = Kind::kString; x.s = std::move(v); return x; }
    static Value character(char16_t v) { Value x; x.kind = Kind::kChar; x.s = std::u16string(1, v); return x; }
    PyObj py = nullptr;  // kPython: the object, borrowed for the call
    // A Python object handed over as itself (a list, a sequence, a file object).
    static Value python(PyObj object = nullptr) { Value x; x.kind = Kind::kPython; x.py = object; return x; }
    template <typename Record>
    static Value of_record(const Record* r) {
        Value x;
        x.kind = Kind::kRecord;
        x.record.assign(reinterpret_cast<const char*>(r), sizeof(Record));
        return x;
    }
    static Value of(std::shared_ptr<Object> o) {
        Value x;
        if (o) { x.kind = Kind::kObject; x.object = std::move(o); }
        return x;
    }
    std::string describe() const;
};

// Decoding of what the module passes.
Value from_string(const korvex::PyStringArg* arg);
// A byte[] argument: null, or its bytes as a record.
Value from_bytes(const korvex::PyBytesArg* arg);
Value from_handle(void* handle);
// An interface, value-type or stream argument (the handle and argument forms).
Value from_handle_arg(const korvex::VariantArg* arg);
// A System.Object argument (the variant form).
Value from_variant(const korvex::VariantArg* arg);

// The arguments of a call, in order.
using Args = const std::vector<Value>&;
inline const Value& arg(Args args, std::size_t index) { return args[index]; }
// Argument `index`, null when the call has fewer.
inline const Value& arg_or_null(Args args, std::size_t index) {
    static const Value none;
    return index < args.size() ? args[index] : none;
}

// A property as an entry point reads or writes it: its name ("Name" of
// "get_Name"), the .NET full name of the type that declares it and, for a
// read, its declared result. A read the stand-in's libraries make of each
// other's objects (a node's parent, a URL's address) names neither.
struct Property {
    std::string_view name;
    std::string_view declaring_type;
    const ResultType* result = nullptr;
};

// An object of a generated type.
//
// A library that needs more than stored values and defaults (the library's
// own semantics, as a test double) makes its objects of a class derived
// from it (through its type's factory) and answers these hooks; a hook that
// answers nothing leaves the call to the defaults.
class GenericObject : public Object {
public:
    explicit GenericObject(std::string type_name) : type_(std::move(type_name)) {}
    std::string type_name() const override { return type_; }
    GenericObject* as_generic() override { return this; }
    std::map<std::string, Value, std::less<>> properties;
    std::map<std::string, std::shared_ptr<Object>> defaults;
    std::map<std::uint64_t, Value> items;

    // A property read.
    virtual std::optional<Value> read(const Property& property) {
        (void)property;
        return {};
    }
    // A property write; false stores the value.
    virtual bool write(const Property& property, const Value& value) {
        (void)property; (void)value; return false;
    }
    // A read by name alone, as the libraries make it.
    std::optional<Value> read(std::string_view name) { return read(Property{name, {}, nullptr}); }
    // A method call by entry point name ("call_001_CloneNode").
    virtual std::optional<Value> invoke(std::string_view entry, Args args) {
        (void)entry; (void)args; return {};
    }
    // An indexer read: the status, with the item when it is 0.
    virtual std::optional<int> item(std::uint64_t index, Value& out) {
        (void)index; (void)out; return {};
    }
    // An indexer write: the status; none stores the value.
    virtual std::optional<int> store_item(std::uint64_t index, const Value& value) {
        (void)index; (void)value; return {};
    }
    // What a .NET enumeration of the object yields, for an object that is
    // enumerable; none for the others.
    virtual std::optional<std::vector<Value>> elements() { return {}; }
    // The stand-in collection behind an object that is one (a list of
    // headers, a collection of handlers: a col::ListObject or a
    // generic::Collection), which the runtime's and the generic collection
    // support classes read and change; null for the others.
    virtual std::shared_ptr<Object> collection() { return nullptr; }

private:
    std::string type_;
};

// Makes the objects that constructors of a type create, and the default
// objects of results declared with that type.
using Factory = std::shared_ptr<GenericObject> (*)(const std::string& type_name, Args args);
// The library's answer to an entry point of a type: the result, or none for
// what follows. `self` is the instance, null for a static entry point.
using Method = std::optional<Value> (*)(const std::shared_ptr<GenericObject>& self, Args args);
// The library's answer to a property read of a type; none for what follows.
using Read = std::optional<Value> (*)(GenericObject& self, const Property& property);
// A property write of a type; false for what follows.
using Write = bool (*)(GenericObject& self, const Property& property, const Value& value);

// What a library gives one .NET type, found by the type's full name.
//
// The type's hooks answer for every object an entry point of the type is
// called on, whatever made the object (a listener added to any node, an
// iterator made by any document); the object's own hooks (GenericObject)
// come next. In each call: a result queued by the control interface, the
// declaring type's hook, the object's hook, then the stored value or the
// default.
class Behaviour {
public:
    // The objects of the type (constructors and default results).
    Behaviour& factory(Factory make);
    // An entry point of the type by name ("call_000_AddEventListener").
    Behaviour& method(std::string_view entry, Method fn);
    // A property of the type by name ("Href").
    Behaviour& read(std::string_view property, Read fn);
    Behaviour& write(std::string_view property, Write fn);
    // A class constant by name; the control interface's values come first.
    Behaviour& constant(std::string_view name, Value value);

    Factory factory() const { return factory_; }
    Method method(std::string_view entry) const { return find(methods_, entry); }
    Read read(std::string_view property) const { return find(reads_, property); }
    Write write(std::string_view property) const { return find(writes_, property); }
    const Value* constant(std::string_view name) const;

private:
    template <typename Fn>
    static Fn find(const std::map<std::string, Fn, std::less<>>& map, std::string_view name) {
        auto it = map.find(name);
        return it == map.end() ? nullptr : it->second;
    }
    Factory factory_ = nullptr;
    std::map<std::string, Method, std::less<>> methods_;
    std::map<std::string, Read, std::less<>> reads_;
    std::map<std::string, Write, std::less<>> writes_;
    std::map<std::string, Value, std::less<>> constants_;
};

// The behaviour of a type, made empty on first use (for registration).
Behaviour& behaviour(std::string_view type_name);
// The behaviour of a type, null when no library gives it one.
const Behaviour* find_behaviour(std::string_view type_name);

std::shared_ptr<GenericObject> make_object(const std::string& type_name, Args args);
// Takes the next result queued for "class_name.method" (kxs_queue_*), for
// the library's objects that answer on .NET's side of a call.
bool take_queued(const char* class_name, const char* method, Value& out);

// The entry points' bodies; each logs "Class.Method(args)" and may raise.
void* construct(const Entry& e, Args args);
const Value& get(const Entry& e, void* self, const char* property, const ResultType& result);
void set(const Entry& e, void* self, const char* property, Value value);
Value call(const Entry& e, void* self, Args args, const ResultType& result);
Value call_static(const Entry& e, Args args, const ResultType& result);
Value get_static(const Entry& e, const ResultType& result);
// Items: status 0 with the item, 2 outside the stored items; a status
// scripted for the entry point (kxs_script_status) wins.
int get_item(const Entry& e, void* self, const Value& index, Value& out);
int set_item(const Entry& e, void* self, const Value& index, Value value);

// By-reference parameters: what the call hands out through the out value of
// parameter `index` (set by the object's hook while it runs; null when it
// sets none), written by the entry point after the call as the Python object
// .NET builds for it.
void set_out(std::size_t index, Value value);
void hand_out(PyObj* out, std::size_t index);

// Reading values as the entry point's result type.
std::int64_t as_int(const Value& v);
std::uint64_t as_uint(const Value& v);
double as_float(const Value& v);
bool as_bool(const Value& v);
char16_t as_char(const Value& v);

// Encoding of results.
void* to_handle(const Value& v);
PyObj to_py_string(const Value& v);  // null for a null string
void to_out(const Value& v, korvex::PyObjectOutArg* out);
// A DateTime out-record: the stored ticks (with their kind) and no offset,
// or both words of a record (kxs_queue_datetime).
void to_out(const Value& v, std::int64_t* out);
// A value record: the stored bytes, or zeros.
void to_record(const Value& v, void* out, std::size_t size);
template <typename Record>
void to_out(const Value& v, Record* out) {
    to_record(v, out, sizeof(Record));
}

}  // namespace kxs::gen

#pragma GCC visibility pop
