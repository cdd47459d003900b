#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <mutex>

/** Pixels of a skin image that are decoded on first use. The entry's header
    has been checked and gives the size and the format (RGB for an image
    without an alpha channel, else ARGB); the encoded bytes are kept until the
    first time anyone draws, reads, writes or copies the pixels, which decodes
    them once, on that thread, and lets the bytes go. If the data proves
    damaged past its header, the image stays blank (transparent, or black when
    opaque) at the header's size and format, and the entry is named once in
    the log. */
class DeferredSkinImage : public juce::ImagePixelData
{
public:
    DeferredSkinImage (const juce::String& entryName, juce::MemoryBlock encoded, juce::Image::PixelFormat format, int width, int height);

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override;
    juce::ImagePixelData::Ptr clone() override;
    std::unique_ptr<juce::ImageType> createType() const override;
    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override;

    /** Whether the pixels have been decoded yet. */
    bool isDecoded() const;

private:
    juce::ImagePixelData& pixels();

    const juce::String entryName;
    juce::MemoryBlock encoded;
    juce::Image decoded;
    std::once_flag decodeOnce;
    std::atomic<bool> decodedFlag { false };

    JUCE_DECLARE_NON_COPYABLE (DeferredSkinImage)
};
