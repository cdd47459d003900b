#pragma once

#include "tools/batch/BatchToolDialog.h"

/** The batch tools' dialogs: each the frame with its tool's settings and
    worker. Message thread only. */
class Wav2SyxDialog : public BatchToolDialog
{
public:
    explicit Wav2SyxDialog (const ToolBasics& basics);
    static const BatchToolSettings toolSettings;
};

/** Made for the unit connected at Start, model 7 when none is. */
class IR2SyxDialog : public BatchToolDialog
{
public:
    explicit IR2SyxDialog (const WindowToolParts& parts);
    static const BatchToolSettings toolSettings;

private:
    void completeJob (BatchJob& job) override;

    UnitRequests& unit;
};

class RawSyx2IRDialog : public BatchToolDialog
{
public:
    explicit RawSyx2IRDialog (const ToolBasics& basics);
    static const BatchToolSettings toolSettings;
};

/** Its output format is the application's, read at each Start. */
class IR2RawDataDialog : public BatchToolDialog
{
public:
    explicit IR2RawDataDialog (const ToolBasics& basics);
    static const BatchToolSettings toolSettings;
};

class IRPhaseInvertDialog : public BatchToolDialog
{
public:
    explicit IRPhaseInvertDialog (const ToolBasics& basics);
    static const BatchToolSettings toolSettings;
};

/** One folder, renamed in place; its help button explains the tool. */
class CopyFilenameToIRNameDialog : public BatchToolDialog
{
public:
    explicit CopyFilenameToIRNameDialog (const ToolBasics& basics);
    static const BatchToolSettings toolSettings;
};

/** Takes a reference IR beside the two folders. */
class BatchCompensationDialog : public BatchToolDialog
{
public:
    explicit BatchCompensationDialog (const ToolBasics& basics);
    static const BatchToolSettings toolSettings;

private:
    void completeJob (BatchJob& job) override;
};

/** Installs the batch tools the commands open into the program's tool
    factories. */
void installBatchTools (ToolFactories& tools);
