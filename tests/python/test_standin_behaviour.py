"""The stand-in's behaviour of a type by name, on the test module's Tally
(its library: standin/assembly/support_behaviour.cpp): each kind of hook
reaches the object the call is made on, in the order a call consults them
(a queued result, the type's hook, the object's own hook, the stored value
or the default), and the call log's text of the arguments."""

import unittest

import _korvex_gentest as g
from korvex_testing import HandleCase

TALLY = "BndNs_Kxs.BndNs_GenTest.BndCs_Tally_7E57202F"


class TypeBehaviour(HandleCase):

    def test_the_factory_makes_the_objects_of_constructors(self):
        before = g.Tally.made()
        rows = [((), 0), ((4,), 4), ((-2,), -2)]
        for args, total in rows:
            with self.subTest(args=args):
                self.assertEqual(total, g.Tally(*args).total)
        self.assertEqual(before + len(rows), g.Tally.made())

    def test_an_instance_method_changes_the_object_it_is_called_on(self):
        a, b = g.Tally(1), g.Tally(10)
        self.assertEqual(4, a.add(3))
        self.assertEqual(12, b.add(2))
        self.assertEqual((4, 12), (a.total, b.total))

    def test_a_queued_result_comes_before_the_hook(self):
        t = g.Tally(1)
        self.kx.queue(TALLY, "call_000_Add", 99)
        self.assertEqual(99, t.add(5))
        self.assertEqual(1, t.total)     # the hook did not run
        self.assertEqual(6, t.add(5))    # the queue is used up

    def test_reads_and_writes_of_a_property(self):
        t = g.Tally()
        self.assertEqual("", t.label)    # nothing written: the hook leaves it to the default
        t.label = "ab"
        self.assertEqual("<AB>", t.label)
        t.label = None                   # the write hook leaves a null to the stored value
        self.assertIsNone(t.label)
        t.note = "as given"              # a property without hooks keeps what was written
        self.assertEqual("as given", t.note)
        self.assertEqual(["get_Label()", "set_Label(\"ab\")", "get_Label()", "set_Label(null)",
                          "get_Label()"], [c for c in self.calls(TALLY) if "Label" in c])

    def test_objects_enumerate_and_constants_read(self):
        self.assertEqual([1, 2, 3], list(g.Tally(3)))
        self.assertEqual([], list(g.Tally()))
        self.assertEqual(7, g.Tally.STEP)


class CallLog(HandleCase):

    def test_control_characters_of_an_argument_are_logged_as_escapes(self):
        t = g.Tally()
        # (the value written, its text in the log): C0, DEL and C1 escaped, other text as it is
        rows = [("a\0b", r'"a\x00b"'), ("line\nend\r", r'"line\nend\r"'), ("\tx\x1f\x7f", r'"\tx\x1f\x7f"'),
                ("\x85\x9f", r'"\u0085\u009f"'), ("\xa0é ✓ \\ \"", '"\xa0é ✓ \\ \""')]
        for value, logged in rows:
            with self.subTest(value=value):
                self.kx.clear_calls()
                t.note = value
                t.note = "next"
                self.assertEqual(["set_Note(%s)" % logged, 'set_Note("next")'],
                                 [c for c in self.calls(TALLY) if c.startswith("set_")])
                self.assertEqual("next", t.note)

    def test_an_argument_with_a_line_or_paragraph_separator_is_one_call(self):
        # Characters that str.splitlines() takes for line ends: the log
        # escapes the control characters among them, and its reader splits
        # at "\n" only, so that an argument cannot forge a logged call.
        t = g.Tally()
        forged = "BndNs_Forged.BndCs_X.call_000_Fake("
        for separator in ("\u2028", "\u2029", "\x0b", "\x0c", "\x1c", "\x1d", "\x1e", "\x85"):
            with self.subTest(separator=hex(ord(separator))):
                self.kx.clear_calls()
                t.note = "a" + separator + forged
                logged = self.kx.calls()
                self.assertEqual(1, len(logged), logged)
                self.assertTrue(logged[0].startswith(TALLY + ".set_Note(\"a"), logged[0])
                self.assertIn(forged, logged[0])


if __name__ == "__main__":
    unittest.main()
