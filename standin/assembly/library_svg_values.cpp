// The stand-in library's SVG values, SVG events and the SVG optimizer.
//
// A test double of the .NET objects behind korvex.html.dom.svg.datatypes,
// .dom.svg.events and .toolkit.optimizers, with real values: matrices are
// 2x3 affine matrices [a c e; b d f] whose operations return new matrices
// (the receiver is left as it was), a point transformed by a matrix is the
// product, transforms set their matrix, angle and type, angles and lengths
// hold a number in a unit and convert between the units that need no
// viewport (an em is 16 and an ex 8 user units), the five lists hold their
// items in a vector (status 2 past the end, ArgumentOutOfRangeException from
// the item methods), and an animated value's animated value is its base
// value. Every value is a 32-bit float on .NET's side. The optimizer refuses
// a null document and otherwise only logs the call, with the handles it was
// given.
//
// Only objects this library makes answer through these classes: its hooks
// are the objects' own (made through the types' factories), never the
// types', so objects that another library makes for the same types (an
// element's animated attributes) keep their own answers. An element's
// length is this library's, made over the text of its attribute
// (library_svg_values.h), so that it converts as a free one does.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generic_collections.h"
#include "generic_model.h"
#include "kxs_runtime.h"
#include "library_svg_values.h"
#include "listing.h"

namespace {

using kxs::gen::Args;
using kxs::gen::as_float;
using kxs::gen::as_uint;
using kxs::gen::GenericObject;
using kxs::gen::Property;
using kxs::gen::Value;

const std::string kTypes = "Korvex.Html.Dom.Svg.DataTypes.";
const std::string kMatrix = kTypes + "SVGMatrix";
const std::string kPoint = kTypes + "SVGPoint";
const std::string kTransform = kTypes + "SVGTransform";

constexpr double kPi = 3.14159265358979323846;

double radians(double degrees) { return degrees * kPi / 180.0; }

// What .NET keeps of a number: a 32-bit float.
float single(const Value& v) { return static_cast<float>(as_float(v)); }

void require(const Value& v, const char16_t* parameter) {
    if (v.kind == Value::Kind::kNull) kxs::throw_argument_null(parameter);
}

// ---------------------------------------------------------------------------
// Matrices and points.

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

Affine product(const Affine& l, const Affine& r) {
    return {l.a * r.a + l.c * r.b, l.b * r.a + l.d * r.b, l.a * r.c + l.c * r.d,
            l.b * r.c + l.d * r.d, l.a * r.e + l.c * r.f + l.e, l.b * r.e + l.d * r.f + l.f};
}

class Matrix : public GenericObject {
public:
    explicit Matrix(const Affine& m = {})
        : GenericObject(kMatrix), m_{static_cast<float>(m.a), static_cast<float>(m.b),
                                     static_cast<float>(m.c), static_cast<float>(m.d),
                                     static_cast<float>(m.e), static_cast<float>(m.f)} {}

    Affine affine() const { return {m_[0], m_[1], m_[2], m_[3], m_[4], m_[5]}; }

    using GenericObject::read;
    std::optional<Value> read(const Property& p) override {
        if (float* slot = component(p.name)) return Value::real(*slot);
        return {};
    }
    bool write(const Property& p, const Value& v) override {
        float* slot = component(p.name);
        if (slot == nullptr) return false;
        *slot = single(v);
        return true;
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        const Affine self = affine();
        if (entry == "call_000_Multiply") {
            require(args[0], u"secondMatrix");
            return made(product(self, of(args[0])));
        }
        if (entry == "call_000_Translate")
            return made(product(self, {1, 0, 0, 1, single(args[0]), single(args[1])}));
        if (entry == "call_000_Scale") return made(product(self, {single(args[0]), 0, 0, single(args[0]), 0, 0}));
        if (entry == "call_000_ScaleNonUniform")
            return made(product(self, {single(args[0]), 0, 0, single(args[1]), 0, 0}));
        if (entry == "call_000_Rotate") return made(product(self, rotation(single(args[0]))));
        if (entry == "call_000_SkewX") return made(product(self, {1, 0, std::tan(radians(single(args[0]))), 1, 0, 0}));
        if (entry == "call_000_SkewY") return made(product(self, {1, std::tan(radians(single(args[0]))), 0, 1, 0, 0}));
        return {};
    }

