// The stand-in library's HTML documents and elements.
//
// A test double over the DOM library's tree (no parsing, no CSS, no
// layout): a new element of an HTML document is of the class of its tag,
// so that casts reach it; the elements' properties read and write their
// attributes; tables insert and delete rows and cells, selects list their
// options and forms their controls over the real children; a document
// saves its own serialisation of the tree to a path or a file URL.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "generic_model.h"
#include "kxs_runtime.h"
#include "library_dom.h"

namespace {

using kxs::dom::descendant_text;
using kxs::dom::descendants;
using kxs::dom::set_text;
using kxs::dom::TreeNode;
using kxs::dom::TreeNodePtr;
using kxs::gen::arg;
using kxs::gen::Args;
using kxs::gen::ResultType;
using kxs::gen::Value;

// The hooks registered at the bottom during static initialisation are the way in: element_type
// picks a class name for a tag, and read, write and invoke serve property accesses and calls on a
// node. Each of those three checks the node type first, handles an HTML document apart, and treats
// other nodes only if they are elements. For an element property, answers computed from the tree
// come before the plain attribute. An empty optional or false tells the caller that the access was
// not handled here. Nothing found in the tree is cached: collections hold a query and run it again
// at each use, so edits show up at once.
constexpr char kDomException[] = "Korvex.Html.Dom.DOMException";
constexpr char kHtml[] = "Korvex.Html.";
// These are the DOM standard's nodeType values for elements and documents.
constexpr std::uint16_t kElementNode = 1, kDocumentNode = 9;

// Wraps the middle part of a class name, so "Anchor" becomes "Korvex.Html.HTMLAnchorElement".
std::string html_class(const char* name) { return std::string(kHtml) + "HTML" + name + "Element"; }

// The class of each tag; a tag the library does not know is an unknown element.
std::string element_type(const std::u16string& local_name) {
    // Holds just the middle part that html_class completes, and several tags may share one, as h1
    // to h6 share "Heading". Keys match exactly, so a name in capitals would miss. As function
    // statics, both tables are built on first use and do not depend on initialisation order
    // between source files.
    static const std::map<std::u16string, const char*> kClasses = {
        {u"a", "Anchor"}, {u"address", "Address"}, {u"applet", "Applet"}, {u"area", "Area"},
        {u"br", "BR"}, {u"base", "Base"}, {u"basefont", "BaseFont"}, {u"body", "Body"},
        {u"button", "Button"}, {u"canvas", "Canvas"}, {u"dl", "DList"}, {u"datalist", "DataList"},
        {u"dir", "Directory"}, {u"div", "Div"}, {u"fieldset", "FieldSet"}, {u"font", "Font"},
        {u"form", "Form"}, {u"frame", "Frame"}, {u"frameset", "FrameSet"}, {u"hr", "HR"},
        {u"head", "Head"}, {u"h1", "Heading"}, {u"h2", "Heading"}, {u"h3", "Heading"},
        {u"h4", "Heading"}, {u"h5", "Heading"}, {u"h6", "Heading"}, {u"html", "Html"},
        {u"iframe", "IFrame"}, {u"img", "Image"}, {u"input", "Input"}, {u"isindex", "IsIndex"},
        {u"li", "LI"}, {u"label", "Label"}, {u"legend", "Legend"}, {u"link", "Link"},
        {u"map", "Map"}, {u"menu", "Menu"}, {u"meta", "Meta"}, {u"del", "Mod"}, {u"ins", "Mod"},
        {u"noscript", "NoScript"}, {u"ol", "OList"}, {u"object", "Object"},
        {u"optgroup", "OptGroup"}, {u"option", "Option"}, {u"p", "Paragraph"},
        {u"param", "Param"}, {u"pre", "Pre"}, {u"q", "Quote"}, {u"blockquote", "Quote"},
        {u"script", "Script"}, {u"select", "Select"}, {u"style", "Style"},
        {u"caption", "TableCaption"}, {u"td", "TableCell"}, {u"th", "TableCell"},
        {u"col", "TableCol"}, {u"colgroup", "TableCol"}, {u"table", "Table"},
        {u"tr", "TableRow"}, {u"thead", "TableSection"}, {u"tbody", "TableSection"},
        {u"tfoot", "TableSection"}, {u"template", "Template"}, {u"textarea", "TextArea"},
        {u"title", "Title"}, {u"ul", "UList"},
    };
    // Phrasing and sectioning tags without a class of their own.
    static const std::vector<std::u16string> kPlain = {
        u"span", u"em", u"strong", u"b", u"i", u"u", u"s", u"small", u"code", u"sub", u"sup",
        u"abbr", u"section", u"article", u"nav", u"header", u"footer", u"main", u"aside"};
    // The map is tried first, then the plain list, which yields the bare
    // "Korvex.Html.HTMLElement". What is in neither ends as HTMLUnknownElement.
    auto it = kClasses.find(local_name);
    if (it != kClasses.end()) return html_class(it->second);
    if (std::find(kPlain.begin(), kPlain.end(), local_name) != kPlain.end())
        return std::string(kHtml) + "HTMLElement";
    return html_class("Unknown");
}

// Accepts a null pointer and answers false, which lets callers pass the result of dom_parent()
// unchecked. Nodes that are not elements never match, whatever their name.
bool is(const TreeNodePtr& n, std::initializer_list<const char16_t*> names) {
    if (!n || n->dom_node_type() != kElementNode) return false;
    for (const char16_t* name : names)
        if (n->dom_name() == name) return true;
    return false;
}

// Looks at direct children only, unlike descendants, so the rows of a nested table stay out. The
// result keeps tree order and is a snapshot, which stays valid while the caller inserts or removes
// nodes.
std::vector<TreeNodePtr> children_named(const TreeNode& n, std::initializer_list<const char16_t*> names) {
    std::vector<TreeNodePtr> out;
    for (const TreeNodePtr& c : n.dom_children())
        if (is(c, names)) out.push_back(c);
    return out;
}


// Compares by identity and returns list.size() when the node is absent, so a caller that can miss
// must test for that value before using the result as a position.
std::size_t index_in(const std::vector<TreeNodePtr>& list, const TreeNode* n) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == n) return i;
    return list.size();
}

