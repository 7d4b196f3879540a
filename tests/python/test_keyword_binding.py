"""Keyword arguments that Python code of the call empties or rewrites.

A call that takes keywords as a dictionary (a constructor, a method where
the build binds methods from a dictionary, a list's sort) gets either the
caller's own dictionary (f(**d) before 3.9) or one the interpreter made;
both are tracked by the collector, so Python code that runs during the call
(a converter reads __class__, sort reads the truth of `reverse`, a name of a
str subclass is hashed or compared) finds them through gc.get_referrers and
can clear them, or clear them and give them other keys. The call must go on
with the keywords as they were given: each row makes the call twice, once
with a value that does this (holding the only reference to it, or with the
value also held elsewhere), once with a plain value of the same class, and
the two must take the same overload (the same calls in the call log), give
the same result, or fail with the same TypeError, message for message. No
row may read freed memory (the sanitizer build runs this file too), leave an
exception pending or leave a handle behind."""

import gc
import unittest

import _korvex_gentest as g
import _korvex_runtime_probe as probe
import korvex.html
import korvex.html.net as net
from korvex.html.toolkit.markdown.syntax import MarkdownSyntaxTree
from korvex_testing import HandleCase, Source, error_left_pending, standin

G = korvex.html._quibex._generic

# What Python code of the call does to every dictionary that holds the
# hostile value or name.
CLEARED, REKEYED = "cleared", "rekeyed"


def spoil(d, mode, names):
    d.clear()
    if mode == REKEYED:
        d["zzz"] = 1
        for name in names:
            d[name] = 5


def dictionaries_holding(target):
    """Every dictionary the collector finds that holds `target`, as a value
    or as a key (by identity: nothing of target's own runs)."""
    found = []
    for r in gc.get_referrers(target):
        if type(r) is dict and any(k is target or v is target for k, v in r.items()):
            found.append(r)
    return found


class Spoiler:
    """Set for one call: what it does to the dictionaries, and the names the
    rekeyed ones get; armed just as the call is made. Each dictionary is
    spoiled once, by the first hostile read that finds it."""
    mode = None
    pending = None
    names = ()
    spoiled = []

    @classmethod
    def prepare(cls, mode, names):
        cls.pending, cls.names = mode, tuple(names)

    @classmethod
    def arm(cls):
        cls.mode, cls.pending = cls.pending, None

    @classmethod
    def disarm(cls):
        cls.mode = cls.pending = None
        del cls.spoiled[:]

    @classmethod
    def strike(cls, target):
        if cls.mode is None:
            return
        mode, cls.mode = cls.mode, None  # nothing strikes while it spoils
        for d in dictionaries_holding(target):
            if not any(d is s for s in cls.spoiled):
                cls.spoiled.append(d)
                spoil(d, mode, cls.names)
        cls.mode = mode


def hostile(base, hook):
    """A subclass of `base` whose `hook` (__class__, read by the converters'
    type tests, or __bool__, read for sort's `reverse`) spoils the
    dictionaries that hold the instance."""
    if hook == "__class__":
        def read_class(self):
            Spoiler.strike(self)
            return base
        members = {"__class__": property(read_class)}
    else:
        def truth(self):
            Spoiler.strike(self)
            return base.__bool__(self)
        members = {"__bool__": truth}
    # Of the same name as the plain class, as the messages give it.
    return type(base.__name__, (base,), members)


class Name(str):
    """A keyword name whose own hash and comparison, once armed, spoil the
    dictionaries that hold it."""

    def __hash__(self):
        Spoiler.strike(self)
        return str.__hash__(self)

    def __eq__(self, other):
        Spoiler.strike(self)
        return str.__eq__(self, other)


class Truthy:
    def __bool__(self):
        return True


def outcome(fn):
    """What fn() gives, or ("error", type, args)."""
    try:
        return ("ok", fn())
    except Exception as e:
        return ("error", type(e), e.args)


def document_text(doc):
    return (type(doc).__name__, doc.document_element.outer_html if doc.document_element else None)


def armed(kw):
    """The keywords of the call, with the spoiler armed: the names are
    hashed or compared before this by the calls that carry them here."""
    Spoiler.arm()
    return kw


def document(kw):
    return document_text(korvex.html.HTMLDocument(**armed(kw)))


def save(kw):
    return MarkdownSyntaxTree().save(**armed(kw))


def either(kw):
    return g.Bags.either(**armed(kw))


def interop_list():
    return standin().to_python(standin().new_list("List", [5, 2, 8]))


def generic_list():
    return probe.wrap(standin().gn_new("CBE911FC", "list", ["c", "a", "b"]), G._ListWrapper_CBE911FC)


def generated_list():
    c = net.MessageHandlerCollection()
    return c


def sorted_by(make):
    """sort(**kw) on a new list of the kind: what the list holds after it."""
    def call(kw):
        x = make()
        x.sort(**armed(kw))
        return list(x) if not isinstance(x, net.MessageHandlerCollection) else len(x)
    return call


