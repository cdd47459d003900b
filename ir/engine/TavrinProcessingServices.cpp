// The mix engine's services to the user interface and the tools: device images
// of the mix and of one slot, renaming the file behind a slot, and the
// conditioning routines lent to tool threads.

#include "ir/engine/TavrinProcessing.h"

#include "base/IRGeometry.h"
#include "base/ThreadCheck.h"
#include "device/transactions/TavrinCommunicator.h"
#include "ir/core/DeviceBlockExport.h"
#include "ir/core/IRFileServices.h"
#include "ir/core/IRNameHelpers.h"
#include "ir/core/IRSyxImage.h"
#include "ir/core/IrFile.h"
#include "ir/engine/TavrinSession.h"
#include "platform/FileRead.h"

namespace
{
// A device image holds this many samples before the Lumaspan form applies.
constexpr int imageSamples = IRGeometry::keptSamples;
// The normal form sends the first samples of the IR as loaded.
constexpr int normalFormSamples = IRGeometry::blockWords;
// No device image file comes near this size; larger files are not read.
constexpr juce::int64 maxSyxFileBytes = 1 << 20;
const char* const renameFailedMessage = "The IR cannot be renamed.";
} // namespace

bool TavrinProcessing::encodeMixForDevice (LocationKind locationType, int locationNumber, const DeviceInfo* device, const SystemInfo* system, const juce::String& name)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (device == nullptr || system == nullptr)
        return false;

    // The export holds the mix lock throughout, so the cycle cannot change the mix,
    // the converter or the device block underneath it.
    const juce::ScopedLock ml (mixLock);
    if (! mixSlots())
        return false;
    return buildMixImage (locationType, locationNumber, *device, *system, name);
}

bool TavrinProcessing::buildMixImage (LocationKind locationType, int locationNumber, const DeviceInfo& device, const SystemInfo& system, const juce::String& name)
{
    auto& work = slotInputs[TavrinSession::referenceSlot];
    std::copy (mix.begin(), mix.end(), work.begin());

    const auto format = owner != nullptr ? owner->getOutputFormat() : OutputFormat::standard;
    return packAndEncode (work.data(), name, format, locationType, locationNumber, device, system, mixImage);
}

bool TavrinProcessing::packAndEncode (double* samples, const juce::String& name, OutputFormat format, LocationKind locationType, int locationNumber, const DeviceInfo& device, const SystemInfo& system, Image& image)
{
    if (! buildDeviceBlock (samples, padIRName (name, false), format, toolConditioner, converter, deviceBlock))
        return false;

    // Encode into a fresh block so a failure leaves the previous image whole. A
    // model that takes no IR image gets none, whatever the coder would build.
    const auto expectedSize = (size_t) getSyxImageSize (device.modelByte);
    juce::MemoryBlock encoded;
    if (expectedSize == 0 || expectedSize > image.bytes.size()
        || ! encodeIRBlockToSyx (deviceBlock, locationType, locationNumber, device, &system, encoded)
        || encoded.getSize() != expectedSize)
        return false;

    std::fill (image.bytes.begin(), image.bytes.end(), juce::uint8 (0));
    encoded.copyTo (image.bytes.data(), 0, encoded.getSize());
    image.size = (int) encoded.getSize();
    return true;
}

bool TavrinProcessing::encodeSlotForDevice (int slot, const juce::String& name, LocationKind locationType, int locationNumber)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    DeviceInfo device;
    SystemInfo system;
    if (owner != nullptr)
        owner->getDeviceRecords (device, system);

    auto* s = session;
    if (s == nullptr || slot < 0 || slot >= TavrinSession::numSlots)
        return false;

    const auto format = owner->getOutputFormat();
    const auto lumaspan = format == OutputFormat::lumaspan;
    const juce::ScopedLock ml (mixLock);
    auto& scratch = slotInputs[(size_t) slot];
    std::fill (scratch.begin(), scratch.end(), 0.0);
    {
        const juce::ScopedLock sl (s->getLock());
        juce::String path;
        s->getSlotPath ((unsigned) slot, path);
        if (path.isEmpty())
            return false;

        const auto* source = s->getSlotBuffer ((unsigned) slot, SessionSlot::sourceBuffer);
        if (lumaspan)
            copyWithFadeOut (source, scratch.data(), imageSamples);
        else
            std::copy (source, source + normalFormSamples, scratch.begin());
    }

    if (lumaspan)
        ::normaliseEnergy (scratch.data(), imageSamples);
    return packAndEncode (scratch.data(), name, format, locationType, locationNumber, device, system, slotImage);
}

