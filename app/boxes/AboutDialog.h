#pragma once

#include "app/boxes/ModalInfoBox.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/skin/SkinTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SkinManager;

/** The about box: logo, version, rights notice, a link to the maker's web
    page and OK, built from the skin's "AboutSkin" section. show() opens it
    modally without blocking; OK, the close button or Escape closes it, and
    its window deletes it. Message thread only. */
class AboutDialog : public ModalInfoBox<AboutDialog>
{
public:
    static constexpr const char* title = "About Tavrin";
    static constexpr const char* webPageAddress = "https://www.quarvelaudio.com";
    static constexpr const char* rightsText = "Free software under the GNU General Public License, version 3.";
    static constexpr const char* linkText = "Visit www.quarvelaudio.com for news and support";

    explicit AboutDialog (SkinManager* skinManager);
    ~AboutDialog() override;

    /** "Version 3.5.0". */
    static juce::String getVersionText();

    /** The widgets the skin's "AboutSkin" section makes. */
    static const SkinTable<AboutDialog>& skinTable();

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    PlacedSkinImage logo;
    std::unique_ptr<ZEBLabelComponent> versionLabel, rightsLabel, linkLabel;
    juce::URL webPage { webPageAddress };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutDialog)
};
