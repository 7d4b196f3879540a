// The stand-in library's document object model.
//
// A test double of the .NET DOM behind the generated entry points, enough
// for a Python program to build, edit and walk a tree through the binding:
// documents, elements, attributes, text, comments, fragments, and the live
// collections over them. It parses nothing and knows no CSS or layout.
//
// Ownership follows the tree: a parent owns its children, an element its
// attribute nodes, a live collection its owner; the way back (parent,
// owner element, owner document) is weak, so a tree never owns itself.
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "file_paths.h"
#include "generic_collections.h"
#include "generic_model.h"
#include "kxs_runtime.h"
#include "library_dom.h"

namespace {

// The document libraries' hooks, filled at load time by their registrations
// (made on first use, whichever unit registers first).
std::vector<kxs::dom::DocumentHooks>& document_hooks() {
    // The lookups below return pointers into this vector, so they are used at once and not kept: a
    // later registration can reallocate it and leave such a pointer dangling. The order of
    // registration is also the order in which Node's read, write and invoke ask the libraries.
    static std::vector<kxs::dom::DocumentHooks> hooks;
    return hooks;
}
constexpr char kHtmlDocument[] = "Korvex.Html.HTMLDocument";

// A linear search by exact type name, where the first registration for a type wins. Null means
// that no library claims the document type, and callers then fall back to plain elements and HTML
// markup.
const kxs::dom::DocumentHooks* hooks_of_document(const std::string& type) {
    for (const auto& h : document_hooks())
        if (type == h.document_type) return &h;
    return nullptr;
}
const kxs::dom::DocumentHooks* hooks_of_namespace(const std::u16string& namespace_uri) {
    // A library may register without a namespace. The null test has to come first, because
    // comparing a string with a null character pointer is undefined.
    for (const auto& h : document_hooks())
        if (h.namespace_uri != nullptr && namespace_uri == h.namespace_uri) return &h;
    return nullptr;
}

using kxs::ascii_lower;
using kxs::gen::arg;
using kxs::gen::Args;
using kxs::gen::Value;

constexpr char kDomException[] = "Korvex.Html.Dom.DOMException";

// NodeType hands these numbers to the program as they are, and the program compares them with the
// Node class constants registered from kConstants. The two lists must therefore agree: an element
// reads 1 in both.
enum NodeType : std::uint16_t {
    kElementNode = 1,
    kAttributeNode = 2,
    kTextNode = 3,
    kCDataNode = 4,
    kProcessingInstructionNode = 7,
    kCommentNode = 8,
    kDocumentNode = 9,
    kFragmentNode = 11,
};

// Works on its own copy and changes a to z only, so letters outside ASCII keep their case. Tag
// names are reported and compared through it: "div" becomes "DIV".
std::u16string ascii_upper(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return text;
}

// The whitespace-separated tokens of a class attribute.
std::vector<std::u16string> tokens_of(const std::u16string& text) {
    // Each pass skips a run of separators from i, then moves j to the end of the word. For " a  b
    // " the passes yield "a", then "b", then nothing.
    std::vector<std::u16string> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n')) ++i;
        std::size_t j = i;
        while (j < text.size() && text[j] != u' ' && text[j] != u'\t' && text[j] != u'\n') ++j;
        // After trailing separators both indexes stand at the end of the text. Without this test
        // an empty token would be added there.
        if (j > i) tokens.push_back(text.substr(i, j - i));
        i = j;
    }
    return tokens;
}

// Any value that is not a string, a number or a node as much as a null, is refused with the same
// exception. The result refers to the argument's own string, so it may be used only while the
// arguments exist; callers that need it longer copy it.
const std::u16string& string_arg(Args args, std::size_t index) {
    const Value& v = arg(args, index);
    if (v.kind != Value::Kind::kString)
        kxs::throw_dotnet("System.ArgumentNullException", u"Value cannot be null.");
    return v.s;
}

class Node;
using NodePtr = std::shared_ptr<Node>;

