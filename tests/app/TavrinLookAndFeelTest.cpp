/*
 * Checks what the program's look takes from a skin and how it draws with it, by reading its
 * getters and by sampling pixels of images drawn off screen. Most tests follow one path: build a
 * skin manager, either from the embedded skin or from a few sections of layout, construct the look
 * on it, call reloadSkin, then ask or draw. The skin manager is declared before the look that
 * refers to it, so it outlives the look. Tests that open message boxes or draw with plain fonts
 * also make the look the framework's default, and put that back before the look goes out of scope.
 */
#include "app/look/TavrinLookAndFeel.h"
#include "app/content/MainContentTexts.h"
#include "resources/EmbeddedSkin.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/TextContrast.h"
#include "widgets/skin/CarriedFaces.h"
#include "widgets/skin/SkinValues.h"

#include <gtest/gtest.h>

namespace
{
// A skin manager holding only a layout: its sections, no art.
std::unique_ptr<SkinManager> layoutOnlySkin (const juce::String& sections)
{
    // The given sections are wrapped in a SKIN root of engine version 3.0, the same version that
    // is passed to the loader. A parse failure is reported with the loader's own message, and the
    // manager is returned either way.
    auto skin = std::make_unique<SkinManager>();
    auto result = juce::Result::ok();
    skin->loadFromMemory (result, "<SKIN skinEngineVersion=\"3.0\" skin=\"t.zip\">" + sections + "</SKIN>", 3.0);
    EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
    return skin;
}

// The skin embedded in the program, with its images and typefaces, for tests that need real art,
// fonts or colours.
std::unique_ptr<SkinManager> shippedSkin()
{
    auto skin = std::make_unique<SkinManager>();
    EXPECT_TRUE (EmbeddedSkin::load (*skin).wasOk());
    return skin;
}

// A window that is both a framework document window and the program's title bar interface, as the
// look's connection status calls require. Its title is arbitrary, so nothing in these tests
// depends on the window's name.
class MainWindow : public juce::DocumentWindow,
                   public MainWindowTitleBar
{
public:
    MainWindow() : juce::DocumentWindow ("Any name at all", juce::Colours::black, minimiseButton | closeButton) {}
};

// Runs a drawing call on a fresh image that is cleared to transparent. A pixel with alpha 0
// therefore means that nothing was painted there, which the menu bar and font tests rely on.
juce::Image drawn (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}
} // namespace

TEST (TavrinLookAndFeel, ReadsTheShippedSkin)
{
    // Constructing the look does not read the skin: the title bar has its default height and the
    // status text is empty until reloadSkin is called.
    auto skin = shippedSkin();
    TavrinLookAndFeel look (*skin);
    EXPECT_EQ (look.getTitleBarHeight(), TavrinLookAndFeel::defaultTitleBarHeight);
    EXPECT_TRUE (look.getStatusText().isEmpty());

    // From here on the values come from the skin, so a change to the shipped skin's layout, fonts
    // or colours has to be matched below.
    look.reloadSkin();
    EXPECT_EQ (look.getTitleBarHeight(), 28);
    EXPECT_EQ (look.getMenuBarBounds(), juce::Rectangle<int> (243, 0, 375, 27));
    EXPECT_EQ (look.getStatusText(), "Not Connected");
    // This size is in points, while the popup menu font below is measured by its height; the two
    // numbers are not in the same unit.
    EXPECT_FLOAT_EQ (look.getAlertWindowMessageFont().getHeightInPoints(), 15.0f);
    EXPECT_EQ (look.getPopupMenuFont().getHeight(), 16.0f);
    EXPECT_TRUE (look.getGenericDialogStyle().valid);
    EXPECT_EQ (look.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0xFF735710));
    EXPECT_EQ (look.getTitleText(), "New Session");
}

