// The update check against an HTTP server of the test's own on the loopback
// interface: the answers a version-check page could give, and one that never
// comes.

#include "app/shell/UpdateCheck.h"
#include "app/ground/ProductName.h"
#include "tests/widgets/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
/** Answers every request with one fixed body, or holds the connection open
    without a word. */
class LoopbackServer : private juce::Thread
{
public:
    // The listener is bound before the thread starts, so address() can give the port as soon as
    // the constructor returns.
    explicit LoopbackServer (juce::String bodyToSend, bool silent = false, juce::String statusToSend = "200 OK")
        : juce::Thread ("LoopbackServer"), body (std::move (bodyToSend)), status (std::move (statusToSend)), staySilent (silent)
    {
        // Port 0 lets the system pick a free port, so the tests need no fixed one; getBoundPort()
        // then tells which it was.
        listener.createListener (0, "127.0.0.1");
        startThread();
    }

    ~LoopbackServer() override
    {
        // The order matters: the exit flag ends the silent wait, closing the listener frees a
        // thread blocked in waitForNextConnection(), and only then is the thread waited for.
        signalThreadShouldExit();
        listener.close();
        stopThread (10000);
    }

    juce::URL address() const
    {
        return juce::URL ("http://127.0.0.1:" + juce::String (listener.getBoundPort()) + "/tavrin-3/versioncheck.php")
            .withParameter ("version", productVersion);
    }

    // Returns a copy under the lock, since the server's thread writes the string. run() stores the
    // request before it replies, so a caller whose check was answered finds that request here.
    juce::String lastRequest() const
    {
        const juce::ScopedLock sl (lock);
        return request;
    }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            // No client comes back once the destructor has closed the listener, which ends the
            // thread.
            std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
            if (client == nullptr)
                return;
            // The request's head, however it arrives in pieces.
            juce::MemoryBlock received;
            // Searches all that has arrived on each pass, so a blank line split over two reads is
            // still found. Two seconds without data end the loop as well.
            while (! received.toString().contains ("\r\n\r\n") && client->waitUntilReady (true, 2000) == 1)
            {
                char buffer[512];
                // With false the read returns what is there; a blocking read would wait for all
                // 512 bytes, which a short request never fills.
                const auto count = client->read (buffer, (int) sizeof (buffer), false);
                if (count <= 0)
                    break;
                received.append (buffer, (size_t) count);
            }
            {
                const juce::ScopedLock sl (lock);
                request = received.toString();
            }
            if (staySilent)
            {
                // The client lives in this scope, so staying here keeps its connection open.
                // Returning at once would close it, and the check would see a closed connection
                // instead of silence.
                while (! threadShouldExit())
                    wait (50);
                return;
            }
            // The length counts UTF-8 bytes, as the write below does, not characters. The
            // connection closes when the client goes out of scope at the end of the pass.
            const auto reply = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " + juce::String (body.getNumBytesAsUTF8())
                               + "\r\nConnection: close\r\n\r\n" + body;
            client->write (reply.toRawUTF8(), (int) reply.getNumBytesAsUTF8());
        }
    }

    juce::StreamingSocket listener;
    // Set before the thread starts and const from then on, so run() reads these without the lock.
    const juce::String body, status;
    const bool staySilent;
    juce::CriticalSection lock;
    juce::String request;
};

// The outcome is failed from the start, so only done tells a check that reported a failure from
// one that never called back.
struct Finished
{
    bool done = false;
    UpdateCheck::Outcome outcome = UpdateCheck::Outcome::failed;
    juce::String detail;
};

const char* const noVersion = "the maker's site gave no version number.";

// Runs one check to its end while pumping messages. It waits five seconds longer than the check's
// own time-out, so that time-out can be reported first. The result is declared before the check
// because the callback writes to it by reference.
Finished runCheck (const juce::URL& address)
{
    Finished finished;
    UpdateCheck check (address, [&] (UpdateCheck::Outcome outcome, const juce::String& detail)
                       { finished = { true, outcome, detail }; });
    EXPECT_TRUE (check.start());
    EXPECT_FALSE (check.start()) << "one check at a time";
    runMessagesUntil ([&]
                      { return finished.done; },
                      UpdateCheck::timeoutMs + 5000);
    return finished;
}
} // namespace

