"""C++ forms of kinds and the shared typed thunks."""

import kinds


def c_string(text):
    return '"%s"' % text.replace("\\", "\\\\").replace('"', '\\"')


def u16_string(text):
    return 'u"%s"' % text.replace("\\", "\\\\").replace('"', '\\"')


class Thunks:
    """One typed thunk per distinct entry-point signature."""

    def __init__(self):
        self.keys = {}

    def get(self, has_self, params, result):
        """params: [(c_type, passed)], result: (form, c_type) with form
        "ret" (returned), "out" (an out-record appended last), "status" (an
        int status returned and the item appended last at offset 8) or
        "status-only"."""
        key = (has_self, tuple(params), tuple(result))
        if key not in self.keys:
            self.keys[key] = "t%d" % len(self.keys)
        return "korvex::thunks::" + self.keys[key]

    def declarations(self):
        return "".join("void %s(void* fn, void* self, void* const* a, void* r);\n" % name
                       for name in self.keys.values())

    def definitions(self):
        out = []
        for (has_self, params, result), name in sorted(self.keys.items(), key=lambda kv: int(kv[1][1:])):
            form, rtype = result
            ret, ftypes = entry_signature(has_self, params, result)
            args, outs = (["self"] if has_self else []), []
            for i, (ctype, passed) in enumerate(params):
                if passed == "byref":
                    # The input form, and the out value after every parameter.
                    args.append("&static_cast<%s*>(a[%d])->input" % (ctype, i))
                    outs.append("&static_cast<%s*>(a[%d])->out" % (ctype, i))
                elif passed == "nullable":
                    # The has-value flag, then the value.
                    cell = "static_cast<const %s*>(a[%d])" % (kinds.NULLABLE_CELL % ctype, i)
                    args.extend(["%s->arg.has_value" % cell, "%s->value" % cell])
                elif passed == "ptr":
                    args.append("static_cast<const %s*>(a[%d])" % (ctype, i))
                else:
                    args.append("*static_cast<%s const*>(a[%d])" % (ctype, i))
            args.extend(outs)
            if form == "out":
                args.append("static_cast<%s*>(r)" % rtype)
            elif form == "status":
                args.append("reinterpret_cast<%s*>(static_cast<unsigned char*>(r) + 8)" % rtype)
            elif form == "nullable":
                # The value returned, its has-value flag at offset 8.
                args.append("reinterpret_cast<std::int32_t*>(static_cast<unsigned char*>(r) + 8)")
            call = "korvex::host::call_in_frame(reinterpret_cast<F>(fn)%s)" % "".join(", " + a for a in args)
            if ret == "void":
                body = call + ";"
            else:
                body = "*static_cast<%s*>(r) = %s;" % (ret, call)
            out.append("void %s(void* fn, void* self, void* const* a, void* r) {\n"
                       "    (void)self; (void)a; (void)r;\n"
                       "    using F = %s (*)(%s);\n"
                       "    %s\n}\n" % (name, ret, ", ".join(ftypes), body))
        return "\n".join(out)


def c_type(ctype):
    """The text of a C type of the kinds' table in an entry point's type, the
    one for the module's thunks and the stand-in's entry points alike: a
    Python object is `_object*`, the interpreter's PyObject, which the
    stand-in knows only by that name."""
    return "_object*" if ctype == "PyObject*" else ctype


def param_types(ctype, passed):
    """The types in an entry point's type of one parameter of C type `ctype`
    passed as `passed` (a by-reference parameter's out value aside)."""
    if passed == "byref":
        return ["const korvex::VariantArg*"]
    if passed == "nullable":
        return ["std::int32_t", c_type(ctype)]  # the has-value flag, then the value
    if passed == "ptr":
        return ["const %s*" % ctype]
    return [c_type(ctype)]


def entry_signature(has_self, params, result):
    """(result type, [parameter types]) of a generated entry point, as both
    sides call and define it. params: [(c_type, passed)]; result: (form,
    c_type) as Thunks.get takes them."""
    form, rtype = result
    ftypes = ["void*"] if has_self else []
    for ctype, passed in params:
        ftypes.extend(param_types(ctype, passed))
    # By-reference parameters: their out values after every parameter.
    ftypes.extend(["_object**"] * sum(1 for _, passed in params if passed == "byref"))
    if form in ("out", "status"):
        ftypes.append("%s*" % c_type(rtype))
    elif form == "nullable":
        ftypes.append("std::int32_t*")
    if form == "out":
        ret = "void"
    elif form in ("status", "status-only"):
        ret = "std::int32_t"
    else:
        ret = c_type(rtype)
    return ret, ftypes


