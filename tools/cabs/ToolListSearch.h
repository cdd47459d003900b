#pragma once

#include "widgets/VortanReadout.h"
#include "widgets/list/ZebScrollableListCtrl.h"

#include <functional>

/** How a tool's list follows its search field's change message: a confirmed
    text goes to the filter; a click into the field hides the clear button and
    leaves the keyboard focus there, anything else shows the button and gives
    the list the focus. */
void followToolSearchField (VortanReadout& field, juce::Component* clearButton, ZebScrollableListCtrl* list, const std::function<void (const juce::String&)>& filter);

/** Gives the list the keyboard focus when it is on screen. */
void focusToolList (ZebScrollableListCtrl* list);
