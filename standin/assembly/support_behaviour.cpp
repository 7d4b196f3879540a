// The behaviour the tests give the test module's Tally type, one hook of
// each kind: objects of the library's own class from the type's factory
// (which count up from their start and enumerate 1..total), an instance
// and a static method, a property read and write that keep the label in
// upper case, and a constant.
#include <memory>
#include <string>
#include <vector>

#include "generic_model.h"
#include "kxs_runtime.h"

namespace {

using kxs::gen::Args;
using kxs::gen::GenericObject;
using kxs::gen::Property;
using kxs::gen::Value;

constexpr char kTally[] = "Kxs.GenTest.Tally";

std::int64_t made = 0;

class Counter : public GenericObject {
public:
    Counter(std::string type, std::int64_t start) : GenericObject(std::move(type)), total(start) {}
    std::int64_t total;

    std::optional<Value> read(const Property& property) override {
        if (property.name == "Total") return Value::integer(total);
        return {};
    }
    std::optional<std::vector<Value>> elements() override {
        std::vector<Value> out;
        for (std::int64_t i = 1; i <= total; ++i) out.push_back(Value::integer(i));
        return out;
    }
};

std::shared_ptr<GenericObject> new_counter(const std::string& type, Args args) {
    ++made;
    return std::make_shared<Counter>(type, args.empty() ? 0 : kxs::gen::as_int(args[0]));
}

std::optional<Value> add(const std::shared_ptr<GenericObject>& self, Args args) {
    auto* counter = dynamic_cast<Counter*>(self.get());
    if (counter == nullptr) return {};
    counter->total += kxs::gen::as_int(args[0]);
    return Value::integer(counter->total);
}

std::optional<Value> made_so_far(const std::shared_ptr<GenericObject>& self, Args) {
    if (self) kxs::throw_dotnet("System.InvalidOperationException", u"a static entry point got an instance");
    return Value::integer(made);
}

// The label is kept in upper case; a null label is left to the stored
// value, and a label never written to the default.
bool write_label(GenericObject& self, const Property& property, const Value& value) {
    if (value.kind != Value::Kind::kString) return false;
    std::u16string text = value.s;
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    self.properties[std::string(property.name)] = Value::string(text);
    return true;
}

std::optional<Value> read_label(GenericObject& self, const Property& property) {
    // The declaring type and the declared result reach the hook.
    if (property.declaring_type != kTally || property.result == nullptr ||
        property.result->kind != kxs::gen::ResultType::Kind::kString)
        kxs::throw_dotnet("System.InvalidOperationException", u"the read lost its declaring type");
    auto it = self.properties.find(property.name);
    if (it == self.properties.end() || it->second.kind != Value::Kind::kString) return {};
    return Value::string(u"<" + it->second.s + u">");
}

const bool kRegistered = (kxs::gen::behaviour(kTally)
                              .factory(&new_counter)
                              .method("call_000_Add", &add)
                              .method("call_000_Made", &made_so_far)
                              .read("Label", &read_label)
                              .write("Label", &write_label)
                              .constant("STEP", Value::integer(7)),
                          true);

}  // namespace
