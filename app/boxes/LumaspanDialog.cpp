/*
 * Builds the Lumaspan information box by binding a table of skin elements to the box's members,
 * with the label's text filled in from the same table.
 */
#include "app/boxes/LumaspanDialog.h"

#include "app/boxes/ModalInfoBox.h"

LumaspanDialog::LumaspanDialog (SkinManager* skinManager)
{
    // Binding belongs in the constructor, as ModalInfoBox::show reads okButton right after making
    // the box in order to give it the focus.
    bindSizedSkin (*this, skinManager, skinTable());
}

LumaspanDialog::~LumaspanDialog() = default;

juce::String LumaspanDialog::getInfoText()
{
    // The symbol face draws the Lumaspan mark at this code point.
    constexpr juce::juce_wchar lumaspanMark = 209;
    return "Lumaspan" + juce::String::charToString (lumaspanMark)
           + " is Quarvel Audio Systems' proprietary technique to enhance the spectral resolution of an Impulse "
             "Response without adding excessive CPU burden and any additional latency.";
}

const SkinTable<LumaspanDialog>& LumaspanDialog::skinTable()
{
    using D = LumaspanDialog;
    using K = SkinKind;
    using O = SkinOption;
    // Made once, on the first call, and shared by every box, so its entries reach members only
    // through the box passed to them.
    static const SkinTable<D> table {
        "LumaspanInfoSkin",
        {
            { "OkayButton", K::paintedButton, &D::okButtonOf },
            // Focused, the text would keep Escape from closing the box.
            { "LumaspanInfoLabel", K::multiLineLabel, &D::infoLabel, nullptr, { O::noKeyboardFocus, [] (D& d, auto&, auto&)
                                                                                { d.infoLabel->setText (getInfoText(), false); } } },
        },
    };
    return table;
}