// Counts among all children, text included, because dom_insert_element and dom_remove_child are
// given positions in that full list. An index into a filtered list such as rows or cells must be
// converted here first.
std::size_t child_index(const TreeNode& parent, const TreeNode* n) { return index_in(parent.dom_children(), n); }

// Starts at the parent, so a node is never its own ancestor; the nearest match wins.
TreeNodePtr ancestor(const TreeNode& n, const char16_t* name) {
    for (TreeNodePtr p = n.dom_parent(); p; p = p->dom_parent())
        if (is(p, {name})) return p;
    return nullptr;
}

// Turns a missing node into an explicit null value, which counts as an answer, unlike an empty
// optional.
Value node_or_null(const TreeNodePtr& n) { return n ? n->dom_value() : Value::null(); }

// A live element collection over a part of the tree.
class Elements : public kxs::gen::GenericObject {
public:
    // Stores the query, not its result; each member below runs it afresh.
    Elements(std::string type, std::function<std::vector<TreeNodePtr>()> items)
        : GenericObject(std::move(type)), items_(std::move(items)) {}

    std::optional<Value> read(const kxs::gen::Property& property) override {
        if (property.name == "Length") return Value::integer(static_cast<std::int64_t>(items_().size()));
        return {};
    }
    // Runs the query once, so the bounds check and the access see the same list. Past the end it
    // returns 2 and leaves out untouched; 0 means out was set.
    std::optional<int> item(std::uint64_t index, Value& out) override {
        const auto all = items_();
        if (index >= all.size()) return 2;
        out = all[index]->dom_value();
        return 0;
    }
    // The returned values are a snapshot, so a caller can change the tree while going through
    // them.
    std::optional<std::vector<Value>> elements() override {
        std::vector<Value> out;
        for (const TreeNodePtr& n : items_()) out.push_back(n->dom_value());
        return out;
    }
    // The first node in query order that matches by id or by name wins; an id match gets no
    // preference over an earlier name match. A missing attribute is an empty optional and never
    // equals the key.
    std::optional<Value> invoke(std::string_view entry, Args args) override {
        if (entry != "call_000_NamedItem") return {};
        const Value& key = arg(args, 0);
        if (key.kind != Value::Kind::kString) return Value::null();
        for (const TreeNodePtr& n : items_())
            if (n->dom_attribute(u"id") == key.s || n->dom_attribute(u"name") == key.s) return n->dom_value();
        return Value::null();
    }

private:
    std::function<std::vector<TreeNodePtr>()> items_;
};

