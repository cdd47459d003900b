#include "tests/ir/engine/EngineTestSupport.h"
#include "tests/support/EngineRig.h"
#include "tests/tools/StandInToolHost.h"
#include "tests/widgets/WidgetTestWindow.h"

#include "app/ground/CommandTables.h"
#include "device/protocol/DeviceSlotCounts.h"
#include "device/protocol/SysExFunction.h"
#include "ir/engine/TavrinProcessing.h"
#include "ir/engine/TavrinSession.h"
#include "tools/cabs/CabListContent.h"
#include "tools/cabs/CabPicker.h"

#include <gtest/gtest.h>

namespace
{
/** The list the picker shows. */
CabListContent* listOf (CabPicker& picker)
{
    return dynamic_cast<CabListContent*> (&picker.getComponent());
}

DeviceInfo unit (int model, juce::uint32 firmware = 20)
{
    DeviceInfo device;
    device.modelByte = (juce::uint8) model;
    device.majorVersion = firmware;
    return device;
}

juce::StringArray names (int count, const juce::String& stem)
{
    juce::StringArray out;
    for (int i = 0; i < count; ++i)
        out.add (" " + stem + juce::String (i + 1) + " ");
    return out;
}
} // namespace

// Labels and banks follow the unit: two banks of 1,024 user cabs on the
// third-generation desktop unit, one on its smaller sibling, a numbered run
// padded to the count elsewhere; scratch pads after the user cabs, as many as
// the unit's firmware offers.
TEST (CabPicker, RowsFollowTheUnitsBanksAndLabels)
{
    const struct
    {
        int model;
        juce::uint32 firmware;
        int users, scratches;
        std::vector<std::pair<int, const char*>> labels; // row, label
        std::vector<std::pair<const char*, int>> banks;
    } cases[] = {
        { 16, 20, 2048, 16, { { 0, "U1.0001  " }, { 1023, "U1.1024  " }, { 1024, "U2.0001  " }, { 2048, "S.01  " }, { 2063, "S.16  " } }, { { "User 1", 1024 }, { "User 2", 1024 }, { "Scratchpad", 16 } } },
        { 17, 20, 1024, 16, { { 0, "U1.0001  " }, { 1024, "S.01  " } }, { { "User 1", 1024 }, { "Scratchpad", 16 } } },
        { 3, 14, 100, 4, { { 0, "U001  " }, { 99, "U100  " }, { 100, "S001  " } }, { { "User", 100 }, { "Scratchpad", 1 } } },
        { 7, 20, 100, 4, { { 0, "U001  " }, { 100, "S001  " }, { 103, "S004  " } }, { { "User", 100 }, { "Scratchpad", 4 } } },
    };

    for (const auto& c : cases)
    {
        const auto rows = CabPicker::makeRows (unit (c.model, c.firmware), names (c.users, "Cab "), names (c.scratches, "Pad "));
        int total = 0;
        ASSERT_EQ (rows.banks.size(), (int) c.banks.size()) << c.model;
        for (int b = 0; b < rows.banks.size(); ++b)
        {
            EXPECT_EQ (rows.banks[b].name, c.banks[(size_t) b].first) << c.model;
            EXPECT_EQ (rows.banks[b].count, c.banks[(size_t) b].second) << c.model;
            total += rows.banks[b].count;
        }
        EXPECT_EQ (rows.labels.size(), total) << c.model;
        EXPECT_EQ (rows.names.size(), total) << c.model;
        for (const auto& [row, label] : c.labels)
            EXPECT_EQ (rows.labels[row], label) << c.model << " row " << row;

        EXPECT_EQ (rows.names[0], "Cab 1") << "names are trimmed";
        const auto firstPad = total - c.banks.back().second;
        EXPECT_EQ (rows.locations[firstPad].kind, LocationKind::scratchPad);
        EXPECT_EQ (rows.locations[firstPad].index, 0);
        EXPECT_EQ (rows.locations[firstPad - 1].kind, LocationKind::userCab);
        EXPECT_EQ (rows.locations[firstPad - 1].index, firstPad - 1);
    }
}

