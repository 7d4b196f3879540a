"""korvex.html.dom.canvas through the binding: the 2D context's overload
groups (fill, clip, draw_image, the nullable max width of stroke_text), its
line dash forms, its style and path members borrowed from the drawing-style
and path interfaces, Path2D's constructors and own path functions, the
small canvas types, and the stand-in's context, whose state reads back what
was set and whose call log is the drawing."""

import unittest

import korvex.html as html
import korvex.html.dom as dom
import korvex.html.dom.canvas as cv
import korvex.html.dom.svg.datatypes as datatypes
from korvex_testing import CHAINED, HandleCase, MISSING, run_example, run_refused

NS = "BndNs_Korvex.BndNs_Html.BndNs_Dom.BndNs_Canvas."
CONTEXT = NS + "BndCs_ICanvasR_07C3859E"
STYLES = NS + "BndCs_ICanvasD_185D67CE"
PATHS = NS + "BndCs_ICanvasP_15F4E8E5"
PATH2D = NS + "BndCs_Path2D_FE02368B"
GRADIENT = NS + "BndCs_ICanvasG_F2B8CEF7"
CANVAS = "BndNs_Korvex.BndNs_Html.BndCs_HTMLCanv_20C404EF"


class Case(HandleCase):

    def setUp(self):
        super().setUp()
        self.doc = html.HTMLDocument()
        self.canvas = html.HTMLCanvasElement._cast_to(self.doc.create_element("canvas")).value
        self.ctx = self.canvas.get_context("2d")
        self.kx.clear_calls()

    def tearDown(self):
        del self.ctx, self.canvas, self.doc
        super().tearDown()

    def image(self):
        return html.HTMLImageElement._cast_to(self.doc.create_element("img")).value


