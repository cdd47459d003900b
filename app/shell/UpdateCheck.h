#pragma once

#include <juce_events/juce_events.h>

/** Asks the maker's version-check page which version of the program is
    current. The request runs on its own thread with a 5 s time-out; the
    answer is only data: at most 32 bytes of a dotted version ("3.6.0"),
    anything else counts as a failed check. The outcome reaches the callback
    on the message thread, never after the check is destroyed, with the
    version answered or, for a failed check, why it failed.

    start() and the destructor: message thread. The worker touches only the
    answer fields, under their lock. */
class UpdateCheck : private juce::Thread,
                    private juce::AsyncUpdater
{
public:
    enum class Outcome
    {
        upToDate,
        newerAvailable,
        failed
    };

    static constexpr const char* siteAddress = "https://www.quarvelaudio.com/";
    static constexpr const char* checkPath = "tavrin-3/versioncheck.php";
    static constexpr int timeoutMs = 5000;
    static constexpr int maxAnswerBytes = 32;

    /** The maker's page with the program's version as the query. */
    static juce::URL checkAddress();

    using Callback = std::function<void (Outcome, const juce::String& detail)>;

    UpdateCheck (const juce::URL& address, Callback onFinished);
    ~UpdateCheck() override;

    /** Starts a check unless one is running; false when one is. */
    bool start();

    /** The version in an answer, or empty when the answer is not one. */
    static juce::String parseVersion (const juce::MemoryBlock& answer);
    /** Negative, zero or positive as a is older than, the same as or newer than b. */
    static int compareVersions (const juce::String& a, const juce::String& b);

    /** What the user is told: the detail is the version, or why the check failed. */
    static juce::String messageFor (Outcome outcome, const juce::String& detail);

private:
    static constexpr int httpOk = 200;

    /** Makes the request and reads at most one byte past an answer's limit;
        why it failed, or empty. */
    juce::String ask (juce::MemoryBlock& answer);
    void run() override;
    void handleAsyncUpdate() override;

    const juce::URL address;
    Callback onFinished;
    juce::CriticalSection answerLock;
    juce::String answeredVersion, failureReason;
};
