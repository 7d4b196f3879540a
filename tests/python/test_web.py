"""The root module's web types through the stand-in: URLs and their search
parameters, configurations and fonts settings, MIME types, the sandbox
flags, array buffers and the typed arrays."""

import mmap
import unittest

import _korvex_runtime_probe as probe
import korvex.html as html
import korvex.html.dom as dom
from korvex_testing import CHAINED, HandleCase, f32, interop_class, run_example, run_refused

NS = "BndNs_Korvex.BndNs_Html."
URL = NS + "BndCs_Url_D8D8F927"
BUFFER = NS + "BndCs_ArrayBuf_2AC2B142"
MIME = NS + "BndCs_MimeType_37019A19"
CONFIGURATION = NS + "BndCs_Configur_23FE0774"
FONTS = NS + "BndCs_FontsSet_961076CE"
Sandbox = html.Sandbox


INT_TOO_BIG = "value '%d' is out of the %s range"

# Every indexable type: the interop class, the element's boundaries, a value
# of a wrong type with its message, and what lies beyond the boundaries.
ITEM_TABLE = [
    # type, interop tag, (lowest, highest) or None for floats, overflow width name
    (html.ArrayBuffer, "2AC2B142", (0, 255), "UINT8"),
    (html.Int8Array, "A1637B12", (-128, 127), "INT8"),
    (html.Int16Array, "765B1F30", (-32768, 32767), "INT16"),
    (html.Int32Array, "805713AA", (-2 ** 31, 2 ** 31 - 1), "INT32"),
    (html.Uint8Array, "6C264320", (0, 255), "UINT8"),
    (html.Uint8ClampedArray, "F66488D1", (0, 255), "UINT8"),
    (html.Uint16Array, "73C6C6A1", (0, 65535), "UINT16"),
    (html.Uint32Array, "C54F726A", (0, 2 ** 32 - 1), "UINT32"),
    (html.Float32Array, "2BEF84E2", None, None),
    (html.Float64Array, "80B7CD71", None, None),
]


class Items(HandleCase):
    """The item slots of the buffer and of the nine typed arrays."""

    def test_item_table(self):
        for py_type, tag, bounds, width in ITEM_TABLE:
            with self.subTest(type=py_type.__name__):
                cls = interop_class(NS, py_type, tag)
                x = py_type(4)
                if bounds is None:
                    x[0], x[1] = 0.1, -2.5
                    expected = f32(0.1) if py_type is html.Float32Array else 0.1
                    self.assertEqual([expected, -2.5, 0.0, 0.0], list(x))
                    self.assertIs(float, type(x[0]))
                    with self.assertRaises(TypeError) as caught:
                        x[0] = 1
                    self.assertEqual(("numeric argument expected, got 'int'",), caught.exception.args)
                else:
                    low, high = bounds
                    x[0], x[1] = low, high
                    self.assertEqual([low, high, 0, 0], list(x))
                    for wrong, name in ((1.0, "float"), (True, "bool"), ("1", "str")):
                        with self.assertRaises(TypeError) as caught:
                            x[0] = wrong
                        self.assertEqual(("integer argument expected, got '%s'" % name,),
                                         caught.exception.args)
                    with self.assertRaises(OverflowError) as caught:
                        x[0] = high + 1
                    self.assertEqual((INT_TOO_BIG % (high + 1, width),), caught.exception.args)
                    with self.assertRaises(OverflowError):
                        x[0] = low - 1
                    self.assertEqual(low, x[0])  # a refused value leaves the element
                for index in (2 ** 31, -2 ** 31 - 1):
                    message = ("the index (%d) is out of the INT32 range" % index,)
                    with self.assertRaises(OverflowError) as caught:
                        x[index]
                    self.assertEqual(message, caught.exception.args)
                    with self.assertRaises(OverflowError) as caught:
                        x[index] = 0 if bounds else 0.0
                    self.assertEqual(message, caught.exception.args)
                self.kx.clear_calls()
                with self.assertRaises(IndexError) as caught:
                    x[-1]  # no length: the index reaches .NET as it is
                self.assertEqual(("list index out of range",), caught.exception.args)
                self.assertEqual(["btp_SqGetItem(-1)"], self.calls(cls))
                with self.assertRaises(IndexError):
                    x[4] = 0 if bounds else 0.0
                for index in (0, 2 ** 40):
                    with self.assertRaises(ValueError) as caught:
                        del x[index]
                    self.assertEqual(("elements removing not supported",), caught.exception.args)
                with self.assertRaises(TypeError):
                    len(x)
                # Statuses other than 0 and 2, and a status 0 that comes with
                # an exception.
                for entry, act in (("btp_SqGetItem", lambda: x[0]),
                                   ("btp_SqSetItem", lambda: x.__setitem__(0, 0 if bounds else 0.0))):
                    self.kx.script_status(cls, entry, 1, True)
                    with self.assertRaises(RuntimeError) as caught:
                        act()
                    self.assertEqual(("%s failed with status 1" % entry,), caught.exception.args)
                    self.kx.raise_on(cls, entry, "System.InvalidOperationException", "busy")
                    with self.assertRaises(RuntimeError) as caught:
                        act()
                    self.assertIn("busy", str(caught.exception))
                    self.kx.reset()

    def test_views_share_the_buffer(self):
        buf = html.ArrayBuffer(8)
        u8, i8 = html.Uint8Array(buf), html.Int8Array(buf)
        u8[0] = 255
        self.assertEqual((255, -1, 255), (u8[0], i8[0], buf[0]))
        html.Uint32Array(buf, 4)[0] = 4294967295
        self.assertEqual(-1, html.Int32Array(buf, 4, 1)[0])
        self.assertEqual([255, 0, 0, 0, 255, 255, 255, 255], list(buf))
        view = html.Uint16Array(buf, 2, 2)
        self.assertEqual((2, 4, 2), (view.byte_offset, view.byte_length, view.length))
        self.assertEqual([0, 65535], list(view))
        first, second = view.buffer, view.buffer
        self.assertIs(html.ArrayBuffer, type(first))
        self.assertIsNot(first, second)  # a new wrapper on every read
        first[2] = 7
        self.assertEqual(7, view[0])

    def test_views_out_of_the_buffer(self):
        buf = html.ArrayBuffer(8)
        for args in ((buf, 9), (buf, 2, 4), (buf, 1)):  # past the end, misaligned
            with self.subTest(args=args[1:]), self.assertRaises(RuntimeError):
                html.Int32Array(*args)


