/*
 * Takes a list of IR files through reading, reporting and placing. A load lives in one shared run:
 * import fills it and starts a detached worker, the worker reads in batches and posts back to the
 * message thread, then finished puts the report to the user and place fills the slots. A non-null
 * run means busy, from import until place or cancel lets go of it. Cancelling cuts the run's link
 * to the importer, so a worker that ends late finds no owner and a late answer finds no matching
 * run.
 */
#include "app/mixer/IRImporter.h"

#include "app/boxes/FileChoosers.h"
#include "base/ThreadCheck.h"

#include <thread>

namespace
{
constexpr int progressCheckMs = 100;
// How long the program's end waits for a file being read; past it the worker
// is left to finish on its own, with nothing of the importer to touch.
constexpr int endWaitMs = 3000;
} // namespace

/** One load, shared by the importer and its worker. The worker writes the
    records and the count read; once it signals done they are the message
    thread's. The owner is read and written on the message thread only. */
struct IRImporter::Run
{
    juce::StringArray files;
    int firstSlot = 0;
    int capacity = 0;
    Placement placement = Placement::anyCount;
    Completion completion;
    Read read;

    std::atomic<int> filesRead { 0 };
    // Looked at between batches only, so a batch under way is still read to its end.
    std::atomic<bool> cancelled { false };
    juce::WaitableEvent done;
    // The records below are bare pointers got from these loaders, so the loaders stay as long as
    // the run.
    std::vector<std::unique_ptr<IRBatchLoader>> loaders;
    juce::Array<IRRecord*> records;
    int good = 0;

    IRImporter* owner = nullptr;
    juce::uint32 startMs = 0;

    /** The files never read once the slots were full. */
    int leftOut() const { return good == capacity ? files.size() - filesRead.load() : 0; }

    /** Reads as many files at a time as slots are left, side by side, until
        the slots are full, the files run out or the load is cancelled. */
    void readFiles()
    {
        int next = 0;
        while (! cancelled && good < capacity && next < files.size())
        {
            juce::StringArray batch;
            // No batch is larger than the room left, so the good files can't outnumber the slots.
            // With 5 files, 3 slots and one failure among the first 3, the next batch is 1 file;
            // if it loads, 4 are read and 1 is left out.
            batch.addArray (files, next, capacity - good);
            auto loader = read (batch);
            juce::Array<IRRecord*> batchRecords;
            if (loader != nullptr)
                loader->getRecords (batchRecords);
            for (auto* record : batchRecords)
            {
                records.add (record);
                if (record != nullptr && record->ok)
                    ++good;
            }
            loaders.push_back (std::move (loader));
            next += batch.size();
            filesRead = next;
        }
    }
};

IRImporter::IRImporter (SlotEditor& slotEditor, AppPreferences& preferencesToUse, Dialogue& dialogueToUse, Read reader)
    : slots (slotEditor),
      preferences (preferencesToUse),
      dialogue (dialogueToUse),
      read (std::move (reader))
{
}

IRImporter::~IRImporter()
{
    if (run == nullptr)
        return;
    // A reference of its own, as cancel gives up the importer's and the event is still waited on
    // after it.
    auto ending = run;
    cancel();
    ending->done.wait (endWaitMs);
}

std::unique_ptr<IRBatchLoader> IRImporter::readWithLoader (const juce::StringArray& paths)
{
    auto loader = std::make_unique<IRBatchLoader> (paths);
    loader->loadAllFiles();
    return loader;
}

juce::String IRImporter::leftOutText (int leftOut, int given, int firstSlot)
{
    return juce::String (leftOut) + " of the " + juce::String (given) + " files " + (leftOut == 1 ? "was" : "were")
           + " left out: the slots from slot " + juce::String (firstSlot) + " on are full.";
}

void IRImporter::import (const juce::StringArray& files, int firstSlot, Placement placement, Completion completion)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    const auto capacity = TavrinSession::numMixerSlots - firstSlot;
    // The completion runs before import returns. Only a load already running counts as refused; an
    // empty list or no slot left gives an outcome of zeros.
    if (run != nullptr || files.isEmpty() || capacity <= 0)
    {
        if (completion)
            completion ({ 0, 0, 0, false, run != nullptr });
        return;
    }

    run = std::make_shared<Run>();
    run->files = files;
    run->firstSlot = firstSlot;
    run->capacity = capacity;
    run->placement = placement;
    run->completion = std::move (completion);
    // A copy, so that the worker never reaches into the importer, which may be gone before it
    // ends.
    run->read = read;
    run->owner = this;
    run->startMs = juce::Time::getMillisecondCounter();
    progressShown = false;
    startTimer (progressCheckMs);

    std::thread ([reading = run]
                 {
                     reading->readFiles();
                     // Signalled from the worker, not from the posted call: the destructor blocks
                     // the message thread while it waits, and a posted call could not run until
                     // then.
                     reading->done.signal();
                     juce::MessageManager::callAsync ([reading]
                                                      {
                                                          // Read on the message thread, where cancel clears
                                                          // it, so the check needs no lock.
                                                          if (reading->owner != nullptr)
                                                              reading->owner->finished(); }); })
        .detach();
}

