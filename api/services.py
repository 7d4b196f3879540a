# korvex.html.services
{
    "module": "korvex.html.services",
    "namespace": "Korvex.Html.Services",
    "tag": "158A7B98",
    "types": [
        # The services of a configured environment (Configuration.get_service):
        # interfaces without converters whose properties move the settings.
        {"name": "IDeviceInformationService", "kind": "interface", "tags": "DBEA23D6 BBE4AE73",
         "converters": "none",
         "props": ["ScreenSize: Size rw", "WindowSize: Size rw",
                   "HorizontalResolution: Resolution rw", "VerticalResolution: Resolution rw"]},
        {"name": "INetworkService", "kind": "interface", "tags": "51F48547 F16AC8A6",
         "converters": "none",
         "props": ["UrlResolver: UrlResolver rw", "MessageHandlers: MessageHandlerCollection"]},
        {"name": "IRuntimeService", "kind": "interface", "tags": "638C9CC6 0328A9DF",
         "converters": "none",
         "props": ["JavaScriptTimeout: TimeSpan rw"]},
        {"name": "IUserAgentService", "kind": "interface", "tags": "27ABE32F 0735C7F4",
         "converters": "none",
         "props": ["Language: String rw", "UserStyleSheet: String rw", "CharSet: String rw",
                   "CSSEngineMode: CSSEngineMode rw", "FontsSettings: FontsSettings",
                   "ShowImagePlaceholders: Boolean rw"]},
    ],
}
