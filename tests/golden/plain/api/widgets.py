# A class with constructors, overloads, a static method, properties, class
# constants, a named hook and enumerations (one with its result converter only).
{
    "module": "korvex.html.golden",
    "namespace": "Korvex.Html.Golden",
    "tag": "601D0001",
    "enums": [
        {"name": "Mode", "tags": "601D1001 601D2001", "members": ["OFF = 0", "ON = 1"]},
        # Returned only: its argument converter stays inside the module.
        {"name": "Outcome", "tags": "601D1003 601D2003", "converters": "result",
         "members": ["FAILED = 0", "PASSED = 1"]},
    ],
    "types": [
        {"name": "Widget", "kind": "class", "tags": "601D1002 601D2002",
         "hooks": {"_cast_from": "conversion"},
         "ctors": ["()", "(name: String, size: Int32)"],
         "methods": [
             "Resize(width: Int32) -> Int64",
             "Resize(width: Int32, height: Int32) -> Int64",
             "static Create(name: String) -> Widget",
             "SetMode(mode: Mode) -> Mode",
             "Check() -> Outcome",
         ],
         "props": ["Name: String rw", "Enabled: Boolean", "Kind: Type rw", "Value: Object rw"],
         "consts": ["DEFAULT_SIZE: Int32"]},
    ],
}
