// The stand-in library's drawing values: colours with real component
// arithmetic (packed integers, texts, HSL and HSV), unit values that
// convert between the absolute lengths (px, pt, pc, in, cm, mm, Q) and the
// other dimensions' units, the unit-type constants, page values built from
// their constructors' arguments, 2x3 matrices with real arithmetic, and the
// drawing factory's brushes and colour stops, which keep what they were
// made from (a texture brush its bytes).
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "collections.h"
#include "generic_collections.h"
#include "generic_model.h"
#include "kxs_runtime.h"

namespace {

using kxs::gen::arg;
using kxs::gen::Args;
using kxs::gen::as_float;
using kxs::gen::as_int;
using kxs::gen::GenericObject;
using kxs::gen::Property;
using kxs::gen::Value;
using kxs::PyObj;

constexpr char kDrawing[] = "Korvex.Html.Drawing.";
// The prefix is joined at run time, so type names elsewhere compare against `drawing("...")`
// rather than against a bare name.
std::string drawing(const char* name) { return std::string(kDrawing) + name; }

// `Record` must be default constructible and known to `to_out`, which fills it; the caller gets
// its own copy and can change it freely.
template <typename Record>
Record record_of(const Value& v) {
    Record r;
    kxs::gen::to_out(v, &r);
    return r;
}

// An array of Single (tag FCB07591) holding `values`.
Value single_array(const std::vector<double>& values) {
    auto array = kxs::generic::new_collection("FCB07591", "array");
    // Each double is narrowed to single precision before it is stored, because the element type is
    // Single and the extra digits would otherwise show.
    for (double v : values) array->items.push_back(kxs::generic::item_of(Value::real(kxs::generic::single_of(v))));
    return Value::of(array);
}

// ---- colours ------------------------------------------------------------------

double clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
// Rounds to the nearest byte after clamping, so 0.5 gives 127.5 and then 128, and 1.2 gives 255.
int byte_of(double v) { return static_cast<int>(std::lround(clamp01(v) * 255)); }

// `rgb` is 0xRRGGBB with the top byte zero; users of the table OR in 0xFF000000 to make the colour
// opaque.
struct Named {
    const char* name;
    std::uint32_t rgb;
};
// Names must be lower case, since `Color::parse` lowers its input before comparing, and ToName
// hands them out exactly as written here.
constexpr Named kNames[] = {{"black", 0x000000}, {"white", 0xFFFFFF}, {"red", 0xFF0000},
                            {"lime", 0x00FF00},  {"blue", 0x0000FF},  {"green", 0x008000},
                            {"yellow", 0xFFFF00}, {"purple", 0x800080}, {"gray", 0x808080}};

// The components are doubles that the constructor clamps to 0..1. They stay unrounded through HSL
// and HSV work and become bytes only when a colour is packed, compared or printed as bytes.
class Color : public GenericObject {
public:
    Color(double red, double green, double blue, double alpha)
        : GenericObject(drawing("Color")), r(clamp01(red)), g(clamp01(green)), b(clamp01(blue)),
          a(clamp01(alpha)) {}
    double r, g, b, a;

    // Takes the hue in degrees and saturation and lightness as fractions. Hue 30, saturation 1,
    // lightness 0.5 gives h = 0.5, c = 1, x = 0.5 and m = 0, so row 0 yields (1, 0.5, 0).
    static std::shared_ptr<Color> hsl(double h, double s, double l, double alpha) {
        // The inner fmod can be negative, so 360 is added and the remainder taken again: -30
        // becomes 330 and then 5.5 sextants. An infinite or NaN hue becomes 0, because converting
        // it to an int for the row index below would be undefined.
        h = std::isfinite(h) ? std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 60 : 0;
        s = clamp01(s);
        l = clamp01(l);
        // `c` is the spread between the largest and smallest component, and `x` is the middle one,
        // which rises and falls within each pair of sextants.
        const double c = (1 - std::fabs(2 * l - 1)) * s, x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
        // `m` lifts all three components equally so that the midpoint of the largest and smallest
        // equals the lightness.
        const double m = l - c / 2;
        // One row per 60 degree sextant, in hue order from red; the whole part of `h` picks the
        // row.
        const double rgb[6][3] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
        const auto& t = rgb[static_cast<int>(h) % 6];
        return std::make_shared<Color>(t[0] + m, t[1] + m, t[2] + m, alpha);
    }
    // Rewrites saturation and value as HSL and lets `hsl` do the rest. Saturation 1 and value 1
    // give l = 0.5 and sl = 0.5 / 0.5 = 1, the pure hue.
    static std::shared_ptr<Color> hsv(double h, double s, double v, double alpha) {
        const double l = v * (1 - s / 2);
        // At lightness 0 or 1 the divisor would be zero; the colour is then black or white, so a
        // saturation of 0 loses nothing.
        const double sl = (l == 0 || l == 1) ? 0 : (v - l) / std::min(l, 1 - l);
        return hsl(h, sl, l, alpha);
    }
    // The layout is 0xAARRGGBB: 0x80FF0000 gives red 1 and alpha 128 / 255, about 0.502. `packed`
    // is the reverse.
    static std::shared_ptr<Color> argb(std::uint32_t packed) {
        return std::make_shared<Color>(((packed >> 16) & 0xFF) / 255.0, ((packed >> 8) & 0xFF) / 255.0,
                                       (packed & 0xFF) / 255.0, (packed >> 24) / 255.0);
    }
    // "#rgb", "#rrggbb", "#rrggbbaa" or a name of the table; throws otherwise.
    static std::shared_ptr<Color> parse(const std::u16string& text16) {
        std::string text = kxs::u16_to_utf8(text16);
        // The lambda takes an unsigned char because `std::tolower` is undefined for negative
        // values, which the bytes of non-ASCII UTF-8 text can be where char is signed.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        for (const Named& n : kNames)
            if (text == n.name) return argb(0xFF000000u | n.rgb);
        // The search starts at index 1 to skip the hash. Lower-case digits are enough since the
        // text has been lowered already.
        if (!text.empty() && text[0] == '#' &&
            text.find_first_not_of("0123456789abcdef", 1) == std::string::npos) {
            std::string hex = text.substr(1);
            // The short form doubles each digit, so "#f80" becomes "ff8800".
            if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
            // A colour without alpha digits is opaque. This must follow the three-digit step,
            // which produces six digits.
            if (hex.size() == 6) hex += "ff";
            if (hex.size() == 8) {
                // Exactly eight checked hex digits reach this point, so `stoul` can neither throw
                // nor exceed 32 bits.
                const std::uint32_t rgba = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
                // The text has alpha last but `argb` wants it first, so the value is rotated by a
                // byte: 0xFF880080 becomes 0x80FF8800.
                return argb((rgba >> 8) | (rgba << 24));
            }
        }
        // Hex texts of another length, such as "#12345", also end here. The message carries the
        // text as given, before lowering.
        kxs::throw_dotnet("System.FormatException", u"not a colour: " + text16);
    }

