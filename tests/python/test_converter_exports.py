"""The converters of the DOM types that the module exports under their own
names (C linkage, in its dynamic symbol table) and those it keeps inside,
as the DOM's documentation names them, not as members happen to use them."""

import shutil
import subprocess
import unittest

import korvex.html

# type (symbol tag): (argument converter exported, result converter exported)
DOM = {
    "C8B7199B_DOMObject": (False, False),
    "D627FFE6_EventTarget": (False, True),
    "7398B5F4_Node": (True, True),
    "809D8AD9_Attr": (True, True),
    "CAB69188_CharacterData": (False, False),
    "20E18F95_Comment": (False, True),
    "F616C1F6_Text": (False, True),
    "A1D2B3E1_CDATASection": (False, True),
    "505DF421_ProcessingInstruction": (False, True),
    "9D95C3EA_Element": (True, True),
    "3473CE0E_Document": (True, True),
    "D4C3BF14_DocumentFragment": (False, True),
    "9367B668_ShadowRoot": (False, True),
    "DC1E27D1_DocumentType": (True, True),
    "0E28CA77_IBrowsingContext": (False, True),
    "A6AF330A_IDOMImplementation": (False, True),
    "B3D4AB36_IStorage": (False, True),
    "32D98FD9_QualifiedName": (True, False),
    "5D3DD552_TypeInfo": (False, False),
    "B86C51A0_Entity": (False, False),
    "ABD8121B_EntityReference": (False, True),
    "83C73CE9_Notation": (False, False),
    "07E3B646_DOMTokenList": (False, True),
    "63795327_HTMLCollection": (False, True),
    "D7C3EF7A_NamedNodeMap": (False, True),
    "CAFD7A02_NodeList": (False, False),
    "E759C022_DOMTreatNullAsAttribute": (False, False),
    "974DAC4D_DOMNameAttribute": (False, False),
}

# The root module's web types, and the font matcher they take.
WEB = {
    "D8DE3A6A_Url": (True, True),
    "2B0B9B61_IUrlSearchParams": (False, True),
    "23E47821_Configuration": (True, True),
    "96F6E67B_FontsSettings": (False, True),
    "ABD9EE72_IConfigurationBuilder": (False, False),
    "3737DAFA_MimeType": (True, True),
    "2A48403C_ArrayBuffer": (True, True),
    "26472616_TypedArray": (False, False),
    "F60A7038_Uint8ClampedArray": (False, True),
    "6CBCD02A_Uint8Array": (False, False),
    "2BE5D535_Float32Array": (False, False),
    "80AD1EC5_Float64Array": (False, False),
    "A1898D7B_Int8Array": (False, False),
    "76F1AC3A_Int16Array": (False, False),
    "80EDA0B4_Int32Array": (False, False),
    "734C559B_Uint16Array": (False, False),
    "C5D50064_Uint32Array": (False, False),
    "DEA8A03A_FontMatcher": (True, True),
}

# The HTML document and elements: the element classes that other types take
# or return export their converters; the others have none.
HTML = {
    "89890F99_HTMLDocument": (True, True),
    "58DB7B9D_HTMLElement": (True, True),
    "16543EBE_HTMLButtonElement": (False, True),
    "206AEC55_HTMLCanvasElement": (True, True),
    "A2747C0E_HTMLDataListElement": (True, True),
    "1E6195EF_HTMLFormElement": (True, True),
    "4F713FF1_HTMLImageElement": (True, False),
    "C65E7354_HTMLInputElement": (False, True),
    "4B377C9A_HTMLOptionElement": (False, True),
    "603999E1_HTMLSelectElement": (False, True),
    "80EBA58A_HTMLTableCaptionElement": (False, True),
    "B730BA8F_HTMLTableSectionElement": (False, True),
    "322AC6FE_HTMLTextAreaElement": (False, True),
    "D6296DB0_HTMLAddressElement": (False, False),
    "59C7D7B3_HTMLAnchorElement": (False, False),
    "CEE5E312_HTMLTableElement": (False, False),
    "3C750360_HTMLTableRowElement": (False, False),
    "E85C7C91_HTMLLinkElement": (False, False),
    "B0020E68_HTMLTemplateElement": (False, False),
    "E9090047_IHTMLOptionsCollection": (False, True),
    "5FD01667_IHTMLFormElement": (False, False),
    "53788F8F_IDocumentFragmentElement": (False, False),
}

