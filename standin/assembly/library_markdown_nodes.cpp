// The stand-in library's Markdown node classes: what each kind of node
// answers beyond the node core, and the inline constructs of the toy
// dialect.
//
// A node answers a getter ("GetStart", "IsTight", the property "Level") from
// its fields, which the parser fills, and a setter ("SetLabel") by storing
// the getter's answer; text nodes and line breaks give their own text as
// their value, their span and their tree's source. Accepting a visitor
// calls its visit method of the node's kind, "Visit" and the node's class
// name without "SyntaxNode" ("VisitParagraph"), with the node; the recording
// visitor (library_markdown_factory.cpp) thus records the node's class.
// Tables find their header, body rows, cells and alignments among their
// children.
//
// Inline constructs of one line: emphasis (*a*, _a_, **a**, __a__, ~~a~~),
// code spans (`a`), inline links and images ([a](d "t"), ![a](d)),
// reference links and images ([a][l], ![a][l]), autolinks (<scheme:...>,
// <user@host>), escaped characters (\*) and character references (&amp;,
// &#65;); everything else is text. Delimiters are tokens among a node's
// children, so a line writes back unchanged.
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generic_collections.h"
#include "kxs_runtime.h"
#include "library_markdown.h"

namespace kxs::md {

using gen::arg;
using gen::Args;
using gen::GenericObject;
using gen::Property;
using gen::Value;

namespace {

NodePtr token(std::u16string text) { return make("MarkdownSyntaxToken", std::move(text)); }

// Adopts the children in the order given and hands back the same node, so a node and its parts can
// be built in one expression. Order matters, since it is the order in which the text was written.
NodePtr with_children(NodePtr node, std::vector<NodePtr> children) {
    for (auto& child : children) adopt(node, child);
    return node;
}

// The four ASCII ranges that a backslash can escape. Letters, digits, spaces and non-ASCII
// characters fall outside them, so `\*` becomes an escape while the backslash of `\a` stays plain
// text.
bool is_punctuation(char16_t c) {
    return c < 0x80 && ((c >= u'!' && c <= u'/') || (c >= u':' && c <= u'@') || (c >= u'[' && c <= u'`') ||
                        (c >= u'{' && c <= u'~'));
}

// The inline constructs found at text[at]; none when a plain character is there.
struct Scanner {
    // A reference, not a copy: the scanned string has to outlive the scanner. construct() makes
    // one on its stack for the text it was given.
    const std::u16string& text;

    std::size_t find(const std::u16string& what, std::size_t from) const { return text.find(what, from); }

    // [label] at `at` (no nesting): the index after "]", or npos.
    std::size_t bracket_end(std::size_t at) const {
        // The size test is needed because callers pass the index just after an earlier bracket,
        // which may be the end of the text. The first "]" closes the label: for "[a]" at 0 the
        // answer is 3.
        if (at >= text.size() || text[at] != u'[') return std::u16string::npos;
        const std::size_t close = find(u"]", at + 1);
        return close == std::u16string::npos ? close : close + 1;
    }

