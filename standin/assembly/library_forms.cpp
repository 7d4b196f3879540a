// The stand-in library of form editing and submission.
//
// A test double without any network. An editor edits one form element of
// a document's tree: found by the element itself, by its index among the
// document's forms or by its id, or appended to the body as a new form.
// Its controls are the form's input, select, text-area, button and
// data-list descendants in tree order. An element is one control object
// while anything holds it (a wrapper, or the editor that handed it out),
// so that an input's checkedness and files, kept beside its attributes,
// read back as they were set. Names, ids, values and types are the
// elements' attributes; an option collection lists the real option
// children of its select or data list.
//
// An input's other typed values are its value, as the DOM has them: a
// typed setter writes the value's text (a date "yyyy-mm-dd", a month
// "yyyy-mm", a time "hh:mm[:ss[.fff]]", a local date and time both joined
// by "T", a number its shortest text, a colour "#rrggbb" in lower case, a
// URL its address), and a typed getter parses the value (a value that is
// not such a text reads as the type's default, a number as NaN, a colour
// as black, a URL as null).
//
// A submission records what it sent, method, action, the named fields
// and the timeout ticks, as the text of its content ("POST /send",
// "name=value" lines, "timeout=<ticks>"), and answers a successful
// response over that content; its document is an HTML document whose
// address is the action.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generic_collections.h"
#include "generic_model.h"
#include "kxs_runtime.h"
#include "library_dom.h"

