// The step texts the failure alert names, and the step sequencer's cursor,
// retries and completion tests.

#include "device/transactions/CommStep.h"
#include "device/transactions/CommTransaction.h"

#include <gtest/gtest.h>

namespace
{
TEST (CommStep, TextTableNamesEveryStepButTwo)
{
    const struct
    {
        int step;
        const char* text;
    } cases[] = {
        { 0, "begin communications" },
        { 1, "complete communications" },
        { 3, "query_device_version" },
        { 7, "cabir_import_check" },
        { 14, "query_ir_capture" },
        { 19, "tavrin_disconnect" },
        { 22, "get_scratchpad_cab_name" },
        { 25, "cab1_query_params" },
        { 26, "cab2_query_params" },
        { 30, "config_display_offset" },
        { 33, "get_v3_patch_data" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (getCommStepText (c.step), c.text) << c.step;

    int rows = 0;
    // The loop knows the end of the table only by the row with id -1; without that row it would
    // run past the array.
    for (const auto* row = commStepNames; row->id != -1; ++row)
    {
        EXPECT_NE (row->id, 2);
        EXPECT_TRUE (juce::String (row->text).isNotEmpty()) << row->id;
        ++rows;
    }
    EXPECT_EQ (rows, 33); // ids 0 to 33 without 2
}

// The fallback serves both a gap inside the range (2) and an id above the last row (34). A step
// that has a text is described by the text alone, without its id.
TEST (CommStep, StepsWithoutTextAreDescribedByTheirId)
{
    EXPECT_EQ (describeCommStep (2), "2 <no user-readable text>");
    EXPECT_EQ (describeCommStep (34), "34 <no user-readable text>");
    EXPECT_EQ (describeCommStep (20), "mute");
}

// Appends the steps as mandatory and starts the run at time 0. Since start clears the parameter
// changes and resets the retry limit, tests have to set those on the returned transaction.
CommTransaction makeTransaction (std::initializer_list<int> steps)
{
    CommTransaction t;
    for (auto step : steps)
        t.appendStep (step, true);
    t.start (0);
    return t;
}

// Without steps the cursor reads as completeCommunications, which does not count as mandatory, and
// finish records that step as the failed one even when the result is done.
TEST (CommTransaction, EmptyStepListStandsAtCompleteAndFinishesThere)
{
    auto t = makeTransaction ({});
    EXPECT_EQ (t.getCurrentStep(), completeCommunications);
    EXPECT_FALSE (t.isCurrentStepMandatory());
    t.finish (TransactionResult::done);
    EXPECT_EQ (t.getFailedStep(), completeCommunications);
    EXPECT_FALSE (t.isActive());
}

TEST (CommTransaction, RetryCounterIsEightBitAndRestartsWhenTheCursorMoves)
{
    auto t = makeTransaction ({ 0, 20, 1 });
    for (int i = 0; i < 255; ++i)
        t.incrementRetries();
    // After 255 increments the counter stands at 255, and the 256th wraps it to 0.
    EXPECT_EQ (t.incrementRetries(), 0);
    // Brings the counter to 1, so that the zero read after advance comes from the move and not
    // from the wrap.
    t.incrementRetries();
    t.advance();
    EXPECT_EQ (t.getRetryCount(), 0);
    EXPECT_EQ (t.getCurrentStep(), 20);
}

// Three steps can hold the cursor: the scratchpad names until enough answers have come, the
// parameter changes until their list is empty, and the capture query until it is marked done.
// completeLoopItem records one answer, and advance then decides between staying and moving.
TEST (CommTransaction, LoopingStepsMoveOnOnlyWhenTheirLoopIsDone)
{
    auto names = makeTransaction ({ getScratchpadCabName, 1 });
    for (int answered = 0; answered < CommTransaction::scratchpadNameRequests; ++answered)
    {
        // Called before this slot's answer is recorded, so the cursor must stay, even with one
        // slot left to go.
        names.advance();
        EXPECT_EQ (names.getCurrentStep(), getScratchpadCabName) << answered;
        names.incrementRetries();
        names.completeLoopItem();
        EXPECT_EQ (names.getRetryCount(), 0) << "each slot has its own retries";
    }
    names.advance();
    EXPECT_EQ (names.getCurrentStep(), completeCommunications);
    // The count of answers is still readable after the cursor has left the looping step.
    EXPECT_EQ (names.getRepeatCounter(), 4);

    auto params = makeTransaction ({ setParams, 1 });
    params.advance();
    EXPECT_EQ (params.getCurrentStep(), completeCommunications) << "an empty list passes at once";

    auto changes = makeTransaction ({ setParams, 1 });
    changes.setParamChanges ({ ParamChange { 108, 0, 5 }, ParamChange { 108, 1, 0 } });
    // Completing an item takes the front change off the list: parameter 0 goes, parameter 1
    // remains, and the step holds until that one is completed too.
    changes.completeLoopItem();
    changes.advance();
    EXPECT_EQ (changes.getCurrentStep(), setParams);
    ASSERT_EQ (changes.getParamChanges().size(), 1u);
    EXPECT_EQ (changes.getParamChanges().front().parameterId, 1);
    changes.completeLoopItem();
    changes.advance();
    EXPECT_EQ (changes.getCurrentStep(), completeCommunications);

    auto capture = makeTransaction ({ queryIrCapture, 1 });
    capture.advance();
    EXPECT_EQ (capture.getCurrentStep(), queryIrCapture);
    capture.setCaptureDone (true);
    capture.advance();
    EXPECT_EQ (capture.getCurrentStep(), completeCommunications);
}

TEST (CommTransaction, ProgressIsDueOnlyAfter125MillisecondsAcrossTheCounterWrap)
{
    CommTransaction t;
    // The start lies 16 ticks before the 32-bit wrap, so 125 ms later the clock reads 109 and 126
    // ms later 110. Both are smaller than the start, so comparing them with it directly would go
    // wrong; only the wrapped difference gives 125 and 126.
    t.start (0xFFFFFFF0u);
    EXPECT_FALSE (t.isProgressDue (0xFFFFFFF0u + 125));
    EXPECT_TRUE (t.isProgressDue (0xFFFFFFF0u + 126));
}

TEST (CommTransaction, StartClearsTheRunButKeepsTheDefinition)
{
    auto t = makeTransaction ({ 0, 29, 1 });
    t.setName ("Set Multiple Params");
    t.setEvents (commEventSetParamsBegin, commEventSetParamsEnd);
    // The limit and the changes are set to something other than their starting state, so that the
    // second start has something to clear.
    t.setMaxRetries (10);
    t.setParamChanges ({ ParamChange {} });
    t.advance();
    t.finish (TransactionResult::failed);
    EXPECT_EQ (t.getFailedStep(), 29);

    // The name, the events and the step list outlive a restart. The cursor, result, retry limit
    // and parameter changes do not, so a caller has to set the last two again after each start.
    t.start (5);
    auto begin = commEventNone, end = commEventNone;
    t.getEvents (begin, end);
    EXPECT_EQ (begin, commEventSetParamsBegin);
    EXPECT_EQ (end, commEventSetParamsEnd);
    EXPECT_EQ (t.getName(), "Set Multiple Params");
    EXPECT_EQ (t.getCurrentStep(), 0);
    EXPECT_EQ (t.getMaxRetries(), CommTransaction::defaultMaxRetries);
    EXPECT_TRUE (t.getParamChanges().empty());
    EXPECT_EQ (t.getResult(), TransactionResult::running);
}
} // namespace
