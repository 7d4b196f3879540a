"""Events, listeners and the window through the binding: result widths,
strict arguments, the listener groups, dispatch through the stand-in's
listeners, members the window borrows from other interfaces and the validity
chains that come with them, timers and the location."""

import unittest

import korvex.html
import korvex.html.dom as dom
import korvex.html.dom.events as events
import korvex.html.dom.views as views
import korvex.html.window as window
from korvex_testing import CHAINED, HandleCase, MISSING, run_refused

EVENTS = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Events."
EVENT = EVENTS + "BndCs_Event_46CEBB70"
CUSTOM_EVENT = EVENTS + "BndCs_CustomEv_1DC9520E"
MOUSE_EVENT = EVENTS + "BndCs_MouseEve_27CB5E53"
WHEEL_EVENT = EVENTS + "BndCs_WheelEve_1D3E0D5C"
KEYBOARD_EVENT = EVENTS + "BndCs_Keyboard_E316E0CF"
UI_EVENT = EVENTS + "BndCs_UIEvent_824F39E8"
ERROR_EVENT = EVENTS + "BndCs_ErrorEve_A661BBD8"
IEVENT_TARGET = EVENTS + "BndCs_IEventTa_7E922D48"
EVENT_TARGET = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndCs_EventTar_F61045E3"
WINDOW_NS = "BndNs_Korvex.BndNs_Html.BndNs_Window."
IWINDOW = WINDOW_NS + "BndCs_IWindow_0CECD57D"
TIMERS = WINDOW_NS + "BndCs_IWindowT_10D73499"
DOCUMENT_VIEW = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Views.BndCs_IDocumen_F015545F"
ABSTRACT_VIEW = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Views.BndCs_IAbstrac_1F56034C"
DISPOSABLE = "Korvex.Quibex.Interop.SiApiDisposable"
LISTENER = "Kxs.Test.EventListener"


class Case(HandleCase):

    def listener(self, kind=LISTENER):
        """A listener the stand-in mints; it logs each call."""
        return self.minted(kind, events.IEventListener)

    def handled(self):
        """The listener calls logged since the last clear: (serial, type, phase)."""
        out = []
        for line in self.kx.calls(".HandleEvent("):
            args = line[line.index("(") + 1:-1].split(", ")
            out.append((int(args[0][1:]), args[1].strip('"'), int(args[2])))
        return out


