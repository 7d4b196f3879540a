"""Form editing and submission through the stand-in: the forms module and
its enumerations, the editor's factories, item slot and iteration, the
submitter's constructors and timeouts, the form elements (shadowed
properties, typed input values, selects, options and data lists) and the
submission's result."""

import datetime
import gc
import unittest

import _korvex_runtime_probe as probe
import korvex.html as html
import korvex.html.dom as dom
import korvex.html.forms as forms
import korvex.html.net as net
import korvex.velpaint as velpaint
from korvex_testing import (CHAINED, MISSING, HandleCase, check_init_failure, error, run_example,
                            run_refused, standin)

NS = "BndNs_Korvex.BndNs_Html.BndNs_Forms."
EDITOR = NS + "BndCs_FormEdit_BF5150B3"
SUBMITTER = NS + "BndCs_FormSubm_2957E6E5"
ELEMENT = NS + "BndCs_FormElem_B856C06D"
INPUT = NS + "BndCs_InputEle_10275CCB"
TEXT_AREA = NS + "BndCs_TextArea_74DC0938"
SELECT = NS + "BndCs_SelectEl_E6F33D98"
OPTIONS = NS + "BndCs_OptionCo_DD501188"
DATA_LIST = NS + "BndCs_DataList_844048ED"
HTML_FORM = "BndNs_Korvex.BndNs_Html.BndCs_HTMLForm_1E1B7C1A"
FORM_ELEMENTS = "Korvex.Quibex.Generic.SiApiEnumerable_B856C06D"
OPTION_ELEMENTS = "Korvex.Quibex.Generic.SiApiEnumerable_4D70CE9D"
ACTION = "http://example.com/send"


def element(doc, parent, tag, **attributes):
    e = doc.create_element(tag)
    for name, value in attributes.items():
        e.set_attribute(name.rstrip("_"), value)
    parent.append_child(e)
    return e


def cast(cls, obj):
    return cls._cast_to(obj).value


class FormCase(HandleCase):
    """A document with two forms: "search" (a text input) and "login" (a
    text input, a password, a select of three options, a text area, a
    button and a data list of two options that the text input lists)."""

    def setUp(self):
        super().setUp()
        doc = self.doc = html.HTMLDocument()
        search = element(doc, doc.body, "form", id="search")
        element(doc, search, "input", name="q")
        login = self.login = element(doc, doc.body, "form", id="login", action=ACTION,
                                     method="post")
        element(doc, login, "input", name="user", id="u", value="ann", list="hosts")
        element(doc, login, "input", name="secret", type="password")
        select = element(doc, login, "select", name="pick", id="p")
        for value in ("a", "b", "c"):
            element(doc, select, "option", value=value).append_child(doc.create_text_node(value.upper()))
        area = element(doc, login, "textarea", name="note", id="n")
        area.append_child(doc.create_text_node("hello"))
        element(doc, login, "button", name="go", id="g", type="reset")
        hosts = element(doc, login, "datalist", id="hosts")
        for value in ("x", "y"):
            element(doc, hosts, "option", value=value)
        del search, login, select, area, hosts
        self.live = self.kx.live_handles()
        self.kx.clear_calls()

    def editor(self):
        return forms.FormEditor.create(self.doc, "login")

    def control(self, cls, index):
        return cast(cls, self.editor()[index])

    def assertItemRefusals(self, collection, cls, count):
        """An index beyond int32 is refused before .NET is asked; -1 and
        `count` are .NET's to refuse."""
        rows = [(2 ** 31, OverflowError, "the index (2147483648) is out of the INT32 range", []),
                (-2 ** 31 - 1, OverflowError, "the index (-2147483649) is out of the INT32 range", []),
                (-1, IndexError, "list index out of range", ["btp_SqGetItem(-1)"]),
                (count, IndexError, "list index out of range", ["btp_SqGetItem(%d)" % count])]
        for index, kind, message, reached in rows:
            with self.subTest(index=index):
                self.kx.clear_calls()
                self.assertEqual((kind, (message,)), error(lambda: collection[index]))
                self.assertEqual(reached, self.calls(cls))


