/*
 * Carries a preset's cab choices between the unit and the easy-setup panel in one record, info.
 * readCabBlockSetup fills it from the unit, show hands it to the panel, and finished takes the
 * accepted copy back and sends it. The connected model decides which of two sets of engine calls
 * is used, both for reading and for sending.
 */
#include "app/connection/CabEasySetup.h"

#include "base/ThreadCheck.h"
#include "device/protocol/DeviceModel.h"

namespace
{
// The effect blocks of an older unit's preset that hold its two cabs.
constexpr int cabBlockIds[] = { 108, 109 };
} // namespace

CabEasySetup::CabEasySetup (TavrinCommunicator& communicatorToUse)
    : communicator (communicatorToUse)
{
    info.dontShowAgain = false;
}

void CabEasySetup::readCabBlockSetup()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    const int model = communicator.getConnectedModel();
    info = {};
    communicator.getPresetName (info.presetName);
    juce::uint16 number = 0, second = 0;
    if (communicator.getCurrentPresetNumber (number, second))
        info.presetNumber = number;

    if (isThirdGenerationModel (model))
    {
        communicator.getPresetCabInfo (info);
        return;
    }
    // Each block fills two neighbouring locations, left then right: block 108 gives 0 and 1, block
    // 109 gives 2 and 3.
    int location = 0;
    for (const int blockId : cabBlockIds)
    {
        bool hasLeft = false, hasRight = false;
        communicator.getCabBlockDescription (blockId, hasLeft, info.currentCab[location], hasRight, info.currentCab[location + 1]);
        info.used[location] = hasLeft;
        info.used[location + 1] = hasRight;
        location += 2;
    }
}

void CabEasySetup::show (EasySetupPanel& panel, int scratchpadCount)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    panel.getComponent().setAlwaysOnTop (true);
    panel.showWithInfo (info, scratchpadCount);
}

void CabEasySetup::finished (EasySetupPanel* panel, bool accepted)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    if (panel != nullptr)
    {
        panel->getComponent().setAlwaysOnTop (false);
        // Stored before the model check below, so accepted choices stay in the record even when no
        // unit is identified.
        if (accepted)
            info = panel->getInfo();
    }
    const int model = communicator.getConnectedModel();
    if (! accepted || model == noDeviceModel)
        return;
    if (isThirdGenerationModel (model))
        communicator.setV3CabSelections (info);
    else
        communicator.setLegacyCabSelections (info);
}