    // Gives 0xAARRGGBB. Each byte is widened to an unsigned 32-bit value before the shift, because
    // an alpha of 255 shifted by 24 would overflow a signed int.
    std::uint32_t packed() const {
        return static_cast<std::uint32_t>(byte_of(a)) << 24 | static_cast<std::uint32_t>(byte_of(r)) << 16 |
               static_cast<std::uint32_t>(byte_of(g)) << 8 | static_cast<std::uint32_t>(byte_of(b));
    }
    // Hue in degrees, saturation and lightness of HSL.
    void to_hsl(double& h, double& s, double& l) const {
        // For (1, 0.5, 0) this gives hi = 1, lo = 0 and d = 1, hence lightness 0.5, saturation 1
        // and hue 60 * 0.5 = 30.
        const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
        l = (hi + lo) / 2;
        // A grey has no spread and gets saturation 0. That test also covers black and white, where
        // the divisor would be zero.
        s = d == 0 ? 0 : d / (1 - std::fabs(2 * l - 1));
        // A grey has no hue, so 0 is reported. When red is largest, adding 6 before the remainder
        // keeps the hue from going negative: -0.5 becomes 5.5, or 330 degrees.
        if (d == 0) h = 0;
        else if (hi == r) h = 60 * std::fmod((g - b) / d + 6, 6.0);
        else if (hi == g) h = 60 * ((b - r) / d + 2);
        else h = 60 * ((r - g) / d + 4);
    }
    // Alpha goes last, as `parse` expects, so a text made with alpha can be read back.
    std::string hex(bool alpha) const {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", byte_of(r), byte_of(g), byte_of(b));
        std::string text = buffer;
        if (alpha) {
            // The buffer can be reused because its first contents were already copied into `text`.
            std::snprintf(buffer, sizeof buffer, "%02X", byte_of(a));
            text += buffer;
        }
        return text;
    }
    static Value text(const std::string& s) { return Value::string(kxs::utf8_to_u16(s)); }
    // Going through `hsl` means callers may pass a hue beyond 360 or a lightness beyond 1; it
    // wraps the one and clamps the other.
    Value derived(double h, double s, double l, double alpha) const { return Value::of(hsl(h, s, l, alpha)); }

    // Components are reported at single precision. An empty result means that the name is not one
    // of these four.
    std::optional<Value> read(const Property& property) override {
        const std::string_view p = property.name;
        if (p == "Red") return Value::real(static_cast<float>(r));
        if (p == "Green") return Value::real(static_cast<float>(g));
        if (p == "Blue") return Value::real(static_cast<float>(b));
        if (p == "Alpha") return Value::real(static_cast<float>(a));
        return {};
    }
    // Defined after `Components`, because Convert constructs one and needs the complete type.
    std::optional<Value> invoke(std::string_view entry, Args args) override;
    // Colours are equal when their rounded bytes are, alpha included: a component of 0.5 equals
    // one of 0.501, since both round to 128. An object of another class is unequal.
    bool equals(const kxs::Object& other) const override {
        auto* c = dynamic_cast<const Color*>(&other);
        return c != nullptr && c->packed() == packed();
    }
};

// A colour's components in one model.
class Components : public GenericObject {
public:
    // Model 0 is RGB, 1 is HSL and 2 is HSV; other numbers throw, so a finished object has a model
    // in 0..2. The RGB values are kept beside the converted ones so that ToColor returns them
    // without a round trip.
    Components(const Color& c, std::int64_t model) : GenericObject(drawing("IColorComponents")),
        model(model), alpha(c.a), r(c.r), g(c.g), b(c.b) {
        double h, s, l;
        c.to_hsl(h, s, l);
        if (model == 0) values = {c.r, c.g, c.b};
        else if (model == 1) values = {h, s, l};
        else if (model == 2) {
            // The reverse of the formulas in `Color::hsv`: pure red has l = 0.5 and s = 1, so v =
            // 1 and the HSV saturation is 2 * (1 - 0.5) = 1.
            const double v = l + s * std::min(l, 1 - l);
            // Black has v = 0 and gets saturation 0 here instead of a division by zero.
            values = {h, v == 0 ? 0 : 2 * (1 - l / v), v};
        } else kxs::throw_dotnet("System.NotSupportedException", u"the colour model is not supported");
    }
    std::int64_t model;
    double alpha, r, g, b;
    std::vector<double> values;

