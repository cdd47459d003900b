/*
 * Turns one element of a skin into the control or plain record that a panel keeps for it. The
 * binder in the header fills a Context for each matching row and calls make; the type of the
 * panel's member picks the overload, and the row's kind only picks a variant within it. Each
 * overload replaces what the member held, then adds name, text and listeners where its type uses
 * them. For a component, the binder next adds it to its parent, sets its visibility and calls
 * applyOptions, so options act on a finished part. Nothing is shared between calls but the Context
 * passed in.
 */
#include "widgets/skin/SkinTable.h"

namespace SkinBuild
{
namespace
{
    // A search takes what the user types, up to this many characters.
    constexpr int searchMaxLength = 31;

    // The same attribute the binder matches rows by, so a part named from it carries its row's
    // name.
    juce::String nameOf (const Context& c)
    {
        return c.element.getStringAttribute ("name");
    }

    // Null means the row gives no text and the skin's own stays; an empty string still counts as
    // text and replaces it.
    bool hasText (const Context& c)
    {
        return c.text != nullptr;
    }

    // A row's text may name a symbol face's glyph beyond ASCII.
    juce::String textOf (const Context& c)
    {
        // The plain const char* constructor of juce::String expects ASCII, so the encoding has to
        // be said here.
        return juce::String::fromUTF8 (c.text);
    }

    void toggleOn (juce::Component& part)
    {
        auto* button = dynamic_cast<ZEBPaintedButton*> (&part);
        jassert (button != nullptr); // only a painted button starts on
        if (button != nullptr)
            button->setToggleState (1);
    }

    // Image buttons dim with their state, as everywhere in the program.
    void disable (juce::Component& part)
    {
        if (auto* button = dynamic_cast<ZEBDrawableButton*> (&part))
            button->setEnabledAndDim (false, true);
        else
            part.setEnabled (false);
    }

    // The listener is null when the panel is no juce::ChangeListener; the part is then made all
    // the same, but unheard.
    void hearChanges (const Context& c, juce::ChangeBroadcaster& source)
    {
        if (c.changes != nullptr)
            source.addChangeListener (c.changes);
    }

    // The look's colour is read once, while the box is being made.
    juce::Colour captionWhenAbsent (const Context& c)
    {
        if (c.kind == SkinKind::lookCheckBox)
            return juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ToggleButton::textColourId);
        return juce::Colours::black;
    }

    // Passes the record on as read, without the white and black defaults that the other text boxes
    // get.
    void makePathBox (const Context& c, std::unique_ptr<juce::TextEditor>& box)
    {
        box = makeSkinnedTextBox (c.skin.readTextBoxProperties (c.element));
        box->setReadOnly (true);
        // It only shows what the panel chose.
        box->setEnabled (false);
    }
} // namespace

void make (const Context& c, std::unique_ptr<ZEBLabelComponent>& label)
{
    label = c.skin.createLabel (&c.element, nameOf (c));
    if (c.kind == SkinKind::label)
        label->setMinimumHorizontalScale (1.0f);
    if (hasText (c))
        label->setText (textOf (c), juce::dontSendNotification);
}

void make (const Context& c, std::unique_ptr<ZEBDrawableButton>& button)
{
    // An unheardButton gets a null listener here, yet keeps its keyboard focus, which only the two
    // picture kinds lose below.
    const bool hearsClicks = c.kind == SkinKind::button;
    button = c.skin.createDrawableButton (&c.element, nameOf (c), hearsClicks ? c.buttons : nullptr);
    if (c.kind == SkinKind::picture || c.kind == SkinKind::decoration)
        button->setWantsKeyboardFocus (false);
    // The second false covers child components as well, so no part of a decoration catches a
    // click.
    if (c.kind == SkinKind::decoration)
        button->setInterceptsMouseClicks (false, false);
    if (hasText (c))
        button->setDisplayText (textOf (c));
}

