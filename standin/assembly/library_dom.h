// What the stand-in's HTML library sees of the DOM's nodes, and the hooks
// through which it gives HTML documents and elements their behaviour.
//
// The DOM library owns the tree; the HTML library reads and edits it only
// through TreeNode, and answers a node's reads, writes and calls first
// where it knows the member (an answer of none leaves them to the DOM).
#pragma once

#include <cstddef>
#include <cstdint>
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

struct HtmlHooks {
    // The .NET type of a new element of an HTML document, by local name.
    std::string (*element_type)(const std::u16string& local_name) = nullptr;
    // A read or write through an entry point (one that names its declaring type).
    std::optional<gen::Value> (*read)(TreeNode& node, const gen::Property& property) = nullptr;
    bool (*write)(TreeNode& node, const gen::Property& property, const gen::Value& value) = nullptr;
    std::optional<gen::Value> (*invoke)(TreeNode& node, std::string_view entry, gen::Args args) = nullptr;
    // A new HTML document, given its constructor's arguments.
    void (*constructed)(TreeNode& document, gen::Args args) = nullptr;
};

void set_html_hooks(const HtmlHooks& hooks);

// The node of a call argument (none for null); throws for an object that is
// not a node.
TreeNodePtr tree_node_arg(gen::Args args, std::size_t index);

}  // namespace kxs::dom

#pragma GCC visibility pop