class Module(unittest.TestCase):

    def test_module_and_markers(self):
        self.assertIs(forms, html.forms)
        self.assertEqual("korvex.html", forms.__package__)
        self.assertFalse(hasattr(forms, "__path__"))
        wrappers = html._quibex._interop
        rows = [
            (forms.FormEditor, {wrappers._IterableWrapper, wrappers._IDisposableWrapper}),
            (forms.FormSubmitter, {wrappers._IDisposableWrapper}),
            (forms.SubmissionResult, {wrappers._IDisposableWrapper}),
            (forms.OptionCollection, {wrappers._IterableWrapper}),
        ]
        for cls, expected in rows:
            with self.subTest(cls.__name__):
                self.assertEqual(expected, vars(cls)["_additional_interfaces"])
                self.assertEqual(expected, vars(cls)["_implicit_interfaces"])
        for name in ("FormElement", "ButtonElement", "TextAreaElement", "InputElement",
                     "DataListElement", "SelectElement", "OptionElement"):
            cls = getattr(forms, name)
            self.assertNotIn("_additional_interfaces", vars(cls))
            self.assertIsNone(vars(cls)["_korvex_clr_host"])
            self.assertIsNone(vars(cls)["_korvex_clr_castable_obj"])
            if cls is not forms.FormElement:
                self.assertIs(forms.FormElement, cls.__base__)
        self.assertIs(object, forms.FormElement.__base__)
        self.assertIs(object, forms.OptionCollection.__base__)

    def test_registry_names_the_classes_and_no_enumeration(self):
        kx = standin()
        for name in ("InputElement", "OptionCollection", "SubmissionResult", "DataListElement"):
            handle = kx.new_generic_object("Korvex.Html.Forms." + name)
            self.assertIs(getattr(forms, name), type(kx.to_python(handle)))
        for cls in (forms.ButtonType, forms.FormElementType, forms.InputElementType):
            self.assertIs(Ellipsis, vars(cls)["_korvex_clr_castable_obj"])
            self.assertNotIn("_korvex_clr_host", vars(cls))

    def test_enumerations(self):
        self.assertEqual([("SUBMIT", 1), ("RESET", 2), ("BUTTON", 3)],
                         [(m.name, m.value) for m in (forms.ButtonType.SUBMIT, forms.ButtonType.RESET,
                                                       forms.ButtonType.BUTTON)])
        # Consecutive values, not bits: composites are other members (compared
        # by name; iteration of flags differs between interpreters).
        rows = [
            (forms.ButtonType.SUBMIT | forms.ButtonType.RESET, "BUTTON", 3),
            (forms.ButtonType(3), "BUTTON", 3),
            (forms.FormElementType(0), "UNKNOWN", 0),
            (forms.FormElementType(6), "DATA_LIST", 6),
            (forms.InputElementType.HIDDEN | forms.InputElementType.TEXT, "SEARCH", 3),
            (forms.InputElementType(22), "BUTTON", 22),
            (forms.InputElementType(12), "LOCAL_DATE_TIME", 12),
        ]
        for member, name, value in rows:
            with self.subTest(name):
                self.assertEqual((name, value), (member.name, int(member)))
        self.assertEqual(22, len(forms.InputElementType.__members__))
        for cls in (forms.ButtonType, forms.FormElementType, forms.InputElementType):
            self.assertEqual(["_type_of", "_cast_to", "_cast_from", "_reinterpret_obj", "_as_uni_enum",
                              "_cast_as", "_is_assignable", "get_type"],
                             [n for n in vars(cls) if n in ("_type_of", "_cast_to", "_cast_from",
                                                             "_reinterpret_obj", "_as_uni_enum",
                                                             "_cast_as", "_is_assignable", "get_type")])

    def test_method_and_property_tables(self):
        casts = ["get_type", "_type_of", "_cast_to", "_cast_from", "_reinterpret_obj", "_cast_as",
                 "_is_assignable"]
        rows = [
            (forms.FormEditor, ["__enter__", "__exit__", "create", "add_input", "create_new"] + casts +
             ["form", "count", "method", "action"]),
            (forms.FormSubmitter, ["__enter__", "__exit__", "submit"] + casts + ["method", "action"]),
            (forms.SubmissionResult, ["__enter__", "__exit__", "load_document"] + casts +
             ["response_message", "content", "is_success"]),
            (forms.FormElement, casts + ["element_type", "name", "id", "value"]),
            (forms.TextAreaElement, casts + ["name", "value", "type", "html_element"]),
            (forms.OptionCollection, ["add", "remove"] + casts + ["count"]),
        ]
        for cls, table in rows:
            with self.subTest(cls=cls.__name__):
                self.assertEqual(table, [n for n in vars(cls) if n in table or not n.startswith("_")])

    def test_initialisation_failures(self):
        rows = [
            ("-1015:korvex.html.forms.SelectElement",
             "Type initialization internal error (-1015) <korvex.html.forms.SelectElement>"),
            ("-1013:korvex.html.forms.FormElementType",
             "Type initialization internal error (-1013) <korvex.html.forms.FormElementType>"),
            ("-1018:korvex.html.forms.OptionCollection",
             "Type initialization internal error (-1018) <korvex.html.forms.OptionCollection>"),
            ("-1022:korvex.html.forms", "Module initialization internal error (-1022) <korvex.html.forms>"),
        ]
        for fault, text in rows:
            with self.subTest(fault):
                check_init_failure(self, fault, text, "korvex.html.forms")


