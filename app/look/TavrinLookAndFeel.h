#pragma once

#include "app/look/SkinPalette.h"
#include "widgets/GenericDialogStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SkinManager;
template <typename Owner, typename... OwnParts>
struct SkinTable;

/** Marks the program's main window, whose title bar shows the session title and
    the connection status; every other window gets the dialog title bar. */
class MainWindowTitleBar
{
public:
    virtual ~MainWindowTitleBar() = default;
};

/** The program's look: the framework's version-2 look with the menu bar, popup
    menus, message boxes, text buttons, the window title bars and the level meter
    drawn from the skin. It also holds the title-bar state: the title text of the
    main window and the connection status beside its icon.

    Every text is drawn in faces the program carries, whatever face a font
    names: the framework's own texts in the carried text face (DejaVu Sans,
    the face the skin's are made from), their bold, italic and monospaced
    texts in the skin's faces of that style, and letters those lack from the
    carried fallback faces. No face of the machine is ever taken, so its fonts
    change nothing and a font removed while the program runs cannot harm it.

    Message boxes are always drawn here (this platform has no native ones), so
    they look like the rest of the program and tests can press their buttons.

    Message thread only. */
class TavrinLookAndFeel : public juce::LookAndFeel_V2
{
public:
    /** One title-bar button's art and place. Positions count from the right edge
        of the title bar (negative x) and from its top. */
    struct TitleButtonImages
    {
        std::unique_ptr<juce::Drawable> up, over, down;
        juce::String toolTip;
        int x = 0, y = 0;
        int dialogX = 0, dialogY = 0;
    };

    static constexpr int defaultTitleBarHeight = 26;
    /** Space between an alert box's edge and its icon, and between the icon and the text. */
    static constexpr int alertIconMargin = 16;

    explicit TavrinLookAndFeel (SkinManager& skin);
    ~TavrinLookAndFeel() override;

    /** Reads every skin section this look uses; sections the skin lacks leave
        their values as they are. */
    void reloadSkin();

    /** The widgets of the alert, title-bar and dialog sections, checked
        against the program's skin by a test. */
    static const SkinTable<TavrinLookAndFeel>& alertSkinTable();
    static const SkinTable<TavrinLookAndFeel>& titlebarSkinTable();
    static const SkinTable<TavrinLookAndFeel>& dialogSkinTable();

    /** 0 not connected, 1 connected, 2 querying; any other state shows as not
        connected. Sets the window's icon and repaints its title bar. */
    void setConnectionStatus (juce::DocumentWindow* window, int state);
    int getConnectionStatus() const { return connectionState; }
    juce::String getStatusText() const { return statusText; }
    /** The icon last given to the window for its connection state. */
    juce::Image getStatusIcon() const { return connectionState == 1 ? connectedIcon : disconnectedIcon; }

    void setTitleText (const juce::String& text) { titleText = text; }
    juce::String getTitleText() const { return titleText; }
    int getTitleBarHeight() const { return titleBarHeight; }
    juce::Rectangle<int> getMenuBarBounds() const { return menuBarBounds; }
    const GenericDialogStyle& getGenericDialogStyle() const { return dialogStyle; }

