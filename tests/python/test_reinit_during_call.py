"""A wrapper constructed again (a second __init__) while a call that uses
its handle is in progress: from a converter of the same call, from a
callback that .NET makes during the call, from another thread while the
call runs Python code, and while the handles that waited are released, as
another thread's call runs. The replaced handle stays valid until no call is
in progress, then it is released once; the call goes on with what it was
given. A constructor that fails without a new handle leaves the object as
it was."""

import io
import threading
import unittest

import korvex.html as html
from korvex.html import net
from korvex.html.dom.mutations import MutationObserverInit
from korvex.html.dom.xpath import XPathResultType
from korvex_testing import HandleCase, interop_class

MUTATION_INIT = interop_class("BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Mutations.",
                              MutationObserverInit, "B4E80199")


def doc_with_paragraphs(count):
    doc = html.HTMLDocument()
    for _ in range(count):
        doc.body.append_child(doc.create_element("p"))
    return doc


def reading_class(action, result=str):
    """A str subclass whose __class__, read by a converter, runs `action`."""

    class Sneaky(str):
        @property
        def __class__(self):
            action()
            return result

    return Sneaky


class ConstructedAgainInTheMiddle(HandleCase):
    """Each row re-initialises an object whose handle the call holds, from
    Python code that runs inside the call; while the call runs, the replaced
    handle is still live; after it, as many handles are live as before."""

    def construct_again(self, seen, obj, *args):
        """Re-initialises `obj`, recording how many more handles are live
        after it: one, while the replaced handle waits beside the new one."""
        before = self.kx.live_handles()
        obj.__init__(*args)
        seen.append(self.kx.live_handles() - before)

    def test_rows(self):
        for row in (self.self_of_the_call, self.an_argument, self.a_slice_item,
                    self.the_object_of_a_callback, self.an_index_bound):
            with self.subTest(row.__name__):
                before = self.kx.live_handles()
                seen = []
                row(seen)
                self.assertTrue(seen, "the row's Python code did not run inside the call")
                # Every replaced handle waited for the end of the call...
                self.assertEqual([1] * len(seen), seen)
                # ... and was released then.
                self.assertEqual(before, self.kx.live_handles())

    def self_of_the_call(self, seen):
        opts = MutationObserverInit()
        opts.add("old", 1)

        def again():
            self.construct_again(seen, opts)

        opts.add("k", reading_class(again)("v"))
        # .NET was called on the object as constructed last.
        self.assertEqual((True, False, 1),
                         (opts.contains_key("k"), opts.contains_key("old"), opts.count))
        del opts

    def an_argument(self, seen):
        a, b = html.HTMLDocument(), doc_with_paragraphs(3)

        def again():
            self.construct_again(seen, b)

        result = a.evaluate("count(//p)", b, None, XPathResultType.ANY, reading_class(again)("x"))
        # The context node is the document as it was converted.
        self.assertEqual(3.0, result.number_value)
        self.assertEqual(0, b.get_elements_by_tag_name("p").length)
        del a, b, result

    def a_slice_item(self, seen):
        items = self.kx.to_python(self.kx.new_list("List", [1, 2]))
        doc = doc_with_paragraphs(2)

        def again():
            self.construct_again(seen, doc)

        items[0:2] = [doc, reading_class(again)("y")]
        # The list holds the document as it was converted, and the text.
        written = items[0]
        self.assertEqual(2, written.get_elements_by_tag_name("p").length)
        self.assertEqual(0, doc.get_elements_by_tag_name("p").length)
        self.assertEqual("y", items[1])
        del items, doc, written

    def an_index_bound(self, seen):
        doc = doc_with_paragraphs(1)
        items = self.kx.to_python(self.kx.new_list("List", [doc]))

        class Bound:
            def __index__(bound):
                self.construct_again(seen, doc)
                return 0

        # The value converted before its bounds: the list's first item is
        # the document as it was converted.
        self.assertEqual(0, items.index(doc, Bound()))
        del items, doc

    def the_object_of_a_callback(self, seen):
        def first_read(buffer):
            self.construct_again(seen, content, io.BytesIO(b"other"))
            return fill(buffer, b"stream body")

        content = net.StreamContent(FirstRead(first_read))
        # The read goes on over the stream of the content it started on.
        self.assertEqual("stream body", content.read_as_string())
        self.assertEqual("other", content.read_as_string())
        del content


