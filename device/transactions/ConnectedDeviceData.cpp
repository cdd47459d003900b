/*
 * Holds what is known of the connected unit and turns it into cab lists, slot labels, preset
 * details and the parameter changes that select cabs. Older units use one numbering that runs
 * through factory cabs, user cabs and then scratchpads; third-generation units address a cab by
 * bank and slot, so many methods branch on isThirdGeneration. The older numbering is derived from
 * the length of the cab list and the user slot count, so both must be known before its labels and
 * selections are right.
 */
#include "device/transactions/ConnectedDeviceData.h"

#include "device/protocol/DeviceCapabilities.h"
#include "device/protocol/DeviceModel.h"
#include "device/protocol/DeviceSlotCounts.h"
#include "device/transactions/V3CabBanks.h"
#include "ir/core/IRNameHelpers.h"

namespace
{
// Third-generation scratchpads choosable for a cab location.
constexpr int v3Scratchpads = 16;
constexpr int legacyScratchpads = 4;
// The parameters of the older units' cab locations.
constexpr int leftCabParameter = 0;
constexpr int rightCabParameter = 2;
constexpr int cabModeParameter = 12;
// Block ids beyond one byte have no reported state.
constexpr int maxStateBlockId = 255;

// names, slots and flags grow together, so one index fits all three. Nothing is cleared, so
// entries the caller already has stay in front.
void appendRecord (const CabNameRecord& record, int slot, juce::StringArray& names, juce::Array<juce::int16>& slots, juce::Array<juce::uint8>& flags)
{
    names.add (record.name);
    slots.add (static_cast<juce::int16> (slot));
    flags.add (record.flag);
}
} // namespace

void ConnectedDeviceData::clearPreset()
{
    presetName.clear();
    // -1 means that no number is known; getCurrentPresetNumber tests for it on older units.
    patchNumber = -1;
    displayOffset = 0;
    sceneNumber = 0;
    blockStates.clear();
    grid.clear();
    stateModel.clear();
    v3Preset.clear();
}

void ConnectedDeviceData::clearAll()
{
    clearPreset();
    identified = false;
    identifiedModel = noDeviceModel;
    deviceInfo = {};
    deviceInfoValid = false;
    systemInfo = {};
    systemInfoValid = false;
    cabList.clear();
    scratchpadList.clear();
    allNamesPending = false;
    scratchpadPending = false;
}

bool ConnectedDeviceData::isThirdGeneration() const
{
    return isThirdGenerationModel (deviceInfo.modelByte);
}

int ConnectedDeviceData::getUserCabSlots() const
{
    // Until the unit is identified the count is 0, which makes getFactoryCount take all cabs of an
    // older unit for factory cabs.
    if (! identified || identifiedModel == noDeviceModel)
        return 0;
    return getUserCabSlotCount (deviceInfo, systemInfoValid ? &systemInfo : nullptr);
}

int ConnectedDeviceData::getFactoryCount() const
{
    if (isThirdGeneration())
        return systemInfo.factoryCabSlots;

    // The user cabs end the list: 200 names with 50 user slots leave 150 factory cabs. With only
    // 30 names the difference would be -20, so all 30 count as factory cabs.
    const auto n = cabList.size();
    const auto factory = n - getUserCabSlots();
    return factory < 0 ? n : factory;
}

int ConnectedDeviceData::getScratchpadBaseSlot() const
{
    const auto total = getTotalCabSlotCount (deviceInfo, systemInfoValid ? &systemInfo : nullptr);
    return total + getFactoryCount();
}

int ConnectedDeviceData::findBlockListSelector (int blockId) const
{
    if (blockId <= 0 || blockId > maxStateBlockId)
        return 0;

    // The first record of the block decides: bit 0x02 of its fourth byte clear gives selector 1,
    // set gives 0. A block without a record gets 0, like an id out of range.
    for (const auto& record : blockStates)
        if (record.bytes[0] == blockId)
            return (record.bytes[3] & 0x02) == 0 ? 1 : 0;
    return 0;
}

//==============================================================================
void ConnectedDeviceData::getUserCabList (juce::StringArray& names, juce::Array<juce::int16>& slots, juce::Array<juce::uint8>& flags) const
{
    if (isThirdGeneration())
    {
        const auto first = V3CabBanks::firstUserListPosition;
        // The list may be shorter than the model's user range, so the end is cut to its size.
        const auto end = juce::jmin (cabList.size(), first + V3CabBanks::userListPositions (deviceInfo.modelByte));
        for (int position = first; position < end; ++position)
            appendRecord (cabList.getReference (position), cabList.getReference (position).slot, names, slots, flags);
        return;
    }

    // User slots count from 0 after the factory cabs: with 150 of those, position 152 is slot 2.
    const auto factory = getFactoryCount();
    for (int position = factory; position < cabList.size(); ++position)
        appendRecord (cabList.getReference (position), position - factory, names, slots, flags);
}