Value collection(TreeNode& owner, std::function<std::vector<TreeNodePtr>(const TreeNode&)> items,
                 const char* type = "Korvex.Html.Collections.HTMLCollection") {
    // The collection keeps its owner alive.
    const TreeNode* at = &owner;
    // The query needs a TreeNode while ownership hangs on the value's object, so the closure
    // captures both: self holds the object, and that keeps the raw pointer at valid.
    auto self = owner.dom_value().object;
    return Value::of(std::make_shared<Elements>(type, [self, at, items] { return items(*at); }));
}

// Rows of a table in order: its head's, its bodies' and direct rows, its foot's.
std::vector<TreeNodePtr> table_rows(const TreeNode& table) {
    // Only direct children of the table and of its sections are visited. For a table holding row
    // A, a thead with row B and a tbody with row C, in that order, the result is B, A, C.
    std::vector<TreeNodePtr> out;
    auto add = [&](const TreeNodePtr& section) {
        for (const TreeNodePtr& r : children_named(*section, {u"tr"})) out.push_back(r);
    };
    for (const TreeNodePtr& s : children_named(table, {u"thead"})) add(s);
    // Bodies and direct rows share one pass so that they keep their order relative to each other.
    for (const TreeNodePtr& c : table.dom_children()) {
        if (is(c, {u"tbody"})) add(c);
        if (is(c, {u"tr"})) out.push_back(c);
    }
    for (const TreeNodePtr& s : children_named(table, {u"tfoot"})) add(s);
    return out;
}

// Being noreturn, it lets callers go straight on after a range check as if the index were valid.
[[noreturn]] void index_size_error() { kxs::throw_dotnet(kDomException, u"IndexSizeError"); }

std::int64_t index_arg(Args args) { return kxs::gen::as_int(arg(args, 0)); }

// Inserts a new `name` element among `items` (children of their parents) at
// `index` (-1 or the count: after the last); with no items, into `fallback`.
TreeNodePtr insert_at(const std::vector<TreeNodePtr>& items, std::int64_t index, const char16_t* name,
                      const std::function<TreeNodePtr()>& fallback) {
    // Items may have different parents, as rows in separate sections do, so the new element joins
    // the parent of its neighbour. With A in a thead and B in a tbody, index 1 inserts before B
    // inside the tbody, while 2 or -1 inserts after B.
    const auto count = static_cast<std::int64_t>(items.size());
    // The check comes before any change, so a bad index leaves the tree as it was.
    if (index < -1 || index > count) index_size_error();
    if (index == -1 || index == count) {
        // With no items there is no neighbour to take a parent from; -1 and 0 both arrive here.
        if (items.empty()) {
            TreeNodePtr parent = fallback();
            return parent->dom_insert_element(name, parent->dom_children().size());
        }
        TreeNodePtr last = items.back();
        TreeNodePtr parent = last->dom_parent();
        // The element goes right after the last item, ahead of any other children that follow it.
        return parent->dom_insert_element(name, child_index(*parent, last.get()) + 1);
    }
    TreeNodePtr at = items[static_cast<std::size_t>(index)];
    TreeNodePtr parent = at->dom_parent();
    // Inserting at the item's own position pushes that item one place back.
    return parent->dom_insert_element(name, child_index(*parent, at.get()));
}

// Unlike insertion, the count itself is not a valid index here: with three items, 2 or -1 removes
// the last and 3 raises the error.
void delete_at(const std::vector<TreeNodePtr>& items, std::int64_t index) {
    const auto count = static_cast<std::int64_t>(items.size());
    // On an empty list -1 does nothing, whereas 0 falls through to the error below.
    if (index == -1) {
        if (count == 0) return;
        index = count - 1;
    }
    if (index < 0 || index >= count) index_size_error();
    TreeNodePtr at = items[static_cast<std::size_t>(index)];
    TreeNodePtr parent = at->dom_parent();
    parent->dom_remove_child(child_index(*parent, at.get()));
}