    /** The status text the title bar shows for a connection state. */
    static juce::String statusTextFor (int state);
    /** A title-bar colour as drawn while its window is not the active one. */
    static juce::Colour inactiveTitleColour (juce::Colour colour);
    /** The outline thickness of a text button in its state. */
    static float buttonOutlineThickness (bool enabled, bool down, bool mouseOver);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message, const juce::String& button1, const juce::String& button2, const juce::String& button3, juce::MessageBoxIconType iconType, int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea, juce::TextLayout&) override;
    juce::Font getAlertWindowMessageFont() override { return messageFont; }
    juce::Font getAlertWindowFont() override { return alertFont; }

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override { return popupMenuFont; }
    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar, juce::MenuBarComponent&) override;
    juce::Font getMenuBarFont (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    void drawMenuBarItem (juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText, bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar, juce::MenuBarComponent&) override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX, int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW, int titleBarH, juce::Button* minimiseButton, juce::Button* maximiseButton, juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

    void drawLevelMeter (juce::Graphics&, int width, int height, float level) override;

    /** The carried face for any font (SkinArchive::typefaceForFont). */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    // The framework's own widgets, in the palette.
    void drawLabel (juce::Graphics&, juce::Label&) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked, bool isEnabled, bool isMouseOverButton, bool isButtonDown) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    bool areScrollbarButtonsVisible() override { return false; }
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height, double progress, const juce::String& textToShow) override;
    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    /** The ring around the control that has the keyboard focus, in the palette's focus colour. */
    std::unique_ptr<juce::FocusOutline> createFocusOutlineForComponent (juce::Component&) override;
    /** The focus ring along the inside of an area: a framework button's own, which has no outline window. */
    void drawFocusRing (juce::Graphics&, juce::Rectangle<float> area) const;

private:
    void readPaletteSkin (const juce::XmlElement& section);
    void readPopupMenuSkin (const juce::XmlElement& section);
    void readMenuBarSkin (const juce::XmlElement& section);
    void readAlertWindowSkin (const juce::XmlElement& section);
    void readTitlebarSkin (const juce::XmlElement& section);
    void readTitleButton (const juce::XmlElement& widget, TitleButtonImages& button, bool withDialogPosition);
    void readComboBoxSkin (const juce::XmlElement& section);
    void readButtonSkin (const juce::XmlElement& section);
    void readTextEditorSkin (const juce::XmlElement& section);
    void readInputMeterSkin (const juce::XmlElement& section);
    void readGenericDialog (const juce::XmlElement& section);

    juce::Font readFont (const juce::XmlElement& element, const char* typefaceAttribute, const char* sizeAttribute) const;
    std::unique_ptr<juce::Drawable> readDrawable (const juce::XmlElement& element, const char* attribute) const;
    TitleButtonImages* titleButtonFor (int buttonType);

    void drawMainTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, const juce::Image* icon);
    static void drawAlertEdges (juce::Graphics&, juce::AlertWindow&);
    static int emptyTitleHeight (const juce::AlertWindow&, const juce::TextLayout&);

    SkinManager& skin;
    SkinPalette palette;

    juce::Font menuBarFont;
    juce::Colour topLevelTextColour { 0xFF909090 };
    juce::Colour topLevelSelectedTextColour { 0xFFFFCC00 };
    juce::Rectangle<int> menuBarBounds;

    juce::Font popupMenuFont;
    float popupFontSize = 0.0f;
    juce::Colour menuBorderColour;

    juce::Font alertFont, messageFont;
    float alertFontSize = 0.0f, messageFontSize = 0.0f;
    juce::Image warningIcon, questionIcon, infoIcon;

    juce::Colour titleGradientTop, titleGradientBottom;
    int titleBarHeight = defaultTitleBarHeight;
    juce::Font titleFont;
    juce::Colour titleFontColour;
    TitleButtonImages closeButton, minimiseButton;
    juce::Image connectedIcon, disconnectedIcon;
    juce::Point<int> statusIconPosition;
    juce::String statusText;
    float statusFontSize = 0.0f;
    int connectionState = 0;
    juce::String titleText { "New Session" };

    // The shipped skin gives these; a skin that leaves them out still draws
    // buttons that can be seen and told apart.
    float buttonCornerSize = 3.0f;
    float buttonBorderThickness = 1.0f;
    juce::Colour buttonBorderColour { 0xFF4A4D52 };
    juce::Colour buttonFillColour { 0xFF34373C };

    juce::Colour meterUnlitColour, meterLitColour, meterClipColour;
    GenericDialogStyle dialogStyle;

    JUCE_DECLARE_NON_COPYABLE (TavrinLookAndFeel)
};