namespace {

using kxs::dom::TreeNode;
using kxs::dom::TreeNodePtr;
using kxs::dom::descendant_text;
using kxs::dom::descendants;
using kxs::dom::set_text;
using kxs::gen::arg;
using kxs::gen::Args;
using kxs::gen::GenericObject;
using kxs::gen::Property;
using kxs::gen::Value;
using ObjectRef = std::shared_ptr<GenericObject>;

constexpr char kForms[] = "Korvex.Html.Forms.";
constexpr char kFormEditor[] = "Korvex.Html.Forms.FormEditor";
constexpr char kFormSubmitter[] = "Korvex.Html.Forms.FormSubmitter";
constexpr char kSubmissionResult[] = "Korvex.Html.Forms.SubmissionResult";
constexpr char kDataListElement[] = "Korvex.Html.Forms.DataListElement";
constexpr char kOptionCollection[] = "Korvex.Html.Forms.OptionCollection";
constexpr char kHttpMethod[] = "Korvex.Html.Net.HttpMethod";
constexpr char kStringContent[] = "Korvex.Html.Net.StringContent";
constexpr char kResponse[] = "Korvex.Html.Net.ResponseMessage";
constexpr char kUrl[] = "Korvex.Html.Url";
constexpr char kHtmlDocument[] = "Korvex.Html.HTMLDocument";
constexpr char kStringTag[] = "CBE911FC";
constexpr std::uint16_t kElementNode = 1;

bool is(const TreeNodePtr& n, const char16_t* name) {
    return n && n->dom_node_type() == kElementNode && n->dom_name() == name;
}


Value attribute(const TreeNode& n, const char16_t* name) {
    auto v = n.dom_attribute(name);
    return v ? Value::string(*v) : Value::null();
}

void set_attribute(TreeNode& n, const char16_t* name, const Value& v) {
    if (v.kind == Value::Kind::kString)
        n.dom_set_attribute(name, v.s);
    else
        n.dom_remove_attribute(name);
}

void set_flag(TreeNode& n, const char16_t* name, bool on) {
    if (on)
        n.dom_set_attribute(name, u"");
    else
        n.dom_remove_attribute(name);
}

// The types an input's "type" attribute names, by their InputElementType
// value (1 to 22).
const std::vector<std::u16string>& input_types() {
    static const std::vector<std::u16string> kTypes = {
        u"hidden", u"text", u"search", u"tel", u"url", u"email", u"password", u"date",
        u"month", u"week", u"time", u"datetime-local", u"number", u"range", u"color",
        u"checkbox", u"radio", u"file", u"submit", u"image", u"reset", u"button"};
    return kTypes;
}

std::int64_t input_type(const TreeNode& n) {
    const auto& types = input_types();
    const auto type = n.dom_attribute(u"type");
    auto it = std::find(types.begin(), types.end(), type ? *type : u"text");
    return it == types.end() ? 2 : (it - types.begin()) + 1;
}

// ---- an input's typed values as the text of its value ----

constexpr std::int64_t kTicksPerMillisecond = 10000;
constexpr std::int64_t kTicksPerDay = 86400000 * kTicksPerMillisecond;
constexpr std::int64_t kTicksOfKind = std::int64_t{3} << 62;  // a DateTime's kind bits

struct Date {
    int year, month, day;
};

// Days since 0001-01-01 of a proleptic Gregorian date, and back (counted
// in 400-year eras from a March 1st, so that a leap day ends its year).
std::int64_t days_of(const Date& date) {
    const int y = date.year - (date.month <= 2);
    const int era = y / 400, of_era = y - era * 400;  // y >= 0: DateTime's years start at 1
    const int of_year = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    return std::int64_t{era} * 146097 + of_era * 365 + of_era / 4 - of_era / 100 + of_year - 306;
}

Date date_of(std::int64_t days) {
    days += 306;
    const auto era = static_cast<int>(days / 146097);
    const auto of_era = static_cast<int>(days - std::int64_t{era} * 146097);
    const int year_of_era = (of_era - of_era / 1460 + of_era / 36524 - of_era / 146096) / 365;
    const int of_year = of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const int shifted_month = (5 * of_year + 2) / 153;
    const int month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
    return {era * 400 + year_of_era + (month <= 2), month, of_year - (153 * shifted_month + 2) / 5 + 1};
}

int days_in_month(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::string printed(const char* format, int a, int b = 0, int c = 0) {
    char text[32];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// A time of day (0 to a day's ticks) as the DOM's shortest time text: the
// seconds when they are not zero, and the milliseconds, at most three
// digits, when they are not.
std::string time_text(std::int64_t ticks) {
    const auto ms = static_cast<int>(ticks / kTicksPerMillisecond);
    std::string text = printed("%02d:%02d", ms / 3600000, ms / 60000 % 60);
    if (ms % 60000 == 0) return text;
    text += printed(":%02d", ms / 1000 % 60);
    if (ms % 1000 == 0) return text;
    text += printed(".%03d", ms % 1000);
    return text.substr(0, text.find_last_not_of('0') + 1);
}

// A DateTime's clock (its kind aside) as a date and a time of day.
std::int64_t clock_ticks(const Value& v) { return kxs::gen::as_int(v) & ~kTicksOfKind; }
std::string date_text(std::int64_t ticks) {
    const Date d = date_of(ticks / kTicksPerDay);
    return printed("%04d-%02d-%02d", d.year, d.month, d.day);
}

// A float32 as the shortest text that reads back as it, laid out as
// ECMAScript writes numbers (the DOM's best representation of a number).
std::string number_text(float number) {
    if (number == 0) return "0";
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific);
    std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));
    std::string text;
    if (scientific.front() == '-') {
        text = "-";
        scientific.remove_prefix(1);
    }
    const auto e = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, e))
        if (c != '.') digits += c;
    const int k = static_cast<int>(digits.size());
    const int n = std::stoi(std::string(scientific.substr(e + 1))) + 1;  // digits before the point
    if (k <= n && n <= 21) return text + digits + std::string(static_cast<std::size_t>(n - k), '0');
    if (0 < n && n <= 21) return text + digits.substr(0, n) + "." + digits.substr(n);
    if (-6 < n && n <= 0) return text + "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
    text += digits.substr(0, 1);
    if (k > 1) text += "." + digits.substr(1);
    return text + (n > 0 ? "e+" : "e-") + std::to_string(std::abs(n - 1));
}

// Reads the DOM's texts of dates, times and numbers from the front.
class TextReader {
public:
    explicit TextReader(std::string text) : text_(std::move(text)) {}

