#pragma once

#include "resources/EmbeddedSkin.h"

#include <gtest/gtest.h>

/** The framework's own look with the faces the program carries, as the
    program's look gives them, the default look while the object lives: for a
    test that pins a picture of widgets drawn in the framework's look, so that
    the picture does not depend on the machine's fonts. */
struct CarriedFacesLook : juce::LookAndFeel_V4
{
    CarriedFacesLook()
    {
        EXPECT_TRUE (EmbeddedSkin::load (skin).wasOk());
        juce::LookAndFeel::setDefaultLookAndFeel (this);
        juce::Typeface::clearTypefaceCache();
    }
    ~CarriedFacesLook() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override { return skin.typefaceForFont (font); }

    SkinManager skin;
};
