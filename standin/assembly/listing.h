// An object of the stand-in's libraries that lists values: its "Length",
// its items by index (status 2 past the end) and its enumeration, all over
// what `listed` gives.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "generic_model.h"

namespace kxs::gen {

class Listing : public GenericObject {
public:
    using GenericObject::GenericObject;
    virtual std::vector<Value> listed() const = 0;

    using GenericObject::read;
    std::optional<Value> read(const Property& p) override {
        if (p.name == "Length") return Value::integer(static_cast<std::int64_t>(listed().size()));
        return {};
    }
    std::optional<int> item(std::uint64_t index, Value& out) override {
        const std::vector<Value> all = listed();
        if (index >= all.size()) return 2;
        out = all[index];
        return 0;
    }
    std::optional<std::vector<Value>> elements() override { return listed(); }
};

}  // namespace kxs::gen
