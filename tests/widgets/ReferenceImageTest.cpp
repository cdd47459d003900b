/*
 * Tests the image comparison with small generated pictures, and then uses it to guard the look of
 * the skin gallery. The first test writes its own reference to a temporary folder and checks both
 * the verdict and the files left behind. The second compares rendered sheets with the stored
 * references, so a deliberate change of look shows up there.
 */
#include "tests/widgets/ReferenceImage.h"
#include "resources/EmbeddedSkin.h"
#include "tests/widgets/gallery/GallerySheets.h"

#include <gtest/gtest.h>

namespace
{
juce::Image filled (juce::Colour colour, int width = 8, int height = 6)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

void writePng (const juce::Image& image, const juce::File& file)
{
    // A FileOutputStream appends to an existing file, so an old one has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    // The ASSERT macros leave the function with a plain return, so they work only in one returning
    // void.
    ASSERT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out));
}
} // namespace

TEST (ReferenceImage, ComparesWithinTheToleranceAndLeavesTheImagesOfAMismatch)
{
    const juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory().wasOk());
    const auto reference = folder.getFile().getChildFile ("grey-box.png");
    const auto grey = juce::Colour (0xFF404040);
    writePng (filled (grey), reference);

    auto onePixelOff = filled (grey);
    // The blue channel is 0x43 against 0x40, a distance of 3 and thus just above the tolerance of
    // 2.
    onePixelOff.setPixelAt (5, 3, juce::Colour (0xFF404043));

    // These paths repeat the naming scheme of the comparison and must change along with it.
    const auto actualFile = juce::File::getCurrentWorkingDirectory().getChildFile ("reference-failures/grey-box-actual.png");
    const auto differenceFile = juce::File::getCurrentWorkingDirectory().getChildFile ("reference-failures/grey-box-difference.png");
    const struct
    {
        const char* what;
        juce::Image drawn;
        bool matches;
    } cases[] = {
        { "the same pixels", filled (grey), true },
        { "every pixel within the tolerance", filled (juce::Colour (0xFF424240)), true },
        { "one pixel one step beyond it", onePixelOff, false },
        { "another size", filled (grey, 6, 8), false },
    };

    for (auto& c : cases)
    {
        // A passing comparison does not remove files from earlier runs, so leftovers would spoil
        // the existence check below.
        actualFile.deleteFile();
        differenceFile.deleteFile();
        const auto result = ReferenceImage::matchesFile (c.drawn, reference, 2);
        EXPECT_EQ ((bool) result, c.matches) << c.what << ": " << result.message();
        EXPECT_EQ (actualFile.existsAsFile(), ! c.matches) << c.what;
        if (! c.matches)
        {
            EXPECT_TRUE (juce::String (result.message()).contains (actualFile.getFullPathName())) << c.what;
        }
    }

    // The one pixel beyond the tolerance is the one marked in the difference image.
    ASSERT_FALSE (ReferenceImage::matchesFile (onePixelOff, reference, 2));
    const auto difference = juce::ImageFileFormat::loadFrom (differenceFile);
    ASSERT_TRUE (difference.isValid());
    EXPECT_EQ (difference.getPixelAt (5, 3), juce::Colour (0xFFFF00FF));
    // The neighbour matches, so it appears dimmed and not in magenta.
    EXPECT_NE (difference.getPixelAt (4, 3), juce::Colour (0xFFFF00FF));
    // A missing reference is a failure, not a reason to accept the drawing.
    EXPECT_FALSE (ReferenceImage::matchesFile (filled (grey), folder.getFile().getChildFile ("none.png")));
}

// Each sheet of the skin gallery, as scripts/skin-gallery.sh writes it.
TEST (ReferenceImage, SkinGallerySheets)
{
    SkinManager skin;
    ASSERT_TRUE (EmbeddedSkin::load (skin).wasOk());
    const auto sheets = createGallerySheets (skin);
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_GT (sheets.size(), 2u);
    for (auto& sheet : sheets)
        EXPECT_TRUE (ReferenceImage::matches (sheet->render(), "gallery-" + sheet->getName()));
}