    static Affine rotation(double degrees) {
        const double r = radians(degrees);
        return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
    }
    // The matrix an argument holds.
    static Affine of(const Value& v) {
        auto* matrix = dynamic_cast<Matrix*>(v.object.get());
        if (matrix == nullptr)
            kxs::throw_dotnet("System.InvalidCastException", u"the argument is not an SVG matrix");
        return matrix->affine();
    }
    static Value made(const Affine& m) { return Value::of(std::make_shared<Matrix>(m)); }

private:
    float* component(std::string_view name) {
        if (name.size() != 1 || name[0] < 'A' || name[0] > 'F') return nullptr;
        return &m_[name[0] - 'A'];
    }
    float m_[6];
};

class Point : public GenericObject {
public:
    Point(float x = 0, float y = 0) : GenericObject(kPoint), x_(x), y_(y) {}

    using GenericObject::read;
    std::optional<Value> read(const Property& p) override {
        if (p.name == "X") return Value::real(x_);
        if (p.name == "Y") return Value::real(y_);
        return {};
    }
    bool write(const Property& p, const Value& v) override {
        if (p.name == "X") x_ = single(v);
        else if (p.name == "Y") y_ = single(v);
        else return false;
        return true;
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry != "call_000_MatrixTransform") return {};
        require(args[0], u"matrix");
        const Affine m = Matrix::of(args[0]);
        return Value::of(std::make_shared<Point>(static_cast<float>(m.a * x_ + m.c * y_ + m.e),
                                                 static_cast<float>(m.b * x_ + m.d * y_ + m.f)));
    }

private:
    float x_, y_;
};

// ---------------------------------------------------------------------------
// Transforms.

enum TransformType : std::uint16_t { kUnknown, kMatrixType, kTranslate, kScale, kRotate, kSkewX, kSkewY };

class Transform : public GenericObject {
public:
    Transform() : GenericObject(kTransform), matrix_(std::make_shared<Matrix>()) {}

    using GenericObject::read;
    std::optional<Value> read(const Property& p) override {
        if (p.name == "Type") return Value::unsigned_integer(type_);
        if (p.name == "Matrix") return Value::of(matrix_);
        if (p.name == "Angle") return Value::real(angle_);
        return {};
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_SetMatrix") {
            require(args[0], u"matrix");
            set(kMatrixType, Matrix::of(args[0]), 0);
        } else if (entry == "call_000_SetTranslate") {
            set(kTranslate, {1, 0, 0, 1, single(args[0]), single(args[1])}, 0);
        } else if (entry == "call_000_SetScale") {
            set(kScale, {single(args[0]), 0, 0, single(args[1]), 0, 0}, 0);
        } else if (entry == "call_000_SetRotate") {
            const float angle = single(args[0]), cx = single(args[1]), cy = single(args[2]);
            const Affine about = product(product({1, 0, 0, 1, cx, cy}, Matrix::rotation(angle)),
                                         {1, 0, 0, 1, -cx, -cy});
            set(kRotate, about, angle);
        } else if (entry == "call_000_SetSkewX") {
            const float angle = single(args[0]);
            set(kSkewX, {1, 0, std::tan(radians(angle)), 1, 0, 0}, angle);
        } else if (entry == "call_000_SetSkewY") {
            const float angle = single(args[0]);
            set(kSkewY, {1, std::tan(radians(angle)), 0, 1, 0, 0}, angle);
        } else {
            return {};
        }
        return Value::null();
    }

private:
    void set(TransformType type, const Affine& m, float angle) {
        type_ = type;
        matrix_ = std::make_shared<Matrix>(m);
        angle_ = angle;
    }
    std::uint16_t type_ = kMatrixType;
    std::shared_ptr<Matrix> matrix_;
    float angle_ = 0;
};

// ---------------------------------------------------------------------------
// Angles and lengths: a number in a unit.

struct Unit {
    const char* constant;  // the class constant's name, after its prefix
    double user_units;     // what one of the unit is in user units; 0: not convertible
    const char16_t* suffix;
};

