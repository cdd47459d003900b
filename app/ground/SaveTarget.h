#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** From what a save chooser returned to the files the save writes, and the
    question before any of them replaces a file. The user types a name; the
    save adds its extension unless the name already ends in one of the
    extensions it writes, so a name with a dot keeps it ("Gig 2.0" becomes
    "Gig 2.0.cls"). The chooser's own overwrite warning looks at the name as
    typed, not at the files written, so every save asks here instead.
    Message thread only. */
namespace SaveTarget
{
constexpr const char* replaceTitle = "File already exists";

/** The chosen file with the first of extensions, in place of any of them that
    its name already ends in (compared without regard to case). */
juce::File withExtension (const juce::File& chosen, const juce::StringArray& extensions);

/** The question for those of files that exist; empty when none does. */
juce::String replaceQuestion (const juce::Array<juce::File>& files);

/** Runs proceed at once when none of files exists; otherwise asks, and runs
    proceed after "Overwrite" or declined (when given) after "Cancel". */
void confirmReplacing (const juce::Array<juce::File>& files, std::function<void()> proceed, std::function<void()> declined = {});
} // namespace SaveTarget
