"""The network layer through the stand-in: contents, requests and responses,
request methods, header collections and header values, the network with its
handler collection, message handlers and filters, and the initialisation of
korvex.html.net and its child modules."""

import datetime
import gc
import io
import os
import tempfile
import unittest

import _korvex_runtime_probe as probe
import korvex.html as html
import korvex.html.net as net
from korvex.html.net import headers, messagefilters, messagehandlers
from korvex.html.services import INetworkService
from korvex_testing import (CHAINED, MISSING, HandleCase, check_init_failure, interop_class,
                            run_example, run_refused)

NS = "BndNs_Korvex.BndNs_Html.BndNs_Net."


BYTES = interop_class(NS, net.ByteArrayContent, "680F830D")
STRING = interop_class(NS, net.StringContent, "BEA5E4A6")
MULTIPART = interop_class(NS, net.MultipartContent, "05074CEB")
FORM_DATA = interop_class(NS, net.MultipartFormDataContent, "033ED160")
REQUEST = interop_class(NS, net.RequestMessage, "D808E41A")
METHOD = interop_class(NS, net.HttpMethod, "754FEA2C")
HANDLERS_LIST = "Korvex.Quibex.Generic.SiApiCntList_01D28D09"
TIMESPAN_RANGE = "value too large or too small for .Net TimeSpan"


def refusal(error):
    """The argument of a TypeError raised when no overload parsed."""
    return error.exception.args[0]


class NetCase(HandleCase):

    def assertRaisesRows(self, rows):
        """Each (call, exception type, message): the call raises it with that one argument."""
        for call, error, message in rows:
            with self.subTest(message=message):
                with self.assertRaises(error) as caught:
                    call()
                self.assertEqual((message,), caught.exception.args)


