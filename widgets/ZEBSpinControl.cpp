/*
 * Lets the user enter a whole number by typing or with optional step buttons. The editor's text is
 * the only store of the value: stepping reads it, limits the result and writes it back. The
 * controls start disabled beneath transparent overlays, and the first click on an overlay enables
 * them and also carries out the action meant for the control below. User changes end in a change
 * message, after which listeners read getValue().
 */
#include "widgets/ZEBSpinControl.h"

namespace
{
constexpr int editorHeight = 27;
constexpr int buttonWidth = 24;
constexpr int buttonHeight = 14;
} // namespace

ZEBSpinControl::ZEBSpinControl (const SpinControlSkinProperties& p)
    : editorWidth (p.width - 2),
      minimum (p.minimum),
      maximum (p.maximum),
      initialText (p.initialText)
{
    buildChildren (p);
}

ZEBSpinControl::ZEBSpinControl (SkinManager* skin, int width, int minimumValue, int maximumValue, int interval, const juce::String& initial)
    : ZEBSpinControl (makeSpinControlSkinProperties (skin, width, minimumValue, maximumValue, interval, initial))
{
}

ZEBSpinControl::~ZEBSpinControl()
{
    editor.removeListener (this);
}

void ZEBSpinControl::buildChildren (const SpinControlSkinProperties& p)
{
    const auto w = editorWidth;
    addAndMakeVisible (editor);
    editor.setBounds (0, 0, w, editorHeight);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xFF000000));
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xFF000000));
    editor.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xFFD3D3D3));
    editor.setSelectAllWhenFocused (true);
    // Only digits can be typed, at most four, so typed input is empty or lies between 0 and 9999.
    editor.setInputRestrictions (4, "1234567890");
    editor.setText (initialText, false);
    editor.setCaretVisible (false);
    editor.addListener (this);

    if (p.hasStepButtons)
    {
        incrementButton = makeStepButton ("Increment Button", p.increment, p.incrementDown, { w, 0, buttonWidth, buttonHeight });
        decrementButton = makeStepButton ("Decrement Button", p.decrement, p.decrementDown, { w, buttonHeight, buttonWidth, buttonHeight });
        // The overlays are added after the controls so that they lie on top and receive the
        // clicks.
        editorOverlay = makeOverlay ({ 0, 0, w, editorHeight });
        incrementOverlay = makeOverlay ({ w, 0, buttonWidth, editorHeight });
        // Must be added after incrementOverlay, which reaches down to y 27 and would otherwise
        // take clicks meant for the lower button from y 14.
        decrementOverlay = makeOverlay ({ w, buttonHeight, buttonWidth, editorHeight });
    }

    // Comes last because it disables the children and shows the overlays created above.
    setControlsEnabled (false);
}

std::unique_ptr<juce::ImageButton> ZEBSpinControl::makeStepButton (const juce::String& name, const juce::Image& up, const juce::Image& down, juce::Rectangle<int> bounds)
{
    auto button = std::make_unique<juce::ImageButton> (name);
    button->setImages (false, true, true, up, 1.0f, {}, up, 1.0f, {}, down, 1.0f, {});
    button->addListener (this);
    button->setBounds (bounds);
    // A held button repeats after 300 ms, at first every 100 ms and then faster the longer it is
    // held.
    button->setRepeatSpeed (300, 100, 0);
    addAndMakeVisible (*button);
    return button;
}

std::unique_ptr<juce::Label> ZEBSpinControl::makeOverlay (juce::Rectangle<int> bounds)
{
    auto overlay = std::make_unique<juce::Label>();
    overlay->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    overlay->setBounds (bounds);
    // Routes presses on the overlay to mouseDown() of this control, with the overlay as
    // eventComponent.
    overlay->addMouseListener (this, false);
    addAndMakeVisible (*overlay);
    return overlay;
}

// Empty text reads as 0.
int ZEBSpinControl::getValue() const
{
    return editor.getText().getIntValue();
}

