#include "platform/FileMove.h"
#include "platform/windows/WindowsFiles.h"

juce::Result moveFileWithoutReplacing (const juce::File& from, const juce::File& to)
{
    if (const auto why = whyNotAFileName (to.getFileName()); why.isNotEmpty())
        return juce::Result::fail (why);

    // Without MOVEFILE_REPLACE_EXISTING the system refuses a taken name in
    // the same step as the move, so a file made an instant before stays.
    if (::MoveFileExW (toWidePath (from).c_str(), toWidePath (to).c_str(), MOVEFILE_WRITE_THROUGH) != 0)
        return juce::Result::ok();

    const auto error = ::GetLastError();

    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return juce::Result::fail (to.getFullPathName() + " already exists");

    return windowsFailure (error);
}