class EventObjects(Case):

    def test_result_widths(self):
        mouse = events.MouseEvent("click")
        wheel = events.WheelEvent("wheel")
        keyboard = events.KeyboardEvent("keydown")
        ui = events.UIEvent("x")
        error = self.minted("Korvex.Html.Dom.Events.ErrorEvent", events.ErrorEvent)
        rows = [
            (MOUSE_EVENT, "get_Button", -1, lambda: mouse.button, -1),
            (MOUSE_EVENT, "get_Button", 0x8000, lambda: mouse.button, -32768),
            (MOUSE_EVENT, "get_Buttons", 0xFFFF, lambda: mouse.buttons, 65535),
            (MOUSE_EVENT, "get_ScreenX", -2 ** 40, lambda: mouse.screen_x, -2 ** 40),
            (MOUSE_EVENT, "get_ClientY", 2 ** 62, lambda: mouse.client_y, 2 ** 62),
            (UI_EVENT, "get_Detail", -2 ** 40, lambda: ui.detail, -2 ** 40),
            (KEYBOARD_EVENT, "get_Location", -1, lambda: keyboard.location, 2 ** 64 - 1),
            (WHEEL_EVENT, "get_DeltaMode", -1, lambda: wheel.delta_mode, 2 ** 64 - 1),
            (WHEEL_EVENT, "get_DeltaX", 2.0, lambda: wheel.delta_x, 2.0),
            (EVENT, "get_TimeStamp", -1, lambda: mouse.time_stamp, 2 ** 64 - 1),
            (EVENT, "get_EventPhase", 0xFFFF, lambda: mouse.event_phase, 65535),
            (ERROR_EVENT, "get_LineNo", 0xFFFFFFFF, lambda: error.line_no, 2 ** 32 - 1),
        ]
        for cls, entry, queued, read, expected in rows:
            with self.subTest(entry=entry, queued=queued):
                self.kx.queue(cls, entry, queued)
                value = read()
                self.assertEqual(expected, value)
                self.assertIs(type(expected), type(value))

    def test_class_constants_are_unsigned_64_bit_and_read_every_time(self):
        self.assertEqual((0, 1, 2, 3), (events.Event.NONE_PHASE, events.Event.CAPTURING_PHASE,
                                        events.Event.AT_TARGET_PHASE, events.Event.BUBBLING_PHASE))
        set_static = self.kx.lib.kxs_set_static_int
        try:
            set_static(KEYBOARD_EVENT.encode(), b"getsa_DOM_KEY_LOCATION_NUMPAD", -1)
            set_static(WHEEL_EVENT.encode(), b"getsa_DOM_DELTA_PAGE", -2)
            self.kx.clear_calls()
            self.assertEqual(2 ** 64 - 1, events.KeyboardEvent.DOM_KEY_LOCATION_NUMPAD)
            self.assertEqual(2 ** 64 - 1, events.KeyboardEvent("k").DOM_KEY_LOCATION_NUMPAD)
            self.assertEqual(2 ** 64 - 2, events.WheelEvent.DOM_DELTA_PAGE)
            self.assertEqual(2, len(self.kx.calls("getsa_DOM_KEY_LOCATION_NUMPAD")))
        finally:
            set_static(KEYBOARD_EVENT.encode(), b"getsa_DOM_KEY_LOCATION_NUMPAD", 3)
            set_static(WHEEL_EVENT.encode(), b"getsa_DOM_DELTA_PAGE", 2)

    def test_strict_arguments(self):
        e = events.Event("click")
        custom = events.CustomEvent("c")
        rows = [
            (lambda: e.init_event("x", 1, 0), TypeError, "can't build bool from 'int'"),
            (lambda: events.Event(1), TypeError, "can't build String from 'int'"),
            (lambda: custom.init_custom_event("x", True, False, {"a": 1}), TypeError,
             "unknown variant type"),
            (lambda: events.ErrorEvent(), TypeError, "type has no available constructor"),
            (lambda: events.DocumentLoadErrorEvent(), TypeError, "type has no available constructor"),
            (lambda: events.IEventTarget(), TypeError, "type has no available constructor"),
            (lambda: self.listener().handle_event(1), TypeError, "can't build Event value from 'int'"),
        ]
        self.assertRefusedBeforeCall(rows)
        with self.assertRaises(TypeError):
            events.Event()
        with self.assertRaises(TypeError):
            e.prevent_default(1)
        with self.assertRaises(AttributeError):
            e.type = "x"
        for detail in ([1], (1, "a"), None, 5, dom.Node._cast_to(korvex.html.HTMLDocument()).value):
            custom.init_custom_event("x", True, False, detail)
        self.kx.clear_calls()
        events.Event(type=None)
        self.assertEqual(["ctor_000_Event(null)"], self.calls(EVENT))

    def test_events_carry_their_initialisation(self):
        e = events.CustomEvent("first")
        self.assertEqual(("first", False, False), (e.type, e.bubbles, e.cancelable))
        e.init_event("second", True, True)
        self.assertEqual(("second", True, True), (e.type, e.bubbles, e.cancelable))
        self.assertIsInstance(events.WheelEvent("w"), events.MouseEvent)
        self.assertIsNone(events.FocusEvent("f").related_target)
        self.assertIsNone(events.UIEvent("x").view)

    def test_registration(self):
        self.assertEqual("korvex.html.dom", events.__package__)
        self.assertFalse(hasattr(events, "__path__"))
        for name in ("Event", "CustomEvent", "ErrorEvent", "DocumentLoadErrorEvent", "UIEvent",
                     "FocusEvent", "InputEvent", "KeyboardEvent", "MouseEvent", "WheelEvent",
                     "IEventTarget", "IEventListener", "IDocumentEvent"):
            t = getattr(events, name)
            self.assertNotIn("_additional_interfaces", t.__dict__, name)
            self.assertIsNone(t.__dict__["_korvex_clr_host"])