const std::vector<Unit> kAngleUnits = {
    {"UNKNOWN", 0, u""}, {"UNSPECIFIED", 1, u""}, {"DEG", 1, u"deg"},
    {"RAD", 180.0 / kPi, u"rad"}, {"GRAD", 0.9, u"grad"}};
// A length of its own always has a unit; one over a text that is no length
// has none, and its number counts as user units.
const std::vector<Unit> kLengthUnits = {
    {"UNKNOWN", 1, u""}, {"NUMBER", 1, u""}, {"PERCENTAGE", 0, u"%"}, {"EMS", 16, u"em"},
    {"EXS", 8, u"ex"}, {"PX", 1, u"px"}, {"CM", 96 / 2.54, u"cm"}, {"MM", 96 / 25.4, u"mm"},
    {"IN", 96, u"in"}, {"PT", 96.0 / 72, u"pt"}, {"PC", 16, u"pc"}};

struct InUnit {
    std::uint16_t unit;  // 0: the text is no number in a unit
    double number;
};

// "12.5", "12.5px", "90deg": the number, then one unit's suffix. Another
// text has the unit 0 and its leading number, 0 for none.
InUnit read_text(const std::vector<Unit>& units, const std::u16string& text) {
    const std::string utf8 = kxs::u16_to_utf8(text);
    char* end = nullptr;
    const double number = std::strtod(utf8.c_str(), &end);
    if (end == utf8.c_str()) return {0, 0};
    const std::u16string suffix = kxs::utf8_to_u16(std::string(end));
    for (std::size_t unit = 1; unit < units.size(); ++unit)
        if (suffix == units[unit].suffix) return {static_cast<std::uint16_t>(unit), number};
    return {0, number};
}

// A value keeps its number and unit itself, or in a text that it reads on
// each call and writes after each change (an element's attribute).
class UnitValue : public GenericObject {
public:
    UnitValue(std::string type, const std::vector<Unit>& units,
              std::unique_ptr<kxs::svg::LengthText> over = nullptr)
        : GenericObject(std::move(type)), units_(units), over_(std::move(over)) {}

    using GenericObject::read;
    std::optional<Value> read(const Property& p) override {
        if (!load()) return {};
        if (p.name == "UnitType") return Value::unsigned_integer(unit_);
        if (p.name == "Value") return Value::real(static_cast<float>(number_ * factor(unit_)));
        if (p.name == "ValueInSpecifiedUnits") return Value::real(number_);
        // A text is read as it is written.
        if (p.name == "ValueAsString") return Value::string(over_ ? loaded_ : text());
        return {};
    }
    bool write(const Property& p, const Value& v) override {
        if (!load()) return false;
        if (p.name == "Value") {
            number_ = static_cast<float>(as_float(v) / factor(unit_));
        } else if (p.name == "ValueInSpecifiedUnits") {
            number_ = single(v);
        } else if (p.name == "ValueAsString") {
            require(v, u"value");
            parse(v.s);
        } else {
            return false;
        }
        store();
        return true;
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (!load()) return {};
        if (entry == "call_000_NewValueSpecifiedUnits") {
            unit_ = checked(as_uint(args[0]));
            number_ = single(args[1]);
        } else if (entry == "call_000_ConvertToSpecifiedUnits") {
            const std::uint16_t unit = checked(as_uint(args[0]));
            const double user = number_ * factor(unit_);
            number_ = static_cast<float>(user / factor(unit));
            unit_ = unit;
        } else {
            return {};
        }
        store();
        return Value::null();
    }

private:
    // Takes the number and unit of the text the value is over; false once
    // the text's place is gone.
    bool load() {
        if (!over_) return true;
        std::optional<std::u16string> text = over_->get();
        if (!text) return false;
        const InUnit read = read_text(units_, *text);
        unit_ = read.unit;
        number_ = static_cast<float>(read.number);
        loaded_ = std::move(*text);
        return true;
    }
    void store() {
        if (over_) over_->set(text());
    }
    std::uint16_t checked(std::uint64_t unit) const {
        if (unit == 0 || unit >= units_.size())
            kxs::throw_dotnet("System.NotSupportedException", u"unknown unit type " +
                                                                  kxs::utf8_to_u16(std::to_string(unit)));
        return static_cast<std::uint16_t>(unit);
    }
    double factor(std::uint16_t unit) const {
        const double f = units_[unit].user_units;
        if (f == 0)
            kxs::throw_dotnet("System.NotSupportedException",
                              u"a value in " + kxs::utf8_to_u16(units_[unit].constant) +
                                  u" units has no user-unit value here");
        return f;
    }
    // The number in the fewest digits, six at least, that read back as the
    // same float (a text keeps what a value of its own keeps), then the unit.
    std::u16string text() const {
        char buffer[32];
        for (int digits = 6; digits <= 9; ++digits) {
            std::snprintf(buffer, sizeof(buffer), "%.*g", digits, static_cast<double>(number_));
            if (static_cast<float>(std::strtod(buffer, nullptr)) == number_) break;
        }
        return kxs::utf8_to_u16(buffer) + units_[unit_].suffix;
    }
    void parse(const std::u16string& text) {
        const InUnit read = read_text(units_, text);
        if (read.unit == 0)
            kxs::throw_dotnet("System.FormatException", u"not a number with a unit: '" + text + u"'");
        unit_ = read.unit;
        number_ = static_cast<float>(read.number);
    }

