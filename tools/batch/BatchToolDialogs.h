#pragma once

#include "tools/batch/BatchToolDialog.h"

/** The batch tools' dialogs: each the frame with its tool's settings and
    worker. Message thread only. */
class Wav2SyxDialog : public BatchToolDialog
{
public:
    explicit Wav2SyxDialog (ToolHost& host);
};

/** Made for the unit connected at Start, model 7 when none is. */
class IR2SyxDialog : public BatchToolDialog
{
public:
    explicit IR2SyxDialog (WindowToolHost& host);

private:
    void completeJob (BatchJob& job) override;

    WindowToolHost& unitHost;
};

class RawSyx2IRDialog : public BatchToolDialog
{
public:
    explicit RawSyx2IRDialog (ToolHost& host);
};

/** Its output format is the application's, read at each Start. */
class IR2RawDataDialog : public BatchToolDialog
{
public:
    explicit IR2RawDataDialog (ToolHost& host);
};

class IRPhaseInvertDialog : public BatchToolDialog
{
public:
    explicit IRPhaseInvertDialog (ToolHost& host);
};

/** One folder, renamed in place; its help button explains the tool. */
class CopyFilenameToIRNameDialog : public BatchToolDialog
{
public:
    explicit CopyFilenameToIRNameDialog (ToolHost& host);
    static constexpr const char* helpText = "Copy Filename To IR Name is a batch renaming utility. Click the BROWSE... button to select a source folder containing .syx and/or .ir IRs. Then click the RENAME button to rename all the IRs in the folder using the IR's filename as the new IR name.";

private:
    void buttonClickedByTool (juce::Button& button) override;
};

/** Takes a reference IR beside the two folders. */
class BatchCompensationDialog : public BatchToolDialog
{
public:
    explicit BatchCompensationDialog (ToolHost& host);

private:
    void completeJob (BatchJob& job) override;
};

/** Installs the batch tools the commands open into the program's tool
    factories. */
void installBatchTools (ToolFactories& tools);
