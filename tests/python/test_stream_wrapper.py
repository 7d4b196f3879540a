"""_StreamWrapper over the stand-in's memory streams, and the converter of
Stream parameters."""

import io
import textwrap
import unittest

import _korvex_runtime_probe as probe
import korvex.html
import korvex.velbase
from korvex_testing import clean_environment, HandleCase, raised, run_python, standin

I = korvex.html._quibex._interop
Stream = I._StreamWrapper
SUPPORT = "Korvex.Quibex.Interop.SiApiStream"
CLOSED = (ValueError, "I/O operation on closed stream")
NOT_SEEKABLE = ("the operation supported only for seekable inner streams. "
                "the inner stream is not seekable")


class Case(HandleCase):
    def stream(self, data=b"", flags=0, max_read=0):
        return probe.wrap(self.kx.new_stream(data, flags, max_read), Stream)

    def net(self, stream, op):
        """What the .NET stream holds, read on the .NET side."""
        return probe.drive("handle", probe.handle_of(stream), op)

    def calls(self, method):
        return [c[len(SUPPORT) + 1:] for c in self.kx.calls(SUPPORT + "." + method)]


class Reads(Case):

    def test_read_forms(self):
        big = bytes(range(256)) * 400   # 102400 bytes
        rows = [
            # data, max_read, call, result, the counts asked of "Read"
            (b"abcdef", 0, lambda s: s.read(0), b"", [0]),
            (b"abcdef", 0, lambda s: s.read(), b"abcdef", [1024, 1018]),
            (b"abcdef", 0, lambda s: s.read(None), b"abcdef", [1024, 1018]),
            (b"abcdef", 0, lambda s: s.read(-5), b"abcdef", [1024, 1018]),
            (b"abcdef", 0, lambda s: s.read(4), b"abcd", [4]),
            (b"abcdef", 4, lambda s: s.read(10), b"abcd", [10]),   # a short count ends it
            (b"", 0, lambda s: s.readall(), b"", [1024]),
            (big[:100000], 0, lambda s: s.readall(), big[:100000],
             [1024, 4096, 4096, 18432, 55296, 65536, 48480]),
            (big, 1000, lambda s: s.readall(), big, None),
        ]
        for data, max_read, call, result, counts in rows:
            with self.subTest(size=len(data), max_read=max_read, counts=counts):
                s = self.stream(data, max_read=max_read)
                self.kx.clear_calls()
                self.assertEqual(result, call(s))
                if counts is not None:
                    self.assertEqual(["Read(%d)" % n for n in counts], self.calls("Read"))

    def test_readinto(self):
        s = self.stream(b"abcdef", max_read=2)
        target = bytearray(5)
        self.kx.clear_calls()
        self.assertEqual(2, s.readinto(target))   # a short count ends the call
        self.assertEqual(b"ab\0\0\0", bytes(target))
        self.assertEqual(["Read(5)"], self.calls("Read"))
        s = self.stream(b"abc")
        self.assertEqual(3, s.readinto(memoryview(target)))
        self.kx.clear_calls()
        self.assertEqual(0, s.readinto(bytearray()))
        self.assertEqual(["Read(0)"], self.calls("Read"))
        for target, message in [
                (b"abc", "readinto argument must be read-write bytes-like object, not 'bytes'"),
                (None, "readinto argument must be read-write bytes-like object, not 'None'"),
                (memoryview(bytearray(6))[::2],
                 "readinto argument must be read-write contiguous buffer, not 'memoryview'")]:
            self.assertEqual((TypeError, message), raised(s.readinto, target))

    def test_lines(self):
        s = self.stream(b"ab\ncd")
        self.kx.clear_calls()
        self.assertEqual(b"ab\n", s.readline())
        self.assertEqual(3, s.tell())
        self.assertEqual(["Read(1024)"], self.calls("Read"))
        self.assertEqual(["Seek(-2, 1)"], self.calls("Seek"))   # back behind the newline
        self.assertEqual([b"cd", b""], [s.readline(), s.readline()])
        s.seek(0)
        self.assertEqual([b"ab", b""], [s.readline(2), s.readline(0)])
        s.seek(0)
        self.assertEqual([b"ab\n", b"cd"], list(s))
        self.assertIs(s, iter(s))

        long_line = b"x" * 3000 + b"\n"
        s = self.stream(long_line + b"tail", max_read=7)   # short reads and growth
        self.assertEqual(long_line, s.readline())
        self.assertEqual(b"tail", s.readline())

    def test_readlines(self):
        data = b"ab\ncd\nef\n"
        for hint, expected in [(5, [b"ab\n", b"cd\n"]), (0, [b"ab\n", b"cd\n", b"ef\n"]),
                               (-1, [b"ab\n", b"cd\n", b"ef\n"]), (None, [b"ab\n", b"cd\n", b"ef\n"]),
                               (1, [b"ab\n"])]:
            with self.subTest(hint=hint):
                self.assertEqual(expected, self.stream(data).readlines(hint))
        self.assertEqual([b"ab\n", b"cd\n", b"ef\n"], self.stream(data).readlines())

    def test_line_operations_need_a_seekable_stream(self):
        s = self.stream(b"ab\ncd", flags=self.kx.NOT_SEEKABLE)
        for call in (iter, lambda x: x.readline(), lambda x: x.readlines()):
            self.assertEqual((TypeError, NOT_SEEKABLE), raised(call, s))
        self.assertEqual(b"ab\ncd", s.read())
        s = self.stream(b"ab")
        self.kx.raise_on(SUPPORT, "CanSeek", "System.Exception", "broken")
        with self.assertRaises(TypeError) as caught:
            s.readline()
        self.assertEqual(("the operation supported only for seekable inner streams. an exception "
                          "was thrown during 'CanSeek' check",), caught.exception.args)
        self.assertIsInstance(caught.exception.__cause__, RuntimeError)

    def test_net_failures(self):
        s = self.stream(b"abc")
        self.kx.raise_on(SUPPORT, "Read", "System.IO.IOException", "disk gone")
        for call in (lambda: s.read(2), s.readall, lambda: s.readinto(bytearray(2)), s.readline):
            self.assertEqual((RuntimeError, "Proxy error(System.IO.IOException): disk gone"),
                             raised(call))
        self.kx.reset()
        self.assertEqual(RuntimeError, raised(self.stream(b"a", flags=self.kx.NOT_READABLE).read)[0])
        # A count that .NET could not have stored is a failure, not an over-read.
        for status in (99, -1):
            with self.subTest(status=status):
                self.kx.script_status(SUPPORT, "Read", status)
                self.assertEqual((RuntimeError, "Read failed with status %d" % status),
                                 raised(self.stream(b"abcdef").read, 4))

    def test_arguments(self):
        s = self.stream(b"abc")
        self.assertEqual((TypeError, "read() takes at most 1 argument (2 given)"),
                         raised(s.read, 1, 2))
        self.assertEqual((TypeError, "argument should be integer or None, not 'str'"),
                         raised(s.readline, "x"))
        self.assertEqual((TypeError, "truncate() takes at most 1 argument (2 given)"),
                         raised(s.truncate, 1, 2))


