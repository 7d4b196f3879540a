# korvex.html.dom.attributes
{
    "module": "korvex.html.dom.attributes",
    "namespace": "Korvex.Html.Dom.Attributes",
    "tag": "F4E9B8F7",
    "enums": [
        # Which accessors an attribute stands for (a byte-wide flag set).
        {"name": "Accessors", "tags": "28E51E84 E890B0D8", "width": "Byte",
         "members": ["NONE = 0", "GETTER = 1", "SETTER = 2", "DELETER = 4"]},
    ],
    "types": [
        # Marks a constructor of the DOM.
        {"name": "DOMConstructorAttribute", "kind": "class", "tags": "90E608A9 5024B7FB",
         "converters": "none",
         "ctors": ["()"]},

        # The DOM name of a member or type.
        {"name": "DOMNameAttribute", "kind": "class", "tags": "974DAC4D D72499EF",
         "converters": "none",
         "ctors": ["(name: String)"],
         "props": ["Name: String"]},

        # Marks a named property getter.
        {"name": "DOMNamedPropertyGetterAttribute", "kind": "class", "tags": "59FAB128 19C08422",
         "converters": "none",
         "ctors": ["()"]},

        # Marks an interface without an interface object.
        {"name": "DOMNoInterfaceObjectAttribute", "kind": "class", "tags": "51094129 11ADE700",
         "converters": "none",
         "ctors": ["()"]},

        # Marks a nullable member.
        {"name": "DOMNullableAttribute", "kind": "class", "tags": "01F2BA72 41D560D5",
         "converters": "none",
         "ctors": ["()"]},

        # Marks a DOM object type.
        {"name": "DOMObjectAttribute", "kind": "class", "tags": "DDB322E3 1DFAFA90",
         "converters": "none",
         "ctors": ["()"]},

        # How a null value is treated: a type and a value.
        {"name": "DOMTreatNullAsAttribute", "kind": "class", "tags": "E759C022 A7296FDC",
         "converters": "none",
         "ctors": ["(type: Type, value: Object)"],
         "props": ["Type: Type rw", "Value: Object rw"]},
    ],
}