class Constructors(HandleCase):

    def ctor_calls(self, cls):
        return [c for c in self.calls(cls) if c.startswith("ctor_")]

    def test_array_buffer(self):
        self.assertEqual(8, html.ArrayBuffer(8).byte_length)
        self.assertEqual(["ctor_000_ArrayBuffer(8)"], self.ctor_calls(BUFFER))
        for data in (b"abc", bytearray(b"abc"), memoryview(b"xabc")[1:]):
            with self.subTest(data=type(data).__name__):
                self.kx.clear_calls()
                self.assertEqual([97, 98, 99], list(html.ArrayBuffer(data)))
                self.assertEqual(["ctor_001_ArrayBuffer(record(616263))"], self.ctor_calls(BUFFER))
        self.assertEqual(0, html.ArrayBuffer(data=b"").byte_length)
        for length in (-1, 2 ** 31 - 1):  # .NET's answers: out of range, out of memory
            with self.assertRaises(RuntimeError):
                html.ArrayBuffer(length)
            with self.assertRaises(RuntimeError):
                html.Float64Array(length)
        grown = bytearray(b"ab")
        html.ArrayBuffer(grown)
        grown.extend(b"cd")  # the view of the call was released
        with self.assertRaises(TypeError) as caught:
            html.ArrayBuffer("abc")
        self.assertEqual(2, len(caught.exception.args[0]))
        self.assertEqual("can't build byte[] from 'str'", caught.exception.args[0][1])
        # None is no length; as data it is a null array, which .NET refuses.
        self.kx.clear_calls()
        with self.assertRaises(RuntimeError):
            html.ArrayBuffer(None)
        self.assertEqual(["ctor_001_ArrayBuffer(null)"], self.ctor_calls(BUFFER))

    def test_a_refused_buffer_is_released(self):
        # More than a byte[] holds: the converter took the buffer's view
        # before it refused it, and gives it back.
        large = mmap.mmap(-1, 2 ** 31)
        for make in (html.ArrayBuffer, html.Uint8Array, lambda m: html.ArrayBuffer(data=m)):
            with self.assertRaises(TypeError) as caught:
                make(large)
            self.assertEqual("buffer is too long", caught.exception.args[0][1])
        large.close()  # BufferError while a view is held

    def test_typed_array_overloads(self):
        cls = interop_class(NS, html.Float32Array, "2BEF84E2")
        buf = html.ArrayBuffer(16)
        for args, kwargs, entry, length in [
                ((4,), {}, "ctor_000", 4),
                (([1.5, 2.5],), {}, "ctor_001", 2),
                (((1.5, 2.5),), {}, "ctor_001", 2),
                ((buf,), {}, "ctor_002", 4),
                ((buf, 8), {}, "ctor_003", 2),
                ((buf, 8, 1), {}, "ctor_004", 1),
                ((), {"length": 3}, "ctor_000", 3),
                ((), {"data": [0.5]}, "ctor_001", 1),
                ((), {"buffer": buf, "byte_offset": 4}, "ctor_003", 3),
                ((buf,), {"byte_offset": 4, "length": 2}, "ctor_004", 2)]:
            # Labelled by text: a subtest's parameters outlive it on older
            # interpreters, and would keep the buffer's handle.
            with self.subTest(args=repr(args), kwargs=sorted(kwargs)):
                self.kx.clear_calls()
                a = html.Float32Array(*args, **kwargs)
                self.assertEqual(length, a.length)
                self.assertEqual([entry], [c[:8] for c in self.ctor_calls(cls)])
        self.assertEqual([1.5, 2.5], list(html.Float32Array([1.5, 2.5])))
        with self.assertRaises(TypeError) as caught:
            html.Float32Array(buffer=buf, length=2)
        self.assertEqual(5, len(caught.exception.args[0]))
        with self.assertRaises(RuntimeError) as caught:
            html.Float32Array(["a"])  # the list is .NET's to read: the overload stands
        self.assertIn("numeric argument expected, got 'str'", str(caught.exception))

    def test_bytes_data(self):
        for py_type in (html.Uint8Array, html.Uint8ClampedArray):
            with self.subTest(type=py_type.__name__):
                self.assertEqual([1, 2], list(py_type(b"\x01\x02")))
                self.assertEqual([0, 0], list(py_type(bytearray(2))))
                self.assertEqual([97, 98], list(py_type(memoryview(b"ab"))))
                with self.assertRaises(TypeError) as caught:
                    py_type([1, 2])
                self.assertEqual(5, len(caught.exception.args[0]))
                self.assertEqual("can't build byte[] from 'list'", caught.exception.args[0][1])
        clamped = html.Uint8ClampedArray(1)
        with self.assertRaises(OverflowError) as caught:
            clamped[0] = 300  # no clamping on the Python side
        self.assertEqual(("value '300' is out of the UINT8 range",), caught.exception.args)
        with self.assertRaises(OverflowError):
            clamped[0] = -1

    def test_typed_array_base(self):
        with self.assertRaises(TypeError) as caught:
            html.TypedArray()
        self.assertEqual(("type has no available constructor",), caught.exception.args)
        for py_type, _, _, _ in ITEM_TABLE[1:]:
            self.assertTrue(issubclass(py_type, html.TypedArray))
            self.assertIs(dom.DOMObject, html.TypedArray.__base__)