class Editor(FormCase):

    def test_create_resolves_its_three_overloads(self):
        form = cast(html.HTMLFormElement, self.login)
        rows = [
            (lambda: forms.FormEditor.create(self.doc, 0), "call_001_Create(<Korvex.Html.HTMLDocument>, 0)", "q"),
            (lambda: forms.FormEditor.create(self.doc, "login"),
             'call_002_Create(<Korvex.Html.HTMLDocument>, "login")', "user"),
            (lambda: forms.FormEditor.create(form=form), "call_000_Create(<Korvex.Html.HTMLFormElement>)",
             "user"),
            (lambda: forms.FormEditor.create(document=self.doc, id="search"),
             'call_002_Create(<Korvex.Html.HTMLDocument>, "search")', "q"),
        ]
        for make, logged, first in rows:
            with self.subTest(logged):
                self.kx.clear_calls()
                with make() as editor:
                    self.assertIs(forms.FormEditor, type(editor))
                    self.assertEqual([logged], self.calls(EDITOR))
                    self.assertEqual(first, editor[0].name)
                del editor
        del form

    def test_create_reports_every_overload(self):
        messages = self.group_failures(lambda: forms.FormEditor.create(self.doc, 2 ** 31))
        self.assertEqual(3, len(messages))
        self.assertIn("argument", messages[0])
        self.assertEqual(["value '2147483648' is out of the INT32 range", "can't build String from 'int'"],
                         messages[1:])
        self.assertEqual([], self.calls(EDITOR))
        # A form that .NET does not find fails in .NET.
        with self.assertRaises(RuntimeError) as caught:
            forms.FormEditor.create(self.doc, 5)
        self.assertIn("ArgumentOutOfRangeException", str(caught.exception))

    def test_item_slot_and_iteration(self):
        editor = self.editor()
        self.assertEqual(6, editor.count)
        items = list(editor)
        self.assertEqual({forms.FormElement}, {type(e) for e in items})
        self.assertEqual(["user", "secret", "pick", "note", "go", None], [e.name for e in items])
        self.assertEqual([forms.FormElementType.INPUT, forms.FormElementType.INPUT,
                          forms.FormElementType.SELECT, forms.FormElementType.TEXT_AREA,
                          forms.FormElementType.BUTTON, forms.FormElementType.DATA_LIST],
                         [e.element_type for e in items])
        self.assertIs(forms.FormElement, type(editor[2]))
        self.kx.clear_calls()
        self.assertItemRefusals(editor, EDITOR, 6)
        with self.assertRaises(TypeError):
            len(editor)
        with self.assertRaises(TypeError):
            editor[0] = None
        del editor, items

    def test_add_input_and_its_enumeration(self):
        editor = self.editor()
        added = editor.add_input("extra")
        self.assertIs(forms.InputElement, type(added))
        self.assertEqual(("extra", forms.InputElementType.TEXT), (added.name, added.type))
        typed = editor.add_input(name="mail", type=forms.InputElementType.EMAIL)
        self.assertEqual(forms.InputElementType.EMAIL, typed.type)
        self.assertEqual(8, editor.count)
        # A plain int is no InputElementType: neither overload takes it.
        messages = self.group_failures(lambda: editor.add_input("x", 2))
        self.assertEqual(2, len(messages))
        self.assertEqual("can't build InputElementType value from 'int'", messages[1])
        del editor, added, typed

    def test_method_action_and_form(self):
        editor = self.editor()
        self.assertIs(html.HTMLFormElement, type(editor.form))
        self.assertEqual("login", editor.form.id)
        self.assertIs(net.HttpMethod, type(editor.method))
        self.assertEqual("post", str(editor.method))
        editor.method = net.HttpMethod.put
        editor.action = "/other"
        self.assertEqual(("PUT", "/other"), (str(editor.method), editor.action))
        self.kx.clear_calls()
        editor.action = None
        editor.method = None
        self.assertEqual(["set_Action(null)", "set_Method(null)"], self.calls(EDITOR))
        self.assertIsNone(editor.action)
        refused = [
            (lambda: setattr(editor, "action", 1), TypeError, "can't build String from 'int'"),
            (lambda: setattr(editor, "method", "GET"), TypeError, "can't build HttpMethod value from 'str'"),
        ]
        self.assertRefusedBeforeCall(refused, reached="set_")
        for name in ("form", "count"):
            with self.assertRaises(AttributeError):
                setattr(editor, name, None)
        with self.assertRaises(TypeError):
            del editor.action
        del editor

    def test_create_new_appends_a_form(self):
        with forms.FormEditor.create_new(self.doc) as editor:
            self.assertEqual(0, editor.count)
            editor.add_input("first")
            self.assertEqual(1, editor.count)
            self.assertEqual(3, self.doc.forms.length)
        self.kx.clear_calls()
        self.assertEqual((TypeError, ("can't build HTMLDocument value from 'str'",)),
                         error(forms.FormEditor.create_new, "doc"))
        del editor

    def test_with_disposes_and_no_constructor(self):
        editor = self.editor()
        handle = probe.handle_of(editor)
        self.kx.clear_calls()
        with editor as entered:
            self.assertIs(editor, entered)
        self.assertEqual(["Korvex.Quibex.Interop.ObjectHost.Dispose"],
                         [c.split("(")[0] for c in self.kx.calls("ObjectHost")])
        self.assertEqual(handle, probe.handle_of(editor))
        self.assertEqual((TypeError, ("type has no available constructor",)), error(forms.FormEditor))
        del editor, entered

    def test_refused_bindings(self):
        # The factories run the type's guard before they look at their
        # arguments; a failed generic enumerable is chained.
        body = """
import korvex.html.forms as forms
print([error(forms.FormEditor.create, object()), error(forms.FormEditor.create_new, 1)])
"""
        self.assertEqual([["TypeError", MISSING % (EDITOR, "btp_SqGetItem"), None]] * 2,
                         run_refused(EDITOR + ".btp_SqGetItem", body))
        self.assertEqual([["TypeError", CHAINED, MISSING % (FORM_ELEMENTS, "GetEnumerator")]] * 2,
                         run_refused(FORM_ELEMENTS + ".GetEnumerator", body))


