/*
 * Tests the skin embedded in the program by loading it into a fresh SkinManager and asking for
 * what its layout promises. The checks run from the archive and the layout's parsing, through the
 * images, drawables and typefaces the layout names, to section order, fixed geometry, symbol
 * glyphs and label contrast. Tests share no SkinManager, but a layout parsed ahead is state kept
 * outside it, so the test that asks for one also loads often enough to use it up.
 */
#include "resources/EmbeddedSkin.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/TextContrast.h"

#include <gtest/gtest.h>

namespace
{
// Every attribute value of the layout that names an entry of the archive.
void collectNames (const juce::XmlElement& element, juce::StringArray& names)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        const auto value = element.getAttributeValue (i);
        // The suffix is matched in any case here, but the test that uses the names compares it
        // exactly: "a.PNG" would be collected and then fail as an unknown kind. So would a ".ttf"
        // name, which has no branch there.
        for (auto* extension : { ".png", ".svg", ".stf", ".ttf" })
            if (value.endsWithIgnoreCase (extension))
                names.addIfNotAlreadyThere (value);
    }
    for (auto* child : element.getChildIterator())
        collectNames (*child, names);
}

// The character code is passed as the glyph number, so this suits only faces that number their
// glyphs by character; with another face it would return some other glyph's outline.
juce::Path glyphOutline (juce::Typeface& typeface, juce::juce_wchar character)
{
    juce::Path outline;
    typeface.getOutlineForGlyph ((int) character, outline);
    return outline;
}
} // namespace

TEST (EmbeddedSkin, LoadsWithItsLayoutFirstAndEveryEntryDecoded)
{
    auto archive = EmbeddedSkin::openArchive();
    // Stops on an empty archive, since entry 0 is dereferenced next. The layout is then checked by
    // position: present anywhere but first, it still fails.
    ASSERT_GT (archive->getNumEntries(), 0);
    EXPECT_EQ (archive->getEntry (0)->filename, "_layout.xml");

    SkinManager skin;
    const auto result = EmbeddedSkin::load (skin);
    EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_TRUE (skin.isLoaded());
}

// The program parses the layout while the window system starts: the load
// takes that layout, and a load after it parses its own.
TEST (EmbeddedSkin, ALayoutParsedAheadIsTheLayoutTheNextLoadTakesAndOnlyIt)
{
    // The reference is loaded before anything is parsed ahead, so its layout comes from the
    // ordinary path.
    SkinManager readAtLoad;
    ASSERT_TRUE (EmbeddedSkin::load (readAtLoad).wasOk());

    EmbeddedSkin::parseLayoutAhead();
    // Load 0 uses up the layout parsed ahead and load 1 has to manage without it. Were the layout
    // not parsed again, the second root would be missing or differ from the reference.
    for (int load = 0; load < 2; ++load)
    {
        SkinManager skin;
        const auto result = EmbeddedSkin::load (skin);
        EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
        ASSERT_NE (skin.getSkinRoot(), nullptr);
        // With false, the order of attributes counts as well, so the two trees must match exactly.
        EXPECT_TRUE (skin.getSkinRoot()->isEquivalentTo (readAtLoad.getSkinRoot(), false)) << "load " << load;
        EXPECT_NE (skin.getSection ("MainSkin"), nullptr);
    }
}

TEST (EmbeddedSkin, HoldsEveryImageDrawableAndTypefaceItsLayoutNames)
{
    SkinManager skin;
    ASSERT_TRUE (EmbeddedSkin::load (skin).wasOk());

    juce::StringArray names;
    collectNames (*skin.getSkinRoot(), names);
    // Without a name the loop below would check nothing and still pass.
    ASSERT_FALSE (names.isEmpty());

    for (auto& name : names)
    {
        if (name.endsWith (".png"))
            EXPECT_TRUE (skin.getImage (name).isValid()) << name;
        else if (name.endsWith (".svg"))
            EXPECT_NE (skin.getDrawable (name), nullptr) << name;
        else if (name.endsWith (".stf"))
            EXPECT_NE (skin.findTypeface (name), nullptr) << name;
        else
            ADD_FAILURE() << name << " is not an entry kind the skin ships";
    }

    // The archive carries neither fallback, so a wrong name shows as missing.
    EXPECT_TRUE (skin.getImage ("no_such_image.png").isNull());
    EXPECT_EQ (skin.getTypeface ("_no_such_font.stf"), nullptr);
}

