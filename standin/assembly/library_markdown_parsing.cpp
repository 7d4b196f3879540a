// The stand-in library's parsing values and its Hugo front matter.
//
// Parsing instructions are values of an instruction (ParsingInstruction's
// bits), a tab reservation and a content indentation, equal when all three
// are; the constants are NONE (0), HANDLED (1), CONTINUE (2) and NEXT_LINE
// (4). A delimiter run is its source, span and state; its length is the
// span's and its text that stretch of the source.
//
// A YAML-based front matter the factory made reads the text node among its
// children as a tiny YAML document, once, on its first question: lines of
// "key: value" (a mapping of scalars), "key:" followed by more indented
// lines (a nested mapping, or a sequence when they start with "- "), and
// "- item" lines (a sequence). No flow styles, quotes or multi-line
// scalars. A mapping iterates and indexes its values, a sequence its items,
// a scalar nothing; a mapping's keys and values are sequences made for the
// read. find() follows a path of keys through mappings; a key not found, or
// a path through a scalar or a sequence, finds nothing (null).
// Iterating the front-matter node itself gives the nodes of its root's
// children. A short code counts and hands out its parameter nodes.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generic_collections.h"
#include "generic_model.h"
#include "kxs_runtime.h"
#include "library_markdown.h"

namespace {

namespace md = kxs::md;
using kxs::gen::arg;
using kxs::gen::Args;
using kxs::gen::GenericObject;
using kxs::gen::Property;
using kxs::gen::Value;

#define KXS_MD_PARSER KXS_MD_SYNTAX "Parser."
#define KXS_MD_EXTENSIONS KXS_MD_SYNTAX "Extensions."
constexpr char kInline[] = KXS_MD_PARSER "InlineParsingInstruction";
constexpr char kLine[] = KXS_MD_PARSER "LineParsingInstruction";
constexpr char kRun[] = KXS_MD_PARSER "DelimiterRun";
constexpr char kFrontMatter[] = KXS_MD_EXTENSIONS "HugoFrontMatterSyntaxNode";
constexpr char kYamlFrontMatter[] = KXS_MD_EXTENSIONS "HugoYamlBasedFrontMatterSyntaxNode";
constexpr char kShortCode[] = KXS_MD_EXTENSIONS "HugoShortCodeSyntaxNode";
constexpr char kParameter[] = KXS_MD_EXTENSIONS "ShortCodeParameterSyntaxNode";
constexpr char kMapping[] = KXS_MD_EXTENSIONS "YamlMappingSyntaxNode";
constexpr char kScalar[] = KXS_MD_EXTENSIONS "YamlScalarSyntaxNode";
constexpr char kSequence[] = KXS_MD_EXTENSIONS "YamlSequenceSyntaxNode";

// One class serves both the inline and the line instructions, and the type name tells them apart.
// Its methods never change an existing object, which lets the registered constants be shared.
class Instruction : public GenericObject {
public:
    Instruction(std::string type, std::int64_t instruction)
        : GenericObject(std::move(type)), instruction(instruction) {}
    std::int64_t instruction, tabs = 0, indentation = 0;

