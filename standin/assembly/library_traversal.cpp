// The stand-in library's traversal, node filters and XPath.
//
// Node iterators and tree walkers walk the stand-in's DOM (through the
// nodes' own properties) with the what-to-show mask and the answer of their
// filter. Filters and namespace resolvers are objects the control interface
// mints by .NET type name; they log each call, and a filter answers what is
// queued for "Kxs.Test.NodeFilter.AcceptNode" (FILTER_ACCEPT otherwise).
// evaluate answers "//tag" and "count(//tag)"; anything else is the queued
// result or the default.
#include <memory>
#include <string>
#include <vector>

#include "generic_model.h"
#include "kxs_runtime.h"

namespace {

using kxs::gen::arg;
using kxs::gen::Args;
using kxs::gen::GenericObject;
using kxs::gen::Value;
using NodeRef = std::shared_ptr<GenericObject>;

// These names are the keys under which types, behaviours and logged calls are registered, so a
// changed string silently parts a handler from its type.
constexpr char kDocument[] = "Korvex.Html.Dom.Document";
constexpr char kDocumentTraversal[] = "Korvex.Html.Dom.Traversal.IDocumentTraversal";
constexpr char kEvaluator[] = "Korvex.Html.Dom.XPath.IXPathEvaluator";
constexpr char kTestFilter[] = "Kxs.Test.NodeFilter";
constexpr char kNodeFilter[] = "Korvex.Html.Dom.Traversal.Filters.NodeFilter";
constexpr char kTestResolver[] = "Kxs.Test.NSResolver";

// The answers travel as 16-bit integers. kReject hides a node with its whole subtree from a tree
// walker, while kSkip hides just the node and leaves its children reachable.
enum Answer : std::int16_t { kAccept = 1, kReject = 2, kSkip = 3 };

// Anything that is not an object, or is an object of another class, becomes a null NodeRef, which
// the rest of the code reads as "no node" or "no filter".
NodeRef node_of(const Value& v) {
    return v.kind == Value::Kind::kObject ? std::dynamic_pointer_cast<GenericObject>(v.object) : nullptr;
}
// Null in gives null out, and a property that is missing or holds no node gives null too. The
// walking loops rely on this to end at the edge of the tree without checks of their own.
NodeRef related(const NodeRef& node, const char* property) {
    if (!node) return nullptr;
    auto v = node->read(property);
    return v ? node_of(*v) : nullptr;
}
// Unlike related, this dereferences the node at once, so callers must pass a node that exists. 0
// stands for a node without a type, which Traversal::accept then skips.
std::uint16_t node_type(const NodeRef& node) {
    auto v = node->read("NodeType");
    return v ? static_cast<std::uint16_t>(kxs::gen::as_uint(*v)) : 0;
}
std::string name_of(const NodeRef& node) {
    if (!node) return "null";
    auto v = node->read("NodeName");
    return v && v->kind == Value::Kind::kString ? kxs::u16_to_utf8(v->s) : node->type_name();
}

// A filter minted by the control interface, or the library's NodeFilter.
class Filter : public GenericObject {
public:
    explicit Filter(std::string type) : GenericObject(std::move(type)) {}
    // The call is logged before the queue is consulted, so it appears whether or not an answer was
    // queued. The log and the queue use the kTestFilter name even for an object created as the
    // library's NodeFilter, so both kinds share one queue.
    std::int16_t accept(const NodeRef& node) {
        kxs::enter_with_arguments(kTestFilter, "AcceptNode", "(" + name_of(node) + ")");
        Value answer;
        if (kxs::gen::take_queued(kTestFilter, "AcceptNode", answer))
            return static_cast<std::int16_t>(kxs::gen::as_int(answer));
        return kAccept;
    }
    // A direct call from outside takes the same path as a walk and so is logged and answered
    // alike. An empty optional means that this object does not handle the entry.
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry != "call_000_AcceptNode") return {};
        return Value::integer(accept(node_of(arg(args, 0))));
    }
};