TEST (TavrinLookAndFeel, SectionsAndAttributesTheSkinLeavesOut)
{
    // A title bar section that gives only a font size yields a height of 0, and with no menu bar
    // section the bounds are an empty rectangle. The last row spells its section names in other
    // cases than the row before, and they are still found.
    const struct
    {
        const char* sections;
        int titleBarHeight;
        juce::Rectangle<int> menuBar;
    } cases[] = {
        { "", 26, {} },
        { "<TitlebarSkin fontSize=\"18\"/>", 0, {} },
        { "<MENUBARSKIN positionX=\"10\" positionY=\"2\" width=\"300\" height=\"20\"/><titlebarskin height=\"30\"/>",
          30,
          { 10, 2, 300, 20 } },
    };
    for (auto& c : cases)
    {
        auto skin = layoutOnlySkin (c.sections);
        TavrinLookAndFeel look (*skin);
        look.reloadSkin();
        EXPECT_EQ (look.getTitleBarHeight(), c.titleBarHeight) << c.sections;
        EXPECT_EQ (look.getMenuBarBounds(), c.menuBar) << c.sections;
    }
}

TEST (TavrinLookAndFeel, MenuBarItemIsHighlightedOnlyUnderTheMouse)
{
    // An item without text shows only its background.
    const auto itemColour = [] (TavrinLookAndFeel& look, bool mouseOver)
    {
        // The bar is only there because the drawing call needs one. It borrows the look for the
        // drawing and gives it back before it is destroyed.
        juce::MenuBarComponent bar;
        bar.setLookAndFeel (&look);
        const auto image = drawn (60, 20, [&] (juce::Graphics& g)
                                  { look.drawMenuBarItem (g, 60, 20, 0, "", mouseOver, false, false, bar); });
        bar.setLookAndFeel (nullptr);
        return image.getPixelAt (30, 10);
    };

    // The skin sets just the popup menu's highlight colour, so the colour found under the mouse
    // shows that menu bar items share it.
    auto skin = layoutOnlySkin ("<PopupMenuSkin itemHighlightedColor=\"FF112233\"/>");
    TavrinLookAndFeel look (*skin);
    look.reloadSkin();
    EXPECT_EQ (itemColour (look, true), juce::Colour (0xFF112233)) << "a hovered item is highlighted";
    // Alpha 0 in the middle of the item proves that nothing at all was painted, rather than
    // something in a similar colour.
    EXPECT_EQ (itemColour (look, false).getAlpha(), 0) << "other items leave the window's background";
}

TEST (TavrinLookAndFeel, TitleBarStatusPerConnectionState)
{
    auto skin = shippedSkin();
    TavrinLookAndFeel look (*skin);
    look.reloadSkin();
    MainWindow window;
    window.setLookAndFeel (&look);

    // Without a window the call is dropped whole: the state asked for is 1, and the one reported
    // stays 0.
    look.setConnectionStatus (nullptr, 1);
    EXPECT_EQ (look.getConnectionStatus(), 0) << "no window, nothing changes";

    // Fetched from the same skin manager the look uses, so that the icons can be compared by
    // identity further down.
    const auto connected = skin->getImage ("status_connected.png");
    const auto disconnected = skin->getImage ("status_disconnected.png");
    ASSERT_TRUE (connected.isValid() && disconnected.isValid());

    // State 7 has no meaning of its own: it gets the text and icon of the disconnected state, yet
    // getConnectionStatus still reports 7. Querying also shows the disconnected icon, so only
    // state 1 shows the connected one.
    const struct
    {
        int state;
        const char* text;
        bool connectedIcon;
    } cases[] = { { 1, "Connected!", true }, { 0, "Not Connected", false }, { 2, "Querying...", false }, { 7, "Not Connected", false } };
    for (auto& c : cases)
    {
        look.setConnectionStatus (&window, c.state);
        EXPECT_EQ (look.getStatusText(), c.text) << c.state;
        EXPECT_EQ (look.getConnectionStatus(), c.state);
        const auto icon = look.getStatusIcon();
        // Compares the shared pixel data and not the pixels, so the look must hand out the skin's
        // own image and not a copy of it.
        EXPECT_EQ (icon.getPixelData(), (c.connectedIcon ? connected : disconnected).getPixelData()) << c.state;
    }
    // The window lets go of the look before either of them is destroyed at the end of the test.
    window.setLookAndFeel (nullptr);
}

