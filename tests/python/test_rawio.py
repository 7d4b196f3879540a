"""The raw-I/O callbacks through which .NET drives a Python file object passed
for a Stream parameter: each entry as .NET calls it (probe.clbk gives the
status and the exception .NET would take), and the stand-in using BytesIO, a
buffered file and korvex.velbase.BytesAsStream as .NET streams."""

import io
import os
import sys
import tempfile
import unittest

import _korvex_runtime_probe as probe
import korvex.velbase
from korvex_testing import standin


def error_of(exception):
    return None if exception is None else (type(exception), str(exception))


class Raw(io.RawIOBase):
    """A raw stream over bytes whose answers a test can replace."""

    def __init__(self, data=b"", **answers):
        self.data = bytearray(data)
        self.pos = 0
        self.answers = answers
        self.calls = []

    def answer(self, name, default):
        self.calls.append(name)
        value = self.answers.get(name, default)
        if isinstance(value, BaseException):
            raise value
        return value() if callable(value) else value

    def readable(self):
        return self.answer("readable", True)

    def writable(self):
        return self.answer("writable", True)

    def seekable(self):
        return self.answer("seekable", True)

    def readinto(self, b):
        def real():
            view = memoryview(b)
            n = min(len(view), len(self.data) - self.pos)
            view[:n] = self.data[self.pos:self.pos + n]
            self.pos += n
            return n
        return self.answer("readinto", real)

    def write(self, b):
        def real():
            chunk = bytes(b)
            self.data[self.pos:self.pos + len(chunk)] = chunk
            self.pos += len(chunk)
            return len(chunk)
        return self.answer("write", real)

    def seek(self, offset, whence=0):
        def real():
            base = {0: 0, 1: self.pos, 2: len(self.data)}[whence]
            self.pos = base + offset
            return self.pos
        return self.answer("seek", real)

    def tell(self):
        return self.answer("tell", lambda: self.pos)

    def truncate(self, size=None):
        def real():
            del self.data[size:]
            return size
        return self.answer("truncate", real)


class ClosedIsInt(Raw):
    closed = 1


class Capabilities(unittest.TestCase):

    def test_answers(self):
        for name in ("rawio_readable", "rawio_writable", "rawio_seekable"):
            method = name[len("rawio_"):]
            with self.subTest(name):
                self.assertEqual((1, None), probe.clbk(name, Raw()))
                self.assertEqual((0, None), probe.clbk(name, Raw(**{method: False})))
                closed = Raw()
                closed.close()
                closed.calls.clear()
                self.assertEqual((0, None), probe.clbk(name, closed))
                self.assertEqual([], closed.calls)   # closed: the method is not asked
                status, exc = probe.clbk(name, Raw(**{method: OSError("gone")}))
                self.assertEqual((-1, (OSError, "gone"), None),
                                 (status, error_of(exc), exc.__cause__))
                status, exc = probe.clbk(name, Raw(**{method: 1}))
                self.assertEqual((-1, (TypeError, "can't build bool from 'int'")),
                                 (status, error_of(exc)))

    def test_closed_must_be_a_bool(self):
        for name in ("rawio_readable", "rawio_length"):
            with self.subTest(name):
                status, exc = probe.clbk(name, ClosedIsInt())
                self.assertEqual((-1, (TypeError,
                                       "An error occurred while checking if the stream is closed")),
                                 (status, error_of(exc)))

        class NoClosed:
            @property
            def closed(self):
                raise KeyError("closed")
        status, exc = probe.clbk("rawio_seekable", NoClosed())
        self.assertEqual(-1, status)
        self.assertIsInstance(exc.__cause__, KeyError)
        self.assertIs(exc.__cause__, exc.__context__)


class Length(unittest.TestCase):

    def test_length_keeps_the_position(self):
        stream = io.BytesIO(b"0123456789")
        stream.seek(4)
        self.assertEqual((10, None), probe.clbk("rawio_length", stream))
        self.assertEqual(4, stream.tell())

    def test_states_and_failures(self):
        closed = io.BytesIO()
        closed.close()
        self.assertEqual((-3, None), probe.clbk("rawio_length", closed))
        self.assertEqual((-2, None), probe.clbk("rawio_length", Raw(seekable=False)))
        message = "While calculating the length of the stream, an error occurred."
        for answers, cause in [({"seekable": OSError("no")}, OSError),
                               ({"seekable": "yes"}, None),
                               ({"seek": OSError("no seek")}, OSError)]:
            with self.subTest(answers=answers):
                status, exc = probe.clbk("rawio_length", Raw(b"abc", **answers))
                self.assertEqual((-1, (TypeError, message)), (status, error_of(exc)))
                self.assertEqual(cause, None if exc.__cause__ is None else type(exc.__cause__))