std::shared_ptr<GenericObject> new_filter(const std::string& type, Args) {
    return std::make_shared<Filter>(type);
}

// A namespace resolver minted by the control interface: "urn:<prefix>".
class Resolver : public GenericObject {
public:
    explicit Resolver(std::string type) : GenericObject(std::move(type)) {}
    // The prefix is put into the answer unchecked: "svg" gives "urn:svg" and an empty prefix gives
    // "urn:".
    Value lookup(const std::u16string& prefix) {
        kxs::enter_with_arguments(kTestResolver, "LookupNamespaceURI",
                                  "(\"" + kxs::u16_to_utf8(prefix) + "\")");
        return Value::string(u"urn:" + prefix);
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry != "call_000_LookupNamespaceURI") return {};
        const Value& prefix = arg(args, 0);
        // A prefix that is null or no string is looked up as the empty string.
        return lookup(prefix.kind == Value::Kind::kString ? prefix.s : u"");
    }
};

std::shared_ptr<GenericObject> new_resolver(const std::string& type, Args) {
    return std::make_shared<Resolver>(type);
}

// What iterators and walkers share: root, mask, filter.
class Traversal : public GenericObject {
public:
    // The parameters hide the members of the same name, and each is moved into its member here.
    // The subclasses inherit this constructor and start their own position from root.
    Traversal(std::string type, NodeRef root, std::int64_t what_to_show, NodeRef filter)
        : GenericObject(std::move(type)), root(std::move(root)), what_to_show(what_to_show),
          filter(std::move(filter)) {}
    NodeRef root;
    std::int64_t what_to_show;
    NodeRef filter;
    int disposed = 0;

    // Decides on one node, first by the mask and then by the filter. A node the mask hides counts
    // as skipped, not rejected, so its children are still visited, and the filter is neither asked
    // nor logged for it.
    std::int16_t accept(const NodeRef& node) {
        const std::uint16_t type = node_type(node);
        // Node type n is bit n - 1 of the mask: an element (1) tests 0x1, a comment (8) tests
        // 0x80, a document (9) tests 0x100. The range check keeps the shift between 0 and 63,
        // since a shift of 64 or more is undefined.
        if (type == 0 || type > 64 || !((static_cast<std::uint64_t>(what_to_show) >> (type - 1)) & 1u))
            return kSkip;
        // The cast gives null for a missing filter and for an object that is no Filter; in both
        // cases the mask alone decides.
        if (auto* f = dynamic_cast<Filter*>(filter.get())) return f->accept(node);
        return kAccept;
    }
    // Subclasses answer their own properties first and pass the rest here; an empty result means
    // that the name is unknown at this level too.
    std::optional<Value> read(const kxs::gen::Property& property) override {
        const std::string_view p = property.name;
        if (p == "Root") return Value::of(root);
        if (p == "WhatToShow") return Value::integer(what_to_show);
        if (p == "Filter") return Value::of(filter);
        return {};
    }
    // Disposal is just counted: root, filter and position stay as they are, and later calls still
    // walk.
    void dispose() override { ++disposed; }

protected:
    // The next node in tree order within the root, none after the last.
    NodeRef following(const NodeRef& node, bool skip_children = false) const {
        if (!skip_children)
            if (NodeRef child = related(node, "FirstChild")) return child;
        // The climb looks for the nearest ancestor with a next sibling. It tests for root before
        // asking for a sibling, because root's own siblings lie outside the traversal.
        for (NodeRef n = node; n && n != root; n = related(n, "ParentNode"))
            if (NodeRef next = related(n, "NextSibling")) return next;
        return nullptr;
    }
    // The exact reverse of following: the deepest last descendant of the previous sibling, or the
    // parent where there is no such sibling. With root R holding A (which holds B and C) and D,
    // the steps back from D are C, B, A, R and then none.
    NodeRef preceding(const NodeRef& node) const {
        if (node == root) return nullptr;
        NodeRef previous = related(node, "PreviousSibling");
        if (!previous) return related(node, "ParentNode");
        while (NodeRef last = related(previous, "LastChild")) previous = last;
        return previous;
    }
};

