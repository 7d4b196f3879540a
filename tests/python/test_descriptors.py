"""The module's descriptor and method-object types."""

import ctypes
import unittest

import _korvex_runtime_probe as probe
import korvex.html


class Owner:
    pass


class Other:
    pass


Owner.COUNTER = probe.descriptor("field", Owner)
Owner.m_noargs = probe.descriptor("instance", Owner, "m_noargs")
Owner.m_one = probe.descriptor("instance", Owner, "m_one")
Owner.m_varargs = probe.descriptor("instance", Owner, "m_varargs")
Owner.m_positional = probe.descriptor("instance", Owner, "m_positional")  # no keywords flag
Owner.s_noargs = probe.descriptor("static", Owner, "s_noargs")
Owner.s_one = probe.descriptor("static", Owner, "s_one")
Owner.documented = probe.descriptor("instance", Owner, "documented")
Owner.mixed = probe.descriptor("mixed", Owner, "m_noargs")

METHOD_TYPE = "korvex.html._MethodObjectType"


def full_name(obj):
    return type(obj).__module__ + "." + type(obj).__name__


class Descriptors(unittest.TestCase):

    def test_types_and_reprs(self):
        d = Owner.__dict__
        self.assertEqual("korvex.html._FieldDescrType", full_name(d["COUNTER"]))
        self.assertEqual("korvex.html._InstanceMethodDescrType", full_name(d["m_noargs"]))
        self.assertEqual("korvex.html._StaticMethodDescrType", full_name(d["s_noargs"]))
        self.assertEqual("korvex.html._MixMethodDescrType", full_name(d["mixed"]))
        self.assertIs(korvex.html._FieldDescrType, type(d["COUNTER"]))
        self.assertIs(korvex.html._MixMethodDescrType, type(d["mixed"]))
        self.assertEqual("<attribute 'COUNTER' of 'Owner' objects>", repr(d["COUNTER"]))
        self.assertEqual("<method 'm_noargs' of 'Owner' objects>", repr(d["m_noargs"]))
        self.assertEqual("<method 's_noargs' of 'Owner' objects>", repr(d["s_noargs"]))
        self.assertEqual("<method 'm_noargs' of 'Owner' objects>", repr(d["mixed"]))
        for name in ["COUNTER", "m_noargs", "s_noargs", "mixed"]:
            self.assertIsNone(d[name].__doc__)
        self.assertEqual("some text", d["documented"].__doc__)
        self.assertEqual("some text", Owner().documented.__doc__)

    def test_class_constant_is_read_on_every_access(self):
        first = Owner.COUNTER
        self.assertEqual(first + 1, Owner.COUNTER)
        self.assertEqual(first + 2, Owner().COUNTER)
        self.assertEqual(first + 3, Owner.__dict__["COUNTER"].__get__(Owner()))  # no class given
        with self.assertRaises(TypeError) as caught:
            Owner.__dict__["COUNTER"].__get__(None, 3)
        self.assertEqual(("descriptor 'COUNTER' needs a type, not 'int', as arg 2",),
                         caught.exception.args)

    def test_static_methods(self):
        self.assertIs(Owner.s_noargs, Owner().s_noargs)  # one prebuilt method object
        self.assertEqual((None, ()), Owner.s_noargs())
        self.assertEqual((None, 5), Owner().s_one(5))
        for call, text in [
                (lambda: Owner.s_noargs(1), "s_noargs() takes no arguments (1 given)"),
                (lambda: Owner.s_noargs(x=1), "s_noargs() takes no keyword arguments"),
                (lambda: Owner.s_one(), "s_one() takes exactly one argument (0 given)"),
                (lambda: Owner.s_one(1, 2), "s_one() takes exactly one argument (2 given)"),
                (lambda: Owner.s_one(1, x=2), "s_one() takes no keyword arguments")]:
            with self.assertRaises(TypeError) as caught:
                call()
            self.assertEqual((text,), caught.exception.args)

    def test_bound_methods(self):
        o = Owner()
        m = o.m_noargs
        self.assertEqual(METHOD_TYPE, full_name(m))
        self.assertEqual("<extension method m_noargs of Owner object at %#x>" % id(o), repr(m))
        self.assertEqual((o, ()), m())
        self.assertEqual((o, 3), o.m_one(3))
        self.assertEqual((o, (1, 2), {"k": 3}), o.m_varargs(1, 2, k=3))
        self.assertEqual((o, (), None), o.m_varargs())
        self.assertEqual((o, ()), o.mixed())
        # The positional-and-keyword form checks nothing; a function without
        # the keywords flag gets the positional arguments alone.
        self.assertEqual((o, (1, 2)), o.m_positional(1, 2, k=3))
        self.assertEqual((o, ()), o.m_positional(k=3))
        self.assertEqual((o, (1,)), o.m_positional(1))
        # Equal and alike when bound to the same object with the same function.
        self.assertEqual(o.m_noargs, o.m_noargs)
        self.assertEqual(hash(o.m_noargs), hash(o.m_noargs))
        self.assertNotEqual(o.m_noargs, Owner().m_noargs)
        self.assertNotEqual(o.m_noargs, o.m_varargs)  # another C function
        self.assertIs(NotImplemented, o.m_noargs.__eq__(3))
        with self.assertRaises(TypeError) as caught:
            Owner.__dict__["m_noargs"].__get__(Other())
        self.assertEqual(("descriptor 'm_noargs' for 'Owner' objects doesn't apply to a 'Other' "
                          "object",), caught.exception.args)

    def test_unbound_methods(self):
        o = Owner()
        unbound = Owner.m_noargs
        self.assertIn("m_noargs", repr(unbound))   # no bound object to name
        self.assertEqual((o, None), unbound(o))
        self.assertEqual((o, 4), Owner.m_one(o, 4))
        self.assertEqual((o, (1, 2), None), Owner.m_varargs(o, 1, 2))
        self.assertEqual((o, (2, 3), {"k": 4}), Owner.m_varargs(o, 1 + 1, 3, k=4))
        self.assertEqual((o, (2, 3)), Owner.m_positional(o, 2, 3, k=4))
        self.assertIs(Owner.mixed, Owner.mixed)     # the class record's prebuilt object
        self.assertEqual((None, ()), Owner.mixed())
        for call, text in [
                (lambda: unbound(), "unbound method m_noargs() needs a 'self' argument"),
                (lambda: unbound(3), "descriptor 'm_noargs' for 'Owner' objects doesn't apply "
                                     "to a 'int' object"),
                (lambda: unbound(o, 1), "m_noargs() takes no arguments (1 given)"),
                (lambda: Owner.m_one(o), "m_one() takes exactly one argument (0 given)"),
                (lambda: unbound(o, k=1), "m_noargs() takes no keyword arguments")]:
            with self.assertRaises(TypeError) as caught:
                call()
            self.assertEqual((text,), caught.exception.args)

    def test_mixed_descriptor_layout(self):
        # After the object header: the owner type, the method object for
        # access through the class, then the instance record.
        d = Owner.__dict__["mixed"]
        header, pointer = object.__basicsize__, ctypes.sizeof(ctypes.c_void_p)
        self.assertEqual(header + 3 * pointer, type(d).__basicsize__)
        fields = (ctypes.c_void_p * 3).from_address(id(d) + header)
        self.assertEqual([id(Owner), id(Owner.mixed)], list(fields[:2]))
        self.assertNotIn(fields[2], (None, id(Owner), id(Owner.mixed)))

    def test_method_objects_take_weak_references(self):
        import weakref
        m = Owner().m_noargs
        ref = weakref.ref(m)
        self.assertIs(m, ref())
        del m
        self.assertIsNone(ref())


if __name__ == "__main__":
    unittest.main()