    bool done() const { return at_ == text_.size(); }
    bool literal(char c) {
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    // Exactly `count` digits, at most `most` in value.
    bool digits(std::size_t count, int most, int& out) {
        if (text_.size() - at_ < count) return false;
        out = 0;
        for (std::size_t k = 0; k < count; ++k, ++at_) {
            if (text_[at_] < '0' || text_[at_] > '9') return false;
            out = out * 10 + (text_[at_] - '0');
        }
        return out <= most;
    }
    std::size_t digit_run() {
        const std::size_t from = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
        return at_ - from;
    }
    // "yyyy-mm" of the years 1 to 9999, with "-dd" when `day`.
    bool date(Date& out, bool day) {
        out.day = 1;
        if (!digits(4, 9999, out.year) || out.year < 1 || !literal('-') || !digits(2, 12, out.month) ||
            out.month < 1)
            return false;
        return !day || (literal('-') && digits(2, days_in_month(out.year, out.month), out.day) && out.day >= 1);
    }
    // "hh:mm", then ":ss", then "." and one to three digits, in ticks.
    bool time(std::int64_t& ticks) {
        int hours = 0, minutes = 0, seconds = 0, ms = 0;
        if (!digits(2, 23, hours) || !literal(':') || !digits(2, 59, minutes)) return false;
        if (literal(':')) {
            if (!digits(2, 59, seconds)) return false;
            if (literal('.')) {
                const std::size_t from = at_, count = digit_run();
                if (count < 1 || count > 3) return false;
                at_ = from;
                digits(count, 999, ms);
                for (std::size_t k = count; k < 3; ++k) ms *= 10;
            }
        }
        ticks = ((hours * 60 + minutes) * 60000 + seconds * 1000 + ms) * kTicksPerMillisecond;
        return true;
    }
    // The DOM's floating-point number: "-"?, digits and a fraction, then an
    // exponent.
    bool number(double& out) {
        const std::size_t from = at_;
        literal('-');
        const std::size_t whole = digit_run();
        if (literal('.') && digit_run() == 0) return false;
        if (whole == 0 && at_ == from + (text_[from] == '-')) return false;
        if (literal('e') || literal('E')) {
            if (!literal('+')) literal('-');
            if (digit_run() == 0) return false;
        }
        const auto read = std::from_chars(text_.data() + from, text_.data() + at_, out);
        return read.ec == std::errc();
    }

private:
    std::string text_;
    std::size_t at_ = 0;
};

bool is_checkedness(std::string_view kind) { return kind == "CheckboxValue" || kind == "RadioValue"; }

// The value text a typed setter of the given kind ("DateValue") writes.
Value typed_text(std::string_view kind, const Value& v) {
    if (kind == "EmailValue" || kind == "PasswordValue" || kind == "WeekValue") return v;
    if (kind == "UrlValue")
        return v.kind == Value::Kind::kObject ? v.object->as_generic()->read("Href").value() : Value::null();
    std::string text;
    if (kind == "DateValue") {
        text = date_text(clock_ticks(v));
    } else if (kind == "MonthValue") {
        text = date_text(clock_ticks(v)).substr(0, 7);
    } else if (kind == "DateTimeLocalValue") {
        text = date_text(clock_ticks(v)) + "T" + time_text(clock_ticks(v) % kTicksPerDay);
    } else if (kind == "TimeValue") {
        // A time of day: a span beyond a day, or before it, wraps round.
        text = time_text((kxs::gen::as_int(v) % kTicksPerDay + kTicksPerDay) % kTicksPerDay);
    } else if (kind == "NumberValue") {
        const auto number = static_cast<float>(kxs::gen::as_float(v));
        if (!std::isfinite(number))
            kxs::throw_dotnet("System.ArgumentException", u"The value is not a finite number. (Parameter 'value')");
        text = number_text(number);
    } else if (kind == "ColorValue") {
        std::uint32_t argb = 0;
        if (v.kind == Value::Kind::kRecord && v.record.size() >= sizeof argb)
            std::memcpy(&argb, v.record.data(), sizeof argb);
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%06x", argb & 0xFFFFFF);
        text = hex;
    }
    return Value::string(kxs::utf8_to_u16(text));
}

// What a typed getter of the given kind reads from the value text; nothing
// for the declared result's default.
std::optional<Value> typed_value(std::string_view kind, const Value& value) {
    if (kind == "EmailValue" || kind == "PasswordValue" || kind == "WeekValue") return value;
    const std::u16string text = value.kind == Value::Kind::kString ? value.s : u"";
    if (kind == "UrlValue") {
        if (text.empty()) return Value::null();
        try {
            return Value::of(kxs::gen::make_object(kUrl, {Value::string(text)}));
        } catch (const kxs::DotNetException&) {
            return Value::null();  // not a URL
        }
    }
    TextReader reader(kxs::u16_to_utf8(text));
    Date date{};
    std::int64_t time = 0;
    if (kind == "DateValue" || kind == "MonthValue") {
        if (!reader.date(date, kind == "DateValue") || !reader.done()) return {};
        return Value::integer(days_of(date) * kTicksPerDay);
    }
    if (kind == "DateTimeLocalValue") {
        if (!reader.date(date, true) || !(reader.literal('T') || reader.literal(' ')) || !reader.time(time) ||
            !reader.done())
            return {};
        return Value::integer(days_of(date) * kTicksPerDay + time);
    }
    if (kind == "TimeValue") {
        if (!reader.time(time) || !reader.done()) return {};
        return Value::integer(time);
    }
    if (kind == "NumberValue") {
        double number = 0;
        // A text beyond the double range is no number; one beyond the float
        // range reads as an infinity.
        if (text.empty() || !reader.number(number) || !reader.done()) return Value::real(std::nan(""));
        return Value::real(kxs::generic::single_of(number));
    }
    if (kind == "ColorValue") {
        std::uint32_t rgb = 0;  // a value that is not "#rrggbb" is black
        if (text.size() == 7 && text[0] == u'#' &&
            std::all_of(text.begin() + 1, text.end(), [](char16_t c) { return c < 0x80 && std::isxdigit(c); }))
            rgb = static_cast<std::uint32_t>(std::stoul(kxs::u16_to_utf8(text.substr(1)), nullptr, 16));
        const std::uint64_t argb = 0xFF000000u | rgb;
        return Value::of_record(&argb);
    }
    return {};
}

// The control classes by tag, with their FormElementType value.
struct ControlKind {
    const char16_t* tag;
    const char* name;
    std::int64_t element_type;
};
constexpr ControlKind kControls[] = {
    {u"input", "InputElement", 1},  {u"select", "SelectElement", 2}, {u"textarea", "TextAreaElement", 3},
    {u"option", "OptionElement", 4}, {u"button", "ButtonElement", 5}, {u"datalist", "DataListElement", 6}};

const ControlKind* kind_of(const TreeNode& n) {
    for (const ControlKind& k : kControls)
        if (n.dom_node_type() == kElementNode && n.dom_name() == k.tag) return &k;
    return nullptr;
}

Value control_of(const TreeNodePtr& node);

// The options of a select or a data list: its option children.
class Options : public GenericObject {
public:
    Options(std::string type, TreeNodePtr owner) : GenericObject(std::move(type)), owner_(std::move(owner)) {}

