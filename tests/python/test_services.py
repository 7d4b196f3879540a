"""The configuration services of korvex.html.services through the stand-in:
the device, network, runtime and user-agent services a configuration hands
out, their settings and the guard of their creation and built-ins."""

import datetime
import unittest

import korvex.html as html
import korvex.html.drawing as drawing
import korvex.html.services as services
from korvex.html.dom.css import CSSEngineMode
from korvex_testing import MISSING, HandleCase, run_refused

NS = "BndNs_Korvex.BndNs_Html.BndNs_Services."
RUNTIME = NS + "BndCs_IRuntime_0328A9DF"
USER_AGENT = NS + "BndCs_IUserAge_0735C7F4"
DEVICE = NS + "BndCs_IDeviceI_BBE4AE73"
SERVICES = (services.IDeviceInformationService, services.INetworkService,
            services.IRuntimeService, services.IUserAgentService)


def service(cls, configuration=None):
    return (configuration or html.Configuration()).get_service(cls._type_of())


class Services(HandleCase):

    def test_a_configuration_hands_out_its_services(self):
        configuration = html.Configuration()
        for cls in SERVICES:
            with self.subTest(cls=cls.__name__):
                got = service(cls, configuration)
                self.assertIs(cls, type(got))
                with self.assertRaises(TypeError) as caught:
                    cls()
                self.assertEqual(("type has no available constructor",), caught.exception.args)
        # One runtime service per configuration: what is set stays.
        service(services.IRuntimeService, configuration).java_script_timeout = datetime.timedelta(1)
        self.assertEqual(datetime.timedelta(1),
                         service(services.IRuntimeService, configuration).java_script_timeout)
        self.assertNotEqual(datetime.timedelta(1), service(services.IRuntimeService).java_script_timeout)
        self.assertEqual({"IDeviceInformationService", "INetworkService", "IRuntimeService",
                          "IUserAgentService"},
                         {n for n in vars(services) if not n.startswith("__")})
        self.assertEqual("korvex.html", services.__package__)
        self.assertFalse(hasattr(services, "__path__"))

    def test_java_script_timeout(self):
        runtime = service(services.IRuntimeService)
        self.kx.clear_calls()
        runtime.java_script_timeout = datetime.timedelta(seconds=1.5)
        self.assertEqual(["set_JavaScriptTimeout(15000000)"], self.calls(RUNTIME))
        self.kx.queue(RUNTIME, "get_JavaScriptTimeout", 15000000)
        self.assertEqual(datetime.timedelta(seconds=1.5), runtime.java_script_timeout)
        rows = [
            (lambda: setattr(runtime, "java_script_timeout", None), TypeError,
             "can't build TimeSpan from 'NoneType'"),
            (lambda: setattr(runtime, "java_script_timeout", 1.5), TypeError,
             "can't build TimeSpan from 'float'"),
            (lambda: setattr(runtime, "java_script_timeout", datetime.timedelta.min), OverflowError,
             "value too large or too small for .Net TimeSpan"),
        ]
        self.assertRefusedBeforeCall(rows, reached="set_")

    def test_user_agent(self):
        agent = service(services.IUserAgentService)
        mode = agent.css_engine_mode
        self.assertIsInstance(mode, CSSEngineMode)
        member = list(CSSEngineMode)[-1]
        agent.css_engine_mode = member
        self.assertIs(member, agent.css_engine_mode)
        agent.show_image_placeholders = True
        self.assertIs(True, agent.show_image_placeholders)
        agent.language = "de"
        agent.user_style_sheet = None
        self.assertEqual(("de", None), (agent.language, agent.user_style_sheet))
        self.assertIs(html.FontsSettings, type(agent.fonts_settings))
        rows = [
            (lambda: setattr(agent, "css_engine_mode", int(member)), TypeError,
             "can't build CSSEngineMode value from 'int'"),
            (lambda: setattr(agent, "show_image_placeholders", 1), TypeError,
             "can't build bool from 'int'"),
            (lambda: setattr(agent, "char_set", b"utf-8"), TypeError,
             "can't build String from 'bytes'"),
        ]
        self.assertRefusedBeforeCall(rows, reached="set_")
        for name in ("fonts_settings",):
            with self.assertRaises(AttributeError):
                setattr(agent, name, None)

    def test_device_and_network(self):
        device = service(services.IDeviceInformationService)
        self.assertIs(drawing.Size, type(device.screen_size))
        self.kx.clear_calls()
        device.screen_size = None
        self.assertEqual(["set_ScreenSize(null)"], self.calls(DEVICE))
        rows = [
            (lambda: setattr(device, "window_size", (1, 2)), TypeError,
             "can't build Size value from 'tuple'"),
            (lambda: setattr(device, "horizontal_resolution", 96), TypeError,
             "can't build Resolution value from 'int'"),
        ]
        self.assertRefusedBeforeCall(rows, reached="set_")
        network = service(services.INetworkService)
        with self.assertRaises(AttributeError):
            network.message_handlers = None
        with self.assertRaises(TypeError) as caught:
            network.url_resolver = "http://x/"
        self.assertEqual(("can't build UrlResolver value from 'str'",), caught.exception.args)

    def test_reinterpret_always_refuses(self):
        for cls in SERVICES:
            with self.subTest(cls=cls.__name__):
                with self.assertRaises(TypeError) as caught:
                    cls._reinterpret_obj(html.Configuration())
                self.assertEqual(("cannot convert from  'korvex.html.Configuration' to "
                                  "'korvex.html.services.%s'" % cls.__name__,),
                                 caught.exception.args)

    def test_only_creation_and_the_checking_built_ins_run_the_guard(self):
        body = """
import korvex.html as html
from korvex.html.services import IRuntimeService as S
c = html.Configuration()
print([error(S._type_of), error(S._cast_to, c), error(S._is_assignable, c), error(S),
       error(S._reinterpret_obj, c)[:2], error(c.get_service, html.Configuration._type_of())])
"""
        message = MISSING % (RUNTIME, "btp_IsAssignable")
        got = run_refused(RUNTIME + ".btp_IsAssignable", body)
        self.assertEqual([["TypeError", message, None]] * 4 +
                         [["TypeError", "cannot convert from  'korvex.html.Configuration' to "
                                        "'korvex.html.services.IRuntimeService'"],
                          None], got)


if __name__ == "__main__":
    unittest.main()
