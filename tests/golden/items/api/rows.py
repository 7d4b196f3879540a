# A disposable class family (declared once) with a validity chain through its base and the
# disposable wrapper, a writable indexer and a static class.
{
    "module": "korvex.html.rows",
    "namespace": "Korvex.Html.Rows",
    "tag": "601D0003",
    "families": {
        "rows": {"chain": ["@base", "@disposable"], "disposable": True, "ifcs": ["@disposable"]},
    },
    "types": [
        {"name": "Table", "kind": "class", "tags": "601D1021 601D2021",
         "chain": ["@disposable"], "disposable": True, "ifcs": ["@disposable"],
         "ctors": ["()"],
         "props": ["Count: UInt32"]},
        {"name": "Row", "kind": "class", "tags": "601D1022 601D2022",
         "family": "rows", "base": "Table", "converters": "result",
         "indexer": "UInt32 -> String rw",
         "methods": ["Cell(index: UInt32, column: Char) -> Row"]},
        {"name": "Tools", "kind": "static", "tags": "601D1023 601D2023",
         "methods": ["static Join(first: Row, second: Row) -> Table", "static Clear()"]},
    ],
}
