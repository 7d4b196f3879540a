"""URLs and byte buffers with korvex.html: build a URL against a base,
edit its query, and fill a Uint8Array over an array buffer."""

from korvex.html import ArrayBuffer, Int8Array, MimeType, Uint8Array, Url

# A URL: a relative reference resolved against a base, then its parts.
page = Url("../guide/start.html?lang=en#intro", "https://docs.example.org/v2/api/index.html")
print("href:    ", page.href)
print("host:    ", page.host, "path:", page.pathname, "hash:", page.hash)

# Its query: the search parameters are a live view of the URL's pairs.
query = page.search_params
query.append("tag", "first steps")
query.set("lang", "de")
query.sort()
print("query:   ", page.search)
for name, value in query:
    print("  %s = %s" % (name, value))
print("tags:    ", list(query.get_all("tag")))
page.port = "8443"
print("moved:   ", page.href)

# What a file name says its content is.
mime = MimeType.from_file_extension("start.html")
print("mime:    ", "%s/%s" % (mime.type, mime.sub_type))

# A buffer of eight bytes and two views over it.
buffer = ArrayBuffer(8)
bytes_view = Uint8Array(buffer)
for i in range(bytes_view.length):
    bytes_view[i] = 250 + i if i < 6 else i
print("bytes:   ", list(bytes_view))
signed = Int8Array(buffer, 4, 4)
print("signed:  ", list(signed), "(offset %d, %d bytes)" % (signed.byte_offset, signed.byte_length))
print("buffer:  ", list(buffer), "of", buffer.byte_length, "bytes")

# Item access ends at the view's end; deletion is not offered.
try:
    bytes_view[8]
except IndexError as e:
    print("past the end:", e)
try:
    bytes_view[0] = 256
except OverflowError as e:
    print("too big:", e)
