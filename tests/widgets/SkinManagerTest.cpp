/*
 * Loads skins from layout text, from archives built in memory and from layout files with an
 * archive beside them, then checks the result's message and what can be looked up afterwards.
 * Loading an archive reads images and typefaces only as far as their headers; pixels and glyphs
 * follow at first use, so several tests start capturing the log after the load and then draw or
 * measure. A load can fail for some entries and still register the others. Tests that load a
 * layout file first pass an empty layout to the manager, because that call stores the engine
 * version the file is checked against.
 */
#include "widgets/skin/SkinManager.h"
#include "platform/FileRead.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/LargestAllocation.h"
#include "tests/widgets/LogCapture.h"
#include "tests/widgets/SkinArchiveFixture.h"
#include "tests/widgets/TemporaryFolder.h"
#include "widgets/skin/DeferredSkinImage.h"

#include <gtest/gtest.h>

namespace
{
// The attributes of a root element that passes the checks, for tests in which something else is to
// decide the outcome.
const auto validRoot = R"(skinEngineVersion="3.0" skin="resource.zip" name="Night")";

juce::Result loadLayout (SkinManager& skin, const juce::String& text)
{
    // Starts as success and is handed over by reference, so a load that reports nothing counts as
    // good.
    auto result = juce::Result::ok();
    skin.loadFromMemory (result, text, 3.0);
    return result;
}

juce::Result loadArchive (SkinManager& skin, const juce::MemoryBlock& zip)
{
    // With false the stream reads the caller's block without copying it. Stream and archive both
    // end with this function, so whatever a test draws later has to come from data the skin holds
    // itself.
    juce::MemoryInputStream stream (zip, false);
    juce::ZipFile archive (stream);
    auto result = juce::Result::ok();
    skin.loadResources (result, archive);
    return result;
}

juce::Colour centreColour (const juce::Image& image)
{
    // Integer division picks the pixel: (4, 2) for an 8 by 4 image, (1, 1) for a 2 by 2 one.
    // Reading it makes a deferred image decode, so this is no way to ask whether it was decoded
    // already.
    return image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
}
} // namespace

TEST (SkinManager, LayoutChecksGiveTheProgramsMessages)
{
    // The version is compared as a number: "3" equals 3.0, while 3.01 and 2.5 both fail, so
    // neither newer nor older layouts pass. A missing version reads as 0 and gets the version
    // message; a missing or empty archive name gets the general one.
    const struct
    {
        juce::String text;
        const char* message; // "" for success
    } cases[] = {
        { SkinArchiveFixture::layout (validRoot), "" },
        { SkinArchiveFixture::layout (validRoot, "skin"), "" },
        { SkinArchiveFixture::layout (R"(skinEngineVersion="3" skin="resource.zip")"), "" },
        { SkinArchiveFixture::layout (validRoot, "SKINS"), "Not a valid Skin file" },
        { "this is not XML", "Not a valid Skin file" },
        { "", "Not a valid Skin file" },
        { SkinArchiveFixture::layout (R"(skinEngineVersion="3.01" skin="resource.zip")"), "Wrong Skin Engine Version; 3.01 != 3" },
        { SkinArchiveFixture::layout (R"(skinEngineVersion="2.5" skin="resource.zip")"), "Wrong Skin Engine Version; 2.5 != 3" },
        { SkinArchiveFixture::layout (R"(skin="resource.zip")"), "Wrong Skin Engine Version; 0 != 3" },
        { SkinArchiveFixture::layout (R"(skinEngineVersion="3.0")"), "Not a valid Skin file" },
        { SkinArchiveFixture::layout (R"(skinEngineVersion="3.0" skin="")"), "Not a valid Skin file" },
    };

    for (const auto& c : cases)
    {
        // A new manager for each case, so that a root left by an earlier good layout cannot hide a
        // refusal.
        SkinManager skin;
        const auto result = loadLayout (skin, c.text);
        // The error message of a successful result is empty, which lets one comparison cover
        // success and failure.
        EXPECT_EQ (result.getErrorMessage(), c.message) << c.text;
        EXPECT_EQ (skin.isLoaded(), result.wasOk()) << c.text;
        EXPECT_EQ (skin.getSkinRoot() != nullptr, result.wasOk()) << c.text;
    }
}

TEST (SkinManager, AFailedLayoutReplacesAGoodOne)
{
    SkinManager skin;
    ASSERT_TRUE (loadLayout (skin, SkinArchiveFixture::layout (validRoot)).wasOk());
    EXPECT_NE (skin.getSection ("mainskin"), nullptr);
    EXPECT_EQ (skin.getSection ("MixerSkin"), nullptr);

    // The version 4 is refused, and the root of the first layout must go with it: after a failed
    // load nothing of the former layout may still be found.
    EXPECT_TRUE (loadLayout (skin, SkinArchiveFixture::layout (R"(skinEngineVersion="4" skin="r.zip")")).failed());
    EXPECT_EQ (skin.getSkinRoot(), nullptr);
    EXPECT_FALSE (skin.isLoaded());
}