    std::vector<TreeNodePtr> options() const {
        std::vector<TreeNodePtr> out;
        for (const TreeNodePtr& c : owner_->dom_children())
            if (is(c, u"option")) out.push_back(c);
        return out;
    }
    std::optional<Value> read(const Property& p) override {
        if (p.name == "Count") return Value::integer(static_cast<std::int64_t>(options().size()));
        return {};
    }
    std::optional<int> item(std::uint64_t index, Value& out) override {
        const auto all = options();
        if (index >= all.size()) return 2;  // a negative index arrives as a huge one
        out = control_of(all[index]);
        return 0;
    }
    std::optional<std::vector<Value>> elements() override {
        std::vector<Value> out;
        for (const TreeNodePtr& o : options()) out.push_back(control_of(o));
        return out;
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override;

private:
    TreeNodePtr owner_;
};

// One control of a form: its element, and an input's checkedness and files.
class Control : public GenericObject {
public:
    Control(std::string type, TreeNodePtr node, const ControlKind& kind)
        : GenericObject(std::move(type)), node(std::move(node)), kind(kind) {}
    TreeNodePtr node;
    const ControlKind& kind;
    std::map<std::string, Value, std::less<>> checked;  // of a checkbox and of a radio button
    std::vector<std::u16string> files;

    bool tag(const char16_t* name) const { return node->dom_name() == name; }

    std::vector<TreeNodePtr> options() const {
        std::vector<TreeNodePtr> out;
        for (const TreeNodePtr& c : node->dom_children())
            if (is(c, u"option")) out.push_back(c);
        return out;
    }