class Listeners(Case):

    def setUp(self):
        super().setUp()
        self.doc = korvex.html.HTMLDocument()
        self.body = self.doc.get_elements_by_tag_name("body")[0]
        self.p = self.doc.create_element("p")
        self.body.append_child(self.p)
        self.live = self.kx.live_handles()

    def event(self, bubbles=True, cancelable=True, type_="click"):
        e = events.Event(type_)
        e.init_event(type_, bubbles, cancelable)
        return e

    def test_groups(self):
        listener = self.listener()
        rows = [
            (lambda: self.p.add_event_listener("click", listener), "call_000_AddEventListener"),
            (lambda: self.p.add_event_listener("click", listener, True), "call_001_AddEventListener"),
            (lambda: self.p.add_event_listener("click", listener, use_capture=False),
             "call_001_AddEventListener"),
            (lambda: self.p.remove_event_listener(type="click", listener=listener),
             "call_000_RemoveEventListener"),
        ]
        for call, entry in rows:
            with self.subTest(entry=entry):
                self.kx.clear_calls()
                call()
                self.assertEqual([entry], [c.split("(")[0] for c in self.calls(EVENT_TARGET)])
        refusals = [
            (lambda: self.p.add_event_listener("click", lambda e: None),
             {0: "can't build IEventListener value from 'function'",
              1: "can't build IEventListener value from 'function'"}),
            (lambda: self.p.add_event_listener("click", listener, 1),
             {1: "can't build bool from 'int'"}),
        ]
        for call, texts in refusals:
            with self.assertRaises(TypeError) as caught:
                call()
            self.assertEqual(1, len(caught.exception.args))
            self.assertEqual(2, len(caught.exception.args[0]))
            for index, text in texts.items():
                self.assertEqual(text, caught.exception.args[0][index])

    def test_dispatch_calls_the_listeners_in_order(self):
        first, second, outer = self.listener(), self.listener(), self.listener()
        capture = self.listener()
        self.p.add_event_listener("click", first)
        self.p.add_event_listener("click", second)
        self.p.add_event_listener("other", self.listener())
        self.body.add_event_listener("click", outer)
        self.doc.add_event_listener("click", capture, True)
        self.kx.clear_calls()
        self.assertIs(True, self.p.dispatch_event(self.event()))
        got = self.handled()
        self.assertEqual(["click"] * 4, [g[1] for g in got])
        self.assertEqual([1, 2, 2, 3], [g[2] for g in got])  # capture, target, target, bubble
        serials = [g[0] for g in got]
        self.assertEqual(sorted(serials[1:3]), serials[1:3])  # the target's in the order added
        # Without bubbling the ancestors hear nothing but the capture.
        self.kx.clear_calls()
        self.p.dispatch_event(self.event(bubbles=False))
        self.assertEqual([1, 2, 2], [g[2] for g in self.handled()])
        # Removed listeners hear nothing.
        self.p.remove_event_listener("click", first)
        self.doc.remove_event_listener("click", capture, True)
        self.kx.clear_calls()
        self.p.dispatch_event(self.event())
        self.assertEqual([2, 3], [g[2] for g in self.handled()])

    def test_stop_propagation_and_prevent_default(self):
        stopper = self.listener("Kxs.Test.StoppingListener")
        after = self.listener()
        outer = self.listener()
        self.p.add_event_listener("click", stopper)
        self.p.add_event_listener("click", after)
        self.body.add_event_listener("click", outer)
        self.kx.clear_calls()
        self.p.dispatch_event(self.event())
        # The target's listeners all run; the ancestors are not reached.
        self.assertEqual([("Kxs.Test.StoppingListener", 2), (LISTENER, 2)],
                         [(c.split(".HandleEvent")[0], int(c[-2])) for c in self.kx.calls(".HandleEvent(")])
        immediate = self.minted("Kxs.Test.ImmediateStoppingListener", events.IEventListener)
        target = self.doc.create_element("i")
        target.add_event_listener("click", immediate)
        target.add_event_listener("click", after)
        self.kx.clear_calls()
        target.dispatch_event(self.event())
        self.assertEqual(1, len(self.kx.calls(".HandleEvent(")))
        preventing = self.listener("Kxs.Test.PreventingListener")
        self.body.add_event_listener("submit", preventing)
        self.assertIs(False, self.body.dispatch_event(self.event(type_="submit")))
        self.assertIs(True, self.body.dispatch_event(self.event(type_="submit", cancelable=False)))

    def test_targets_come_back_as_event_targets(self):
        e = self.event()
        self.assertIsNone(e.target)
        self.p.dispatch_event(e)
        self.assertIs(dom.EventTarget, type(e.target))
        self.assertIsNone(e.current_target)
        self.kx.clear_calls()
        with self.assertRaises(RuntimeError):
            self.p.dispatch_event(None)  # a null event reaches .NET, which refuses it
        self.assertEqual(["call_000_DispatchEvent(null)"], self.calls(EVENT_TARGET))
        self.assertIs(events.Event, type(self.doc.create_event("MouseEvent")))
        factory = events.IDocumentEvent._cast_to(self.doc).value
        self.assertIs(events.IDocumentEvent, type(factory))
        self.assertIs(events.Event, type(factory.create_event("MouseEvent")))


