#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The binding between a value widget and the parameter it shows.

    It holds the parameter's presentation state and is the one channel by which
    a widget reports what the user did: the widget stores an event code (and a
    detail value) and the binding sends a change message. Listeners read the
    code with getEventCode() and then ask the widget for its value through the
    virtual operations below.

    Threads: everything runs on the message thread, except that eventCode and
    eventDetail are guarded by `lock` so that a reader elsewhere sees a
    consistent pair.
*/
class ZEBEffectParam : public virtual juce::ChangeBroadcaster
{
public:
    /** The event codes a widget stores with sendEvent(). */
    enum EventCode
    {
        textEntryCancelled = 0,
        pressed = 1,
        clicked = 2,
        toggleRequest = 3,
        valueDragged = 4,
        stepUpSmall = 5,
        stepUpLarge = 6,
        stepDownSmall = 7,
        stepDownLarge = 8,
        doubleClicked = 9,
        valueTyped = 10,
        secondaryPressed = 11,
        rightClicked = 13
    };

    /** A pattern of the shift, ctrl and alt keys. */
    struct ModifierPattern
    {
        bool shift = false;
        bool ctrl = false;
        bool alt = false;

        /** True when the three keys held now are exactly the pattern's. */
        bool matchesCurrentKeys() const;
    };

    ZEBEffectParam() = default;
    ~ZEBEffectParam() override = default;

    virtual void getItemText (juce::String& out);
    virtual void cancelTextEntry();
    virtual bool isTextEntryActive();
    virtual juce::int32 getRawValue() = 0;
    virtual juce::int32 getSecondaryValue() = 0;
    virtual void getText (juce::String& out) = 0;
    virtual float getFloatValue() = 0;
    virtual void setDeviceValue (juce::uint16 rawValue, juce::uint16 midiValue, const juce::String& valueText) = 0;
    virtual void setSecondaryValue (juce::uint16 value);
    virtual ZEBEffectParam* getSecondaryControl() = 0;
    virtual juce::Component* getLabelComponent() = 0;
    virtual bool isOwnMouseEvent (const juce::MouseEvent& event) = 0;
    virtual void stateChanged() = 0;
    virtual void unitChanged() = 0;
    virtual void rangeChanged() = 0;
    virtual void appearanceChanged() = 0;
    virtual void reservedChanged1() = 0;
    virtual void reservedChanged2() = 0;
    virtual void displayTextChanged() = 0;
    virtual void sendEvent (juce::int32 code, bool synchronous, juce::int32 detail);

    juce::int32 getEventCode() const;
    juce::int32 getEventDetail() const;
    juce::int32 getStepEventCode (bool increment) const;

    /** Sends the step event a wheel movement asks for. A purely sideways movement
        steps nothing: it is meant for whatever scrolls around the control. */
    void sendWheelStep (const juce::MouseWheelDetails& wheel, bool controlEnabled);

    /** Sends the step event for the up or down arrow key; false for any other key. */
    bool sendArrowKeyStep (const juce::KeyPress& key);

    bool isDragModeModifierDown() const { return dragModeModifiers.matchesCurrentKeys(); }
    bool isFineModifierDown() const { return fineModifiers.matchesCurrentKeys(); }
    bool isDoubleClickModifierDown() const { return doubleClickModifiers.matchesCurrentKeys(); }

    void setDisplayText (const juce::String& text);
    void getDisplayText (juce::String& out) const { out = displayText; }
    void setUnit (juce::int32 id);
    void useRangeMapping() { rawValueMode = 1; }

    /** The text shown after a value of the given unit; "" for an unknown id. */
    static juce::String getUnitText (juce::int32 id);

    ModifierPattern dragModeModifiers { false, false, true };
    ModifierPattern fineModifiers { false, true, false };
    ModifierPattern doubleClickModifiers { false, false, false };

    juce::int32 rawValueMode = 0;
    bool togglable = false;
    bool toggleState = false;
    juce::String unitText;
    juce::int32 unitId = 0;
    bool hasRange = false;
    float rangeMin = 0.0f;
    float rangeMax = 0.0f;
    float enabledAlpha = 1.0f;
    float disabledAlpha = 0.6f;
    bool wheelReversed = false;
    bool wheelEnabled = true;
    juce::int32 stepMode = 1;
    bool holdPosition = false;
    juce::String displayText;
    bool rightClickToggles = true;

private:
    juce::int32 eventCode = 0; // guarded by lock
    juce::int32 eventDetail = 0; // guarded by lock
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (ZEBEffectParam)
};

/** The base of every value widget: a neutral body for each operation of the
    binding except displayTextChanged(), which each widget supplies. */
class ZEBEffectParam_Impl : public ZEBEffectParam
{
public:
    juce::int32 getRawValue() override { return 0; }
    juce::int32 getSecondaryValue() override { return 0; }
    void getText (juce::String& out) override { out = {}; }
    float getFloatValue() override { return 0.0f; }
    void setDeviceValue (juce::uint16, juce::uint16, const juce::String&) override {}
    ZEBEffectParam* getSecondaryControl() override { return nullptr; }
    juce::Component* getLabelComponent() override { return nullptr; }
    bool isOwnMouseEvent (const juce::MouseEvent& event) override;
    void stateChanged() override {}
    void unitChanged() override {}
    void rangeChanged() override {}
    void appearanceChanged() override {}
    void reservedChanged1() override {}
    void reservedChanged2() override {}
    void displayTextChanged() override = 0;
};
