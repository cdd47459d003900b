// The image sender end to end: an IR image goes frame by frame through the
// I/O thread and the serial thread to an emulated unit that acknowledges (or
// fails) each frame.

#include "device/link/MidiProcessing.h"
#include "device/protocol/DeviceModel.h"
#include "device/protocol/SysExBuilders.h"
#include "device/protocol/SysExFunction.h"
#include "tests/support/EmulatedConnection.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace
{
using Fault = VortanEmulator::Fault;
using Transport = EmulatedConnection::Transport;
using State = SysExMultiMsgTimer::State;

constexpr int imageWords = 2048;
constexpr int imageSlot = 5;
// Frames of a whole image: start, the data frames, end.
constexpr int legacyImageFrames = 66;
constexpr int thirdGenerationImageFrames = 10;
// Reply time-out for image frames in the fault tests, to keep them quick.
constexpr int frameTimeoutMs = 500;
// Slack for a loaded machine on top of any time-out.
constexpr int slackMs = 3000;

void append (juce::MemoryBlock& image, const juce::MidiMessage& frame)
{
    image.append (frame.getRawData(), static_cast<size_t> (frame.getRawDataSize()));
}

// A whole IR image as the device takes it, with random sample words.
juce::MemoryBlock buildImage (int model)
{
    const auto modelByte = static_cast<juce::uint8> (model);
    const int wordsPerFrame = isThirdGenerationModel (model) ? 256 : 32;

    juce::Random random (model);
    std::vector<juce::uint32> words (imageWords);
    juce::uint32 checkWord = 0;
    for (auto& word : words)
    {
        word = static_cast<juce::uint32> (random.nextInt());
        checkWord ^= word;
    }

    juce::MemoryBlock image;
    juce::MidiMessage frame;
    EXPECT_TRUE (buildCabIRStart (frame, imageSlot, imageWords, modelByte));
    append (image, frame);
    for (int first = 0; first < imageWords; first += wordsPerFrame)
    {
        EXPECT_TRUE (buildCabIRData (frame, words.data() + first, wordsPerFrame, modelByte));
        append (image, frame);
    }
    EXPECT_TRUE (buildCabIREnd (frame, checkWord, modelByte));
    append (image, frame);
    return image;
}

// Equal images, or where they part: the sizes and the first differing byte.
::testing::AssertionResult sameImage (const juce::MemoryBlock& received, const juce::MemoryBlock& sent)
{
    if (received == sent)
        return ::testing::AssertionSuccess();

    const auto common = std::min (received.getSize(), sent.getSize());
    size_t offset = 0;
    while (offset < common && received[offset] == sent[offset])
        ++offset;

    auto failure = ::testing::AssertionFailure() << "the unit received " << received.getSize() << " bytes of a "
                                                 << sent.getSize() << "-byte image";
    if (offset < common)
        failure << "; first difference at byte " << offset << ": 0x" << juce::String::toHexString ((int) (juce::uint8) received[offset])
                << " instead of 0x" << juce::String::toHexString ((int) (juce::uint8) sent[offset]);
    return failure;
}

class ImageSenderTest : public ::testing::Test
{
protected:
    bool waitWhileRunning (int timeoutMs)
    {
        return pumpMessagesUntil ([this]
                                  { return sender.getState() != State::running; },
                                  timeoutMs);
    }

    void useShortFrameTimeouts()
    {
        for (const int function : { SYSEX_CABIR_START, SYSEX_CABIR_DATA, SYSEX_CABIR_END })
            sender.setFunctionTimeout (function, frameTimeoutMs);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    MidiProcessing io;
    SysExMultiMsgTimer& sender = io.getMultiMsgTimer();
};

//==============================================================================
struct UploadCase
{
    int model;
    Transport transport;
    int frames;
};

void PrintTo (const UploadCase& c, std::ostream* out)
{
    *out << "model " << c.model << (c.transport == Transport::pseudoTerminal ? " over a pseudo-terminal" : " in memory");
}

class ImageUploadTest : public ImageSenderTest, public ::testing::WithParamInterface<UploadCase>
{
};

TEST_P (ImageUploadTest, WholeImageIsAcknowledgedFrameByFrameAndArrivesByteForByte)
{
    const auto& param = GetParam();
    if (param.transport == Transport::pseudoTerminal)
    {
        SKIP_WITHOUT_PSEUDO_TERMINALS();
    }
    EmulatedConnection connection (io, param.model, param.transport);
    ASSERT_TRUE (connection.connect());

    const auto image = buildImage (param.model);
    ASSERT_TRUE (sender.sendStream (image.getData(), image.getSize(), param.model, 1));
    EXPECT_EQ (sender.getMessageCount(), param.frames);

    ASSERT_TRUE (waitWhileRunning (20000));
    EXPECT_EQ (sender.getState(), State::done);
    EXPECT_DOUBLE_EQ (sender.getProgress(), SysExMultiMsgTimer::finalProgress);
    EXPECT_EQ (sender.getSentCount(), param.frames);
    EXPECT_EQ (sender.getErrorCode(), 0);
    EXPECT_TRUE (sameImage (connection.unit().getUploadedImage(), image));
    EXPECT_FALSE (io.hasPendingRequests());
}

INSTANTIATE_TEST_SUITE_P (Models,
                          ImageUploadTest,
                          ::testing::Values (UploadCase { 3, Transport::pseudoTerminal, legacyImageFrames },
                                             UploadCase { 16, Transport::pseudoTerminal, thirdGenerationImageFrames },
                                             UploadCase { 7, Transport::inMemory, legacyImageFrames }));

//==============================================================================
struct FaultCase
{
    const char* name;
    VortanEmulator::FaultPlan plan;
    State expectedState;
    int expectedErrorCode;
    int expectedSentCount;
};

// Keeps the test list readable: the case's name, not its bytes.
void PrintTo (const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

// Data frame n is frame n + 1 of the image (the start frame comes first).
const FaultCase faultCases[] = {
    { "ErrorStatusOnTenthFrame", { Fault::errorStatus, SYSEX_CABIR_DATA, 9, 5 }, State::deviceError, 5, 10 },
    { "Silence", { Fault::silence, SYSEX_CABIR_DATA, 4 }, State::timedOut, 0, 5 },
    { "BadChecksum", { Fault::badChecksum, SYSEX_CABIR_DATA, 4 }, State::timedOut, 0, 5 },
    { "AnotherMakersAnswer", { Fault::foreignMaker, SYSEX_CABIR_DATA, 4 }, State::timedOut, 0, 5 },
    { "AnswerAfterTheTimeout", { Fault::lateReply, SYSEX_CABIR_DATA, 4, 0, 2 * frameTimeoutMs }, State::timedOut, 0, 5 },
    { "PortVanishes", { Fault::vanish, SYSEX_CABIR_DATA, 4 }, State::timedOut, 0, 5 },
    { "ClockByteInsideAnAnswer", { Fault::realTimeByte, SYSEX_CABIR_DATA, 4 }, State::done, 0, legacyImageFrames },
    { "AnswerSplitAcrossReads", { Fault::splitFrame, SYSEX_CABIR_DATA, 4 }, State::done, 0, legacyImageFrames },
    { "OverlongFrameBeforeAnAnswer", { Fault::overlongFrame, SYSEX_CABIR_DATA, 4 }, State::done, 0, legacyImageFrames },
};

class ImageFaultTest : public ImageSenderTest, public ::testing::WithParamInterface<FaultCase>
{
};

// The I/O object and the unit share a clock that the test moves: answers held
// back by a few milliseconds (the pieces of a split answer) fall due at once,
// and a frame's time-out runs out only when the case expects it to, after the
// faulty frame reached the unit. A loaded machine can slow the run down but
// never time a frame out.
TEST_P (ImageFaultTest, EndsInItsStateWithinTheTimeoutAndLeavesNothingOnTheWire)
{
    SKIP_WITHOUT_PSEUDO_TERMINALS();
    const auto& param = GetParam();
    std::atomic<juce::uint32> clockMs { 1000 };
    const auto clock = [&clockMs]
    { return clockMs.load(); };
    io.setClock (clock);
    EmulatedConnection connection (io, 3, Transport::pseudoTerminal);
    connection.unit().setClock (clock);
    connection.unit().addFault (param.plan);
    ASSERT_TRUE (connection.connect());
    useShortFrameTimeouts();

    const auto image = buildImage (3);
    ASSERT_TRUE (sender.sendStream (image.getData(), image.getSize(), 3, 1));

    const bool endsByTimeOut = param.expectedState == State::timedOut;
    bool timeOutRun = false;
    const auto sentFrames = [&]
    { return static_cast<int> (connection.unit().getReceivedFrames().size()); };
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    {
                                        const int heldBackMs = connection.unit().msUntilNextAnswer();
                                        if (heldBackMs > 0 && heldBackMs < frameTimeoutMs / 2)
                                            clockMs += static_cast<juce::uint32> (heldBackMs);
                                        if (endsByTimeOut && ! timeOutRun && sentFrames() == param.expectedSentCount)
                                        {
                                            // A wrong answer to the faulty frame has its chance to do harm first.
                                            pumpMessagesFor (100);
                                            clockMs += static_cast<juce::uint32> (frameTimeoutMs + 1);
                                            timeOutRun = true;
                                        }
                                        return sender.getState() != State::running; },
                                    legacyImageFrames * 50 + slackMs + slackMs));

    EXPECT_EQ (sender.getState(), param.expectedState);
    EXPECT_EQ (sender.getErrorCode(), param.expectedErrorCode);
    EXPECT_EQ (sender.getSentCount(), param.expectedSentCount);
    EXPECT_FALSE (io.hasPendingRequests());

    // Whatever still arrives late must not set anything else going.
    clockMs += static_cast<juce::uint32> (2 * frameTimeoutMs + 100);
    pumpMessagesFor (200);
    EXPECT_EQ (sender.getState(), param.expectedState);
    EXPECT_EQ (sentFrames(), param.expectedSentCount);
    EXPECT_FALSE (io.hasPendingRequests());
}

INSTANTIATE_TEST_SUITE_P (Faults,
                          ImageFaultTest,
                          ::testing::ValuesIn (faultCases),
                          [] (const auto& info)
                          { return std::string (info.param.name); });

//==============================================================================
TEST_F (ImageSenderTest, SilentUnit_TimesOutAfterTheDefaultReplyTimeout)
{
    EmulatedConnection connection (io, 3, Transport::inMemory);
    connection.unit().addFault ({ Fault::silence, SYSEX_CABIR_START, 1 });
    ASSERT_TRUE (connection.connect());

    const auto image = buildImage (3);
    const auto start = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (sender.sendStream (image.getData(), image.getSize(), 3, 1));
    ASSERT_TRUE (waitWhileRunning (SysExMultiMsgTimer::defaultReplyTimeout + slackMs));

    EXPECT_EQ (sender.getState(), State::timedOut);
    EXPECT_GT (juce::Time::getMillisecondCounter() - start, static_cast<juce::uint32> (SysExMultiMsgTimer::defaultReplyTimeout));
}

TEST_F (ImageSenderTest, OutputDown_EndsWithNoOutputAndQueuesNothing)
{
    const auto image = buildImage (3);
    ASSERT_TRUE (sender.sendStream (image.getData(), image.getSize(), 3, 1));
    ASSERT_TRUE (waitWhileRunning (slackMs));
    EXPECT_EQ (sender.getState(), State::noOutput);
    EXPECT_EQ (sender.getSentCount(), 0);
    EXPECT_FALSE (io.hasPendingRequests());
}

// Streams whose framing is odd: what is sent, and how the transfer ends.
struct StreamCase
{
    const char* name;
    juce::MemoryBlock prefix;
    juce::MemoryBlock suffix;
    bool withImage;
    State expectedState;
    int expectedSentCount;
};

TEST_F (ImageSenderTest, OddStreams_EndDoneOrInAStreamErrorButNeverHang)
{
    const juce::uint8 strayBytes[] = { 0x01, 0x02, 0x03, 0x04 };
    const juce::uint8 bareHeader[] = { 0xF0, 0x00, 0x01, 0x74, 0x03 };
    const StreamCase cases[] = {
        { "empty stream", {}, {}, false, State::done, 0 },
        { "stray bytes before the first frame", { strayBytes, sizeof (strayBytes) }, {}, true, State::done, legacyImageFrames },
        { "a bare header after the last frame", {}, { bareHeader, sizeof (bareHeader) }, true, State::streamError, legacyImageFrames },
    };

    EmulatedConnection connection (io, 3, Transport::inMemory);
    ASSERT_TRUE (connection.connect());
    const auto image = buildImage (3);

    for (const auto& streamCase : cases)
    {
        juce::MemoryBlock stream (streamCase.prefix);
        if (streamCase.withImage)
            stream.append (image.getData(), image.getSize());
        stream.append (streamCase.suffix.getData(), streamCase.suffix.getSize());

        // An empty block has no storage; the sender still needs a pointer.
        const juce::uint8 noBytes = 0;
        const void* bytes = stream.isEmpty() ? &noBytes : stream.getData();
        ASSERT_TRUE (sender.sendStream (bytes, stream.getSize(), 3, 1)) << streamCase.name;
        ASSERT_TRUE (waitWhileRunning (slackMs + 5000)) << streamCase.name;
        EXPECT_EQ (sender.getState(), streamCase.expectedState) << streamCase.name;
        EXPECT_EQ (sender.getSentCount(), streamCase.expectedSentCount) << streamCase.name;
    }
}

TEST_F (ImageSenderTest, IntervalAndLoadingAreRefusedWhereTheyWouldDisturbATransfer)
{
    EmulatedConnection connection (io, 3, Transport::inMemory);
    connection.unit().addFault ({ Fault::silence, SYSEX_CABIR_START, 1 });
    ASSERT_TRUE (connection.connect());
    ASSERT_TRUE (sender.setInterval (5));

    const auto image = buildImage (3);
    ASSERT_TRUE (sender.loadStream (image.getData(), image.getSize(), 3));
    ASSERT_TRUE (sender.startSending (1500)); // out of range: keeps 5, still starts
    EXPECT_EQ (sender.getInterval(), 5);
    EXPECT_EQ (sender.getState(), State::running);

    EXPECT_FALSE (sender.setInterval (1500));
    EXPECT_FALSE (sender.setInterval (5));
    EXPECT_TRUE (sender.setInterval (1));

    const juce::uint8 otherStream[] = { 0xF0, 0x00, 0x01, 0x74, 0x03, 0x7C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0F, 0xF7 };
    EXPECT_FALSE (sender.loadStream (otherStream, sizeof (otherStream), 3));
    EXPECT_FALSE (sender.startSending (1));
    EXPECT_EQ (sender.getMessageCount(), legacyImageFrames);

    EXPECT_TRUE (sender.stopSending());
    EXPECT_EQ (sender.getState(), State::stopped);
    EXPECT_FALSE (sender.stopSending());
}

TEST_F (ImageSenderTest, PauseHoldsTheTransferAndResumeFinishesIt)
{
    EmulatedConnection connection (io, 3, Transport::inMemory);
    ASSERT_TRUE (connection.connect());

    const auto image = buildImage (3);
    ASSERT_TRUE (sender.sendStream (image.getData(), image.getSize(), 3, 1));
    ASSERT_TRUE (pumpMessagesUntil ([this]
                                    { return sender.getSentCount() >= 10; },
                                    slackMs));
    ASSERT_TRUE (sender.setPaused (true));
    EXPECT_FALSE (sender.setPaused (true));

    const int sentWhenPaused = sender.getSentCount();
    pumpMessagesFor (100);
    EXPECT_EQ (sender.getState(), State::paused);
    EXPECT_EQ (sender.getSentCount(), sentWhenPaused);
    EXPECT_GT (sender.getProgress(), 0.0);
    EXPECT_LT (sender.getProgress(), SysExMultiMsgTimer::finalProgress);

    ASSERT_TRUE (sender.setPaused (false));
    ASSERT_TRUE (waitWhileRunning (20000));
    EXPECT_EQ (sender.getState(), State::done);
    EXPECT_TRUE (sameImage (connection.unit().getUploadedImage(), image));
}

// The sender's options: a frame sent before the image, status codes that do
// not count as errors, and frames sent without waiting for an answer.
TEST_F (ImageSenderTest, Options_ChangeWhatIsSentAndWhatCountsAsAnError)
{
    struct OptionCase
    {
        const char* name;
        std::function<void (SysExMultiMsgTimer&)> configure;
        std::vector<VortanEmulator::FaultPlan> faults;
        int expectedFirstFunction;
        int expectedSentCount;
    };
    juce::MidiMessage versionQuery;
    buildQueryVersion (versionQuery, 3);

    const OptionCase cases[] = {
        { "start message answered first",
          [&] (SysExMultiMsgTimer& s)
          { s.setStartMessage (versionQuery, true, 0); },
          {},
          SYSEX_QUERY_VERSION,
          legacyImageFrames + 1 },
        { "allowed status code",
          [] (SysExMultiMsgTimer& s)
          { s.setAllowedCodes ({ 5 }); },
          { { Fault::errorStatus, SYSEX_CABIR_DATA, 9, 5 } },
          SYSEX_CABIR_START,
          legacyImageFrames },
        { "no answer awaited",
          [] (SysExMultiMsgTimer& s)
          { s.setNoReply (true); },
          { { Fault::silence, SYSEX_CABIR_DATA, 1 } },
          SYSEX_CABIR_START,
          legacyImageFrames },
    };

    const auto image = buildImage (3);
    for (const auto& option : cases)
    {
        MidiProcessing caseIO;
        EmulatedConnection connection (caseIO, 3, Transport::inMemory);
        for (const auto& plan : option.faults)
            connection.unit().addFault (plan);
        ASSERT_TRUE (connection.connect()) << option.name;

        auto& caseSender = caseIO.getMultiMsgTimer();
        option.configure (caseSender);
        ASSERT_TRUE (caseSender.sendStream (image.getData(), image.getSize(), 3, 1)) << option.name;
        ASSERT_TRUE (pumpMessagesUntil ([&]
                                        { return caseSender.getState() != State::running; },
                                        20000))
            << option.name;
        EXPECT_EQ (caseSender.getState(), State::done) << option.name;
        EXPECT_EQ (caseSender.getSentCount(), option.expectedSentCount) << option.name;
        // Without answers awaited, the sender is done once its last frame is
        // queued, before the serial thread has carried it to the unit.
        pumpMessagesUntil ([&]
                           { return connection.unit().getUploadedImage().getSize() >= image.getSize(); },
                           slackMs);
        EXPECT_TRUE (sameImage (connection.unit().getUploadedImage(), image)) << option.name;
        EXPECT_EQ (connection.unit().getReceivedFrames().front()[5], option.expectedFirstFunction) << option.name;
    }
}

// Restarting while a frame is still on the wire lets go of that frame's
// request without deleting it under the I/O thread (the sanitizers would
// report it), and the new transfer goes through whole.
TEST_F (ImageSenderTest, RestartWhileAFrameIsOnTheWire_FinishesTheNewTransfer)
{
    EmulatedConnection connection (io, 3, Transport::inMemory);
    connection.unit().addFault ({ Fault::silence, SYSEX_CABIR_START, 1 });
    ASSERT_TRUE (connection.connect());
    useShortFrameTimeouts();

    const auto image = buildImage (3);
    ASSERT_TRUE (sender.sendStream (image.getData(), image.getSize(), 3, 1));
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return connection.unit().countReceivedFrames (SYSEX_CABIR_START) == 1; },
                                    slackMs));
    ASSERT_TRUE (sender.stopSending());

    ASSERT_TRUE (sender.sendStream (image.getData(), image.getSize(), 3, 1));
    ASSERT_TRUE (waitWhileRunning (20000));
    EXPECT_EQ (sender.getState(), State::done);
    EXPECT_EQ (sender.getSentCount(), legacyImageFrames);
    EXPECT_FALSE (io.hasPendingRequests());
}
} // namespace