class Writes(Case):

    def test_write(self):
        s = self.stream()
        self.assertEqual(5, s.write(b"hello"))
        self.assertEqual(2, s.write(memoryview(b"!?")))
        self.kx.clear_calls()
        self.assertEqual(0, s.write(b""))
        self.assertEqual(["Write(0)"], self.calls("Write"))
        self.assertIsNone(s.writelines([b"a", bytearray(b"b")]))
        self.assertEqual(bytearray(b"hello!?ab"), self.net(s, "stream.data"))
        for data, message in [("text", "write argument must be bytes-like object, not 'str'"),
                              (None, "write argument must be bytes-like object, not 'None'"),
                              (memoryview(b"abcdef")[::2],
                               "write argument must be contiguous buffer, not 'memoryview'")]:
            self.assertEqual((TypeError, message), raised(s.write, data))
        self.assertEqual((TypeError, "write argument must be bytes-like object, not 'int'"),
                         raised(s.writelines, [b"ok", 5]))
        self.assertEqual(bytearray(b"hello!?abok"), self.net(s, "stream.data"))

    def test_seek_tell_truncate(self):
        s = self.stream(b"0123456789")
        self.assertEqual(3, s.seek(3))
        self.assertEqual(9, s.seek(-1, 2))
        self.assertEqual(7, s.seek(-2, 1))
        self.assertEqual(7, s.tell())
        for args, message in [((-1,), "negative seek value -1"),
                              ((0, 3), "invalid whence (3, should be 0, 1 or 2)"),
                              ((0, -1), "invalid whence (-1, should be 0, 1 or 2)")]:
            self.assertEqual((ValueError, message), raised(s.seek, *args))
        self.assertEqual((TypeError, "integer argument expected, got 'str'"), raised(s.seek, "1"))
        self.kx.clear_calls()
        self.assertEqual(7, s.truncate())
        self.assertEqual(7, s.truncate(None))
        self.assertEqual(5, s.truncate(5))
        self.assertEqual(["SetLength(1, 0)", "SetLength(1, 0)", "SetLength(0, 5)"],
                         self.calls("SetLength"))
        self.assertEqual(5, self.net(s, "stream.position"))
        self.assertEqual([True, True, True, False],
                         [s.readable(), s.seekable(), s.writable(), s.isatty()])
        self.assertEqual([False, False], [self.stream(flags=6).readable(),
                                          self.stream(flags=6).writable()])

    def test_a_seek_beyond_the_64_bit_range_is_refused(self):
        top = 2 ** 63 - 1
        refused = (RuntimeError, "Proxy error(System.ArgumentOutOfRangeException): offset")
        # (the position to start from, a seek past the top from there)
        rows = [(2 ** 62, (2 ** 62, 1)), (top, (1, 1)), (top - 1, (2, 1)), (0, (top - 9, 2))]
        for start, far in rows:
            with self.subTest(start=start, far=far):
                s = self.stream(b"0123456789")
                self.assertEqual(start, s.seek(start))
                self.assertEqual(refused, raised(s.seek, *far))
                self.assertEqual(start, s.tell())
        s = self.stream(b"0123456789")
        self.assertEqual(top, s.seek(top - 10, 2))
        self.assertEqual(top, s.seek(0, 1))