class Contents(NetCase):

    def test_byte_array_content_takes_any_contiguous_buffer(self):
        for value in (b"abc", bytearray(b"abc"), memoryview(b"abc"), memoryview(b"xabcx")[1:4]):
            with self.subTest(type=type(value).__name__):
                content = net.ByteArrayContent(value)
                data = content.read_as_byte_array()
                self.assertIs(bytearray, type(data))
                self.assertEqual(bytearray(b"abc"), data)
                self.assertEqual("abc", content.read_as_string())
        refused = [
            (lambda: net.ByteArrayContent("abc"), TypeError, "can't build byte[] from 'str'"),
            (lambda: net.ByteArrayContent(memoryview(b"abcdef")[::2]), BufferError,
             "can't get internal buffer"),
            (lambda: net.ByteArrayContent(content=5), TypeError, "can't build byte[] from 'int'"),
        ]
        self.assertRefusedBeforeCall(refused, reached="ctor_")
        # None reaches .NET as a null array, which .NET refuses.
        self.kx.clear_calls()
        with self.assertRaises(RuntimeError) as caught:
            net.ByteArrayContent(None)
        self.assertIn("System.ArgumentNullException", str(caught.exception))
        self.assertEqual(["ctor_000_ByteArrayContent(null)"], self.calls(BYTES))

    def test_constructor_groups_report_every_overload(self):
        rows = [
            # StringContent: the third overload also needs encoding.
            (lambda: net.StringContent("x", media_type="text/plain"), 3),
            (lambda: net.MultipartContent(boundary="b0"), 3),
            (lambda: net.MultipartFormDataContent(1), 2),
        ]
        for call, count in rows:
            with self.subTest(count=count):
                with self.assertRaises(TypeError) as caught:
                    call()
                self.assertEqual(1, len(caught.exception.args))
                self.assertIsInstance(refusal(caught), list)
                self.assertEqual(count, len(refusal(caught)))
        for call in (net.Content, net.FormUrlEncodedContent):
            with self.assertRaises(TypeError) as caught:
                call()
            self.assertEqual(("type has no available constructor",), caught.exception.args)

    def test_multipart_overloads_by_position_and_keyword(self):
        rows = [
            ((), {}, "ctor_000_MultipartContent()", "multipart/mixed"),
            (("alternative",), {}, 'ctor_001_MultipartContent("alternative")', "multipart/alternative"),
            (("mixed", "b0"), {}, 'ctor_002_MultipartContent("mixed", "b0")', 'boundary="b0"'),
            ((), {"subtype": "mixed", "boundary": "b1"}, 'ctor_002_MultipartContent("mixed", "b1")',
             'boundary="b1"'),
        ]
        for args, kwargs, call, header in rows:
            with self.subTest(call=call):
                self.kx.clear_calls()
                m = net.MultipartContent(*args, **kwargs)
                self.assertEqual([call], self.calls(MULTIPART))
                self.assertIn(header, m.headers.content_type.value)

    def test_form_data_add_hides_the_multipart_add(self):
        form = net.MultipartFormDataContent()
        part = net.StringContent("v")
        self.kx.clear_calls()
        self.assertIsNone(form.add(part))
        self.assertIsNone(form.add(part, "field"))
        self.assertIsNone(form.add(part, "field", file_name="a.txt"))
        self.assertEqual(["call_000_Add", "call_001_Add", "call_002_Add"],
                         [c.split("(")[0] for c in self.calls(FORM_DATA)])
        self.assertEqual([], self.calls(MULTIPART))
        with self.assertRaises(TypeError) as caught:
            form.add("text")
        self.assertEqual(["can't build Content value from 'str'"] * 3, refusal(caught))
        with self.assertRaises(TypeError) as caught:
            net.MultipartContent().add("text")
        self.assertEqual(("can't build Content value from 'str'",), caught.exception.args)

    def test_parts_iterate_as_content(self):
        m = net.MultipartContent()
        first, second = net.StringContent("one"), net.ByteArrayContent(b"two")
        self.assertIsNone(m.add(first))
        m.add(second)
        it = iter(m)
        self.assertEqual("_IterWrapper_83871B3F", type(it).__name__)
        parts = list(it)
        self.assertEqual([net.Content, net.Content], [type(p) for p in parts])
        self.assertEqual(["one", "two"], [p.read_as_string() for p in parts])
        cast = net.StringContent._cast_as(parts[0])
        self.assertIs(net.StringContent, type(cast.value))
        self.assertIsNone(net.StringContent._cast_as(parts[1]).value)
        self.assertEqual("--kxs-boundary\r\nContent-Length: 3\r\n"
                         "Content-Type: text/plain; charset=utf-8\r\n\r\none\r\n"
                         "--kxs-boundary\r\nContent-Length: 3\r\n\r\ntwo\r\n--kxs-boundary--\r\n",
                         m.read_as_string())
        with self.assertRaises(TypeError):
            len(m)
        with self.assertRaises(TypeError):
            m[0]

    def test_a_multipart_content_never_becomes_a_part_of_itself(self):
        outer, inner = net.MultipartContent(), net.MultipartFormDataContent()
        inner.add(net.StreamContent(io.BytesIO(b"streamed")))
        outer.add(inner)
        self.assertEqual(1, self.kx.py_refs_held() - self.held)
        rows = [("itself", lambda: outer.add(outer)),
                ("a part of it", lambda: inner.add(outer)),
                ("named, into a part of it", lambda: inner.add(outer, "field")),
                ("named with a file, into itself", lambda: inner.add(inner, "field", file_name="a.txt"))]
        for name, add in rows:
            with self.assertRaises(RuntimeError, msg=name) as caught:
                add()
            self.assertEqual(("Proxy error(System.InvalidOperationException): "
                              "A content cannot be a part of itself.",), caught.exception.args)
        # A refused add changes nothing.
        self.assertEqual([[], [], []], [[h for h in c.headers if "Content-Type" not in h]
                                        for c in (outer, inner, list(inner)[0])])
        self.assertEqual('--kxs-boundary\r\nContent-Type: multipart/form-data; boundary="kxs-boundary"\r\n\r\n'
                         "--kxs-boundary\r\n\r\nstreamed\r\n--kxs-boundary--\r\n"
                         "\r\n--kxs-boundary--\r\n", outer.read_as_string())
        del outer, inner
        gc.collect()
        self.assertEqual((self.live, self.held), (self.kx.live_handles(), self.kx.py_refs_held()))

    def test_a_part_found_by_many_paths_is_searched_once(self):
        # Each level holds the one below twice: 2**64 paths lead to the
        # bottom, and every add searches the tree for the content it adds to.
        bottom = root = net.MultipartContent()
        for _ in range(64):
            above = net.MultipartContent()
            above.add(root)
            above.add(root)
            root = above
        for name, add in [("the top into itself", lambda: root.add(root)),
                          ("the top into the bottom", lambda: bottom.add(root))]:
            with self.subTest(name):
                with self.assertRaises(RuntimeError) as caught:
                    add()
                self.assertEqual(("Proxy error(System.InvalidOperationException): "
                                  "A content cannot be a part of itself.",), caught.exception.args)
        wider = net.MultipartContent()
        wider.add(root)
        self.assertEqual(1, len(list(wider)))
        del bottom, root, above, wider, add
        gc.collect()
        self.assertEqual(self.live, self.kx.live_handles())

    def test_deeply_nested_multiparts_are_refused_not_overflowed(self):
        # Reading refuses past a bound, as .NET refuses a call without stack
        # left; building and releasing a tree of any depth go on.
        rows = [("bottom up", 2000, True), ("top down", 100000, False), ("shallow", 255, True)]
        for name, levels, bottom_up in rows:
            with self.subTest(name):
                root = m = net.MultipartContent()
                for _ in range(levels):
                    o = net.MultipartContent()
                    if bottom_up:
                        o.add(m)
                        root = m = o
                    else:
                        m.add(o)
                        m = o
                del m, o
                if levels < 256:
                    self.assertTrue(root.read_as_string().endswith("--kxs-boundary--\r\n"))
                else:
                    with self.assertRaises(RuntimeError) as caught:
                        root.read_as_string()
                    self.assertEqual(("Proxy error(System.InsufficientExecutionStackException): "
                                      "Insufficient stack to continue executing the program safely.",),
                                     caught.exception.args)
                del root
        gc.collect()
        self.assertEqual(self.live, self.kx.live_handles())

    def test_stream_content_reads_the_python_stream_itself(self):
        stream = io.BytesIO(b"stream body")
        content = net.StreamContent(stream)
        self.assertIs(stream, content.read_as_stream())
        self.assertEqual("stream body", content.read_as_string())
        self.assertEqual(1, self.kx.py_refs_held() - self.held)
        del content
        self.assertEqual(self.held, self.kx.py_refs_held())
        with self.assertRaises(TypeError) as caught:
            net.StreamContent(42)
        self.assertEqual(("can't build Stream from 'int'",), caught.exception.args)

    def test_an_unreadable_python_stream_fails_the_read(self):
        class WriteOnly(io.RawIOBase):
            def writable(self):
                return True
        with self.assertRaises(RuntimeError) as caught:
            net.StreamContent(WriteOnly()).read_as_string()
        self.assertIn("NotImplementedError", str(caught.exception))

    def test_a_byte_content_reads_as_a_dotnet_stream(self):
        stream = net.StringContent("text").read_as_stream()
        self.assertEqual("_StreamWrapper", type(stream).__name__)
        self.assertEqual(b"text", stream.read())

    def test_with_disposes_and_keeps_the_handle(self):
        content = net.StringContent("x")
        handle = probe.handle_of(content)
        with content as entered:
            self.assertIs(content, entered)
            self.assertEqual("x", content.read_as_string())
        self.assertEqual(handle, probe.handle_of(content))
        # The call still reaches .NET with the handle, and finds the content disposed.
        with self.assertRaises(RuntimeError) as caught:
            content.read_as_string()
        self.assertIn("System.ObjectDisposedException", str(caught.exception))
        with self.assertRaises(KeyError):
            with net.ByteArrayContent(b"") as c:
                raise KeyError("inside")
        del content, entered, c

    def test_headers_of_a_content(self):
        content = net.StringContent("héllo", "utf-16", "text/csv")
        h = content.headers
        self.assertIs(net.ContentHeaders, type(h))
        self.assertEqual(["Content-Length: 6", "Content-Type: text/csv; charset=utf-16"], list(h))
        value = h.content_type
        self.assertIs(headers.ContentTypeHeaderValue, type(value))
        self.assertIsInstance(value, headers.NameValueHeaderValue)
        self.assertEqual(("Content-Type", "text/csv; charset=utf-16", "utf-16"),
                         (value.name, value.value, value.char_set))
        self.assertEqual("text/csv", str(value.media_type))
        self.assertIs(html.MimeType, type(value.media_type))
        self.assertIsNone(net.ByteArrayContent(b"").headers.content_type)
        with self.assertRaises(AttributeError):
            content.headers = h

    def test_classes(self):
        self.assertTrue(issubclass(net.StringContent, net.ByteArrayContent))
        self.assertTrue(issubclass(net.FormUrlEncodedContent, net.ByteArrayContent))
        self.assertTrue(issubclass(net.MultipartFormDataContent, net.MultipartContent))
        self.assertIsInstance(net.StringContent("x"), net.Content)
        with self.assertRaises(TypeError):
            type("Mine", (net.Content,), {})


