/*
 * Turns the unit's cached cab names into list rows and a chosen row into an image send. show()
 * takes a snapshot of the unit's details and names, then either fills the list at once or asks for
 * a read that cabNamesRead() completes. The list answers through changeListenerCallback(), and
 * applySelection() maps the row to a location, checks it, builds the image and sends it. The new
 * name waits in pendingName until the activity reports how the send went. Rows, rowLocations and
 * item ids share one numbering, so they must be replaced together.
 */
#include "tools/cabs/CabPicker.h"

#include "app/boxes/AlertBoxes.h"
#include "app/ground/CommandTables.h"
#include "base/ThreadCheck.h"
#include "device/protocol/DeviceCapabilities.h"
#include "device/protocol/DeviceSlotCounts.h"
#include "device/transactions/CommSinks.h"
#include "ir/core/IRNameHelpers.h"

namespace
{
// The third-generation units keep their user cabs in banks of this many.
constexpr int thirdGenerationBankSize = 1024;
// Slots a single byte can name.
constexpr int singleByteSlotCount = 256;
constexpr const char* labelGap = "  ";

// Pads with zeros to a minimum width: padded (7, 4) gives "0007", while a longer number keeps all
// its digits.
juce::String padded (int number, int digits)
{
    return juce::String (number).paddedLeft ('0', digits);
}
} // namespace

CabPicker::Rows CabPicker::makeRows (const DeviceInfo& device, const juce::StringArray& users, const juce::StringArray& scratches)
{
    Rows rows;
    const int model = device.modelByte;
    const auto& capabilities = getDeviceCapabilities (model);
    const bool thirdGeneration = capabilities.thirdGeneration;
    // A limit of 0 means the model sets none, so every name read gets a row; with a limit of 1000,
    // 1200 names give 1000 rows.
    const int userCount = capabilities.offeredUserCabSlots > 0 ? juce::jmin (users.size(), capabilities.offeredUserCabSlots) : users.size();
    const int scratchCount = juce::jmin (scratches.size(), getScratchPadCount (model, &device));

    if (thirdGeneration)
    {
        // Both numbers in a label count from one: index 1024 becomes "U2.0001" and index 1023
        // "U1.1024".
        for (int i = 0; i < userCount; ++i)
            rows.labels.add ("U" + juce::String (i / thirdGenerationBankSize + 1) + "." + padded (i % thirdGenerationBankSize + 1, 4) + labelGap);
        // The last bank takes the remainder: 1500 cabs give "User 1" with 1024 rows and "User 2"
        // with 476. Without cabs no user bank is added.
        for (int bank = 0; bank * thirdGenerationBankSize < userCount; ++bank)
            rows.banks.add ({ "User " + juce::String (bank + 1), juce::jmin (thirdGenerationBankSize, userCount - bank * thirdGenerationBankSize) });
        for (int j = 0; j < scratchCount; ++j)
            rows.labels.add ("S." + padded (j + 1, 2) + labelGap);
    }
    else
    {
        makeNumberedNames (userCount, "U", labelGap, rows.labels);
        makeNumberedNames (scratchCount, "S00", labelGap, rows.labels);
        rows.banks.add ({ "User", userCount });
    }
    // Banks are runs of consecutive rows, so their order must match the row order: scratch pads
    // come last here and in the loops below.
    rows.banks.add ({ "Scratchpad", scratchCount });

    for (int i = 0; i < userCount; ++i)
    {
        rows.names.add (users[i].trim());
        rows.locations.add ({ LocationKind::userCab, i });
    }
    for (int j = 0; j < scratchCount; ++j)
    {
        rows.names.add (scratches[j].trim());
        rows.locations.add ({ LocationKind::scratchPad, j });
    }
    return rows;
}

// The single-byte test is an extra limit on user cabs: index 255 passes it and 256 does not, and
// an index that passes must still lie below the unit's slot count.
bool CabPicker::canAddress (const DeviceInfo& device, const SystemInfo& system, Location location)
{
    if (location.index < 0)
        return false;
    if (location.kind == LocationKind::scratchPad)
        return location.index < getScratchPadCount (device.modelByte, &device);
    if (getDeviceCapabilities (device.modelByte).singleByteCabSlot && location.index >= singleByteSlotCount)
        return false;
    return location.index < getUserCabSlotCount (device, &system);
}

CabPicker::CabPicker (const SendingToolParts& parts)
    : commands (parts.basics.commands),
      unit (parts.unit),
      activity (parts.activity),
      mix (parts.mix),
      skinManager (parts.basics.skin)
{
    activity.addListener (this);
}

CabPicker::~CabPicker()
{
    // The activity holds a plain pointer to this listener, so it must be taken back before the
    // picker goes.
    activity.removeListener (this);
}

void CabPicker::createContent()
{
    // A second call replaces the list, which must then be added to the window again.
    content = std::make_unique<CabListContent> (&skinManager);
    // A new list learns at once whether the unit's ports are open.
    deviceLinkChanged();
}