    std::optional<Value> read(const Property& property) override {
        if (property.name == "Instruction") return Value::integer(instruction);
        return {};
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_GetTabsReservation") return Value::integer(tabs);
        if (entry == "call_000_GetContentIndentation") return Value::integer(indentation);
        if (entry == "call_000_WithTabsReservation" || entry == "call_000_WithContentIndentation") {
            const std::int64_t value = kxs::gen::as_int(arg(args, 0));
            // Zero is allowed; a negative width is refused before any copy is made.
            if (value < 0) md::throw_out_of_range();
            // The With methods change a copy and leave the receiver alone. Continue with a tab
            // reservation of 4 gives a new value of instruction 2, tabs 4, indentation 0, while
            // the constant keeps its tabs at 0.
            auto copy = std::make_shared<Instruction>(*this);
            (entry == "call_000_WithTabsReservation" ? copy->tabs : copy->indentation) = value;
            return Value::of(copy);
        }
        if (entry == "call_000_Equals") {
            const Value& other = arg(args, 0);
            // Comparing with null or any other non-object answers false instead of throwing.
            return Value::boolean(other.kind == Value::Kind::kObject && equals(*other.object));
        }
        return {};
    }
    bool equals(const Object& other) const override {
        auto* o = dynamic_cast<const Instruction*>(&other);
        // The type name is part of equality: the inline None and the line None both hold 0 but are
        // not equal.
        return o != nullptr && o->type_name() == type_name() && o->instruction == instruction &&
               o->tabs == tabs && o->indentation == indentation;
    }
    std::int32_t hash_code() const override {
        // Built from the same three numbers that equality compares, so equal values hash alike.
        // Instruction 2, tabs 1, indentation 3 gives 1922 + 31 + 3 = 1956. The type is left out,
        // which merely makes the two None values collide.
        return static_cast<std::int32_t>(instruction * 961 + tabs * 31 + indentation);
    }
    std::optional<std::u16string> to_string() const override {
        return kxs::utf8_to_u16("instruction " + std::to_string(instruction) + ", tabs " +
                                std::to_string(tabs) + ", indentation " + std::to_string(indentation));
    }
};

std::shared_ptr<GenericObject> new_instruction(const std::string& type, Args) {
    // Constructor arguments are ignored; a new instruction starts with all three numbers at 0.
    return std::make_shared<Instruction>(type, 0);
}

Value instruction(const char* type, std::int64_t value) {
    return Value::of(std::make_shared<Instruction>(type, value));
}

class DelimiterRun : public GenericObject {
public:
    DelimiterRun(std::string type, Value source, Value span, Value state)
        : GenericObject(std::move(type)), source(std::move(source)), span(std::move(span)),
          state(std::move(state)) {}
    Value source, span, state;

    const md::Span* span_value() const {
        // Null when the span is absent or of another class. Length and Text both depend on this
        // check.
        return span.kind == Value::Kind::kObject ? dynamic_cast<const md::Span*>(span.object.get()) : nullptr;
    }
    std::optional<Value> read(const Property& property) override {
        const std::string_view p = property.name;
        if (p == "Source") return source;
        if (p == "Span") return span;
        if (p == "State") return state;
        const md::Span* s = span_value();
        // Length and Text are worked out at each read, so writing a new Span changes both at once.
        // Without a usable span the length is 0.
        if (p == "Length") return Value::integer(s != nullptr ? s->length : 0);
        if (p == "Text") {
            auto* text = source.kind == Value::Kind::kObject ? dynamic_cast<md::Source*>(source.object.get())
                                                             : nullptr;
            // Text needs both a source and a span, and is null if either is missing. Otherwise the
            // stretch becomes a source of its own with the original's encoding.
            if (text == nullptr || s == nullptr) return Value::null();
            return Value::of(std::make_shared<md::Source>(text->range(s->start, s->length), text->encoding));
        }
        return {};
    }
    bool write(const Property& property, const Value& value) override {
        // State and Span can be written; the source is fixed at construction. Returning false
        // tells the caller that the property was not handled here.
        if (property.name == "State") state = value;
        else if (property.name == "Span") span = value;
        else return false;
        return true;
    }
};

std::shared_ptr<GenericObject> new_run(const std::string& type, Args args) {
    // With fewer than three arguments the run is left empty, with null source and span and state
    // 0, rather than partly filled.
    if (args.size() < 3) return std::make_shared<DelimiterRun>(type, Value::null(), Value::null(), Value::integer(0));
    return std::make_shared<DelimiterRun>(type, arg(args, 0), arg(args, 1), arg(args, 2));
}

// A node of a front matter's YAML: a mapping, a sequence or a scalar.
class Yaml : public GenericObject {
public:
    explicit Yaml(std::string type, std::u16string text = {})
        : GenericObject(std::move(type)), text(std::move(text)) {}
    std::u16string text;                        // a scalar's
    // Runs parallel to the values: keys[i] names values[i], so the two must grow together. It
    // stays empty in a sequence.
    std::vector<std::shared_ptr<Yaml>> keys;    // a mapping's (scalars)
    std::vector<std::shared_ptr<Yaml>> values;  // a mapping's values, a sequence's items