TEST (SkinManager, RegistersImagesDrawablesAndTypefacesByTheirNames)
{
    SkinArchiveFixture fixture;
    fixture.add ("_layout.xml", SkinArchiveFixture::text (SkinArchiveFixture::layout (validRoot)));
    fixture.add ("logo.png", SkinArchiveFixture::png (juce::Colours::red, 8, 4));
    fixture.add ("Knob Top.png", SkinArchiveFixture::png (juce::Colours::blue, 5, 5));
    fixture.add ("Logo.SVG", SkinArchiveFixture::svgSquare (juce::Colours::green));
    fixture.add ("_s.stf", SkinArchiveFixture::typeface ("Body"));
    fixture.add ("notes.txt", SkinArchiveFixture::text ("Release notes"));

    SkinManager skin;
    EXPECT_TRUE (loadArchive (skin, fixture.build()).wasOk());

    const auto logo = skin.getImage ("logo.png");
    EXPECT_EQ (logo.getWidth(), 8);
    EXPECT_EQ (centreColour (logo), juce::Colours::red);
    // An image can also be asked for by the 64-bit hash of its entry name, which must be taken
    // from the exact name, spaces and case included.
    EXPECT_EQ (centreColour (skin.getImage (juce::String ("Knob Top.png").hashCode64())), juce::Colours::blue);
    EXPECT_TRUE (skin.getImage ("logo.PNG").isNull());

    // The ending is recognised in capitals, but the drawing is registered under the name as
    // written, so the lower-case spelling finds nothing.
    EXPECT_NE (skin.getDrawable ("Logo.SVG"), nullptr);
    EXPECT_EQ (skin.getDrawable ("logo.svg"), nullptr);

    auto body = skin.getTypeface ("_s.stf");
    ASSERT_NE (body, nullptr);
    // The face is named after its entry and not after the family "Body" in its data, which keeps
    // faces of one family apart.
    EXPECT_EQ (body->getName(), "Skin _s.stf");
    EXPECT_GT (body->getStringWidth ("A"), 0.6f);
    EXPECT_EQ (skin.getTypeface ("_S.stf"), nullptr);
    EXPECT_EQ (skin.getTypeface ("notes.txt"), nullptr);
}

// Both faces claim the family "Same", so anything that told them apart by family would draw one
// with the glyphs of the other.
TEST (SkinManager, TypefacesOfOneFamilyKeepTheirOwnGlyphsOnScreen)
{
    SkinArchiveFixture fixture;
    fixture.add ("_narrow.stf", SkinArchiveFixture::typeface ("Same", 0.2f));
    fixture.add ("_wide.stf", SkinArchiveFixture::typeface ("Same", 0.8f));
    SkinManager skin;
    ASSERT_TRUE (loadArchive (skin, fixture.build()).wasOk());

    // The ink of an 'A' drawn in each face, as the framework renders it.
    const auto inkWidth = [&] (const char* entry)
    {
        juce::Image image (juce::Image::ARGB, 100, 60, true);
        {
            // The inner scope ends the graphics context before the pixels are read back.
            juce::Graphics g (image);
            g.setColour (juce::Colours::white);
            g.setFont (juce::Font (skin.getTypeface (entry)).withHeight (50.0f));
            g.drawSingleLineText ("A", 5, 45);
        }
        int inked = 0;
        // Row 30 lies 15 pixels above the baseline at 45, which is 0.3 of the font height and
        // crosses the box that stands for the letter. Counting its inked pixels gives the width:
        // 0.2 * 50 = 10 for the narrow face and 0.8 * 50 = 40 for the wide one.
        for (int x = 0; x < image.getWidth(); ++x)
            inked += image.getPixelAt (x, 30).getAlpha() > 128 ? 1 : 0;
        return inked;
    };

    const auto narrow = inkWidth ("_narrow.stf");
    const auto wide = inkWidth ("_wide.stf");
    EXPECT_NEAR (narrow, 10, 2);
    EXPECT_NEAR (wide, 40, 2);
    // The narrow face is drawn again after the wide one, to show that drawing the second did not
    // replace the glyphs kept for the first.
    EXPECT_EQ (inkWidth ("_narrow.stf"), narrow);
}

