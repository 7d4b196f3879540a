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

    static Value null() { return Value(); }
    static Value boolean(bool v) { Value x; x.kind = Kind::kBool; x.b = v; return x; }
    static Value integer(std::int64_t v) { Value x; x.kind = Kind::kInt; x.i = v; return x; }
    static Value unsigned_integer(std::uint64_t v) { Value x; x.kind = Kind::kUInt; x.u = v; return x; }
    static Value real(double v) { Value x; x.kind = Kind::kFloat; x.f = v; return x; }
    static Value string(std::u16string v) { Value x; x.kind = Kind::kString; x.s = std::move(v); return x; }
    static Value character(char16_t v) { Value x; x.kind = Kind::kChar; x.s = std::u16string(1, v); return x; }
    // A Python object handed over as itself (a list, a sequence, a file object).
    static Value python() { Value x; x.kind = Kind::kPython; return x; }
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

// The declared result of an entry point, for its default.
struct ResultType {
    enum class Kind { kVoid, kBool, kInt, kUInt, kFloat, kString, kChar, kObject, kType };
    Kind kind;
    const char* type_name;  // kObject: the .NET type of the default object
};

struct Entry {
    const char* class_name;
    const char* method;
    const char* type_name;  // the declaring type's .NET full name
};

// The arguments of a call, in order.
using Args = const std::vector<Value>&;
inline const Value& arg(Args args, std::size_t index) { return args[index]; }

// An object of a generated type.
//
// A family of types that needs more than stored values and defaults (the
// library's own semantics, as a test double) derives from it and answers
// the hooks; a hook that answers nothing leaves the call to the defaults.
class GenericObject : public Object {
public:
    explicit GenericObject(std::string type_name) : type_(std::move(type_name)) {}
    std::string type_name() const override { return type_; }
    GenericObject* as_generic() override { return this; }
    std::map<std::string, Value, std::less<>> properties;
    std::map<std::string, std::shared_ptr<Object>> defaults;
    std::map<std::uint64_t, Value> items;

    // A property read ("Name" of "get_Name").
    virtual std::optional<Value> read(std::string_view property) { (void)property; return {}; }
    // A property write; false stores the value.
    virtual bool write(std::string_view property, const Value& value) {
        (void)property; (void)value; return false;
    }
    // The same, knowing the type that declares the property (its .NET full
    // name) and, for reads, its declared result: for a library that keeps
    // values in another form (attribute text) and converts them.
    virtual std::optional<Value> read_declared(std::string_view declaring_type,
                                               std::string_view property, const ResultType& result) {
        (void)declaring_type; (void)result; return read(property);
    }
    virtual bool write_declared(std::string_view declaring_type, std::string_view property,
                                const Value& value) {
        (void)declaring_type; return write(property, value);
    }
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

private:
    std::string type_;
};

// Makes the objects that constructors of `type_name` create, and the default
// objects of results declared with that type.
using Factory = std::shared_ptr<GenericObject> (*)(const std::string& type_name, Args args);
void register_factory(const char* type_name, Factory factory);
std::shared_ptr<GenericObject> make_object(const std::string& type_name, Args args);
// The static methods of `type_name` where the library has them: the result,
// or none for the defaults.
using StaticMethods = std::optional<Value> (*)(std::string_view entry, Args args);
void register_statics(const char* type_name, StaticMethods methods);
// The value of a class constant of `type_name` (its .NET name), where the
// library gives one; the control interface's values take precedence.
void register_constant(const char* type_name, const char* name, Value value);

// A behaviour by entry point: the library's answer to a method of one
// interop class whatever family the object belongs to (a listener added to
// any node, an iterator made by any document); none leaves the call to the
// object's own hook and the defaults. A queued result comes first.
using Method = std::optional<Value> (*)(const std::shared_ptr<GenericObject>& self, Args args);
void register_method(const char* class_name, const char* method, Method fn);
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
void hand_out(void** out, std::size_t index);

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
// A DateTime out-record: the stored ticks (with their kind) and no offset.
void to_out(const Value& v, std::int64_t* out);
// A value record: the stored bytes, or zeros.
void to_record(const Value& v, void* out, std::size_t size);
template <typename Record>
void to_out(const Value& v, Record* out) {
    to_record(v, out, sizeof(Record));
}

}  // namespace kxs::gen

#pragma GCC visibility pop
