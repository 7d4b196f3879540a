"""Reads and changes a rectangle's animated width, moves a point by a matrix,
and saves the document as SVGZ."""

import os
import tempfile

from korvex.html.dom.svg import SVGDocument, SVGRectElement
from korvex.html.dom.svg.datatypes import SVGLength
from korvex.html.dom.svg.saving import SVGSaveFormat

document = SVGDocument()
root = document.root_element
box = SVGRectElement._cast_to(document.create_element("rect")).value
for name, value in (("id", "box"), ("x", "10"), ("y", "10"), ("width", "50"), ("height", "20")):
    box.set_attribute(name, value)
root.append_child(box)

# The rectangle's width is an animated length: its base value can change.
width = box.width.base_val
print("width:", width.value, width.value_as_string)
width.new_value_specified_units(SVGLength.SVG_LENGTHTYPE_IN, 1.0)
print("width in user units after setting 1in:", box.width.base_val.value)
print("animated width:", box.width.anim_val.value)
print("attribute:", box.get_attribute("width"))

# A point moved by a translation after a rotation of 90 degrees.
matrix = root.create_svg_matrix().translate(100.0, 50.0).rotate(90.0)
point = root.create_svg_point()
point.x, point.y = 10.0, 0.0
moved = point.matrix_transform(matrix)
print("moved point: (%.1f, %.1f)" % (moved.x, moved.y))

# The document saved as compressed SVG.
with tempfile.TemporaryDirectory() as folder:
    target = os.path.join(folder, "drawing.svgz")
    document.save(target, SVGSaveFormat.SVGZ)
    print("saved:", os.path.basename(target), os.path.exists(target))