class Messages(NetCase):

    def test_request_constructors(self):
        url = html.Url("http://example.com/a")
        rows = [
            ((None,), {}, "ctor_000_RequestMessage(null)"),
            (("http://example.com/",), {}, 'ctor_000_RequestMessage("http://example.com/")'),
            ((), {"address": "http://a/"}, 'ctor_000_RequestMessage("http://a/")'),
            ((url,), {}, "ctor_001_RequestMessage(<Korvex.Html.Url>)"),
            ((), {"uri": url}, "ctor_001_RequestMessage(<Korvex.Html.Url>)"),
        ]
        for args, kwargs, call in rows:
            with self.subTest(call=call):
                self.kx.clear_calls()
                net.RequestMessage(*args, **kwargs)
                self.assertEqual([call], self.calls(REQUEST))
        with self.assertRaises(TypeError) as caught:
            net.RequestMessage(5)
        self.assertEqual(["can't build String from 'int'", "can't build Url value from 'int'"],
                         refusal(caught))
        request = net.RequestMessage("http://example.com/a")
        self.assertEqual("http://example.com/a", request.request_uri.href)
        self.assertEqual("GET", str(request.method))
        self.assertIsNone(request.content)

    def test_request_properties_refuse_before_dotnet(self):
        request = net.RequestMessage("http://example.com/")
        rows = [
            (lambda: setattr(request, "request_uri", "http://x/"), TypeError,
             "can't build Url value from 'str'"),
            (lambda: setattr(request, "method", "GET"), TypeError,
             "can't build HttpMethod value from 'str'"),
            (lambda: setattr(request, "content", b"x"), TypeError,
             "can't build Content value from 'bytes'"),
            (lambda: setattr(request, "pre_authenticate", 1), TypeError, "can't build bool from 'int'"),
            (lambda: setattr(request, "timeout", None), TypeError,
             "can't build TimeSpan from 'NoneType'"),
            (lambda: setattr(request, "timeout", datetime.timedelta.max), OverflowError,
             TIMESPAN_RANGE),
        ]
        self.assertRefusedBeforeCall(rows, reached="set_")
        request.request_uri = None
        self.assertIsNone(request.request_uri)
        request.pre_authenticate = True
        self.assertIs(True, request.pre_authenticate)
        request.content = net.StringContent("body")
        self.assertEqual("body", request.content.read_as_string())
        self.assertIs(net.Content, type(request.content))
        self.assertIs(net.RequestHeaders, type(request.headers))
        with self.assertRaises(AttributeError):
            request.headers = None

    def test_timeout_crosses_as_ticks(self):
        request = net.RequestMessage("http://example.com/")
        rows = [
            (datetime.timedelta(seconds=30), 300000000),
            (datetime.timedelta(microseconds=-1), -10),
            (datetime.timedelta(days=1, seconds=1, microseconds=1), 864010000010),
            (datetime.timedelta(0), 0),
        ]
        for value, ticks in rows:
            with self.subTest(ticks=ticks):
                self.kx.clear_calls()
                request.timeout = value
                self.assertEqual(["set_Timeout(%d)" % ticks], self.calls(REQUEST))
                self.assertEqual(value, request.timeout)
        # Ticks below a microsecond are dropped, toward zero.
        self.kx.queue(REQUEST, "get_Timeout", 15)
        self.assertEqual(datetime.timedelta(microseconds=1), request.timeout)
        self.kx.queue(REQUEST, "get_Timeout", -15)
        self.assertEqual(datetime.timedelta(microseconds=-1), request.timeout)
        self.assertEqual(datetime.timedelta(seconds=100), net.RequestMessage(None).timeout)

    def test_request_is_disposable(self):
        request = net.RequestMessage("http://example.com/")
        handle = probe.handle_of(request)
        self.kx.clear_calls()
        with self.assertRaises(KeyError):
            with request as entered:
                self.assertIs(request, entered)
                raise KeyError("inside")
        self.assertEqual(["Korvex.Quibex.Interop.ObjectHost.Dispose"],
                         [c.split("(")[0] for c in self.kx.calls("ObjectHost")])
        self.assertEqual(handle, probe.handle_of(request))
        self.assertEqual("http://example.com/", request.request_uri.href)
        del request, entered

    def test_http_methods(self):
        first, second = net.HttpMethod.get, net.HttpMethod.get
        self.assertIsNot(first, second)
        self.assertIs(net.HttpMethod, type(first))
        self.assertTrue(first.equals(second))
        self.assertFalse(first.equals(None))
        self.assertEqual(["GET", "PUT", "POST", "DELETE"],
                         [str(m) for m in (net.HttpMethod.get, net.HttpMethod.put,
                                           net.HttpMethod.post, net.HttpMethod.delete)])
        self.assertTrue(net.HttpMethod("post").equals(net.HttpMethod.post))
        self.assertEqual("DELETE", str(net.HttpMethod("x").delete))
        with self.assertRaises(AttributeError):
            net.HttpMethod("x").get = None
        with self.assertRaises(TypeError) as caught:
            net.HttpMethod(1)
        self.assertEqual(("can't build String from 'int'",), caught.exception.args)
        request = net.RequestMessage("http://example.com/")
        request.method = net.HttpMethod.post
        self.assertEqual("POST", str(request.method))

    def test_response_has_no_constructor(self):
        with self.assertRaises(TypeError) as caught:
            net.ResponseMessage()
        self.assertEqual(("type has no available constructor",), caught.exception.args)

    def test_refused_bindings(self):
        # A type's own failed binding raises its message; a failure in a
        # referenced type (a base, the generic list of handlers) is chained.
        body = """
import korvex.html.net as net
import korvex.html.net.messagehandlers as mh
print([error(lambda: net.HttpMethod.get), error(lambda: net.HttpMethod("GET")),
       error(lambda: net.RequestMessage("http://x/")), error(mh.HttpProtocolMessageHandler),
       error(net.MessageHandlerCollection), error(lambda: net.StringContent("x"))])
"""
        content = interop_class(NS, net.Content, "83871B3F")
        handler = interop_class(NS, net.MessageHandler, "01D28D09")
        handlers = "Korvex.Quibex.Generic.SiApiCntCollection_01D28D09"
        refused = ",".join([METHOD + ".getsa_Delete", handler + ".get_Filters",
                            handlers + ".CountOf", content + ".get_Headers"])
        got = run_refused(refused, body)
        self.assertEqual([["TypeError", MISSING % (METHOD, "getsa_Delete"), None]] * 2 + [None] +
                         [["TypeError", CHAINED, MISSING % (handler, "get_Filters")],
                          ["TypeError", CHAINED, MISSING % (handlers, "CountOf")],
                          ["TypeError", CHAINED, MISSING % (content, "get_Headers")]], got)


