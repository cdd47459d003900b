/*
 * Turns a set of read records into a message box and carries the user's answer back. describe
 * sorts the records into failures and loaded stereo IRs and words the message; show adds one
 * channel chooser per stereo IR and, on closing, writes the choices into the records.
 * askLocateManually uses only the failures whose file was not found and reports a yes or no. The
 * callbacks hold bare record pointers, so the records must outlive an open box.
 */
#include "app/boxes/ImportNotification.h"

#include "app/ground/DialogLaunch.h"
#include "widgets/MiddleElision.h"

namespace
{
// Wide enough for any plain file name; a longer one is cut in its middle so
// the box stays on the screen and names that differ at their ends differ in it.
constexpr float longestNameWidth = 560.0f;

// The limit applies to the width in the alert message font, not to a count of characters, so wide
// scripts are cut after fewer letters.
juce::String listedName (const juce::String& path)
{
    return elideInMiddle (juce::File (path).getFileName(), juce::LookAndFeel::getDefaultLookAndFeel().getAlertWindowMessageFont(), longestNameWidth);
}

/** Shows the box modally without blocking; the box goes once it has closed,
    after closed has run with its result. */
void launchNotice (std::unique_ptr<juce::AlertWindow> window, std::function<void (int)> closed)
{
    // The last argument makes the window delete itself when dismissed, hence the release: no one
    // else may delete it.
    window.release()->enterModalState (true, returningFocus (std::move (closed)), true);
}
} // namespace

juce::String getImportErrorText (IRErrorCode code)
{
    // There is no default case, so a compiler that checks enum switches can point out a code added
    // later without a text; until then it reads as unknown.
    switch (code)
    {
        case IRErrorCode::noSuchFile:
            return "File could not be located.";
        case IRErrorCode::unknownExtension:
            return "File type not supported.";
        case IRErrorCode::unreadableIrFile:
            return "File is not a valid IR file.";
        case IRErrorCode::lumaspanSyx:
            return "Lumaspan .syx is not supported.*";
        case IRErrorCode::notIrSyx:
            return "File contains invalid data.";
        case IRErrorCode::channelCount:
            return "File contains an unsupported number of channels.";
        case IRErrorCode::unreadableWav:
            return "File data cannot be read.";
        case IRErrorCode::none:
            break;
    }
    return "Unknown error.";
}

ImportNotification::ImportNotification (Kind noticeKind)
    : title (noticeKind == Kind::audition ? auditionTitle : importTitle),
      kind (noticeKind)
{
}

bool ImportNotification::isListedFailure (const IRRecord& record)
{
    // A record without a path stands for no file the user chose.
    return ! record.ok && record.path.isNotEmpty();
}

bool ImportNotification::isLoadedStereo (const IRRecord& record)
{
    return record.ok && record.isStereo;
}

ImportNotification::Notice ImportNotification::describe (const juce::Array<IRRecord*>& records, Kind kind, const juce::String& leftOutNote)
{
    const bool audition = kind == Kind::audition;
    Notice notice;
    notice.saysLeftOut = leftOutNote.isNotEmpty();
    juce::String failures;
    bool lumaspanNote = false;

    // A record can land in one list at most, as a failure needs ok false and a stereo entry needs
    // it true. A loaded mono IR and a failure without a path land in neither. Stereo names keep
    // the order of the records, which show relies on to match choosers to records.
    for (auto* record : records)
    {
        if (record == nullptr)
            continue;
        if (isListedFailure (*record))
        {
            const auto name = juce::File (record->path).getFileName();
            // The full name goes into failedNames; only the message gets the shortened one.
            notice.failedNames.add (name);
            failures << listedName (record->path) << ": " << getImportErrorText (record->errorCode) << "\n";
            // One footnote serves however many .syx failures there are; it answers the asterisk
            // that ends their error text.
            lumaspanNote = lumaspanNote || record->errorCode == IRErrorCode::lumaspanSyx;
        }
        else if (isLoadedStereo (*record))
            notice.stereoNames.add (record->name);
    }

    notice.message << leftOutNote;
    if (notice.saysLeftOut && (! notice.failedNames.isEmpty() || ! notice.stereoNames.isEmpty()))
        notice.message << "\n\n";
    if (! notice.failedNames.isEmpty())
        notice.message << (audition ? "The following file(s) could not be auditioned.\n\n" : "The following file(s) could not be imported.\n\n") << failures;
    if (lumaspanNote)
        notice.message << "\n*To include an Lumaspan IR in your mix, please use the .ir file created at the time of Lumaspan capture or conversion.";
    if (! notice.stereoNames.isEmpty())
    {
        // The failure list ends with a line break of its own, so these three leave three blank
        // lines; the footnote ends without one, which leaves two.
        if (! notice.failedNames.isEmpty())
            notice.message << "\n\n\n";
        notice.message << (audition ? "A stereo IR has been selected. Use the option below to choose which channel to audition."
                                    : "The following stereo IRs have been selected. Use the options below to choose which channel to import for each IR.");
    }
    return notice;
}