class ConstructedAgainFromAnotherThread(HandleCase):
    """Another thread re-initialises an object while this thread's call is
    inside a callback: the replaced handle waits for the call to end."""

    def run_beside(self, content, body, other):
        """Reads `content`, whose stream `body` waits in its first read until
        `other` ran in another thread; what the read gave."""
        inside, done = threading.Event(), threading.Event()

        def other_thread():
            self.assertTrue(inside.wait(30))
            other()
            done.set()

        def first_read(buffer):
            inside.set()
            self.assertTrue(done.wait(30))
            return fill(buffer, body)

        content.__init__(FirstRead(first_read))
        thread = threading.Thread(target=other_thread)
        thread.start()
        try:
            return content.read_as_string()
        finally:
            thread.join()

    def test_the_object_of_the_call(self):
        before = self.kx.live_handles()
        content = net.StreamContent(io.BytesIO())
        seen = []

        def again():
            content.__init__(io.BytesIO(b"other"))
            seen.append(self.kx.live_handles())

        self.assertEqual("body", self.run_beside(content, b"body", again))
        # While the call ran, both the old and the new content were live.
        self.assertEqual([before + 2], seen)
        self.assertEqual("other", content.read_as_string())
        del content
        self.assertEqual(before, self.kx.live_handles())

    def test_an_object_no_call_uses(self):
        # The replaced handle waits for every call in progress, whichever
        # thread made it and whatever it uses; with none, it goes at once.
        opts = MutationObserverInit()
        content = net.StreamContent(io.BytesIO())
        counts = []

        def again():
            before = self.kx.live_handles()
            opts.__init__()
            counts.append(self.kx.live_handles() - before)

        live = self.kx.live_handles()
        self.assertEqual("", self.run_beside(content, b"", again))
        self.assertEqual([1], counts)   # the new handle beside the old one
        self.assertEqual(live, self.kx.live_handles())
        before = self.kx.live_handles()
        opts.__init__()                 # no call in progress
        self.assertEqual(before, self.kx.live_handles())
        del content, opts


class ARoundLeavesTheRestToAnotherThreadsCall(HandleCase):
    """A release that runs at the end of the calls lets go of a stream whose
    __del__ starts a call in another thread and waits until that call is
    inside its read callback; then it re-initialises the object that call is
    made on. The replaced handle waits for that call: the release's round
    ends without it, and the other call's own end lets it go. Events order
    every step; a wait that times out fails the row."""

    WAIT = 30

    def test_the_other_call_keeps_the_replaced_handle(self):
        start, inside, finish = threading.Event(), threading.Event(), threading.Event()
        failures, seen, read = [], [], []
        target = net.StreamContent(io.BytesIO())

        def waited(event, what):
            if not event.wait(self.WAIT):
                failures.append("timed out waiting for " + what)
                finish.set()  # lets the other thread's call end
                return False
            return True

        def other_read(buffer):
            inside.set()
            waited(finish, "the end of the release's round")
            return fill(buffer, b"old body")

        target.__init__(FirstRead(other_read))

        def other_thread():
            if waited(start, "the stream's __del__"):
                read.append(target.read_as_string())

        kx = self.kx

        class Released(io.RawIOBase):
            def readable(self):
                return True

            def __del__(self):
                start.set()
                if waited(inside, "the other thread's read callback"):
                    before = kx.live_handles()
                    target.__init__(io.BytesIO(b"new body"))
                    seen.append(kx.live_handles() - before)

        released = net.StreamContent(Released())

        def replace_released(buffer):
            released.__init__(io.BytesIO())  # its old handle waits for this call
            return 0

        thread = threading.Thread(target=other_thread)
        thread.start()
        try:
            # The call ends, and the round that releases the replaced
            # content runs the stream's __del__.
            self.assertEqual("", net.StreamContent(FirstRead(replace_released)).read_as_string())
            self.assertEqual([], failures)
            self.assertEqual([1], seen)  # the new handle beside the old one
            during = self.kx.live_handles()
        finally:
            finish.set()
            thread.join(self.WAIT)
        self.assertFalse(thread.is_alive())
        self.assertEqual([], failures)
        self.assertEqual(["old body"], read)  # over the stream it started on
        # The other call held the replaced handle until it ended.
        self.assertEqual(1, during - self.kx.live_handles())
        self.assertEqual("new body", target.read_as_string())
        del target, released


