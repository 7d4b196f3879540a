// The stand-in library's CSS object model.
//
// A test double without cascade or selector engine: a declaration is an
// ordered map of property names to (value, priority), serialised as
// "name: value;" pairs and parsed back by splitting them; the CSS 2
// properties read and write the name of their property. A style sheet
// holds a list of rules parsed from text (style, @media, @font-face,
// @page, @keyframes, @charset, @import, @counter-style, margin rules,
// anything else unknown), each of the registered type of its kind; rules
// and sheets insert and delete rules by index. A style element's sheet is
// parsed from its text; a computed style holds the element's declared
// values. Primitive values know their unit from their text.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "generic_collections.h"
#include "generic_model.h"
#include "kxs_runtime.h"
#include "library_dom.h"
#include "listing.h"

namespace kxs::css {
namespace {

using gen::arg_or_null;
using gen::Args;
using gen::GenericObject;
using gen::Listing;
using gen::Property;
using gen::ResultType;
using gen::Value;

constexpr char kCss[] = "Korvex.Html.Dom.Css.";
constexpr char kDomException[] = "Korvex.Html.Dom.DOMException";

// Type names are built as the prefix, which ends in its own dot, plus the short name, so callers
// pass names such as "MediaList" without a leading dot.
std::string css_type(const char* name) { return std::string(kCss) + name; }

// Marked as not returning, so a caller can check a condition, call this and go on to use the
// iterator or index it has just checked without an else branch.
[[noreturn]] void dom_error(const char16_t* name) { throw_dotnet(kDomException, name); }

// A value that is no string, null included, reads as empty text. Callers build on that: for a
// declaration an empty value means removal, for parse_rule it means SyntaxError.
std::u16string text(const Value& v) { return v.kind == Value::Kind::kString ? v.s : u""; }

bool is_space(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// The second loop stops at b, so text of nothing but white space ends with b equal to e and gives
// an empty string.
std::u16string trim(const std::u16string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && is_space(s[b])) ++b;
    while (e > b && is_space(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// compare cuts the range at the end of s, so a text shorter than the prefix compares unequal and
// needs no length check first.
bool starts_with(const std::u16string& s, const std::u16string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// The CSS name of a CSS 2 property's .NET name: "BorderTopColor" ->
// "border-top-color", "ZIndex" -> "z-index".
std::u16string property_name(std::string_view net) {
    std::u16string out;
    for (std::size_t i = 0; i < net.size(); ++i) {
        const char c = net[i];
        if (c >= 'A' && c <= 'Z') {
            // The first capital gets no hyphen, or "Color" would become "-color".
            if (i > 0) out += u'-';
            out += static_cast<char16_t>(c - 'A' + 'a');
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// Empty pieces are kept: n separators give n + 1 pieces, so "a;;b" gives "a", "" and "b", and an
// empty text gives one empty piece. Callers drop the pieces they can't use.
std::vector<std::u16string> split(const std::u16string& s, char16_t by) {
    std::vector<std::u16string> out;
    std::size_t start = 0;
    // The loop runs one step past the last character so that the end of the text closes the final
    // piece just as a separator does.
    for (std::size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == by) {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

std::u16string number_text(double v) {
    char buffer[32];
    // Nine significant digits without trailing zeros: 10 gives "10" and 12.5 gives "12.5". With
    // sign and exponent the longest result still fits well within the 32 bytes.
    std::snprintf(buffer, sizeof(buffer), "%.9g", v);
    return utf8_to_u16(buffer);
}

// Compares the exact name of the type that declares the property. It does not look at base types
// or interfaces.
bool is_a(const std::string_view declaring, const char* name) { return declaring == css_type(name); }

// The vector is built anew on each call, so a list handed out earlier does not change when a rule
// or sheet is added later.
template <typename T>
std::vector<Value> values_of(const std::vector<std::shared_ptr<T>>& objects) {
    std::vector<Value> out;
    for (const auto& o : objects) out.push_back(Value::of(o));
    return out;
}

std::vector<Value> strings_of(const std::vector<std::u16string>& texts) {
    std::vector<Value> out;
    for (const std::u16string& t : texts) out.push_back(Value::string(t));
    return out;
}

// ---- declarations -------------------------------------------------------

class Declaration : public Listing {
public:
    // The priority is either empty or "important", without the "!"; css_text adds that when it
    // writes the entry.
    struct Entry {
        std::u16string name, value, priority;
    };
    Declaration() : Listing(css_type("CSSStyleDeclaration")) {}
    // Kept in the order in which the names were first set. Names are trimmed, lower-case and
    // unique, and values are trimmed and not empty, because entries are added through put or
    // copied whole from another declaration.
    std::vector<Entry> entries;
    // Weak because the rule owns its declaration; a strong pointer back would keep both alive for
    // good. ParentRule reads as null once the rule is gone.
    std::weak_ptr<Object> parent_rule;

    // Compares names exactly, so the caller must trim and lower-case first. The pointer leads into
    // the vector and is no longer valid once an entry is added or removed.
    Entry* find(const std::u16string& name) {
        for (Entry& e : entries)
            if (e.name == name) return &e;
        return nullptr;
    }
    // An absent property gives empty text. Since put stores no empty values, an empty result means
    // that the property is not set.
    std::u16string value_of(const std::u16string& name) {
        const Entry* e = find(ascii_lower(trim(name)));
        return e != nullptr ? e->value : u"";
    }
    // An empty or null value removes the property.
    void put(const std::u16string& raw_name, const std::u16string& raw_value, std::u16string priority) {
        // Both parts are normalised here, so " Color " and "color" reach the same entry whichever
        // way the value came in.
        const std::u16string name = ascii_lower(trim(raw_name)), value = trim(raw_value);
        if (name.empty()) return;
        if (value.empty()) {
            remove(name);
            return;
        }
        // A known name keeps its place in the order while value and priority are both replaced.
        // Setting a property again without a priority therefore clears an earlier "important".
        if (Entry* e = find(name)) {
            e->value = value;
            e->priority = std::move(priority);
        } else {
            entries.push_back({name, value, std::move(priority)});
        }
    }
    std::u16string remove(const std::u16string& name) {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->name == name) {
                // The value is copied before the erase, which destroys the entry that holds it.
                std::u16string old = it->value;
                entries.erase(it);
                return old;
            }
        return u"";
    }
    // For example "color: red; width: 1px !important;". Without entries the result is empty, which
    // block relies on to write " { }".
    std::u16string css_text() const {
        std::u16string out;
        for (const Entry& e : entries) {
            if (!out.empty()) out += u' ';
            out += e.name + u": " + e.value;
            if (!e.priority.empty()) out += u" !" + e.priority;
            out += u';';
        }
        return out;
    }
    // Replaces all entries. Each piece goes through put, so when a name occurs twice the later
    // value wins in the place of the first.
    void parse(const std::u16string& text) {
        entries.clear();
        for (const std::u16string& pair : split(text, u';')) {
            // The first colon ends the name and any further colon stays in the value. A piece
            // without a colon, such as the empty one after the last semicolon, is skipped.
            const std::size_t colon = pair.find(u':');
            if (colon == std::u16string::npos) continue;
            std::u16string value = trim(pair.substr(colon + 1)), priority;
            // Looks for the last "!". In "red ! Important" the text after it trims and lower-cases
            // to "important", so the value becomes "red". Any other word after the "!" leaves the
            // value as it stands.
            const std::size_t bang = value.rfind(u'!');
            if (bang != std::u16string::npos && ascii_lower(trim(value.substr(bang + 1))) == u"important") {
                priority = u"important";
                value = trim(value.substr(0, bang));
            }
            put(pair.substr(0, colon), value, priority);
        }
    }
    std::optional<std::u16string> to_string() const override { return css_text(); }

    std::optional<Value> read(const Property& p) override {
        // Tested first and by declaring type, so every property of that interface is taken as a
        // CSS name. One that is not set reads as empty text, not as null.
        if (is_a(p.declaring_type, "ICSS2Properties")) return Value::string(value_of(property_name(p.name)));
        if (p.name == "CSSText") return Value::string(css_text());
        if (p.name == "ParentRule") return Value::of(parent_rule.lock());
        return Listing::read(p);
    }
    bool write(const Property& p, const Value& value) override {
        if (is_a(p.declaring_type, "ICSS2Properties")) {
            // The write carries no priority, so it also drops an "important" set before. A null
            // value arrives as empty text and removes the property.
            put(property_name(p.name), text(value), u"");
            return true;
        }
        if (p.name == "CSSText") {
            parse(text(value));
            return true;
        }
        return false;
    }
    // Defined further down, after PrimitiveValue, because one of its calls creates such a value.
    std::optional<Value> invoke(std::string_view entry, Args args) override;
    // Its items are the property names.
    std::vector<Value> listed() const override {
        std::vector<Value> out;
        for (const Entry& e : entries) out.push_back(Value::string(e.name));
        return out;
    }
};

// The default empty text gives a declaration without entries, since its single empty piece has no
// colon.
std::shared_ptr<Declaration> new_declaration(const std::u16string& text = u"") {
    auto d = std::make_shared<Declaration>();
    d->parse(text);
    return d;
}

// ---- values -------------------------------------------------------------

// The unit types in the order of CSSPrimitiveValue's constants; the
// stand-in's value of each is its position.
const char* const kUnitNames[] = {
    "CSS_UNKNOWN", "CSS_NUMBER", "CSS_PERCENTAGE", "CSS_EMS", "CSS_EXS", "CSS_PX", "CSS_CM",
    "CSS_MM", "CSS_IN", "CSS_PT", "CSS_PC", "CSS_DEG", "CSS_RAD", "CSS_GRAD", "CSS_MS", "CSS_S",
    "CSS_HZ", "CSS_KHZ", "CSS_DIMENSION", "CSS_REM", "CSS_CH", "CSS_STRING", "CSS_URI", "CSS_IDENT",
    "CSS_ATTR", "CSS_COUNTER", "CSS_RECT", "CSS_RGBCOLOR", "CSS_DPI", "CSS_DPCM", "CSS_DPPX",
    "CSS_VW", "CSS_VH", "CSS_VMIN", "CSS_VMAX", "CSS_X", "CSS_FR", "CSS_STYLE_VALUE"};
// These numbers are positions in kUnitNames and kSuffixes. Inserting a unit in the middle of the
// tables means changing these constants and the ranges in numeric and stringy with them.
enum Unit : std::uint16_t {
    kUnknown = 0, kNumber = 1, kPercentage = 2, kDimension = 18, kString = 21, kUri = 22,
    kIdent = 23, kAttr = 24, kCounter = 25, kRect = 26, kRgbColor = 27, kStyleValue = 37,
};
// The suffixes of the numeric units, by unit type.
const char16_t* const kSuffixes[] = {
    u"", u"", u"%", u"em", u"ex", u"px", u"cm", u"mm", u"in", u"pt", u"pc", u"deg", u"rad",
    u"grad", u"ms", u"s", u"hz", u"khz", u"", u"rem", u"ch", u"", u"", u"", u"", u"", u"", u"",
    u"dpi", u"dpcm", u"dppx", u"vw", u"vh", u"vmin", u"vmax", u"x", u"fr", u""};
// Bounds the loops over both tables, so kSuffixes needs an entry for each name, empty where the
// unit has no suffix.
constexpr std::uint16_t kUnitCount = sizeof(kUnitNames) / sizeof(kUnitNames[0]);

// Two ranges, because positions 21 to 27 in between hold the string and function types, which
// carry no number.
bool numeric(std::uint16_t unit) {
    return (unit >= kNumber && unit <= 20) || (unit >= 28 && unit <= 36);
}
// Relies on string, URI, identifier and attr being neighbours in the table, 21 to 24.
bool stringy(std::uint16_t unit) { return unit >= kString && unit <= kAttr; }

class PrimitiveValue : public GenericObject {
public:
    PrimitiveValue() : GenericObject(css_type("CSSPrimitiveValue")) {}
    // Selects which of the fields below count: number for the numeric units, string_value for the
    // stringy ones, parts for the function types. The accessors in invoke check it before they
    // read one of them.
    std::uint16_t unit = kIdent;
    double number = 0;
    // text_ is the whole trimmed text in its own letter case, string_value the content without
    // quotes or function name.
    std::u16string text_, string_value;
    std::vector<std::u16string> parts;  // arguments of counter(), rect(), rgb()

    // Tries the forms in turn: function, quoted string, number with suffix. What fits none of them
    // becomes an identifier, so no text is refused.
    void parse(const std::u16string& raw) {
        text_ = trim(raw);
        // Forms are matched on the lower-case copy while contents are cut from text_, so
        // "URL(Logo.png)" is recognised and still keeps "Logo.png".
        const std::u16string t = ascii_lower(text_);
        parts.clear();
        // Fills parts when the text is name(...). For "rgb(1, 2, 3)", 12 characters long, it cuts
        // 12 - 3 - 2 = 7 characters from position 4, "1, 2, 3", and splits them into "1", "2" and
        // "3". Empty brackets give one empty part.
        auto function = [&](const std::u16string& name) {
            if (!starts_with(t, name + u"(") || t.back() != u')') return false;
            for (const std::u16string& p : split(text_.substr(name.size() + 1, text_.size() - name.size() - 2), u','))
                parts.push_back(trim(p));
            return true;
        };
        if (function(u"rgb")) { unit = kRgbColor; return; }
        if (function(u"rect")) { unit = kRect; return; }
        if (function(u"counter")) { unit = kCounter; return; }
        if (function(u"url")) { unit = kUri; string_value = parts.empty() ? u"" : parts[0]; return; }
        if (function(u"attr")) { unit = kAttr; string_value = parts.empty() ? u"" : parts[0]; return; }
        // The length test keeps a single quote mark from counting as both the opening and the
        // closing one.
        if (t.size() >= 2 && (t[0] == u'"' || t[0] == u'\'') && t.back() == t[0]) {
            unit = kString;
            string_value = text_.substr(1, text_.size() - 2);
            return;
        }
        const std::string utf8 = u16_to_utf8(t);
        char* end = nullptr;
        // strtod leaves end at the start when there is no number, which is how identifiers are
        // told apart. It takes an "e" as an exponent only when digits follow, so "1em" stops after
        // the 1 and leaves "em".
        const double v = std::strtod(utf8.c_str(), &end);
        if (!t.empty() && end != utf8.c_str()) {
            number = v;
            // end points into utf8, so the suffix has to be read while that string is alive.
            const std::u16string suffix = utf8_to_u16(end);
            // Stays in force when the suffix is in no table entry. "12.5PX" has become "12.5px" by
            // now, so number is 12.5, the suffix "px" matches position 5 and the unit is CSS_PX.
            unit = kDimension;
            for (std::uint16_t u = 0; u < kUnitCount; ++u)
                if (numeric(u) && suffix == kSuffixes[u]) unit = u;
            return;
        }
        unit = kIdent;
        string_value = text_;
    }
    std::optional<std::u16string> to_string() const override { return text_; }

    std::optional<Value> read(const Property& p) override {
        if (p.name == "CSSText") return Value::string(text_);
        // 0 and 1 are the positions of CSS_INHERIT and CSS_PRIMITIVE_VALUE among the constants
        // that register_library sets on CSSValue.
        if (p.name == "CSSValueType") return Value::unsigned_integer(ascii_lower(text_) == u"inherit" ? 0 : 1);
        if (p.name == "PrimitiveType") return Value::unsigned_integer(unit);
        return {};
    }
    bool write(const Property& p, const Value& value) override {
        if (p.name != "CSSText") return false;
        // Goes through the same parser as a new value, so unit and contents follow the new text.
        // Null reads as empty text and leaves an empty identifier.
        parse(text(value));
        return true;
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override;
};

std::shared_ptr<PrimitiveValue> new_value(const std::u16string& text) {
    auto v = std::make_shared<PrimitiveValue>();
    v->parse(text);
    return v;
}

std::optional<Value> Declaration::invoke(std::string_view entry, Args args) {
    // Every call handled here has the property name as its first argument, so it is normalised
    // once for all of them.
    const std::u16string name = ascii_lower(trim(text(arg_or_null(args, 0))));
    if (entry == "call_000_SetProperty" || entry == "call_001_SetProperty") {
        // The overload without a priority argument takes the empty one, which also clears an
        // "important" set earlier.
        std::u16string priority = args.size() > 2 ? ascii_lower(trim(text(arg_or_null(args, 2)))) : u"";
        if (!priority.empty() && priority != u"important") return Value::null();  // ignored, as CSS does
        put(name, text(arg_or_null(args, 1)), priority);
        return Value::null();
    }
    if (entry == "call_000_GetPropertyValue") return Value::string(value_of(name));
    if (entry == "call_000_GetPropertyPriority") {
        const Entry* e = find(name);
        return Value::string(e != nullptr ? e->priority : u"");
    }
    if (entry == "call_000_RemoveProperty") return Value::string(remove(name));
    if (entry == "call_000_GetPropertyCSSValue") {
        const Entry* e = find(name);
        if (e == nullptr) return Value::null();
        // The value is parsed from a copy of the text, so changing it through its setters does not
        // reach the declaration.
        return Value::of(new_value(e->value));
    }
    // No value at all means that the entry is not handled here. A handled call without a result
    // returns Value::null() instead.
    return {};
}

// Pairs names and parts by position. A name without a part gets a value of empty text, so each
// property is present: "rect(1px, 2px)" gives Top 1px, Right 2px, and Bottom and Left empty.
std::shared_ptr<GenericObject> composite(const char* type, std::initializer_list<const char*> names,
                                         const std::vector<std::u16string>& parts) {
    auto made = gen::make_object(css_type(type), {});
    std::size_t i = 0;
    for (const char* name : names) {
        const std::u16string part = i < parts.size() ? parts[i] : u"";
        ++i;
        made->properties[name] = Value::of(new_value(part));
    }
    return made;
}

std::optional<Value> PrimitiveValue::invoke(std::string_view entry, Args args) {
    // Read before the entry is known, because the setters and the number getters take the unit
    // type as first argument. The other calls do not use it.
    const auto wanted = static_cast<std::uint16_t>(gen::as_uint(arg_or_null(args, 0)));
    if (entry == "call_000_SetFloatValue" || entry == "call_000_SetIntValue") {
        // Checked before anything is changed, so a refused unit leaves the value as it was.
        if (!numeric(wanted)) dom_error(u"InvalidAccessError");
        unit = wanted;
        number = gen::as_float(arg_or_null(args, 1));
        // The text is rebuilt along with unit and number so that CSSText agrees with them: unit 5
        // and 12.5 give "12.5px".
        text_ = number_text(number) + kSuffixes[unit];
        return Value::null();
    }
    if (entry == "call_000_GetFloatValue" || entry == "call_000_GetIntValue") {
        // There is no conversion between units. A value in px asked for in cm raises
        // InvalidAccessError, just as a string does.
        if (!numeric(unit) || wanted != unit) dom_error(u"InvalidAccessError");
        if (entry == "call_000_GetFloatValue") return Value::real(number);
        // The int32 nearest the number (0 for NaN).
        const double clamped = std::isnan(number) ? 0 : std::clamp(number, -2147483648.0, 2147483647.0);
        // The cast drops the fraction, so 2.7 gives 2 and -2.7 gives -2. NaN and numbers beyond
        // the range are dealt with before it, because casting those is undefined in C++.
        return Value::integer(static_cast<std::int64_t>(clamped));
    }
    if (entry == "call_000_SetStringValue") {
        if (!stringy(wanted)) dom_error(u"InvalidAccessError");
        unit = wanted;
        string_value = text(arg_or_null(args, 1));
        // Writes the text in the form that parse reads back as the same unit: "a.png" becomes
        // "url(a.png)" as a URI and gets double quotes as a string. An identifier stands as it is.
        text_ = unit == kString ? u"\"" + string_value + u"\""
                : unit == kUri  ? u"url(" + string_value + u")"
                : unit == kAttr ? u"attr(" + string_value + u")"
                                : string_value;
        return Value::null();
    }
    if (entry == "call_000_GetStringValue") {
        if (!stringy(unit)) dom_error(u"InvalidAccessError");
        return Value::string(string_value);
    }
    if (entry == "call_000_GetCounterValue") {
        if (unit != kCounter) dom_error(u"InvalidAccessError");
        auto counter = gen::make_object(css_type("Counter"), {});
        counter->properties["Identifier"] = Value::string(parts.empty() ? u"" : parts[0]);
        // "counter(item)" reports "decimal" as its style, while "counter(item, upper-roman)"
        // reports the second part.
        counter->properties["ListStyle"] = Value::string(parts.size() > 1 ? parts[1] : u"decimal");
        counter->properties["Separator"] = Value::string(u"");
        return Value::of(counter);
    }
    if (entry == "call_000_GetRectValue") {
        if (unit != kRect) dom_error(u"InvalidAccessError");
        return Value::of(composite("Rect", {"Top", "Right", "Bottom", "Left"}, parts));
    }
    if (entry == "call_000_GetRGBColorValue") {
        if (unit != kRgbColor) dom_error(u"InvalidAccessError");
        // Works on a copy, because the padding for the missing alpha must not end up in parts.
        std::vector<std::u16string> rgba = parts;
        // With three components the fourth becomes "1", which to_native turns into full opacity.
        if (rgba.size() < 4) rgba.resize(4, u"1");
        return Value::of(composite("RGBColor", {"Red", "Green", "Blue", "Alpha"}, rgba));
    }
    return {};
}

// An RGBColor as velpaint's packed colour: its components read as numbers.
std::optional<Value> to_native(const std::shared_ptr<GenericObject>& self, Args) {
    // Alpha runs from 0 to 1 and is scaled by 255, the colours are taken as they are. "rgb(255,
    // 128, 0)" with alpha 1 gives 0xFFFF8000.
    auto component = [&](const char* name, double scale) -> std::uint32_t {
        auto it = self->properties.find(name);
        auto* v = it == self->properties.end() ? nullptr : dynamic_cast<PrimitiveValue*>(it->second.object.get());
        // A component that is missing or no primitive value counts as 0. So does NaN, which clamp
        // would let through to the cast.
        const double n = v == nullptr || std::isnan(v->number) ? 0 : v->number * scale;
        // Clamping to 0 to 255 keeps each component within its eight bits; a larger one would run
        // into its neighbour when they are joined below.
        return static_cast<std::uint32_t>(std::clamp(n, 0.0, 255.0));
    };
    struct { std::uint32_t argb; } record = {component("Alpha", 255) << 24 | component("Red", 1) << 16 |
                                             component("Green", 1) << 8 | component("Blue", 1)};
    return Value::of_record(&record);
}

class ValueList : public Listing {
public:
    ValueList() : Listing(css_type("CSSValueList")) {}
    std::vector<Value> values;

    std::vector<Value> listed() const override { return values; }
    std::optional<Value> read(const Property& p) override {
        // 2 is the position of CSS_VALUE_LIST among the constants of CSSValue.
        if (p.name == "CSSValueType") return Value::unsigned_integer(2);
        if (p.name == "CSSText") {
            std::u16string out;
            for (const Value& v : values) {
                // The separator goes in front of each item once there is text, so 1px and 2px give
                // "1px, 2px" with none at the end.
                if (!out.empty()) out += u", ";
                if (v.kind == Value::Kind::kObject)
                    if (auto t = v.object->to_string()) out += *t;
            }
            return Value::string(out);
        }
        return Listing::read(p);
    }
};

// Takes over the items of a collection passed as first argument; with any other argument, or none,
// the list starts empty. Items added to the collection afterwards do not appear in it.
std::shared_ptr<GenericObject> new_value_list(const std::string&, Args args) {
    auto list = std::make_shared<ValueList>();
    if (!args.empty() && args[0].kind == Value::Kind::kObject)
        if (auto* items = dynamic_cast<generic::Collection*>(args[0].object.get()))
            for (const generic::Item& item : items->items)
                list->values.push_back(item.object ? Value::of(item.object) : Value::null());
    return list;
}

// ---- media lists --------------------------------------------------------

class MediaList : public Listing {
public:
    MediaList() : Listing(css_type("MediaList")) {}
    std::vector<std::u16string> media;

    // Replaces the whole list. Empty pieces are dropped, so "screen, , print" gives two media.
    void parse(const std::u16string& text) {
        media.clear();
        for (const std::u16string& m : split(text, u','))
            if (!trim(m).empty()) media.push_back(trim(m));
    }
    std::u16string media_text() const {
        std::u16string out;
        for (const std::u16string& m : media) out += (out.empty() ? u"" : u", ") + m;
        return out;
    }
    std::vector<Value> listed() const override { return strings_of(media); }
    std::optional<Value> read(const Property& p) override {
        if (p.name == "MediaText") return Value::string(media_text());
        return Listing::read(p);
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        const std::u16string medium = trim(text(arg_or_null(args, 0)));
        // The comparison is exact, letter case included, after trimming the argument.
        auto at = std::find(media.begin(), media.end(), medium);
        if (entry == "call_000_AppendMedium") {
            // A medium that is already listed moves to the end: appending "screen" to "screen,
            // print" gives "print, screen".
            if (at != media.end()) media.erase(at);
            media.push_back(medium);
            return Value::null();
        }
        if (entry == "call_000_DeleteMedium") {
            // dom_error does not return, so the erase below is not reached with the end iterator,
            // which would be undefined.
            if (at == media.end()) dom_error(u"NotFoundError");
            media.erase(at);
            return Value::null();
        }
        return {};
    }
};

std::shared_ptr<MediaList> new_media(const std::u16string& text) {
    auto m = std::make_shared<MediaList>();
    m->parse(text);
    return m;
}

// ---- rules --------------------------------------------------------------

class Sheet;
class Rule;
using RulePtr = std::shared_ptr<Rule>;

class RuleList : public Listing {
public:
    RuleList() : Listing(css_type("CSSRuleList")) {}
    // The list owns its rules. They point back to their sheet and parent with weak pointers, so no
    // cycle arises.
    std::vector<RulePtr> rules;

    std::vector<Value> listed() const override { return values_of(rules); }
};

// The kind codes of the rules, as the library numbers them.
enum Kind : std::int16_t {
    // The Type property returns these numbers unchanged, so a changed number is seen by callers.
    kUnknownRule = 0, kStyleRule = 1, kCharsetRule = 2, kImportRule = 3, kMediaRule = 4,
    kFontFaceRule = 5, kPageRule = 6, kKeyframesRule = 7, kKeyframeRule = 8, kMarginRule = 9,
    kCounterStyleRule = 11,
};
// Links each kind with its type name in both directions: the constructor of Rule goes from kind to
// name, new_rule_object searches for the kind by name. A kind added without a case here would pass
// for an unknown rule.
const char* type_of_kind(Kind kind) {
    switch (kind) {
        case kStyleRule: return "ICSSStyleRule";
        case kCharsetRule: return "ICSSCharsetRule";
        case kImportRule: return "ICSSImportRule";
        case kMediaRule: return "ICSSMediaRule";
        case kFontFaceRule: return "ICSSFontFaceRule";
        case kPageRule: return "ICSSPageRule";
        case kKeyframesRule: return "ICSSKeyframesRule";
        case kKeyframeRule: return "ICSSKeyframeRule";
        case kMarginRule: return "ICSSMarginRule";
        case kCounterStyleRule: return "ICSSCounterStyleRule";
        default: return "ICSSUnknownRule";
    }
}

// A rule reports the registered name of its kind as its .NET type, so that
// results come back as the kind.
class Rule : public GenericObject {
public:
    Rule(Kind kind, std::u16string prelude)
        : GenericObject(css_type(type_of_kind(kind))), kind(kind), prelude(std::move(prelude)) {}
    Kind kind;
    std::u16string prelude;  // selector, name, key, media text, href or encoding
    std::u16string body;     // the text of an unknown rule
    // parse_rule sets this, children and media just for the kinds that use them and leaves the
    // others null. css_text follows these pointers by kind without a check, so a rule has to carry
    // what its kind needs.
    std::shared_ptr<Declaration> style;
    std::shared_ptr<RuleList> children;
    std::shared_ptr<MediaList> media;
    // Sheet and parent are weak because ownership runs downwards from sheet to rule to child. They
    // read as null once the owner is gone.
    std::weak_ptr<Object> sheet;
    std::weak_ptr<Object> parent;
    // The rule's pointer to itself, set by make_rule. adopt needs it to give children their
    // parent, so rules have to be created through make_rule.
    std::weak_ptr<Rule> me;

    std::u16string css_text() const;
    std::optional<std::u16string> to_string() const override { return css_text(); }
    std::optional<Value> read(const Property& property) override;
    bool write(const Property& property, const Value& value) override;
    std::optional<Value> invoke(std::string_view entry, Args args) override;
};

// Each rule gets a space in front, so the caller writes the brace directly before the list, and an
// empty list leaves "{ }".
std::u16string list_text(const RuleList& list) {
    std::u16string out;
    for (const RulePtr& r : list.rules) out += u" " + r->css_text();
    return out;
}

// A declaration block as a rule's text holds it: " { a: b; }", " { }".
std::u16string block(const Declaration& style) {
    const std::u16string text = style.css_text();
    return text.empty() ? u" { }" : u" { " + text + u" }";
}

// Builds the text from the fields on each call, so changes to the style, media or children show at
// once. A media rule with one child gives "@media screen { p { color: red; } }".
std::u16string Rule::css_text() const {
    switch (kind) {
        case kStyleRule: return prelude + block(*style);
        case kCharsetRule: return u"@charset \"" + prelude + u"\";";
        case kImportRule:
            return u"@import url(\"" + prelude + u"\")" +
                   (media->media.empty() ? u"" : u" " + media->media_text()) + u";";
        case kMediaRule: return u"@media " + media->media_text() + u" {" + list_text(*children) + u" }";
        case kFontFaceRule: return u"@font-face" + block(*style);
        case kPageRule:
            return u"@page" + (prelude.empty() ? u"" : u" " + prelude) + block(*style);
        case kKeyframesRule: return u"@keyframes " + prelude + u" {" + list_text(*children) + u" }";
        case kKeyframeRule: return prelude + block(*style);
        // The prelude of a margin rule is its at-word without the "@", such as "top-left".
        case kMarginRule: return u"@" + prelude + block(*style);
        case kCounterStyleRule: return u"@counter-style " + prelude + block(*style);
        default: return body;
    }
}

// Splits text into rule texts: a rule ends at the ';' of an at-rule without
// a block or at the '}' that closes its block.
std::vector<std::u16string> rule_texts(const std::u16string& text) {
    std::vector<std::u16string> out;
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Only a brace that brings depth back to 0 ends a rule, so an @media block stays in one
        // piece with the rules inside it. A closing brace at depth 0 is ordinary text and can't
        // make depth negative.
        if (c == u'{') ++depth;
        else if (c == u'}' && depth > 0 && --depth == 0) {
            out.push_back(trim(text.substr(start, i + 1 - start)));
            start = i + 1;
        } else if (c == u';' && depth == 0) {
            out.push_back(trim(text.substr(start, i + 1 - start)));
            start = i + 1;
        }
    }
    // Text left after the last rule, such as a block that is not closed, is passed on as a rule of
    // its own, and parse_rule decides what becomes of it.
    if (!trim(text.substr(start)).empty()) out.push_back(trim(text.substr(start)));
    return out;
}

// Declared ahead because parse_list and parse_rule call each other for nested rules.
RulePtr parse_rule(const std::u16string& text, bool keyframe);

// The parent must already have its own pointer from make_rule. The sheet is taken as the parent
// has it at this moment.
void adopt(Rule& parent, const RulePtr& child) {
    child->parent = parent.me.lock();
    child->sheet = parent.sheet;
}

// The flag tells whether plain blocks are keyframes or style rules. A SyntaxError from one rule
// ends the whole parse and no partial list is returned.
std::shared_ptr<RuleList> parse_list(const std::u16string& text, bool keyframes) {
    auto list = std::make_shared<RuleList>();
    for (const std::u16string& t : rule_texts(text)) list->rules.push_back(parse_rule(t, keyframes));
    return list;
}

// Quotes are removed only as a matching pair of the same mark; any other text comes back trimmed.
std::u16string unquote(std::u16string s) {
    s = trim(s);
    if (s.size() >= 2 && (s[0] == u'"' || s[0] == u'\'') && s.back() == s[0]) return s.substr(1, s.size() - 2);
    return s;
}

// The single place where rules are created, because the pointer to itself can be set only once the
// shared pointer exists.
RulePtr make_rule(Kind kind, std::u16string prelude) {
    auto rule = std::make_shared<Rule>(kind, std::move(prelude));
    rule->me = rule;
    return rule;
}

// A rule from its text; a text that is no rule raises SyntaxError.
RulePtr parse_rule(const std::u16string& raw, bool keyframe) {
    const std::u16string t = trim(raw);
    const std::size_t open = t.find(u'{');
    // A block needs an opening brace and a closing brace as the last character. "p { color: red;
    // }" splits at position 2 into the head "p" and the inner text " color: red; ".
    const bool block = open != std::u16string::npos && !t.empty() && t.back() == u'}';
    const std::u16string head = trim(block ? t.substr(0, open) : t);
    const std::u16string inner = block ? t.substr(open + 1, t.size() - open - 2) : u"";
    if (head.empty() && !block) throw_dotnet(kDomException, u"SyntaxError");
    RulePtr rule;
    if (head.empty() || head[0] != u'@') {
        // Text without "@" has to be a selector or keyframe key with a block, so both "p" and "{
        // }" are refused. The selector itself is not checked.
        if (!block || head.empty()) throw_dotnet(kDomException, u"SyntaxError");
        rule = make_rule(keyframe ? kKeyframeRule : kStyleRule, head);
        rule->style = new_declaration(inner);
    } else {
        // The at-word ends at white space, a quote or a bracket, so "@charset"utf-8"" is read even
        // without a space. If none occurs, min turns npos into the length of the head.
        const std::size_t name_end = std::min(head.find_first_of(u" \t\n(\""), head.size());
        const std::u16string at = ascii_lower(head.substr(1, name_end - 1));
        const std::u16string rest = trim(head.substr(name_end));
        // Each at-word is tested together with its form. A known word in the wrong form, such as
        // @media without a block, falls through to the unknown rule.
        if (at == u"charset" && !block) {
            // The condition counts as 0 or 1 and so cuts off one trailing semicolon if there is
            // one, before the quotes are removed.
            rule = make_rule(kCharsetRule, unquote(rest.substr(0, rest.size() - (!rest.empty() && rest.back() == u';'))));
        } else if (at == u"import" && !block) {
            std::u16string r = trim(rest.substr(0, rest.size() - (!rest.empty() && rest.back() == u';')));
            std::u16string href, media;
            if (starts_with(ascii_lower(r), u"url(")) {
                // For "url("a.css") print" the bracket closes at 11, so the address is the 7
                // characters from 4, without quotes "a.css", and the media text is " print".
                // Without a closing bracket substr stops at the end of the text and there are no
                // media.
                const std::size_t close = r.find(u')');
                href = unquote(r.substr(4, close - 4));
                media = close == std::u16string::npos ? u"" : r.substr(close + 1);
            } else {
                const std::size_t space = r.find(u' ', 1);
                href = unquote(r.substr(0, space));
                media = space == std::u16string::npos ? u"" : r.substr(space);
            }
            rule = make_rule(kImportRule, href);
            rule->media = new_media(media);
        } else if (at == u"media" && block) {
            // The prelude stays empty because the text after @media is held in the media list,
            // from which css_text writes it.
            rule = make_rule(kMediaRule, u"");
            rule->media = new_media(rest);
            rule->children = parse_list(inner, false);
        } else if (at == u"font-face" && block) {
            rule = make_rule(kFontFaceRule, u"");
            rule->style = new_declaration(inner);
        } else if (at == u"page" && block) {
            rule = make_rule(kPageRule, rest);
            rule->style = new_declaration(inner);
        } else if (at == u"keyframes" && block) {
            rule = make_rule(kKeyframesRule, rest);
            // The flag makes the blocks inside keyframe rules, with "from" or "50%" as their
            // prelude.
            rule->children = parse_list(inner, true);
        } else if (at == u"counter-style" && block) {
            rule = make_rule(kCounterStyleRule, rest);
            rule->style = new_declaration(inner);
        } else if (block && (starts_with(at, u"top-") || starts_with(at, u"bottom-") ||
                             starts_with(at, u"left-") || starts_with(at, u"right-"))) {
            rule = make_rule(kMarginRule, at);
            rule->style = new_declaration(inner);
        } else {
            rule = make_rule(kUnknownRule, u"");
            // The whole text is kept, since css_text returns it unchanged for this kind.
            rule->body = t;
        }
    }
    // The links back are set last: style and children are parsed before the rule that holds them
    // is complete.
    if (rule->style) rule->style->parent_rule = rule;
    if (rule->children)
        for (const RulePtr& child : rule->children->rules) adopt(*rule, child);
    return rule;
}

// Inserts a rule parsed from `text` at `index` (0 to the count); returns
// the index.
std::int64_t insert_rule(RuleList& list, const std::u16string& text, std::int64_t index, bool keyframe,
                         Rule* parent, const std::weak_ptr<Object>& sheet) {
    // An index equal to the count is allowed and appends. Both this check and the parsing come
    // before the list is touched, so a failed call leaves it unchanged.
    if (index < 0 || index > static_cast<std::int64_t>(list.rules.size())) dom_error(u"IndexSizeError");
    RulePtr rule = parse_rule(text, keyframe);
    // A nested rule takes its sheet from the parent; the sheet argument counts only for rules
    // placed directly in a sheet.
    if (parent != nullptr) {
        adopt(*parent, rule);
    } else {
        rule->sheet = sheet;
    }
    list.rules.insert(list.rules.begin() + index, rule);
    return index;
}

void delete_rule(RuleList& list, std::int64_t index) {
    // Unlike insertion, the count itself is out of range here, as there is no rule at that place.
    if (index < 0 || index >= static_cast<std::int64_t>(list.rules.size())) dom_error(u"IndexSizeError");
    list.rules.erase(list.rules.begin() + index);
}

std::optional<Value> Rule::read(const Property& property) {
    const std::string_view p = property.name;
    // The properties common to all rules are settled first, by declaring type, so the names
    // further down belong to the interfaces of the single kinds.
    if (is_a(property.declaring_type, "ICSSRule")) {
        if (p == "Type") return Value::integer(kind);
        if (p == "CSSText") return Value::string(css_text());
        if (p == "ParentStyleSheet") return Value::of(sheet.lock());
        if (p == "ParentRule") return Value::of(parent.lock());
        return {};
    }
    // One field answers to five names, because a kind has just one such text: a selector for style
    // rules, an address for imports, and so on.
    if (p == "SelectorText" || p == "Name" || p == "KeyText" || p == "Href" || p == "Encoding")
        return Value::string(prelude);
    if (p == "Style") return Value::of(style);
    if (p == "Media") return Value::of(media);
    if (p == "CSSRules") return Value::of(children);
    if (p == "StyleSheet") return Value::null();  // the stand-in loads no imported sheet
    // The properties of a counter style are read from its declarations under their CSS names,
    // CounterType from "system" and Glyphs from "symbols". One that is not declared gives empty
    // text.
    if (style) {
        if (p == "CounterType") return Value::string(style->value_of(u"system"));
        if (p == "Glyphs") return Value::string(style->value_of(u"symbols"));
        if (p == "Prefix") return Value::string(style->value_of(u"prefix"));
        if (p == "Suffix") return Value::string(style->value_of(u"suffix"));
        if (p == "Fallback") return Value::string(style->value_of(u"fallback"));
    }
    return {};
}

bool Rule::write(const Property& property, const Value& value) {
    const std::string_view p = property.name;
    if (is_a(property.declaring_type, "ICSSRule") && p == "CSSText") {
        // The new text is parsed into a separate rule first. If it is no rule or one of another
        // kind, the exception leaves this rule untouched.
        RulePtr parsed = parse_rule(text(value), kind == kKeyframeRule);
        if (parsed->kind != kind) dom_error(u"InvalidModificationError");
        prelude = parsed->prelude;
        body = parsed->body;
        style = parsed->style;
        // The parts taken over still point to the temporary rule, which goes away at the end of
        // this block, so style and children are linked to this rule again.
        if (style) style->parent_rule = me.lock();
        media = parsed->media;
        children = parsed->children;
        if (children)
            for (const RulePtr& child : children->rules) adopt(*this, child);
        return true;
    }
    if (p == "SelectorText" || p == "Encoding") {
        // Replaces the text alone and keeps the declarations. The new text is trimmed but not
        // parsed.
        prelude = trim(text(value));
        return true;
    }
    return false;
}

std::optional<Value> Rule::invoke(std::string_view entry, Args args) {
    // Rules inside @media are addressed by index, with the same range checks as in a sheet; rules
    // inside @keyframes are addressed by their key text.
    if (kind == kMediaRule) {
        if (entry == "call_000_InsertRule")
            return Value::integer(insert_rule(*children, text(arg_or_null(args, 0)),
                                              gen::as_int(arg_or_null(args, 1)), false, this, sheet));
        // The comma operator runs the deletion first and then yields null as the result.
        if (entry == "call_000_DeleteRule")
            return delete_rule(*children, gen::as_int(arg_or_null(args, 0))), Value::null();
    }
    if (kind == kKeyframesRule) {
        const std::u16string key = trim(text(arg_or_null(args, 0)));
        auto& rules = children->rules;
        // Finds the first rule with exactly this key, so "from" does not find a rule written as
        // "0%".
        auto found = std::find_if(rules.begin(), rules.end(), [&](const RulePtr& r) { return r->prelude == key; });
        if (entry == "call_000_AppendRule") {
            // For this call the argument is not a key but the text of a whole rule, such as "50% {
            // top: 1px; }". It goes to the end of the list.
            insert_rule(*children, key, static_cast<std::int64_t>(rules.size()), true, this, sheet);
            return Value::null();
        }
        if (entry == "call_000_DeleteRule") {
            // An unknown key deletes nothing and raises no error, unlike an index out of range in
            // @media.
            if (found != rules.end()) rules.erase(found);
            return Value::null();
        }
        if (entry == "call_000_FindRule") return found == rules.end() ? Value::null() : Value::of(*found);
    }
    return {};
}

// ---- style sheets -------------------------------------------------------

class Sheet : public GenericObject {
public:
    // Rules and media are created with the sheet, so the calls below can use them without a null
    // check.
    Sheet() : GenericObject(css_type("CSSStyleSheet")), rules(std::make_shared<RuleList>()),
              media(std::make_shared<MediaList>()) {}
    std::shared_ptr<RuleList> rules;
    std::shared_ptr<MediaList> media;
    // Weak because the element holds the sheet in its defaults; a strong pointer would tie the two
    // together for good.
    std::weak_ptr<Object> owner;
    // The sheet's pointer to itself, set by make_sheet. insert_rule hands it to new rules, which
    // would otherwise report no parent sheet.
    std::weak_ptr<Object> me;
    // Stored and returned without further effect here: computed styles come from the element's own
    // declarations and read no sheets.
    bool disabled = false;

    std::optional<Value> read(const Property& property) override {
        const std::string_view p = property.name;
        if (p == "Type") return Value::string(u"text/css");
        if (p == "Disabled") return Value::boolean(disabled);
        if (p == "OwnerNode") return Value::of(owner.lock());
        if (p == "ParentStyleSheet" || p == "OwnerRule" || p == "Href") return Value::null();
        if (p == "Media") return Value::of(media);
        if (p == "CSSRules") return Value::of(rules);
        return {};
    }
    bool write(const Property& p, const Value& value) override {
        if (p.name != "Disabled") return false;
        disabled = gen::as_bool(value);
        return true;
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_InsertRule")
            return Value::integer(insert_rule(*rules, text(arg_or_null(args, 0)),
                                              gen::as_int(arg_or_null(args, 1)), false, nullptr, me));
        if (entry == "call_000_DeleteRule")
            return delete_rule(*rules, gen::as_int(arg_or_null(args, 0))), Value::null();
        return {};
    }
};

std::shared_ptr<Sheet> make_sheet() {
    auto sheet = std::make_shared<Sheet>();
    sheet->me = sheet;
    return sheet;
}

class SheetList : public Listing {
public:
    SheetList() : Listing(css_type("StyleSheetList")) {}
    std::vector<std::shared_ptr<Object>> sheets;

    std::vector<Value> listed() const override { return values_of(sheets); }
};

std::u16string text_content(const dom::TreeNode& n) {
    std::u16string out;
    // Type 3 is a text node, whose data is taken; other nodes contribute the text of their
    // children. The pieces come out in tree order.
    for (const dom::TreeNodePtr& c : n.dom_children())
        out += c->dom_node_type() == 3 ? c->dom_data() : text_content(*c);
    return out;
}

void style_elements(const dom::TreeNode& n, std::vector<dom::TreeNodePtr>& out) {
    for (const dom::TreeNodePtr& c : n.dom_children()) {
        // An element is added before its own descendants are searched, which gives tree order. The
        // starting node itself is not tested.
        if (c->dom_node_type() == 1 && c->dom_name() == u"style") out.push_back(c);
        style_elements(*c, out);
    }
}

// ---- computed styles ----------------------------------------------------

std::shared_ptr<Declaration> inline_style(const Value& element) {
    auto* object = element.kind == Value::Kind::kObject ? element.object->as_generic() : nullptr;
    if (object == nullptr) return nullptr;
    // Looks the slot up without creating it, so an element that has no style object there yields
    // nullptr.
    auto it = object->defaults.find("Style");
    return it == object->defaults.end() ? nullptr : std::dynamic_pointer_cast<Declaration>(it->second);
}

// The declared values of the element (none for a pseudo-element).
std::optional<Value> computed(const std::shared_ptr<GenericObject>&, Args args) {
    // The entries are copied into a new declaration, so changing the computed style leaves the
    // element's own style alone, and the other way round.
    auto style = std::make_shared<Declaration>();
    if (auto declared = inline_style(arg_or_null(args, 0)))
        if (args.size() < 2 || args[1].kind == Value::Kind::kNull) style->entries = declared->entries;
    return Value::of(style);
}

std::shared_ptr<GenericObject> new_declaration_object(const std::string&, Args) { return new_declaration(); }
std::shared_ptr<GenericObject> new_value_object(const std::string&, Args) { return new_value(u""); }
std::shared_ptr<GenericObject> new_sheet_object(const std::string&, Args) { return make_sheet(); }
std::shared_ptr<GenericObject> new_media_object(const std::string&, Args) { return new_media(u""); }
std::shared_ptr<GenericObject> new_rule_list_object(const std::string&, Args) {
    return std::make_shared<RuleList>();
}
std::shared_ptr<GenericObject> new_sheet_list_object(const std::string&, Args) {
    return std::make_shared<SheetList>();
}
// A rule made as a default or by a test: a kind of its own type, empty.
std::shared_ptr<GenericObject> new_rule_object(const std::string& type, Args) {
    // Tries the kinds until one has the requested type name, as the factory is told the name and
    // not the kind.
    for (Kind k : {kStyleRule, kCharsetRule, kImportRule, kMediaRule, kFontFaceRule, kPageRule, kKeyframesRule,
                   kKeyframeRule, kMarginRule, kCounterStyleRule, kUnknownRule})
        if (type == css_type(type_of_kind(k))) {
            RulePtr rule = make_rule(k, u"");
            // All parts are filled in whatever the kind, because css_text follows the pointers its
            // kind needs without checking them.
            rule->style = new_declaration();
            rule->style->parent_rule = rule;
            rule->children = std::make_shared<RuleList>();
            rule->media = new_media(u"");
            return rule;
        }
    return std::make_shared<GenericObject>(type);
}

// A style element's sheet, parsed from its text once; a link loads none.
Value sheet_of(GenericObject& element, dom::TreeNode& node) {
    // The element's slot keeps the sheet, so each read returns the same object and rules inserted
    // by script stay. Later changes to the element's text are not parsed again.
    auto& slot = element.defaults["Sheet"];
    if (!slot) {
        auto sheet = make_sheet();
        sheet->owner = node.dom_value().object;
        sheet->rules = parse_list(text_content(node), false);
        // parse_list knows no sheet, so the rules at the top level get theirs here.
        for (const RulePtr& r : sheet->rules->rules) r->sheet = sheet;
        if (auto media = node.dom_attribute(u"media")) sheet->media->parse(*media);
        // Filled last: if parsing raises SyntaxError the slot is still empty, and the next read
        // tries again.
        slot = sheet;
    }
    return Value::of(slot);
}

std::optional<Value> element_sheet(GenericObject& self, const Property&) {
    auto* node = dynamic_cast<dom::TreeNode*>(&self);
    if (node == nullptr || node->dom_node_type() != 1) return {};
    // Tells two cases apart: an element other than style has a null sheet, while an object that is
    // no element gives no value at all.
    return node->dom_name() == u"style" ? sheet_of(self, *node) : Value::null();
}

// The sheets of a document's style elements, in tree order.
std::optional<Value> document_sheets(GenericObject& self, const Property&) {
    auto* document = dynamic_cast<dom::TreeNode*>(&self);
    if (document == nullptr) return {};
    // The list is new on each read, but its sheets come from the elements' slots, so the same
    // sheet object turns up each time.
    auto list = std::make_shared<SheetList>();
    std::vector<dom::TreeNodePtr> found;
    style_elements(*document, found);
    for (const dom::TreeNodePtr& e : found)
        list->sheets.push_back(sheet_of(*e->dom_value().object->as_generic(), *e).object);
    return Value::of(list);
}

bool register_library() {
    define_type(css_type("CSSStyleDeclaration"), "System.Object",
                {css_type("ICSSStyleDeclaration"), css_type("ICSS2Properties")}, false);
    define_type(css_type("CSSStyleSheet"), "System.Object", {css_type("ICSSStyleSheet"), css_type("IStyleSheet")},
                false);
    define_type(css_type("CSSRuleList"), "System.Object", {css_type("ICSSRuleList")}, false);
    define_type(css_type("StyleSheetList"), "System.Object", {css_type("IStyleSheetList")}, false);
    define_type(css_type("MediaList"), "System.Object", {css_type("IMediaList")}, false);
    // Interface and class names lead to the same factory, so asking for either gives the same kind
    // of object.
    const std::pair<const char*, gen::Factory> factories[] = {
        {"ICSSStyleDeclaration", &new_declaration_object}, {"CSSStyleDeclaration", &new_declaration_object},
        {"CSSValue", &new_value_object}, {"CSSPrimitiveValue", &new_value_object},
        {"CSSValueList", &new_value_list},
        {"IStyleSheet", &new_sheet_object}, {"ICSSStyleSheet", &new_sheet_object},
        {"CSSStyleSheet", &new_sheet_object},
        {"IMediaList", &new_media_object}, {"MediaList", &new_media_object},
        {"ICSSRuleList", &new_rule_list_object}, {"CSSRuleList", &new_rule_list_object},
        {"IStyleSheetList", &new_sheet_list_object}, {"StyleSheetList", &new_sheet_list_object},
    };
    for (const auto& [name, factory] : factories) gen::behaviour(css_type(name)).factory(factory);
    // One factory serves all rule types and picks the kind from the type name it is given.
    for (Kind k : {kStyleRule, kCharsetRule, kImportRule, kMediaRule, kFontFaceRule, kPageRule, kKeyframesRule,
                   kKeyframeRule, kMarginRule, kCounterStyleRule, kUnknownRule})
        gen::behaviour(css_type(type_of_kind(k))).factory(&new_rule_object);
    // The constant's value is its index, the same number that PrimitiveValue stores as its unit,
    // so callers can compare PrimitiveType with these constants.
    for (std::uint16_t u = 0; u < kUnitCount; ++u)
        gen::behaviour(css_type("CSSPrimitiveValue")).constant(kUnitNames[u], Value::unsigned_integer(u));
    const char* const value_types[] = {"CSS_INHERIT", "CSS_PRIMITIVE_VALUE", "CSS_VALUE_LIST", "CSS_CUSTOM"};
    for (std::uint16_t u = 0; u < 4; ++u)
        gen::behaviour(css_type("CSSValue")).constant(value_types[u], Value::unsigned_integer(u));
    gen::behaviour(css_type("RGBColor")).method("call_000_ToNative", &to_native);
    // Both overloads share one function, which looks at the number of arguments to see whether a
    // pseudo-element was given.
    gen::behaviour(css_type("IViewCSS"))
        .method("call_000_GetComputedStyle", &computed)
        .method("call_001_GetComputedStyle", &computed);
    for (const std::string& type : {std::string("Korvex.Html.HTMLStyleElement"), std::string("Korvex.Html.HTMLLinkElement"),
                                    std::string("Korvex.Html.Dom.Svg.SVGStyleElement"), css_type("ILinkStyle")})
        gen::behaviour(type).read("Sheet", &element_sheet);
    for (const std::string& type : {std::string("Korvex.Html.Dom.Document"), css_type("IDocumentStyle")})
        gen::behaviour(type).read("StyleSheets", &document_sheets);
    return true;
}

// Initialising this constant runs the registration when the program starts. The order between
// source files is not fixed in C++, so the tables it writes to have to be usable that early.
const bool kRegistered = register_library();

}  // namespace

}  // namespace kxs::css