class Constants(HandleCase):

    def test_bytes_per_element(self):
        widths = {html.Float32Array: 4, html.Float64Array: 8, html.Int8Array: 1,
                  html.Int16Array: 2, html.Int32Array: 4, html.Uint8Array: 1,
                  html.Uint8ClampedArray: 1, html.Uint16Array: 2, html.Uint32Array: 4}
        for py_type, width in widths.items():
            self.assertEqual((width, width), (py_type.BYTES_PER_ELEMENT, py_type(1).BYTES_PER_ELEMENT))
        cls = interop_class(NS, html.Int16Array, "765B1F30")
        self.kx.clear_calls()
        html.Int16Array.BYTES_PER_ELEMENT
        html.Int16Array.BYTES_PER_ELEMENT
        self.assertEqual(["getsa_BYTES_PER_ELEMENT()"] * 2, self.calls(cls))
        self.kx.lib.kxs_set_static_int(cls.encode(), b"getsa_BYTES_PER_ELEMENT", 200)
        self.assertEqual(200, html.Int16Array.BYTES_PER_ELEMENT)  # read again on each access
        with self.assertRaises(AttributeError):
            html.Int16Array(1).BYTES_PER_ELEMENT = 3
        with self.assertRaises(TypeError):
            html.Int16Array.BYTES_PER_ELEMENT = 3