def network():
    """The network of a new document's browsing context."""
    return html.HTMLDocument().context.network


def service():
    return html.Configuration().get_service(INetworkService._type_of())


class Network(NetCase):

    def setUp(self):
        super().setUp()
        self.handlers = service().message_handlers
        self.kept = self.handlers[:]

    def tearDown(self):
        # The one network service outlives the test: its handlers go back.
        self.handlers.clear()
        self.handlers.extend(self.kept)
        del self.kept, self.handlers
        super().tearDown()

    def test_send_through_the_default_handlers(self):
        request = net.RequestMessage("http://example.com/page")
        response = network().send(request)
        self.assertIs(net.ResponseMessage, type(response))
        self.assertIs(True, response.is_success)
        self.assertEqual("stand-in HTTP response to GET http://example.com/page",
                         response.content.read_as_string())
        self.assertEqual(request, response.request)
        self.assertEqual("http://example.com/page", response.response_uri.href)
        self.assertIn("Server: korvex stand-in", response.headers)
        self.assertEqual("text/html", str(response.headers.content_type.media_type))
        ftp = network().send(net.RequestMessage("ftp://files.example/readme"))
        self.assertIn("FTP response", ftp.content.read_as_string())
        unknown = network().send(net.RequestMessage("gopher://old.example/"))
        self.assertIs(False, unknown.is_success)
        self.assertIsNone(unknown.content)

    def test_the_file_handler_reads_the_file(self):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "page.html")
            with open(path, "wb") as f:
                f.write(b"<p>from a file</p>")
            response = network().send(net.RequestMessage("file://" + path))
            self.assertIs(True, response.is_success)
            self.assertEqual(bytearray(b"<p>from a file</p>"), response.content.read_as_byte_array())
            missing = network().send(net.RequestMessage("file://" + path + ".gone"))
            self.assertIs(False, missing.is_success)
            folder = network().send(net.RequestMessage("file://" + directory))
            self.assertIs(False, folder.is_success)
            # The URL's path names the file with its escapes decoded.
            spaced = os.path.join(directory, "a page.html")
            os.rename(path, spaced)
            escaped = network().send(net.RequestMessage("file://" + spaced.replace(" ", "%20")))
            self.assertEqual(bytearray(b"<p>from a file</p>"), escaped.content.read_as_byte_array())
            os.rename(spaced, path)
            # A path holding NUL names no other file: .NET refuses it.
            with self.assertRaises(RuntimeError) as caught:
                network().send(net.RequestMessage("file://" + path + "\0.gone"))
            self.assertEqual(("Proxy error(System.ArgumentException): Null character in path. "
                              "(Parameter 'path')",), caught.exception.args)

    def test_handlers_run_in_order_by_their_filters(self):
        ftp = messagehandlers.FtpProtocolMessageHandler()
        self.assertEqual(0, len(ftp.filters))
        ftp.filters.append(messagefilters.ProtocolMessageFilter(["http"]))
        self.handlers.insert(0, ftp)
        answer = network().send(net.RequestMessage("http://example.com/"))
        self.assertIn("FTP response", answer.content.read_as_string())
        # A handler whose filter never matches is passed over.
        ftp.filters[0] = messagefilters.ProtocolMessageFilter(["none"])
        answer = network().send(net.RequestMessage("http://example.com/"))
        self.assertIn("HTTP response", answer.content.read_as_string())
        self.handlers.clear()
        self.assertIs(False, network().send(net.RequestMessage("http://example.com/")).is_success)

    def test_send_refuses_anything_but_a_request(self):
        n = network()
        self.assertIs(net.INetwork, type(n))
        with self.assertRaises(TypeError) as caught:
            n.send("http://example.com/")
        self.assertEqual(("can't build RequestMessage value from 'str'",), caught.exception.args)
        with self.assertRaises(RuntimeError) as caught:
            n.send(None)
        self.assertIn("System.ArgumentNullException", str(caught.exception))
        with n as entered:
            self.assertIs(n, entered)
        del n, entered

    def test_the_handler_collection_is_live(self):
        other = service().message_handlers
        self.assertIsNot(other, self.handlers)
        self.assertEqual(3, len(other))
        del other[0]
        self.assertEqual(2, len(self.handlers))
        self.assertEqual(["FtpProtocolMessageHandler", "FileProtocolMessageHandler"],
                         [type(messagehandlers.FtpProtocolMessageHandler._cast_as(h).value or
                               messagehandlers.FileProtocolMessageHandler._cast_as(h).value).__name__
                          for h in self.handlers])


