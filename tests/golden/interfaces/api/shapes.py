# An interface whose members a derived interface reuses and consults, a class that
# implements both and a value type.
{
    "module": "korvex.html.shapes",
    "namespace": "Korvex.Html.Shapes",
    "tag": "601D0002",
    "types": [
        {"name": "IShape", "kind": "interface", "tags": "601D1011 601D2011",
         "methods": ["Area() -> Double"],
         "props": ["Label: String"]},
        {"name": "ISolid", "kind": "interface", "tags": "601D1012 601D2012",
         "chain": ["IShape"],
         "reuse": ["IShape.Area", "IShape.Label"],
         "props": ["Volume: Double"]},
        {"name": "Cube", "kind": "class", "tags": "601D1013 601D2013",
         "ifcs": ["IShape", "ISolid"],
         "ctors": ["(side: Double)"],
         "methods": ["Outline() -> IShape", "Size() -> Extent"]},
        {"name": "Extent", "kind": "value", "tags": "601D1014 601D2014",
         "props": ["Width: Single", "Height: Single"]},
    ],
}
