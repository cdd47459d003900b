/*
 * Carries one batch worker from start to end and passes its reports between two threads. The
 * worker's question travels to the message thread and back through a shared PendingAnswer, while
 * its result waits under outcomeLock until takeOutcome() collects it. cancel() only asks for the
 * end, and stop() also waits for it. ended() and stopAndRelease() settle under that same lock who
 * deletes a run that outlasts its owner.
 */
#include "tools/batch/BatchRun.h"

#include <juce_events/juce_events.h>

BatchRun::BatchRun (BatchToolSettings::WorkerMaker makeWorker, BatchJob job, ExistingFilesQuestion askAboutExisting)
    : askAboutExistingFiles (std::move (askAboutExisting)), worker (makeWorker (std::move (job), *this))
{
}

BatchRun::~BatchRun()
{
    worker.reset();
}

void BatchRun::start()
{
    worker->startThread();
}

void BatchRun::cancel()
{
    worker->cancel();
    worker->signalThreadShouldExit();
    // A question raised at the same moment either finds cancelled set and returns, or has already
    // stored its answer for this call to give.
    const std::scoped_lock lock (outcomeLock);
    cancelled = true;
    if (pendingAnswer != nullptr)
        pendingAnswer->give (ExistingFilesChoice::cancel);
}

ExistingFilesChoice BatchRun::existingFilesFound (int count)
{
    auto pending = std::make_shared<PendingAnswer>();
    {
        const std::scoped_lock lock (outcomeLock);
        if (cancelled)
            return ExistingFilesChoice::cancel;
        pendingAnswer = pending;
    }
    // The lambda holds copies, not this, so it stays valid when the run has gone before the
    // message thread reaches it.
    juce::MessageManager::callAsync ([pending, ask = askAboutExistingFiles, count]
                                     {
                                         if (ask == nullptr || pending->answered.wait (0))
                                             return pending->give (ExistingFilesChoice::cancel);
                                         ask (count, [pending] (ExistingFilesChoice choice)
                                              { pending->give (choice); }); });
    pending->answered.wait (-1);
    const std::scoped_lock lock (outcomeLock);
    pendingAnswer.reset();
    return pending->choice;
}

bool BatchRun::stop (int timeoutMs)
{
    cancel();
    return worker->waitForThreadToExit (timeoutMs);
}

bool BatchRun::isRunning() const
{
    return worker->isThreadRunning();
}

void BatchRun::searchEnded (int found)
{
    filesFound = found;
    searchingNow = false;
}

void BatchRun::ended (const BatchOutcome& result)
{
    searchingNow = false;
    bool deleteSelf = false;
    {
        const std::scoped_lock lock (outcomeLock);
        outcome = result;
        hasEnded = true;
        deleteSelf = released;
    }
    // The worker's last step: nothing of this run is touched after it.
    if (deleteSelf)
        juce::MessageManager::callAsync ([this]
                                         { delete this; });
}

BatchOutcome BatchRun::takeOutcome()
{
    const std::scoped_lock lock (outcomeLock);
    return std::exchange (outcome, {});
}

void BatchRun::stopAndRelease (std::unique_ptr<BatchRun> run, int timeoutMs)
{
    if (run == nullptr || run->stop (timeoutMs))
        return;
    // The worker may have ended since the wait timed out. If so, run is deleted on return; if not,
    // ended() sees released and queues the deletion.
    const std::scoped_lock lock (run->outcomeLock);
    if (! run->hasEnded)
    {
        run->released = true;
        run.release();
    }
}
