// The stand-in library's 2D canvas. There is no rasteriser: the call log is
// the canvas. A canvas element hands out one 2D context; the context keeps
// its drawing state (styles, transformation, line dash, saved states, the
// rectangles of its current path) so that reads return what was set, and
// it makes gradients that keep their colour stops, image data of the size
// asked for and text metrics from the font size. A canvas element's data
// URL is a canned one-pixel PNG.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "generic_collections.h"
#include "generic_model.h"
#include "kxs_runtime.h"

namespace {

using kxs::gen::arg;
using kxs::gen::Args;
using kxs::gen::as_float;
using kxs::gen::GenericObject;
using kxs::gen::Property;
using kxs::gen::make_object;
using kxs::gen::Value;

// These names become the type of the objects built here. The context and gradient names are also
// the keys under which register_library installs their factories, so both uses must share one
// spelling.
constexpr char kContext[] = "Korvex.Html.Dom.Canvas.ICanvasRenderingContext2D";
constexpr char kGradient[] = "Korvex.Html.Dom.Canvas.ICanvasGradient";
constexpr char kImageData[] = "Korvex.Html.Dom.Canvas.IImageData";
constexpr char kTextMetrics[] = "Korvex.Html.Dom.Canvas.ITextMetrics";
// A 1x1 transparent PNG.
constexpr char kCannedPng[] =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYGBgAAAABQABXvMqGgAAAABJRU5ErkJggg==";

Value text(const char* s) { return Value::string(kxs::utf8_to_u16(s)); }

// The state that save() pushes and restore() pops.
struct State {
    // The transparent comparator lets read() and write() look up a string_view without building a
    // std::string.
    std::map<std::string, Value, std::less<>> styles;
    // Two columns and an offset: a point maps to x' = t[0]*x + t[2]*y + t[4] and y' = t[1]*x +
    // t[3]*y + t[5]. The default is the identity.
    double transform[6] = {1, 0, 0, 1, 0, 0};
    std::vector<double> dash;
};

// Property reads and writes go to the style map in the current State, while invoke() handles the
// drawing calls and changes the transformation, dash, path and saved states. Calls it doesn't know
// come back as an empty optional.
class Context : public GenericObject {
public:
    explicit Context(std::shared_ptr<kxs::Object> canvas)
        : GenericObject(kContext), canvas(std::move(canvas)) {
        // Seeding every style here also fixes the set of writable names, because write() accepts
        // only keys already in the map. A new style property needs an entry here before it can be
        // read or set.
        auto& s = state.styles;
        s["GlobalAlpha"] = Value::real(1.0);
        s["GlobalCompositeOperation"] = text("source-over");
        s["StrokeStyle"] = text("#000000");
        s["FillStyle"] = text("#000000");
        s["ImageSmoothingEnabled"] = Value::boolean(true);
        s["ShadowOffsetX"] = Value::real(0);
        s["ShadowOffsetY"] = Value::real(0);
        s["ShadowBlur"] = Value::real(0);
        s["ShadowColor"] = text("rgba(0, 0, 0, 0)");
        s["LineWidth"] = Value::real(1.0);
        s["LineCap"] = text("butt");
        s["LineJoin"] = text("miter");
        s["MiterLimit"] = Value::real(10.0);
        s["LineDashOffset"] = Value::real(0);
        s["Font"] = text("10px sans-serif");
        s["TextAlign"] = text("start");
        s["TextBaseline"] = text("alphabetic");
    }
    // The element, not owned: it owns its context.
    std::weak_ptr<kxs::Object> canvas;
    State state;
    std::vector<State> saved;
    // Kept outside State, so Save and Restore leave the current path alone; only BeginPath empties
    // it.
    std::vector<std::array<double, 4>> rects;  // the current path's rectangles