class Context(Case):

    def test_the_canvas_hands_out_its_one_context(self):
        self.assertIs(cv.ICanvasRenderingContext2D, type(self.ctx))
        self.assertEqual(self.ctx, self.canvas.get_context("2d"))
        self.assertIsNone(self.canvas.get_context("webgl"))
        self.assertEqual(self.canvas, self.ctx.canvas)
        with self.assertRaises(AttributeError):
            self.ctx.canvas = None
        self.assertTrue(self.canvas.to_data_url().startswith("data:image/png;base64,iVBORw0KGgo"))
        self.assertTrue(self.canvas.to_data_url("image/webp").startswith("data:image/webp;base64,"))

    def test_fill_stroke_and_clip_groups(self):
        path = cv.Path2D()
        rows = [
            (lambda: self.ctx.fill(), "call_000_Fill()"),
            (lambda: self.ctx.fill(cv.CanvasFillRule.EVEN_ODD), "call_001_Fill(1)"),
            (lambda: self.ctx.fill(None), "call_002_Fill(null)"),
            (lambda: self.ctx.fill(path, cv.CanvasFillRule.NON_ZERO), "call_003_Fill(<Korvex.Html.Dom.Canvas.Path2D>, 0)"),
            (lambda: self.ctx.stroke(None), "call_001_Stroke(null)"),
            (lambda: self.ctx.clip(path, cv.CanvasFillRule.NON_ZERO), "call_002_Clip(<Korvex.Html.Dom.Canvas.Path2D>, 0)"),
        ]
        for call, logged in rows:
            with self.subTest(logged):
                self.kx.clear_calls()
                call()
                self.assertEqual([logged], self.calls(CONTEXT))
        for call, count in [(lambda: self.ctx.fill(1), 4), (lambda: self.ctx.clip(path), 3),
                            (lambda: self.ctx.draw_image(self.image(), 1.0, 2.0, 3.0), 6)]:
            with self.subTest(count=count):
                self.kx.clear_calls()
                with self.assertRaises(TypeError) as caught:
                    call()
                self.assertEqual(count, len(caught.exception.args[0]))
                self.assertEqual([], self.calls(CONTEXT))
        with self.assertRaises(TypeError) as caught:
            self.ctx.fill(1)
        self.assertEqual("can't build CanvasFillRule value from 'int'", caught.exception.args[0][1])
        self.assertEqual("can't build Path2D value from 'int'", caught.exception.args[0][2])

    def test_nullable_and_plain_max_width(self):
        self.ctx.stroke_text("a", 1.0, 2.0, None)
        self.ctx.stroke_text("a", 1.0, 2.0, 3.0)
        self.ctx.fill_text("a", 1.0, 2.0, 3.0)
        self.assertEqual(['call_001_StrokeText("a", 1, 2, null)', 'call_001_StrokeText("a", 1, 2, 3)',
                          'call_001_FillText("a", 1, 2, 3)'], self.calls(CONTEXT))
        with self.assertRaises(TypeError) as caught:
            self.ctx.fill_text("a", 1.0, 2.0, None)
        self.assertEqual(["function takes at most 3 arguments (4 given)",
                          "numeric argument expected, got 'NoneType'"], caught.exception.args[0])

    def test_images_take_the_image_overload_first(self):
        self.ctx.draw_image(None, 0.0, 0.0)
        self.ctx.draw_image(self.canvas, 0.0, 0.0)
        self.ctx.draw_image(self.image(), 0.0, 0.0, 1.0, 1.0)
        self.ctx.create_pattern(None, "repeat")
        self.assertEqual(["call_000_DrawImage", "call_001_DrawImage", "call_002_DrawImage",
                          "call_000_CreatePattern"], self.entries(CONTEXT))
        self.assertEqual("call_000_DrawImage(null, 0, 0)", self.calls(CONTEXT)[0])

    def test_points_and_image_data(self):
        path = cv.Path2D()
        self.ctx.rect(0.0, 0.0, 10.0, 10.0)
        self.assertTrue(self.ctx.is_point_in_path(1.0, 2.0))
        self.assertFalse(self.ctx.is_point_in_path(11.0, 2.0))
        self.ctx.is_point_in_path(path, 1.0, 2.0)
        self.ctx.is_point_in_stroke(path, 1.0, 2.0)
        data = self.ctx.create_image_data(4.0, 3.0)
        self.assertIs(cv.IImageData, type(data))
        self.assertEqual((4, 3), (data.width, data.height))
        copy = self.ctx.create_image_data(imagedata=data)
        self.assertEqual((4, 3), (copy.width, copy.height))
        self.ctx.put_image_data(data, 0.0, 0.0)
        self.assertIs(html.Uint8ClampedArray, type(data.data))
        with self.assertRaises(AttributeError):
            data.width = 1
        self.assertEqual(["call_002_IsPointInPath", "call_001_IsPointInStroke"],
                         self.entries(CONTEXT)[2:4])
        self.assertEqual(["call_000_CreateImageData", "call_001_CreateImageData",
                          "call_000_PutImageData"], self.entries(CONTEXT)[4:])
        self.assertEqual(15.0, self.ctx.measure_text("abc").width)

    def test_line_dash_forms(self):
        self.ctx.set_line_dash([1.0, 2.0])
        self.assertEqual([1.0, 2.0], list(self.ctx.get_line_dash()))
        self.ctx.set_line_dash((3.0,))
        self.assertEqual([3.0, 3.0], list(self.ctx.get_line_dash()))
        self.ctx.set_line_dash(None)
        self.assertEqual([], list(self.ctx.get_line_dash()))
        self.assertEqual(["call_000_SetLineDash", "call_000_GetLineDash"] * 3, self.entries(STYLES))
        self.kx.clear_calls()
        with self.assertRaises(TypeError) as caught:
            self.ctx.set_line_dash(iter([1.0]))
        self.assertEqual(("can't build Array value from 'list_iterator'",), caught.exception.args)
        self.assertEqual([], self.calls(STYLES))
        with self.assertRaises(RuntimeError) as caught:   # .NET reads the int item and fails
            self.ctx.set_line_dash([1.0, 2])
        self.assertIn("numeric argument expected, got 'int'", str(caught.exception))

    def test_styles_read_back_what_was_set(self):
        ctx = self.ctx
        self.assertEqual((1.0, "butt", "10px sans-serif", "#000000"),
                         (ctx.line_width, ctx.line_cap, ctx.font, ctx.fill_style))
        gradient = ctx.create_linear_gradient(0.0, 0.0, 1.0, 1.0)
        gradient.add_color_stop(0.5, "red")
        ctx.fill_style = "red"
        self.assertEqual("red", ctx.fill_style)
        ctx.stroke_style = gradient
        self.assertEqual(gradient, ctx.stroke_style)
        self.assertIs(cv.ICanvasGradient, type(ctx.stroke_style))
        ctx.save()
        ctx.line_width = 4.0
        ctx.text_align = None
        ctx.global_alpha = 0.5
        self.assertEqual((4.0, None, 0.5), (ctx.line_width, ctx.text_align, ctx.global_alpha))
        ctx.restore()
        self.assertEqual((1.0, "start", 1.0), (ctx.line_width, ctx.text_align, ctx.global_alpha))
        self.assertRefusedBeforeCall([
            (lambda: setattr(ctx, "line_width", 2), TypeError, "numeric argument expected, got 'int'"),
            (lambda: setattr(ctx, "global_alpha", 1), TypeError, "numeric argument expected, got 'int'"),
            (lambda: setattr(ctx, "line_cap", 5), TypeError, "can't build String from 'int'"),
            (lambda: setattr(ctx, "image_smoothing_enabled", 1), TypeError, "can't build bool from 'int'"),
            (lambda: ctx.fill_rect(0, 0, 10, 10), TypeError, "numeric argument expected, got 'int'"),
            (lambda: gradient.add_color_stop(0, None), TypeError, "numeric argument expected, got 'int'"),
            (lambda: delattr(ctx, "line_width"), TypeError, "the property cannot be deleted"),
        ], reached="set_")
        with self.assertRaises(RuntimeError):
            gradient.add_color_stop(1.5, "red")

    def test_borrowed_members_reach_their_lenders_with_the_contexts_handle(self):
        ctx = self.ctx
        ctx.move_to(1.0, 2.0)
        ctx.bezier_curve_to(cp_1x=1.0, cp_1y=2.0, cp_2x=3.0, cp_2y=4.0, x=5.0, y=6.0)
        ctx.arc(0.0, 0.0, 1.0, 0.0, 1.0, counterclockwise=True)
        ctx.line_cap = "round"
        ctx.fill_rect(0.0, 0.0, 10.0, 10.0)
        self.assertEqual(["call_000_MoveTo(1, 2)", "call_000_BezierCurveTo(1, 2, 3, 4, 5, 6)",
                          "call_001_Arc(0, 0, 1, 0, 1, true)"], self.calls(PATHS))
        self.assertEqual(['set_LineCap("round")'], self.calls(STYLES))
        self.assertEqual(["call_000_FillRect(0, 0, 10, 10)"], self.calls(CONTEXT))
        self.assertEqual("round", ctx.line_cap)
        with self.assertRaises(TypeError) as caught:
            ctx.ellipse(0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0, counterclockwise=True)
        self.assertEqual(2, len(caught.exception.args[0]))
        with self.assertRaises(TypeError) as caught:
            ctx.arc(0.0, 0.0, 1.0, 0.0, 1.0, 1)
        self.assertEqual("can't build bool from 'int'", caught.exception.args[0][1])

    def test_tables(self):
        methods = [n for n, v in vars(cv.ICanvasRenderingContext2D).items()
                   if type(v).__name__ == "method_descriptor"]
        self.assertEqual(["create_pattern", "fill", "stroke", "clip", "is_point_in_path"], methods[:5])
        at = methods.index("arc_to")
        self.assertEqual(["arc_to", "rect", "get_type"], methods[at:at + 3])
        props = [n for n, v in vars(cv.ICanvasRenderingContext2D).items()
                 if type(v).__name__ == "getset_descriptor"]
        self.assertEqual("canvas", props[0])
        self.assertEqual(["shadow_color", "line_width"], props[9:11])
        self.assertEqual("text_baseline", props[-1])
        self.assertEqual({cv.ICanvasDrawingStyles, cv.ICanvasPathMethods},
                         cv.ICanvasRenderingContext2D.__dict__["_implicit_interfaces"])
        self.assertEqual("korvex.html.dom", cv.__package__)
        self.assertFalse(hasattr(cv, "__path__"))


