#include "app/boxes/AboutDialog.h"

#include "app/boxes/ModalInfoBox.h"
#include "app/boxes/WebPageLink.h"
#include "widgets/skin/SkinManager.h"

AboutDialog::AboutDialog (SkinManager* manager)
    : skinManager (manager)
{
    loadSkin();
    showModal();
}

AboutDialog::~AboutDialog() = default;

juce::String AboutDialog::getVersionText()
{
    return "Version" + juce::String::formatted (" %d.%d.%d", 3, 5, 0);
}

void AboutDialog::loadSkin()
{
    auto* section = findLoadedSection (skinManager, "AboutSkin");
    if (section == nullptr)
        return;

    const auto box = skinManager->readPanelBox (*section);
    setSize (box.bounds.getWidth(), box.bounds.getHeight());
    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
        readWidget (*widget);
}

void AboutDialog::readWidget (const juce::XmlElement& widget)
{
    const auto name = widget.getStringAttribute ("name");
    if (name == "okButton")
    {
        okButton = skinManager->createPaintedButton (&widget, true);
        okButton->setName (name);
        okButton->addChangeListener (this);
        addAndMakeVisible (*okButton);
    }
    else if (name == "QuarvelLogo")
    {
        const auto box = skinManager->readPanelBox (widget);
        logo = box.image;
        logoPosition = box.bounds.getPosition();
    }
    else if (name == "verionLabel")
    {
        versionLabel = createTextLabel (widget, getVersionText());
        versionLabel->setWantsKeyboardFocus (false);
    }
    else if (name == "rightsLabel")
        rightsLabel = createTextLabel (widget, rightsText);
    else if (name == "linkLabel")
    {
        linkLabel = createTextLabel (widget, linkText);
        linkLabel->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        linkLabel->addMouseListener (this, false);
    }
}

std::unique_ptr<ZEBLabelComponent> AboutDialog::createTextLabel (const juce::XmlElement& widget, const juce::String& text)
{
    auto label = skinManager->createLabel (&widget, widget.getStringAttribute ("name"));
    label->setEditable (false);
    label->setMinimumHorizontalScale (1.0f);
    label->setText (text, juce::dontSendNotification);
    addAndMakeVisible (*label);
    return label;
}

void AboutDialog::showModal()
{
    modalResult = runInfoBox (*this, title);
}

void AboutDialog::mouseDown (const juce::MouseEvent& event)
{
    if (linkLabel != nullptr && event.eventComponent == linkLabel.get())
        openWebPage (webPage.toString (false));
}

void AboutDialog::paint (juce::Graphics& g)
{
    if (logo.isValid())
        g.drawImageAt (logo, logoPosition.x, logoPosition.y);
}

void AboutDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The button also reports taking the focus, which any click in the box gives it.
    if (okButton != nullptr && source == okButton.get() && okButton->getEventCode() == ZEBEffectParam::clicked)
        closeInfoBox (*this);
}
