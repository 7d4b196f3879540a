"""Failed allocations inside public calls: each allocation a call makes is
failed in turn (one at a time, through _testcapi's failing allocators), and
the call must give its normal outcome or raise MemoryError itself. Nothing
else is raised, no exception is left pending, nothing is written as
unraisable, and no handle or Python object is left held by .NET.

Whether the failure fell inside the call is told by allocating right after
it, still armed: a failure still ahead falls there, and the call made fewer
allocations than k. A failure the call answers with its normal error has
lost the MemoryError; a success is allowed (a path may fall back to another
way). Where CPython itself answers a failed allocation with an error of its
own, or loses the MemoryError on its own, ALLOWED names it, per row and
version."""

import functools
import gc
import os
import sys
import tempfile
import time
import unittest

import _korvex_runtime_probe as probe
import korvex.html as html
import korvex.html.dom.css as css
import korvex.html.net as net
import korvex.html.saving as saving
from korvex.html.converters import Converter
from korvex.html.toolkit.markdown.syntax.parser import MarkdownParser
from korvex_testing import context_2d, error_left_pending, standin, unraisable_reports

try:
    import _testcapi
except ImportError:
    _testcapi = None

G = html._quibex._generic

# A call still failing allocations past this many is not swept whole.
CAP = 150


class Fresh:
    """A row's setup result when each attempt needs a call of its own:
    make() gives it, unfaulted."""

    def __init__(self, make):
        self.make = make


def document():
    return html.HTMLDocument()


def element(kind, tag):
    return kind._cast_to(document().create_element(tag)).value


def with_attribute():
    e = document().create_element("p")
    e.set_attribute("class", "lead")
    return functools.partial(e.get_attribute, "class")


def appending():
    doc = document()
    parent = doc.create_element("div")

    def make():
        child = doc.create_element("i")
        return lambda: parent.append_child(child)
    return Fresh(make)


def child_nodes():
    doc = document()
    parent = doc.create_element("p")
    for tag in ("b", "i", "em"):
        parent.append_child(doc.create_element(tag))
    return lambda: list(parent.child_nodes)


def search_params():
    url = html.Url("https://example.com/a?b=1&c=2&b=3")
    return lambda: [list(pair) for pair in url.search_params]


def value_list():
    style = element(html.HTMLElement, "p").style
    style.css_text = "p0: 1px; p1: 2em"
    values = [style.get_property_css_value(name) for name in ("p0", "p1")]
    return functools.partial(css.CSSValueList, values)


def folder():
    made = tempfile.TemporaryDirectory()
    Sweep.folders.append(made)
    return made.name


def markdown_to_file():
    where = folder()
    source = os.path.join(where, "source.md")
    with open(source, "w") as f:
        f.write("# Title\n\nSome *text*.\n")
    return functools.partial(Converter.convert_markdown, source, os.path.join(where, "out.html"))


def saved(*form):
    path = os.path.join(folder(), "out.md" if form else "out.html")
    return functools.partial(document().save, path, *form)


def cast():
    e = document().create_element("canvas")
    return functools.partial(html.HTMLCanvasElement._cast_to, e)


def fill_style(value):
    # No Python frame of its own: from 3.11, a raising frame whose caller's
    # frame object cannot be made loses its exception (SystemError).
    return lambda: functools.partial(setattr, context_2d(), "fill_style", value)


def line_dash_set():
    return functools.partial(context_2d().set_line_dash, [1.0, 2.0])


def line_dash_get():
    ctx = context_2d()
    ctx.set_line_dash([1.0, 2.0])
    return lambda: list(ctx.get_line_dash())


def string_collection(more=1):
    icol = probe.wrap(standin().gn_new("CBE911FC", "list", ["c", "a", "b"]), G._IColWrapper_CBE911FC)
    return lambda: icol + ["x"] * more


def list_sort(**keywords):
    kx = standin()
    wrapper = kx.to_python(kx.new_list("List", [5, 2, 8]))
    return functools.partial(wrapper.sort, **keywords)


# More keyword arguments than a call binds without an allocation of its own.
MANY_KEYWORDS = {"k%02d" % i: i for i in range(20)}


