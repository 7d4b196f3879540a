// The stand-in library's cursors over Markdown syntax trees and their filters.
//
// A tree's node iterators and tree walkers walk the node model
// (library_markdown.h) below their root in tree order, asking their filter
// about every node they consider. A filter minted by the control interface
// logs each question as "Kxs.Test.MarkdownNodeFilter.AcceptNode(<class>)"
// and answers what is queued for that entry (FILTER_ACCEPT otherwise); ANY
// accepts every node without a question. FILTER_ACCEPT, FILTER_REJECT and
// FILTER_SKIP are 1, 2 and 3. An iterator shows the accepted nodes; a walker
// shows them as a tree in which a skipped node's children take its place and
// a rejected node's subtree is left out.
#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "generic_model.h"
#include "kxs_runtime.h"
#include "library_markdown.h"

namespace {

namespace md = kxs::md;
using kxs::gen::arg;
using kxs::gen::Args;
using kxs::gen::GenericObject;
using kxs::gen::Value;

constexpr char kFilter[] = KXS_MD_SYNTAX "MarkdownSyntaxNodeFilter";
constexpr char kNodeIterator[] = KXS_MD_SYNTAX "NodeIterator";
constexpr char kTreeWalker[] = KXS_MD_SYNTAX "TreeWalker";
// Questions are logged and queued answers looked up under this name, not under the filter's own
// type name, so both calls in Filter::accept must use the same constant and entry name.
constexpr char kTestFilter[] = "Kxs.Test.MarkdownNodeFilter";

enum Answer : std::int16_t { kAccept = 1, kReject = 2, kSkip = 3 };

// One class serves both kinds of filter: with `any` set it accepts without logging or reading the
// queue; otherwise each question is logged first and then answered from the queue.
class Filter : public GenericObject {
public:
    Filter(std::string type, bool any) : GenericObject(std::move(type)), any(any) {}
    bool any;

    std::int16_t accept(const md::Node& node) const {
        if (any) return kAccept;
        kxs::enter_with_arguments(kTestFilter, "AcceptNode", "(" + md::short_name(node.type_name()) + ")");
        Value answer = Value::integer(kAccept);  // kept when nothing is queued
        kxs::gen::take_queued(kTestFilter, "AcceptNode", answer);
        // The queued number is not checked against the three constants. An iterator passes over
        // anything but 1, and a walker treats anything other than 1 or 3 like a rejection, leaving
        // out the subtree.
        return static_cast<std::int16_t>(kxs::gen::as_int(answer));
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry != "call_000_AcceptNode") return {};
        // This is the direct call on a filter. It goes through the same accept() as the cursors,
        // so it also logs a question and can use up a queued answer.
        if (auto node = md::node_of(arg(args, 0))) return Value::integer(accept(*node));
        kxs::throw_argument_null(u"n");
    }
};

std::shared_ptr<GenericObject> new_filter(const std::string& type, Args) {
    return std::make_shared<Filter>(type, false);
}

// Root and filter, and the tree order below the root.
class Cursor : public GenericObject {
public:
    Cursor(std::string type, md::NodePtr root, std::shared_ptr<GenericObject> filter)
        : GenericObject(std::move(type)), root(std::move(root)), filter(std::move(filter)) {}
    md::NodePtr root;
    std::shared_ptr<GenericObject> filter;

    // A missing filter, or an object that is not a Filter, accepts the node, so callers need no
    // null check of their own.
    std::int16_t accept(const md::Node& node) const {
        auto* f = dynamic_cast<Filter*>(filter.get());
        return f != nullptr ? f->accept(node) : static_cast<std::int16_t>(kAccept);
    }
    std::optional<Value> read(const kxs::gen::Property& property) override {
        if (property.name == "Root") return Value::of(root);
        if (property.name == "Filter") return Value::of(filter);
        return {};
    }

protected:
    // The node is stored before its children, which gives document order with the root at index 0.
    // Recursion goes as deep as the tree.
    static void walk(const md::NodePtr& node, std::vector<md::NodePtr>& out) {
        out.push_back(node);
        for (const auto& child : node->children) walk(child, out);
    }
    // The list is rebuilt on each call and not cached, so a step sees the tree as it stands at
    // that moment. The filter is not asked here.
    std::vector<md::NodePtr> tree_order() const {
        std::vector<md::NodePtr> out;
        if (root) walk(root, out);
        return out;
    }
};

class NodeIterator : public Cursor {
public:
    using Cursor::Cursor;
    // The base class is initialised before this member, so `root` already holds the constructor's
    // argument here. The inherited constructor relies on that order.
    md::NodePtr reference = root;
    bool before = true;