    std::optional<Value> read(const Property& property) override {
        const std::string_view p = property.name;
        if (p == "Model") return Value::integer(model);
        if (p == "Components") return single_array(values);
        if (p == "Alpha") return Value::real(static_cast<float>(alpha));
        return {};
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_ToColor") return Value::of(std::make_shared<Color>(r, g, b, alpha));
        // Argument 0 asks for alpha and argument 2 gives the number of decimals. With two decimals
        // (1, 0.5, 0) in HSL reads "hsl(30.00, 1.00, 0.50)", and with alpha "hsla(30.00, 1.00,
        // 0.50, 1.00)".
        if (entry == "call_000_ToString") {
            // Indexed by `model`, which is in range because the constructor rejects other values.
            // A new model needs an entry here as well as a branch there.
            static const char* const kModels[] = {"rgb", "hsl", "hsv"};
            // Clamped while still 64 bits wide, so that a huge count cannot wrap when it is
            // narrowed. The upper limit also keeps each number within the buffer below.
            const int digits = static_cast<int>(std::clamp<std::int64_t>(as_int(arg(args, 2)), 0, 9));
            std::string text = std::string(kModels[model]) + (kxs::gen::as_bool(arg(args, 0)) ? "a(" : "(");
            char buffer[48];
            for (std::size_t i = 0; i < values.size(); ++i) {
                std::snprintf(buffer, sizeof buffer, "%s%.*f", i ? ", " : "", digits, values[i]);
                text += buffer;
            }
            if (kxs::gen::as_bool(arg(args, 0))) {
                std::snprintf(buffer, sizeof buffer, ", %.*f", digits, alpha);
                text += buffer;
            }
            return Color::text(text + ")");
        }
        return {};
    }
};

std::optional<Value> Color::invoke(std::string_view entry, Args args) {
    double h, s, l;
    // Computed for every call, as the hue, saturation and luminosity entries below all start from
    // these three values.
    to_hsl(h, s, l);
    const auto f = [&](std::size_t i) { return as_float(arg(args, i)); };
    if (entry == "call_000_ToRgbHexString") return text(hex(false));
    if (entry == "call_000_ToRgbaHexString") return text(hex(true));
    if (entry == "call_000_ToRgbString" || entry == "call_000_ToRgbaString") {
        char buffer[64];
        if (entry == "call_000_ToRgbString")
            std::snprintf(buffer, sizeof buffer, "rgb(%d, %d, %d)", byte_of(r), byte_of(g), byte_of(b));
        else
            std::snprintf(buffer, sizeof buffer, "rgba(%d, %d, %d, %g)", byte_of(r), byte_of(g), byte_of(b), a);
        return text(buffer);
    }
    // Scales to 0..255 without rounding to whole bytes: with one decimal, 0.5 prints as 127.5,
    // where ToRgbString prints 128.
    if (entry == "call_000_ToNaturalColorString") {
        char buffer[96];
        const int d = static_cast<int>(std::clamp<std::int64_t>(as_int(arg(args, 0)), 0, 9));
        std::snprintf(buffer, sizeof buffer, "rgb(%.*f, %.*f, %.*f)", d, r * 255, d, g * 255, d, b * 255);
        return text(buffer);
    }
    // The table's colours are compared as opaque ones, so a translucent red does not match "red".
    if (entry == "call_000_ToName") {
        for (const Named& n : kNames)
            if (packed() == (0xFF000000u | n.rgb)) return text(n.name);
        return text("");
    }
    if (entry == "call_000_Convert")
        return Value::of(std::make_shared<Components>(*this, as_int(arg(args, 0))));
    // The same bits as ToUint read as a signed number, so colours with alpha 128 or more come out
    // negative: opaque black is -16777216.
    if (entry == "call_000_ToInt") return Value::integer(static_cast<std::int32_t>(packed()));
    if (entry == "call_000_ToUint") return Value::unsigned_integer(packed());
    if (entry == "call_000_GetLuminosity") return Value::real(static_cast<float>(l));
    if (entry == "call_000_GetSaturation") return Value::real(static_cast<float>(s));
    if (entry == "call_000_GetHue") return Value::real(static_cast<float>(h));
    // The sum may leave 0..1; `hsl` clamps it, so adding 0.5 to a lightness of 0.8 gives white.
    if (entry == "call_000_AddLuminosity") return derived(h, s, l + f(0), a);
    if (entry == "call_000_WithLuminosity") return derived(h, s, f(0), a);
    // A grey reports hue 0, so raising its saturation tints it red.
    if (entry == "call_000_WithSaturation") return derived(h, f(0), l, a);
    if (entry == "call_000_WithHue") return derived(f(0), s, l, a);
    if (entry == "call_000_WithAlpha") return Value::of(std::make_shared<Color>(r, g, b, f(0)));
    // The sum can pass 360 and is wrapped in `hsl`: 270 + 180 = 450 becomes 90.
    if (entry == "call_000_GetComplementary") return derived(h + 180, s, l, a);
    return {};
}

// A component given as a byte or an int32 (clamped), or a float.
double component(const Value& v) {
    // The kind of the value decides its scale: the integer 1 means 1/255, while the float 1.0
    // means full strength. Integers above 255 give more than 1 here, and the `Color` constructor
    // clamps them.
    return v.kind == Value::Kind::kFloat ? v.f : static_cast<double>(as_int(v)) / 255.0;
}

// Fewer than three arguments give transparent black, and three give an opaque colour. The type
// name is not used, which lets `color_statics` call this with any text.
std::shared_ptr<GenericObject> new_color(const std::string&, Args args) {
    if (args.size() < 3) return std::make_shared<Color>(0, 0, 0, 0);
    return std::make_shared<Color>(component(arg(args, 0)), component(arg(args, 1)),
                                   component(arg(args, 2)), args.size() > 3 ? component(arg(args, 3)) : 1.0);
}

std::optional<Value> color_statics(std::string_view entry, Args args) {
    const auto f = [&](std::size_t i) { return as_float(arg(args, i)); };
    // Alpha is optional and defaults to opaque, so the forms with and without it share one branch
    // below.
    const auto alpha = [&](std::size_t i) { return args.size() > i ? f(i) : 1.0; };
    // The overload number is dropped together with the prefix, so overloads are told apart by the
    // count and kinds of their arguments.
    const std::string_view name = entry.substr(9);  // after "call_00N_"
    if (name == "FromRgb" || name == "FromRgba") return Value::of(new_color("", args));
    if (name == "FromGray") return Value::of(std::make_shared<Color>(f(0), f(0), f(0), 1.0));
    // The cast to 32 bits wraps negative numbers, so -16777216 turns back into 0xFF000000 and
    // undoes ToInt.
    if (name == "FromUint" || name == "FromInt")
        return Value::of(Color::argb(static_cast<std::uint32_t>(as_int(arg(args, 0)))));
    // Null gives transparent black, while a text that `parse` does not know throws.
    if (name == "FromString")
        return Value::of(arg(args, 0).kind == Value::Kind::kNull ? std::make_shared<Color>(0, 0, 0, 0)
                                                                : Color::parse(arg(args, 0).s));
    if (name == "FromHsl" || name == "FromHsla") return Value::of(Color::hsl(f(0), f(1), f(2), alpha(3)));
    if (name == "FromHsv" || name == "FromHsva") return Value::of(Color::hsv(f(0), f(1), f(2), alpha(3)));
    // Each ink takes away its share of what black leaves: inks 0, 0.5 and 1 with black 0.2 give k
    // = 0.8 and the colour (0.8, 0.4, 0).
    if (name == "FromCmyk" || name == "FromCmyka") {
        const double k = 1 - f(3);
        return Value::of(std::make_shared<Color>((1 - f(0)) * k, (1 - f(1)) * k, (1 - f(2)) * k, alpha(4)));
    }
    return {};  // the other models: the default colour
}

// ---- units ----------------------------------------------------------------------

// A unit: its constant's name, dimension and size in the dimension's base unit.
struct UnitKind {
    const char* name;
    // Conversion and equality require two units to share this text; `measure` also uses it as the
    // type name of the value it makes.
    const char* dimension;  // the .NET type of its values
    // Zero marks an entry without a fixed size here, such as Vw or Auto. Converting to such a unit
    // throws, which avoids a division by zero.
    double scale;
};
// The base units are those with scale 1: Px, Deg, Ms, Hz and Dpi. One inch is 96 px, so a point is
// 96 / 72, about 1.333. Em and Rem count as 16 px, Ex and Ch as 8. The first entry is also what
// `unit_type` returns for an unknown name, so reordering changes that.
constexpr UnitKind kUnits[] = {
    {"Em", "Length", 16}, {"Ex", "Length", 8}, {"Ch", "Length", 8}, {"Rem", "Length", 16},
    {"Vw", "Length", 0}, {"Vh", "Length", 0}, {"Vmin", "Length", 0}, {"Vmax", "Length", 0},
    {"Cm", "Length", 96 / 2.54}, {"Mm", "Length", 96 / 25.4}, {"Q", "Length", 96 / 101.6},
    {"In", "Length", 96}, {"Pc", "Length", 16}, {"Pt", "Length", 96.0 / 72}, {"Px", "Length", 1},
    {"Deg", "Angle", 1}, {"Grad", "Angle", 0.9}, {"Rad", "Angle", 180 / M_PI}, {"Turn", "Angle", 360},
    {"S", "Time", 1000}, {"Ms", "Time", 1}, {"Hz", "Frequency", 1}, {"KHz", "Frequency", 1000},
    {"Dpi", "Resolution", 1}, {"Dpcm", "Resolution", 2.54}, {"Dppx", "Resolution", 96},
    {"Auto", "LengthOrAuto", 0}, {"Percentage", "Numeric", 1}, {"Integer", "Numeric", 1},
    {"Real", "Numeric", 1},
};

class UnitType : public GenericObject {
public:
    explicit UnitType(const UnitKind& kind) : GenericObject(drawing("UnitType")), kind(kind) {}
    // A reference into `kUnits`, which has static storage and so outlives the object; do not bind
    // it to a temporary.
    const UnitKind& kind;
    std::optional<std::u16string> to_string() const override { return kxs::utf8_to_u16(kind.name); }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry != "call_000_Equals") return {};
        // Comparing addresses is enough because `unit_type` hands out one object per unit. A null
        // argument compares as false.
        return Value::boolean(arg(args, 0).object.get() == this);
    }
};

