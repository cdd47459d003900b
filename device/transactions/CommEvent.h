#pragma once

/** Codes of the engine's events: 1 a transaction failed (its alert has been
    shown), 2 the link was lost, 3 to 38 the begin and end of the transactions.
    8, 11 and 12 are never sent. */
enum CommEvent : int
{
    commEventNone = 0,
    commEventFailed = 1,
    commEventConnectionLost = 2,
    commEventQueryDeviceBegin = 3,
    commEventQueryDeviceEnd = 4,
    commEventSendIRBegin = 5,
    commEventSendIREnd = 6,
    commEventCaptureGui = 7,
    commEventCaptureModeBegin = 9,
    commEventCaptureModeEnd = 10,
    commEventCaptureNameBegin = 13,
    commEventCaptureNameEnd = 14,
    commEventCaptureSlotBegin = 15,
    commEventCaptureSlotEnd = 16,
    commEventCaptureTestBegin = 17,
    commEventCaptureTestEnd = 18,
    commEventPerformCaptureBegin = 19,
    commEventPerformCaptureEnd = 20,
    commEventDumpRawBegin = 21,
    commEventDumpRawEnd = 22,
    commEventDumpCabBegin = 23,
    commEventDumpCabEnd = 24,
    commEventSaveToSlotBegin = 25,
    commEventSaveToSlotEnd = 26,
    commEventSaveToDiskBegin = 27,
    commEventSaveToDiskEnd = 28,
    commEventAppDisconnectBegin = 29,
    commEventAppDisconnectEnd = 30,
    commEventHardwareMuteBegin = 31,
    commEventHardwareMuteEnd = 32,
    commEventRefreshCabNamesBegin = 33,
    commEventRefreshCabNamesEnd = 34,
    commEventLoadPresetBegin = 35,
    commEventLoadPresetEnd = 36,
    commEventSetParamsBegin = 37,
    commEventSetParamsEnd = 38,
};