# Saving and I/O: the enumerations with one direction, the option classes
# with argument converters only, the interfaces as their callers need them.
SAVING = {
    "566C6753_HTMLSaveFormat": (True, False),
    "6101C83C_MarkdownFeatures": (True, True),
    "4E31834C_MarkdownFormatter": (True, True),
    "7C4E5AFC_ResourceHandling": (True, True),
    "27CB7BC1_ResourceStatus": (False, True),
    "FEEB14A0_UrlRestriction": (True, True),
    "E003BBF9_SaveOptions": (False, False),
    "C5E42174_HTMLSaveOptions": (True, False),
    "709CA28A_MHTMLSaveOptions": (True, False),
    "37235B3E_MarkdownSaveOptions": (True, True),
    "0D626FD6_TextSaveOptions": (True, False),
    "0B0EE465_Resource": (True, True),
    "23CDA514_ResourceHandlingContext": (True, False),
    "4475807F_ResourceHandlingOptions": (False, True),
    "1C897973_ResourceHandler": (True, False),
    "C7179F62_FileSystemResourceHandler": (False, False),
    "5496B4CD_FileCreateStreamProvider": (False, False),
    "EB5CB328_ICreateStreamProvider": (True, False),
    "7103244C_IBlob": (False, True),
    "F4E44566_IFile": (False, True),
    "9ED0A4CF_IFileList": (False, True),
    "F55F8E0A_TemplateLoadOptions": (True, False),
}

# The CSS object model: the converters other types and the generic wrappers
# call. (Rules and CSS style sheets are elements of the generic table, whose
# wrappers take both directions.)
CSS = {
    "1EA2B973_CSSValue": (True, True),
    "1F88561F_CSSPrimitiveValue": (False, True),
    "64F3E987_CSSValueList": (False, False),
    "95FB10FA_ICSSValueList": (False, False),
    "32BB8B05_Counter": (False, True),
    "6CDEED8F_RGBColor": (False, True),
    "4E313200_Rect": (False, True),
    "0F58FB01_ICSS2Properties": (False, False),
    "3B2A30D1_ICSSStyleDeclaration": (False, True),
    "724B6589_ICSSRule": (True, True),
    "B8031DDF_ICSSRuleList": (False, True),
    "F097FFC0_ICSSKeyframeRule": (False, True),
    "DBEABF4E_ICSSKeyframesRule": (False, False),
    "9D737B79_ICSSStyleRule": (False, False),
    "9FC07BA2_IStyleSheet": (False, True),
    "04CFB517_ICSSStyleSheet": (True, True),
    "25FDC4C1_IStyleSheetList": (False, True),
    "915939B8_IMediaList": (False, True),
    "AFF89E0A_IDocumentStyle": (False, False),
    "79916B35_IViewCSS": (False, False),
}

