"""Strings, paths and byte buffers lent to .NET, checked on the .NET side of
the stand-in's echo entry points, and _ShlBufferView, through which .NET
lends its own memory to Python."""

import array
import gc
import mmap
import os
import pathlib
import sys
import unittest

import _korvex_runtime_probe as probe
from korvex_testing import EchoCase

ECHO = "Kxs.Test.Echo"


class Text(str):
    pass


class FsPath:
    """A path-like object that is not a pathlib path."""

    def __init__(self, text):
        self.text = text

    def __fspath__(self):
        return self.text


class Case(EchoCase):
    pass


class Strings(Case):

    def test_views_in_the_str_width(self):
        for value, received in [
                ("", "String size=1 length=0 ''"),
                ("abc", "String size=1 length=3 'abc'"),
                ("caf\u00e9", "String size=1 length=4 'caf\u00e9'"),
                ("\u20ac5", "String size=2 length=2 '\u20ac5'"),
                ("\U0001F600", "String size=4 length=1 '\U0001F600'"),
                ("\ufeffbom", "String size=2 length=4 '\ufeffbom'"),
                (Text("sub"), "String size=1 length=3 'sub'"),
                (None, "String null")]:
            with self.subTest(value=value):
                self.assertEcho("string", value, received, value)

    def test_non_str_is_refused(self):
        for value, name in [(b"abc", "bytes"), (5, "int"),
                            (pathlib.PurePosixPath("a"), "PurePosixPath")]:
            with self.subTest(value=value):
                self.assertRefused("string", value, TypeError,
                                   "can't build String from '%s'" % name)

    def test_read_entry_takes_str_and_its_subclasses(self):
        # What .NET reads from a str variant: the same view as a parameter's.
        for value, received in [("abc", "String size=1 length=3 'abc'"),
                                ("\u20ac5", "String size=2 length=2 '\u20ac5'"),
                                (Text("sub"), "String size=1 length=3 'sub'")]:
            with self.subTest(value=value):
                self.assertEqual(value, probe.read_as(3, value))
                self.assertEqual("Read kind=3 " + received, self.kx.last_echo())


class StrOrPath(Case):

    def test_accepted_forms(self):
        fs_bytes = os.fsencode("a/b")
        for value, kept in [("a/b", False), (Text("a/b"), False),
                            (pathlib.PurePosixPath("a/b"), True), (fs_bytes, True),
                            (FsPath("a/b"), True)]:
            with self.subTest(value=value):
                self.assertEqual(("a/b", kept), probe.echo("strorpath", value))
                self.assertEqual("String size=1 length=3 'a/b'", self.kx.last_echo())
        self.assertEqual((None, False), probe.echo("strorpath", None))
        self.assertEqual("String null", self.kx.last_echo())

    def test_decoded_str_lives_until_the_call_returned(self):
        text = "".join(["dir/", "file\u20ac"])   # built at run time: not shared
        before = sys.getrefcount(text)
        self.assertEqual((text, True), probe.echo("strorpath", FsPath(text)))
        self.assertEqual("String size=2 length=9 '%s'" % text, self.kx.last_echo())
        self.assertEqual(before, sys.getrefcount(text))
        # Also when .NET raised.
        self.kx.raise_on(ECHO, "EchoString", "System.IO.IOException", "no file")
        with self.assertRaises(RuntimeError):
            probe.echo("strorpath", FsPath(text))
        self.assertEqual(before, sys.getrefcount(text))

    def test_refused_objects(self):
        for value in (5, object()):
            with self.subTest(value=value):
                self.assertRefused("strorpath", value, TypeError)
        self.assertRefused("strorpath", FsPath(5), TypeError)

    def test_step_without_the_path_protocol(self):
        # The form used where the file-system decoder does not know os.PathLike.
        for value, kept in [("a/b", False), (b"a/b", True), (pathlib.PurePosixPath("a/b"), True)]:
            with self.subTest(value=value):
                self.assertEqual(("a/b", kept), probe.echo("strorpath_no_fspath", value))
        self.assertRefused("strorpath_no_fspath", FsPath("a/b"), TypeError,
                           "path should be string, bytes, or os.PathLike, not FsPath")