void make (const Context& c, std::unique_ptr<ZEBPaintedButton>& button)
{
    // The flag is true for paintedButton and false for paintedPicker, the kind that the keyboard
    // passes by.
    button = c.skin.createPaintedButton (&c.element, c.kind == SkinKind::paintedButton);
    button->setName (nameOf (c));
    hearChanges (c, *button);
    if (hasText (c))
        button->setDisplayText (textOf (c));
}

void make (const Context& c, std::unique_ptr<ZEBToggleButton>& toggle)
{
    toggle = c.kind == SkinKind::labelledToggle ? c.skin.createLabelledToggleButton (&c.element) : c.skin.createToggleButton (&c.element);
    toggle->setName (nameOf (c));
    hearChanges (c, *toggle);
}

// Kept apart from placeKnob so that the make template in the header can build a knob of the
// panel's own class between the two, from the same settings.
KnobSkinSettings readKnob (const Context& c)
{
    KnobSkinSettings settings;
    c.skin.readKnobSettings (&c.element, settings);
    return settings;
}

// Sets the position but not the size. The caption comes from the element; a row's text is not used
// for knobs.
void placeKnob (const Context& c, ZEBRotaryKnob& knob, const KnobSkinSettings& settings)
{
    knob.setTopLeftPosition (settings.position);
    knob.setDisplayText (settings.labelText);
    hearChanges (c, knob);
}

void make (const Context& c, std::unique_ptr<juce::ToggleButton>& box)
{
    box = makeSkinnedToggle (c.skin.readToggleProperties (c.element), captionWhenAbsent (c));
    if (hasText (c))
        box->setButtonText (textOf (c));
    // A check box reports through the button listener, not the change listener that the painted
    // buttons and image toggles use.
    if (c.buttons != nullptr)
        box->addListener (c.buttons);
}

void make (const Context& c, std::unique_ptr<juce::TextEditor>& box)
{
    if (c.kind == SkinKind::pathBox)
        return makePathBox (c, box);
    // A box the skin gives no colours reads as a plain field, dark on white.
    auto look = c.skin.readTextBoxProperties (c.element);
    // Each colour falls back on its own: an element that gives only red text gets a white
    // background, red text and a black outline.
    look.backgroundColour = look.backgroundColour.value_or (juce::Colours::white);
    look.textColour = look.textColour.value_or (juce::Colours::black);
    look.outlineColour = look.outlineColour.value_or (juce::Colours::black);
    box = makeSkinnedTextBox (look);
}

// Name and text both come from the element's record; a row's text is not used here.
void make (const Context& c, std::unique_ptr<juce::Label>& label)
{
    const auto look = c.skin.readPlainLabelProperties (c.element);
    label = std::make_unique<juce::Label> (look.name, look.text);
    label->setBounds (look.bounds);
    label->setFont (look.font);
    label->setJustificationType (juce::Justification (look.justification));
    label->setColour (juce::Label::textColourId, look.textColour);
}

void make (const Context& c, std::unique_ptr<ZEBGraphComponent>& plot)
{
    plot = makeSkinnedPlot (c.skin.readPlotProperties (c.element));
}

void make (const Context& c, std::unique_ptr<ZEBLedComponent>& led)
{
    led = c.skin.createLed (&c.element, nameOf (c));
}

void make (const Context& c, std::unique_ptr<ZEBOverlay>& overlay)
{
    const auto look = c.skin.readOverlayProperties (&c.element, nameOf (c));
    overlay = std::make_unique<ZEBOverlay> (look);
    // A plain colour cover is placed here; one drawn from an image places itself.
    overlay->setTopLeftPosition (look.position);
    // Parts the binder adds later would otherwise lie above the cover, since it walks the section
    // in order.
    overlay->setAlwaysOnTop (true);
    if (hasText (c))
        overlay->setOverlayText (textOf (c));
}