class Paths(Case):

    def test_constructors(self):
        other = cv.Path2D()
        self.kx.clear_calls()
        rows = [((), {}, "ctor_000_Path2D()"), ((other,), {}, "ctor_001_Path2D(<Korvex.Html.Dom.Canvas.Path2D>)"),
                ((None,), {}, "ctor_001_Path2D(null)"), (("M0 0",), {}, 'ctor_002_Path2D("M0 0")'),
                ((), {"d": None}, "ctor_002_Path2D(null)")]
        for args, kwargs, logged in rows:
            with self.subTest(logged):
                self.kx.clear_calls()
                cv.Path2D(*args, **kwargs)
                self.assertEqual([logged], self.calls(PATH2D))
        with self.assertRaises(TypeError) as caught:
            cv.Path2D(1)
        self.assertEqual(3, len(caught.exception.args[0]))

    def test_own_functions_and_disposal(self):
        with cv.Path2D() as path:
            path.move_to(1.0, 2.0)
            path.add_path(path, None)
            path.ellipse(0.0, 0.0, 1.0, 1.0, 0.0, 0.0, 1.0, anticlockwise=True)
        self.assertEqual(["call_000_MoveTo(1, 2)",
                          "call_001_AddPath(<Korvex.Html.Dom.Canvas.Path2D>, null)",
                          "call_001_Ellipse(0, 0, 1, 1, 0, 0, 1, true)"], self.calls(PATH2D)[1:])
        self.assertEqual([], self.calls(PATHS))
        self.assertIsInstance(path, dom.DOMObject)
        self.assertEqual({cv.ICanvasPathMethods, html._quibex._interop._IDisposableWrapper},
                         cv.Path2D.__dict__["_implicit_interfaces"])
        with self.assertRaises(TypeError) as caught:
            path.add_path(path, 1)
        self.assertEqual("can't build SVGMatrix value from 'int'", caught.exception.args[0][1])


