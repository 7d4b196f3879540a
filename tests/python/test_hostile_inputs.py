"""Inputs that once killed the process or broke a promise of the boundary:
native failures behind an entry point, growth beyond what .NET can hold,
Python code that changes a collection between its length and the unchecked
item calls, .NET strings with unpaired surrogates, and heap types, made in
Python or in C, that carry a wrapper's marker."""

import itertools
import signal
import sys
import unittest

import _korvex_runtime_probe as probe
import korvex.html
import korvex.html.converters as converters
from korvex_testing import HandleCase, context_2d

I = korvex.html._quibex._interop
G = korvex.html._quibex._generic
LIST = "Korvex.Quibex.Interop.SiApiCntList"
ARRLIST = "Korvex.Quibex.Interop.SiApiArrayList"
STREAM = "Korvex.Quibex.Interop.SiApiStream"
GENERIC_LIST = "Korvex.Quibex.Generic.SiApiList_CBE911FC"
OOM = ("Proxy error(System.OutOfMemoryException): "
       "Exception of type 'System.OutOfMemoryException' was thrown.")


class Case(HandleCase):

    def mutable(self, items):
        """(name, wrapper, .NET support class) of every mutable list kind,
        holding the strings `items`."""
        kx = self.kx
        return [("IList", kx.to_python(kx.new_list("List", items)), LIST),
                ("ArrList", kx.to_python(kx.new_list("ArrayList", items)), ARRLIST),
                ("List<String>", probe.wrap(kx.gn_new("CBE911FC", "list", items),
                                            G._ListWrapper_CBE911FC), GENERIC_LIST)]

    def indexed(self, items):
        kx = self.kx
        return self.mutable(items) + [
            ("Array", kx.to_python(kx.new_list("Array", items)), "Korvex.Quibex.Interop.SiApiArray"),
            ("String[]", probe.wrap(kx.gn_new("CBE911FC", "array", items),
                                    G._ArrayWrapper_CBE911FC), "Korvex.Quibex.Generic.SiApiArray_CBE911FC")]


class NativeFailures(Case):
    """No C++ exception leaves an entry point of the platform: the runtime
    reports it as .NET's own exception, which Python sees as RuntimeError."""

    def test_growth_beyond_memory_is_out_of_memory(self):
        for name, w, support in self.mutable(["a"]):
            with self.subTest(name):
                with self.assertRaises(RuntimeError) as caught:
                    w *= 2 ** 31 - 1
                self.assertEqual((OOM,), caught.exception.args)
                self.assertEqual(1, len(w))
                w.append("b")   # still usable
                self.assertEqual(2, len(w))
                del w
        stream = probe.wrap(self.kx.new_stream(b"abc"), I._StreamWrapper)
        with self.assertRaises(RuntimeError) as caught:
            stream.truncate(2 ** 63 - 1)
        self.assertEqual((OOM,), caught.exception.args)
        stream.seek(0)
        self.assertEqual(b"abc", bytes(stream.read()))
        del stream

    def test_native_exceptions_become_dotnet_exceptions(self):
        w = self.kx.to_python(self.kx.new_list("List", ["a"]))
        stream = probe.wrap(self.kx.new_stream(b"abc"), I._StreamWrapper)
        mime = korvex.html.MimeType("text/html")
        cases = [(LIST, "Add", lambda: w.append("b")),
                 (STREAM, "SetLength", lambda: stream.truncate(1)),
                 ("BndNs_Korvex.BndNs_Html.BndNs_Dom.BndCs_DOMExcep_D2836B23",
                  "ctor_000_DOMException", lambda: korvex.html.dom.DOMException("m")),
                 ("BndNs_Korvex.BndNs_Html.BndCs_MimeType_37019A19", "btp_CastFrom",
                  lambda: mime._cast_from(korvex.html.MimeType._type_of()))]
        for cls, method, call in cases:
            for native, expected in [("native bad_alloc", OOM),
                                     ("native runtime_error", "Proxy error(System.Exception): lost")]:
                with self.subTest(method=method, native=native):
                    self.kx.reset()
                    self.kx.raise_on(cls, method, native, "lost")
                    with self.assertRaises(RuntimeError) as caught:
                        call()
                    self.assertEqual((expected,), caught.exception.args)
        self.kx.reset()
        self.assertEqual(["a"], list(w))
        del w, stream, mime


    def test_an_element_dotnet_cannot_read_fails_the_call(self):
        # A string element record .NET refuses while reading it (a character
        # size it does not know) fails that call like a failure of its body;
        # the same record with a known size is read and used.
        for method, stored in [("SqContains", ["a"]), ("CountOf", ["a"]), ("Add", ["a", "bc"]),
                               ("Remove", ["a"]), ("SqSetItem", ["bc"]),
                               ("SqSetItemNoChek", ["bc"]), ("Insert", ["bc", "a"]),
                               ("IndexBy", ["a"])]:
            with self.subTest(method):
                w = probe.wrap(self.kx.gn_new("CBE911FC", "list", ["a"]), G._ListWrapper_CBE911FC)
                self.kx.clear_calls()
                with self.assertRaises(RuntimeError) as caught:
                    probe.string_element_entry(method, probe.handle_of(w), b"bcd", 3)
                self.assertEqual(("Proxy error(System.ArgumentException): bad character size",),
                                 caught.exception.args)
                self.assertEqual([], self.kx.calls(GENERIC_LIST))
                self.assertEqual(["a"], list(w))
                self.kx.clear_calls()
                try:
                    probe.string_element_entry(method, probe.handle_of(w), b"bc", 1)
                except RuntimeError:
                    pass    # the body's own refusals (an item not found)
                self.assertEqual(1, len(self.kx.calls(GENERIC_LIST + "." + method + "(")))
                self.assertEqual(stored, list(w))
                del w


