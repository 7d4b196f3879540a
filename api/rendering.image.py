# korvex.html.rendering.image
{
    "module": "korvex.html.rendering.image",
    "namespace": "Korvex.Html.Rendering.Image",
    "tag": "2836FCE1",
    # The parent's device interface, readied here: the parent readies its own
    # types only after its children.
    "foreign": ["@disposable", "IDevice"],
    "enums": [
        {"name": "Compression", "tags": "0820021F C8BCC7A5",
         "members": ["LZW = 2", "CCITT3 = 3", "CCITT4 = 4", "RLE = 5", "NONE = 6"]},
        {"name": "ImageFormat", "tags": "EAD648BC AAC5760F",
         "members": ["JPEG = 1", "PNG = 2", "BMP = 3", "GIF = 4", "TIFF = 5", "WEBP = 6"]},
    ],
    "types": [
        {"name": "ImageDevice", "kind": "class", "tags": "99A2C0FF 59E34076",
         "family": "output device",
         "family_args": {"Options": "ImageRenderingOptions", "Context": "ImageGraphicContext",
                         "Rule": "rule"}},
        {"name": "ImageDevice+ImageGraphicContext", "kind": "class", "tags": "8905D2C8 BC866C61",
         "family": "device context"},
        # The resolutions are the image options' own members, which shadow
        # the shared ones.
        {"name": "ImageRenderingOptions", "kind": "class", "tags": "C39AFFD9 8319E050",
         "base": "RenderingOptions", "converters": "both",
         "ctors": ["()", "(format: ImageFormat)"],
         "props": ["HorizontalResolution: Resolution rw", "VerticalResolution: Resolution rw",
                   "Format: ImageFormat rw", "Compression: Compression rw", "Text: TextOptions",
                   "UseAntialiasing: Boolean rw"]},
        {"name": "TextOptions", "kind": "class", "tags": "F3108693 B34542AF",
         "converters": "result", "props": ["UseHinting: Boolean rw"]},
    ],
}
