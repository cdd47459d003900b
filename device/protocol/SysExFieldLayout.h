#pragma once

// Describes where each field of a message's payload sits: rows of
// {field index, byte offset from the F0, size}, ended by field index -1.
// Sizes count septets, or bytes for raw and text fields (-1: text up to the
// first zero byte). Offsets equal 6 plus the sizes of the rows before, so an
// outgoing payload is the fields in row order.
struct SysExFieldLayout
{
    int field;
    int offset;
    int size;
};

// -1 for a null layout or a missing field.
int fieldSize (const SysExFieldLayout* layout, int field);
int fieldOffset (const SysExFieldLayout* layout, int field);
// The payload length of an outgoing message, or -1 for a null layout.
int layoutSize (const SysExFieldLayout* layout);

// Layouts of the messages whose shape depends on the model, picked by model
// byte. Older units carry a CABIR_START slot in one septet; models 6 to 8
// split it into a high and a low septet; the third generation uses two.
namespace SysExLayouts
{
enum CabIRStartField
{
    slotField = 0,
    slotHighField = 1,
    slotLowField = 2,
    wordCountField = 3,
};

enum IRDataField
{
    dataCountField = 0,
    dataWordsField = 1,
};

const SysExFieldLayout* cabIRStart (int model);
const SysExFieldLayout* cabIRData (int model);
const SysExFieldLayout* rawIRStart (int model);
const SysExFieldLayout* effectStart (int model);

// Words a CABIR_DATA message has room for: 32 for older units, 256 for the
// third generation.
int cabIRDataWordRoom (int model);
} // namespace SysExLayouts