class GrowthLimits(Case):
    """A .NET collection counts its items in an int32: growth beyond it is
    refused with MemoryError before .NET is asked; long appends can be
    interrupted."""

    def test_repetition_beyond_int32(self):
        for name, w, support in self.mutable(["a", "b"]):
            with self.subTest(name):
                self.kx.clear_calls()
                with self.assertRaises(MemoryError):
                    w *= 2 ** 30
                self.assertEqual([], self.kx.calls(".SqInplaceRepeat"))
                w *= 2   # within the limit
                self.assertEqual(4, len(w))
                del w

    def test_extend_beyond_int32(self):
        class Announced:
            """An iterator that announces more than an int32 can count."""
            def __iter__(self):
                return self

            def __next__(self):
                return "x"

            def __length_hint__(self):
                return sys.maxsize

        class Sized:
            def __init__(self, n):
                self.n = n

            def __len__(self):
                return self.n

            def __getitem__(self, i):
                return "x"

        for name, w, support in self.mutable(["a", "b"]):
            for operand in (range(sys.maxsize), Announced(), Sized(2 ** 31 - 2)):
                with self.subTest(name, operand=type(operand).__name__):
                    self.kx.clear_calls()
                    with self.assertRaises(MemoryError):
                        w.extend(operand)
                    with self.assertRaises(MemoryError):
                        w += operand
                    self.assertEqual([], self.kx.calls(".Add"))
                    self.assertEqual(2, len(w))
            del w

    def test_ctrl_c_stops_an_endless_extend(self):
        # The C iterators run no Python code per item: only the list engine's
        # own signal checks can stop the loop. The alarm's handler is the one
        # Ctrl-C runs.
        previous = signal.signal(signal.SIGALRM, signal.default_int_handler)
        try:
            for name, w, support in self.mutable([]):
                for how in ("extend", "+="):
                    with self.subTest(name, how=how):
                        signal.setitimer(signal.ITIMER_REAL, 0.2)
                        try:
                            with self.assertRaises(KeyboardInterrupt):
                                if how == "extend":
                                    w.extend(map(str, itertools.count()))
                                else:
                                    w += itertools.repeat("x")
                        finally:
                            signal.setitimer(signal.ITIMER_REAL, 0)
                        self.assertGreater(len(w), 0)
                        w.clear()
                del w
        finally:
            signal.signal(signal.SIGALRM, previous)