class Submission(FormCase):

    def test_constructor_overloads(self):
        editor = self.editor()
        form = cast(html.HTMLFormElement, self.login)
        rows = [
            ((editor,), [HTML_FORM + ".btp_IsAssignable",
                         SUBMITTER + ".ctor_003_FormSubmitter(<Korvex.Html.Forms.FormEditor>)"]),
            ((form,), [SUBMITTER + ".ctor_000_FormSubmitter(<Korvex.Html.HTMLFormElement>)"]),
            ((self.doc, 1), [SUBMITTER + ".ctor_001_FormSubmitter(<Korvex.Html.HTMLDocument>, 1)"]),
            ((self.doc, "login"), [SUBMITTER + '.ctor_002_FormSubmitter(<Korvex.Html.HTMLDocument>, "login")']),
        ]
        for args, logged in rows:
            with self.subTest(logged[-1]):
                self.kx.clear_calls()
                submitter = forms.FormSubmitter(*args)
                self.assertEqual(logged, [c for c in self.kx.calls() if "FreeInstance" not in c])
                self.assertEqual(ACTION, submitter.action)
                del submitter
        self.assertEqual(4, len(self.group_failures(forms.FormSubmitter)))
        self.assertEqual([], self.calls(SUBMITTER))
        # None takes the first overload: a null form, refused by .NET.
        with self.assertRaises(RuntimeError) as caught:
            forms.FormSubmitter(None)
        self.assertEqual(["ctor_000_FormSubmitter(null)"], self.calls(SUBMITTER))
        self.assertIn("ArgumentNullException", str(caught.exception))
        del editor, form

    def test_submit_sends_the_timeout_as_ticks(self):
        editor = self.editor()
        cast(forms.InputElement, editor[0]).value = "bob"
        with forms.FormSubmitter(editor) as submitter:
            rows = [
                ((), {}, "call_000_Submit()", None),
                ((datetime.timedelta(seconds=5),), {}, "call_001_Submit(50000000)", 50000000),
                ((), {"timeout": datetime.timedelta(0)}, "call_001_Submit(0)", 0),
                ((datetime.timedelta(microseconds=-1),), {}, "call_001_Submit(-10)", None),
            ]
            for args, kwargs, logged, ticks in rows:
                with self.subTest(logged):
                    self.kx.clear_calls()
                    failed = error(submitter.submit, *args, **kwargs)
                    self.assertEqual([logged], self.calls(SUBMITTER))
                    if ticks is None and args:
                        self.assertIs(RuntimeError, failed[0])
                        continue
                    with submitter.submit(*args, **kwargs) as result:
                        self.assertIs(forms.SubmissionResult, type(result))
                        self.assertIs(True, result.is_success)
                        sent = result.content.read_as_string().splitlines()
                        self.assertEqual(["POST " + ACTION, "user=bob", "secret=", "pick=", "note=hello",
                                          "go="] + ([] if ticks is None else ["timeout=%d" % ticks]), sent)
                    del result
            messages = self.group_failures(lambda: submitter.submit(5))
            self.assertEqual(2, len(messages))
            self.assertEqual("can't build TimeSpan from 'int'", messages[1])
            self.assertEqual("value too large or too small for .Net TimeSpan",
                             self.group_failures(lambda: submitter.submit(datetime.timedelta(days=999999999)))[1])
        del editor, submitter

    def test_the_result(self):
        submitter = forms.FormSubmitter(self.doc, "login")
        submitter.method = net.HttpMethod.get
        submitter.action = "http://example.com/answer"
        self.assertEqual("GET", str(submitter.method))
        result = submitter.submit()
        self.assertIs(net.ResponseMessage, type(result.response_message))
        self.assertIs(net.Content, type(result.content))
        self.assertTrue(result.response_message.is_success)
        document = result.load_document()
        self.assertIs(dom.Document, type(document))
        self.assertEqual("http://example.com/answer", document.document_uri)
        self.assertEqual((TypeError, ("type has no available constructor",)), error(forms.SubmissionResult))
        with self.assertRaises(TypeError):
            result.load_document(1)
        for name in ("response_message", "content", "is_success"):
            with self.assertRaises(AttributeError):
                setattr(result, name, None)
        # Without an action there is nothing to submit to.
        submitter.action = None
        self.assertIs(RuntimeError, error(submitter.submit)[0])
        del submitter, result, document