// Sees the tree as a flat list in tree order. Its position is a reference node plus a flag telling
// whether the pointer stands before or after that node.
class NodeIterator : public Traversal {
public:
    using Traversal::Traversal;
    // This initialiser runs after the base constructor, so it sees the root already stored there.
    // With the flag below, the iterator starts just before root, and root is the first node
    // offered.
    NodeRef reference = root;
    bool before = true;

    std::optional<Value> read(const kxs::gen::Property& property) override {
        const std::string_view p = property.name;
        if (p == "ReferenceNode") return Value::of(reference);
        if (p == "PointerBeforeReferenceNode") return Value::boolean(before);
        return Traversal::read(property);
    }
    std::optional<Value> invoke(std::string_view entry, Args) override {
        if (entry == "call_000_NextNode") return Value::of(step(true));
        if (entry == "call_000_PreviousNode") return Value::of(step(false));
        if (entry == "call_000_Detach") return Value::null();
        return {};
    }

private:
    // One step either flips the pointer across the reference node or moves on to a neighbour. With
    // R holding A, a new iterator's NextNode gives R, then A; PreviousNode then gives A again, as
    // it merely crosses back over it, and after that R.
    NodeRef step(bool forward) {
        NodeRef node = reference;
        bool pointer_before = before;
        while (true) {
            if (forward) {
                if (!pointer_before) node = following(node);
                else pointer_before = false;
            } else {
                if (pointer_before) node = preceding(node);
                else pointer_before = true;
            }
            // The walk works on local copies, so running off either end returns none and leaves
            // the reference node and the flag untouched. An iterator without a root ends here as
            // well.
            if (!node) return nullptr;
            // Just acceptance is tested, so a rejected node behaves like a skipped one: its
            // descendants are still offered, unlike in TreeWalker.
            if (accept(node) == kAccept) break;
        }
        reference = node;
        before = pointer_before;
        return node;
    }
};

// Sees the tree as the filter shapes it: a skipped node is transparent and its children take its
// place, while a rejected node is left out with all below it. Each move starts from the current
// node, and a move that finds nothing leaves it where it was.
class TreeWalker : public Traversal {
public:
    using Traversal::Traversal;
    NodeRef current = root;