// A user cab the image cannot name is refused rather than written to the
// slot its low byte names, and nothing beyond the unit's counts is written.
TEST (CabPicker, RefusesLocationsTheImageCannotAddress)
{
    SystemInfo bigSystem;
    bigSystem.userCabSlots = 512;
    SystemInfo system;
    system.userCabSlots = 128;

    const struct
    {
        DeviceInfo device;
        SystemInfo system;
        CabPicker::Location location;
        bool writable;
    } cases[] = {
        { unit (3, 20), bigSystem, { LocationKind::userCab, 255 }, true },
        { unit (3, 20), bigSystem, { LocationKind::userCab, 300 }, false },
        { unit (7, 20), system, { LocationKind::userCab, 127 }, true },
        { unit (7, 20), system, { LocationKind::userCab, 128 }, false },
        { unit (7, 20), system, { LocationKind::scratchPad, 3 }, true },
        { unit (7, 20), system, { LocationKind::scratchPad, 4 }, false },
        { unit (7, 14), system, { LocationKind::scratchPad, 1 }, false },
        { unit (7, 20), system, { LocationKind::userCab, -1 }, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (CabPicker::canAddress (c.device, c.system, c.location), c.writable)
            << (int) c.device.modelByte << " kind " << (int) c.location.kind << " index " << c.location.index;
}

namespace
{
/** The picker as the program runs it: the mix engine with one slot loaded and
    the transaction engine linked to an emulated unit that has identified
    itself; nothing is cached of its cab names yet. The unit answers every
    request here, and has ample time to, even on a loaded machine. */
class PickerRig
{
public:
    static constexpr int ampleTimeoutMs = 2000;

    explicit PickerRig (int model) : rig (model, EmulatedConnection::Transport::inMemory, ampleTimeoutMs)
    {
        nameCabs();
        linked = rig.isLinked() && rig.identify();
        rig.comm.getDeviceInfo (owner.device);
        rig.comm.getSystemInfo (owner.system);
        processing.attach (session, owner, nullptr);
        processing.setCommunicator (&rig.comm);

        auto record = makeRecord ("/irs/picked.wav", "Picked", makeTestIR (3000, 7));
        session.loadSlots ({ record.get() }, 0);

        host.processing = &processing;
        host.useEngine (rig.comm);
        picker = std::make_unique<CabPicker> (host.sendingTools());
        picker->createContent();
        window.add (picker->getComponent());
        picker->getComponent().setVisible (false);
    }

    bool isReady() const { return linked; }

    /** An older unit names its factory and user cabs, "Cab 0" on, and its four
        scratch pads after them; the third-generation unit has names of its own. */
    void nameCabs()
    {
        const auto& system = rig.unit().getProfile().systemInfo;
        const int cabs = (int) (system.factoryCabSlots + system.userCabSlots);
        juce::StringArray names;
        for (int i = 0; i < cabs; ++i)
            names.add ("Cab " + juce::String (i));
        rig.unit().setCabNames (names);
        rig.unit().setScratchpads (cabs, { "PAD A", "PAD B", "PAD C", "PAD D" });
    }
    bool isListShown() { return listOf (*picker)->isVisible(); }

    /** Opens the picker for slot 1 and runs the engine until it is idle. */
    bool show (const juce::String& name)
    {
        picker->show (0, name);
        return rig.runUntilIdle();
    }

    /** Chooses a row of the shown list, or cancels it, and lets the engine
        run what follows to its end. */
    bool answer (int code, int row)
    {
        listOf (*picker)->setResult (code, (juce::uint16) row);
        rig.settle();
        return rig.runUntilIdle();
    }

    /** The location the unit stored the last image at, or -1 when none came. */
    int storedSlot (size_t uploadedBefore)
    {
        const auto all = rig.unit().getUploadedImage();
        if (all.getSize() <= uploadedBefore)
            return -1;
        const juce::MemoryBlock image (juce::addBytesToPointer (all.getData(), uploadedBefore), all.getSize() - uploadedBefore);
        IRDataBlock block;
        int slot = -1;
        return decodeCabIRSyx (image, block, &slot) ? slot : -2;
    }

    juce::String cachedUserName (int index)
    {
        juce::StringArray names;
        juce::Array<juce::int16> slots;
        juce::Array<juce::uint8> flags;
        rig.comm.getUserCabList (names, slots, flags);
        return names[index].trim();
    }

    EngineRig rig;
    FakeMixerOwner owner;
    TavrinSession session { &owner };
    TavrinProcessing processing;
    StandInToolHost host;
    WidgetTestWindow window { 1026, 648 };
    std::unique_ptr<CabPicker> picker;

private:
    bool linked = false;
};
} // namespace

// The first showing fetches the unit's names and opens the list at their
// end; a chosen row sends the slot's IR to that row's location (a user cab
// as numbered on older units, after the 2,048 factory slots on the
// third-generation unit, a scratch pad after the user cabs) and the name is
// cached once the unit took it. The next showing opens at once on that row.
TEST (CabPickerWithUnit, AChosenRowSendsTheSlotToItsLocation)
{
    const struct
    {
        int model, row, slot;
    } cases[] = { { 7, 5, 5 }, { 16, 5, 2053 }, { 7, 1025, -1 } };

    for (const auto& c : cases)
    {
        PickerRig r (c.model);
        ASSERT_TRUE (r.isReady()) << c.model;
        r.picker->show (0, "Picked");
        EXPECT_FALSE (r.isListShown()) << c.model;
        EXPECT_TRUE (r.rig.comm.isBusy()) << "the names are fetched first, model " << c.model;
        ASSERT_TRUE (r.rig.runUntilIdle());
        ASSERT_TRUE (r.isListShown()) << "the list opens once the names are in, model " << c.model;

        DeviceInfo device;
        SystemInfo system;
        r.rig.comm.getDeviceInfo (device);
        const bool hasSystem = r.rig.comm.getSystemInfo (system);
        const int userCount = getUserCabSlotCount (device, hasSystem ? &system : nullptr);
        const int expectedSlot = c.slot >= 0 ? c.slot : getTotalCabSlotCount (device, hasSystem ? &system : nullptr) + (c.row - userCount);

        const auto before = r.rig.unit().getUploadedImage().getSize();
        ASSERT_TRUE (r.answer (CabListContent::resultChosen, c.row));
        EXPECT_FALSE (r.isListShown());
        EXPECT_EQ (r.storedSlot (before), expectedSlot) << c.model << " row " << c.row;
        if (c.row < userCount)
        {
            EXPECT_EQ (r.cachedUserName (c.row), "Picked") << c.model;
        }

        const auto framesBefore = r.rig.unit().getReceivedFrames().size();
        r.picker->show (0, "Again");
        EXPECT_TRUE (r.isListShown()) << "names are cached: no refresh, model " << c.model;
        EXPECT_EQ (r.rig.unit().getReceivedFrames().size(), framesBefore);
        EXPECT_EQ (listOf (*r.picker)->getList()->getHighlightedCellIndex() >= 0, true) << c.model;
    }
}

// Cancelling sends nothing and resets the transfer buttons; a transfer the
// unit refuses leaves the cached name as it was.
TEST (CabPickerWithUnit, CancelSendsNothingAndAFailedSendKeepsTheName)
{
    PickerRig r (7);
    ASSERT_TRUE (r.isReady());
    ASSERT_TRUE (r.show ("Picked"));
    ASSERT_TRUE (r.isListShown());
    const auto framesBefore = r.rig.unit().getReceivedFrames().size();
    ASSERT_TRUE (r.answer (CabListContent::resultCancelled, 0));
    EXPECT_FALSE (r.isListShown());
    EXPECT_EQ (r.rig.unit().getReceivedFrames().size(), framesBefore);
    EXPECT_EQ (r.host.calls, juce::StringArray ("command " + juce::String (CommandIds::resetTransferButtons)));

    const auto oldName = r.cachedUserName (3);
    r.rig.unit().addFault ({ VortanEmulator::Fault::errorStatus, SYSEX_CABIR_DATA, 2, 5 });
    r.picker->show (0, "Refused");
    ASSERT_TRUE (r.isListShown());
    ASSERT_TRUE (r.answer (CabListContent::resultChosen, 3));
    EXPECT_EQ (r.cachedUserName (3), oldName);
    EXPECT_FALSE (r.rig.recorder.alerts.empty()) << "the engine reports the failed send";
}