void ConnectedDeviceData::getScratchpadCabList (juce::StringArray& names, juce::Array<juce::int16>& slots, juce::Array<juce::uint8>& flags) const
{
    for (const auto& record : scratchpadList)
        appendRecord (record, record.slot, names, slots, flags);
}

void ConnectedDeviceData::setUserCabName (juce::uint16 slot, const juce::String& name)
{
    // Where getUserCabList reads the name back.
    const auto position = isThirdGeneration() ? V3CabBanks::firstUserListPosition + slot : slot + getFactoryCount();
    // A slot beyond the list is ignored; naming a cab never lengthens the list.
    if (juce::isPositiveAndBelow (position, cabList.size()))
        cabList.getReference (position).name = limitCabName (name);
}

void ConnectedDeviceData::setScratchpadCabName (juce::uint16 index, const juce::String& name)
{
    if (juce::isPositiveAndBelow (static_cast<int> (index), scratchpadList.size()))
        scratchpadList.getReference (index).name = limitCabName (name);
}

juce::String ConnectedDeviceData::limitCabName (const juce::String& name)
{
    const auto bytes = name.toUTF8();
    // sizeInBytes includes the terminating zero, which does not count towards the limit.
    auto length = static_cast<int> (bytes.sizeInBytes()) - 1;
    if (length <= maxCabNameBytes)
        return name;

    length = maxCabNameBytes;
    // Back off over continuation bytes (10xxxxxx) to the start of the character cut in two.
    const auto* raw = reinterpret_cast<const juce::uint8*> (bytes.getAddress());
    // raw[length] is the first byte to be dropped. If it continues a character, length moves back
    // to that character's first byte, which is then dropped too: a two-byte character with one
    // byte inside the limit shortens the name by one more byte.
    if ((raw[length] & 0xC0) == 0x80)
        while (length > 0 && (raw[length] & 0xC0) == 0x80)
            --length;
    return juce::String::fromUTF8 (bytes.getAddress(), length);
}

bool ConnectedDeviceData::formatCabSlotLabel (int index, juce::String& name, juce::String& label) const
{
    const auto n = cabList.size();
    if (index < 0 || index >= n + scratchpadList.size())
        return false;

    const auto factory = getFactoryCount();
    const auto isUser = index >= factory && index < n;

    // Each group counts from 1, padded to three digits. With 200 cabs, 150 of them factory, index
    // 0 is F001, 150 is U001 and 200, the first scratchpad, is S001.
    if (index < factory)
        label = juce::String::formatted ("F%.3d", index + 1);
    else if (isUser)
        label = juce::String::formatted ("U%.3d", index - factory + 1);
    else
        label = juce::String::formatted ("S%.3d", index - n + 1);

    const auto& record = index < n ? cabList.getReference (index) : scratchpadList.getReference (index - n);
    // A blank name shows as EMPTY. User cabs keep their name's case as stored; only factory and
    // scratchpad names go through capitaliseIRName.
    name = record.name.trim();
    if (name.isEmpty())
        name = "EMPTY";
    else if (! isUser)
        capitaliseIRName (name);
    return true;
}

bool ConnectedDeviceData::formatV3CabSlotLabel (int bank, int slot, juce::String& name, juce::String& label) const
{
    const int model = deviceInfo.modelByte;
    if (! getDeviceCapabilities (model).thirdGeneration)
        return false;

    // An unknown bank has no row and gets no prefix, only the number: slot 0 becomes 0001.
    const auto* row = V3CabBanks::getBank (model, bank);
    label = juce::String (row != nullptr ? row->labelPrefix : "") + juce::String::formatted ("%0.4d", slot + 1);

    // Scratchpads have their own list, indexed by slot alone; other banks share cabList, where the
    // bank is part of the position. A position outside the list gives an empty name but still
    // returns true.
    const bool scratchpad = bank == V3CabBanks::getScratchpadBank (model);
    const auto& list = scratchpad ? scratchpadList : cabList;
    const auto position = scratchpad ? slot : V3CabBanks::addressOf (bank, slot);
    name = juce::isPositiveAndBelow (position, list.size()) ? list.getReference (position).name.trim() : juce::String();
    return true;
}

//==============================================================================
bool ConnectedDeviceData::getCurrentPresetNumber (juce::uint16& number, juce::uint16& second) const
{
    if (isThirdGeneration())
    {
        v3Preset.getCurrentPresetNumber (number, second);
        return true;
    }
    if (patchNumber == -1)
        return false;

    // Patch 4 with a display offset of 1 is reported as 5.
    number = static_cast<juce::uint16> (patchNumber + displayOffset);
    second = static_cast<juce::uint16> (sceneNumber);
    return true;
}

