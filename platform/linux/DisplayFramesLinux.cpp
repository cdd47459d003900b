#include "platform/DisplayFrames.h"

// The framework's windows take their frames from a timer of its own here.
struct DisplayFrameStandIn::Frames
{
};

DisplayFrameStandIn::DisplayFrameStandIn() = default;

DisplayFrameStandIn::~DisplayFrameStandIn() = default;