# name, the call given the keywords, the keywords with the argument in it
# (made by the argument's factory), the class of the plain argument, the
# hook the hostile one spoils from.
CASES = [
    ("HTMLDocument refused by every overload",
     document,
     lambda v: {"content": v, "base_uri": "http://example.com/"}, object, "__class__"),
    ("HTMLDocument from a converting stream",
     document,
     lambda v: {"content": v, "base_uri": "http://example.com/"}, Source, "__class__"),
    # No overload takes these two names: the interpreter's parse words each.
    ("HTMLDocument short of every overload",
     document,
     lambda v: {"content": v}, object, "__class__"),
    ("MarkdownSyntaxTree.save to a refused stream",
     save,
     lambda v: {"stream": v}, object, "__class__"),
    ("Bags.either refusing the stream",
     either,
     lambda v: {"source": v, "count": 5}, object, "__class__"),
    ("Bags.either with a stream",
     either,
     lambda v: {"source": v, "count": 5}, Source, "__class__"),
    ("sort, _interop list", sorted_by(interop_list), lambda v: {"reverse": v}, Truthy, "__bool__"),
    ("sort, generic list", sorted_by(generic_list), lambda v: {"reverse": v}, Truthy, "__bool__"),
    ("sort, generated list", sorted_by(generated_list), lambda v: {"reverse": v}, Truthy, "__bool__"),
    # The unknown keyword is refused after `reverse` converted.
    ("sort with an unknown keyword, _interop list", sorted_by(interop_list),
     lambda v: {"reverse": v, "other": 1}, Truthy, "__bool__"),
    ("sort with an unknown keyword, generic list", sorted_by(generic_list),
     lambda v: {"reverse": v, "other": 1}, Truthy, "__bool__"),
    ("sort with an unknown keyword, generated list", sorted_by(generated_list),
     lambda v: {"reverse": v, "other": 1}, Truthy, "__bool__"),
]


class KeywordsSpoiledDuringTheCall(HandleCase):

    def run_once(self, call, keywords, mode):
        """The outcome and the call log of call(**keywords), with the
        dictionaries spoiled (mode) or not (None)."""
        self.kx.clear_calls()
        Spoiler.prepare(mode, [k for k in keywords if k != "zzz"])
        try:
            got = outcome(lambda: call(keywords))
        finally:
            Spoiler.disarm()
        self.assertFalse(error_left_pending())
        return got, self.kx.calls()

    def compare(self, call, spoiled, plain, mode):
        self.run_once(call, plain(), None)  # what .NET is asked once per process
        expected = self.run_once(call, plain(), None)
        got = self.run_once(call, spoiled(), mode)
        self.assertEqual(expected, got)

    def test_a_spoiled_argument_changes_nothing(self):
        for name, call, keywords, base, hook in CASES:
            Hostile = hostile(base, hook)
            for mode in (CLEARED, REKEYED):
                for held in (False, True):
                    with self.subTest(name, mode=mode, held=held):
                        live = self.kx.live_handles()
                        kept = []

                        def spoiled():
                            v = Hostile()
                            if held:
                                kept.append(v)
                            return keywords(v)
                        self.compare(call, spoiled, lambda: keywords(base()), mode)
                        del kept[:]
                        gc.collect()
                        self.assertEqual(live, self.kx.live_handles())

    def test_names_whose_own_hash_spoils_the_dictionaries(self):
        # The names are hashed and compared as the interpreter's parse gets
        # its dictionary, and as it looks names up in it.
        rows = [
            ("HTMLDocument refused", document,
             {"content": object, "base_uri": "http://example.com/"}),
            ("HTMLDocument from a stream", document,
             {"content": Source, "base_uri": "http://example.com/"}),
            ("save", save, {"stream": object}),
            ("sort", sorted_by(interop_list), {"reverse": Truthy}),
            ("sort with an unknown keyword", sorted_by(generic_list), {"reverse": Truthy, "other": int}),
        ]
        for name, call, given in rows:
            for mode in (CLEARED, REKEYED):
                with self.subTest(name, mode=mode):
                    def plain():
                        return {k: v() if isinstance(v, type) else v for k, v in given.items()}

                    def spoiled():
                        # Made unarmed: the interpreter hashes the names as it
                        # builds the dictionary, before the call.
                        return {Name(k): v() if isinstance(v, type) else v for k, v in given.items()}
                    self.compare(call, spoiled, plain, mode)

    def test_more_keywords_than_the_binding_holds_inline(self):
        # 16 pairs are held without an allocation of their own.
        for count in (15, 16, 17, 40):
            extra = ["k%02d" % i for i in range(count - 2)]
            rows = [
                ("HTMLDocument", document,
                 lambda v: dict({"content": v, "base_uri": "http://example.com/"},
                                **{k: i for i, k in enumerate(extra)}), object),
                ("sort", sorted_by(interop_list),
                 lambda v: dict({"reverse": v, "key": None}, **{k: i for i, k in enumerate(extra)}),
                 Truthy),
            ]
            for name, call, keywords, base in rows:
                for mode in (CLEARED, REKEYED):
                    with self.subTest(name, count=count, mode=mode):
                        # The extra names spoil as they are hashed for the parse.
                        def spoiled():
                            d = keywords(base())
                            return {Name(k): v for k, v in d.items()}
                        self.compare(call, spoiled, lambda: keywords(base()), mode)


if __name__ == "__main__":
    unittest.main()