def object_list(*items):
    kx = standin()
    return kx.to_python(kx.new_list("List", list(items)))


def repeated(x):
    return lambda: x * 2


def string_copy():
    icol = probe.wrap(standin().gn_new("CBE911FC", "list", ["c", "a", "b"]), G._IColWrapper_CBE911FC)
    return icol.copy


def sliced():
    x = object_list(1, "a", 2.5, None)
    return lambda: x[::2]


def slice_assigned(value):
    target = object_list(1, 2, 3)

    def assign():
        target[0:2] = value
    return assign


# name, setup: made once unfaulted, it returns the call to sweep (or a Fresh)
ROWS = [
    ("create_element", lambda: functools.partial(document().create_element, "p")),
    ("set_attribute", lambda: functools.partial(document().create_element("p").set_attribute,
                                                "class", "lead")),
    ("get_attribute", with_attribute),
    ("append_child", appending),
    ("child_nodes", child_nodes),
    ("Url", lambda: functools.partial(html.Url, "https://example.com/a?b=1&c=2")),
    ("Url refused by .NET", lambda: functools.partial(html.Url, "no scheme here")),
    ("search_params", search_params),
    ("CSSValueList", value_list),
    ("Markdown parse", lambda: functools.partial(MarkdownParser().parse, "# a\n\ntext *b*\n")),
    ("convert_markdown to a file", markdown_to_file),
    ("save", saved),
    ("save as Markdown", lambda: saved(saving.HTMLSaveFormat.MARKDOWN)),
    ("_cast_to", cast),
    ("fill_style = str", fill_style("red")),
    ("fill_style = object()", fill_style(object())),
    ("fill_style = 2 ** 64", fill_style(2 ** 64)),
    ("set_line_dash", line_dash_set),
    ("get_line_dash", line_dash_get),
    ("ByteArrayContent", lambda: functools.partial(net.ByteArrayContent, b"abc")),
    ("ICollection<String> + list", string_collection),
    # More items than the concatenation gathers without an allocation of its own.
    ("ICollection<String> + a longer list", lambda: string_collection(40)),
    # Keyword arguments: bound, then placed; sort's parse gets a dictionary
    # made of them.
    ("HTMLDocument by keywords",
     lambda: functools.partial(html.HTMLDocument, content="<p>x</p>", base_uri="http://a/")),
    ("Markdown parse by keyword",
     lambda: functools.partial(MarkdownParser().parse, content="# a\n\ntext *b*\n")),
    ("sort by keyword", lambda: list_sort(reverse=True)),
    ("sort by an unknown keyword", lambda: list_sort(reverse=True, other=1)),
    ("sort by many keywords", lambda: list_sort(reverse=True, **MANY_KEYWORDS)),
    ("IList * 2", lambda: repeated(object_list(1, "a", 2.5))),
    ("ICollection * 2", lambda: repeated(probe.wrap(standin().new_list("Collection", [1, "a"]),
                                                    html._quibex._interop._IColWrapper))),
    ("ICollection<String>.copy", string_copy),
    ("IList slice", sliced),
    ("IList slice assignment", lambda: slice_assigned(["p", 2.5])),
    ("IList slice assignment, sized value", lambda: slice_assigned(range(1000, 1002))),
]

# The normal error of a row, where CPython itself loses the MemoryError.
NORMAL = "its normal error"


def _bare_when_text_fails():
    """Whether PyErr_Format and PyErr_SetString raise the bare type when the
    text cannot be made, as up to 3.10 and in early 3.11 releases (Debian's
    3.11.2 among them) they do: found by failing each allocation of a call
    of each in turn."""
    if not hasattr(_testcapi, "set_nomemory"):
        return False
    import ctypes
    text = b"a text that its own allocation holds" * 4
    calls = [("PyErr_Format", [ctypes.py_object, ctypes.c_char_p, ctypes.c_char_p],
              (RuntimeError, b"%s", text)),
             ("PyErr_SetString", [ctypes.py_object, ctypes.c_char_p], (RuntimeError, text))]
    for name, argtypes, args in calls:
        raise_it = getattr(ctypes.pythonapi, name)
        raise_it.argtypes, raise_it.restype = argtypes, ctypes.py_object
        for k in range(CAP):
            _testcapi.set_nomemory(k, k + 1)
            try:
                try:
                    raise_it(*args)
                finally:
                    _testcapi.remove_mem_hooks()
            except RuntimeError as e:
                if not e.args:
                    return True
                break  # raised with its text: no allocation left to fail
            except (MemoryError, ctypes.ArgumentError):
                pass  # the failure fell on the text, or before the call
    return False


