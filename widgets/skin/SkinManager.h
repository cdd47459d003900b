#pragma once

#include "widgets/skin/KnobSkinSettings.h"
#include "widgets/skin/PanelSkinRecords.h"
#include "widgets/skin/SkinArchive.h"
#include "widgets/skin/SliderSkinSettings.h"
#include "widgets/skin/WidgetSkinProperties.h"

#include <memory>

class VortanReadout;
class ZEBDrawableButton;
class ZEBLabelComponent;
class ZEBLedComponent;
class ZEBMultiLineLabelComponent;
class ZEBOverlay;
class ZEBPaintedButton;
class ZEBProgressBar;
class ZEBSpinControl;
class ZEBToggleButton;
class ZebScrollableListCtrl;

/** A loaded skin (SkinArchive) with its readers and factories: each reader
    turns one element of the layout into its record, each factory builds a
    widget from one. Widgets never see it; a panel reads its section through
    its skin table (SkinTable.h).

    Message thread only. */
class SkinManager : public SkinArchive
{
public:
    SkinManager() = default;

    /** Widget readers: each builds one widget from a `Widget` element of the
        layout, new and owned by the caller, not yet added to a parent and not
        yet visible; null for a null element. */
    std::unique_ptr<ZEBLabelComponent> createLabel (const juce::XmlElement* element, const juce::String& name) const;
    std::unique_ptr<VortanReadout> createReadout (const juce::XmlElement* element, const juce::String& name, juce::ChangeListener* listener) const;
    std::unique_ptr<ZEBLedComponent> createLed (const juce::XmlElement* element, const juce::String& name) const;
    std::unique_ptr<ZEBOverlay> createOverlay (const juce::XmlElement* element, const juce::String& name) const;
    std::unique_ptr<ZEBDrawableButton> createDrawableButton (const juce::XmlElement* element, const juce::String& name, juce::Button::Listener* listener) const;
    std::unique_ptr<ZEBPaintedButton> createPaintedButton (const juce::XmlElement* element, bool wantsKeyboardFocus) const;
    std::unique_ptr<ZEBToggleButton> createToggleButton (const juce::XmlElement* element) const;
    std::unique_ptr<ZEBToggleButton> createLabelledToggleButton (const juce::XmlElement* element) const;

    std::unique_ptr<ZEBMultiLineLabelComponent> createMultiLineLabel (const juce::XmlElement* element, const juce::String& name, const juce::String& text) const;
    std::unique_ptr<ZEBSpinControl> createSpinControl (const juce::XmlElement* element) const;
    std::unique_ptr<ZEBProgressBar> createProgressBar (const juce::XmlElement* element) const;
    std::unique_ptr<ZebScrollableListCtrl> createScrollableList (const juce::XmlElement* element) const;

    /** Fills the record from a knob element and marks it valid; images and
        justifications the element does not name keep the record's values.
        Knobs are then built from the record by makeSkinnedKnob. */
    void readKnobSettings (const juce::XmlElement* element, KnobSkinSettings& settings) const;

    /** Fills the record from a fader element and marks it valid; faders are
        then built from it by makeSkinnedSlider. */
    void readSliderSettings (const juce::XmlElement* element, SliderSkinSettings& settings) const;

    /** Property readers: each reads one element into its widget's record;
        a null element gives a record that is not valid. */
    OverlaySkinProperties readOverlayProperties (const juce::XmlElement* element, const juce::String& name) const;
    MultiLineLabelSkinProperties readMultiLineLabelProperties (const juce::XmlElement* element, const juce::String& name) const;
    SpinControlSkinProperties readSpinControlProperties (const juce::XmlElement* element) const;
    ProgressBarSkinProperties readProgressBarProperties (const juce::XmlElement* element) const;
    ListSkinProperties readListProperties (const juce::XmlElement* element) const;
    ToggleSkinProperties readToggleProperties (const juce::XmlElement& element) const;
    TextBoxSkinProperties readTextBoxProperties (const juce::XmlElement& element) const;
    BubbleSkinProperties readBubbleProperties (const juce::XmlElement& element) const;
    ViewportSkinProperties readViewportProperties (const juce::XmlElement& element) const;

    /** Panel readers (PanelSkinRecords.h): each reads one element, a section
        or a `Widget`, into its record. */
    PanelBoxSkinProperties readPanelBox (const juce::XmlElement& element) const;
    PlotSkinProperties readPlotProperties (const juce::XmlElement& element) const;
    EditableNameSkinProperties readEditableNameProperties (const juce::XmlElement& element) const;
    PlainLabelSkinProperties readPlainLabelProperties (const juce::XmlElement& element) const;
    MetaRowSkinProperties readMetaRowProperties (const juce::XmlElement& element) const;

    /** The image an attribute names; a null image for an empty name. */
    juce::Image readImage (const juce::XmlElement& element, const char* attribute) const;

    /** The typeface an attribute names, as getTypeface gives it. */
    juce::Typeface::Ptr readTypeface (const juce::XmlElement& element, const char* attribute) const;

    /** The font of the typeface an attribute names, as makeFont gives it. */
    juce::Font readFont (const juce::XmlElement& element, const char* attribute) const;

    /** A font of the named typeface, or the framework's default font when the
        name is empty or unknown. */
    juce::Font makeFont (const juce::String& typefaceName) const;

    JUCE_DECLARE_NON_COPYABLE (SkinManager)
};
