/*
 * Implements the fixture panels' calls by writing each one into the panel's log as text, which a
 * test can compare with the calls it expects. Only the mixer has geometry as well: its constructor
 * places the strips and stores those positions, moveStripsBelow shifts strips from wherever they
 * are, and resetStripPositions puts them back.
 */
#include "tests/app/FixturePanels.h"

namespace
{
// Booleans are spelled out because a var holding true would otherwise read "1": slot 2 and true
// give "setStripActive(2,true)".
juce::String call (const char* name, std::initializer_list<juce::var> args)
{
    juce::StringArray texts;
    for (auto& arg : args)
        texts.add (arg.isBool() ? juce::String ((bool) arg ? "true" : "false") : arg.toString());
    return juce::String (name) + "(" + texts.joinIntoString (",") + ")";
}
} // namespace

FixtureMixer::FixtureMixer (int firstStripY, int pitch, int stripHeight)
{
    for (int i = 0; i < (int) strips.size(); ++i)
    {
        // With firstStripY 0 and pitch 60, strip 3 sits at y 180.
        skinPositions[(size_t) i] = { 0, firstStripY + i * pitch };
        strips[(size_t) i].setBounds (juce::Rectangle<int> (0, 0, 40, stripHeight) + skinPositions[(size_t) i]);
        addAndMakeVisible (strips[(size_t) i]);
    }
}

void FixtureMixer::setStripActive (int slot, bool active) { log.add (call ("setStripActive", { slot, active })); }
void FixtureMixer::resetStripTools (int slot) { log.add (call ("resetStripTools", { slot })); }
void FixtureMixer::closeStripTools (int slot) { log.add (call ("closeStripTools", { slot })); }
void FixtureMixer::clearSelection() { log.add ("clearSelection()"); }
void FixtureMixer::setSelectedSlot (int slot, int kind) { log.add (call ("setSelectedSlot", { slot, kind })); }
void FixtureMixer::unsoloOthers (int keep) { log.add (call ("unsoloOthers", { keep })); }

void FixtureMixer::moveStripsBelow (int slot, bool open)
{
    log.add (call ("moveStripsBelow", { slot, open }));
    // The strip whose drawer moves stays put, and the last slot has nothing below it. Shifts add
    // up, so each opening needs one closing to bring the strips back.
    for (int i = slot + 1; i < (int) strips.size(); ++i)
        strips[(size_t) i].setTopLeftPosition (strips[(size_t) i].getPosition().translated (0, open ? MixerPanel::drawerHeight : -MixerPanel::drawerHeight));
}

void FixtureMixer::resetStripPositions()
{
    log.add ("resetStripPositions()");
    // Goes back to the stored positions, however many shifts came before.
    for (size_t i = 0; i < strips.size(); ++i)
        strips[i].setTopLeftPosition (skinPositions[i]);
}

juce::Point<int> FixtureMixer::getStripPosition (int slot) const
{
    return strips[(size_t) slot].getPosition();
}

void FixtureSelector::setSelectedSlot (int slot, int kind) { log.add (call ("setSelectedSlot", { slot, kind })); }
void FixtureSelector::animateSlotTools (int slot, bool open) { log.add (call ("animateSlotTools", { slot, open })); }
void FixtureSelector::shiftSlotTargets (int slot, bool open, bool reset) { log.add (call ("shiftSlotTargets", { slot, open, reset })); }

void FixtureSaveExport::sessionSlotsCleared (bool referenceRemoved) { log.add (call ("sessionSlotsCleared", { referenceRemoved })); }
