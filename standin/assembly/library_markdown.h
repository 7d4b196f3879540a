// The stand-in library's Markdown node model: what every Markdown unit of
// the stand-in (the parser, the factory, the visitor, the traversal) needs
// to build, inspect and edit syntax trees.
//
// A node keeps its own text, its children and its leading and trailing
// trivia (whitespace nodes); its full text is the trivia, its own text and
// its children's full texts in order, so that writing a tree back gives the
// text it was parsed from. A node reports its class's .NET name as its type
// (make() takes the class's short name in the syntax namespace); what a
// node kind keeps beyond that (a heading's level, a link's destination...)
// lives in its fields by .NET member name (library_markdown_nodes.cpp
// answers the node classes' members from them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generic_collections.h"
#include "generic_model.h"

#pragma GCC visibility push(default)

namespace kxs::md {

#define KXS_MD_SYNTAX "Korvex.Html.Toolkit.Markdown.Syntax."
#define KXS_MD_TEXT "Korvex.Html.Toolkit.Markdown.Syntax.Text."
inline constexpr char kNode[] = KXS_MD_SYNTAX "MarkdownSyntaxNode";
inline constexpr char kToken[] = KXS_MD_SYNTAX "MarkdownSyntaxToken";
inline constexpr char kTree[] = KXS_MD_SYNTAX "MarkdownSyntaxTree";
inline constexpr char kNodeList[] = KXS_MD_SYNTAX "NodeList";
inline constexpr char kTrivia[] = KXS_MD_SYNTAX "TriviaCollection";
inline constexpr char kWhitespace[] = KXS_MD_SYNTAX "WhitespaceSyntaxNode";
inline constexpr char kWriter[] = KXS_MD_SYNTAX "MarkdownTextWriter";
inline constexpr char kParser[] = KXS_MD_SYNTAX "Parser.MarkdownParser";
// The interop tag of the generic list of WhitespaceSyntaxNode.
inline constexpr char kWhitespaceTag[] = "AFC7B5C9";
inline constexpr char kSpan[] = KXS_MD_TEXT "TextSpan";
inline constexpr char kSource[] = KXS_MD_TEXT "SourceText";
inline constexpr char kReader[] = KXS_MD_TEXT "SourceTextReader";
inline constexpr char kTextLine[] = KXS_MD_TEXT "TextLine";
inline constexpr char kTextLines[] = KXS_MD_TEXT "TextLineCollection";
// The interop tag of the generic list of TextLine.
inline constexpr char kTextLineTag[] = "D5FA3EA5";

// The text without its leading and trailing blanks.
std::u16string trimmed(std::u16string s);

// The .NET name of a class of the syntax namespace, by its short name.
std::string syntax_type(std::string_view name);
// A class's name without its namespace.
std::string short_name(std::string_view type);

// Throws .NET's ArgumentOutOfRangeException with its usual message.
[[noreturn]] void throw_out_of_range();
// The string of a call argument; throws ArgumentNullException for anything else.
std::u16string string_arg(gen::Args args, std::size_t index, std::string_view name);

// A span of a source text: start and length, equal and ordered as .NET's are.
class Span : public gen::GenericObject {
public:
    Span(std::string type, std::int64_t start, std::int64_t length);
    std::int64_t start, length;

    std::optional<gen::Value> read(const gen::Property& property) override;
    bool equals(const Object& other) const override;
    std::int32_t hash_code() const override;
    std::optional<std::u16string> to_string() const override;
};

// A new span as a call result; negative starts or lengths are refused.
gen::Value span_of(std::int64_t start, std::int64_t length);
// The span of a call argument; throws ArgumentException for anything else.
const Span& span_arg(gen::Args args, std::size_t index);

// A source text: its characters (UTF-16 units) and the encoding it names.
// Its lines are a new collection on every read: a line ends after "\n",
// "\r\n" or a lone "\r", and the text after the last break (empty, too)
// is the last line.
class Source : public gen::GenericObject, public std::enable_shared_from_this<Source> {
public:
    Source(std::u16string text, std::u16string encoding);
    std::u16string text, encoding;

    std::optional<gen::Value> read(const gen::Property& property) override;
    std::optional<int> item(std::uint64_t index, gen::Value& out) override;
    std::optional<gen::Value> invoke(std::string_view entry, gen::Args args) override;
    // The characters from `start`, `length` of them; .NET's range checks.
    std::u16string range(std::int64_t start, std::int64_t length) const;
    // Copies `count` characters from `source_index` into the char array
    // `destination` (a stand-in collection) from `destination_index`.
    void copy_to(std::int64_t source_index, const gen::Value& destination, std::int64_t destination_index,
                 std::int64_t count) const;
};

// The text's lines: a new TextLineCollection.
gen::Value lines_of(const std::shared_ptr<Source>& source);

// The source text of a call argument; throws ArgumentNullException otherwise.
std::shared_ptr<Source> source_arg(gen::Args args, std::size_t index);

// A reader over a source text, one character at a time.
class Reader : public gen::GenericObject {
public:
    Reader(std::string type, std::shared_ptr<Source> source);
    std::shared_ptr<Source> source;
    std::int64_t position = 0;

