# korvex.html.net.messagehandlers
{
    "module": "korvex.html.net.messagehandlers",
    "namespace": "Korvex.Html.Net.MessageHandlers",
    "tag": "22510C20",
    "types": [
    ],
}