void make (const Context& c, std::unique_ptr<ZEBMultiLineLabelComponent>& label)
{
    label = c.skin.createMultiLineLabel (&c.element, nameOf (c), hasText (c) ? textOf (c) : juce::String());
}

void make (const Context& c, std::unique_ptr<VortanReadout>& readout)
{
    const bool isSearch = c.kind == SkinKind::searchField;
    // A plain readout gets no listener, even when the panel could hear changes.
    readout = c.skin.createReadout (&c.element, nameOf (c), isSearch ? c.changes : nullptr);
    if (isSearch)
    {
        readout->setInputRestrictions (searchMaxLength, {});
        readout->updateLabelBounds();
        readout->setTabStop (true);
    }
}

void make (const Context& c, std::unique_ptr<ZEBProgressBar>& bar)
{
    bar = c.skin.createProgressBar (&c.element);
}

// The bar is kept beside the value it is built on, in the panel's own TaskProgress; madeComponent
// finds it there so that the binder can add it as a child.
void make (const Context& c, TaskProgress& task)
{
    const auto look = c.skin.readProgressBarProperties (&c.element);
    task.bar = std::make_unique<TaskProgressBar> (task.value);
    task.bar->setName (nameOf (c));
    task.bar->setColour (juce::ProgressBar::foregroundColourId, look.foregroundColour);
    task.bar->setColour (juce::ProgressBar::backgroundColourId, look.backgroundColour);
    task.bar->setBounds (look.bounds);
}

void make (const Context& c, std::unique_ptr<ZebScrollableListCtrl>& list)
{
    list = c.skin.createScrollableList (&c.element);
    hearChanges (c, *list);
}

// Records like this one yield no component, so the binder skips applyOptions for them; a row's own
// function still runs.
void make (const Context& c, BubbleSkinProperties& bubble)
{
    bubble = c.skin.readBubbleProperties (c.element);
}

void make (const Context& c, PanelBoxSkinProperties& box)
{
    box = c.skin.readPanelBox (c.element);
}

void make (const Context& c, PlacedSkinImage& picture)
{
    const auto box = c.skin.readPanelBox (c.element);
    // Keeps only the image and the top left corner: bounds of 300 by 200 at (10, 20) leave just
    // (10, 20).
    picture = { box.image, box.bounds.getPosition() };
}

void make (const Context& c, ToggleSkinProperties& toggle)
{
    toggle = c.skin.readToggleProperties (c.element);
}

void make (const Context& c, PlainLabelSkinProperties& label)
{
    label = c.skin.readPlainLabelProperties (c.element);
}

void applyOptions (juce::Component& part, SkinOption options, juce::MouseListener* panel)
{
    // With hidden and onTop the options are 1 | 16 = 17: 17 & 1 is not zero, so hidden applies,
    // while 17 & 2 is zero, so disabled does not.
    const auto has = [options] (SkinOption option)
    { return hasOption (options, option); };
    if (has (SkinOption::onTop))
        part.setAlwaysOnTop (true);
    if (has (SkinOption::toggledOn))
        toggleOn (part);
    if (has (SkinOption::disabled))
        disable (part);
    if (has (SkinOption::noKeyboardFocus))
        part.setWantsKeyboardFocus (false);
    if (has (SkinOption::handCursor))
        part.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // The false leaves out events from components nested inside the part; only the part's own
    // reach the panel.
    if (has (SkinOption::panelHearsMouse) && panel != nullptr)
        part.addMouseListener (panel, false);
    // Runs after the binder has made the part visible, so it has the last word until the row's own
    // function is called.
    if (has (SkinOption::hidden))
        part.setVisible (false);
}

// A missing skin and one not loaded both give null, on which bindSkin and bindSizedSkin make no
// parts.
const juce::XmlElement* findSection (const SkinManager* skin, const char* section)
{
    if (skin == nullptr || ! skin->isLoaded())
        return nullptr;
    return skin->getSection (section);
}
} // namespace SkinBuild