TEST (SkinManager, FallbacksStandInForUnknownNamesOnlyWhenTheArchiveHasThem)
{
    SkinArchiveFixture withFallbacks;
    withFallbacks.add (SkinManager::missingImageName, SkinArchiveFixture::png (juce::Colours::magenta, 3, 3));
    withFallbacks.add (SkinManager::missingTypefaceName, SkinArchiveFixture::typeface ("Missing"));
    {
        SkinManager skin;
        ASSERT_TRUE (loadArchive (skin, withFallbacks.build()).wasOk());
        EXPECT_EQ (centreColour (skin.getImage ("nothing.png")), juce::Colours::magenta);
        auto typeface = skin.getTypeface ("_nothing.stf");
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), "Skin _missing_font.stf");
        EXPECT_EQ (skin.findTypeface ("_nothing.stf"), nullptr);
    }

    SkinArchiveFixture withoutFallbacks;
    withoutFallbacks.add ("logo.png", SkinArchiveFixture::png (juce::Colours::red, 2, 2));
    SkinManager skin;
    ASSERT_TRUE (loadArchive (skin, withoutFallbacks.build()).wasOk());
    EXPECT_TRUE (skin.getImage ("nothing.png").isNull());
    EXPECT_EQ (skin.getTypeface ("_nothing.stf"), nullptr);
}

TEST (SkinManager, EntriesThatDoNotDecodeAreNamedWhileTheRestLoads)
{
    juce::MemoryBlock truncatedPng = SkinArchiveFixture::png (juce::Colours::red, 16, 16);
    // Twenty bytes hold the signature (8), the length and type of the first chunk (4 + 4) and the
    // width (4). The cut falls just before the height, so the header itself is incomplete and the
    // load can tell.
    truncatedPng.setSize (20);

    juce::MemoryOutputStream jpeg;
    juce::JPEGImageFormat().writeImageToStream (juce::Image (juce::Image::RGB, 64, 64, true), jpeg);
    juce::MemoryBlock truncatedJpeg (jpeg.getData(), jpeg.getDataSize() / 2);
    juce::MemoryBlock scrambledJpeg (jpeg.getData(), jpeg.getDataSize());
    // The first 20 bytes stay as they are, so the file still begins as a JPEG and the refusal has
    // to come from what follows.
    for (size_t i = 20; i < scrambledJpeg.getSize(); i += 7)
        scrambledJpeg[i] = (char) (scrambledJpeg[i] ^ 0x5A);

    SkinArchiveFixture fixture;
    fixture.add ("good.png", SkinArchiveFixture::png (juce::Colours::red, 2, 2));
    fixture.add ("broken.png", truncatedPng);
    fixture.add ("broken.jpg", truncatedJpeg);
    fixture.add ("scrambled.jpg", scrambledJpeg);
    fixture.add ("plain.stf", SkinArchiveFixture::text ("not compressed"));
    // The rect element is never closed, so this is not well-formed XML.
    fixture.add ("bad.svg", SkinArchiveFixture::text ("<svg width=\"10\"><rect width=\"10\"></svg>"));
    fixture.add ("readme.txt", SkinArchiveFixture::text ("skipped"));

    SkinManager skin;
    const auto result = loadArchive (skin, fixture.build());
    // A failed result does not mean an empty skin: it names the entries that were left out, and
    // the good ones are registered all the same.
    ASSERT_TRUE (result.failed());
    for (auto* name : { "broken.png", "broken.jpg", "scrambled.jpg", "plain.stf", "bad.svg" })
        EXPECT_TRUE (result.getErrorMessage().contains (name)) << result.getErrorMessage();
    // Neither a good entry nor one of a kind that skins do not use may be named as a failure.
    for (auto* name : { "good.png", "readme.txt" })
        EXPECT_FALSE (result.getErrorMessage().contains (name)) << result.getErrorMessage();

    EXPECT_FALSE (skin.getImage ("good.png").isNull());
    EXPECT_EQ (skin.findTypeface ("plain.stf"), nullptr);
    EXPECT_EQ (skin.getDrawable ("bad.svg"), nullptr);
}

// An SVG is text read as the layout is: UTF-8, UTF-16 after its mark, or else
// an eight-bit code. Bytes that are no UTF-8 were once taken for it, and a
// drawing in UTF-16 or an eight-bit code did not load.
TEST (SkinManager, AnSvgReadsAsUtf8Utf16OrAnEightBitCode)
{
    // The last letter, U+00E9, is what tells the encodings apart: C3 A9 in UTF-8, E9 00 in
    // little-endian UTF-16 and the single byte E9 in the eight-bit code.
    const juce::String id = juce::CharPointer_UTF8 ("Caf\xc3\xa9");
    const juce::String svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect id=")" + id + R"(" width="10" height="10"/></svg>)";
    juce::MemoryBlock utf16, eightBit;
    // The byte order mark for little-endian UTF-16, which is why the low byte of each unit comes
    // first below.
    utf16.append ("\xff\xfe", 2);
    for (auto c : svg)
    {
        // One unit per character is enough because the characters used here are all below U+0100.
        // For the same reason the low byte alone serves as the eight-bit code.
        const char unit[] = { (char) (c & 0xff), (char) (c >> 8) };
        utf16.append (unit, 2);
        eightBit.append (unit, 1);
    }

    const std::pair<const char*, juce::MemoryBlock> entries[] = {
        { "utf8.svg", SkinArchiveFixture::text (svg) },
        { "utf16.svg", utf16 },
        { "eight-bit.svg", eightBit },
    };
    SkinArchiveFixture fixture;
    for (const auto& [name, data] : entries)
        fixture.add (name, data);

    SkinManager skin;
    const auto result = loadArchive (skin, fixture.build());
    EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
    for (const auto& entry : entries)
    {
        const auto* drawable = skin.getDrawable (entry.first);
        ASSERT_NE (drawable, nullptr) << entry.first;
        // Finding the child by its id proves that the text was decoded correctly; a drawing read
        // in the wrong encoding could still load, but with another id.
        EXPECT_NE (drawable->findChildWithID (id), nullptr) << entry.first;
    }
}

