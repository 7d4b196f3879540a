"""Requests through the network of a browsing context: a request with a
method, a timeout and a form body, sent through the message handlers of the
network service, and the response printed with its headers and content."""

import datetime

import korvex.html
from korvex.html import Configuration, HTMLDocument
from korvex.html.net import (HttpMethod, MultipartFormDataContent, RequestMessage,
                             StringContent)
from korvex.html.net.messagehandlers import HttpProtocolMessageHandler
from korvex.html.services import INetworkService

print("korvex.html %s: requests sent through the stand-in's network" % korvex.html.VERSION)

# The handlers that answer requests, in the order they are tried.
service = Configuration().get_service(INetworkService._type_of())
print()
print("Message handlers of the network service:")
for handler in service.message_handlers:
    concrete = HttpProtocolMessageHandler._cast_as(handler).value
    print("  %s, %d filter(s)" % ("HTTP" if concrete is not None else "another protocol",
                                  len(handler.filters)))

# A POST with a form body and a timeout of 30 seconds.
request = RequestMessage("http://example.com/search")
request.method = HttpMethod.post
request.timeout = datetime.timedelta(seconds=30)
form = MultipartFormDataContent("form-boundary")
form.add(StringContent("korvex"), "q")
request.content = form

network = HTMLDocument().context.network
with network.send(request) as response:
    print()
    print("Response to %s %s" % (response.request.method, response.response_uri.href))
    print("  success: %s" % response.is_success)
    for header in response.headers:
        print("  header:  %s" % header)
    print("  type:    %s" % response.headers.content_type.media_type)
    print("  content: %s" % response.content.read_as_string())

print()
print("The request's body as it was sent (%d bytes):" % len(request.content.read_as_byte_array()))
print(request.content.read_as_string().strip())