// One class serves all kinds of node, told apart by node_type, while the .NET type name is carried
// by GenericObject. Nodes must be made with make_shared: self() and document_node() call
// shared_from_this, which throws for an object that no shared_ptr owns, and inside a constructor
// too.
class Node : public kxs::gen::GenericObject, public kxs::dom::TreeNode,
             public std::enable_shared_from_this<Node> {
public:
    Node(std::string type, std::uint16_t node_type, std::u16string name, std::weak_ptr<Node> document)
        : GenericObject(std::move(type)),
          node_type(node_type),
          name(std::move(name)),
          document(std::move(document)) {}

    // Fixed at construction in practice: the methods branch on it to decide what name, data,
    // children and attributes mean for this node.
    std::uint16_t node_type;
    std::u16string name;  // an element's or attribute's qualified name, an instruction's target, "#text"...
    std::u16string data;  // character data, an attribute's value, an instruction's data
    // Kept in step with the parent's children list. Code that adds a node to a list or takes it
    // out must set or reset this as well, since sibling, ReplaceChild and InsertBefore trust it to
    // tell where a node stands.
    std::weak_ptr<Node> parent;
    // Empty for a document itself, which is why code that needs the document goes through
    // document_node() and not through this field.
    std::weak_ptr<Node> document;
    // Set by set_attribute and cleared by remove_attribute. An attribute node from CreateAttribute
    // has none.
    std::weak_ptr<Node> owner_element;
    std::vector<NodePtr> children;
    std::vector<NodePtr> attributes;
    // Caches for kept(). They are weak because each cached object holds this node strongly; a
    // strong pointer here would make a cycle, and neither object would ever be freed.
    std::weak_ptr<kxs::Object> child_nodes, element_children, attribute_map, class_list;

    bool is_element() const { return node_type == kElementNode; }
    bool is_character_data() const {
        return node_type == kTextNode || node_type == kCDataNode || node_type == kCommentNode ||
               node_type == kProcessingInstructionNode;
    }
    // The kinds that check_insertable accepts as a parent. Other nodes keep their text in data and
    // have an empty children list.
    bool can_have_children() const {
        return node_type == kElementNode || node_type == kDocumentNode || node_type == kFragmentNode;
    }

    NodePtr self() { return shared_from_this(); }
    NodePtr parent_node() const { return parent.lock(); }

    std::vector<NodePtr> element_children_of() const {
        std::vector<NodePtr> out;
        for (const NodePtr& c : children)
            if (c->is_element()) out.push_back(c);
        return out;
    }

    // Siblings in the parent's children.
    NodePtr sibling(int step, bool elements_only) const {
        NodePtr p = parent_node();
        if (!p) return nullptr;
        auto& list = p->children;
        auto it = std::find_if(list.begin(), list.end(), [&](const NodePtr& c) { return c.get() == this; });
        if (it == list.end()) return nullptr;
        // The index is signed so that a backward walk from the first child reaches -1 and ends the
        // loop. An unsigned index would wrap round to a huge number.
        std::ptrdiff_t i = it - list.begin();
        for (i += step; i >= 0 && i < static_cast<std::ptrdiff_t>(list.size()); i += step)
            if (!elements_only || list[static_cast<std::size_t>(i)]->is_element())
                return list[static_cast<std::size_t>(i)];
        return nullptr;
    }

    // A comment or instruction gives its own data when asked directly, but its parent leaves it
    // out. An element holding the text "a", a comment and a b element with the text "c" gives
    // "ac".
    std::u16string text_content() const {
        if (is_character_data() || node_type == kAttributeNode) return data;
        std::u16string text;
        for (const NodePtr& c : children)
            if (c->node_type != kCommentNode && c->node_type != kProcessingInstructionNode)
                text += c->text_content();
        return text;
    }

    // Climbs from the given node to its root, and the node counts as its own ancestor.
    // check_insertable relies on both: putting a div into a p that lies inside it, or into itself,
    // would tie the tree into an ownership cycle.
    bool is_inclusive_ancestor_of(const Node* node) const {
        for (; node != nullptr; node = node->parent.lock().get())
            if (node == this) return true;
        return false;
    }

    // Attributes by qualified name.
    NodePtr attribute(const std::u16string& qualified_name) const {
        for (const NodePtr& a : attributes)
            if (a->name == qualified_name) return a;
        return nullptr;
    }
    void set_attribute(const std::u16string& qualified_name, const std::u16string& value);
    // The return value tells whether there was anything to remove. A caller that still holds the
    // attribute node keeps a valid object with its data, now without an owner element.
    bool remove_attribute(const std::u16string& qualified_name) {
        auto it = std::find_if(attributes.begin(), attributes.end(),
                               [&](const NodePtr& a) { return a->name == qualified_name; });
        if (it == attributes.end()) return false;
        (*it)->owner_element.reset();
        attributes.erase(it);
        return true;
    }
    // An absent attribute and an empty one both give an empty string. Callers that must tell them
    // apart use attribute() and test for null.
    std::u16string attribute_value(const std::u16string& qualified_name) const {
        NodePtr a = attribute(qualified_name);
        return a ? a->data : std::u16string();
    }

    // Tree edits, with the DOM's hierarchy and not-found checks. The nodes
    // are taken by value: an argument may be an element of the very list of
    // children the edit changes.
    void check_insertable(const NodePtr& node) const;
    NodePtr insert(NodePtr node, NodePtr before);
    NodePtr remove(NodePtr child);
    NodePtr clone(bool deep) const;
    bool equal_to(const Node& other) const;

    // Descendant elements in tree order that `accept` takes.
    template <typename Accept>
    void collect(std::vector<NodePtr>& out, Accept accept) const {
        for (const NodePtr& c : children) {
            if (c->is_element() && accept(*c)) out.push_back(c);
            c->collect(out, accept);
        }
    }

    // The document libraries answer first for an entry point's reads and writes.
    std::optional<Value> read(const kxs::gen::Property& property) override {
        if (!property.declaring_type.empty())
            for (const auto& h : document_hooks())
                if (h.read)
                    if (auto v = h.read(*this, property)) return v;
        return read_node(property.name);
    }
    // The same order as read: a library that returns true has taken the write, and the plain node
    // then leaves it alone.
    bool write(const kxs::gen::Property& property, const Value& value) override {
        if (!property.declaring_type.empty())
            for (const auto& h : document_hooks())
                if (h.write && h.write(*this, property, value)) return true;
        return write_node(property.name, value);
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override;

    // The tree as the HTML library sees it.
    std::uint16_t dom_node_type() const override { return node_type; }
    const std::u16string& dom_name() const override { return name; }
    const std::u16string& dom_data() const override { return data; }
    std::string dom_type() const override { return type_name(); }
    std::vector<std::pair<std::u16string, std::u16string>> dom_attributes() const override {
        std::vector<std::pair<std::u16string, std::u16string>> out;
        for (const NodePtr& a : attributes) out.emplace_back(a->name, a->data);
        return out;
    }
    std::optional<std::u16string> dom_attribute(const std::u16string& qualified_name) const override {
        if (NodePtr a = attribute(qualified_name)) return a->data;
        return {};
    }
    void dom_set_attribute(const std::u16string& qualified_name, const std::u16string& value) override {
        set_attribute(qualified_name, value);
    }
    void dom_remove_attribute(const std::u16string& qualified_name) override {
        remove_attribute(qualified_name);
    }
    std::vector<kxs::dom::TreeNodePtr> dom_children() const override {
        return std::vector<kxs::dom::TreeNodePtr>(children.begin(), children.end());
    }
    kxs::dom::TreeNodePtr dom_parent() const override { return parent_node(); }
    kxs::dom::TreeNodePtr dom_document() const override { return document_node(); }
    // An index at or past the end appends: with one child, an index of 1 adds the second. The name
    // is used as given, without lowering its case, and the element's class is chosen by the
    // document's type since no namespace is passed.
    kxs::dom::TreeNodePtr dom_insert_element(const std::u16string& local_name, std::size_t before) override {
        NodePtr e = create(element_type(nullptr, local_name), kElementNode, local_name);
        insert(e, before < children.size() ? children[before] : nullptr);
        return e;
    }
    void dom_append_text(const std::u16string& text) override {
        NodePtr t = create("Korvex.Html.Dom.Text", kTextNode, u"#text");
        t->data = text;
        insert(t, nullptr);
    }
    // An index out of range throws std::out_of_range from at(), not a .NET exception, so callers
    // check that there is a child first.
    void dom_remove_child(std::size_t index) override { remove(children.at(index)); }
    // Both nodes must be Nodes of this implementation and old_child must be a child of this node;
    // otherwise nothing is changed.
    void dom_replace_child(const kxs::dom::TreeNodePtr& old_child, const kxs::dom::TreeNodePtr& node) override {
        NodePtr next = std::dynamic_pointer_cast<Node>(node);
        NodePtr old = std::dynamic_pointer_cast<Node>(old_child);
        if (!next || !old || old->parent_node().get() != this)
            kxs::throw_dotnet(kDomException, u"NotFoundError");
        // The new node goes in before the old one is taken out. The old node marks the place, and
        // if insert refuses the new one the old one is still there. Replacing a node by itself is
        // skipped, as the removal would otherwise lose it.
        if (next != old) {
            insert(next, old);
            remove(old);
        }
    }
    Value dom_value() override { return Value::of(self()); }

private:
    NodePtr document_node() const {
        // In a const method shared_from_this gives a pointer to const, while callers need an
        // ordinary NodePtr to hand out or to store, hence the cast.
        if (node_type == kDocumentNode) return std::const_pointer_cast<Node>(shared_from_this());
        return document.lock();
    }
    // Makes a node that belongs to this node's document but has no parent yet; insert places it.
    // Until the caller does so or returns it, the returned pointer is its sole owner.
    NodePtr create(std::string type, std::uint16_t node_type, std::u16string name) const {
        return std::make_shared<Node>(std::move(type), node_type, std::move(name), document_node());
    }
    // The library of a new element: the one of its namespace when it is
    // created in one, else the one of its document's type; none for a plain
    // element.
    const kxs::dom::DocumentHooks* element_library(const std::u16string* namespace_uri) const {
        // A given namespace settles the matter. If no library registered it the element is plain,
        // and the document's type is not tried as a second choice.
        if (namespace_uri != nullptr) return hooks_of_namespace(*namespace_uri);
        NodePtr doc = document_node();
        return doc ? hooks_of_document(doc->type_name()) : nullptr;
    }
    // The type of a new element: its library's class for the name (the part
    // after a prefix), else a plain element.
    std::string element_type(const std::u16string* namespace_uri, const std::u16string& name) const {
        const kxs::dom::DocumentHooks* h = element_library(namespace_uri);
        if (h == nullptr || h->element_type == nullptr) return "Korvex.Html.Dom.Element";
        // For "x:rect" the library is asked about "rect". The element's name is not touched here
        // and keeps its prefix.
        const std::size_t colon = name.find(u':');
        return h->element_type(colon == std::u16string::npos ? name : name.substr(colon + 1));
    }
    // The element's serialisation, spelt as its document's save spells it.
    std::u16string outer_html() const {
        NodePtr doc = document_node();
        const kxs::dom::DocumentHooks* h = doc ? hooks_of_document(doc->type_name()) : nullptr;
        std::u16string out;
        kxs::dom::serialise(*this, out, h ? h->markup : kxs::dom::Markup::kHtml);
        return out;
    }
    std::optional<Value> read_node(std::string_view property);
    bool write_node(std::string_view property, const Value& value);
    void replace_children_with_text(const std::u16string& text);
    std::optional<Value> invoke_document(std::string_view entry, Args args);
    std::optional<Value> invoke_element(std::string_view entry, Args args);
    std::optional<Value> invoke_character_data(std::string_view entry, Args args);
};

// A null argument comes back as a null pointer, and each entry point decides what that means:
// InsertBefore takes it as "at the end", AppendChild refuses it through check_insertable. A
// non-null value that is no Node throws here.
NodePtr node_arg(Args args, std::size_t index) {
    const Value& v = arg(args, index);
    if (v.kind == Value::Kind::kNull) return nullptr;
    auto node = std::dynamic_pointer_cast<Node>(v.object);
    if (!node) kxs::throw_dotnet("System.ArgumentException", u"The object is not a node of a document.");
    return node;
}

Value of(const NodePtr& node) { return Value::of(node); }

// A live collection over a node: its children, its element children, its
// attributes, or its descendant elements by tag or class names.
class Collection : public kxs::gen::GenericObject {
public:
    enum class Of { kChildNodes, kChildElements, kAttributes, kByTagName, kByClassNames };
    Collection(std::string type, NodePtr owner, Of of, std::u16string key = {})
        : GenericObject(std::move(type)), owner_(std::move(owner)), of_(of), key_(std::move(key)) {}

    // Returns a copy, so callers may change the tree while they go through it. The cost is a full
    // walk of the descendants for the two searching kinds, also for a single Length or index read.
    std::vector<NodePtr> items() const {
        switch (of_) {
            case Of::kChildNodes: return owner_->children;
            case Of::kChildElements: return owner_->element_children_of();
            case Of::kAttributes: return owner_->attributes;
            case Of::kByTagName: {
                std::vector<NodePtr> out;
                // The key is raised once here and not for each element. "*" takes every descendant
                // element, and otherwise "DIV" finds an element named "div".
                const std::u16string upper = ascii_upper(key_);
                owner_->collect(out, [&](const Node& e) {
                    return key_ == u"*" || e.name == key_ || ascii_upper(e.name) == upper;
                });
                return out;
            }
            case Of::kByClassNames: {
                std::vector<NodePtr> out;
                const auto wanted = tokens_of(key_);
                // all_of is true for an empty list, so without this return a blank key would match
                // every descendant element.
                if (wanted.empty()) return out;
                owner_->collect(out, [&](const Node& e) {
                    const auto have = tokens_of(e.attribute_value(u"class"));
                    // Each wanted class must be present, in whatever order: the key "a b" takes an
                    // element with the class "b x a" and passes over one with only "a".
                    return std::all_of(wanted.begin(), wanted.end(), [&](const std::u16string& t) {
                        return std::find(have.begin(), have.end(), t) != have.end();
                    });
                });
                return out;
            }
        }
        return {};
    }

    std::optional<Value> read(const kxs::gen::Property& property) override {
        if (property.name == "Length") return Value::integer(static_cast<std::int64_t>(items().size()));
        return {};
    }

    // Gives 2 for an index past the end and leaves `out` as it was, or 0 with the node in `out`.
    // The list is read once, so the bound and the access speak of the same items.
    std::optional<int> item(std::uint64_t index, Value& out) override {
        const auto all = items();
        if (index >= all.size()) return 2;
        out = of(all[index]);
        return 0;
    }

    std::optional<std::vector<Value>> elements() override {
        std::vector<Value> out;
        for (const NodePtr& n : items()) out.push_back(of(n));
        return out;
    }

    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_NamedItem" || entry == "call_000_GetNamedItem") {
            // The first match in the collection's order wins. An item matches by its own name,
            // which serves attribute maps, or as an element by its id or name attribute. No match
            // gives null, not an exception.
            const std::u16string& key = string_arg(args, 0);
            for (const NodePtr& n : items())
                if (n->name == key || (n->is_element() && (n->attribute_value(u"id") == key ||
                                                           n->attribute_value(u"name") == key)))
                    return of(n);
            return Value::null();
        }
        if (entry == "call_000_RemoveNamedItem") {
            const std::u16string& key = string_arg(args, 0);
            // The pointer taken before the removal keeps the attribute alive, so it can be
            // returned. A missing name throws here, while the element's own RemoveAttribute passes
            // over it in silence.
            NodePtr a = owner_->attribute(key);
            if (!a) kxs::throw_dotnet(kDomException, u"NotFoundError");
            owner_->remove_attribute(key);
            return of(a);
        }
        return {};
    }