// The thirty unit types, made once: every constant read hands out the same object.
const std::shared_ptr<UnitType>& unit_type(std::string_view name) {
    // Built on first use, which also makes it usable during static initialisation. The vector is
    // never changed or destroyed afterwards, so the references returned from it stay valid.
    static const auto* types = [] {
        auto* made = new std::vector<std::shared_ptr<UnitType>>;
        for (const UnitKind& k : kUnits) made->push_back(std::make_shared<UnitType>(k));
        return made;
    }();
    for (const auto& t : *types)
        if (name == t->kind.name) return t;
    // An unknown name gets the first unit, Em, without an error, so names in tables such as
    // `kFactories` must be spelled exactly as in `kUnits`.
    return types->front();
}

// A number in a unit.
class Measure : public GenericObject {
public:
    // `type` is the full .NET type name. `unit` is borrowed, not owned, and may be null, as it is
    // for values that `new_measure` makes.
    Measure(std::string type, double value, const UnitKind* unit)
        : GenericObject(std::move(type)), value(value), unit(unit) {}
    double value;
    const UnitKind* unit;
    // SetAuto sets this and writing Length clears it. Only `LengthOrAuto` gives it a meaning,
    // which is why `is_auto` checks the type too.
    bool automatic = false;
    Value length;  // LengthOrAuto: its length

