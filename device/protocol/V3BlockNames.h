#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Names of the effect blocks of the third-generation models, as their
// packets address them by block id.
struct V3BlockName
{
    int id;
    juce::String name;
};

// The table of model 16 or 17, ended by id -1 with an empty name; an empty
// table (just the end row) for any other model.
const std::vector<V3BlockName>& getV3BlockNameTable (int model);

// Ids 1024 to 1087 (as unsigned 16-bit) are shunts.
bool isShuntBlock (int id);

// True with the block's name; false with an empty name when the model has no
// block of that id.
bool getV3BlockName (int model, int id, juce::String& name);