    // (dest "title") at `at`: the index after ")", with its parts; npos when none.
    std::size_t link_tail(std::size_t at, std::u16string& dest, std::u16string& gap, std::u16string& title,
                          bool& has_title) const {
        // The tail must begin right at this index. Label ends are passed in here, so the index may
        // equal the text's size.
        if (at >= text.size() || text[at] != u'(') return std::u16string::npos;
        // The first ")" ends the tail, so neither a destination nor a title can contain one.
        const std::size_t close = find(u")", at + 1);
        if (close == std::u16string::npos) return close;
        const std::u16string inside = text.substr(at + 1, close - at - 1);
        const std::size_t space = inside.find(u' ');
        has_title = false;
        if (space == std::u16string::npos) {
            dest = inside;
            return close + 1;
        }
        // For (d "t") the inside is `d "t"`: the first space is at 1, the quote at 2, so the
        // destination is "d", the gap one space and the title "t". Any number of spaces may
        // separate the two.
        dest = inside.substr(0, space);
        std::size_t q = space;
        while (q < inside.size() && inside[q] == u' ') ++q;
        const std::u16string rest = inside.substr(q);
        // After a space nothing but a quoted title is accepted; otherwise the whole tail is
        // refused. The size test keeps a single quote mark from counting as both the opening and
        // the closing one. The destination is already written by now, so callers must ignore the
        // out parameters when npos comes back.
        if (rest.size() < 2 || rest.front() != u'"' || rest.back() != u'"') return std::u16string::npos;
        gap = inside.substr(space, q - space);
        title = rest.substr(1, rest.size() - 2);
        has_title = true;
        return close + 1;
    }
};

NodePtr text_run(std::u16string text) { return make("TextSyntaxNode", std::move(text)); }

// A destination and, when there is one, a title: the children of a link or image tail.
void add_tail(const NodePtr& node, const std::u16string& dest, const std::u16string& gap,
              const std::u16string& title, bool has_title) {
    // The caller has already adopted the opening bracket and the label's nodes. This token closes
    // the label and opens the tail, and the adoptions below follow the order of the text.
    adopt(node, token(u"]("));
    auto destination = with_children(make("LinkDestinationSyntaxNode"), {text_run(dest)});
    // Stored under the getter's name because Node::invoke answers a call by looking up the name
    // after its prefix among the fields.
    destination->fields["GetValue"] = Value::string(dest);
    adopt(node, destination);
    // The field and the child list share one node, so a change made through the getter's answer is
    // seen in the tree too.
    node->fields["GetDestination"] = Value::of(destination);
    // A recorded null makes GetTitle answer null for a link without a title; with no field at all,
    // Node::invoke would leave the call unanswered.
    node->fields["GetTitle"] = Value::null();
    if (has_title) {
        // The spaces before the title hang on the destination as trailing whitespace instead of
        // becoming a child, so they are kept for writing back but do not turn up among the link's
        // elements.
        add_whitespace(*destination->trailing, gap);
        auto t = with_children(make("LinkTitleSyntaxNode"), {token(u"\""), text_run(title), token(u"\"")});
        t->fields["GetValue"] = Value::string(title);
        adopt(node, t);
        node->fields["GetTitle"] = Value::of(t);
    }
    adopt(node, token(u")"));
}

// Takes the reference without "&" and ";". "#65" is read as decimal and "#x41" as hexadecimal, and
// both give "A".
std::u16string reference_value(const std::u16string& reference) {
    if (reference.size() > 1 && reference[0] == u'#') {
        const bool hex = reference[1] == u'x' || reference[1] == u'X';
        const std::string digits = kxs::u16_to_utf8(reference.substr(hex ? 2 : 1));
        char* end = nullptr;
        const unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
        // The end pointer must reach the terminator, so "#12a" is refused although strtoul reads
        // 12 from it. The upper bound keeps the result a single UTF-16 unit below the surrogates.
        // Zero, stray characters and larger codes give U+FFFD.
        if (!digits.empty() && *end == '\0' && code > 0 && code < 0xD800) return std::u16string(1, char16_t(code));
        return u"\uFFFD";
    }
    if (reference == u"amp") return u"&";
    if (reference == u"lt") return u"<";
    if (reference == u"gt") return u">";
    if (reference == u"quot") return u"\"";
    // An unknown name stands for itself, with the "&" and ";" the caller had cut off put back.
    return u"&" + reference + u";";
}

// The construct at `at`, and where the text after it begins; none for a plain character.
NodePtr construct(const std::u16string& text, std::size_t at, std::size_t& next) {
    // The index must lie inside the text, as the next line reads it unchecked. The out parameter
    // is written just on the paths that return a node, so after a null the caller has to advance
    // by itself.
    const Scanner s{text};
    const char16_t c = text[at];
    // A backslash at the very end of the text has nothing to escape and is left as plain text.
    if (c == u'\\' && at + 1 < text.size() && is_punctuation(text[at + 1])) {
        auto node = make("EscapedCharacterSyntaxNode", text.substr(at, 2));
        // The node's own text keeps the backslash for writing back, while the field holds the bare
        // character. Node::read looks at the fields first, so "Value" answers "*" for `\*`.
        node->fields["Value"] = Value::string(text.substr(at + 1, 1));
        next = at + 2;
        return node;
    }
    if (c == u'&') {
        const std::size_t semi = s.find(u";", at + 1);
        // Refuses the empty "&;" and limits the reference to nine characters. For "&amp;" at 0 the
        // semicolon is at 4, well within the limit; an ampersand in ordinary prose with a distant
        // semicolon stays text.
        if (semi != std::u16string::npos && semi > at + 1 && semi - at <= 10) {
            const std::u16string reference = text.substr(at + 1, semi - at - 1);
            bool word = true;
            // The range test comes before isalnum because that function is defined just for
            // unsigned char values and EOF, and a UTF-16 unit may be larger.
            for (char16_t r : reference) word = word && (r == u'#' || (r < 0x80 && std::isalnum(r)));
            if (word) {
                auto node = make("CharacterReferenceSyntaxNode", text.substr(at, semi + 1 - at));
                node->fields["Reference"] = Value::string(reference);
                node->fields["Value"] = Value::string(reference_value(reference));
                next = semi + 1;
                return node;
            }
        }
    }
    if (c == u'`') {
        const std::size_t close = s.find(u"`", at + 1);
        if (close != std::u16string::npos) {
            const std::u16string content = text.substr(at + 1, close - at - 1);
            // The content goes in as one text run and is not scanned again, so markers such as "*"
            // between backticks stay literal.
            auto node = with_children(make("CodeSpanSyntaxNode"), {token(u"`"), text_run(content), token(u"`")});
            node->fields["GetContent"] = Value::string(content);
            next = close + 1;
            return node;
        }
    }
    if (c == u'<') {
        const std::size_t close = s.find(u">", at + 1);
        if (close != std::u16string::npos) {
            const std::u16string uri = text.substr(at + 1, close - at - 1);
            // An address with a colon counts as a URI even when it holds an "@": "user@host" is
            // mail, "mailto:user@host" is not.
            const bool mail = uri.find(u'@') != std::u16string::npos && uri.find(u':') == std::u16string::npos;
            // Without this test "<b>" or "a < b > c" would become links. A bracket pair needs a
            // colon or an "@" inside and no space; otherwise "<" is added to the surrounding text.
            if (!uri.empty() && uri.find(u' ') == std::u16string::npos &&
                (mail || uri.find(u':') != std::u16string::npos)) {
                auto node = make("AutoLinkSyntaxNode", text.substr(at, close + 1 - at));
                node->fields["GetUri"] = Value::string(uri);
                node->fields["IsMail"] = Value::boolean(mail);
                next = close + 1;
                return node;
            }
        }
    }
    if (c == u'*' || c == u'_' || c == u'~') {
        // Counts at most two equal delimiters, so a longer run is split: its first two open the
        // emphasis and the rest belongs to the content.
        std::size_t run = 0;
        while (at + run < text.size() && text[at + run] == c && run < 2) ++run;
        // A single tilde is no delimiter; strikethrough takes two.
        if (c == u'~' && run < 2) return nullptr;
        const std::u16string delimiter(run, c);
        const std::size_t close = s.find(delimiter, at + run);
        // Emphasis must enclose something. In "****" the closing pair is found at 2, which is also
        // where the content would begin, so no node is made.
        if (close != std::u16string::npos && close > at + run) {
            auto node = make("EmphasisSyntaxNode");
            adopt(node, token(delimiter));
            // The recursion ends because the content is shorter than the text by both delimiters.
            // For "**a `b`**" it yields a text run and a code span inside the emphasis.
            for (auto& inner : inline_nodes(text.substr(at + run, close - at - run))) adopt(node, inner);
            adopt(node, token(delimiter));
            // The type follows from the delimiter: doubled "*" or "_" gives 1, a single one 2, and
            // tildes 3.
            node->fields["GetEmphasisType"] = Value::integer(c == u'~' ? 3 : run == 2 ? 1 : 2);
            next = close + run;
            return node;
        }
        return nullptr;
    }
    const bool image = c == u'!' && at + 1 < text.size() && text[at + 1] == u'[';
    if (c == u'[' || image) {
        const std::size_t open = image ? at + 1 : at;
        const std::size_t label_end = s.bracket_end(open);
        if (label_end == std::u16string::npos) return nullptr;
        // label_end is one past "]", hence the 2 taken off for the brackets. In "![a](d)" open is
        // 1 and label_end 4, so one character is taken from index 2: "a".
        const std::u16string label = text.substr(open + 1, label_end - open - 2);
        std::u16string dest, gap, title;
        bool has_title = false;
        // The inline form is tried first. If no "(" follows the label directly, or its tail is
        // malformed, the reference form below gets its turn.
        const std::size_t tail = s.link_tail(label_end, dest, gap, title, has_title);
        if (tail != std::u16string::npos) {
            auto node = make(image ? "InlineImageSyntaxNode" : "InlineLinkSyntaxNode");
            adopt(node, token(image ? u"![" : u"["));
            for (auto& inner : inline_nodes(label)) adopt(node, inner);
            add_tail(node, dest, gap, title, has_title);
            // The alternative text is the raw label with its markers, while the children hold the
            // same label parsed.
            if (image) node->fields["GetAltText"] = Value::string(label);
            next = tail;
            return node;
        }
        const std::size_t reference_end = s.bracket_end(label_end);
        // A lone "[a]" has no second bracket pair, so its opening bracket becomes plain text and
        // scanning goes on behind it.
        if (reference_end == std::u16string::npos) return nullptr;
        const std::u16string reference = text.substr(label_end + 1, reference_end - label_end - 2);
        next = reference_end;
        if (image) {
            // A reference image keeps its whole source as its own text and has no children, unlike
            // the reference link below, which is rebuilt from its parts.
            auto node = make("ReferenceImageSyntaxNode", text.substr(at, reference_end - at));
            node->fields["GetLabel"] = Value::string(reference);
            node->fields["GetAltText"] = Value::string(label);
            return node;
        }
        auto node = make("ReferenceLinkSyntaxNode");
        auto content = with_children(make("InlineContainerSyntaxNode"), inline_nodes(label));
        auto target = with_children(make("InlineContainerSyntaxNode"), {text_run(reference)});
        // The five parts are adopted in source order: "[a][l]" becomes "[", a container with "a",
        // "][", a container with "l", and "]". GetContent and GetLabel then hand out those same
        // containers, so here the label is a node, whereas the image's is a string.
        for (auto& part : {token(u"["), content, token(u"]["), target, token(u"]")}) adopt(node, part);
        node->fields["GetContent"] = Value::of(content);
        node->fields["GetLabel"] = Value::of(target);
        return node;
    }
    return nullptr;
}

// The visit a node's accept makes of its visitor.
std::optional<Value> visit(Node& node, Args args) {
    const Value& visitor = arg(args, 0);
    // Anything that is not an object, null included, is reported as a missing visitor before the
    // node is touched.
    if (visitor.kind != Value::Kind::kObject) kxs::throw_argument_null(u"visitor");
    std::string kind = short_name(node.type_name());
    constexpr std::string_view kSuffix = "SyntaxNode";
    // The name must be longer than the suffix, so it can never become empty. A class such as
    // HTMLFragmentSyntax, which does not end in the suffix, keeps its full name in the visit call.
    if (kind.size() > kSuffix.size() && std::string_view(kind).substr(kind.size() - kSuffix.size()) == kSuffix)
        kind.resize(kind.size() - kSuffix.size());
    // The method name is put together at run time and the visit's result is dropped. A visitor of
    // another object class is passed over silently. shared_from_this requires the node to be owned
    // by a shared_ptr.
    if (auto* target = dynamic_cast<GenericObject*>(visitor.object.get()))
        target->invoke("call_000_Visit" + kind, {Value::of(node.shared_from_this())});
    return Value::null();
}

// ---- tables ----------------------------------------------------------------

std::vector<NodePtr> children_of(const Node& node, const char* type) {
    // Looks at direct children alone and compares the exact type name; the result keeps their
    // order.
    std::vector<NodePtr> out;
    for (const auto& c : node.children)
        if (c->type_name() == syntax_type(type)) out.push_back(c);
    return out;
}

Value iterable_of(const std::vector<Value>& values, const char* tag) {
    auto made = generic::new_collection(tag, "list");
    for (const auto& v : values) made->items.push_back(generic::item_of(v));
    return Value::of(made);
}

// The rows of a table: the header, the delimiter row (a row whose cells
// are delimiters), then the body rows.
std::vector<NodePtr> rows_of(const NodePtr& table) { return children_of(*table, "TableRowSyntaxNode"); }

// One delimiter child is enough to make a row the delimiter row.
bool delimiter_row(const NodePtr& row) { return !children_of(*row, "TableDelimiterSyntaxNode").empty(); }

std::optional<Value> table_header(const NodePtr& self, Args) {
    const auto rows = rows_of(self);
    // An empty table has no header, and neither has one that starts with its delimiter row; both
    // answer null.
    return rows.empty() || delimiter_row(rows.front()) ? Value::null() : Value::of(rows.front());
}
std::optional<Value> table_body_rows(const NodePtr& self, Args) {
    std::vector<Value> body;
    bool after_delimiter = false;
    for (const auto& row : rows_of(self)) {
        // The flag is tested before it is updated, which keeps the delimiter row itself out of the
        // body. Rows H, D, B1, B2 give B1 and B2; a table without a delimiter row gives an empty
        // list.
        if (after_delimiter) body.push_back(Value::of(row));
        after_delimiter = after_delimiter || delimiter_row(row);
    }
    return iterable_of(body, "60139EF8");
}
std::optional<Value> table_alignment(const NodePtr& self, Args) {
    std::vector<Value> alignment;
    for (const auto& row : rows_of(self)) {
        if (!delimiter_row(row)) continue;
        for (const auto& d : children_of(*row, "TableDelimiterSyntaxNode")) {
            const std::u16string t = trimmed(d->own);
            // Colons at the ends decide: ":--" is left, "--:" right, ":-:" center and "---" none.
            // The emptiness tests guard front() and back(), which are undefined on an empty
            // string.
            const bool left = !t.empty() && t.front() == u':', right = !t.empty() && t.back() == u':';
            alignment.push_back(Value::string(left && right ? u"center" : left ? u"left" : right ? u"right" : u"none"));
        }
        // One entry per column is wanted, so the first delimiter row settles the alignment.
        break;
    }
    return iterable_of(alignment, "CBE911FC");
}
std::optional<Value> row_cells(const NodePtr& self, Args) {
    std::vector<Value> cells;
    for (const auto& c : children_of(*self, "TableCellSyntaxNode")) cells.push_back(Value::of(c));
    return iterable_of(cells, "44C870B1");
}

// Appends the argument (a node, not null, not above the parent) and returns it.
std::optional<Value> append_node(const NodePtr& self, Args args) {
    auto node = node_arg(args, 0);
    // Both checks run before the node is detached, so a refused node stays where it was. Detaching
    // before adopting keeps a node from being listed under two parents.
    refuse_cycle(self, node);
    detach(node);
    adopt(self, node);
    return Value::of(node);
}

std::optional<Value> cell_value(const NodePtr& self, Args) { return Value::string(trimmed(self->own)); }

std::optional<Value> fragment_content(const NodePtr& self, Args) { return Value::string(self->own); }
std::optional<Value> set_fragment_content(const NodePtr& self, Args args) {
    // Changes the node's own text rather than a field, so the fragment's text and the getter's
    // answer stay the same thing.
    self->own = string_arg(args, 0, "html");
    return Value::null();
}

#define KXS_MD_NODE(name) KXS_MD_SYNTAX name

// The comma expression runs every registration while the program's static objects are initialized;
// the final true merely gives the constant a value. The three append methods share one function
// because they differ in name alone.
const bool kRegistered = (gen::behaviour(KXS_MD_NODE("TableSyntaxNode"))
                              .method("call_000_AppendRow", &on_node<&append_node>)
                              .method("call_000_GetHeader", &on_node<&table_header>)
                              .method("call_000_GetBodyRows", &on_node<&table_body_rows>)
                              .method("call_000_GetAlignment", &on_node<&table_alignment>),
                          gen::behaviour(KXS_MD_NODE("TableRowSyntaxNode"))
                              .method("call_000_GetCells", &on_node<&row_cells>)
                              .method("call_000_AppendCell", &on_node<&append_node>)
                              .method("call_000_AppendDelimiter", &on_node<&append_node>),
                          gen::behaviour(KXS_MD_NODE("TableCellSyntaxNode"))
                              .method("call_000_GetValue", &on_node<&cell_value>),
                          gen::behaviour(KXS_MD_NODE("HTMLFragmentSyntax"))
                              .method("call_000_GetContent", &on_node<&fragment_content>)
                              .method("call_000_SetContent", &on_node<&set_fragment_content>),
                          true);

}  // namespace

// Walks the text once, gathering plain characters until a construct begins. "a *b* c" gives the
// text "a ", an emphasis node and the text " c". Empty text gives no nodes.
std::vector<NodePtr> inline_nodes(const std::u16string& text) {
    std::vector<NodePtr> out;
    std::u16string run;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t next = at;
        if (auto node = construct(text, at, next)) {
            // The gathered text goes out before the construct, otherwise the two would change
            // places. The run is cleared afterwards because a moved-from string has no specified
            // content.
            if (!run.empty()) out.push_back(text_run(std::move(run)));
            run.clear();
            out.push_back(std::move(node));
            // Progress depends on construct() having set an index beyond the current one; an
            // unchanged index would loop forever.
            at = next;
        } else {
            run += text[at++];
        }
    }
    if (!run.empty()) out.push_back(text_run(std::move(run)));
    return out;
}