    Value value() const {
        if (tag(u"textarea")) return Value::string(descendant_text(*node));
        if (tag(u"option")) {
            auto v = node->dom_attribute(u"value");
            return Value::string(v ? *v : descendant_text(*node));
        }
        if (tag(u"select")) {
            for (const TreeNodePtr& o : options())
                if (o->dom_attribute(u"selected")) return control_of(o).object->as_generic()->read("Value").value();
            return Value::string(u"");
        }
        return attribute(*node, u"value");
    }

    std::optional<Value> read(const Property& p) override {
        if (p.name == "ElementType") return Value::integer(kind.element_type);
        if (p.name == "Name") return attribute(*node, u"name");
        if (p.name == "Id") return attribute(*node, u"id");
        if (p.name == "Value") return value();
        if (p.name == "HtmlElement") return node->dom_value();
        if (p.name == "Type") {
            if (tag(u"input")) return Value::integer(input_type(*node));
            if (tag(u"button")) {
                const auto type = node->dom_attribute(u"type");
                return Value::integer(type == u"reset" ? 2 : type == u"button" ? 3 : 1);
            }
            if (tag(u"select"))
                return Value::string(node->dom_attribute(u"multiple") ? u"select-multiple" : u"select-one");
            return Value::string(node->dom_name());
        }
        if (p.name == "Options") return Value::of(std::make_shared<Options>(kOptionCollection, node));
        if (p.name == "Multiple" || p.name == "Disabled" || p.name == "Selected") {
            const std::string name(p.name);
            std::u16string attr(name.begin(), name.end());
            attr[0] = static_cast<char16_t>(attr[0] - u'A' + u'a');
            return Value::boolean(node->dom_attribute(attr).has_value());
        }
        if (p.name == "Label") {
            auto v = node->dom_attribute(u"label");
            return Value::string(v ? *v : descendant_text(*node));
        }
        if (p.name == "Text") return Value::string(descendant_text(*node));
        if (p.name == "SelectedOptions") {
            auto values = kxs::generic::new_collection(kStringTag, "list");
            for (const TreeNodePtr& o : options())
                if (o->dom_attribute(u"selected"))
                    values->items.push_back(kxs::generic::item_of(control_of(o).object->as_generic()->read("Value").value()));
            return Value::of(std::move(values));
        }
        if (p.name == "List") {
            const auto id = node->dom_attribute(u"list");
            TreeNodePtr document = node->dom_document();
            if (id && document)
                for (const TreeNodePtr& d : descendants(*document, {u"datalist"}))
                    if (d->dom_attribute(u"id") == id) return control_of(d);
            return Value::null();
        }
        return {};
    }

    bool write(const Property& p, const Value& v) override {
        if (p.name == "Name") set_attribute(*node, u"name", v);
        else if (p.name == "Id") set_attribute(*node, u"id", v);
        else if (p.name == "Value" && tag(u"textarea")) set_text(*node, v.kind == Value::Kind::kString ? v.s : u"");
        else if (p.name == "Value" && tag(u"select")) {
            for (const TreeNodePtr& o : options())
                set_flag(*o, u"selected", v.kind == Value::Kind::kString &&
                                              control_of(o).object->as_generic()->read("Value")->s == v.s);
        } else if (p.name == "Value") set_attribute(*node, u"value", v);
        else if (p.name == "Type" && tag(u"input")) {
            const auto index = kxs::gen::as_int(v);
            if (index < 1 || index > static_cast<std::int64_t>(input_types().size()))
                kxs::throw_dotnet("System.ArgumentOutOfRangeException", u"Unknown input type.");
            node->dom_set_attribute(u"type", input_types()[static_cast<std::size_t>(index - 1)]);
        } else if (p.name == "Type") {
            static const char16_t* kButtons[] = {u"submit", u"reset", u"button"};
            const auto index = kxs::gen::as_int(v);
            if (index < 1 || index > 3) kxs::throw_dotnet("System.ArgumentOutOfRangeException", u"Unknown button type.");
            node->dom_set_attribute(u"type", kButtons[index - 1]);
        } else if (p.name == "Multiple") set_flag(*node, u"multiple", kxs::gen::as_bool(v));
        else if (p.name == "Disabled") set_flag(*node, u"disabled", kxs::gen::as_bool(v));
        else if (p.name == "Selected") set_flag(*node, u"selected", kxs::gen::as_bool(v));
        else if (p.name == "Label") set_attribute(*node, u"label", v);
        else if (p.name == "Text") set_text(*node, v.kind == Value::Kind::kString ? v.s : u"");
        else return false;
        return true;
    }

