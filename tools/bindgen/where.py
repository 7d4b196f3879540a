"""Where a description says something, and the error that names it."""

import os

# The source tree: the generated text names a description file from its top,
# so that the text does not depend on where the tree lies or on how the
# generator was called; messages name the file as it was given.
SOURCE_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def in_tree(path):
    """A description file named from the source tree's top, for the
    generated text."""
    return os.path.relpath(os.path.abspath(path), SOURCE_ROOT)


class DescriptionError(Exception):
    pass


def unreadable(path, what, error):
    """The error naming `path` as it was given, as `what` (the element
    table, a description file or folder), for the OSError met reading it."""
    if isinstance(error, FileNotFoundError):
        problem = "does not exist"
    elif isinstance(error, IsADirectoryError):
        problem = "is a folder, not a file"
    elif isinstance(error, NotADirectoryError):
        problem = "is a file, not a folder"
    else:
        problem = "cannot be read (%s)" % error.strerror
    return DescriptionError("%s: %s %s" % (path, what, problem))


def read(path, what):
    """The text of the file at path; an error naming the file as it was
    given, as `what`, when there is no such file or it cannot be read."""
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError as e:
        raise unreadable(path, what, e)
    except UnicodeDecodeError:
        raise DescriptionError("%s: %s is not UTF-8 text" % (path, what))


class Where:
    """A file (named as it was given) and line, with the type (or module)
    and the member written there."""

    def __init__(self, path, line, type_name=None, member=None, module_name=None):
        self.path, self.line, self.type_name, self.member = path, line, type_name, member
        self.module_name = module_name

    def __str__(self):
        text = "%s:%d" % (self.path, self.line)
        if self.module_name:
            text += ": module %s" % self.module_name
        if self.type_name:
            text += ": type %s" % self.type_name
        if self.member:
            text += ", member %s" % self.member
        return text

    def error(self, message):
        return DescriptionError("%s: %s" % (self, message))

    def at(self, member, line=None):
        """The member of the same type, at its own line when it is known."""
        return Where(self.path, self.line if line is None else line, self.type_name, member,
                     self.module_name)
