# korvex.html.io
{
    "module": "korvex.html.io",
    "namespace": "Korvex.Html.IO",
    "tag": "FD4ABA74",
    "types": [
        # Creates the output streams of a conversion or a rendering and takes
        # them back; a provider argument takes it through its interface set.
        {"name": "FileCreateStreamProvider", "kind": "class", "tags": "5496B4CD 54ED95F0",
         "converters": "none", "disposable": True,
         "chain": ["@disposable"], "ifcs": ["ICreateStreamProvider", "@disposable"],
         "ctors": ["()", "(name: String)", "(directory: String, name: String)"],
         "methods": ["GetStream(name: String, extension: String) -> Stream",
                     "GetStream(name: String, extension: String, page: Int32) -> Stream",
                     "ReleaseStream(stream: Stream)"],
         "props": ["Directory: String rw", "Name: String rw"]},
        # A blob: IFile extends it and shows its members, which run unchecked
        # (IFile's chain consults IBlob).
        {"name": "IBlob", "kind": "interface", "tags": "7103244C 7152E8E7",
         "converters": "result", "lending": "unchecked",
         "methods": ["Slice(start: UInt64, end: UInt64, contentType: String) -> IBlob"],
         "props": ["Size: UInt64", "Type: String"]},
        # The provider parameters of the converters and rendering devices take
        # only .NET-backed providers.
        {"name": "ICreateStreamProvider", "kind": "interface", "tags": "EB5CB328 EB2BCB40",
         "converters": "argument", "disposable": True,
         "chain": ["@disposable"], "ifcs": ["@disposable"],
         "methods": ["GetStream(name: String, extension: String) -> Stream",
                     "GetStream(name: String, extension: String, page: Int32) -> Stream",
                     "ReleaseStream(stream: Stream)"]},
        {"name": "IFile", "kind": "interface", "tags": "F4E44566 F4330A02",
         "converters": "result", "chain": ["IBlob"], "ifcs": ["IBlob"],
         "reuse": ["IBlob.*"],
         "props": ["Name: String", "LastModified: Int64"]},
        # The files of a file input (HTMLInputElement.files): indexed (no
        # length slot) and iterated as IFile.
        {"name": "IFileList", "kind": "interface", "tags": "9ED0A4CF 9EFF43AC",
         "converters": "result", "chain": ["Iterable<IFile>"], "ifcs": ["_IterableWrapper"],
         "methods": ["__iter__ -> IFile"],
         "props": ["Length: Int64"],
         "indexer": "Int32 -> IFile"},
    ],
}