class Urls(HandleCase):

    def test_parts(self):
        u = html.Url("https://user:pw@Example.com:8080/a/b/../c?x=1&y=2#frag")
        self.assertEqual(
            ("https:", "user", "pw", "example.com:8080", "example.com", "8080", "/a/c",
             "?x=1&y=2", "#frag", "https://example.com:8080"),
            (u.protocol, u.username, u.password, u.host, u.hostname, u.port, u.pathname, u.search,
             u.hash, u.origin))
        self.assertEqual("https://user:pw@example.com:8080/a/c?x=1&y=2#frag", u.href)
        self.assertEqual(u.href, u.to_json())
        self.assertEqual("http://example.com/", html.Url("http://example.com:80").href)

    def test_file_urls_name_absolute_paths(self):
        # A file URL may leave out its empty host: "file:/p" is "file:///p".
        for text, href in [("file:/a/b", "file:///a/b"), ("FILE:/a/../b?q=1#f", "file:///b?q=1#f")]:
            with self.subTest(text):
                self.assertEqual(href, html.Url(text).href)
        for text in ("file:a/b", "file:"):
            with self.subTest(text):
                with self.assertRaises(RuntimeError) as caught:
                    html.Url(text)
                self.assertEqual(("Proxy error(System.UriFormatException): Invalid URL: '%s'" % text,),
                                 caught.exception.args)

    def test_constructor_resolution(self):
        base = "https://example.com/docs/guide/index.html?page=2#top"
        for reference, expected in [
                ("img/a.png", "https://example.com/docs/guide/img/a.png"),
                ("../up", "https://example.com/docs/up"),
                ("/root?q=1", "https://example.com/root?q=1"),
                ("?q=1", "https://example.com/docs/guide/index.html?q=1"),
                ("#end", "https://example.com/docs/guide/index.html?page=2#end"),
                ("//cdn.example.org/x", "https://cdn.example.org/x"),
                ("ftp://other.org/f", "ftp://other.org/f")]:
            with self.subTest(reference=reference):
                self.assertEqual(expected, html.Url(reference, base).href)
                self.assertEqual(expected, html.Url(url=reference, base_url=base).href)
        self.kx.clear_calls()
        html.Url("https://a.org/")
        html.Url("x", "https://a.org/")
        self.assertEqual(["ctor_000_Url", "ctor_001_Url"], [c[:12] for c in self.calls(URL)])
        other = html.Url("https://a.org/")
        with self.assertRaises(TypeError) as caught:
            html.Url("x", other)  # the base is a string, never a Url
        messages = caught.exception.args[0]
        self.assertEqual(2, len(messages))
        self.assertEqual("can't build String from 'korvex.html.Url'", messages[1])
        with self.assertRaises(TypeError):
            html.Url()
        with self.assertRaises(RuntimeError):
            html.Url("no scheme here")

    def test_property_round_trips(self):
        u = html.Url("https://example.com/a")
        for name, value, href in [
                ("pathname", "/b/c", "https://example.com/b/c"),
                ("search", "?k=v", "https://example.com/b/c?k=v"),
                ("hash", "#h", "https://example.com/b/c?k=v#h"),
                ("port", "8443", "https://example.com:8443/b/c?k=v#h"),
                ("hostname", "other.org", "https://other.org:8443/b/c?k=v#h"),
                ("host", "third.net:81", "https://third.net:81/b/c?k=v#h"),
                ("username", "me", "https://me@third.net:81/b/c?k=v#h"),
                ("password", "secret", "https://me:secret@third.net:81/b/c?k=v#h"),
                ("protocol", "http:", "http://me:secret@third.net:81/b/c?k=v#h"),
                ("href", "http://plain.org/", "http://plain.org/")]:
            with self.subTest(name=name):
                setattr(u, name, value)
                self.assertEqual(value, getattr(u, name))
                self.assertEqual(href, u.href)
        self.assertIs(str, type(u.port))
        with self.assertRaises(TypeError) as caught:
            u.port = 1
        self.assertEqual(("can't build String from 'int'",), caught.exception.args)
        for read_only in ("origin", "search_params"):
            with self.assertRaises(AttributeError):
                setattr(u, read_only, "x")
        with self.assertRaises(TypeError):
            del u.port
        self.kx.clear_calls()
        with self.assertRaises(RuntimeError):
            u.pathname = None  # a null string reaches .NET, which refuses it
        self.assertEqual(["set_Pathname(null)"], self.calls(URL))

    def test_search_params(self):
        u = html.Url("https://example.com/?b=2&a=1&b=3")
        params = u.search_params
        self.assertIs(html.IUrlSearchParams, type(params))
        self.assertEqual(("2", None, True, False), (params.get("b"), params.get("z"),
                                                    params.has("a"), params.has("z")))
        found = params.get_all("b")
        self.assertIs(html._quibex._generic._IListWrapper_CBE911FC, type(found))
        self.assertEqual(["2", "3"], list(found))
        params.append("c", "x y&z")
        self.assertEqual("?b=2&a=1&b=3&c=x+y%26z", u.search)
        params.set("b", "9")
        params.delete("a")
        params.sort()
        pairs = list(params)
        self.assertEqual([html._quibex._generic._ArrayWrapper_CBE911FC] * 2, [type(p) for p in pairs])
        self.assertEqual([["b", "9"], ["c", "x y&z"]], [list(p) for p in pairs])
        self.assertEqual("https://example.com/?b=9&c=x+y%26z", u.href)
        u.search = "?q=%C3%A9"
        self.assertEqual("é", params.get("q"))  # the same parameters, read again
        with self.assertRaises(TypeError) as caught:
            html.IUrlSearchParams()
        self.assertEqual(("type has no available constructor",), caught.exception.args)
        with self.assertRaises(TypeError) as caught:
            html.IUrlSearchParams._reinterpret_obj(3)
        self.assertEqual(("cannot convert from  'int' to 'korvex.html.IUrlSearchParams'",),
                         caught.exception.args)
        self.kx.queue(URL, "get_SearchParams", None)
        self.assertIsNone(u.search_params)

    def test_a_query_stays_as_given_until_its_parameters_change(self):
        # A query nobody changed names the same resource: it is kept as it
        # was written, not rebuilt from the pairs read out of it.
        for made, href, search in [
                (lambda: html.Url("http://a/?q"), "http://a/?q", "?q"),
                (lambda: html.Url("http://a/p?x#f"), "http://a/p?x#f", "?x"),
                (lambda: html.Url("http://a/?b=2&&a&c=%7e+d"), "http://a/?b=2&&a&c=%7e+d",
                 "?b=2&&a&c=%7e+d"),
                (lambda: html.Url("http://a/?"), "http://a/?", ""),
                (lambda: html.Url("http://a/p"), "http://a/p", ""),
                (lambda: html.Url("#f", "http://a/p?x"), "http://a/p?x#f", "?x"),
                (lambda: html.Url("q?y", "http://a/p?x"), "http://a/q?y", "?y")]:
            u = made()
            with self.subTest(href):
                self.assertEqual((href, search), (u.href, u.search))
                self.assertEqual(href, str(u))
        u = html.Url("http://a/p")
        for written, href, search in [("?q", "http://a/p?q", "?q"), ("q&r", "http://a/p?q&r", "?q&r"),
                                      ("?", "http://a/p?", ""), ("", "http://a/p", "")]:
            with self.subTest(search=written):
                u.search = written
                self.assertEqual((href, search), (u.href, u.search))
        u.href = "http://b/?q#f"
        self.assertEqual("http://b/?q#f", u.href)
        self.assertEqual("", u.search_params.get("q"))  # read, it changes nothing
        self.assertEqual("http://b/?q#f", u.href)
        # A change of the parameters, even one that leaves the pairs as they
        # were, makes the query their serialisation.
        for change, href in [(lambda p: p.append("r", "1"), "http://a/?q=&r=1#f"),
                             (lambda p: p.set("q", ""), "http://a/?q=#f"),
                             (lambda p: p.delete("none"), "http://a/?q=#f"),
                             (lambda p: p.sort(), "http://a/?q=#f"),
                             (lambda p: p.delete("q"), "http://a/#f")]:
            u = html.Url("http://a/?q#f")
            with self.subTest(href):
                change(u.search_params)
                self.assertEqual(href, u.href)
        u = html.Url("http://a/?b&a")
        u.search_params.sort()
        self.assertEqual(("http://a/?a=&b=", "?a=&b="), (u.href, u.search))

    def test_a_query_set_through_search_is_encoded_as_a_query(self):
        # What `search` is given becomes the URL's query: a '#' in it is no
        # fragment, so href reads back as the same URL. Text the query keeps
        # as it is ('%', '&', '=', '?', '/') stays; a space, '"', '<', '>',
        # controls and what is not ASCII are percent-escapes of UTF-8.
        for written, search, value in [
                ("#x", "?%23x", None),
                ("q=1#2", "?q=1%232", "1#2"),
                ("q=1", "?q=1", "1"),
                ("?q=a b", "?q=a%20b", "a b"),
                ("", "", None),
                ('q="<\x01>\x7f', "?q=%22%3C%01%3E%7F", '"<\x01>\x7f'),
                ("q=é€😀", "?q=%C3%A9%E2%82%AC%F0%9F%98%80", "é€😀"),
                ("q=%41&r=/?%zz", "?q=%41&r=/?%zz", "A")]:
            with self.subTest(search=written):
                u = html.Url("http://a/p")
                u.search = written
                self.assertEqual((search, "", "http://a/p" + search), (u.search, u.hash, u.href))
                again = html.Url(u.href)
                self.assertEqual((search, ""), (again.search, again.hash))
                self.assertEqual(value, u.search_params.get("q"))
        # A query given with the URL keeps its text, a query set later its
        # fragment beside it.
        u = html.Url("http://a/p?x y#f")
        self.assertEqual(("?x y", "#f"), (u.search, u.hash))
        u.search = "x y"
        self.assertEqual("http://a/p?x%20y#f", u.href)

    def test_url_parameters(self):
        document = html.HTMLDocument()
        target = html.Url("https://example.com/page")
        self.kx.clear_calls()
        document.navigate(target)
        self.assertEqual(1, len([c for c in self.kx.calls("call_001_Navigate")]))
        with self.assertRaises(TypeError) as caught:
            document.navigate(url="https://example.com/")  # only a Url is a url
        self.assertEqual(["can't build Url value from 'str'"],
                         [m for m in caught.exception.args[0] if "Url" in m])
        document.__exit__(None, None, None)