    // 2.54 cm gives 2.54 * 96 / 2.54 = 96, the same as one inch. Without a unit the bare number is
    // used.
    double in_base() const { return unit != nullptr ? value * unit->scale : value; }
    bool or_auto() const { return type_name() == drawing("LengthOrAuto"); }
    bool is_auto() const { return or_auto() && automatic; }
    // The measure that a value stands for: a length or auto's length.
    const Measure* measured() const {
        // The result is null when a `LengthOrAuto` holds something other than a `Measure`, so
        // callers must check it. The pointer is borrowed and lasts only as long as the holder
        // keeps its length.
        return or_auto() ? dynamic_cast<const Measure*>(length.object.get()) : this;
    }
    std::optional<std::u16string> to_string() const override {
        char buffer[64];
        // Prints up to six significant digits followed by the unit's table name, for example
        // "12Px".
        std::snprintf(buffer, sizeof buffer, "%g%s", value, unit != nullptr ? unit->name : "");
        return kxs::utf8_to_u16(buffer);
    }
    std::optional<Value> read(const Property& property) override {
        const std::string_view p = property.name;
        if (p == "UnitType") {
            // A `LengthOrAuto` has no unit of its own: it reports Auto or the unit of the length
            // it holds, and null when there is neither.
            if (type_name() == drawing("LengthOrAuto")) {
                if (automatic) return Value::of(unit_type("Auto"));
                auto* m = dynamic_cast<Measure*>(length.object.get());
                return m != nullptr && m->unit != nullptr ? Value::of(unit_type(m->unit->name)) : Value::null();
            }
            return unit != nullptr ? Value::of(unit_type(unit->name)) : Value::null();
        }
        if (p == "IsAuto") return Value::boolean(automatic);
        if (p == "Length" && type_name() == drawing("LengthOrAuto")) return length;
        return {};
    }
    // Length on a `LengthOrAuto` is the only property accepted here; false tells the caller that
    // the write was not handled.
    bool write(const Property& property, const Value& v) override {
        const std::string_view p = property.name;
        if (p != "Length" || type_name() != drawing("LengthOrAuto")) return false;
        length = v;
        // Giving a length ends the automatic state, otherwise UnitType and Equals would go on
        // treating the value as auto.
        automatic = false;
        return true;
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        // Null when there is no argument or when it is not a `Measure`; CompareTo and Equals both
        // test for that.
        auto* other = dynamic_cast<Measure*>(args.empty() ? nullptr : arg(args, 0).object.get());
        if (entry == "call_000_SetAuto") {
            // The stored length is left in place; only the flag changes.
            automatic = true;
            return Value::null();
        }
        if (entry == "call_000_GetValue") return Value::real(value);
        if (entry == "call_001_GetValue") {
            auto* to = dynamic_cast<UnitType*>(arg(args, 0).object.get());
            // The dimension names are compared by content, since equal literals need not share an
            // address. Checking for a zero scale here protects the division below.
            if (to == nullptr || unit == nullptr || std::strcmp(to->kind.dimension, unit->dimension) != 0 ||
                to->kind.scale == 0)
                kxs::throw_dotnet("System.InvalidOperationException", u"the unit is of another dimension");
            // Converts by way of the base unit: 72 pt is 72 * 96 / 72 = 96, and 96 / 96 is 1 inch.
            return Value::real(in_base() / to->kind.scale);
        }
        if (entry == "call_000_CompareTo") {
            // By .NET convention a value sorts after null.
            if (other == nullptr) return Value::integer(1);
            // Both sides are brought to the base unit first, so one inch against 96 px gives 0.
            const double a = in_base(), b = other->in_base();
            return Value::integer(a < b ? -1 : a > b ? 1 : 0);
        }
        if (entry == "call_000_Equals") {
            // A length or auto compares as its length; auto equals auto.
            if (other == nullptr) return Value::boolean(false);
            // This must come before the lengths are compared, because an auto value may still hold
            // an earlier length that should not count.
            if (is_auto() || other->is_auto()) return Value::boolean(is_auto() && other->is_auto());
            const Measure* a = measured();
            const Measure* b = other->measured();
            // A missing length or unit on either side makes the values unequal, and these null
            // tests must precede the `strcmp`.
            const bool same_dimension = a != nullptr && b != nullptr && a->unit != nullptr &&
                                        b->unit != nullptr &&
                                        std::strcmp(a->unit->dimension, b->unit->dimension) == 0;
            // The tolerance absorbs rounding in the scales, so 2.54 cm equals 1 in even if the two
            // products differ in the last bits.
            return Value::boolean(same_dimension && std::fabs(a->in_base() - b->in_base()) < 1e-9);
        }
        return {};
    }
};

// `entry` is the static method's name after its nine-character prefix, and `unit` is a name from
// `kUnits`.
struct Factory {
    const char* entry;
    const char* unit;
};
constexpr Factory kFactories[] = {
    {"FromCentimeters", "Cm"}, {"FromMillimeters", "Mm"}, {"FromQuarterMillimeters", "Q"},
    {"FromInches", "In"}, {"FromPicas", "Pc"}, {"FromPoints", "Pt"}, {"FromPixels", "Px"},
    {"FromDegrees", "Deg"}, {"FromGradians", "Grad"}, {"FromRadians", "Rad"}, {"FromTurns", "Turn"},
    {"FromSeconds", "S"}, {"FromMilliseconds", "Ms"}, {"FromHertz", "Hz"}, {"FromKiloHertz", "KHz"},
    {"FromDotsPerInch", "Dpi"}, {"FromDotsPerCentimeters", "Dpcm"}, {"FromDotsPerPixel", "Dppx"},
};

std::shared_ptr<Measure> measure(const char* unit_name, double value) {
    const UnitKind& k = unit_type(unit_name)->kind;
    // Taking the address of `k` is sound because it refers to the static table entry and not to a
    // copy. The type follows from the dimension, so "Cm" makes a Length and "Deg" an Angle.
    return std::make_shared<Measure>(drawing(k.dimension), value, &k);
}

std::optional<Value> unit_statics(std::string_view entry, Args args) {
    // Skips the nine characters of "call_000_" before comparing with the table.
    for (const Factory& f : kFactories)
        if (entry.substr(9) == f.entry) return Value::of(measure(f.unit, as_float(arg(args, 0))));
    return {};
}

std::shared_ptr<GenericObject> new_measure(const std::string& type, Args args) {
    auto made = std::make_shared<Measure>(type, 0, nullptr);
    if (type == drawing("LengthOrAuto")) {
        // A `LengthOrAuto` made without arguments starts as auto; one made with an argument holds
        // that value as its length.
        made->automatic = args.empty();
        if (!args.empty()) made->length = arg(args, 0);
    }
    return made;
}

// A length in pixels, or the value given (a Length handle, null).
Value pixels_or(const Value& v) {
    // A plain integer counts as pixels, so 10 becomes a Length of 10 Px.
    if (v.kind == Value::Kind::kInt) return Value::of(measure("Px", static_cast<double>(v.i)));
    return v;
}

// Four arguments are left, top, right and bottom in that order; otherwise the first one serves all
// sides. Without arguments the loop does not run and no side is set.
std::shared_ptr<GenericObject> new_margin(const std::string& type, Args args) {
    auto made = std::make_shared<GenericObject>(type);
    static const char* const kSides[] = {"Left", "Top", "Right", "Bottom"};
    for (std::size_t i = 0; i < 4 && !args.empty(); ++i) {
        // A separate holder for each side, so that writing one side's Length later leaves the
        // others alone.
        auto side = std::make_shared<Measure>(drawing("LengthOrAuto"), 0, nullptr);
        side->length = pixels_or(arg(args, args.size() == 4 ? i : 0));
        made->properties[kSides[i]] = Value::of(side);
    }
    return made;
}