// Renaming -------------------------------------------------------------------------

juce::Result TavrinProcessing::renameSyxFile (const juce::File& file, const juce::String& newName)
{
    juce::MemoryBlock data;
    if (! readRegularFile (file, (size_t) maxSyxFileBytes, data))
        return juce::Result::fail (file.getFullPathName() + " cannot be read.");

    const auto notSyx = juce::Result::fail ("The file is not a device .syx file.");
    if (data.getSize() < 6)
        return notSyx;

    const auto* bytes = static_cast<const juce::uint8*> (data.getData());
    if (bytes[0] != 0xF0 || bytes[1] != 0x00 || bytes[2] != 0x01 || bytes[3] != 0x74)
        return notSyx;

    const auto model = bytes[4];
    if (! renameSyxIR (data, padIRName (newName, false)))
        return notSyx;
    return writeSyxFile (file.getFullPathName(), data, model);
}

juce::Result TavrinProcessing::renameSlotIR (int /*slot*/, const juce::String& newName, const juce::String& path)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return juce::Result::fail (renameFailedMessage);

    const juce::File file (path);
    auto renamed = juce::Result::fail ("Only .syx, .ir and .irx files hold an IR name.");
    // The extension test is case-sensitive, as the device's own files are named.
    if (file.getFileExtension() == ".syx")
        renamed = renameSyxFile (file, newName);
    else if (file.getFileExtension() == ".ir" || file.getFileExtension() == ".irx")
        renamed = rewriteIrFileName (file, newName);

    if (renamed.failed())
        return juce::Result::fail (juce::String (renameFailedMessage) + "\n\n" + renamed.getErrorMessage());
    return renamed;
}

// Conditioning for the tools ----------------------------------------------------

void TavrinProcessing::fadeOut (double* buffer, int count)
{
    const juce::ScopedLock dl (dspLock);
    toolConditioner.fadeOut (buffer, count);
}

bool TavrinProcessing::makeMinimumPhase (double dephase, double* buffer)
{
    const juce::ScopedLock dl (dspLock);
    return toolConditioner.makeMinimumPhase (dephase, buffer);
}

void TavrinProcessing::trimPreDelay (double* buffer)
{
    const juce::ScopedLock dl (dspLock);
    ::trimPreDelay (buffer);
}

void TavrinProcessing::copyWithFadeOut (const double* source, double* destination, int count)
{
    const juce::ScopedLock dl (dspLock);
    toolConditioner.copyWithFadeOut (source, destination, count);
}

void TavrinProcessing::normaliseEnergy (double* buffer, int count)
{
    const juce::ScopedLock dl (dspLock);
    ::normaliseEnergy (buffer, count);
}

void TavrinProcessing::compensateWithReference (double* buffer, const double* referenceRe, const double* referenceIm)
{
    const juce::ScopedLock dl (dspLock);
    toolCompensator.compensateWithReference (buffer, referenceRe, referenceIm);
}

bool TavrinProcessing::loadReferenceSpectrum (const juce::String& path, double* samples, double* referenceRe, double* referenceIm)
{
    return ::loadReferenceSpectrum (path, samples, referenceRe, referenceIm);
}

void TavrinProcessing::sendSyxImage (const juce::uint8* image)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (communicator == nullptr)
        return;

    communicator->startSendIR (image, getSyxImageSize (communicator->getConnectedModel()));
}
