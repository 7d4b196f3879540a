"""Markdown with korvex.html: parse a short text into a syntax tree, walk
the tree, edit it and write it back through a text writer."""

import io

import korvex.html
from korvex.html.toolkit.markdown import syntax
from korvex.html.toolkit.markdown.syntax.parser import MarkdownParser

print("korvex.html %s: a Markdown text parsed, walked and written back" % korvex.html.VERSION)

TEXT = "# Shopping\n\nWhat we need:\n- bread\n- milk\n"

tree = MarkdownParser().parse(TEXT)

# Walk: navigation gives plain syntax nodes; a cast reaches the node class.
KINDS = (syntax.AtxHeadingSyntaxNode, syntax.EmptyLineSyntaxNode, syntax.ParagraphSyntaxNode,
         syntax.UnorderedListSyntaxNode)


def kind(node):
    for cls in KINDS:
        if cls._cast_as(node).status == 1:
            return cls.__name__
    return "node"


block = tree.first_child
while block is not None:
    print("block:   %-24s %d child node(s)" % (kind(block), block.child_nodes().count))
    block = block.next_sibling


def write(node):
    out = io.BytesIO()
    with syntax.MarkdownTextWriter(out) as writer:
        node.write_to(writer)
    return out.getvalue().decode("utf-8")


print("same:    %s" % (write(tree) == TEXT))

# Edit: move the heading to the end and write the tree again.
tree.append_child(tree.first_child)
print("edited:  %r" % write(tree))