class Configurations(HandleCase):

    def test_create_and_dispose(self):
        self.assertIs(html.Configuration, type(html.Configuration()))
        with self.assertRaises(TypeError):
            html.Configuration(1)
        with self.assertRaises(TypeError):
            html.Configuration.create(1)  # no arguments: the interpreter's own refusal
        self.kx.clear_calls()
        with html.Configuration.create() as c:
            handle = probe.handle_of(c)
            self.assertIs(html.Configuration, type(c))
        self.assertEqual(handle, probe.handle_of(c))
        self.assertEqual(["call_000_Create()"], self.calls(CONFIGURATION))
        self.assertEqual(1, len(self.kx.calls("ObjectHost.Dispose")))

    def test_security(self):
        c = html.Configuration()
        self.assertIs(Sandbox.NONE, c.security)
        for flags in (Sandbox.SCRIPTS | Sandbox.FORMS, Sandbox.IMAGES, Sandbox.NONE):
            c.security = flags
            self.assertEqual(flags, c.security)
            self.assertIs(Sandbox, type(c.security))
        self.assertEqual(160, Sandbox.SCRIPTS | Sandbox.FORMS)
        for wrong in (160, True, None):
            with self.assertRaises(TypeError) as caught:
                c.security = wrong
            self.assertEqual(("can't build Sandbox value from '%s'" % type(wrong).__name__,),
                             caught.exception.args)
        with self.assertRaises(OverflowError):
            c.security = Sandbox(1 << 40)

    def test_sandbox(self):
        self.assertEqual(0, Sandbox.NONE)
        values = [m.value for m in Sandbox if m.value]
        self.assertEqual([1 << n for n in range(12)], values)
        self.assertEqual("korvex.html", Sandbox.__module__)
        self.assertEqual((0, None), (lambda r: (r.status, r.value))(Sandbox.FORMS._cast_from(3)))

    def test_get_service(self):
        c = html.Configuration()
        with self.assertRaises(TypeError):
            c.get_service("System.Object")
        service_type = html.MimeType._type_of()
        self.kx.clear_calls()
        self.assertIsNone(c.get_service(service_type))
        self.assertEqual(1, len(self.calls(CONFIGURATION)))

    def test_static_guard_before_parsing(self):
        body = """
import korvex.html as html
print(repr([error(html.Configuration.create),
            error(html.MimeType.from_file_extension),
            error(html.MimeType.from_file_extension, 1)]))
"""
        from korvex_testing import run_refused
        for cls, entry, fn in ((CONFIGURATION, "call_000_GetService", "create"),
                               (MIME, "get_SubType", "from_file_extension")):
            outcome = run_refused("%s.%s" % (cls, entry), body)
            with self.subTest(fn=fn):
                # The guard's TypeError, before any argument is looked at.
                for found in (outcome[:1] if fn == "create" else outcome[1:]):
                    self.assertEqual("TypeError", found[0])
                    self.assertIn("Method '%s' not found" % entry, found[1])

    def test_fonts_settings(self):
        fonts = self.minted("Korvex.Html.FontsSettings", html.FontsSettings)
        fonts.set_fonts_lookup_folders("/usr/share/fonts")  # one folder, not its letters
        self.assertEqual(["/usr/share/fonts"], list(fonts.get_fonts_lookup_folders()))
        fonts.set_fonts_lookup_folders(["/a", "/b"], True)
        self.assertEqual(["/a", "/b"], list(fonts.get_fonts_lookup_folders()))
        self.kx.clear_calls()
        fonts.set_fonts_lookup_folder("/c")
        fonts.set_fonts_lookup_folder("/c", recursive=True)
        self.assertEqual(["call_000_SetFontsLookupFolder", "call_001_SetFontsLookupFolder"],
                         [c.split("(")[0] for c in self.calls(FONTS)])
        with self.assertRaises(TypeError) as caught:
            fonts.set_fonts_lookup_folder("/c", 1)
        self.assertEqual("can't build bool from 'int'", caught.exception.args[0][1])
        self.assertIs(html._quibex._generic._ArrayWrapper_CBE911FC,
                      type(fonts.get_fonts_lookup_folders()))
        self.kx.clear_calls()
        fonts.font_matcher = None
        self.assertEqual(["set_FontMatcher(null)"], self.calls(FONTS))
        with self.assertRaises(TypeError) as caught:
            fonts.font_matcher = "Arial"
        self.assertEqual(("can't build FontMatcher value from 'str'",), caught.exception.args)
        self.assertIsNone(fonts.font_matcher)  # what was set, the refusal changed nothing
        for py_type in (html.FontsSettings, html.IConfigurationBuilder):
            with self.assertRaises(TypeError) as caught:
                py_type()
            self.assertEqual(("type has no available constructor",), caught.exception.args)


