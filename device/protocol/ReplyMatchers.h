#pragma once

#include "device/protocol/SysExRequest.h"
#include "device/protocol/SysExView.h"

// Decide whether a received message answers the one request on the wire, and
// correct the request's expected reply count when the first message of a
// multi-message answer announces its length. Call them on the device I/O
// thread only, while the request is busy; they read the request's message and
// may set its expected count before the caller adds the message as a reply.
// Without a request (null) they always say no.

// For units with a model byte below 16. Only frames with the maker's header
// answer. connectedModel sizes the preset-plus-cab dump.
bool matchLegacyReply (SysExRequest* request, SysExView message, int connectedModel);

// For third-generation units (model byte 16 or more).
bool matchV3Reply (SysExRequest* request, SysExView message);
