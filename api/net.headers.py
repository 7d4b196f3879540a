# korvex.html.net.headers
{
    "module": "korvex.html.net.headers",
    "namespace": "Korvex.Html.Net.Headers",
    "tag": "EE9C04CD",
    "types": [
        # A disposition with its name, file name and parameters.
        {"name": "ContentDispositionHeaderValue", "kind": "class", "tags": "BA47964C FA03370C",
         "converters": "none",
         "ctors": ["(dispositionType: String)"],
         "props": ["DispositionType: String rw",
                   "Parameters: ICollection<NameValueHeaderValue>",
                   "Name: String rw", "FileName: String rw"]},
        # A content type: its name and value are NameValueHeaderValue's.
        {"name": "ContentTypeHeaderValue", "kind": "class", "tags": "0505962F C5873638",
         "base": "NameValueHeaderValue", "converters": "result",
         "props": ["CharSet: String rw", "MediaType: MimeType rw"]},
        {"name": "NameValueHeaderValue", "kind": "class", "tags": "10EFEE4C D0113318",
         "converters": "both",
         "props": ["Name: String", "Value: String rw"]},
    ],
}