    std::optional<Value> read(const kxs::gen::Property& property) override {
        const std::string_view p = property.name;
        if (p == "CurrentNode") return Value::of(current);
        return Traversal::read(property);
    }
    bool write(const kxs::gen::Property& property, const Value& value) override {
        const std::string_view p = property.name;
        if (p != "CurrentNode") return false;
        // The check comes before the assignment, so a failed write keeps the old current node. A
        // node outside the root is not refused.
        if (value.kind != Value::Kind::kObject)
            kxs::throw_dotnet("System.ArgumentNullException", u"Value cannot be null.");
        current = node_of(value);
        return true;
    }
    std::optional<Value> invoke(std::string_view entry, Args) override {
        if (entry == "call_000_ParentNode") return Value::of(parent());
        if (entry == "call_000_FirstChild") return Value::of(child(true));
        if (entry == "call_000_LastChild") return Value::of(child(false));
        if (entry == "call_000_NextSibling") return Value::of(sibling(true));
        if (entry == "call_000_PreviousSibling") return Value::of(sibling(false));
        if (entry == "call_000_NextNode") return Value::of(next());
        if (entry == "call_000_PreviousNode") return Value::of(previous());
        return {};
    }

private:
    // Successful moves return through here, which makes this the one place where a walk changes
    // current. The searches themselves must work on a local node.
    NodeRef moved(NodeRef node) {
        if (node) current = node;
        return node;
    }
    NodeRef parent() {
        // Root may itself be the answer, since it is tested after the step up, but the loop never
        // climbs past it. When the walker already stands on root there is no parent to give.
        for (NodeRef n = current; n && n != root;) {
            n = related(n, "ParentNode");
            if (n && accept(n) == kAccept) return moved(n);
        }
        return nullptr;
    }
    // One search serves both ends: first walks from the first child onward, last is its mirror
    // image. If the current node holds a skipped S and S holds an accepted X, the first child is
    // X.
    NodeRef child(bool first) {
        const char* start = first ? "FirstChild" : "LastChild";
        const char* onward = first ? "NextSibling" : "PreviousSibling";
        NodeRef node = related(current, start);
        while (node) {
            const std::int16_t answer = accept(node);
            if (answer == kAccept) return moved(node);
            // A skipped node is replaced by its own children, entered from the same end. A
            // rejected node, or a skipped one without children, falls through to the search for a
            // neighbour.
            if (answer == kSkip)
                if (NodeRef inner = related(node, start)) {
                    node = inner;
                    continue;
                }
            // Finds the next candidate, climbing out of skipped nodes that are used up. The break
            // leaves only this inner loop, and the outer one then tests the candidate.
            while (node) {
                if (NodeRef next = related(node, onward)) {
                    node = next;
                    break;
                }
                NodeRef up = related(node, "ParentNode");
                // Reaching the current node again means that all its children have been tried.
                // Going further would return nodes that are not below it.
                if (!up || up == root || up == current) return nullptr;
                node = up;
            }
        }
        return nullptr;
    }
    // Looks for a sibling as the filter shows the tree, so the result may have another real parent
    // than the current node. Root has no siblings here, even if it has some in the document.
    NodeRef sibling(bool next) {
        const char* onward = next ? "NextSibling" : "PreviousSibling";
        const char* inward = next ? "FirstChild" : "LastChild";
        NodeRef node = current;
        if (node == root) return nullptr;
        while (true) {
            NodeRef s = related(node, onward);
            while (s) {
                node = s;
                const std::int16_t answer = accept(node);
                if (answer == kAccept) return moved(node);
                // The children of a skipped node stand in for it, so they are tried before its
                // real sibling. A rejected node's children are dropped in favour of the sibling.
                s = related(node, inward);
                if (answer == kReject || !s) s = related(node, onward);
            }
            node = related(node, "ParentNode");
            if (!node || node == root) return nullptr;
            // A parent that is not accepted is transparent, so the search goes on among its
            // siblings. An accepted parent is a visible boundary and ends it. The filter may be
            // asked about a skipped node twice, once on entering it and once on climbing out, and
            // the log shows both calls.
            if (accept(node) == kAccept) return nullptr;
        }
    }
    NodeRef next() {
        NodeRef node = current;
        // Starting from acceptance lets the first round descend into the current node without
        // asking the filter about it.
        std::int16_t answer = kAccept;
        while (true) {
            // Descends through first children until one is accepted, there are no more, or one is
            // rejected. After a rejection the loop is not entered again until another node has
            // been tested.
            while (answer != kReject) {
                NodeRef child = related(node, "FirstChild");
                if (!child) break;
                node = child;
                answer = accept(node);
                if (answer == kAccept) return moved(node);
            }
            // Children are passed over because they were either tried above or belong to a
            // rejected node. If A is rejected and C is its next sibling, the walk goes from A
            // straight to C.
            NodeRef n = following(node, true);
            if (!n) return nullptr;
            node = n;
            answer = accept(node);
            if (answer == kAccept) return moved(node);
        }
    }
    // Goes back in tree order. If D follows A, and A holds B and C, the steps from D are C, B and
    // A. If C is rejected, B comes first.
    NodeRef previous() {
        NodeRef node = current;
        while (node != root) {
            NodeRef s = related(node, "PreviousSibling");
            while (s) {
                node = s;
                std::int16_t answer = accept(node);
                // Descends to the deepest last node even through accepted ones, since a node's
                // descendants come after it and so are met first going backwards. The ancestors
                // passed here get their turn on the climb below.
                while (answer != kReject) {
                    NodeRef last = related(node, "LastChild");
                    if (!last) break;
                    node = last;
                    answer = accept(node);
                }
                if (answer == kAccept) return moved(node);
                s = related(node, "PreviousSibling");
            }
            if (node == root) return nullptr;
            node = related(node, "ParentNode");
            if (!node) return nullptr;
            // With no earlier sibling left, the parent is the preceding node. Root can be returned
            // here; once the walker stands on it, the loop condition ends the walk.
            if (accept(node) == kAccept) return moved(node);
        }
        return nullptr;
    }
};