class HandlerCollection(NetCase):
    """MessageHandlerCollection as a Python mutable sequence over .NET's list."""

    def setUp(self):
        super().setUp()
        self.h = [messagehandlers.HttpProtocolMessageHandler(),
                  messagehandlers.FtpProtocolMessageHandler(),
                  messagehandlers.FileProtocolMessageHandler()]
        self.c = net.MessageHandlerCollection()
        for handler in self.h:
            self.c.append(handler)

    def tearDown(self):
        del self.c, self.h
        super().tearDown()

    def concrete(self, item):
        for cls in (messagehandlers.HttpProtocolMessageHandler,
                    messagehandlers.FtpProtocolMessageHandler,
                    messagehandlers.FileProtocolMessageHandler):
            if cls._cast_as(item).value is not None:
                return cls
        return None

    def test_reading(self):
        c = self.c
        self.assertEqual((3, 3), (len(c), c.length))
        self.assertIs(net.MessageHandler, type(c[-1]))
        self.assertIs(messagehandlers.FileProtocolMessageHandler, self.concrete(c[-1]))
        self.assertIs(messagehandlers.FileProtocolMessageHandler,
                      type(messagehandlers.FileProtocolMessageHandler._cast_to(c[2]).value))
        self.assertEqual([net.MessageHandler] * 2, [type(x) for x in c[1:]])
        items = iter(c)
        self.assertEqual("_IterWrapper_01D28D09", type(items).__name__)
        self.assertEqual([net.MessageHandler] * 3, [type(x) for x in items])
        rows = [
            (lambda: c[3], IndexError, "list index out of range"),
            (lambda: c[2 ** 31], OverflowError, "the index (2147483648) is out of the INT32 range"),
            (lambda: c["a"], TypeError, "list indices must be integers or slices, not str"),
        ]
        self.assertRaisesRows(rows)

    def test_membership_and_search(self):
        c, h = self.c, self.h
        self.assertIn(h[1], c)
        self.assertTrue(c.contains(h[1]))
        self.assertNotIn(None, c)
        self.assertEqual(1, c.count(h[0]))
        self.assertEqual(2, c.index(h[2]))
        self.assertEqual(2, c.index(h[2], 1, 3))
        stranger = messagehandlers.HttpProtocolMessageHandler()
        rows = [
            (lambda: 5 in c, TypeError, "can't build MessageHandler value from 'int'"),
            (lambda: c.contains("x"), TypeError, "can't build MessageHandler value from 'str'"),
            (lambda: c.index(stranger), ValueError, "value is not in list"),
            (lambda: c.remove(stranger), ValueError, "list.remove(x): x not in list"),
            (lambda: c.index(h[0], 2 ** 31), OverflowError,
             "the index (2147483648) is out of the INT32 range"),
        ]
        self.assertRaisesRows(rows)

    def test_list_methods_take_their_arguments_by_position(self):
        c, h = self.c, self.h
        for call in (lambda: c.append(value=h[0]), lambda: c.contains(value=h[0]),
                     lambda: c.count(value=h[0]), lambda: c.remove(value=h[0]),
                     lambda: c.insert(index=0, value=h[0]), lambda: c.pop(index=0),
                     lambda: c.index(value=h[0]), lambda: c.extend(other=[])):
            with self.assertRaises(TypeError):
                call()
        self.assertEqual(3, len(c))
        with self.assertRaises(TypeError) as caught:
            c.pop(1, 2)
        self.assertEqual(("pop() takes at most 1 argument (2 given)",), caught.exception.args)

    def test_editing(self):
        c, h = self.c, self.h
        del c[0]
        self.assertEqual(messagehandlers.FtpProtocolMessageHandler, self.concrete(c[0]))
        c.insert(0, h[0])
        popped = c.pop()
        self.assertIs(net.MessageHandler, type(popped))
        self.assertEqual(messagehandlers.FileProtocolMessageHandler, self.concrete(popped))
        c.pop(None)
        self.assertEqual(1, len(c))
        c.remove(h[0])
        rows = [(lambda: c.pop(), "pop from empty list")]
        c.append(h[1])
        self.assertIsNone(c.extend([h[2], h[0]]))
        self.assertEqual(3, len(c))
        with self.assertRaises(TypeError):
            c.extend([h[1], 5, h[2]])
        self.assertEqual(4, len(c))  # the items before the failure stay
        with self.assertRaises(ValueError) as caught:
            c.extend(5)
        self.assertEqual(("argument must be iterable or sequence",), caught.exception.args)
        with self.assertRaises(IndexError) as caught:
            c.pop(9)
        self.assertEqual(("pop index out of range",), caught.exception.args)
        c.clear()
        for call, message in rows:
            with self.assertRaises(IndexError) as caught:
                call()
            self.assertEqual((message,), caught.exception.args)
        with self.assertRaises(TypeError) as caught:
            c.append(5)
        self.assertEqual(("can't build MessageHandler value from 'int'",), caught.exception.args)

    def test_slices_keep_the_length(self):
        c, h = self.c, self.h
        c[0:2] = [h[2], h[2]]
        self.assertEqual(messagehandlers.FileProtocolMessageHandler, self.concrete(c[1]))
        rows = [
            ([h[0]], ValueError, "attempt to assign sequence of size 1 to extended slice of size 2"),
            (5, TypeError, "must assign iterable to extended slice"),
        ]
        for value, error, message in rows:
            with self.subTest(message=message):
                with self.assertRaises(error) as caught:
                    c[0:2] = value
                self.assertEqual((message,), caught.exception.args)
        self.assertEqual(3, len(c))
        c[0] = h[0]
        self.assertEqual(messagehandlers.HttpProtocolMessageHandler, self.concrete(c[0]))
        del c[1:]
        self.assertEqual(1, len(c))

    def test_copies_are_lists_and_in_place_operators_return_the_collection(self):
        c, h = self.c, self.h
        for made in (c.copy(), c[:], c + [], c * 1):
            self.assertIs(list, type(made))
            self.assertEqual([net.MessageHandler] * 3, [type(x) for x in made])
        self.assertEqual([], c * 0)
        self.assertEqual([], c * -2)
        self.assertEqual(4, len(c + [1]))
        self.assertEqual(1, (c + [1])[-1])
        same = c
        same += [h[0]]
        self.assertIs(c, same)
        same *= 2
        self.assertIs(c, same)
        self.assertEqual(8, len(c))
        with self.assertRaises(OverflowError) as caught:
            same *= 2 ** 31
        self.assertEqual(("the value of 'count' (2147483648) is out of the INT32 range",),
                         caught.exception.args)
        del same

    def test_sort_and_reverse(self):
        c = self.c
        self.kx.clear_calls()
        self.assertIsNone(c.sort(reverse=True))
        self.assertIsNone(c.sort(None, False))
        self.assertIsNone(c.reverse())
        self.assertEqual(["Sort(1)", "Sort(0)", "Reverse()"], self.calls(HANDLERS_LIST))
        with self.assertRaises(ValueError) as caught:
            c.sort(key=lambda x: x)
        self.assertEqual(("custom sorting key is not supported",), caught.exception.args)

    def test_no_arguments_to_the_constructor(self):
        with self.assertRaises(TypeError):
            net.MessageHandlerCollection(1)