class ReadWrite(unittest.TestCase):

    def test_reads(self):
        rows = [
            # stream, count, status, bytes stored, error
            (Raw(b"hello"), 3, 3, b"hel", None),
            (Raw(b"hi"), 8, 2, b"hi", None),
            (Raw(b""), 4, 0, b"", None),
            (Raw(b"x", readinto=None), 4, 0, b"", None),    # nothing available now
            (Raw(readinto="2"), 4, -1, b"", (TypeError, "integer argument expected, got 'str'")),
            (Raw(readinto=OSError("bad")), 4, -1, b"", (OSError, "bad")),
            (Raw(readinto=-1), 4, -1, b"", OSError),        # never -1 without an exception
            (Raw(readinto=5), 4, -1, b"", OSError),         # never more than the buffer
        ]
        for stream, count, status, data, error in rows:
            with self.subTest(answers=stream.answers):
                got, exc, stored = probe.clbk("rawio_read", stream, count)
                self.assertEqual((status, data), (got, stored))
                if isinstance(error, tuple):
                    self.assertEqual(error, error_of(exc))
                else:
                    self.assertEqual(error, None if exc is None else type(exc))

    def test_single_byte_reads(self):
        stream = Raw(b"\xfe")
        self.assertEqual((0xFE, None), probe.clbk("rawio_readbyte", stream))
        self.assertEqual((-1, None), probe.clbk("rawio_readbyte", stream))
        status, exc = probe.clbk("rawio_readbyte", Raw(readinto=None))
        self.assertEqual((-2, (OSError, "no bytes are available for reading")),
                         (status, error_of(exc)))
        for answer, error in [("1", TypeError), (2, OSError), (ValueError("x"), ValueError)]:
            status, exc = probe.clbk("rawio_readbyte", Raw(readinto=answer))
            self.assertEqual((-2, error), (status, type(exc)))

    def test_writes(self):
        stream = Raw()
        self.assertEqual((5, None), probe.clbk("rawio_write", stream, b"hello"))
        self.assertEqual((1, None), probe.clbk("rawio_write_byte", stream, 0x1FF))
        self.assertEqual(b"hello\xff", bytes(stream.data))
        self.assertEqual((3, None), probe.clbk("rawio_write", Raw(write=3), b"hello"))
        self.assertEqual((0, None), probe.clbk("rawio_write", Raw(write=None), b"hello"))
        for answer in (7, -1):
            status, exc = probe.clbk("rawio_write", Raw(write=answer), b"hello")
            self.assertEqual((-1, OSError), (status, type(exc)))

    def test_views_end_with_the_call(self):
        kept = []

        class Keeper(Raw):
            def readinto(self, b):
                kept.append(memoryview(b))
                return 0
        self.assertEqual(0, probe.clbk("rawio_read", Keeper(), 4)[0])
        with self.assertRaises(ValueError):
            kept[0][0]

        class Holder(Raw):
            def write(self, b):
                probe.hold_buffer(b)
                return len(b)
        try:
            status, exc = probe.clbk("rawio_write", Holder(), b"abc")
            self.assertEqual((-1, BufferError), (status, type(exc)))
        finally:
            probe.drop_buffer()


