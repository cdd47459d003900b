// The engine over a pseudo-terminal: the unit is found and opened as a USB
// serial port would be, and a whole Query device and Send IR cross the
// program's termios code.

#include "ir/core/IRSyxImage.h"
#include "tests/support/EngineRig.h"

#include <gtest/gtest.h>

namespace
{
TEST (TransactionEngineOverPty, QueryDeviceThenSendIR)
{
    SKIP_WITHOUT_PSEUDO_TERMINALS();
    EngineRig r (7, EmulatedConnection::Transport::pseudoTerminal, TavrinCommunicator::defaultRequestTimeoutMs);
    ASSERT_TRUE (r.isLinked());
    ASSERT_TRUE (r.identify());

    DeviceInfo device;
    SystemInfo system;
    ASSERT_TRUE (r.comm.getDeviceInfo (device));
    ASSERT_TRUE (r.comm.getSystemInfo (system));
    IRDataBlock block;
    for (int i = 0; i < IRDataBlock::numWords; ++i)
        block.setWord (i, static_cast<juce::uint32> (i * 40503u));
    juce::MemoryBlock image;
    ASSERT_TRUE (encodeIRBlockToSyx (block, LocationKind::scratchPad, 2, device, &system, image));
    ASSERT_EQ (image.getSize(), 10905u);

    ASSERT_TRUE (r.comm.startSendIR (image.getData(), static_cast<int> (image.getSize())));
    ASSERT_TRUE (r.runUntilIdle());

    EXPECT_EQ (r.comm.getTransaction (TransactionId::sendIR).getResult(), TransactionResult::done);
    EXPECT_EQ (r.unit().getUploadedImage(), image);
    EXPECT_EQ (r.recorder.events, (std::vector<int> { 3, 4, 5, 6 }));
    EXPECT_TRUE (r.recorder.alerts.empty());
}
} // namespace