    bool is_mapping() const { return type_name() == kMapping; }

    std::optional<std::vector<Value>> elements() override {
        std::vector<Value> out;
        for (const auto& v : values) out.push_back(Value::of(v));
        return out;
    }
    std::optional<int> item(std::uint64_t index, Value& out) override {
        // An index past the last value leaves the out parameter unwritten. A mapping is indexed by
        // position here, not by key.
        if (index >= values.size()) return 2;
        out = Value::of(values[static_cast<std::size_t>(index)]);
        return 0;
    }
    std::optional<Value> read(const Property& property) override {
        if (property.name != "Keys" && property.name != "Values") return {};
        auto listed = std::make_shared<Yaml>(kSequence);
        // The list is new but its entries are the tree's own nodes, so setting the text of a key
        // or value taken from it changes the front matter itself.
        listed->values = property.name == "Keys" ? keys : values;
        return Value::of(listed);
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_Count") return Value::integer(static_cast<std::int64_t>(values.size()));
        // Parsing gives text to scalars alone, so a mapping or sequence answers an empty string
        // unless SetValue has stored one.
        if (entry == "call_000_GetValue") return Value::string(text);
        if (entry == "call_000_SetValue") {
            const Value& v = arg(args, 0);
            // Anything but a string, null included, clears the text.
            text = v.kind == Value::Kind::kString ? v.s : std::u16string();
            return Value::null();
        }
        return {};
    }
    std::shared_ptr<Yaml> value_of(const std::u16string& key) const {
        // Compares exactly and in document order, so with a repeated key the first one wins. The
        // parser keeps both entries, and iterating or counting still shows them.
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i]->text == key) return values[i];
        return nullptr;
    }
};

// A line that is not blank, split into its number of leading spaces and its trimmed text.
struct YamlLine {
    std::size_t indent;
    std::u16string body;
};

// Also removes a carriage return at the end, which is left over when text with CRLF line ends is
// split at the line feed. A string of nothing but blanks gives an empty one.
std::u16string trimmed(const std::u16string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == u' ' || s[a] == u'\t')) ++a;
    while (b > a && (s[b - 1] == u' ' || s[b - 1] == u'\t' || s[b - 1] == u'\r')) --b;
    return s.substr(a, b - a);
}

// The block of lines from `at` indented at least as the first one.
std::shared_ptr<Yaml> parse_block(const std::vector<YamlLine>& lines, std::size_t& at) {
    // Text without any content lines gives an empty scalar, so the root always exists but has
    // nothing to iterate.
    if (at >= lines.size()) return std::make_shared<Yaml>(kScalar);
    const std::size_t indent = lines[at].indent;
    // The first line decides for the whole block. Bodies are trimmed, so an empty item is a bare
    // "-" and needs its own test; "-5" has no space after the dash and does not start a sequence.
    const bool sequence = lines[at].body.compare(0, 2, u"- ") == 0 || lines[at].body == u"-";
    auto node = std::make_shared<Yaml>(sequence ? kSequence : kMapping);
    // Deeper lines are consumed by the recursive call below. A line with any other indentation
    // ends this block, and the index is left on it for the caller.
    while (at < lines.size() && lines[at].indent == indent) {
        const std::u16string& body = lines[at].body;
        // Advanced before the body is used, so that a nested block starts on the following line
        // and each round moves forward.
        ++at;
        if (sequence) {
            // Drops the dash and keeps the rest as a scalar. A colon in an item has no meaning
            // here: "- a: b" gives the text "a: b".
            node->values.push_back(std::make_shared<Yaml>(kScalar, trimmed(body.substr(1))));
            continue;
        }
        // The first colon splits the line, so "time: 10:30" gives the key "time" and the value
        // "10:30".
        const std::size_t colon = body.find(u':');
        // Without a colon the position is npos and substr takes the whole line, which becomes a
        // key with an empty value.
        node->keys.push_back(std::make_shared<Yaml>(kScalar, trimmed(body.substr(0, colon))));
        const std::u16string rest = colon == std::u16string::npos ? u"" : trimmed(body.substr(colon + 1));
        // A nested block needs both an empty value and a deeper next line; otherwise the value is
        // a scalar, perhaps an empty one. In "a:", "  b: 1", "c: 2" the recursion reads b and
        // stops at c, which then joins a in the outer mapping. Either way one value is added for
        // the key above.
        if (rest.empty() && at < lines.size() && lines[at].indent > indent)
            node->values.push_back(parse_block(lines, at));
        else
            node->values.push_back(std::make_shared<Yaml>(kScalar, rest));
    }
    return node;
}

