/*
 * Loads byte streams into a SysExStreamBuffer and checks which frames it cuts, how many headers it
 * counts and where reading stops. Known frames are joined, some with stray or cut-off bytes around
 * them, and drained through cutAll, which leaves the read position where cutting ended so that a
 * test can look at it afterwards. The random tests compare the buffer with PlainCutter, a second
 * implementation of the same rules, and a copying load with an in-place view. A drained buffer
 * needs rewind before the same frames can be cut again.
 */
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

// The frames differ in function byte and in payload length (3, 4 and 5 bytes), so a lost, swapped
// or merged frame cannot compare equal to the expected list.
const Bytes frameA = bytesOf (deviceFrame (3, 0x7A, { 0x01, 0x00, 0x10 }));
const Bytes frameB = bytesOf (deviceFrame (3, 0x7B, { 0x02, 0x00, 0x11, 0x22 }));
const Bytes frameC = bytesOf (deviceFrame (3, 0x7C, { 0x05, 0x00, 0x00, 0x00, 0x00 }));

// Asks for messages until nextMessage refuses, so the result is in stream order. It goes on from
// the current read position, not from the beginning.
std::vector<Bytes> cutAll (SysExStreamBuffer& stream)
{
    std::vector<Bytes> frames;
    juce::MemoryBlock out;

    while (stream.nextMessage (out))
    {
        frames.push_back (bytesOf (out));
        // Emptied after each frame so that an entry holds one frame, whether nextMessage replaces
        // or extends what the block contains.
        out.reset();
    }

    return frames;
}
} // namespace

TEST (SysExStreamBuffer, CutsFramesForEachHeaderPattern)
{
    const auto data = concat ({ frameA, frameB, frameC });

    // The same data must cut alike whether the header pattern is one byte (F0), four bytes (F0 00
    // 01 74) or those four and model byte 3.
    for (int model : { SysExStreamBuffer::anyHeaderModel, SysExStreamBuffer::anyMakerModel, 3 })
    {
        SysExStreamBuffer stream;
        ASSERT_TRUE (stream.load (data.data(), data.size(), model));
        EXPECT_EQ (stream.getMessageCount(), 3) << model;
        EXPECT_EQ (cutAll (stream), (std::vector<Bytes> { frameA, frameB, frameC })) << model;
        EXPECT_EQ (stream.getReadPosition(), stream.getDataSize());
    }

    // The frames carry model byte 3, so a search for model 6 matches no header although the four
    // bytes before the model agree.
    SysExStreamBuffer otherModel;
    otherModel.load (data.data(), data.size(), 6);
    EXPECT_EQ (otherModel.getMessageCount(), 0);
    EXPECT_TRUE (cutAll (otherModel).empty());
}

TEST (SysExStreamBuffer, SkipsStrayBytesAndNeverMergesFrames)
{
    // The lone F7 lies outside a frame here: it must neither complete one nor start one.
    const Bytes stray { 0x11, 0x22, 0xF7, 0x33 };
    const auto data = concat ({ stray, frameA, stray, frameB, stray });

    SysExStreamBuffer stream;
    stream.load (data.data(), data.size(), 3);
    EXPECT_EQ (cutAll (stream), (std::vector<Bytes> { frameA, frameB }));
    EXPECT_EQ (stream.getReadPosition(), stream.getDataSize()); // trailing bytes do not hold the stream open
}

TEST (SysExStreamBuffer, NeverHandsOutACutOffFrame)
{
    // Takes away the closing F7 and the two bytes before it: the header stays whole but the frame
    // has no end.
    const Bytes cutOff (frameB.begin(), frameB.end() - 3);

    struct Case
    {
        const char* what;
        Bytes data;
        std::vector<Bytes> expected;
        int headersCounted; // more headers than frames tells a reader the stream was cut
        bool readToTheEnd;
    };

    // In the first case the second header ends exactly where the data ends and is not counted,
    // hence 1; in the second case more bytes follow it, hence 2. Both leave the read position
    // short of the end. In the third, the F0 of frameC shows that the frame before it was broken
    // off, so that one is dropped and reading runs through to the end.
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

    // A null pointer is refused and leaves the held data alone, whereas a length of zero with a
    // valid pointer, further down, is a successful load that empties the buffer.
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
    // The first pass has used up the frames; without the rewind the second would return an empty
    // list.
    stream.rewind();
    EXPECT_EQ (cutAll (stream), first);
}

namespace
{
// The cutting rules done the plain way, trying the header at every offset:
// the buffer's search must find the same headers, count the same messages
// and cut the same frames.
struct PlainCutter
{
    Bytes data;
    Bytes header;

    bool headerAt (size_t i) const
    {
        // The length test comes first and keeps std::equal from reading past the data.
        return i + header.size() <= data.size() && std::equal (header.begin(), header.end(), data.begin() + (std::ptrdiff_t) i);
    }