class Window(Case):

    def setUp(self):
        super().setUp()
        self.doc = korvex.html.HTMLDocument()
        self.window = self.doc.default_view
        self.live = self.kx.live_handles()

    def test_tables_in_the_stated_order(self):
        names = [n for n in window.IWindow.__dict__ if not n.startswith("_") or n in ("__enter__", "__exit__")]
        methods = ["__enter__", "__exit__", "add_event_listener", "remove_event_listener", "alert",
                   "confirm", "prompt", "btoa", "atob", "match_media", "dispatch_event",
                   "set_timeout", "clear_timeout", "set_interval", "clear_interval", "get_type"]
        props = ["window", "self", "document", "name", "location", "top", "opener", "parent",
                 "frame_element", "local_storage", "default_view"]
        self.assertEqual(methods + props, names)
        self.assertEqual(["default_view", "document"],
                         [n for n in views.IDocumentView.__dict__ if not n.startswith("_")][1:])

    def test_borrowed_members_call_the_lender_with_the_windows_handle(self):
        listener = self.listener()
        self.kx.clear_calls()
        self.window.add_event_listener("load", listener)
        self.assertEqual(['call_000_AddEventListener("load", <Kxs.Test.EventListener>)'],
                         self.calls(IEVENT_TARGET))
        e = events.Event("load")
        self.assertIs(True, self.window.dispatch_event(e))
        self.assertEqual(1, len(self.handled()))  # registered on the window itself
        self.kx.clear_calls()
        self.window.set_timeout("tick()", 5, [])
        self.window.clear_timeout(handle=1)
        view = self.window.default_view
        self.assertEqual(["call_000_SetTimeout", "call_000_ClearTimeout"],
                         [c.split("(")[0] for c in self.calls(TIMERS)])
        self.assertEqual(["get_DefaultView()"], self.calls(DOCUMENT_VIEW))
        self.assertIs(views.IAbstractView, type(view))
        self.kx.clear_calls()
        self.assertIs(views.IDocumentView, type(view.document))
        self.assertEqual(["get_Document()"], self.calls(ABSTRACT_VIEW))
        self.assertEqual([], self.calls(IWINDOW))

    def test_timers(self):
        w = self.window
        first = w.set_timeout("a", 0, ())
        second = w.set_interval("b", 10, None)
        self.assertIs(int, type(first))
        self.assertNotEqual(first, second)
        self.kx.clear_calls()
        w.set_timeout("a", 0, [1, "x"])
        self.assertEqual(["call_000_SetTimeout(<python object>, 0, <System.Collections.Generic.List`1[System.Object]>)"],
                         self.calls(TIMERS))
        rows = [
            (lambda: w.set_timeout(lambda: None, 0, ()), TypeError, "unknown variant type"),
            (lambda: w.set_timeout("a", 2 ** 31, ()), OverflowError,
             "value '2147483648' is out of the INT32 range"),
            (lambda: w.set_timeout("a", 1.5, ()), TypeError, "integer argument expected, got 'float'"),
            (lambda: w.set_timeout("a", 0, 5), TypeError, "can't build Array value from 'int'"),
        ]
        self.assertRefusedBeforeCall(rows, TIMERS + ".")
        with self.assertRaises(TypeError):
            w.set_timeout("a", 0)  # the extra arguments are one required parameter

    def test_location_splits_its_address(self):
        location = self.window.location
        self.assertIs(window.Location, type(location))
        location.href = "https://example.org:8080/a/b?q=1#top"
        self.assertEqual(("https:", "example.org:8080", "example.org", "8080", "/a/b", "?q=1", "#top",
                          "https://example.org:8080"),
                         (location.protocol, location.host, location.hostname, location.port,
                          location.pathname, location.search, location.hash, location.origin))
        location.port = "81"
        location.hash = "end"
        self.assertEqual("https://example.org:81/a/b?q=1#end", location.href)
        location.assign("http://other/")
        self.assertEqual(("other", "/", ""), (location.host, location.pathname, location.search))
        with self.assertRaises(TypeError) as caught:
            location.port = 80
        self.assertEqual(("can't build String from 'int'",), caught.exception.args)
        with self.assertRaises(TypeError):
            del location.href
        self.assertEqual("http://other/", location.href)

    def test_window_members(self):
        w = self.window
        self.assertIs(window.IWindow, type(w.window))
        self.assertIs(window.IWindow, type(w.top))
        self.assertIsNone(w.opener)
        self.assertEqual("fallback", w.prompt("ask", "fallback"))
        self.assertIsNone(w.prompt("ask", None))
        media = w.match_media("(min-width: 10px)")
        self.assertIs(window.MediaQueryList, type(media))
        self.assertEqual(("(min-width: 10px)", False), (media.media, media.matches))
        with self.assertRaises(TypeError) as caught:
            media.add_listener(lambda e: None)
        self.assertEqual(("can't build IEventListener value from 'function'",), caught.exception.args)
        media.add_listener(self.listener())
        self.kx.clear_calls()
        change = events.Event("change")
        media.dispatch_event(change)
        self.assertEqual(1, len(self.handled()))
        with self.assertRaises(TypeError):
            window.IWindow._reinterpret_obj(w)
        self.kx.clear_calls()
        with w as inside:
            self.assertIs(w, inside)
        self.assertEqual(["Korvex.Quibex.Interop.ObjectHost.Dispose"], self.kx.calls("Dispose"))

    def test_registration(self):
        self.assertEqual("korvex.html", window.__package__)
        ifcs = window.IWindow.__dict__["_additional_interfaces"]
        self.assertEqual(ifcs, window.IWindow.__dict__["_implicit_interfaces"])
        self.assertEqual(7, len(ifcs))
        self.assertIn(views.IAbstractView, ifcs)
        self.assertEqual(2, len(window.MediaQueryList.__dict__["_additional_interfaces"]))
        for t in (window.IWindowEventHandlers, window.IWindowTimers, window.Location):
            self.assertNotIn("_additional_interfaces", t.__dict__)