std::shared_ptr<Yaml> parse_yaml(const std::u16string& text) {
    std::vector<YamlLine> lines;
    std::size_t start = 0;
    // The comparison includes the size so that a last line without a line feed, or an empty text,
    // still gets its pass. The loop ends because the start moves beyond the size after that.
    while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        const std::u16string line = text.substr(start, end - start);
        // Spaces alone count as indentation; a tab stops the count and is then trimmed from the
        // body.
        std::size_t indent = 0;
        while (indent < line.size() && line[indent] == u' ') ++indent;
        // Blank lines are dropped here, so they never end a block or count as a change of
        // indentation.
        if (!trimmed(line).empty()) lines.push_back({indent, trimmed(line)});
        start = end + 1;
    }
    std::size_t at = 0;
    return parse_block(lines, at);
}

// A front-matter block: its YAML read from its text child on first use.
class FrontMatter : public md::Node {
public:
    explicit FrontMatter(std::string type) : md::Node(std::move(type)) {}
    // Null until root() is first called and kept from then on, so a later change to the text child
    // does not alter the parsed document.
    std::shared_ptr<Yaml> yaml;

    std::shared_ptr<Yaml> root() {
        if (!yaml) {
            std::u16string text;
            for (const auto& child : children)
                if (child->type_name() == md::syntax_type("TextSyntaxNode")) text = child->own;
            yaml = parse_yaml(text);
        }
        return yaml;
    }
    std::optional<std::vector<Value>> elements() override {
        std::vector<Value> out;
        // Replaces the node's usual iteration over its syntax children, and so triggers the
        // parsing too.
        for (const auto& v : root()->values) out.push_back(Value::of(v));
        return out;
    }
};

std::shared_ptr<GenericObject> new_front_matter(const std::string& type, Args) {
    return std::make_shared<FrontMatter>(type);
}

std::optional<Value> front_matter_root(GenericObject& self, const Property&) {
    auto* node = dynamic_cast<FrontMatter*>(&self);
    // A node that the factory below did not make has no YAML to show, and the property is left
    // unanswered.
    if (node == nullptr) return {};
    return Value::of(node->root());
}

std::optional<Value> find(const std::shared_ptr<GenericObject>& self, Args args) {
    auto* node = dynamic_cast<FrontMatter*>(self.get());
    if (node == nullptr) return {};
    const Value& v = arg(args, 0);
    auto* path = v.kind == Value::Kind::kObject ? dynamic_cast<kxs::generic::Collection*>(v.object.get())
                                                : nullptr;
    // A null path and one that is not a collection are treated alike.
    if (path == nullptr) kxs::throw_argument_null(u"path");
    std::shared_ptr<Yaml> at = node->root();
    // An empty path finds the root itself. The test at the top of each round catches both a key
    // missed in the round before and a step into a scalar or sequence. For "a:" over "  b: 1" the
    // path a, b ends at the scalar "1", while a, b, c gives null.
    for (const auto& key : path->items) {
        if (!at || !at->is_mapping()) return Value::null();
        at = at->value_of(key.text);
    }
    return Value::of(at);
}

