#pragma once

#include "app/contracts/ToolPanels.h"

/** Installs the IR browser into the program's tools. */
void installBrowserTools (ToolFactories& tools);
