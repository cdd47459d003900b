#pragma once

#include "app/boxes/StereoIRChannelChooser.h"
#include "ir/core/IRRecord.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The text the import notice gives for an IR loader's error code. */
juce::String getImportErrorText (IRErrorCode code);

/** The report after a set of IR files was read: which files could not be used
    and why, and, for each stereo IR, which channel to take. The same object
    asks whether to look by hand for files that could not be located.
    Message thread only; its boxes are modal without blocking, and each
    answers through a callback once it has closed. */
class ImportNotification
{
public:
    enum class Kind
    {
        import = 2,
        audition = 3
    };

    static constexpr const char* importTitle = "Import Notification";
    static constexpr const char* auditionTitle = "Audition Notification";

    /** What a notice says about a set of records. */
    struct Notice
    {
        juce::String message;
        juce::StringArray failedNames;
        juce::StringArray stereoNames;
        bool saysLeftOut = false;

        bool isWorthShowing() const { return saysLeftOut || ! failedNames.isEmpty() || ! stereoNames.isEmpty(); }
    };

    explicit ImportNotification (Kind kind);

    /** The notice for the records; a load that left files out says so first,
        in leftOutNote. */
    static Notice describe (const juce::Array<IRRecord*>& records, Kind kind, const juce::String& leftOutNote = {});

    /** Shows the notice when it has something to say; once it has closed,
        writes the chosen channel into every stereo record that loaded and
        runs done (at once when there is nothing to say). The records must live
        until done runs: done holds what keeps them. */
    void show (const juce::Array<IRRecord*>& records, std::function<void()> done, const juce::String& leftOutNote = {}) const;

    /** Lists the files that could not be located and asks whether to look for
        them by hand; answered gets false at once, without asking, when there
        are none. */
    void askLocateManually (const juce::Array<IRRecord*>& records, std::function<void (bool)> answered) const;

    static constexpr const char* locateQuestion = "\nLocate file(s) manually?";

    juce::String getTitle() const { return title; }

private:
    static bool isListedFailure (const IRRecord& record);
    static bool isLoadedStereo (const IRRecord& record);

    juce::String title;
    Kind kind;
};
