"""Saving with korvex.html: save a small document with HTML save options and
their resource handling, then hand its bytes to the stream a file stream
provider creates."""

import os
import tempfile

from korvex.html import HTMLDocument
from korvex.html.io import FileCreateStreamProvider
from korvex.html.saving import HTMLSaveOptions, ResourceHandling, UrlRestriction

document = HTMLDocument()
document.title = "Saved"
heading = document.create_element("h1")
heading.text_content = "A saved page"
document.body.append_child(heading)

# The options: an XHTML document, scripts embedded, resources from the
# same host only, two levels of linked resources at most.
options = HTMLSaveOptions()
options.document_type = HTMLSaveOptions.XHTML
options.serialize_input_value = True
handling = options.resource_handling_options
handling.java_script = ResourceHandling.EMBED
handling.resource_url_restriction = UrlRestriction.SAME_HOST
handling.max_handling_depth = 2
print("document type:", options.document_type, "| the types:",
      {name: getattr(HTMLSaveOptions, name) for name in ("AUTO", "HTML", "XHTML")})
print("scripts:", handling.java_script.name, "| resources:", handling.resource_url_restriction.name,
      "| depth:", handling.max_handling_depth)

with tempfile.TemporaryDirectory() as folder:
    path = os.path.join(folder, "page.html")
    document.save(path, options)
    with open(path, "rb") as f:
        saved = f.read()
    print("saved %d bytes to %s:" % (len(saved), os.path.basename(path)))
    print("  " + saved.decode())

    # A provider creates the output streams of a conversion or rendering,
    # one per page; here its stream of page 1 takes the saved bytes.
    with FileCreateStreamProvider(folder, "page") as provider:
        print("provider:", provider.directory == folder, provider.name)
        stream = provider.get_stream("page", "html", 1)
        stream.write(saved)
        stream.seek(0)
        print("the provider's stream holds %d bytes, starting %r"
              % (len(stream.read()), saved[:6]))
        provider.release_stream(stream)
