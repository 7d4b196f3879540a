// The stand-in library of accessibility validation and diagnostics.
//
// A small rule tree with codes: four principles ("1" to "4"), a guideline
// under each ("1.1", "2.4", "3.3", "4.1") and six criteria with levels
// ("1.1.1" A, "2.4.2" A, "2.4.4" A, "2.4.6" AA, "3.3.2" A, "4.1.2" A), each
// criterion with its techniques and failures (plain rules, "H37", "F65",
// ...). The tree is made once and lives for the process.
//
// A builder is a value: each of its steps returns a new builder; its text
// (its repr) names its levels, technologies, failures, general and tags.
// A validator checks the criteria under the rules it was made from, those
// of the builder's levels (a validator without a builder takes every
// level): 1.1.1 fails for each image without an alt attribute (the image
// is the error's target), 2.4.2 for a document without a title; the others
// pass, 2.4.4 with a warning for each link without text. Its result says
// per criterion what its techniques found, and save_to_string writes it as
// text, one line per criterion and one per error or warning.
//
// A diagnostics builder chains: each step gives a new builder whose text
// lists the steps so far.
#include <algorithm>
#include <memory>
#include <string>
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
using kxs::gen::arg;
using kxs::gen::Args;
using kxs::gen::GenericObject;
using kxs::gen::Property;
using kxs::gen::Value;
using ObjectRef = std::shared_ptr<GenericObject>;

constexpr char kNs[] = "Korvex.Html.Accessibility.";
constexpr char kRules[] = "Korvex.Html.Accessibility.AccessibilityRules";
constexpr char kWebAccessibility[] = "Korvex.Html.Accessibility.WebAccessibility";
constexpr char kBuilder[] = "Korvex.Html.Accessibility.ValidationBuilder";
constexpr char kValidator[] = "Korvex.Html.Accessibility.AccessibilityValidator";
constexpr char kTechniqueResult[] = "Korvex.Html.Accessibility.ITechniqueResult";
constexpr char kError[] = "Korvex.Html.Accessibility.IError";
constexpr char kTarget[] = "Korvex.Html.Accessibility.Target";
constexpr char kRuleResult[] = "Korvex.Html.Accessibility.Results.RuleValidationResult";
constexpr char kResult[] = "Korvex.Html.Accessibility.Results.ValidationResult";
constexpr char kDiagnostics[] = "Korvex.Html.Diagnostics.IDiagnosticsBuilder";
// Element tags of the generic collections.
constexpr char kRuleTag[] = "EC3DD4EF";
constexpr char kPrincipleTag[] = "0D6CEE82";
constexpr char kGuidelineTag[] = "5FE8E095";
constexpr char kCriterionTag[] = "504CA92B";
constexpr char kTechniqueTag[] = "1FA91E65";
constexpr char kRuleResultTag[] = "83C00AA0";
constexpr std::uint16_t kElementNode = 1;

// ---- the rule tree ---------------------------------------------------------

class RuleObject : public GenericObject {
public:
    RuleObject(const char* kind, std::u16string code, std::u16string description, std::u16string level = u"")
        : GenericObject(std::string(kNs) + kind), code(std::move(code)), description(std::move(description)),
          level(std::move(level)) {}
    std::u16string code, description, level;
    std::vector<std::shared_ptr<RuleObject>> children, sufficient, advisory, failures;

    std::optional<std::u16string> to_string() const override { return code; }

    std::optional<Value> read(const Property& p) override {
        if (p.name == "Code") return Value::string(code);
        if (p.name == "Description") return Value::string(description);
        if (p.name == "Level") return Value::string(level);
        if (p.name == "SufficientTechniques") return list(sufficient, kRuleTag, "list");
        if (p.name == "AdvisoryTechniques") return list(advisory, kRuleTag, "list");
        if (p.name == "Failures") return list(failures, kRuleTag, "list");
        return {};
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_GetGuideline" || entry == "call_000_GetCriterion") return child(args);
        if (entry == "call_000_GetGuidelines") return list(children, kGuidelineTag, "array");
        if (entry == "call_000_GetCriterions") return list(children, kCriterionTag, "array");
        return {};
    }