// Removes at most one child, and does nothing when there is none of that name.
void remove_first(TreeNode& parent, const char16_t* name) {
    auto found = children_named(parent, {name});
    if (!found.empty()) parent.dom_remove_child(child_index(parent, found.front().get()));
}

// The position at matters only when a new element is made; an existing one is returned where it
// stands.
TreeNodePtr first_or_insert(TreeNode& parent, const char16_t* name, std::size_t at) {
    auto found = children_named(parent, {name});
    return found.empty() ? parent.dom_insert_element(name, at) : found.front();
}

// What a save writes, by its options or format: the serialisation for the
// HTML options and the original format, the text of the tree for Markdown,
// the serialisation under a MIME header for MHTML.
std::u16string save_text(TreeNode& document, const Value& how) {
    // The choice can come as an options object, known by its type name, or as an integer format,
    // where 1 selects Markdown and 2 selects MHTML. Null and other values match neither test and
    // give HTML.
    const std::string options = how.kind == Value::Kind::kObject ? how.object->type_name() : "";
    const bool markdown = options == "Korvex.Html.Saving.MarkdownSaveOptions" ||
                          (how.kind == Value::Kind::kInt && how.i == 1);
    const bool mhtml = options == "Korvex.Html.Saving.MHTMLSaveOptions" ||
                       (how.kind == Value::Kind::kInt && how.i == 2);
    if (markdown) return descendant_text(document);
    std::u16string text;
    // The header must be in the string before the serialiser receives it, as it has to precede the
    // markup.
    if (mhtml) text = u"MIME-Version: 1.0\r\nContent-Type: multipart/related; type=\"text/html\"\r\n\r\n";
    kxs::dom::serialise(document, text, kxs::dom::Markup::kHtml);
    return text;
}

void save(TreeNode& document, const Value& target, const Value& how) {
    kxs::dom::write_saved(target, save_text(document, how));
}

// Searches only direct children of the document's html elements and returns the first match, or
// null; a body nested deeper is not found.
TreeNodePtr html_child(TreeNode& document, const char16_t* name) {
    for (const TreeNodePtr& html : children_named(document, {u"html"}))
        for (const TreeNodePtr& c : children_named(*html, {name})) return c;
    return nullptr;
}

std::optional<Value> read_document(TreeNode& doc, std::string_view p) {
    if (p == "Title") {
        // The title is looked for at any depth, and a document without one reads as an empty
        // string.
        auto titles = descendants(doc, {u"title"});
        return Value::string(titles.empty() ? u"" : descendant_text(*titles.front()));
    }
    if (p == "Body") return node_or_null(html_child(doc, u"body"));
    // Gathers candidates of five tags and then filters them, so a predicate can only ever select
    // from those tags. The predicate is copied into the collection because it runs again long
    // after this function has returned.
    auto of_tags = [&](std::function<bool(const TreeNodePtr&)> keep) {
        return collection(doc, [keep](const TreeNode& d) {
            std::vector<TreeNodePtr> all = descendants(d, {u"img", u"applet", u"a", u"area", u"form"}), out;
            for (const TreeNodePtr& n : all)
                if (keep(n)) out.push_back(n);
            return out;
        });
    };
    if (p == "Images") return of_tags([](const TreeNodePtr& n) { return is(n, {u"img"}); });
    if (p == "Applets") return of_tags([](const TreeNodePtr& n) { return is(n, {u"applet"}); });
    if (p == "Forms") return of_tags([](const TreeNodePtr& n) { return is(n, {u"form"}); });
    // The attribute only has to be present, so an empty href counts. An anchor with both href and
    // name appears in Links and in Anchors.
    if (p == "Links")
        return of_tags([](const TreeNodePtr& n) { return is(n, {u"a", u"area"}) && n->dom_attribute(u"href"); });
    if (p == "Anchors")
        return of_tags([](const TreeNodePtr& n) { return is(n, {u"a"}) && n->dom_attribute(u"name"); });
    return {};
}