# The network layer and the services: only Content of the contents, the
# messages, methods, filters, handlers and resolver both ways, the header
# collections and the collection of handlers as results, none of the
# protocol classes and services.
NET = {
    "A3BC4D27_Content": (True, True),
    "C8B62B79_ByteArrayContent": (False, False),
    "046A3A07_FormUrlEncodedContent": (False, False),
    "A5EF4219_MultipartContent": (False, False),
    "2349083A_MultipartFormDataContent": (False, False),
    "9FC9EE7E_StreamContent": (False, False),
    "1E4E4B5A_StringContent": (False, False),
    "95FF73DA_HttpMethod": (True, True),
    "783DC07B_RequestMessage": (True, True),
    "1A206FCB_ResponseMessage": (True, True),
    "CD0283AD_INetwork": (False, True),
    "6F68CBF9_INetworkOperationContext": (True, False),
    "F9C37741_MessageFilter": (True, True),
    "A18AA4E9_MessageHandler": (True, True),
    "0FE32563_MessageHandlerCollection": (False, True),
    "4F4340D9_UrlResolver": (True, True),
    "0F7A9357_ContentHeaders": (False, True),
    "6740A8D0_RequestHeaders": (False, True),
    "C5777A0D_ResponseHeaders": (False, True),
    "BA47964C_ContentDispositionHeaderValue": (False, False),
    "0505962F_ContentTypeHeaderValue": (False, True),
    "10EFEE4C_NameValueHeaderValue": (True, True),
    "796F71CE_ProtocolMessageFilter": (False, False),
    "FF04C63B_FileProtocolMessageHandler": (False, False),
    "CBB8D41A_FtpProtocolMessageHandler": (False, False),
    "4181F6E6_HttpProtocolMessageHandler": (False, False),
    "DBEA23D6_IDeviceInformationService": (False, False),
    "51F48547_INetworkService": (False, False),
    "638C9CC6_IRuntimeService": (False, False),
    "27ABE32F_IUserAgentService": (False, False),
}

# Rendering: the converters that devices, renderers, the generic wrappers and
# the save options call; the nested graphic contexts under their own names.
RENDERING = {
    "D35C8F9D_AtPagePriority": (True, True),
    "1652FA9F_FillRule": (True, False),
    "5021A420_PdfEncryptionAlgorithm": (True, True),
    "EAD648BC_ImageFormat": (True, True),
    "A520DB2A_RenderingOptions": (False, True),
    "93D8DDD7_PageSetup": (False, True),
    "4C14E263_CssOptions": (False, True),
    "C67DDDE7_IDevice": (True, False),
    "5F65053F_Device": (False, False),
    "6EE2ABB9_GraphicContext": (False, True),
    "762DC4DD_DocGraphicContext": (False, True),
    "B43E9D89_PdfGraphicContext": (False, True),
    "03BD7440_DocRenderingOptions": (True, True),
    "9395131C_PdfRenderingOptions": (True, True),
    "F3108693_TextOptions": (False, True),
    "A8EE63ED_PdfDocumentInfo": (False, True),
    "0566CA64_MhtmlRenderingOptions": (True, False),
    "199B185A_PdfEncryptionInfo": (True, True),
    "A947FF97_PdfDevice": (False, False),
    "177A9F48_HtmlRenderer": (False, False),
    "803588D0_MhtmlAttachmentInfo": (True, True),
    "BDA207AA_MhtmlAttachments": (False, False),
    "BC701272_TextInfo": (False, True),
    "7B82C3B8_GlyphInfo": (True, True),
    "000FF1BA_FontMatchingProperties": (True, False),
    "68CFF8A1_DocSaveOptions": (True, False),
    "4F90AA76_ImageSaveOptions": (True, False),
}


# Converters: the static class has none; the template data classes as
# their documentation names them.
CONVERTERS = {
    "9625776E_Converter": (False, False),
    "6799E00B_TemplateContent": (True, True),
    "0788D748_TemplateContentOptions": (True, True),
    "3E0DA549_TemplateData": (True, False),
}


@unittest.skipIf(shutil.which("nm") is None, "nm is not installed")
class Exports(unittest.TestCase):

    def test_the_dom_converters(self):
        listing = subprocess.run(["nm", "-D", "--defined-only", korvex.html.__file__],
                                 stdout=subprocess.PIPE, universal_newlines=True, check=True).stdout
        symbols = {line.split()[-1] for line in listing.splitlines() if line.strip()}
        for ident, (argument, result) in sorted(list(DOM.items()) + list(WEB.items()) +
                                                list(HTML.items()) + list(SAVING.items()) +
                                                list(CSS.items()) + list(NET.items()) +
                                                list(RENDERING.items()) + list(CONVERTERS.items())):
            with self.subTest(ident):
                self.assertEqual(argument, "bndPy_conv_py_to_clr_" + ident in symbols)
                self.assertEqual(result, "bndPy_conv_clr_to_py_" + ident in symbols)


if __name__ == "__main__":
    unittest.main()
