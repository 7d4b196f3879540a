// The stand-in library's Markdown syntax factory and a recording visitor.
//
// The factory makes real nodes of the node model (library_markdown.h), so
// that what it builds writes back through the tree's writer: a heading of a
// text and a level is "## text", a whitespace of a count is that many
// blanks, a text of a source text or span is that text, and a node of other
// nodes adopts them as its children (taken from their old parent first),
// in the order of the parameters. The containers of inline nodes (code
// spans, emphasis, link titles and destinations, short codes) enumerate
// their children. The .NET class of a node is the factory's
// own choice (an escaped character is an EscapedCharacterSyntaxNode, a
// marker of a number and a delimiter an OrderedListItemMarker), whatever the
// declared result.
//
// A visitor minted by the control interface records what it visits: a visit
// of a tree, a node or a node list records every node below it in tree
// order, any other visit the one node; its ToString is the record, the short
// class names joined by blanks. A node's accept reaches it through its visit
// method of the node's kind, so the record shows the class accept dispatched
// on.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generic_model.h"
#include "kxs_runtime.h"
#include "library_markdown.h"

namespace {

namespace md = kxs::md;
using kxs::gen::arg;
using md::string_arg;
using kxs::gen::Args;
using kxs::gen::GenericObject;
using kxs::gen::Value;

constexpr char kFactory[] = KXS_MD_SYNTAX "MarkdownSyntaxFactory";
constexpr char kVisitor[] = KXS_MD_SYNTAX "MarkdownSyntaxVisitor";

std::int64_t count_arg(Args args, std::size_t index) {
    const std::int64_t n = kxs::gen::as_int(arg(args, index));
    if (n < 0) md::throw_out_of_range();
    return n;
}

// `count` times the character: the memory is claimed first, so that a count
// beyond what .NET could allocate fails as the allocation would.
std::u16string repeated(std::int64_t count, char16_t c) {
    kxs::claim_memory(static_cast<std::uint64_t>(count), sizeof(char16_t));
    return std::u16string(static_cast<std::size_t>(count), c);
}

// The text a (source) or (source, span) pair of arguments names.
std::u16string source_text(Args args, std::size_t index) {
    auto source = md::source_arg(args, index);
    if (args.size() <= index + 1) return source->text;
    const md::Span& span = md::span_arg(args, index + 1);
    return source->range(span.start, span.length);
}

// Every node argument, adopted in order; null arguments are left out.
void adopt_nodes(const md::NodePtr& node, Args args) {
    for (const Value& v : args)
        if (auto child = md::node_of(v)) {
            md::detach(child);
            md::adopt(node, child);
        }
}

md::NodePtr text_after_blank(std::u16string text) {
    auto node = md::make("TextSyntaxNode", std::move(text));
    md::add_whitespace(*node->leading, u" ");
    return node;
}

md::NodePtr heading(Args args, std::int64_t level) {
    if (level < 1 || level > 6) md::throw_out_of_range();
    auto node = md::make("AtxHeadingSyntaxNode");
    md::adopt(node, md::make("MarkdownSyntaxToken", std::u16string(static_cast<std::size_t>(level), u'#')));
    md::adopt(node, text_after_blank(string_arg(args, 0, "text")));
    node->fields["Level"] = Value::integer(level);
    return node;
}

md::NodePtr list_item(std::string_view marker_type, std::u16string marker) {
    auto item = md::make("ListItemSyntaxNode");
    auto mark = md::make(marker_type, std::move(marker));
    md::add_whitespace(*mark->trailing, u" ");
    md::adopt(item, mark);
    return item;
}

std::u16string link_text(char16_t lead, Args args, std::size_t first) {
    std::u16string text = lead == 0 ? u"[" : std::u16string{lead, u'['};
    text += string_arg(args, first, "text") + u"](" + string_arg(args, first + 1, "destination");
    const Value& title = arg(args, first + 2);
    if (title.kind == Value::Kind::kString && !title.s.empty()) text += u" \"" + title.s + u"\"";
    return text + u")";
}

// One entry point: the class it makes (short name) and how.
using Build = md::NodePtr (*)(std::string_view type, Args args);

md::NodePtr empty(std::string_view type, Args) { return md::make(type); }
md::NodePtr of_nodes(std::string_view type, Args args) {
    auto node = md::make(type);
    adopt_nodes(node, args);
    return node;
}
// A container of inline nodes: .NET enumerates its children.
class InlineContainer : public md::Node {
public:
    using md::Node::Node;
    std::optional<std::vector<Value>> elements() override {
        std::vector<Value> out;
        for (const auto& child : children) out.push_back(Value::of(child));
        return out;
    }
};

md::NodePtr container(std::string_view type, Args args) {
    auto node = std::make_shared<InlineContainer>(md::syntax_type(type));
    adopt_nodes(node, args);
    return node;
}
md::NodePtr container_of(std::string_view type, std::u16string own) {
    auto node = container(type, {});
    node->own = std::move(own);
    return node;
}

// A node the type's own factory makes (one with behaviour of its own).
md::NodePtr of_made_nodes(std::string_view type, Args args) {
    auto node = std::dynamic_pointer_cast<md::Node>(kxs::gen::make_object(md::syntax_type(type), {}));
    if (!node) node = md::make(type);
    adopt_nodes(node, args);
    return node;
}
md::NodePtr of_source(std::string_view type, Args args) { return md::make(type, source_text(args, 0)); }
md::NodePtr of_string(std::string_view type, Args args) {
    return md::make(type, string_arg(args, 0, "text"));
}

struct Recipe {
    const char* entry;
    const char* type;
    Build build;
};

const Recipe kRecipes[] = {
    {"call_000_AtxHeading", "", [](std::string_view, Args a) { return heading(a, 1); }},
    {"call_001_AtxHeading", "", [](std::string_view, Args a) { return heading(a, kxs::gen::as_int(arg(a, 1))); }},
    {"call_002_AtxHeading", "AtxHeadingSyntaxNode", &of_nodes},
    {"call_000_HTMLFragment", "HTMLFragmentSyntax", &of_source},
    {"call_001_HTMLFragment", "HTMLFragmentSyntax", &empty},
    {"call_000_AutoLink", "AutoLinkSyntaxNode", &of_nodes},
    {"call_001_AutoLink", "AutoLinkSyntaxNode",
     [](std::string_view t, Args a) {
         auto node = of_nodes(t, a);
         node->fields["IsMail"] = Value::boolean(kxs::gen::as_bool(arg(a, 3)));
         return node;
     }},
    {"call_000_Token", "MarkdownSyntaxToken", &of_source},
    {"call_001_Token", "MarkdownSyntaxToken", &of_source},
    {"call_000_Text", "TextSyntaxNode", &of_string},
    {"call_001_Text", "TextSyntaxNode", &of_source},
    {"call_002_Text", "TextSyntaxNode", &of_source},
    {"call_000_EscapedCharacter", "EscapedCharacterSyntaxNode",
     [](std::string_view t, Args a) {
         return md::make(t, std::u16string{u'\\', kxs::gen::as_char(arg(a, 0))});
     }},
    {"call_001_EscapedCharacter", "EscapedCharacterSyntaxNode", &of_source},
    {"call_000_Whitespace", "WhitespaceSyntaxNode", [](std::string_view t, Args) { return md::make(t, u" "); }},
    {"call_001_Whitespace", "WhitespaceSyntaxNode",
     [](std::string_view t, Args a) {
         return md::make(t, repeated(count_arg(a, 0), u' '));
     }},
    {"call_002_Whitespace", "WhitespaceSyntaxNode", &of_source},
    {"call_003_Whitespace", "WhitespaceSyntaxNode", &of_source},
    {"call_000_CodeSpan", "CodeSpanSyntaxNode",
     [](std::string_view t, Args a) {
         const std::int64_t n = count_arg(a, 0);
         if (n == 0) md::throw_out_of_range();
         auto node = container(t, {});
         node->own = repeated(n, u'`');
         node->fields["BackticksCount"] = Value::integer(n);
         return node;
     }},
    {"call_001_CodeSpan", "CodeSpanSyntaxNode",
     [](std::string_view t, Args) { return container_of(t, u"`"); }},
    {"call_002_CodeSpan", "CodeSpanSyntaxNode", &container},
    {"call_000_LinkTitle", "LinkTitleSyntaxNode", &container},
    {"call_001_LinkTitle", "LinkTitleSyntaxNode", &container},
    {"call_002_LinkTitle", "LinkTitleSyntaxNode",
     [](std::string_view t, Args a) { return container_of(t, u"\"" + string_arg(a, 0, "title") + u"\""); }},
    {"call_000_LinkDestination", "LinkDestinationSyntaxNode", &container},
    {"call_001_LinkDestination", "LinkDestinationSyntaxNode", &container},
    {"call_002_LinkDestination", "LinkDestinationSyntaxNode",
     [](std::string_view t, Args a) { return container_of(t, string_arg(a, 0, "url")); }},
    {"call_000_FencedCodeBlock", "FencedCodeBlockSyntaxNode", &of_nodes},
    {"call_001_FencedCodeBlock", "FencedCodeBlockSyntaxNode", &of_nodes},
    {"call_000_Emphasis", "EmphasisSyntaxNode",
     [](std::string_view t, Args a) {
         auto node = container(t, {});
         node->fields["Emphasis"] = Value::integer(kxs::gen::as_int(arg(a, 0)));
         return node;
     }},
    {"call_001_Emphasis", "EmphasisSyntaxNode", &container},
    {"call_000_IndentedCode", "IndentedCodeBlockSyntaxNode", &empty},
    {"call_001_IndentedCode", "IndentedCodeBlockSyntaxNode",
     [](std::string_view t, Args a) {
         return md::make(t, repeated(count_arg(a, 0), u' '));
     }},
    {"call_000_InlineImage", "InlineImageSyntaxNode",
     [](std::string_view t, Args a) { return md::make(t, link_text(u'!', a, 0)); }},
    {"call_001_InlineImage", "InlineImageSyntaxNode", &of_nodes},
    {"call_000_InlineLink", "InlineLinkSyntaxNode", &of_nodes},
    {"call_001_InlineLink", "InlineLinkSyntaxNode",
     [](std::string_view t, Args a) { return md::make(t, link_text(0, a, 0)); }},
    {"call_000_ListItemMarker", "OrderedListItemMarker", &of_nodes},
    {"call_001_ListItemMarker", "UnorderedListItemMarker", &of_nodes},
    {"call_000_InlineProxy", "InlineProxy", &of_nodes},
    {"call_000_BlockProxy", "BlockProxy", &of_nodes},
    {"call_000_HugoYamlBasedFrontMatter", "Extensions.HugoYamlBasedFrontMatterSyntaxNode", &of_made_nodes},
    {"call_000_HugoShortCode", "Extensions.HugoShortCodeSyntaxNode",
     [](std::string_view t, Args a) {
         auto node = container(t, a);
         node->fields["IsEndTag"] = Value::boolean(arg(a, 1).kind == Value::Kind::kObject);
         return node;
     }},
    {"call_000_HugoShortCodeParameter", "Extensions.ShortCodeParameterSyntaxNode",
     [](std::string_view t, Args a) {
         auto node = of_nodes(t, a);
         if (auto name = md::node_of(arg(a, 0))) node->fields["Name"] = Value::string(name->own);
         if (auto value = md::node_of(arg(a, 3))) node->fields["Value"] = Value::string(value->own);
         return node;
     }},
    {"call_000_EmptyLine", "EmptyLineSyntaxNode", [](std::string_view t, Args) { return md::make(t, u"\n"); }},
    {"call_000_ReferenceLink", "ReferenceLinkSyntaxNode", &of_nodes},
    {"call_000_InlineContainer", "InlineContainerSyntaxNode", &container},
    {"call_000_LinkLabel", "TextSyntaxNode",
     [](std::string_view t, Args a) { return md::make(t, string_arg(a, 0, "label")); }},
    {"call_000_EmphasisOpening", "MarkdownSyntaxToken", &of_source},
    {"call_000_EmphasisClosing", "MarkdownSyntaxToken", &of_source},
    {"call_000_HardBreakingTag", "MarkdownSyntaxToken", &of_source},
    {"call_000_ReferenceImage", "ReferenceImageSyntaxNode", &of_nodes},
    {"call_000_BlockQuote", "BlockQuoteSyntaxNode", &empty},
    {"call_000_LinkReferenceDefinition", "LinkReferenceDefinitionSyntaxNode", &of_nodes},
    {"call_000_Paragraph", "ParagraphSyntaxNode", &empty},
    {"call_000_SetextHeading", "SetextHeadingSyntaxNode", &of_nodes},
    {"call_000_OrderedList", "OrderedListSyntaxNode", &empty},
    {"call_000_TableCell", "TableCellSyntaxNode", &empty},
    {"call_000_TableDelimiter", "TableDelimiterSyntaxNode", &of_nodes},
    {"call_000_TableRow", "TableRowSyntaxNode", &empty},
    {"call_000_ListItem", "ListItemSyntaxNode", &of_nodes},
    {"call_000_UnorderedListItem", "",
     [](std::string_view, Args a) { return list_item("UnorderedListItemMarker", string_arg(a, 0, "marker")); }},
    {"call_000_OrderedListItem", "",
     [](std::string_view, Args a) {
         return list_item("OrderedListItemMarker", kxs::utf8_to_u16(std::to_string(count_arg(a, 0)) + "."));
     }},
    {"call_000_UnorderedList", "UnorderedListSyntaxNode", &empty},
    {"call_000_SoftBreak", "SoftBreakSyntaxNode", &of_source},
    {"call_000_Table", "TableSyntaxNode", &empty},
    {"call_000_ThematicBreak", "ThematicBreakSyntaxNode", &of_nodes},
    {"call_000_HardBreak", "HardBreakSyntaxNode", &of_nodes},
    {"call_000_CharacterReference", "CharacterReferenceSyntaxNode",
     [](std::string_view t, Args a) { return md::make(t, string_arg(a, 2, "value")); }},
    {"call_000_Trivia", "WhitespaceSyntaxNode", &of_source},
    {"call_000_NewLineTrivia", "WhitespaceSyntaxNode", [](std::string_view t, Args) { return md::make(t, u"\n"); }},
    {"call_000_TaskListItemMarker", "TaskListItemMarker", &of_nodes},
    {"call_000_TaskListItem", "TaskListItemSyntaxNode", &of_nodes},
};

template <std::size_t I>
std::optional<Value> build(const std::shared_ptr<GenericObject>&, Args args) {
    const Recipe& r = kRecipes[I];
    return Value::of(r.build(r.type, args));
}

// A visitor that records the short class names of what it visits.
class RecordingVisitor : public GenericObject {
public:
    explicit RecordingVisitor(std::string type) : GenericObject(std::move(type)) {}
    std::vector<std::string> visited;

    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry.substr(0, 9) != "call_000_" && entry.substr(0, 9) != "call_001_") return {};
        const std::string_view what = entry.substr(9);
        if (what.substr(0, 5) != "Visit") return {};
        const Value& v = arg(args, 0);
        if (v.kind != Value::Kind::kObject) kxs::throw_argument_null(u"node");
        const bool whole = what == "Visit" || what == "VisitSyntaxTree" || what == "VisitSyntaxNode" ||
                           what == "VisitNodeList";
        if (auto* list = dynamic_cast<md::NodeList*>(v.object.get())) {
            for (const auto& n : list->nodes) record(*n, true);
        } else if (auto node = md::node_of(v)) {
            record(*node, whole);
        } else {
            visited.push_back(v.object->type_name());
        }
        return Value::null();
    }
    std::optional<std::u16string> to_string() const override {
        std::string text;
        for (const auto& name : visited) text += (text.empty() ? "" : " ") + name;
        return kxs::utf8_to_u16(text);
    }

private:
    void record(const md::Node& node, bool below) {
        visited.push_back(md::short_name(node.type_name()));
        if (below)
            for (const auto& child : node.children) record(*child, true);
    }
};

std::shared_ptr<GenericObject> new_visitor(const std::string& type, Args) {
    return std::make_shared<RecordingVisitor>(type);
}

template <std::size_t... I>
bool register_recipes(std::index_sequence<I...>) {
    auto& factory = kxs::gen::behaviour(kFactory);
    (factory.method(kRecipes[I].entry, &build<I>), ...);
    return true;
}

const bool kRegistered =
    (register_recipes(std::make_index_sequence<sizeof kRecipes / sizeof kRecipes[0]>()),
     kxs::gen::behaviour(kVisitor).factory(&new_visitor), true);

}  // namespace
