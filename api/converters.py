# korvex.html.converters
{
    "module": "korvex.html.converters",
    "namespace": "Korvex.Html.Converters",
    "tag": "A81B1CC6",
    "enums": [
        # The kind of the data given inline to a template.
        {"name": "TemplateContent", "tags": "6799E00B C7809E60", "converters": "both",
         "members": ["UNDEFINED = 0", "XML = 1", "JSON = 2"]},
    ],
    "types": [
        # The one entry point for conversions: six overload groups, each made
        # from its rule. A group tries its overloads in the order the rule
        # makes them; the first whose arguments all convert is called.
        {"name": "Converter", "kind": "static", "tags": "9625776E 3695E927", "converters": "none",
         "rule_axes": {
             # The seven forms of a document source, in the order tried; $Doc
             # and $Base are the document and base keywords of the group.
             "source form": [{"Source": "$Doc"},
                             {"Source": "url: Url"},
                             {"Source": "url: Url, configuration: Configuration"},
                             {"Source": "sourcePath: String"},
                             {"Source": "sourcePath: String, configuration: Configuration"},
                             {"Source": "content: String, $Base"},
                             {"Source": "content: String, $Base, configuration: Configuration"}],
             "output": [{"Output": "outputPath: String"},
                        {"Output": "provider: ICreateStreamProvider"}],
             "configuration": [{"Configuration": ""},
                               {"Configuration": "configuration: Configuration"}],
             # The save options of the rendered formats.
             "rendered options": {"Options": ["XpsSaveOptions", "DocSaveOptions",
                                              "PdfSaveOptions", "ImageSaveOptions"]},
         },
         "method_rules": [
             # A template filled with data: written to a path, then returned
             # as a document.
             {"method": "ConvertTemplate",
              "signature": "static ($Source, data: TemplateData, options: TemplateLoadOptions, "
                           "$Output) -> $Result",
              "vars": {"Doc": "template: HTMLDocument", "Base": "baseUrl: String"},
              "axes": [[{"Output": "outputPath: String", "Result": "Void"},
                        {"Output": "", "Result": "HTMLDocument"}],
                       "source form"],
              "count": 14,
              "rows": {
                  "005": "(content: String, baseUrl: String, data: TemplateData, "
                         "options: TemplateLoadOptions, outputPath: String) -> Void",
                  "007": "(template: HTMLDocument, data: TemplateData, options: TemplateLoadOptions)"
                         " -> HTMLDocument",
                  "011": "(sourcePath: String, configuration: Configuration, data: TemplateData, "
                         "options: TemplateLoadOptions) -> HTMLDocument",
                  "013": "(content: String, baseUrl: String, configuration: Configuration, "
                         "data: TemplateData, options: TemplateLoadOptions) -> HTMLDocument"}},
             # An HTML source by options block, output half and source form;
             # the Markdown block alone takes a stream source, to a path.
             {"method": "ConvertHTML",
              "signature": "static ($Source, options: $Options, $Output)",
              "vars": {"Doc": "document: HTMLDocument", "Base": "baseUri: String"},
              "axes": [{"Options": ["PdfSaveOptions", "MHTMLSaveOptions", "MarkdownSaveOptions",
                                    "XpsSaveOptions", "ImageSaveOptions", "TextSaveOptions",
                                    "DocSaveOptions"]},
                       [{"Output": "outputPath: String"},
                        {"Output": "provider: ICreateStreamProvider",
                         "when": {"Options": ["PdfSaveOptions", "XpsSaveOptions", "ImageSaveOptions",
                                              "DocSaveOptions"]}}],
                       ["source form",
                        {"Source": "stream: Stream, configuration: Configuration",
                         "when": {"Options": ["MarkdownSaveOptions"]}},
                        {"Source": "stream: Stream, baseUri: String",
                         "when": {"Options": ["MarkdownSaveOptions"]}},
                        {"Source": "stream: Stream, baseUri: String, configuration: Configuration",
                         "when": {"Options": ["MarkdownSaveOptions"]}}]],
              "count": 80,
              "rows": {
                  "000": "(document: HTMLDocument, options: PdfSaveOptions, outputPath: String)",
                  "005": "(content: String, baseUri: String, options: PdfSaveOptions, outputPath: String)",
                  "007": "(document: HTMLDocument, options: PdfSaveOptions, provider: ICreateStreamProvider)",
                  "014": "(document: HTMLDocument, options: MHTMLSaveOptions, outputPath: String)",
                  "028": "(stream: Stream, configuration: Configuration, options: MarkdownSaveOptions, "
                         "outputPath: String)",
                  "029": "(stream: Stream, baseUri: String, options: MarkdownSaveOptions, outputPath: String)",
                  "030": "(stream: Stream, baseUri: String, configuration: Configuration, "
                         "options: MarkdownSaveOptions, outputPath: String)",
                  "031": "(document: HTMLDocument, options: XpsSaveOptions, outputPath: String)",
                  "059": "(document: HTMLDocument, options: TextSaveOptions, outputPath: String)",
                  "079": "(content: String, baseUri: String, configuration: Configuration, "
                         "options: DocSaveOptions, provider: ICreateStreamProvider)"}},
             # An SVG source by options class, output and source form; the
             # document's keyword follows the output.
             {"method": "ConvertSVG",
              "signature": "static ($Source, options: $Options, $Output)",
              "vars": {"Base": "baseUri: String"},
              "axes": ["rendered options",
                       [{"Output": "outputPath: String", "Doc": "source: SVGDocument"},
                        {"Output": "provider: ICreateStreamProvider", "Doc": "document: SVGDocument"}],
                       "source form"],
              "count": 56,
              "rows": {
                  "000": "(source: SVGDocument, options: XpsSaveOptions, outputPath: String)",
                  "007": "(document: SVGDocument, options: XpsSaveOptions, provider: ICreateStreamProvider)",
                  "020": "(content: String, baseUri: String, configuration: Configuration, "
                         "options: DocSaveOptions, outputPath: String)",
                  "034": "(content: String, baseUri: String, configuration: Configuration, "
                         "options: PdfSaveOptions, outputPath: String)",
                  "035": "(document: SVGDocument, options: PdfSaveOptions, provider: ICreateStreamProvider)",
                  "055": "(content: String, baseUri: String, configuration: Configuration, "
                         "options: ImageSaveOptions, provider: ICreateStreamProvider)"}},
             # An EPUB (or MHTML) source by options class, output,
             # configuration and source.
             {"method": "ConvertEPUB",
              "signature": "static ($Source, $Configuration, options: $Options, $Output)",
              "axes": ["rendered options", "output", "configuration",
                       {"Source": ["stream: Stream", "sourcePath: String", "sourceUrl: Url"]}],
              "count": 48,
              "rows": {
                  "000": "(stream: Stream, options: XpsSaveOptions, outputPath: String)",
                  "017": "(sourceUrl: Url, configuration: Configuration, options: DocSaveOptions, "
                         "outputPath: String)",
                  "025": "(sourcePath: String, options: PdfSaveOptions, outputPath: String)",
                  "042": "(stream: Stream, options: ImageSaveOptions, provider: ICreateStreamProvider)",
                  "047": "(sourceUrl: Url, configuration: Configuration, options: ImageSaveOptions, "
                         "provider: ICreateStreamProvider)"}},
             # A Markdown source: a stream with its base or a path; loaded
             # as a document, or written to a path.
             {"method": "ConvertMarkdown",
              "signature": "static ($Source, $Configuration, $Output) -> $Result",
              "axes": [{"Source": ["stream: Stream, baseUri: String", "sourcePath: String"]},
                       [{"Output": "", "Result": "HTMLDocument"},
                        {"Output": "outputPath: String", "Result": "Void"}],
                       "configuration"],
              "count": 8,
              "rows": {
                  "000": "(stream: Stream, baseUri: String) -> HTMLDocument",
                  "003": "(stream: Stream, baseUri: String, configuration: Configuration, "
                         "outputPath: String) -> Void",
                  "004": "(sourcePath: String) -> HTMLDocument",
                  "007": "(sourcePath: String, configuration: Configuration, outputPath: String) -> Void"}},
             {"method": "ConvertMHTML", "like": "ConvertEPUB"},
         ]},
        # Data given inline, with its kind.
        {"name": "TemplateContentOptions", "kind": "class", "tags": "0788D748 679688BD",
         "converters": "both",
         "ctors": ["(dataContent: String, contentType: TemplateContent)"],
         "props": ["DataContent: Object", "ContentType: TemplateContent", "Format: Object"]},
        # The data of a template: inline options, or the path of a data file.
        {"name": "TemplateData", "kind": "class", "tags": "3E0DA549 DEE5E977",
         "converters": "argument",
         "ctors": ["(contentOptions: TemplateContentOptions)", "(dataPath: String)"],
         "props": ["DataPath: Object", "ContentOptions: TemplateContentOptions"]},
    ],
}
