"""The one table of parameter and result kinds.

Each built-in kind names what the Python argument becomes (the argument
converter and its cell, through the runtime's ArgKind record), what the .NET
entry point receives (a C type by value or by pointer) and how a result of the
kind comes back (returned or written to an out-record appended last, and the
runtime's result kind that converts it). Wrapped types (classes, interfaces,
value types) take their forms from the type's own converters.
"""



def sibling_arg(symbol):
    """The argument converter of a sibling module's kind: its converter is a
    pointer variable filled at start-up, so tables name the runtime function
    that calls the pointer."""
    return "korvex::call_sibling_arg<&%s>" % symbol


def standin(kind, type_name=None):
    """The stand-in's ResultType of a result (the value it answers with until
    a test stores or queues one): its kind, and the .NET type for kType."""
    return "{kxs::gen::ResultType::Kind::%s, %s}" % (
        kind, '"%s"' % type_name if type_name else "nullptr")


# name: (arg_kind, converter, c_type, passed, result)
#   arg_kind   runtime ArgKind record (korvex::gen::<name>)
#   converter  the "O&" argument converter
#   c_type     what the entry point receives
#   passed     "value": read from the cell; "ptr": a pointer to the record
#   result     (form, c_type, runtime result kind, stand-in result); form
#              "ret" or "out"
# The converter of System.Object parameters: it fills the variant form.
VARIANT_CONVERTER = "fn_conv_py_variant_to_clr_variant"

BUILTIN = {
    "String": ("kString", "fn_conv_py_string_to_clr_string", "korvex::PyStringArg", "ptr",
               ("ret", "PyObject*", "kObject", standin("kString"))),
    "Boolean": ("kBoolean", "fn_conv_py_bool_to_clr_bool", "bool", "value",
                ("ret", "bool", "kBoolean", standin("kBool"))),
    "SByte": ("kSByte", "fn_conv_py_long_to_clr_int8", "std::int8_t", "value",
              ("ret", "std::int8_t", "kSByte", standin("kInt"))),
    "Byte": ("kByte", "fn_conv_py_ulong_to_clr_uint8", "std::uint8_t", "value",
             ("ret", "std::uint8_t", "kByte", standin("kUInt"))),
    "Int16": ("kInt16", "fn_conv_py_long_to_clr_int16", "std::int16_t", "value",
              ("ret", "std::int16_t", "kInt16", standin("kInt"))),
    "UInt16": ("kUInt16", "fn_conv_py_ulong_to_clr_uint16", "std::uint16_t", "value",
               ("ret", "std::uint16_t", "kUInt16", standin("kUInt"))),
    "Int32": ("kInt32", "fn_conv_py_long_to_clr_int32", "std::int32_t", "value",
              ("ret", "std::int32_t", "kInt32", standin("kInt"))),
    "UInt32": ("kUInt32", "fn_conv_py_ulong_to_clr_uint32", "std::uint32_t", "value",
               ("ret", "std::uint32_t", "kUInt32", standin("kUInt"))),
    "Int64": ("kInt64", "fn_conv_py_long_to_clr_int64", "std::int64_t", "value",
              ("ret", "std::int64_t", "kInt64", standin("kInt"))),
    "UInt64": ("kUInt64", "fn_conv_py_ulong_to_clr_uint64", "std::uint64_t", "value",
               ("ret", "std::uint64_t", "kUInt64", standin("kUInt"))),
    "Single": ("kSingle", "fn_conv_py_float_to_clr_float", "float", "value",
               ("ret", "float", "kSingle", standin("kFloat"))),
    "Double": ("kDouble", "fn_conv_py_float_to_clr_double", "double", "value",
               ("ret", "double", "kDouble", standin("kFloat"))),
    "Char": ("kChar", "fn_conv_py_string_to_clr_char", "char16_t", "value",
             ("ret", "char16_t", "kChar", standin("kChar"))),
    "Object": ("kObject", VARIANT_CONVERTER, "korvex::VariantArg", "ptr",
               ("ret", "PyObject*", "kObject", standin("kVoid"))),
    # A PyInterimArgBuilder filled by the reflection sibling's converter
    # (through its pointer); the entry point gets the Type handle it holds.
    "Type": ("kType", "korvex::gen::type_arg", "void*", "value",
             ("ret", "void*", "kType", standin("kType", "System.Object"))),
    # datetime, date or time in; a datetime out of an out-record of two words.
    "DateTime": ("kDateTime", "fn_conv_py_datetime_to_clr_datetime", "std::int64_t", "value",
                 ("out", "std::int64_t", "kDateTime", standin("kInt"))),
    # timedelta in and out, as ticks.
    "TimeSpan": ("kTimeSpan", "fn_conv_py_datetimedelta_to_clr_timespan", "std::int64_t", "value",
                 ("ret", "std::int64_t", "kTimeSpan", standin("kInt"))),
    # velpaint's drawing values (korvex.velpaint), by pointer to their records;
    # results come back in an out-record. SizeF has no result converter.
    "velpaint.Color": ("kColor", sibling_arg("bndPyl_convcaps_py_to_clr_52DA2AC5_Color"),
                       "korvex::ShlColorObject", "ptr",
                       ("out", "korvex::ShlColorObject", "kColor", standin("kInt"))),
    "velpaint.PointF": ("kPointF", sibling_arg("bndPyl_convcaps_py_to_clr_EDE1485C_PointF"),
                        "korvex::ShlPointFObject", "ptr",
                        ("out", "korvex::ShlPointFObject", "kPointF", standin("kInt"))),
    "velpaint.RectangleF": ("kRectangleF", sibling_arg("bndPyl_convcaps_py_to_clr_9003D9E4_RectangleF"),
                            "korvex::ShlRectangleFObject", "ptr",
                            ("out", "korvex::ShlRectangleFObject", "kRectangleF", standin("kInt"))),
    "velpaint.SizeF": ("kSizeF", sibling_arg("bndPyl_convcaps_py_to_clr_3C9568BB_SizeF"),
                       "korvex::ShlSizeFObject", "ptr", None),
    # byte[] from None or a C-contiguous buffer; a byte[] result is the
    # bytearray .NET builds through the bytes builder.
    "Bytes": ("kBytes", "korvex::gen::bytes_arg", "korvex::PyBytesArg", "ptr",
              ("ret", "PyObject*", "kObject", standin("kVoid"))),
    # A .NET stream or a Python file object; a stream result comes back in a
    # collection out-record, as the most specific registered type or
    # _StreamWrapper (or the Python object .NET held).
    "Stream": ("kStreamArg", "bndPye_conv_py_to_clr_stream", "korvex::VariantArg", "ptr",
               ("out", "korvex::PyCollectionArg", "kStream", standin("kInt"))),
}