    // The character at `index`, '\0' outside the text.
    char16_t at(std::int64_t index) const;
    std::optional<gen::Value> read(const gen::Property& property) override;
    std::optional<gen::Value> invoke(std::string_view entry, gen::Args args) override;
};

class Node;
using NodePtr = std::shared_ptr<Node>;

// A collection of trivia: whitespace nodes, held as .NET's generic list of
// WhitespaceSyntaxNode (which Python edits through the list protocol, so an
// item may be null or a node of another class). The stand-in collects no
// garbage: a node put into its own trivia keeps itself alive.
class Trivia : public gen::GenericObject {
public:
    explicit Trivia(std::string type = kTrivia);
    std::shared_ptr<generic::Collection> items;

    // The items that are nodes, in order.
    std::vector<NodePtr> nodes() const;
    void add(NodePtr node);
    // The full texts of the nodes, in order.
    std::u16string text() const;
    std::shared_ptr<Object> collection() override { return items; }
};

// A syntax node: its own text, its children, its trivia.
class Node : public gen::GenericObject, public std::enable_shared_from_this<Node> {
public:
    explicit Node(std::string type);
    std::u16string own;
    std::vector<std::shared_ptr<Node>> children;
    std::weak_ptr<Node> parent;
    std::shared_ptr<Trivia> leading, trailing;
    std::int64_t start = 0, length = 0;  // where the parser found it (see place())
    std::shared_ptr<Source> source;      // a tree's: what it was parsed from
    // What the node's kind answers beyond the node core, by .NET member
    // name: "GetStart", "IsTight", the property "Level"; a setter
    // ("SetLabel") stores its getter's answer.
    std::map<std::string, gen::Value, std::less<>> fields;

    std::u16string full_text() const;
    // The child's index, -1 for a node that is not a child.
    std::ptrdiff_t index_of(const Node* child) const;
    // Fields, then a text node's value, span and source.
    std::optional<gen::Value> read(const gen::Property& property) override;
    // Fields by getter, setters, accepting a visitor.
    std::optional<gen::Value> invoke(std::string_view entry, gen::Args args) override;
    // The children that are no tokens (what an inline container yields).
    std::optional<std::vector<gen::Value>> elements() override;
};

// A node method of the behaviour tables: `Fn` on the node the call is made
// on (nothing for any other object).
template <std::optional<gen::Value> (*Fn)(const NodePtr&, gen::Args)>
std::optional<gen::Value> on_node(const std::shared_ptr<gen::GenericObject>& self, gen::Args args) {
    auto node = std::dynamic_pointer_cast<Node>(self);
    if (!node) return {};
    return Fn(node, args);
}

// The node of a value (none for anything else).
NodePtr node_of(const gen::Value& v);
// The node of a call argument: null refused with ArgumentNullException
// unless `may_be_null`, other objects with ArgumentException.
NodePtr node_arg(gen::Args args, std::size_t index, bool may_be_null = false);

// A new node of the syntax class `type` (its short name) with its own text.
NodePtr make(std::string_view type, std::u16string own = {});
// Appends a whitespace node of `text` to the trivia (none for an empty text).
void add_whitespace(Trivia& trivia, std::u16string text);
// Appends `child` to `parent`'s children (the child must have no parent).
void adopt(const NodePtr& parent, const NodePtr& child);
// Takes the node out of its parent's children (by value: the argument may
// be the very element of the list that is erased).
void detach(NodePtr node);
// Throws InvalidOperationException when `node` is `parent` or above it.
void refuse_cycle(const NodePtr& parent, const NodePtr& node);
// The child's index; throws ArgumentException for a node that is not a child.
std::ptrdiff_t child_index(const NodePtr& parent, const NodePtr& child);

// Places the node at `at` of the source: its span, then its trivia's and
// its children's; returns where the text after the node begins.
std::int64_t place(Node& node, std::int64_t at);
// The owning tree: the root above the node, when that root is a tree.
NodePtr tree_of(NodePtr node);
// A tree (a node of type kTree) of the text, placed, its source set.
NodePtr parse_text(const std::u16string& source);
// The inline nodes of one line's text (without its end), in order: the
// constructs of the toy dialect and the text runs between them.
std::vector<NodePtr> inline_nodes(const std::u16string& text);
// A node's accept: refuses a null visitor, calls its visit method of the
// node's kind.
std::optional<gen::Value> accept_visitor(Node& node, gen::Args args);

// A list of nodes (a node's children, a query's results).
class NodeList : public gen::GenericObject {
public:
    explicit NodeList(std::string type = kNodeList);
    std::vector<NodePtr> nodes;

    std::optional<std::vector<gen::Value>> elements() override;
    std::optional<gen::Value> read(const gen::Property& property) override;
    std::optional<gen::Value> invoke(std::string_view entry, gen::Args args) override;
};

}  // namespace kxs::md

#pragma GCC visibility pop
