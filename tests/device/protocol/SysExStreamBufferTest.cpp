#include "FrameTestHelpers.h"

#include "device/protocol/SysExStreamBuffer.h"

namespace
{
Bytes concat (std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (auto& p : parts)
        all.insert (all.end(), p.begin(), p.end());
    return all;
}

const Bytes frameA = bytesOf (deviceFrame (3, 0x7A, { 0x01, 0x00, 0x10 }));
const Bytes frameB = bytesOf (deviceFrame (3, 0x7B, { 0x02, 0x00, 0x11, 0x22 }));
const Bytes frameC = bytesOf (deviceFrame (3, 0x7C, { 0x05, 0x00, 0x00, 0x00, 0x00 }));

std::vector<Bytes> cutAll (SysExStreamBuffer& stream)
{
    std::vector<Bytes> frames;
    juce::MemoryBlock out;

    while (stream.nextMessage (out))
    {
        frames.push_back (bytesOf (out));
        out.reset();
    }

    return frames;
}
} // namespace

TEST (SysExStreamBuffer, CutsFramesForEachHeaderPattern)
{
    const auto data = concat ({ frameA, frameB, frameC });

    for (int model : { SysExStreamBuffer::anyHeaderModel, SysExStreamBuffer::anyMakerModel, 3 })
    {
        SysExStreamBuffer stream;
        ASSERT_TRUE (stream.load (data.data(), data.size(), model));
        EXPECT_EQ (stream.getMessageCount(), 3) << model;
        EXPECT_EQ (cutAll (stream), (std::vector<Bytes> { frameA, frameB, frameC })) << model;
        EXPECT_EQ (stream.getReadPosition(), stream.getDataSize());
    }

    SysExStreamBuffer otherModel;
    otherModel.load (data.data(), data.size(), 6);
    EXPECT_EQ (otherModel.getMessageCount(), 0);
    EXPECT_TRUE (cutAll (otherModel).empty());
}

TEST (SysExStreamBuffer, SkipsStrayBytesAndNeverMergesFrames)
{
    const Bytes stray { 0x11, 0x22, 0xF7, 0x33 };
    const auto data = concat ({ stray, frameA, stray, frameB, stray });

    SysExStreamBuffer stream;
    stream.load (data.data(), data.size(), 3);
    EXPECT_EQ (cutAll (stream), (std::vector<Bytes> { frameA, frameB }));
    EXPECT_EQ (stream.getReadPosition(), stream.getDataSize()); // trailing bytes do not hold the stream open
}

TEST (SysExStreamBuffer, NeverHandsOutACutOffFrame)
{
    const Bytes cutOff (frameB.begin(), frameB.end() - 3);

    struct Case
    {
        const char* what;
        Bytes data;
        std::vector<Bytes> expected;
        int headersCounted; // more headers than frames tells a reader the stream was cut
        bool readToTheEnd;
    };

    const Case cases[] = {
        { "bare header at the end", concat ({ frameA, { 0xF0, 0x00, 0x01, 0x74, 0x03 } }), { frameA }, 1, false },
        { "cut-off frame at the end", concat ({ frameA, cutOff }), { frameA }, 2, false },
        { "cut-off frame before a whole one", concat ({ cutOff, frameC }), { frameC }, 2, true },
    };

    for (const auto& c : cases)
    {
        SysExStreamBuffer stream;
        stream.load (c.data.data(), c.data.size(), 3);
        EXPECT_EQ (cutAll (stream), c.expected) << c.what;
        EXPECT_EQ (stream.getMessageCount(), c.headersCounted) << c.what;
        EXPECT_EQ (stream.getReadPosition() == stream.getDataSize(), c.readToTheEnd) << c.what;
    }
}

TEST (SysExStreamBuffer, EmptyAndNullLoads)
{
    SysExStreamBuffer stream;
    const auto data = concat ({ frameA });
    ASSERT_TRUE (stream.load (data.data(), data.size(), 3));

    EXPECT_FALSE (stream.load (nullptr, 10, 3));
    EXPECT_EQ (stream.getDataSize(), static_cast<int> (data.size())); // kept what it held

    ASSERT_TRUE (stream.load (data.data(), 0, 3));
    EXPECT_EQ (stream.getDataSize(), 0);
    EXPECT_EQ (stream.getMessageCount(), 0);
    juce::MemoryBlock out;
    EXPECT_FALSE (stream.nextMessage (out));
    EXPECT_EQ (out.getSize(), 0u);
}

TEST (SysExStreamBuffer, RewindCutsTheSameFramesAgain)
{
    const auto data = concat ({ frameA, frameB });
    SysExStreamBuffer stream;
    stream.load (data.data(), data.size(), 3);
    const auto first = cutAll (stream);
    stream.rewind();
    EXPECT_EQ (cutAll (stream), first);
}
