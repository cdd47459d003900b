#pragma once

#include "app/look/TavrinLookAndFeel.h"
#include "widgets/skin/SkinManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The program's own skin, loaded for one test. */
struct ProgramSkin
{
    ProgramSkin();
    SkinManager skin;
};

/** The button child of a panel with that component name, or null. */
juce::Button* findChildButton (juce::Component& panel, const juce::String& name);

/** The content of a dialog window on the screen whose content has that
    component name, or null when none shows. */
juce::Component* findShownDialogContent (const juce::String& name);

/** A tool's panel shown as the program shows it: content of a modal dialog
    window that does not own it, in the program's look, which is the default
    look while the window shows. The window goes with the object. */
class ShownToolPanel
{
public:
    ShownToolPanel (juce::Component& panel, const juce::String& title);
    ~ShownToolPanel();

    juce::DialogWindow& getWindow() { return *window; }
    /** Runs the message loop until the window left its modal state; its result
        then, or -1 when it is still modal after timeoutMs. */
    int waitForResult (int timeoutMs = 3000);
    juce::Image snapshot();

private:
    /** The program's look on the program's skin. */
    struct ProgramLook
    {
        ProgramLook();
        ~ProgramLook();
        ProgramSkin skin;
        TavrinLookAndFeel look { skin.skin };
    };

    struct Outcome
    {
        int result = -1;
        bool ended = false;
    };
    // Shared with the modal callback, which may run after this object went.
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
    ProgramLook programLook;
    std::unique_ptr<juce::DialogWindow> window;
};