    // Selects the options of the given indexes or values, and no other.
    void select(const Value& chosen, bool by_index) {
        auto list = std::dynamic_pointer_cast<kxs::generic::Collection>(chosen.object);
        if (!list) kxs::throw_argument_null(by_index ? u"indexes" : u"values");
        const auto all = options();
        for (std::size_t k = 0; k < all.size(); ++k) {
            bool on = false;
            for (const auto& item : list->items)
                on = on || (by_index ? item.number == static_cast<double>(k)
                                     : item.text == control_of(all[k]).object->as_generic()->read("Value")->s);
            set_flag(*all[k], u"selected", on);
        }
    }

    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_SelectItems" || entry == "call_001_SelectItems") {
            select(arg(args, 0), entry == "call_000_SelectItems");
            return Value::null();
        }
        // call_000_Set<Kind>Value / call_000_Get<Kind>Value: the value's
        // text, but for the checkedness of a checkbox or a radio button,
        // which is kept apart from the value.
        constexpr std::string_view kSet = "call_000_Set", kGet = "call_000_Get";
        if (entry == "call_000_AddFile") {
            if (arg(args, 0).kind != Value::Kind::kString) kxs::throw_argument_null(u"uri");
            files.push_back(arg(args, 0).s);
            node->dom_set_attribute(u"value", arg(args, 0).s);
            return Value::null();
        }
        if (entry.substr(0, kSet.size()) == kSet) {
            const std::string_view kind = entry.substr(kSet.size());
            if (is_checkedness(kind))
                checked[std::string(kind)] = arg(args, 0);
            else
                set_attribute(*node, u"value", typed_text(kind, arg(args, 0)));
            return Value::null();
        }
        if (entry.substr(0, kGet.size()) == kGet) {
            const std::string_view kind = entry.substr(kGet.size());
            if (!is_checkedness(kind)) return typed_value(kind, attribute(*node, u"value"));
            auto it = checked.find(kind);
            if (it != checked.end()) return it->second;
            return {};  // never set: the declared result's default
        }
        return {};
    }
};

// The control object of an element: the one alive, else a new one. A
// control holds its element, so a live entry's key is never reused.
Value control_of(const TreeNodePtr& node) {
    static std::map<const TreeNode*, std::weak_ptr<Control>> controls;
    std::shared_ptr<Control> control = controls[node.get()].lock();
    if (!control) {
        for (auto it = controls.begin(); it != controls.end();)
            it = it->second.expired() ? controls.erase(it) : std::next(it);
        const ControlKind* kind = kind_of(*node);
        control = std::make_shared<Control>(std::string(kForms) + kind->name, node, *kind);
        controls[node.get()] = control;
    }
    return Value::of(control);
}

std::optional<Value> Options::invoke(std::string_view entry, Args args) {
    if (entry == "call_000_Add") {
        TreeNodePtr option = owner_->dom_insert_element(u"option", owner_->dom_children().size());
        return control_of(option);
    }
    if (entry == "call_000_Remove") {
        auto* control = arg(args, 0).kind == Value::Kind::kObject
                            ? dynamic_cast<Control*>(arg(args, 0).object.get())
                            : nullptr;
        if (control == nullptr) kxs::throw_argument_null(u"option");
        const auto children = owner_->dom_children();
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i] == control->node) {
                owner_->dom_remove_child(i);
                return Value::null();
            }
        kxs::throw_dotnet("System.ArgumentException", u"The option is not in this collection.");
    }
    return {};
}

// The controls of a form, in tree order.
std::vector<TreeNodePtr> controls(const TreeNode& form) {
    return descendants(form, {u"input", u"select", u"textarea", u"button", u"datalist"});
}

// A method's name in upper case, as a request line has it.
std::u16string method_name(const Value& method) {
    std::u16string name = u"GET";
    if (method.kind == Value::Kind::kObject)
        if (auto text = method.object->to_string()) name = *text;
    for (char16_t& c : name)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return name;
}

// What a form's method and action read as, and what they are set to: the
// form's attributes (an HttpMethod kept as its name).
std::optional<Value> read_form(TreeNode& form, const Property& p) {
    if (p.name == "Method") {
        const auto name = form.dom_attribute(u"method");
        return Value::of(kxs::gen::make_object(kHttpMethod, {Value::string(name ? *name : u"GET")}));
    }
    if (p.name == "Action") return attribute(form, u"action");
    return {};
}