private:
    NodePtr owner_;
    Of of_;
    std::u16string key_;
};

// The tokens of an element's class attribute, live: every read parses the
// attribute, every change writes it back.
class TokenList : public kxs::gen::GenericObject {
public:
    explicit TokenList(NodePtr owner)
        : GenericObject("Korvex.Html.Collections.DOMTokenList"), owner_(std::move(owner)) {}

    std::optional<Value> read(const kxs::gen::Property& property) override {
        if (property.name == "Length") return Value::unsigned_integer(tokens().size());
        if (property.name == "Value") return Value::string(owner_->attribute_value(u"class"));
        return {};
    }
    bool write(const kxs::gen::Property& property, const Value& value) override {
        if (property.name != "Value") return false;
        // A null or other non-string value empties the class attribute but does not remove it.
        owner_->set_attribute(u"class", value.kind == Value::Kind::kString ? value.s : u"");
        return true;
    }
    std::optional<int> item(std::uint64_t index, Value& out) override {
        const auto all = tokens();
        if (index >= all.size()) return 2;
        out = Value::string(all[index]);
        return 0;
    }
    std::optional<std::vector<Value>> elements() override {
        std::vector<Value> out;
        for (const std::u16string& t : tokens()) out.push_back(Value::string(t));
        return out;
    }