TEST (TavrinLookAndFeel, InactiveTitleColoursMoveTowardsWhite)
{
    // Each channel keeps about 0.87 of its distance from 255 and the result is truncated. For
    // 0x0F, which is 15, that is 255 - 240 * 0.86956525 = 46.30, so 46 or 0x2E. For 0x25, which is
    // 37, it is 255 - 218 * 0.86956525 = 65.43, so 65 or 0x41.
    const struct
    {
        juce::uint32 active, inactive;
    } cases[] = {
        { 0xFF000000, 0xFF212121 }, // 255 - 255 * 0.86956525 = 33.26, truncated
        { 0xFF0F0F0F, 0xFF2E2E2E },
        { 0x80FFFFFF, 0x80FFFFFF }, // white stays white, alpha is kept
        { 0xFF252525, 0xFF414141 },
    };
    for (auto& c : cases)
        EXPECT_EQ (TavrinLookAndFeel::inactiveTitleColour (juce::Colour (c.active)).getARGB(), c.inactive)
            << std::hex << c.active;
}

TEST (TavrinLookAndFeel, ButtonOutlineThicknessByState)
{
    // A false first argument wins over the other two and gives the thinnest outline. When it is
    // true, either of the others is enough for 1.2, and with neither the outline is 0.7.
    EXPECT_FLOAT_EQ (TavrinLookAndFeel::buttonOutlineThickness (false, true, true), 0.4f);
    EXPECT_FLOAT_EQ (TavrinLookAndFeel::buttonOutlineThickness (true, true, false), 1.2f);
    EXPECT_FLOAT_EQ (TavrinLookAndFeel::buttonOutlineThickness (true, false, true), 1.2f);
    EXPECT_FLOAT_EQ (TavrinLookAndFeel::buttonOutlineThickness (true, false, false), 0.7f);
}

TEST (TavrinLookAndFeel, ButtonsKeepVisibleDefaultsWhenTheSkinLeavesThemOut)
{
    // The button section may be absent or may lack usable fill and border colours, and each case
    // must end in the same built-in colours instead of an invisible button.
    for (auto* sections : { "", "<ButtonSkin buttonColourId=\"FF000000\"/>", "<ButtonSkin borderNormalColor=\"\" fillNormalColor1=\"\"/>" })
    {
        auto skin = layoutOnlySkin (sections);
        TavrinLookAndFeel look (*skin);
        look.reloadSkin();
        juce::TextButton button;
        button.setSize (60, 24);
        // The colour passed in is transparent, so the fill that is found cannot have come from the
        // caller.
        const auto image = drawn (60, 24, [&] (juce::Graphics& g)
                                  { look.drawButtonBackground (g, button, {}, false, false); });
        EXPECT_EQ (image.getPixelAt (30, 12), juce::Colour (0xFF34373C)) << sections;
        // The topmost row holds the outline, whose red channel may be off by 2 from 0x4A, while
        // the fill in the middle must match exactly.
        EXPECT_NEAR (image.getPixelAt (30, 0).getRed(), 0x4A, 2) << sections;
    }

    // Square corners and a border 4 thick make the sample points clear cut: row 2 lies within the
    // top border and row 12, the middle of 24, lies in the fill.
    auto skin = layoutOnlySkin ("<ButtonSkin buttonCornerSize=\"0\" borderThickness=\"4\" borderNormalColor=\"FFFF0000\" "
                                "fillNormalColor1=\"FF0000FF\"/>");
    TavrinLookAndFeel look (*skin);
    look.reloadSkin();
    juce::TextButton button;
    button.setSize (60, 24);
    const auto image = drawn (60, 24, [&] (juce::Graphics& g)
                              { look.drawButtonBackground (g, button, {}, false, false); });
    EXPECT_EQ (image.getPixelAt (30, 12), juce::Colour (0xFF0000FF));
    EXPECT_EQ (image.getPixelAt (30, 2), juce::Colour (0xFFFF0000));
}