bool write_form(TreeNode& form, const Property& p, const Value& v) {
    if (p.name == "Method") {
        if (v.kind == Value::Kind::kNull) form.dom_remove_attribute(u"method");
        else form.dom_set_attribute(u"method", method_name(v));
        return true;
    }
    if (p.name == "Action") {
        set_attribute(form, u"action", v);
        return true;
    }
    return false;
}

class Editor : public GenericObject {
public:
    Editor(std::string type, TreeNodePtr form) : GenericObject(std::move(type)), form(std::move(form)) {}
    TreeNodePtr form;
    std::vector<std::shared_ptr<kxs::Object>> handed_out;  // the controls it gave, kept with their values

    Value keep(Value control) {
        if (std::find(handed_out.begin(), handed_out.end(), control.object) == handed_out.end())
            handed_out.push_back(control.object);
        return control;
    }

    std::optional<Value> read(const Property& p) override {
        if (p.name == "Form") return form->dom_value();
        if (p.name == "Count") return Value::integer(static_cast<std::int64_t>(controls(*form).size()));
        return read_form(*form, p);
    }
    bool write(const Property& p, const Value& v) override { return write_form(*form, p, v); }
    std::optional<int> item(std::uint64_t index, Value& out) override {
        const auto all = controls(*form);
        if (index >= all.size()) return 2;
        out = keep(control_of(all[index]));
        return 0;
    }
    std::optional<std::vector<Value>> elements() override {
        std::vector<Value> out;
        for (const TreeNodePtr& c : controls(*form)) out.push_back(keep(control_of(c)));
        return out;
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry != "call_000_AddInput" && entry != "call_001_AddInput") return {};
        TreeNodePtr input = form->dom_insert_element(u"input", form->dom_children().size());
        set_attribute(*input, u"name", arg(args, 0));
        Value control = keep(control_of(input));
        if (args.size() > 1) {
            Property type{"Type", {}, nullptr};
            control.object->as_generic()->write(type, arg(args, 1));
        }
        return control;
    }
};

// The form a constructor or factory names: (form), (document, index) or
// (document, id).
TreeNodePtr form_named(Args args, std::size_t first) {
    if (args.size() == first + 1) {
        TreeNodePtr form = kxs::dom::tree_node_arg(args, first);
        if (!form) kxs::throw_argument_null(u"form");
        if (!is(form, u"form")) kxs::throw_dotnet("System.ArgumentException", u"The element is not a form.");
        return form;
    }
    TreeNodePtr document = kxs::dom::tree_node_arg(args, first);
    if (!document) kxs::throw_argument_null(u"document");
    const auto forms = descendants(*document, {u"form"});
    const Value& key = arg(args, first + 1);
    if (key.kind == Value::Kind::kString) {
        for (const TreeNodePtr& f : forms)
            if (f->dom_attribute(u"id") == key.s) return f;
        kxs::throw_dotnet("System.ArgumentException", u"The document has no form with the id '" + key.s + u"'.");
    }
    if (key.kind == Value::Kind::kNull) kxs::throw_argument_null(u"id");
    const std::int64_t index = kxs::gen::as_int(key);
    if (index < 0 || index >= static_cast<std::int64_t>(forms.size()))
        kxs::throw_dotnet("System.ArgumentOutOfRangeException",
                          u"Index was out of range. (Parameter 'index')");
    return forms[static_cast<std::size_t>(index)];
}

std::optional<Value> create(const ObjectRef&, Args args) {
    return Value::of(std::make_shared<Editor>(kFormEditor, form_named(args, 0)));
}

std::optional<Value> create_new(const ObjectRef&, Args args) {
    TreeNodePtr document = kxs::dom::tree_node_arg(args, 0);
    if (!document) kxs::throw_argument_null(u"document");
    auto bodies = descendants(*document, {u"body"});
    TreeNodePtr parent = bodies.empty() ? document : bodies.front();
    TreeNodePtr form = parent->dom_insert_element(u"form", parent->dom_children().size());
    return Value::of(std::make_shared<Editor>(kFormEditor, form));
}