BARE_WHEN_TEXT_FAILS = _bare_when_text_fails()

# Errors CPython itself raises for a failed allocation, which the module
# rightly passes on: (rows or None for all, where: Python versions (low,
# high), or whether this interpreter does so, or None for all; the chain
# [(type, text), ...] from the raised one down, or NORMAL; reason).
ALLOWED = [
    # Where PyErr_SetString and PyErr_Format raise the bare type when its
    # text cannot be made: the converter's refusal then has no text, nor has
    # .NET's error, nor the refusal .NET takes as text.
    (("fill_style = object()",), BARE_WHEN_TEXT_FAILS, [(TypeError, "")],
     "the refusal's text failed"),
    (("Url refused by .NET", "fill_style = 2 ** 64"), BARE_WHEN_TEXT_FAILS, [(RuntimeError, "")],
     ".NET's error's text failed"),
    (("fill_style = 2 ** 64",), BARE_WHEN_TEXT_FAILS,
     [(RuntimeError, "Proxy error(System.Exception): TypeError\n")],
     "the refusal's text failed before .NET took it"),
    # The same bare OverflowError of PyLong_AsLong is an overflow to the
    # converter, and a bare AttributeError in the traceback module's
    # getattr(..., default) is a missing attribute; in 3.11 a module's
    # attribute look-up clears the MemoryError (_PyModuleSpec_IsInitializing).
    (("fill_style = 2 ** 64",), ((3, 6), (3, 11)), NORMAL,
     "CPython lost the MemoryError"),
    # The interpreter's parse looked keywords up with PyDict_GetItemString,
    # which takes a failed allocation for a missing key.
    (("sort by an unknown keyword", "sort by many keywords"), ((3, 6), (3, 11)), NORMAL,
     "the parse's look-up lost the MemoryError"),
    (("sort by an unknown keyword", "sort by many keywords"), BARE_WHEN_TEXT_FAILS, [(TypeError, "")],
     "the parse's text failed"),
    # 3.13's parse, as it words an unexpected keyword, takes a failed
    # allocation for a name that is not one of the function's.
    (("sort by an unknown keyword",), ((3, 13), (3, 13)), NORMAL,
     "the parse's wording lost the MemoryError"),
]


def chain(e):
    """[(link, type, text)] of e and what it was raised from or during."""
    out, link, seen = [], "raised", set()
    while e is not None and id(e) not in seen:
        seen.add(id(e))
        out.append((link, type(e), str(e)))
        if e.__cause__ is not None:
            link, e = "from", e.__cause__
        else:
            link, e = "during", e.__context__
    return out


def shown(links):
    return " ".join("%s %s(%r)" % (link, kind.__name__, text) for link, kind, text in links)


def allowed(row, links):
    """The reason ALLOWED gives for the chain (or NORMAL) in the row, or None."""
    found = links if links is NORMAL else [(kind, text) for _, kind, text in links]
    for rows, where, pattern, reason in ALLOWED:
        if rows is not None and row not in rows:
            continue
        if where is False or (isinstance(where, tuple)
                              and not where[0] <= sys.version_info[:2] <= where[1]):
            continue
        if found == pattern:
            return reason
    return None


