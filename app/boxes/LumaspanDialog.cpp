#include "app/boxes/LumaspanDialog.h"

#include "app/boxes/ModalInfoBox.h"

LumaspanDialog::LumaspanDialog (SkinManager* manager)
    : skinManager (manager)
{
    loadSkin();
}

LumaspanDialog::~LumaspanDialog() = default;

void LumaspanDialog::show (SkinManager* skinManager)
{
    auto box = std::make_unique<LumaspanDialog> (skinManager);
    auto* ok = box->okButton.get();
    launchInfoBox (std::move (box), title, ok);
}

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
    static const SkinTable<D> table {
        "LumaspanInfoSkin",
        {
            { "OkayButton", K::paintedButton, &D::okButton },
            // Focused, the text would keep Escape from closing the box.
            { "LumaspanInfoLabel", K::multiLineLabel, &D::infoLabel, nullptr, { O::noKeyboardFocus, [] (D& d, auto&, auto&)
                                                                                { d.infoLabel->setText (getInfoText(), false); } } },
        },
    };
    return table;
}

void LumaspanDialog::loadSkin()
{
    bindSizedSkin (*this, skinManager, skinTable());
}

void LumaspanDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The button also reports taking the focus, which any click in the box gives it.
    if (okButton != nullptr && source == okButton.get() && okButton->getEventCode() == ZEBEffectParam::clicked)
        closeInfoBox (*this);
}
