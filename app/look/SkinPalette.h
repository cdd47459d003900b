#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The skin's palette, which the framework's own widgets take: the choosers,
    lists, text boxes, combo boxes, toggles, scroll bars, progress bars and the
    background of every dialog window. The values are the shipped skin's; its
    "PaletteSkin" section may replace each. */
struct SkinPalette
{
    juce::Colour panel { 0xFF2C2E33 };
    juce::Colour well { 0xFF141517 };
    juce::Colour divider { 0xFF3A3D42 };
    juce::Colour control { 0xFF34373C };
    juce::Colour controlBorder { 0xFF4A4D52 };
    juce::Colour controlBorderOver { 0xFF5A5E64 };
    juce::Colour text { 0xFFD8D8D8 };
    juce::Colour textDim { 0xFF989898 };
    juce::Colour textFaint { 0xFF7C7F85 };
    juce::Colour accent { 0xFFFFBC00 };
    juce::Colour accentDim { 0xFFA47C16 };
    /** The keyboard focus ring: apart from the accent, which marks what is on. */
    juce::Colour focus { 0xFF4FC3F7 };

    /** Reads the attributes of a "PaletteSkin" section; absent ones keep their value. */
    void read (const juce::XmlElement& section);

    /** Gives the framework's colour ids of a look-and-feel these colours. */
    void applyTo (juce::LookAndFeel& look) const;
};
