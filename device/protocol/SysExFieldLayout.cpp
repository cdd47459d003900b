/*
 * Holds the model-dependent shapes of the IR and effect messages as constant tables and answers
 * size and offset queries by walking their rows. A caller picks a table by model byte through
 * SysExLayouts, then hands it to fieldSize, fieldOffset or layoutSize. The tables are static, so
 * the returned pointers stay valid and are not to be freed.
 */
#include "device/protocol/SysExFieldLayout.h"

#include "device/protocol/DeviceCapabilities.h"
#include "device/protocol/DeviceModel.h"
#include "device/protocol/SysExFrame.h"

namespace
{
// The words of an IR image one data message carries.
constexpr int legacyDataWords = 32;
constexpr int v3DataWords = 256;

const SysExFieldLayout cabIRStartLegacy[] = {
    { SysExLayouts::slotField, 6, 1 },
    { SysExLayouts::wordCountField, 7, 2 },
    { -1, 0, 0 },
};

// Has no slotField row; buildCabIRStart relies on that absence to recognise the split form.
const SysExFieldLayout cabIRStartSplitSlot[] = {
    { SysExLayouts::slotHighField, 6, 1 },
    { SysExLayouts::slotLowField, 7, 1 },
    { SysExLayouts::wordCountField, 8, 2 },
    { -1, 0, 0 },
};

const SysExFieldLayout cabIRStartV3[] = {
    { SysExLayouts::slotField, 6, 2 },
    { SysExLayouts::wordCountField, 8, 2 },
    { -1, 0, 0 },
};

const SysExFieldLayout irDataLegacy[] = {
    { SysExLayouts::dataCountField, 6, 2 },
    { SysExLayouts::dataWordsField, 8, legacyDataWords* septetsPerWord },
    { -1, 0, 0 },
};

const SysExFieldLayout irDataV3[] = {
    { SysExLayouts::dataCountField, 6, 2 },
    { SysExLayouts::dataWordsField, 8, v3DataWords* septetsPerWord },
    { -1, 0, 0 },
};

// Reuses the cab START's field numbers, so the same lookups work on both tables.
const SysExFieldLayout rawIRStartLegacy[] = {
    { SysExLayouts::slotField, 6, 1 },
    { SysExLayouts::wordCountField, 7, 2 },
    { -1, 0, 0 },
};

const SysExFieldLayout rawIRStartV3[] = {
    { SysExLayouts::slotField, 6, 2 },
    { SysExLayouts::wordCountField, 8, 2 },
    { -1, 0, 0 },
};

// Block id, parameter count and, on older units, a flag byte.
const SysExFieldLayout effectStartLegacy[] = {
    { 0, 6, 2 },
    { 1, 8, 2 },
    { 2, 10, 1 },
    { -1, 0, 0 },
};

const SysExFieldLayout effectStartV3[] = {
    { 0, 6, 2 },
    { 1, 8, 2 },
    { -1, 0, 0 },
};

// The walk stops only at the -1 row, so every table must end with one. Asking for field -1
// therefore finds nothing.
const SysExFieldLayout* findRow (const SysExFieldLayout* layout, int field)
{
    if (layout == nullptr)
        return nullptr;

    for (auto* row = layout; row->field != -1; ++row)
        if (row->field == field)
            return row;

    return nullptr;
}

} // namespace

// No table here stores -1 as a size, so for these layouts -1 means that the row is missing.
int fieldSize (const SysExFieldLayout* layout, int field)
{
    auto* row = findRow (layout, field);
    return row != nullptr ? row->size : -1;
}

int fieldOffset (const SysExFieldLayout* layout, int field)
{
    auto* row = findRow (layout, field);
    return row != nullptr ? row->offset : -1;
}

int layoutSize (const SysExFieldLayout* layout)
{
    if (layout == nullptr)
        return -1;

    // The closing row is not added. The split cab START gives 1 + 1 + 2 = 4, the older one 1 + 2 =
    // 3.
    int size = 0;

    for (auto* row = layout; row->field != -1; ++row)
        size += row->size;

    return size;
}

namespace SysExLayouts
{
// The generation is tested first, so splitsCabSlot matters only for older units. rawIRStart has no
// split form.
const SysExFieldLayout* cabIRStart (int model)
{
    if (isThirdGenerationModel (model))
        return cabIRStartV3;

    return getDeviceCapabilities (model).splitsCabSlot ? cabIRStartSplitSlot : cabIRStartLegacy;
}

const SysExFieldLayout* cabIRData (int model)
{
    return isThirdGenerationModel (model) ? irDataV3 : irDataLegacy;
}

const SysExFieldLayout* rawIRStart (int model)
{
    return isThirdGenerationModel (model) ? rawIRStartV3 : rawIRStartLegacy;
}

const SysExFieldLayout* effectStart (int model)
{
    return isThirdGenerationModel (model) ? effectStartV3 : effectStartLegacy;
}

// Must agree with the data tables, as buildCabIRData checks its count against this and sizes its
// payload from the table; both use the same constants.
int cabIRDataWordRoom (int model)
{
    return isThirdGenerationModel (model) ? v3DataWords : legacyDataWords;
}
} // namespace SysExLayouts
