"""An HTML document with a table and a form: built through the HTML
element classes, saved to a file, and the saved file printed."""

import os
import tempfile

from korvex.html import (HTMLDocument, HTMLFormElement, HTMLInputElement, HTMLTableElement,
                         HTMLTableRowElement)


def as_class(cls, obj):
    """The element as its own class (results come as their declared class)."""
    return cls._cast_to(obj).value


document = HTMLDocument()
document.title = "Opening hours"

# A table: a caption, a head row and a row per day.
table = as_class(HTMLTableElement, document.create_element("table"))
table.border = "1"
table.create_caption().text_content = "Opening hours"
head = table.create_t_head()
header = as_class(HTMLTableRowElement, head.append_child(document.create_element("tr")))
for text in ("Day", "Hours"):
    header.insert_cell(-1).text_content = text
for day, hours in (("Monday", "9-17"), ("Tuesday", "9-17"), ("Sunday", "closed")):
    row = as_class(HTMLTableRowElement, table.insert_row(-1))
    row.insert_cell(-1).text_content = day
    row.insert_cell(-1).text_content = hours
document.body.append_child(table)

# A form with one text field.
form = as_class(HTMLFormElement, document.create_element("form"))
form.action = "/subscribe"
form.method = "post"
field = as_class(HTMLInputElement, document.create_element("input"))
field.type = "email"
field.name = "address"
field.max_length = 80
form.append_child(field)
document.body.append_child(form)

print("table rows: %d, form controls: %d, field's form is the form: %s"
      % (table.rows.length, form.length, field.form == form))

with tempfile.TemporaryDirectory() as folder:
    path = os.path.join(folder, "hours.html")
    document.save(path)
    with open(path, encoding="utf-8") as saved:
        print(saved.read())
