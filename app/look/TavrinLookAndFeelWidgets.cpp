// The framework's own widgets drawn in the skin's palette: the choosers' file
// lists and path boxes, combo boxes, toggles, text boxes, scroll bars and
// progress bars, so that every window of the program looks like the main one.

#include "app/look/TavrinLookAndFeel.h"

#include "widgets/MiddleElision.h"

namespace
{
constexpr float controlCorner = 3.0f;

juce::Path downArrow (juce::Rectangle<float> area)
{
    const auto side = juce::jmin (area.getWidth(), area.getHeight()) * 0.4f;
    const auto centre = area.getCentre();
    juce::Path arrow;
    arrow.addTriangle (centre.x - side * 0.5f, centre.y - side * 0.25f, centre.x + side * 0.5f, centre.y - side * 0.25f, centre.x, centre.y + side * 0.35f);
    return arrow;
}

juce::Path folderOutline (juce::Rectangle<float> area)
{
    const auto box = area.withSizeKeepingCentre (area.getWidth(), area.getWidth() * 0.75f);
    const auto tab = box.getWidth() * 0.4f;
    juce::Path folder;
    folder.startNewSubPath (box.getX(), box.getBottom());
    folder.lineTo (box.getX(), box.getY());
    folder.lineTo (box.getX() + tab, box.getY());
    folder.lineTo (box.getX() + tab + 2.0f, box.getY() + 2.0f);
    folder.lineTo (box.getRight(), box.getY() + 2.0f);
    folder.lineTo (box.getRight(), box.getBottom());
    folder.closeSubPath();
    return folder;
}

juce::Path documentOutline (juce::Rectangle<float> area)
{
    const auto page = area.withSizeKeepingCentre (area.getHeight() * 0.75f, area.getHeight());
    const auto fold = page.getWidth() * 0.35f;
    juce::Path document;
    document.startNewSubPath (page.getX(), page.getY());
    document.lineTo (page.getRight() - fold, page.getY());
    document.lineTo (page.getRight(), page.getY() + fold);
    document.lineTo (page.getRight(), page.getBottom());
    document.lineTo (page.getX(), page.getBottom());
    document.closeSubPath();
    return document;
}

// One for the program rather than one per look: the object that sets it
// lives beside the look, not inside it.
TavrinLookAndFeel::FileBrowserHook& fileBrowserHook()
{
    static TavrinLookAndFeel::FileBrowserHook hook;
    return hook;
}
} // namespace

void TavrinLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    if (label.isBeingEdited())
        return;

    // A disabled button dims itself, its caption with it: dimmed once more
    // the caption could no longer be read.
    const bool dimmedByItsButton = dynamic_cast<juce::Button*> (label.getParentComponent()) != nullptr;
    const auto alpha = label.isEnabled() || dimmedByItsButton ? 1.0f : 0.5f;
    const auto font = getLabelFont (label);
    const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
    g.setFont (font);
    g.drawFittedText (label.getText(), area, label.getJustificationType(), juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())), label.getMinimumHorizontalScale());
    g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    g.drawRect (label.getLocalBounds());
}

void TavrinLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    const auto area = juce::Rectangle<float> ((float) width, (float) height).reduced (0.5f);
    const auto alpha = box.isEnabled() ? 1.0f : 0.5f;
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId).withMultipliedAlpha (alpha));
    g.fillRoundedRectangle (area, controlCorner);
    g.setColour (box.findColour (box.hasKeyboardFocus (true) ? juce::ComboBox::focusedOutlineColourId : juce::ComboBox::outlineColourId).withMultipliedAlpha (alpha));
    g.drawRoundedRectangle (area, controlCorner, 1.0f);
    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withMultipliedAlpha (alpha));
    g.fillPath (downArrow (juce::Rectangle<int> (buttonX, buttonY, buttonW, buttonH).toFloat()));
}

void TavrinLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h, bool ticked, bool isEnabled, bool isMouseOver, bool isButtonDown)
{
    const auto box = juce::Rectangle<float> (x, y, w, h).reduced (0.5f);
    const auto alpha = isEnabled ? 1.0f : 0.5f;
    g.setColour (palette.well.withMultipliedAlpha (alpha));
    g.fillRoundedRectangle (box, controlCorner);
    g.setColour ((isMouseOver || isButtonDown ? palette.controlBorderOver : palette.controlBorder).withMultipliedAlpha (alpha));
    g.drawRoundedRectangle (box, controlCorner, 1.0f);
    if (! ticked)
        return;

    juce::Path tick;
    tick.startNewSubPath (box.getX() + w * 0.25f, box.getCentreY());
    tick.lineTo (box.getX() + w * 0.42f, box.getBottom() - h * 0.28f);
    tick.lineTo (box.getRight() - w * 0.22f, box.getY() + h * 0.25f);
    g.setColour (component.findColour (isEnabled ? juce::ToggleButton::tickColourId : juce::ToggleButton::tickDisabledColourId));
    g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void TavrinLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // A text on the panel itself has no edge; a box has one, also when it
    // only shows a value.
    if (editor.findColour (juce::TextEditor::backgroundColourId).isTransparent())
        return;
    const bool focused = editor.isEnabled() && editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
    g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId));
    g.drawRect (0, 0, width, height);
}

void TavrinLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height, bool isVertical, int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown)
{
    g.fillAll (bar.findColour (juce::ScrollBar::backgroundColourId));
    if (thumbSize <= 0)
        return;

    const auto thumb = (isVertical ? juce::Rectangle<int> (x, thumbStart, width, thumbSize)
                                   : juce::Rectangle<int> (thumbStart, y, thumbSize, height))
                           .toFloat()
                           .reduced (2.0f);
    const auto colour = isMouseOver || isMouseDown ? palette.controlBorderOver : bar.findColour (juce::ScrollBar::thumbColourId);
    g.setColour (colour);
    g.fillRoundedRectangle (thumb, juce::jmin (thumb.getWidth(), thumb.getHeight()) * 0.5f);
}

void TavrinLookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height, double progress, const juce::String& text)
{
    const auto track = juce::Rectangle<float> ((float) width, (float) height);
    const auto background = bar.findColour (juce::ProgressBar::backgroundColourId);
    g.setColour (background);
    g.fillRoundedRectangle (track, controlCorner);

    // A value outside 0 to 1 says nothing of how far the task is: the track
    // and its text alone.
    const auto filled = progress >= 0.0 && progress <= 1.0 ? juce::roundToInt (progress * width) : 0;
    if (filled > 0)
    {
        g.setColour (bar.findColour (juce::ProgressBar::foregroundColourId));
        g.fillRoundedRectangle (track.withWidth ((float) filled), controlCorner);
    }
    if (text.isEmpty())
        return;

    // The text in the well's colour over the fill and in the text colour over
    // the track, so that every letter reads.
    g.setFont (juce::Font ((float) juce::jlimit (12, 15, height - 6)));
    const auto drawIn = [&] (juce::Rectangle<int> clip, juce::Colour colour)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (clip);
        g.setColour (colour);
        g.drawText (text, 0, 0, width, height, juce::Justification::centred, true);
    };
    drawIn ({ 0, 0, filled, height }, background);
    drawIn ({ filled, 0, width - filled, height }, palette.text);
}

juce::AttributedString TavrinLookAndFeel::createFileChooserHeaderText (const juce::String& title, const juce::String& instructions)
{
    // The framework's heading font, on one line inside a chooser of its usual
    // 600-pixel width, so a long file name in the title keeps both ends.
    constexpr float headingWidth = 560.0f;
    return juce::LookAndFeel_V2::createFileChooserHeaderText (elideInMiddle (title, juce::Font (17.0f, juce::Font::bold), headingWidth), instructions);
}

void TavrinLookAndFeel::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File&, const juce::String& filename, juce::Image* icon, const juce::String& fileSizeDescription, const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected, int, juce::DirectoryContentsDisplayComponent& list)
{
    auto* listComponent = dynamic_cast<juce::Component*> (&list);
    const auto colour = [&] (int id)
    { return listComponent != nullptr ? listComponent->findColour (id) : findColour (id); };

    if (isItemSelected)
        g.fillAll (colour (juce::DirectoryContentsDisplayComponent::highlightColourId));

    constexpr int iconWidth = 32;
    const auto iconArea = juce::Rectangle<float> (2.0f, 2.0f, iconWidth - 4.0f, (float) height - 4.0f);
    if (icon != nullptr && icon->isValid())
    {
        g.drawImageWithin (*icon, 2, 2, iconWidth - 4, height - 4, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, false);
    }
    else
    {
        g.setColour (palette.textDim);
        const auto outline = isDirectory ? folderOutline (iconArea.withSizeKeepingCentre (16.0f, 16.0f)) : documentOutline (iconArea.withSizeKeepingCentre (12.0f, 14.0f));
        g.strokePath (outline, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    g.setColour (colour (isItemSelected ? juce::DirectoryContentsDisplayComponent::highlightedTextColourId : juce::DirectoryContentsDisplayComponent::textColourId));
    // The message face is the skin's: a name in Japanese, Chinese or Korean
    // takes its characters from the face's fallback, not empty boxes.
    const auto face = getAlertWindowMessageFont();
    g.setFont (face.withHeight (juce::jmax (12.0f, (float) height * 0.7f)));
    if (width <= 450 || isDirectory)
    {
        g.drawFittedText (filename, iconWidth, 0, width - iconWidth, height, juce::Justification::centredLeft, 1);
        return;
    }

    const auto sizeX = juce::roundToInt ((float) width * 0.7f);
    const auto dateX = juce::roundToInt ((float) width * 0.8f);
    g.drawFittedText (filename, iconWidth, 0, sizeX - iconWidth, height, juce::Justification::centredLeft, 1);
    g.setFont (face.withHeight (12.0f));
    g.setColour (isItemSelected ? palette.text : palette.textDim);
    g.drawFittedText (fileSizeDescription, sizeX, 0, dateX - sizeX - 8, height, juce::Justification::centredRight, 1);
    g.drawFittedText (fileTimeDescription, dateX, 0, width - 8 - dateX, height, juce::Justification::centredRight, 1);
}

// A chooser's file box and path box show names as its rows do, in the
// message face with its fallback, at the framework's sizes.
void TavrinLookAndFeel::layoutFileBrowserComponent (juce::FileBrowserComponent& browser, juce::DirectoryContentsDisplayComponent* list, juce::FilePreviewComponent* preview, juce::ComboBox* currentPathBox, juce::TextEditor* filenameBox, juce::Button* goUpButton)
{
    LookAndFeel_V2::layoutFileBrowserComponent (browser, list, preview, currentPathBox, filenameBox, goUpButton);
    filenameBox->applyFontToAllText (messageFont.withHeight (filenameBox->getFont().getHeight()));
    if (const auto& hook = fileBrowserHook(); hook && list != nullptr)
        hook (browser, *list);
}

void TavrinLookAndFeel::setFileBrowserHook (FileBrowserHook hook)
{
    fileBrowserHook() = std::move (hook);
}

juce::Font TavrinLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    const auto font = LookAndFeel_V2::getComboBoxFont (box);
    if (box.findParentComponentOfClass<juce::FileBrowserComponent>() == nullptr)
        return font;
    return messageFont.withHeight (font.getHeight());
}

juce::Button* TavrinLookAndFeel::createFileBrowserGoUpButton()
{
    auto* button = new juce::DrawableButton ("up", juce::DrawableButton::ImageOnButtonBackground);
    juce::Path arrow;
    arrow.addArrow ({ 50.0f, 100.0f, 50.0f, 0.0f }, 40.0f, 100.0f, 50.0f);
    juce::DrawablePath image;
    image.setFill (palette.text);
    image.setPath (arrow);
    button->setImages (&image);
    return button;
}

void TavrinLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool, bool)
{
    g.setColour (palette.controlBorder);
    for (float i = 0.3f; i < 1.0f; i += 0.3f)
        g.drawLine ((float) w * i, (float) h, (float) w, (float) h * i, 1.0f);
}