class Shrinker:
    """An index whose __index__ empties the list first."""

    def __init__(self, target, value):
        self.target, self.value = target, value

    def __index__(self):
        del self.target[:]
        return self.value


class ShrinkingOperand:
    """A sequence whose __len__ empties the list first."""

    def __init__(self, target, items):
        self.target, self.items = target, items

    def __len__(self):
        if self.target is not None:
            del self.target[:]
            self.target = None
        return len(self.items)

    def __getitem__(self, i):
        return self.items[i]


class LengthAfterPythonCode(Case):
    """The unchecked item calls use indices from a length read after the
    last Python code ran: keys and operands are read first."""

    def test_subscripts_whose_index_shrinks_the_list(self):
        for name, w, support in self.mutable(list("12345")):
            with self.subTest(name):
                oracle = list("12345")
                self.assertEqual(oracle[Shrinker(oracle, 1):], w[Shrinker(w, 1):])
                self.assertEqual([], list(w))
                w.extend(list("12345"))
                with self.assertRaises(IndexError):
                    w[Shrinker(w, -1)]
                w.extend(list("12345"))
                with self.assertRaises(ValueError):   # the slice names no item any more
                    w[Shrinker(w, 0):3] = ["a", "b", "c"]
                self.assertEqual(0, len(w))
                del w

    def test_operands_that_shrink_the_list(self):
        for name, w, support in self.mutable(list("123")):
            with self.subTest(name):
                w.append("4")
                before = self.kx.live_handles()
                result = w + ShrinkingOperand(w, ["x"])
                self.assertEqual(["x"], result)
                self.assertEqual(0, len(w))
                w.extend(list("123"))
                with self.assertRaises(ValueError):
                    w[0:2] = ShrinkingOperand(w, ["p", "q"])
                self.assertEqual(before, self.kx.live_handles())
                del w

    def test_the_unchecked_calls_stay_within_the_length(self):
        for name, w, support in self.indexed(list("12345")):
            with self.subTest(name):
                self.kx.clear_calls()
                fixed = name in ("Array", "String[]")
                key = slice(0, 5) if fixed else slice(Shrinker(w, 0), 5)
                w[key]
                w[key] = list(w[key])
                for call in self.kx.calls("NoCh"):
                    arguments = call[call.index("(") + 1:call.index(")")]
                    index = int(arguments.split(",")[0])
                    self.assertLess(index, len(w), call)
                del w


class UnpairedSurrogates(HandleCase):
    """.NET strings may hold unpaired surrogates: they read back as
    surrogate code points, and the str read back reaches .NET unchanged."""

    def received(self):
        return self.kx.lib.kxs_last_echo().decode("utf-8", "surrogatepass")

    def test_element_id(self):
        doc = korvex.html.HTMLDocument()
        el = doc.create_element("div")
        for value in ("\ud800", "\udfff", "\udc00\ud800", "a\ud800b", "\U0001F600\udbff"):
            with self.subTest(value=ascii(value)):
                el.id = value
                self.assertEqual(value, el.id)
        # Two surrogate code points are the same code units as one astral
        # character: .NET holds a pair, which reads back as that character.
        el.id = "\ud83d\ude00"
        self.assertEqual("\U0001F600", el.id)
        el.id = el.id
        self.assertEqual("\U0001F600", el.id)
        del el, doc

    def test_round_trips_through_dotnet(self):
        for value in ("\ud800", "x\udc00", "\udbff\U0001F600", "\ud800" * 3):
            with self.subTest(value=ascii(value)):
                back = probe.echo("string", value)
                self.assertEqual(value, back)
                self.assertEqual("String size=%d length=%d '%s'"
                                 % (4 if max(value) > "\uffff" else 2, len(value), value),
                                 self.received())
                self.assertEqual(back, probe.echo("string", back))
                self.assertEqual(value, probe.echo("variant", value))


HEAP_TYPE = 1 << 9


