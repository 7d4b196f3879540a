// Start of the CLR host and hand-over of the callbacks.
#pragma once

// Starts the host, binds ExchangeHost, hands .NET every callback, lets it
// initialise its services and binds ObjectHost. 0, or -1 with an exception
// set (TypeError for a binding failure, RuntimeError carrying the text of a
// host start failure).
int initialize_clr_host(const char* assembly, const char* suffix);