class Positions(unittest.TestCase):

    def test_seek_and_tell(self):
        stream = io.BytesIO(b"0123456789")
        self.assertEqual((7, None), probe.clbk("rawio_seek", stream, 7, 0))
        self.assertEqual((5, None), probe.clbk("rawio_seek", stream, -2, 1))
        self.assertEqual((9, None), probe.clbk("rawio_seek", stream, -1, 2))
        self.assertEqual((9, None), probe.clbk("rawio_tell", stream))
        for name, args in [("rawio_seek", (0, 0)), ("rawio_tell", ())]:
            with self.subTest(name):
                status, exc = probe.clbk(name, Raw(seek=OSError("s"), tell=OSError("t")), *args)
                self.assertEqual((-1, OSError), (status, type(exc)))
                status, exc = probe.clbk(name, Raw(seek=-4, tell=-4), *args)
                self.assertEqual((-1, OSError), (status, type(exc)))
                status, exc = probe.clbk(name, Raw(seek="1", tell="1"), *args)
                self.assertEqual((-1, TypeError), (status, type(exc)))

    def test_truncate_moves_the_position_back(self):
        for start, end in [(8, 3), (2, 2)]:
            with self.subTest(start=start):
                stream = io.BytesIO(b"0123456789")
                stream.seek(start)
                self.assertEqual((0, None), probe.clbk("rawio_truncate", stream, 3))
                self.assertEqual((b"012", end), (stream.getvalue(), stream.tell()))
        self.assertEqual((0, None), probe.clbk("rawio_truncate", Raw(b"abcd", tell=OSError()), 2))
        status, exc = probe.clbk("rawio_truncate", Raw(truncate=OSError("ro")), 2)
        self.assertEqual((-1, OSError), (status, type(exc)))
        # An interrupt after the truncation is not swallowed.
        status, exc = probe.clbk("rawio_truncate", Raw(b"abcd", tell=KeyboardInterrupt()), 2)
        self.assertEqual((-1, KeyboardInterrupt), (status, type(exc)))

    def test_flush_and_close(self):
        self.assertEqual((0, None), probe.clbk("rawio_flush", io.BytesIO()))
        closed = io.BytesIO()
        closed.close()
        self.assertEqual(-1, probe.clbk("rawio_flush", closed)[0])

        class BadClose(Raw):
            def close(self):
                raise OSError("cannot close")
        seen = []
        hook, sys.unraisablehook = getattr(sys, "unraisablehook", None), seen.append
        try:
            pending = LookupError("in flight")
            status, exc = probe.clbk("rawio_close", BadClose(), pending)
        finally:
            if hook is not None:
                sys.unraisablehook = hook
            else:
                del sys.unraisablehook
        self.assertIs(pending, exc)   # still pending afterwards
        if hook is not None:          # the hook exists from 3.8 on
            self.assertEqual([OSError], [type(u.exc_value) for u in seen])
        stream = io.BytesIO()
        self.assertEqual((0, None), probe.clbk("rawio_close", stream))
        self.assertTrue(stream.closed)


class DotNetUsesPythonFiles(unittest.TestCase):
    """The stand-in uses Python file objects as .NET streams."""

    def setUp(self):
        standin().reset()

    def exercise(self, stream):
        drive = lambda op, a=0, b=0, value=None: probe.drive("stream", stream, op, a, b, value)
        self.assertEqual(5, drive("stream.write", value=b"hello"))
        self.assertEqual(1, drive("stream.write_byte", 0x21))
        self.assertEqual(6, drive("stream.length"))
        self.assertEqual(1, drive("stream.seek", 1, 0))
        self.assertEqual(bytearray(b"el"), drive("stream.read", 2))
        self.assertEqual(ord("l"), drive("stream.readbyte"))
        self.assertEqual(bytearray(b"o!"), drive("stream.readall", 2))
        self.assertEqual(-1, drive("stream.readbyte"))
        self.assertEqual(6, drive("stream.tell"))
        drive("stream.truncate", 4)
        self.assertEqual(4, drive("stream.tell"))
        self.assertEqual([1, 1, 1], [drive("stream.readable"), drive("stream.writable"),
                                     drive("stream.seekable")])
        drive("stream.flush")
        drive("stream.close")
        self.assertEqual([0, -3], [drive("stream.readable"), drive("stream.length")])

    def test_bytesio(self):
        self.exercise(io.BytesIO())

    def test_buffered_file(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "data.bin"), "w+b") as stream:
                self.assertIsInstance(stream, io.BufferedIOBase)
                self.exercise(stream)

    def test_bytes_as_stream(self):
        self.exercise(korvex.velbase.BytesAsStream())

    def test_failures_become_net_exceptions(self):
        with self.assertRaises(RuntimeError) as caught:
            probe.drive("stream", Raw(readinto=-1), "stream.read", 4)
        self.assertIn("OSError", str(caught.exception))


if __name__ == "__main__":
    unittest.main()
