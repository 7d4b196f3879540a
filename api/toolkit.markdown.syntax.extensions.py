# korvex.html.toolkit.markdown.syntax.extensions
{
    "module": "korvex.html.toolkit.markdown.syntax.extensions",
    "namespace": "Korvex.Html.Toolkit.Markdown.Syntax.Extensions",
    "tag": "9F3C2B70",
    "foreign": ["_IterableWrapper_687E8BD3", "_IterableWrapper", "IWritable"],
    "families": {
        # The nodes of a YAML front matter: iterable over their children,
        # outside the Markdown node classes.
        "front matter": {"base": "ChildFrontMatterSyntaxNode", "converters": "none",
                         "chain": ["@base", "Iterable<ChildFrontMatterSyntaxNode>"],
                         "ifcs": ["_IterableWrapper_687E8BD3", "_IterableWrapper"]},
    },
    "types": [
        # The Hugo dialect: front matter and short codes.
        {"name": "HugoSyntaxExtension", "kind": "class", "tags": "8CE30D01 8CD743D5",
         "base": "MarkdownSyntaxExtension", "converters": "none", "ctors": ["()"],
         "methods": ["Setup(builder: IMarkdownParserBuilder)"]},
        # A front-matter block; its nodes are found by a path of keys.
        {"name": "HugoFrontMatterSyntaxNode", "kind": "class", "tags": "079B0C12 074F20BB",
         "base": "BlockSyntaxNode", "converters": "none", "ifcs": ["IWritable"],
         "methods": ["Find(path: String[]) -> ChildFrontMatterSyntaxNode"],
         "props": ["FrontMatterRootNode: ChildFrontMatterSyntaxNode"]},
        # Front matter written in YAML, iterated through the runtime's own
        # enumerable.
        {"name": "HugoYamlBasedFrontMatterSyntaxNode", "kind": "class", "tags": "17E7238D 17BBDD68",
         "base": "HugoFrontMatterSyntaxNode", "converters": "result",
         "chain": ["@base", "@iterable"], "ifcs": ["IWritable", "_IterableWrapper"],
         "methods": ["__iter__ -> @iterable"],
         "props": ["FrontMatterRootNode: ChildFrontMatterSyntaxNode"]},
        # One short code: its parameters by position, its inline content by
        # iteration.
        {"name": "HugoShortCodeSyntaxNode", "kind": "class", "tags": "02D7C5DF 024B46B4",
         "base": "InlineContainerSyntaxNode", "converters": "result",
         "chain": ["@base", "Iterable<InlineSyntaxNode>"], "ifcs": ["IWritable", "_IterableWrapper"],
         "methods": ["IsEndTag() -> Boolean", "GetParametersCount() -> Int32",
                     "GetParameter(index: Int32) -> ShortCodeParameterSyntaxNode",
                     "__iter__ -> InlineSyntaxNode"]},
        {"name": "ShortCodeParameterSyntaxNode", "kind": "class", "tags": "4E4B08E2 4E5FDE1C",
         "base": "InlineSyntaxNode", "converters": "result", "ifcs": ["IWritable"],
         "methods": ["Accept(visitor: MarkdownSyntaxVisitor)", "GetName() -> String",
                     "GetValue() -> String", "SetValue(value: String)"]},
        # The common class of the front-matter nodes; not a Markdown node.
        {"name": "ChildFrontMatterSyntaxNode", "kind": "class", "tags": "68AAAEAE 687E8BD3",
         "converters": "result", "chain": ["Iterable<ChildFrontMatterSyntaxNode>"],
         "ifcs": ["_IterableWrapper_687E8BD3", "_IterableWrapper"],
         "methods": ["__iter__ -> ChildFrontMatterSyntaxNode"]},
        # A mapping and a sequence: an item slot by position (no length; a
        # sequence counts with count()); a scalar: its text.
        {"name": "YamlMappingSyntaxNode", "kind": "class", "tags": "9DF4B5FA 9D285749",
         "family": "front matter",
         "methods": ["__iter__ -> ChildFrontMatterSyntaxNode"],
         "props": ["Keys: IEnumerable<ChildFrontMatterSyntaxNode>",
                   "Values: IEnumerable<ChildFrontMatterSyntaxNode>"],
         "indexer": "Int32 -> ChildFrontMatterSyntaxNode"},
        {"name": "YamlScalarSyntaxNode", "kind": "class", "tags": "9F9F03F4 9FB36C9C",
         "family": "front matter",
         "methods": ["GetValue() -> String", "SetValue(value: String)",
                     "__iter__ -> ChildFrontMatterSyntaxNode"]},
        {"name": "YamlSequenceSyntaxNode", "kind": "class", "tags": "AEBD5DAA AE114425",
         "family": "front matter",
         "methods": ["Count() -> Int32", "__iter__ -> ChildFrontMatterSyntaxNode"],
         "indexer": "Int32 -> ChildFrontMatterSyntaxNode"},
    ],
}