void IRImporter::chooseAndImport (int firstSlot)
{
    // The chooser's answer may come after the importer is gone, hence the weak reference.
    FileChoosers::open ({ ChooserRequest::Kind::openFiles, chooserTitle, juce::File (preferences.browseDir), chooserPatterns },
                        [self = juce::WeakReference<IRImporter> (this), firstSlot] (const juce::Array<juce::File>& files)
                        {
                            if (self != nullptr)
                                self->importChosen (files, firstSlot); });
}

void IRImporter::importChosen (const juce::Array<juce::File>& files, int firstSlot, Completion completion)
{
    juce::StringArray paths;
    for (const auto& file : files)
        paths.add (file.getFullPathName());
    import (paths, firstSlot, Placement::anyCount, std::move (completion));

    // No files chosen: the remembered folder stays as it was.
    if (files.isEmpty())
        return;
    // The folder is remembered even when import turned the files away.
    const auto folder = files.getFirst().getParentDirectory().getFullPathName();
    if (folder.isNotEmpty())
        preferences.browseDir = folder;
}

void IRImporter::cancel()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (run == nullptr)
        return;
    // Taken out of the member first, so that the importer is free again by the time the completion
    // runs and may be asked for a new load from there.
    auto cancelled = std::move (run);
    cancelled->cancelled = true;
    cancelled->owner = nullptr;
    stopTimer();
    if (progressShown)
        dialogue.hideProgress();
    progressShown = false;
    if (cancelled->completion)
        cancelled->completion ({ 0, 0, 0, true, false });
}

void IRImporter::timerCallback()
{
    if (run == nullptr)
        return stopTimer();
    // Unsigned subtraction, so the elapsed time stays right when the millisecond counter wraps
    // past zero. Once the progress is up the delay no longer matters and each tick updates the
    // count.
    if (! progressShown && juce::Time::getMillisecondCounter() - run->startMs < (juce::uint32) progressDelayMs)
        return;
    progressShown = true;
    dialogue.showProgress (run->filesRead, run->files.size(), [self = juce::WeakReference<IRImporter> (this)]
                           {
                               if (self != nullptr)
                                   self->cancel(); });
}

void IRImporter::finished()
{
    stopTimer();
    if (progressShown)
        dialogue.hideProgress();
    progressShown = false;

    // The run stays the importer's until its report is answered: no second
    // load starts on top of its questions.
    auto& done = *run;
    // Slots count from 0 here and from 1 for the user: a first slot of 2 reads as slot 3.
    const auto note = done.leftOut() > 0 ? leftOutText (done.leftOut(), done.files.size(), done.firstSlot + 1) : juce::String();
    // The callback holds the run, which keeps the records alive while the report is open.
    // Comparing it with the current run drops an answer that comes after a cancel.
    dialogue.report (done.records, note, [self = juce::WeakReference<IRImporter> (this), kept = run]
                     {
                         if (self != nullptr && self->run == kept)
                             self->place (*kept); });
}

void IRImporter::place (Run& done)
{
    juce::Array<IRRecord*> good;
    int failed = 0;
    // A null record, or a bad one without a path, counts neither as good nor as failed.
    for (auto* record : done.records)
        if (record != nullptr && record->ok)
            good.add (record);
        else if (record != nullptr && record->path.isNotEmpty())
            ++failed;

    // With onlyAll, a load one good file short of the full set places nothing, and its outcome
    // says 0 placed.
    const bool lands = ! good.isEmpty() && (done.placement == Placement::anyCount || good.size() == TavrinSession::numMixerSlots);
    if (lands)
        slots.loadSlots (good, done.firstSlot);

    const Outcome outcome { lands ? good.size() : 0, failed, done.leftOut(), false, false };
    // Moved out and called last, with the run already cleared, so that the completion can start
    // the next load. The caller's own reference keeps done valid until then.
    auto completion = std::move (done.completion);
    done.owner = nullptr;
    run = nullptr;
    if (completion)
        completion (outcome);
}