# By-reference parameters ("ref T"), parameters only: (arg_kind, converter,
# cell type). The entry point receives T's input form and, after every
# parameter, the address of the cell's out value; the runtime hands that to
# the caller's list after a successful call.
BYREF = {
    "Object": ("kByRefObject", "korvex::gen::byref_object_arg", "korvex::gen::ByRefObject"),
}

# Nullable scalars ("T?"), both ways: (arg_kind, converter, cell type,
# value c_type, result). A parameter's cell is the has-value flag and the
# value T's converter wrote (None leaves the flag 0); the entry point receives
# the int32 flag and then the value. A result is returned as T's value, with
# the address of an int32 has-value flag appended last (0: None); the
# stand-in has no value for it until one is stored or queued.
NULLABLE_CELL = "korvex::gen::Nullable<%s>"
NULLABLE = {
    name: ("korvex::gen::kNullableArg<%s>" % row[2],
           "korvex::gen::nullable_arg<%s, &%s>" % (row[2], row[1]),
           NULLABLE_CELL % row[2], row[2], ("nullable", row[2], row[4][2], standin("kVoid")))
    for name, row in BUILTIN.items()
    if name in ("Boolean", "SByte", "Byte", "Int16", "UInt16", "Int32", "UInt32", "Int64",
                "UInt64", "Single", "Double")
}

# Kinds that are results only.
RESULT_ONLY = {
    "Void": ("ret", "void", "kVoid", standin("kVoid")),
}


def result_of(name):
    """The result tuple of a built-in kind (BUILTIN or RESULT_ONLY)."""
    return RESULT_ONLY[name] if name in RESULT_ONLY else BUILTIN[name][4]


# The widths an indexer's index may have, each with the runtime's IndexWidth;
# its C type is the kind's own.
INDEX_WIDTHS = {"Int32": "kInt32", "UInt32": "kUInt32", "UInt64": "kUInt64"}


def index_c_type(width):
    return BUILTIN[width][2]


# The engine's limits (runtime/gen_engine.h): the generator refuses a member
# beyond them, and the generated header checks at compile time that the
# runtime agrees.
LIMITS = {
    # parameters of one overload (cells per frame)
    "params": ("korvex::gen::kMaxParams", 12),
    # overloads of one name (Member::count)
    "overloads": ("std::numeric_limits<decltype(korvex::gen::Member::count)>::max()", 255),
    # bytes of a parameter's cell in the frame
    "cell": ("korvex::gen::kCellSize", 128),
    # entry points of one proxy (the widest entry field that must hold a slot, set_entry)
    "entries": ("std::numeric_limits<decltype(korvex::gen::Property::set_entry)>::max()", 32767),
}
