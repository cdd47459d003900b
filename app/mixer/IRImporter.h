#pragma once

#include "app/mixer/SlotEditor.h"
#include "ir/core/IRBatchLoader.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

/** Loading IR files into the mixer slots, whichever way they come: LOAD's
    chooser, the "IR Import" command, a drop from the desktop or from the IR
    browser. The files are read on a worker thread, in order, until the slots
    from the first one on are full: only a file that loads takes a slot, and
    the files after the last one placed are left out and counted. Back on the
    message thread the failures, the stereo channels and the count left out
    are put to the user in one report, and once it is answered the good IRs
    go into the slots through the slot editor.

    A load that takes a while shows how far it is, and can be cancelled:
    nothing is then placed. One load runs at a time; files that come while
    one runs are turned away. Message thread only, but for the worker. */
class IRImporter : private juce::Timer
{
public:
    /** How a load speaks with the user: the program's boxes, or a test's answers. */
    class Dialogue
    {
    public:
        virtual ~Dialogue() = default;
        /** Lists the failed files, asks each stereo IR's channel (written into
            its record) and says what was left out; done runs once answered,
            at once when there is nothing to say. */
        virtual void report (const juce::Array<IRRecord*>& records, const juce::String& leftOutNote, std::function<void()> done) = 0;
        /** A long load's progress, shown from its first call on; cancel stops the load. */
        virtual void showProgress (int filesRead, int files, std::function<void()> cancel) = 0;
        virtual void hideProgress() = 0;
    };

    /** Reads a batch of files, each into one record, on the worker. */
    using Read = std::function<std::unique_ptr<IRBatchLoader> (const juce::StringArray& paths)>;

    /** Where a load may land: anyCount from the slot on, or onlyAll when only
        a load that fills every mixer slot may land (a drop below a slot's row). */
    enum class Placement
    {
        anyCount,
        onlyAll
    };

    /** What a load did, for its caller. */
    struct Outcome
    {
        int placed = 0;
        int failed = 0;
        int leftOut = 0;
        bool cancelled = false;
        bool refused = false;
    };
    using Completion = std::function<void (const Outcome&)>;

    static constexpr const char* chooserTitle = "Select file(s)...";
    static constexpr const char* chooserPatterns = "*.syx;*.wav;*.ir";
    /** A load still reading after this long shows its progress. */
    static constexpr int progressDelayMs = 400;

    IRImporter (SlotEditor& slots, AppPreferences& preferences, Dialogue& dialogue, Read read = readWithLoader);
    ~IRImporter() override;

    /** Reads the files, reports them and places the good ones from firstSlot
        on; completion runs on the message thread once all is done. */
    void import (const juce::StringArray& files, int firstSlot, Placement placement, Completion completion = {});
    /** LOAD's chooser at BROWSE_DIR; the files chosen are imported from
        firstSlot on, and BROWSE_DIR becomes the first one's folder. */
    void chooseAndImport (int firstSlot);
    /** The files a chooser gave, imported as chooseAndImport does. */
    void importChosen (const juce::Array<juce::File>& files, int firstSlot, Completion completion = {});

    bool isLoading() const { return run != nullptr; }
    /** Stops the load under way: the file being read is read to its end,
        nothing is placed or reported. */
    void cancel();

    /** What the report says of files left out. */
    static juce::String leftOutText (int leftOut, int given, int firstSlot);

    /** The program's own reading: the IR loader, its files read side by side. */
    static std::unique_ptr<IRBatchLoader> readWithLoader (const juce::StringArray& paths);

private:
    struct Run;

    void finished();
    void place (Run& done);
    void timerCallback() override;

    SlotEditor& slots;
    AppPreferences& preferences;
    Dialogue& dialogue;
    const Read read;
    std::shared_ptr<Run> run;
    bool progressShown = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (IRImporter)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IRImporter)
};