// The shorter overloads pass no mask and get 0xFFFFFFFF, the same value as SHOW_ALL: the low 32
// bits set in a 64-bit number.
std::int64_t mask_of(Args args, std::size_t index) {
    return args.size() > index ? kxs::gen::as_int(arg(args, index)) : 0xFFFFFFFF;
}
NodeRef filter_of(Args args) { return args.size() > 2 ? node_of(arg(args, 2)) : nullptr; }

// The document the call was made on plays no part; the root comes from the first argument alone.
std::optional<Value> create_iterator(const std::shared_ptr<GenericObject>&, Args args) {
    return Value::of(std::make_shared<NodeIterator>("Kxs.Test.NodeIterator", node_of(arg(args, 0)),
                                                    mask_of(args, 1), filter_of(args)));
}
std::optional<Value> create_walker(const std::shared_ptr<GenericObject>&, Args args) {
    return Value::of(std::make_shared<TreeWalker>("Kxs.Test.TreeWalker", node_of(arg(args, 0)),
                                                  mask_of(args, 1), filter_of(args)));
}

// An XPath result over nodes or a number.
class XPathResult : public GenericObject {
public:
    XPathResult() : GenericObject("Kxs.Test.XPathResult") {}
    std::int32_t type = 0;
    double number = 0;
    std::vector<NodeRef> nodes;
    // The cursor of IterateNext. SnapshotItem and SingleNodeValue neither use nor move it.
    std::size_t next = 0;

    std::optional<Value> read(const kxs::gen::Property& property) override {
        const std::string_view p = property.name;
        if (p == "ResultType") return Value::integer(type);
        if (p == "NumberValue") return Value::real(number);
        // evaluate_at fills either the nodes or the number, so this is true for a non-empty node
        // set or a count above 0.
        if (p == "BooleanValue") return Value::boolean(!nodes.empty() || number != 0);
        if (p == "SnapshotLength") return Value::integer(static_cast<std::int64_t>(nodes.size()));
        if (p == "SingleNodeValue") return Value::of(nodes.empty() ? nullptr : nodes.front());
        if (p == "InvalidIteratorState") return Value::boolean(false);
        return {};
    }
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry == "call_000_IterateNext")
            return Value::of(next < nodes.size() ? nodes[next++] : nullptr);
        if (entry == "call_000_SnapshotItem") {
            const std::int64_t i = kxs::gen::as_int(arg(args, 0));
            // The sign is tested before the cast to an unsigned type; an index below 0 or past the
            // last node gives null.
            return Value::of(i >= 0 && static_cast<std::size_t>(i) < nodes.size() ? nodes[i] : nullptr);
        }
        return {};
    }
};

// Changes ASCII letters only, so the comparison of names ignores case for a to z and is exact for
// other characters.
std::u16string upper(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return text;
}

// Appends matches in document order, a parent before its children. The starting node itself is not
// tested, and the tag must arrive in upper case (or as "*"), because only the node's name is
// converted here. The recursion goes as deep as the tree.
void collect(const NodeRef& node, const std::u16string& tag, std::vector<NodeRef>& out) {
    for (NodeRef c = related(node, "FirstChild"); c; c = related(c, "NextSibling")) {
        if (node_type(c) == 1) {
            auto name = c->read("NodeName");
            if (name && (tag == u"*" || upper(name->s) == tag)) out.push_back(c);
        }
        collect(c, tag, out);
    }
}