class MimeTypes(HandleCase):

    def test_values(self):
        m = html.MimeType("Text/HTML; charset=utf-8")
        self.assertEqual(("text", "html"), (m.type, m.sub_type))
        for name, expected in (("page.HTML", "text/html"), ("a.b.css", "text/css"),
                               ("logo.svg", "image/svg+xml"), ("data.unknown", "application/octet-stream"),
                               ("README", "application/octet-stream")):
            for found in (html.MimeType.from_file_extension(name),
                          html.MimeType.from_file_extension(file_name=name), m.from_file_extension(name)):
                self.assertEqual(expected, "%s/%s" % (found.type, found.sub_type))
        self.assertTrue(m.equals(html.MimeType("text/html")))
        self.assertFalse(m.equals(html.MimeType("text/css")))
        self.kx.clear_calls()
        self.assertFalse(m.equals(None))
        self.assertEqual(["call_000_Equals(null)"], self.calls(MIME))
        with self.assertRaises(TypeError) as caught:
            m.equals("text/html")
        self.assertEqual(("can't build MimeType value from 'str'",), caught.exception.args)
        with self.assertRaises(TypeError):
            html.MimeType()
        with self.assertRaises(TypeError) as caught:
            html.MimeType(1)
        self.assertEqual(("can't build String from 'int'",), caught.exception.args)
        for name in ("type", "sub_type"):
            with self.assertRaises(AttributeError):
                setattr(m, name, "x")