// A face is read as far as its header at load and its glyphs when a text
// first needs one: damaged records are found then, add nothing to the face
// and are logged, however large a count they claim.
TEST (SkinManager, TypefacesAreReadWhenFirstDrawnAndDamageFoundThenIsLogged)
{
    SkinArchiveFixture fixture;
    fixture.add ("_whole.stf", SkinArchiveFixture::typeface ("Whole"));
    fixture.add ("liar.stf", SkinArchiveFixture::typefaceWithFalseGlyphCount());
    SkinManager skin;
    ASSERT_TRUE (loadArchive (skin, fixture.build()).wasOk()) << "a whole header is all that is read at load";

    // Capturing starts after the load, so the lines seen below come from the use of the faces.
    LogCapture log;
    auto whole = skin.findTypeface ("_whole.stf");
    auto liar = skin.findTypeface ("liar.stf");
    ASSERT_NE (whole, nullptr);
    ASSERT_NE (liar, nullptr);
    // Widths are in units of the font height, so the letter advances by 0.7 of it.
    EXPECT_NEAR (whole->getStringWidth ("A"), 0.7f, 1e-6f);
    EXPECT_TRUE (log.lines.isEmpty());

    // Its text falls to the carried faces, which this test need not have.
    liar->getStringWidth ("A");
    EXPECT_EQ (log.lines, juce::StringArray ("Skin typeface could not be read: Skin liar.stf"));
    // Asks again with another text. A second line in the log would mean that the damaged records
    // were read anew.
    liar->getStringWidth ("AA");
    EXPECT_EQ (log.lines.size(), 1) << "a face is read once";
}

namespace
{
// A face with 'A', 'V' and a clef beyond the basic plane, 'A' and 'V' kerned
// together, written as the skin builder writes faces.
juce::MemoryBlock kernedFaceWithAClef()
{
    juce::CustomTypeface face;
    // After the name come the ascent, bold, italic and the default character. The bold flag is
    // looked for again in the style of the loaded face.
    face.setCharacteristics ("Kerned", 0.8f, true, false, ' ');
    juce::Path box;
    // Heights above the baseline are negative, so the box stands on the baseline and reaches up
    // 0.7.
    box.addRectangle (0.1f, -0.7f, 0.5f, 0.7f);
    // U+1D11E does not fit in 16 bits and is stored as the pair D834 DD1E, so reading it back
    // takes two units for one character.
    for (const juce::juce_wchar c : { (juce::juce_wchar) 'A', (juce::juce_wchar) 'V', (juce::juce_wchar) 0x1d11e })
        face.addGlyph (c, box, 0.7f);
    face.addKerningPair ('A', 'V', -0.25f);
    juce::MemoryOutputStream out;
    face.writeToStream (out);
    return out.getMemoryBlock();
}

// The same records by hand, with the clef's character cut to its second half.
juce::MemoryBlock faceWithALoneLowSurrogate()
{
    juce::MemoryOutputStream out;
    {
        // The inner scope matters: the compressor writes out the rest of its data when it is
        // destroyed, and the block must not be taken before that.
        juce::GZIPCompressorOutputStream zipped (out);
        // The order of the writes is the format: name, bold, italic, ascent and default character,
        // then the glyph count with a character, an advance and an outline for each glyph, and
        // last the number of kerning pairs.
        zipped.writeString ("Broken");
        zipped.writeBool (false);
        zipped.writeBool (false);
        zipped.writeFloat (0.8f);
        zipped.writeShort (' ');
        zipped.writeInt (1);
        // The second half of the clef's pair without the D834 that must come before it, so it
        // stands for no character.
        zipped.writeShort ((short) 0xdd1e);
        zipped.writeFloat (0.7f);
        juce::Path box;
        box.addRectangle (0.1f, -0.7f, 0.5f, 0.7f);
        box.writePathToStream (zipped);
        zipped.writeInt (0);
    }
    return out.getMemoryBlock();
}
} // namespace