    static Value list(const std::vector<std::shared_ptr<RuleObject>>& rules, const char* tag, const char* what) {
        auto out = kxs::generic::new_collection(tag, what);
        for (const auto& r : rules) out->items.push_back(kxs::generic::item_of(Value::of(r)));
        return Value::of(std::move(out));
    }

private:
    Value child(Args args) const {
        if (arg(args, 0).kind != Value::Kind::kString) kxs::throw_argument_null(u"code");
        for (const auto& c : children)
            if (c->code == arg(args, 0).s) return Value::of(c);
        return Value::null();
    }
};
using RulePtr = std::shared_ptr<RuleObject>;

struct Tree {
    std::vector<RulePtr> principles;
    std::vector<RulePtr> all;  // every rule, techniques included, in tree order
};

const Tree& tree() {
    static const Tree made = [] {
        Tree t;
        auto technique = [&t](const char16_t* code, const char16_t* description) {
            auto r = std::make_shared<RuleObject>("Rule", code, description);
            t.all.push_back(r);
            return r;
        };
        struct CriterionRow {
            const char16_t *code, *description, *level, *sufficient, *advisory, *failure;
        };
        struct GuidelineRow {
            const char16_t *principle, *principle_text, *code, *description;
            std::vector<CriterionRow> criteria;
        };
        const std::vector<GuidelineRow> rows = {
            {u"1", u"Perceivable", u"1.1", u"Text Alternatives",
             {{u"1.1.1", u"Non-text Content", u"A", u"H37", u"H67", u"F65"}}},
            {u"2", u"Operable", u"2.4", u"Navigable",
             {{u"2.4.2", u"Page Titled", u"A", u"H25", u"G88", u"F25"},
              {u"2.4.4", u"Link Purpose (In Context)", u"A", u"H30", u"H33", u"F89"},
              {u"2.4.6", u"Headings and Labels", u"AA", u"G130", u"G131", u"F86"}}},
            {u"3", u"Understandable", u"3.3", u"Input Assistance",
             {{u"3.3.2", u"Labels or Instructions", u"A", u"H44", u"H71", u"F82"}}},
            {u"4", u"Robust", u"4.1", u"Compatible",
             {{u"4.1.2", u"Name, Role, Value", u"A", u"H91", u"H64", u"F68"}}},
        };
        for (const GuidelineRow& g : rows) {
            auto principle = std::make_shared<RuleObject>("Principle", g.principle, g.principle_text);
            auto guideline = std::make_shared<RuleObject>("Guideline", g.code, g.description);
            t.principles.push_back(principle);
            t.all.push_back(principle);
            t.all.push_back(guideline);
            principle->children.push_back(guideline);
            for (const CriterionRow& c : g.criteria) {
                auto criterion = std::make_shared<RuleObject>("Criterion", c.code, c.description, c.level);
                t.all.push_back(criterion);
                guideline->children.push_back(criterion);
                criterion->sufficient.push_back(technique(c.sufficient, u"sufficient technique"));
                criterion->advisory.push_back(technique(c.advisory, u"advisory technique"));
                criterion->failures.push_back(technique(c.failure, u"failure"));
            }
        }
        return t;
    }();
    return made;
}

RulePtr find_rule(const std::u16string& code) {
    for (const RulePtr& r : tree().all)
        if (r->code == code) return r;
    return nullptr;
}

// The criteria under a rule (itself for a criterion, none for a technique).
void criteria_of(const RulePtr& rule, std::vector<RulePtr>& out) {
    if (rule->type_name() == std::string(kNs) + "Criterion") {
        if (std::find(out.begin(), out.end(), rule) == out.end()) out.push_back(rule);
        return;
    }
    for (const RulePtr& c : rule->children) criteria_of(c, out);
}

class AccessibilityRules : public GenericObject {
public:
    using GenericObject::GenericObject;
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_GetPrinciple") {
            if (arg(args, 0).kind != Value::Kind::kString) kxs::throw_argument_null(u"code");
            for (const RulePtr& p : tree().principles)
                if (p->code == arg(args, 0).s) return Value::of(p);
            return Value::null();
        }
        if (entry == "call_000_GetPrinciples") return RuleObject::list(tree().principles, kPrincipleTag, "list");
        if (entry == "call_000_GetRules") {
            // No codes: every rule; else the rules of the codes, unknown ones left out.
            if (arg(args, 0).kind == Value::Kind::kNull) return RuleObject::list(tree().all, kRuleTag, "list");
            auto codes = std::dynamic_pointer_cast<kxs::generic::Collection>(arg(args, 0).object);
            std::vector<RulePtr> found;
            if (codes)
                for (const auto& item : codes->items)
                    if (auto r = find_rule(item.text)) found.push_back(r);
            return RuleObject::list(found, kRuleTag, "list");
        }
        return {};
    }
};

