"""Rendering with korvex.html: a small document rendered to a PDF file and to
an in-memory stream, with page and document options."""

import io
import os
import tempfile

import korvex.html
from korvex.html import HTMLDocument
from korvex.html.rendering import HtmlRenderer
from korvex.html.rendering.pdf import PdfDevice, PdfRenderingOptions
from korvex.html.rendering.pdf.encryption import (PdfEncryptionAlgorithm, PdfEncryptionInfo,
                                                  PdfPermissions)

print("korvex.html %s: a document rendered to PDF" % korvex.html.VERSION)

document = HTMLDocument()
body = document.get_elements_by_tag_name("body")[0]
heading = document.create_element("h1")
heading.append_child(document.create_text_node("Shopping"))
body.append_child(heading)
for name in ("bread", "milk"):
    item = document.create_element("p")
    item.append_child(document.create_text_node(name))
    body.append_child(item)

# The options: document information, a scale limit, and encryption that
# lets the reader print and fill in forms only.
options = PdfRenderingOptions()
options.document_info.title = "Shopping"
options.page_setup.scale_limit = 2.0
options.encryption = PdfEncryptionInfo(
    "reader", "owner", PdfPermissions.PRINT_DOCUMENT | PdfPermissions.FILL_FORM,
    PdfEncryptionAlgorithm.RC4_128)

# To a file: the device writes it when it is flushed or left.
with tempfile.TemporaryDirectory() as directory:
    path = os.path.join(directory, "shopping.pdf")
    with PdfDevice(options, path) as device:
        HtmlRenderer().render(device, document)
    with open(path) as written:
        print("written: shopping.pdf")
        print(written.read())

# To a stream the program keeps: a BytesIO.
stream = io.BytesIO()
with PdfDevice(options, stream) as device:
    document.render_to(device)
print("in memory: %d bytes" % len(stream.getvalue()))
print(stream.getvalue().decode())
