#pragma once

#include "app/content/ToolPanels.h"
#include "app/shell/AppPreferences.h"
#include "resources/EmbeddedSkin.h"
#include "widgets/skin/SkinManager.h"

#include <gtest/gtest.h>

// What a batch dialog reaches of the program: the built-in skin and a set of
// preferences that is never written. No engine, unit or session.
class BatchDialogHost : public ToolHost
{
public:
    BatchDialogHost() { EXPECT_TRUE (EmbeddedSkin::load (skin).wasOk()); }

    AppPreferences* getPreferences() override { return &preferences; }
    TavrinSession* getSession() override { return nullptr; }
    TavrinProcessing* getProcessing() override { return nullptr; }
    TavrinCommunicator* getCommunicator() override { return nullptr; }
    SkinManager* getSkinManager() override { return &skin; }
    ZEBProgressBar* getProgressBar() override { return nullptr; }

    AppPreferences preferences;
    SkinManager skin;
};

// A home of the test's own for its life, so the desktop logs land there.
class ScopedHome
{
public:
    ScopedHome() : previous (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
    {
        home.getFile().createDirectory();
        setenv ("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);
    }
    ~ScopedHome() { setenv ("HOME", previous.toRawUTF8(), 1); }

    juce::File getDesktop() const { return juce::File::getSpecialLocation (juce::File::userDesktopDirectory); }

private:
    juce::TemporaryFile home { "home" };
    juce::String previous;
};