TEST (SkinManager, AFaceKeepsItsKerningAndCharactersBeyondTheBasicPlaneAndABrokenPairIsRefused)
{
    SkinArchiveFixture fixture;
    fixture.add ("_kerned.stf", kernedFaceWithAClef());
    fixture.add ("_broken.stf", faceWithALoneLowSurrogate());

    SkinManager skin;
    // The load succeeds with the broken face in it, because the lone half lies among the glyph
    // records, behind the header.
    ASSERT_TRUE (loadArchive (skin, fixture.build()).wasOk());
    LogCapture log;
    auto broken = skin.findTypeface ("_broken.stf");
    ASSERT_NE (broken, nullptr);
    broken->getStringWidth ("A");
    EXPECT_EQ (log.lines, juce::StringArray ("Skin typeface could not be read: Skin _broken.stf"));

    auto face = skin.findTypeface ("_kerned.stf");
    ASSERT_NE (face, nullptr);
    // Two advances of 0.7 less the kerning of 0.25 make 1.15; a face that lost its pair would give
    // 1.4.
    EXPECT_NEAR (face->getStringWidth ("AV"), 2 * 0.7f - 0.25f, 1e-4f);
    EXPECT_TRUE (face->getStyle().containsIgnoreCase ("bold"));
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face->getGlyphPositions (juce::String::charToString ((juce::juce_wchar) 0x1d11e), glyphs, offsets);
    // One glyph and not two shows that the pair was joined into one character.
    ASSERT_EQ (glyphs.size(), 1);
    juce::Path clef;
    // An empty outline would mean that the character was found but its drawing lost.
    EXPECT_TRUE (face->getOutlineForGlyph (glyphs[0], clef) && ! clef.isEmpty());
}

// Widgets take their faces as they are built, however often: the glyphs,
// and the log of a face whose records are damaged, come when a face is
// first drawn.
TEST (SkinManager, FacesWidgetsTakeDrawTheirGlyphsAndLogDamageWhenFirstDrawn)
{
    SkinArchiveFixture fixture;
    fixture.add ("_whole.stf", SkinArchiveFixture::typeface ("Whole"));
    fixture.add ("_kerned.stf", kernedFaceWithAClef());
    fixture.add ("liar.stf", SkinArchiveFixture::typefaceWithFalseGlyphCount());
    SkinManager skin;
    ASSERT_TRUE (loadArchive (skin, fixture.build()).wasOk());

    LogCapture log;
    // Takes each face twice without measuring or drawing it. The log must stay empty even for the
    // damaged one, since taking a face reads no glyphs.
    for (auto* name : { "_whole.stf", "_kerned.stf", "liar.stf" })
        for (int taken = 0; taken < 2; ++taken)
            ASSERT_NE (skin.getTypeface (name), nullptr) << name;
    EXPECT_TRUE (log.lines.isEmpty());

    EXPECT_NEAR (skin.getTypeface ("_whole.stf")->getStringWidth ("A"), 0.7f, 1e-6f);
    EXPECT_NEAR (skin.getTypeface ("_kerned.stf")->getStringWidth ("AV"), 2 * 0.7f - 0.25f, 1e-4f);
    EXPECT_TRUE (log.lines.isEmpty());
    skin.getTypeface ("liar.stf")->getStringWidth ("A");
    EXPECT_EQ (log.lines, juce::StringArray ("Skin typeface could not be read: Skin liar.stf"));
}

TEST (SkinManager, ImagesAreDecodedWhenFirstDrawnAndDamageFoundThenIsLogged)
{
    // The pixel data is damaged, the header before it is whole.
    auto damagedPixels = SkinArchiveFixture::png (juce::Colours::red, 16, 16);
    const auto iend = 12;
    // The closing IEND chunk takes 12 bytes and the checksum of the chunk before it 4, so the byte
    // 18 from the end is the last but one of the pixel data. Changing it leaves the header whole,
    // and the load succeeds.
    damagedPixels[damagedPixels.getSize() - iend - 6] ^= (char) 0x5A;

    SkinArchiveFixture fixture;
    fixture.add ("shown.png", SkinArchiveFixture::png (juce::Colours::red, 40, 20));
    fixture.add ("hidden.jpg", SkinArchiveFixture::jpeg (juce::Colours::white, 8, 8));
    fixture.add ("damaged.png", damagedPixels);
    SkinManager skin;
    ASSERT_TRUE (loadArchive (skin, fixture.build()).wasOk()) << "a whole header is all that is read at load";

    const auto isDecoded = [&] (const char* name)
    {
        // Asks the shared pixel data itself, which does not start a decode. The cast to a
        // reference throws if the image is of another kind, so a skin image that is not deferred
        // fails the test.
        return dynamic_cast<DeferredSkinImage&> (*skin.getImage (name).getPixelData()).isDecoded();
    };
    const auto shown = skin.getImage ("shown.png");
    EXPECT_EQ (shown.getBounds(), juce::Rectangle<int> (0, 0, 40, 20)) << "the size comes from the header";
    for (auto* name : { "shown.png", "hidden.jpg", "damaged.png" })
        EXPECT_FALSE (isDecoded (name)) << name;

    juce::Image target (juce::Image::ARGB, 40, 20, true);
    {
        juce::Graphics g (target);
        g.drawImageAt (shown, 0, 0);
    }
    EXPECT_EQ (centreColour (target), juce::Colours::red);
    // The copy that was drawn shares its pixel data with the skin, so decoding through one shows
    // in the other.
    EXPECT_TRUE (isDecoded ("shown.png"));
    EXPECT_FALSE (isDecoded ("hidden.jpg"));

    LogCapture log;
    const auto damaged = skin.getImage ("damaged.png");
    EXPECT_EQ (damaged.getPixelAt (8, 8), juce::Colours::transparentBlack) << "damaged pixels stay transparent";
    EXPECT_EQ (damaged.getPixelAt (1, 1), juce::Colours::transparentBlack);
    // Two pixels were read from the damaged image but one line is logged: a failed decode is not
    // tried again.
    EXPECT_EQ (log.lines, juce::StringArray ("Skin image could not be decoded: damaged.png")) << "named once";
    EXPECT_EQ (damaged.getWidth(), 16);
}

