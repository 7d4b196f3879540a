"""Where a description says something, and the error that names it."""


class DescriptionError(Exception):
    pass


class Where:
    """A file and line, with the type (or module) and the member written there."""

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