    const std::vector<Unit>& units_;
    std::unique_ptr<kxs::svg::LengthText> over_;
    std::u16string loaded_;   // the text as it was last read
    std::uint16_t unit_ = 1;  // a number (a length), an unspecified angle
    float number_ = 0;
};

// ---------------------------------------------------------------------------
// The aspect ratio: an alignment and meet-or-slice, each within its codes.

class AspectRatio : public GenericObject {
public:
    explicit AspectRatio(std::string type) : GenericObject(std::move(type)) {}

    using GenericObject::read;
    std::optional<Value> read(const Property& p) override {
        if (p.name == "Align") return Value::unsigned_integer(align_);
        if (p.name == "MeetOrSlice") return Value::unsigned_integer(meet_or_slice_);
        return {};
    }
    bool write(const Property& p, const Value& v) override {
        if (p.name == "Align") align_ = checked(as_uint(v), 10);
        else if (p.name == "MeetOrSlice") meet_or_slice_ = checked(as_uint(v), 2);
        else return false;
        return true;
    }

private:
    static std::uint16_t checked(std::uint64_t code, std::uint64_t last) {
        if (code == 0 || code > last)
            kxs::throw_dotnet("System.NotSupportedException",
                              u"no such value: " + kxs::utf8_to_u16(std::to_string(code)));
        return static_cast<std::uint16_t>(code);
    }
    std::uint16_t align_ = 6;          // xMidYMid
    std::uint16_t meet_or_slice_ = 1;  // meet
};

// ---------------------------------------------------------------------------
// The lists.

class ValueList : public kxs::gen::Listing {
public:
    explicit ValueList(std::string type) : Listing(std::move(type)) {}

    std::vector<Value> listed() const override { return items_; }

    using GenericObject::read;
    std::optional<Value> read(const Property& p) override {
        if (p.name == "Length" || p.name == "NumberOfItems") return Value::unsigned_integer(items_.size());
        return {};
    }
    std::optional<int> store_item(std::uint64_t index, const Value& value) override {
        if (index >= items_.size()) return 2;
        require(value, u"value");
        items_[index] = value;
        return 0;
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_Clear") {
            items_.clear();
            return Value::null();
        }
        if (entry == "call_000_Initialize") {
            require(args[0], u"newItem");
            items_.assign(1, args[0]);
            return args[0];
        }
        if (entry == "call_000_GetItem") return items_[index(args[0], items_.size())];
        if (entry == "call_000_InsertItemBefore") {
            require(args[0], u"newItem");
            const std::uint64_t at = std::min<std::uint64_t>(as_uint(args[1]), items_.size());
            items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), args[0]);
            return args[0];
        }
        if (entry == "call_000_ReplaceItem") {
            require(args[0], u"newItem");
            items_[index(args[1], items_.size())] = args[0];
            return args[0];
        }
        if (entry == "call_000_RemoveItem") {
            const std::size_t at = index(args[0], items_.size());
            Value removed = items_[at];
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
            return removed;
        }
        if (entry == "call_000_AppendItem") {
            require(args[0], u"newItem");
            items_.push_back(args[0]);
            return args[0];
        }
        return {};
    }

    // The items of a constructor's enumerable: a collection read from a
    // Python iterable, or another object that enumerates.
    void take(const Value& enumerable) {
        require(enumerable, u"enumerable");
        if (auto* collection = dynamic_cast<kxs::generic::Collection*>(enumerable.object.get())) {
            for (const kxs::generic::Item& item : collection->items) {
                Value v = item.kind == kxs::generic::Item::Kind::kString ? Value::string(item.text)
                                                                           : Value::of(item.object);
                require(v, u"enumerable");
                items_.push_back(std::move(v));
            }
            return;
        }
        auto* other = dynamic_cast<GenericObject*>(enumerable.object.get());
        auto items = other != nullptr ? other->elements() : std::nullopt;
        if (!items) kxs::throw_dotnet("System.InvalidCastException", u"the argument does not enumerate");
        items_ = *items;
    }