TEST (SkinManager, ArtDecodedAheadIsReadyForItsFirstPaintAndTheRestWaitsForItsOwn)
{
    SkinArchiveFixture fixture;
    fixture.add ("background.png", SkinArchiveFixture::png (juce::Colours::red, 600, 400));
    fixture.add ("panel.png", SkinArchiveFixture::png (juce::Colours::blue, 300, 200));
    fixture.add ("hidden.png", SkinArchiveFixture::png (juce::Colours::green, 60, 40));
    SkinManager skin;
    ASSERT_TRUE (loadArchive (skin, fixture.build()).wasOk());
    const auto isDecoded = [&] (const char* name)
    {
        return dynamic_cast<DeferredSkinImage&> (*skin.getImage (name).getPixelData()).isDecoded();
    };

    skin.decodeAhead (skin.getImage ("background.png"));
    skin.decodeAhead (skin.getImage ("panel.png"));
    // An empty image is accepted and must not disturb the requests made before it.
    skin.decodeAhead ({});
    // A paint that comes first waits for the decode in progress and draws it whole.
    EXPECT_EQ (centreColour (skin.getImage ("background.png")), juce::Colours::red);
    // Waits up to 5 seconds in steps of 10 ms. It polls isDecoded and not a pixel, because reading
    // a pixel would decode the image itself and hide a decode ahead that never happened.
    for (int waited = 0; waited < 5000 && ! isDecoded ("panel.png"); waited += 10)
        juce::Thread::sleep (10);
    EXPECT_TRUE (isDecoded ("panel.png"));
    EXPECT_EQ (centreColour (skin.getImage ("panel.png")), juce::Colours::blue);
    // Decoding ahead covers only the images asked for; this one was neither requested nor drawn.
    EXPECT_FALSE (isDecoded ("hidden.png"));
}

TEST (SkinManager, AnArchiveWithoutEntriesIsNotASkin)
{
    SkinManager skin;
    // An archive with no entries and bytes that are no archive give the same message, unlike an
    // archive with some bad entries, whose message names them.
    EXPECT_EQ (loadArchive (skin, SkinArchiveFixture().build()).getErrorMessage(), "Not a valid Skin file");
    EXPECT_EQ (loadArchive (skin, SkinArchiveFixture::text ("not a zip")).getErrorMessage(), "Not a valid Skin file");
}