    std::optional<Value> invoke(std::string_view entry, Args args) override {
        // Each call works on this snapshot and changes the element only through store(). `find`
        // refers to the snapshot, so an iterator from it is good until the next push_back or
        // erase.
        auto all = tokens();
        auto find = [&](const std::u16string& t) { return std::find(all.begin(), all.end(), t); };
        if (entry == "call_000_Contains") return Value::boolean(find(string_arg(args, 0)) != all.end());
        if (entry == "call_000_Supports") return Value::boolean(false);
        if (entry == "call_000_Toggle" || entry == "call_001_Toggle") {
            const std::u16string token = checked(string_arg(args, 0));
            const bool present = find(token) != all.end();
            // Toggle with one argument flips the token, and the second form forces the state
            // given. The result is the state after the call: with the class "a", toggling "a"
            // gives false and toggling "b" gives true.
            const bool wanted = entry == "call_001_Toggle" ? kxs::gen::as_bool(arg(args, 1)) : !present;
            if (wanted && !present) all.push_back(token);
            if (!wanted && present) all.erase(find(token));
            store(all);
            return Value::boolean(wanted);
        }
        if (entry == "call_000_Add" || entry == "call_000_Remove") {
            // Each token is checked before it is used and the attribute is written after the loop.
            // If one of several is refused, the exception leaves the element as it was: adding "b"
            // and then "c d" to the class "a" keeps "a".
            for (const std::u16string& token : strings(arg(args, 0))) {
                auto at = find(checked(token));
                // The snapshot grows during the loop, so a token given twice in one call is found
                // the second time and added once.
                if (entry == "call_000_Add" && at == all.end()) all.push_back(token);
                if (entry == "call_000_Remove" && at != all.end()) all.erase(at);
            }
            store(all);
            return Value::null();
        }
        if (entry == "call_000_Replace") {
            const std::u16string token = checked(string_arg(args, 0));
            const std::u16string replacement = checked(string_arg(args, 1));
            auto at = find(token);
            // When the token is absent nothing is stored, so the attribute keeps its exact
            // spacing.
            if (at == all.end()) return Value::boolean(false);
            *at = replacement;
            store(all);
            return Value::boolean(true);
        }
        return {};
    }

private:
    std::vector<std::u16string> tokens() const { return tokens_of(owner_->attribute_value(u"class")); }
    // Joins the tokens with single spaces, so a stored change also tidies the spacing: "a   b"
    // with "c" added becomes "a b c". An empty list leaves an empty class attribute, not a missing
    // one.
    void store(const std::vector<std::u16string>& all) {
        std::u16string text;
        for (const std::u16string& t : all) text += (text.empty() ? u"" : u" ") + t;
        owner_->set_attribute(u"class", text);
    }
    // A token is one word: the DOM refuses an empty one and one with spaces.
    static const std::u16string& checked(const std::u16string& token) {
        // The empty token is tested first because it has an error of its own; the next test would
        // report it as an invalid character.
        if (token.empty()) kxs::throw_dotnet(kDomException, u"SyntaxError");
        // One token is not proof enough: "a " splits into the single token "a", and the comparison
        // with the original text is what catches the space.
        if (tokens_of(token).size() != 1 || tokens_of(token)[0] != token)
            kxs::throw_dotnet(kDomException, u"InvalidCharacterError");
        return token;
    }
    // The strings of a String[] argument, as .NET read it.
    static std::vector<std::u16string> strings(const Value& v) {
        std::vector<std::u16string> out;
        // An argument that is not an object, or an object of another class, leaves the pointer
        // null and is refused as a null array would be.
        auto* c = v.kind == Value::Kind::kObject ? dynamic_cast<kxs::generic::Collection*>(v.object.get())
                                                 : nullptr;
        if (c == nullptr) kxs::throw_dotnet("System.ArgumentNullException", u"Value cannot be null.");
        for (const kxs::generic::Item& item : c->items) out.push_back(item.text);
        return out;
    }

    NodePtr owner_;
};

// The live object cached on its owner while anyone holds it, so that every
// read of the property gives the same object: made from `args` when none is.
template <typename T, typename... A>
Value kept(std::weak_ptr<kxs::Object>& cache, A&&... args) {
    // lock() fails once the last holder has let go, and a new object is then made. Nothing is lost
    // by that, since these objects keep no state of their own beyond the owner and what to look
    // for.
    if (auto held = cache.lock()) return Value::of(held);
    auto made = std::make_shared<T>(std::forward<A>(args)...);
    cache = made;
    return Value::of(std::move(made));
}

// Not cached, unlike the collections behind properties: each call makes a new object, though each
// one stays live.
Value search(const NodePtr& owner, Collection::Of of, const std::u16string& key) {
    return Value::of(std::make_shared<Collection>("Korvex.Html.Collections.HTMLCollection", owner, of, key));
}

Value string_or_null(bool present, const std::u16string& text) {
    return present ? Value::string(text) : Value::null();
}

void Node::set_attribute(const std::u16string& qualified_name, const std::u16string& value) {
    // An existing attribute node is changed in place. Its position in the list and its identity
    // stay, so a program that holds the node sees the new value.
    if (NodePtr a = attribute(qualified_name)) {
        a->data = value;
        return;
    }
    NodePtr a = create("Korvex.Html.Dom.Attr", kAttributeNode, qualified_name);
    a->data = value;
    a->owner_element = self();
    attributes.push_back(std::move(a));
}

// Throws or returns, and changes nothing, so it can run before an edit begins. Documents and
// attribute nodes cannot be children, and a node cannot go into itself or its own descendants.
void Node::check_insertable(const NodePtr& node) const {
    if (!node) kxs::throw_dotnet("System.ArgumentNullException", u"Value cannot be null.");
    if (!can_have_children() || node->node_type == kDocumentNode ||
        node->node_type == kAttributeNode || node->is_inclusive_ancestor_of(this))
        kxs::throw_dotnet(kDomException, u"HierarchyRequestError");
}

// Moves as well as inserts: a node that already has a parent is taken out of it first. With the
// children a, b, c, inserting c before a gives c, a, b. A null `before` appends. All checks come
// before the first change, so a refused call leaves the tree as it was.
NodePtr Node::insert(NodePtr node, NodePtr before) {
    check_insertable(node);
    if (before && before->parent_node().get() != this)
        kxs::throw_dotnet(kDomException, u"NotFoundError");
    // A node inserted before itself stays where it is. Its next sibling becomes the mark, because
    // the node is about to leave the list and could not be found afterwards.
    if (before == node) before = node->sibling(1, false);
    std::vector<NodePtr> moved;
    if (node->node_type == kFragmentNode) {
        // A fragment hands over its children and is left empty, and it does not enter the tree
        // itself. The whole group goes in at one place, in order.
        moved.swap(node->children);
    } else {
        if (NodePtr old = node->parent_node()) old->remove(node);
        moved.push_back(node);
    }
    // The place is looked up after the removal above. When the node was already a child here, that
    // removal shifted the list, and an iterator taken earlier would no longer be valid.
    auto at = before ? std::find(children.begin(), children.end(), before) : children.end();
    for (const NodePtr& m : moved) m->parent = self();
    children.insert(at, moved.begin(), moved.end());
    return node;
}

// Detaches the child and returns it, still usable and ready to be inserted elsewhere. A null or a
// node that is not a child here throws NotFoundError.
NodePtr Node::remove(NodePtr child) {
    auto it = child ? std::find(children.begin(), children.end(), child) : children.end();
    if (it == children.end()) kxs::throw_dotnet(kDomException, u"NotFoundError");
    (*it)->parent.reset();
    children.erase(it);
    return child;
}

