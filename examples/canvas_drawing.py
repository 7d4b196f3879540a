"""Drawing with korvex.html: take the 2D context of a canvas element, set its
styles, build paths, fill, stroke and write text, then print what the
context now holds and the calls that reached .NET.

On the stand-in platform there is no rasteriser: its call log is the
drawing, and this example prints it, where it knows the stand-in's folder
(KORVEX_STANDIN_DIR, as the build's launcher sets it); else it says that it
leaves the calls out."""

import ctypes
import os

from korvex.html import HTMLCanvasElement, HTMLDocument
from korvex.html.dom.canvas import CanvasFillRule, Path2D
from korvex.html.drawing import Color, Unit, UnitType


def recorded_calls():
    """The calls of the canvas types that the stand-in platform logged."""
    standin = os.environ.get("KORVEX_STANDIN_DIR")
    if not standin:
        return None
    log = ctypes.PyDLL(os.path.join(standin, "runtime", "netcore8.0", "libcoreclr.so"))
    log.kxs_call_log.restype = ctypes.c_char_p
    calls = log.kxs_call_log().decode().split("\n")  # one call a line
    return [c.split(".BndNs_Canvas.BndCs_", 1)[1] for c in calls if ".BndNs_Canvas.BndCs_" in c]


def clear_calls():
    standin = os.environ.get("KORVEX_STANDIN_DIR")
    if standin:
        ctypes.PyDLL(os.path.join(standin, "runtime", "netcore8.0", "libcoreclr.so")).kxs_clear_call_log()


document = HTMLDocument()
canvas = HTMLCanvasElement._cast_to(document.create_element("canvas")).value
canvas.width, canvas.height = 200, 100
context = canvas.get_context("2d")
clear_calls()

# Colours and lengths are values of korvex.html.drawing.
sky = Color.from_hsl(210.0, 0.8, 0.6)
margin = Unit.from_points(9.0).get_value(UnitType.PX)
print("sky:      ", sky.to_rgb_hex_string(), "margin: %.1f px" % margin)

# Styles, a filled background and a gradient outline.
context.fill_style = sky.to_rgb_hex_string()
context.fill_rect(0.0, 0.0, 200.0, 100.0)
outline = context.create_linear_gradient(0.0, 0.0, 200.0, 0.0)
outline.add_color_stop(0.0, "white")
outline.add_color_stop(1.0, "navy")
context.stroke_style = outline
context.line_width = 2.0
context.set_line_dash([4.0, 2.0])
context.stroke_rect(margin, margin, 200.0 - 2 * margin, 100.0 - 2 * margin)

# A path of the context, and a reusable Path2D filled under a transformation.
context.begin_path()
context.move_to(20.0, 80.0)
context.bezier_curve_to(cp_1x=60.0, cp_1y=20.0, cp_2x=140.0, cp_2y=20.0, x=180.0, y=80.0)
context.stroke()
with Path2D("M 10 10 h 20 v 20 h -20 Z") as square:
    context.save()
    context.translate(150.0, 10.0)
    context.fill(square, CanvasFillRule.EVEN_ODD)
    context.restore()

# Text: a plain and a measured one, the second with no maximum width.
context.font = "16px serif"
context.fill_text("korvex", 20.0, 50.0)
context.stroke_text("canvas", 100.0, 50.0, None)
print("measured: ", context.measure_text("korvex").width, "px wide")

print("styles:   ", context.fill_style, "/", type(context.stroke_style).__name__,
      "/ width", context.line_width, "/ dash", list(context.get_line_dash()))
print("data URL: ", canvas.to_data_url()[:40] + "...")

calls = recorded_calls()
if calls is None:
    print("calls that reached .NET: not listed, as KORVEX_STANDIN_DIR (the stand-in's folder, "
          "which the build's launcher sets) is unset")
else:
    print("calls that reached .NET (%d):" % len(calls))
    for call in calls:
        print("   ", call)