class Elements(FormCase):

    def test_shadowed_properties_use_their_own_entry_points(self):
        editor = self.editor()
        rows = [
            # (element, property, interop class that serves it)
            (cast(forms.InputElement, editor[0]), "id", INPUT),
            (cast(forms.InputElement, editor[0]), "element_type", ELEMENT),
            (cast(forms.TextAreaElement, editor[3]), "name", TEXT_AREA),
            (cast(forms.TextAreaElement, editor[3]), "id", ELEMENT),
            (cast(forms.DataListElement, editor[5]), "id", ELEMENT),
            (cast(forms.SelectElement, editor[2]), "value", SELECT),
        ]
        for obj, name, served in rows:
            with self.subTest(type(obj).__name__ + "." + name):
                self.kx.clear_calls()
                getattr(obj, name)
                self.assertEqual(["get_" + name.title().replace("_", "")],
                                 [c.split(".")[-1].split("(")[0] for c in self.kx.calls(served + ".")])
        del editor, rows, obj

    def test_kinds_of_the_simple_elements(self):
        editor = self.editor()
        area = cast(forms.TextAreaElement, editor[3])
        button = cast(forms.ButtonElement, editor[4])
        self.assertEqual(("hello", "textarea"), (area.value, area.type))
        self.assertIs(forms.ButtonType.RESET, button.type)
        button.type = forms.ButtonType.BUTTON
        self.assertEqual("BUTTON", button.type.name)
        rows = [(button, html.HTMLButtonElement), (area, html.HTMLTextAreaElement),
                (cast(forms.InputElement, editor[0]), html.HTMLInputElement),
                (cast(forms.SelectElement, editor[2]), html.HTMLSelectElement),
                (cast(forms.DataListElement, editor[5]), html.HTMLDataListElement)]
        for obj, cls in rows:
            self.assertIs(cls, type(obj.html_element))
        area.name = None
        self.assertIsNone(area.name)
        refused = [
            (lambda: setattr(area, "name", 1), TypeError, "can't build String from 'int'"),
            (lambda: setattr(button, "type", 1), TypeError, "can't build ButtonType value from 'int'"),
        ]
        self.assertRefusedBeforeCall(refused, reached="set_")
        for obj, name in ((area, "type"), (button, "html_element")):
            with self.assertRaises(AttributeError):
                setattr(obj, name, "x")
        for cls in (forms.FormElement, forms.ButtonElement, forms.TextAreaElement, forms.InputElement,
                    forms.SelectElement, forms.OptionElement, forms.OptionCollection):
            self.assertEqual((TypeError, ("type has no available constructor",)), error(cls))
        del editor, area, button, rows, obj

    def test_text_backed_values_replace_the_children_at_every_write(self):
        area = self.control(forms.TextAreaElement, 3)
        option = self.control(forms.SelectElement, 2).options[0]
        rows = [("TextAreaElement.value", area, "value", "hello"), ("OptionElement.text", option, "text", "A")]
        for name, control, prop, before in rows:
            with self.subTest(name):
                node = control.html_element
                first = node.first_child
                self.assertEqual(before, first.text_content)
                node.append_child(self.doc.create_comment("c"))
                for value in ("x", "x", "", "y"):
                    setattr(control, prop, value)
                    self.assertEqual(value, getattr(control, prop))
                    self.assertEqual(1 if value else 0, node.child_nodes.length)
                self.assertEqual((None, before), (first.parent_node, first.text_content))
                self.assertEqual("y", node.first_child.text_content)
        del area, option, rows, control, node, first

    def test_typed_values_are_the_inputs_value(self):
        # (kind, typed value set, the value it writes, the typed value read
        # from that value): an aware date and time is set as its UTC clock
        # and reads back naive, the value having no zone; a time of day
        # wraps round; a number is its float32's shortest text.
        plus_two = datetime.timezone(datetime.timedelta(hours=2))
        utc = datetime.timezone.utc
        hours = lambda h, m=0, s=0, ms=0: datetime.timedelta(hours=h, minutes=m, seconds=s, milliseconds=ms)
        colour = velpaint.Color.from_argb
        rows = [
            ("email", "ann@example.com", "ann@example.com", "ann@example.com"),
            ("password", "s3cret", "s3cret", "s3cret"),
            ("week", "2024-W05", "2024-W05", "2024-W05"),
            ("url", html.Url("http://example.com/a?q=1"), "http://example.com/a?q=1",
             html.Url("http://example.com/a?q=1")),
            ("date", datetime.date(1990, 4, 1), "1990-04-01", datetime.datetime(1990, 4, 1)),
            ("date", datetime.datetime(2024, 2, 29, 18, 45), "2024-02-29", datetime.datetime(2024, 2, 29)),
            ("date", datetime.datetime(2024, 5, 2, 0, 30, tzinfo=plus_two), "2024-05-01", datetime.datetime(2024, 5, 1)),
            ("date", datetime.datetime(1, 1, 1), "0001-01-01", datetime.datetime(1, 1, 1)),
            ("month", datetime.datetime(2024, 5, 17, tzinfo=utc), "2024-05", datetime.datetime(2024, 5, 1)),
            ("date_time_local", datetime.datetime(2024, 5, 1, 12, 0, tzinfo=plus_two), "2024-05-01T10:00",
             datetime.datetime(2024, 5, 1, 10, 0)),
            ("date_time_local", datetime.datetime(9999, 12, 31, 9, 5, 7, 250000), "9999-12-31T09:05:07.25",
             datetime.datetime(9999, 12, 31, 9, 5, 7, 250000)),
            ("time", hours(9, 30), "09:30", hours(9, 30)),
            ("time", hours(23, 59, 59), "23:59:59", hours(23, 59, 59)),
            ("time", hours(0, 0, 1, 5), "00:00:01.005", hours(0, 0, 1, 5)),
            ("time", hours(0, -30), "23:30", hours(23, 30)),
            ("number", 2.5, "2.5", 2.5),
            ("number", 0.1, "0.1", 0.10000000149011612),
            ("number", -100000.0, "-100000", -100000.0),
            ("number", 1e-7, "1e-7", 1.0000000116860974e-07),
            ("color", colour(0xFF336699), "#336699", colour(0xFF336699)),
            ("color", colour(0x80ABCDEF), "#abcdef", colour(0xFFABCDEF)),
        ]
        seen = lambda v: v.href if isinstance(v, html.Url) else "NaN" if v != v else v
        editor = self.editor()
        inp, other = cast(forms.InputElement, editor[0]), cast(forms.InputElement, editor[1])
        submitter = forms.FormSubmitter(editor)
        for kind, typed, text, back in rows:
            with self.subTest(kind=kind, value=text):
                getattr(inp, "set_%s_value" % kind)(typed)
                self.assertEqual(text, inp.value)
                with submitter.submit() as result:
                    self.assertEqual("user=" + text, result.content.read_as_string().splitlines()[1])
                other.value = text
                for control in (inp, other):
                    got = getattr(control, "get_%s_value" % kind)()
                    self.assertEqual(seen(back), seen(got))
                    self.assertIs(type(back), type(got))
        # A value that is not the kind's text reads as the typed value's
        # default, a number's as NaN, a colour's as black, a URL's as None;
        # the DOM's other spellings of a kind read as what they say.
        rows = [
            ("date", "2023-02-29", datetime.datetime(1, 1, 1)),
            ("date", "2024-5-1", datetime.datetime(1, 1, 1)),
            ("month", "2024-13", datetime.datetime(1, 1, 1)),
            ("date_time_local", "2024-05-01 10:00", datetime.datetime(2024, 5, 1, 10, 0)),
            ("date_time_local", "2024-05-01", datetime.datetime(1, 1, 1)),
            ("time", "24:00", datetime.timedelta(0)),
            ("time", "12:00:00.1234", datetime.timedelta(0)),
            ("number", "1e3", 1000.0),
            # The DOM's number is a double, which the getter's float holds as
            # .NET narrows it: to the nearest float, ties to even, and beyond
            # the largest float (3.4028234663852886e38, 2**128 - 2**104) an
            # infinity; a text beyond the double range is no number.
            ("number", "1e300", float("inf")),
            ("number", "-1e300", float("-inf")),
            ("number", "3.4028235e38", 3.4028234663852886e38),
            ("number", "-3.4028235e38", -3.4028234663852886e38),
            ("number", "3.4028235677973366e38", float("inf")),   # 2**128 - 2**103, halfway
            ("number", "1e400", float("nan")),
            ("number", "5.", float("nan")),
            ("number", "", float("nan")),
            ("color", "#ABCDEF", colour(0xFFABCDEF)),
            ("color", "red", colour(0xFF000000)),
            ("url", "", None),
            ("url", "no address", None),
        ]
        for kind, text, back in rows:
            with self.subTest(kind=kind, value=text):
                other.value = text
                self.assertEqual(seen(back), seen(getattr(other, "get_%s_value" % kind)()))
        # A number the value cannot hold is refused, and the value kept.
        for number in (float("nan"), float("inf")):
            with self.subTest(number=number):
                self.assertIs(RuntimeError, error(inp.set_number_value, number)[0])
                self.assertEqual("#abcdef", inp.value)
        del editor, inp, other, submitter, result

    def test_input_values_round_trip(self):
        # The checkedness of a checkbox or a radio button is not its value.
        inp = self.control(forms.InputElement, 0)
        for kind, value in (("checkbox", True), ("radio", False)):
            with self.subTest(kind=kind, value=value):
                getattr(inp, "set_%s_value" % kind)(value)
                self.assertIs(value, getattr(inp, "get_%s_value" % kind)())
                self.assertEqual("ann", inp.value)
        url = html.Url("http://example.com/a")
        inp.set_url_value(url)
        self.assertEqual("http://example.com/a", inp.get_url_value().href)
        inp.set_url_value(None)
        self.assertIsNone(inp.get_url_value())
        inp.set_email_value(value=None)
        self.assertIsNone(inp.get_email_value())
        inp.add_file("file:///tmp/a.txt")
        self.assertEqual("file:///tmp/a.txt", inp.value)
        refused = [
            (lambda: inp.set_number_value(5), TypeError, "numeric argument expected, got 'int'"),
            (lambda: inp.set_checkbox_value(1), TypeError, "can't build bool from 'int'"),
            (lambda: inp.set_radio_value(0), TypeError, "can't build bool from 'int'"),
            (lambda: inp.set_time_value(datetime.time(9, 30)), TypeError, "can't build TimeSpan from 'datetime.time'"),
            (lambda: inp.set_date_value("2024-05-01"), TypeError, "can't build DateTime from 'str'"),
            (lambda: inp.set_url_value("http://x/"), TypeError, "can't build Url value from 'str'"),
            (lambda: inp.set_week_value(datetime.date(2024, 1, 1)), TypeError,
             "can't build String from 'datetime.date'"),
            (lambda: inp.add_file(1), TypeError, "can't build String from 'int'"),
            (lambda: setattr(inp, "type", 2), TypeError, "can't build InputElementType value from 'int'"),
        ]
        self.assertRefusedBeforeCall(refused)
        with self.assertRaises(TypeError):
            inp.get_email_value(1)
        inp.type = forms.InputElementType.DATE
        self.assertIs(forms.InputElementType.DATE, inp.type)
        # The editor keeps the checkedness of the controls it handed out.
        editor = self.editor()
        cast(forms.InputElement, editor[1]).set_checkbox_value(True)
        gc.collect()
        self.assertIs(True, cast(forms.InputElement, editor[1]).get_checkbox_value())
        del inp, url, editor

    def test_an_input_lists_its_data_list(self):
        editor = self.editor()
        listed = cast(forms.InputElement, editor[0]).list
        self.assertIs(forms.DataListElement, type(listed))
        self.assertEqual("hosts", listed.id)
        self.assertEqual(["x", "y"], [o.value for o in listed.options])
        self.assertIsNone(cast(forms.InputElement, editor[1]).list)
        del editor, listed

    def test_data_list_constructor(self):
        hosts = cast(html.HTMLDataListElement, self.doc.get_element_by_id("hosts"))
        made = forms.DataListElement(hosts)
        self.assertEqual(["ctor_000_DataListElement(<Korvex.Html.HTMLDataListElement>)"], self.calls(DATA_LIST))
        self.assertEqual(2, made.options.count)
        self.kx.clear_calls()
        self.assertIs(RuntimeError, error(forms.DataListElement, None)[0])
        self.assertEqual(["ctor_000_DataListElement(null)"], self.calls(DATA_LIST))
        self.kx.clear_calls()
        for args in ((), (hosts, hosts)):
            self.assertIs(TypeError, error(forms.DataListElement, *args)[0])
        self.assertEqual((TypeError, ("can't build HTMLDataListElement value from 'str'",)),
                         error(forms.DataListElement, "hosts"))
        self.assertEqual([], self.calls(DATA_LIST))
        for name in ("options", "html_element"):
            with self.assertRaises(AttributeError):
                setattr(made, name, None)
        del hosts, made