// ---- builders ----------------------------------------------------------------

class Builder : public GenericObject {
public:
    Builder() : GenericObject(kBuilder) {}
    std::vector<std::u16string> levels, technologies, tags;
    bool failures = false, general = false;

    std::optional<std::u16string> to_string() const override {
        auto join = [](const std::vector<std::u16string>& items) {
            std::u16string out;
            for (const auto& i : items) out += (out.empty() ? u"" : u",") + i;
            return out.empty() ? std::u16string(u"-") : out;
        };
        return u"levels=" + join(levels) + u" technologies=" + join(technologies) + u" failures=" +
               (failures ? u"yes" : u"no") + u" general=" + (general ? u"yes" : u"no") + u" tags=" + join(tags);
    }

    std::optional<Value> invoke(std::string_view entry, Args args) override {
        auto next = std::make_shared<Builder>(*this);
        if (entry == "call_000_AllLevels") next->levels = {u"A", u"AA", u"AAA"};
        else if (entry == "call_000_UseLowestLevel") next->levels = {u"A"};
        else if (entry == "call_000_UseMiddleLevel") next->levels = {u"A", u"AA"};
        else if (entry == "call_000_UseHighestLevel") next->levels = {u"A", u"AA", u"AAA"};
        else if (entry == "call_000_AllTechnologies") next->technologies = {u"HTML", u"CSS", u"Script"};
        else if (entry == "call_000_UseHTML") next->add_technology(u"HTML");
        else if (entry == "call_000_UseCSS") next->add_technology(u"CSS");
        else if (entry == "call_000_UseScript") next->add_technology(u"Script");
        else if (entry == "call_000_UseFailures") next->failures = true;
        else if (entry == "call_000_UseGeneral") next->general = true;
        else if (entry == "call_000_SetHTMLTags") {
            next->tags.clear();
            if (auto tags = std::dynamic_pointer_cast<kxs::generic::Collection>(arg(args, 0).object))
                for (const auto& item : tags->items) next->tags.push_back(item.text);
        } else
            return {};
        return Value::of(next);
    }

private:
    void add_technology(const char16_t* name) {
        if (std::find(technologies.begin(), technologies.end(), name) == technologies.end())
            technologies.push_back(name);
    }
};

Value preset(std::vector<std::u16string> levels, std::vector<std::u16string> technologies, bool failures,
             bool general) {
    auto b = std::make_shared<Builder>();
    b->levels = std::move(levels);
    b->technologies = std::move(technologies);
    b->failures = failures;
    b->general = general;
    return Value::of(b);
}

// ---- results -------------------------------------------------------------------

ObjectRef object(const char* type) { return std::make_shared<GenericObject>(type); }

// A technique's result, with its error when it found one.
Value technique_result(const RulePtr& technique, bool success, const std::u16string& message, Value item,
                       bool warning) {
    auto result = object(kTechniqueResult);
    result->properties["Rule"] = Value::of(technique);
    result->properties["Success"] = Value::boolean(success);
    if (success) {
        result->properties["Error"] = Value::null();
        return Value::of(result);
    }
    auto target = object(kTarget);
    target->properties["Item"] = std::move(item);
    target->properties["TargetType"] = Value::integer(0);
    auto error = object(kError);
    error->properties["ErrorMessage"] = Value::string(message);
    error->properties["ErrorTypeName"] = Value::string(warning ? u"Warning" : u"Error");
    error->properties["ErrorType"] = Value::unsigned_integer(warning ? 2 : 1);
    error->properties["Success"] = Value::boolean(false);
    error->properties["Target"] = Value::of(target);
    result->properties["Error"] = Value::of(error);
    return Value::of(result);
}

class RuleResult : public GenericObject {
public:
    explicit RuleResult(RulePtr rule) : GenericObject(kRuleResult), rule(std::move(rule)) {}
    RulePtr rule;
    std::vector<Value> results, errors, warnings;

