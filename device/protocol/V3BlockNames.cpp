/*
 * Maps block ids to display names for the models whose capabilities mark them as third generation.
 * The tables are built once, on the first request for a table, and differ by the Performance row.
 * getV3BlockName settles shunt ids by range first and searches the model's table for the rest.
 */
#include "device/protocol/V3BlockNames.h"

#include "device/protocol/DeviceCapabilities.h"

namespace
{
constexpr int firstShunt = 1024;
constexpr int lastShunt = 1087;
// Only a unit with a Performance block has this id.
constexpr int performanceBlock = 201;

// Ids count up from firstId while the printed numbers start at 1: first id 37 with count 4 gives
// "Input 1" at 37 to "Input 4" at 40.
void addNumbered (std::vector<V3BlockName>& table, int firstId, const char* name, int count)
{
    for (int i = 0; i < count; ++i)
        table.push_back ({ firstId + i, juce::String (name) + " " + juce::String (i + 1) });
}

std::vector<V3BlockName> buildTable (bool withPerformance)
{
    // Effects that come as four numbered blocks, in id order from 46.
    static const char* const effectGroups[] = {
        "Compressor", "Graphic EQ", "Parametric EQ", "Amp", "Cab", "Reverb", "Delay", "Multitap Delay", "Chorus", "Flanger", "Rotary", "Phaser", "Wahwah", "Formant", "Volume/Pan", "Tremolo/Panner", "Pitch", "Filter", "Drive", "Enhancer", "Mixer", "Synth", "Vocoder", "Megatap Delay", "Crossover", "Gate/Expander", "Ring Modulator", "Multiband Comp.", "Ten-Tap Delay", "Resonator", "Looper", "Voicefit", "Realtime Analyzer", "Plex Delay", "Feedback Send", "Feedback Return"
    };

    std::vector<V3BlockName> table { { 0, "NULL" }, { 1, "Global" }, { 2, "Control" } };
    addNumbered (table, 3, "Modifier", 32);
    table.push_back ({ 35, "Tuner" });
    table.push_back ({ 36, "Ircapture" });
    addNumbered (table, 37, "Input", 4);
    table.push_back ({ 41, "Input USB" });
    addNumbered (table, 42, "Output", 4);

    // Position in the list decides the id, so inserting or reordering a group renames every block
    // after it. "Amp" is the fourth group and gets 46 + 3 * 4 = 58 to 61; the 36 groups end at
    // 189, just before the MIDI block.
    int id = 46;
    for (auto* group : effectGroups)
    {
        addNumbered (table, id, group, 4);
        id += 4;
    }

    table.push_back ({ 190, "MIDI Block" });
    addNumbered (table, 191, "Multiplexer", 4);
    addNumbered (table, 195, "IR Player", 4);
    table.push_back ({ 199, "Foot Controller" });
    table.push_back ({ 200, "Preset FC" });

    if (withPerformance)
        table.push_back ({ performanceBlock, "Performance" });

    table.push_back ({ firstShunt, "Shunt" });
    table.push_back ({ -1, {} });
    return table;
}
} // namespace

const std::vector<V3BlockName>& getV3BlockNameTable (int model)
{
    // Function statics live until the program ends, so callers may keep the returned reference.
    static const std::vector<V3BlockName> withPerformance = buildTable (true);
    static const std::vector<V3BlockName> withoutPerformance = buildTable (false);
    static const std::vector<V3BlockName> none { { -1, {} } };

    const auto& capabilities = getDeviceCapabilities (model);
    if (! capabilities.thirdGeneration)
        return none;

    return capabilities.hasPerformanceBlock ? withPerformance : withoutPerformance;
}

bool isShuntBlock (int id)
{
    // Just the low 16 bits count: 66560 wraps to 1024 and is a shunt, while -1 becomes 65535 and
    // is not.
    const auto asUnsigned = static_cast<juce::uint16> (id);
    return asUnsigned >= firstShunt && asUnsigned <= lastShunt;
}

bool getV3BlockName (int model, int id, juce::String& name)
{
    name.clear();

    // Tested before the table, which lists just the first shunt id, so a shunt is named for any
    // model.
    if (isShuntBlock (id))
    {
        name = "Shunt";
        return true;
    }

    // The key lies in 0 to 65535, so it can never match the end row's id of -1.
    const auto key = static_cast<int> (static_cast<juce::uint16> (id));

    for (auto& row : getV3BlockNameTable (model))
    {
        if (row.id == key)
        {
            name = row.name;
            break;
        }
    }

    return name.isNotEmpty();
}