TEST (TavrinLookAndFeel, LevelMeterLightsItsBlocksByLevel)
{
    // Three distinct colours tell the kinds of block apart: the first is an unlit block, the
    // second a lit one, and the clipping colour is for the last block when it is lit.
    auto skin = layoutOnlySkin ("<InputMeterSkin nonClippingColour1=\"FF202020\" nonClippingColour2=\"FF00FF00\" "
                                "clippingColour=\"FFFF0000\"/>");
    TavrinLookAndFeel look (*skin);
    look.reloadSkin();

    // Seven blocks of 20 take 140, which leaves a margin of 3 on each side of the 146.
    constexpr int width = 146, height = 20; // seven blocks of 20 pixels
    // The middle of block i, counted from the left margin: 13 for the first block and 133 for the
    // last, well away from the edges between blocks.
    const auto blockCentre = [] (int i)
    { return 3 + i * 20 + 10; };
    // A level of 0.43 over seven blocks is 3.01, so three are lit. Level 1 lights all seven, and
    // only then does the last one show the clipping colour.
    const struct
    {
        float level;
        juce::uint32 blocks[7];
    } cases[] = {
        { 0.0f, { 0xFF202020, 0xFF202020, 0xFF202020, 0xFF202020, 0xFF202020, 0xFF202020, 0xFF202020 } },
        { 0.43f, { 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF202020, 0xFF202020, 0xFF202020, 0xFF202020 } },
        { 1.0f, { 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFFFF0000 } },
    };
    for (auto& c : cases)
    {
        const auto image = drawn (width, height, [&] (juce::Graphics& g)
                                  { look.drawLevelMeter (g, width, height, c.level); });
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ (image.getPixelAt (blockCentre (i), height / 2).getARGB(), c.blocks[i]) << c.level << " block " << i;
    }
}

TEST (TavrinLookAndFeel, MessageBoxesAreOurOwnWindowsThatATestCanPress)
{
    auto skin = shippedSkin();
    TavrinLookAndFeel look (*skin);
    look.reloadSkin();
    // The framework asks the default look to create message boxes, so the look has to be the
    // default before the box is requested.
    juce::LookAndFeel::setDefaultLookAndFeel (&look);

    // Stays at -1 until the box is dismissed, which is what the last wait of the test watches for.
    int result = -1;
    // The callback writes to a local variable through a reference, so the test has to wait for the
    // answer before it returns.
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Tavrin 3", "Unable to load application resources.", {}, nullptr, juce::ModalCallbackFunction::create ([&] (int r)
                                                                                                                                                                                          { result = r; }));
    juce::AlertWindow* alert = nullptr;
    // The box is opened asynchronously, so messages must run until it is both the current modal
    // component and showing on screen.
    ASSERT_TRUE (runMessagesUntil ([&]
                                   {
                                       alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
                                       return alert != nullptr && alert->isShowing(); },
                                   3000));
    EXPECT_EQ (&alert->getLookAndFeel(), &look);
    EXPECT_EQ (alert->getName(), "Tavrin 3");

    juce::Button* ok = nullptr;
    // Looks for the button by its caption. No button text was given to the request, so this also
    // checks that the look's box falls back to OK.
    for (auto* child : alert->getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == "OK")
            ok = button;
    ASSERT_NE (ok, nullptr);
    // The click is delivered as a message, not at once, hence the wait that follows.
    ok->triggerClick();
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return result != -1; },
                                   3000));
    // The default is put back before the local look is destroyed, so nothing later can be drawn
    // through it.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

