#pragma once

#include "app/boxes/ChooserRequest.h"

#include <functional>

/** Every file and folder pick of the program goes through here. A caller
    gives the request and a callback; the chooser shows at once, modal
    without blocking, and the callback gets what was chosen (nothing on
    Cancel) once its window has closed. The callback outlives nothing by
    itself: a caller that may be gone by then checks for that (a safe
    pointer).

    The choosers' windows belong to this seam, never to their callers or to
    the framework's modal stack, so a quit with one open ends as a quit with
    none: `closeAll` closes them without their callbacks. Message thread
    only. */
namespace FileChoosers
{
using Chosen = std::function<void (const juce::Array<juce::File>&)>;

void open (const ChooserRequest& request, Chosen chosen);

/** Closes every open chooser without calling its callback. */
void closeAll();

int numOpen();
} // namespace FileChoosers