    // Returns data.size() when no header is left, which the callers take as the end of the stream.
    size_t nextHeader (size_t from) const
    {
        while (from < data.size() && ! headerAt (from))
            ++from;
        return from;
    }

    // Steps over a whole header after a match and over one byte otherwise. The strict comparison
    // leaves out a header that ends the data: with header F0, the stream F0 F0 F0 counts 2, since
    // at offset 2 the test 2 + 1 < 3 fails.
    int count() const
    {
        int found = 0;
        for (size_t i = 0; i + header.size() < data.size();)
            i += headerAt (i) ? (++found, header.size()) : 1;
        return found;
    }

    // Scans from a header to the next F7 or F0. F7 completes the frame and is kept in it; F0 means
    // the frame was broken off, so it is dropped and the search resumes at that very byte, which
    // may begin a header itself. With header F0, the stream F0 42 F0 F7 gives the single frame F0
    // F7.
    std::vector<Bytes> frames() const
    {
        std::vector<Bytes> cut;
        for (auto start = nextHeader (0); start < data.size();)
        {
            auto end = start + header.size();
            while (end < data.size() && data[end] != 0xF7 && data[end] != 0xF0)
                ++end;
            if (end >= data.size())
                break;
            if (data[end] == 0xF0)
            {
                start = nextHeader (end);
                continue;
            }
            cut.emplace_back (data.begin() + (std::ptrdiff_t) start, data.begin() + (std::ptrdiff_t) end + 1);
            start = nextHeader (end + 1);
        }
        return cut;
    }
};

// Streams made of the pieces that trip a header search: whole and partial
// headers, headers of another model, lone F0 and F7, plain data bytes.
Bytes randomStream (juce::Random& random)
{
    const Bytes pieces[] = {
        { 0xF0, 0x00, 0x01, 0x74, 0x03 },
        { 0xF0, 0x00, 0x01, 0x74, 0x06 },
        { 0xF0, 0x00, 0x01 },
        { 0xF0 },
        { 0xF7 },
        { 0x74 },
        { 0x03 },
        { 0x00 },
        { 0x42 },
    };
    Bytes stream;
    // The piece count runs from 0 to 23, so an empty stream can occur too.
    for (int n = random.nextInt (24); --n >= 0;)
    {
        const auto& piece = pieces[random.nextInt ((int) std::size (pieces))];
        stream.insert (stream.end(), piece.begin(), piece.end());
    }
    return stream;
}
} // namespace

TEST (SysExStreamBuffer, FindsTheHeadersAPlainSearchFinds)
{
    const struct
    {
        int model;
        Bytes header;
    } patterns[] = {
        { SysExStreamBuffer::anyHeaderModel, { 0xF0 } },
        { SysExStreamBuffer::anyMakerModel, { 0xF0, 0x00, 0x01, 0x74 } },
        { 3, { 0xF0, 0x00, 0x01, 0x74, 0x03 } },
    };

    // The fixed seed repeats the same streams on every run, so the trial number in a failure
    // message is enough to find the stream again.
    juce::Random random (30);
    for (int trial = 0; trial < 3000; ++trial)
    {
        const auto data = randomStream (random);
        for (const auto& p : patterns)
        {
            const PlainCutter plain { data, p.header };
            SysExStreamBuffer stream;
            stream.load (data.data(), data.size(), p.model);
            ASSERT_EQ (stream.getMessageCount(), plain.count()) << "trial " << trial << ", model " << p.model;
            ASSERT_EQ (cutAll (stream), plain.frames()) << "trial " << trial << ", model " << p.model;
        }
    }
}

// A view cuts the frames where the bytes lie, the same frames a load cuts
// from its copy; the copy stays the load's own whatever becomes of the bytes
// it was given.
TEST (SysExStreamBuffer, AViewCutsWhatALoadCuts)
{
    juce::Random random (31);
    for (int trial = 0; trial < 500; ++trial)
    {
        auto data = randomStream (random);
        SysExStreamBuffer loaded, viewed;
        ASSERT_EQ (viewed.view (data.data(), data.size(), 3), loaded.load (data.data(), data.size(), 3)) << "trial " << trial;
        ASSERT_EQ (viewed.getMessageCount(), loaded.getMessageCount()) << "trial " << trial;
        // The view reads the caller's bytes in place, so its frames must be cut before the bytes
        // are overwritten. The load is drained only after that, which shows that it reads a copy.
        const auto frames = cutAll (viewed);
        std::fill (data.begin(), data.end(), juce::uint8 (0));
        ASSERT_EQ (cutAll (loaded), frames) << "trial " << trial;
    }

    SysExStreamBuffer stream;
    EXPECT_FALSE (stream.view (nullptr, 10, 3));
}