// Every text on a button and in an alert box reads at 4.5 : 1 or better, and
// the alert's icon keeps clear of the box's edge.
TEST (TavrinLookAndFeel, AlertBoxesAndTheirButtonsAreReadable)
{
    auto skin = shippedSkin();
    TavrinLookAndFeel look (*skin);
    look.reloadSkin();
    juce::LookAndFeel::setDefaultLookAndFeel (&look);

    // Covers three icons and messages of different lengths; the help text for live mode is the
    // program's own, so its real wording is what must stay readable.
    const struct
    {
        juce::MessageBoxIconType icon;
        const char* title;
        juce::String message;
    } boxes[] = {
        { juce::MessageBoxIconType::WarningIcon, "Tavrin 3", "Unable to load application resources." },
        { juce::MessageBoxIconType::InfoIcon, "", MainContentTexts::liveModeHelp },
        { juce::MessageBoxIconType::QuestionIcon, "Tavrin 3", "Save changes?" },
    };
    for (auto& box : boxes)
    {
        juce::AlertWindow::showMessageBoxAsync (box.icon, box.title, box.message, "OK");
        juce::AlertWindow* alert = nullptr;
        ASSERT_TRUE (runMessagesUntil ([&]
                                       {
                                           alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
                                           return alert != nullptr && alert->isShowing(); },
                                       3000));
        // The contrast and edge checks work on this picture of the whole box, so all coordinates
        // below are the box's own.
        const auto shot = alert->createComponentSnapshot (alert->getLocalBounds());
        // The box has a single button, so whichever button is found is the one to measure.
        juce::Button* ok = nullptr;
        for (auto* child : alert->getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child))
                ok = button;
        ASSERT_NE (ok, nullptr);

        // The button's rectangle is shrunk by 3 on each side to keep its outline out of the
        // contrast measurement.
        EXPECT_GE (TextContrast::ofTextIn (shot, ok->getBounds().reduced (3)), 4.5) << box.message;
        // The message area runs from x = 60 to 10 short of the right edge, and from y = 8 to 8
        // above the button, which leaves out the strip at the left where the icon stands.
        EXPECT_GE (TextContrast::ofTextIn (shot, { 60, 8, shot.getWidth() - 70, ok->getY() - 16 }), 4.5) << box.message;

        // A border sets the box apart from what lies behind it; inside it,
        // nothing touches the left edge.
        const auto background = shot.getPixelAt (shot.getWidth() / 2, shot.getHeight() - 4);
        EXPECT_EQ (shot.getPixelAt (0, shot.getHeight() / 2), look.findColour (juce::AlertWindow::outlineColourId));
        // Without this check, an outline in the background's own colour would pass the line above
        // and still be invisible.
        EXPECT_NE (shot.getPixelAt (0, shot.getHeight() / 2), background);
        // Columns 1 to 7 are scanned just inside the border, leaving out two rows at the top and
        // two at the bottom. The first differing pixel ends the test, so one stray icon does not
        // print hundreds of failures.
        for (int y = 2; y < shot.getHeight() - 2; ++y)
            for (int x = 1; x < 8; ++x)
                ASSERT_EQ (shot.getPixelAt (x, y), background) << "nothing touches the left edge: " << x << "," << y;

        // The box is closed without a click, and the wait makes sure it is no longer modal;
        // otherwise the next round would find this box instead of its own.
        alert->exitModalState (0);
        runMessagesUntil ([]
                          { return juce::Component::getCurrentlyModalComponent() == nullptr; },
                          3000);
    }
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

// A tooltip is drawn in the alert boxes' colours, and its text reads at 4.5 : 1.
TEST (TavrinLookAndFeel, TooltipsTakeTheAlertBoxesColoursAndAreReadable)
{
    auto skin = shippedSkin();
    TavrinLookAndFeel look (*skin);
    look.reloadSkin();

    const juce::String tip ("Show the mixer");
    // Only the size of these bounds is used; the mouse position and the screen area are there
    // because the call needs them.
    const auto bounds = look.getTooltipBounds (tip, { 100, 100 }, { 0, 0, 800, 600 });
    juce::Image shot (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true);
    {
        juce::Graphics g (shot);
        look.drawTooltip (g, tip, bounds.getWidth(), bounds.getHeight());
    }
    // The pixel lies just inside the corner, past the edge and before any text, so it shows the
    // plain background.
    EXPECT_EQ (shot.getPixelAt (2, 2), look.findColour (juce::AlertWindow::backgroundColourId));
    EXPECT_GE (TextContrast::ofTextIn (shot, shot.getBounds().reduced (2)), 4.5);
}

TEST (TavrinLookAndFeel, TextButtonCaptionsAreReadableInEveryState)
{
    auto skin = shippedSkin();
    TavrinLookAndFeel look (*skin);
    look.reloadSkin();

    // Being pressed is tried only together with the mouse being over the button, as happens with a
    // real click, and both with the toggle off and with it on.
    const struct
    {
        bool on, over, down;
    } states[] = { { false, false, false }, { false, true, false }, { false, true, true }, { true, false, false }, { true, true, true } };
    for (auto& state : states)
    {
        juce::TextButton button ("Cancel");
        button.setLookAndFeel (&look);
        button.setSize (90, 28);
        button.setToggleState (state.on, juce::dontSendNotification);
        // The background is drawn first and the caption over it, as when a button paints itself;
        // contrast can only be measured with both in one image.
        const auto image = drawn (90, 28, [&] (juce::Graphics& g)
                                  { look.drawButtonBackground (g, button, button.findColour (juce::TextButton::buttonColourId), state.over, state.down);
                                    look.drawButtonText (g, button, state.over, state.down); });
        EXPECT_GE (TextContrast::ofTextIn (image, image.getBounds().reduced (3)), 4.5) << state.on << state.over << state.down;
        button.setLookAndFeel (nullptr);
    }
}