void CabPicker::deviceLinkChanged()
{
    // The list is offered while the ports are open, whatever the link's thread does.
    if (content != nullptr)
        content->setConnected (activity.arePortsOpen());
}

// A negative slotIndex stands for the whole mix; applySelection() later picks the encoder and the
// image by it.
void CabPicker::show (int slotIndex, const juce::String& name)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    target = slotIndex;
    irName = name;
    // Cleared first so that nothing from an earlier showing, perhaps of another unit, is left to
    // mix with the new answers.
    deviceInfo = {};
    systemInfo = {};
    userNames.clear();
    scratchNames.clear();
    unit.getDeviceInfo (deviceInfo);
    unit.getSystemInfo (systemInfo);
    juce::Array<juce::int16> slots;
    juce::Array<juce::uint8> flags;
    unit.getUserCabList (userNames, slots, flags);
    unit.getScratchpadCabList (scratchNames, slots, flags);

    if (! userNames.isEmpty())
        fillList();
    else
    {
        // Marks the read as requested here; cabNamesRead() ignores reads that finish while this is
        // false.
        waitingForNames = true;
        unit.startRefreshCabNames();
    }
}

// Returns true only if a list was up, so a second call in a row returns false and does nothing.
bool CabPicker::hide()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (! listShown || content == nullptr)
        return false;
    listShown = false;
    content->hide();
    return true;
}

void CabPicker::fillList()
{
    if (content == nullptr)
        return;

    const auto rows = makeRows (deviceInfo, userNames, scratchNames);
    // Sized in advance because pointers to its elements are collected below; growing it would move
    // them. The list copies the rows, so this vector may end with the method.
    std::vector<ScrollableListItem> items ((size_t) rows.names.size());
    juce::Array<ScrollableListItem*> pointers;
    for (int i = 0; i < rows.names.size(); ++i)
    {
        auto& item = items[(size_t) i];
        item.number = rows.labels[i];
        item.name = rows.names[i];
        // The id is the row index. It comes back from getResult(), indexes rowLocations and, as
        // lastRow, selects the highlight next time.
        item.id = i;
        pointers.add (&item);
    }
    rowLocations = rows.locations;
    content->show (this, pointers, rows.banks, lastRow);
    listShown = true;
}

void CabPicker::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (content != nullptr && source == content.get())
        listResult();
}

void CabPicker::listResult()
{
    juce::uint16 row = 0;
    const auto code = content->getResult (row);
    // Any other code, such as the initial 0, is no decision and leaves the list open.
    if (code != CabListContent::resultChosen && code != CabListContent::resultCancelled)
        return;

    hide();
    if (code == CabListContent::resultChosen)
        applySelection (row);
    else
        commands.invokeCommand (CommandIds::resetTransferButtons);
}

void CabPicker::cabNamesRead()
{
    if (! waitingForNames)
        return;
    // The list is filled even if the read brought no names; going back through show() would start
    // another read.
    waitingForNames = false;
    juce::Array<juce::int16> slots;
    juce::Array<juce::uint8> flags;
    unit.getUserCabList (userNames, slots, flags);
    unit.getScratchpadCabList (scratchNames, slots, flags);
    fillList();
}

void CabPicker::imageSendEnded()
{
    if (! pendingName.active || activity.getLastSendResult() != DeviceActivity::SendResult::done)
        return;
    // Cleared before the name is stored, so the end of a later send cannot record it again.
    pendingName.active = false;
    if (pendingName.location.kind == LocationKind::scratchPad)
        unit.setScratchpadCabName ((juce::uint16) pendingName.location.index, pendingName.name);
    else
        unit.setUserCabName ((juce::uint16) pendingName.location.index, pendingName.name);
}

void CabPicker::deviceTransactionFailed()
{
    pendingName.active = false;
}

void CabPicker::deviceLinkLost()
{
    pendingName.active = false;
}

void CabPicker::applySelection (juce::uint16 row)
{
    lastRow = row;
    // lastRow may start as noRow, and an id outside the current rows must not index rowLocations.
    if (! juce::isPositiveAndBelow ((int) row, rowLocations.size()))
        return;

    const auto location = rowLocations[row];
    // Checked against the details taken in show(), the same ones the mix is encoded with.
    if (! canAddress (deviceInfo, systemInfo, location))
    {
        commands.invokeCommand (CommandIds::resetTransferButtons);
        showErrorAlert (unaddressableText);
        return;
    }

    const bool built = target < 0 ? mix.encodeMixForDevice (location.kind, location.index, &deviceInfo, &systemInfo, irName)
                                  : mix.encodeSlotForDevice (target, irName, location.kind, location.index);
    if (! built)
        return;

    // Set before the send starts, so that imageSendEnded() finds the name however soon it is
    // called.
    pendingName = { true, location, irName };
    mix.sendSyxImage (target < 0 ? mix.getMixImage() : mix.getSlotImage());
}
