// The mix engine hands an image to the transaction engine, which sends it to
// an emulated unit: exactly the bytes of the connected model's image go out.

#include "device/protocol/SysExFunction.h"
#include "ir/core/IRSyxImage.h"
#include "ir/engine/TavrinProcessing.h"
#include "tests/support/EngineRig.h"

#include <gtest/gtest.h>

namespace
{
constexpr int answerTimeoutMs = 2000;

TEST (SendSyxImage, SendsTheConnectedModelsImageAndNoByteMore)
{
    EngineRig r (3, EmulatedConnection::Transport::inMemory, answerTimeoutMs);
    ASSERT_TRUE (r.identify());
    TavrinProcessing engine;
    engine.setCommunicator (&r.comm);

    DeviceInfo device;
    r.comm.getDeviceInfo (device);
    IRDataBlock block;
    for (int i = 0; i < IRDataBlock::numWords; ++i)
        block.setWord (i, static_cast<juce::uint32> (i * 2246822519u));
    juce::MemoryBlock image;
    ASSERT_TRUE (encodeIRBlockToSyx (block, LocationKind::scratchPad, 1, device, nullptr, image));
    ASSERT_EQ (image.getSize(), 10904u);

    // The engine's image buffers are as large as the largest image; what
    // follows this model's image must stay behind.
    std::vector<juce::uint8> buffer (TavrinProcessing::imageCapacity, 0xF0);
    image.copyTo (buffer.data(), 0, image.getSize());

    engine.sendSyxImage (buffer.data());
    ASSERT_TRUE (r.runUntilIdle());
    EXPECT_EQ (r.comm.getTransaction (TransactionId::sendIR).getResult(), TransactionResult::done);
    EXPECT_EQ (r.unit().getUploadedImage(), image);
    EXPECT_TRUE (r.recorder.alerts.empty());
}

TEST (SendSyxImage, WithoutAnIdentifiedUnitNothingGoesOutAndTheUserIsTold)
{
    EngineRig r (3, EmulatedConnection::Transport::inMemory, answerTimeoutMs);
    TavrinProcessing engine;
    std::vector<juce::uint8> buffer (TavrinProcessing::imageCapacity, 0);

    engine.sendSyxImage (buffer.data());
    EXPECT_FALSE (r.comm.isBusy()) << "no transaction engine set";

    engine.setCommunicator (&r.comm);
    engine.sendSyxImage (buffer.data());
    ASSERT_TRUE (r.runUntilIdle());
    EXPECT_EQ (r.comm.getTransaction (TransactionId::sendIR).getResult(), TransactionResult::failed);
    ASSERT_EQ (r.recorder.alerts.size(), 1u);
    EXPECT_EQ (r.recorder.alerts[0].title, "Import Cab Ir");
    EXPECT_EQ (r.unit().countReceivedFrames (SYSEX_CABIR_START), 0);
}
} // namespace
