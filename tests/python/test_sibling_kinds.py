"""Parameters and setters of the sibling modules' kinds: the Type converter
of korvex.velmeta decides, and a refused value never reaches .NET."""

import sys
import unittest

import korvex.html as html
import korvex.html.dom as dom
import korvex.html.dom.attributes as attributes
import korvex.velmeta as velmeta
from korvex_testing import HandleCase

TREAT_NULL_AS = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Attributes.BndCs_DOMTreat_A7296FDC"
CONFIGURATION = "BndNs_Korvex.BndNs_Html.BndCs_Configur_23FE0774"


class TypeKind(HandleCase):

    REFUSED = [(1, "int"), (None, "NoneType"), ("System.Object", "str"), (b"x", "bytes"),
               (object(), "object")]

    def test_a_refused_constructor_argument_never_reaches_net(self):
        for value, name in self.REFUSED:
            with self.subTest(name):
                self.kx.clear_calls()
                with self.assertRaises(TypeError) as caught:
                    attributes.DOMTreatNullAsAttribute(value, "v")
                self.assertEqual(("can't build Type from '%s'" % name,), caught.exception.args)
                self.assertEqual([], self.calls(TREAT_NULL_AS))

    def test_a_refused_setter_value_never_reaches_net(self):
        attr = attributes.DOMTreatNullAsAttribute(dom.DOMObject._type_of(), "v")
        for value, name in self.REFUSED + [(attr, "korvex.html.dom.attributes.DOMTreatNullAsAttribute")]:
            with self.subTest(name):
                self.kx.clear_calls()
                with self.assertRaises(TypeError) as caught:
                    attr.type = value
                self.assertEqual(("can't build Type from '%s'" % name,), caught.exception.args)
                self.assertEqual([], self.calls(TREAT_NULL_AS))

    def test_a_type_passes_by_keyword_position_and_setter(self):
        node_type = dom.Node._type_of()
        self.kx.clear_calls()
        for attr in (attributes.DOMTreatNullAsAttribute(node_type, "v"),
                     attributes.DOMTreatNullAsAttribute(value="v", type=node_type)):
            self.assertIsInstance(attr.type, velmeta.Type)
            attr.type = dom.Element._type_of()
            self.assertIsInstance(attr.type, velmeta.Type)
        ctor = "ctor_000_DOMTreatNullAsAttribute(<System.RuntimeType>, <python object>)"
        self.assertEqual([ctor] * 2 + ["get_Type()", "set_Type(<System.RuntimeType>)", "get_Type()"] * 2,
                         self.calls(TREAT_NULL_AS))

    def test_the_converters_temporary_object_is_released_after_every_call(self):
        # The stand-in's Type converter keeps the Type itself as the call's
        # temporary object, so a holder never released would keep a reference.
        node_type = dom.Node._type_of()
        attr = attributes.DOMTreatNullAsAttribute(node_type, "v")
        config = html.Configuration()

        def set_type(t):
            attr.type = t

        rows = [
            ("constructor", lambda t: attributes.DOMTreatNullAsAttribute(t, "v"), None, None),
            ("by keyword", lambda t: attributes.DOMTreatNullAsAttribute(value=1, type=t), None, None),
            ("a later argument refused", lambda t: attributes.DOMTreatNullAsAttribute(t, {1}),
             None, TypeError),
            (".NET fails the constructor", lambda t: attributes.DOMTreatNullAsAttribute(t, "v"),
             (TREAT_NULL_AS, "ctor_000_DOMTreatNullAsAttribute"), RuntimeError),
            ("setter", set_type, None, None),
            (".NET fails the setter", set_type, (TREAT_NULL_AS, "set_Type"), RuntimeError),
            ("method", config.get_service, None, None),
            (".NET fails the method", config.get_service, (CONFIGURATION, "call_000_GetService"),
             RuntimeError),
        ]
        for name, call, failing, error in rows:
            with self.subTest(name):
                before = sys.getrefcount(node_type)
                if failing is not None:
                    self.kx.raise_on(*failing, "System.Exception", "boom")
                if error is None:
                    call(node_type)
                else:
                    with self.assertRaises(error):
                        call(node_type)
                self.assertEqual(before, sys.getrefcount(node_type))
        self.assertEqual(2, len([c for c in self.calls(CONFIGURATION) if "GetService(" in c]))


if __name__ == "__main__":
    unittest.main()
