// The stand-in library's SVG filter elements.
//
// A filter element's animated attributes are those the element gives (over
// its attributes, for an element of an SVG document), else objects kept per
// element, so what is set on them reads back. Setting the standard deviation
// of a blur or a drop shadow sets the base values of both of its animated
// numbers.
#include <memory>
#include <optional>
#include <string>

#include "generic_model.h"
#include "kxs_runtime.h"

namespace kxs::filters {
namespace {

using gen::Args;
using gen::GenericObject;
using gen::Property;
using gen::Value;

constexpr char kFilters[] = "Korvex.Html.Dom.Svg.Filters.";
constexpr char kAnimatedNumber[] = "Korvex.Html.Dom.Svg.DataTypes.SVGAnimatedNumber";

// The animated number an element's property reads: the element's own, else
// the stored one, made and kept on first use.
std::shared_ptr<GenericObject> animated_number(GenericObject& element, const std::string& type,
                                               const std::string& property) {
    static const gen::ResultType kNumber{gen::ResultType::Kind::kObject, kAnimatedNumber};
    if (auto own = element.read(Property{property, type, &kNumber}))
        if (own->kind == Value::Kind::kObject)
            if (auto number = std::dynamic_pointer_cast<GenericObject>(own->object)) return number;
    auto it = element.properties.find(property);
    if (it != element.properties.end() && it->second.kind == Value::Kind::kObject)
        if (auto kept = std::dynamic_pointer_cast<GenericObject>(it->second.object)) return kept;
    auto& slot = element.defaults[property];
    if (!slot) slot = gen::make_object(kAnimatedNumber, {});
    element.properties[property] = Value::of(slot);
    return std::dynamic_pointer_cast<GenericObject>(slot);
}

void set_base_value(GenericObject& number, double value) {
    const Property base{"BaseVal", kAnimatedNumber, nullptr};
    const Value v = Value::real(static_cast<float>(value));
    if (!number.write(base, v)) number.properties["BaseVal"] = v;
}

template <const char* Type>
std::optional<Value> set_std_deviation(const std::shared_ptr<GenericObject>& self, Args args) {
    if (!self || args.size() < 2) return {};
    const std::string type = std::string(kFilters) + Type;
    set_base_value(*animated_number(*self, type, "StdDeviationX"), gen::as_float(args[0]));
    set_base_value(*animated_number(*self, type, "StdDeviationY"), gen::as_float(args[1]));
    return Value::null();
}

constexpr char kBlur[] = "SVGFEGaussianBlurElement";
constexpr char kDropShadow[] = "SVGFEDropShadowElement";

const bool kRegistered = [] {
    gen::behaviour(std::string(kFilters) + kBlur).method("call_000_SetStdDeviation", &set_std_deviation<kBlur>);
    gen::behaviour(std::string(kFilters) + kDropShadow)
        .method("call_000_SetStdDeviation", &set_std_deviation<kDropShadow>);
    return true;
}();

}  // namespace
}  // namespace kxs::filters