class Closing(Case):

    def test_closed_stream(self):
        s = self.stream(b"abc")
        self.assertIsNone(s.flush())
        self.assertEqual((ValueError, "fileno method is not supported"), raised(s.fileno))
        self.assertIsNone(s.close())
        self.kx.clear_calls()
        self.assertIsNone(s.close())
        self.assertEqual([], self.kx.calls(SUPPORT))
        self.assertTrue(s.closed)
        calls = [s.read, s.readall, lambda: s.readinto(bytearray(1)), s.readline, s.readlines,
                 lambda: s.write(b"x"), lambda: s.writelines([]), lambda: s.seek(0), s.tell,
                 s.truncate, s.readable, s.seekable, s.writable, s.flush, s.isatty,
                 lambda: iter(s)]
        for call in calls:
            self.assertEqual(CLOSED, raised(call))
        self.assertEqual([], self.kx.calls(SUPPORT))
        self.assertEqual((ValueError, "negative seek value -1"), raised(s.seek, -1))
        self.assertEqual((ValueError, "fileno method is not supported"), raised(s.fileno))
        self.assertTrue(self.net(s, "stream.closed"))

    def test_failing_close_still_closes(self):
        s = self.stream()
        self.kx.raise_on(SUPPORT, "Close", "System.IO.IOException", "busy")
        self.assertEqual(RuntimeError, raised(s.close)[0])
        self.assertTrue(s.closed)
        s = self.stream()
        self.kx.raise_on("Korvex.Quibex.Interop.ObjectHost", "Dispose", "System.Exception", "no")
        self.assertEqual(RuntimeError, raised(s.__exit__, None, None, None)[0])
        self.assertTrue(s.closed)

    def test_with_statement_disposes(self):
        s = self.stream(b"abc")
        with s as entered:
            self.assertIs(s, entered)
            self.assertFalse(self.net(s, "stream.closed"))
        self.assertTrue(s.closed)
        self.assertTrue(self.net(s, "stream.closed"))
        s = self.stream()
        with self.assertRaises(KeyError):
            with s:
                raise KeyError("inside")
        self.assertTrue(s.closed)