TEST (TavrinLookAndFeel, ColoursReadAsEveryWidgetReadsThem)
{
    // Colours may be eight hex digits, a name of the skin's own such as zebYellow, or a common
    // colour name. Six digits without alpha are taken as opaque, so 112233 becomes FF112233.
    const struct
    {
        const char* text;
        juce::uint32 expected;
    } cases[] = {
        { "FF112233", 0xFF112233 },
        { "zebYellow", 0xFFFFBC00 },
        { "white", 0xFFFFFFFF },
        { "112233", 0xFF112233 },
        { "", 0x00000000 },
    };
    for (const auto& c : cases)
    {
        auto skin = layoutOnlySkin (juce::String ("<AlertWindowSkin backgroundColor=\"") + c.text + "\"/>");
        TavrinLookAndFeel look (*skin);
        look.reloadSkin();
        EXPECT_EQ (look.findColour (juce::AlertWindow::backgroundColourId).getARGB(), c.expected) << c.text;
        // The look must agree with the parser the widgets use, so that one text in a skin never
        // gives two different colours.
        EXPECT_EQ (look.findColour (juce::AlertWindow::backgroundColourId), parseSkinColour (c.text)) << c.text;
    }
}

namespace
{
// Texts in every face a font can name, in each style, in Latin, Cyrillic,
// Chinese and Korean, each font made afresh as a window would make it.
juce::Image drawnInEveryNamedFace()
{
    // Six names in four styles make 24 lines, which is why the image is 24 lines of 24 pixels
    // high. The last name belongs to no font, to cover the fallback.
    const juce::String names[] = { juce::Font::getDefaultSansSerifFontName(), juce::Font::getDefaultSerifFontName(), juce::Font::getDefaultMonospacedFontName(), "DejaVu Sans", "Liberation Sans", "No Such Face" };
    const int styles[] = { juce::Font::plain, juce::Font::bold, juce::Font::italic, juce::Font::bold | juce::Font::italic };
    return drawn (400, 24 * 24, [&] (juce::Graphics& g)
                  {
                      g.setColour (juce::Colours::white);
                      int y = 0;
                      for (auto& name : names)
                          for (auto style : styles)
                          {
                              g.setFont (juce::Font (name, 16.0f, style));
                              // The baseline is moved down before drawing, so line n stands on y =
                              // 24 * (n + 1) and its glyphs fill the rows above that.
                              g.drawSingleLineText (juce::CharPointer_UTF8 ("Fix Ж \xe9\x9f\xb3 \xea\xb0\x80"), 2, y += 24);
                          } });
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    // The sizes are compared last: a second image that is larger could match on every pixel of the
    // first and must still count as different.
    return a.getBounds() == b.getBounds();
}

// Tells whether anything was painted in the rows from top up to, but not including, bottom. It
// needs an image that started out transparent, as drawn makes them.
bool inked (const juce::Image& image, int top, int bottom)
{
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                return true;
    return false;
}
} // namespace