class Submitter : public GenericObject {
public:
    Submitter(std::string type, TreeNodePtr form) : GenericObject(std::move(type)), form(std::move(form)) {}
    TreeNodePtr form;

    std::optional<Value> read(const Property& p) override { return read_form(*form, p); }
    bool write(const Property& p, const Value& v) override { return write_form(*form, p, v); }
    std::optional<Value> invoke(std::string_view entry, Args args) override;
};

ObjectRef new_submitter(const std::string& type, Args args) {
    if (args.empty()) return std::make_shared<GenericObject>(type);  // made without a constructor
    if (args.size() == 1 && args[0].kind == Value::Kind::kObject)
        if (auto* editor = dynamic_cast<Editor*>(args[0].object.get()))
            return std::make_shared<Submitter>(type, editor->form);
    return std::make_shared<Submitter>(type, form_named(args, 0));
}

// The text of what a submission sent.
std::u16string sent(TreeNode& form, const std::u16string& action, Args args) {
    std::u16string text = method_name(*read_form(form, Property{"Method", {}, nullptr})) + u" " + action + u"\n";
    for (const TreeNodePtr& c : controls(form)) {
        const auto name = c->dom_attribute(u"name");
        if (!name) continue;
        Value value = control_of(c).object->as_generic()->read("Value").value();
        text += *name + u"=" + (value.kind == Value::Kind::kString ? value.s : u"") + u"\n";
    }
    if (!args.empty()) text += u"timeout=" + kxs::utf8_to_u16(std::to_string(kxs::gen::as_int(arg(args, 0)))) + u"\n";
    return text;
}

class Submission : public GenericObject {
public:
    Submission(std::string type, std::u16string action, Value response)
        : GenericObject(std::move(type)), action(std::move(action)), response(std::move(response)) {}
    std::u16string action;
    Value response;

    std::optional<Value> read(const Property& p) override {
        if (p.name == "ResponseMessage") return response;
        if (p.name == "Content") return response.object->as_generic()->properties["Content"];
        if (p.name == "IsSuccess") return Value::boolean(true);
        return {};
    }
    std::optional<Value> invoke(std::string_view entry, Args) override {
        if (entry != "call_000_LoadDocument") return {};
        return Value::of(kxs::gen::make_object(
            kHtmlDocument, {Value::string(u"<html><body><p>Thank you</p></body></html>"), Value::string(action)}));
    }
};

std::optional<Value> Submitter::invoke(std::string_view entry, Args args) {
    if (entry != "call_000_Submit" && entry != "call_001_Submit") return {};
    if (!args.empty() && kxs::gen::as_int(arg(args, 0)) < 0)
        kxs::throw_dotnet("System.ArgumentOutOfRangeException", u"The timeout is negative. (Parameter 'timeout')");
    const auto action = form->dom_attribute(u"action");
    if (!action || action->empty())
        kxs::throw_dotnet("System.InvalidOperationException", u"The form has no action to submit to.");
    auto content = kxs::gen::make_object(kStringContent, {Value::string(sent(*form, *action, args))});
    auto response = kxs::gen::make_object(kResponse, {});
    response->properties["Content"] = Value::of(content);
    response->properties["IsSuccess"] = Value::boolean(true);
    response->properties["ResponseUri"] = Value::of(kxs::gen::make_object(kUrl, {Value::string(*action)}));
    return Value::of(std::make_shared<Submission>(kSubmissionResult, *action, Value::of(response)));
}

ObjectRef new_data_list(const std::string& type, Args args) {
    if (args.empty()) return std::make_shared<GenericObject>(type);
    TreeNodePtr element = kxs::dom::tree_node_arg(args, 0);
    if (!element) kxs::throw_argument_null(u"element");
    if (!is(element, u"datalist")) kxs::throw_dotnet("System.ArgumentException", u"The element is not a data list.");
    return std::dynamic_pointer_cast<GenericObject>(control_of(element).object);
}

const bool kRegistered = (kxs::gen::behaviour(kFormEditor)
                              .method("call_000_Create", &create)
                              .method("call_001_Create", &create)
                              .method("call_002_Create", &create)
                              .method("call_000_CreateNew", &create_new),
                          kxs::gen::behaviour(kFormSubmitter).factory(&new_submitter),
                          kxs::gen::behaviour(kDataListElement).factory(&new_data_list), true);

}  // namespace
