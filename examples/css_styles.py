"""Styles with korvex.html: set an element's inline style property by
property and as text, read a value with its unit, then list and edit the
rules of a document's style sheet."""

from korvex.html import HTMLDocument, HTMLElement
from korvex.html.dom.css import CSSPrimitiveValue, ICSSStyleSheet, IViewCSS

document = HTMLDocument()

# An element's inline style: the CSS 2 properties as attributes, the
# declaration as text, a property with its priority.
box = HTMLElement._cast_to(document.create_element("div")).value
document.body.append_child(box)
style = box.style
style.color = "navy"
style.z_index = "2"
style.set_property("margin", "4px", "important")
print("inline:  ", style.css_text)
style.css_text = style.css_text + " width: 12.5px;"
print("names:   ", list(style))
width = CSSPrimitiveValue._cast_to(style.get_property_css_value("width")).value
print("width:   ", width.get_float_value(CSSPrimitiveValue.CSS_PX), "px")
print("margin:  ", style.margin, "!" + style.get_property_priority("margin"))

# What the view computes for the element.
view = IViewCSS._cast_to(document.default_view).value
print("computed:", view.get_computed_style(box).color)

# A style sheet from a style element, its rules by kind, and edits.
element = document.create_element("style")
element.text_content = ("p { color: red; } @media print { p { display: none; } } "
                        "@keyframes spin { from { left: 0; } to { left: 9px; } }")
document.body.append_child(element)
sheet = document.style_sheets[0]
sheet.insert_rule("h1 { font-size: 2em; }", 0)
for rule in sheet.css_rules:
    print("rule:    ", type(rule).__name__, rule.type, rule.css_text)
media = sheet.css_rules[2]
media.media.append_medium("screen")
print("media:   ", media.media.media_text, "-", media.css_rules[0].style.display)
sheet.delete_rule(1)
print("left:    ", [type(r).__name__ for r in sheet.css_rules])

# Positions are int32 and checked before .NET is called.
try:
    sheet.insert_rule("em { top: 0; }", 2 ** 31)
except OverflowError as e:
    print("too far: ", e)