class Selects(FormCase):

    def test_select_items_takes_indexes_by_position(self):
        select = self.control(forms.SelectElement, 2)
        rows = [
            ((["b"],), {}, None, RuntimeError, "integer argument expected, got 'str'"),
            (([1, 2],), {}, "call_000_SelectItems", None, ["b", "c"]),
            (((0,),), {}, "call_000_SelectItems", None, ["a"]),
            ((), {"values": ["c", "a"]}, "call_001_SelectItems", None, ["a", "c"]),
            ((), {"indexes": None}, "call_000_SelectItems", RuntimeError, "ArgumentNullException"),
        ]
        for args, kwargs, entry, failure, outcome in rows:
            with self.subTest(args=args, kwargs=kwargs):
                self.kx.clear_calls()
                got = error(select.select_items, *args, **kwargs)
                if entry is not None:
                    self.assertEqual([entry], [c.split("(")[0] for c in self.calls(SELECT)])
                if failure is None:
                    self.assertIsNone(got)
                    self.assertEqual(outcome, list(select.selected_options))
                else:
                    self.assertIs(failure, got[0])
                    self.assertIn(outcome, got[1][0])
        self.assertEqual(2, len(self.group_failures(select.select_items)))
        self.assertEqual((TypeError, (["can't build Array value from 'int'"] * 2,)),
                         error(select.select_items, 5))
        del select

    def test_select_properties(self):
        select = self.control(forms.SelectElement, 2)
        self.assertEqual(("select-one", False, ""), (select.type, select.multiple, select.value))
        select.multiple = True
        select.value = "b"
        self.assertEqual(("select-multiple", True, "b"), (select.type, select.multiple, select.value))
        first, second = select.selected_options, select.selected_options
        self.assertIsNot(first, second)
        self.assertEqual("_IListWrapper_CBE911FC", type(first).__name__)
        self.assertEqual(["b"], list(first))
        self.assertIs(forms.OptionCollection, type(select.options))
        self.assertRefusedBeforeCall([(lambda: setattr(select, "multiple", 1), TypeError,
                                       "can't build bool from 'int'")], reached="set_")
        with self.assertRaises(AttributeError):
            select.type = "x"
        del select, first, second

    def test_option_collection(self):
        options = self.control(forms.SelectElement, 2).options
        self.assertEqual(3, options.count)
        items = list(options)
        self.assertEqual({forms.OptionElement}, {type(o) for o in items})
        self.assertEqual(["A", "B", "C"], [o.text for o in items])
        self.assertEqual("b", options[1].value)
        self.assertItemRefusals(options, OPTIONS, 3)
        for bad in (lambda: len(options), lambda: options[0:1]):
            with self.assertRaises(TypeError):
                bad()
        with self.assertRaises(TypeError):
            options[0] = None
        added = options.add()
        self.assertIs(forms.OptionElement, type(added))
        added.text = "D"
        added.value = "d"
        added.label = "dee"
        added.selected = True
        added.disabled = True
        self.assertEqual(("D", "d", "dee", True, True), (added.text, added.value, added.label, added.selected,
                                                          added.disabled))
        self.assertEqual(4, options.count)
        self.assertEqual(["d"], list(self.control(forms.SelectElement, 2).selected_options))
        options.remove(option=added)
        self.assertEqual(3, options.count)
        self.kx.clear_calls()
        self.assertIs(RuntimeError, error(options.remove, None)[0])
        self.assertEqual(["call_000_Remove(null)"], self.calls(OPTIONS))
        self.assertRefusedBeforeCall([(lambda: options.remove("a"), TypeError,
                                       "can't build OptionElement value from 'str'")])
        with self.assertRaises(TypeError):
            options.add(1)
        # An option's name and id are served by FormElement.
        self.kx.clear_calls()
        items[0].id
        self.assertEqual(["get_Id"], [c.split(".")[-1].split("(")[0] for c in self.kx.calls(ELEMENT + ".")])
        del options, items, added

    def test_refused_bindings(self):
        body = """
import korvex.html.forms as forms
t = kx.new_generic_object
print([error(lambda: kx.to_python(t("Korvex.Html.Forms.FormElement"))),
       error(lambda: kx.to_python(t("Korvex.Html.Forms.InputElement"))),
       error(lambda: kx.to_python(t("Korvex.Html.Forms.OptionCollection")))])
"""
        self.assertEqual([["TypeError", MISSING % (ELEMENT, "get_Value"), None],
                          ["TypeError", CHAINED, MISSING % (ELEMENT, "get_Value")], None],
                         run_refused(ELEMENT + ".get_Value", body))
        self.assertEqual([None, None, ["TypeError", CHAINED, MISSING % (OPTION_ELEMENTS, "GetEnumerator")]],
                         run_refused(OPTION_ELEMENTS + ".GetEnumerator", body))


class Example(unittest.TestCase):

    def test_forms_and_accessibility_runs(self):
        out = run_example("forms_and_accessibility.py")
        # The request carries what the form was filled in with.
        lines = out.splitlines()
        sent = lines.index("Submitted, success: True; the request as sent:")
        self.assertEqual(["  POST http://example.com/register", "  name=Ann", "  country=nl", "  born=1990-04-01",
                          "  colour=#336699", "  timeout=50000000"], lines[sent + 1:sent + 7])
        self.assertIn("born on 1990-04-01", lines)
        self.assertIn("2.4.2 Page Titled: failed", out)


if __name__ == "__main__":
    unittest.main()