std::shared_ptr<GenericObject> new_size(const std::string& type, Args args) {
    auto made = std::make_shared<GenericObject>(type);
    // Width and Height are set together or not at all: any count other than two leaves both unset.
    if (args.size() == 2) {
        made->properties["Width"] = pixels_or(arg(args, 0));
        made->properties["Height"] = pixels_or(arg(args, 1));
    }
    return made;
}

// ---- matrices ---------------------------------------------------------------------

// m11 m12 / m21 m22 / m31 m32: points are row vectors, p' = p * M.
struct Affine {
    // The elements are stored in the order M11, M12, M21, M22, M31, M32, and a new value is the
    // identity.
    double m[6] = {1, 0, 0, 1, 0, 0};
    // The result applies this matrix first and `o` second. Scaling by 2 and then moving by 10
    // takes x = 1 to 12, while moving first and then scaling takes it to 22.
    Affine times(const Affine& o) const {
        Affine r;
        r.m[0] = m[0] * o.m[0] + m[1] * o.m[2];
        r.m[1] = m[0] * o.m[1] + m[1] * o.m[3];
        r.m[2] = m[2] * o.m[0] + m[3] * o.m[2];
        r.m[3] = m[2] * o.m[1] + m[3] * o.m[3];
        // This matrix's translation passes through the other's linear part before the other's own
        // translation is added.
        r.m[4] = m[4] * o.m[0] + m[5] * o.m[2] + o.m[4];
        r.m[5] = m[4] * o.m[1] + m[5] * o.m[3] + o.m[5];
        return r;
    }
    void apply(double x, double y, double& ox, double& oy) const {
        ox = x * m[0] + y * m[2] + m[4];
        oy = x * m[1] + y * m[3] + m[5];
    }
};

// velpaint's PointF maker, found in the loaded velpaint module: .NET writes
// points into Python lists as the drawing values of that module.
using NewPointF = PyObj (*)(float, float);
NewPointF new_pointf() {
    // The lookup runs once and its result is kept, even a null one, so velpaint must be loaded
    // before the first call.
    static const NewPointF found = [] {
        std::string path;
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* out) {
                // The loader may report an empty name, as it does for the main program, and a null
                // is turned into an empty one.
                const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
                const auto slash = name.rfind('/');
                // Compares only the start of the file name, so suffixes are accepted. Without a
                // slash, `npos + 1` wraps to 0 and the whole name is compared. Returning 0
                // continues the walk and 1 ends it.
                if (name.compare(slash + 1, 8, "velpaint") != 0) return 0;
                *static_cast<std::string*>(out) = name;
                return 1;
            },
            &path);
        // RTLD_NOLOAD yields a handle only if the module is already loaded, so no second copy is
        // brought in. The handle is not closed, which keeps the module, and the function found in
        // it, in place.
        void* module = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        return module == nullptr ? nullptr
                                 : reinterpret_cast<NewPointF>(dlsym(module, "kxs_velpaint_new_pointf"));
    }();
    // Outside the cached lookup, so every call made without the module throws, not just the first.
    if (found == nullptr) kxs::throw_dotnet("System.InvalidOperationException", u"no velpaint module");
    return found;
}

// Keeps its elements as doubles, so chained operations do not build up single-precision rounding;
// values are narrowed when they are read or returned.
class Matrix : public GenericObject {
public:
    Matrix() : GenericObject(drawing("IMatrix")) {}
    Affine a;

    // The default order prepends: the new operation applies first.
    void combine(const Affine& op, bool append) { a = append ? a.times(op) : op.times(a); }
    // The order must match the layout of `Affine::m`, since `read` and `write` use the position
    // here as the index there.
    static constexpr const char* kElements[] = {"M11", "M12", "M21", "M22", "M31", "M32"};

