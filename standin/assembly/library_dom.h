// What the stand-in's document libraries (HTML, SVG) see of the DOM's nodes,
// and the hooks through which they give their documents and elements their
// behaviour.
//
// The DOM library owns the tree; a document library reads and edits it only
// through TreeNode, and answers a node's reads, writes and calls first
// where it knows the member (an answer of none leaves them to the DOM).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generic_model.h"

#pragma GCC visibility push(default)

namespace kxs::dom {

class TreeNode {
public:
    virtual ~TreeNode() = default;
    virtual std::uint16_t dom_node_type() const = 0;
    // An element's or attribute's name, "#text", "#document"...
    virtual const std::u16string& dom_name() const = 0;
    // The character data of a text, comment or instruction.
    virtual const std::u16string& dom_data() const = 0;
    // The node's .NET type.
    virtual std::string dom_type() const = 0;
    virtual std::vector<std::pair<std::u16string, std::u16string>> dom_attributes() const = 0;
    virtual std::optional<std::u16string> dom_attribute(const std::u16string& name) const = 0;
    virtual void dom_set_attribute(const std::u16string& name, const std::u16string& value) = 0;
    virtual void dom_remove_attribute(const std::u16string& name) = 0;
    virtual std::vector<std::shared_ptr<TreeNode>> dom_children() const = 0;
    virtual std::shared_ptr<TreeNode> dom_parent() const = 0;
    virtual std::shared_ptr<TreeNode> dom_document() const = 0;
    // A new element of the node's document, inserted before the child at
    // `before` (appended when `before` is the number of children).
    virtual std::shared_ptr<TreeNode> dom_insert_element(const std::u16string& local_name,
                                                         std::size_t before) = 0;
    // A new text child, appended.
    virtual void dom_append_text(const std::u16string& text) = 0;
    virtual void dom_remove_child(std::size_t index) = 0;
    // Replaces the child `old_child` with `node` (a node of this tree).
    virtual void dom_replace_child(const std::shared_ptr<TreeNode>& old_child,
                                   const std::shared_ptr<TreeNode>& node) = 0;
    // The node as a call result.
    virtual gen::Value dom_value() = 0;
};

using TreeNodePtr = std::shared_ptr<TreeNode>;

// How a save spells the tree: HTML (void elements have no end tag) or XML
// (an element without children closes in its start tag).
enum class Markup { kHtml, kXml };

// What a document library (HTML, SVG) gives the DOM for the documents of
// one .NET type and the elements of its namespace.
struct DocumentHooks {
    // The .NET type of its documents.
    const char* document_type = nullptr;
    // The namespace whose elements are its own wherever they are created
    // (createElementNS); none: only the elements of its documents.
    const char16_t* namespace_uri = nullptr;
    // Element names keep their case (XML); otherwise they are lower-cased.
    bool keeps_case = false;
    // How its documents' saves and the outer_html of their elements spell
    // the tree.
    Markup markup = Markup::kHtml;
    // The .NET type of a new element, by local name.
    std::string (*element_type)(const std::u16string& local_name) = nullptr;
    // A read or write through an entry point (one that names its declaring type).
    std::optional<gen::Value> (*read)(TreeNode& node, const gen::Property& property) = nullptr;
    bool (*write)(TreeNode& node, const gen::Property& property, const gen::Value& value) = nullptr;
    std::optional<gen::Value> (*invoke)(TreeNode& node, std::string_view entry, gen::Args args) = nullptr;
    // A new document, given its constructor's arguments.
    void (*constructed)(TreeNode& document, gen::Args args) = nullptr;
};

// Every library's hooks are asked in turn for each node; a library answers
// only for what it knows.
void add_document_hooks(const DocumentHooks& hooks);

// A new empty document of the type (its library's `constructed` runs), as
// the type's factory.
std::shared_ptr<gen::GenericObject> new_document(const std::string& type, gen::Args args);

// The serialisation a document's save writes, and an element's outer_html:
// tags, attributes and text as the tree holds them.
void serialise(const TreeNode& node, std::u16string& out, Markup markup);

// Writes a save's text, as UTF-8, to a path (a relative one counts from the
// working directory) or to the file of a file URL, given as text or as a Url
// (kxs::lib::saved_file_path, saved_file_path_of_url). Text that starts with
// a scheme is a URL; URLs of other schemes are refused: the stand-in writes
// local files only.
void write_saved(const gen::Value& target, const std::u16string& text);

// Records where a new document was loaded from, as its DocumentURI: the base
// URI of content, or the address or URL it was given (a string or a Url).
void record_address(TreeNode& document, gen::Args args);

// The node of a call argument (none for null); throws for an object that is
// not a node.
TreeNodePtr tree_node_arg(gen::Args args, std::size_t index);

// The data of the node's text descendants in tree order (a text node: its
// own data).
std::u16string descendant_text(const TreeNode& node);

// The element descendants of the node whose name is one of the names, in
// tree order.
std::vector<TreeNodePtr> descendants(const TreeNode& node, std::initializer_list<const char16_t*> names);

// Replaces the node's children with one text node of the text (none for "").
void set_text(TreeNode& node, const std::u16string& text);

}  // namespace kxs::dom

#pragma GCC visibility pop