def wrapped_shape(t):
    if t.value_type:
        return "value"
    if t.interface:
        return "interface"
    return "class"


def generic_arg_form(kind):
    """A generic kind (T[], IList<T>, IEnumerable<T>): its converter fills a
    PyGenericArg whose VariantArg the entry point receives. A filled array
    takes only what .NET can write into before the array's converter."""
    element, gkind = kind.generic
    converter = "bndPygn_conv_py_to_clr_%s_%s" % (gkind, element.tag)
    rule = "&bndPygn_rule_%s_%s" % (gkind, element.tag)
    if getattr(kind, "filled", False):
        return ("&korvex::gen::kFilledGenericArg", "korvex::gen::filled_arg<&%s>" % converter, rule,
                "korvex::VariantArg", "ptr")
    return ("&korvex::gen::kGenericArg", converter, rule, "korvex::VariantArg", "ptr")


def generic_result_parts(kind):
    """A T[] comes back as a handle, the other kinds in a PyCollectionArg."""
    element, gkind = kind.generic
    converter = "&bndPygn_conv_clr_to_py_%s_%s" % (gkind, element.tag)
    if gkind == "array":
        return "ret", "void*", "kHandle", converter
    return "out", "korvex::PyCollectionArg", "kCollection", converter


def arg_form(kind):
    """(ArgKind, converter, precheck data, c type, passed) of a parameter."""
    if getattr(kind, "byref", False):
        arg_kind, converter, cell = kinds.BYREF[kind.name]
        return "&korvex::gen::%s" % arg_kind, converter, "nullptr", cell, "byref"
    if getattr(kind, "nullable", False):
        arg_kind, converter, _, ctype, _ = kinds.NULLABLE[kind.name]
        return "&" + arg_kind, converter, "nullptr", ctype, "nullable"
    if getattr(kind, "generic", None) is not None:
        return generic_arg_form(kind)
    if kind.enum is not None:
        e = kind.enum
        return ("&korvex::gen::kEnumArg", "bndPy_conv_py_to_clr_" + e.ident, "&bndPy_enum_" + e.ident,
                "std::int32_t", "value")
    if kind.type is None:
        arg_kind, converter, ctype, passed, _ = kinds.BUILTIN[kind.name]
        return "&korvex::gen::%s" % arg_kind, converter, "nullptr", ctype, passed
    t = kind.type
    converter = "bndPy_conv_py_to_clr_" + t.ident
    data = "&bndPy_wrap_" + t.ident
    shape = wrapped_shape(t)
    if shape == "class":
        return "&korvex::gen::kClassArg", converter, data, "void*", "value"
    if shape == "interface":
        return "&korvex::gen::kInterfaceArg", converter, data, "korvex::VariantArg", "ptr"
    return "&korvex::gen::kValueArg", converter, data, "korvex::VariantArg", "ptr"


# The engine's Result of a constructor: the new handle it stores.
CTOR_RESULT = "kHandleCtor"


def result_parts(kind):
    """(form, c type, the engine's Result, the ResultSpec's data) of a result:
    the one decision of how a result kind comes back."""
    if getattr(kind, "nullable", False):
        form, ctype, result, _ = kinds.NULLABLE[kind.name][4]
        return form, ctype, "kNullable", "&korvex::gen::kResultOf<korvex::gen::Result::%s>" % result
    if getattr(kind, "generic", None) is not None:
        return generic_result_parts(kind)
    if kind.enum is not None:
        return ("ret", "std::int32_t", "kEnum",
                "&bndPy_conv_clr_to_py_%s" % kind.enum.ident)
    if kind.type is None:
        form, ctype, result, _ = kinds.result_of(kind.name)
        return form, ctype, result, "nullptr"
    t = kind.type
    converter = "&bndPy_conv_clr_to_py_%s" % t.ident
    if wrapped_shape(t) == "interface":
        return "out", "korvex::PyObjectOutArg", "kInterface", converter
    return "ret", "void*", "kHandle", converter


def result_kind(kind):
    """The engine's Result (gen_engine.h) of a result kind."""
    return result_parts(kind)[2]


def result_form(kind):
    """(form, c type, ResultSpec initialiser) of a result."""
    form, ctype, result, data = result_parts(kind)
    return form, ctype, "{korvex::gen::Result::%s, %s}" % (result, data)