TEST (EmbeddedSkin, HasTheLookAndFeelAndMainWindowSectionsInOrder)
{
    SkinManager skin;
    ASSERT_TRUE (EmbeddedSkin::load (skin).wasOk());

    juce::StringArray sections;
    for (auto* section : skin.getSkinRoot()->getChildIterator())
        sections.add (section->getTagName());
    // One string holds both names and order, so an added, lost, renamed or moved section fails the
    // comparison.
    EXPECT_EQ (sections.joinIntoString (" "),
               "PaletteSkin TitlebarSkin MenuBarSkin PopupMenuSkin AlertWindowSkin ComboBoxSkin ButtonSkin TextEditorSkin "
               "InputMeterSkin MainSkin MixerSkin MixerSlotSkin SelectorSkin SlotSkin SaveExportSkin BrowserSkin CabList CabEasySetupDialog IRSearchPathSkin IRSearchSkin IRRenameSkin Wav2SyxSkin IR2SyxSkin RawSyx2IRSkin IR2RawDataSkin "
               "IRPhaseInvertSkin CopyFileNameToIRNameSkin BatchCompensationSkin IRMetaDataDlg-IRCapture IRMetaDataDlg-Edit IRCaptureModalCabSlotSelectSkin IRCaptureSkin "
               "GenericDialog AboutSkin LumaspanInfoSkin");

    auto* menuBar = skin.getSection ("MenuBarSkin");
    ASSERT_NE (menuBar, nullptr);
    // A missing attribute reads as 0, so these comparisons also fail when the layout lacks one.
    EXPECT_EQ (menuBar->getIntAttribute ("positionX"), 243);
    EXPECT_EQ (menuBar->getIntAttribute ("width"), 375);
    EXPECT_EQ (menuBar->getIntAttribute ("height"), 27);
    EXPECT_EQ (skin.getSection ("TitlebarSkin")->getIntAttribute ("height"), 28);

    auto* viewport = skin.getSection ("MainSkin")->getChildByAttribute ("name", "SelectorMixerViewport");
    ASSERT_NE (viewport, nullptr);
    EXPECT_EQ (viewport->getIntAttribute ("positionY"), 110);
    EXPECT_EQ (viewport->getIntAttribute ("height"), 510);

    EXPECT_EQ (skin.getImage ("main_background.png").getBounds(), juce::Rectangle<int> (0, 0, 1026, 648));
}

TEST (EmbeddedSkin, SymbolFaceCarriesItsOwnGlyphsBesideText)
{
    SkinManager skin;
    ASSERT_TRUE (EmbeddedSkin::load (skin).wasOk());
    auto symbols = skin.findTypeface ("_luSym.stf");
    auto plain = skin.findTypeface ("_s.stf");
    ASSERT_NE (symbols, nullptr);
    ASSERT_NE (plain, nullptr);

    // Ordinary letters must have identical outlines in both faces; only then does a difference at
    // the symbol codes below show a glyph of the symbol face's own.
    EXPECT_EQ (glyphOutline (*symbols, 'A').toString(), glyphOutline (*plain, 'A').toString());

    // The capital H serves as the measure, which keeps the tolerances independent of the face's
    // units: with a height of 0.7, a symbol's bottom may be 0.07 off the baseline and its top 0.14
    // off the capital's.
    const auto capital = glyphOutline (*plain, 'H').getBounds();
    for (juce::juce_wchar symbol : { 0x00C7, 0x00D1, 0x00D6 })
    {
        const auto outline = glyphOutline (*symbols, symbol);
        EXPECT_NE (outline.toString(), glyphOutline (*plain, symbol).toString()) << (int) symbol;
        const auto bounds = outline.getBounds();
        EXPECT_FALSE (bounds.isEmpty()) << (int) symbol;
        // Sits on the baseline and reaches about the height of a capital letter.
        EXPECT_NEAR (bounds.getBottom(), 0.0f, 0.1f * capital.getHeight()) << (int) symbol;
        EXPECT_NEAR (bounds.getY(), capital.getY(), 0.2f * capital.getHeight()) << (int) symbol;
        // An outline alone does not prove a usable advance: with a width near zero, the next
        // character would be drawn over the symbol.
        EXPECT_GT (symbols->getStringWidth (juce::String::charToString (symbol)), 0.5f * capital.getHeight()) << (int) symbol;
    }
}

TEST (EmbeddedSkin, PlotAxisLabelsReadOnTheirWell)
{
    SkinManager skin;
    ASSERT_TRUE (EmbeddedSkin::load (skin).wasOk());

    // The labels are drawn into the plots' images, so their pixels are what the
    // user reads: the scale down the left and the one along the bottom.
    const auto pictures = TextContrast::wordsInSkin (skin);
    // The exact count keeps a picture that was not found from dropping out of the loop unseen.
    ASSERT_EQ (pictures.size(), 2u);
    for (const auto& words : pictures)
    {
        ASSERT_TRUE (words.image.isValid()) << words.name;
        // Each area is measured by itself, so one faint label cannot hide behind readable ones.
        for (auto area : words.areas)
            EXPECT_GE (TextContrast::ofTextIn (words.image, area), 4.5) << words.name << " " << area.toString();
    }
}
