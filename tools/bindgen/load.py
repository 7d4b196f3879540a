"""The first stage: a description file read as data.

A file holds one dict literal; its "types" and "enums" lists are read entry
by entry (ast.literal_eval, never run) with the line of every entry and of
every member string, so that later stages can name the member's own line."""

import ast
import os

from where import DescriptionError, read, unreadable

# The members of a type entry whose strings carry their own lines.
MEMBER_LISTS = ("ctors", "methods", "props", "consts", "chain", "ifcs", "ifcs_extra", "reuse", "copy",
                "copy_after", "bind", "method_rules")
MEMBER_VALUES = ("indexer", "base", "family", "disposable", "converters", "pynames", "hooks",
                 "cast_from", "prop_list", "rule_axes")
# The dicts whose items carry their own lines, by key.
MEMBER_DICTS = ("hooks",)


class Entry:
    """A type or enumeration entry: its data, its line and its members' lines."""

    def __init__(self, data, line, lines):
        self.data, self.line, self.lines = data, line, lines

    def line_of(self, key, index=None):
        """The line of a member list's item (or of a single value); the
        entry's line when the file does not say."""
        return self.lines.get((key, index), self.line)


class File:
    """A description file: its module keys, its type and enumeration entries."""

    def __init__(self, path, data, line, types, enums, lines=None):
        self.path, self.data, self.line, self.types, self.enums = path, data, line, types, enums
        self.lines = lines or {}

    def line_of(self, key, index=None):
        """The line of a module key's item; the file's dict's line when unknown."""
        return self.lines.get((key, index), self.line)


def _member_lines(node):
    lines = {}
    if not isinstance(node, ast.Dict):
        return lines
    for key, value in zip(node.keys, node.values):
        try:
            name = ast.literal_eval(key)
        except ValueError:
            continue
        if name in MEMBER_LISTS and isinstance(value, ast.List):
            for i, item in enumerate(value.elts):
                lines[(name, i)] = item.lineno
        if name in MEMBER_VALUES:
            lines[(name, None)] = value.lineno
        if name in MEMBER_DICTS and isinstance(value, ast.Dict):
            for item_key in value.keys:
                try:
                    lines[(name, ast.literal_eval(item_key))] = item_key.lineno
                except (ValueError, TypeError):
                    continue
    return lines


def _entries(path, nodes, what):
    out = []
    for node in nodes:
        try:
            data = ast.literal_eval(node)
        except ValueError:
            raise DescriptionError("%s:%d: %s must be a literal" % (path, node.lineno, what))
        out.append(Entry(data, node.lineno, _member_lines(node)))
    return out


def load_file(path):
    """The file at path, which names it in messages as it was given."""
    source = read(path, "the description file")
    try:
        tree = ast.parse(source, path)
    except SyntaxError as e:
        raise DescriptionError("%s:%s: %s" % (path, e.lineno, e.msg))
    if len(tree.body) != 1 or not isinstance(tree.body[0], ast.Expr) or \
            not isinstance(tree.body[0].value, ast.Dict):
        raise DescriptionError("%s: the file must hold one dict literal" % path)
    node = tree.body[0].value
    data, type_nodes, enum_nodes = {}, [], []
    for key, value in zip(node.keys, node.values):
        try:
            name = ast.literal_eval(key)
        except ValueError:
            raise DescriptionError("%s:%d: keys must be literals" % (path, key.lineno))
        if name in ("types", "enums"):
            if not isinstance(value, ast.List):
                raise DescriptionError("%s:%d: %r must be a list" % (path, value.lineno, name))
            if name == "types":
                type_nodes = value.elts
            else:
                enum_nodes = value.elts
        else:
            try:
                data[name] = ast.literal_eval(value)
            except ValueError:
                raise DescriptionError("%s:%d: %r must be a literal" % (path, value.lineno, name))
    return File(path, data, node.lineno, _entries(path, type_nodes, "a type entry"),
                _entries(path, enum_nodes, "an enumeration"), _member_lines(node))


def load_directory(directory):
    """The files of a directory in name order, each named as the directory
    was given joined with its name; an error naming the directory as it was
    given when it does not exist or holds no description file."""
    try:
        names = sorted(name for name in os.listdir(directory) if name.endswith(".py"))
    except OSError as e:
        raise unreadable(directory, "the description folder", e)
    if not names:
        raise DescriptionError("%s: the description folder holds no description files (*.py)"
                               % directory)
    return [load_file(os.path.join(directory, name)) for name in names]
