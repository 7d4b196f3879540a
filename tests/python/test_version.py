"""The version objects of korvex.html."""

import unittest

import korvex.html

VERSION = korvex.html.VERSION
THRESHOLD = korvex.html._BACKWARD_COMPATIBILITY_THRESHOLD
VersionType = korvex.html._ModuleVersionType


class VersionObjects(unittest.TestCase):

    def test_values_and_text(self):
        for obj, numbers, text in [(VERSION, (26, 8, 0, 0), "26.8.0.0"),
                                   (THRESHOLD, (22, 6, 0, 0), "22.6.0.0")]:
            self.assertIs(VersionType, type(obj))
            self.assertEqual(numbers, (obj.major, obj.minor, obj.patch, obj.sub))
            self.assertEqual(text, str(obj))
            self.assertEqual(text, obj.view)
            self.assertEqual("<korvex.html._ModuleVersionType: %s>" % text, repr(obj))
        self.assertEqual("korvex.html._ModuleVersionType", VersionType.__module__ + "." +
                         VersionType.__name__)

    def test_hash_is_fnv1a_of_the_four_numbers(self):
        self.assertEqual(508613143, hash(VERSION))
        self.assertEqual(-310175499, hash(THRESHOLD))

    def test_comparison(self):
        self.assertTrue(VERSION > THRESHOLD)
        self.assertTrue(THRESHOLD < VERSION)
        self.assertTrue(VERSION >= VERSION and VERSION <= VERSION)
        self.assertTrue(VERSION == VERSION)
        self.assertFalse(VERSION != VERSION)
        self.assertTrue(VERSION != THRESHOLD)
        for other in [(26, 8, 0, 0), "26.8.0.0", 26]:
            self.assertIs(NotImplemented, VERSION.__eq__(other))
            self.assertIs(NotImplemented, VERSION.__lt__(other))
            self.assertFalse(VERSION == other)
            with self.assertRaises(TypeError):
                VERSION < other

    def test_read_only_and_not_instantiable(self):
        for name in ["major", "minor", "patch", "sub", "view"]:
            with self.assertRaises(AttributeError):
                setattr(VERSION, name, 1)
        with self.assertRaises(TypeError):
            VersionType()
        with self.assertRaises(TypeError):
            type("Sub", (VersionType,), {})

    def test_siblings_meet_the_reference_version(self):
        import korvex.velheap, korvex.velmeta, korvex.velpaint
        for module in (korvex.velheap, korvex.velmeta, korvex.velpaint):
            self.assertEqual("24.5.3.0", str(module.VERSION))
            self.assertEqual("24.5.3.0", str(module._BACKWARD_COMPATIBILITY_THRESHOLD))


if __name__ == "__main__":
    unittest.main()