    std::optional<Value> read(const Property& p) override {
        if (p.name == "Success") return Value::boolean(errors.empty());
        if (p.name == "Rule") return Value::of(rule);
        if (p.name == "Results") return list(results);
        if (p.name == "Errors") return list(errors);
        if (p.name == "Warnings") return list(warnings);
        return {};
    }
    static Value list(const std::vector<Value>& items) {
        auto out = kxs::generic::new_collection(kTechniqueTag, "list");
        for (const Value& v : items) out->items.push_back(kxs::generic::item_of(v));
        return Value::of(std::move(out));
    }
    void found(const RulePtr& technique, const std::u16string& message, Value item, bool warning) {
        Value r = technique_result(technique, false, message, std::move(item), warning);
        results.push_back(r);
        (warning ? warnings : errors).push_back(r);
    }
};

class Result : public GenericObject {
public:
    Result() : GenericObject(kResult) {}
    std::vector<std::shared_ptr<RuleResult>> details;

    std::optional<Value> read(const Property& p) override {
        if (p.name == "Success")
            return Value::boolean(std::all_of(details.begin(), details.end(),
                                              [](const auto& d) { return d->errors.empty(); }));
        if (p.name == "Details") {
            auto out = kxs::generic::new_collection(kRuleResultTag, "list");
            for (const auto& d : details) out->items.push_back(kxs::generic::item_of(Value::of(d)));
            return Value::of(std::move(out));
        }
        return {};
    }
    std::optional<Value> invoke(std::string_view entry, Args) override {
        if (entry != "call_000_SaveToString") return {};
        const bool success = read(Property{"Success", {}, nullptr})->b;
        std::u16string text = success ? u"Validation passed\n" : u"Validation failed\n";
        for (const auto& d : details) {
            text += d->rule->code + u" " + d->rule->description + u": " +
                    (d->errors.empty() ? u"passed" : u"failed") + u"\n";
            auto lines = [&text](const std::vector<Value>& found, const char16_t* what) {
                for (const Value& v : found) {
                    auto* r = v.object->as_generic();
                    auto* error = r->properties["Error"].object->as_generic();
                    text += std::u16string(u"  ") + what + u" " +
                            static_cast<RuleObject*>(r->properties["Rule"].object.get())->code + u": " +
                            error->properties["ErrorMessage"].s + u"\n";
                }
            };
            lines(d->errors, u"error");
            lines(d->warnings, u"warning");
        }
        return Value::string(text);
    }
};

void elements_named(const TreeNode& n, const char16_t* name, std::vector<TreeNodePtr>& out) {
    for (const TreeNodePtr& c : n.dom_children()) {
        if (c->dom_node_type() == kElementNode && c->dom_name() == name) out.push_back(c);
        elements_named(*c, name, out);
    }
}

std::vector<TreeNodePtr> elements_named(const TreeNode& n, const char16_t* name) {
    std::vector<TreeNodePtr> out;
    elements_named(n, name, out);
    return out;
}

std::shared_ptr<RuleResult> check(const RulePtr& criterion, const TreeNode& document) {
    auto result = std::make_shared<RuleResult>(criterion);
    const RulePtr& technique = criterion->sufficient.front();
    if (criterion->code == u"1.1.1") {
        for (const TreeNodePtr& img : elements_named(document, u"img"))
            if (!img->dom_attribute(u"alt")) result->found(technique, u"The image has no alt attribute.", img->dom_value(), false);
    } else if (criterion->code == u"2.4.2") {
        auto titles = elements_named(document, u"title");
        if (titles.empty() || descendant_text(*titles.front()).empty())
            result->found(technique, u"The document has no title.", Value::null(), false);
    } else if (criterion->code == u"2.4.4") {
        for (const TreeNodePtr& a : elements_named(document, u"a"))
            if (descendant_text(*a).empty()) result->found(technique, u"The link has no text.", a->dom_value(), true);
    }
    if (result->results.empty()) result->results.push_back(technique_result(technique, true, u"", Value::null(), false));
    return result;
}

class Validator : public GenericObject {
public:
    Validator(std::vector<RulePtr> criteria, std::shared_ptr<Builder> builder)
        : GenericObject(kValidator), criteria(std::move(criteria)), builder(std::move(builder)) {}
    std::vector<RulePtr> criteria;
    std::shared_ptr<Builder> builder;

    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry != "call_000_Validate") return {};
        TreeNodePtr document = kxs::dom::tree_node_arg(args, 0);
        if (!document) kxs::throw_argument_null(u"document");
        auto result = std::make_shared<Result>();
        for (const RulePtr& c : criteria) {
            if (builder && std::find(builder->levels.begin(), builder->levels.end(), c->level) == builder->levels.end())
                continue;
            result->details.push_back(check(c, *document));
        }
        return Value::of(result);
    }
};