// The copy keeps the type, name, data and document but has no parent. Attributes are copied as new
// nodes even when `deep` is false, and children only when it is true, so no node is shared between
// the original and the copy.
NodePtr Node::clone(bool deep) const {
    auto copy = std::make_shared<Node>(type_name(), node_type, name, document);
    copy->data = data;
    for (const NodePtr& a : attributes) copy->set_attribute(a->name, a->data);
    if (deep)
        for (const NodePtr& c : children) copy->insert(c->clone(true), nullptr);
    return copy;
}

// Compares content, not identity. Children must match in order, while attributes are matched by
// name, so their order does not count. The sizes are compared first, which is what lets the loops
// below look from one side only.
bool Node::equal_to(const Node& other) const {
    if (node_type != other.node_type || name != other.name || data != other.data ||
        attributes.size() != other.attributes.size() || children.size() != other.children.size())
        return false;
    for (const NodePtr& a : attributes)
        if (!other.attribute(a->name) || other.attribute_value(a->name) != a->data) return false;
    for (std::size_t i = 0; i < children.size(); ++i)
        if (!children[i]->equal_to(*other.children[i])) return false;
    return true;
}

void Node::replace_children_with_text(const std::u16string& text) {
    // The parent links are cleared before the list, so that a removed node still held by a program
    // reports no parent and can be inserted again.
    for (const NodePtr& c : children) c->parent.reset();
    children.clear();
    // Empty text leaves the node without children, not with an empty text node.
    if (!text.empty()) {
        NodePtr t = create("Korvex.Html.Dom.Text", kTextNode, u"#text");
        t->data = text;
        insert(t, nullptr);
    }
}

// An empty result means that the node does not know the property, which is different from a known
// property whose value is null. Names that fit certain kinds of node are guarded by node_type and
// otherwise fall through to the end.
std::optional<Value> Node::read_node(std::string_view p) {
    NodePtr me = self();
    if (p == "NodeType") return Value::unsigned_integer(node_type);
    // Elements report their name in capitals whatever the stored case; other nodes give it
    // unchanged, as in "#text".
    if (p == "NodeName" || (p == "TagName" && is_element()))
        return Value::string(is_element() ? ascii_upper(name) : name);
    if (p == "LocalName")
        return string_or_null(is_element() || node_type == kAttributeNode, ascii_lower(name));
    if (p == "ParentNode") return of(parent_node());
    if (p == "ParentElement") {
        NodePtr up = parent_node();
        // The root element's parent is the document, which is no element, so its ParentElement is
        // null while its ParentNode is not.
        return of(up && up->is_element() ? up : nullptr);
    }
    if (p == "OwnerDocument") return of(node_type == kDocumentNode ? nullptr : document.lock());
    if (p == "FirstChild") return of(children.empty() ? nullptr : children.front());
    if (p == "LastChild") return of(children.empty() ? nullptr : children.back());
    if (p == "PreviousSibling") return of(sibling(-1, false));
    if (p == "NextSibling") return of(sibling(1, false));
    if (p == "PreviousElementSibling") return of(sibling(-1, true));
    if (p == "NextElementSibling") return of(sibling(1, true));
    if (p == "ChildNodes")
        return kept<Collection>(child_nodes, "Korvex.Html.Collections.NodeList", me,
                                Collection::Of::kChildNodes);
    if (p == "Children")
        return kept<Collection>(element_children, "Korvex.Html.Collections.HTMLCollection", me,
                                Collection::Of::kChildElements);
    if (p == "Attributes" && is_element())
        return kept<Collection>(attribute_map, "Korvex.Html.Collections.NamedNodeMap", me,
                                Collection::Of::kAttributes);
    // On a document the first element child is the root element. Comments or instructions before
    // it are passed over.
    if (p == "FirstElementChild" || p == "DocumentElement") {
        auto list = element_children_of();
        return of(list.empty() ? nullptr : list.front());
    }
    if (p == "LastElementChild") {
        auto list = element_children_of();
        return of(list.empty() ? nullptr : list.back());
    }
    if (p == "ChildElementCount")
        return Value::integer(static_cast<std::int64_t>(element_children_of().size()));
    // A document has no text of its own and reports null, whereas an empty element gives an empty
    // string.
    if (p == "TextContent")
        return string_or_null(node_type != kDocumentNode, text_content());
    if (p == "NodeValue")
        return string_or_null(is_character_data() || node_type == kAttributeNode, data);
    if (p == "Data" || p == "WholeText") return Value::string(data);
    if (p == "Length" && is_character_data()) return Value::integer(static_cast<std::int64_t>(data.size()));
    if (p == "Target" && node_type == kProcessingInstructionNode) return Value::string(name);
    if (node_type == kAttributeNode) {
        if (p == "Name") return Value::string(name);
        if (p == "Value") return Value::string(data);
        if (p == "Specified") return Value::boolean(true);
        if (p == "OwnerElement") return of(owner_element.lock());
    }
    if (is_element()) {
        if (p == "OuterHTML") return Value::string(outer_html());
        if (p == "Id") return Value::string(attribute_value(u"id"));
        if (p == "ClassName") return Value::string(attribute_value(u"class"));
        if (p == "ClassList") return kept<TokenList>(class_list, me);
    }
    return {};
}

bool Node::write_node(std::string_view p, const Value& value) {
    // A null or other non-string value is written as empty text, so setting TextContent to null
    // clears the node.
    const std::u16string text = value.kind == Value::Kind::kString ? value.s : std::u16string();
    // Character data and attributes take the text directly, and elements and fragments replace
    // their children with it. On a document the write is accepted and changes nothing.
    if (p == "TextContent") {
        if (is_character_data() || node_type == kAttributeNode)
            data = text;
        else if (node_type != kDocumentNode)
            replace_children_with_text(text);
        return true;
    }
    if ((p == "NodeValue" || p == "Data" || p == "Value") &&
        (is_character_data() || node_type == kAttributeNode)) {
        data = text;
        return true;
    }
    if (p == "NodeValue") return true;  // no effect on other nodes
    if (is_element() && (p == "Id" || p == "ClassName")) {
        set_attribute(p == "Id" ? u"id" : u"class", text);
        return true;
    }
    return false;
}