class Chains(unittest.TestCase):
    """A refused binding of a lender invalidates the borrower, chained; the
    borrower's own failure leaves the lenders alone."""

    PRELUDE = ("import korvex.html, korvex.html.window as window, "
               "korvex.html.dom.events as events, korvex.html.dom.views as views\n")

    def run_case(self, refused):
        return run_refused(refused, """
            print(repr([error(window.IWindow._type_of), error(events.IEventTarget._type_of),
                        error(window.IWindowTimers._type_of), error(views.IDocumentView._type_of)]))
        """, prelude=self.PRELUDE)

    def test_the_windows_chain_of_five(self):
        cases = [
            (IWINDOW, "get_LocalStorage", [False, None, None, None]),
            (DISPOSABLE, "btp_IsAssignable", [True, None, None, None]),
            (IEVENT_TARGET, "call_000_DispatchEvent", [True, False, None, None]),
            (TIMERS, "call_000_SetInterval", [True, None, False, None]),
            (DOCUMENT_VIEW, "get_DefaultView", [True, None, None, False]),
            # The view's own lender: it invalidates the document view only.
            (ABSTRACT_VIEW, "get_Document", [None, None, None, True]),
        ]
        for cls, entry, expected in cases:
            with self.subTest(entry=entry):
                got = self.run_case("%s.%s" % (cls, entry))
                message = MISSING % (cls, entry)
                want = [None if e is None else
                        (["TypeError", CHAINED, message] if e else ["TypeError", message, None])
                        for e in expected]
                self.assertEqual(want, got)

    def test_no_window_reaches_an_unbound_lender(self):
        got = run_refused(IEVENT_TARGET + ".call_000_DispatchEvent", """
            doc = korvex.html.HTMLDocument()
            print(repr([error(lambda: doc.default_view), error(lambda: doc.add_event_listener("x", None))]))
        """, prelude=self.PRELUDE)
        message = MISSING % (IEVENT_TARGET, "call_000_DispatchEvent")
        # The window is refused; the document's own members are not the window's.
        self.assertEqual([["TypeError", CHAINED, message], None], got)


if __name__ == "__main__":
    unittest.main()
