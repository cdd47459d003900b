#pragma once

#include "app/connection/DeviceActivity.h"
#include "app/contracts/ToolPanels.h"
#include "device/protocol/DeviceRecords.h"
#include "device/transactions/UnitRequests.h"
#include "ir/core/IRSyxImage.h"
#include "ir/engine/MixOutput.h"
#include "tools/cabs/CabListContent.h"

/** Sends a mixer slot's IR, or the mix, to a location of the unit that the
    user picks from the unit's own cab names. It shows the cab list filled
    with the cached user-cab and scratch-pad names, fetching them first when
    none are cached, turns the chosen row into a location, has the mix engine
    build and send the image, and, once that send has ended well, records the
    new name in the cached list.

    A row keeps the location of the list it came from; a location the unit's
    image cannot address (beyond its counts, or a user cab from 256 up on the
    one model whose images carry a single slot byte) is refused with an error.

    The list offers its rows while the unit's ports are open; the device
    activity says when they open or close, when the names have been read and
    when a send has ended.

    Message thread only. */
class CabPicker : public CabPickerPanel,
                  public juce::ChangeListener,
                  private DeviceActivity::Listener
{
public:
    static constexpr const char* unaddressableText = "This cab location cannot be written from Tavrin 3.";

    struct Location
    {
        LocationKind kind = LocationKind::userCab;
        int index = 0;
    };

    /** The list's rows for a unit: labels, names and locations in row order
        (user cabs, then scratch pads), and the banks they fall into. */
    struct Rows
    {
        juce::StringArray labels, names;
        juce::Array<Location> locations;
        juce::Array<BankEntry> banks;
    };

    static Rows makeRows (const DeviceInfo& device, const juce::StringArray& userNames, const juce::StringArray& scratchNames);
    /** Whether the unit's image can name the location. */
    static bool canAddress (const DeviceInfo& device, const SystemInfo& system, Location location);

    explicit CabPicker (const SendingToolParts& parts);
    ~CabPicker() override;

    /** The list; made by createContent. */
    juce::Component& getComponent() override { return *content; }
    void createContent() override;
    void show (int slotIndex, const juce::String& name) override;
    bool hide() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void fillList();
    void listResult();
    void deviceLinkChanged() override;
    void cabNamesRead() override;
    void imageSendEnded() override;
    void deviceTransactionFailed() override;
    void deviceLinkLost() override;
    void applySelection (juce::uint16 row);

    CommCommandSink& commands;
    UnitRequests& unit;
    DeviceActivity& activity;
    MixOutput& mix;
    const SkinManager& skinManager;
    std::unique_ptr<CabListContent> content;
    DeviceInfo deviceInfo;
    SystemInfo systemInfo;
    juce::StringArray userNames, scratchNames;
    juce::Array<Location> rowLocations;
    bool listShown = false;
    bool waitingForNames = false;
    int target = -1;
    juce::String irName;
    juce::uint16 lastRow = CabListContent::noRow;

    // The name a send will give its location once the unit has taken it.
    struct PendingName
    {
        bool active = false;
        Location location;
        juce::String name;
    } pendingName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CabPicker)
};