class Converter(Case):

    def test_accepted(self):
        s = self.stream()
        other = probe.wrap(self.kx.new_stream(b""), probe.RefWidget)   # a stream, not its wrapper
        self.kx.clear_calls()
        self.assertEqual((0, 0), probe.convert("stream", None))
        self.assertEqual((0, probe.handle_of(s)), probe.convert("stream", s))
        self.assertEqual([], self.kx.calls(SUPPORT))
        self.assertEqual((0, probe.handle_of(other)), probe.convert("stream", other))
        self.assertEqual(["btp_IsAssignable"], self.calls("btp_IsAssignable"))
        with open(__file__, "rb") as f:
            files = [io.BytesIO(), f, f.raw, korvex.velbase.BytesAsStream()]
            for file in files:
                with self.subTest(type(file).__name__):
                    kind, value = probe.convert("stream", file)
                    self.assertEqual(2, kind)
                    self.assertIs(file, value)

    def test_refused(self):
        plain = probe.wrap(self.kx.new_object("Kxs.Test.Plain"), probe.RefWidget)
        value = probe.wrap(self.kx.new_struct("Kxs.Test.Plain"), probe.ValWidget)
        for obj, name in [(plain, "_korvex_runtime_probe.RefWidget"),
                          (value, "_korvex_runtime_probe.ValWidget"),
                          (io.StringIO(), "_io.StringIO"), ("text", "str"), (b"bytes", "bytes")]:
            with self.subTest(name):
                self.assertEqual((TypeError, "can't build Stream from '%s'" % name),
                                 raised(probe.convert, "stream", obj))


class Casts(Case):

    def test_builtins(self):
        self.assertEqual((TypeError, "type has no available constructor"), raised(Stream))
        s = self.stream()
        other = probe.wrap(self.kx.new_stream(b"x"), probe.RefWidget)
        plain = probe.wrap(self.kx.new_object("Kxs.Test.Plain"), probe.RefWidget)
        self.assertEqual([True, True, False, False],
                         [Stream._is_assignable(s), Stream._is_assignable(other),
                          Stream._is_assignable(plain), Stream._is_assignable(io.BytesIO())])
        cast = Stream._cast_to(other)
        self.assertEqual((1, Stream), (cast.status, type(cast.value)))
        self.assertEqual((0, None), (Stream._cast_as(plain).status, Stream._cast_as(plain).value))
        empty = s._cast_from(other)
        self.assertEqual((0, None), (empty.status, empty.value))
        self.assertEqual("Type", type(Stream._type_of()).__name__)
        self.assertEqual((TypeError, "_reinterpret_obj() expects a .Net Object argument, got a "
                                     "int object"), raised(Stream._reinterpret_obj, 5))
        reinterpreted = Stream._reinterpret_obj(probe.velmeta_object(self.kx.new_stream(b"q")))
        self.assertEqual(b"q", reinterpreted.read())
        del cast, reinterpreted


class BrokenBinding(unittest.TestCase):

    def test_a_missing_member_makes_the_type_unusable(self):
        code = textwrap.dedent("""
            import korvex.html, _korvex_runtime_probe as probe, korvex_testing as t
            S = korvex.html._quibex._interop._StreamWrapper
            out = []
            for fn in (S, S._type_of, lambda: probe.convert("stream", probe.wrap(
                    t.standin().new_object("X"), probe.RefWidget))):
                try:
                    fn()
                except TypeError as e:
                    out.append(str(e))
            print(repr(out))
        """)
        proc = run_python(code, clean_environment(KORVEX_STANDIN_REFUSE=SUPPORT + ".Length"))
        self.assertEqual(0, proc.returncode, proc.stderr)
        got = eval(proc.stdout.strip().splitlines()[-1])
        self.assertEqual(3, len(got))
        for message in got:
            self.assertIn("Method 'Length' not found", message)


if __name__ == "__main__":
    unittest.main()
