"""Names the generator derives: Python member names, interop class names and
entry-point names."""

import re

_RUN = re.compile(r"([A-Z]+)([A-Z][a-z])")
_WORD = re.compile(r"([a-z0-9])([A-Z])")

def snake(name):
    """ToDataURL -> to_data_url: a capital run followed by a capitalised word
    is split before its last capital, then a lower-case letter or digit
    followed by a capital is split, then everything is lower-cased."""
    return _WORD.sub(r"\1_\2", _RUN.sub(r"\1_\2", name)).lower()


def pascal(pyname):
    """z_index -> ZIndex: the words of a snake_case name, each capitalised, joined."""
    return "".join(word[:1].upper() + word[1:] for word in pyname.split("_"))


def upper_snake(name):
    return snake(name).upper()


def constant_name(member):
    return upper_snake(member)


def interop_class(namespace, type_name, interop_tag):
    """BndNs_Korvex.BndNs_Html.BndNs_Dom.BndCs_Element_7D4074C3"""
    prefix = ".".join("BndNs_" + part for part in namespace.split("."))
    return "%s.BndCs_%s_%s" % (prefix, type_name[:8], interop_tag)


def ctor_entry(index, type_name):
    return "ctor_%03d_%s" % (index, type_name)


def call_entry(index, method):
    return "call_%03d_%s" % (index, method)


def c_ident(text):
    """A C identifier made of the text's letters, digits and underscores."""
    return re.sub(r"[^0-9A-Za-z_]", "_", text)
