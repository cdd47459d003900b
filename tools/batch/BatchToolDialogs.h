#pragma once

#include "tools/batch/BatchToolDialog.h"

/** The batch tools' dialogs: each the frame with its tool's settings and
    worker. Message thread only. */
class Wav2SyxDialog : public BatchToolDialog
{
public:
    explicit Wav2SyxDialog (ToolHost& host);
    static const BatchToolSettings settings;

private:
    std::unique_ptr<BatchWorker> createWorker (BatchJob job, ::BatchReport& report) override;
};

/** Installs the batch tools' dialogs into the program's tool factories. */
void installBatchTools (ToolFactories& tools);