private:
    static std::size_t index(const Value& v, std::size_t size) {
        const std::uint64_t i = as_uint(v);
        if (i >= size)
            kxs::throw_dotnet("System.ArgumentOutOfRangeException",
                              u"Index was out of range. (Parameter 'index')");
        return static_cast<std::size_t>(i);
    }
    std::vector<Value> items_;
};

// ---------------------------------------------------------------------------
// Animated values: the animated value is the base value (nothing animates).

class Animated : public GenericObject {
public:
    Animated(std::string type, Value base) : GenericObject(std::move(type)), base_(std::move(base)) {}

    using GenericObject::read;
    std::optional<Value> read(const Property& p) override {
        if (p.name == "BaseVal" || p.name == "AnimVal") return base_;
        return {};
    }
    bool write(const Property& p, const Value& v) override {
        if (p.name != "BaseVal") return false;
        base_ = v;
        return true;
    }

private:
    Value base_;
};

struct AnimatedKind {
    const char* name;     // the animated type, after "SVGAnimated"
    const char* value;    // the wrapped value type, or null for a scalar
    Value (*scalar)();    // the scalar's first value
};

const AnimatedKind kAnimated[] = {
    {"Angle", "SVGAngle", nullptr},
    {"Boolean", nullptr, [] { return Value::boolean(false); }},
    {"Enumeration", nullptr, [] { return Value::unsigned_integer(0); }},
    {"Integer", nullptr, [] { return Value::integer(0); }},
    {"Length", "SVGLength", nullptr},
    {"LengthList", "SVGLengthList", nullptr},
    {"Number", nullptr, [] { return Value::real(0); }},
    {"NumberList", "SVGNumberList", nullptr},
    {"PreserveAspectRatio", "SVGPreserveAspectRatio", nullptr},
    {"Rect", "SVGRect", nullptr},
    {"String", nullptr, [] { return Value::string(u""); }},
    {"TransformList", "SVGTransformList", nullptr},
};

std::shared_ptr<GenericObject> new_animated(const std::string& type, Args) {
    for (const AnimatedKind& k : kAnimated)
        if (type == kTypes + "SVGAnimated" + k.name)
            return std::make_shared<Animated>(
                type, k.value != nullptr ? Value::of(kxs::gen::make_object(kTypes + k.value, {})) : k.scalar());
    return std::make_shared<GenericObject>(type);
}

// ---------------------------------------------------------------------------
// Events and the optimizer.

class TimeEvent : public GenericObject {
public:
    explicit TimeEvent(std::string type) : GenericObject(std::move(type)) {}

    using GenericObject::read;
    std::optional<Value> read(const Property& p) override {
        if (p.name == "View") return view_;
        if (p.name == "Detail") return Value::integer(detail_);
        if (p.name == "Type") return type_;
        return {};
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry != "call_000_InitTimeEvent") return {};
        type_ = args[0];
        view_ = args[1];
        detail_ = kxs::gen::as_int(args[2]);
        return Value::null();
    }

private:
    Value type_ = Value::string(u"");
    Value view_;
    std::int64_t detail_ = 0;
};

std::optional<Value> optimize(const std::shared_ptr<GenericObject>&, Args args) {
    require(args[0], u"document");
    return Value::null();
}

// ---------------------------------------------------------------------------
// Registration.

template <typename T>
std::shared_ptr<GenericObject> plain(const std::string&, Args) {
    return std::make_shared<T>();
}