class Bytes(Case):

    def test_buffers_are_lent(self):
        for value, received in [
                (b"", "Byte[] owns=1 length=0 "),
                (bytearray(), "Byte[] owns=1 length=0 "),
                (b"\x00\x01\xff", "Byte[] owns=1 length=3 0001ff"),
                (bytearray(b"ab"), "Byte[] owns=1 length=2 6162"),
                (memoryview(b"xyz")[1:], "Byte[] owns=1 length=2 797a"),
                (array.array("B", [1, 2]), "Byte[] owns=1 length=2 0102")]:
            with self.subTest(value=value):
                result = probe.echo("bytes", value)
                self.assertIs(bytearray, type(result))
                self.assertEqual(bytes(value), result)
                self.assertEqual(received, self.kx.last_echo())
        self.assertEcho("bytes", None, "Byte[] null", None)

    def test_refused_objects(self):
        for value, error, message in [
                ("abc", TypeError, "can't build byte[] from 'str'"),
                (5, TypeError, "can't build byte[] from 'int'"),
                (memoryview(b"abcdef")[::2], BufferError, "can't get internal buffer")]:
            with self.subTest(value=value):
                self.assertRefused("bytes", value, error, message)
        # Beyond the 32-bit length (anonymous memory, reserved and never touched);
        # closing the map raises BufferError if the view was not released.
        with mmap.mmap(-1, 2**31) as huge:
            self.assertRefused("bytes", huge, BufferError, "buffer is too long")

    def test_view_is_released_after_the_call(self):
        data = bytearray(b"abc")
        probe.echo("bytes", data)
        data.extend(b"d")  # would raise BufferError while a view is held
        self.kx.raise_on(ECHO, "EchoBytes", "System.Exception", "failed")
        with self.assertRaises(RuntimeError):
            probe.echo("bytes", data)
        data.extend(b"e")
        view = memoryview(b"abc")
        with self.assertRaises(BufferError):
            probe.echo("bytes", view[::2])
        view.release()  # raises when an export is left


class ShlBufferView(unittest.TestCase):
    """The view lives as long as Python keeps it, the memory only as long as
    the call; the probe frees the memory right after the loan ends."""

    RELEASED = "the buffer view is released: its memory belonged to a finished .NET call"

    def test_read_only_loan(self):
        seen = {}

        def write(view):
            seen["type"] = type(view)
            m = memoryview(view)
            seen["readonly"] = m.readonly
            with self.assertRaises(TypeError):
                m[0:1] = b"x"
            return bytes(view)

        self.assertEqual((b"hello", b"hello", 0), probe.shl_view_call(write, b"hello", True))
        self.assertTrue(seen["readonly"])
        self.assertEqual("korvex.html._quibex._interop._ShlBufferView",
                         "%s.%s" % (seen["type"].__module__, seen["type"].__qualname__))
        with self.assertRaises(TypeError):
            seen["type"]()

    def test_writable_loan_writes_into_the_lent_memory(self):
        def readinto(view):
            memoryview(view)[:2] = b"XY"
            return 2

        self.assertEqual((2, b"XYllo", 0), probe.shl_view_call(readinto, b"hello", False))

    def test_kept_views_are_unusable_after_the_call(self):
        kept = {}

        def keep(view):
            m = memoryview(view)
            kept.update(view=view, m=m, part=m[1:3], cast=m.cast("c"), again=memoryview(m))
            return None

        self.assertEqual((None, b"hello", 0), probe.shl_view_call(keep, b"hello", False))
        for name in ("m", "part", "cast", "again"):
            with self.subTest(name):
                with self.assertRaises(ValueError):
                    kept[name][0]
                with self.assertRaises(ValueError):
                    kept[name].tobytes()
        for use in (memoryview, bytes, bytearray):
            with self.subTest(use.__name__):
                with self.assertRaises(ValueError) as caught:
                    use(kept["view"])
                self.assertEqual((self.RELEASED,), caught.exception.args)

    def test_error_of_the_file_object_stays_pending(self):
        def failing(view):
            m = memoryview(view)   # kept alive by the traceback
            raise KeyError(len(m))

        try:
            probe.shl_view_call(failing, b"abc", False)
        except KeyError as e:
            error = e
        self.assertEqual((3,), error.args)
        frame = error.__traceback__
        while frame.tb_next is not None:
            frame = frame.tb_next
        kept = frame.tb_frame.f_locals["m"]
        del error, frame
        with self.assertRaises(ValueError):
            kept[0]

    def test_native_holder_fails_the_call(self):
        for name, hold in [("the view", lambda view: probe.hold_buffer(view)),
                           ("a memoryview", lambda view: probe.hold_buffer(memoryview(view)))]:
            with self.subTest(name):
                try:
                    with self.assertRaises(BufferError) as caught:
                        probe.shl_view_call(hold, b"abc", False)
                    self.assertEqual(("a buffer over .NET memory is still held after the call",),
                                     caught.exception.args)
                finally:
                    probe.drop_buffer()
                gc.collect()


if __name__ == "__main__":
    unittest.main()
