#include "app/boxes/AboutDialog.h"

#include "app/boxes/ModalInfoBox.h"
#include "app/boxes/WebPageLink.h"
#include "app/ground/ProductName.h"
#include "widgets/skin/SkinManager.h"

AboutDialog::AboutDialog (SkinManager* manager)
    : skinManager (manager)
{
    loadSkin();
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::show (SkinManager* skinManager)
{
    auto box = std::make_unique<AboutDialog> (skinManager);
    auto* ok = box->okButton.get();
    launchInfoBox (std::move (box), title, ok);
}

juce::String AboutDialog::getVersionText()
{
    return juce::String ("Version ") + productVersion;
}

const SkinTable<AboutDialog>& AboutDialog::skinTable()
{
    using D = AboutDialog;
    using K = SkinKind;
    using O = SkinOption;
    static const SkinTable<D> table {
        "AboutSkin",
        {
            { "okButton", K::paintedButton, &D::okButton },
            { "QuarvelLogo", K::record, &D::logo },
            { "verionLabel", K::label, &D::versionLabel, nullptr, { O::noKeyboardFocus, [] (D& d, auto&, auto&)
                                                                    { d.versionLabel->setText (getVersionText(), juce::dontSendNotification); } } },
            { "rightsLabel", K::label, &D::rightsLabel, rightsText },
            { "linkLabel", K::label, &D::linkLabel, linkText, O::handCursor | O::panelHearsMouse },
        },
    };
    return table;
}

void AboutDialog::loadSkin()
{
    bindSizedSkin (*this, skinManager, skinTable());
}

void AboutDialog::mouseDown (const juce::MouseEvent& event)
{
    if (linkLabel != nullptr && event.eventComponent == linkLabel.get())
        openWebPage (webPage.toString (false));
}

void AboutDialog::paint (juce::Graphics& g)
{
    if (logo.image.isValid())
        g.drawImageAt (logo.image, logo.position.x, logo.position.y);
}

void AboutDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The button also reports taking the focus, which any click in the box gives it.
    if (okButton != nullptr && source == okButton.get() && okButton->getEventCode() == ZEBEffectParam::clicked)
        closeInfoBox (*this);
}
