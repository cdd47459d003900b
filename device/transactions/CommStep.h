#pragma once

#include <juce_core/juce_core.h>

/** The steps a device transaction is made of. Each id stands for one request
    to the unit (or, for 0 and 1, the transaction's begin and end events; for
    6 and 7 the image sender; for 32 and 33 the third-generation worker). A
    step may repeat its request: 14 until the capture is done, 22 once for
    each scratchpad, 29 and 31 once for each parameter change. */
enum CommStep : int
{
    beginCommunications = 0,
    completeCommunications = 1,
    identifyDevice = 2,
    queryDeviceVersion = 3,
    querySysInfo = 4,
    cabIrExport = 5,
    cabIrImportInit = 6,
    cabIrImportCheck = 7,
    irCaptureGui = 8,
    irCaptureSetModeAndMethod = 9,
    irCaptureSetName = 10,
    irCaptureSetCabSlot = 11,
    irCaptureTest = 12,
    performIrCapture = 13,
    queryIrCapture = 14,
    irCaptureDumpRaw = 15,
    irCaptureDumpCab = 16,
    irCaptureSaveToUserCabSlot = 17,
    irCaptureSaveToDisk = 18,
    tavrinDisconnect = 19,
    mute = 20,
    getAllCabNames = 21,
    getScratchpadCabName = 22,
    presetQueryStates = 23,
    presetQueryGrid = 24,
    cab1QueryParams = 25,
    cab2QueryParams = 26,
    presetQueryName = 27,
    getCurrentPatchNum = 28,
    setParams = 29,
    configDisplayOffset = 30,
    setV3Params = 31,
    getV3UserCabinets = 32,
    getV3PatchData = 33,
};

struct CommStepName
{
    int id;
    const char* text;
};

/** The step texts the failure alert names, ended by id -1. Step 2 has none. */
extern const CommStepName commStepNames[];

/** The text of a step, or an empty text for a step without one. */
juce::String getCommStepText (int step);

/** The text the failure alert shows for a step: its own text, or the id
    followed by " <no user-readable text>". */
juce::String describeCommStep (int step);
