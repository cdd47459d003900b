/*
 * Asks a web address for a version number on a background thread and reports the outcome on the
 * message thread. The thread fetches and parses the answer, stores it under answerLock and
 * triggers an async update, whose handler compares versions and calls the callback.
 */
#include "app/shell/UpdateCheck.h"
#include "app/ground/ProductName.h"
#include "base/OutsideText.h"
#include "platform/WebLibrary.h"

juce::URL UpdateCheck::checkAddress()
{
    return juce::URL (juce::String (siteAddress) + checkPath).withParameter ("version", productVersion);
}

UpdateCheck::UpdateCheck (const juce::URL& addressToAsk, Callback callback)
    : juce::Thread ("UpdateCheck"), address (addressToAsk), onFinished (std::move (callback))
{
}

UpdateCheck::~UpdateCheck()
{
    // The request gives up by itself after its time-out.
    stopThread (timeoutMs + 1000);
    // This must follow stopThread: the thread may trigger an update as its last act, and that
    // update would otherwise reach a destroyed object.
    cancelPendingUpdate();
}

bool UpdateCheck::start()
{
    if (isThreadRunning())
        return false;
    {
        const juce::ScopedLock sl (answerLock);
        answeredVersion = {};
        failureReason = {};
    }
    startThread();
    return true;
}

// Returns the reason for a failure, or an empty string once the bytes are in answer.
juce::String UpdateCheck::ask (juce::MemoryBlock& answer)
{
    // JUCE would use the missing library.
    if (! keepWebLibraryLoaded())
        return "this system has no library for web requests.";

    int status = 0;
    auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                       .withConnectionTimeoutMs (timeoutMs)
                       .withNumRedirectsToFollow (0)
                       .withStatusCode (&status);
    const auto stream = address.createInputStream (options);
    if (stream == nullptr)
        return "the maker's site could not be reached.";
    if (status != httpOk)
        return "the maker's site answered with HTTP status " + juce::String (status) + ".";

    // One byte more than an answer may have tells a long answer apart.
    char buffer[maxAnswerBytes + 1];
    int total = 0;
    // One read may deliver only part of the answer, so reading goes on until the stream ends, the
    // buffer is full or the thread is told to stop.
    while (total < (int) sizeof (buffer) && ! threadShouldExit())
    {
        const auto read = stream->read (buffer + total, (int) sizeof (buffer) - total);
        if (read <= 0)
            break;
        total += read;
    }
    answer.append (buffer, (size_t) total);
    return {};
}

void UpdateCheck::run()
{
    juce::MemoryBlock answer;
    auto reason = ask (answer);
    const auto version = parseVersion (answer);
    // A reason from the request itself is kept; this one covers an answer that arrived but held no
    // valid version.
    if (reason.isEmpty() && version.isEmpty())
        reason = "the maker's site gave no version number.";
    {
        const juce::ScopedLock sl (answerLock);
        answeredVersion = version;
        failureReason = reason;
    }
    triggerAsyncUpdate();
}

void UpdateCheck::handleAsyncUpdate()
{
    // The results are copied out so that the callback runs without the lock held.
    juce::String version, reason;
    {
        const juce::ScopedLock sl (answerLock);
        version = answeredVersion;
        reason = failureReason;
    }
    if (version.isEmpty())
        onFinished (Outcome::failed, reason);
    else
        onFinished (compareVersions (version, productVersion) > 0 ? Outcome::newerAvailable : Outcome::upToDate, version);
}

juce::String UpdateCheck::parseVersion (const juce::MemoryBlock& answer)
{
    if (answer.getSize() == 0 || answer.getSize() > (size_t) maxAnswerBytes)
        return {};

    const auto text = textFromOutsideBytes (answer.getData(), answer.getSize()).trim();
    // At least two parts of one to four digits are required: "3.10" passes, while "3", "3..1" and
    // "3.1b" give an empty string.
    const auto parts = juce::StringArray::fromTokens (text, ".", "");
    if (parts.size() < 2)
        return {};
    for (auto& part : parts)
        if (part.isEmpty() || part.length() > 4 || ! part.containsOnly ("0123456789"))
            return {};
    return text;
}

int UpdateCheck::compareVersions (const juce::String& a, const juce::String& b)
{
    const auto partsA = juce::StringArray::fromTokens (a, ".", "");
    const auto partsB = juce::StringArray::fromTokens (b, ".", "");
    // Parts compare as numbers, so 3.10 is newer than 3.9. An index past the end gives an empty
    // string, which counts as 0, making 3.1 equal to 3.1.0.
    for (int i = 0; i < juce::jmax (partsA.size(), partsB.size()); ++i)
        if (const auto difference = partsA[i].getIntValue() - partsB[i].getIntValue(); difference != 0)
            return difference;
    return 0;
}

juce::String UpdateCheck::messageFor (Outcome outcome, const juce::String& detail)
{
    // The detail is the version for newerAvailable and the reason for failed.
    switch (outcome)
    {
        case Outcome::upToDate:
            return "Tavrin 3 is up to date.";
        case Outcome::newerAvailable:
            return "Tavrin 3 version " + detail + " is available from the maker's web site.";
        case Outcome::failed:
            break;
    }
    return "Tavrin 3 could not check for updates: " + detail;
}