// True means that the property was dealt with, even where the tree did not change.
bool write_document(TreeNode& doc, std::string_view p, const Value& value) {
    if (p == "Title") {
        auto titles = descendants(doc, {u"title"});
        TreeNodePtr title = titles.empty() ? nullptr : titles.front();
        if (!title) {
            TreeNodePtr head = html_child(doc, u"head");
            // A new title needs a head to go into; without one the assignment is dropped but still
            // reported as handled.
            if (!head) return true;
            title = head->dom_insert_element(u"title", head->dom_children().size());
        }
        // A value that is not a string empties the title rather than removing the element.
        set_text(*title, value.kind == Value::Kind::kString ? value.s : u"");
        return true;
    }
    if (p == "Body") {
        if (value.kind == Value::Kind::kNull) return true;  // the stand-in keeps its body
        // The cast gives null for an object that is not a tree node. That case, a value that is no
        // object, and a document without a body all raise the error before the tree is touched.
        auto* node = value.kind == Value::Kind::kObject ? dynamic_cast<TreeNode*>(value.object.get()) : nullptr;
        TreeNodePtr body = html_child(doc, u"body");
        if (node == nullptr || !body)
            kxs::throw_dotnet(kDomException, u"HierarchyRequestError");
        // This shares ownership with the value's object while pointing at its TreeNode part; a
        // separate owner made from the raw pointer would free the node twice.
        TreeNodePtr next(value.object, node);
        body->dom_parent()->dom_replace_child(body, next);
        return true;
    }
    return false;
}

// The attribute behind a property.
std::u16string attribute_of(std::string_view property) {
    // Lower-casing alone would lose the hyphen and give "httpequiv".
    if (property == "HttpEquiv") return u"http-equiv";
    if (property == "AcceptCharset") return u"accept-charset";
    std::u16string name;
    // ColSpan becomes colspan. Only ASCII capitals are changed, so the locale plays no part.
    for (char c : property) name += static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return name;
}

// The element classes and the HTML interfaces elements implement.
bool is_element_class(std::string_view declaring_type) {
    // The first prefix also fits HTMLDocument, which is therefore excluded by name.
    for (std::string_view prefix : {"Korvex.Html.HTML", "Korvex.Html.IHTML"})
        if (declaring_type.compare(0, prefix.size(), prefix) == 0)
            return declaring_type != "Korvex.Html.HTMLDocument";
    return declaring_type == "Korvex.Html.IDocumentFragmentElement";
}