TEST (SkinManager, TrueTypeEntryBecomesATypefaceInMemoryWithoutWritingAFile)
{
    const juce::File face ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE (face.existsAsFile()) << "fonts-dejavu-core is installed by scripts/deps.sh";
    juce::MemoryBlock ttf;
    ASSERT_TRUE (face.loadFileAsData (ttf));

    TemporaryFolder working;
    const auto previous = juce::File::getCurrentWorkingDirectory();
    // The working directory becomes an empty folder, so a file written under a relative name would
    // show up in the count at the end.
    working.folder.setAsCurrentWorkingDirectory();

    SkinArchiveFixture fixture;
    fixture.add ("_sans.ttf", ttf);
    fixture.add ("junk.ttf", SkinArchiveFixture::text ("not a face"));
    SkinManager skin;
    const auto result = loadArchive (skin, fixture.build());
    // Restored before the checks, because a failing ASSERT returns at once and would leave later
    // tests in this folder.
    previous.setAsCurrentWorkingDirectory();

    EXPECT_EQ (result.getErrorMessage(), "Skin entries that could not be read: junk.ttf");
    // A TrueType entry is registered with the ending .stf in place of .ttf, so layouts ask for
    // both kinds of face in the same way.
    auto typeface = skin.findTypeface ("_sans.stf");
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), "Skin _sans.stf");
    EXPECT_GT (typeface->getStringWidth ("Tavrin"), 1.0f);
    EXPECT_EQ (skin.findTypeface ("_sans.ttf"), nullptr);
    EXPECT_EQ (working.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST (SkinManager, ALayoutFileOnDiskLoadsItsArchiveFromBesideItAndWritesNothing)
{
    TemporaryFolder disk;
    const auto layoutFile = disk.folder.getChildFile ("night.xml");
    ASSERT_TRUE (layoutFile.replaceWithText (SkinArchiveFixture::layout (R"(skinEngineVersion="3.0" skin="night.zip")")));
    SkinArchiveFixture fixture;
    fixture.add ("logo.png", SkinArchiveFixture::png (juce::Colours::orange, 2, 2));
    ASSERT_TRUE (disk.folder.getChildFile ("night.zip").replaceWithData (fixture.build().getData(), fixture.build().getSize()));

    SkinManager skin;
    auto result = juce::Result::ok();
    // Empty text is no layout, so this call reports a failure. The result is overwritten or left
    // unread here and in the tests below.
    skin.loadFromMemory (result, "", 3.0); // stores the expected version

    EXPECT_TRUE (skin.loadLayoutFile (layoutFile, readRegularFile).wasOk());
    EXPECT_TRUE (skin.isLoaded());
    EXPECT_EQ (centreColour (skin.getImage ("logo.png")), juce::Colours::orange);
    // The two files are the layout and the archive, so the load unpacked nothing beside them.
    EXPECT_EQ (disk.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);

    ASSERT_TRUE (disk.folder.getChildFile ("night.zip").deleteFile());
    // The layout is still good, but without its archive the whole load fails and the skin loaded
    // before is not kept.
    EXPECT_EQ (skin.loadLayoutFile (layoutFile, readRegularFile).getErrorMessage(), "Not a valid Skin file");
    EXPECT_FALSE (skin.isLoaded());
}

TEST (SkinManager, ALayoutFileLoadsOnlyAnArchiveOfItsOwnFolderAndNoLayoutOverItsCap)
{
    TemporaryFolder disk;
    const auto skins = disk.folder.getChildFile ("skins");
    ASSERT_TRUE (skins.getChildFile ("sub").createDirectory());
    SkinArchiveFixture fixture;
    fixture.add ("escaped.png", SkinArchiveFixture::png (juce::Colours::orange, 2, 2));
    const auto archive = fixture.build();
    // A real archive stands at the places that the refused paths lead to, so a refusal comes from
    // the rule about names and not from a file that is absent.
    for (const auto& place : { skins.getChildFile ("night.zip"), skins.getChildFile ("sub/night.zip"), disk.folder.getChildFile ("night.zip") })
        ASSERT_TRUE (place.replaceWithData (archive.getData(), archive.getSize()));

    const auto beside = R"(skinEngineVersion="3.0" skin="night.zip")";
    // Spaces after the root element are legal XML, so this layout is refused for its size alone:
    // it exceeds the cap by the length of the layout before them.
    const auto overCap = juce::String::repeatedString (" ", (int) SkinArchive::maxLayoutBytes);
    // The archive must be given as a bare file name. Even "./night.zip", which leads to the very
    // file that the first case loads, is refused.
    const struct
    {
        juce::String layout;
        const char* message; // "" for success
    } cases[] = {
        { SkinArchiveFixture::layout (beside), "" },
        { SkinArchiveFixture::layout (beside) + overCap, "Not a valid Skin file" },
        { SkinArchiveFixture::layout (R"(skinEngineVersion="3.0" skin="../night.zip")"), "Not a valid Skin file" },
        { SkinArchiveFixture::layout (R"(skinEngineVersion="3.0" skin="sub/night.zip")"), "Not a valid Skin file" },
        { SkinArchiveFixture::layout (R"(skinEngineVersion="3.0" skin="sub\night.zip")"), "Not a valid Skin file" },
        { SkinArchiveFixture::layout (R"(skinEngineVersion="3.0" skin="./night.zip")"), "Not a valid Skin file" },
        { SkinArchiveFixture::layout (R"(skinEngineVersion="3.0" skin="..")"), "Not a valid Skin file" },
        { SkinArchiveFixture::layout (R"(skinEngineVersion="3.0" skin=".")"), "Not a valid Skin file" },
        { SkinArchiveFixture::layout ("skinEngineVersion=\"3.0\" skin=\"" + disk.folder.getChildFile ("night.zip").getFullPathName() + "\""), "Not a valid Skin file" },
    };

    const auto layoutFile = skins.getChildFile ("night.xml");
    for (const auto& c : cases)
    {
        ASSERT_TRUE (layoutFile.replaceWithText (c.layout));
        SkinManager skin;
        auto result = juce::Result::ok();
        skin.loadFromMemory (result, "", 3.0); // stores the expected version

        result = skin.loadLayoutFile (layoutFile, readRegularFile);
        // Cut short so that a failure of the oversized case does not fill the output with spaces.
        const auto shown = c.layout.substring (0, 120);
        EXPECT_EQ (result.getErrorMessage(), c.message) << shown;
        EXPECT_EQ (skin.isLoaded(), result.wasOk()) << shown;
        // The image shows whether an archive was really opened, which the message alone would not.
        EXPECT_EQ (skin.getImage ("escaped.png").isValid(), result.wasOk()) << shown;
    }
}

TEST (SkinManager, CraftedImagesFromDiskAreRefusedByNameWithoutLargeAllocations)
{
    auto onePngBitOff = SkinArchiveFixture::png (juce::Colours::red, 4, 4);
    // Turns the fifth byte of the PNG signature from 0x0D into 0x0C.
    onePngBitOff[4] = (char) (onePngBitOff[4] ^ 0x01);

    const struct
    {
        const char* name;
        juce::MemoryBlock data;
        bool refused; // named in the result; otherwise not an image at all
    } crafted[] = {
        { "huge.gif", SkinArchiveFixture::gif (65500, 65500), true },
        { "lzw.gif", SkinArchiveFixture::gif (1, 1, 92), true },
        { "huge.jpg", SkinArchiveFixture::jpegDeclaring (65500, 65500), true },
        { "bit.png", onePngBitOff, true },
        { "jpeg.png", SkinArchiveFixture::jpeg (juce::Colours::red, 4, 4), true },
        { "declared.png", SkinArchiveFixture::png (juce::Colours::red, 4, 4), true }, // declared 2.5 GB below
        { "picture.txt", SkinArchiveFixture::png (juce::Colours::red, 4, 4), false },
        { "huge.bin", SkinArchiveFixture::gif (65500, 65500), false },
        { "notes", SkinArchiveFixture::jpegDeclaring (65500, 65500), false },
    };

    SkinArchiveFixture fixture;
    fixture.add ("good.png", SkinArchiveFixture::png (juce::Colours::orange, 2, 2));
    for (const auto& c : crafted)
        fixture.add (c.name, c.data);
    // Good entries stand on both sides of the crafted ones, to show that a refusal does not end
    // the loading of those after it.
    fixture.add ("good.jpg", SkinArchiveFixture::jpeg (juce::Colours::white, 8, 8));
    fixture.add ("good.svg", SkinArchiveFixture::svgSquare (juce::Colours::green));
    fixture.add ("_s.stf", SkinArchiveFixture::typeface ("Body"));

    TemporaryFolder disk;
    const auto layoutFile = disk.folder.getChildFile ("crafted.xml");
    ASSERT_TRUE (layoutFile.replaceWithText (SkinArchiveFixture::layout (R"(skinEngineVersion="3.0" skin="crafted.zip")")));
    auto archive = fixture.build();
    // The size is falsified in the finished archive, while the entry's data stays a small good
    // PNG. The value fits an unsigned 32-bit field but is above 2147483647, the largest signed
    // one.
    SkinArchiveFixture::declareSize (archive, "declared.png", 2500000000u);
    ASSERT_TRUE (disk.folder.getChildFile ("crafted.zip").replaceWithData (archive.getData(), archive.getSize()));

    SkinManager skin;
    auto result = juce::Result::ok();
    skin.loadFromMemory (result, "", 3.0); // stores the expected version

    // Created after the archive is built, just before the load that is to be measured.
    const LargestAllocation largest;
    result = skin.loadLayoutFile (layoutFile, readRegularFile);
    if (LargestAllocation::isAvailable())
    {
        // The limit is 16777216 bytes for a single allocation. An image of 65500 by 65500 at 3
        // bytes a pixel would need 12870750000, so believing a declared size would show here.
        EXPECT_LT (largest.bytes(), (size_t) 16 << 20);
    }

    for (const auto& c : crafted)
    {
        // Entries with an image ending are named as refused; those with another ending or none are
        // passed over without a word, whatever their bytes are.
        EXPECT_EQ (result.getErrorMessage().contains (c.name), c.refused) << c.name << ": " << result.getErrorMessage();
        EXPECT_TRUE (skin.getImage (c.name).isNull()) << c.name;
    }
    // The skin counts as loaded although the result is a failure, so a caller has to look at both.
    EXPECT_TRUE (skin.isLoaded());
    EXPECT_EQ (centreColour (skin.getImage ("good.png")), juce::Colours::orange);
    EXPECT_EQ (skin.getImage ("good.jpg").getWidth(), 8);
    EXPECT_NE (skin.getDrawable ("good.svg"), nullptr);
    EXPECT_NE (skin.findTypeface ("_s.stf"), nullptr);
}
