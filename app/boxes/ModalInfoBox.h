#pragma once

#include "widgets/ZEBPaintedButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SkinManager;

// What the about and Lumaspan boxes share: each binds one skin section, shows
// in a window that owns it and closes from its OK button.

/** Shows the content modally, without blocking, on the dialog background,
    centred on the screen, with the program's own title bar, not resizable,
    closed by Escape. The box opens with the keyboard focus on its OK button
    (when it has one), as every box of the program does, so Return, Space
    and Tab work at once. The window owns the content and goes with it once
    the box closes. */
void launchInfoBox (std::unique_ptr<juce::Component> content, const juce::String& title, juce::Component* okButton);

/** Ends the modal state of the dialog window around the content. */
void closeInfoBox (juce::Component& content);

/** A box of the skin that shows in a window of its own and closes from its
    OK button, which the box's skin table makes. Box is made from the skin
    manager and names its window's title. Message thread only. */
template <typename Box>
class ModalInfoBox : public juce::Component,
                     public juce::ChangeListener
{
public:
    /** Opens a new box modally without blocking; its window deletes it once it is closed. */
    static void show (SkinManager* skinManager)
    {
        auto box = std::make_unique<Box> (skinManager);
        auto* ok = box->okButton.get();
        launchInfoBox (std::move (box), Box::title, ok);
    }

    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        // The button also reports taking the focus, which any click in the box gives it.
        if (okButton != nullptr && source == okButton.get() && okButton->getEventCode() == ZEBEffectParam::clicked)
            closeInfoBox (*this);
    }

protected:
    static std::unique_ptr<ZEBPaintedButton>& okButtonOf (Box& box) { return box.okButton; }

    std::unique_ptr<ZEBPaintedButton> okButton;
};