class ALongChainOfReleases(HandleCase):
    """The release of a waiting handle lets go of a stream whose __del__
    re-initialises the next content, and so on down a long chain: each
    release is one round of a loop at the end of the calls, not a release
    nested in the one before, so the chain runs in a thread with a small
    stack. An error the call ended with is the one its caller sees."""

    LENGTH = 10000          # links: far beyond what 256 KiB holds nested
    STACK = 256 * 1024

    def run_chain(self, start):
        """Builds the chain and runs `start(contents)` in a thread with a
        small stack; what `start` returned or raised, and how many streams
        were let go of."""
        contents, outcome, let_go = [], [], []
        length = self.LENGTH

        class Link(io.RawIOBase):
            def __init__(self, i):
                super().__init__()
                self.i = i

            def readable(self):
                return True

            def __del__(self):
                let_go.append(self.i)
                if self.i + 1 < length:
                    contents[self.i + 1].__init__(io.BytesIO())

        def chain():
            contents.extend(net.StreamContent(Link(i)) for i in range(length))
            try:
                outcome.append(start(contents))
            except BaseException as error:  # noqa: B902 -- reported to the test
                outcome.append(error)
            finally:
                del contents[:]

        saved = threading.stack_size(self.STACK)
        try:
            thread = threading.Thread(target=chain)
            thread.start()
            thread.join()
        finally:
            threading.stack_size(saved)
        return outcome, let_go

    def test_a_second_init_starts_the_chain(self):
        def start(contents):
            contents[0].__init__(io.BytesIO(b"fresh"))
            return contents[0].read_as_string()

        outcome, let_go = self.run_chain(start)
        self.assertEqual(["fresh"], outcome)
        self.assertEqual(list(range(self.LENGTH)), let_go)

    def test_a_call_that_fails_starts_the_chain(self):
        def start(contents):
            def read_and_fail(buffer):
                contents[0].__init__(io.BytesIO())
                raise ValueError("this stream reads nothing")

            return net.StreamContent(FirstRead(read_and_fail)).read_as_string()

        outcome, let_go = self.run_chain(start)
        # The stream's error, as .NET raised it back: the releases after it
        # neither replaced nor cleared it.
        self.assertEqual(1, len(outcome))
        self.assertIsInstance(outcome[0], RuntimeError)
        self.assertIn("ValueError: this stream reads nothing", str(outcome[0]))
        self.assertEqual(list(range(self.LENGTH)), let_go)


def fill(buffer, data):
    """Writes `data` at the start of a read's buffer; its length."""
    with memoryview(buffer) as view:
        view[:len(data)] = data
    return len(data)


class FirstRead(io.RawIOBase):
    """A stream whose first read is `first_read(buffer)`, then empty."""

    def __init__(self, first_read):
        super().__init__()
        self.first_read = first_read

    def readable(self):
        return True

    def readinto(self, buffer):
        read, self.first_read = self.first_read, None
        return 0 if read is None else read(buffer)


class FailedConstructor(HandleCase):

    def test_keeps_the_object_as_it_was(self):
        opts = MutationObserverInit()
        opts.add("kept", 1)
        live = self.kx.live_handles()
        self.kx.raise_on(MUTATION_INIT, "ctor_000_MutationObserverInit",
                         "System.InvalidOperationException", "no options today")
        with self.assertRaises(Exception) as caught:
            opts.__init__()
        self.assertIn("no options today", str(caught.exception))
        self.kx.reset()
        self.assertEqual(live, self.kx.live_handles())
        self.assertTrue(opts.contains_key("kept"))
        self.assertEqual(1, opts.count)
        del opts


if __name__ == "__main__":
    unittest.main()