std::shared_ptr<GenericObject> new_angle(const std::string& type, Args) {
    return std::make_shared<UnitValue>(type, kAngleUnits);
}
std::shared_ptr<GenericObject> new_length(const std::string& type, Args) {
    return std::make_shared<UnitValue>(type, kLengthUnits);
}
std::shared_ptr<GenericObject> new_aspect_ratio(const std::string& type, Args) {
    return std::make_shared<AspectRatio>(type);
}
std::shared_ptr<GenericObject> new_list(const std::string& type, Args args) {
    auto list = std::make_shared<ValueList>(type);
    if (!args.empty()) list->take(args[0]);
    return list;
}
std::shared_ptr<GenericObject> new_time_event(const std::string& type, Args) {
    return std::make_shared<TimeEvent>(type);
}

void constants(const std::string& type, const std::string& prefix, const std::vector<Unit>& units) {
    auto& b = kxs::gen::behaviour(type);
    for (std::size_t code = 0; code < units.size(); ++code)
        b.constant(prefix + units[code].constant, Value::unsigned_integer(code));
}

void constants(const std::string& type, const std::string& prefix, std::initializer_list<const char*> names) {
    auto& b = kxs::gen::behaviour(type);
    std::uint64_t code = 0;
    for (const char* name : names) b.constant(prefix + name, Value::unsigned_integer(code++));
}

bool register_all() {
    kxs::gen::behaviour(kMatrix).factory(&plain<Matrix>);
    kxs::gen::behaviour(kPoint).factory(&plain<Point>);
    kxs::gen::behaviour(kTransform).factory(&plain<Transform>);
    kxs::gen::behaviour(kTypes + "SVGAngle").factory(&new_angle);
    kxs::gen::behaviour(kTypes + "SVGLength").factory(&new_length);
    kxs::gen::behaviour(kTypes + "SVGPreserveAspectRatio").factory(&new_aspect_ratio);
    for (const char* list : {"SVGLengthList", "SVGNumberList", "SVGPointList", "SVGStringList", "SVGTransformList"})
        kxs::gen::behaviour(kTypes + list).factory(&new_list);
    for (const AnimatedKind& k : kAnimated)
        kxs::gen::behaviour(kTypes + "SVGAnimated" + k.name).factory(&new_animated);
    constants(kTypes + "SVGAngle", "SVG_ANGLETYPE_", kAngleUnits);
    constants(kTypes + "SVGLength", "SVG_LENGTHTYPE_", kLengthUnits);
    constants(kTransform, "SVG_TRANSFORM_",
              {"UNKNOWN", "MATRIX", "TRANSLATE", "SCALE", "ROTATE", "SKEWX", "SKEWY"});
    constants(kTypes + "SVGPreserveAspectRatio", "SVG_PRESERVEASPECTRATIO_",
              {"UNKNOWN", "NONE", "XMINYMIN", "XMIDYMIN", "XMAXYMIN", "XMINYMID", "XMIDYMID",
               "XMAXYMID", "XMINYMAX", "XMIDYMAX", "XMAXYMAX"});
    constants(kTypes + "SVGPreserveAspectRatio", "SVG_MEETORSLICE_", {"UNKNOWN", "MEET", "SLICE"});
    kxs::gen::behaviour("Korvex.Html.Dom.Svg.Events.TimeEvent").factory(&new_time_event);
    // The optimizer's static entry points: no object of another library's.
    kxs::gen::behaviour("Korvex.Html.Toolkit.Optimizers.SVGOptimizer")
        .method("call_000_Optimize", &optimize)
        .method("call_001_Optimize", &optimize);
    return true;
}

const bool kRegistered = register_all();

}  // namespace

namespace kxs::svg {

std::shared_ptr<gen::GenericObject> new_length_over(std::unique_ptr<LengthText> text) {
    return std::make_shared<UnitValue>(kTypes + "SVGLength", kLengthUnits, std::move(text));
}

double user_units(const std::u16string& text) {
    const InUnit length = read_text(kLengthUnits, text);
    const double factor = kLengthUnits[length.unit].user_units;
    return length.number * (factor == 0 ? 1 : factor);
}

}  // namespace kxs::svg