class Headers(NetCase):
    """The header collections: sized, iterable, searched by value, no indexing."""

    def setUp(self):
        super().setUp()
        self.h = net.StringContent("abc").headers
        self.entries = ["Content-Length: 3", "Content-Type: text/plain; charset=utf-8"]

    def tearDown(self):
        del self.h
        super().tearDown()

    def test_collection_protocol(self):
        h = self.h
        self.assertEqual((2, 2), (len(h), h.length))
        self.assertEqual(self.entries, list(h))
        self.assertEqual(self.entries, h.copy())
        self.assertIn("Content-Length: 3", h)
        self.assertNotIn("Content-Length: 4", h)
        self.assertIs(True, h.contains("Content-Length: 3"))
        self.assertEqual(1, h.count("Content-Length: 3"))
        self.assertEqual(0, h.count(3))
        self.assertEqual(self.entries * 2, h * 2)
        for n in (0, -1):
            self.assertEqual([], h * n)
        self.assertEqual(self.entries + ["x"], h + ["x"])
        self.assertEqual(self.entries + ["y"], h + ("y",))

    def test_refusals(self):
        h = self.h
        rows = [
            (lambda: h.contains(object()), TypeError, "unknown variant type"),
            (lambda: h.count(object()), TypeError, "unknown variant type"),
            (lambda: object() in h, TypeError, "unknown variant type"),
            (lambda: h + 5, ValueError, "argument must be iterable or sequence"),
        ]
        self.assertRaisesRows(rows)
        for call in (lambda: h.contains(value="x"), lambda: h.count("x", "y"), lambda: h.copy(1),
                     lambda: h[0], lambda: h[0:1]):
            with self.assertRaises(TypeError):
                call()
        with self.assertRaises(AttributeError):
            h.length = 1
        with self.assertRaises(AttributeError):
            h.content_type = None

    def test_the_three_collections(self):
        for cls, typed in ((net.ContentHeaders, True), (net.RequestHeaders, False),
                           (net.ResponseHeaders, True)):
            with self.subTest(cls=cls.__name__):
                made = cls()
                self.assertEqual([], made.copy())
                self.assertEqual([], list(made))
                self.assertEqual(0, len(made))
                self.assertEqual(typed, hasattr(made, "content_type"))
                if typed:
                    self.assertIsNone(made.content_type)
                with self.assertRaises(TypeError):
                    cls(1)

    def test_header_values(self):
        value = self.h.content_type
        value.value = "text/html"
        self.assertEqual("text/html", value.value)
        value.value = None
        with self.assertRaises(AttributeError):
            value.name = "x"
        with self.assertRaises(TypeError) as caught:
            value.media_type = "text/html"
        self.assertEqual(("can't build MimeType value from 'str'",), caught.exception.args)
        value.media_type = html.MimeType("image/png")
        self.assertEqual("image/png", str(value.media_type))
        for cls in (headers.ContentTypeHeaderValue, headers.NameValueHeaderValue):
            with self.assertRaises(TypeError) as caught:
                cls()
            self.assertEqual(("type has no available constructor",), caught.exception.args)

    def test_disposition_and_its_parameters(self):
        d = headers.ContentDispositionHeaderValue(disposition_type="attachment")
        self.assertEqual("attachment", d.disposition_type)
        d.file_name = "a.txt"
        d.name = None
        self.assertEqual(("a.txt", None), (d.file_name, d.name))
        parameters = d.parameters
        self.assertEqual("_IColWrapper_D0113318", type(parameters).__name__)
        self.assertEqual(0, len(parameters))
        with self.assertRaises(TypeError) as caught:
            parameters.append("charset=utf-8")
        self.assertEqual(("can't build NameValueHeaderValue value from 'str'",),
                         caught.exception.args)
        parameters.append(self.h.content_type)
        self.assertEqual([headers.NameValueHeaderValue], [type(p) for p in d.parameters])
        with self.assertRaises(AttributeError):
            d.parameters = None
        with self.assertRaises(TypeError):
            d.disposition_type = 1
        self.assertIsNone(headers.ContentDispositionHeaderValue(None).disposition_type)
        del parameters


