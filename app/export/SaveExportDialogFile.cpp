// Saving the mix as a device .syx file and an .ir file of the program's own.

#include "app/boxes/AlertBoxes.h"

#include "app/boxes/FileChoosers.h"
#include "app/boxes/PaddedEditorText.h"
#include "app/export/SaveExportDialog.h"
#include "app/ground/AppPreferences.h"
#include "app/ground/FileNameChars.h"
#include "app/ground/SaveTarget.h"
#include "base/ThreadCheck.h"
#include "device/transactions/UnitRequests.h"
#include "ir/core/FilesTogether.h"
#include "ir/core/IRSyxImage.h"
#include "ir/core/IrFile.h"
#include "ir/engine/MixOutput.h"

#include <cstring>

namespace
{
constexpr const char* saveTitle = "Save Mix to File";

// The .syx the save writes for what the chooser returned. A name that keeps
// nothing but dots once cleaned ("???", ":", "...") takes the name field's,
// so the files stay in the chosen folder and are not hidden.
juce::File syxTarget (const juce::File& chosen, const juce::String& fieldName)
{
    auto stem = removeIllegalFileNameChars (chosen.getFileName());
    for (const auto* extension : { ".syx", ".ir" })
    {
        if (stem.endsWithIgnoreCase (extension))
        {
            stem = stem.dropLastCharacters ((int) std::strlen (extension));
            break;
        }
    }
    if (stem.removeCharacters (".").trim().isEmpty())
        stem = fieldName;
    return chosen.getParentDirectory().getChildFile (stem + ".syx");
}

// Why the files cannot take this name, or nothing when they can. A leading
// dot would hide them from the folder's listing.
juce::String refusedNameText (const juce::String& name)
{
    if (name.isEmpty())
        return SaveExportDialog::emptyNameText;
    if (name.startsWithChar ('.'))
        return SaveExportDialog::dotNameText;
    return {};
}
} // namespace

void SaveExportDialog::saveMixToFile()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    const auto baseName = removeIllegalFileNameChars (mixedIrNameLabel != nullptr ? mixedIrNameLabel->getText() : juce::String()).trim();
    if (const auto refused = refusedNameText (baseName); refused.isNotEmpty())
    {
        showErrorAlert (refused);
        return;
    }

    // The chooser asks before either file the save writes replaces one.
    const auto filesWritten = [baseName] (const juce::File& chosen)
    {
        const auto syx = syxTarget (chosen, baseName);
        return juce::Array<juce::File> { syx, syx.withFileExtension (".ir") };
    };
    juce::Component::SafePointer<SaveExportDialog> self (this);
    FileChoosers::open ({ ChooserRequest::Kind::saveFile, saveTitle, saveFolder.getChildFile (baseName + ".syx"), "*.syx", filesWritten },
                        [self, baseName] (const juce::Array<juce::File>& files)
                        {
                            if (self == nullptr || files.isEmpty())
                                return;
                            const auto syx = syxTarget (files.getFirst(), baseName);
                            self->saveMixToFiles (syx.getParentDirectory(), syx.getFileNameWithoutExtension());
                        });
}

bool SaveExportDialog::saveMixToFiles (const juce::File& folder, const juce::String& baseName)
{
    const auto name = removeIllegalFileNameChars (baseName);
    if (const auto refused = refusedNameText (name); refused.isNotEmpty())
    {
        showErrorAlert (refused);
        return false;
    }

    // The image for the connected unit; without one, for the model most files are made for.
    DeviceInfo device {};
    SystemInfo system {};
    const bool identified = unit.getConnectedModel() != noDeviceModel && unit.getDeviceInfo (device);
    if (identified)
        unit.getSystemInfo (system);
    else
        device.modelByte = (juce::uint8) defaultSaveModel;

    const auto irName = getPaddedEditorText (mixedIrNameLabel.get());
    const auto syxSize = getSyxImageSize (device.modelByte);
    std::vector<double> samples;
    if (! mix.encodeMixForDevice (LocationKind::none, 0, &device, &system, irName)
        || syxSize <= 0 || mix.getMixImageSize() < syxSize
        || (mix.getMix (samples), (int) samples.size() < irFileSampleCount))
    {
        showErrorAlert (saveFailedText);
        return false;
    }

    // The two files are one mix: a failure on either leaves both as they were.
    const std::vector<float> floats (samples.begin(), samples.begin() + irFileSampleCount);
    const auto written = writeFilesTogether ({ { folder.getChildFile (name + ".syx"), juce::MemoryBlock (mix.getMixImage(), (size_t) syxSize) },
                                               { folder.getChildFile (name + ".ir"), makeIrFileImage (irName.trimEnd(), floats.data(), true) } });
    if (written.failed())
    {
        showErrorAlert (juce::String (saveFailedText) + "\n\n" + written.getErrorMessage());
        return false;
    }

    saveFolder = folder;
    preferences.saveDir = folder.getFullPathName();
    bubbleTarget = saveAsFile.get();
    showTransferMessage (mixSavedText);
    return true;
}
