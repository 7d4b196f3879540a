"""Converting with korvex.html: a small document converted to a PDF file and
to a Markdown file, each in one call whose options pick the format."""

import os
import tempfile

import korvex.html
from korvex.html import HTMLDocument
from korvex.html.converters import Converter
from korvex.html.saving import MarkdownSaveOptions, PdfSaveOptions

print("korvex.html %s: a document converted to PDF and Markdown" % korvex.html.VERSION)

document = HTMLDocument()
body = document.get_elements_by_tag_name("body")[0]
heading = document.create_element("h1")
heading.append_child(document.create_text_node("Shopping"))
body.append_child(heading)

with tempfile.TemporaryDirectory() as directory:
    # The options object chooses the output format; the source here is the
    # document itself, the output a path.
    for options, name in ((PdfSaveOptions(), "shopping.pdf"), (MarkdownSaveOptions(), "shopping.md")):
        path = os.path.join(directory, name)
        Converter.convert_html(document, options, path)
        with open(path) as written:
            print("written: %s" % name)
            print(written.read())