// Overlays and controls are opposites: the overlays are visible exactly while the controls are
// disabled, or they would block the clicks.
void ZEBSpinControl::setControlsEnabled (bool enabled)
{
    editor.setEnabled (enabled);
    for (auto* button : { incrementButton.get(), decrementButton.get() })
        if (button != nullptr)
            button->setEnabled (enabled);

    for (auto* overlay : { editorOverlay.get(), incrementOverlay.get(), decrementOverlay.get() })
        if (overlay != nullptr)
            overlay->setVisible (! enabled);
}

void ZEBSpinControl::writeValue (int value)
{
    const auto text = juce::String (value);
    // Texts are compared, not numbers, so "007" is rewritten as "7". A rewrite also leads to
    // textEditorTextChanged(), while an unchanged text causes no notification.
    if (editor.getText() != text)
        editor.setText (text, true);
}

// The current text stays as it is, even if out of range, until the next step or clamp.
void ZEBSpinControl::setRange (int newMinimum, int newMaximum)
{
    minimum = newMinimum;
    maximum = newMaximum;
}

void ZEBSpinControl::clampTypedText()
{
    // If maximum is below minimum, minimum serves as both limits. With a range of 1 to 8, empty
    // text becomes 1 and 50 becomes 8.
    if (clampsTypedText)
        writeValue (juce::jlimit (minimum, juce::jmax (minimum, maximum), getValue()));
}

void ZEBSpinControl::increment()
{
    // The limit applies to the result: with a range of 1 to 8, stepping up from 8 stays at 8, and
    // from a typed 50 it goes to 8.
    writeValue (juce::jlimit (minimum, juce::jmax (minimum, maximum), getValue() + 1));
}

void ZEBSpinControl::decrement()
{
    writeValue (juce::jlimit (minimum, juce::jmax (minimum, maximum), getValue() - 1));
}

// Shared by Return and Escape, so Escape keeps the typed text too. Clamping comes before the focus
// is given away, and losing it runs textEditorFocusLost(), which finds the text already limited.
void ZEBSpinControl::finishEditing()
{
    clampTypedText();
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        focused->giveAwayKeyboardFocus();
    sendChangeMessage();
}

void ZEBSpinControl::mouseDown (const juce::MouseEvent& e)
{
    const auto* source = e.eventComponent;
    // Presses on the control itself also arrive here and are ignored.
    if (source == nullptr || ! (source == editorOverlay.get() || source == incrementOverlay.get() || source == decrementOverlay.get()))
        return;

    // Must come first, since a disabled editor cannot take the keyboard focus. The overlay has
    // used up this press, so the step or focus change is done here by hand.
    setControlsEnabled (true);
    if (source == editorOverlay.get())
        editor.grabKeyboardFocus();
    else if (source == incrementOverlay.get())
        increment();
    else
        decrement();

    sendChangeMessage();
}

void ZEBSpinControl::focusOfChildComponentChanged (FocusChangeType)
{
    // A caret blinks on its own timer even while its editor has no focus.
    editor.setCaretVisible (editor.hasKeyboardFocus (false));
    if (isEnabled())
        sendChangeMessage();
}

void ZEBSpinControl::textEditorTextChanged (juce::TextEditor&)
{
    // Sent while typing, before any clamping: with a range of 10 to 99, typing 50 can first report
    // 5.
    sendChangeMessage();
}

void ZEBSpinControl::textEditorReturnKeyPressed (juce::TextEditor&)
{
    finishEditing();
}

void ZEBSpinControl::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    finishEditing();
}

void ZEBSpinControl::textEditorFocusLost (juce::TextEditor&)
{
    // Leaving the editor commits the text in the same way as Return.
    clampTypedText();
    sendChangeMessage();
}

void ZEBSpinControl::buttonClicked (juce::Button* button)
{
    if (! isEnabled())
        return;

    if (button == incrementButton.get())
        increment();
    else if (button == decrementButton.get())
        decrement();

    sendChangeMessage();
}