juce::String ConnectedDeviceData::getPresetName() const
{
    return isThirdGeneration() ? v3Preset.getPresetName() : presetName;
}

bool ConnectedDeviceData::getPresetCabInfo (CabEasySetupInfo& info) const
{
    // The preset knows cabs by bank and slot, while their names are in the lists here, so it is
    // handed this function to look them up. For older units the call returns false and leaves info
    // untouched.
    const auto labeller = [this] (int bank, int slot, juce::String& name, juce::String& label)
    { return formatV3CabSlotLabel (bank, slot, name, label); };
    return isThirdGeneration() && v3Preset.getPresetCabInfo (deviceInfo.modelByte, labeller, info);
}

bool ConnectedDeviceData::getCabBlockDescription (int blockId, bool& hasLeft, juce::String& left, bool& hasRight, juce::String& right) const
{
    hasLeft = hasRight = false;
    left.clear();
    right.clear();

    // False means only that the block is not in the grid. A block in the grid whose state is
    // unknown returns true with both sides unset.
    if (! grid.contains (blockId))
        return false;

    const auto selector = findBlockListSelector (blockId);
    const auto* block = stateModel.findBlock (blockId);
    if (block == nullptr)
        return true;

    DeviceParamEntry entry;
    juce::String name, label;
    if (DeviceStateModel::findParam (*block, leftCabParameter, selector, entry) && formatCabSlotLabel (entry.value, name, label))
    {
        left = label + ": " + name;
        hasLeft = true;
    }

    DeviceParamEntry mode, rightCab;
    // The right cab counts only when the mode's text contains "stereo", in any case; otherwise
    // hasRight stays false even if the parameter has a value.
    if (DeviceStateModel::findParam (*block, cabModeParameter, selector, mode) && mode.text.containsIgnoreCase ("stereo")
        && DeviceStateModel::findParam (*block, rightCabParameter, selector, rightCab) && formatCabSlotLabel (rightCab.value, name, label))
    {
        right = label + ": " + name;
        hasRight = true;
    }
    return true;
}

//==============================================================================
juce::Array<ParamChange> ConnectedDeviceData::buildLegacyCabSelections (const CabEasySetupInfo& info) const
{
    // Location i sets parameter 2 * (i % 2) of block 108 (CAB 1) or 109 (CAB 2)
    // to the scratchpad's index in the one-run numbering, and the parameter
    // after it to 0.
    juce::Array<ParamChange> changes;
    // Scratchpads follow the cabs in the numbering, so the list's length is the index of the first
    // one. With 200 cabs, choice 2 for location 3 sets parameter 2 of block 109 to 202 and
    // parameter 3 to 0.
    const auto n = cabList.size();

    for (int i = 0; i < CabEasySetupInfo::numLocations; ++i)
    {
        const auto choice = info.choice[i];
        // The negative test also skips noChange, so such a location sends nothing and keeps its
        // cab.
        if (! info.used[i] || choice < 0 || choice >= legacyScratchpads)
            continue;

        const auto block = i < 2 ? legacyCab1Block : legacyCab2Block;
        const auto parameter = static_cast<juce::uint16> (2 * (i % 2));
        changes.add ({ block, parameter, static_cast<juce::uint16> (choice + n), ParamChange::legacyMode });
        changes.add ({ block, static_cast<juce::uint16> (parameter + 1), 0, ParamChange::legacyMode });
    }
    return changes;
}

juce::Array<ParamChange> ConnectedDeviceData::buildV3CabSelections (const CabEasySetupInfo& info, juce::uint16 cabBlockId) const
{
    juce::Array<ParamChange> changes;
    const auto& capabilities = getDeviceCapabilities (identifiedModel);
    if (! capabilities.thirdGeneration)
        return changes;

    const auto source = capabilities.scratchPadCabSource;

    // The bound comes from the model's capabilities but indexes info's arrays, so
    // cabBlockLocations must not exceed numLocations.
    for (int i = 0; i < capabilities.cabBlockLocations; ++i)
    {
        const auto choice = info.choice[i];
        if (! info.used[i] || choice < 0 || choice >= v3Scratchpads)
            continue;

        // Each location takes two changes, the source in parameter i and the scratchpad, counted
        // from 0, in parameter 4 + i. Choice 5 for location 1 sets parameter 1 to the source and
        // parameter 5 to 5.
        changes.add ({ cabBlockId, static_cast<juce::uint16> (i), source, ParamChange::thirdGenerationMode });
        changes.add ({ cabBlockId, static_cast<juce::uint16> (4 + i), static_cast<juce::uint16> (choice), ParamChange::thirdGenerationMode });
    }
    return changes;
}