    std::optional<Value> read(const kxs::gen::Property& property) override {
        if (property.name == "PointerBeforeReferenceNode") return Value::boolean(before);
        return property.name == "ReferenceNode" ? Value::of(reference) : Cursor::read(property);
    }
    // Detaching leaves nothing to do: the cursor holds no registration.
    std::optional<Value> invoke(std::string_view entry, Args) override {
        const bool forward = entry == "call_000_NextNode";
        if (forward || entry == "call_000_PreviousNode") return Value::of(step(forward));
        return entry == "call_000_Detach" ? std::optional<Value>(Value::null()) : std::nullopt;
    }

private:
    // From the reference, the first accepted node in the direction; the
    // reference itself when the pointer is on its far side.
    md::NodePtr step(bool forward) {
        // Positions are indexes into this fresh list. If the reference no longer lies below the
        // root it is not found, and the step returns null without moving.
        const std::vector<md::NodePtr> order = tree_order();
        auto at = std::find(order.begin(), order.end(), reference);
        if (at == order.end()) return nullptr;
        std::ptrdiff_t i = at - order.begin();
        // The pointer sits just before or just after the reference, and the reference is a
        // candidate only when the step crosses it. With order root, a, b and a fresh iterator,
        // NextNode starts at index 0 and returns root, leaving `before` false; the next call
        // starts at 1 and returns a. PreviousNode then has forward == before, starts at 1 and
        // returns a again, setting `before` to true.
        const bool take_reference = forward == before;
        for (i = take_reference ? i : i + (forward ? 1 : -1);
             i >= 0 && i < static_cast<std::ptrdiff_t>(order.size()); i += forward ? 1 : -1) {
            const md::NodePtr& node = order[static_cast<std::size_t>(i)];
            // Reject and skip act alike here: only the node itself is passed over, and its
            // descendants are still considered because the list is flat. Reference and pointer
            // side change together, and only on success, so a step that runs off either end leaves
            // the iterator where it was.
            if (accept(*node) == kAccept) {
                reference = node;
                before = !forward;
                return node;
            }
        }
        return nullptr;
    }
};

class TreeWalker : public Cursor {
public:
    using Cursor::Cursor;
    md::NodePtr current = root;

    std::optional<Value> read(const kxs::gen::Property& property) override {
        if (property.name == "CurrentNode") return Value::of(current);
        return Cursor::read(property);
    }
    bool write(const kxs::gen::Property& property, const Value& value) override {
        if (property.name != "CurrentNode") return false;
        auto node = md::node_of(value);
        if (!node) kxs::throw_dotnet("System.ArgumentNullException", u"Value cannot be null.");
        // The new position is not checked against the root or the filter. The moves below
        // therefore have to cope with a current node that is missing from the lists they build.
        current = node;
        return true;
    }
    std::optional<Value> invoke(std::string_view entry, Args) override {
        if (entry == "call_000_ParentNode") return Value::of(moved(parent()));
        if (entry == "call_000_FirstChild") return Value::of(moved(child(true)));
        if (entry == "call_000_LastChild") return Value::of(moved(child(false)));
        if (entry == "call_000_NextSibling") return Value::of(moved(sibling(1)));
        if (entry == "call_000_PreviousSibling") return Value::of(moved(sibling(-1)));
        if (entry == "call_000_NextNode") return Value::of(moved(in_order(1)));
        if (entry == "call_000_PreviousNode") return Value::of(moved(in_order(-1)));
        return {};
    }

private:
    // Each navigation call passes through here, so a move that finds nothing returns null and
    // keeps the current node.
    md::NodePtr moved(md::NodePtr node) {
        if (node) current = node;
        return node;
    }
    // The children the walker shows of a node: accepted children, and in
    // place of a skipped child what it shows of its own.
    void shown(const md::NodePtr& node, std::vector<md::NodePtr>& out) const {
        for (const auto& child : node->children) {
            // The filter is asked afresh on each traversal, so repeated moves log repeated
            // questions. For children a (accept), s (skip, with accepted b and c) and r (reject,
            // with d), the result is a, b, c, and d is never asked about.
            const std::int16_t answer = accept(*child);
            if (answer == kAccept) out.push_back(child);
            else if (answer == kSkip) shown(child, out);
        }
    }
    // The nearest accepted node above, up to the root (the root counts as shown).
    md::NodePtr shown_parent(const md::NodePtr& node) const {
        // The climb must not pass the root, so the root has no parent here. A node outside the
        // root's subtree climbs until its ancestors run out.
        if (node == root) return nullptr;
        for (auto up = node->parent.lock(); up; up = up->parent.lock())
            if (up == root || accept(*up) == kAccept) return up;
        return nullptr;
    }
    md::NodePtr parent() const {
        auto up = shown_parent(current);
        // shown_parent returns the root without asking the filter, so the question is put here
        // before moving to it. Any other ancestor was already accepted and is not asked about
        // twice.
        return up && (up != root || accept(*up) == kAccept) ? up : nullptr;
    }
    md::NodePtr child(bool first) const {
        std::vector<md::NodePtr> children;
        // The whole list is gathered even for the first child, so the filter is asked about later
        // children too.
        shown(current, children);
        if (children.empty()) return nullptr;
        return first ? children.front() : children.back();
    }
    md::NodePtr sibling(int direction) const {
        auto up = shown_parent(current);
        if (!up) return nullptr;
        std::vector<md::NodePtr> siblings;
        // Siblings are those of the shown tree, not of the node's real parent. If a parent shows
        // a, b, c, d, with b and c lifted out of a skipped node, NextSibling from c goes from
        // index 2 to 3 and returns d.
        shown(up, siblings);
        auto at = std::find(siblings.begin(), siblings.end(), current);
        // The current node is absent when the filter does not accept it or a rejected ancestor
        // hides it; there is then no sibling to move to.
        if (at == siblings.end()) return nullptr;
        const std::ptrdiff_t i = (at - siblings.begin()) + direction;
        if (i < 0 || i >= static_cast<std::ptrdiff_t>(siblings.size())) return nullptr;
        return siblings[static_cast<std::size_t>(i)];
    }
    // Adding each shown child before its own shown children gives tree order with rejected
    // subtrees left out. The node passed in is not added; the caller decides about it.
    void flatten(const md::NodePtr& node, std::vector<md::NodePtr>& out) const {
        std::vector<md::NodePtr> children;
        shown(node, children);
        for (const auto& child : children) {
            out.push_back(child);
            flatten(child, out);
        }
    }
    md::NodePtr in_order(int direction) const {
        if (!root) return nullptr;
        std::vector<md::NodePtr> order;
        // The root takes a place only if accepted. In the order root, a, b, PreviousNode from a
        // goes from index 1 to 0, and from root to -1, which returns null.
        if (accept(*root) == kAccept) order.push_back(root);
        flatten(root, order);
        auto at = std::find(order.begin(), order.end(), current);
        if (at == order.end()) return nullptr;
        const std::ptrdiff_t i = (at - order.begin()) + direction;
        if (i < 0 || i >= static_cast<std::ptrdiff_t>(order.size())) return nullptr;
        return order[static_cast<std::size_t>(i)];
    }
};

