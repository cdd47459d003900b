#pragma once

#include "app/contracts/ToolPanels.h"

/** Installs the IR capture panel and the metadata editor into the program's tools. */
void installCaptureTools (ToolFactories& tools);