// Tries the registered libraries, then the operations common to all nodes, then those for this
// kind of node. An empty result tells the caller that no one handled the entry point.
std::optional<Value> Node::invoke(std::string_view entry, Args args) {
    for (const auto& h : document_hooks())
        if (h.invoke)
            if (auto v = h.invoke(*this, entry, args)) return v;
    if (entry == "call_000_AppendChild") return of(insert(node_arg(args, 0), nullptr));
    if (entry == "call_000_InsertBefore") return of(insert(node_arg(args, 0), node_arg(args, 1)));
    if (entry == "call_000_RemoveChild") return of(remove(node_arg(args, 0)));
    if (entry == "call_000_ReplaceChild") {
        NodePtr node = node_arg(args, 0), child = node_arg(args, 1);
        // Everything that could make the insertion fail is checked before the child is removed. A
        // refusal by insert after that point would leave the tree without the old child.
        check_insertable(node);
        if (!child || child->parent_node().get() != this) kxs::throw_dotnet(kDomException, u"NotFoundError");
        if (node == child) return of(child);
        // The place is remembered by the next sibling, as the child itself is gone when insert
        // runs. That sibling may be the new node: replacing a by b in the list a, b gives
        // insert(b, b), which insert handles.
        NodePtr next = child->sibling(1, false);
        remove(child);
        insert(node, next);
        return of(child);
    }
    if (entry == "call_000_HasChildNodes") return Value::boolean(!children.empty());
    if (entry == "call_000_CloneNode") return of(clone(false));
    if (entry == "call_001_CloneNode") return of(clone(kxs::gen::as_bool(arg(args, 0))));
    if (entry == "call_000_IsSameNode") return Value::boolean(node_arg(args, 0).get() == this);
    if (entry == "call_000_IsEqualNode") {
        NodePtr other = node_arg(args, 0);
        return Value::boolean(other && equal_to(*other));
    }
    if (entry == "call_000_Normalize") {
        std::vector<NodePtr> kept;
        // Builds the new list beside the old one: empty texts are dropped, and a text following
        // another text is added to it. The texts "ab", "" and "c" become one node "abc". The first
        // node of a run survives, and the others lose their parent.
        for (const NodePtr& c : children) {
            if (c->node_type == kTextNode && c->data.empty()) {
                c->parent.reset();
            } else if (c->node_type == kTextNode && !kept.empty() && kept.back()->node_type == kTextNode) {
                kept.back()->data += c->data;
                c->parent.reset();
            } else {
                kept.push_back(c);
            }
        }
        children.swap(kept);
        return Value::null();
    }
    if (node_type == kDocumentNode || node_type == kFragmentNode) {
        if (auto v = invoke_document(entry, args)) return v;
    }
    if (is_element()) {
        if (auto v = invoke_element(entry, args)) return v;
    }
    if (is_character_data()) {
        if (auto v = invoke_character_data(entry, args)) return v;
    }
    return {};
}

// Serves documents and fragments alike. The nodes it makes have no parent and must be inserted by
// the program.
std::optional<Value> Node::invoke_document(std::string_view entry, Args args) {
    auto element = [&](const std::u16string* namespace_uri, const std::u16string& name) {
        if (name.empty()) kxs::throw_dotnet(kDomException, u"InvalidCharacterError");
        const kxs::dom::DocumentHooks* h = element_library(namespace_uri);
        // Names are lowered unless the library asks to keep their case, so "DIV" becomes "div" in
        // a plain document. The class is looked up by the name after this step.
        const std::u16string local_name = h && h->keeps_case ? name : ascii_lower(name);
        return of(create(element_type(namespace_uri, local_name), kElementNode, local_name));
    };
    // The text is the first argument, except for an instruction, whose first argument is the
    // target and whose data is the second.
    auto character_data = [&](const char* type, std::uint16_t kind, const char16_t* name) {
        NodePtr n = create(type, kind, name);
        n->data = string_arg(args, kind == kProcessingInstructionNode ? 1 : 0);
        return n;
    };
    if (entry == "call_000_CreateElement") return element(nullptr, string_arg(args, 0));
    if (entry == "call_000_CreateElementNS") {
        const Value& namespace_uri = arg(args, 0);
        // A null namespace is passed as an empty string and not as a null pointer. A null pointer
        // would make element_library choose by the document's type, as CreateElement does.
        const std::u16string none;
        return element(namespace_uri.kind == Value::Kind::kString ? &namespace_uri.s : &none,
                       string_arg(args, 1));
    }
    if (entry == "call_000_CreateTextNode")
        return of(character_data("Korvex.Html.Dom.Text", kTextNode, u"#text"));
    if (entry == "call_000_CreateComment")
        return of(character_data("Korvex.Html.Dom.Comment", kCommentNode, u"#comment"));
    if (entry == "call_000_CreateCDATASection")
        return of(character_data("Korvex.Html.Dom.CDATASection", kCDataNode, u"#cdata-section"));
    if (entry == "call_000_CreateProcessingInstruction") {
        NodePtr n = character_data("Korvex.Html.Dom.ProcessingInstruction", kProcessingInstructionNode,
                                   u"");
        n->name = string_arg(args, 0);
        return of(n);
    }
    if (entry == "call_000_CreateDocumentFragment")
        return of(create("Korvex.Html.Dom.DocumentFragment", kFragmentNode, u"#document-fragment"));
    if (entry == "call_000_CreateAttribute")
        return of(create("Korvex.Html.Dom.Attr", kAttributeNode, ascii_lower(string_arg(args, 0))));
    if (entry == "call_000_GetElementById") {
        std::vector<NodePtr> found;
        const std::u16string& id = string_arg(args, 0);
        // Gathers the matches in tree order and returns the first, so with duplicate ids the
        // earliest element wins, and null is returned when there is none.
        collect(found, [&](const Node& e) { return e.attribute_value(u"id") == id; });
        return of(found.empty() ? nullptr : found.front());
    }
    if (entry == "call_000_GetElementsByTagName")
        return search(self(), Collection::Of::kByTagName, string_arg(args, 0));
    if (entry == "call_000_GetElementsByClassName")
        return search(self(), Collection::Of::kByClassNames, string_arg(args, 0));
    return {};
}

std::optional<Value> Node::invoke_element(std::string_view entry, Args args) {
    if (entry == "call_000_GetAttribute") {
        // Null for an absent attribute and an empty string for one without text, so a program can
        // tell the two apart.
        NodePtr a = attribute(string_arg(args, 0));
        return a ? Value::string(a->data) : Value::null();
    }
    if (entry == "call_000_SetAttribute") {
        set_attribute(string_arg(args, 0), string_arg(args, 1));
        return Value::null();
    }
    if (entry == "call_000_RemoveAttribute") {
        remove_attribute(string_arg(args, 0));
        return Value::null();
    }
    if (entry == "call_000_HasAttribute") return Value::boolean(attribute(string_arg(args, 0)) != nullptr);
    if (entry == "call_000_HasAttributes") return Value::boolean(!attributes.empty());
    if (entry == "call_000_GetAttributeNames") {
        auto names = kxs::generic::new_collection("CBE911FC", "array");
        for (const NodePtr& a : attributes)
            names->items.push_back(kxs::generic::item_of(Value::string(a->name)));
        return Value::of(std::move(names));
    }
    if (entry == "call_000_GetAttributeNode") return of(attribute(string_arg(args, 0)));
    if (entry == "call_000_ToggleAttribute" || entry == "call_001_ToggleAttribute") {
        // Works like the class list's Toggle: the first form flips, the second forces, and the
        // result is the state afterwards. Forcing on an attribute that exists leaves its value
        // alone.
        const std::u16string& qualified_name = string_arg(args, 0);
        const bool present = attribute(qualified_name) != nullptr;
        const bool wanted = entry == "call_001_ToggleAttribute" ? kxs::gen::as_bool(arg(args, 1)) : !present;
        if (wanted && !present) set_attribute(qualified_name, u"");
        if (!wanted && present) remove_attribute(qualified_name);
        return Value::boolean(wanted);
    }
    if (entry == "call_000_GetElementsByTagName")
        return search(self(), Collection::Of::kByTagName, string_arg(args, 0));
    if (entry == "call_000_GetElementsByClassName")
        return search(self(), Collection::Of::kByClassNames, string_arg(args, 0));
    if (entry == "call_000_Remove") {
        // An element without a parent is left as it is and no exception is thrown. self() keeps
        // the element alive while the parent drops it from its list.
        if (NodePtr p = parent_node()) p->remove(self());
        return Value::null();
    }
    return {};
}