class FiltersAndHandlers(NetCase):

    def context(self, address):
        ctx = self.minted("Korvex.Html.Net.INetworkOperationContext", net.INetworkOperationContext)
        ctx.request = net.RequestMessage(address)
        return ctx

    def test_protocol_lists(self):
        # A list passes itself (kind 2), another sequence is read as one
        # (kind 3), and a lone str is a one-element sequence.
        rows = [
            (["http", "https"], 'array CBE911FC kind=2 ["http", "https"]'),
            (("http", "https"), 'array CBE911FC kind=3 ["http", "https"]'),
            ("http", 'array CBE911FC kind=3 ["http"]'),
        ]
        for protocols, received in rows:
            with self.subTest(protocols=protocols):
                f = messagefilters.ProtocolMessageFilter(protocols)
                self.assertEqual(received, self.kx.last_echo())
                self.assertIs(True, f.match(self.context("http://example.com/")))
        self.assertIs(False, messagefilters.ProtocolMessageFilter(["ftp"]).match(
            self.context("http://example.com/")))
        self.assertIs(False, messagefilters.ProtocolMessageFilter(["http"]).match(None))
        with self.assertRaises(TypeError) as caught:
            messagefilters.ProtocolMessageFilter(5)
        self.assertEqual(("can't build Array value from 'int'",), caught.exception.args)
        with self.assertRaises(RuntimeError) as caught:
            messagefilters.ProtocolMessageFilter(None)
        self.assertIn("System.ArgumentNullException", str(caught.exception))
        self.assertEqual("array CBE911FC kind=0 null", self.kx.last_echo())
        # Only an operation context, or what .NET finds assignable to one.
        for other, name in (("http", "str"), (net.RequestMessage("http://x/"),
                                              "korvex.html.net.RequestMessage")):
            with self.assertRaises(TypeError) as caught:
                messagefilters.ProtocolMessageFilter(["http"]).match(other)
            self.assertEqual(("can't build INetworkOperationContext value from '%s'" % name,),
                             caught.exception.args)

    def test_a_handler_answers_its_context(self):
        ctx = self.context("http://example.com/x")
        handler = messagehandlers.HttpProtocolMessageHandler()
        self.assertIsNone(handler.invoke(ctx))
        self.assertEqual("stand-in HTTP response to GET http://example.com/x",
                         ctx.response.content.read_as_string())
        self.assertIsNone(handler.invoke(None))
        self.assertIsNone(messagehandlers.FileProtocolMessageHandler().invoke(context=ctx))
        self.assertIs(False, ctx.response.is_success)
        self.assertIsInstance(handler, net.MessageHandler)
        self.assertIsInstance(messagefilters.ProtocolMessageFilter([]), net.MessageFilter)
        self.assertEqual("_ColWrapper_9945CB20", type(handler.filters).__name__)
        for cls in (net.MessageHandler, net.MessageFilter, net.INetwork,
                    net.INetworkOperationContext):
            with self.assertRaises(TypeError) as caught:
                cls()
            self.assertEqual(("type has no available constructor",), caught.exception.args)
        with self.assertRaises(TypeError):
            messagehandlers.FileProtocolMessageHandler(1)
        del ctx, handler

    def test_url_resolver(self):
        resolver = net.UrlResolver()
        self.assertEqual("http://example.com/b/c",
                         resolver.resolve("http://example.com/b/a", "c").href)
        self.assertEqual("http://example.com/d", resolver.resolve(base_uri="http://example.com/b/a",
                                                                  relative_uri="/d").href)
        with self.assertRaises(TypeError) as caught:
            resolver.resolve(1, "c")
        self.assertEqual(("can't build String from 'int'",), caught.exception.args)
        # Two None pass two null strings, which .NET refuses.
        resolver_class = interop_class(NS, net.UrlResolver, "EF9B81B7")
        self.kx.clear_calls()
        with self.assertRaises(RuntimeError):
            resolver.resolve(None, None)
        self.assertEqual(["call_000_Resolve(null, null)"], self.calls(resolver_class))
        service().url_resolver = resolver
        self.assertIs(net.UrlResolver, type(service().url_resolver))