def c_heap_objects(case):
    """Objects of heap types that C code made, each type given the host
    marker for the test alone: (what, the type's full name as its messages
    show it, the object), or (what, None, why this interpreter has none).
    The word where a wrapper keeps its handle holds a value of the test's
    choosing, or a pointer to the object's own attribute dictionary."""

    def forged_attribute(o):
        o.a = object()

    rows = [
        # (what, module, type, full name, the word where a handle would be)
        # _testcapi makes heap types of its own from 3.8 on (3.8's HeapGcCType
        # breaks the collector by itself); before that no C heap type of the
        # standard library has a deallocator of its own.
        ("a C type with a deallocator of its own", "_testcapi", "HeapCTypeSetattr",
         "_testcapi.HeapCTypeSetattr", lambda o: setattr(o, "pvalue", 0x41414141)),
        # From a type spec, without a deallocator of its own: it deallocates
        # as a class that Python code made does.
        ("a C type without a deallocator of its own", "_testmultiphase", "Example",
         "_testimportexec.Example", forged_attribute),
        # A static type before 3.9, which takes no new attributes.
        ("a type of the standard library", "_ast", "AST", "ast.AST", forged_attribute),
    ]
    found = []
    for what, module, name, full_name, fill in rows:
        try:
            cls = getattr(__import__(module), name)
        except (ImportError, AttributeError):
            cls = None
        if cls is None or not cls.__flags__ & HEAP_TYPE:
            found.append((what, None, "no heap type %s.%s here" % (module, name)))
            continue
        cls._korvex_clr_host = None
        case.addCleanup(delattr, cls, "_korvex_clr_host")
        o = cls()
        fill(o)
        found.append((what, full_name, o))
    return found


class ForgedHostMarkers(HandleCase):
    """A heap type whose own dictionary carries the host marker holds no
    handle, whichever module made it (a class statement, type(), a C
    extension's type spec): its objects are refused as any other object is,
    where the process once died passing on, as a handle, whatever its
    instances hold where a wrapper keeps one."""

    def forged(self):
        slotted = type("Slotted", (), {"_korvex_clr_host": None, "__slots__": ("a",)})()
        slotted.a = object()
        made_in_python = [type("Plain", (), {"_korvex_clr_host": None})(),
                          type("Valued", (), {"_korvex_clr_host": ...})(), slotted]
        return ([("a class made in Python", type(o).__name__, o) for o in made_in_python]
                + c_heap_objects(self))

    def test_refused_wherever_a_wrapper_is_taken(self):
        doc = korvex.html.HTMLDocument()
        context = context_2d()
        items = self.kx.to_python(self.kx.new_list("List", ["a"]))

        def fill(o):
            context.fill_style = o

        rows = [
            # (what takes it, call, the refusal: exception type and text, or the answer)
            ("a class argument", doc.append_child, (TypeError, "can't build Node value from '%s'")),
            ("one of many overloads", lambda o: converters.Converter.convert_html(o, "out.pdf"),
             (TypeError, "can't build HTMLDocument value from '%s'")),
            ("an interface argument", doc.render_to,
             (TypeError, "can't build IDevice value from '%s'")),
            ("an object argument", fill, (TypeError, "unknown variant type")),
            ("==", lambda o: doc == o, False),
            ("a cast", lambda o: str(korvex.html.HTMLElement._cast_to(o)),
             "<CastOpResult status=0 value=None>"),
            ("an enumeration's cast", lambda o: str(korvex.html.Sandbox._cast_to(o)),
             "<CastOpResult status=0 value=None>"),
            ("_is_assignable", korvex.html.HTMLElement._is_assignable, False),
            ("a list's extension", items.extend,
             (ValueError, "argument must be iterable or sequence")),
        ]
        for made, name, forged in self.forged():
            if name is None:
                with self.subTest(made):
                    self.skipTest(forged)
                continue
            for what, call, refusal in rows:
                with self.subTest(what, forged=name):
                    if isinstance(refusal, tuple):
                        kind, text = refusal
                        with self.assertRaises(kind) as caught:
                            call(forged)
                        text = text % name if "%s" in text else text
                        got = caught.exception.args[0]
                        self.assertEqual(text, got[0] if isinstance(got, list) else got)
                    else:
                        self.assertEqual(refusal, call(forged))
        self.assertEqual(["a"], list(items))
        del items


if __name__ == "__main__":
    unittest.main()