    std::optional<Value> read(const Property& property) override {
        const std::string_view p = property.name;
        // Answered before the style lookup and absent from the map, so write() refuses it. lock()
        // gives an empty pointer when the context was made without an element or the element is
        // gone.
        if (p == "Canvas") return Value::of(canvas.lock());
        auto it = state.styles.find(p);
        if (it != state.styles.end()) return it->second;
        return {};
    }
    bool write(const Property& property, const Value& v) override {
        const std::string_view p = property.name;
        auto it = state.styles.find(p);
        // An unknown name is refused rather than added, which keeps the key set the same in every
        // saved state.
        if (it == state.styles.end()) return false;
        it->second = v;
        return true;
    }
    // The font size in pixels of the font text ("12px serif").
    double font_size() const {
        auto it = state.styles.find("Font");
        // atof reads the leading number and stops at the unit, so "12px serif" gives 12.
        return it == state.styles.end() ? 10 : std::atof(kxs::u16_to_utf8(it->second.s).c_str());
    }
    // Multiplies m on the right, so the new step applies to points before the existing
    // transformation. Translate(10, 20) then Scale(2, 3) gives {2, 0, 0, 3, 10, 20}; in the other
    // order the offset is scaled too, giving {2, 0, 0, 3, 20, 60}.
    void multiply(const double (&m)[6]) {
        double* t = state.transform;
        // The product is built in a separate array because later entries still need the old values
        // of t.
        const double r[6] = {t[0] * m[0] + t[2] * m[1], t[1] * m[0] + t[3] * m[1],
                             t[0] * m[2] + t[2] * m[3], t[1] * m[2] + t[3] * m[3],
                             t[0] * m[4] + t[2] * m[5] + t[4], t[1] * m[4] + t[3] * m[5] + t[5]};
        std::copy(r, r + 6, t);
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override;
};

Value new_image_data(double width, double height) {
    // Sizes from 0 to 2**32 pixels, as .NET's own check would have them.
    if (!(width >= 0 && width <= 4294967296.0 && height >= 0 && height <= 4294967296.0))
        kxs::throw_dotnet("System.ArgumentOutOfRangeException", u"size");
    auto made = std::make_shared<GenericObject>(kImageData);
    // The cast drops the fraction: a width of 2.7 is stored as 2.
    made->properties["Width"] = Value::unsigned_integer(static_cast<std::uint64_t>(width));
    made->properties["Height"] = Value::unsigned_integer(static_cast<std::uint64_t>(height));
    return Value::of(made);
}

std::optional<Value> Context::invoke(std::string_view entry, Args args) {
    const auto f = [&](std::size_t i) { return as_float(arg(args, i)); };
    // Skips the nine characters of a prefix such as "call_000_", so overloads of one method share
    // a branch. Where overloads differ, the branch also tests the full entry.
    const std::string_view name = entry.substr(9);
    if (name == "Save") {
        saved.push_back(state);
        return Value::null();
    }
    if (name == "Restore") {
        // The comma keeps both steps under the if: the top state is copied back, then removed.
        // With nothing saved, the call changes nothing.
        if (!saved.empty()) state = saved.back(), saved.pop_back();
        return Value::null();
    }
    if (name == "SetLineDash") {
        // Clearing first means that an argument that isn't a collection leaves an empty pattern.
        state.dash.clear();
        if (auto* c = dynamic_cast<kxs::generic::Collection*>(arg(args, 0).object.get()))
            for (const auto& item : c->items) state.dash.push_back(item.number);
        // An odd count repeats once, as the canvas does.
        if (state.dash.size() % 2 == 1) state.dash.insert(state.dash.end(), state.dash.begin(), state.dash.end());
        return Value::null();
    }
    if (name == "GetLineDash") {
        // Each call fills a new collection, so a caller that edits the result doesn't alter the
        // context's own pattern.
        auto array = kxs::generic::new_collection("1BA766B5", "array");
        for (double d : state.dash) array->items.push_back(kxs::generic::item_of(Value::real(d)));
        return Value::of(array);
    }
    if (name == "Scale") {
        const double m[6] = {f(0), 0, 0, f(1), 0, 0};
        return multiply(m), Value::null();
    }
    if (name == "Translate") {
        const double m[6] = {1, 0, 0, 1, f(0), f(1)};
        return multiply(m), Value::null();
    }
    if (name == "Transform" || name == "SetTransform") {
        const double m[6] = {f(0), f(1), f(2), f(3), f(4), f(5)};
        // SetTransform replaces where Transform accumulates: after the reset to the identity, the
        // shared multiply below yields exactly m.
        if (name == "SetTransform") {
            const double identity[6] = {1, 0, 0, 1, 0, 0};
            std::copy(identity, identity + 6, state.transform);
        }
        return multiply(m), Value::null();
    }
    if (name == "ResetTransform") {
        const double identity[6] = {1, 0, 0, 1, 0, 0};
        std::copy(identity, identity + 6, state.transform);
        return Value::null();
    }
    if (name == "BeginPath") return rects.clear(), Value::null();
    if (name == "Rect") return rects.push_back({f(0), f(1), f(2), f(3)}), Value::null();
    if (name == "IsPointInPath" && entry == "call_000_IsPointInPath") {
        for (const auto& r : rects)
            if (f(0) >= r[0] && f(0) <= r[0] + r[2] && f(1) >= r[1] && f(1) <= r[1] + r[3])
                return Value::boolean(true);
        return Value::boolean(false);
    }
    if (name == "CreateLinearGradient" || name == "CreateRadialGradient")
        return Value::of(make_object(kGradient, {}));
    if (name == "CreateImageData" && entry == "call_000_CreateImageData") return new_image_data(f(0), f(1));
    if (name == "CreateImageData") {
        auto* from = dynamic_cast<GenericObject*>(arg(args, 0).object.get());
        // The cast yields null both for an empty argument and for an object of another kind, and
        // either one raises the exception. Only the size is taken from the source object.
        if (from == nullptr) kxs::throw_dotnet("System.ArgumentNullException", u"imagedata");
        return new_image_data(static_cast<double>(kxs::gen::as_uint(from->properties["Width"])),
                              static_cast<double>(kxs::gen::as_uint(from->properties["Height"])));
    }
    // The first two arguments, the position, aren't read; the size is in the third and fourth.
    if (name == "GetImageData") return new_image_data(f(2), f(3));
    if (name == "MeasureText") {
        auto made = std::make_shared<GenericObject>(kTextMetrics);
        const std::size_t length = arg(args, 0).s.size();
        // Each UTF-16 unit counts as half the font size: five letters at 10px measure 0.5 * 10 * 5
        // = 25.
        made->properties["Width"] = Value::real(0.5 * font_size() * static_cast<double>(length));
        return Value::of(made);
    }
    // An empty optional marks an entry not handled here, as distinct from Value::null(), which
    // handled calls without a result return.
    return {};
}

// A gradient takes stops between 0 and 1, as the canvas does.
class Gradient : public GenericObject {
public:
    explicit Gradient(std::string type) : GenericObject(std::move(type)) {}
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry != "call_000_AddColorStop") return {};
        const double offset = as_float(arg(args, 0));
        if (offset < 0 || offset > 1) kxs::throw_dotnet("System.ArgumentOutOfRangeException", u"offset");
        return Value::null();
    }
};

