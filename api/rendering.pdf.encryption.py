# korvex.html.rendering.pdf.encryption
{
    "module": "korvex.html.rendering.pdf.encryption",
    "namespace": "Korvex.Html.Rendering.Pdf.Encryption",
    "tag": "248F51A4",
    "enums": [
        {"name": "PdfEncryptionAlgorithm", "tags": "5021A420 7047A8FE",
         "members": ["RC4_40 = 0", "RC4_128 = 1"]},
        # Single bits, the lowest 4.
        {"name": "PdfPermissions", "tags": "706E5F28 D049EE0F",
         "members": ["PRINT_DOCUMENT = 4", "MODIFY_CONTENT = 8", "EXTRACT_CONTENT = 16",
                     "MODIFY_TEXT_ANNOTATIONS = 32", "FILL_FORM = 256",
                     "EXTRACT_CONTENT_WITH_DISABILITIES = 512", "ASSEMBLE_DOCUMENT = 1024",
                     "PRINTING_QUALITY = 2048"]},
    ],
    "types": [
        # The passwords, permissions and algorithm of an encrypted PDF.
        {"name": "PdfEncryptionInfo", "kind": "class", "tags": "199B185A F9FC77C3",
         "converters": "both",
         "ctors": ["(userPassword: String, ownerPassword: String, permissions: PdfPermissions, "
                   "encryptionAlgorithm: PdfEncryptionAlgorithm)"],
         "props": ["UserPassword: String rw", "OwnerPassword: String rw",
                   "Permissions: PdfPermissions rw",
                   "EncryptionAlgorithm: PdfEncryptionAlgorithm rw"]},
    ],
}