std::optional<Value> Node::invoke_character_data(std::string_view entry, Args args) {
    // An offset equal to the length is allowed and means the end of the data: in "hello", 5
    // inserts after the "o" and 6 throws IndexSizeError. The string calls below rely on this
    // check, as they would throw a C++ exception for a larger offset.
    auto offset = [&](std::size_t index) {
        const std::int64_t at = kxs::gen::as_int(arg(args, index));
        if (at < 0 || static_cast<std::uint64_t>(at) > data.size())
            kxs::throw_dotnet(kDomException, u"IndexSizeError");
        return static_cast<std::size_t>(at);
    };
    // A negative count means all the rest. A count running past the end needs no care, because the
    // string functions cut it off: "hello" from 3 with a count of 10 gives "lo".
    auto count = [&](std::size_t index) {
        const std::int64_t n = kxs::gen::as_int(arg(args, index));
        return n < 0 ? data.size() : static_cast<std::size_t>(n);
    };
    if (entry == "call_000_SubstringData") return Value::string(data.substr(offset(0), count(1)));
    if (entry == "call_000_AppendData") {
        data += string_arg(args, 0);
        return Value::null();
    }
    if (entry == "call_000_InsertData") {
        data.insert(offset(0), string_arg(args, 1));
        return Value::null();
    }
    if (entry == "call_000_DeleteData") {
        data.erase(offset(0), count(1));
        return Value::null();
    }
    if (entry == "call_000_ReplaceData") {
        const std::size_t at = offset(0);
        data.replace(at, count(1), string_arg(args, 2));
        return Value::null();
    }
    if (entry == "call_000_SplitText" && node_type == kTextNode) {
        // Splits "hello" at 2 into "he", which stays in this node, and "llo" in a new one. The
        // tail is copied before it is erased here.
        const std::size_t at = offset(0);
        NodePtr rest = create(type_name(), kTextNode, u"#text");
        rest->data = data.substr(at);
        data.erase(at);
        // The new node goes directly after this one. Without a parent there is no place for it,
        // and it is just returned.
        if (NodePtr p = parent_node()) p->insert(rest, sibling(1, false));
        return of(rest);
    }
    return {};
}

// A new document; its library adds what every document of its kind holds.
std::shared_ptr<kxs::gen::GenericObject> new_document(const std::string& type, Args args) {
    // The document's own document link is left empty. The hook runs after make_shared and not from
    // a constructor, since it may need the document's shared pointer, for instance to create
    // elements.
    auto document = std::make_shared<Node>(type, kDocumentNode, u"#document", std::weak_ptr<Node>());
    if (const kxs::dom::DocumentHooks* h = hooks_of_document(type))
        if (h->constructed) h->constructed(*document, args);
    return document;
}

// A new HTML document holds the skeleton every HTML document has.
std::shared_ptr<kxs::gen::GenericObject> new_html_document(const std::string& type, Args args) {
    auto document = std::make_shared<Node>(type, kDocumentNode, u"#document", std::weak_ptr<Node>());
    // The elements are made through the document, which gives them its library's classes. They are
    // in place before the hook runs, so the hook can find and fill head and body.
    NodePtr html = std::dynamic_pointer_cast<Node>(document->dom_insert_element(u"html", 0));
    html->dom_insert_element(u"head", 0);
    html->dom_insert_element(u"body", 1);
    if (const kxs::dom::DocumentHooks* h = hooks_of_document(type))
        if (h->constructed) h->constructed(*document, args);
    return document;
}

// The DOM's class constants.
struct Constant {
    const char* type;
    const char* name;
    std::uint64_t value;
};
const Constant kConstants[] = {
    {"Korvex.Html.Dom.Node", "ELEMENT_NODE", 1},
    {"Korvex.Html.Dom.Node", "ATTRIBUTE_NODE", 2},
    {"Korvex.Html.Dom.Node", "TEXT_NODE", 3},
    {"Korvex.Html.Dom.Node", "CDATA_SECTION_NODE", 4},
    {"Korvex.Html.Dom.Node", "ENTITY_REFERENCE_NODE", 5},
    {"Korvex.Html.Dom.Node", "ENTITY_NODE", 6},
    {"Korvex.Html.Dom.Node", "PROCESSING_INSTRUCTION_NODE", 7},
    {"Korvex.Html.Dom.Node", "COMMENT_NODE", 8},
    {"Korvex.Html.Dom.Node", "DOCUMENT_NODE", 9},
    {"Korvex.Html.Dom.Node", "DOCUMENT_TYPE_NODE", 10},
    {"Korvex.Html.Dom.Node", "DOCUMENT_FRAGMENT_NODE", 11},
    {"Korvex.Html.Dom.Node", "NOTATION_NODE", 12},
    {"Korvex.Html.Dom.DOMException", "INDEX_SIZE_ERR", 1},
    {"Korvex.Html.Dom.DOMException", "DOMSTRING_SIZE_ERR", 2},
    {"Korvex.Html.Dom.DOMException", "HIERARCHY_REQUEST_ERR", 3},
    {"Korvex.Html.Dom.DOMException", "WRONG_DOCUMENT_ERR", 4},
    {"Korvex.Html.Dom.DOMException", "INVALID_CHARACTER_ERR", 5},
    {"Korvex.Html.Dom.DOMException", "NO_DATA_ALLOWED_ERR", 6},
    {"Korvex.Html.Dom.DOMException", "NO_MODIFICATION_ALLOWED_ERR", 7},
    {"Korvex.Html.Dom.DOMException", "NOT_FOUND_ERR", 8},
    {"Korvex.Html.Dom.DOMException", "NOT_SUPPORTED_ERR", 9},
    {"Korvex.Html.Dom.DOMException", "INUSE_ATTRIBUTE_ERR", 10},
    {"Korvex.Html.Dom.DOMException", "INVALID_STATE_ERR", 11},
    {"Korvex.Html.Dom.DOMException", "SYNTAX_ERR", 12},
    {"Korvex.Html.Dom.DOMException", "INVALID_MODIFICATION_ERR", 13},
    {"Korvex.Html.Dom.DOMException", "NAMESPACE_ERR", 14},
    {"Korvex.Html.Dom.DOMException", "INVALID_ACCESS_ERR", 15},
    {"Korvex.Html.Dom.DOMException", "VALIDATION_ERR", 16},
    {"Korvex.Html.Dom.DOMException", "TYPE_MISMATCH_ERR", 17},
    {"Korvex.Html.Dom.DOMException", "SECURITY_ERR", 18},
    {"Korvex.Html.Dom.DOMException", "NETWORK_ERR", 19},
    {"Korvex.Html.Dom.DOMException", "ABORT_ERR", 20},
    {"Korvex.Html.Dom.DOMException", "URL_MISMATCH_ERR", 21},
    {"Korvex.Html.Dom.DOMException", "QUOTA_EXCEEDED_ERR", 22},
    {"Korvex.Html.Dom.DOMException", "TIMEOUT_ERR", 23},
    {"Korvex.Html.Dom.DOMException", "INVALID_NODE_TYPE_ERR", 24},
    {"Korvex.Html.Dom.DOMException", "DATA_CLONE_ERR", 25},
    {"Korvex.Html.Dom.DOMException", "INVALID_EXPRESSION_ERR", 51},
    {"Korvex.Html.Dom.DOMException", "TYPE_ERR", 52},
    {"Korvex.Html.Dom.TypeInfo", "DERIVATION_RESTRICTION", 1},
    {"Korvex.Html.Dom.TypeInfo", "DERIVATION_EXTENSION", 2},
    {"Korvex.Html.Dom.TypeInfo", "DERIVATION_UNION", 4},
    {"Korvex.Html.Dom.TypeInfo", "DERIVATION_LIST", 8},
};