// Properties the element classes compute from the tree rather than from an attribute.
std::optional<Value> read_computed(TreeNode& e, std::string_view p) {
    // Outside a form this is a null value, not an empty optional, so read does not go on to look
    // for a form attribute.
    if (p == "Form") return node_or_null(ancestor(e, u"form"));
    // Length is shared with select, so it is tied to the form tag here; otherwise a select would
    // count controls instead of options.
    if (p == "Elements" || (p == "Length" && e.dom_name() == u"form")) {
        auto controls = [](const TreeNode& f) {
            return descendants(f, {u"input", u"select", u"textarea", u"button", u"fieldset", u"object"});
        };
        if (p == "Length") return Value::integer(static_cast<std::int64_t>(controls(e).size()));
        return collection(e, controls);
    }
    if (e.dom_name() == u"table") {
        if (p == "Caption") {
            auto found = children_named(e, {u"caption"});
            return node_or_null(found.empty() ? nullptr : found.front());
        }
        if (p == "THead" || p == "TFoot") {
            // Only the first section of the kind is reported, although table_rows takes rows from
            // all of them.
            auto found = children_named(e, {p == "THead" ? u"thead" : u"tfoot"});
            return node_or_null(found.empty() ? nullptr : found.front());
        }
        if (p == "Rows") return collection(e, table_rows);
        if (p == "TBodies") return collection(e, [](const TreeNode& t) { return children_named(t, {u"tbody"}); });
    }
    if (p == "Rows" && (e.dom_name() == u"thead" || e.dom_name() == u"tbody" || e.dom_name() == u"tfoot"))
        return collection(e, [](const TreeNode& s) { return children_named(s, {u"tr"}); });
    if (e.dom_name() == u"tr") {
        if (p == "Cells") return collection(e, [](const TreeNode& r) { return children_named(r, {u"td", u"th"}); });
        // RowIndex counts over the whole table, SectionRowIndex within the parent. With one head
        // row and two body rows, the second body row has RowIndex 2 and SectionRowIndex 1.
        if (p == "RowIndex" || p == "SectionRowIndex") {
            TreeNodePtr parent = e.dom_parent();
            std::vector<TreeNodePtr> rows;
            if (parent) {
                // A row may sit directly in the table or inside a section. Where no table is
                // found, RowIndex falls back to the rows of the parent.
                TreeNodePtr table = is(parent, {u"table"}) ? parent : ancestor(e, u"table");
                rows = p == "RowIndex" && table ? table_rows(*table) : children_named(*parent, {u"tr"});
            }
            const std::size_t at = index_in(rows, &e);
            // A detached row leaves the list empty; index_in then returns 0, which equals the
            // size, and so gives -1 too.
            return Value::integer(at == rows.size() ? -1 : static_cast<std::int64_t>(at));
        }
    }
    if (p == "CellIndex" && (e.dom_name() == u"td" || e.dom_name() == u"th")) {
        TreeNodePtr row = e.dom_parent();
        // A cell whose parent is missing or is not a row has no index.
        if (!is(row, {u"tr"})) return Value::integer(-1);
        auto cells = children_named(*row, {u"td", u"th"});
        return Value::integer(static_cast<std::int64_t>(index_in(cells, &e)));
    }
    if (e.dom_name() == u"select") {
        // Options are taken at any depth, so those inside an optgroup count.
        auto options = [](const TreeNode& s) { return descendants(s, {u"option"}); };
        if (p == "Options")
            return collection(e, options, "Korvex.Html.IHTMLOptionsCollection");
        if (p == "Length") return Value::integer(static_cast<std::int64_t>(options(e).size()));
        if (p == "Type")
            return Value::string(e.dom_attribute(u"multiple") ? u"select-multiple" : u"select-one");
        // The first option with a selected attribute decides both properties; later ones are
        // ignored. With none marked, the index is -1 and the value an empty string.
        if (p == "SelectedIndex" || p == "Value") {
            auto all = options(e);
            for (std::size_t i = 0; i < all.size(); ++i)
                if (all[i]->dom_attribute(u"selected"))
                    return p == "Value" ? Value::string(all[i]->dom_attribute(u"value").value_or(descendant_text(*all[i])))
                                        : Value::integer(static_cast<std::int64_t>(i));
            return p == "Value" ? Value::string(u"") : Value::integer(-1);
        }
    }
    if (e.dom_name() == u"option") {
        if (p == "Text") return Value::string(descendant_text(e));
        if (p == "Index") {
            TreeNodePtr select = ancestor(e, u"select");
            // An option outside a select reports index 0, not -1.
            if (!select) return Value::integer(0);
            return Value::integer(static_cast<std::int64_t>(index_in(descendants(*select, {u"option"}), &e)));
        }
    }
    if (p == "Options" && e.dom_name() == u"datalist")
        return collection(e, [](const TreeNode& d) { return descendants(d, {u"option"}); });
    if (p == "Areas" && e.dom_name() == u"map")
        return collection(e, [](const TreeNode& m) { return descendants(m, {u"area"}); });
    if (p == "Text" && (e.dom_name() == u"script" || e.dom_name() == u"title")) return Value::string(descendant_text(e));
    if (p == "Type" && e.dom_name() == u"textarea") return Value::string(u"textarea");
    return {};
}

