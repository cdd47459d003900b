#include "ir/core/IRRecord.h"

IRRecord::IRRecord()
    : left (bufferLength, 0.0),
      right (bufferLength, 0.0)
{
}

void IRRecord::reset()
{
    path.clear();
    name.clear();
    fileType = noFileType;
    ok = false;
    errorCode = noError;
    isWavSource = false;
    isProcessed = false;
    isFileDataLoaded = false;
    isStereo = false;
    isRawDump = false;
    channel = leftChannel;
    length = 0;
    fileLength = 0;
    channelCount = 0;
    left.assign (bufferLength, 0.0);
    right.assign (bufferLength, 0.0);
    rawSyx.reset();
}
