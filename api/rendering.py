# korvex.html.rendering
{
    "module": "korvex.html.rendering",
    "namespace": "Korvex.Html.Rendering",
    "tag": "D9AEF243",
    "enums": [
        {"name": "AtPagePriority", "tags": "D35C8F9D 73183DC4",
         "members": ["OPTIONS_PRIORITY = 0", "CSS_PRIORITY = 1"]},
        # Taken by the devices' fill, clip and stroke_and_fill; never returned.
        {"name": "FillRule", "tags": "1652FA9F F694AD83", "converters": "argument",
         "members": ["EVEN_ODD = 0", "NONZERO = 1"]},
        {"name": "MediaType", "tags": "CB9291FF 6BE6ECE9", "members": ["PRINT = 0", "SCREEN = 1"]},
        # FIT_TO_WIDEST_CONTENT_WIDTH is FIT_TO_CONTENT_WIDTH and USE_WIDEST_PAGE together.
        {"name": "PageLayoutOptions", "tags": "0E5A2676 EEF65B09",
         "members": ["NONE = 0", "FIT_TO_CONTENT_WIDTH = 1", "USE_WIDEST_PAGE = 2",
                     "FIT_TO_WIDEST_CONTENT_WIDTH = 3", "FIT_TO_CONTENT_HEIGHT = 16",
                     "SCALE_TO_PAGE_WIDTH = 256", "SCALE_TO_PAGE_HEIGHT = 4096"]},
        {"name": "StrokeLineCap", "tags": "878AECDC E7EC0C66",
         "members": ["BUTT = 0", "SQUARE = 1", "ROUND = 2"]},
        {"name": "StrokeLineJoin", "tags": "EF8F71CC 8F54392B",
         "members": ["MITER = 0", "ROUND = 1", "BEVEL = 2"]},
    ],
    "families": {
        # The four output devices: each shows the whole device surface on its
        # own proxy, with its own options and graphic context types and the
        # keyword of its fill rule.
        "output device": {
            "base": "Device", "chain": ["@base", "@disposable"], "disposable": True,
            "ifcs": ["IDevice", "@disposable"], "converters": "none",
            "ctors": ["(streamProvider: ICreateStreamProvider)",
                      "(options: $Options, streamProvider: ICreateStreamProvider)",
                      "(file: String)", "(options: $Options, file: String)",
                      "(stream: Stream)", "(options: $Options, stream: Stream)"],
            "methods": ["SaveGraphicContext()", "RestoreGraphicContext()",
                        "BeginDocument(document: Document)", "EndDocument()",
                        "BeginPage(size: velpaint.SizeF)", "EndPage()", "Flush()",
                        "BeginElement(element: Element, rect: velpaint.RectangleF) -> Boolean",
                        "EndElement(element: Element)", "ClosePath()",
                        "MoveTo(pt: velpaint.PointF)", "LineTo(pt: velpaint.PointF)",
                        "AddRect(rect: velpaint.RectangleF)",
                        "CubicBezierTo(pt1: velpaint.PointF, pt2: velpaint.PointF, pt3: velpaint.PointF)",
                        "Stroke()", "Fill($Rule: FillRule)", "Clip($Rule: FillRule)",
                        "StrokeAndFill($Rule: FillRule)",
                        "FillText(text: String, pt: velpaint.PointF)",
                        "StrokeText(text: String, pt: velpaint.PointF)",
                        "DrawImage(data: Bytes, imageFormat: WebImageFormat, rect: velpaint.RectangleF)"],
            "props": ["Options: $Options", "GraphicContext: $Context"]},
        # The graphic context nested in each device.
        "device context": {"base": "GraphicContext", "converters": "result", "ctors": ["()"]},
        # The renderers: disposable, their render groups of their own.
        "renderer": {"base": "Renderer", "chain": ["@base", "@disposable"], "disposable": True,
                     "ifcs": ["@disposable"], "converters": "none", "ctors": ["()"]},
        # The documents' renderers (HTML and SVG): one document, or an array
        # of them, with a timeout of either kind.
        "document renderer": {
            "base": "Renderer", "chain": ["@base", "@disposable"], "disposable": True,
            "ifcs": ["@disposable"], "converters": "none", "ctors": ["()"],
            "methods": ["Render(device: IDevice, timeout: TimeSpan, sources: $Document[])",
                        "Render(device: IDevice, source: $Document)",
                        "Render(device: IDevice, source: $Document, timeout: TimeSpan)",
                        "Render(device: IDevice, source: $Document, timeout: Int32)",
                        "Render(device: IDevice, sources: $Document[])",
                        "Render(device: IDevice, timeout: Int32, sources: $Document[])"]},
    },
    "types": [
        # What the CSS of a rendering is read for.
        {"name": "CssOptions", "kind": "class", "tags": "4C14E263 ACDCECBF",
         "converters": "result", "props": ["MediaType: MediaType rw"]},
        # The base of the output devices: no members of its own.
        {"name": "Device", "kind": "class", "tags": "5F65053F FFC0A0C6", "converters": "none"},
        # EPUB content read from streams (one, an array or a list), with a
        # configuration or not, and a timeout of either kind.
        {"name": "EpubRenderer", "kind": "class", "tags": "3837115C 98809114", "family": "renderer",
         "methods": [
             "Render(device: IDevice, timeout: TimeSpan, sources: Stream[])",
             "Render(device: IDevice, source: Stream, configuration: Configuration)",
             "Render(device: IDevice, source: Stream, configuration: Configuration, timeout: TimeSpan)",
             "Render(device: IDevice, sources: IList<Stream>, configuration: Configuration)",
             "Render(device: IDevice, sources: IList<Stream>, configuration: Configuration, timeout: TimeSpan)",
             "Render(device: IDevice, source: Stream)",
             "Render(device: IDevice, source: Stream, timeout: TimeSpan)",
             "Render(device: IDevice, source: Stream, timeout: Int32)",
             "Render(device: IDevice, sources: Stream[])",
             "Render(device: IDevice, timeout: Int32, sources: Stream[])",
         ]},
        # One glyph of a drawn text: a .NET value.
        {"name": "GlyphInfo", "kind": "value", "tags": "7B82C3B8 9B8C7EC1", "converters": "both",
         "ctors": ["()"],
         "props": ["Width: Single", "Offset: Single", "Index: UInt32",
                   "StringRepresentation: String"]},
        # The drawing state of a device; the devices nest their own kinds.
        {"name": "GraphicContext", "kind": "class", "tags": "6EE2ABB9 4ED5F47B",
         "converters": "result", "ctors": ["()"],
         "methods": ["Transform(matrix: IMatrix)", "Clone() -> GraphicContext"],
         "props": ["CurrentElement: Element", "LineCap: StrokeLineCap rw",
                   "LineDashOffset: Single rw", "LineDashPattern: Single[] rw",
                   "LineJoin: StrokeLineJoin rw", "LineWidth: Single rw", "MiterLimit: Single rw",
                   "FillBrush: IBrush rw", "StrokeBrush: IBrush rw", "Font: ITrueTypeFont rw",
                   "FontSize: Single rw", "FontStyle: WebFontStyle rw",
                   "CharacterSpacing: Single rw", "TransformationMatrix: IMatrix rw",
                   "TextInfo: TextInfo"]},
        {"name": "HtmlRenderer", "kind": "class", "tags": "177A9F48 F786003A",
         "family": "document renderer", "family_args": {"Document": "HTMLDocument"}},
        # A drawing device: what the renderers and Document.render_to take.
        # The output devices convert through their interface sets.
        {"name": "IDevice", "kind": "interface", "tags": "C67DDDE7 66B7C8FB",
         "converters": "argument", "disposable": True,
         # A .NET failure of the assignability question is a plain refusal.
         "assignable_errors": "refuse",
         "chain": ["@disposable"], "ifcs": ["@disposable"],
         "methods": ["SaveGraphicContext()", "RestoreGraphicContext()",
                     "BeginDocument(document: Document)", "EndDocument()",
                     "BeginPage(size: velpaint.SizeF)", "EndPage()",
                     "BeginElement(element: Element, rect: velpaint.RectangleF) -> Boolean",
                     "EndElement(element: Element)", "ClosePath()",
                     "MoveTo(pt: velpaint.PointF)", "LineTo(pt: velpaint.PointF)",
                     "AddRect(rect: velpaint.RectangleF)",
                     "CubicBezierTo(pt1: velpaint.PointF, pt2: velpaint.PointF, pt3: velpaint.PointF)",
                     "Stroke()", "Fill(rule: FillRule)", "Clip(rule: FillRule)",
                     "StrokeAndFill(rule: FillRule)",
                     "FillText(text: String, pt: velpaint.PointF)",
                     "StrokeText(text: String, pt: velpaint.PointF)",
                     "DrawImage(data: Bytes, imageFormat: WebImageFormat, rect: velpaint.RectangleF)",
                     "Flush()"],
         "props": ["Options: RenderingOptions", "GraphicContext: GraphicContext"]},
        # One attachment of an MHTML archive, as MhtmlAttachments lists it.
        {"name": "MhtmlAttachmentInfo", "kind": "class", "tags": "803588D0 E0C94ECD",
         "converters": "both", "ctors": ["()"],
         "props": ["Url: String", "ContentType: String", "ContentLocation: String",
                   "ContentId: String", "FileName: String", "Size: Int32?"]},
        # The attachments of an MHTML stream.
        {"name": "MhtmlAttachments", "kind": "static", "tags": "BDA207AA 1D2DE03D",
         "methods": ["static GetAttachmentUrls(sourceStream: Stream) -> List<String>",
                     "static GetAttachmentInfo(sourceStream: Stream) -> List<MhtmlAttachmentInfo>"]},
        # MHTML content read from streams; beside EpubRenderer's forms, the
        # attachments to render as options.
        {"name": "MhtmlRenderer", "kind": "class", "tags": "5A6E29CB FA70DC5A", "family": "renderer",
         "methods": [
             "Render(device: IDevice, timeout: TimeSpan, sources: Stream[])",
             "Render(device: IDevice, source: Stream, configuration: Configuration)",
             "Render(device: IDevice, source: Stream, configuration: Configuration, timeout: TimeSpan)",
             "Render(device: IDevice, sources: IList<Stream>, configuration: Configuration)",
             "Render(device: IDevice, sources: IList<Stream>, configuration: Configuration, timeout: TimeSpan)",
             "Render(device: IDevice, source: Stream, configuration: Configuration, options: MhtmlRenderingOptions)",
             "Render(device: IDevice, source: Stream, configuration: Configuration, options: MhtmlRenderingOptions, timeout: TimeSpan)",
             "Render(device: IDevice, sources: IList<Stream>, configuration: Configuration, options: MhtmlRenderingOptions)",
             "Render(device: IDevice, sources: IList<Stream>, configuration: Configuration, options: MhtmlRenderingOptions, timeout: TimeSpan)",
             "Render(device: IDevice, source: Stream)",
             "Render(device: IDevice, source: Stream, timeout: TimeSpan)",
             "Render(device: IDevice, source: Stream, timeout: Int32)",
             "Render(device: IDevice, sources: Stream[])",
             "Render(device: IDevice, timeout: Int32, sources: Stream[])",
         ]},
        # Which attachments of an archive MhtmlRenderer renders.
        {"name": "MhtmlRenderingOptions", "kind": "class", "tags": "0566CA64 65443305",
         "converters": "argument", "ctors": ["()"],
         "methods": ["SelectAttachment(attachmentUrl: String)",
                     "SelectAttachments(attachmentUrls: IEnumerable<String>)",
                     "ExcludeAttachment(attachmentUrl: String)",
                     "ExcludeAttachments(attachmentUrls: IEnumerable<String>)",
                     "Reset()",
                     "ShouldRenderAttachment(attachmentUrl: String) -> Boolean"],
         "props": ["RenderAllAttachments: Boolean rw"]},
        # The pages of a rendering; left and right pages are set together.
        {"name": "PageSetup", "kind": "class", "tags": "93D8DDD7 33C421D3", "converters": "result",
         "methods": ["SetLeftRightPage(leftPage: Page, rightPage: Page)"],
         "props": ["AtPagePriority: AtPagePriority rw", "PageLayoutOptions: PageLayoutOptions rw",
                   "AdjustToWidestPage: Boolean rw", "ScaleLimit: Single rw",
                   "LeftPage: Page", "RightPage: Page", "AnyPage: Page rw", "FirstPage: Page rw"]},
        # The base of the renderers: disposal and the casts.
        {"name": "Renderer", "kind": "class", "tags": "3A3D1885 DA0F8C57", "converters": "none",
         "disposable": True, "chain": ["@disposable"], "ifcs": ["@disposable"], "ctors": ["()"]},
        # What every output format shares; the devices give theirs back as this.
        {"name": "RenderingOptions", "kind": "class", "tags": "A520DB2A 85675888",
         "converters": "result", "ctors": ["()"],
         "props": ["Css: CssOptions", "PageSetup: PageSetup",
                   "HorizontalResolution: Resolution rw", "BackgroundColor: velpaint.Color rw",
                   "VerticalResolution: Resolution rw"]},
        {"name": "SvgRenderer", "kind": "class", "tags": "4089BAB1 605B2B20",
         "family": "document renderer", "family_args": {"Document": "SVGDocument"}},
        # The glyphs of the text a graphic context draws.
        {"name": "TextInfo", "kind": "class", "tags": "BC701272 1CEC4D51", "converters": "result",
         "props": ["GlyphInfos: IList<GlyphInfo>"]},
    ],
}