// Tries the computed properties first and then the attribute, converting its text to the
// property's declared result kind.
std::optional<Value> read(TreeNode& node, const kxs::gen::Property& property) {
    const std::string_view declaring_type = property.declaring_type, p = property.name;
    if (node.dom_node_type() == kDocumentNode && node.dom_type() == "Korvex.Html.HTMLDocument")
        return read_document(node, p);
    if (node.dom_node_type() != kElementNode || !is_element_class(declaring_type)) return {};
    // These two are passed back to the caller: attribute_of would make "classname" from ClassName,
    // which is not the class attribute.
    if (declaring_type == "Korvex.Html.HTMLElement" && (p == "Id" || p == "ClassName")) return {};
    if (auto v = read_computed(node, p)) return v;
    const std::optional<std::u16string> text = node.dom_attribute(attribute_of(p));
    // A property without a result description is treated as void and ends as not handled.
    switch (property.result != nullptr ? property.result->kind : ResultType::Kind::kVoid) {
        case ResultType::Kind::kString: return Value::string(text.value_or(u""));
        // Presence alone makes a boolean true, so disabled="false" still reads as true.
        case ResultType::Kind::kBool: return Value::boolean(text.has_value());
        // Parsing stops at the first character that does not fit: "100px" gives 100, while text
        // without leading digits, or no attribute at all, gives 0.
        case ResultType::Kind::kInt:
            return Value::integer(text ? std::strtoll(kxs::u16_to_utf8(*text).c_str(), nullptr, 10) : 0);
        case ResultType::Kind::kUInt:
            return Value::unsigned_integer(text ? std::strtoull(kxs::u16_to_utf8(*text).c_str(), nullptr, 10) : 0);
        case ResultType::Kind::kFloat:
            return Value::real(text ? std::strtod(kxs::u16_to_utf8(*text).c_str(), nullptr) : 0);
        default: return {};
    }
}

// The form of the stored text follows the kind of the value passed in, not the property's declared
// type.
bool write(TreeNode& node, const kxs::gen::Property& property, const Value& value) {
    const std::string_view declaring_type = property.declaring_type, p = property.name;
    if (node.dom_node_type() == kDocumentNode && node.dom_type() == "Korvex.Html.HTMLDocument")
        return write_document(node, p, value);
    if (node.dom_node_type() != kElementNode || !is_element_class(declaring_type)) return false;
    if (declaring_type == "Korvex.Html.HTMLElement" && (p == "Id" || p == "ClassName")) return false;
    // For these two tags Text is the element's content, matching read_computed; it must be caught
    // before the attribute path.
    if (p == "Text" && (node.dom_name() == u"script" || node.dom_name() == u"title")) {
        set_text(node, value.kind == Value::Kind::kString ? value.s : u"");
        return true;
    }
    const std::u16string name = attribute_of(p);
    switch (value.kind) {
        case Value::Kind::kNull: node.dom_remove_attribute(name); return true;
        case Value::Kind::kString: node.dom_set_attribute(name, value.s); return true;
        // Mirrors the presence test in read: true stores an empty attribute and false removes it.
        case Value::Kind::kBool:
            if (value.b) node.dom_set_attribute(name, u"");
            else node.dom_remove_attribute(name);
            return true;
        case Value::Kind::kInt: node.dom_set_attribute(name, kxs::utf8_to_u16(std::to_string(value.i))); return true;
        case Value::Kind::kUInt: node.dom_set_attribute(name, kxs::utf8_to_u16(std::to_string(value.u))); return true;
        case Value::Kind::kFloat: {
            char buffer[32];
            // At most nine significant digits are kept, so a third becomes 0.333333333. The
            // longest result, with sign and exponent, fits well within the buffer.
            std::snprintf(buffer, sizeof(buffer), "%.9g", value.f);
            node.dom_set_attribute(name, kxs::utf8_to_u16(buffer));
            return true;
        }
        default: return false;  // an element (form) is kept as the stored value
    }
}