// "//tag" and "count(//tag)" from the context node's document.
std::optional<Value> evaluate_at(const std::u16string& expression, NodeRef context,
                                 const NodeRef& resolver, std::int32_t type) {
    std::u16string path = expression;
    // Both ends must match. "count(//p)" has 10 characters, so the next line takes 3 of them from
    // position 6, "//p". The shortest text that passes has 7, which keeps the subtraction from
    // wrapping.
    const bool count = path.rfind(u"count(", 0) == 0 && !path.empty() && path.back() == u')';
    if (count) path = path.substr(6, path.size() - 7);
    // An empty result tells the caller that the expression is not handled here. This comes before
    // the check of the context, so such an expression does not throw for a null one.
    if (path.rfind(u"//", 0) != 0 || path.size() < 3) return {};
    std::u16string tag = path.substr(2);
    const auto colon = tag.find(u':');
    if (colon != std::u16string::npos) {
        // The lookup is made for its log entry, and its answer is dropped: "//svg:rect" asks for
        // "svg" and then searches for "rect" in any namespace. A resolver that is not a Resolver
        // is not asked.
        if (auto* r = dynamic_cast<Resolver*>(resolver.get())) r->lookup(tag.substr(0, colon));
        tag = tag.substr(colon + 1);
    }
    if (!context) kxs::throw_dotnet("System.ArgumentNullException", u"Value cannot be null.");
    // Climbs to the topmost ancestor, so the search covers the whole tree and not just what lies
    // below the context node.
    for (NodeRef up = context; up; up = related(up, "ParentNode")) context = up;
    auto result = std::make_shared<XPathResult>();
    collect(context, upper(tag), result->nodes);
    if (count) {
        // A count is a number whatever type was asked for. The size must be read before the nodes
        // are cleared, and clearing them keeps the node properties empty.
        result->type = 1;  // NUMBER
        result->number = static_cast<double>(result->nodes.size());
        result->nodes.clear();
    } else {
        // A specific type is passed back as requested; it changes the reported ResultType but not
        // which nodes are held or their order.
        result->type = type == 0 ? 4 : type;  // ANY: an unordered node iterator
    }
    return Value::of(result);
}

// The arguments are expression, context node, resolver and result type. An expression that is no
// string is taken as empty, which evaluate_at does not handle.
std::optional<Value> evaluate(const std::shared_ptr<GenericObject>&, Args args) {
    const Value& expression = arg(args, 0);
    return evaluate_at(expression.kind == Value::Kind::kString ? expression.s : u"", node_of(arg(args, 1)),
                       node_of(arg(args, 2)), static_cast<std::int32_t>(kxs::gen::as_int(arg(args, 3))));
}

// A compiled expression keeps its text and resolver.
class Expression : public GenericObject {
public:
    Expression(std::u16string text, NodeRef resolver)
        : GenericObject("Kxs.Test.XPathExpression"), text(std::move(text)), resolver(std::move(resolver)) {}
    std::u16string text;
    NodeRef resolver;
    // The text is parsed anew on each call, with the resolver given at creation; the arguments
    // supply just the context node and the result type.
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry != "call_000_Evaluate") return {};
        return evaluate_at(text, node_of(arg(args, 0)), resolver,
                           static_cast<std::int32_t>(kxs::gen::as_int(arg(args, 1))));
    }
};

// Nothing is parsed at creation, so an unsupported expression shows itself only when it is
// evaluated.
std::optional<Value> create_expression(const std::shared_ptr<GenericObject>&, Args args) {
    const Value& text = arg(args, 0);
    return Value::of(std::make_shared<Expression>(text.kind == Value::Kind::kString ? text.s : u"",
                                                  node_of(arg(args, 1))));
}

// A node is its own resolver.
std::optional<Value> create_resolver(const std::shared_ptr<GenericObject>&, Args args) {
    return arg(args, 0);
}

