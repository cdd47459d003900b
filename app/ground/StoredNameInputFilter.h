#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Typed IR names keep to the rule every tool stores names by
// (toStoredIRName): what is typed or pasted shows at once as it will be
// stored ("Cr\u00e8me" as "Creme"), so the editor never holds a name the file
// would not, and text past maxLength is cut.
class StoredNameInputFilter : public juce::TextEditor::InputFilter
{
public:
    explicit StoredNameInputFilter (int maxLength);

    juce::String filterNewText (juce::TextEditor& editor, const juce::String& newInput) override;

private:
    int maxLength;
};