void ImportNotification::show (const juce::Array<IRRecord*>& records, std::function<void()> done, const juce::String& leftOutNote) const
{
    const auto notice = describe (records, kind, leftOutNote);
    // Here done runs before show returns, so a caller must be ready for both an immediate and a
    // later call.
    if (! notice.isWorthShowing())
        return done();

    auto window = std::make_unique<juce::AlertWindow> (title, juce::String(), juce::MessageBoxIconType::InfoIcon);
    window->setMessage (notice.message);
    // The box does not own its custom components: its callback does, and
    // goes after it.
    auto choosers = std::make_shared<juce::OwnedArray<StereoIRChannelChooser>>();
    // Choosers are added in the order of stereoNames, and the channel constant preselects an item
    // by its id, not by its index.
    for (const auto& name : notice.stereoNames)
        window->addCustomComponent (choosers->add (new StereoIRChannelChooser (name, { "Left", "Right" }, IRRecord::leftChannel)));
    if (! notice.stereoNames.isEmpty())
        window->addTextBlock ({});
    // Return and Escape both press OK: the notice offers no way to refuse, and the callback
    // ignores the result.
    window->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    // Shared ownership, because a std::function must be copyable and an OwnedArray is not.
    launchNotice (std::move (window), [records, choosers, done = std::move (done)] (int)
                  {
                      // Pairs the nth loaded stereo record with the nth chooser, using the same
                      // test as describe. For mono, stereo A, failed, stereo B, A takes chooser 0
                      // and B chooser 1. The records' ok and isStereo must therefore not change
                      // while the box is open. The id is stored as it is: 1 for Left, 2 for Right.
                      int next = 0;
                      for (auto* record : records)
                          if (record != nullptr && isLoadedStereo (*record) && next < choosers->size())
                              record->channel = (*choosers)[next++]->getSelectedId();
                      done(); });
}

void ImportNotification::askLocateManually (const juce::Array<IRRecord*>& records, std::function<void (bool)> answered) const
{
    // Files that were found but could not be used are left out, since looking for them elsewhere
    // would not help.
    juce::StringArray missing;
    for (auto* record : records)
        if (record != nullptr && isListedFailure (*record) && record->errorCode == IRErrorCode::noSuchFile)
            missing.add (listedName (record->path));

    if (missing.isEmpty())
        return answered (false);

    juce::String message ("The following file(s) could not be located.\n\n");
    for (const auto& name : missing)
        message << "\n"
                << name;
    message << locateQuestion;

    auto window = std::make_unique<juce::AlertWindow> (title, message, juce::MessageBoxIconType::InfoIcon);
    window->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    // Only the OK button's 1 counts as a yes; Cancel and Escape give 0, and any other result is a
    // no as well.
    launchNotice (std::move (window), [answered = std::move (answered)] (int result)
                  { answered (result == 1); });
}