class SmallTypes(Case):

    def test_enumeration_and_refusals(self):
        self.assertEqual(cv.CanvasFillRule.EVEN_ODD, cv.CanvasFillRule(1))
        self.assertEqual(0, cv.CanvasFillRule.NON_ZERO)
        for t in (cv.ICanvasGradient, cv.ICanvasRenderingContext2D, cv.ICanvasDrawingStyles):
            with self.subTest(t.__name__):
                with self.assertRaises(TypeError) as caught:
                    t()
                self.assertEqual(("type has no available constructor",), caught.exception.args)
                with self.assertRaises(TypeError):
                    t._reinterpret_obj(self.ctx)
        pattern = self.ctx.create_pattern(self.image(), "repeat")
        self.assertIs(cv.ICanvasPattern, type(pattern))
        self.kx.clear_calls()
        pattern.set_transform(None)
        self.assertTrue(self.kx.calls("call_000_SetTransform(null)"))
        with self.assertRaises(TypeError) as caught:
            pattern.set_transform(1)
        self.assertEqual(("can't build SVGMatrix value from 'int'",), caught.exception.args)
        self.assertTrue(issubclass(datatypes.SVGMatrix, datatypes.SVGValueType))


class Bindings(unittest.TestCase):

    def test_a_refused_lender_fails_the_context(self):
        got = run_refused(PATHS + ".call_000_Rect", """
            import korvex.html.dom.canvas as cv
            print(repr([error(cv.ICanvasRenderingContext2D._type_of),
                        error(cv.ICanvasPathMethods._type_of), error(cv.Path2D._type_of)]))
        """)
        message = MISSING % (PATHS, "call_000_Rect")
        self.assertEqual([["TypeError", CHAINED, message], ["TypeError", message, None], None], got)

    def test_refusals_show_at_first_use(self):
        body = """
            import korvex.html as html, korvex.html.dom.canvas as cv
            doc = html.HTMLDocument()
            canvas = html.HTMLCanvasElement._cast_to(doc.create_element("canvas")).value
            ctx = canvas.get_context("2d")
            print(repr([error(ctx.get_image_data, 0.0, 0.0, 1.0, 1.0), error(cv.Path2D),
                        error(cv.Path2D, "M0 0"), error(ctx.fill_rect, 0.0, 0.0, 1.0, 1.0)]))
        """
        image_data = NS + "BndCs_IImageDa_DB188641"
        missing = MISSING % (image_data, "get_Data")
        self.assertEqual([["TypeError", missing, None], None, None, None],
                         run_refused(image_data + ".get_Data", body))
        missing = MISSING % (PATH2D, "ctor_002_Path2D")
        self.assertEqual([None, ["TypeError", missing, None], ["TypeError", missing, None], None],
                         run_refused(PATH2D + ".ctor_002_Path2D", body))
        disposable = "Korvex.Quibex.Interop.SiApiDisposable"
        got = run_refused(disposable + ".btp_IsAssignable", """
            import korvex.html.dom.canvas as cv
            print(repr([error(cv.Path2D), error(cv.ICanvasRenderingContext2D._type_of)]))
        """)
        self.assertEqual([["TypeError", CHAINED, MISSING % (disposable, "btp_IsAssignable")], None],
                         got)

    def test_an_own_refusal_fails_only_the_context(self):
        got = run_refused(CONTEXT + ".get_ShadowColor", """
            import korvex.html.dom.canvas as cv
            print(repr([error(cv.ICanvasRenderingContext2D._type_of),
                        error(cv.ICanvasDrawingStyles._type_of)]))
        """)
        self.assertEqual([["TypeError", MISSING % (CONTEXT, "get_ShadowColor"), None], None], got)


class Example(unittest.TestCase):

    def test_canvas_drawing_draws(self):
        out = run_example("canvas_drawing.py")
        self.assertIn("sky:       #4799EB margin: 12.0 px", out)
        self.assertIn("styles:    #4799EB / ICanvasGradient / width 2.0 / dash [4.0, 2.0]", out)
        self.assertIn("ICanvasR_07C3859E.call_003_Fill(<Korvex.Html.Dom.Canvas.Path2D>, 1)", out)
        self.assertIn('ICanvasR_07C3859E.call_001_StrokeText("canvas", 100, 50, null)', out)


if __name__ == "__main__":
    unittest.main()