TEST (UpdateCheck, AsksTheVersionPageAndReadsOnlyADottedVersion)
{
    // The program's version is 3.5.0 here. In "3.10" the second part counts as the number 10,
    // above 5, though as text it would sort below. The ten kilobytes are 1700 times six
    // characters, 10200 in all, and give no version although they begin like one.
    const struct
    {
        const char* name;
        juce::String body;
        UpdateCheck::Outcome outcome;
        const char* detail;
    } cases[] = {
        { "same version", "3.5.0\n", UpdateCheck::Outcome::upToDate, "3.5.0" },
        { "newer version", "3.6.0", UpdateCheck::Outcome::newerAvailable, "3.6.0" },
        { "newer by its tenth part", "3.10", UpdateCheck::Outcome::newerAvailable, "3.10" },
        { "older version", "3.4.9", UpdateCheck::Outcome::upToDate, "3.4.9" },
        { "a web page", "<html><body>Not found</body></html>", UpdateCheck::Outcome::failed, noVersion },
        { "ten kilobytes", juce::String::repeatedString ("3.6.0.", 1700), UpdateCheck::Outcome::failed, noVersion },
        { "an empty answer", "", UpdateCheck::Outcome::failed, noVersion },
    };

    for (const auto& c : cases)
    {
        LoopbackServer server (c.body);
        const auto finished = runCheck (server.address());
        ASSERT_TRUE (finished.done) << c.name;
        EXPECT_EQ (finished.outcome, c.outcome) << c.name;
        EXPECT_EQ (finished.detail, c.detail) << c.name;
        // The space after the version ends the address in the request line, so a further parameter
        // would fail this.
        EXPECT_TRUE (server.lastRequest().startsWith ("GET /tavrin-3/versioncheck.php?version=3.5.0 ")) << server.lastRequest();
    }
}

// An answer in bytes that are no UTF-8 is read as an eight-bit code, so an
// overlong form of a digit is no digit, and bytes after a zero are not read.
TEST (UpdateCheck, AnAnswerThatIsNoUtf8GivesNoVersion)
{
    // The lengths are given by hand, because a literal's zero byte would otherwise end it:
    // "3.6.0", a zero and 0xFF make 7. The overlong pair 0xC0 0xB3 would decode to 0x33, the digit
    // 3, in a lenient reader, giving "3.6" instead of nothing.
    const struct
    {
        const char* name;
        juce::MemoryBlock answer;
        const char* version;
    } cases[] = {
        { "a lone 0xFF", { "3.6.0\xff", 6 }, "" },
        { "a character cut short at the end", { "3.6.\xe2\x82", 6 }, "" },
        { "an overlong 3", { "\xc0\xb3.6", 4 }, "" },
        { "garbage after a zero", { "3.6.0\0\xff", 7 }, "3.6.0" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (UpdateCheck::parseVersion (c.answer), c.version) << c.name;
}

TEST (UpdateCheck, ASilentServerEndsTheCheckAsFailedAfterItsTimeOut)
{
    LoopbackServer server ({}, true);
    const auto started = juce::Time::getMillisecondCounter();
    const auto finished = runCheck (server.address());
    ASSERT_TRUE (finished.done);
    EXPECT_EQ (finished.outcome, UpdateCheck::Outcome::failed);
    EXPECT_EQ (finished.detail, "the maker's site could not be reached.");
    // The unsigned difference stays right even if the counter wraps in between. The lower bound
    // shows that the silence ended the check, not an early connection error.
    EXPECT_GE (juce::Time::getMillisecondCounter() - started, (juce::uint32) UpdateCheck::timeoutMs - 500) << "not before its time-out";
}

TEST (UpdateCheck, AFailedCheckSaysWhy)
{
    {
        // The body holds a newer version, so a failed outcome shows that the status decides before
        // the body is read as an answer.
        LoopbackServer server ("3.6.0", false, "404 Not Found");
        const auto finished = runCheck (server.address());
        EXPECT_EQ (finished.outcome, UpdateCheck::Outcome::failed);
        EXPECT_EQ (finished.detail, "the maker's site answered with HTTP status 404.");
    }
    // A port nobody listens on: the server is gone before the check.
    const auto address = LoopbackServer ({}).address();
    const auto finished = runCheck (address);
    // An unfinished check would also hold failed, but its detail would be empty, so the next line
    // catches it.
    EXPECT_EQ (finished.outcome, UpdateCheck::Outcome::failed);
    EXPECT_EQ (finished.detail, "the maker's site could not be reached.");
}

TEST (UpdateCheck, TellsTheUserInTheProgramsWords)
{
    EXPECT_EQ (UpdateCheck::messageFor (UpdateCheck::Outcome::upToDate, "3.5.0"), "Tavrin 3 is up to date.");
    EXPECT_EQ (UpdateCheck::messageFor (UpdateCheck::Outcome::newerAvailable, "3.6.0"),
               "Tavrin 3 version 3.6.0 is available from the maker's web site.");
    EXPECT_EQ (UpdateCheck::messageFor (UpdateCheck::Outcome::failed, noVersion), "Tavrin 3 could not check for updates: the maker's site gave no version number.");
    // Passing true includes the query, and with it the version sent.
    EXPECT_EQ (UpdateCheck::checkAddress().toString (true), "https://www.quarvelaudio.com/tavrin-3/versioncheck.php?version=3.5.0");
}
