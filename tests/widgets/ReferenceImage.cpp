/*
 * Decides whether a drawn image equals a stored PNG, and on failure leaves pictures that show why.
 * A call by name either rewrites the reference, when the environment asks for it, or passes on to
 * the comparison by file. That one rules out an empty drawing, an unreadable reference and a
 * different size in this order, and only then compares pixel by pixel.
 */
#include "tests/widgets/ReferenceImage.h"

namespace
{
const juce::Colour mismatchColour (0xFFFF00FF);

// Only the exact value 1 switches to writing; unset or anything else means comparing.
bool updateRequested()
{
    return juce::SystemStats::getEnvironmentVariable ("TAVRIN_UPDATE_REFERENCES", {}) == "1";
}

// Writes to a temporary file first and then swaps it in, so a failed write leaves an existing file
// as it was.
bool writePng (const juce::Image& image, const juce::File& file)
{
    if (! file.getParentDirectory().createDirectory().wasOk())
        return false;
    juce::TemporaryFile temporary (file);
    {
        // The inner block closes the stream before the swap, because an open file cannot be
        // replaced on every platform.
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
            return false;
        // The stream buffers its output, so a full disk may show only once the buffer is flushed;
        // the status is therefore read afterwards.
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}

// The largest of the four channel distances, not their sum: FF404040 against FF404043 gives 3. The
// 8-bit values are widened to int before subtracting, so a negative difference does not wrap.
int channelDifference (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getAlpha() - b.getAlpha()), std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()));
}

// The position in first means something only when mismatches is above 0, and largest covers just
// the pixels beyond the tolerance.
struct Comparison
{
    juce::Image difference;
    int mismatches = 0;
    int largest = 0;
    juce::Point<int> first;
};

// Both images must have the same size, since the loops run over the actual one and read the
// reference at the same coordinates. The caller checks this.
Comparison compare (const juce::Image& actual, const juce::Image& reference, int tolerance)
{
    Comparison result;
    result.difference = juce::Image (juce::Image::RGB, actual.getWidth(), actual.getHeight(), true);
    const juce::Image::BitmapData actualPixels (actual, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData referencePixels (reference, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData differencePixels (result.difference, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < actual.getHeight(); ++y)
    {
        for (int x = 0; x < actual.getWidth(); ++x)
        {
            const auto drawn = actualPixels.getPixelColour (x, y);
            const auto difference = channelDifference (drawn, referencePixels.getPixelColour (x, y));
            if (difference > tolerance)
            {
                // Rows are scanned from the top and each from the left, so the first hit is the
                // topmost mismatch, and the leftmost in its row.
                if (result.mismatches++ == 0)
                    result.first = { x, y };
                result.largest = juce::jmax (result.largest, difference);
            }
            // Matching pixels keep 30 percent of their brightness, enough to recognise the drawing
            // around the marked spots.
            differencePixels.setPixelColour (x, y, difference > tolerance ? mismatchColour : drawn.withMultipliedBrightness (0.3f));
        }
    }
    return result;
}

// Only the reference's base name is used: grey-box.png gives
// reference-failures/grey-box-actual.png under the working folder.
juce::File failureFile (const juce::File& reference, const char* suffix)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile ("reference-failures").getChildFile (reference.getFileNameWithoutExtension() + suffix);
}

juce::String howToUpdate()
{
    return "If the change of look is deliberate, run the test with TAVRIN_UPDATE_REFERENCES=1, look at the new "
           "reference and commit it with the change.";
}
} // namespace

namespace ReferenceImage
{
juce::File fileFor (const juce::String& name)
{
    return juce::File (TAVRIN_REFERENCE_FOLDER).getChildFile (name + ".png");
}

::testing::AssertionResult matches (const juce::Image& actual, const juce::String& name, int tolerance)
{
    const auto referenceFile = fileFor (name);
    // An invalid image takes the comparing path even in update mode, where it fails, so it cannot
    // replace a good reference.
    if (! updateRequested() || ! actual.isValid())
        return matchesFile (actual, referenceFile, tolerance);

    if (! writePng (actual, referenceFile))
        return ::testing::AssertionFailure() << "cannot write " << referenceFile.getFullPathName();
    std::cout << "wrote the reference " << referenceFile.getFullPathName() << "\n";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult matchesFile (const juce::Image& actual, const juce::File& referenceFile, int tolerance)
{
    const auto name = referenceFile.getFileNameWithoutExtension();
    if (! actual.isValid())
        return ::testing::AssertionFailure() << name << ": nothing was drawn";

    const auto actualFile = failureFile (referenceFile, "-actual.png");
    // An invalid image comes back both for a missing file and for one that cannot be decoded, so
    // both end in the failure below.
    const auto reference = juce::ImageFileFormat::loadFrom (referenceFile);
    if (! reference.isValid())
    {
        writePng (actual, actualFile);
        return ::testing::AssertionFailure() << name << ": no reference " << referenceFile.getFullPathName()
                                             << "; what was drawn is in " << actualFile.getFullPathName() << ". " << howToUpdate();
    }

    // Image bounds start at 0,0, so this compares sizes: 8 x 6 against 6 x 8 fails here, although
    // the pixel count is equal.
    if (reference.getBounds() != actual.getBounds())
    {
        writePng (actual, actualFile);
        return ::testing::AssertionFailure() << name << ": drawn " << actual.getWidth() << " x " << actual.getHeight()
                                             << ", the reference is " << reference.getWidth() << " x " << reference.getHeight()
                                             << "; actual: " << actualFile.getFullPathName() << ". " << howToUpdate();
    }

    const auto comparison = compare (actual, reference, tolerance);
    if (comparison.mismatches == 0)
        return ::testing::AssertionSuccess();

    const auto differenceFile = failureFile (referenceFile, "-difference.png");
    writePng (actual, actualFile);
    writePng (comparison.difference, differenceFile);
    return ::testing::AssertionFailure() << name << ": " << comparison.mismatches << " pixels differ from "
                                         << referenceFile.getFullPathName() << " by more than " << tolerance
                                         << " (largest " << comparison.largest << ", first at " << comparison.first.x << ","
                                         << comparison.first.y << "); actual: " << actualFile.getFullPathName()
                                         << ", difference: " << differenceFile.getFullPathName() << ". " << howToUpdate();
}
} // namespace ReferenceImage
