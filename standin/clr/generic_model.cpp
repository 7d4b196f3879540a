#include "generic_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <sstream>

#include "collections.h"
#include "kxs_control.h"

namespace kxs::gen {
namespace {

// Results queued by the control interface, per "Class.Method".
std::map<std::string, std::deque<Value>>& queued() {
    static auto* map = new std::map<std::string, std::deque<Value>>;
    return *map;
}

// Values of static attributes set by the control interface.
std::map<std::string, Value>& statics() {
    static auto* map = new std::map<std::string, Value>;
    return *map;
}

std::map<std::string, Behaviour, std::less<>>& behaviours() {
    static auto* map = new std::map<std::string, Behaviour, std::less<>>;
    return *map;
}

std::string key_of(const Entry& e) { return std::string(e.class_name) + "." + e.method; }

void log(const Entry& e, Args args) {
    if (!logging_enabled()) {
        enter_with_arguments(e.class_name, e.method, std::string());
        return;
    }
    enter_with_arguments(e.class_name, e.method,
                         argument_list(args, [](const Value& v) { return v.describe(); }));
}

// An entry point's queue leaves the map with its last value, so that calls
// made while nothing is queued cost one test of the map.
bool take_queued(const Entry& e, Value& out) {
    if (queued().empty()) return false;
    auto it = queued().find(key_of(e));
    if (it == queued().end()) return false;
    out = std::move(it->second.front());
    it->second.pop_front();
    if (it->second.empty()) queued().erase(it);
    return true;
}

std::map<std::size_t, Value>& outs() {
    static auto* map = new std::map<std::size_t, Value>;
    return *map;
}

GenericObject& object_of(void* self) {
    Object& object = deref(self);
    GenericObject* generic = object.as_generic();
    if (generic == nullptr)
        throw_dotnet("System.InvalidCastException", u"not an object of a generated type");
    return *generic;
}

Value default_of(const ResultType& result, GenericObject* owner, const std::string& name) {
    switch (result.kind) {
        case ResultType::Kind::kVoid: return Value::null();
        case ResultType::Kind::kBool: return Value::boolean(false);
        case ResultType::Kind::kInt: return Value::integer(0);
        case ResultType::Kind::kUInt: return Value::unsigned_integer(0);
        case ResultType::Kind::kFloat: return Value::real(0);
        case ResultType::Kind::kString: return Value::string(u"");
        case ResultType::Kind::kChar: return Value::character(u'\0');
        case ResultType::Kind::kType: return Value::of(new_type_object(result.type_name));
        case ResultType::Kind::kObject: {
            if (owner == nullptr) return Value::of(make_object(result.type_name, {}));
            auto& slot = owner->defaults[name];
            if (!slot) slot = make_object(result.type_name, {});
            return Value::of(slot);
        }
    }
    return Value::null();
}

}  // namespace

std::string Value::describe() const {
    char buffer[64];
    switch (kind) {
        case Kind::kNull: return "null";
        case Kind::kBool: return b ? "true" : "false";
        case Kind::kInt: return std::to_string(i);
        case Kind::kUInt: return std::to_string(u);
        case Kind::kFloat:
            std::snprintf(buffer, sizeof(buffer), "%.17g", f);
            return buffer;
        case Kind::kString: return "\"" + u16_to_utf8(s) + "\"";
        case Kind::kChar: return "'" + u16_to_utf8(s) + "'";
        case Kind::kObject: return "<" + object->type_name() + ">";
        case Kind::kPython: return "<python object>";
        case Kind::kRecord: {
            std::string text = "record(";
            for (unsigned char c : record) {
                std::snprintf(buffer, sizeof(buffer), "%02x", c);
                text += buffer;
            }
            return text + ")";
        }
    }
    return "?";
}

Value from_string(const korvex::PyStringArg* arg) {
    if (arg == nullptr || arg->length < 0) return Value::null();
    return Value::string(read_string_arg(*arg));
}

Value from_bytes(const korvex::PyBytesArg* arg) {
    if (arg == nullptr || arg->length < 0) return Value::null();
    Value x;
    x.kind = Value::Kind::kRecord;
    x.record.assign(static_cast<const char*>(arg->data), static_cast<std::size_t>(arg->length));
    return x;
}

Value from_handle(void* handle) {
    if (handle == nullptr) return Value::null();
    return Value::of(shared(handle));
}

Value from_handle_arg(const korvex::VariantArg* arg) {
    if (arg == nullptr || arg->value == nullptr) return Value::null();
    if (arg->kind == korvex::kHandleRefObject || arg->kind == korvex::kHandleValueObject)
        return Value::of(shared(arg->value));
    return Value::python(static_cast<PyObj>(arg->value));
}

Value from_variant(const korvex::VariantArg* arg) {
    if (arg == nullptr || arg->kind == korvex::kVarNone || arg->value == nullptr)
        return Value::null();
    if (arg->kind == korvex::kVarRefObject || arg->kind == korvex::kVarValueObject)
        return Value::of(shared(arg->value));
    // .NET reads a str, a bool or a number into a value of its own, as the
    // collections read their items; anything else stays a Python object.
    const col::Item item = col::item_from_variant(arg);
    switch (item.kind()) {
        case col::Item::Kind::kBool: return Value::boolean(item.b());
        case col::Item::Kind::kInt: return Value::integer(item.i());
        case col::Item::Kind::kFloat: return Value::real(item.f());
        case col::Item::Kind::kString: {
            Value x = Value::python();
            x.s = item.s();
            x.text = true;
            return x;
        }
        default: return Value::python();
    }
}

Behaviour& Behaviour::factory(Factory make) {
    factory_ = make;
    return *this;
}

Behaviour& Behaviour::method(std::string_view entry, Method fn) {
    methods_[std::string(entry)] = fn;
    return *this;
}

Behaviour& Behaviour::read(std::string_view property, Read fn) {
    reads_[std::string(property)] = fn;
    return *this;
}

Behaviour& Behaviour::write(std::string_view property, Write fn) {
    writes_[std::string(property)] = fn;
    return *this;
}

Behaviour& Behaviour::constant(std::string_view name, Value value) {
    constants_[std::string(name)] = std::move(value);
    return *this;
}

const Value* Behaviour::constant(std::string_view name) const {
    auto it = constants_.find(name);
    return it == constants_.end() ? nullptr : &it->second;
}

Behaviour& behaviour(std::string_view type_name) {
    auto it = behaviours().find(type_name);
    if (it == behaviours().end()) it = behaviours().emplace(std::string(type_name), Behaviour()).first;
    return it->second;
}

const Behaviour* find_behaviour(std::string_view type_name) {
    auto it = behaviours().find(type_name);
    return it == behaviours().end() ? nullptr : &it->second;
}

std::shared_ptr<GenericObject> make_object(const std::string& type_name, Args args) {
    const Behaviour* b = find_behaviour(type_name);
    return b != nullptr && b->factory() != nullptr ? b->factory()(type_name, args)
                                                   : std::make_shared<GenericObject>(type_name);
}

bool take_queued(const char* class_name, const char* method, Value& out) {
    const Entry e{class_name, method, ""};
    return take_queued(e, out);
}

void* construct(const Entry& e, Args args) {
    log(e, args);
    return new_handle(make_object(e.type_name, args), type_info(e.type_name).value_type);
}

const Value& get(const Entry& e, void* self, const char* property, const ResultType& result) {
    log(e, {});
    GenericObject& object = object_of(self);
    // A value made for this read lives until the next one; the stand-in runs
    // on the interpreter's one thread.
    static Value made;
    if (take_queued(e, made)) return made;
    const Property p{property, e.type_name, &result};
    const Behaviour* type = find_behaviour(e.type_name);
    if (const Read hook = type != nullptr ? type->read(property) : nullptr)
        if (auto value = hook(object, p)) {
            made = *std::move(value);
            return made;
        }
    if (auto value = object.read(p)) {
        made = *std::move(value);
        return made;
    }
    auto it = object.properties.find(property);
    if (it != object.properties.end()) return it->second;
    // The default is kept, so that every later read gives the same value.
    return object.properties.emplace(property, default_of(result, &object, property)).first->second;
}

void set(const Entry& e, void* self, const char* property, Value value) {
    log(e, {value});
    GenericObject& object = object_of(self);
    const Property p{property, e.type_name, nullptr};
    const Behaviour* type = find_behaviour(e.type_name);
    if (const Write hook = type != nullptr ? type->write(property) : nullptr)
        if (hook(object, p, value)) return;
    if (!object.write(p, value)) object.properties[property] = std::move(value);
}

void set_out(std::size_t index, Value value) { outs()[index] = std::move(value); }

void hand_out(PyObj* out, std::size_t index) {
    auto it = outs().find(index);
    *out = it == outs().end() ? nullptr : to_py_string(it->second);
    if (it != outs().end()) outs().erase(it);
}

Value call(const Entry& e, void* self, Args args, const ResultType& result) {
    log(e, args);
    outs().clear();
    GenericObject* object = &object_of(self);
    Value scripted;
    if (take_queued(e, scripted)) return scripted;
    const Behaviour* type = find_behaviour(e.type_name);
    if (const Method hook = type != nullptr ? type->method(e.method) : nullptr)
        if (auto value = hook(std::dynamic_pointer_cast<GenericObject>(shared(self)), args))
            return *std::move(value);
    if (auto value = object->invoke(e.method, args)) return *std::move(value);
    return default_of(result, object, e.method);
}

Value call_static(const Entry& e, Args args, const ResultType& result) {
    log(e, args);
    Value scripted;
    if (take_queued(e, scripted)) return scripted;
    const Behaviour* type = find_behaviour(e.type_name);
    if (const Method hook = type != nullptr ? type->method(e.method) : nullptr)
        if (auto value = hook(nullptr, args)) return *std::move(value);
    return default_of(result, nullptr, e.method);
}

Value get_static(const Entry& e, const ResultType& result) {
    log(e, {});
    Value scripted;
    if (take_queued(e, scripted)) return scripted;
    if (!statics().empty()) {
        auto it = statics().find(key_of(e));
        if (it != statics().end()) return it->second;
    }
    constexpr std::string_view kPrefix = "getsa_";
    const std::string_view method = e.method;
    if (method.substr(0, kPrefix.size()) == kPrefix)
        if (const Behaviour* type = find_behaviour(e.type_name))
            if (const Value* value = type->constant(method.substr(kPrefix.size()))) return *value;
    return default_of(result, nullptr, e.method);
}

int get_item(const Entry& e, void* self, const Value& index, Value& out) {
    log(e, {index});
    if (const auto scripted = take_scripted(e.class_name, e.method))
        return static_cast<int>(scripted->status);
    GenericObject& object = object_of(self);
    if (auto status = object.item(as_uint(index), out)) return *status;
    auto it = object.items.find(as_uint(index));
    if (it == object.items.end()) return 2;
    out = it->second;
    return 0;
}

int set_item(const Entry& e, void* self, const Value& index, Value value) {
    log(e, {index, value});
    if (const auto scripted = take_scripted(e.class_name, e.method))
        return static_cast<int>(scripted->status);
    GenericObject& object = object_of(self);
    if (auto status = object.store_item(as_uint(index), value)) return *status;
    object.items[as_uint(index)] = std::move(value);
    return 0;
}

std::int64_t as_int(const Value& v) {
    switch (v.kind) {
        case Value::Kind::kInt: return v.i;
        case Value::Kind::kUInt: return static_cast<std::int64_t>(v.u);
        case Value::Kind::kBool: return v.b ? 1 : 0;
        case Value::Kind::kFloat: return static_cast<std::int64_t>(v.f);
        default: return 0;
    }
}

std::uint64_t as_uint(const Value& v) {
    return v.kind == Value::Kind::kUInt ? v.u : static_cast<std::uint64_t>(as_int(v));
}

double as_float(const Value& v) {
    if (v.kind == Value::Kind::kFloat) return v.f;
    if (v.kind == Value::Kind::kUInt) return static_cast<double>(v.u);
    return static_cast<double>(as_int(v));
}

bool as_bool(const Value& v) { return v.kind == Value::Kind::kBool ? v.b : as_int(v) != 0; }

char16_t as_char(const Value& v) {
    if ((v.kind == Value::Kind::kChar || v.kind == Value::Kind::kString) && !v.s.empty())
        return v.s[0];
    return static_cast<char16_t>(as_int(v));
}

void* to_handle(const Value& v) {
    if (v.kind != Value::Kind::kObject) return nullptr;
    return new_handle(v.object, type_info(v.object->type_name()).value_type);
}

PyObj to_py_string(const Value& v) {
    if (v.kind == Value::Kind::kNull) return nullptr;
    if (v.kind == Value::Kind::kString || v.kind == Value::Kind::kChar ||
        (v.kind == Value::Kind::kPython && v.text))
        return make_py_str(v.s);
    if (v.kind == Value::Kind::kObject) {
        // The wrapper of the object's most specific registered type.
        PyObj made = col::entry<korvex::kWriteTpo>()(
            new_handle(v.object, false), v.object->type_id());
        if (made == nullptr) rethrow_python_error();
        return made;
    }
    if (v.kind == Value::Kind::kBool || v.kind == Value::Kind::kInt ||
        v.kind == Value::Kind::kUInt || v.kind == Value::Kind::kFloat) {
        // A boxed scalar: the Python bool, int or float.
        PyObj made =
            v.kind == Value::Kind::kBool  ? col::py_bool(v.b)
            : v.kind == Value::Kind::kInt ? col::py_int(v.i)
            : v.kind == Value::Kind::kUInt
                ? col::entry<korvex::kWriteULongLong>()(v.u)
                : col::entry<korvex::kWriteDouble>()(v.f);
        if (made == nullptr) rethrow_python_error();
        return made;
    }
    if (v.kind == Value::Kind::kRecord) {
        // A byte[]: bytes.
        PyObj made = callbacks().bytes_builder(v.record.data(), static_cast<std::int32_t>(v.record.size()));
        if (made == nullptr) rethrow_python_error();
        return made;
    }
    return make_py_str(utf8_to_u16(v.describe()));
}

void to_out(const Value& v, korvex::PyObjectOutArg* out) {
    out->handle = to_handle(v);
    out->type_id = v.kind == Value::Kind::kObject ? v.object->type_id() : 0;
}

void to_record(const Value& v, void* out, std::size_t size) {
    std::memset(out, 0, size);
    if (v.kind == Value::Kind::kRecord)
        std::memcpy(out, v.record.data(), std::min(size, v.record.size()));
}

void to_out(const Value& v, std::int64_t* out) {
    if (v.kind == Value::Kind::kRecord) {
        // Both words as queued: the ticks with their kind and the offset.
        to_record(v, out, 2 * sizeof(std::int64_t));
        return;
    }
    out[0] = as_int(v);
    out[1] = 0;
}

}  // namespace kxs::gen

