#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One line of the import notice: a stereo IR's name and the channel to take
    from it. Item ids count from 1 ("Left" 1, "Right" 2). Message thread only. */
class StereoIRChannelChooser : public juce::Component
{
public:
    static constexpr int nameWidth = 400;
    static constexpr int chooserWidth = 70;
    static constexpr int lineHeight = 25;
    static constexpr float nameFontHeight = 15.0f;

    StereoIRChannelChooser (const juce::String& irName, const juce::StringArray& itemTexts, int selectedId);

    int getSelectedId() const { return chooser.getSelectedId(); }

private:
    /** Return answers the notice (its OK), as in any box; the arrows still
        step the channel and a click opens the list. */
    struct ChannelList : public juce::ComboBox
    {
        bool keyPressed (const juce::KeyPress& key) override
        {
            return ! key.isKeyCode (juce::KeyPress::returnKey) && juce::ComboBox::keyPressed (key);
        }
    };

    void lookAndFeelChanged() override;
    void useMessageFont();

    juce::Label name;
    ChannelList chooser;

    JUCE_DECLARE_NON_COPYABLE (StereoIRChannelChooser)
};