std::shared_ptr<GenericObject> new_gradient(const std::string& type, Args) {
    return std::make_shared<Gradient>(type);
}

std::shared_ptr<GenericObject> new_context(const std::string&, Args) {
    // A context made by type name has no element behind it, unlike one from get_context.
    return std::make_shared<Context>(nullptr);
}

// HTMLCanvasElement.get_context: "2d" gives the element's one context, any
// other name none.
std::optional<Value> get_context(const std::shared_ptr<GenericObject>& self, Args args) {
    if (arg(args, 0).kind != Value::Kind::kString || arg(args, 0).s != u"2d") return Value::null();
    // A reference into the element's own map, so the context stored below is found again by later
    // calls and keeps its state between them. The context points back only weakly; an owning
    // pointer would form a cycle and neither object would be freed.
    auto& slot = self->defaults["2d"];
    if (!slot) slot = std::make_shared<Context>(self);
    return Value::of(slot);
}

std::optional<Value> to_data_url(const std::shared_ptr<GenericObject>&, Args args) {
    std::string type = "image/png";
    // A missing, null or empty type falls back to PNG. Any other string only changes the label:
    // "image/jpeg" gives "data:image/jpeg;base64," followed by the same canned bytes.
    if (!args.empty() && arg(args, 0).kind == Value::Kind::kString && !arg(args, 0).s.empty())
        type = kxs::u16_to_utf8(arg(args, 0).s);
    return text(("data:" + type + ";base64," + kCannedPng).c_str());
}

bool register_library() {
    using kxs::gen::behaviour;
    behaviour(kContext).factory(&new_context);
    behaviour(kGradient).factory(&new_gradient);
    auto& canvas = behaviour("Korvex.Html.HTMLCanvasElement").method("call_000_GetContext", &get_context);
    for (const char* entry : {"call_000_ToDataURL", "call_001_ToDataURL", "call_002_ToDataURL"})
        canvas.method(entry, &to_data_url);
    return true;
}

// Initialising this constant runs the registration while the program or module loads, so no
// explicit call is needed.
const bool kRegistered = register_library();

}  // namespace
