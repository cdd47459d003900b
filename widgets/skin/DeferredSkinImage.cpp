/*
 * Passes drawing, cloning and bitmap access on to an inner software image, which pixels() makes on
 * the first such call; size and format are known from construction, so asking for them decodes
 * nothing.
 */
#include "widgets/skin/DeferredSkinImage.h"

#include "widgets/skin/SkinImages.h"

DeferredSkinImage::DeferredSkinImage (const juce::String& name, juce::MemoryBlock data, juce::Image::PixelFormat format, int width, int height)
    : juce::ImagePixelData (format, width, height),
      entryName (name),
      encoded (std::move (data))
{
}

juce::ImagePixelData& DeferredSkinImage::pixels()
{
    std::call_once (decodeOnce,
                    [this]
                    {
                        decoded = SkinImages::decode (entryName, encoded);
                        // The base class already reports the constructor's size and format, so a
                        // failed or differing decode, say 32 x 32 for a 32 x 16 entry, gives way
                        // to a cleared 32 x 16 image.
                        if (decoded.getWidth() != width || decoded.getHeight() != height || decoded.getFormat() != pixelFormat)
                        {
                            juce::Logger::writeToLog ("Skin image could not be decoded: " + entryName);
                            decoded = juce::Image (pixelFormat, width, height, true, juce::SoftwareImageType());
                        }
                        encoded.reset();
                        // Atomic because isDecoded() reads it outside the call_once.
                        decodedFlag = true;
                    });
    return *decoded.getPixelData();
}

bool DeferredSkinImage::isDecoded() const
{
    return decodedFlag;
}

std::unique_ptr<juce::LowLevelGraphicsContext> DeferredSkinImage::createLowLevelContext()
{
    pixels();
    sendDataChangeMessage();
    // The renderer wraps this object, so its pixel access comes back through
    // initialiseBitmapData().
    return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
}

juce::ImagePixelData::Ptr DeferredSkinImage::clone()
{
    // The copy is a plain software image with nothing left to decode.
    return pixels().clone();
}

std::unique_ptr<juce::ImageType> DeferredSkinImage::createType() const
{
    return std::make_unique<juce::SoftwareImageType>();
}

void DeferredSkinImage::initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode mode)
{
    pixels().initialiseBitmapData (bitmap, x, y, mode);
    if (mode != juce::Image::BitmapData::readOnly)
        sendDataChangeMessage();
}
