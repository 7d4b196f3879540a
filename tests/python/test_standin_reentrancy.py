"""Python code that .NET runs in the middle of its own work, changing what
that work walks: a stream callback that disposes the writer writing to it,
adds parts to the multipart content reading it or re-initialises that
content, a generator read for an argument that re-initialises the object the
call runs on, and the release of a Python object that .NET held, whose
__del__ changes the very collection or object that was being changed. The
stand-in must stay sound, as a real runtime is: a running method keeps what
it uses alive, an enumeration that sees its list change says so, and a
Python reference .NET drops is released once the call into .NET is over."""

import io
import unittest

import _korvex_runtime_probe as probe
import korvex.html
import korvex.html.net as net
import korvex.html.rendering as rendering
import korvex.html.toolkit.markdown.syntax as syntax
import korvex.html.toolkit.markdown.syntax.parser as parser
from korvex.html.dom.mutations import MutationObserverInit
from korvex_testing import HandleCase

G = korvex.html._quibex._generic
ADDED = 64  # enough appends to move any vector's storage


def outcome(call):
    """The result of call(), or the type and arguments of what it raised."""
    try:
        return call()
    except Exception as e:  # noqa: BLE001 - the outcome is compared
        return type(e), e.args


def held_until_released(action):
    """A Python object that .NET keeps as itself (an exact list) and whose
    only item runs `action` when the list goes."""
    class Released:
        def __del__(self):
            action()
    return [Released()]


def dotnet_error(net_type, message):
    return RuntimeError, ("Proxy error(%s): %s" % (net_type, message),)


MODIFIED = dotnet_error("System.InvalidOperationException",
                        "Collection was modified; enumeration operation may not execute.")


# ---- each row: what Python code inside .NET's work changes, and the outcome --------


def writer_disposed_by_its_stream(kx):
    """The stream takes one byte a write and disposes the writer at once."""
    tree = parser.MarkdownParser().parse("abcdefgh")
    got = []

    class OneByte(io.RawIOBase):
        def writable(self):
            return True

        def write(self, b):
            got.append(bytes(memoryview(b))[:1])
            writer.__exit__(None, None, None)
            return 1

    writer = syntax.MarkdownTextWriter(OneByte())
    return outcome(lambda: tree.write_to(writer)), got


def parts_added_while_the_body_reads(kx):
    """A stream part adds parts to the multipart content that reads it (the
    stream reaches the content through a box emptied at the end: .NET's
    reference to the stream is no edge the collector sees)."""
    multipart = net.MultipartContent()
    box = [multipart]

    class Adding(io.RawIOBase):
        done = False

        def readable(self):
            return True

        def readinto(self, b):
            if self.done:
                return 0
            self.done = True
            for _ in range(ADDED):
                box[0].add(net.StringContent("x"))
            memoryview(b)[:1] = b"s"
            return 1

    multipart.add(net.StreamContent(Adding()))
    multipart.add(net.StringContent("y"))
    read = outcome(multipart.read_as_string)
    box.clear()
    return read, len(list(multipart))


def multipart_reinitialised_by_a_part(kx):
    """The stream of a part re-initialises the multipart content reading it:
    the read in progress goes on over the content it began with, and the
    content reads as a new one after it."""
    class Reinitialising(io.RawIOBase):
        calls = 0

        def readable(self):
            return True

        def readinto(self, b):
            self.calls += 1
            if self.calls > 1:
                return 0
            multipart.__init__()
            memoryview(b)[:3] = b"old"
            return 3

    multipart = net.MultipartContent()
    multipart.add(net.StreamContent(Reinitialising()))
    return outcome(multipart.read_as_string), outcome(multipart.read_as_string)


def instance_reinitialised_while_an_argument_is_read(kx):
    """The generator passed for an IEnumerable<String> re-initialises the
    object the method is called on, while .NET reads it: the call goes on
    over the object it began with, and the new one has selected nothing."""
    options = rendering.MhtmlRenderingOptions()

    def urls():
        options.__init__()
        yield "http://a.example/"

    return (outcome(lambda: options.select_attachments(urls())),
            options.should_render_attachment("http://a.example/"))


def list_item_replaced(kx):
    """A .NET list's item is replaced; the item's release appends to the list."""
    items = kx.to_python(kx.new_list("List", []))
    items.append(held_until_released(lambda: [items.append(0) for _ in range(ADDED)]))
    items[0] = 1
    return list(items)


def list_cleared(kx):
    """A .NET list is cleared; each item's release appends to the list."""
    items = kx.to_python(kx.new_list("List", []))
    for _ in range(2):
        items.append(held_until_released(lambda: [items.append(0) for _ in range(ADDED)]))
    items.clear()
    return list(items)


def generic_collection_cleared(kx):
    """An ICollection<Object> is cleared; each item's release adds to it."""
    items = probe.wrap(kx.gn_new("F372CE9B", "list"), G._IColWrapper_F372CE9B)
    for _ in range(2):
        items.append(held_until_released(lambda: [items.append(None) for _ in range(ADDED)]))
    items.clear()
    return list(items)


def dictionary_entry_removed(kx):
    """An entry of a .NET dictionary is removed; the release of the stream its
    value held adds entries to the dictionary."""
    options = MutationObserverInit()

    class Closing(io.RawIOBase):
        def readable(self):
            return True

        def __del__(self):
            for k in range(ADDED):
                options.add("k%d" % k, "v")

    options.add("a", net.StreamContent(Closing()))
    options.add("b", "x")
    return options.remove("a"), list(options)


ROWS = [
    ("a Markdown writer disposed by the stream it writes to", writer_disposed_by_its_stream,
     (dotnet_error("System.ObjectDisposedException", "Cannot write to a closed TextWriter."), [b"a"])),
    ("parts added to a multipart content while its body reads", parts_added_while_the_body_reads,
     (MODIFIED, 2 + ADDED)),
    ("a multipart content re-initialised by the stream of a part", multipart_reinitialised_by_a_part,
     ("--kxs-boundary\r\n\r\nold\r\n--kxs-boundary--\r\n", "--kxs-boundary--\r\n")),
    ("an instance re-initialised by the generator its argument is read from",
     instance_reinitialised_while_an_argument_is_read, (None, False)),
    ("a list item whose release appends to the list", list_item_replaced, [1] + [0] * ADDED),
    ("a cleared list whose items' releases append to it", list_cleared, [0] * (2 * ADDED)),
    ("a cleared generic collection whose items' releases add to it", generic_collection_cleared,
     [None] * (2 * ADDED)),
    ("a removed dictionary entry whose release adds entries", dictionary_entry_removed,
     (True, ["b"] + ["k%d" % k for k in range(ADDED)])),
]


class CallbacksChangeWhatDotnetWalks(HandleCase):

    def test_each_change_from_python_code_leaves_dotnet_sound(self):
        for name, run, expected in ROWS:
            with self.subTest(name):
                self.assertEqual(expected, run(self.kx))


if __name__ == "__main__":
    unittest.main()