struct Constant {
    const char* name;
    std::int64_t value;
};
// Each single SHOW_ value is 1 shifted left by the node type less 1, the rule Traversal::accept
// applies: SHOW_TEXT is 0x4 for type 3.
const Constant kFilterConstants[] = {
    {"FILTER_ACCEPT", kAccept}, {"FILTER_REJECT", kReject}, {"FILTER_SKIP", kSkip},
    {"SHOW_ALL", 0xFFFFFFFF}, {"SHOW_ELEMENT", 0x1}, {"SHOW_ATTRIBUTE", 0x2}, {"SHOW_TEXT", 0x4},
    {"SHOW_CDATA_SECTION", 0x8}, {"SHOW_ENTITY_REFERENCE", 0x10}, {"SHOW_ENTITY", 0x20},
    {"SHOW_PROCESSING_INSTRUCTION", 0x40}, {"SHOW_COMMENT", 0x80}, {"SHOW_DOCUMENT", 0x100},
    {"SHOW_DOCUMENT_TYPE", 0x200}, {"SHOW_DOCUMENT_FRAGMENT", 0x400}, {"SHOW_NOTATION", 0x800},
};

bool register_library() {
    kxs::define_type(kTestFilter, "System.Object", {"Korvex.Html.Dom.Traversal.INodeFilter"}, false);
    kxs::gen::behaviour(kTestFilter).factory(&new_filter);
    // The library's own filter type gets the same factory but is not defined here, unlike the test
    // types around it.
    kxs::gen::behaviour(kNodeFilter).factory(&new_filter);
    kxs::define_type(kTestResolver, "System.Object", {"Korvex.Html.Dom.XPath.IXPathNSResolver"}, false);
    kxs::gen::behaviour(kTestResolver).factory(&new_resolver);
    const std::vector<std::string> traversal = {"Korvex.Html.Dom.Traversal.ITraversal", "System.IDisposable"};
    // Returns a fresh copy of the shared interfaces with one added, so the list for the iterator
    // does not leak into the walker's.
    auto with = [&](const char* ifc) {
        auto all = traversal;
        all.push_back(ifc);
        return all;
    };
    kxs::define_type("Kxs.Test.NodeIterator", "System.Object", with("Korvex.Html.Dom.Traversal.INodeIterator"),
                     false);
    kxs::define_type("Kxs.Test.TreeWalker", "System.Object", with("Korvex.Html.Dom.Traversal.ITreeWalker"),
                     false);
    kxs::define_type("Kxs.Test.XPathResult", "System.Object", {"Korvex.Html.Dom.XPath.IXPathResult"}, false);
    kxs::define_type("Kxs.Test.XPathExpression", "System.Object",
                     {"Korvex.Html.Dom.XPath.IXPathExpression"}, false);
    // All three overloads go to one function, because mask_of and filter_of fill in the arguments
    // that a shorter overload lacks. The class and the interface are both registered, so each name
    // finds the same handler.
    for (const char* type : {kDocument, kDocumentTraversal}) {
        for (const char* n : {"call_000_CreateNodeIterator", "call_001_CreateNodeIterator",
                              "call_002_CreateNodeIterator"})
            kxs::gen::behaviour(type).method(n, &create_iterator);
        for (const char* n : {"call_000_CreateTreeWalker", "call_001_CreateTreeWalker",
                              "call_002_CreateTreeWalker"})
            kxs::gen::behaviour(type).method(n, &create_walker);
    }
    for (const char* type : {kDocument, kEvaluator})
        kxs::gen::behaviour(type)
            .method("call_000_Evaluate", &evaluate)
            .method("call_000_CreateExpression", &create_expression)
            .method("call_000_CreateNSResolver", &create_resolver);
    for (const Constant& c : kFilterConstants)
        kxs::gen::behaviour(kNodeFilter).constant(c.name, Value::integer(c.value));
    return true;
}

// Initialising this constant runs the registration as the program's static objects are set up,
// with no call needed from elsewhere.
const bool kRegistered = register_library();

}  // namespace
