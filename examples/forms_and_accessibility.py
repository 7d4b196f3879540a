"""A registration form filled in with typed values and submitted, then the
document validated for accessibility: the form editor's controls, a
submission with a timeout and its answer, a validator from a preset
builder and the results walked rule by rule."""

import datetime

import korvex.html
import korvex.velpaint as velpaint
from korvex.html import HTMLDocument
from korvex.html.accessibility import ValidationBuilder, WebAccessibility
from korvex.html.forms import (FormEditor, FormSubmitter, InputElement, InputElementType,
                               SelectElement)
from korvex.html.net import HttpMethod

print("korvex.html %s: a form and an accessibility check through the stand-in"
      % korvex.html.VERSION)

# A page with a registration form: a name, a country to choose and an image
# without a text alternative.
document = HTMLDocument()
form = document.create_element("form")
form.set_attribute("id", "register")
document.body.append_child(form)
name = document.create_element("input")
name.set_attribute("name", "name")
form.append_child(name)
country = document.create_element("select")
country.set_attribute("name", "country")
form.append_child(country)
for code in ("fr", "nl", "se"):
    option = document.create_element("option")
    option.set_attribute("value", code)
    country.append_child(option)
document.body.append_child(document.create_element("img"))

# Fill the form in: its controls come as form elements, cast to their classes.
with FormEditor.create(document, "register") as editor:
    editor.method = HttpMethod.post
    editor.action = "http://example.com/register"
    InputElement._cast_to(editor[0]).value.value = "Ann"
    SelectElement._cast_to(editor[1]).value.select_items([1])
    born = editor.add_input("born", InputElementType.DATE)
    born.set_date_value(datetime.date(1990, 4, 1))
    colour = editor.add_input("colour", InputElementType.COLOR)
    colour.set_color_value(velpaint.Color.from_argb(0xFF336699))
    print()
    print("The form has %d controls:" % editor.count)
    for control in editor:
        print("  %s %s" % (control.element_type.name, control.name))
    print("born on %s" % born.get_date_value().date())

    # Submit it with a timeout of 5 seconds.
    with FormSubmitter(editor) as submitter:
        with submitter.submit(datetime.timedelta(seconds=5)) as result:
            print()
            print("Submitted, success: %s; the request as sent:" % result.is_success)
            for line in result.content.read_as_string().splitlines():
                print("  " + line)
            answer = result.load_document()
            print("answer document: %s" % answer.document_uri)

# Validate the page against the rules of the default preset, HTML only.
validator = WebAccessibility().create_validator(ValidationBuilder.default.use_html())
outcome = validator.validate(document)
print()
print("Accessible: %s" % outcome.success)
for detail in outcome.details:
    for found in detail.errors:
        print("  %s (%s): %s" % (detail.rule.code, type(detail.rule).__name__,
                                 found.error.error_message))
print()
print(outcome.save_to_string())