class CastFrom(HandleCase):

    def string_type(self):
        return probe.wrap(self.kx.new_object("System.String"), probe.RefWidget).get_type()

    def test_status_table(self):
        for py_type, cls, make in ((html.MimeType, MIME, lambda: html.MimeType("text/html")),
                                   (html.ArrayBuffer, BUFFER, lambda: html.ArrayBuffer(2))):
            with self.subTest(type=py_type.__name__):
                x = make()
                target = self.string_type()
                with self.assertRaises(TypeError) as caught:
                    x._cast_from(3)
                self.assertEqual(("_cast_from() expects a .Net Type argument, got a int object",),
                                 caught.exception.args)
                with self.assertRaises(TypeError):
                    x._cast_from(str)
                converted = x._cast_from(target)
                self.assertEqual(1, converted.status)
                self.assertEqual("System.String",
                                 self.kx.handle_type_name(converted.value._handle))
                no_conversion = x._cast_from(py_type._type_of())
                self.assertEqual((0, None), (no_conversion.status, no_conversion.value))
                for status, null_out, has_value in ((0, False, False), (-1, True, False),
                                                    (7, False, True), (7, True, False)):
                    self.kx.script_status(cls, "btp_CastFrom", status, null_out)
                    result = x._cast_from(target)
                    self.assertEqual((status, has_value), (result.status, result.value is not None))
                # An exception fails the cast, whatever the status: 0 or -1.
                for status in (None, -1):
                    if status is not None:
                        self.kx.script_status(cls, "btp_CastFrom", status, True)
                    self.kx.raise_on(cls, "btp_CastFrom", "System.InvalidCastException", "no")
                    with self.assertRaises(RuntimeError):
                        x._cast_from(target)
                    self.kx.reset()
                del converted, result

    def test_stub(self):
        base = self.minted("Korvex.Html.TypedArray", html.TypedArray)
        for x in (base, html.Float32Array(1), html.Url("https://a.org/")):
            for arg in (3, None, self.string_type()):
                empty = x._cast_from(arg)
                self.assertEqual((0, None), (empty.status, empty.value))
        self.assertEqual([], self.kx.calls("btp_CastFrom"))