    std::optional<Value> read(const Property& property) override {
        const std::string_view p = property.name;
        for (int i = 0; i < 6; ++i)
            if (p == kElements[i]) return Value::real(kxs::generic::single_of(a.m[i]));
        if (p == "IsIdentity") {
            static const Affine identity;
            // A tolerance is used because turning a matrix and turning it back leaves tiny
            // remainders instead of exact zeros and ones.
            for (int i = 0; i < 6; ++i)
                if (std::fabs(a.m[i] - identity.m[i]) > 1e-6) return Value::boolean(false);
            return Value::boolean(true);
        }
        // A determinant near zero means that the plane collapses to a line or point; Invert uses
        // the same 1e-12 limit.
        if (p == "IsInvertible") return Value::boolean(std::fabs(a.m[0] * a.m[3] - a.m[1] * a.m[2]) > 1e-12);
        return {};
    }
    bool write(const Property& property, const Value& v) override {
        const std::string_view p = property.name;
        for (int i = 0; i < 6; ++i)
            if (p == kElements[i]) {
                a.m[i] = as_float(v);
                return true;
            }
        return false;
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override;
};

std::optional<Value> Matrix::invoke(std::string_view entry, Args args) {
    const auto f = [&](std::size_t i) { return as_float(arg(args, i)); };
    // The overload with the order is call_000, the one without call_001.
    const auto append = [&](std::size_t i) { return entry[7] == '0' && as_int(arg(args, i)) == 0; };
    const std::string_view name = entry.substr(9);
    // Starts as the identity, so each operation below sets only the elements it changes.
    Affine op;
    if (name == "Scale" || name == "Translate" || name == "Rotate" || name == "RotateAt" ||
        name == "Skew") {
        if (name == "Scale") op.m[0] = f(0), op.m[3] = f(1);
        if (name == "Translate") op.m[4] = f(0), op.m[5] = f(1);
        // Angles are in degrees. The first one goes into M21, so x grows with y: at 45 degrees the
        // point (0, 1) moves to (1, 1).
        if (name == "Skew") op.m[2] = std::tan(f(0) * M_PI / 180), op.m[1] = std::tan(f(1) * M_PI / 180);
        if (name == "Rotate" || name == "RotateAt") {
            const double t = f(0) * M_PI / 180;
            // With row vectors, 90 degrees takes (1, 0) to (0, 1).
            op.m[0] = std::cos(t), op.m[1] = std::sin(t), op.m[2] = -std::sin(t), op.m[3] = std::cos(t);
        }
        if (name == "RotateAt") {
            const auto p = record_of<korvex::ShlPointFObject>(arg(args, 1));
            Affine to, back;
            to.m[4] = -p.x, to.m[5] = -p.y, back.m[4] = p.x, back.m[5] = p.y;
            // Moves the centre to the origin, rotates, then moves it back. Around (10, 0) by 90
            // degrees, (11, 0) goes to (1, 0), then (0, 1), then (10, 1).
            op = to.times(op).times(back);
        }
        // The index of the order argument, which follows the operation's own arguments: one angle
        // for Rotate, two values for the others.
        const std::size_t order = name == "Rotate" ? 1 : name == "RotateAt" ? 2 : 2;
        // Skew prepends whatever its arguments are, and so do the others when no order is given.
        combine(op, name != "Skew" && args.size() > order && append(order));
        return Value::null();
    }
    if (name == "Multiply") {
        auto* other = dynamic_cast<Matrix*>(arg(args, 0).object.get());
        if (other == nullptr) kxs::throw_dotnet("System.ArgumentNullException", u"matrix");
        // Multiplying a matrix by itself works, because `times` builds its result separately
        // before `a` is assigned.
        combine(other->a, args.size() > 1 && append(1));
        return Value::null();
    }
    if (name == "Reset") {
        a = Affine();
        return Value::null();
    }
    if (name == "Invert") {
        const double det = a.m[0] * a.m[3] - a.m[1] * a.m[2];
        // Thrown before anything is changed, so a singular matrix keeps its elements.
        if (std::fabs(det) < 1e-12) kxs::throw_dotnet("System.InvalidOperationException", u"the matrix is singular");
        Affine r;
        r.m[0] = a.m[3] / det, r.m[1] = -a.m[1] / det, r.m[2] = -a.m[2] / det, r.m[3] = a.m[0] / det;
        // The translation is undone through the inverted linear part. For scale 2 and translation
        // 10, r.m[0] is 0.5 and r.m[4] is -5, so 12 goes back to 1.
        r.m[4] = -(a.m[4] * r.m[0] + a.m[5] * r.m[2]);
        r.m[5] = -(a.m[4] * r.m[1] + a.m[5] * r.m[3]);
        // Assigned last, since the lines above still need the old elements.
        a = r;
        return Value::null();
    }
    if (name == "GetElements") return single_array({a.m, a.m + 6});
    if (name == "Clone") {
        // The copy has its own elements, so later changes to either matrix do not reach the other.
        auto copy = std::make_shared<Matrix>();
        copy->a = a;
        return Value::of(copy);
    }
    if (name == "TransformPoint") {
        // Works on a copy of the record and returns that, so the argument keeps its coordinates.
        auto p = record_of<korvex::ShlPointFObject>(arg(args, 0));
        double x, y;
        a.apply(p.x, p.y, x, y);
        p.x = kxs::generic::single_of(x), p.y = kxs::generic::single_of(y);
        return Value::of_record(&p);
    }
    if (name == "TransformPoints") {
        // The points as .NET reads them ("(x, y)"), transformed in place; a
        // list given for the array gets them back as velpaint points.
        auto* points = dynamic_cast<kxs::generic::Collection*>(arg(args, 0).object.get());
        if (points == nullptr) kxs::throw_dotnet("System.ArgumentNullException", u"points");
        for (std::size_t i = 0; i < points->items.size(); ++i) {
            const std::string text = kxs::u16_to_utf8(points->items[i].text);
            // Starting at zero gives a coordinate that cannot be read from the text the value 0.
            double px = 0, py = 0, x, y;
            std::sscanf(text.c_str(), "(%lf, %lf)", &px, &py);
            a.apply(px, py, x, y);
            // Copies the whole item first, so that only its text differs from the original.
            kxs::generic::Item point = points->items[i];
            point.text = kxs::utf8_to_u16("(" + kxs::generic::number_text(kxs::generic::single_of(x)) + ", " +
                                          kxs::generic::number_text(kxs::generic::single_of(y)) + ")");
            // The point maker is passed as a function, so velpaint is looked up, and can be
            // reported missing, only if `fill` calls it.
            points->fill(i, point, [&] { return new_pointf()(kxs::generic::single_of(x), kxs::generic::single_of(y)); });
        }
        return Value::null();
    }
    // Gives the upright box around the four transformed corners, as a rotated rectangle cannot be
    // held in x, y, width and height. A quarter turn takes (0, 0, 2, 1) to (-1, 0, 1, 2).
    if (name == "TransformRectangle") {
        auto r = record_of<korvex::ShlRectangleFObject>(arg(args, 0));
        double xs[4], ys[4];
        a.apply(r.x, r.y, xs[0], ys[0]);
        a.apply(r.x + r.width, r.y, xs[1], ys[1]);
        a.apply(r.x, r.y + r.height, xs[2], ys[2]);
        // All four corners are needed: after a rotation or skew any of them can be the extreme
        // one.
        a.apply(r.x + r.width, r.y + r.height, xs[3], ys[3]);
        const double x0 = *std::min_element(xs, xs + 4), y0 = *std::min_element(ys, ys + 4);
        r.x = kxs::generic::single_of(x0), r.y = kxs::generic::single_of(y0);
        // The difference is taken in double precision and narrowed once, rather than subtracting
        // values already rounded to single.
        r.width = kxs::generic::single_of(*std::max_element(xs, xs + 4) - x0);
        r.height = kxs::generic::single_of(*std::max_element(ys, ys + 4) - y0);
        return Value::of_record(&r);
    }
    return {};
}

std::shared_ptr<GenericObject> new_matrix(const std::string&, Args) { return std::make_shared<Matrix>(); }

// ---- the factory's products ----------------------------------------------------------

enum BrushType : std::int64_t { kSolid = 0, kTexture = 1, kLinearGradient = 2 };

// The shared start of every brush: a plain property holder whose Type tells the kinds apart. The
// caller adds the rest.
std::shared_ptr<GenericObject> brush(const char* type, BrushType kind) {
    auto made = std::make_shared<GenericObject>(drawing(type));
    made->properties["Type"] = Value::integer(kind);
    return made;
}

// The object parameter is not used, so `DrawingFactory` can pass null for it.
std::optional<Value> factory_call(const std::shared_ptr<GenericObject>&, std::string_view entry, Args args) {
    if (entry == "call_000_CreateMatrix" || entry == "call_001_CreateMatrix" ||
        entry == "call_002_CreateMatrix") {
        auto made = std::make_shared<Matrix>();
        // Overload 0 copies the elements of another matrix, overload 1 takes six numbers in M11 to
        // M32 order, and overload 2 leaves the identity. An argument that is not a `Matrix` in
        // overload 0 leaves the identity too.
        if (entry == "call_000_CreateMatrix") {
            if (auto* from = dynamic_cast<Matrix*>(arg(args, 0).object.get())) made->a = from->a;
        } else if (entry == "call_001_CreateMatrix") {
            for (int i = 0; i < 6; ++i) made->a.m[i] = as_float(arg(args, i));
        }
        return Value::of(made);
    }
    if (entry == "call_000_CreateSolidBrush") {
        auto made = brush("ISolidBrush", kSolid);
        made->properties["Color"] = arg(args, 0);
        return Value::of(made);
    }
    if (entry == "call_000_CreateTextureBrush") {
        auto made = brush("ITextureBrush", kTexture);
        made->properties["Image"] = arg(args, 0);
        // The call passes no opacity, so the brush starts fully opaque.
        made->properties["Opacity"] = Value::real(1.0);
        return Value::of(made);
    }
    if (entry == "call_000_CreateLinearGradientBrush") {
        auto made = brush("ILinearGradientBrush", kLinearGradient);
        made->properties["Rect"] = arg(args, 0);
        made->properties["InterpolationColors"] = arg(args, 1);
        return Value::of(made);
    }
    if (entry == "call_000_CreateInterpolationColor") {
        auto made = std::make_shared<GenericObject>(drawing("IInterpolationColor"));
        made->properties["Color"] = arg(args, 0);
        made->properties["Position"] = arg(args, 1);
        return Value::of(made);
    }
    return {};
}

class DrawingFactory : public GenericObject {
public:
    explicit DrawingFactory(std::string type) : GenericObject(std::move(type)) {}
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        return factory_call(nullptr, entry, args);
    }
};

