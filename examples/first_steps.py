"""First steps with korvex.html: build a small document through the DOM,
edit it, and walk it."""

import korvex.html
from korvex.html import HTMLDocument
from korvex.html.dom import Element, Node

print("korvex.html %s: a document built, edited and walked through the DOM" % korvex.html.VERSION)

document = HTMLDocument()
body = document.get_elements_by_tag_name("body")[0]

# Build: a heading and a short list, with attributes.
heading = document.create_element("h1")
heading.text_content = "Shopping"
body.append_child(heading)

items = document.create_element("ul")
items.id = "groceries"
for name in ("bread", "milk", "olives"):
    item = document.create_element("li")
    item.class_list.add("item")
    item.append_child(document.create_text_node(name))
    items.append_child(item)
body.append_child(items)
body.append_child(document.create_comment("the list ends here"))

# Edit: mark one item, drop another.
groceries = document.get_element_by_id("groceries")
groceries.children[0].class_list.add("bought")
groceries.remove_child(groceries.children[1])


# Walk: child nodes come back as Node; an element is reached with _cast_to.
def walk(node, depth=0):
    indent = "  " * depth
    if node.node_type == Node.ELEMENT_NODE:
        element = Element._cast_to(node).value
        attributes = "".join(' %s="%s"' % (a.name, a.value) for a in element.attributes)
        print("%s<%s%s>" % (indent, element.tag_name.lower(), attributes))
    elif node.node_type == Node.TEXT_NODE:
        print("%s%r" % (indent, node.text_content))
    elif node.node_type == Node.COMMENT_NODE:
        print("%s<!-- %s -->" % (indent, node.text_content))
    else:
        print("%s%s" % (indent, node.node_name))
    for child in node.child_nodes:
        walk(child, depth + 1)


print()
print("The document's tree after the edits (elements, texts, comments):")
walk(document)
print()
print("Items left after removing the second one:",
      document.get_elements_by_class_name("item").length)
print("Items marked as bought:",
      [e.text_content for e in document.get_elements_by_class_name("bought")])