// An argument that must be one of this library's objects of class T:
// null is refused as the parameter, another object with `foreign`.
template <typename T>
std::shared_ptr<T> own_arg(Args args, std::size_t index, const char16_t* parameter, const char16_t* foreign) {
    const Value& v = arg(args, index);
    if (v.kind == Value::Kind::kNull) kxs::throw_argument_null(parameter);
    auto object = std::dynamic_pointer_cast<T>(v.object);
    if (!object) kxs::throw_dotnet("System.ArgumentException", foreign);
    return object;
}

RulePtr rule_arg(Args args, std::size_t index) {
    return own_arg<RuleObject>(args, index, u"rule", u"The rule is not one of this library's rules.");
}

std::shared_ptr<Builder> builder_arg(Args args, std::size_t index) {
    return own_arg<Builder>(args, index, u"builder", u"The builder is not one of this library's builders.");
}

std::vector<RulePtr> rules_arg(Args args, std::size_t index) {
    const Value& v = arg(args, index);
    if (v.kind == Value::Kind::kNull) kxs::throw_argument_null(u"rules");
    auto list = std::dynamic_pointer_cast<kxs::generic::Collection>(v.object);
    std::vector<RulePtr> out;
    if (list)
        for (const auto& item : list->items) {
            auto rule = std::dynamic_pointer_cast<RuleObject>(item.object);
            if (!rule) kxs::throw_argument_null(u"rules");
            out.push_back(rule);
        }
    return out;
}

Value validator(const std::vector<RulePtr>& rules, std::shared_ptr<Builder> builder) {
    std::vector<RulePtr> criteria;
    for (const RulePtr& r : rules) criteria_of(r, criteria);
    return Value::of(std::make_shared<Validator>(std::move(criteria), std::move(builder)));
}

class WebAccessibility : public GenericObject {
public:
    using GenericObject::GenericObject;
    std::optional<Value> read(const Property& p) override {
        if (p.name == "Rules") return Value::of(std::make_shared<AccessibilityRules>(kRules));
        return {};
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_CreateValidator") return validator({rule_arg(args, 0)}, nullptr);
        if (entry == "call_001_CreateValidator") return validator({rule_arg(args, 0)}, builder_arg(args, 1));
        if (entry == "call_002_CreateValidator") return validator(tree().principles, builder_arg(args, 0));
        if (entry == "call_003_CreateValidator") return validator(tree().principles, nullptr);
        if (entry == "call_004_CreateValidator") return validator(rules_arg(args, 0), nullptr);
        if (entry == "call_005_CreateValidator") return validator(rules_arg(args, 0), builder_arg(args, 1));
        return {};
    }
};

ObjectRef new_web_accessibility(const std::string& type, Args) { return std::make_shared<WebAccessibility>(type); }
ObjectRef new_rules(const std::string& type, Args) { return std::make_shared<AccessibilityRules>(type); }
ObjectRef new_builder(const std::string&, Args) { return std::make_shared<Builder>(); }

// ---- diagnostics --------------------------------------------------------------

class Diagnostics : public GenericObject {
public:
    explicit Diagnostics(std::u16string steps) : GenericObject(kDiagnostics), steps(std::move(steps)) {}
    std::u16string steps;
    std::optional<std::u16string> to_string() const override { return u"diagnostics:" + steps; }
    std::optional<Value> invoke(std::string_view entry, Args) override {
        if (entry == "call_000_AddMetrics") return Value::of(std::make_shared<Diagnostics>(steps + u" metrics"));
        if (entry == "call_000_AddTracing") return Value::of(std::make_shared<Diagnostics>(steps + u" tracing"));
        return {};
    }
};

ObjectRef new_diagnostics(const std::string&, Args) { return std::make_shared<Diagnostics>(u""); }

bool register_library() {
    using kxs::gen::behaviour;
    behaviour(kWebAccessibility).factory(&new_web_accessibility);
    behaviour(kRules).factory(&new_rules);
    behaviour(kBuilder)
        .factory(&new_builder)
        .constant("None", preset({}, {}, false, false))
        .constant("Default", preset({u"A", u"AA"}, {u"HTML", u"CSS"}, true, false))
        .constant("All", preset({u"A", u"AA", u"AAA"}, {u"HTML", u"CSS", u"Script"}, true, true));
    behaviour(kDiagnostics).factory(&new_diagnostics);
    return true;
}

const bool kRegistered = register_library();

}  // namespace
