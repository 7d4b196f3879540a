"""Creates an SVG document with a rectangle and a circle, and saves it."""

import os
import tempfile

import korvex.html.dom.svg as svg

document = svg.SVGDocument()
root = document.root_element
root.set_attribute("width", "100")
root.set_attribute("height", "100")

# Elements come back as Element; a cast reaches their SVG class.
rect = svg.SVGRectElement._cast_to(document.create_element("rect")).value
for name, value in (("x", "10"), ("y", "10"), ("width", "80"), ("height", "40")):
    rect.set_attribute(name, value)
root.append_child(rect)

circle = svg.SVGCircleElement._cast_to(document.create_element("circle")).value
for name, value in (("cx", "50"), ("cy", "70"), ("r", "20")):
    circle.set_attribute(name, value)
root.append_child(circle)

print("outline of the rectangle:", rect.get_total_length())

with tempfile.TemporaryDirectory() as folder:
    path = os.path.join(folder, "shapes.svg")
    document.save(path)
    with open(path) as saved:
        print(saved.read())