std::optional<Value> invoke(TreeNode& node, std::string_view entry, Args args) {
    // A Save entry is "call_", three characters, then "_Save", which starts at position 8. The
    // size test must come before substr, which throws when its start lies past the end.
    if (node.dom_node_type() == kDocumentNode && node.dom_type() == "Korvex.Html.HTMLDocument") {
        // call_000..014_Save: the path or URL overloads write the file in
        // the format their options or save format name; the resource-handler
        // ones are only logged.
        if (entry.compare(0, 5, "call_") == 0 && entry.size() > 9 && entry.substr(8) == "_Save") {
            const Value& target = arg(args, 0);
            const bool handler = target.kind == Value::Kind::kObject &&
                                 target.object->type_name().find("ResourceHandler") != std::string::npos;
            // A call without a second argument passes null, which save_text turns into HTML.
            if (!handler) save(node, target, args.size() > 1 ? arg(args, 1) : Value::null());
            return Value::null();
        }
        return {};
    }
    if (node.dom_node_type() != kElementNode) return {};
    const std::u16string& tag = node.dom_name();
    if (tag == u"table") {
        // Position 0 makes a new caption the table's first child.
        if (entry == "call_000_CreateCaption") return first_or_insert(node, u"caption", 0)->dom_value();
        if (entry == "call_000_CreateTHead") {
            // A caption created here is child 0, so a new head goes in at 1 to follow it.
            const std::size_t at = children_named(node, {u"caption"}).empty() ? 0 : 1;
            return first_or_insert(node, u"thead", at)->dom_value();
        }
        if (entry == "call_000_CreateTFoot")
            return first_or_insert(node, u"tfoot", node.dom_children().size())->dom_value();
        if (entry == "call_000_DeleteCaption") return remove_first(node, u"caption"), Value::null();
        if (entry == "call_000_DeleteTHead") return remove_first(node, u"thead"), Value::null();
        if (entry == "call_000_DeleteTFoot") return remove_first(node, u"tfoot"), Value::null();
        if (entry == "call_000_InsertRow") {
            // At the end, a row goes to the last body (made when the table has
            // no rows), else to the table itself.
            const auto rows = table_rows(node);
            const std::int64_t index = index_arg(args);
            const auto count = static_cast<std::int64_t>(rows.size());
            auto bodies = children_named(node, {u"tbody"});
            // This must come before insert_at, which would follow the last row wherever it sits.
            // With one head row and an empty body, index 1 has to land in the body, not in the
            // head.
            if ((index == -1 || index == count) && (!bodies.empty() || rows.empty())) {
                TreeNodePtr body = bodies.empty() ? node.dom_insert_element(u"tbody", node.dom_children().size())
                                                  : bodies.back();
                return body->dom_insert_element(u"tr", body->dom_children().size())->dom_value();
            }
            // Here the table has rows but no body, so the new row becomes the table's last child.
            if (index == -1 || index == count)
                return node.dom_insert_element(u"tr", node.dom_children().size())->dom_value();
            // What remains is an index before an existing row, or one out of range, for which
            // insert_at raises the error.
            TreeNode* table = &node;
            return insert_at(rows, index, u"tr", [table] {
                return TreeNodePtr(table->dom_value().object, table);
            })->dom_value();
        }
        // The index runs over the whole table, so the row is removed from whichever section holds
        // it.
        if (entry == "call_000_DeleteRow") return delete_at(table_rows(node), index_arg(args)), Value::null();
    }
    if (tag == u"thead" || tag == u"tbody" || tag == u"tfoot" || tag == u"tr") {
        const bool row = tag == u"tr";
        const char16_t* item = row ? u"td" : u"tr";
        // Header cells count towards the index although new cells are td: in a row of th and td,
        // inserting at 1 puts a td between them.
        auto items = row ? children_named(node, {u"td", u"th"}) : children_named(node, {u"tr"});
        TreeNode* self = &node;
        // Used when there are no rows or cells yet. The pointer shares ownership with the node's
        // own object.
        auto parent = [self]() { return TreeNodePtr(self->dom_value().object, self); };
        if (entry == (row ? "call_000_InsertCell" : "call_000_InsertRow"))
            return insert_at(items, index_arg(args), item, parent)->dom_value();
        if (entry == (row ? "call_000_DeleteCell" : "call_000_DeleteRow"))
            return delete_at(items, index_arg(args)), Value::null();
    }
    // Both calls are accepted and leave the tree unchanged.
    if (tag == u"form" && (entry == "call_000_Submit" || entry == "call_000_Reset")) return Value::null();
    return {};
}

bool register_library() {
    kxs::dom::DocumentHooks hooks;
    hooks.document_type = "Korvex.Html.HTMLDocument";
    hooks.element_type = &element_type;
    hooks.read = &read;
    hooks.write = &write;
    hooks.invoke = &invoke;
    hooks.constructed = &kxs::dom::record_address;
    kxs::dom::add_document_hooks(hooks);
    return true;
}

// Initialising this constant is what runs the registration; it must stay at namespace scope, or
// the hooks would not be installed.
const bool kRegistered = register_library();

}  // namespace