// Overload 0 walks from the tree itself, while 1 and 2 take the root as their first argument. An
// object that is not a node yields no result, but a missing root throws.
template <typename C>
std::optional<Value> create(const std::shared_ptr<GenericObject>& self, Args args, int overload,
                            const char* type) {
    auto tree = md::node_of(Value::of(self));
    if (!tree) return {};
    md::NodePtr root = overload == 0 ? tree : md::node_of(arg(args, 0));
    if (!root) kxs::throw_argument_null(u"root");
    // (filter), (root), (root, filter).
    std::shared_ptr<GenericObject> filter;
    if (overload != 1) {
        // The filter is argument 0 in overload 0 and argument 1 in overload 2. An argument that is
        // not an object leaves it null, which makes Cursor::accept accept each node.
        const Value& f = arg(args, overload == 0 ? 0 : 1);
        if (f.kind == Value::Kind::kObject) filter = std::dynamic_pointer_cast<GenericObject>(f.object);
    }
    return Value::of(std::make_shared<C>(type, root, filter));
}

// The overload number is a template argument because the registered function receives only the
// object and its arguments, so each entry needs a function of its own.
template <typename C, int Overload>
std::optional<Value> create_cursor(const std::shared_ptr<GenericObject>& self, Args args) {
    return create<C>(self, args, Overload,
                     std::is_same_v<C, NodeIterator> ? kNodeIterator : kTreeWalker);
}

// Registration happens as a side effect of initialising this constant. The comma operators run
// both chains in order and yield true. The "Any" constant is one shared Filter, created here.
const bool kRegistered = (kxs::gen::behaviour(md::kTree)
                              .method("call_000_CreateNodeIterator", &create_cursor<NodeIterator, 0>)
                              .method("call_001_CreateNodeIterator", &create_cursor<NodeIterator, 1>)
                              .method("call_002_CreateNodeIterator", &create_cursor<NodeIterator, 2>)
                              .method("call_000_CreateTreeWalker", &create_cursor<TreeWalker, 0>)
                              .method("call_001_CreateTreeWalker", &create_cursor<TreeWalker, 1>)
                              .method("call_002_CreateTreeWalker", &create_cursor<TreeWalker, 2>),
                          kxs::gen::behaviour(kFilter)
                              .factory(&new_filter)
                              .constant("FILTER_ACCEPT", Value::integer(kAccept))
                              .constant("FILTER_REJECT", Value::integer(kReject))
                              .constant("FILTER_SKIP", Value::integer(kSkip))
                              .constant("Any", Value::of(std::make_shared<Filter>(kFilter, true))),
                          true);

}  // namespace