// Whatever face a font names, the look gives a face the program carries: one
// of the skin's, or the carried text face, never one of the machine's fonts.
TEST (TavrinLookAndFeel, EveryFontIsDrawnInAFaceTheProgramCarries)
{
    auto skin = shippedSkin();
    TavrinLookAndFeel look (*skin);
    look.reloadSkin();
    // The expected faces are compared by pointer, so the look has to return this very carried face
    // and not another one that looks alike.
    const auto textFace = CarriedFaces::find (CarriedFaces::textFaceName);
    ASSERT_NE (textFace, nullptr);

    // Plain fonts get the carried text face whatever family they name, while bold, italic and both
    // together each get a skin face. The default monospaced name is the exception among plain
    // fonts and has a skin face of its own.
    const struct
    {
        juce::Font font;
        juce::Typeface::Ptr face;
    } cases[] = {
        { juce::Font (14.0f), textFace },
        { juce::Font (juce::Font::getDefaultSerifFontName(), 14.0f, juce::Font::plain), textFace },
        { juce::Font ("Liberation Sans", 14.0f, juce::Font::plain), textFace },
        { juce::Font (14.0f, juce::Font::bold), skin->findTypeface ("_sb.stf") },
        { juce::Font ("Liberation Sans", 14.0f, juce::Font::bold), skin->findTypeface ("_sb.stf") },
        { juce::Font (14.0f, juce::Font::italic), skin->findTypeface ("_si.stf") },
        { juce::Font (14.0f, juce::Font::bold | juce::Font::italic), skin->findTypeface ("_ssbi.stf") },
        { juce::Font (juce::Font::getDefaultMonospacedFontName(), 14.0f, juce::Font::plain), skin->findTypeface ("_BGM.stf") },
        // A skin face made bold: the skin's bold face of its own width.
        { juce::Font (skin->findTypeface ("_s.stf")).boldened(), skin->findTypeface ("_sb.stf") },
        { juce::Font (skin->findTypeface ("_lug.stf")).boldened(), skin->findTypeface ("_lugb.stf") },
    };
    for (auto& c : cases)
    {
        // A face missing from the skin would be null here, and without this check a look that also
        // returned null would pass.
        ASSERT_NE (c.face, nullptr);
        EXPECT_EQ (look.getTypefaceForFont (c.font), c.face) << c.font.toString();
    }
}

// A font of the machine that goes while the program runs (a package update
// removing it) changes nothing the program draws, and cannot crash it: the
// framework would open the gone file for the next face asked of that family.
TEST (TavrinLookAndFeel, AFontRemovedWhileTheProgramRunsChangesNothingItDraws)
{
    // The machine's fonts, as the framework lists them, are one face in a
    // folder of the test's own.
    const juce::File source ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE (source.existsAsFile()) << "fonts-dejavu-core is installed by scripts/deps.sh";
    // createTempFile only picks an unused name; the directory itself is made on the next line.
    const auto fonts = juce::File::createTempFile ("fonts");
    ASSERT_TRUE (fonts.createDirectory().wasOk());
    const auto font = fonts.getChildFile ("Removable.ttf");
    // The test works on a copy, so the machine's own font file is never touched.
    ASSERT_TRUE (source.copyFileTo (font));
    // JUCE reads this variable on Linux when it gathers the machine's fonts, so it is set before
    // the skin and the look are created and before anything is drawn.
    setenv ("JUCE_FONT_PATH", fonts.getFullPathName().toRawUTF8(), 1);

    auto skin = shippedSkin();
    TavrinLookAndFeel look (*skin);
    look.reloadSkin();
    // A font that names no face is resolved through the default look, so without this the drawing
    // below would not go through the look under test.
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    const auto drawPlain = [] (juce::Graphics& g)
    {
        g.setColour (juce::Colours::white);
        g.setFont (16.0f);
        g.drawSingleLineText ("Fix", 2, 20);
    };
    // The reference picture, drawn while the font file still exists.
    const auto plain = drawn (200, 24, drawPlain);

    ASSERT_TRUE (font.deleteFile());
    const auto shot = drawnInEveryNamedFace();
    // The top 4 rows of each line are skipped, because glyphs of the line above may reach below
    // their baseline into them and would make an empty line look drawn.
    for (int line = 0; line < 24; ++line)
        EXPECT_TRUE (inked (shot, line * 24 + 4, line * 24 + 24)) << "line " << line;

    // Emptying the cache forces the framework to ask for the face again; otherwise the second
    // picture could come from the face loaded before the file was deleted.
    juce::Typeface::clearTypefaceCache();
    const auto again = drawn (200, 24, drawPlain);
    // Rules out that the two pictures are the same only because both are blank.
    EXPECT_TRUE (inked (plain, 0, 24));
    EXPECT_TRUE (samePixels (again, plain)) << "the same text is drawn the same";
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    fonts.deleteRecursively();
}