class Registration(unittest.TestCase):

    def test_interface_sets(self):
        interop = html._quibex._interop
        for py_type, listed in ((html.IUrlSearchParams, {interop._IterableWrapper}),
                                (html.Configuration, {interop._IDisposableWrapper})):
            for marker in ("_additional_interfaces", "_implicit_interfaces"):
                self.assertEqual(listed, set(vars(py_type)[marker]))
        for py_type in (html.Url, html.FontsSettings, html.IConfigurationBuilder, html.MimeType,
                        html.ArrayBuffer, html.TypedArray, html.Float32Array,
                        html.Uint8ClampedArray):
            with self.subTest(type=py_type.__name__):
                self.assertNotIn("_additional_interfaces", vars(py_type))
                self.assertNotIn("_implicit_interfaces", vars(py_type))
                self.assertIsNone(vars(py_type)["_korvex_clr_host"])
                self.assertIsNone(vars(py_type)["_korvex_clr_castable_obj"])
                self.assertEqual("korvex.html", py_type.__module__)

    def test_interfaces_have_no_reinterpretation(self):
        for py_type in (html.IUrlSearchParams, html.IConfigurationBuilder):
            with self.assertRaises(TypeError) as caught:
                py_type._reinterpret_obj(html.Url("https://a.org/"))
            self.assertEqual(("cannot convert from  'korvex.html.Url' to '%s.%s'"
                              % (py_type.__module__, py_type.__name__),), caught.exception.args)


class Chains(unittest.TestCase):
    """What each type's validity consults: a refused binding of a link
    fails the type with the chained TypeError; the types beside it work."""

    BODY = """
import korvex.html as html
print(repr([error(html.IUrlSearchParams._type_of), error(html.Float32Array, 1),
            error(lambda: html.Uint8Array.BYTES_PER_ELEMENT), error(html.ArrayBuffer, 1),
            error(html.Configuration), error(html.MimeType._type_of), error(html.Url, "a:b")]))
"""
    def test_links(self):
        for refused, failing in [
                ("Korvex.Quibex.Generic.SiApiEnumerable_951D0259.GetEnumerator", {0}),
                (NS + "BndCs_TypedArr_26B1980B.get_Length", {1, 2}),
                (NS + "BndNs_Dom.BndCs_DOMObjec_E88BCE9C.call_000_GetPlatformType", {1, 2, 3, 6}),
                ("Korvex.Quibex.Interop.SiApiDisposable.btp_TypeOf", {4})]:
            with self.subTest(refused=refused):
                outcome = run_refused(refused, self.BODY)
                self.assertEqual(failing, {i for i, e in enumerate(outcome) if e is not None})
                for i in failing:
                    self.assertEqual(["TypeError", CHAINED], outcome[i][:2])
                    self.assertIn("not found", outcome[i][2])

    def test_own_proxy(self):
        outcome = run_refused(MIME + ".btp_CastFrom", self.BODY)
        self.assertEqual("TypeError", outcome[5][0])
        self.assertIn("Method 'btp_CastFrom' not found", outcome[5][1])
        self.assertIsNone(outcome[5][2])  # no base, nothing chained


class Example(unittest.TestCase):

    def test_urls_and_buffers_runs(self):
        out = run_example("urls_and_buffers.py")
        self.assertIn("query:    ?lang=de&tag=first+steps", out)
        self.assertIn("signed:   [-2, -1, 6, 7]", out)


if __name__ == "__main__":
    unittest.main()
