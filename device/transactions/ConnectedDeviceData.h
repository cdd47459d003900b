#pragma once

#include "device/protocol/DeviceModel.h"
#include "device/protocol/DeviceRecords.h"
#include "device/protocol/GridBlockSet.h"
#include "device/protocol/ReplyCollectors.h"
#include "device/protocol/SysExParsers.h"
#include "device/transactions/CabEasySetupInfo.h"
#include "device/transactions/DeviceStateModel.h"
#include "device/transactions/V3PresetData.h"

/**
    What the transaction engine has learnt about the connected unit: who it is
    (identified model, firmware, slot counts), the names of its cab slots, its
    current preset (number, name, block layout and states) and the parameter
    values it reported. The engine's reply parsers fill it; the windows read it
    through the engine.

    The older units (3, 6, 7, 8) number their cabs in one run, factory cabs
    first, with the scratchpads after the last cab; the third generation keeps
    banks of 1024 slots.

    Message thread only.
*/
class ConnectedDeviceData
{
public:
    /** Cab names are stored as at most this many bytes of UTF-8. */
    static constexpr int maxCabNameBytes = CabNameRecord::nameBytes - 1;

    // Identity ------------------------------------------------------------------
    bool identified = false;
    juce::uint8 identifiedModel = noDeviceModel;
    DeviceInfo deviceInfo;
    bool deviceInfoValid = false;
    SystemInfo systemInfo;
    bool systemInfoValid = false;

    // Cab names -----------------------------------------------------------------
    juce::Array<CabNameRecord> cabList;
    juce::Array<CabNameRecord> scratchpadList;
    bool allNamesPending = false;
    bool scratchpadPending = false;

    // Current preset (older units) ----------------------------------------------
    juce::String presetName;
    juce::int32 patchNumber = -1;
    juce::uint16 displayOffset = 0;
    juce::int32 sceneNumber = 0;
    juce::Array<QueryStateRecord> blockStates;
    GridBlockSet grid;
    DeviceStateModel stateModel;

    // Current preset (third generation) -----------------------------------------
    V3PresetData v3Preset;

    /** Forgets the current preset: its number, name, layout, states and the
        reported parameter values. */
    void clearPreset();
    /** Forgets everything learnt from the unit, its identity included. */
    void clearAll();

    bool isThirdGeneration() const;
    /** The unit's user cab slots, or 0 while no unit is identified. */
    int getUserCabSlots() const;
    /** How many entries of the cab list are factory cabs. */
    int getFactoryCount() const;
    /** The slot of the first scratchpad, which step 22 asks from. */
    int getScratchpadBaseSlot() const;
    /** The list selector of a block from the reported block states; 0 when
        the block has no state. */
    int findBlockListSelector (int blockId) const;

    // Cab lists -------------------------------------------------------------------
    void getUserCabList (juce::StringArray& names, juce::Array<juce::int16>& slots, juce::Array<juce::uint8>& flags) const;
    void getScratchpadCabList (juce::StringArray& names, juce::Array<juce::int16>& slots, juce::Array<juce::uint8>& flags) const;
    void setUserCabName (juce::uint16 slot, const juce::String& name);
    void setScratchpadCabName (juce::uint16 index, const juce::String& name);

    /** Label and name of a cab by its index in the older units' numbering
        (factory cabs, user cabs, then scratchpads). False past the last
        scratchpad. */
    bool formatCabSlotLabel (int index, juce::String& name, juce::String& label) const;
    /** Label and name of a third-generation cab by bank and slot. */
    bool formatV3CabSlotLabel (int bank, int slot, juce::String& name, juce::String& label) const;

    // Preset ------------------------------------------------------------------------
    bool getCurrentPresetNumber (juce::uint16& number, juce::uint16& second) const;
    juce::String getPresetName() const;
    /** The four cab locations of a third-generation preset's cab block. */
    bool getPresetCabInfo (CabEasySetupInfo& info) const;
    /** What cab block 108 or 109 of an older unit's preset holds. */
    bool getCabBlockDescription (int blockId, bool& hasLeft, juce::String& left, bool& hasRight, juce::String& right) const;

    // Cab selections ------------------------------------------------------------------
    /** Parameter changes that put the chosen scratchpads into the cab blocks of
        an older unit. */
    juce::Array<ParamChange> buildLegacyCabSelections (const CabEasySetupInfo& info) const;
    /** The same for a third-generation unit's cab block. */
    juce::Array<ParamChange> buildV3CabSelections (const CabEasySetupInfo& info, juce::uint16 cabBlockId) const;

    /** name as at most maxCabNameBytes of UTF-8, never cut inside a character. */
    static juce::String limitCabName (const juce::String& name);
};
