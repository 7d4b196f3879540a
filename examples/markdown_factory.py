"""Markdown with korvex.html: build a document with the syntax factory, walk
it with a tree walker, read a Hugo front matter and write the document."""

import io

import korvex.html
from korvex.html.toolkit.markdown import syntax
from korvex.html.toolkit.markdown.syntax import extensions

print("korvex.html %s: a Markdown document built, walked and written" % korvex.html.VERSION)

tree = syntax.MarkdownSyntaxTree()
make = tree.syntax_factory

# Build: a heading, a paragraph with a link, a list of two items.
tree.append_child(make.atx_heading("Shopping", 2))
tree.append_child(make.new_line_trivia())
paragraph = tree.append_child(make.paragraph())
paragraph.append_child(make.text("See "))
paragraph.append_child(make.inline_link("the shop", "https://example.org", ""))
tree.append_child(make.new_line_trivia())
items = tree.append_child(make.unordered_list())
for what in ("bread", "milk"):
    item = items.append_child(make.unordered_list_item("-"))
    item.append_child(make.text(what))
    item.append_child(make.new_line_trivia())

# Walk: a tree walker over every node; nodes come back as syntax nodes.
with tree.create_tree_walker(syntax.MarkdownSyntaxNodeFilter.ANY) as walker:
    count, node = 0, walker.next_node()
    while node is not None:
        count += 1
        node = walker.next_node()
print("walked:  %d nodes below the tree" % count)

# Front matter: a YAML block read as mappings, sequences and scalars.
front = make.hugo_yaml_based_front_matter(None, make.text("title: Shopping\ntags:\n  - food\n"), None)
title = extensions.YamlScalarSyntaxNode._cast_as(front.find("title")).value
tags = extensions.YamlSequenceSyntaxNode._cast_as(front.find(["tags"])).value
print("title:   %s, %d tag(s)" % (title.get_value(), tags.count()))

out = io.BytesIO()
with syntax.MarkdownTextWriter(out) as writer:
    tree.write_to(writer)
print("written: %r" % out.getvalue().decode("utf-8"))
