# korvex.html: the root module.
{
    "module": "korvex.html",
    "namespace": "Korvex.Html",
    "tag": "C56BC385",
    "types": [
        {"name": "PlatformException", "kind": "exception", "tags": "F3A44FD7 F3FE6770",
         "ctors": ["()", "(message: String)"]},
    ],
}