class Initialisation(NetCase):

    def test_modules(self):
        self.assertEqual(("korvex.html.net", []), (net.__package__, net.__path__))
        for child in (headers, messagefilters, messagehandlers):
            self.assertEqual("korvex.html.net", child.__package__)
            self.assertFalse(hasattr(child, "__path__"))
        self.assertIs(headers, net.headers)
        names = [n for n in vars(net) if not n.startswith("__")]
        self.assertEqual(["headers", "messagefilters", "messagehandlers"], names[:3])
        self.assertEqual(22, len(names))

    def test_markers(self):
        own = vars
        self.assertEqual({"_IDisposableWrapper", "_IterableWrapper"},
                         {t.__name__ for t in own(net.MultipartContent)["_additional_interfaces"]})
        for key in ("_additional_interfaces", "_implicit_interfaces"):
            self.assertEqual({"_IterableWrapper", "_IListWrapper", "_IColWrapper"},
                             {t.__name__ for t in own(net.MessageHandlerCollection)[key]})
            self.assertEqual({"_IColWrapper", "_IterableWrapper"},
                             {t.__name__ for t in own(net.RequestHeaders)[key]})
        for cls in (net.HttpMethod, net.INetworkOperationContext, net.MessageFilter,
                    net.MessageHandler, net.UrlResolver):
            self.assertNotIn("_additional_interfaces", own(cls))
            self.assertNotIn("_implicit_interfaces", own(cls))
        for cls in (getattr(net, n) for n in vars(net) if isinstance(getattr(net, n), type)):
            self.assertIsNone(own(cls)["_korvex_clr_host"])
            self.assertIsNone(own(cls)["_korvex_clr_castable_obj"])

    def test_method_and_property_tables(self):
        # The type dictionary keeps the order of the tables: methods, then properties.
        casts = ["get_type", "_type_of", "_cast_to", "_cast_from", "_reinterpret_obj", "_cast_as",
                 "_is_assignable"]
        rows = [
            (net.MessageHandlerCollection,
             ["extend", "insert", "pop", "index", "count", "sort", "reverse", "copy", "append",
              "remove", "clear", "contains"] + casts + ["length"]),
            (net.ResponseHeaders, ["contains", "count", "copy"] + casts + ["length", "content_type"]),
            (net.Content, ["__enter__", "__exit__", "read_as_stream", "read_as_byte_array",
                           "read_as_string"] + casts + ["headers"]),
            (net.MultipartFormDataContent, ["__enter__", "__exit__", "add"] + casts),
            (net.RequestMessage, ["__enter__", "__exit__"] + casts +
             ["method", "request_uri", "headers", "content", "timeout", "pre_authenticate"]),
            (net.HttpMethod, ["equals"] + casts + ["get", "put", "post", "delete"]),
        ]
        for cls, table in rows:
            with self.subTest(cls=cls.__name__):
                names = [n for n in vars(cls) if n in table or not n.startswith("_")]
                self.assertEqual(table, names)

    def test_the_registry_finds_the_specific_type(self):
        for name, cls in (("Korvex.Html.Net.StringContent", net.StringContent),
                          ("Korvex.Html.Net.Headers.ContentTypeHeaderValue",
                           headers.ContentTypeHeaderValue)):
            self.assertIs(cls, type(self.kx.to_python(self.kx.new_generic_object(name))))

    def test_initialisation_failures(self):
        # Each fails the import of the tree with the step's code and subjects.
        rows = [
            ("-1015:korvex.html.net.headers.NameValueHeaderValue", "Type initialization internal "
             "error (-1015) <korvex.html.net.headers.NameValueHeaderValue>", "korvex.html.net"),
            ("-1002:korvex.html.net.messagehandlers", "Module initialization internal error (-1002) "
             "<korvex.html.net,korvex.html.net.messagehandlers>", "korvex.html.net"),
            ("-1017:korvex.html.net.MultipartContent",
             "Type initialization internal error (-1017) <korvex.html.net.MultipartContent>",
             "korvex.html.net"),
            ("-1020:korvex.html.net.HttpMethod,put",
             "Type initialization internal error (-1020) <korvex.html.net.HttpMethod,put>",
             "korvex.html.net"),
            ("-1022:korvex.html.net", "Module initialization internal error (-1022) <korvex.html.net>",
             "korvex.html.net"),
            ("-1014:korvex.html.services.IUserAgentService", "Type initialization internal error "
             "(-1014) <korvex.html.services,korvex.html.services.IUserAgentService>",
             "korvex.html.services"),
        ]
        for fault, text, gone in rows:
            with self.subTest(fault):
                check_init_failure(self, fault, text, gone)


class Example(unittest.TestCase):

    def test_network_requests_runs(self):
        out = run_example("network_requests.py")
        self.assertIn("success: True", out)
        self.assertIn("stand-in HTTP response to POST http://example.com/search", out)


if __name__ == "__main__":
    unittest.main()
