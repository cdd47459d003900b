#pragma once

#include "app/mixer/TavrinRotaryKnob.h"
#include "app/mixer/TavrinSliderComponent.h"
#include "widgets/CachedNumberText.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/ZEBOverlay.h"
#include "widgets/ZEBPaintedButton.h"
#include "widgets/skin/SkinTable.h"
#include "widgets/skin/SliderSkinSettings.h"

#include <array>
#include <memory>

class CommCommandSink;
class SlotEditor;

/** One channel strip of the mixer: the level fader with its readout, mute and
    solo, the button of the slot's tools drawer and, in the drawer, phase
    invert and the delay, low-cut and high-cut knobs. Every user action is
    written at once through the slot editor; the mixer panel's refresh
    writes the session back, so the strip keeps nothing of its own but the
    selection marker and the drawer and phase buttons. Built from the skin's
    "MixerSkin" section; a control the skin lacks is simply not there.

    Mute and solo exclude each other; with single solo on, a solo click asks
    the panel to switch the other strips' solo off. A mute, solo or phase click
    ends by clearing the selected parameter.

    Message thread only. */
class TavrinMixerSlotComponent : public juce::Component,
                                 public juce::Button::Listener,
                                 public juce::ChangeListener,
                                 private juce::FocusChangeListener
{
public:
    /** The selection kind of a mixer strip's widget. */
    static constexpr int selectionKind = 2;

    enum class Knob
    {
        delay,
        lowCut,
        highCut
    };

    /** Built from the skin at once. With a null slot editor or a slot of -1
        nothing is written. */
    TavrinMixerSlotComponent (const SkinManager& skin, CommCommandSink& commands, SlotEditor* slots, int slotIndex);
    ~TavrinMixerSlotComponent() override;

    /** An inactive strip is dimmed, its fader reads "----" with the thumb at
        0 dB and mute and solo are off; the session is not written. */
    void setActive (bool active);
    bool isActive() const;

    /** The level, held to -68..+12 dB, shown as a number; only while active. */
    void setLevel (double levelDb);
    /** The thumb to a fader position (unless the user holds it) and the level it means. */
    void setLevelFromPosition (float position);
    /** The level the thumb's place means, as the readout shows it. */
    juce::String getLevelText() const;

    /** A knob's pointer at a position of its travel, with the value it means as
        its text; the text is not limited, only the pointer. */
    void setKnobPosition (float position, Knob knob);
    /** Holds the value to the knob's range, shows it and returns it. */
    double setKnobValue (Knob knob, double value);

    void setMuted (bool muted);
    void setSoloed (bool soloed);
    void setPhaseInverted (bool inverted);
    bool isMuted() const;
    bool isSoloed() const;
    bool isPhaseInverted() const;

    void setSingleSoloMode (bool on) { singleSoloMode = on; }

    /** Phase normal and the knobs at an empty slot's 0 ms, 20 Hz and 20000 Hz. */
    void resetTools();
    /** Shows the drawer closed and has the owner close it. */
    void closeTools();
    /** Shows the drawer closed; nothing else happens. */
    void showToolsClosed();

    void setSelection (int slot, int kind);
    void clearSelection();
    /** The widget becomes the selected parameter and takes the keyboard focus,
        unless a value field is being typed into: that one is selected then. */
    void selectParameter (juce::Component* widget);
    juce::Component* getSelectedWidget() const { return selectedWidget; }

    /** The fader law: position 0..1 of the fader for a level in dB, and back. */
    static float levelToFaderPosition (double levelDb);
    static juce::String faderPositionToLevel (float position);
    /** A level as the readout writes it, never "-0.00". */
    static juce::String formatLevel (double levelDb);

    TavrinRotaryKnob* getKnob (Knob knob) const { return knobs[(size_t) knob].get(); }

    void paint (juce::Graphics& g) override;
    /** The selection frame, on the selected widget's own edge while it holds
        the keys: inside its focus ring, where no drawer or strip cuts it. */
    void paintOverChildren (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The widgets the skin's "MixerSkin" section makes; the knobs are the mixer's own. */
    using Skin = SkinTable<TavrinMixerSlotComponent, std::unique_ptr<TavrinRotaryKnob>>;
    static const Skin& skinTable();

private:
    template <Knob knob>
    static std::unique_ptr<TavrinRotaryKnob>& knobOf (TavrinMixerSlotComponent& strip)
    {
        return strip.knobs[(size_t) knob];
    }
    /** A knob made from the skin takes its law's unit and start. */
    void startKnob (Knob knob);
    /** The knob's readout for a value in its law's format. */
    const juce::String& knobText (Knob knob, double value);
    void createLevelSlider (const SkinManager& skin, const juce::XmlElement& widget);

    bool canWrite() const { return slots != nullptr && slot != -1; }
    void faderChanged();
    void knobChanged (Knob knob);
    void muteOrSoloClicked (bool mute);
    void phaseButtonClicked();
    void openTools();
    void showDrawer (bool open);
    static void showInstead (juce::Component* hidden, juce::Component* shown);
    bool isKnob (const juce::Component* widget) const;
    void globalFocusChanged (juce::Component*) override;
    void drawSelectionOutline (juce::Graphics& g, const juce::Component& widget) const;

    CommCommandSink& commands;
    SlotEditor* slots;
    int slot;
    PlacedSkinImage background;
    SliderSkinSettings faderSettings;
    std::unique_ptr<TavrinSliderComponent> fader;
    std::unique_ptr<ZEBPaintedButton> muteButton, soloButton;
    std::unique_ptr<ZEBDrawableButton> toolsClosedButton, toolsOpenButton, phaseOffButton, phaseOnButton;
    std::unique_ptr<ZEBOverlay> overlay;
    std::array<std::unique_ptr<TavrinRotaryKnob>, 3> knobs;
    std::array<CachedNumberText, 3> knobTexts;
    CachedNumberText levelText;
    juce::Component* selectedWidget = nullptr;
    int markerSlot = -1, markerKind = 0;
    bool singleSoloMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TavrinMixerSlotComponent)
};
