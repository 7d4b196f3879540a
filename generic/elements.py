# The element types of the generic wrappers, and which instantiations exist
# over each.
#
# The file holds one Python literal (a dict), read as data with
# ast.literal_eval by tools/bindgen/generics.py; comments are allowed.
#
#   "elements": one row per element type, keyed by its interop tag:
#
#     {"tag": "93B40409",             # the interop tag: names every instantiation
#      "net": "Korvex.Html.Dom.Node", # the .NET full name of the element type
#      "form": "class",               # how an element crosses (below)
#      "symbol": "7398B5F4",          # library types: the symbol tag of their converters
#      "iterable": "T",               # variants of each kind (below), absent: none
#      "iter": "F",
#      "array": "F C", "icol": "F S", "ilist": "F S C", "list": "F", "col": "F",
#      "callbacks": {"iter": 20, "list": 21, "seq": 39}}  # positions in the 42-table
#
#   Forms. A library type (its module follows from its namespace, lower-cased)
#   is "class", "value" or "interface", as it is described in api/; its
#   converters are those of the type, bndPy_conv_py_to_clr_<symbol>_<Name> and
#   bndPy_conv_clr_to_py_<symbol>_<Name>. A type that api/ does not describe
#   yet gets a placeholder of that kind and those tags (no members), so that
#   its converters and its Python type exist; the description replaces it.
#   The other forms are the platform's own types, with fixed converters:
#     string        System.String: PyStringArg in, a str built by .NET out
#     string_array  System.String[] (enumerator items only): a handle, wrapped
#                   as _ArrayWrapper_CBE911FC
#     object        System.Object: a variant in, the object .NET built out
#     single, double  float32 and float64 values
#     char, sbyte, int16, int32, uint16, uint32  (callbacks only: .NET reads them)
#     stream        System.IO.Stream: a VariantArg in (callbacks), a stream
#                   collection record for the values .NET stores
#     pointf        velpaint's PointF record (callbacks only)
#     color         velpaint's Color record, in and out
#
#   Variants: "F" full (proxy with the cast entry points, and a Python type in
#   _generic), "T" (Iterable only) the tp_iter provider without a type, "C"
#   the argument converter, "S" the exported slot functions (ICol, IList) for
#   the collection types of other modules and for the IList type of the same
#   element. A kind listed with several variants has all of them.
#
#   Callback tables: "list" and "seq" give the positions of the Python list
#   and sequence tables, "iter" of the iterator table. Element types whose
#   form is string, stream or listed in "full_tables" below have the full
#   tables (list 7 entries, sequence 3), the others one entry each.
#
#   "registration": the 73 Python types of _generic in the order in which
#   their module readies, marks and adds them.
#
# Interface sets of the full types follow one rule (tools/bindgen/generics.py):
# Iterable types list _IterableWrapper; enumerators _IterWrapper and
# _IDisposableWrapper; Array, List and Col list the built-in _IListWrapper,
# _IColWrapper and _IterableWrapper; every type also lists the full
# interface types (IList, ICol, Iterable) of its own element below its kind.
{
    "full_tables": ["EC3DD4EF"],
    "elements": [
        # Wrapped library types.
        {"tag": "7D4074C3", "symbol": "9D95C3EA", "net": "Korvex.Html.Dom.Element", "form": "class",
         "iterable": "T", "iter": "F"},
        {"tag": "93B40409", "symbol": "7398B5F4", "net": "Korvex.Html.Dom.Node", "form": "class",
         "iterable": "T", "iter": "F"},
        {"tag": "8993BE45", "symbol": "89890F99", "net": "Korvex.Html.HTMLDocument", "form": "class",
         "array": "C", "callbacks": {"list": 8, "seq": 28}},
        {"tag": "9B8C7EC1", "symbol": "7B82C3B8", "net": "Korvex.Html.Rendering.GlyphInfo",
         "form": "value", "iterable": "T", "iter": "F", "icol": "S", "ilist": "F"},
        {"tag": "E0C94ECD", "symbol": "803588D0", "net": "Korvex.Html.Rendering.MhtmlAttachmentInfo",
         "form": "class", "iterable": "T", "iter": "F", "list": "F"},
        {"tag": "F4330A02", "symbol": "F4E44566", "net": "Korvex.Html.IO.IFile", "form": "interface",
         "iterable": "T", "iter": "F"},
        {"tag": "83871B3F", "symbol": "A3BC4D27", "net": "Korvex.Html.Net.Content", "form": "class",
         "iterable": "T", "iter": "F"},
        {"tag": "D0113318", "symbol": "10EFEE4C", "net": "Korvex.Html.Net.Headers.NameValueHeaderValue",
         "form": "class", "iterable": "T", "iter": "F", "icol": "F"},
        {"tag": "9945CB20", "symbol": "F9C37741", "net": "Korvex.Html.Net.MessageFilter", "form": "class",
         "iterable": "T", "iter": "F", "col": "F"},
        {"tag": "01D28D09", "symbol": "A18AA4E9", "net": "Korvex.Html.Net.MessageHandler", "form": "class",
         "iterable": "T", "iter": "F", "icol": "S", "ilist": "S"},
        {"tag": "DE8290E0", "symbol": "1EA2B973", "net": "Korvex.Html.Dom.Css.CSSValue", "form": "class",
         "iterable": "T C", "iter": "F", "array": "C", "callbacks": {"list": 2, "iter": 3, "seq": 25}},
        {"tag": "32CE5C30", "symbol": "724B6589", "net": "Korvex.Html.Dom.Css.ICSSRule",
         "form": "interface", "iterable": "T", "iter": "F"},
        {"tag": "C449AE2E", "symbol": "04CFB517", "net": "Korvex.Html.Dom.Css.ICSSStyleSheet",
         "form": "interface", "iterable": "T", "iter": "F"},
        {"tag": "A3300E19", "symbol": "E3DF2337", "net": "Korvex.Html.Dom.Mutations.MutationRecord",
         "form": "class", "iterable": "T", "iter": "F", "icol": "S", "ilist": "F"},
        {"tag": "7363ABCE", "symbol": "13D6F0AB", "net": "Korvex.Html.Drawing.IInterpolationColor",
         "form": "interface", "iterable": "T", "iter": "F", "array": "F C",
         "callbacks": {"list": 7, "seq": 27}},
        {"tag": "329396B5", "symbol": "F25E924B", "net": "Korvex.Html.Dom.Svg.SVGDocument", "form": "class",
         "array": "C", "callbacks": {"list": 6, "seq": 26}},
        {"tag": "54D99629", "symbol": "949CD1FC", "net": "Korvex.Html.Dom.Svg.DataTypes.SVGLength",
         "form": "class", "iterable": "T", "iter": "F"},
        {"tag": "038FCE96", "symbol": "43634896", "net": "Korvex.Html.Dom.Svg.DataTypes.SVGNumber",
         "form": "class", "iterable": "T", "iter": "F"},
        {"tag": "3C4186C5", "symbol": "FC1B39C6", "net": "Korvex.Html.Dom.Svg.DataTypes.SVGPoint",
         "form": "class", "iterable": "T", "iter": "F"},
        {"tag": "84D8D628", "symbol": "44ED96F0", "net": "Korvex.Html.Dom.Svg.DataTypes.SVGTransform",
         "form": "class", "iterable": "T C", "iter": "F", "callbacks": {"iter": 4}},
        {"tag": "39803C76", "symbol": "D96BA31A", "net": "Korvex.Html.Dom.Svg.Paths.SVGPathSeg",
         "form": "class", "iterable": "T C", "iter": "F", "callbacks": {"iter": 5}},
        {"tag": "504CA92B", "symbol": "F0E42913", "net": "Korvex.Html.Accessibility.Criterion",
         "form": "class", "iterable": "T", "iter": "F", "array": "F"},
        {"tag": "5FE8E095", "symbol": "FF80617D", "net": "Korvex.Html.Accessibility.Guideline",
         "form": "class", "iterable": "T", "iter": "F", "array": "F"},
        {"tag": "EC3DD4EF", "symbol": "4CDD2037", "net": "Korvex.Html.Accessibility.IRule",
         "form": "interface", "iterable": "T", "iter": "F", "icol": "S", "ilist": "F C",
         "callbacks": {"iter": 0, "list": 1, "seq": 24}},
        {"tag": "1FA91E65", "symbol": "FFDFBA0A", "net": "Korvex.Html.Accessibility.ITechniqueResult",
         "form": "interface", "iterable": "T", "iter": "F", "icol": "S", "ilist": "F"},
        {"tag": "0D6CEE82", "symbol": "AD03420D", "net": "Korvex.Html.Accessibility.Principle",
         "form": "class", "iterable": "F", "iter": "F"},
        {"tag": "83C00AA0", "symbol": "4396F65B",
         "net": "Korvex.Html.Accessibility.Results.RuleValidationResult", "form": "class",
         "iterable": "T", "iter": "F", "icol": "S", "ilist": "F"},
        {"tag": "B856C06D", "symbol": "982B6D11", "net": "Korvex.Html.Forms.FormElement", "form": "class",
         "iterable": "T", "iter": "F"},
        {"tag": "4D70CE9D", "symbol": "ADB8FEC3", "net": "Korvex.Html.Forms.OptionElement",
         "form": "class", "iterable": "T", "iter": "F"},
        {"tag": "AD6B31ED", "symbol": "0DFBDD4F", "net": "Korvex.Html.Toolkit.Markdown.Syntax.InlineSyntaxNode",
         "form": "class", "iterable": "T", "iter": "F", "list": "F"},
        {"tag": "ABCAC11D", "symbol": "0BFF9E72",
         "net": "Korvex.Html.Toolkit.Markdown.Syntax.MarkdownSyntaxNode", "form": "class",
         "iterable": "T", "iter": "F"},
        {"tag": "44C870B1", "symbol": "A41F9666",
         "net": "Korvex.Html.Toolkit.Markdown.Syntax.TableCellSyntaxNode", "form": "class",
         "iterable": "F", "iter": "F"},
        {"tag": "60139EF8", "symbol": "00F95C6A",
         "net": "Korvex.Html.Toolkit.Markdown.Syntax.TableRowSyntaxNode", "form": "class",
         "iterable": "F", "iter": "F"},
        {"tag": "AFC7B5C9", "symbol": "0FE11812",
         "net": "Korvex.Html.Toolkit.Markdown.Syntax.WhitespaceSyntaxNode", "form": "class",
         "iterable": "T", "iter": "F", "icol": "S", "ilist": "S"},
        {"tag": "687E8BD3", "symbol": "68AAAEAE",
         "net": "Korvex.Html.Toolkit.Markdown.Syntax.Extensions.ChildFrontMatterSyntaxNode",
         "form": "class", "iterable": "F", "iter": "F"},
        {"tag": "CF68B0B9", "symbol": "CFB4B1E3",
         "net": "Korvex.Html.Toolkit.Markdown.Syntax.Parser.BlockSyntaxDescriptor", "form": "class",
         "iterable": "F", "iter": "F"},
        {"tag": "65A4BB62", "symbol": "6530002A",
         "net": "Korvex.Html.Toolkit.Markdown.Syntax.Parser.MarkdownBlockParser", "form": "class",
         "iterable": "F", "iter": "F"},
        {"tag": "FC5B4008", "symbol": "FC075A8D",
         "net": "Korvex.Html.Toolkit.Markdown.Syntax.Parser.MarkdownInlineSyntaxParser",
         "form": "class", "iterable": "F", "iter": "F"},
        {"tag": "263FCDEE", "symbol": "262B7ECB", "net": "Korvex.Html.Toolkit.Markdown.Syntax.Text.SourceText",
         "form": "class", "iterable": "T", "iter": "F", "array": "C", "icol": "F",
         "callbacks": {"list": 9, "seq": 29}},
        {"tag": "D5FA3EA5", "symbol": "D526791D", "net": "Korvex.Html.Toolkit.Markdown.Syntax.Text.TextLine",
         "form": "value", "iterable": "T", "iter": "F", "icol": "S", "ilist": "S"},

        # Platform types and the drawing values of korvex.velpaint.
        {"tag": "CBE911FC", "net": "System.String", "form": "string",
         "iterable": "F C", "iter": "F", "array": "F C", "icol": "F S", "ilist": "F C", "list": "F",
         "callbacks": {"iter": 20, "list": 21, "seq": 39}},
        {"tag": "951D0259", "net": "System.String[]", "form": "string_array",
         "iterable": "T", "iter": "F"},
        {"tag": "F372CE9B", "net": "System.Object", "form": "object",
         "iterable": "T", "iter": "F", "array": "C", "icol": "F", "callbacks": {"list": 17, "seq": 36}},
        {"tag": "FCB07591", "net": "System.Single", "form": "single",
         "iterable": "T", "iter": "F", "array": "F C", "callbacks": {"list": 19, "seq": 38}},
        {"tag": "1BA766B5", "net": "System.Double", "form": "double",
         "iterable": "T", "iter": "F", "array": "F C", "callbacks": {"list": 11, "seq": 31}},
        {"tag": "A6D8D2A5", "net": "System.Char", "form": "char",
         "array": "C", "callbacks": {"list": 10, "seq": 30}},
        {"tag": "CF33F510", "net": "System.SByte", "form": "sbyte",
         "array": "C", "callbacks": {"list": 18, "seq": 37}},
        {"tag": "A2718E40", "net": "System.Int16", "form": "int16",
         "array": "C", "callbacks": {"list": 15, "seq": 34}},
        {"tag": "A4A29720", "net": "System.Int32", "form": "int32",
         "array": "C", "callbacks": {"list": 16, "seq": 35}},
        {"tag": "57AC8DC4", "net": "System.UInt16", "form": "uint16",
         "array": "C", "callbacks": {"list": 22, "seq": 40}},
        {"tag": "110A8374", "net": "System.UInt32", "form": "uint32",
         "array": "C", "callbacks": {"list": 23, "seq": 41}},
        {"tag": "D28651D3", "net": "System.IO.Stream", "form": "stream",
         "array": "C", "ilist": "C", "callbacks": {"iter": 13, "list": 14, "seq": 33}},
        {"tag": "2A1D6ECF", "net": "System.Drawing.PointF", "form": "pointf",
         "array": "C", "callbacks": {"list": 12, "seq": 32}},
        {"tag": "ADFCB9C9", "net": "System.Drawing.Color", "form": "color",
         "iterable": "T", "iter": "F", "array": "F"},
    ],
    "registration": [
        "_IterableWrapper_CBE911FC", "_ArrayWrapper_CBE911FC", "_IterableWrapper_687E8BD3",
        "_IterableWrapper_CF68B0B9", "_IterableWrapper_65A4BB62", "_IterableWrapper_FC5B4008",
        "_ArrayWrapper_FCB07591", "_ArrayWrapper_1BA766B5", "_ColWrapper_9945CB20",
        "_IColWrapper_263FCDEE", "_IterWrapper_ABCAC11D", "_IListWrapper_1FA91E65",
        "_ArrayWrapper_7363ABCE", "_IListWrapper_83C00AA0", "_IListWrapper_EC3DD4EF",
        "_IListWrapper_9B8C7EC1", "_ListWrapper_CBE911FC", "_ListWrapper_E0C94ECD",
        "_IterWrapper_AFC7B5C9", "_IterableWrapper_0D6CEE82", "_IColWrapper_D0113318",
        "_ListWrapper_AD6B31ED", "_IterWrapper_83871B3F", "_IterWrapper_4D70CE9D",
        "_IterWrapper_B856C06D", "_ArrayWrapper_504CA92B", "_IListWrapper_CBE911FC",
        "_ArrayWrapper_5FE8E095", "_IterWrapper_687E8BD3", "_IListWrapper_A3300E19",
        "_IterWrapper_CBE911FC", "_IterWrapper_7D4074C3", "_IterWrapper_93B40409",
        "_IterWrapper_AD6B31ED", "_IterWrapper_84D8D628", "_IterWrapper_038FCE96",
        "_ArrayWrapper_ADFCB9C9", "_IterWrapper_54D99629", "_IterWrapper_3C4186C5",
        "_IterWrapper_DE8290E0", "_IterWrapper_39803C76", "_IColWrapper_CBE911FC",
        "_IColWrapper_F372CE9B", "_IterableWrapper_44C870B1", "_IterableWrapper_60139EF8",
        "_IterWrapper_32CE5C30", "_IterWrapper_C449AE2E", "_IterWrapper_F4330A02",
        "_IterWrapper_951D0259", "_IterWrapper_01D28D09", "_IterWrapper_D5FA3EA5",
        "_IterWrapper_CF68B0B9", "_IterWrapper_65A4BB62", "_IterWrapper_FC5B4008",
        "_IterWrapper_0D6CEE82", "_IterWrapper_44C870B1", "_IterWrapper_60139EF8",
        "_IterWrapper_FCB07591", "_IterWrapper_1BA766B5", "_IterWrapper_9945CB20",
        "_IterWrapper_263FCDEE", "_IterWrapper_1FA91E65", "_IterWrapper_7363ABCE",
        "_IterWrapper_83C00AA0", "_IterWrapper_EC3DD4EF", "_IterWrapper_9B8C7EC1",
        "_IterWrapper_E0C94ECD", "_IterWrapper_D0113318", "_IterWrapper_504CA92B",
        "_IterWrapper_5FE8E095", "_IterWrapper_A3300E19", "_IterWrapper_ADFCB9C9",
        "_IterWrapper_F372CE9B",
    ],
}