std::optional<Value> Node::read(const Property& property) {
    auto it = fields.find(property.name);
    // Fields win over the fallbacks below, so a construct can give a "Value" that differs from its
    // own text.
    if (it != fields.end()) return it->second;
    if (property.name == "Value") return Value::string(own);
    if (property.name == "Span") return span_of(start, length);
    if (property.name == "Source") {
        // Climbs to the topmost node, as the root's source is the one that counts: a node moved
        // into another tree answers with that tree's source.
        const Node* root = this;
        while (auto up = root->parent.lock()) root = up.get();
        return Value::of(root->source);
    }
    // An empty optional says the property is not answered here, which is different from answering
    // null.
    return {};
}

std::optional<Value> Node::invoke(std::string_view entry, Args args) {
    constexpr std::string_view kCall = "call_000_";
    if (entry.substr(0, kCall.size()) != kCall) return {};
    const std::string_view name = entry.substr(kCall.size());
    if (name == "Accept") return visit(*this, args);
    if (name.substr(0, 3) == "Set") {
        // "SetLabel" stores under "GetLabel", where the lookup below finds it, even if the parser
        // never filled that field. The node's children and own text stay as they were.
        fields["Get" + std::string(name.substr(3))] = arg(args, 0);
        return Value::null();
    }
    auto it = fields.find(name);
    if (it != fields.end()) return it->second;
    return {};
}

std::optional<std::vector<Value>> Node::elements() {
    std::vector<Value> out;
    // Tokens are skipped, so iterating a link or emphasis shows its content without the delimiters
    // that the child list keeps.
    for (const auto& c : children)
        if (c->type_name() != kToken) out.push_back(Value::of(c));
    return out;
}

// Makes the visit, which is local to the unnamed namespace, available to other code.
std::optional<Value> accept_visitor(Node& node, Args args) { return visit(node, args); }

}  // namespace kxs::md