// Gives HTML documents their factory and publishes the constants. The other document types have no
// factory here; their libraries can build them through kxs::dom::new_document.
bool register_library() {
    kxs::gen::behaviour(kHtmlDocument).factory(&new_html_document);
    for (const Constant& c : kConstants)
        kxs::gen::behaviour(c.type).constant(c.name, Value::unsigned_integer(c.value));
    return true;
}

// The initialiser runs the registration when the library is loaded. The value itself is not read.
const bool kRegistered = register_library();

}  // namespace

namespace kxs::dom {

// Stores a copy at the end of the list, so a library added later is asked after the earlier ones.
void add_document_hooks(const DocumentHooks& hooks) { document_hooks().push_back(hooks); }

// The leading :: picks the function in the unnamed namespace above. Without it the call would find
// this function again and recurse without end.
std::shared_ptr<gen::GenericObject> new_document(const std::string& type, gen::Args args) {
    return ::new_document(type, args);
}

// Appends to `out` and clears nothing, so that the recursion and callers can build up one text. It
// works through the TreeNode interface only.
void serialise(const TreeNode& n, std::u16string& out, Markup markup) {
    static const std::vector<std::u16string> kVoid = {u"area", u"base", u"br", u"col", u"hr", u"img",
                                                      u"input", u"link", u"meta", u"param"};
    // Quotes are replaced only inside attribute values, which are written between double quotes.
    // Characters are handled one at a time, so an ampersand that the replacement puts in is not
    // escaped again.
    auto escape = [&out](const std::u16string& text, bool attribute) {
        for (char16_t c : text) {
            if (c == u'&') out += u"&amp;";
            else if (c == u'<') out += u"&lt;";
            else if (c == u'>') out += u"&gt;";
            else if (c == u'"' && attribute) out += u"&quot;";
            else out += c;
        }
    };
    switch (n.dom_node_type()) {
        case kTextNode: escape(n.dom_data(), false); return;
        case kCommentNode: out += u"<!--" + n.dom_data() + u"-->"; return;
        case kElementNode: break;
        // Documents and fragments have no markup of their own and contribute just their children.
        default:
            for (const TreeNodePtr& c : n.dom_children()) serialise(*c, out, markup);
            return;
    }
    out += u"<" + n.dom_name();
    for (const auto& a : n.dom_attributes()) {
        out += u" " + a.first + u"=\"";
        escape(a.second, true);
        out += u"\"";
    }
    const auto children = n.dom_children();
    // In XML an element without children closes itself. In HTML an empty div still gets its end
    // tag, which the code below writes.
    if (markup == Markup::kXml && children.empty()) {
        out += u"/>";
        return;
    }
    out += u">";
    // The HTML elements listed above end with their start tag: a br has no end tag. The names are
    // compared as stored, in lower case. In XML mode the list plays no part.
    if (markup == Markup::kHtml && std::find(kVoid.begin(), kVoid.end(), n.dom_name()) != kVoid.end()) return;
    for (const TreeNodePtr& c : children) serialise(*c, out, markup);
    out += u"</" + n.dom_name() + u">";
}

// The target is either a path or an object with an Href, such as a URL; both are turned into a
// local path by the helpers. Anything else is refused before a file is opened.
void write_saved(const gen::Value& target, const std::u16string& text) {
    std::string path;
    if (target.kind == Value::Kind::kString) {
        path = kxs::lib::saved_file_path(target.s);
    } else {
        auto* url = target.kind == Value::Kind::kObject ? target.object->as_generic() : nullptr;
        if (url == nullptr) kxs::throw_dotnet("System.ArgumentNullException", u"Value cannot be null.");
        auto href = url->read("Href");
        const std::u16string address = href ? href->s : u"";
        path = kxs::lib::saved_file_path_of_url(address, kxs::lib::url_scheme_length(address));
    }
    // Binary mode keeps line ends as they are in the text, and an existing file is overwritten. A
    // failed open is not tested here: the stream stays in its failed state through the write, and
    // the test below reports it.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = kxs::u16_to_utf8(text);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) kxs::throw_dotnet("System.IO.IOException", u"The file could not be written.");
}

// Looks for an address in the second argument and, if that gives none, in the first. A string
// counts as it is, a Url by its Href. When neither fits, DocumentURI is left unset and no
// exception is thrown.
void record_address(TreeNode& document, gen::Args args) {
    auto address = [](const Value& v) -> std::optional<std::u16string> {
        if (v.kind == Value::Kind::kString) return v.s;
        if (v.kind == Value::Kind::kObject && v.object->type_name() == "Korvex.Html.Url")
            if (auto href = v.object->as_generic()->read("Href")) return href->s;
        return {};
    };
    std::optional<std::u16string> uri;
    if (args.size() > 1) uri = address(args[1]);
    if (!uri && !args.empty()) uri = address(args[0]);
    if (uri) document.dom_value().object->as_generic()->properties["DocumentURI"] = Value::string(*uri);
}

// Lets other libraries take a node from their arguments without knowing the Node class, which is
// private to the unnamed namespace. Null and foreign objects are treated as in node_arg.
TreeNodePtr tree_node_arg(gen::Args args, std::size_t index) { return node_arg(args, index); }

// Counts text nodes alone, at all depths. Node::text_content takes CDATA as well and gives a
// comment's data when asked for it directly; here both yield nothing.
std::u16string descendant_text(const TreeNode& node) {
    if (node.dom_node_type() == kTextNode) return node.dom_data();
    std::u16string text;
    for (const TreeNodePtr& c : node.dom_children()) text += descendant_text(*c);
    return text;
}

namespace {
void collect_named(const TreeNode& node, std::initializer_list<const char16_t*> names,
                   std::vector<TreeNodePtr>& out) {
    // Takes a child before its own descendants, which gives tree order, and goes down into
    // elements that did not match too. Names are compared exactly, and the break keeps an element
    // from being listed twice if a name is repeated.
    for (const TreeNodePtr& c : node.dom_children()) {
        if (c->dom_node_type() == kElementNode)
            for (const char16_t* name : names)
                if (c->dom_name() == name) { out.push_back(c); break; }
        collect_named(*c, names, out);
    }
}
}  // namespace

// The result is a snapshot that owns its nodes, so the tree may be edited while going through it.
// The starting node is not included.
std::vector<TreeNodePtr> descendants(const TreeNode& node, std::initializer_list<const char16_t*> names) {
    std::vector<TreeNodePtr> out;
    collect_named(node, names, out);
    return out;
}

// dom_children returns a copy, so the list is read again on each pass to see the removal. Removing
// index 0 is valid as long as one child is left. Empty text leaves the node without children.
void set_text(TreeNode& node, const std::u16string& text) {
    while (!node.dom_children().empty()) node.dom_remove_child(0);
    if (!text.empty()) node.dom_append_text(text);
}

}  // namespace kxs::dom
