// Inputs whose names differ only in case, which a file system that tells
// case apart keeps as two files: their outputs, which the run names without
// regard to case, each get a file of their own.
#include "../OutputNamesSupport.h"

using namespace outputnames;

TEST (BatchOutputNames, InputsWhoseNamesDifferOnlyInCaseEachGetAnOutput)
{
    const Case cases[] = {
        { "WAVs whose names differ in case", wav2Syx, { { "cab.wav", Source::monoWav }, { "cab.WAV", Source::monoWav } }, 2, { "SYX/cab.syx", "SYX/cab_2.syx" }, 1 },
        { "a copy number some input has as its own name", ir2Syx, { { "a.ir", Source::ir }, { "a.IR", Source::ir }, { "a_2.ir", Source::ir } }, 3, { "SYX/a.syx", "SYX/a_2.syx", "SYX/a_2_2.syx" }, 2 },
        { "raw dumps whose names differ in case", rawSyx2IR, { { "dump.syx", Source::rawDump }, { "dump.SYX", Source::rawDump } }, 2, { "dump.ir", "dump_2.ir" }, 1 },
        { "both lists of each IR", ir2RawData, { { "cab.ir", Source::ir }, { "cab.IR", Source::ir } }, 2, { "cab.irdat", "cab.dat", "cab_2.irdat", "cab_2.dat" }, 2 },
    };
    for (const auto& c : cases)
        runCase (c);
}