// The requested type name is passed on, so the object reports the name it was created under.
std::shared_ptr<GenericObject> new_factory(const std::string& type, Args) {
    return std::make_shared<DrawingFactory>(type);
}

// The static entry points of a type, each answered by `Statics` with its name.
template <const char* const* Names, std::optional<Value> (*Statics)(std::string_view, Args),
          std::size_t I>
std::optional<Value> static_entry(const std::shared_ptr<GenericObject>&, Args args) {
    // The name is fixed at compile time by `I`, because a registered handler receives only the
    // object and the arguments and could not otherwise tell which entry was called.
    return Statics(Names[I], args);
}
// Makes one `static_entry` function per index and registers it under the same name, so a handler
// and its name cannot drift apart.
template <const char* const* Names, std::optional<Value> (*Statics)(std::string_view, Args),
          std::size_t... I>
void register_statics(kxs::gen::Behaviour& type, std::index_sequence<I...>) {
    (type.method(Names[I], &static_entry<Names, Statics, I>), ...);
}

// Each overload needs its own entry, though `color_statics` ignores the number. The part after the
// prefix must match a name tested there.
constexpr const char* kColorStatics[] = {
    "call_000_FromRgb", "call_001_FromRgb", "call_002_FromRgb", "call_000_FromRgba",
    "call_001_FromRgba", "call_002_FromRgba", "call_000_FromGray", "call_000_FromUint",
    "call_000_FromInt", "call_000_FromString", "call_000_FromHsl", "call_000_FromHsla",
    "call_000_FromHsv", "call_000_FromHsva", "call_000_FromCmyk", "call_000_FromCmyka"};
// Each name without its prefix must also appear in `kFactories`, which supplies the unit.
constexpr const char* kUnitStatics[] = {
    "call_000_FromCentimeters", "call_000_FromMillimeters", "call_000_FromQuarterMillimeters",
    "call_000_FromInches", "call_000_FromPicas", "call_000_FromPoints", "call_000_FromPixels",
    "call_000_FromDegrees", "call_000_FromGradians", "call_000_FromRadians", "call_000_FromTurns",
    "call_000_FromSeconds", "call_000_FromMilliseconds", "call_000_FromHertz",
    "call_000_FromKiloHertz", "call_000_FromDotsPerInch", "call_000_FromDotsPerCentimeters",
    "call_000_FromDotsPerPixel"};
// Checks only that the counts agree; a misspelled name still compiles and makes `unit_statics`
// return nothing.
static_assert(std::size(kUnitStatics) == std::size(kFactories), "a factory per static entry point");

// Returns a value only so that it can initialise `kRegistered` below.
bool register_library() {
    using kxs::gen::behaviour;
    register_statics<kColorStatics, &color_statics>(
        behaviour(drawing("Color")).factory(&new_color),
        std::make_index_sequence<std::size(kColorStatics)>());
    register_statics<kUnitStatics, &unit_statics>(behaviour(drawing("Unit")),
                                                  std::make_index_sequence<std::size(kUnitStatics)>());
    // One maker serves all these types, as it receives the type name and treats only LengthOrAuto
    // differently.
    for (const char* name : {"Unit", "Numeric", "Dimension", "Length", "Angle", "Time", "Frequency",
                             "Resolution", "LengthOrAuto"})
        behaviour(drawing(name)).factory(&new_measure);
    behaviour(drawing("Margin")).factory(&new_margin);
    behaviour(drawing("Size")).factory(&new_size);
    auto& unit_types = behaviour(drawing("UnitType"));
    // The constants are the shared objects from `unit_type`, which `UnitType`'s comparison by
    // address depends on.
    for (const UnitKind& k : kUnits) unit_types.constant(k.name, Value::of(unit_type(k.name)));
    behaviour(drawing("IMatrix")).factory(&new_matrix);
    behaviour(drawing("IDrawingFactory")).factory(&new_factory);
    return true;
}

// Runs the registration during static initialisation, without an explicit call. The tables it
// reads are constexpr and therefore ready by then, and the unit types are built on demand.
const bool kRegistered = register_library();

}  // namespace
