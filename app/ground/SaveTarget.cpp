/*
 * Works out which files a save will write and asks before it replaces one. A caller passes the
 * chosen name through withExtension and gives the resulting files to confirmReplacing, which
 * builds its message with replaceQuestion.
 */
#include "app/ground/SaveTarget.h"

juce::File SaveTarget::withExtension (const juce::File& chosen, const juce::StringArray& extensions)
{
    auto name = chosen.getFileName();
    for (const auto& extension : extensions)
    {
        // The length test keeps a name that is nothing but the extension: ".cls" becomes
        // ".cls.cls" rather than losing its whole name.
        if (name.endsWithIgnoreCase (extension) && name.length() > extension.length())
        {
            name = name.dropLastCharacters (extension.length());
            // One extension at most comes off, so "a.cls.cls" ends as "a.cls.cls" again.
            break;
        }
    }
    return chosen.getSiblingFile (name + extensions[0]);
}

juce::String SaveTarget::replaceQuestion (const juce::Array<juce::File>& files)
{
    juce::StringArray existing;
    for (const auto& file : files)
        if (file.exists())
            existing.add (file.getFullPathName());

    if (existing.isEmpty())
        return {};
    if (existing.size() == 1)
        return "There's already a file called: " + existing[0] + "\n\nAre you sure you want to overwrite it?";
    return "There are already files called:\n" + existing.joinIntoString ("\n") + "\n\nAre you sure you want to overwrite them?";
}

void SaveTarget::confirmReplacing (const juce::Array<juce::File>& files, std::function<void()> proceed, std::function<void()> declined)
{
    const auto question = replaceQuestion (files);
    if (question.isEmpty())
    {
        proceed();
        return;
    }

    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::WarningIcon)
                             .withTitle (replaceTitle)
                             .withMessage (question)
                             .withButton ("Overwrite")
                             .withButton ("Cancel");
    juce::AlertWindow::showAsync (options, [proceed, declined] (int result)
                                  {
                                      // The first button, "Overwrite", gives 1; "Cancel" and a box
                                      // dismissed with Escape give 0 and count as declined.
                                      if (result == 1)
                                          proceed();
                                      else if (declined)
                                          declined(); });
}