// The parameter nodes among a short code's children.
std::vector<md::NodePtr> parameters(const md::Node& node) {
    std::vector<md::NodePtr> out;
    for (const auto& child : node.children)
        if (child->type_name() == kParameter) out.push_back(child);
    return out;
}

std::optional<Value> parameters_count(const md::NodePtr& node, Args) {
    return Value::integer(static_cast<std::int64_t>(parameters(*node).size()));
}

std::optional<Value> parameter(const md::NodePtr& node, Args args) {
    const std::vector<md::NodePtr> all = parameters(*node);
    const std::int64_t index = kxs::gen::as_int(arg(args, 0));
    // Valid indexes run from 0 to the count less one, in the order of the children. Other nodes
    // among the children do not take up an index.
    if (index < 0 || index >= static_cast<std::int64_t>(all.size())) md::throw_out_of_range();
    return Value::of(all[static_cast<std::size_t>(index)]);
}

std::optional<Value> is_end_tag(const md::NodePtr& node, Args) {
    auto it = node->fields.find("IsEndTag");
    // A short code without a recorded flag is taken not to be an end tag.
    return Value::boolean(it != node->fields.end() && kxs::gen::as_bool(it->second));
}

// A parameter's name and value, as the factory recorded them.
template <const char* Field>
std::optional<Value> parameter_field(const md::NodePtr& node, Args) {
    auto it = node->fields.find(Field);
    // A field that was not recorded answers an empty string, not null.
    return it == node->fields.end() ? Value::string(u"") : it->second;
}

std::optional<Value> set_parameter_value(const md::NodePtr& node, Args args) {
    const Value& v = arg(args, 0);
    // Writes the same field that GetValue reads, and turns anything but a string into an empty
    // one, so the getter does not meet another kind of value after a set.
    node->fields["Value"] = v.kind == Value::Kind::kString ? v : Value::string(u"");
    return Value::null();
}

// Named arrays are needed because a string literal cannot be a template argument for
// parameter_field.
constexpr char kName[] = "Name";
constexpr char kValue[] = "Value";

// Runs during static initialization. The type names it uses are constexpr and so ready by then,
// and the instruction constants are created here once and handed to the registry.
const bool kRegistered = (kxs::gen::behaviour(kInline)
                              .factory(&new_instruction)
                              .constant("None", instruction(kInline, 0))
                              .constant("Handled", instruction(kInline, 1)),
                          kxs::gen::behaviour(kLine)
                              .factory(&new_instruction)
                              .constant("None", instruction(kLine, 0))
                              .constant("Continue", instruction(kLine, 2))
                              .constant("NextLine", instruction(kLine, 4)),
                          kxs::gen::behaviour(kRun).factory(&new_run),
                          kxs::gen::behaviour(kYamlFrontMatter)
                              .factory(&new_front_matter)
                              .read("FrontMatterRootNode", &front_matter_root),
                          kxs::gen::behaviour(kFrontMatter)
                              .read("FrontMatterRootNode", &front_matter_root)
                              .method("call_000_Find", &find),
                          kxs::gen::behaviour(kShortCode)
                              .method("call_000_IsEndTag", &md::on_node<&is_end_tag>)
                              .method("call_000_GetParametersCount", &md::on_node<&parameters_count>)
                              .method("call_000_GetParameter", &md::on_node<&parameter>),
                          kxs::gen::behaviour(kParameter)
                              .method("call_000_GetName", &md::on_node<&parameter_field<kName>>)
                              .method("call_000_GetValue", &md::on_node<&parameter_field<kValue>>)
                              .method("call_000_SetValue", &md::on_node<&set_parameter_value>),
                          true);

}  // namespace