#define KXS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
void queue(const char* class_name, const char* method, kxs::gen::Value value) {
    kxs::gen::queued()[std::string(class_name) + "." + method].push_back(std::move(value));
}
}  // namespace

KXS_EXPORT void kxs_queue_datetime(const char* class_name, const char* method, int64_t ticks,
                                   int64_t offset) {
    const std::int64_t words[2] = {ticks, offset};
    queue(class_name, method, kxs::gen::Value::of_record(&words));
}

KXS_EXPORT void kxs_queue_int(const char* class_name, const char* method, int64_t value) {
    queue(class_name, method, kxs::gen::Value::integer(value));
}
KXS_EXPORT void kxs_queue_float(const char* class_name, const char* method, double value) {
    queue(class_name, method, kxs::gen::Value::real(value));
}
KXS_EXPORT void kxs_queue_string(const char* class_name, const char* method, const char* value) {
    queue(class_name, method,
          value != nullptr ? kxs::gen::Value::string(kxs::utf8_to_u16(value)) : kxs::gen::Value::null());
}
KXS_EXPORT void kxs_queue_null(const char* class_name, const char* method) {
    queue(class_name, method, kxs::gen::Value::null());
}
KXS_EXPORT void kxs_queue_handle(const char* class_name, const char* method, void* handle) {
    queue(class_name, method, kxs::gen::from_handle(handle));
    kxs::free_handle(handle);
}
KXS_EXPORT void kxs_set_static_int(const char* class_name, const char* member, int64_t value) {
    kxs::gen::statics()[std::string(class_name) + "." + member] = kxs::gen::Value::integer(value);
}
KXS_EXPORT void kxs_clear_queued(void) { kxs::gen::queued().clear(); }
KXS_EXPORT void* kxs_new_generic_object(const char* type_name) {
    return kxs::new_handle(kxs::gen::make_object(type_name, {}), kxs::type_info(type_name).value_type);
}
