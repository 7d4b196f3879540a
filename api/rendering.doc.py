# korvex.html.rendering.doc
{
    "module": "korvex.html.rendering.doc",
    "namespace": "Korvex.Html.Rendering.Doc",
    "tag": "E72D2365",
    # The parent's device interface, readied here: the parent readies its own
    # types only after its children.
    "foreign": ["@disposable", "IDevice"],
    "enums": [
        {"name": "DocumentFormat", "tags": "F57C69F5 35A82CA0", "members": ["DOCX = 1"]},
        {"name": "FontEmbeddingRule", "tags": "33FFF308 F3FEFA20",
         "members": ["FULL = 1", "NONE = 2"]},
    ],
    "types": [
        # The DOCX device names its fill rule `mode` and keeps its members in
        # an order of its own, which its proxy binds in as well.
        {"name": "DocDevice", "kind": "class", "tags": "D96E9052 99D0CE72",
         "family": "output device",
         "family_args": {"Options": "DocRenderingOptions", "Context": "DocGraphicContext",
                         "Rule": "mode"},
         "order": {"methods": ["begin_document", "end_document", "begin_page", "end_page", "flush",
                               "begin_element", "end_element", "add_rect", "clip", "line_to",
                               "move_to", "close_path", "cubic_bezier_to", "stroke",
                               "stroke_and_fill", "fill", "fill_text", "stroke_text",
                               "draw_image", "save_graphic_context",
                               "restore_graphic_context"]},
         "bind": ["ctor_000_DocDevice", "ctor_001_DocDevice", "ctor_002_DocDevice",
                  "ctor_003_DocDevice", "ctor_004_DocDevice", "ctor_005_DocDevice",
                  "call_000_BeginDocument", "call_000_EndDocument", "call_000_BeginPage",
                  "call_000_EndPage", "call_000_Flush", "call_000_BeginElement",
                  "call_000_EndElement", "call_000_AddRect", "call_000_Clip", "call_000_LineTo",
                  "call_000_MoveTo", "call_000_ClosePath", "call_000_CubicBezierTo",
                  "call_000_Stroke", "call_000_StrokeAndFill", "call_000_Fill",
                  "call_000_FillText", "call_000_StrokeText", "call_000_DrawImage",
                  "call_000_SaveGraphicContext", "call_000_RestoreGraphicContext",
                  "get_Options", "get_GraphicContext",
                  "btp_TypeOf", "btp_CastTo", "btp_ReInterpretObj", "btp_CastAs",
                  "btp_IsAssignable"]},
        # The DOCX context binds its own transformation members.
        {"name": "DocDevice+DocGraphicContext", "kind": "class", "tags": "762DC4DD E3A5B015",
         "family": "device context",
         "methods": ["Transform(matrix: IMatrix)", "Clone() -> GraphicContext"],
         "props": ["TransformationMatrix: IMatrix rw"]},
        {"name": "DocRenderingOptions", "kind": "class", "tags": "03BD7440 C328223B",
         "base": "RenderingOptions", "converters": "both",
         "ctors": ["()", "(fontEmbeddingRule: FontEmbeddingRule)"],
         "props": ["FontEmbeddingRule: FontEmbeddingRule rw", "DocumentFormat: DocumentFormat rw"]},
    ],
}
