/*
 * Fills the about box from a table that ties the skin's widget names to members, then draws the
 * logo and opens the web page when the link is clicked. The constructor does the binding; paint()
 * and mouseDown() use its results and check them first, because the image or label may be absent.
 */
#include "app/boxes/AboutDialog.h"

#include "app/boxes/ModalInfoBox.h"
#include "app/boxes/WebPageLink.h"
#include "app/ground/ProductName.h"
#include "widgets/skin/SkinManager.h"

AboutDialog::AboutDialog (SkinManager* skinManager)
{
    bindSizedSkin (*this, skinManager, skinTable());
}

AboutDialog::~AboutDialog() = default;

juce::String AboutDialog::getVersionText()
{
    return juce::String ("Version ") + productVersion;
}

const SkinTable<AboutDialog>& AboutDialog::skinTable()
{
    using D = AboutDialog;
    using K = SkinKind;
    using O = SkinOption;
    // Built on first use and shared by all about boxes. The entries therefore hold pointers to
    // members, and the version callback receives its dialog as an argument. Widget names must
    // match the skin letter for letter, "verionLabel" included.
    static const SkinTable<D> table {
        "AboutSkin",
        {
            { "okButton", K::paintedButton, &D::okButtonOf },
            { "QuarvelLogo", K::record, &D::logo },
            { "verionLabel", K::label, &D::versionLabel, nullptr, { O::noKeyboardFocus, [] (D& d, auto&, auto&)
                                                                    { d.versionLabel->setText (getVersionText(), juce::dontSendNotification); } } },
            { "rightsLabel", K::label, &D::rightsLabel, rightsText },
            { "linkLabel", K::label, &D::linkLabel, linkText, O::handCursor | O::panelHearsMouse },
        },
    };
    return table;
}

void AboutDialog::mouseDown (const juce::MouseEvent& event)
{
    // Clicks on the panel itself arrive here too, so the event's component decides whether the
    // link was meant.
    if (linkLabel != nullptr && event.eventComponent == linkLabel.get())
        openWebPage (webPage.toString (false));
}

void AboutDialog::paint (juce::Graphics& g)
{
    if (logo.image.isValid())
        g.drawImageAt (logo.image, logo.position.x, logo.position.y);
}
