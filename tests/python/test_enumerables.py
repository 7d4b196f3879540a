"""_IterWrapper and _IterableWrapper: iteration of non-generic .NET
enumerables, their converters and cast built-ins."""

import unittest

import _korvex_runtime_probe as probe
import korvex.html
from korvex_testing import HandleCase, raised

I = korvex.html._quibex._interop
ENUMERATOR = "Korvex.Quibex.Interop.SiApiEnumerator"
ENUMERABLE = "Korvex.Quibex.Interop.SiApiEnumerable"


class Case(HandleCase):

    def iterable(self, items, kind="Collection"):
        return probe.wrap(self.kx.new_list(kind, items), I._IterableWrapper)


class Iteration(Case):

    def test_items_of_every_kind(self):
        token = (1, 2)
        nested = self.kx.new_list("List", ["in"])
        items = [1, "two", 3.5, None, True, b"raw", token, probe.wrap(nested, probe.RefWidget)]
        got = list(self.iterable(items))
        self.assertEqual([1, "two", 3.5, None, True, b"raw"], got[:6])
        self.assertIs(token, got[6])                       # kept by .NET, handed back as itself
        self.assertEqual((I._IListWrapper, ["in"]), (type(got[7]), list(got[7])))
        del got, items

    def test_enumerator_protocol(self):
        it = iter(self.iterable([1, 2]))
        self.assertIs(I._IterWrapper, type(it))
        self.assertIs(it, iter(it))
        self.assertEqual([1, 2], [next(it), next(it)])
        self.kx.clear_calls()
        for _ in range(3):
            with self.assertRaises(StopIteration):
                next(it)
        self.assertEqual(3, len(self.kx.calls(ENUMERATOR + ".MoveNext")))   # no end flag kept
        del it

    def test_failures(self):
        w = self.iterable([1, 2])
        self.kx.script_status(ENUMERABLE, "GetEnumerator", 0, True)
        self.assertEqual(TypeError, raised(iter, w)[0])   # None is not an iterator
        self.kx.script_status(ENUMERABLE, "GetEnumerator", -3, True)
        self.assertEqual((RuntimeError, "GetEnumerator failed with status -3"), raised(iter, w))
        it = iter(w)
        self.kx.script_status(ENUMERATOR, "MoveNext", 5)
        self.assertEqual((RuntimeError, "MoveNext failed with status 5"), raised(next, it))
        self.kx.raise_on(ENUMERATOR, "MoveNext", "System.Exception", "gone")
        self.assertEqual((RuntimeError, "Proxy error(System.Exception): gone"), raised(next, it))
        del it

    def test_modified_during_iteration(self):
        w = self.kx.to_python(self.kx.new_list("ArrayList", [1, 2, 3]))
        it = iter(w)
        next(it)
        w.append(4)
        self.assertEqual(RuntimeError, raised(next, it)[0])
        del it, w


class Converters(Case):

    def test_iterable(self):
        iterable = self.iterable([1])
        ilist = self.kx.to_python(self.kx.new_list("List", [1]))
        marked = probe.wrap(self.kx.new_list("List", []), probe.RefWidget)
        self.kx.clear_calls()
        for obj, kind, value in [(None, 0, 0), (iterable, 0, probe.handle_of(iterable)),
                                 (ilist, 0, probe.handle_of(ilist))]:
            self.assertEqual((kind, value), probe.convert("iterable", obj))
        self.assertEqual([], self.kx.calls("btp_IsAssignable"))   # recognised without .NET
        self.assertEqual((0, probe.handle_of(marked)), probe.convert("iterable", marked))
        self.assertEqual([ENUMERABLE + ".btp_IsAssignable"], self.kx.calls("btp_IsAssignable"))
        generator = (i for i in ())
        for obj in ([1], (1,), {1: 2}, generator, range(3)):
            with self.subTest(type(obj).__name__):
                self.assertEqual((2, obj), probe.convert("iterable", obj))
        plain = probe.wrap(self.kx.new_object("Kxs.Test.Plain"), probe.RefWidget)
        for obj, name in [(5, "int"), ("ab", "str"), (b"ab", "bytes"), (bytearray(), "bytearray"),
                          (plain, "_korvex_runtime_probe.RefWidget")]:
            with self.subTest(name):
                self.assertEqual((TypeError, "can't build IEnumerable value from '%s'" % name),
                                 raised(probe.convert, "iterable", obj))
        del iterable, ilist, marked, plain

    def test_iterator(self):
        it = iter(self.iterable([1]))
        generator = (i for i in ())
        self.assertEqual((0, probe.handle_of(it)), probe.convert("iter", it))
        self.assertEqual((2, generator), probe.convert("iter", generator))
        for obj, name in [([1], "list"), ("a", "str")]:
            self.assertEqual((TypeError, "can't build IEnumerator value from '%s'" % name),
                             raised(probe.convert, "iter", obj))
        del it


class Casts(Case):

    def test_builtins(self):
        for type_ in (I._IterWrapper, I._IterableWrapper):
            with self.subTest(type_.__name__):
                self.assertEqual((TypeError, "type has no available constructor"), raised(type_))
                self.assertEqual((TypeError, "cannot convert from  'int' to '%s.%s'"
                                  % (type_.__module__, type_.__name__)),
                                 raised(type_._reinterpret_obj, 5))
                self.assertEqual("Type", type(type_._type_of()).__name__)
        source = probe.wrap(self.kx.new_list("List", [7]), probe.RefWidget)
        self.assertTrue(I._IterableWrapper._is_assignable(source))
        self.assertFalse(I._IterableWrapper._is_assignable([1]))
        self.assertFalse(I._IterWrapper._is_assignable(source))
        cast = I._IterableWrapper._cast_to(source)
        self.assertEqual((1, I._IterableWrapper, [7]),
                         (cast.status, type(cast.value), list(cast.value)))
        it = iter(cast.value)
        empty = it._cast_from(source)
        self.assertEqual((0, None), (empty.status, empty.value))
        del cast, it, source


if __name__ == "__main__":
    unittest.main()
