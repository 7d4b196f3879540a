"""Markdown node classes with korvex.html: parse a text with a heading, a
list, a link and a table, cast each node the tree hands back to its class
and read what that class knows."""

import korvex.html
from korvex.html.toolkit.markdown import syntax
from korvex.html.toolkit.markdown.syntax.parser import MarkdownParser

print("korvex.html %s: Markdown nodes read through their classes" % korvex.html.VERSION)

TEXT = """# Groceries

Prices from [the shop](https://shop.example "Shop") and *cheap* ones.

1. bread
2. milk

| item | price |
|:-----|------:|
| tea  | 3     |
| jam  | 4     |
"""

tree = MarkdownParser().parse(TEXT)


def as_class(node, *classes):
    """The node as the first of the classes it casts to (the tree gives
    plain MarkdownSyntaxNode wrappers)."""
    for cls in classes:
        cast = cls._cast_as(node)
        if cast.status == 1:
            return cast.value
    return node


BLOCKS = (syntax.AtxHeadingSyntaxNode, syntax.ParagraphSyntaxNode, syntax.OrderedListSyntaxNode,
          syntax.TableSyntaxNode, syntax.EmptyLineSyntaxNode)

for block in tree.child_nodes():
    block = as_class(block, *BLOCKS)
    if isinstance(block, syntax.AtxHeadingSyntaxNode):
        print("heading: %r" % block.get_opening_tag().text)
    elif isinstance(block, syntax.ParagraphSyntaxNode):
        for node in block.get_content():
            node = as_class(node, syntax.InlineLinkSyntaxNode, syntax.EmphasisSyntaxNode)
            if isinstance(node, syntax.InlineLinkSyntaxNode):
                print("link:    %s (%s)" % (node.get_destination().get_value(), node.get_title().get_value()))
            elif isinstance(node, syntax.EmphasisSyntaxNode):
                print("stress:  %s" % node.get_emphasis_type().name)
    elif isinstance(block, syntax.OrderedListSyntaxNode):
        print("list:    from %d, delimiter %r, tight %s" % (block.get_start(), block.get_delimiter(),
                                                            block.is_tight()))
        for item in block.child_nodes():
            marker = syntax.ListItemSyntaxNode._cast_to(item).value.get_marker()
            print("  item:  %d" % syntax.OrderedListItemMarker._cast_to(marker).value.get_index())
    elif isinstance(block, syntax.TableSyntaxNode):
        header = [cell.get_value() for cell in block.get_header().get_cells()]
        print("table:   %s aligned %s" % (header, list(block.get_alignment())))
        for row in block.get_body_rows():
            print("  row:   %s" % [cell.get_value() for cell in row.get_cells()])