namespace
{
// The focus ring, clear of the control's own edge, on which the selection
// marker sits.
constexpr int focusRingGap = 2;
constexpr float focusRingThickness = 1.5f;
constexpr float focusRingCorner = 3.0f;

// A component that covers the ring's gap but not the control would hide that
// side of the ring: the side moves in to the control's own edge.
void pullInUnder (juce::Rectangle<int>& ring, juce::Rectangle<int> own, juce::Rectangle<int> cover)
{
    if (! cover.intersects (ring) || cover.intersects (own))
        return;
    if (cover.getY() >= own.getBottom())
        ring.setBottom (own.getBottom());
    else if (cover.getBottom() <= own.getY())
        ring.setTop (own.getY());
    else if (cover.getX() >= own.getRight())
        ring.setRight (own.getRight());
    else if (cover.getRight() <= own.getX())
        ring.setLeft (own.getX());
}

// The ring, in the control's own space. It is drawn inside the control's
// panel, under any panel in front of that one (a mixer strip below an open
// drawer), so it keeps clear of those.
juce::Rectangle<int> uncoveredRing (juce::Component& control)
{
    const auto own = control.getLocalBounds();
    auto ring = own.expanded (focusRingGap);
    auto* held = control.getParentComponent();
    for (auto* holder = held != nullptr ? held->getParentComponent() : nullptr; holder != nullptr; held = holder, holder = holder->getParentComponent())
        for (int i = holder->getIndexOfChildComponent (held) + 1; i < holder->getNumChildComponents(); ++i)
            if (auto* front = holder->getChildComponent (i); front->isVisible())
                pullInUnder (ring, own, control.getLocalArea (holder, front->getBounds()));
    return ring;
}

// The ring's window can outlast the look that made it (a window closing
// with its focused control): it then draws nothing.
struct FocusRing : public juce::FocusOutline::OutlineWindowProperties
{
    explicit FocusRing (TavrinLookAndFeel& lookToDrawWith) : look (&lookToDrawWith) {}

    juce::Rectangle<int> getOutlineBounds (juce::Component& c) override { return c.localAreaToGlobal (uncoveredRing (c)); }

    void drawOutline (juce::Graphics& g, int width, int height) override
    {
        if (auto* tavrinLook = dynamic_cast<TavrinLookAndFeel*> (look.get()))
            tavrinLook->drawFocusRing (g, juce::Rectangle<float> ((float) width, (float) height));
    }

    juce::WeakReference<juce::LookAndFeel> look;
};
} // namespace

std::unique_ptr<juce::FocusOutline> TavrinLookAndFeel::createFocusOutlineForComponent (juce::Component&)
{
    return std::make_unique<juce::FocusOutline> (std::make_unique<FocusRing> (*this));
}

void TavrinLookAndFeel::drawFocusRing (juce::Graphics& g, juce::Rectangle<float> area) const
{
    g.setColour (palette.focus);
    g.drawRoundedRectangle (area.reduced (focusRingThickness / 2.0f), focusRingCorner, focusRingThickness);
}
