// The stand-in's type system and the test objects that the control
// interface creates.
#include <cstring>
#include <sstream>

#include "kxs_control.h"
#include "kxs_runtime.h"
#include "runtime_state.h"

namespace kxs {
namespace {

std::vector<std::string> split_names(const char* csv) {
    std::vector<std::string> out;
    if (csv == nullptr) return out;
    std::istringstream in(csv);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) out.push_back(item);
    return out;
}

// System.Type of a named type.
class TypeObject : public Object {
public:
    explicit TypeObject(std::string name) : name_(std::move(name)) {}
    std::string type_name() const override { return "System.RuntimeType"; }
    std::optional<std::u16string> to_string() const override { return utf8_to_u16(name_); }
    bool equals(const Object& other) const override {
        const auto* t = dynamic_cast<const TypeObject*>(&other);
        return t != nullptr && t->name_ == name_;
    }

private:
    std::string name_;
};

// An object made by the control interface: its type, hash, text and
// equality are chosen by the test.
class TestObject : public Object {
public:
    TestObject(std::string type, std::int32_t hash, const char* text, std::int64_t key)
        : type_(std::move(type)), hash_(hash), key_(key) {
        if (text != nullptr) text_ = utf8_to_u16(text);
    }
    std::string type_name() const override { return type_; }
    std::optional<std::u16string> to_string() const override { return text_; }
    std::int32_t hash_code() const override { return hash_; }
    bool equals(const Object& other) const override {
        const auto* o = dynamic_cast<const TestObject*>(&other);
        if (o == this) return true;
        return o != nullptr && key_ != 0 && o->key_ == key_;
    }
    void dispose() override { ++disposed_; }
    int disposed() const { return disposed_; }

private:
    std::string type_;
    std::int32_t hash_;
    std::optional<std::u16string> text_;
    std::int64_t key_;
    int disposed_ = 0;
};

}  // namespace

const TypeInfo& define_type(const std::string& name, const std::string& base,
                            const std::vector<std::string>& interfaces, bool value_type) {
    RuntimeState& s = state();
    auto it = s.types.find(name);
    const std::int64_t id = it != s.types.end() ? it->second.id : s.next_type_id++;
    TypeInfo& info = s.types[name];
    info = TypeInfo{name, id, base, interfaces, value_type};
    return info;
}

const TypeInfo& type_info(const std::string& name) {
    RuntimeState& s = state();
    auto it = s.types.find(name);
    if (it != s.types.end()) return it->second;
    return define_type(name, name == "System.Object" ? "" : "System.Object", {}, false);
}

bool is_assignable_to(const std::string& name, const std::string& target) {
    if (target == "System.Object") return true;
    for (std::string current = name; !current.empty();) {
        if (current == target) return true;
        const TypeInfo& info = type_info(current);
        for (const std::string& ifc : info.interfaces)
            if (ifc == target || is_assignable_to(ifc, target)) return true;
        current = info.base;
    }
    return false;
}

std::shared_ptr<Object> new_type_object(const std::string& name) {
    return std::make_shared<TypeObject>(name);
}

void* new_type_handle(const std::string& name) { return new_handle(new_type_object(name)); }

}  // namespace kxs

#define KXS_EXPORT extern "C" __attribute__((visibility("default")))

KXS_EXPORT int64_t kxs_define_type(const char* name, const char* base, const char* interfaces,
                                   int value_type) {
    return kxs::define_type(name, base != nullptr ? base : "System.Object",
                            kxs::split_names(interfaces), value_type != 0)
        .id;
}

KXS_EXPORT int64_t kxs_type_id(const char* name) { return kxs::type_info(name).id; }

KXS_EXPORT void* kxs_new_object(const char* type_name, int32_t hash, const char* text,
                                int64_t equality_key) {
    return kxs::new_handle(
        std::make_shared<kxs::TestObject>(type_name, hash, text, equality_key), false);
}

KXS_EXPORT void* kxs_new_struct(const char* type_name, int32_t hash, const char* text,
                                int64_t equality_key) {
    return kxs::new_handle(
        std::make_shared<kxs::TestObject>(type_name, hash, text, equality_key), true);
}

KXS_EXPORT void* kxs_share_handle(void* handle) {
    return kxs::new_handle(kxs::shared(handle), static_cast<kxs::Handle*>(handle)->is_struct);
}

KXS_EXPORT int kxs_disposed_count(void* handle) {
    auto* object = dynamic_cast<const kxs::TestObject*>(&kxs::deref(handle));
    return object != nullptr ? object->disposed() : -1;
}

KXS_EXPORT int kxs_handle_is_struct(void* handle) {
    return static_cast<kxs::Handle*>(handle)->is_struct ? 1 : 0;
}
