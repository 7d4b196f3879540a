# korvex.html.forms
{
    "module": "korvex.html.forms",
    "namespace": "Korvex.Html.Forms",
    "tag": "76E5F6AC",
    # The module starts before the runtime's own module: it readies the two
    # runtime wrappers that its interface sets name, in this order.
    "foreign": ["_IterableWrapper", "@disposable"],
    "enums": [
        # The kind of a button; no member is 0 and BUTTON is SUBMIT | RESET.
        {"name": "ButtonType", "tags": "1E5D5A9E FE21B30D", "converters": "both",
         "members": ["SUBMIT = 1", "RESET = 2", "BUTTON = 3"]},
        # The kind of a form element: returned, never taken.
        {"name": "FormElementType", "tags": "90F11DD9 70F5640B", "converters": "result",
         "members": ["UNKNOWN = 0", "INPUT = 1", "SELECT = 2", "TEXT_AREA = 3", "OPTION = 4",
                     "BUTTON = 5", "DATA_LIST = 6"]},
        # The type of an input: consecutive values, not single bits.
        {"name": "InputElementType", "tags": "184EEEF9 B8536D77", "converters": "both",
         "members": ["HIDDEN = 1", "TEXT = 2", "SEARCH = 3", "TELEPHONE = 4", "URL = 5",
                     "EMAIL = 6", "PASSWORD = 7", "DATE = 8", "MONTH = 9", "WEEK = 10",
                     "TIME = 11", "LOCAL_DATE_TIME = 12", "NUMBER = 13", "RANGE = 14",
                     "COLOR = 15", "CHECKBOX = 16", "RADIO = 17", "FILE = 18", "SUBMIT = 19",
                     "IMAGE = 20", "RESET = 21", "BUTTON = 22"]},
    ],
    "families": {
        # The controls of a form: derived from FormElement, no constructor,
        # chained to their base; each declares again what it shadows.
        "form element": {"base": "FormElement", "converters": "none"},
    },
    "types": [
        # ---- editing a form ----
        # An editor of one form of a document: made by the static factories
        # (the type's guard runs before their arguments are read), indexed
        # by an int32 (no length) and iterated as plain FormElement objects.
        {"name": "FormEditor", "kind": "class", "tags": "DFB390DF BF5150B3",
         "converters": "both", "disposable": True,
         "chain": ["Iterable<FormElement>", "@disposable"],
         "ifcs": ["_IterableWrapper", "@disposable"],
         "methods": ["static Create(form: HTMLFormElement) -> FormEditor",
                     "static Create(document: HTMLDocument, index: Int32) -> FormEditor",
                     "static Create(document: HTMLDocument, id: String) -> FormEditor",
                     "AddInput(name: String) -> InputElement",
                     "AddInput(name: String, type: InputElementType) -> InputElement",
                     "static CreateNew(document: HTMLDocument) -> FormEditor",
                     "__iter__ -> FormElement"],
         "props": ["Form: HTMLFormElement", "Count: Int32", "Method: HttpMethod rw",
                   "Action: String rw"],
         "indexer": "Int32 -> FormElement"},

        # ---- submitting it ----
        # Sends a form given as an element, a document and the form's index
        # or id, or an editor.
        {"name": "FormSubmitter", "kind": "class", "tags": "097EE381 2957E6E5",
         "converters": "none", "disposable": True, "chain": ["@disposable"],
         "ifcs": ["@disposable"],
         "ctors": ["(form: HTMLFormElement)", "(document: HTMLDocument, index: Int32)",
                   "(document: HTMLDocument, id: String)", "(editor: FormEditor)"],
         "methods": ["Submit() -> SubmissionResult",
                     "Submit(timeout: TimeSpan) -> SubmissionResult"],
         "props": ["Method: HttpMethod rw", "Action: String rw"]},
        # What a submission answered; its document comes back as a Document.
        {"name": "SubmissionResult", "kind": "class", "tags": "199CC56F F91FF816",
         "converters": "result", "disposable": True, "chain": ["@disposable"],
         "ifcs": ["@disposable"],
         "methods": ["LoadDocument() -> Document"],
         "props": ["ResponseMessage: ResponseMessage", "Content: Content", "IsSuccess: Boolean"]},

        # ---- the form elements ----
        # The base of the controls (no DOM base): what every control has.
        {"name": "FormElement", "kind": "class", "tags": "982B6D11 B856C06D",
         "converters": "result",
         "props": ["ElementType: FormElementType", "Name: String rw", "Id: String rw",
                   "Value: String rw"]},
        {"name": "ButtonElement", "kind": "class", "tags": "7021885E 9031CE62",
         "family": "form element",
         "props": ["Name: String rw", "Id: String rw", "Value: String rw", "Type: ButtonType rw",
                   "HtmlElement: HTMLButtonElement"]},
        # Its type is the element's text, not an enumeration member.
        {"name": "TextAreaElement", "kind": "class", "tags": "1465E011 74DC0938",
         "family": "form element",
         "props": ["Name: String rw", "Value: String rw", "Type: String",
                   "HtmlElement: HTMLTextAreaElement"]},
        # An input: one typed pair of accessors per kind of value (a week is
        # text, a time a timedelta, a number float32, a colour velpaint's).
        {"name": "InputElement", "kind": "class", "tags": "B0688FB9 10275CCB",
         "family": "form element", "converters": "result",
         "methods": ["SetUrlValue(value: Url)", "GetUrlValue() -> Url",
                     "SetEmailValue(value: String)", "GetEmailValue() -> String",
                     "SetPasswordValue(value: String)", "GetPasswordValue() -> String",
                     "SetDateValue(value: DateTime)", "GetDateValue() -> DateTime",
                     "SetMonthValue(value: DateTime)", "GetMonthValue() -> DateTime",
                     "SetWeekValue(value: String)", "GetWeekValue() -> String",
                     "SetTimeValue(value: TimeSpan)", "GetTimeValue() -> TimeSpan",
                     "SetDateTimeLocalValue(value: DateTime)",
                     "GetDateTimeLocalValue() -> DateTime",
                     "SetNumberValue(value: Single)", "GetNumberValue() -> Single",
                     "SetColorValue(value: velpaint.Color)",
                     "GetColorValue() -> velpaint.Color",
                     "SetCheckboxValue(value: Boolean)", "GetCheckboxValue() -> Boolean",
                     "SetRadioValue(value: Boolean)", "GetRadioValue() -> Boolean",
                     "AddFile(uri: String)"],
         "props": ["Name: String rw", "Id: String rw", "List: DataListElement",
                   "Value: String rw", "Type: InputElementType rw",
                   "HtmlElement: HTMLInputElement"]},
        # The one constructible type of the module: over an HTML data list.
        {"name": "DataListElement", "kind": "class", "tags": "24217869 844048ED",
         "family": "form element", "converters": "result",
         "ctors": ["(element: HTMLDataListElement)"],
         "props": ["Options: OptionCollection", "HtmlElement: HTMLDataListElement"]},
        # Options are chosen by indexes or, by keyword only in practice, by
        # values: the int32-array converter takes any list or sequence.
        {"name": "SelectElement", "kind": "class", "tags": "46C67B4F E6F33D98",
         "family": "form element",
         "methods": ["SelectItems(indexes: Int32[])", "SelectItems(values: String[])"],
         "props": ["Value: String rw", "Name: String rw", "Id: String rw", "Type: String",
                   "Multiple: Boolean rw", "SelectedOptions: IList<String>",
                   "Options: OptionCollection", "HtmlElement: HTMLSelectElement"]},
        {"name": "OptionElement", "kind": "class", "tags": "ADB8FEC3 4D70CE9D",
         "family": "form element", "converters": "both",
         "props": ["Disabled: Boolean rw", "Label: String rw", "Selected: Boolean rw",
                   "Text: String rw", "Value: String rw", "HtmlElement: HTMLOptionElement"]},
        # The options of a select or a data list: an int32 item slot (no
        # length), iterated as OptionElement objects.
        {"name": "OptionCollection", "kind": "class", "tags": "7D8DD76F DD501188",
         "converters": "result", "chain": ["Iterable<OptionElement>"],
         "ifcs": ["_IterableWrapper"],
         "methods": ["Add() -> OptionElement", "Remove(option: OptionElement)",
                     "__iter__ -> OptionElement"],
         "props": ["Count: Int32"],
         "indexer": "Int32 -> OptionElement"},
    ],
}