class Attempt:
    """One run of a call with the allocation numbered k failing (None: no
    failure): what came back, and whether the failure fired inside."""

    def __init__(self, call, k):
        self.result = self.caught = None
        self.fired = k is not None
        with unraisable_reports() as self.reports:
            if k is None:
                try:
                    self.result = call()
                except BaseException as e:
                    self.caught = e
            else:
                self.armed(call, k)
        self.pending = error_left_pending()
        self.links = chain(self.caught)
        if self.caught is not None:
            # Its traceback holds this frame, which holds it.
            self.caught.__traceback__ = None

    def armed(self, call, k):
        _testcapi.set_nomemory(k, k + 1)
        try:
            try:
                self.result = call()
            except BaseException as e:
                self.caught = e
            # Still ahead, the failure falls on these.
            try:
                bytearray(64)
                bytearray(64)
                object()
            except MemoryError:
                self.fired = False
        finally:
            _testcapi.remove_mem_hooks()

    @property
    def outcome(self):
        """None for a return, else (type, text) of what was raised."""
        return None if self.caught is None else (type(self.caught), str(self.caught))


@unittest.skipUnless(hasattr(_testcapi, "set_nomemory"), "no failing allocators in _testcapi")
class Sweep(unittest.TestCase):

    folders = []
    figures = {}
    seconds = 0.0

    @classmethod
    def tearDownClass(cls):
        for made in cls.folders:
            made.cleanup()
        if os.environ.get("KORVEX_SWEEP_FIGURES"):
            swept = sum(cls.figures.values())
            sys.stderr.write("\nallocation sweep: %d calls, %d allocations failed in turn, "
                             "%.2f s\n" % (len(cls.figures), swept, cls.seconds))
            for name, count in cls.figures.items():
                sys.stderr.write("  %-28s %d\n" % (name, count))

    def setUp(self):
        self.kx = standin()
        self.kx.reset()

    def held(self):
        return self.kx.live_handles(), self.kx.py_refs_held()

    def test_each_failed_allocation_gives_the_normal_outcome_or_memory_error(self):
        started = time.perf_counter()
        for name, setup in ROWS:
            with self.subTest(name):
                self.sweep(name, setup)
        type(self).seconds = time.perf_counter() - started

    def sweep(self, name, setup):
        prepared = setup()
        make = prepared.make if isinstance(prepared, Fresh) else (lambda: prepared)
        # Unfaulted first, to import lazily, fill caches and specialise.
        for _ in range(3):
            normal = Attempt(make(), None)
        self.assertEqual(([], False), (normal.reports, normal.pending),
                         "%s: unfaulted, %s" % (name, shown(normal.links)))
        if normal.caught is not None:
            self.assertNotIsInstance(normal.caught, MemoryError)
        del normal.result
        gc.collect()
        before = self.held()
        problems = []
        enabled = gc.isenabled()
        gc.disable()
        try:
            for k in range(CAP):
                got = Attempt(make(), k)
                problems += self.judged(name, k, normal, got)
                del got.result
                if self.held() != before:
                    gc.collect()
                    if self.held() != before:
                        problems.append("k=%d: handles and Python objects held by .NET %s, "
                                        "not %s" % (k, self.held(), before))
                        before = self.held()
                if not got.fired:
                    break
            else:
                problems.append("the call made more than %d allocations: raise CAP" % CAP)
        finally:
            if enabled:
                gc.enable()
        self.figures[name] = k
        if problems:
            self.fail("\n".join(["%s (unfaulted, it %s):" % (name, shown(normal.links) or "returns")]
                                + problems))

    @staticmethod
    def judged(name, k, normal, got):
        """What is wrong with the attempt at k, as lines naming k."""
        problems = []
        what = shown(got.links) or "returns"
        if got.reports:
            problems.append("k=%d: written as unraisable: %s (then %s)" % (k, got.reports, what))
        if got.pending:
            problems.append("k=%d: left pending: %s (then %s)" % (k, got.pending, what))
        if not got.fired:
            if got.outcome != normal.outcome:
                problems.append("k=%d: with no failure left, %s" % (k, what))
        elif type(got.caught) is MemoryError:
            pass
        elif got.outcome == normal.outcome:
            if got.caught is not None and allowed(name, NORMAL) is None:
                problems.append("k=%d: the failure fired and the call gave its normal error: %s"
                                % (k, what))
        elif allowed(name, got.links) is None:
            problems.append("k=%d: %s" % (k, what))
        return problems


if __name__ == "__main__":
    unittest.main()
