# korvex.html.dom.svg: the SVG document, the element bases, the SVG element
# classes, their mix-in interfaces and the three SVG enumerations.
{
    "module": "korvex.html.dom.svg",
    "namespace": "Korvex.Html.Dom.Svg",
    "tag": "F953FDFE",
    # Readied before the module's own types, in this order: the disposable
    # marker, then the interfaces in the order the interface sets first name
    # them.
    "foreign": ["@disposable", "IEventTarget", "IXPathNSResolver", "IParentNode",
                "IElementTraversal", "IChildNode", "IElementCSSInlineStyle",
                "IDocumentTraversal", "IXPathEvaluator", "IDocumentEvent",
                "INonElementParentNode", "IDocumentStyle", "IGlobalEventHandlers",
                "IDocumentCSS", "ILinkStyle"],
    # No member takes or returns these: the zoom-and-pan properties carry
    # plain unsigned 16-bit ints.
    "enums": [
        {"name": "SVGRenderingIntent", "tags": "9BC849B7 5BA29E5E", "converters": "none",
         "members": ["RENDERING_INTENT_UNKNOWN = 0", "RENDERING_INTENT_AUTO = 1",
                     "RENDERING_INTENT_PERCEPTUAL = 2",
                     "RENDERING_INTENT_RELATIVE_COLORIMETRIC = 3",
                     "RENDERING_INTENT_SATURATION = 4",
                     "RENDERING_INTENT_ABSOLUTE_COLORIMETRIC = 5"]},
        {"name": "SVGUnitTypes", "tags": "C8FFDDFB 889A9377", "converters": "none",
         "members": ["SVG_UNIT_TYPE_UNKNOWN = 0", "SVG_UNIT_TYPE_USERSPACEONUSE = 1",
                     "SVG_UNIT_TYPE_OBJECTBOUNDINGBOX = 2"]},
        {"name": "SVGZoomAndPan", "tags": "7617C12D B6417341", "width": "UInt16",
         "members": ["SVG_ZOOMANDPAN_UNKNOWN = 0", "SVG_ZOOMANDPAN_DISABLE = 1",
                     "SVG_ZOOMANDPAN_MAGNIFY = 2"]},
    ],
    # The SVG element classes: no constructor, chained to their base and then
    # to the disposable check, with the element interface set (a class adds
    # its further interfaces with "ifcs_extra"). No converters unless named.
    # A class that carries a mix-in declares the mix-in's members again, on
    # its own interop class: listed interfaces are not inherited.
    "families": {
        "svg element": {
            "chain": ["@base", "@disposable"], "disposable": True, "converters": "none",
            "ifcs": ["IEventTarget", "IXPathNSResolver", "IParentNode", "IElementTraversal",
                     "IChildNode", "IElementCSSInlineStyle", "@disposable"]},
        # The mix-in interfaces: markers and cast targets, no converters.
        "svg mixin": {"converters": "none"},
    },
    "types": [
        # Mix-in interfaces.
        {"name": "ISVGAnimatedPoints", "kind": "interface", "tags": "1CD77ABC DC8A55C2",
         "family": "svg mixin",
         "props": [
         ]},
        {"name": "ISVGFitToViewBox", "kind": "interface", "tags": "DC869314 9C3E498A",
         "family": "svg mixin",
         "props": [
         ]},
        {"name": "ISVGRenderingIntent", "kind": "interface", "tags": "82C591D8 C28B372A",
         "family": "svg mixin"},
        {"name": "ISVGTests", "kind": "interface", "tags": "C1804C6C 012DD384",
         "family": "svg mixin",
         "props": [
         ]},
        {"name": "ISVGURIReference", "kind": "interface", "tags": "69538456 293772A3",
         "family": "svg mixin",
         "props": [
         ]},
        {"name": "ISVGUnitTypes", "kind": "interface", "tags": "C1738470 01A0DC9A",
         "family": "svg mixin"},
        {"name": "ISVGZoomAndPan", "kind": "interface", "tags": "B75395C3 77FDAB3E",
         "family": "svg mixin", "props": ["ZoomAndPan: UInt16 rw"]},

        # The SVG document: created empty, from an address, a URL, content
        # with its base URI or a request, each with or without a
        # configuration; saved to a URL, a path or a resource handler, in a
        # save format or with SVG or SVGZ save options. Its result converter
        # is the generic element table's (lists and arrays of documents hand
        # items back).
        {"name": "SVGDocument", "kind": "class", "tags": "F25E924B 329396B5",
         "family": "dom node", "base": "Document", "converters": "both",
         "ifcs": ["IEventTarget", "IXPathNSResolver", "IDocumentTraversal", "IXPathEvaluator",
                  "IDocumentEvent", "IParentNode", "IElementTraversal", "INonElementParentNode",
                  "IDocumentStyle", "IGlobalEventHandlers", "IDocumentCSS", "@disposable"],
         "ctors": [
             "()",
             "(configuration: Configuration)",
             "(address: String)",
             "(url: Url)",
             "(address: String, configuration: Configuration)",
             "(url: Url, configuration: Configuration)",
             "(content: Stream, baseUri: String)",
             "(content: Stream, baseUri: String, configuration: Configuration)",
             "(content: Stream, baseUri: Url)",
             "(content: Stream, baseUri: Url, configuration: Configuration)",
             "(content: String, baseUri: String)",
             "(content: String, baseUri: String, configuration: Configuration)",
             "(content: String, baseUri: Url)",
             "(content: String, baseUri: Url, configuration: Configuration)",
             "(request: RequestMessage)",
             "(request: RequestMessage, configuration: Configuration)",
         ],
         "methods": [
             "RenderTo(device: IDevice)",
             "GetOverrideStyle(elt: Element, pseudoElt: String) -> ICSSStyleDeclaration",
         ],
         "props": ["Title: String", "Referrer: String", "Domain: String", "URL: String",
                   "RootElement: SVGSVGElement"]},

        # The element bases. Every SVG element's class name is animated and
        # read-only, in place of the element's writable string.
        {"name": "SVGElement", "kind": "class", "tags": "2BF1C8FF EBE93101",
         "family": "svg element", "base": "Element", "converters": "result",
         "props": [
             "Id: String rw", "OwnerSVGElement: SVGSVGElement", "ViewportElement: SVGElement",
             "Style: ICSSStyleDeclaration",
         ]},
        {"name": "SVGGraphicsElement", "kind": "class", "tags": "3639DCA5 F6314707",
         "family": "svg element", "base": "SVGElement", "ifcs_extra": ["ISVGTests"],
         "methods": [
             "GetCTM() -> SVGMatrix", "GetScreenCTM() -> SVGMatrix",
         ],
         "props": [
             "NearestViewportElement: SVGElement", "FarthestViewportElement: SVGElement",
         ]},
        # An element instance, modelled as a shadow root.
        {"name": "SVGElementInstance", "kind": "class", "tags": "1A045F54 DAFCDE1D",
         "base": "ShadowRoot", "chain": ["ShadowRoot", "@disposable"], "disposable": True,
         "converters": "none",
         "ifcs": ["IEventTarget", "IXPathNSResolver", "IParentNode", "IElementTraversal",
                  "@disposable"]},
        # The SVG exception: an ordinary wrapper made from a numeric code.
        {"name": "SVGException", "kind": "exception", "tags": "3277EC3D F218BD88",
         "base": "PlatformException", "converters": "none",
         "ctors": ["(code: UInt16)"],
         "props": ["Code: UInt16"],
         "consts": ["SVG_WRONG_TYPE_ERR: UInt16", "SVG_INVALID_VALUE_ERR: UInt16",
                    "SVG_MATRIX_NOT_INVERTABLE: UInt16"]},

        # Geometry: path lengths along an outline; the basic shapes.
        {"name": "SVGGeometryElement", "kind": "class", "tags": "89D2B9DC 497CCD3A",
         "family": "svg element", "base": "SVGGraphicsElement", "ifcs_extra": ["ISVGTests"],
         "methods": [
             "GetTotalLength() -> Single",
         ],
         "props": [
         ]},
        {"name": "SVGCircleElement", "kind": "class", "tags": "21C7FEA6 E1C94893",
         "family": "svg element", "base": "SVGGeometryElement", "ifcs_extra": ["ISVGTests"],
         },
        {"name": "SVGEllipseElement", "kind": "class", "tags": "792D8384 B97BBAE9",
         "family": "svg element", "base": "SVGGeometryElement", "ifcs_extra": ["ISVGTests"],
         },
        {"name": "SVGLineElement", "kind": "class", "tags": "85A2AE0B 4546126E",
         "family": "svg element", "base": "SVGGeometryElement", "ifcs_extra": ["ISVGTests"],
         },
        {"name": "SVGPolygonElement", "kind": "class", "tags": "C7FE079B 07E298ED",
         "family": "svg element", "base": "SVGGeometryElement",
         "ifcs_extra": ["ISVGTests", "ISVGAnimatedPoints"],
         "props": [
         ]},
        {"name": "SVGPolylineElement", "kind": "class", "tags": "CFB20EBB 8FC65C33",
         "family": "svg element", "base": "SVGGeometryElement",
         "ifcs_extra": ["ISVGTests", "ISVGAnimatedPoints"],
         "props": [
         ]},
        {"name": "SVGRectElement", "kind": "class", "tags": "13030B82 D31DB319",
         "family": "svg element", "base": "SVGGeometryElement", "ifcs_extra": ["ISVGTests"],
         },
        # The path element: its segment list, and a factory of each kind of
        # path segment.
        {"name": "SVGPathElement", "kind": "class", "tags": "16B8D5F1 D64D2678",
         "family": "svg element", "base": "SVGGeometryElement",
         "ifcs_extra": ["ISVGTests"],
         "methods": [
         ],
         "props": [
         ]},

        # The root element: its viewport, zoom and animation timeline,
        # factories of free-standing SVG values, lookups by id and events.
        {"name": "SVGSVGElement", "kind": "class", "tags": "F10E8D99 31F3E0B7",
         "family": "svg element", "base": "SVGGraphicsElement", "converters": "result",
         "ifcs_extra": ["ISVGTests", "ISVGFitToViewBox", "ISVGZoomAndPan", "IDocumentEvent"],
         "methods": [
             "PauseAnimations()", "UnpauseAnimations()", "AnimationsPaused() -> Boolean",
             "GetCurrentTime() -> Single", "SetCurrentTime(seconds: Single)",
             "CreateSVGMatrix() -> SVGMatrix",
             "GetElementById(elementId: String) -> Element",
             "CreateEvent(eventType: String) -> Event",
         ],
         "props": [
             "CurrentScale: Single rw",
             "ZoomAndPan: UInt16 rw",
         ]},

        # Structure and linking.
        {"name": "SVGAElement", "kind": "class", "tags": "12694793 521B7387",
         "family": "svg element", "base": "SVGGraphicsElement",
         "ifcs_extra": ["ISVGTests", "ISVGURIReference"],
         "props": [
         ]},
        {"name": "SVGDefsElement", "kind": "class", "tags": "FFE4663B BFEC8BAC",
         "family": "svg element", "base": "SVGGraphicsElement", "ifcs_extra": ["ISVGTests"]},
        {"name": "SVGDescElement", "kind": "class", "tags": "82518848 42C24847",
         "family": "svg element", "base": "SVGElement"},
        {"name": "SVGGElement", "kind": "class", "tags": "B43F334D F48B49D0",
         "family": "svg element", "base": "SVGGraphicsElement", "ifcs_extra": ["ISVGTests"]},
        {"name": "SVGMetadataElement", "kind": "class", "tags": "AE760DB1 6EA5C2DB",
         "family": "svg element", "base": "SVGElement"},
        {"name": "SVGSwitchElement", "kind": "class", "tags": "D11DE3C1 91A69124",
         "family": "svg element", "base": "SVGGraphicsElement", "ifcs_extra": ["ISVGTests"]},
        {"name": "SVGSymbolElement", "kind": "class", "tags": "558A02E7 150E04E0",
         "family": "svg element", "base": "SVGGraphicsElement",
         "ifcs_extra": ["ISVGTests", "ISVGFitToViewBox"],
         "props": [
         ]},
        {"name": "SVGTitleElement", "kind": "class", "tags": "5B7FF8E6 9BB46FAA",
         "family": "svg element", "base": "SVGElement"},
        {"name": "SVGUseElement", "kind": "class", "tags": "98D8AE61 D8EB3C78",
         "family": "svg element", "base": "SVGGraphicsElement",
         "ifcs_extra": ["ISVGTests", "ISVGURIReference"],
         "props": [
         ]},
        {"name": "SVGViewElement", "kind": "class", "tags": "1E80090F DEF7ABCF",
         "family": "svg element", "base": "SVGElement",
         "ifcs_extra": ["ISVGFitToViewBox", "ISVGZoomAndPan"],
         "props": [
             "ZoomAndPan: UInt16 rw",
         ]},

        # Embedded content, script, style and cursor.
        {"name": "SVGForeignObjectElement", "kind": "class", "tags": "103A45D0 50EA2596",
         "family": "svg element", "base": "SVGGraphicsElement", "ifcs_extra": ["ISVGTests"],
         },
        {"name": "SVGImageElement", "kind": "class", "tags": "D495853B 1449CFEB",
         "family": "svg element", "base": "SVGGraphicsElement",
         "ifcs_extra": ["ISVGTests", "ISVGURIReference"],
         "props": [
         ]},
        {"name": "SVGScriptElement", "kind": "class", "tags": "FC37A17B BCC08DD2",
         "family": "svg element", "base": "SVGElement", "ifcs_extra": ["ISVGURIReference"],
         "props": [
             "Type: String rw", "CrossOrigin: String rw",
         ]},
        {"name": "SVGStyleElement", "kind": "class", "tags": "A4089304 E454BE2E",
         "family": "svg element", "base": "SVGElement", "ifcs_extra": ["ILinkStyle"],
         "props": ["Type: String rw", "Media: String rw", "Title: String rw",
                   "Sheet: IStyleSheet"]},
        {"name": "SVGCursorElement", "kind": "class", "tags": "11EC4277 D1F05744",
         "family": "svg element", "base": "SVGElement",
         "ifcs_extra": ["ISVGURIReference", "ISVGTests"],
         "props": [
         ]},

        # Animation: the base with the animation's target; four kinds that
        # add nothing of their own; the motion path's reference.
        {"name": "SVGAnimationElement", "kind": "class", "tags": "4552C1EF 854311EE",
         "family": "svg element", "base": "SVGElement", "ifcs_extra": ["ISVGTests"],
         "props": [
             "TargetElement: SVGElement",
         ]},
        {"name": "SVGAnimateElement", "kind": "class", "tags": "4020D3B6 809BB362",
         "family": "svg element", "base": "SVGAnimationElement", "ifcs_extra": ["ISVGTests"]},
        {"name": "SVGAnimateMotionElement", "kind": "class", "tags": "2EE98806 6E7A9951",
         "family": "svg element", "base": "SVGAnimationElement", "ifcs_extra": ["ISVGTests"]},
        {"name": "SVGAnimateTransformElement", "kind": "class", "tags": "9C7F404B 5C431F6E",
         "family": "svg element", "base": "SVGAnimationElement", "ifcs_extra": ["ISVGTests"]},
        {"name": "SVGSetElement", "kind": "class", "tags": "19B1B530 591EB5B1",
         "family": "svg element", "base": "SVGAnimationElement", "ifcs_extra": ["ISVGTests"]},
        {"name": "SVGMPathElement", "kind": "class", "tags": "B3482208 F3928C2C",
         "family": "svg element", "base": "SVGElement", "ifcs_extra": ["ISVGURIReference"],
         "props": [
         ]},

        # Gradients with their spread methods, stops and patterns.
        {"name": "SVGGradientElement", "kind": "class", "tags": "35E5358A F5FCD49A",
         "family": "svg element", "base": "SVGElement",
         "ifcs_extra": ["ISVGURIReference", "ISVGUnitTypes"],
         "props": [
         ],
         "consts": ["SVG_SPREADMETHOD_UNKNOWN: UInt16", "SVG_SPREADMETHOD_PAD: UInt16",
                    "SVG_SPREADMETHOD_REFLECT: UInt16", "SVG_SPREADMETHOD_REPEAT: UInt16"]},
        {"name": "SVGLinearGradientElement", "kind": "class", "tags": "50A884AE 10C7C979",
         "family": "svg element", "base": "SVGGradientElement",
         "ifcs_extra": ["ISVGURIReference", "ISVGUnitTypes"],
         },
        {"name": "SVGRadialGradientElement", "kind": "class", "tags": "8E501485 4EB9E6D8",
         "family": "svg element", "base": "SVGGradientElement",
         "ifcs_extra": ["ISVGURIReference", "ISVGUnitTypes"],
         },
        {"name": "SVGStopElement", "kind": "class", "tags": "63A194C8 2393C33D",
         "family": "svg element", "base": "SVGElement",
         "props": [
         ]},
        {"name": "SVGPatternElement", "kind": "class", "tags": "A3813176 E38E2174",
         "family": "svg element", "base": "SVGElement",
         "ifcs_extra": ["ISVGURIReference", "ISVGTests", "ISVGFitToViewBox", "ISVGUnitTypes"],
         "props": [
         ]},

        # Clipping, masking and markers.
        {"name": "SVGClipPathElement", "kind": "class", "tags": "208B5AFC E0AD4DA0",
         "family": "svg element", "base": "SVGElement", "ifcs_extra": ["ISVGUnitTypes"],
         "props": [
         ]},
        {"name": "SVGMaskElement", "kind": "class", "tags": "CF25CB87 8F1A5A31",
         "family": "svg element", "base": "SVGElement",
         "ifcs_extra": ["ISVGTests", "ISVGUnitTypes"],
         "props": [
         ]},
        {"name": "SVGMarkerElement", "kind": "class", "tags": "19FBE2F1 D96D2BAA",
         "family": "svg element", "base": "SVGElement", "ifcs_extra": ["ISVGFitToViewBox"],
         "methods": [
             "SetOrientToAuto()",
         ],
         "props": [
         ],
         "consts": ["SVG_MARKERUNITS_UNKNOWN: UInt16", "SVG_MARKERUNITS_USERSPACEONUSE: UInt16",
                    "SVG_MARKERUNITS_STROKEWIDTH: UInt16", "SVG_MARKER_ORIENT_UNKNOWN: UInt16",
                    "SVG_MARKER_ORIENT_AUTO: UInt16", "SVG_MARKER_ORIENT_ANGLE: UInt16"]},

        # Text: character counts and lengths, positioning lists, text on a path.
        {"name": "SVGTextContentElement", "kind": "class", "tags": "B79F8BE9 F7234227",
         "family": "svg element", "base": "SVGGraphicsElement", "ifcs_extra": ["ISVGTests"],
         "methods": ["GetNumberOfChars() -> Int64", "GetComputedTextLength() -> Single"],
         "props": [
         ],
         "consts": ["LENGTHADJUST_UNKNOWN: UInt16", "LENGTHADJUST_SPACING: UInt16",
                    "LENGTHADJUST_SPACINGANDGLYPHS: UInt16"]},
        {"name": "SVGTextPositioningElement", "kind": "class", "tags": "57987E52 97157C7C",
         "family": "svg element", "base": "SVGTextContentElement", "ifcs_extra": ["ISVGTests"],
         "props": [
         ]},
        {"name": "SVGTextElement", "kind": "class", "tags": "C6FF07DF 86768E65",
         "family": "svg element", "base": "SVGTextPositioningElement", "ifcs_extra": ["ISVGTests"]},
        {"name": "SVGTSpanElement", "kind": "class", "tags": "CB8A950E 0B1F71DD",
         "family": "svg element", "base": "SVGTextPositioningElement", "ifcs_extra": ["ISVGTests"]},
        {"name": "SVGTextPathElement", "kind": "class", "tags": "7B50AEF0 3BD77BB2",
         "family": "svg element", "base": "SVGTextContentElement",
         "ifcs_extra": ["ISVGTests", "ISVGURIReference"],
         "props": [
         ],
         "consts": ["TEXTPATH_METHODTYPE_UNKNOWN: UInt16", "TEXTPATH_METHODTYPE_ALIGN: UInt16",
                    "TEXTPATH_METHODTYPE_STRETCH: UInt16", "TEXTPATH_SPACINGTYPE_UNKNOWN: UInt16",
                    "TEXTPATH_SPACINGTYPE_AUTO: UInt16", "TEXTPATH_SPACINGTYPE_EXACT: UInt16"]},

        # Filters and component transfer: the bases the filter primitives
        # build on.
        {"name": "SVGComponentTransferFunctionElement", "kind": "class", "tags": "7D1850BC BDEDE4A1",
         "family": "svg element", "base": "SVGElement",
         "props": [
         ],
         "consts": ["SVG_FECOMPONENTTRANSFER_TYPE_UNKNOWN: UInt16",
                    "SVG_FECOMPONENTTRANSFER_TYPE_IDENTITY: UInt16",
                    "SVG_FECOMPONENTTRANSFER_TYPE_TABLE: UInt16",
                    "SVG_FECOMPONENTTRANSFER_TYPE_DISCRETE: UInt16",
                    "SVG_FECOMPONENTTRANSFER_TYPE_LINEAR: UInt16",
                    "SVG_FECOMPONENTTRANSFER_TYPE_GAMMA: UInt16"]},
        {"name": "SVGFilterElement", "kind": "class", "tags": "43878514 03C8E62F",
         "family": "svg element", "base": "SVGElement",
         "ifcs_extra": ["ISVGURIReference", "ISVGUnitTypes"],
         "props": [
         ]},
    ],
}
